// Deposit calculation throughput: N generated links (1,000 and 10,000 by default, or the
// counts given as arguments) taking part in a movement paid on 10/12/2026, against the sample
// index tables of the test database, computed without storing (Calcular) and storing inside one
// transaction (CalcularEGravar, as the collection file does); each pass reads the participants'
// termination data ahead, as the collection file does. Best of three passes of each.
//
// Prints links per second, the share of the time spent in SQL (queries and statements timed
// inside the session), the queries per link and the sum of the links' totals, equal from run to
// run and from version to version while the engine computes the same amounts. VORN_FORMAS=N adds
// the queries and statements by form and count (bench/sessaoCronometrada.h). CalcularEGravar is
// printed beside its floor on the same links (the link with its worker and the termination data
// read, the termination data written, prepared once, in one transaction with the commit), and the
// per-link times of the two sizes are compared.
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unTCalculo.h"
#include "unTDBUtils.h"
#include "unVinculo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

// N links of one company: categories 1 and 7, movement codes I1, I2, L, I5 and J, notice 1 to
// 3, terminations spread over 1,000 days from 15/01/2024 (so that parcels fall due before and
// after the payment date), a quarter with a bank balance credited in 10/2026.
void Gerar(int n) {
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral(
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
      "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 1, 507, 'EMPRESA DE TESTE', 'E')"));
  Sessao->ExecutarComando(QStringLiteral(
      "EXECUTE BLOCK AS "
      "DECLARE I INTEGER = 0; DECLARE PIS BIGINT; DECLARE T DATE; DECLARE CAT SMALLINT; "
      "DECLARE MOV VARCHAR(2); DECLARE AV SMALLINT; DECLARE ORIGEM CHAR(1); "
      "BEGIN WHILE (I < %1) DO BEGIN "
      "PIS = 20000000000 + I; T = DATE '2024-01-15' + MOD(I, 1000); CAT = IIF(MOD(I, 10) = 0, 7, 1); "
      "MOV = DECODE(MOD(I, 5), 0, 'I1', 1, 'I2', 2, 'L', 3, 'I5', 'J'); AV = 1 + MOD(I, 3); "
      "ORIGEM = IIF(MOD(I, 4) = 0, 'C', 'N'); "
      "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (:PIS, 'TRABALHADOR ' || :I); "
      "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, "
      "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA) "
      "VALUES (1, 11222333000181, :PIS, :CAT, DATE '2020-01-10', :MOV, '411010', '01', DATE '2020-01-10', :AV, 1, "
      ":T, 'N', 'N', 'N', 44); "
      "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
      "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, VR_DEPOSITO_CMPLO_SALDO) "
      "VALUES (1, 11222333000181, :PIS, :CAT, DATE '2020-01-10', 1000 + MOD(:I, 500), 800 + MOD(:I, 300), "
      "IIF(:AV = 2, 1200, 0), 'N', :ORIGEM, 5000 + :I, 0); "
      "IF (ORIGEM = 'C') THEN INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
      "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, NU_SITUACAO_CONTA_EMPREGADO, "
      "NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, "
      "NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_VELSA, DT_CREDITO_JUROS) VALUES (1, 11222333000181, :PIS, :CAT, "
      "DATE '2020-01-10', 'TRABALHADOR', 100000 + :I, 0, 1, 2026, 9, 5000 + :I, DATE '2026-10-15', 0, 1, "
      "DATE '2026-10-10'); "
      "I = I + 1; END END")
                              .arg(n));
  Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, "
                                         "NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, 11222333000181, '2026-12-10')"));
  t.Confirmar();
}

struct TPassagem {
  double segundos = 0;
  double sql = 0; // seconds in queries
  qint64 consultas = 0;
  int calculados = 0;
  int falhas = 0;
  long double soma = 0; // of the links' totals, to compare runs
};

TPassagem Passar(TSessaoCronometrada& sessao, bool gravar) {
  TPassagem r;
  const qint64 sqlAntes = sessao.NanossegundosSql();
  const qint64 consultasAntes = sessao.Consultas;
  QElapsedTimer relogio;
  relogio.start();
  {
    TEscopoTransacao t(sessao);
    TCalculo calculo;
    TVinculo vinculo;
    if (vinculo.ListarParticipantes(true)) {
      calculo.AnteciparParticipantes();
      for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo()) {
        const bool ok = gravar ? calculo.CalcularEGravar(&vinculo) >= 0 : calculo.Calcular(&vinculo);
        ok ? ++r.calculados : ++r.falhas;
        if (ok) r.soma += calculo.ValorTotal();
      }
    }
    t.Confirmar();
  }
  r.segundos = relogio.nsecsElapsed() / 1e9;
  r.sql = (sessao.NanossegundosSql() - sqlAntes) / 1e9;
  r.consultas = sessao.Consultas - consultasAntes;
  return r;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QList<int> tamanhos;
  for (const QString& a : app.arguments().mid(1)) tamanhos << a.toInt();
  if (tamanhos.isEmpty()) tamanhos = {1000, 10000};
  QList<double> gravacoes;

  for (int n : tamanhos) {
    TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
    TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
    TSessaoCronometrada* sessao = aberta.get();

    QElapsedTimer geracao;
    geracao.start();
    Gerar(n);
    out << "links: " << n << " (generated in " << QString::number(geracao.elapsed() / 1000.0, 'f', 2) << " s)\n";

    auto melhor = [&](bool gravar) {
      TPassagem m = Passar(*sessao, gravar);
      for (int i = 1; i < 3; ++i) {
        const TPassagem p = Passar(*sessao, gravar);
        if (p.segundos < m.segundos) m = p;
      }
      return m;
    };
    auto imprimir = [&](const char* nome, const TPassagem& p) {
      out << "  " << nome << QString::number(p.segundos, 'f', 2) << " s, " << QString::number(n / p.segundos, 'f', 0)
          << " links/s, SQL " << QString::number(100.0 * p.sql / p.segundos, 'f', 1) << " % (" << p.consultas
          << " queries, " << QString::number(p.consultas / double(n), 'f', 1) << " per link); computed "
          << p.calculados << ", failed " << p.falhas << ", sum " << QString::number(double(p.soma), 'f', 2) << "\n";
    };
    imprimir("Calcular:        ", melhor(false));
    sessao->Zerar();
    const TPassagem gravar = melhor(true);
    imprimir("CalcularEGravar: ", gravar);
    const QString escrita = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = "
                                           "VR_JAM_SALDO_RESCISORIO WHERE ") +
                            TNegocio::CondicaoChaveVinculo();
    ImprimirPiso(out, "CalcularEGravar: ", n, gravar.segundos,
                 MedirPiso(*sessao, ChavesParticipantes, LeiturasVinculo.mid(0, 2), {escrita}));
    gravacoes << gravar.segundos;
    out.flush();
    sessao->ImprimirFormas(out, n / 100);

  }
  if (tamanhos.size() >= 2) ImprimirEscala(out, "CalcularEGravar: ", tamanhos[0], gravacoes[0], tamanhos[1], gravacoes[1]);
  return 0;
}
