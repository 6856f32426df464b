// Collection movement throughput: N generated links (10,000 by default, or the counts given as
// arguments) under one company, every one passing the participation rules for a payment on
// 10/12/2026. Times the marking of the root (MarcarTodos: a load and the rules per link, one
// UPDATE per marked link) and the closing check over the same links, now all participants
// (VerificarFechamento: the rules with the responsible party, and the walk over participants
// whose movement code cannot be read).
//
// Prints links per second and the share of the time spent in queries (ExecutarConsulta, timed
// inside the session); the UPDATEs are statements and are counted in the rest. Each job is
// printed beside its floor on the same links (bench/sessaoCronometrada.h: the link, worker,
// termination and company reads, and for the marking the state write, prepared once, in one
// transaction with the commit), and the per-link times of the two sizes (1,000 and 10,000 by
// default) are compared.
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "unArvore.h"
#include "unGlobais.h"
#include "unMovimento.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

namespace {

void Gerar(int n) {
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral(
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
      "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 1, 507, 'EMPRESA DE TESTE', 'A')"));
  for (int i = 0; i < n; ++i) {
    const QString pis = QString::number(Q_INT64_C(12000000000) + i);
    const QString chave = QStringLiteral("1, 11222333000181, %1, 1, DATE '2010-01-04' + %2").arg(pis).arg(i % 2000);
    Sessao->ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR %2')").arg(pis).arg(i));
    Sessao->ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                       "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) "
                       "VALUES (%1, 'I1', '411010', '01', DATE '2010-01-04' + %2, 2, 0, '2026-12-01', 'N')")
            .arg(chave)
            .arg(i % 2000));
    Sessao->ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                       "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                       "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO) VALUES (%1, 1000, 1000, 'N', 'N')")
            .arg(chave));
  }
  t.Confirmar();
}

void Linha(QTextStream& out, const char* nome, int n, double segundos, double sql, qint64 consultas) {
  out << "  " << nome << QString::number(segundos, 'f', 2) << " s, " << QString::number(n / segundos, 'f', 0)
      << " links/s, queries " << QString::number(100.0 * sql / segundos, 'f', 1) << " % of the time (" << consultas
      << " queries, " << QString::number(consultas / double(n), 'f', 1) << " per link)\n";
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QList<int> tamanhos;
  for (const QString& a : app.arguments().mid(1)) tamanhos << a.toInt();
  if (tamanhos.isEmpty()) tamanhos = {1000, 10000};
  QList<double> marcacoes, verificacoes;

  for (int n : tamanhos) {
    TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
    TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
    TSessaoCronometrada* sessao = aberta.get();
    DataPagamento = Datas::Codificar(2026, 12, 10);

    QElapsedTimer relogio;
    relogio.start();
    Gerar(n);
    out << "links: " << n << " (generated in " << QString::number(relogio.elapsed() / 1000.0, 'f', 2) << " s)\n";
    relogio.restart();
    Arvore.MontarArvore();
    out << "  tree built in " << QString::number(relogio.elapsed() / 1000.0, 'f', 2) << " s\n";

    qint64 sql = sessao->Nanossegundos, consultas = sessao->Consultas;
    relogio.restart();
    const bool falhou = Arvore.MarcarTodos(true);
    const double marcacao = relogio.nsecsElapsed() / 1e9;
    Linha(out, "marking the root:  ", n, marcacao, (sessao->Nanossegundos - sql) / 1e9, sessao->Consultas - consultas);
    const QString estado = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = IC_ESTADO_MOVIMENTO WHERE ") +
                           TNegocio::CondicaoChaveVinculo();
    ImprimirPiso(out, "marking the root:  ", n, marcacao, MedirPiso(*sessao, ChavesVinculos, LeiturasVinculo, {estado}));
    marcacoes << marcacao;
    out << "    participants " << Arvore.ContarParticipantes() << (falhou ? ", some failed\n" : ", none failed\n");

    TControleMovimento controle;
    sql = sessao->Nanossegundos;
    consultas = sessao->Consultas;
    relogio.restart();
    const TResultadoMovimento r = controle.VerificarFechamento();
    const double verificacao = relogio.nsecsElapsed() / 1e9;
    Linha(out, "closing check:     ", n, verificacao, (sessao->Nanossegundos - sql) / 1e9, sessao->Consultas - consultas);
    ImprimirPiso(out, "closing check:     ", n, verificacao, MedirPiso(*sessao, ChavesParticipantes, LeiturasVinculo, {}));
    verificacoes << verificacao;
    out << "    " << (r == TResultadoMovimento::Feito ? "every participant passed\n" : "some participant failed\n");
    out.flush();

    Arvore.Limpar();
  }
  if (tamanhos.size() >= 2) {
    ImprimirEscala(out, "marking the root:  ", tamanhos[0], marcacoes[0], tamanhos[1], marcacoes[1]);
    ImprimirEscala(out, "closing check:     ", tamanhos[0], verificacoes[0], tamanhos[1], verificacoes[1]);
  }
  return 0;
}
