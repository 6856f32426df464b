// Every file of the index fuzz corpus (fuzz/corpus-indices) through the fuzz target's entry
// points: "valido-..." is a package that reads, checks and parses whole; "recusado-..." is
// refused; "lista-N-..." is an institution list of N institutions. With VORN_GERAR_CORPUS=DIR
// set, the corpus is written into DIR first (packages from the sample index set).
#include "apoio.h"
#include "entradaIndices.h"
#include "pacoteIndices.h"
#include <QDir>
#include <QFile>
#include <QtTest>

class TesteCorpusIndices : public QObject {
  Q_OBJECT
private slots:
  void GerarCorpus() {
    const QString destino = qEnvironmentVariable("VORN_GERAR_CORPUS");
    if (destino.isEmpty()) QSKIP("VORN_GERAR_CORPUS não definido");
    TPastaTeste pasta;
    QDir().mkpath(destino);
    const auto gravar = [&destino](const QString& nome, const QByteArray& bytes) {
      QFile f(QDir(destino).filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    const TPacoteTeste bom = TPacoteTeste::Amostra(3);
    gravar(QStringLiteral("valido-amostra.zip"), bom.Zip());
    TPacoteTeste p = bom;
    p.Entradas << TEntradaPacoteTeste{QStringLiteral("NONA"), "x", bom.Entradas[0].Hora};
    gravar(QStringLiteral("recusado-nove-entradas.zip"), p.Zip());
    p = bom;
    p.Entrada(QStringLiteral("PRORATA"))->Nome = QStringLiteral("../PRORATA");
    gravar(QStringLiteral("recusado-sobe-pasta.zip"), p.Zip());
    gravar(QStringLiteral("recusado-truncado.zip"), bom.Zip().chopped(30));
    p = bom;
    p.Entrada(QStringLiteral("PRORATA"))->Conteudo += "UPDATE SFGTBT18_INDICE_PRORATA SET IN_ATRASO_MES = 0;\n";
    gravar(QStringLiteral("recusado-update.zip"), p.Zip());
    p = bom;
    p.Entrada(QStringLiteral("DIAUTIL"))->Hora = bom.Entradas[0].Hora.addSecs(60);
    gravar(QStringLiteral("recusado-minuto.zip"), p.Zip());
    gravar(QStringLiteral("lista-3-curtas-e-brancas.txt"), "123  BANCO UM\r\n\r\n     SEM CODIGO\r\n7\r\n00045"
                                                            "BANCO COM UM NOME QUE PASSA DOS SETENTA CARACTERES DA LINHA E CONTINUA\r\n");
  }

  void Corpus() {
    const QDir dir(QStringLiteral(VORN_FONTES "/fuzz/corpus-indices"));
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(arquivos.size() >= 7);
    for (const QString& nome : arquivos) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const QByteArray bytes = f.readAll();
      const TExameIndices e = ExaminarPacoteIndices(bytes);
      const int instituicoes = ExaminarListaInstituicoes(bytes);
      const QByteArray onde = (nome + QStringLiteral(": ") + e.Motivo).toUtf8();
      if (nome.startsWith(QLatin1String("valido-"))) {
        QVERIFY2(e.Valido && e.Conferidos.size() == 4 && e.Comandos > 0, onde.constData());
      } else if (nome.startsWith(QLatin1String("recusado-"))) {
        QVERIFY2(!e.Valido && !e.Motivo.isEmpty(), onde.constData());
      } else if (nome.startsWith(QLatin1String("lista-"))) {
        QCOMPARE(instituicoes, nome.section(QLatin1Char('-'), 1, 1).toInt());
      }
    }
  }

  // Bytes that are no archive at all come back too.
  void Lixo() {
    for (const QByteArray& b : {QByteArray(), QByteArray("PK\x03\x04"), QByteArray(600, '\xff'), QByteArray("PK\x05\x06").append(18, '\0')}) {
      QVERIFY(!ExaminarPacoteIndices(b).Lido);
      ExaminarListaInstituicoes(b);
    }
  }
};

QTEST_GUILESS_MAIN(TesteCorpusIndices)
#include "test_corpus_indices.moc"
