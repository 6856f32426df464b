// The responsible party: the contact rule, its row, the replacement by another establishment
// with its state transitions, and the payment date of the open movement.
#include "apoio.h"
#include "unExcecoes.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {

const qint64 CNPJ_R = Q_INT64_C(60394348000132); // the current responsible party
const qint64 CNPJ_A = Q_INT64_C(11222333000181); // a company
const qint64 CNPJ_B = Q_INT64_C(11444777000161); // a new establishment

QString N(qint64 v) { return QString::number(v); }

void InserirLinha(TPastaTeste& p, int tipo, qint64 numero, const QString& estado, const QString& nome) {
  const bool empresa = estado != QLatin1String("R");
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_IBGE, NU_INSS, "
                            "NO_RAZAO_SOCIAL, SG_UF, NO_CONTATO, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, %5, '%6', 'SP', 'ANTIGO', '%7')")
                 .arg(tipo)
                 .arg(numero)
                 .arg(empresa ? QStringLiteral("1") : QStringLiteral("NULL"))
                 .arg(empresa ? QStringLiteral("111301") : QStringLiteral("NULL"))
                 .arg(empresa ? QStringLiteral("507") : QStringLiteral("NULL"))
                 .arg(nome, estado));
}

QString Estado(TPastaTeste& p, int tipo, qint64 numero) {
  return p.Valor(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                     .arg(tipo)
                     .arg(numero));
}

QString ChaveAbertura(TPastaTeste& p) {
  return p.Valor(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || '|' || NU_INSCRICAO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
}

void Preencher(TResponsavel& r, int tipo, qint64 numero) {
  r.TipoInscricao = static_cast<quint8>(tipo);
  r.Inscricao = N(numero);
  r.RazaoSocial = QStringLiteral("NOVO NOME");
  r.Endereco()->Logradouro = QStringLiteral("RUA NOVA");
  r.Endereco()->Bairro = QStringLiteral("CENTRO");
  r.Endereco()->Cidade = QStringLiteral("CAMPINAS");
  r.Endereco()->CEP = QStringLiteral("13010000");
  r.Endereco()->UF = QStringLiteral("RJ");
  r.DDD = QStringLiteral("0019");
  r.Telefone = QStringLiteral("32345678");
  r.Contato = QStringLiteral("MARIA");
  r.Email = QString();
}

} // namespace

class TesteResponsavel : public QObject {
  Q_OBJECT
private slots:
  void ValidarContato_data() {
    QTest::addColumn<QString>("contato");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("gravado");
    QTest::newRow("valido") << QStringLiteral("Maria da Silva  ") << QString() << QStringLiteral("Maria da Silva");
    QTest::newRow("vazio") << QString() << QStringLiteral("0097") << QString();
    QTest::newRow("branco inicial") << QStringLiteral(" MARIA") << QStringLiteral("0097") << QString();
    QTest::newRow("digito") << QStringLiteral("MARIA 2") << QStringLiteral("0097") << QString();
    QTest::newRow("acento") << QStringLiteral("JOSÉ") << QStringLiteral("0097") << QString();
    QTest::newRow("apostrofo") << QStringLiteral("D'AVILA") << QStringLiteral("0097") << QString();
    QTest::newRow("um caractere so") << QStringLiteral("AA") << QStringLiteral("0097") << QString();
    QTest::newRow("dois brancos") << QStringLiteral("MARIA  SILVA") << QStringLiteral("0097") << QString();
    QTest::newRow("tres letras iguais") << QStringLiteral("JOAOOO SILVA") << QStringLiteral("0177") << QString();
    QTest::newRow("tres letras sem caixa") << QStringLiteral("ISAaa") << QStringLiteral("0177") << QString();
  }
  void ValidarContato() {
    QFETCH(QString, contato);
    QFETCH(QString, codigo);
    QFETCH(QString, gravado);
    TResponsavel r;
    r.Contato = contato;
    r.CodigoMensagem = QStringLiteral("9999");
    QCOMPARE(r.ValidarContato(), codigo.isEmpty());
    QCOMPARE(r.CodigoMensagem, codigo);
    if (!gravado.isNull()) QCOMPARE(r.Contato, gravado);
  }

  // Every text field with a quote and an accent goes in and comes back; an empty e-mail is
  // stored as an empty text, not NULL.
  void IncluirEConsultar() {
    TPastaTeste p;
    TResponsavel r;
    QVERIFY(!r.ConsultarResponsavel());
    QVERIFY(r.CodigoMensagem.isEmpty());
    Preencher(r, 1, CNPJ_R);
    r.RazaoSocial = QStringLiteral("Escritório D'Ávila");
    r.Endereco()->Logradouro = QStringLiteral("Travessa D'Água");
    r.Endereco()->Bairro = QStringLiteral("Jardim São João d'El");
    r.Endereco()->Cidade = QStringLiteral("Santa Bárbara d'Oeste");
    r.Endereco()->UF = QStringLiteral("Ã'");
    r.Contato = QStringLiteral("Zé D'Ávila");
    QVERIFY(r.Incluir());
    QCOMPARE(r.EstadoEmpresa, QStringLiteral("R"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE CO_ENDERECO_VIRTUAL_CONTATO = '' "
                                     "AND NU_SIMPLES IS NULL AND NU_IBGE IS NULL AND NU_INSS IS NULL")),
             1);

