// Texts vorn-cli shows a user, on the situations where they went wrong: the processed-guide file
// read field by field, a closing without the seal library, the row counts of a backup whose text
// spans lines, the participants of a movement, and stderr of a drawing command without
// XDG_RUNTIME_DIR.
#include "apoio.h"
#include "fixturamovimento.h"
#include "geradorGuia.h"
#include <QProcess>
#include <QtTest>

using namespace FixturaMovimento;

namespace {

// Runs vorn-cli on the folder, with or without XDG_RUNTIME_DIR in its environment.
TSaidaCli Rodar(const QString& pasta, const QStringList& argumentos, bool semXdg = false) {
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  if (semXdg) ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  QProcess p;
  p.setProcessEnvironment(ambiente);
  p.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

class TesteCliTextos : public QObject {
  Q_OBJECT
private slots:
  void Texto_data() {
    QTest::addColumn<QString>("situacao");
    QTest::addColumn<QStringList>("argumentos"); // "ARQ" stands for a file of the folder
    QTest::addColumn<QString>("mostrado");       // on stdout or stderr
    QTest::addColumn<QString>("nunca");
    QTest::newRow("campos da guia processada")
        << "guia" << QStringList{QStringLiteral("campos"), QStringLiteral("ARQ"), QStringLiteral("--linha"), QStringLiteral("2")}
        << "285-494" << "DigitosLinha";
    QTest::newRow("fechamento sem a biblioteca do selo")
        << "sem selo" << QStringList{QStringLiteral("movimento"), QStringLiteral("fechar"), QStringLiteral("--saida"), QStringLiteral("ARQ")}
        << "a biblioteca do selo não foi encontrada" << "complemento";
    QTest::newRow("backup de um texto em duas linhas")
        << "quebra de linha" << QStringList{QStringLiteral("backup"), QStringLiteral("ARQ")}
        << "SFGTBG14_OCORRENCIA_GUIA  1\n" << "SFGTBG14_OCORRENCIA_GUIA  2";
    QTest::newRow("participantes do movimento")
        << "participando" << QStringList{QStringLiteral("movimento"), QStringLiteral("estado")}
        << "Participantes: 3\n" << "Participantes: 5";
    QTest::newRow("guias sem XDG_RUNTIME_DIR")
        << "sem xdg" << QStringList{QStringLiteral("guias")} << "0 guias" << "XDG_RUNTIME_DIR";
  }
  void Texto() {
    QFETCH(QString, situacao);
    QFETCH(QStringList, argumentos);
    QFETCH(QString, mostrado);
    QFETCH(QString, nunca);
    TPastaTeste p(situacao == QLatin1String("sem selo")
                      ? QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=/nao/existe/libptxselo.so\n")
                      : QStringLiteral("LOGSQL=N\n"));
    QString arquivo = p.Caminho(QStringLiteral("saida.QEL"));
    if (situacao == QLatin1String("guia")) {
      p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(TArquivoGuiaTeste::Padrao(1, 1).Linhas()));
      arquivo = p.Caminho(QStringLiteral("guia.QEL"));
    } else if (situacao == QLatin1String("sem selo") || situacao == QLatin1String("participando")) {
      Montar(p);
      AbrirMovimento(p);
      p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1, IC_CONSIGNADO = 'N' "
                                "WHERE IC_ESTADO_MOVIMENTO = 0"));
      // What the collection file carries beyond the movement: addresses and contact.
      p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET DE_LOGRADOURO = 'RUA A 1', NO_BAIRRO = 'CENTRO', "
                                "NU_CEP = 70000000, NO_LOCALIDADE = 'BRASILIA', SG_UF = 'DF', NU_DDD = 61, "
                                "NU_TELEFONE = 33334444, NO_CONTATO = 'MARIA', CO_ENDERECO_VIRTUAL_CONTATO = 'maria@alfa.com.br'"));
    } else if (situacao == QLatin1String("quebra de linha")) {
      arquivo = p.Caminho(QStringLiteral("copia.zip"));
      p.Executar(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA (NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, DE_LINHA_ARQUIVO) "
                                "VALUES ('X', 1, 'A' || ASCII_CHAR(10) || 'B')"));
    }
    p.Fechar();
    argumentos.replaceInStrings(QRegularExpression(QStringLiteral("^ARQ$")), arquivo);
    const TSaidaCli r = Rodar(p.Pasta(), argumentos, situacao == QLatin1String("sem xdg"));
    const QString tudo = r.saida + r.erros;
    QVERIFY2(tudo.contains(mostrado), qPrintable(tudo));
    QVERIFY2(!tudo.contains(nunca), qPrintable(tudo));
  }
};

QTEST_GUILESS_MAIN(TesteCliTextos)
#include "test_cli_textos.moc"
