// Line-file base: opening and reading whole files, the two misuse texts, saving whole through
// QSaveFile, deleting, and the findings it stores in the inconsistency registry (code with four
// digits, the job's own transaction, the stop when the catalog lacks the message).
#include "apoio.h"
#include "UnArquivo.h"
#include "unInconsistencia.h"
#include "unWin1252.h"
#include <QtTest>

namespace {

// A file class with nothing of its own, to drive the base.
class TArquivoTeste : public TArquivo {
public:
  TArquivoTeste() { TipoArquivo = ArquivoRetornoGuia; }
  void Inicializar() override {}
  void LiberarAssociados() override {}
  bool Importar() override { return false; }
  bool Gerar() override { return false; }
};

void Gravar(const QString& caminho, const QByteArray& conteudo) {
  QFile f(caminho);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
}

int Registrar(TArquivo& a, int codigo, int linha = 3) {
  return a.RegistrarInconsistencia(QStringLiteral("conteúdo"), QStringLiteral("40"), QStringLiteral("JOSÉ D'ÁVILA"),
                                   QStringLiteral("31012005"), QStringLiteral("01"), QStringLiteral("10000000008"),
                                   QStringLiteral("PADARIA"), QStringLiteral("11222333000181"), QStringLiteral("1"),
                                   QStringLiteral("ESCRITÓRIO"), QStringLiteral("11222333000181"), QStringLiteral("1"),
                                   codigo, linha);
}

} // namespace

class TesteArquivo : public QObject {
  Q_OBJECT
  std::unique_ptr<TPastaTeste> p;

  int Achados(int tipo) {
    return p->Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = %1").arg(tipo)).toInt();
  }

private slots:
  void init() { p = std::make_unique<TPastaTeste>(); }
  void cleanup() { p.reset(); }

  // A second Abrir without Fechar fails and keeps the first lines; a last line without break
  // is kept; after Fechar the file opens again with its new content.
  void AbrirDuasVezes() {
    const QString caminho = p->Caminho(QStringLiteral("arquivo.txt"));
    Gravar(caminho, QByteArray("00ab\r\n10Jos\xC9\r\n40fim"));
    TArquivoTeste a;
    a.NomeArquivo = caminho;
    QVERIFY(a.Abrir());
    QVERIFY(a.Aberto);
    QCOMPARE(a.Modo, QLatin1Char('L'));
    QCOMPARE(a.Linhas, QStringList({"00ab", "10JosÉ", "40fim"}));
    Gravar(caminho, QByteArray("99\r\n"));
    QVERIFY(!a.Abrir());
    QCOMPARE(a.Linhas.size(), 3);
    a.Fechar();
    QVERIFY(!a.Aberto);
    QCOMPARE(a.Linhas.size(), 3);
    QVERIFY(a.Abrir());
    QCOMPARE(a.Linhas, QStringList({"99"}));
  }

  void CaminhoQueNaoAbre_data() {
    QTest::addColumn<QString>("relativo");
    QTest::newRow("vazio") << QString();
    QTest::newRow("pasta inexistente") << QStringLiteral("nao/existe/arquivo.txt");
    QTest::newRow("arquivo inexistente") << QStringLiteral("nenhum.txt");
  }
  void CaminhoQueNaoAbre() {
    QFETCH(QString, relativo);
    TArquivoTeste a;
    a.NomeArquivo = relativo.isEmpty() ? QString() : p->Caminho(relativo);
    a.Linhas = QStringList({"anterior"});
    QVERIFY(!a.Abrir());
    QVERIFY(!a.Aberto);
    QCOMPARE(a.Linhas, QStringList({"anterior"}));
    QCOMPARE(a.ValidarCaminho(false), relativo == QLatin1String("nenhum.txt"));
  }

