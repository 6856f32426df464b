// The backup and restore windows, headless: a backup through the window, then its restore from
// the first-use screen's choice, with the questions answered by the scripted presenter.
#include "apoio.h"
#include "uBackup.h"
#include "uEntrada.h"
#include "unBackup.h"
#include "unInicializacao.h"
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

class TesteGuiBackup : public QObject {
  Q_OBJECT
private slots:
  void BackupERestauracao() {
    QString zip;
    {
      TPastaTeste origem;
      origem.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                     "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 'Ação', 'R')"));
      TfrmBackup janela;
      QCOMPARE(janela.windowTitle(), QStringLiteral("Backup do Sistema"));
      QCOMPARE(janela.btnAvancar->text(), QStringLiteral("&Avançar"));
      QString proposto;
      // The archive goes in the system temp folder, under a name carrying the process id.
      zip = QDir::temp().filePath(QStringLiteral("vorn_gui_backup_%1.zip").arg(QCoreApplication::applicationPid()));
      QString pastaProposta;
      // Replaces the file chooser: records the folder and name the window proposes, and answers
      // with the archive path.
      janela.EscolherArquivo = [&](const QString& pasta, const QString& nome) -> QString {
        pastaProposta = pasta;
        proposto = nome;
        return zip;
      };
      QTest::mouseClick(janela.btnAvancar, Qt::LeftButton);
      QCOMPARE(pastaProposta, origem.Caminho(QStringLiteral("Backup")));
      // The proposed name is "VORN_db_" followed by twelve digits and ".zip".
      QVERIFY(QRegularExpression(QStringLiteral("^VORN_db_\\d{12}\\.zip$")).match(proposto).hasMatch());
      QVERIFY(origem.Apresentador.Ultimo());
      QVERIFY2(origem.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("990252")), qPrintable(origem.Apresentador.Ultimo()->texto));
      QVERIFY(QFile::exists(zip));
      // The backup leaves nothing behind in the folder's TEMP directory.
      QVERIFY(QDir(origem.Caminho(QStringLiteral("TEMP"))).entryList(QDir::Files).isEmpty());
      QVERIFY(janela.btnAvancar->isEnabled());
    }
    TPastaTeste destino;
    QVERIFY(!ExisteEmpresa());
    TfrmEntrada entrada;
    // Runs when Avançar is clicked with restore chosen on the first-use screen, which opens the
    // restore window from there.
    entrada.AcaoRestaurar = [&] {
      TfrmRestaurarBackup janela(&entrada);
      QCOMPARE(janela.windowTitle(), QStringLiteral("Restaurar Backup"));
      // A file that is not there first, then the archive.
      janela.EscolherArquivo = [&](const QString&, const QString&) { return zip + QStringLiteral(".nao"); };
      QTest::mouseClick(janela.btnAvancar, Qt::LeftButton);
      QVERIFY(destino.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("990251")));
      janela.EscolherArquivo = [&](const QString&, const QString&) { return zip; };
      QTest::mouseClick(janela.btnAvancar, Qt::LeftButton);
      QVERIFY2(destino.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("990255")),
               qPrintable(destino.Apresentador.Ultimo()->texto));
      QCOMPARE(janela.lblMensagem->text(), QString());
    };
    entrada.AtualizarOpcoes();
    entrada.rbtRestaurar->setChecked(true);
    QTest::mouseClick(entrada.btnAvancar, Qt::LeftButton);
    // The company written in the origin folder is now present in the destination.
    QVERIFY(ExisteEmpresa());
    QCOMPARE(entrada.result(), int(QDialog::Accepted));
    QFile::remove(zip);
  }

  void ArquivoDanificadoDiz990104() {
    TPastaTeste p;
    // The file has a .zip name but is not a zip archive. Restoring it reports "990104" and leaves
    // Avançar enabled.
    p.GravarArquivo(QStringLiteral("ruim.zip"), "isto não é um zip");
    TfrmRestaurarBackup janela;
    janela.EscolherArquivo = [&](const QString&, const QString&) { return p.Caminho(QStringLiteral("ruim.zip")); };
    QTest::mouseClick(janela.btnAvancar, Qt::LeftButton);
    QVERIFY(p.Apresentador.Ultimo()->texto.startsWith(QStringLiteral("990104")));
    QVERIFY(janela.btnAvancar->isEnabled());
  }
};

QTEST_MAIN(TesteGuiBackup)
#include "test_gui_backup.moc"
