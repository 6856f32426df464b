// Every file of the fuzz corpus (fuzz/corpus) through the fuzz target's entry point: it must
// come back, with the outcome its name announces ("0000-..." validates clean, "reenvio-..." is
// handed over, "NNNN-..." leaves finding NNNN). With VORN_GERAR_CORPUS=DIR set, the corpus is
// written into DIR from the layout tables first.
#include "apoio.h"
#include "entradaGuia.h"
#include "geradorGuia.h"
#include <QDir>
#include <QFile>
#include <QtTest>

class TesteCorpusGuia : public QObject {
  Q_OBJECT
private slots:
  void GerarCorpus() {
    const QString destino = qEnvironmentVariable("VORN_GERAR_CORPUS");
    if (destino.isEmpty()) QSKIP("VORN_GERAR_CORPUS não definido");
    QDir().mkpath(destino);
    const auto gravar = [&destino](const QString& nome, const QStringList& linhas) {
      QFile f(QDir(destino).filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(BytesArquivo(linhas));
    };
    const QStringList limpo = TArquivoGuiaTeste::Padrao(1, 2).Linhas();
    gravar(QStringLiteral("0000-limpo.txt"), limpo);
    TArquivoGuiaTeste duas = TArquivoGuiaTeste::Padrao(2, 2);
    for (int& c : duas.Empresas[1].Trabalhadores[0].Complementos) c = 1;
    duas.Empresas[0].Trabalhadores[1].Complementos[0] = 2;
    gravar(QStringLiteral("0000-duas-empresas-complementos.txt"), duas.Linhas());
    QStringList l = limpo;
    l[0] = l[0].left(90).leftJustified(500, QLatin1Char(' '));
    gravar(QStringLiteral("reenvio-cabecalho.txt"), l);
    gravar(QStringLiteral("0385-tres-linhas.txt"), limpo.mid(0, 3));
    l = limpo;
    l[3].chop(1);
    gravar(QStringLiteral("0410-linha-499.txt"), l);
    l = limpo;
    l[2] += QLatin1Char('X');
    gravar(QStringLiteral("0410-linha-501.txt"), l);
    l = limpo;
    l[4].replace(0, 2, QStringLiteral("77"));
    gravar(QStringLiteral("0113-tipo-desconhecido.txt"), l);
    l = limpo;
    l.swapItemsAt(4, 5);
    gravar(QStringLiteral("0135-sequencia.txt"), l);
    l = limpo;
    AlterarCampo(l, 6, QStringLiteral("TotalDepositos"), QStringLiteral("000000000000001"));
    gravar(QStringLiteral("0315-total-empresa.txt"), l);
  }

  void Corpus() {
    TPastaTeste pasta;
    const QDir dir(QStringLiteral(VORN_FONTES "/fuzz/corpus"));
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(arquivos.size() >= 9);
    for (const QString& nome : arquivos) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const TExameGuia e = ExaminarGuia(f.readAll());
      QStringList codigos;
      for (int c : e.Codigos) codigos << QString::number(c);
      const QByteArray onde = (nome + QStringLiteral(": ") + codigos.join(QLatin1Char(' '))).toUtf8();
      if (nome.startsWith(QLatin1String("0000-"))) {
        QVERIFY2(e.Valido && e.Codigos.isEmpty(), onde.constData());
      } else if (nome.startsWith(QLatin1String("reenvio-"))) {
        QVERIFY2(e.Reenvio && !e.Valido && e.Codigos.isEmpty(), onde.constData());
      } else {
        QVERIFY2(!e.Valido && e.Codigos.contains(nome.left(4).toInt()), onde.constData());
      }
    }
    // Whatever the passes did is rolled back.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
  }

  // Bytes that are no file at all come back too.
  void Lixo() {
    TPastaTeste pasta;
    for (const QByteArray& b : {QByteArray(), QByteArray("\n\n\n\n"), QByteArray(600, '\xff'),
                                QByteArray("00").append(QByteArray(498, ' ')).append("\r\n10\n40\n90")})
      ExaminarGuia(b);
  }
};

QTEST_GUILESS_MAIN(TesteCorpusGuia)
#include "test_corpus_guia.moc"
