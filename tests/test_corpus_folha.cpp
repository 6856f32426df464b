// Every file of the payroll fuzz corpus (fuzz/corpus_folha) through the fuzz target's entry
// point: it must come back with the outcome its name announces ("0000-..." validates clean,
// "NNNN-..." leaves finding NNNN). With VORN_GERAR_CORPUS_FOLHA=DIR set, the corpus is written
// into DIR from the layout tables first.
#include "apoio.h"
#include "entradaFolha.h"
#include "geradorFolha.h"
#include "geradorGuia.h"
#include <QDir>
#include <QFile>
#include <QtTest>

class TesteCorpusFolha : public QObject {
  Q_OBJECT
private slots:
  void GerarCorpus() {
    const QString destino = qEnvironmentVariable("VORN_GERAR_CORPUS_FOLHA");
    if (destino.isEmpty()) QSKIP("VORN_GERAR_CORPUS_FOLHA não definido");
    QDir().mkpath(destino);
    const auto gravar = [&destino](const QString& nome, const QByteArray& bytes) {
      QFile f(QDir(destino).filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    // 0 00 | 1 10, 2 40, 3 43, 4 40 | 5 10, 6 40, 7 40 | 8 90
    TArquivoFolhaTeste a = TArquivoFolhaTeste::Padrao(2, 2);
    a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2, 3}));
    const QStringList limpo = a.Linhas();
    gravar(QStringLiteral("0000-limpo.txt"), BytesFolha(limpo));
    gravar(QStringLiteral("0385-tres-linhas.txt"), BytesFolha(limpo.mid(0, 3)));
    QStringList l = limpo;
    l[4] = l[4].left(200);
    gravar(QStringLiteral("0211-linha-curta.txt"), BytesFolha(l));
    l = limpo;
    for (QString& s : l) s.chop(1);
    gravar(QStringLiteral("0385-sem-asterisco.txt"), BytesFolha(l));
    l = limpo;
    l[6].replace(0, 2, QStringLiteral("77"));
    gravar(QStringLiteral("0113-tipo-desconhecido.txt"), BytesFolha(l));
    l = limpo;
    l.removeAt(6);
    l.removeAt(6);
    gravar(QStringLiteral("0135-empresa-sem-trabalhador.txt"), BytesFolha(l));
    l = limpo;
    l.insert(5, limpo.last());
    gravar(QStringLiteral("0135-final-no-meio.txt"), BytesFolha(l));
    l = limpo;
    l.insert(5, limpo.first());
    gravar(QStringLiteral("0135-segundo-cabecalho.txt"), BytesFolha(l));
    TArquivoFolhaTeste b = a;
    std::swap(b.Empresas[0], b.Empresas[1]);
    gravar(QStringLiteral("0232-empresa-fora-de-ordem.txt"), BytesFolha(b.Linhas()));
    b = TArquivoFolhaTeste::Padrao(2, 2);
    std::swap(b.Empresas[1].Trabalhadores[0], b.Empresas[1].Trabalhadores[1]);
    gravar(QStringLiteral("0232-pis-fora-de-ordem.txt"), BytesFolha(b.Linhas()));
    b = TArquivoFolhaTeste::Padrao(2, 1);
    b.Empresas[1].Inscricao = b.Empresas[0].Inscricao;
    gravar(QStringLiteral("0386-empresa-repetida.txt"), BytesFolha(b.Linhas()));
    l = limpo;
    AlterarCampoFolha(l, 3, QStringLiteral("PIS"), QString::number(a.Empresas[0].Trabalhadores[1].PIS));
    gravar(QStringLiteral("0349-complemento-de-outro.txt"), BytesFolha(l));
    l = limpo;
    l.insert(5, limpo[4]);
    gravar(QStringLiteral("0359-trabalhador-repetido.txt"), BytesFolha(l));
    b = a;
    b.Empresas[0].Trabalhadores[0].Complementos[0] = TArquivoFolhaTeste::Complemento(43, {1, 0, 3});
    gravar(QStringLiteral("0361-entrada-depois-de-vazia.txt"), BytesFolha(b.Linhas()));
    // The same clean file in UTF-8 with an accented company name: that line is one byte too
    // long for the layout.
    b = a;
    b.Empresas[0].RazaoSocial = QStringLiteral("PADARIA SÃO JOÃO");
    gravar(QStringLiteral("0211-utf8-acentos.txt"), b.Linhas().join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
  }

  void Corpus() {
    TPastaTeste pasta;
    const QDir dir(QStringLiteral(VORN_FONTES "/fuzz/corpus_folha"));
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(arquivos.size() >= 15);
    for (const QString& nome : arquivos) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const TExameFolha e = ExaminarFolha(f.readAll());
      QStringList codigos;
      for (int c : e.Codigos) codigos << QString::number(c);
      const QByteArray onde = (nome + QStringLiteral(": ") + codigos.join(QLatin1Char(' '))).toUtf8();
      if (nome.startsWith(QLatin1String("0000-")))
        QVERIFY2(e.Valido && e.Codigos.isEmpty(), onde.constData());
      else
        QVERIFY2(!e.Valido && e.Codigos.contains(nome.left(4).toInt()), onde.constData());
    }
    // Whatever the passes did is rolled back.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
  }

  // Bytes that are no file at all come back too.
  void Lixo() {
    TPastaTeste pasta;
    for (const QByteArray& b : {QByteArray(), QByteArray("\n\n\n\n"), QByteArray(800, '*'), QByteArray(720, '\xff'),
                                QByteArray("00").append(QByteArray(357, ' ')).append("*\n10\n40\n90\n"),
                                QByteArray("00\n10\n40\n").append(QByteArray(359, '9')).append('*')})
      ExaminarFolha(b);
  }
};

QTEST_GUILESS_MAIN(TesteCorpusFolha)
#include "test_corpus_folha.moc"
