// Message catalog lookups and the business-object base.
#include "apoio.h"
#include "unExcecoes.h"
#include "unEndereco.h"
#include "unNegocio.h"
#include "UnRescisao.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>
#include <functional>

namespace {
// A minimal business object over the parameter table.
class TParametro : public TNegocio {
public:
  // The constructor runs Inicializar so that SQLSelect and SQLFrom are already set when Listar
  // builds its query.
  TParametro() { Inicializar(); }
  // Versao is cleared here and refilled by CarregarCampos, so it always mirrors the current row's
  // CO_VERSAO_SISTEMA.
  void Inicializar() override {
    Versao.clear();
    SQLSelect = QStringLiteral("SELECT CO_VERSAO_SISTEMA ");
    SQLFrom = QStringLiteral("FROM SFGTBT22_PARAMETRO_SISTEMA ");
  }
  // Counts the base class's calls to this hook; NavegacaoDoNegocio only checks that it ran at
  // least once during navigation.
  void LiberarAssociados() override { ++Liberacoes; }
  // The base CarregarCampos runs first, then Versao is read from the current row. The test relies
  // on Versao following the cursor after Listar, Localizar, Proximo and Primeiro.
  void CarregarCampos() override {
    TNegocio::CarregarCampos();
    Versao = Campo(QStringLiteral("CO_VERSAO_SISTEMA")).AsString();
  }
  // ORDER BY fixes the row order to 1.0, 2.0, 3.0, which the navigation checks depend on. The
  // result is Consultar's.
  bool Listar() { return Consultar(SQLSelect + SQLFrom + QStringLiteral("ORDER BY CO_VERSAO_SISTEMA")); }
  QString Versao;
  int Liberacoes = 0;
};
using TRegraTeste = std::function<QString()>; // runs a failing rule, answers its code

// Each call builds a fresh TEndereco, lets preencher set fields, invokes the member rule through
// the pointer, discards its bool result, and answers CodigoMensagem. Capturing by value keeps the
// lambda usable after the data function returns.
TRegraTeste Endereco(std::function<void(TEndereco&)> preencher, bool (TEndereco::*regra)()) {
  return [=] {
    TEndereco e;
    preencher(e);
    (e.*regra)();
    return e.CodigoMensagem;
  };
}
} // namespace

// Registers the rule type so QTest::addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(TRegraTeste)

class TesteMensagens : public QObject {
  Q_OBJECT
private slots:
  // Each test function gets a new p, and cleanup destroys it, so dialog history and a closed
  // connection do not leak into the next test.
  void init() { p = std::make_unique<TPastaTeste>(); }
  void cleanup() { p.reset(); }

  void TextoPorCodigo() {
    // Deleting first keeps the inserts below from colliding with rows 62 and 9001 already in the
    // catalog.
    p->Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM IN (62, 9001)"));
    p->Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (62, 'Texto sessenta e dois.')"));
    // Message 9001 has two '&' slots. The cases show values fill them left to right, one per
    // value. A null value fills with nothing, an unused slot keeps its '&', and an '&' inside a
    // value ("A&B") is not filled again.
    p->Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (9001, 'Valor & de &.')"));
    struct Caso { const char* codigo; QStringList valores; const char* esperado; TTipoDialogo tipo; };
    // A code with a two-letter prefix (FE, SS) keeps the code and " - " before the text, while
    // bare numbers, padded or not, give the text alone. An unknown or non-numeric code, "1 OR 1=1"
    // included, gives "Mensagem não encontrada - <code>" and switches the type to Erro even though
    // Informacao was asked.
    const Caso casos[] = {
        {"FE0062", {QString()}, "FE0062 - Texto sessenta e dois.", TTipoDialogo::Informacao},
        {"SS0062", {QString()}, "SS0062 - Texto sessenta e dois.", TTipoDialogo::Informacao},
        {"0062", {QString()}, "Texto sessenta e dois.", TTipoDialogo::Informacao},
        {"62", {QString()}, "Texto sessenta e dois.", TTipoDialogo::Informacao},
        {"9001", {QStringLiteral("5")}, "Valor 5 de &.", TTipoDialogo::Informacao},
        {"9001", {QString()}, "Valor  de &.", TTipoDialogo::Informacao},
        {"9001", {QStringLiteral("A&B"), QStringLiteral("2")}, "Valor A&B de 2.", TTipoDialogo::Informacao},
        {"8999", {QString()}, "Mensagem não encontrada - 8999", TTipoDialogo::Erro},
        {"FEXX12", {QString()}, "Mensagem não encontrada - FEXX12", TTipoDialogo::Erro},
        {"1 OR 1=1", {QString()}, "Mensagem não encontrada - 1 OR 1=1", TTipoDialogo::Erro},
    };
    for (const Caso& c : casos) {
      // Clearing the presenter makes Ultimo reflect only the current case.
      p->Apresentador.Limpar();
      Utilitarios.MensagemParametros(QString::fromUtf8(c.codigo), TTipoDialogo::Informacao, mbOK, c.valores);
      QVERIFY(p->Apresentador.Ultimo());
      QCOMPARE(p->Apresentador.Ultimo()->texto, QString::fromUtf8(c.esperado));
      QCOMPARE(p->Apresentador.Ultimo()->tipo, c.tipo);
    }
    // A blank code throws ENegocio instead of showing a dialog.
    QVERIFY_THROWS_EXCEPTION(ENegocio, Utilitarios.Mensagem(QStringLiteral("  "), TTipoDialogo::Erro, mbOK));
  }

