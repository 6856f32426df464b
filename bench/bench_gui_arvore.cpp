// The registration tree on a large registration: 500 companies with 20 links each (10,000 links;
// one account per link, a second account with a pending name change on every 25th, movement
// states spread so that every picture shows), then, on the offscreen platform:
//   - start to usable window: from opening the database (as main does) to the first idle moment
//     with the main window shown and the first node selected;
//   - MontarArvore split into the query, the walk that builds the records, and the model's reset;
//   - a rebuild through RecarregarMovimento.
// With --pasta DIR the generated programme folder is also copied there (for a look at it).
#include "apoio.h"
#include "uPrincipal.h"
#include "unArvore.h"
#include "unModeloArvore.h"
#include "unTDiaUtil.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QTreeView>

namespace {

void Gerar(int empresas, int porEmpresa) {
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                         "IC_ESTADO_EMPRESA) VALUES (1, 99000000000100, 'ESCRITORIO CONTABIL RESPONSAVEL', 'R')"));
  qint64 pis = 10000000000;
  for (int e = 0; e < empresas; ++e) {
    const qint64 numero = Q_INT64_C(11000000000000) + e * 100;
    Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                           "IC_ESTADO_EMPRESA) VALUES (1, %1, 'EMPRESA %2 LTDA', 'E')")
                                .arg(numero)
                                .arg(e, 4, 10, QLatin1Char('0')));
    for (int v = 0; v < porEmpresa; ++v) {
      ++pis;
      // Companies in four kinds: all out (image 1), some taking part (9), all closed or processed (24), mixed.
      int estado = 0;
      switch (e % 4) {
      case 0: estado = 0; break;
      case 1: estado = v % 3 == 0 ? 1 : 0; break;
      case 2: estado = 2 + v % 2; break;
      default: estado = v % 4; break;
      }
      const QString chave = QStringLiteral("1, %1, %2, 1, DATE '2010-01-04' + %3").arg(numero).arg(pis).arg(v);
      Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR %2')")
                                  .arg(pis)
                                  .arg(pis));
      Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                             "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
                                             "VALUES (%1, %2, 'N')")
                                  .arg(chave)
                                  .arg(estado));
      if (v % 2 == 0)
        Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                                               "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) VALUES (%1, "
                                               "'TRABALHADOR %2', 1, 1, 1)")
                                    .arg(chave)
                                    .arg(pis));
      if (v % 25 == 0 || (e * porEmpresa + v) % 25 == 0) {
        Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                                               "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) VALUES (%1, "
                                               "'NOME NO BANCO %2', 2, 2, 1)")
                                    .arg(chave)
                                    .arg(pis));
        Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                                               "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (%1, 406, 'N', 2)")
                                    .arg(chave));
      }
    }
  }
  // One company without links.
  Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                         "IC_ESTADO_EMPRESA) VALUES (2, 123456789012, 'OBRA SEM TRABALHADORES', 'E')"));
  t.Confirmar();
}

double Segundos(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e9; }

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTextStream out(stdout);
  const QStringList args = app.arguments();
  const int empresas = 500, porEmpresa = 20;
  TPastaTeste pasta;
  QElapsedTimer t;
  t.start();
  Gerar(empresas, porEmpresa);
  out << "links generated: " << empresas * porEmpresa << " in " << Segundos(t) << " s\n";
  pasta.Fechar();
  if (const int i = args.indexOf(QStringLiteral("--pasta")); i >= 0 && i + 1 < args.size()) {
    QDir().mkpath(args[i + 1] + QStringLiteral("/BD"));
    QFile::remove(args[i + 1] + QStringLiteral("/BD/VORN.FDB"));
    QFile::copy(pasta.Caminho(QStringLiteral("BD/VORN.FDB")), args[i + 1] + QStringLiteral("/BD/VORN.FDB"));
    QFile::copy(pasta.Caminho(QStringLiteral("QELM.ini")), args[i + 1] + QStringLiteral("/QELM.ini"));
    out << "folder copied to " << args[i + 1] << "\n";
  }

  // Start to usable window.
  t.restart();
  pasta.Abrir();
  const double banco = Segundos(t);
  double usavel = 0;
  {
    TfrmPrincipal janela;
    janela.show();
    QTimer::singleShot(0, &app, [&] {
      if (janela.tvCadastro->currentIndex().isValid()) usavel = Segundos(t);
      app.quit();
    });
    app.exec();
    out << "start to usable window: " << usavel << " s (database open " << banco << " s; records "
        << Arvore.TotalRegistros() << ")\n";

    // MontarArvore, split.
    QElapsedTimer m;
    m.start();
    TConteudoArvore c = Arvore.LerArvore(false);
    const double leitura = Segundos(m);
    m.restart();
    Arvore.Instalar(std::move(c));
    const double modelo = Segundos(m);
    out << "MontarArvore: query " << Arvore.TempoConsulta << " s, records " << Arvore.TempoRegistros
        << " s, model reset with the view " << modelo << " s (read in all " << leitura << " s)\n";

    // A rebuild through RecarregarMovimento (the window's hook: rebuild and select the first node).
    m.restart();
    RecarregarMovimento(0);
    out << "rebuild through RecarregarMovimento: " << Segundos(m) << " s\n";
  }
  Arvore.Limpar();
  return 0;
}
