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

  // A control character inside a field is that field's finding at its line (digits 0011, dates
  // 0212, texts 0385) and never reaches a lookup: the passes come back without raising.
  void ControleEmCampo_data() {
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("codigo");
    const QChar nul(0);
    QTest::newRow("NUL no nome do responsável") << 0 << "RazaoSocialResponsavel" << QStringLiteral("EMPRESA") + nul + "X" << 385;
    QTest::newRow("NUL no identificador") << 0 << "IdentificadorArquivo" << QStringLiteral("2020") + nul << 11;
    QTest::newRow("SOH no CEP da empresa") << 1 << "CEP" << QStringLiteral("0100") + QChar(1) + "000" << 11;
    QTest::newRow("NUL no PIS") << 2 << "PIS" << QStringLiteral("1234") + nul + "567890" << 11;
    QTest::newRow("NUL no nome do trabalhador") << 2 << "NomeTrabalhador" << QStringLiteral("JO") + nul + "AO" << 385;
    QTest::newRow("NUL no código de saque") << 2 << "CodigoSaque" << QStringLiteral("0") + nul + "1" << 385;
    QTest::newRow("FF na admissão") << 4 << "DataAdmissao" << QStringLiteral("01") + QChar(0x0c) + "12019" << 212;
    QTest::newRow("byte 0x81 no nome") << 4 << "NomeTrabalhador" << QStringLiteral("MARIA") + QChar(0x81) << 385;
  }
  void ControleEmCampo() {
    QFETCH(int, linha);
    QFETCH(QString, campo);
    QFETCH(QString, texto);
    QFETCH(int, codigo);
    TPastaTeste pasta;
    QStringList l = TArquivoGuiaTeste::Padrao(1, 2).Linhas();
    AlterarCampo(l, linha, campo, texto);
    const TExameGuia e = ExaminarGuia(BytesArquivo(l));
    QVERIFY(!e.Valido);
    QCOMPARE(e.Codigos, QList<int>{codigo});
    QCOMPARE(e.LinhasAchados, QList<int>{linha + 1});
  }

  // What the reader keeps: a first line that is no header ends it (0385); a line of no record
  // type is found at its place however much follows; lines far too long are cut and still fail.
  void LeituraLimitada_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("codigos");
    QTest::addColumn<QList<int>>("linhas");
    const QByteArray limpo = BytesArquivo(TArquivoGuiaTeste::Padrao(1, 2).Linhas());
    QTest::newRow("só quebras de linha") << QByteArray(2 * 1024 * 1024, '\n') << QList<int>{385} << QList<int>{0};
    qsizetype quarta = -1;
    for (int i = 0; i < 4; ++i) quarta = limpo.indexOf('\n', quarta + 1);
    QByteArray lixo = limpo;
    lixo.insert(quarta + 1, QByteArray(1024 * 1024, '\n'));
    QTest::newRow("quebras no meio do arquivo") << lixo << QList<int>{113} << QList<int>{5};
    QByteArray longa = limpo;
    longa.insert(limpo.indexOf('\n') - 1, QByteArray(3 * 1024 * 1024, ' ') + "X");
    QTest::newRow("cabeçalho de 3 MB") << longa << QList<int>{410} << QList<int>{1};
    QByteArray curtas = limpo.left(limpo.indexOf('\n') + 1);
    for (int i = 0; i < 5000; ++i) curtas += "40\r\n";
    curtas += limpo.mid(limpo.indexOf('\n') + 1);
    QTest::newRow("milhares de linhas curtas") << curtas << QList<int>{385} << QList<int>{0};
  }
  void LeituraLimitada() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, codigos);
    QFETCH(QList<int>, linhas);
    TPastaTeste pasta;
    const TExameGuia e = ExaminarGuia(bytes);
    QVERIFY(!e.Valido);
    QCOMPARE(e.Codigos, codigos);
    QCOMPARE(e.LinhasAchados, linhas);
  }
};

QTEST_GUILESS_MAIN(TesteCorpusGuia)
#include "test_corpus_guia.moc"
