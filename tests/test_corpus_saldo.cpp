// Every file of the balance fuzz corpus (fuzz/corpus_saldo) through the fuzz target's entry
// point, on the registration of two companies with two links each (movement state 0, the first
// company's second link closed): it must come back with the outcome its name announces
// ("0000-..." is clean, "NNNN-..." leaves finding NNNN) and leave nothing in the database. With
// VORN_GERAR_CORPUS_SALDO=DIR set, the corpus is written into DIR from the layout tables first.
#include "apoio.h"
#include "entradaSaldo.h"
#include "geradorSaldo.h"
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

TArquivoGuiaTeste Cadastro() { return TArquivoGuiaTeste::Padrao(2, 2); }

void GravarCadastro(TPastaTeste& p) {
  Cadastro().GravarBanco(*Sessao, 0, false);
  p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = ") +
             QString::number(Cadastro().Empresas[0].Trabalhadores[1].PIS));
}

} // namespace

class TesteCorpusSaldo : public QObject {
  Q_OBJECT
private slots:
  void GerarCorpus() {
    const QString destino = qEnvironmentVariable("VORN_GERAR_CORPUS_SALDO");
    if (destino.isEmpty()) QSKIP("VORN_GERAR_CORPUS_SALDO não definido");
    QDir().mkpath(destino);
    const auto gravar = [&destino](const QString& nome, const QStringList& linhas) {
      QFile f(QDir(destino).filePath(nome));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(BytesArquivo(linhas));
    };
    // 0 0 | 1 1, 2 2, 3 2, 4 8 | 5 1, 6 2, 7 2, 8 8 | 9 9
    const TArquivoSaldoTeste a = TArquivoSaldoTeste::De(Cadastro());
    const QStringList limpo = a.Linhas();
    gravar(QStringLiteral("0000-limpo.txt"), limpo);
    gravar(QStringLiteral("0401-duas-linhas.txt"), limpo.mid(0, 2));
    TArquivoSaldoTeste b = a;
    b.Empresas[0].Situacao = 1;
    b.Empresas[0].Contas.clear();
    gravar(QStringLiteral("0439-empresa-situacao-1.txt"), b.Linhas());
    b = a;
    b.Empresas[1].Situacao = 3;
    for (TContaSaldoTeste& c : b.Empresas[1].Contas) c = TContaSaldoTeste::SemConta(c.PIS, c.Admissao);
    gravar(QStringLiteral("0000-empresa-situacao-3.txt"), b.Linhas());
    QStringList l = limpo;
    AlterarCampoSaldo(l, 2, QStringLiteral("Saldo"), QStringLiteral("0000000X12345"));
    gravar(QStringLiteral("0011-saldo-com-letra.txt"), l);
    l = limpo;
    AlterarCampoSaldo(l, 9, QStringLiteral("TotalSaldos"), QStringLiteral("0000000000000001"));
    gravar(QStringLiteral("0330-totais-errados.txt"), l);
    l = limpo;
    AlterarCampoSaldo(l, 4, QStringLiteral("QuantidadeContas"), QStringLiteral("0000009"));
    gravar(QStringLiteral("0357-contagem-da-empresa.txt"), l);
    l = limpo;
    l[6] = l[6].left(40);
    gravar(QStringLiteral("0013-linha-de-40.txt"), l);
    b = a;
    TContaSaldoTeste outra = b.Empresas[0].Contas[0];
    outra.Numero = 4444;
    b.Empresas[0].Contas.push_back(outra);
    gravar(QStringLiteral("0000-a-b-a.txt"), b.Linhas());
    l = limpo;
    l[3][0] = QLatin1Char('7');
    gravar(QStringLiteral("0113-tipo-desconhecido.txt"), l);
    l = limpo;
    l.move(4, 3);
    gravar(QStringLiteral("0135-fora-de-sequencia.txt"), l);
    b = a;
    b.Empresas[1].Contas[0].PIS = TArquivoGuiaTeste::PISValido(90);
    gravar(QStringLiteral("0289-vinculo-nao-cadastrado.txt"), b.Linhas());
  }

  void Corpus() {
    TPastaTeste pasta;
    GravarCadastro(pasta);
    const QStringList antes = DumpDados();
    const QDir dir(QStringLiteral(VORN_FONTES "/fuzz/corpus_saldo"));
    const QStringList arquivos = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(arquivos.size() >= 12);
    for (const QString& nome : arquivos) {
      QFile f(dir.filePath(nome));
      QVERIFY(f.open(QIODevice::ReadOnly));
      const TExameSaldo e = ExaminarSaldo(f.readAll());
      QStringList codigos;
      for (int c : e.Codigos) codigos << QString::number(c);
      const QByteArray onde = (nome + QStringLiteral(": ") + codigos.join(QLatin1Char(' '))).toUtf8();
      if (nome.startsWith(QLatin1String("0000-")))
        QVERIFY2(e.Valido && e.Codigos.isEmpty() && e.ContasGravadas + e.Retidas > 0, onde.constData());
      else
        QVERIFY2(e.Codigos.contains(nome.left(4).toInt()), onde.constData());
      if (nome == QLatin1String("0000-limpo.txt")) {
        QCOMPARE(e.ContasGravadas, 3);
        QCOMPARE(e.Retidas, 1);
      }
      if (nome == QLatin1String("0000-a-b-a.txt")) QCOMPARE(e.ContasGravadas, 4);
    }
    // Whatever the walks stored is rolled back.
    QCOMPARE(DumpDados(), antes);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
  }

  // Bytes that are no file at all come back too.
  void Lixo() {
    TPastaTeste pasta;
    for (const QByteArray& b : {QByteArray(), QByteArray("\n\n\n\n"), QByteArray(800, '0'), QByteArray(720, '\xff'),
                                QByteArray("0\n1\n2\n9"), QByteArray("0\n1").append(QByteArray(86, ' ')).append("01\n8\n9\n"),
                                QByteArray("0\n1\n2\n8\n2\n8\n9\n9\n")})
      ExaminarSaldo(b);
  }
};

QTEST_GUILESS_MAIN(TesteCorpusSaldo)
#include "test_corpus_saldo.moc"
