// The reference-data commands of the main window as a user meets them: the index package
// through the progress window (TI0074, the movement frame without its payment date), and the
// institution update from a server on 127.0.0.1 run by the test, by the menu (0078) and at the
// opening of the window (no message; the window closes itself). With VORN_CAPTURAS set to a
// folder, the windows are saved there as pictures.
#include "apoio.h"
#include "fixturamovimento.h"
#include "pacoteIndices.h"
#include "uAbreMovimento.h"
#include "uImportInstConsig.h"
#include "uImportacaoIndice.h"
#include "uPrincipal.h"
#include "uProgImporta.h"
#include "unArvore.h"
#include "unGlobais.h"
#include "unTDiaUtil.h"
#include "uTMaskEdicao.h"
#include <QAction>
#include <QApplication>
#include <QStackedWidget>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeView>
#include <QtTest>

using namespace FixturaMovimento;

namespace {

void Capturar(QWidget* w, const QString& nome) {
  const QString pasta = qEnvironmentVariable("VORN_CAPTURAS");
  if (pasta.isEmpty() || !w) return;
  w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// Answers every GET with the list, once the request has arrived.
class TServidorLista : public QTcpServer {
public:
  explicit TServidorLista(const QByteArray& lista) : FLista(lista) {
    connect(this, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, s, [this, s] {
          if (!s->readAll().contains("\r\n\r\n")) return;
          s->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(FLista.size()) +
                   "\r\n\r\n" + FLista);
          s->disconnectFromHost();
        });
      }
    });
  }

private:
  QByteArray FLista;
};

} // namespace

class TesteGuiIndices : public QObject {
  Q_OBJECT
private slots:
  void cleanup() {
    Arvore.Limpar();
    DataPagamento = DataNula;
  }

  void ImportarIndicesPelaJanela() {
    TPastaTeste p;
    Montar(p);
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2026-12-10')"));
    CarregarDataPagamento();
    const QString pacote = TPacoteTeste::Amostra(50).Gravar(p.Pasta());
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.TabTreeView->setCurrentIndex(1);
    auto* frame = qobject_cast<TfrmAbreMovimento*>(w.pnlDireito->currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->edtData->text(), QStringLiteral("10/12/2026"));
    QVERIFY(w.Acao(QStringLiteral("actCargaIndices"))->isEnabled());

    bool janelaVista = false;
    QTimer espiao;
    connect(&espiao, &QTimer::timeout, this, [&] {
      if (auto* j = qobject_cast<TfrmProgImporta*>(QApplication::activeModalWidget())) {
        if (!janelaVista) Capturar(j, QStringLiteral("indices-progresso"));
        janelaVista = janelaVista || j->windowTitle() == QLatin1String("VORN Eletrônica");
      }
    });
    espiao.start(5);
    QVERIFY(ImportarIndices(&w, pacote, [&w] { w.MostrarSelecionado(); }));
    espiao.stop();
    QVERIFY(p.Apresentador.Ultimo());
    QVERIFY2(p.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("TI0074")), qPrintable(p.Apresentador.Ultimo()->texto));
    QCOMPARE(p.Apresentador.Ultimo()->tipo, TTipoDialogo::Informacao);
    QCOMPARE(DataPagamento, DataNula);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT15_DIA_UTIL")), 50);
    frame = qobject_cast<TfrmAbreMovimento*>(w.pnlDireito->currentWidget());
    QVERIFY(frame);
    QVERIFY(frame->edtData->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    Capturar(&w, QStringLiteral("indices-depois"));

    // A refused package: TI0192, the tables as they were.
    TPacoteTeste ruim = TPacoteTeste::Amostra(5);
    ruim.Entrada(QStringLiteral("PRORATA"))->Conteudo += "DELETE FROM SFGTBG02_EMPRESA;\n";
    QVERIFY(!ImportarIndices(&w, ruim.Gravar(p.Pasta()), [&w] { w.MostrarSelecionado(); }));
    QVERIFY(p.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("TI0192")));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT15_DIA_UTIL")), 50);
    QCOMPARE(DataEdital, Datas::Codificar(2026, 12, 1));
  }

  // No server at the address: the automatic run shows nothing and changes nothing.
  void InstituicoesSemServidor() {
    TPastaTeste p;
    Montar(p);
    QTcpServer fechado;
    QVERIFY(fechado.listen(QHostAddress::LocalHost));
    p.GravarArquivo(QStringLiteral("confServer.txt"),
                    QStringLiteral("http://127.0.0.1:%1\r\n/inst.txt\r\n").arg(fechado.serverPort()).toUtf8());
    fechado.close();
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(100); // the update starts once the window is up
    QTRY_VERIFY(!w.findChild<TfrmImportInstConsig*>());
    QVERIFY(p.Apresentador.Mostrados.empty());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT24_INSTITUICAO_CNSGTRA")), 0);
    QVERIFY(!QFileInfo::exists(p.Caminho(QStringLiteral("inst.txt"))));
  }

  void InstituicoesPeloMenu() {
    TPastaTeste p;
    Montar(p);
    TServidorLista servidor("123  BANCO UM\r\n00124BANCO DOIS\r\n");
    QVERIFY(servidor.listen(QHostAddress::LocalHost));
    p.GravarArquivo(QStringLiteral("confServer.txt"),
                    QStringLiteral("http://127.0.0.1:%1\r\n/lista/inst.txt\r\n").arg(servidor.serverPort()).toUtf8());
    // Opening the window runs the update silently: its window shows and closes itself.
    TfrmPrincipal w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT24_INSTITUICAO_CNSGTRA")), 2);
    QTRY_VERIFY(!w.findChild<TfrmImportInstConsig*>());
    QVERIFY(p.Apresentador.Mostrados.empty());
    p.Apresentador.Limpar();
    p.Executar(QStringLiteral("UPDATE SFGTBT24_INSTITUICAO_CNSGTRA SET DE_INSTITUICAO_CNSGTRA = 'VELHO'"));
    w.Acao(QStringLiteral("actCargaConsignataria"))->trigger();
    QVERIFY(p.Apresentador.Ultimo());
    QVERIFY2(p.Apresentador.Ultimo()->texto.contains(QStringLiteral("Inclusão efetuada com sucesso.")),
             qPrintable(p.Apresentador.Ultimo()->texto));
    QCOMPARE(p.Valor(QStringLiteral("SELECT DE_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA WHERE CO_INSTITUICAO_CNSGTRA = '00123'")),
             QStringLiteral("BANCO UM"));
    QVERIFY(QFileInfo::exists(p.Caminho(QStringLiteral("inst.txt"))));
    QVERIFY(w.tvCadastro->isEnabled());

    // The server gone: 0507 from the menu.
    servidor.close();
    w.Acao(QStringLiteral("actCargaConsignataria"))->trigger();
    QVERIFY(p.Apresentador.Ultimo()->texto.contains(QStringLiteral("Não foi possível obter o arquivo")));
    QCOMPARE(p.Apresentador.Ultimo()->tipo, TTipoDialogo::Erro);
  }
};

QTEST_MAIN(TesteGuiIndices)
#include "test_gui_indices.moc"