  void CarregarSemAbrir() {
    TArquivoTeste a;
    try {
      a.CarregarLinhas();
      QFAIL("sem exceção");
    } catch (const ENegocio& e) {
      QCOMPARE(e.Mensagem(), QStringLiteral("Arquivo não aberto para Leitura."));
    }
    a.NomeArquivo = p->Caminho(QStringLiteral("arquivo.txt"));
    Gravar(a.NomeArquivo, "x\n");
    QVERIFY(a.Abrir());
    a.Modo = QLatin1Char('G');
    try {
      a.CarregarLinhas();
      QFAIL("sem exceção");
    } catch (const ENegocio& e) {
      QCOMPARE(e.Mensagem(), QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
    }
  }

  // Saved whole in Windows-1252 with CR LF; an existing file is replaced only when complete.
  void SalvarEExcluir() {
    TArquivoTeste a;
    a.Linhas = QStringList({"ação", "€"});
    a.NomeArquivo = p->Caminho(QStringLiteral("saida.txt"));
    QVERIFY(a.SalvarLinhas(a.NomeArquivo));
    QFile f(a.NomeArquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a\xE7\xE3o\r\n\x80\r\n"));
    f.close();
    QVERIFY(!a.SalvarLinhas(p->Caminho(QStringLiteral("nao/existe/saida.txt"))));
    QVERIFY(!a.ErroGravacao.isEmpty());
    QVERIFY(a.ExcluirArquivo());
    QVERIFY(!QFile::exists(a.NomeArquivo));
    QVERIFY(!a.ExcluirArquivo());
  }

  // Code 7 leaves "0007" and one row with the identification; LimparInconsistencias deletes
  // the rows of its own type only.
  void RegistrarELimpar() {
    TArquivoTeste a;
    QCOMPARE(Registrar(a, 7), 1);
    QCOMPARE(a.CodigoMensagem, QStringLiteral("0007"));
    QCOMPARE(p->Valor(QStringLiteral("SELECT NU_MENSAGEM || '|' || CO_REGISTRO || '|' || NU_LINHA_ERRO || '|' || "
                                     "TRIM(DE_CONTEUDO_CAMPO) || '|' || NO_EMPREGADO || '|' || DT_ADMISSAO_INCONSISTENCIA "
                                     "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 5")),
             QStringLiteral("7|40|3|conteúdo|JOSÉ D'ÁVILA|2005-01-31"));
    TArquivoCalculo calculo;
    QCOMPARE(calculo.TipoArquivo, 3);
    QCOMPARE(Registrar(calculo, 151, 0), 1);
    QCOMPARE(calculo.CodigoMensagem, QStringLiteral("0151"));
    QVERIFY(a.LimparInconsistencias());
    QCOMPARE(Achados(5), 0);
    QCOMPARE(Achados(3), 1);
  }

  // A message the catalog lacks stores nothing, leaves "0396" and stops the caller.
  void MensagemNaoCadastradaInterrompe() {
    TArquivoTeste a;
    bool interrompeu = false;
    try {
      Registrar(a, 9999);
    } catch (const EInconsistenciaNaoCadastrada& e) {
      interrompeu = true;
      QVERIFY(e.Mensagem().isEmpty());
    }
    QVERIFY(interrompeu);
    QCOMPARE(a.CodigoMensagem, QStringLiteral("0396"));
    QCOMPARE(Achados(5), 0);
  }

  // Through Comando the finding belongs to the job's transaction: gone with its rollback,
  // kept with its commit.
  void ComandoDaImportacao() {
    for (const bool confirmar : {false, true}) {
      auto comando = Sessao->CriarComando();
      comando->Transacao().Iniciar();
      TArquivoTeste a;
      a.Comando = comando.get();
      QCOMPARE(Registrar(a, 7), 1);
      if (confirmar) comando->Transacao().Confirmar();
      else comando->Transacao().Desfazer();
      QCOMPARE(Achados(5), confirmar ? 1 : 0);
    }
  }
};

QTEST_GUILESS_MAIN(TesteArquivo)
#include "test_arquivo.moc"