  // Every rule answers its code in the one form (four digits), and the code with a screen's
  // prefix resolves to the catalog text of that number.
  void CodigoDeRegraNoCatalogo_data() {
    // Each row pairs a rule that is made to fail with the four-digit code it must leave in
    // CodigoMensagem.
    QTest::addColumn<TRegraTeste>("regra");
    QTest::addColumn<QString>("codigo");
    // Leaving the object unfilled makes the required-field rules fail.
    const auto vazio = [](TEndereco&) {};
    QTest::newRow("cidade") << Endereco(vazio, &TEndereco::ValidarCidade) << "0094";
    QTest::newRow("bairro") << Endereco(vazio, &TEndereco::ValidarBairro) << "0095";
    QTest::newRow("logradouro") << Endereco(vazio, &TEndereco::ValidarLogradouro) << "0096";
    QTest::newRow("cep") << Endereco([](TEndereco& e) { e.CEP = QStringLiteral("0100100012"); }, &TEndereco::ValidarCEP)
                         << "0101";
    QTest::newRow("uf vazia") << Endereco(vazio, &TEndereco::ValidarUF) << "0132";
    QTest::newRow("uf inexistente") << Endereco([](TEndereco& e) { e.UF = QStringLiteral("XX"); }, &TEndereco::ValidarUF)
                                    << "0133";
    // Both a one-digit PIS and an eleven-digit one are expected to fail with the same code, 0109.
    const auto pis = [](const char* numero) {
      return TRegraTeste([=] {
        TTrabalhador t;
        t.PIS = QString::fromLatin1(numero);
        t.ValidarPIS();
        return t.CodigoMensagem;
      });
    };
    QTest::newRow("pis formato") << pis("1") << "0109";
    QTest::newRow("pis digito") << pis("12034567890") << "0109";
    // A negative category is expected to fail ValidarCategoria with 0014.
    QTest::newRow("categoria") << TRegraTeste([] {
      TVinculo v;
      v.Categoria = -1;
      v.ValidarCategoria();
      return v.CodigoMensagem;
    }) << "0014";
    QTest::newRow("tipo de pensao") << TRegraTeste([] {
      TRescisao r;
      r.TipoPensao = QStringLiteral("X");
      r.ValidarTipoPensao();
      return r.CodigoMensagem;
    }) << "0082";
  }
  // A single row is checked end to end. The rule's code must already be in normal form, since
  // CodigoRegra returns it unchanged, and its number must exist in the catalog. With a screen
  // prefix it must show as "<prefixed code> - <text>", and bare it must show the catalog text
  // alone.
  void CodigoDeRegraNoCatalogo() {
    QFETCH(TRegraTeste, regra);
    QFETCH(QString, codigo);
    const QString obtido = regra();
    QCOMPARE(obtido, codigo);
    QCOMPARE(TUtilitarios::CodigoRegra(obtido), obtido);
    const int numero = TUtilitarios::NumeroMensagem(obtido);
    QCOMPARE(numero, codigo.toInt());
    const QString catalogo =
        p->Valor(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(numero));
    QVERIFY(!catalogo.isEmpty());
    // CodigoTela pads the rule to four digits and puts the screen in front, so "00" and "0094"
    // give "000094".
    const QString tela = TUtilitarios::CodigoTela(QStringLiteral("00"), obtido);
    QCOMPARE(Utilitarios.TextoMensagem(tela, {}), tela + QStringLiteral(" - ") + catalogo);
    QCOMPARE(Utilitarios.TextoMensagem(obtido, {}), catalogo);
  }