    TResponsavel l;
    QVERIFY(l.ConsultarResponsavel());
    QCOMPARE(l.EstadoEmpresa, QStringLiteral("R"));
    QCOMPARE(l.Inscricao, N(CNPJ_R));
    QCOMPARE(l.RazaoSocial, r.RazaoSocial);
    QCOMPARE(l.Endereco()->Logradouro, r.Endereco()->Logradouro);
    QCOMPARE(l.Endereco()->Bairro, r.Endereco()->Bairro);
    QCOMPARE(l.Endereco()->Cidade, r.Endereco()->Cidade);
    QCOMPARE(l.Endereco()->UF, r.Endereco()->UF);
    QCOMPARE(l.Endereco()->CEP, QStringLiteral("13010000"));
    QCOMPARE(l.Contato, r.Contato);
    QCOMPARE(l.Email, QString());
    QCOMPARE(l.DDD, QStringLiteral("19"));
    QCOMPARE(l.Telefone, QStringLiteral("32345678"));

    // The same key again: the database refuses, the object leaves 0144 and re-raises.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, r.Incluir());
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0144"));

    // Gravar carries the texts the same way.
    l.Email = QStringLiteral("zé.d'ávila@x.com");
    l.Contato = QString();
    QVERIFY(l.Gravar());
    QVERIFY(l.ConsultarResponsavel());
    QCOMPARE(l.Email, QStringLiteral("zé.d'ávila@x.com"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NO_CONTATO = ''")), 1);
  }

  // Replacing the responsible party: what becomes of the old row and of the chosen one, and
  // the key of the open movement.
  void Substituicao_data() {
    QTest::addColumn<QString>("antigo");  // state of the current responsible party ("" none)
    QTest::addColumn<QString>("destino"); // novo, empresa, mesmo, tipo
    QTest::addColumn<QString>("antigoDepois");
    QTest::addColumn<QString>("novoDepois");
    QTest::addColumn<QString>("abertura");
    const QString chaveA = QStringLiteral("1|") + N(CNPJ_A);
    const QString chaveB = QStringLiteral("1|") + N(CNPJ_B);
    const QString intocada = QStringLiteral("9|9");
    auto linha = [](const char* nome, const char* antigo, const char* destino, const char* antigoDepois,
                    const char* novoDepois, const QString& abertura) {
      QTest::newRow(nome) << QString::fromLatin1(antigo) << QString::fromLatin1(destino)
                          << QString::fromLatin1(antigoDepois) << QString::fromLatin1(novoDepois) << abertura;
    };
    linha("R por estabelecimento novo", "R", "novo", "", "R", chaveB);
    linha("A por estabelecimento novo", "A", "novo", "E", "R", chaveB);
    linha("R por empresa existente", "R", "empresa", "", "A", chaveA);
    linha("A por empresa existente", "A", "empresa", "E", "A", chaveA);
    linha("R mesmo numero", "R", "mesmo", "R", "R", intocada);
    linha("A mesmo numero", "A", "mesmo", "A", "A", intocada);
    linha("R so muda o tipo", "R", "tipo", "", "R", QStringLiteral("2|") + N(CNPJ_R));
    linha("nenhum por estabelecimento novo", "", "novo", "", "R", chaveB);
  }
  void Substituicao() {
    QFETCH(QString, antigo);
    QFETCH(QString, destino);
    QFETCH(QString, antigoDepois);
    QFETCH(QString, novoDepois);
    QFETCH(QString, abertura);
    TPastaTeste p;
    if (!antigo.isEmpty()) InserirLinha(p, 1, CNPJ_R, antigo, QStringLiteral("ANTIGO"));
    InserirLinha(p, 1, CNPJ_A, QStringLiteral("E"), QStringLiteral("EMPRESA"));
    // An odd key in the open movement shows whether Gravar touched it.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (9, 9, '2010-03-10')"));

    int tipo = 1;
    qint64 numero = CNPJ_B;
    if (destino == QLatin1String("empresa")) numero = CNPJ_A;
    else if (destino == QLatin1String("mesmo")) numero = CNPJ_R;
    else if (destino == QLatin1String("tipo")) { tipo = 2; numero = CNPJ_R; }
    TResponsavel r;
    Preencher(r, tipo, numero);
    QVERIFY2(r.Gravar(), qPrintable(r.CodigoMensagem));
    QVERIFY(r.CodigoMensagem.isEmpty());

    if (destino != QLatin1String("mesmo")) QCOMPARE(Estado(p, 1, CNPJ_R), antigoDepois);
    QCOMPARE(Estado(p, tipo, numero), novoDepois);
    QCOMPARE(ChaveAbertura(p), abertura);
    QCOMPARE(p.Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), QStringLiteral("10/03/2010"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A')")), 1);
    // The chosen row carries what the screen shows; its company codes stay.
    TResponsavel l;
    QVERIFY(l.ConsultarResponsavel());
    QCOMPARE(l.TipoInscricao, quint8(tipo));
    QCOMPARE(l.InscricaoFormatada(), tipo == 1 ? N(numero).rightJustified(14, QLatin1Char('0')) : N(numero));
    QCOMPARE(l.RazaoSocial, QStringLiteral("NOVO NOME"));
    QCOMPARE(l.Endereco()->Cidade, QStringLiteral("CAMPINAS"));
    QCOMPARE(l.Endereco()->UF, QStringLiteral("RJ"));
    QCOMPARE(l.Telefone, QStringLiteral("32345678"));
    QCOMPARE(l.Contato, QStringLiteral("MARIA"));
    if (novoDepois == QLatin1String("A"))
      QCOMPARE(p.Valor(QStringLiteral("SELECT NU_INSS FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A'")), QStringLiteral("507"));
    // The company left behind keeps its own data.
    if (antigoDepois == QLatin1String("E"))
      QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(CNPJ_R)), QStringLiteral("ANTIGO"));
  }

