// The worker: personal-data rules, store and read back, the payroll-loan row of each link, the
// deletion cascade of a link and of a company, and the termination balance refresh.
#include "apoio.h"
#include "UnRescisao.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>

namespace {

using U = TUtilitarios;

// The two company registration numbers used as link keys; CriarEmpresa writes both with
// registration type 1, and most links go to EmpresaX, with EmpresaY as a second employer or a
// tomador.
const qint64 EmpresaX = Q_INT64_C(11222333000181);
const qint64 EmpresaY = Q_INT64_C(11444777000161);
// The PIS values are kept as text because TTrabalhador::PIS is a QString; they are spliced into
// SQL unquoted as numbers, and callers use toLongLong where a link key needs a number.
const QString PisA = QStringLiteral("12034567899");
const QString PisB = QStringLiteral("21111111121");

// Takes day, month, year and hands them to Datas::Codificar year first, so Dia(1, 2, 2010) is the
// date read back later as "01/02/2010".
TDateTime Dia(int d, int m, int a) { return Datas::Codificar(a, m, d); }

// With the registration type fixed at 1, these four values make up a link's key in every link
// table; Chave, Conta and LinhasDoVinculo all build their SQL from them.
struct TChaveTeste {
  qint64 Inscricao;
  QString Pis;
  int Categoria;
  TDateTime Admissao;
};

// Writes the company row directly with type 1 and state 'E' so that links can refer to it; without
// it Incluir throws EBancoDados, as FalhaDoBancoDesfazTudo shows.
void CriarEmpresa(TPastaTeste& p, qint64 inscricao, const QString& nome) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, ") +
             U::SQLInteiro64(inscricao) + QStringLiteral(", ") + U::SQLTexto(nome) + QStringLiteral(", 'E')"));
}

// Fills a worker with one link (and its payroll-loan data) ready for Incluir.
void Preencher(TTrabalhador& t, const TChaveTeste& c, const QString& nome, const QString& instituicao = QString(),
               const QString& contrato = QString()) {
  // The personal data use values that the Regras table lists as passing, such as CPF 52998224725,
  // CTPS 1234567 and series 123, so Incluir is not refused by a rule.
  t.PIS = c.Pis;
  t.Nome = nome;
  t.GrauInstrucao = QStringLiteral("5");
  t.CTPS = QStringLiteral("1234567");
  t.SerieCTPS = QStringLiteral("123");
  t.Sexo = 2;
  t.DataNascimento = Dia(15, 3, 1970);
  t.CPF = QStringLiteral("52998224725");
  t.DDDCelular = 11;
  t.TelefoneCelular = 987654321;
  // Vinculo() gives a reference that is filled in place; the link holds the same PIS as the
  // worker, but as a number.
  TVinculo& v = t.Vinculo();
  v.TipoInscricao = 1;
  v.Inscricao = c.Inscricao;
  v.PIS = c.Pis.toLongLong();
  v.Categoria = static_cast<qint8>(c.Categoria);
  v.DataAdmissao = c.Admissao;
  v.Movimentacao = QStringLiteral("I1");
  v.CBO = QStringLiteral("004110");
  v.CodigoSaque = QStringLiteral("01");
  v.DataOpcao = c.Admissao;
  v.TipoAviso = 2;
  // Lower case on purpose: GravaELeComAspaEAcento reads it back as "N".
  v.ReposicaoVagas = QStringLiteral("n");
  v.HorasSemanais = 44;
  v.DataMovimentacao = Dia(10, 5, 2020);
  // Read back as "001" in GravaELeComAspaEAcento.
  v.Banco = QStringLiteral("1");
  v.Agencia = QStringLiteral("1234");
  v.Conta = QStringLiteral("99887");
  // The payroll-loan flag is "S" only when an institution is passed; otherwise it stays empty.
  v.Consignado = instituicao.isEmpty() ? QString() : QStringLiteral("S");
  v.Instituicao = instituicao;
  v.Contrato = contrato;
  v.EmailContato = QStringLiteral("a@b.com");
  TRescisao& r = v.Rescisao();
  // The fraction is checked on read-back: this column comes back as "1500,5", and VR_DISSIDIO,
  // never set here, comes back as "0".
  r.RemuneracaoAnterior = 1500.5;
  r.RemuneracaoRescisao = 1200;
  r.ValorAvisoPrevio = 1500;
  r.TipoPensao = QStringLiteral("N");
  r.OrigemSaldo = QStringLiteral("N");
}

// On failure QVERIFY2 records it and returns only from this helper, so the calling test goes on;
// the message shown is the worker's CodigoMensagem.
void Incluir(const TChaveTeste& c, const QString& nome, const QString& instituicao = QString(),
             const QString& contrato = QString()) {
  TTrabalhador t;
  Preencher(t, c, nome, instituicao, contrato);
  QVERIFY2(t.Incluir(), qPrintable(t.CodigoMensagem));
}

