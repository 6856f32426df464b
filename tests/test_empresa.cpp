// Companies and addresses: every field rule, the queries, the store operations, the shared key
// space with the responsible party and the deletion cascade.
#include "apoio.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include <QtTest>
#include <set>

namespace {

const qint64 CNPJ_A = Q_INT64_C(11222333000181);
const qint64 CNPJ_B = Q_INT64_C(11444777000161);
const qint64 CNPJ_R = Q_INT64_C(60394348000132);
const qint64 CEI_A = Q_INT64_C(123456789010);

QString N(qint64 v) { return QString::number(v); }

void InserirEmpresa(TPastaTeste& p, int tipo, qint64 numero, const QString& estado, const QString& nome = QStringLiteral("EMPRESA")) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_IBGE, NU_INSS, "
                            "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, %5, '%6', '%7')")
                 .arg(tipo)
                 .arg(numero)
                 .arg(estado == QLatin1String("R") ? QStringLiteral("NULL") : QStringLiteral("1"))
                 .arg(estado == QLatin1String("R") ? QStringLiteral("NULL") : QStringLiteral("111301"))
                 .arg(estado == QLatin1String("R") ? QStringLiteral("NULL") : QStringLiteral("507"))
                 .arg(nome, estado));
}

// A link with a row in every table that hangs on a link.
void InserirVinculo(TPastaTeste& p, int tipo, qint64 numero, qint64 pis, int categoria) {
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(pis)) == 0)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'TRABALHADOR')").arg(pis));
  const QString chave = QStringLiteral("%1, %2, %3, %4, '2001-02-03'").arg(tipo).arg(numero).arg(pis).arg(categoria);
  const QString colunas = QStringLiteral("NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO");
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (%1, CO_MOVIMENTACAO, IC_ESTADO_MOVIMENTO) VALUES (%2, 'I1', 0)")
                 .arg(colunas, chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (%1, NU_TIPO_ALTERACAO, NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (%2, 406, 1)")
                 .arg(colunas, chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (%1, VR_SALDO_RESCISORIO) VALUES (%2, 10)").arg(colunas, chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (%1, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES (%2, 1, 2001, 1)")
                 .arg(colunas, chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (%1, NU_EMPREGADO_VELSA, NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO) "
                            "VALUES (%2, 1, 1, 100.5)")
                 .arg(colunas, chave));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (%1) VALUES (%2)").arg(colunas, chave));
}

// Tables whose columns name a company (a column with INSCRICAO in its name, a worker's CPF
// aside), with the columns that do.
std::map<QString, QStringList> TabelasComInscricao() {
  std::map<QString, QStringList> r;
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT TRIM(RDB$RELATION_NAME) AS TABELA, TRIM(RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_FIELDS "
      "WHERE RDB$RELATION_NAME STARTING WITH 'SFGTBG' AND RDB$FIELD_NAME CONTAINING 'INSCRICAO' "
      "AND RDB$FIELD_NAME NOT CONTAINING 'CPF'"));
  for (ds->First(); !ds->Eof(); ds->Next())
    r[ds->FieldByName(QStringLiteral("TABELA")).AsString()] << ds->FieldByName(QStringLiteral("COLUNA")).AsString();
  for (auto& [tabela, colunas] : r) colunas.removeDuplicates();
  return r;
}

void CriarFalha(TPastaTeste& p, const QString& gatilho) {
  p.Executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha provocada'"));
  p.Executar(gatilho);
}

} // namespace