  // The replacement is one unit: when its last statement fails, the new row and the new key of
  // the open movement are undone too, so there is still exactly one responsible party. Inside
  // the caller's transaction only the replacement's own statements are undone.
  void SubstituicaoTudoOuNada_data() {
    QTest::addColumn<bool>("transacaoDoChamador");
    QTest::newRow("sozinha") << false;
    QTest::newRow("na transacao do chamador") << true;
  }
  void SubstituicaoTudoOuNada() {
    QFETCH(bool, transacaoDoChamador);
    TPastaTeste p;
    InserirLinha(p, 1, CNPJ_R, QStringLiteral("A"), QStringLiteral("ANTIGO"));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, %1, '2010-03-10')")
                   .arg(CNPJ_R));
    // The old row may not become a company only: the third statement fails.
    p.Executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha provocada'"));
    p.Executar(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR SFGTBG02_EMPRESA BEFORE UPDATE AS BEGIN "
                              "IF (NEW.IC_ESTADO_EMPRESA = 'E') THEN EXCEPTION E_FALHA_TESTE; END"));
    if (transacaoDoChamador) {
      Sessao->IniciarTransacao();
      p.Executar(QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = '2011-01-31'"));
    }
    TResponsavel r;
    Preencher(r, 1, CNPJ_B);
    QVERIFY(!r.Gravar());
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(Sessao->EmTransacao(), transacaoDoChamador);
    if (transacaoDoChamador) Sessao->ConfirmarTransacao();

    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), 1);
    QCOMPARE(Estado(p, 1, CNPJ_R), QStringLiteral("A"));
    QCOMPARE(ChaveAbertura(p), QStringLiteral("1|") + N(CNPJ_R));
    QCOMPARE(p.Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
             transacaoDoChamador ? QStringLiteral("31/01/2011") : QStringLiteral("10/03/2010"));
  }

  void GravarDataPagamento() {
    TPastaTeste p;
    TResponsavel r;
    Preencher(r, 1, CNPJ_R);
    r.DataPagamento = Datas::Codificar(2010, 3, 10);
    QVERIFY(r.GravarDataPagamento());
    QCOMPARE(p.Valor(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || '|' || NU_INSCRICAO || '|' || DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
             QStringLiteral("1|") + N(CNPJ_R) + QStringLiteral("|2010-03-10"));
    Preencher(r, 2, Q_INT64_C(123456789010));
    r.DataPagamento = Datas::Codificar(2010, 4, 12);
    QVERIFY(r.GravarDataPagamento());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    QCOMPARE(p.Valor(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || '|' || NU_INSCRICAO || '|' || DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
             QStringLiteral("2|123456789010|2010-04-12"));
    r.DataPagamento = DataNula;
    QVERIFY(r.GravarDataPagamento());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO WHERE DT_PAGAMENTO IS NULL")), 1);
  }

  void ConsultarResponsavelEmA() {
    TPastaTeste p;
    InserirLinha(p, 1, CNPJ_A, QStringLiteral("E"), QStringLiteral("EMPRESA"));
    InserirLinha(p, 1, CNPJ_R, QStringLiteral("A"), QStringLiteral("AMBOS"));
    TResponsavel r;
    QVERIFY(r.ConsultarResponsavel());
    QCOMPARE(r.QuantidadeRegistros(), 1);
    QCOMPARE(r.RazaoSocial, QStringLiteral("AMBOS"));
    QCOMPARE(r.Contato, QStringLiteral("ANTIGO"));
    QCOMPARE(r.EstadoEmpresa, QStringLiteral("A"));
  }
};

QTEST_GUILESS_MAIN(TesteResponsavel)
#include "test_responsavel.moc"