// Gives the first five values of an INSERT row in the order type, registration, PIS, admission
// date, category, with the type always 1; for {EmpresaX, PisA, 1, d} it starts "1, 11222333000181,
// 12034567899, ".
QString Chave(const TChaveTeste& c) {
  return QStringLiteral("1, ") + U::SQLInteiro64(c.Inscricao) + QStringLiteral(", ") + c.Pis + QStringLiteral(", ") +
         U::SQLData(c.Admissao, true) + QStringLiteral(", ") + U::SQLInteiro(c.Categoria);
}

// The rows that hang on a link besides those Incluir writes: a balance account, a balance
// complement and a registration change.
void Conta(TPastaTeste& p, const TChaveTeste& c, int numero, int situacaoPis, int saldo) {
  // One account row per numero for the link; SaldoRescisorio adds accounts 1 and 2, with balances
  // 100 and 50, to see which ones reach the termination row.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NU_EMPREGADO_VELSA, NU_SITUACAO_PIS, "
                            "VR_SALDO_RESCISORIO) VALUES (") +
             Chave(c) + QStringLiteral(", ") + U::SQLInteiro(numero) + QStringLiteral(", ") +
             U::SQLInteiro(situacaoPis) + QStringLiteral(", ") + U::SQLInteiro(saldo) + QStringLiteral(")"));
}

void Dependentes(TPastaTeste& p, const TChaveTeste& c) {
  // These three rows, together with the link, termination and loan rows that Incluir writes, make
  // the 6 rows that LinhasDoVinculo counts for a link.
  Conta(p, c, 1, 1, 100);
  p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (") +
             Chave(c) + QStringLiteral(", 1, 2019, 3, 1000, 80)"));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NU_TIPO_ALTERACAO, NU_EMPREGADO_VELSA_ALT_CDSTL) "
                            "VALUES (") +
             Chave(c) + QStringLiteral(", 406, 1)"));
}

// Every table of the database with a column NU_PIS.
QStringList TabelasComPIS() {
  // Reads the Firebird catalogue: RDB$VIEW_BLR IS NULL leaves out views so that only tables are
  // counted, TRIM drops the padding of the fixed-width names, and ORDER BY 1 keeps the list
  // stable.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT TRIM(RF.RDB$RELATION_NAME) FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R "
      "ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE RF.RDB$FIELD_NAME = 'NU_PIS' "
      "AND R.RDB$VIEW_BLR IS NULL ORDER BY 1"));
  QStringList r;
  // Walks the dataset from First until Eof and takes the first column of each row.
  for (ds->First(); !ds->Eof(); ds->Next()) r << ds->Fields(0).AsString();
  return r;
}

// Rows naming the PIS in each of those tables, as "TABLE=n" for the tables that have any.
QStringList Restos(TPastaTeste& p, const QString& pis) {
  QStringList r;
  for (const QString& tabela : TabelasComPIS()) {
    // COUNT comes back as text, so the test for an empty table is a comparison with "0".
    const QString n = p.Valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE NU_PIS = ") + pis);
    // Yields entries such as "SFGTBG10_CONTA_EMPREGADO_FGTS=1"; an empty list means no table still
    // names the PIS.
    if (n != QLatin1String("0")) r << tabela + QLatin1Char('=') + n;
  }
  return r;
}

// Filters only by registration, PIS and admission date, not by type or category, so the tests give
// every link a different date.
int LinhasDoVinculo(TPastaTeste& p, const TChaveTeste& c) {
  int total = 0;
  for (const char* tabela : {"SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG05_ALTERACAO_CADASTRAL",
                             "SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG07_COMPLEMENTO_SALDO",
                             "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG22_EMPREGADO_CNSGTRA"})
    total += p.Contar(QStringLiteral("SELECT 1 FROM ") + QLatin1String(tabela) +
                      QStringLiteral(" WHERE NU_INSCRICAO = ") + U::SQLInteiro64(c.Inscricao) +
                      QStringLiteral(" AND NU_PIS = ") + c.Pis + QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") +
                      U::SQLData(c.Admissao, true));
  return total;
}

} // namespace

