// Registration check throughput: N generated links (1,000 and 10,000 by default, or the counts
// given as arguments), every one checked against all the rules as the restore does it
// (ValidarCadastro with recording on, over every link, one transaction). One link in ten fails
// (no sex), so that findings are recorded too.
//
// Prints links per second and the share of the time spent in SQL. Queries are timed inside the
// session (a session whose ExecutarConsulta measures itself); the writes (the validation flag
// and the findings) go through ExecutarComando, which cannot be wrapped, so their time is
// estimated as what the full run takes beyond a run of the rules alone (ValidarVinculoCadastro,
// which writes nothing) and beyond its own extra queries. VORN_FORMAS=N prints the query forms
// of the rules-only run (bench/sessaoCronometrada.h). The full run is printed beside its floor
// on the same links (bench/sessaoCronometrada.h: the link, worker, termination and company reads
// and the validation flag write, prepared once, in one transaction with the commit), and the
// per-link times of the two sizes are compared.
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

// A valid PIS: ten digits and the check digit of the modulo 11 rule.
qint64 PIS(int i) {
  const QString dez = QString::number(Q_INT64_C(1200000000) + i);
  return (dez + QString::number(TUtilitarios::DigitoPesos(dez, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

void Gerar(int n) {
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral(
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) "
      "VALUES (1, 11222333000181, '507', 'EMPRESA DE TESTE', 'A')"));
  for (int i = 0; i < n; ++i) {
    const QString pis = QString::number(PIS(i));
    const QString sexo = i % 10 == 9 ? QStringLiteral("NULL") : QString::number(1 + i % 2);
    const QString chave = QStringLiteral("1, 11222333000181, %1, 1, DATE '2010-01-04' + %2").arg(pis).arg(i % 2000);
    Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, "
                                           "NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (%1, 5, "
                                           "'TRABALHADOR DE TESTE', '%2', '123', %3, '1980-05-04')")
                                .arg(pis)
                                .arg(1000 + i)
                                .arg(sexo));
    Sessao->ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                       "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                       "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) VALUES (%1, 'I1', '000101', "
                       "'01', DATE '2010-01-04' + %2, 1, 'N', 44, %3, '2020-03-16', 'N', 'N')")
            .arg(chave)
            .arg(i % 2000)
            .arg(i % 2));
    Sessao->ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                       "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO) VALUES (%1, 1000, 1000, 'N', 'N')")
            .arg(chave));
  }
  t.Confirmar();
}

struct TPassagem {
  double segundos = 0;
  double sql = 0; // seconds in queries
  qint64 consultas = 0;
  int falhas = 0;
};

// Registrar: the restore's run (ValidarCadastroGeral); otherwise the rules alone on every link.
TPassagem Passar(TSessaoCronometrada& sessao, bool completo) {
  TPassagem r;
  const qint64 sqlAntes = sessao.Nanossegundos;
  const qint64 consultasAntes = sessao.Consultas;
  QElapsedTimer relogio;
  relogio.start();
  if (completo) {
    ValidarCadastroGeral([&r](const TVinculo&, const QString& codigo) {
      if (!codigo.isEmpty()) ++r.falhas;
    });
  } else {
    TEscopoTransacao t(sessao);
    TMemoriaReferencia memoria; // as the job keeps the reference answers
    TVinculo vinculo;
    if (vinculo.ListarVinculos())
      for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo())
        if (!ValidarVinculoCadastro(vinculo).isEmpty()) ++r.falhas;
    t.Confirmar();
  }
  r.segundos = relogio.nsecsElapsed() / 1e9;
  r.sql = (sessao.Nanossegundos - sqlAntes) / 1e9;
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
  QList<double> completos;

  for (int n : tamanhos) {
    TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
    TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
    TSessaoCronometrada* sessao = aberta.get();

    QElapsedTimer geracao;
    geracao.start();
    Gerar(n);
    out << "links: " << n << " (generated in " << QString::number(geracao.elapsed() / 1000.0, 'f', 2) << " s)\n";

    sessao->Zerar();
    const TPassagem regras = Passar(*sessao, false);
    out << "  rules only:      " << QString::number(regras.segundos, 'f', 2) << " s, "
        << QString::number(n / regras.segundos, 'f', 0) << " links/s, SQL "
        << QString::number(100.0 * regras.sql / regras.segundos, 'f', 1) << " % (" << regras.consultas
        << " queries, " << QString::number(regras.consultas / double(n), 'f', 1) << " per link); failed "
        << regras.falhas << "\n";
    if (qEnvironmentVariableIntValue("VORN_FORMAS") > 0) sessao->ImprimirFormas(out, n / 100);

    const TPassagem completo = Passar(*sessao, true);
    // Beyond the rules-only run, what is not in queries is the writes (estimated).
    const double naoSqlRegras = regras.segundos - regras.sql;
    const double sqlCompleto = std::max(completo.sql, completo.segundos - naoSqlRegras);
    out << "  ValidarCadastro: " << QString::number(completo.segundos, 'f', 2) << " s, "
        << QString::number(n / completo.segundos, 'f', 0) << " links/s, SQL "
        << QString::number(100.0 * sqlCompleto / completo.segundos, 'f', 1) << " % (queries "
        << QString::number(100.0 * completo.sql / completo.segundos, 'f', 1)
        << " % measured, writes estimated); failed " << completo.falhas << "\n";
    const QString flag = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = IC_VALIDACAO_VINCULO WHERE ") +
                         TNegocio::CondicaoChaveVinculo();
    ImprimirPiso(out, "ValidarCadastro: ", n, completo.segundos, MedirPiso(*sessao, ChavesVinculos, LeiturasVinculo, {flag}));
    completos << completo.segundos;
    out.flush();

  }
  if (tamanhos.size() >= 2) ImprimirEscala(out, "ValidarCadastro: ", tamanhos[0], completos[0], tamanhos[1], completos[1]);
  return 0;
}