class TesteEmpresa : public QObject {
  Q_OBJECT
private slots:
  // One row per rule: the field it reads, the value, the context, the code it must leave and,
  // where the rule stores the value back, what it stores.
  void Regras_data() {
    QTest::addColumn<QString>("regra");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("contexto"); // FPAS for the SIMPLES rule, "sem" for the double-blank switch off
    QTest::addColumn<int>("categoria");    // a link of this category in the company (0: none)
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("gravado");

    auto linha = [](const char* nome, const char* regra, int tipo, const QString& valor, const QString& contexto,
                    int categoria, const char* codigo, const QString& gravado = QString()) {
      QTest::newRow(nome) << QString::fromLatin1(regra) << tipo << valor << contexto << categoria
                          << QString::fromLatin1(codigo) << gravado;
    };
    const QString _;
    linha("tipo 1", "TipoInscricao", 1, _, _, 0, "");
    linha("tipo 2", "TipoInscricao", 2, _, _, 0, "");
    linha("tipo 0", "TipoInscricao", 0, _, _, 0, "0129");
    linha("tipo 3", "TipoInscricao", 3, _, _, 0, "0129");
    linha("cnpj valido", "Inscricao", 1, N(CNPJ_A), _, 0, "");
    linha("cnpj digito errado", "Inscricao", 1, QStringLiteral("11222333000182"), _, 0, "0021");
    linha("cnpj zeros", "Inscricao", 1, QStringLiteral("00000000000000"), _, 0, "0021");
    linha("cei valido", "Inscricao", 2, N(CEI_A), _, 0, "");
    linha("cei digito errado", "Inscricao", 2, QStringLiteral("123456789011"), _, 0, "0018");
    linha("outro tipo passa", "Inscricao", 0, QStringLiteral("123"), _, 0, "");
    linha("razao valida", "RazaoSocial", 1, QStringLiteral("acme comercio 2 ltda  "), _, 0, "", QStringLiteral("acme comercio 2 ltda"));
    linha("razao vazia", "RazaoSocial", 1, _, _, 0, "0177");
    linha("razao com branco inicial", "RazaoSocial", 1, QStringLiteral(" ACME"), _, 0, "0177");
    linha("razao tres letras iguais", "RazaoSocial", 1, QStringLiteral("AAA COMERCIO"), _, 0, "0177");
    linha("razao tres letras sem caixa", "RazaoSocial", 1, QStringLiteral("ACME Aaa"), _, 0, "0177");
    linha("razao tres digitos iguais", "RazaoSocial", 1, QStringLiteral("LOJA 111"), _, 0, "");
    linha("razao dois brancos", "RazaoSocial", 1, QStringLiteral("ACME  LTDA"), _, 0, "0177");
    linha("razao dois brancos sem teste", "RazaoSocial", 1, QStringLiteral("ACME  LTDA"), QStringLiteral("sem"), 0, "");
    linha("razao acento", "RazaoSocial", 1, QStringLiteral("AÇÃO LTDA"), _, 0, "0177");
    linha("razao hifen", "RazaoSocial", 1, QStringLiteral("ACME-LTDA"), _, 0, "0177");
    linha("ddd 0", "DDD", 1, QStringLiteral("0"), _, 0, "0024", QStringLiteral("0000"));
    linha("ddd 21", "DDD", 1, QStringLiteral("21"), _, 0, "", QStringLiteral("0021"));
    linha("ddd 11", "DDD", 1, QStringLiteral("11"), _, 0, "", QStringLiteral("0011"));
    linha("ddd 10", "DDD", 1, QStringLiteral("10"), _, 0, "0024", QStringLiteral("0010"));
    linha("ddd 100", "DDD", 1, QStringLiteral("100"), _, 0, "0024", QStringLiteral("0100"));
    linha("ddd texto", "DDD", 1, QStringLiteral("ab"), _, 0, "0024", QStringLiteral("0000"));
    linha("telefone 7 com zero", "Telefone", 1, QStringLiteral("0123456"), _, 0, "0128");
    linha("telefone 7", "Telefone", 1, QStringLiteral(" 1234567 "), _, 0, "", QStringLiteral("1234567"));
    linha("telefone 8", "Telefone", 1, QStringLiteral("32345678"), _, 0, "");
    linha("telefone resto zero", "Telefone", 1, QStringLiteral("12000000"), _, 0, "0128");
    linha("telefone curto", "Telefone", 1, QStringLiteral("123456"), _, 0, "0128");
    linha("telefone com branco", "Telefone", 1, QStringLiteral("123 4567"), _, 0, "0128");
    linha("telefone nao cabe", "Telefone", 1, QStringLiteral("99999999999"), _, 0, "0128");
    linha("email vazio", "Email", 1, QStringLiteral("  "), _, 0, "");
    linha("email valido", "Email", 1, QStringLiteral("contato_1-a@acme.com.br"), _, 0, "");
    linha("email sem ponto", "Email", 1, QStringLiteral("a@b"), _, 0, "0065");
    linha("email duas arrobas", "Email", 1, QStringLiteral("a@@b.com"), _, 0, "0065");
    linha("email com branco", "Email", 1, QStringLiteral("a b@c.com"), _, 0, "0065");
    linha("email acento", "Email", 1, QStringLiteral("joão@c.com"), _, 0, "0065");
    linha("logradouro valido", "Logradouro", 1, QStringLiteral("rua 7 de setembro 100 "), _, 0, "", QStringLiteral("rua 7 de setembro 100"));
    linha("logradouro vazio", "Logradouro", 1, _, _, 0, "0096");
    linha("logradouro branco inicial", "Logradouro", 1, QStringLiteral(" RUA A"), _, 0, "0096");
    linha("logradouro dois brancos", "Logradouro", 1, QStringLiteral("RUA  A"), _, 0, "0096");
    linha("logradouro tres letras", "Logradouro", 1, QStringLiteral("RUA AAA"), _, 0, "0096");
    linha("logradouro tres digitos", "Logradouro", 1, QStringLiteral("RUA 111"), _, 0, "");
    linha("logradouro acento", "Logradouro", 1, QStringLiteral("RUA SÃO JOSÉ"), _, 0, "0096");
    linha("bairro vazio", "Bairro", 1, _, _, 0, "0095");
    linha("bairro valido", "Bairro", 1, QStringLiteral("CENTRO"), _, 0, "");
    linha("cidade vazia", "Cidade", 1, _, _, 0, "0094");
    linha("cidade apostrofo", "Cidade", 1, QStringLiteral("SANTA BARBARA D'OESTE"), _, 0, "0094");
    linha("cidade valida", "Cidade", 1, QStringLiteral("SAO PAULO"), _, 0, "");
    linha("cep 01001000", "CEP", 1, QStringLiteral("01001000"), _, 0, "");
    linha("cep 20000000", "CEP", 1, QStringLiteral("20000000"), _, 0, "0101");
    linha("cep 30000000", "CEP", 1, QStringLiteral("30000000"), _, 0, "0101");
    linha("cep 70000000", "CEP", 1, QStringLiteral("70000000"), _, 0, "0101");
    linha("cep 80000000", "CEP", 1, QStringLiteral("80000000"), _, 0, "0101");
    linha("cep iguais", "CEP", 1, QStringLiteral("11111111"), _, 0, "0101");
    linha("cep prefixo 999", "CEP", 1, QStringLiteral("00999999"), _, 0, "0101");
    linha("cep 7 digitos", "CEP", 1, QStringLiteral("0100100"), _, 0, "0101");
    linha("cep letra", "CEP", 1, QStringLiteral("0100100A"), _, 0, "0101");
    linha("cep vazio", "CEP", 1, _, _, 0, "0101");
    linha("cep 9 digitos", "CEP", 1, QStringLiteral("010010001"), _, 0, "0101");
    linha("cep 10 digitos", "CEP", 1, QStringLiteral("0100100012"), _, 0, "0101");
    linha("uf vazia", "UF", 1, QStringLiteral(" "), _, 0, "0132");
    linha("uf valida", "UF", 1, QStringLiteral("SP"), _, 0, "");
    linha("uf inexistente", "UF", 1, QStringLiteral("XX"), _, 0, "0133");
    linha("uf com aspa", "UF", 1, QStringLiteral("S'"), _, 0, "0133");
    linha("cnae vazio", "CNAE", 1, QStringLiteral(" "), _, 0, "0019");
    linha("cnae letra", "CNAE", 1, QStringLiteral("12A"), _, 0, "0140");
    linha("cnae inexistente", "CNAE", 1, QStringLiteral("9999999"), _, 0, "0140");
    linha("cnae valido com zero", "CNAE", 1, QStringLiteral("0111301"), _, 0, "");
    linha("fpas vazio", "FPAS", 1, _, _, 0, "0070");
    linha("fpas letra", "FPAS", 1, QStringLiteral("5O7"), _, 0, "0244");
    linha("fpas inexistente", "FPAS", 1, QStringLiteral("999"), _, 0, "0244");
    linha("fpas valido", "FPAS", 1, QStringLiteral("507"), _, 0, "");
    linha("fpas 868 cnpj", "FPAS", 1, QStringLiteral("868"), _, 0, "0226");
    linha("fpas 868 cei", "FPAS", 2, QStringLiteral("868"), _, 0, "");
    linha("fpas com categoria 6", "FPAS", 1, QStringLiteral("507"), _, 6, "0429");
    linha("fpas inexistente com categoria 6", "FPAS", 1, QStringLiteral("999"), _, 6, "0429");
    linha("fpas 868 com categoria 1", "FPAS", 2, QStringLiteral("868"), _, 1, "0432");
    linha("fpas 868 com categoria 6", "FPAS", 2, QStringLiteral("868"), _, 6, "");
    linha("simples 868 opcao 2", "Simples", 2, QStringLiteral("2"), QStringLiteral("868"), 0, "0123");
    linha("simples 868 opcao 1", "Simples", 2, QStringLiteral("1"), QStringLiteral("868"), 0, "");
    linha("simples 582 opcao 2", "Simples", 1, QStringLiteral("2"), QStringLiteral("582"), 0, "0124");
    linha("simples 639 opcao 5", "Simples", 1, QStringLiteral("5"), QStringLiteral("639"), 0, "");
    linha("simples inexistente", "Simples", 1, QStringLiteral("7"), QStringLiteral("507"), 0, "0213");
    linha("simples nao escolhido", "Simples", 1, QStringLiteral("0"), QStringLiteral("507"), 0, "0213");
    linha("simples 4 fpas 507", "Simples", 2, QStringLiteral("4"), QStringLiteral("507"), 0, "0126");
    linha("simples 4 fpas 604 cnpj", "Simples", 1, QStringLiteral("4"), QStringLiteral("604"), 0, "0126");
    linha("simples 4 fpas 604 cei", "Simples", 2, QStringLiteral("4"), QStringLiteral("604"), 0, "");
    linha("simples 868 opcao 4: ultimo codigo", "Simples", 2, QStringLiteral("4"), QStringLiteral("868"), 0, "0126");
    linha("simples 868 opcao 7: ultimo codigo", "Simples", 2, QStringLiteral("7"), QStringLiteral("868"), 0, "0213");
  }