// Counts taken over whole tables, such as 1 row in SFGTBG03_EMPREGADO, assume that each slot's
// TPastaTeste starts with no workers or links.
class TesteTrabalhador : public QObject {
  Q_OBJECT
private slots:
  // ---------------------------------------------------------------- personal-data rules
  void Regras_data() {
    // regra picks the validator, valor is text parsed the way that validator needs, categoria goes
    // on the link, zero is passed to the CTPS and series validators, and codigo is the expected
    // message code, empty for a pass.
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("categoria");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<QString>("codigo");
    // Category defaults to 1 and zero to true, so most rows give only a name, a rule, a value and
    // a code.
    const auto linha = [](const char* nome, const char* regra, const QString& valor, const char* codigo,
                          int categoria = 1, bool zero = true) {
      QTest::newRow(nome) << QString::fromLatin1(regra) << valor << categoria << zero << QString::fromLatin1(codigo);
    };
    // PIS/PASEP
    linha("pis valido", "PIS", QStringLiteral("12034567899"), "");
    // Lower and upper limits that still pass; the rows below show that values outside them and
    // wrong check digits all fail with the same code.
    linha("pis limite inferior", "PIS", QStringLiteral("10000000016"), "");
    linha("pis limite superior", "PIS", QStringLiteral("29999999999"), "");
    linha("pis digito errado", "PIS", QStringLiteral("12034567890"), "0109");
    linha("pis 12345678900", "PIS", QStringLiteral("12345678900"), "0109");
    linha("pis 19999999991", "PIS", QStringLiteral("19999999991"), "0109");
    linha("pis acima de 2999999999", "PIS", QStringLiteral("30000000002"), "0109");
    linha("pis abaixo de 1000000001", "PIS", QStringLiteral("10000000008"), "0109");
    linha("pis todos iguais", "PIS", QStringLiteral("11111111111"), "0109");
    linha("pis dez digitos", "PIS", QStringLiteral("1203456789"), "0109");
    linha("pis com letra", "PIS", QStringLiteral("1203456789A"), "0109");
    // An empty PIS fails with the same code as a wrong digit.
    linha("pis vazio", "PIS", QString(), "0109");
    // name
    linha("nome completo", "Nome", QStringLiteral("JOSE DA SILVA"), "");
    linha("nome uma palavra", "Nome", QStringLiteral("JOSE"), "");
    linha("nome minusculo", "Nome", QStringLiteral("Jose da Silva"), "");
    // A trailing blank is accepted, and ValidarNome trims it, as GravaELeComAspaEAcento shows; a
    // leading blank two rows down is refused.
    linha("nome branco no fim", "Nome", QStringLiteral("JOSE SILVA "), "");
    linha("nome vazio", "Nome", QString(), "0093");
    linha("nome branco no inicio", "Nome", QStringLiteral(" JOSE SILVA"), "0093");
    linha("nome brancos duplos", "Nome", QStringLiteral("JOSE  SILVA"), "0093");
    linha("nome com digito", "Nome", QStringLiteral("JOSE SILVA 2"), "0093");
    // Accents and quotes are refused by the rule, yet GravaELeComAspaEAcento stores a name with
    // both through Incluir.
    linha("nome com acento", "Nome", QStringLiteral("JOSÉ SILVA"), "0093");
    linha("nome com aspa", "Nome", QStringLiteral("JOSE D'AVILA"), "0093");
    linha("nome tres iguais seguidas", "Nome", QStringLiteral("JOAAAO SILVA"), "0093");
    linha("nome uma letra", "Nome", QStringLiteral("A"), "0093");
    // education level
    linha("grau valido", "GrauInstrucao", QStringLiteral("5"), "");
    // Blank text gets its own code (0071), while text that is not a valid level gets 0072.
    linha("grau vazio", "GrauInstrucao", QStringLiteral("  "), "0071");
    linha("grau inexistente", "GrauInstrucao", QStringLiteral("12"), "0072");
    linha("grau nao numerico", "GrauInstrucao", QStringLiteral("X"), "0072");
    // sex
    linha("sexo 1", "Sexo", QStringLiteral("1"), "");
    linha("sexo 2", "Sexo", QStringLiteral("2"), "");
    linha("sexo 0", "Sexo", QStringLiteral("0"), "0121");
    linha("sexo 3", "Sexo", QStringLiteral("3"), "0122");
    // birth date
    linha("nascimento valido", "DataNascimento", QStringLiteral("02/01/1900"), "");
    linha("nascimento vazio", "DataNascimento", QString(), "0329");
    linha("nascimento invalido", "DataNascimento", QStringLiteral("31/02/2005"), "0055");
    // 02/01/1900 passes but 01/01/1900 fails, so the earliest allowed day is 02/01/1900.
    linha("nascimento 01/01/1900", "DataNascimento", QStringLiteral("01/01/1900"), "0053");
    linha("nascimento antes de 1900", "DataNascimento", QStringLiteral("31/12/1899"), "0053");
    // CPF
    linha("cpf valido", "CPF", QStringLiteral("52998224725"), "");
    linha("cpf com zeros a esquerda", "CPF", QStringLiteral("00000000191"), "");
    // CPF is optional: empty and all-blank text pass, while a masked or short value fails.
    linha("cpf vazio", "CPF", QString(), "");
    linha("cpf em branco", "CPF", QStringLiteral("   "), "");
    linha("cpf primeiro digito errado", "CPF", QStringLiteral("52998224735"), "0038");
    linha("cpf segundo digito errado", "CPF", QStringLiteral("52998224724"), "0038");
    linha("cpf zero", "CPF", QStringLiteral("00000000000"), "0038");
    linha("cpf dez digitos", "CPF", QStringLiteral("5299822472"), "0038");
    linha("cpf com mascara", "CPF", QStringLiteral("529.982.247-25"), "0038");
    // work card number
    linha("ctps valida", "CTPS", QStringLiteral("1234567"), "");
    linha("ctps um digito", "CTPS", QStringLiteral("1"), "0099");
    linha("ctps com letra", "CTPS", QStringLiteral("12A45"), "0099");
    linha("ctps digitos iguais", "CTPS", QStringLiteral("11111"), "0099");
    linha("ctps zeros", "CTPS", QStringLiteral("0000"), "0099");
    // For category 5 the card must be absent: a filled card gives 0100, an empty one passes, the
    // reverse of category 1.
    linha("ctps categoria 5", "CTPS", QStringLiteral("1234567"), "0100", 5);
    linha("ctps vazia", "CTPS", QString(), "0098");
    linha("ctps vazia categoria 5", "CTPS", QString(), "", 5);
    // work card series
    linha("serie valida", "SerieCTPS", QStringLiteral("123"), "");
    linha("serie vazia", "SerieCTPS", QString(), "0118");
    linha("serie zero", "SerieCTPS", QStringLiteral("0"), "0118");
    // With zero false, "00" gets 0119 instead of the 0118 given for "0" with the default true.
    linha("serie zero sem chave", "SerieCTPS", QStringLiteral("00"), "0119", 1, false);
    linha("serie um digito", "SerieCTPS", QStringLiteral("7"), "0119");
    linha("serie com letra", "SerieCTPS", QStringLiteral("1A"), "0119", 1, false);
    // Same value as the row two above but with zero true, where "1A" is refused with the
    // empty-series code.
    linha("serie com letra le como zero", "SerieCTPS", QStringLiteral("1A"), "0118");
    linha("serie categoria 5", "SerieCTPS", QStringLiteral("123"), "0120", 5);
    linha("serie vazia categoria 5", "SerieCTPS", QString(), "", 5);
    // mobile telephone (area code,number)
    linha("celular nenhum", "Celular", QStringLiteral("0,0"), "");
    linha("celular valido", "Celular", QStringLiteral("11,98765432"), "");
    // Seven digits fail while the eight of the row above pass.
    linha("celular sete digitos", "Celular", QStringLiteral("11,9876543"), "0502");
    linha("celular sem numero", "Celular", QStringLiteral("11,0"), "0502");
    linha("celular sem ddd", "Celular", QStringLiteral("0,98765432"), "0502");
    linha("celular ddd um digito", "Celular", QStringLiteral("1,98765432"), "0502");
    linha("celular negativo", "Celular", QStringLiteral("-11,98765432"), "0502");
  }
  void Regras() {
    QFETCH(QString, regra);
    QFETCH(QString, valor);
    QFETCH(int, categoria);
    QFETCH(bool, zero);
    QFETCH(QString, codigo);
    TPastaTeste p;
    TTrabalhador t;
    t.Vinculo().Categoria = static_cast<qint8>(categoria);
    // Seeded with a code that no row expects, so a passing validator must clear it and a failing
    // one must overwrite it; the final comparison catches a validator that does neither.
    t.CodigoMensagem = QStringLiteral("9999");
    bool ok = false;
    if (regra == QLatin1String("PIS")) {
      t.PIS = valor;
      ok = t.ValidarPIS();
    } else if (regra == QLatin1String("Nome")) {
      t.Nome = valor;
      ok = t.ValidarNome();
    } else if (regra == QLatin1String("GrauInstrucao")) {
      t.GrauInstrucao = valor;
      ok = t.ValidarGrauInstrucao();
    } else if (regra == QLatin1String("Sexo")) {
      // Sexo is an unsigned byte, so "0" and "3" go in unchanged to test both ends.
      t.Sexo = static_cast<quint8>(valor.toInt());
      ok = t.ValidarSexo();
    } else if (regra == QLatin1String("DataNascimento")) {
      t.DataNascimento = U::TextoParaData(valor);
      ok = t.ValidarDataNascimento();
    } else if (regra == QLatin1String("CPF")) {
      t.CPF = valor;
      ok = t.ValidarCPF();
    } else if (regra == QLatin1String("CTPS")) {
      t.CTPS = valor;
      ok = t.ValidarCTPS(zero);
    } else if (regra == QLatin1String("SerieCTPS")) {
      t.SerieCTPS = valor;
      ok = t.ValidarSerieCTPS(zero);
    } else if (regra == QLatin1String("Celular")) {
      // Splits "11,98765432" at the comma into 11 and 98765432; "-11" becomes -11.
      t.DDDCelular = valor.section(QLatin1Char(','), 0, 0).toInt();
      t.TelefoneCelular = valor.section(QLatin1Char(','), 1, 1).toInt();
      ok = t.ValidarCelular();
    } else {
      // Stops a misspelt rule name in the data table from passing silently.
      QFAIL("regra desconhecida");
    }
    QCOMPARE(t.CodigoMensagem, codigo);
    // The return value must agree with the code: true only when no code is expected.
    QCOMPARE(ok, codigo.isEmpty());
  }

