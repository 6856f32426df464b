// The inconsistency registry: what a finding stores column by column, the catalog check, the
// statement object's transaction, clearing by kind, and the queries by kind.
#include "apoio.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include <QtTest>

namespace {

// Tests how TInconsistencia stores, clears and queries findings, each test against its own
// TPastaTeste folder reached through the shared Sessao. A test fills a finding with Preencher,
// changes at most one field, and calls Registrar or RegistrarCadastro. It then reads
// SFGTBG18_INCONSISTENCIA_ARQUIVO back through Linhas and compares the text of every column, in
// the order Colunas fixes. Later tests cover Limpar, the query methods and the cursor (Primeiro,
// Fim, Proximo), which load each row's columns back into the object's fields. The row counts
// assume each test's table starts empty.
const QString Colunas = QStringLiteral(
    "NU_MENSAGEM, NU_ARQUIVO, CO_REGISTRO, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO, NU_TIPO_INSCRICAO_RSPNL_INCNA, "
    "NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, "
    "NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, DT_ADMISSAO_INCONSISTENCIA, CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO");

// Every stored row, columns joined by "|", NULL as "<nulo>".
QStringList Linhas() {
  // Ordering by the finding number gives the list comparisons a fixed row order.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT ") + Colunas +
                                     QStringLiteral(" FROM SFGTBG18_INCONSISTENCIA_ARQUIVO ORDER BY NU_INCONSISTENCIA"));
  QStringList r;
  for (int i = 0; i < ds->RecordCount(); ++i) {
    // SetRecNo moves the dataset to record i before Fields(j) is read.
    ds->SetRecNo(i);
    QStringList c;
    // NULL and empty text stay apart: empty text leaves nothing between two bars, NULL prints
    // <nulo>. This is what separates the "PIS vazio" row from the "empresa vazia" row.
    for (int j = 0; j < ds->FieldCount(); ++j)
      c << (ds->Fields(j).IsNull() ? QStringLiteral("<nulo>") : ds->Fields(j).AsString());
    r << c.join(QLatin1Char('|'));
  }
  return r;
}

// A finding whose every text column carries a quote and an accent.
void Preencher(TInconsistencia& i) {
  // CarregarCampos reads a catalog description back for message 109, so this number must exist in
  // the catalog.
  i.NumeroMensagem = 109;
  i.NumeroArquivo = 1;
  i.Registro = QStringLiteral("1'ã");
  i.LinhaErro = 7;
  i.ConteudoCampo = QStringLiteral("d'É");
  i.TipoInscricaoResponsavel = QStringLiteral("1'ç");
  i.InscricaoResponsavel = QStringLiteral("11'Ô");
  i.RazaoSocialResponsavel = QStringLiteral("D'ÁVILA & FILHOS");
  i.TipoInscricaoEmpresa = QStringLiteral("2'é");
  i.InscricaoEmpresa = QStringLiteral("22'Ü");
  i.RazaoSocial = QStringLiteral("CONFECÇÕES O'HARA");
  i.PIS = QStringLiteral("1'õ");
  // Given as ddmmyyyy, stored as a date: Linhas shows it as 31/01/2005, the query fields as
  // 2005-01-31.
  i.DataAdmissao = QStringLiteral("31012005");
  i.Categoria = QStringLiteral("0'í");
  i.NomeEmpregado = QStringLiteral("JOÃO D'ÁVILA");
}

// The stored content is padded with blanks to 70 characters: the 3 characters of "d'É" plus 67
// spaces.
const QString Cheio70 = QStringLiteral("d'É") + QString(67, QLatin1Char(' '));
// An empty content is stored as 70 blanks, not as NULL.
const QString Vazio70 = QString(70, QLatin1Char(' '));

} // namespace

