// Closing of a movement: 100 generated companies of 10 links each (or the counts given as
// arguments: companies, links per company), paid on 07/03/2005 against the reference index
// tables, generated, stored, sealed and registered by the collection file writer, three runs on
// fresh copies of the database; prints the best run's seconds per phase and the share of SQL.
//
// Phases come from the writer's progress calls: up to the first company (count, listing,
// header, protocol row), the companies (calculation, records, guide and protocol inserts, then
// the totals and the stored lines), from the stored lines to the commit (line check, links
// closed, commit) and the save (export of the company guides and the seal). The SQL share counts
// the statements and queries that go through the session. VORN_FORMAS=N also prints, after the
// last run, the queries and statements by form and count (bench/sessaoCronometrada.h).
//
// Without arguments it runs two sizes, 100 x 10 and 1,000 x 10, and compares their per-link
// times. The best run is printed beside its floor on the same links (the link with its worker,
// the termination data and the company read, the termination data and the link's state written,
// prepared once, in one transaction with the commit). VORN_RODADAS sets the runs per size.
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "movimentoGerado.h"
#include "unArqRescisorio.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

namespace {

struct TMedidas : public TProgressoGeracao {
  QElapsedTimer relogio;
  TSessaoCronometrada* sessao = nullptr;
  // Seconds and SQL seconds at: first company, lines stored, commit, end.
  double primeiraEmpresa = 0, linhas = 0, confirmado = 0, total = 0;
  double sqlPrimeira = 0, sqlLinhas = 0, sqlConfirmado = 0, sqlTotal = 0;
  double Agora() const { return relogio.nsecsElapsed() / 1e9; }
  double Sql() const { return sessao->NanossegundosSql() / 1e9; }
  void IniciarEmpresa(int n, int) override {
    if (n == 1) {
      primeiraEmpresa = Agora();
      sqlPrimeira = Sql();
    }
  }
  void MarcarEtapa(int etapa) override {
    if (etapa == 5) {
      linhas = Agora();
      sqlLinhas = Sql();
    }
  }
  void Confirmado() override {
    confirmado = Agora();
    sqlConfirmado = Sql();
  }
};

} // namespace

namespace {

// The best of the runs at one size, with its floor.
struct TTamanho {
  int empresas = 0, vinculos = 0;
  TMedidas melhor;
  double piso = 0;
};

TTamanho Medir(QTextStream& out, int empresas, int vinculos, int rodadas) {
  TTamanho t;
  t.empresas = empresas;
  t.vinculos = vinculos;
  TMedidas& melhor = t.melhor;
  melhor.total = 1e9;
  for (int rodada = 0; rodada < rodadas; ++rodada) {
    TPastaTeste pasta(QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=" VORN_PROGRAMA_BUILD "/libptxselo.so\n"), true);
    // The session of the folder is replaced by one that times its queries.
    pasta.Fechar();
    TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
    TSessaoCronometrada* sessao = aberta.get();
    GerarMovimento(empresas, vinculos);
    TMedidas m;
    m.sessao = sessao;
    TArqRescisorio arq;
    arq.Progresso = &m;
    arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) {
      return pasta.Caminho(QStringLiteral("GuiaVORN.QEL"));
    };
    sessao->Zerar(); // the generated movement is not the writer's
    m.relogio.start();
    const bool ok = arq.Gerar();
    m.total = m.Agora();
    m.sqlTotal = m.Sql();
    out << "run " << rodada + 1 << ": " << (ok ? "sealed" : "FAILED " + arq.CodigoMensagem) << " in "
        << QString::number(m.total, 'f', 2) << " s\n";
    if (ok && m.total < melhor.total) {
      melhor = m;
      const QStringList escritas = {
          QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = VR_JAM_SALDO_RESCISORIO WHERE ") +
              TNegocio::CondicaoChaveVinculo(),
          QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = IC_ESTADO_MOVIMENTO WHERE ") +
              TNegocio::CondicaoChaveVinculo()};
      t.piso = MedirPiso(*sessao, ChavesVinculos, LeiturasVinculo, escritas);
    }
    if (rodada == rodadas - 1) sessao->ImprimirFormas(out, empresas * vinculos / 100);
  }
  const int n = empresas * vinculos;
  auto linha = [&](const char* fase, double s, double sql) {
    out << "  " << QString::fromLatin1(fase).leftJustified(44) << QString::number(s, 'f', 3).rightJustified(8)
        << " s   queries " << QString::number(s > 0 ? 100.0 * sql / s : 0, 'f', 1).rightJustified(5) << " %\n";
  };
  out << "best of " << rodadas << ", " << empresas << " companies x " << vinculos << " links (" << n << " links):\n";
  linha("listing, header, protocol row", melhor.primeiraEmpresa, melhor.sqlPrimeira);
  linha("companies: calculation, records, inserts", melhor.linhas - melhor.primeiraEmpresa,
        melhor.sqlLinhas - melhor.sqlPrimeira);
  linha("line check, links closed, commit", melhor.confirmado - melhor.linhas, melhor.sqlConfirmado - melhor.sqlLinhas);
  linha("export of the company guides and seal", melhor.total - melhor.confirmado, melhor.sqlTotal - melhor.sqlConfirmado);
  linha("total", melhor.total, melhor.sqlTotal);
  out << "  " << QString::number(n / melhor.total, 'f', 0) << " links/s closed\n";
  ImprimirPiso(out, "closing: ", n, melhor.total, t.piso);
  out.flush();
  return t;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  const int rodadas = qMax(1, qEnvironmentVariableIsSet("VORN_RODADAS") ? qEnvironmentVariableIntValue("VORN_RODADAS") : 3);
  if (argc > 1) {
    Medir(out, QString::fromLocal8Bit(argv[1]).toInt(), argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10, rodadas);
    return 0;
  }
  const TTamanho a = Medir(out, 100, 10, rodadas);
  const TTamanho b = Medir(out, 1000, 10, rodadas);
  ImprimirEscala(out, "closing: ", a.empresas * a.vinculos, a.melhor.total, b.empresas * b.vinculos, b.melhor.total);
  return 0;
}