  // ---------------------------------------------------------------- store and read back
  void GravaELeComAspaEAcento() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    // Incluir accepts a quote and accents in the name even though ValidarNome refuses both.
    const QString nome = QStringLiteral("MARIA D'ÁVILA CONCEIÇÃO");
    const TChaveTeste c{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    // An institution and a contract are given so that the loan row is written and can be checked
    // on read-back.
    Incluir(c, nome, QStringLiteral("00123"), QStringLiteral("CTR-1"));

    TTrabalhador t;
    // Loads the worker with its links; one link here, so one record.
    QVERIFY(t.ConsultarPIS(PisA));
    QCOMPARE(t.QuantidadeRegistros(), 1);
    QCOMPARE(t.Nome, nome);
    QCOMPARE(t.PIS, PisA);
    QCOMPARE(t.CPF, QStringLiteral("52998224725"));
    QCOMPARE(t.GrauInstrucao, QStringLiteral("5"));
    QCOMPARE(t.CTPS, QStringLiteral("1234567"));
    QCOMPARE(t.SerieCTPS, QStringLiteral("123"));
    QCOMPARE(int(t.Sexo), 2);
    QCOMPARE(t.DataNascimento, Dia(15, 3, 1970));
    QCOMPARE(t.DDDCelular, 11);
    QCOMPARE(t.TelefoneCelular, 987654321);
    TVinculo& v = t.Vinculo();
    QCOMPARE(int(v.TipoInscricao), 1);
    QCOMPARE(v.Inscricao, EmpresaX);
    QCOMPARE(int(v.Categoria), 1);
    QCOMPARE(v.DataAdmissao, Dia(1, 2, 2010));
    QCOMPARE(v.ReposicaoVagas, QStringLiteral("N"));
    QCOMPARE(v.Banco, QStringLiteral("001"));
    QCOMPARE(v.Consignado, QStringLiteral("S"));
    QCOMPARE(v.Instituicao, QStringLiteral("00123"));
    QCOMPARE(v.Contrato, QStringLiteral("CTR-1"));
    QCOMPARE(v.EmailContato, QStringLiteral("a@b.com"));
    QCOMPARE(v.Empresa().RazaoSocial, QStringLiteral("EMPRESA X"));
    // A new link is stored with movement state "0".
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO")),
             QStringLiteral("0"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT VR_REMUNERACAO_ANTERIOR_RSCSO FROM SFGTBG06_INFORMACAO_RESCISAO")),
             QStringLiteral("1500,5"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT VR_DISSIDIO FROM SFGTBG06_INFORMACAO_RESCISAO")), QStringLiteral("0"));

    // The quote and the accent go through the search text too.
    TTrabalhador busca;
    // A partial name with the quote and accent still finds the row.
    QVERIFY(busca.PesquisarNome(QStringLiteral("D'ÁVILA CONCEI")));
    QCOMPARE(busca.QuantidadeRegistros(), 1);
    QCOMPARE(busca.Nome, nome);
    QCOMPARE(busca.NomePorPIS(PisA), nome);
    // An unknown PIS gives an empty name; a fresh TTrabalhador that has run no query throws
    // ENegocio instead, as FalhaDoBancoDesfazTudo shows.
    QCOMPARE(busca.NomePorPIS(PisB), QString());
    // Text shaped like an SQL condition matches no worker.
    QVERIFY(!busca.PesquisarNome(QStringLiteral("' OR '1'='1")));

    // The same link again is refused and writes nothing.
    TTrabalhador repetido;
    Preencher(repetido, c, QStringLiteral("OUTRO NOME"));
    // A second Incluir of the same key fails with 0208 and leaves the first name stored.
    QVERIFY(!repetido.Incluir());
    QCOMPARE(repetido.CodigoMensagem, QStringLiteral("0208"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO")), nome);

    // A name stored back trimmed by its rule.
    TTrabalhador aparado;
    // The two trailing blanks pass and are trimmed off in place.
    aparado.Nome = QStringLiteral("JOSE SILVA  ");
    QVERIFY(aparado.ValidarNome());
    QCOMPARE(aparado.Nome, QStringLiteral("JOSE SILVA"));
  }

  void SegundoVinculoAtualizaTrabalhador() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    Incluir({EmpresaX, PisA, 1, Dia(1, 2, 2010)}, QStringLiteral("NOME ANTIGO"));
    // A second link for the same PIS keeps one worker row, now with the newer name, and adds a
    // link row and a termination row.
    Incluir({EmpresaX, PisA, 1, Dia(1, 2, 2015)}, QStringLiteral("NOME NOVO"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 1);
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO")), QStringLiteral("NOME NOVO"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO")), 2);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 2);
  }