class TesteInconsistencia : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------------------- Registrar
  // Each row changes the full finding in one field and gives the stored row.
  void Registrar_data() {
    // campo names the one field to override ("" for none) and valor is its new text. resposta is
    // what Registrar must return, and linha is the whole expected row, or "" when no row may be
    // stored.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QString>("linha");
    // %1 is the content, %2 the company inscription, %3 the PIS and %4 the admission date. All
    // other columns are fixed by Preencher.
    const QString base = QStringLiteral("109|1|1'ã|7|%1|1'ç|11'Ô|D'ÁVILA & FILHOS|2'é|%2|CONFECÇÕES O'HARA|%3|%4|0'í|"
                                        "JOÃO D'ÁVILA");
    auto linha = [&](const QString& conteudo, const QString& empresa = QStringLiteral("22'Ü"),
                     const QString& pis = QStringLiteral("1'õ"), const QString& adm = QStringLiteral("31/01/2005")) {
      return base.arg(conteudo, empresa, pis, adm);
    };
    QTest::newRow("completa") << "" << "" << 1 << linha(Cheio70);
    // 60 × "Ç" plus 20 ASCII characters makes 80 characters. left(70) keeps the 60 "Ç" plus
    // "0123456789", so the cut counts characters, not encoded bytes.
    const QString oitenta = QStringLiteral("Ç").repeated(60) + QStringLiteral("0123456789ABCDEFGHIJ");
    QTest::newRow("conteúdo de 80 caracteres: os 70 primeiros")
        << "conteudo" << oitenta << 1 << linha(oitenta.left(70));
    QTest::newRow("conteúdo vazio: 70 brancos") << "conteudo" << "" << 1 << linha(Vazio70);
    // Blank inscription text is stored as NULL, the same as empty text.
    QTest::newRow("empresa em branco: NULL") << "empresa" << "   " << 1 << linha(Cheio70, QStringLiteral("<nulo>"));
    QTest::newRow("empresa vazia: NULL") << "empresa" << "" << 1 << linha(Cheio70, QStringLiteral("<nulo>"));
    // QString() puts nothing between the bars: an empty PIS is stored as empty text, not NULL.
    QTest::newRow("PIS vazio: texto vazio") << "pis" << "" << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QString());
    QTest::newRow("admissão 00000000: NULL")
        << "admissao" << "00000000" << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QStringLiteral("1'õ"), "<nulo>");
    QTest::newRow("admissão em branco: NULL")
        << "admissao" << "  " << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QStringLiteral("1'õ"), "<nulo>");
    // A date that does not exist is stored as NULL. Registrar still answers 1 and keeps the rest
    // of the row.
    QTest::newRow("admissão 31022005 inexistente: NULL")
        << "admissao" << "31022005" << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QStringLiteral("1'õ"), "<nulo>");
    QTest::newRow("admissão de 7 dígitos: NULL")
        << "admissao" << "3101200" << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QStringLiteral("1'õ"), "<nulo>");
    // 2004 is a leap year, so 29/02 is a real day and is kept.
    QTest::newRow("admissão 29022004")
        << "admissao" << "29022004" << 1 << linha(Cheio70, QStringLiteral("22'Ü"), QStringLiteral("1'õ"), "29/02/2004");
    // A line number of 0 is stored as NULL. "|7|" occurs only in the line column of the base row,
    // so the replace touches that column alone.
    QTest::newRow("linha 0: NULL") << "linha" << "0" << 1 << QString(linha(Cheio70)).replace("|7|", "|<nulo>|");
    // For a message number outside the catalog, and for 0, Registrar answers 396 and writes no
    // row.
    QTest::newRow("mensagem fora do catálogo: nada gravado") << "mensagem" << "9999" << 396 << "";
    QTest::newRow("mensagem 0: nada gravado") << "mensagem" << "0" << 396 << "";
    // An 11-character registro makes the database refuse the insert. Registrar returns 0 here
    // rather than throwing.
    QTest::newRow("registro longo demais: falha do banco") << "registro" << "12345678901" << 0 << "";
  }
  void Registrar() {
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(int, resposta);
    QFETCH(QString, linha);
    TPastaTeste p;
    TInconsistencia i;
    Preencher(i);
    // Only the field named by campo is overridden. For "completa" campo is empty, so no branch
    // runs.
    if (campo == "conteudo") i.ConteudoCampo = valor;
    if (campo == "empresa") i.InscricaoEmpresa = valor;
    if (campo == "pis") i.PIS = valor;
    if (campo == "admissao") i.DataAdmissao = valor;
    if (campo == "linha") i.LinhaErro = valor.toInt();
    if (campo == "mensagem") i.NumeroMensagem = valor.toInt();
    if (campo == "registro") i.Registro = valor;
    QCOMPARE(i.Registrar(), resposta);
    // An empty expected line means the table must hold no rows at all.
    QCOMPARE(Linhas(), linha.isEmpty() ? QStringList() : QStringList{linha});
  }

  void RegistrarNumeraPeloGerador() {
    TPastaTeste p;
    TInconsistencia i;
    Preencher(i);
    QCOMPARE(i.Registrar(), 1);
    QCOMPARE(i.Registrar(), 1); // the same finding twice: two rows, each with its own number
    // GEN_ID with step 0 reads the generator's current value without advancing it.
    const QString ultimo = p.Valor(QStringLiteral("SELECT GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 0) FROM RDB$DATABASE"));
    // The largest stored number equals the generator's current value, so Registrar numbers rows
    // from GEN_SFGTBG18_ARQUIVO_ID.
    QCOMPARE(p.Valor(QStringLiteral("SELECT MAX(NU_INCONSISTENCIA) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), ultimo);
    QCOMPARE(p.Contar(QStringLiteral("SELECT DISTINCT NU_INCONSISTENCIA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 2);
  }

  void RegistrarComComando() {
    TPastaTeste p;
    TInconsistencia i;
    Preencher(i);
    {
      // Rows registered through a statement object belong to that object's own transaction.
      auto comando = Sessao->CriarComando();
      comando->Transacao().Iniciar();
      QCOMPARE(i.Registrar(comando.get()), 1);
      QCOMPARE(i.Registrar(comando.get()), 1);
      // Rolling back undoes both rows written through this object.
      comando->Transacao().Desfazer();
    }
    QCOMPARE(Linhas().size(), 0);
    {
      auto comando = Sessao->CriarComando();
      comando->Transacao().Iniciar();
      QCOMPARE(i.Registrar(comando.get()), 1);
      // Committing makes the one row visible to Linhas.
      comando->Transacao().Confirmar();
    }
    QCOMPARE(Linhas().size(), 1);
    // Without a statement object the row joins the session's transaction.
    Sessao->IniciarTransacao();
    QCOMPARE(i.Registrar(), 1);
    // The rollback removes only the row written in the session's transaction. The row committed
    // earlier stays, so the count is still 1.
    Sessao->DesfazerTransacao();
    QCOMPARE(Linhas().size(), 1);
  }

  void RegistrarCadastro() {
    TPastaTeste p;
    TInconsistencia i;
    Preencher(i); // cleared first: registro, content and line stay empty
    QVERIFY(i.RegistrarCadastro(QStringLiteral("0109"), QStringLiteral("1"), QStringLiteral("MARIA D'ÁVILA"),
                                QStringLiteral("15032010"), QStringLiteral("01"), QStringLiteral("12345678901"),
                                QStringLiteral("PADARIA SÃO JOÃO"), QStringLiteral("11222333000181"), QStringLiteral("1"),
                                QStringLiteral("ESCRITÓRIO O'NEIL"), QStringLiteral("44555666000199")));
    // The code "0109" is stored as 109, and the file kind is 3 whatever NumeroArquivo held.
    // Registro is empty text, the line is NULL, and the content is 70 blanks, as Registrar does
    // for an empty content.
    QCOMPARE(Linhas(), QStringList{QStringLiteral("109|3||<nulo>|") + Vazio70 +
                                   QStringLiteral("|1|44555666000199|ESCRITÓRIO O'NEIL|1|11222333000181|PADARIA SÃO "
                                                  "JOÃO|12345678901|15/03/2010|01|MARIA D'ÁVILA")});
    // A code that is not a number stores nothing, and still answers true.
    QVERIFY(i.RegistrarCadastro(QStringLiteral("FE01"), "", "", "", "", "", "", "", "", "", ""));
    QCOMPARE(Linhas().size(), 1);
  }

  // ---------------------------------------------------------------- Limpar and the queries
  void LimparPorTipo() {
    TPastaTeste p;
    TInconsistencia i;
    // Two findings of kind 3 between one of kind 1 and one of kind 5.
    for (int tipo : {1, 3, 3, 5}) {
      Preencher(i);
      i.NumeroArquivo = tipo;
      QCOMPARE(i.Registrar(), 1);
    }
    i.NumeroArquivo = 3;
    // Limpar deletes by the kind in NumeroArquivo. With 3, both kind-3 rows go and the kind-1 and
    // kind-5 rows remain.
    QVERIFY(i.Limpar());
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")), 0);
    QCOMPARE(Linhas().size(), 2);
  }

  void Consultar_data() {
    QTest::addColumn<QString>("filtro");
    // The expected NumeroMensagem values, in the order the cursor visits them.
    QTest::addColumn<QList<int>>("mensagens");
    // An empty filter returns all five rows in insertion order, including the uncatalogued 9999
    // row.
    QTest::newRow("todos") << "" << QList<int>{109, 201, 109, 372, 9999};
    QTest::newRow("tipo 1") << "1" << QList<int>{109, 109};
    // Blanks around the filter still match kind 3.
    QTest::newRow("tipo 3") << " 3 " << QList<int>{372, 9999};
    QTest::newRow("tipo 2 vazio") << "2" << QList<int>{};
    QTest::newRow("tipo 6: nada") << "6" << QList<int>{};
    // Filter text that is more than a number matches no rows; it does not widen the query.
    QTest::newRow("texto SQL: nada") << "1 OR 1 = 1" << QList<int>{};
    QTest::newRow("não numérico: nada") << "x" << QList<int>{};
  }
  void Consultar() {
    QFETCH(QString, filtro);
    QFETCH(QList<int>, mensagens);
    TPastaTeste p;
    TInconsistencia i;
    // Four findings with kinds 1, 4, 1 and 3.
    for (auto [mensagem, tipo] : QList<QPair<int, int>>{{109, 1}, {201, 4}, {109, 1}, {372, 3}}) {
      Preencher(i);
      i.NumeroMensagem = mensagem;
      i.NumeroArquivo = tipo;
      QCOMPARE(i.Registrar(), 1);
    }
    // A row whose message left the catalog still shows, with an empty description.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
                              "VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 9999, 3)"));
    i.FiltroArquivo = filtro;
    i.ConsultarInconsistencias();
    QList<int> lidas;
    // Each cursor step loads the current row into the fields, so NumeroMensagem follows the walk.
    for (i.Primeiro(); !i.Fim(); i.Proximo()) lidas << i.NumeroMensagem;
    QCOMPARE(lidas, mensagens);
  }

  void CarregarCampos() {
    TPastaTeste p;
    TInconsistencia i;
    Preencher(i);
    i.NumeroArquivo = 5;
    QCOMPARE(i.Registrar(), 1);
    TInconsistencia lida;
    // On a fresh object this query sets FiltroArquivo to "5" itself and loads the single kind-5
    // row into the fields.
    lida.ConsultarGuiasProcessadas();
    QCOMPARE(lida.FiltroArquivo, QStringLiteral("5"));
    QCOMPARE(lida.QuantidadeRegistros(), 1);
    QVERIFY(lida.NumeroInconsistencia > 0);
    QCOMPARE(lida.NumeroMensagem, 109);
    QCOMPARE(lida.NumeroArquivo, 5);
    QCOMPARE(lida.Registro, i.Registro);
    QCOMPARE(lida.LinhaErro, 7);
    // The content comes back padded to 70 characters, not as the 3 characters given.
    QCOMPARE(lida.ConteudoCampo, Cheio70);
    QCOMPARE(lida.TipoInscricaoResponsavel, i.TipoInscricaoResponsavel);
    QCOMPARE(lida.InscricaoResponsavel, i.InscricaoResponsavel);
    QCOMPARE(lida.RazaoSocialResponsavel, i.RazaoSocialResponsavel);
    QCOMPARE(lida.TipoInscricaoEmpresa, i.TipoInscricaoEmpresa);
    QCOMPARE(lida.InscricaoEmpresa, i.InscricaoEmpresa);
    QCOMPARE(lida.RazaoSocial, i.RazaoSocial);
    QCOMPARE(lida.PIS, i.PIS);
    QCOMPARE(lida.DataAdmissao, QStringLiteral("2005-01-31")); // read back year first
    QCOMPARE(lida.Categoria, i.Categoria);
    QCOMPARE(lida.NomeEmpregado, i.NomeEmpregado);
    // The description comes from the catalog entry of message 109.
    QCOMPARE(lida.DescricaoMensagem, QStringLiteral("PIS/PASEP inválido."));
    // Clearing keeps the number and the filter.
    lida.LiberarAssociados();
    QVERIFY(lida.NumeroInconsistencia > 0);
    QCOMPARE(lida.FiltroArquivo, QStringLiteral("5"));
    QCOMPARE(lida.NumeroMensagem, 0);
    QVERIFY(lida.NomeEmpregado.isEmpty() && lida.DataAdmissao.isEmpty());

    // ConsultarFechamento answers false while only a kind-5 row exists, and true once a kind-3 row
    // is added.
    QVERIFY(!lida.ConsultarFechamento());
    i.NumeroArquivo = 3;
    QCOMPARE(i.Registrar(), 1);
    QVERIFY(lida.ConsultarFechamento());
  }
};

QTEST_GUILESS_MAIN(TesteInconsistencia)
#include "test_inconsistencia.moc"