  // The helper every consumer goes through: one form whatever form a code came in.
  void FormaDoCodigo() {
    // CodigoRegra trims and left-pads to four digits: "94" gives "0094" and " 109 " gives "0109".
    // An empty code stays empty rather than becoming "0000".
    QCOMPARE(TUtilitarios::CodigoRegra(QStringLiteral("94")), QStringLiteral("0094"));
    QCOMPARE(TUtilitarios::CodigoRegra(QStringLiteral(" 109 ")), QStringLiteral("0109"));
    QCOMPARE(TUtilitarios::CodigoRegra(QStringLiteral("0144")), QStringLiteral("0144"));
    QCOMPARE(TUtilitarios::CodigoRegra(QString()), QString());
    QCOMPARE(TUtilitarios::CodigoTela(QStringLiteral("40"), QStringLiteral("101")), QStringLiteral("400101"));
    // A code with non-numeric characters in its number part, or an empty code, gives 0, which no
    // catalog row is expected to hold.
    QCOMPARE(TUtilitarios::NumeroMensagem(QStringLiteral("000094")), 94);
    QCOMPARE(TUtilitarios::NumeroMensagem(QStringLiteral("FE0062")), 62);
    QCOMPARE(TUtilitarios::NumeroMensagem(QStringLiteral("FEXX12")), 0);
    QCOMPARE(TUtilitarios::NumeroMensagem(QString()), 0);
    // MesmoCodigo compares codes after bringing them to one form, so "109" and "0109" are equal.
    QVERIFY(TUtilitarios::MesmoCodigo(QStringLiteral("109"), QStringLiteral("0109")));
    QVERIFY(!TUtilitarios::MesmoCodigo(QStringLiteral("0109"), QStringLiteral("0110")));
  }

  void RespostaDoBotaoEBancoInacessivel() {
    // The queued answer serves only the next dialog. The second call, with nothing queued, returns
    // mrYes, matching the default button mbYes.
    p->Apresentador.Responder(mrNo);
    QCOMPARE(Utilitarios.Mensagem(QStringLiteral("000035"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes), int(mrNo));
    QCOMPARE(Utilitarios.Mensagem(QStringLiteral("000035"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes), int(mrYes));
    QCOMPARE(p->Apresentador.Ultimo()->titulo, QStringLiteral("Confirma"));
    // Screen "10" with operation 2 is expected to show a code starting "100068 - ", as an
    // Informacao dialog.
    Utilitarios.MensagemOperacao(QStringLiteral("10"), 2);
    QVERIFY(p->Apresentador.Ultimo()->texto.startsWith(QStringLiteral("100068 - ")));
    QCOMPARE(p->Apresentador.Ultimo()->tipo, TTipoDialogo::Informacao);
    // After the connection is closed, any lookup gives a fixed error text of type Erro rather than
    // the "Mensagem não encontrada" text.
    p->Fechar();
    Utilitarios.Mensagem(QStringLiteral("0062"), TTipoDialogo::Informacao, mbOK);
    QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("Não foi possível acessar a base de dados"));
    QCOMPARE(p->Apresentador.Ultimo()->tipo, TTipoDialogo::Erro);
  }

  void NavegacaoDoNegocio() {
    // Emptying the table makes the expected count exactly 3.
    p->Executar(QStringLiteral("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA"));
    for (const char* v : {"1.0", "2.0", "3.0"})
      p->Executar(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA) VALUES ('%1')").arg(QLatin1String(v)));
    TParametro neg;
    // Before any query there is no result set, so both navigation calls throw ENegocio.
    QVERIFY_THROWS_EXCEPTION(ENegocio, neg.Primeiro());
    QVERIFY_THROWS_EXCEPTION(ENegocio, neg.Fim());
    // A successful query leaves the cursor on the first row, and CarregarCampos has already filled
    // Versao.
    QVERIFY(neg.Listar());
    QCOMPARE(neg.QuantidadeRegistros(), 3);
    QCOMPARE(neg.Versao, QStringLiteral("1.0"));
    QVERIFY(neg.Localizar(QStringLiteral("CO_VERSAO_SISTEMA"), QStringLiteral("2.0")));
    QCOMPARE(neg.Versao, QStringLiteral("2.0")); // the matching row, not the one after it
    // A failed search leaves the cursor where it was, which the next check confirms.
    QVERIFY(!neg.Localizar(QStringLiteral("CO_VERSAO_SISTEMA"), QStringLiteral("9.0")));
    QCOMPARE(neg.Campo(QStringLiteral("CO_VERSAO_SISTEMA")).AsString(), QStringLiteral("2.0"));
    neg.Proximo();
    QCOMPARE(neg.Versao, QStringLiteral("3.0"));
    QVERIFY(!neg.Fim());
    neg.Proximo(); // at the end: stays on the last row
    QVERIFY(neg.Fim());
    QCOMPARE(neg.Versao, QStringLiteral("3.0"));
    QVERIFY(neg.PossuiCampo(QStringLiteral("CO_VERSAO_SISTEMA")));
    // Field names are matched case-sensitively.
    QVERIFY(!neg.PossuiCampo(QStringLiteral("co_versao_sistema")));
    // Campo throws EConversao for an unknown field, while PossuiCampo just answers false.
    QVERIFY_THROWS_EXCEPTION(EConversao, neg.Campo(QStringLiteral("NADA")));
    neg.Primeiro();
    QCOMPARE(neg.Versao, QStringLiteral("1.0"));
    QVERIFY(neg.Liberacoes > 0);
  }

private:
  std::unique_ptr<TPastaTeste> p;
};

// Runs the tests under a core application, with no GUI needed.
QTEST_GUILESS_MAIN(TesteMensagens)
#include "test_mensagens.moc"