  void Regras() {
    QFETCH(QString, regra);
    QFETCH(int, tipo);
    QFETCH(QString, valor);
    QFETCH(QString, contexto);
    QFETCH(int, categoria);
    QFETCH(QString, codigo);
    QFETCH(QString, gravado);
    TPastaTeste p;
    const qint64 numero = tipo == 2 ? CEI_A : CNPJ_A;
    if (categoria > 0) {
      InserirEmpresa(p, tipo, numero, QStringLiteral("E"));
      InserirVinculo(p, tipo, numero, Q_INT64_C(12000000004), categoria);
    }
    TEmpresa e;
    e.TipoInscricao = static_cast<quint8>(tipo);
    e.Inscricao = N(numero);
    e.CodigoMensagem = QStringLiteral("9999"); // every rule empties it first
    bool ok = false;
    QString obtido;
    TEndereco* end = e.Endereco();
    if (regra == QLatin1String("TipoInscricao")) ok = e.ValidarTipoInscricao();
    else if (regra == QLatin1String("Inscricao")) { e.Inscricao = valor; ok = e.ValidarInscricao(); }
    else if (regra == QLatin1String("RazaoSocial")) { e.RazaoSocial = valor; ok = e.ValidarRazaoSocial(contexto != QLatin1String("sem")); obtido = e.RazaoSocial; }
    else if (regra == QLatin1String("DDD")) { e.DDD = valor; ok = e.ValidarDDD(); obtido = e.DDD; }
    else if (regra == QLatin1String("Telefone")) { e.Telefone = valor; ok = e.ValidarTelefone(); obtido = e.Telefone; }
    else if (regra == QLatin1String("Email")) { e.Email = valor; ok = e.ValidarEmail(); }
    else if (regra == QLatin1String("CNAE")) { e.CNAE = valor; ok = e.ValidarCNAE(); }
    else if (regra == QLatin1String("FPAS")) { e.FPAS = valor; ok = e.ValidarFPAS(); }
    else if (regra == QLatin1String("Simples")) { e.FPAS = contexto; e.Simples = static_cast<qint16>(valor.toInt()); ok = e.ValidarSimples(); }
    else {
      end->CodigoMensagem = QStringLiteral("9999");
      if (regra == QLatin1String("Logradouro")) { end->Logradouro = valor; ok = end->ValidarLogradouro(); obtido = end->Logradouro; }
      else if (regra == QLatin1String("Bairro")) { end->Bairro = valor; ok = end->ValidarBairro(); }
      else if (regra == QLatin1String("Cidade")) { end->Cidade = valor; ok = end->ValidarCidade(); }
      else if (regra == QLatin1String("CEP")) { end->CEP = valor; ok = end->ValidarCEP(); }
      else if (regra == QLatin1String("UF")) { end->UF = valor; ok = end->ValidarUF(); }
      else QFAIL("regra desconhecida");
      QCOMPARE(end->CodigoMensagem, codigo);
      QCOMPARE(ok, codigo.isEmpty());
      if (!gravado.isNull()) QCOMPARE(obtido, gravado);
      return;
    }
    QCOMPARE(e.CodigoMensagem, codigo);
    QCOMPARE(ok, codigo.isEmpty());
    if (!gravado.isNull()) QCOMPARE(obtido, gravado);
  }