  void CategoriaSemCTPSELeituraPorChave() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    Incluir({EmpresaX, PisA, 1, Dia(1, 2, 2010)}, QStringLiteral("JOSE SILVA"));
    // A category-5 link of the same worker, read back below with CTPS and series blanked although
    // the worker row holds them.
    Incluir({EmpresaX, PisA, 5, Dia(1, 2, 2011)}, QStringLiteral("JOSE SILVA"));
    // CPF 0 and bank '000' are read back as empty text.
    p.Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_INSCRICAO_CPF = 0"));
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = '000'"));

    TTrabalhador t;
    // Arguments are type, registration, admission date, category and PIS as a number.
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, Dia(1, 2, 2011), 5, PisA.toLongLong()));
    QCOMPARE(t.QuantidadeRegistros(), 1);
    QCOMPARE(int(t.Vinculo().Categoria), 5);
    QCOMPARE(t.CTPS, QString());
    QCOMPARE(t.SerieCTPS, QString());
    QCOMPARE(t.CPF, QString());
    QCOMPARE(t.Vinculo().Banco, QString());
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, Dia(1, 2, 2010), 1, PisA.toLongLong()));
    QCOMPARE(t.CTPS, QStringLiteral("1234567"));
    // A date with no link makes the lookup return false.
    QVERIFY(!t.ConsultarVinculoTrabalhador(1, EmpresaX, Dia(1, 2, 2012), 1, PisA.toLongLong()));
  }

  void AlterarGravaVinculoOuSoTrabalhador() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    const TChaveTeste c{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    Incluir(c, QStringLiteral("JOSE SILVA"));
    // Preset to 'S' so the test can see a full Alterar reset it to 'N'.
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S'"));
    // An absent tomador: NULL in a new link, 0 in a changed one.
    const QString tomador = QStringLiteral(
        "SELECT COALESCE(CAST(NU_TIPO_INSO_TMDR AS VARCHAR(5)), 'NULL') || '|' || "
        "COALESCE(CAST(NU_INSCRICAO_TMDR AS VARCHAR(20)), 'NULL') FROM SFGTBG04_VINCULO_EMPREGATICIO");
    QCOMPARE(p.Valor(tomador), QStringLiteral("NULL|NULL"));

    TTrabalhador t;
    QVERIFY(t.ConsultarPIS(PisA));
    t.Nome = QStringLiteral("JOSE SOUZA");
    t.Vinculo().HorasSemanais = 30;
    // Alterar(true) writes the worker only: the name changes but the link keeps 44 hours.
    QVERIFY(t.Alterar(true));
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO")), QStringLiteral("JOSE SOUZA"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT QT_HORAS_TRBS_SMNA FROM SFGTBG04_VINCULO_EMPREGATICIO")),
             QStringLiteral("44"));

    t.Vinculo().Rescisao().ValorAvisoPrevio = 0;
    // Without the argument the link and termination rows are written too, which also resets
    // validation to 'N', sets the state to "0" and turns the absent tomador into 0|0.
    QVERIFY(t.Alterar());
    QCOMPARE(p.Valor(QStringLiteral("SELECT QT_HORAS_TRBS_SMNA FROM SFGTBG04_VINCULO_EMPREGATICIO")),
             QStringLiteral("30"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_VALIDACAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO")),
             QStringLiteral("N"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO")),
             QStringLiteral("0"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT VR_AVISO_PREVIO FROM SFGTBG06_INFORMACAO_RESCISAO")), QStringLiteral("0"));
    QCOMPARE(p.Valor(tomador), QStringLiteral("0|0"));
    t.Vinculo().TipoTomador = 1;
    t.Vinculo().InscricaoTomador = EmpresaY;
    QVERIFY(t.Alterar());
    // A tomador that is set is stored as type and registration.
    QCOMPARE(p.Valor(tomador), QStringLiteral("1|") + QString::number(EmpresaY));
  }

  // ---------------------------------------------------------------- payroll-loan row of each link
  void ConsignadoPorVinculo() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    const TChaveTeste c1{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    const TChaveTeste c2{EmpresaX, PisA, 1, Dia(1, 2, 2015)};
    Incluir(c1, QStringLiteral("JOSE SILVA"), QStringLiteral("00001"), QStringLiteral("CONTRATO1"));
    Incluir(c2, QStringLiteral("JOSE SILVA"), QStringLiteral("00002"), QStringLiteral("CONTRATO2"));
    // One loan row per link, not per worker.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG22_EMPREGADO_CNSGTRA")), 2);

    // Each link reads its own row, and each link is listed once.
    TTrabalhador t;
    QVERIFY(t.ConsultarPIS(PisA));
    QCOMPARE(t.QuantidadeRegistros(), 2);
    QStringList lidos;
    // Fim and Proximo walk the links; the expected list fixes their order by admission date.
    while (!t.Fim()) {
      lidos << U::DataTexto(t.Vinculo().DataAdmissao) + QLatin1Char(' ') + t.Vinculo().Instituicao +
                   QLatin1Char(' ') + t.Vinculo().Contrato;
      t.Proximo();
    }
    QCOMPARE(lidos, QStringList({QStringLiteral("01/02/2010 00001 CONTRATO1"),
                                 QStringLiteral("01/02/2015 00002 CONTRATO2")}));
    // The listing and searching calls also return one record per link, 2 here, not one per worker.
    QVERIFY(t.ListarTrabalhadores());
    QCOMPARE(t.QuantidadeRegistros(), 2);
    QVERIFY(t.PesquisarNome(QStringLiteral("SILVA")));
    QCOMPARE(t.QuantidadeRegistros(), 2);
    QVERIFY(t.ListarTrabalhadoresEmpresa(1, EmpresaX));
    QCOMPARE(t.QuantidadeRegistros(), 2);
    // Campo reads a column of the current record; the company name comes from the joined company
    // row.
    QCOMPARE(t.Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString(), QStringLiteral("EMPRESA X"));

    // Changing the second link's loan leaves the first link's row alone.
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, c2.Admissao, 1, PisA.toLongLong()));
    // The contract change is written to the loan row of the loaded link only.
    t.Vinculo().Contrato = QStringLiteral("CONTRATO2B");
    QVERIFY(t.Alterar());
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, c1.Admissao, 1, PisA.toLongLong()));
    QCOMPARE(t.Vinculo().Contrato, QStringLiteral("CONTRATO1"));
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, c2.Admissao, 1, PisA.toLongLong()));
    QCOMPARE(t.Vinculo().Contrato, QStringLiteral("CONTRATO2B"));
  }

  // ---------------------------------------------------------------- deletion cascade
  void ExcluirVinculoEUltimoVinculo() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    CriarEmpresa(p, EmpresaY, QStringLiteral("EMPRESA Y"));
    const TChaveTeste ax{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    const TChaveTeste ay{EmpresaY, PisA, 1, Dia(1, 2, 2012)};
    const TChaveTeste bx{EmpresaX, PisB, 1, Dia(1, 2, 2011)};
    // A works for X and Y, B only for X; every link gets the full set of 6 rows.
    for (const TChaveTeste& c : {ax, ay, bx}) {
      Incluir(c, QStringLiteral("JOSE SILVA"), QStringLiteral("00001"), QStringLiteral("C"));
      Dependentes(p, c);
    }
    // More tables hold NU_PIS than the six LinhasDoVinculo counts, so Restos checks the deletion
    // beyond them.
    QVERIFY(TabelasComPIS().size() >= 8);
    QCOMPARE(LinhasDoVinculo(p, ax), 6);

    // One of two links: the worker stays, the other link keeps everything.
    TTrabalhador t;
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaX, ax.Admissao, 1, PisA.toLongLong()));
    // Deleting one of two links removes its 6 rows, keeps the worker and leaves CodigoMensagem
    // empty.
    QVERIFY(t.Excluir());
    QCOMPARE(t.CodigoMensagem, QString());
    QCOMPARE(LinhasDoVinculo(p, ax), 0);
    QCOMPARE(LinhasDoVinculo(p, ay), 6);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + PisA), 1);

    // The last link takes the worker with it: nothing of the PIS is left anywhere.
    QVERIFY(t.ConsultarVinculoTrabalhador(1, EmpresaY, ay.Admissao, 1, PisA.toLongLong()));
    QVERIFY(t.Excluir());
    // Deleting the last link removes the worker too, and no table still names PisA.
    QCOMPARE(Restos(p, PisA), QStringList());
    QCOMPARE(LinhasDoVinculo(p, bx), 6);
  }

  void ExcluirEmpresaToda() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    CriarEmpresa(p, EmpresaY, QStringLiteral("EMPRESA Y"));
    const TChaveTeste ax{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    const TChaveTeste ay{EmpresaY, PisA, 1, Dia(1, 2, 2012)};
    const TChaveTeste bx{EmpresaX, PisB, 1, Dia(1, 2, 2011)};
    for (const TChaveTeste& c : {ax, ay, bx}) {
      Incluir(c, QStringLiteral("JOSE SILVA"), QStringLiteral("00001"), QStringLiteral("C"));
      Dependentes(p, c);
    }
    TTrabalhador t;
    // Only type and registration are set: Excluir(true) removes every link of that company, and
    // workers left with no link.
    t.Vinculo().TipoInscricao = 1;
    t.Vinculo().Inscricao = EmpresaX;
    QVERIFY(t.Excluir(true));
    // B worked only for X: gone everywhere. A keeps the link with Y.
    QCOMPARE(Restos(p, PisB), QStringList());
    QCOMPARE(LinhasDoVinculo(p, ax), 0);
    QCOMPARE(LinhasDoVinculo(p, ay), 6);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + PisA), 1);
  }

  void ExcluirDentroDaTransacaoDoChamador() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    const TChaveTeste c{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    Incluir(c, QStringLiteral("JOSE SILVA"));
    Dependentes(p, c);
    TTrabalhador t;
    QVERIFY(t.ConsultarPIS(PisA));
    // When the caller already holds a transaction, Excluir leaves it open, so the caller's
    // rollback brings all the rows back.
    Sessao->IniciarTransacao();
    QVERIFY(t.Excluir());
    QVERIFY(Sessao->EmTransacao());
    Sessao->DesfazerTransacao();
    QCOMPARE(LinhasDoVinculo(p, c), 6);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 1);
  }

  // ---------------------------------------------------------------- database failures
  void FalhaDoBancoDesfazTudo() {
    TPastaTeste p;
    // The link's company does not exist: the link insert fails after the worker row.
    TTrabalhador novo;
    // No company row exists, so the link insert fails after the worker row is written; the
    // exception carries 0144 and the worker row is rolled back.
    Preencher(novo, {EmpresaX, PisA, 1, Dia(1, 2, 2010)}, QStringLiteral("JOSE SILVA"));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, novo.Incluir());
    QCOMPARE(novo.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 0);

    // A row elsewhere that holds on to the worker: the cascade fails at the worker row and the
    // link's rows deleted before it come back.
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    const TChaveTeste c{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    Incluir(c, QStringLiteral("JOSE SILVA"));
    Dependentes(p, c);
    // A foreign key from a test table holds the worker row so that deleting it fails at the end of
    // the cascade.
    p.Executar(QStringLiteral("CREATE TABLE TESTE_PRENDE (NU_PIS BIGINT REFERENCES SFGTBG03_EMPREGADO (NU_PIS))"));
    p.Executar(QStringLiteral("INSERT INTO TESTE_PRENDE VALUES (") + PisA + QStringLiteral(")"));
    TTrabalhador t;
    QVERIFY(t.ConsultarPIS(PisA));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, t.Excluir());
    QCOMPARE(t.CodigoMensagem, QStringLiteral("0144"));
    // After the failure no transaction is left open and all 6 link rows are back.
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(LinhasDoVinculo(p, c), 6);

    TTrabalhador vazio;
    // A fresh TTrabalhador that has run no query throws ENegocio from NomePorPIS.
    QVERIFY_THROWS_EXCEPTION(ENegocio, vazio.NomePorPIS(PisA));
  }

  // ---------------------------------------------------------------- termination balance
  void SaldoRescisorio() {
    TPastaTeste p;
    CriarEmpresa(p, EmpresaX, QStringLiteral("EMPRESA X"));
    const TChaveTeste c{EmpresaX, PisA, 1, Dia(1, 2, 2010)};
    Incluir(c, QStringLiteral("JOSE SILVA"));
    Conta(p, c, 1, 1, 100);
    Conta(p, c, 2, 2, 50);
    // A nonzero starting value shows which refreshes reset this column.
    p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = 7"));
    const QString resc = QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO || ' ' || VR_SALDO_RESCISORIO || ' ' || "
                                        "VR_JAM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO");
    TTrabalhador t;
    // With 0 the call returns false, sets origin N and balance 0, and leaves the 7 in place.
    QVERIFY(!t.AtualizarSaldoRescisorio(1, EmpresaX, PisA.toLongLong(), 0, c.Admissao));
    QCOMPARE(p.Valor(resc), QStringLiteral("N 0.00 7.00"));
    // With 1 only account 1's balance of 100 is taken, with origin C; account 2's 50 is left out.
    QVERIFY(t.AtualizarSaldoRescisorio(1, EmpresaX, PisA.toLongLong(), 1, c.Admissao));
    QCOMPARE(p.Valor(resc), QStringLiteral("C 100.00 7.00"));

    p.Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
    // With no account rows the call still returns true, and resets origin, balance and the 7 to N
    // and zero.
    QVERIFY(t.AtualizarSaldoRescisorio(1, EmpresaX, PisA.toLongLong(), 1, c.Admissao));
    QCOMPARE(p.Valor(resc), QStringLiteral("N 0.00 0.00"));

    Conta(p, c, 1, 1, 100);
    Conta(p, c, 2, 2, 50);
    // The refresh over all links adds both accounts, 100 + 50 = 150, with origin C.
    QVERIFY(t.AtualizarSaldosRescisorios());
    QCOMPARE(p.Valor(resc), QStringLiteral("C 150.00 0.00"));
  }
};

// The Q_OBJECT class is declared in this .cpp, so the generated moc file is included below it.
QTEST_GUILESS_MAIN(TesteTrabalhador)
#include "test_trabalhador.moc"