  void InscricaoFormatada() {
    TEmpresa e;
    e.TipoInscricao = 2;
    e.Inscricao = QStringLiteral("00") + N(CEI_A); // a loaded CEI holds 14 digits
    QCOMPARE(e.InscricaoFormatada(), QStringLiteral("123456789010"));
    e.TipoInscricao = 1;
    e.Inscricao = QStringLiteral("1222333000181");
    QCOMPARE(e.InscricaoFormatada(), QStringLiteral("01222333000181"));
    e.TipoInscricao = 0;
    QCOMPARE(e.InscricaoFormatada(), QStringLiteral("0"));
  }

  // Every text field with a quote and an accent is stored and read back as it was; the search
  // by name finds it by a part with the quote.
  void TextosIdaEVolta() {
    TPastaTeste p;
    TEmpresa e;
    e.TipoInscricao = 2;
    e.Inscricao = N(CEI_A);
    e.RazaoSocial = QStringLiteral("Padaria D'Ávila & Cia");
    e.Endereco()->Logradouro = QStringLiteral("Rua D'Água Funda, 5º andar");
    e.Endereco()->Bairro = QStringLiteral("São João d'El");
    e.Endereco()->Cidade = QStringLiteral("Santa Bárbara d'Oeste");
    e.Endereco()->UF = QStringLiteral("É'");
    e.Endereco()->CEP = QStringLiteral("01001000");
    e.Email = QStringLiteral("o'néil@padaria.com");
    e.DDD = QStringLiteral("0019");
    e.Telefone = QStringLiteral("34567890");
    e.CNAE = QStringLiteral("0111301");
    e.FPAS = QStringLiteral("507");
    e.Simples = 2;
    QVERIFY2(e.Incluir(), qPrintable(e.CodigoMensagem));
    QCOMPARE(e.EstadoEmpresa, QStringLiteral("E"));

    TEmpresa l;
    QVERIFY(l.ConsultarEmpresa(2, CEI_A));
    QCOMPARE(l.QuantidadeRegistros(), 1);
    QCOMPARE(l.Inscricao, QStringLiteral("00123456789010"));
    QCOMPARE(l.InscricaoFormatada(), QStringLiteral("123456789010"));
    QCOMPARE(l.RazaoSocial, e.RazaoSocial);
    QCOMPARE(l.Endereco()->Logradouro, e.Endereco()->Logradouro);
    QCOMPARE(l.Endereco()->Bairro, e.Endereco()->Bairro);
    QCOMPARE(l.Endereco()->Cidade, e.Endereco()->Cidade);
    QCOMPARE(l.Endereco()->UF, e.Endereco()->UF);
    QCOMPARE(l.Endereco()->CEP, QStringLiteral("01001000"));
    QCOMPARE(l.DDD, QStringLiteral("19"));
    QCOMPARE(l.Telefone, QStringLiteral("34567890"));
    QCOMPARE(l.CNAE, QStringLiteral("111301"));
    QCOMPARE(l.FPAS, QStringLiteral("507"));
    QCOMPARE(l.Simples, qint16(2));
    QCOMPARE(l.EstadoEmpresa, QStringLiteral("E"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA")), e.Email);
    QVERIFY(p.Valor(QStringLiteral("SELECT NO_CONTATO FROM SFGTBG02_EMPRESA")).isEmpty());

    TEmpresa pesquisa;
    QVERIFY(pesquisa.PesquisarRazaoSocial(QStringLiteral("D'Ávila")));
    QCOMPARE(pesquisa.QuantidadeRegistros(), 1);
    QCOMPARE(pesquisa.RazaoSocial, e.RazaoSocial);
    QVERIFY(!pesquisa.PesquisarRazaoSocial(QStringLiteral("x' OR 'a'='a")));
    QCOMPARE(pesquisa.QuantidadeRegistros(), 0);

    // Alterar: the same texts changed, the contact columns and the state untouched.
    p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_CONTATO = 'MARIA'"));
    l.RazaoSocial = QStringLiteral("Confeitaria O'Hara Ñandú");
    l.Endereco()->Cidade = QStringLiteral("Itaú d'Água");
    QVERIFY(l.Alterar());
    QVERIFY(l.ConsultarEmpresa(2, QStringLiteral("123456789010")));
    QCOMPARE(l.RazaoSocial, QStringLiteral("Confeitaria O'Hara Ñandú"));
    QCOMPARE(l.Endereco()->Cidade, QStringLiteral("Itaú d'Água"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_CONTATO FROM SFGTBG02_EMPRESA")), QStringLiteral("MARIA"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA")), QStringLiteral("E"));
  }

  void IncluirExistenteNaoGrava() {
    TPastaTeste p;
    InserirEmpresa(p, 1, CNPJ_A, QStringLiteral("A"), QStringLiteral("ORIGINAL"));
    TEmpresa e;
    e.TipoInscricao = 1;
    e.Inscricao = N(CNPJ_A);
    e.RazaoSocial = QStringLiteral("OUTRA");
    QVERIFY(!e.Incluir());
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0207"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA")), QStringLiteral("ORIGINAL"));
  }

  // The responsible party's number saved as a company turns 'R' into 'A' on the same row;
  // deleting the company turns it back into 'R' with the company codes emptied.
  void ResponsavelViraEmpresaEVolta() {
    TPastaTeste p;
    InserirEmpresa(p, 1, CNPJ_R, QStringLiteral("R"), QStringLiteral("ESCRITORIO"));
    p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_CONTATO = 'JOSE', CO_ENDERECO_VIRTUAL_CONTATO = 'j@e.com'"));
    TEmpresa e;
    e.TipoInscricao = 1;
    e.Inscricao = N(CNPJ_R);
    e.RazaoSocial = QStringLiteral("ESCRITORIO CONTABIL");
    e.CNAE = QStringLiteral("111301");
    e.FPAS = QStringLiteral("507");
    e.Simples = 1;
    e.Endereco()->UF = QStringLiteral("RJ");
    QVERIFY2(e.Incluir(), qPrintable(e.CodigoMensagem));
    QCOMPARE(e.EstadoEmpresa, QStringLiteral("A"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), 1);
    const QString linha = QStringLiteral("SELECT IC_ESTADO_EMPRESA || '|' || COALESCE(CAST(NU_SIMPLES AS VARCHAR(5)), '') || '|' || "
                                         "COALESCE(CAST(NU_IBGE AS VARCHAR(10)), '') || '|' || COALESCE(CAST(NU_INSS AS VARCHAR(5)), '') || '|' || NO_RAZAO_SOCIAL || '|' || SG_UF || '|' || NO_CONTATO "
                                         "FROM SFGTBG02_EMPRESA");
    QCOMPARE(p.Valor(linha), QStringLiteral("A|1|111301|507|ESCRITORIO CONTABIL|RJ|JOSE"));
    // A second company inclusion of the same number is refused.
    QVERIFY(!e.Incluir());
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0207"));

    InserirVinculo(p, 1, CNPJ_R, Q_INT64_C(12000000004), 1);
    TEmpresa x;
    QVERIFY(x.ConsultarEmpresa(1, CNPJ_R));
    QVERIFY(x.Excluir());
    QCOMPARE(x.EstadoEmpresa, QStringLiteral("R"));
    QCOMPARE(p.Valor(linha), QStringLiteral("R||||ESCRITORIO CONTABIL|RJ|JOSE"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 0);
    // As a company it is gone, as an establishment it is still there.
    QVERIFY(x.ConsultarEmpresa(1, CNPJ_R));
    QCOMPARE(x.QuantidadeRegistros(), 0);
    QVERIFY(x.Consultar(1, CNPJ_R));
    QCOMPARE(x.QuantidadeRegistros(), 1);
  }

  // Deleting a company leaves no row that names it in any table that carries a company key, and
  // no worker without links; what belongs to other companies stays. Tables that name companies
  // in other columns are the history of files sent and answered, kept on purpose.
  void ExclusaoEmCascata() {
    TPastaTeste p;
    InserirEmpresa(p, 1, CNPJ_R, QStringLiteral("R"));
    InserirEmpresa(p, 1, CNPJ_A, QStringLiteral("E"));
    InserirEmpresa(p, 1, CNPJ_B, QStringLiteral("E"));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, %1, '2010-03-10')")
                   .arg(CNPJ_R));
    const qint64 soEmA = Q_INT64_C(12000000004), emAmbas = Q_INT64_C(17000000005);
    InserirVinculo(p, 1, CNPJ_A, soEmA, 1);
    InserirVinculo(p, 1, CNPJ_A, emAmbas, 1);
    InserirVinculo(p, 1, CNPJ_A, emAmbas, 6);
    InserirVinculo(p, 1, CNPJ_B, emAmbas, 1);
    p.Executar(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO) VALUES ('1', 1, %1)")
                   .arg(CNPJ_A));

    const std::map<QString, QStringList> tabelas = TabelasComInscricao();
    // Tables keyed by the company: they must lose every row of the company.
    std::set<QString> chaveEmpresa;
    for (const auto& [tabela, colunas] : tabelas)
      if (colunas.contains(QStringLiteral("NU_INSCRICAO")) &&
          p.Contar(QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND RDB$FIELD_NAME = 'NU_TIPO_INSO_EMPRA'").arg(tabela)) == 1)
        chaveEmpresa.insert(tabela);
    const std::set<QString> esperadas = {QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"), QStringLiteral("SFGTBG02_EMPRESA"),
                                         QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"), QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
                                         QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"), QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
                                         QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"), QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA")};
    QCOMPARE(chaveEmpresa, esperadas);
    // Records of files sent and answered (guides, protocol, findings, key files): history.
    const std::set<QString> historico = {QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"), QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
                                         QStringLiteral("SFGTBG15_ENVIO_EMPRESA"), QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
                                         QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"), QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO"),
                                         QStringLiteral("SFGTBG20_EMPRESA_HMLGO")};
    for (const auto& [tabela, colunas] : tabelas)
      QVERIFY2(chaveEmpresa.count(tabela) || historico.count(tabela), qPrintable(tabela + QStringLiteral(" names a company and is not classified")));

    const QString daEmpresa = QStringLiteral("SELECT 1 FROM %1 WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = %2");
    QCOMPARE(p.Contar(daEmpresa.arg(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")).arg(CNPJ_A)), 3);

    TEmpresa e;
    QVERIFY(e.ConsultarEmpresa(1, CNPJ_A));
    QVERIFY(e.Excluir());
    QVERIFY(e.CodigoMensagem.isEmpty());

    for (const QString& tabela : chaveEmpresa) {
      QVERIFY2(p.Contar(daEmpresa.arg(tabela).arg(CNPJ_A)) == 0, qPrintable(tabela));
      if (tabela != QLatin1String("SFGTBG02_EMPRESA"))
        QVERIFY2(p.Contar(QStringLiteral("SELECT 1 FROM %1 T WHERE NOT EXISTS (SELECT 1 FROM SFGTBG02_EMPRESA E "
                                         "WHERE E.NU_TIPO_INSO_EMPRA = T.NU_TIPO_INSO_EMPRA AND E.NU_INSCRICAO = T.NU_INSCRICAO)")
                             .arg(tabela)) == 0,
                 qPrintable(tabela + QStringLiteral(": orphan rows")));
    }
    // The other company keeps everything; the worker with a link there stays, the other goes.
    for (const QString& tabela : chaveEmpresa)
      if (tabela != QLatin1String("SFGTBG01_ABERTURA_RECOLHIMENTO"))
        QVERIFY2(p.Contar(daEmpresa.arg(tabela).arg(CNPJ_B)) == 1, qPrintable(tabela));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(soEmA)), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(emAmbas)), 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO E WHERE NOT EXISTS "
                                     "(SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO V WHERE V.NU_PIS = E.NU_PIS)")),
             0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG15_ENVIO_EMPRESA")), 1);
  }

  // A failure at the last statement of the deletion undoes the whole cascade, alone or inside
  // the caller's transaction; the error reaches the caller with "0144".
  void ExclusaoTudoOuNada_data() {
    QTest::addColumn<bool>("transacaoDoChamador");
    QTest::newRow("sozinha") << false;
    QTest::newRow("na transacao do chamador") << true;
  }
  void ExclusaoTudoOuNada() {
    QFETCH(bool, transacaoDoChamador);
    TPastaTeste p;
    InserirEmpresa(p, 1, CNPJ_A, QStringLiteral("E"));
    InserirVinculo(p, 1, CNPJ_A, Q_INT64_C(12000000004), 1);
    CriarFalha(p, QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR SFGTBG02_EMPRESA BEFORE DELETE AS BEGIN EXCEPTION E_FALHA_TESTE; END"));
    const QString todas = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM SFGTBG02_EMPRESA) || (SELECT COUNT(*) FROM SFGTBG03_EMPREGADO) || "
        "(SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO) || (SELECT COUNT(*) FROM SFGTBG05_ALTERACAO_CADASTRAL) || "
        "(SELECT COUNT(*) FROM SFGTBG06_INFORMACAO_RESCISAO) || (SELECT COUNT(*) FROM SFGTBG07_COMPLEMENTO_SALDO) || "
        "(SELECT COUNT(*) FROM SFGTBG10_CONTA_EMPREGADO_FGTS) || (SELECT COUNT(*) FROM SFGTBG22_EMPREGADO_CNSGTRA) FROM RDB$DATABASE");
    QCOMPARE(p.Valor(todas), QStringLiteral("11111111"));
    if (transacaoDoChamador) {
      Sessao->IniciarTransacao();
      p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'DO CHAMADOR'"));
    }
    TEmpresa e;
    QVERIFY(e.ConsultarEmpresa(1, CNPJ_A));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, e.Excluir());
    QCOMPARE(e.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(Sessao->EmTransacao(), transacaoDoChamador);
    QCOMPARE(p.Valor(todas), QStringLiteral("11111111"));
    if (transacaoDoChamador) {
      // The caller's own statement is still there for it to decide.
      QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA")), QStringLiteral("DO CHAMADOR"));
      Sessao->ConfirmarTransacao();
      QCOMPARE(p.Valor(todas), QStringLiteral("11111111"));
    }
  }

  void Listagens() {
    TPastaTeste p;
    InserirEmpresa(p, 1, CNPJ_R, QStringLiteral("R"), QStringLiteral("AAA SO RESPONSAVEL"));
    InserirEmpresa(p, 1, CNPJ_A, QStringLiteral("E"), QStringLiteral("BETA"));
    InserirEmpresa(p, 1, CNPJ_B, QStringLiteral("A"), QStringLiteral("ALFA"));
    InserirEmpresa(p, 2, CEI_A, QStringLiteral("E"), QStringLiteral("GAMA"));
    InserirVinculo(p, 1, CNPJ_A, Q_INT64_C(12000000004), 1);
    InserirVinculo(p, 1, CNPJ_A, Q_INT64_C(17000000005), 6);
    InserirVinculo(p, 1, CNPJ_B, Q_INT64_C(20000000013), 1);
    // A closed account (situation 3) does not count.
    p.Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_CONTA_EMPREGADO = 3 WHERE NU_PIS = 20000000013"));

    TEmpresa e;
    auto nomes = [&e] {
      QStringList r;
      for (e.Primeiro(); ; e.Proximo()) {
        if (e.QuantidadeRegistros() == 0) break;
        r << e.RazaoSocial;
        if (e.DataSet()->RecNo() == e.QuantidadeRegistros() - 1) break;
      }
      return r;
    };
    QVERIFY(e.ListarEmpresas());
    QCOMPARE(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA"), QStringLiteral("GAMA")}));
    QVERIFY(e.ListarEmpresasComVinculo());
    QCOMPARE(nomes(), (QStringList{QStringLiteral("ALFA"), QStringLiteral("BETA")}));

    QVERIFY(e.ListarEmpresasComSaldo(0, true, QStringLiteral("NO_RAZAO_SOCIAL"), QString(), QString()));
    QCOMPARE(nomes(), QStringList{QStringLiteral("BETA")});
    QCOMPARE(e.SaldoEmpresa, 201.0);
    QVERIFY(e.ListarEmpresasComSaldo(1, false, QString(), QStringLiteral("17000000005"), N(CNPJ_A)));
    QCOMPARE(e.QuantidadeRegistros(), 1);
    QCOMPARE(e.SaldoEmpresa, 100.5);
    QVERIFY(e.ListarEmpresasComSaldo(2, false, QString(), QString(), QString()));
    QCOMPARE(e.QuantidadeRegistros(), 0);

    QVERIFY(e.ListarEmpresas());
    QVERIFY(e.LocalizarInscricao(N(CEI_A)));
    QCOMPARE(e.RazaoSocial, QStringLiteral("GAMA"));
    QVERIFY(e.LocalizarInscricao(QStringLiteral("011444777000161")));
    QCOMPARE(e.RazaoSocial, QStringLiteral("ALFA"));
    QVERIFY(!e.LocalizarInscricao(QString()));
    QVERIFY(!e.LocalizarInscricao(N(CNPJ_R)));
    QVERIFY(e.Fim());

    QCOMPARE(e.ContarVinculosCategoria(1, 6, true, CNPJ_A), 1);
    QCOMPARE(e.ContarVinculosCategoria(1, 6, false, CNPJ_A), 1);
    QCOMPARE(e.ContarVinculosCategoria(1, 1, true, CNPJ_B), 1);
    QCOMPARE(e.ContarVinculosCategoria(2, 1, true, CNPJ_B), 0);
    // Category 0 is a value: every link differs from it.
    QCOMPARE(e.ContarVinculosCategoria(1, 0, false, CNPJ_A), 2);

    // Nothing found: the fields stay, the address is released.
    QVERIFY(e.ConsultarEmpresa(1, CNPJ_B));
    e.Endereco()->Cidade = QStringLiteral("X");
    QVERIFY(e.ConsultarEmpresa(1, CNPJ_R));
    QCOMPARE(e.QuantidadeRegistros(), 0);
    QCOMPARE(e.RazaoSocial, QStringLiteral("ALFA"));
    QVERIFY(e.Endereco()->Cidade.isEmpty());
  }

  void SemResultadoLevantaErro() {
    TPastaTeste p;
    TEmpresa e;
    QVERIFY_THROWS_EXCEPTION(ENegocio, e.LocalizarInscricao(QStringLiteral("1")));
  }
};

QTEST_GUILESS_MAIN(TesteEmpresa)
#include "test_empresa.moc"
