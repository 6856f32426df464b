// The employment link: its rules, queries and listings, the two state columns and the
// deletion with everything that hangs on a link.
#include "apoio.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "UnRescisao.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>
#include <functional>
#include <map>

namespace {

constexpr qint64 EmpresaA = Q_INT64_C(11222333000181);
constexpr qint64 EmpresaB = Q_INT64_C(11444777000161);
constexpr qint64 P1 = Q_INT64_C(10000000001);
constexpr qint64 P2 = Q_INT64_C(10000000002);
constexpr qint64 P3 = Q_INT64_C(10000000003);
constexpr qint64 P4 = Q_INT64_C(10000000004); // a worker without any stored link
constexpr qint64 P5 = Q_INT64_C(10000000005); // linked to company B only

// Takes day, month, year in the order dates are written in the table rows, while Datas::Codificar
// takes year first; D(1, 2, 2000) is the base admission date.
TDateTime D(int dia, int mes, int ano) { return Datas::Codificar(ano, mes, dia); }

// Every literal in the SQL built below goes through these overloads, chosen by argument type:
// 64-bit numbers, dates (with the second argument true) and UTF-8 text, each rendered by
// TUtilitarios.
QString Lit(qint64 n) { return TUtilitarios::SQLInteiro64(n); }
QString Lit(TDateTime d) { return TUtilitarios::SQLData(d, true); }
QString Lit(const char* t) { return TUtilitarios::SQLTexto(QString::fromUtf8(t)); }

// The five columns that identify a link in every table keyed by it. The field order here differs
// from the argument order of ConsultarPorChave (type, category, admission, PIS, number), so calls
// spell the fields out one by one.
struct TChave {
  int tipo;
  qint64 inscricao;
  qint64 pis;
  int categoria;
  TDateTime admissao;
};

// The base link of the rule table: company A, P1, category 1, admitted 01/02/2000.
const TChave Base{1, EmpresaA, P1, 1, D(1, 2, 2000)};

// Each QString::arg call fills the lowest-numbered placeholders left, so the chain must follow %1
// to %5 in order. The two-argument call fills %2 and %3 in a single pass.
QString Onde(const TChave& c) {
  return QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND NU_PIS = %3 AND NU_CATEGORIA = %4 "
                        "AND DT_ADMISSAO_VINCULO = %5")
      .arg(c.tipo)
      .arg(Lit(c.inscricao), Lit(c.pis))
      .arg(c.categoria)
      .arg(Lit(c.admissao));
}

// The fpas number goes into NU_INSS. ConsultasCarregamCampos inserts 507 for company A this way
// and reads it back as Empresa().FPAS.
void Empresa(TPastaTeste& p, int tipo, qint64 numero, int fpas, const char* nome) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, %4, 'E')")
                 .arg(tipo)
                 .arg(Lit(numero))
                 .arg(fpas)
                 .arg(Lit(nome)));
}

// Sex and education level are fixed. Only the PIS, name and birth date vary between workers.
void Trabalhador(TPastaTeste& p, qint64 pis, const char* nome, TDateTime nascimento) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO, IC_SEXO, NU_GRAU_INSTRUCAO) "
                            "VALUES (%1, %2, %3, 1, 5)")
                 .arg(Lit(pis), Lit(nome), Lit(nascimento)));
}

// A link with its termination-data row; codigo NULL for a link without movement code.
void Vinculo(TPastaTeste& p, const TChave& c, const char* codigo, int estado) {
  // A null pointer becomes the bare SQL NULL, not a quoted literal, so the column is stored empty.
  const QString mov = codigo ? Lit(codigo) : QStringLiteral("NULL");
  // %5 appears twice and the two-argument arg replaces both, so DT_OPCAO always equals the
  // admission date. The fixed CBO, withdrawal code, notice type and start, hours, movement date
  // and 'N' flag match PreencherBase, so a loaded link agrees with the in-memory base.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, "
                            "IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) "
                            "VALUES (%1, %2, %3, %4, %5, %6, '000101', '01', %5, 1, '2010-03-01', 'N', 44, %7, "
                            "'2010-03-10', 'N', 'N')")
                 .arg(c.tipo)
                 .arg(Lit(c.inscricao), Lit(c.pis))
                 .arg(c.categoria)
                 .arg(Lit(c.admissao), mov)
                 .arg(estado));
  // Every link gets exactly one termination row, with VR_DISSIDIO 123.45. ValorDissidio and
  // Rescisao().ValorDissidio read this amount back, and the deletion tests count one such row per
  // link.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_DISSIDIO, IC_ORIGEM_SALDO_RESCISORIO) "
                            "VALUES (%1, %2, %3, %4, %5, 123.45, 'N')")
                 .arg(c.tipo)
                 .arg(Lit(c.inscricao), Lit(c.pis))
                 .arg(c.categoria)
                 .arg(Lit(c.admissao)));
}

// Every row that hangs on a link besides the termination data.
void Dependentes(TPastaTeste& p, const TChave& c) {
  // The key values in the same column order the four INSERTs below list, so each statement
  // prepends them with a single %1.
  const QString chave = QStringLiteral("%1, %2, %3, %4, %5").arg(c.tipo).arg(Lit(c.inscricao), Lit(c.pis)).arg(c.categoria).arg(Lit(c.admissao));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                            "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (%1, 406, 'N', 77)").arg(chave));
  // The complement's competence is March 2010. The DataMovimentacao rows depend on it: a movement
  // on 28/02/2010 falls before that month and gets 0441, while 01/03/2010 passes.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO) VALUES (%1, 1, 2010, 3, 1000)").arg(chave));
  // Inserts a balance row with VR_SALDO_RESCISORIO 500. The Saldo rule rows set the balance on the
  // in-memory Rescisao() instead.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_VELSA, VR_SALDO_RESCISORIO) "
                            "VALUES (%1, 77, 500)").arg(chave));
  // The institution '00001' must exist in SFGTBT24, which Cenario inserts. The contract, PNE flag,
  // replacement CBO, phone and e-mail are the values ConsultasCarregamCampos expects from a loaded
  // link.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, IC_VAGA_PNE, "
                            "CO_CBO_REPOSICAO, IC_APP_EN_VELSA, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR, END_EMAIL) "
                            "VALUES (%1, '00001', 'CT-9', 'S', '000102', 'N', 61, 987654321, 'x@y.com')").arg(chave));
}

// Two companies with several links each; P1 has links in both. States: 1 taking part,
// 0 out of the movement, 2 closed.
const std::vector<std::pair<TChave, int>> LinksCenario = {
    {{1, EmpresaB, P3, 1, D(1, 1, 2007)}, 1},
    {{1, EmpresaA, P2, 1, D(5, 5, 2003)}, 1},
    {{1, EmpresaA, P1, 3, D(1, 2, 2000)}, 1},
    {Base, 1},
    {{1, EmpresaB, P2, 1, D(1, 1, 2006)}, 2},
    {{1, EmpresaA, P1, 1, D(10, 10, 1995)}, 1},
    {{1, EmpresaA, P3, 1, D(1, 1, 2004)}, 0},
    {{1, EmpresaB, P1, 1, D(1, 3, 2005)}, 1},
    {{1, EmpresaB, P5, 1, D(1, 1, 2008)}, 1},
};

// Companies and workers are inserted before the links that name them. Company A ends with five
// links and B with four. Seven links are in state 1; A/P3 is in state 0, B/P2 in state 2, and P4
// has none.
void Cenario(TPastaTeste& p) {
  Empresa(p, 1, EmpresaA, 507, "ALFA");
  Empresa(p, 1, EmpresaB, 515, "BETA");
  Trabalhador(p, P1, "ANA", D(1, 1, 1980));
  Trabalhador(p, P2, "BRUNO", D(1, 1, 1981));
  Trabalhador(p, P3, "CARLA", D(1, 1, 1982));
  Trabalhador(p, P4, "DANIEL", D(1, 1, 1983));
  Trabalhador(p, P5, "EVA", D(1, 1, 1984));
  // Every scenario link carries movement code I1, so all state-1 links pass the inner join with
  // the movement codes.
  for (const auto& [chave, estado] : LinksCenario) Vinculo(p, chave, "I1", estado);
  // The institution row inserted here is what the loan row written by Dependentes refers to.
  p.Executar(QStringLiteral("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA VALUES ('00001', 'BANCO UM')"));
  // Only the base link gets dependent rows. Tests that need them on another link call Dependentes
  // themselves.
  Dependentes(p, Base);
}

// The base link, valid for every rule, filled field by field.
void PreencherBase(TVinculo& v) {
  v.TipoInscricao = static_cast<quint8>(Base.tipo);
  v.Inscricao = Base.inscricao;
  v.PIS = Base.pis;
  v.Categoria = static_cast<qint8>(Base.categoria);
  v.DataAdmissao = Base.admissao;
  v.DataOpcao = Base.admissao;
  v.Movimentacao = QStringLiteral("I1");
  v.DataMovimentacao = D(10, 3, 2010);
  v.CodigoSaque = QStringLiteral("01");
  v.CBO = QStringLiteral("000101");
  v.TipoAviso = 1;
  v.DataInicioAviso = D(1, 3, 2010);
  v.ReposicaoVagas = QStringLiteral("N");
  v.HorasSemanais = 44;
  v.Instituicao = QStringLiteral("00001");
  // Differs from the stored contract CT-9. The rule table never reads the stored row, so only this
  // value matters there.
  v.Contrato = QStringLiteral("ABC123");
  v.EmailContato = QStringLiteral("a@b.com");
}

// What a record of a file being imported carries for the admission rule.
struct TRegistroTeste {
  // All three stay text as the rule would get them. The date has no separators (ddmmyyyy), as in
  // "40:10000000004:01012000".
  QString CodRegistro;
  QString NuPIS;
  QString DtAdmissao;
};

// Two words act as sentinels for DataNula and DataInvalida. Any other text is parsed as
// dd/MM/yyyy.
TDateTime LerData(const QString& t) {
  if (t == QLatin1String("nula")) return DataNula;
  if (t == QLatin1String("invalida")) return DataInvalida;
  return Datas::DeQDate(QDate::fromString(t, QStringLiteral("dd/MM/yyyy")));
}

// Applies "Campo=valor;..." to the link: its own fields first, then those of its company,
// worker and termination data, and the records of a file ("Registro=type:PIS:ddmmyyyy").
void Aplicar(TVinculo& v, const QString& alteracoes, std::vector<TRegistroTeste>& registros) {
  // Company, worker and termination fields are held back until the key fields are applied. Those
  // objects load by the link key on first access, so a PIS change must land before Trabalhador()
  // is first touched; otherwise the birth date would go to the base worker's object.
  std::vector<std::pair<QString, QString>> associados;
  // SkipEmptyParts makes an empty change string leave the base link as it is.
  for (const QString& par : alteracoes.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // Only the first '=' separates name from value, and the value keeps everything after it.
    // "ReposicaoVagas= " yields a single blank, and "CBO=" yields an empty string.
    const QString campo = par.section(QLatin1Char('='), 0, 0);
    const QString valor = par.section(QLatin1Char('='), 1);
    // QString::toInt gives 0 for text it cannot parse. Negative text such as "-1" survives the
    // cast to the signed category.
    if (campo == QLatin1String("TipoInscricao")) v.TipoInscricao = static_cast<quint8>(valor.toInt());
    else if (campo == QLatin1String("PIS")) v.PIS = valor.toLongLong();
    else if (campo == QLatin1String("Categoria")) v.Categoria = static_cast<qint8>(valor.toInt());
    else if (campo == QLatin1String("DataAdmissao")) v.DataAdmissao = LerData(valor);
    else if (campo == QLatin1String("DataOpcao")) v.DataOpcao = LerData(valor);
    else if (campo == QLatin1String("DataMovimentacao")) v.DataMovimentacao = LerData(valor);
    else if (campo == QLatin1String("DataInicioAviso")) v.DataInicioAviso = LerData(valor);
    else if (campo == QLatin1String("Movimentacao")) v.Movimentacao = valor;
    else if (campo == QLatin1String("CodigoSaque")) v.CodigoSaque = valor;
    else if (campo == QLatin1String("CBO")) v.CBO = valor;
    else if (campo == QLatin1String("TipoTomador")) v.TipoTomador = static_cast<qint8>(valor.toInt());
    else if (campo == QLatin1String("InscricaoTomador")) v.InscricaoTomador = valor.toLongLong();
    else if (campo == QLatin1String("TipoAviso")) v.TipoAviso = static_cast<quint8>(valor.toInt());
    else if (campo == QLatin1String("ReposicaoVagas")) v.ReposicaoVagas = valor;
    else if (campo == QLatin1String("HorasSemanais")) v.HorasSemanais = valor.toInt();
    else if (campo == QLatin1String("Banco")) v.Banco = valor;
    else if (campo == QLatin1String("Agencia")) v.Agencia = valor;
    else if (campo == QLatin1String("Conta")) v.Conta = valor;
    else if (campo == QLatin1String("Instituicao")) v.Instituicao = valor;
    else if (campo == QLatin1String("Contrato")) v.Contrato = valor;
    else if (campo == QLatin1String("EmailContato")) v.EmailContato = valor;
    else if (campo == QLatin1String("Registro")) {
      // QStringList::value returns an empty string for a missing part, so a short record still
      // yields three fields.
      const QStringList r = valor.split(QLatin1Char(':'));
      registros.push_back({r.value(0), r.value(1), r.value(2)});
    } else associados.emplace_back(campo, valor);
  }
  // Unknown names fall through to QFAIL, so a misspelt field in a table row is reported instead of
  // silently ignored.
  for (const auto& [campo, valor] : associados) {
    if (campo == QLatin1String("FPAS")) v.Empresa().FPAS = valor;
    else if (campo == QLatin1String("Nascimento")) v.Trabalhador().DataNascimento = LerData(valor);
    else if (campo == QLatin1String("Saldo")) v.Rescisao().SaldoRescisorio = valor.toDouble();
    else QFAIL(qPrintable(QStringLiteral("campo desconhecido: ") + campo));
  }
}

using TRegra = std::function<bool(TVinculo&, const std::vector<TRegistroTeste>&)>;

// Maps each rule name used in the table's second column to one call on TVinculo. Only
// AdmissaoCompleta passes its extra flag and the file's records. CategoriaSomente passes true, and
// rows 286 and 292 show that category 6 then passes with I1 where the plain call fails.
const std::map<QString, TRegra>& Regras() {
  static const std::map<QString, TRegra> regras = {
      {QStringLiteral("Categoria"), [](TVinculo& v, const auto&) { return v.ValidarCategoria(); }},
      {QStringLiteral("CategoriaSomente"), [](TVinculo& v, const auto&) { return v.ValidarCategoria(true); }},
      {QStringLiteral("TipoTomador"), [](TVinculo& v, const auto&) { return v.ValidarTipoTomador(); }},
      {QStringLiteral("InscricaoTomador"), [](TVinculo& v, const auto&) { return v.ValidarInscricaoTomador(); }},
      {QStringLiteral("CBO"), [](TVinculo& v, const auto&) { return v.ValidarCBO(); }},
      {QStringLiteral("Movimentacao"), [](TVinculo& v, const auto&) { return v.ValidarMovimentacao(); }},
      {QStringLiteral("Admissao"), [](TVinculo& v, const auto&) { return v.ValidarAdmissao(); }},
      {QStringLiteral("AdmissaoCompleta"), [](TVinculo& v, const auto& r) { return v.ValidarAdmissao(true, &r); }},
      {QStringLiteral("DataOpcao"), [](TVinculo& v, const auto&) { return v.ValidarDataOpcao(); }},
      {QStringLiteral("DataMovimentacao"), [](TVinculo& v, const auto&) { return v.ValidarDataMovimentacao(); }},
      {QStringLiteral("CodigoI5I6"), [](TVinculo& v, const auto&) { return v.ValidarCodigoI5I6(); }},
      {QStringLiteral("TipoAviso"), [](TVinculo& v, const auto&) { return v.ValidarTipoAviso(); }},
      {QStringLiteral("DataAviso"), [](TVinculo& v, const auto&) { return v.ValidarDataAviso(); }},
      {QStringLiteral("HorasSemanais"), [](TVinculo& v, const auto&) { return v.ValidarHorasSemanais(); }},
      {QStringLiteral("ReposicaoVagas"), [](TVinculo& v, const auto&) { return v.ValidarReposicaoVagas(); }},
      {QStringLiteral("CodigoSaque"), [](TVinculo& v, const auto&) { return v.ValidarCodigoSaque(); }},
      {QStringLiteral("Banco"), [](TVinculo& v, const auto&) { return v.ValidarBanco(); }},
      {QStringLiteral("Agencia"), [](TVinculo& v, const auto&) { return v.ValidarAgencia(); }},
      {QStringLiteral("Conta"), [](TVinculo& v, const auto&) { return v.ValidarConta(); }},
      // The registration check's order: bank, agency, account; the first failure counts.
      {QStringLiteral("ContaBancaria"),
       [](TVinculo& v, const auto&) { return v.ValidarBanco() && v.ValidarAgencia() && v.ValidarConta(); }},
      {QStringLiteral("Instituicao"), [](TVinculo& v, const auto&) { return v.ValidarInstituicao(); }},
      {QStringLiteral("Contrato"), [](TVinculo& v, const auto&) { return v.ValidarContrato(); }},
      {QStringLiteral("EmailContato"), [](TVinculo& v, const auto&) { return v.ValidarEmailContato(); }},
  };
  // A function-local static, built once on first call and shared by both tests that walk it.
  return regras;
}

// Column order is rule, changes, expected code, expected detail. The detail defaults to empty,
// which most rows expect from TVinculo::Detalhe.
void Linha(const char* nome, const char* regra, const char* alteracoes, const char* codigo, const char* detalhe = "") {
  QTest::newRow(nome) << QString::fromUtf8(regra) << QString::fromUtf8(alteracoes) << QString::fromUtf8(codigo)
                      << QString::fromUtf8(detalhe);
}

// Every table in TabelasDoVinculo carries the five key columns, so the same WHERE from Onde
// applies to each.
int Contar(TPastaTeste& p, const char* tabela, const TChave& c) {
  return p.Valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)) + Onde(c)).toInt();
}

// Vinculo fills SFGTBG04 and SFGTBG06, and Dependentes fills the other four. Deleting a link must
// empty all six for its key.
const char* const TabelasDoVinculo[] = {"SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG05_ALTERACAO_CADASTRAL",
                                        "SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG07_COMPLEMENTO_SALDO",
                                        "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG22_EMPREGADO_CNSGTRA"};

// Joins the movement state and the validation flag into one string. A scenario link in state 1
// reads "1N", and a link flagged inconsistent and taken out reads "0S".
QString Estado(TPastaTeste& p, const TChave& c) {
  return p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO || IC_VALIDACAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO") + Onde(c));
}

// Only the five key fields are set. GravarEstadoMovimento, Excluir and GravarValidacao are then
// called on an object that never loaded the row.
void DefinirChave(TVinculo& v, const TChave& c) {
  v.TipoInscricao = static_cast<quint8>(c.tipo);
  v.Inscricao = c.inscricao;
  v.PIS = c.pis;
  v.Categoria = static_cast<qint8>(c.categoria);
  v.DataAdmissao = c.admissao;
}

} // namespace

// Tests TVinculo against a database rebuilt from Cenario. Rule checks run on an in-memory link;
// queries, listings, state writes and deletions run against the stored rows and the global Sessao.
class TesteVinculo : public QObject {
  Q_OBJECT
private slots:
  void init() {
    // Each test function gets a new TPastaTeste with the scenario inserted again, so changes one
    // test writes do not reach the next.
    p = std::make_unique<TPastaTeste>();
    Cenario(*p);
  }
  void cleanup() { p.reset(); }

  // Each row names a rule, the field changes applied to the base link, the message code the rule
  // must leave (empty means it passes) and the detail it must leave.
  void Regras_data() {
    QTest::addColumn<QString>("regra");
    QTest::addColumn<QString>("alteracoes");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("detalhe");
    Linha("categoria nao escolhida", "Categoria", "Categoria=-1", "0014");
    Linha("categoria zero", "Categoria", "Categoria=0", "0015");
    Linha("categoria sem tabela", "Categoria", "Categoria=9", "0336");
    // The category checks run in sequence. Category 6 under company type 1 stops at 0412. Under
    // type 2 it reaches the FPAS check (0424), then the movement check with FPAS 868 (0433), and
    // I4 passes all of them.
    Linha("domestico com CNPJ antes do FPAS", "Categoria", "Categoria=6;CBO=005121", "0412");
    // The code is given in lower case and still triggers the I4 message.
    Linha("I4 fora do domestico", "Categoria", "Movimentacao=i4", "0406");
    Linha("domestico sem FPAS 868", "Categoria", "TipoInscricao=2;Categoria=6", "0424");
    Linha("FPAS 868 sem domestico", "Categoria", "FPAS=868", "0431");
    Linha("domestico FPAS 868 com I1", "Categoria", "TipoInscricao=2;Categoria=6;FPAS=868", "0433");
    Linha("domestico FPAS 868 com I4", "Categoria", "TipoInscricao=2;Categoria=6;FPAS=868;Movimentacao=I4", "");
    Linha("sem cruzamentos", "CategoriaSomente", "Categoria=6;Movimentacao=I1", "");
    // A type outside the known ones and a taker number without a type get the same code.
    Linha("tomador tipo 3", "TipoTomador", "TipoTomador=3", "0148");
    Linha("tomador sem tipo com numero", "TipoTomador", "InscricaoTomador=11222333000181", "0148");
    // A CNPJ with its last digit changed fails with 0069. Company B's own number is used as the
    // valid one at row 297.
    Linha("tomador CNPJ invalido", "InscricaoTomador", "TipoTomador=1;InscricaoTomador=11222333000180", "0069");
    Linha("tomador CEI invalido", "InscricaoTomador", "TipoTomador=2;InscricaoTomador=123", "0054");
    Linha("tomador CNPJ valido", "InscricaoTomador", "TipoTomador=1;InscricaoTomador=11444777000161", "");
    // Category 6 requires CBO 005121, and other categories must not use it. Emptiness (0017) and
    // the table lookup (0337) come next.
    Linha("domestico sem CBO 005121", "CBO", "Categoria=6", "0016");
    Linha("CBO 005121 fora do domestico", "CBO", "CBO=005121", "0390");
    Linha("CBO vazio", "CBO", "CBO=", "0017");
    Linha("CBO sem tabela", "CBO", "CBO=999999", "0337");
    Linha("movimentacao vazia", "Movimentacao", "Movimentacao=", "0027");
    // The balance is set through Rescisao(). A positive amount with I3 gives 0483, while the
    // stored termination row, which has no balance, lets I3 pass.
    Linha("I3 com saldo rescisorio", "Movimentacao", "Movimentacao=I3;Saldo=10", "0483");
    Linha("I3 sem saldo rescisorio", "Movimentacao", "Movimentacao=I3", "");
    Linha("movimentacao sem tabela", "Movimentacao", "Movimentacao=X9", "0338");
    Linha("admissao antes de 1900", "Admissao", "DataAdmissao=31/12/1899", "0043");
    // An empty admission date is refused, except for category 2 as the next row shows. DataOpcao
    // has the same exception at row 326.
    Linha("admissao vazia", "Admissao", "DataAdmissao=nula", "0039");
    Linha("admissao vazia categoria 2", "Admissao", "Categoria=2;DataAdmissao=nula", "");
    Linha("admissao invalida", "Admissao", "DataAdmissao=invalida", "0046");
    // Category 4 cannot be admitted before 22/01/1998: the day before gives 0041, and that day
    // itself passes.
    Linha("categoria 4 em 21/01/1998", "Admissao", "Categoria=4;DataAdmissao=21/01/1998", "0041");
    Linha("categoria 4 em 22/01/1998", "Admissao", "Categoria=4;DataAdmissao=22/01/1998", "");
    Linha("categoria 7 antes de 20/12/2000", "Admissao", "Categoria=7;DataAdmissao=19/12/2000", "0040");
    // Birth on the admission day gives 0044. A birth before 1900 ends the check with no message.
    Linha("nascimento na admissao", "AdmissaoCompleta", "Nascimento=01/02/2000", "0044");
    Linha("nascimento antes de 1900 encerra", "AdmissaoCompleta", "Nascimento=31/12/1899", "");
    // The PIS is still P1, whose stored links from 1995 and 2000 predate the 2005 birth, so 0443
    // comes from the database.
    Linha("vinculo gravado antes do nascimento", "AdmissaoCompleta", "DataAdmissao=01/01/2010;Nascimento=15/06/2005",
          "0443");
    // P4 has no stored link, so 0443 here comes only from the type-40 record dated 01/01/2000 for
    // the same PIS. Row 319 shows a type-43 record is ignored, and row 321 that a record for
    // another PIS is ignored.
    Linha("registro 40 antes do nascimento", "AdmissaoCompleta",
          "PIS=10000000004;DataAdmissao=01/01/2010;Nascimento=15/06/2005;Registro=40:10000000004:01012000", "0443");
    Linha("registro 43 nao conta", "AdmissaoCompleta",
          "PIS=10000000004;DataAdmissao=01/01/2010;Nascimento=15/06/2005;Registro=43:10000000004:01012000", "");
    Linha("registro 40 de outro PIS", "AdmissaoCompleta",
          "PIS=10000000004;DataAdmissao=01/01/2010;Nascimento=15/06/2005;Registro=40:10000000001:01012000", "");
    Linha("opcao invalida", "DataOpcao", "DataOpcao=invalida", "0060");
    Linha("opcao antes de 1900", "DataOpcao", "DataOpcao=31/12/1899", "0382");
    Linha("opcao vazia", "DataOpcao", "DataOpcao=nula", "0057");
    Linha("opcao vazia categoria 2", "DataOpcao", "Categoria=2;DataOpcao=nula", "");
    // Option date one day before the 01/02/2000 admission gives 0059.
    Linha("opcao antes da admissao", "DataOpcao", "DataOpcao=31/01/2000", "0059");
    Linha("opcao antes de 1967", "DataOpcao", "DataAdmissao=01/01/1960;DataOpcao=31/12/1966", "0061");
    Linha("categoria 5 opcao antes de 02/06/1981", "DataOpcao", "Categoria=5;DataAdmissao=01/01/1980;DataOpcao=01/06/1981",
          "0394");
    // With an admission in 1980, an option on 04/10/1988 passes and one on 06/10/1988 gives 0058.
    Linha("opcao 04/10/1988 admissao 1980", "DataOpcao", "DataAdmissao=01/01/1980;DataOpcao=04/10/1988", "");
    Linha("opcao 06/10/1988 admissao 1980", "DataOpcao", "DataAdmissao=01/01/1980;DataOpcao=06/10/1988", "0058");
    Linha("categoria 4 opcao antes de 22/01/1998", "DataOpcao", "Categoria=4;DataAdmissao=01/01/1998;DataOpcao=21/01/1998",
          "0180");
    Linha("categoria 6 opcao antes de 01/03/2000", "DataOpcao", "Categoria=6;DataAdmissao=01/01/2000;DataOpcao=29/02/2000",
          "0182");
    Linha("categoria 7 opcao antes de 20/12/2000", "DataOpcao", "Categoria=7;DataAdmissao=01/12/2000;DataOpcao=19/12/2000",
          "0181");
    // For this later admission the option must equal the admission, so one day later gives 0056.
    Linha("opcao diferente da admissao apos 1988", "DataOpcao", "DataAdmissao=10/10/1990;DataOpcao=11/10/1990", "0056");
    Linha("movimento invalido", "DataMovimentacao", "DataMovimentacao=invalida", "0051");
    Linha("movimento antes de 1900", "DataMovimentacao", "DataMovimentacao=31/12/1899", "0383");
    Linha("movimento vazio", "DataMovimentacao", "DataMovimentacao=nula", "0050");
    // The same 31/01/2000 movement gives 0426 against the base option date. Once the option moves
    // to 1999 (row 344) it gives 0175 against the admission, so the option is compared first.
    Linha("movimento antes da opcao", "DataMovimentacao", "DataMovimentacao=31/01/2000", "0426");
    Linha("movimento antes da admissao", "DataMovimentacao", "DataOpcao=01/01/1999;DataMovimentacao=31/01/2000", "0175");
    Linha("movimento antes de 16/02/1998", "DataMovimentacao",
          "DataAdmissao=01/01/1997;DataOpcao=01/01/1997;DataMovimentacao=15/02/1998", "0393");
    // The base complement row is in March 2010. A movement on 28/02/2010 precedes its month
    // (0441), while 01/03/2010 passes.
    Linha("complemento depois do mes do movimento", "DataMovimentacao", "DataMovimentacao=28/02/2010", "0441");
    Linha("complemento no mes do movimento", "DataMovimentacao", "DataMovimentacao=01/03/2010", "");
    // The detail pairs the offending value and the movement code with two blanks on each side of
    // the hyphen, e.g. "10/11/2017  -  I5". Row 351 shows the lower-case input printed as "I6".
    Linha("I5 antes de 11/11/2017", "CodigoI5I6", "Movimentacao=I5;CodigoSaque=07;DataMovimentacao=10/11/2017", "0509",
          "10/11/2017  -  I5");
    Linha("I6 fora da categoria 4", "CodigoI5I6", "Movimentacao=i6;CodigoSaque=07;DataMovimentacao=11/11/2017", "0510",
          "I6  -  01");
    Linha("I5 sem saque 07", "CodigoI5I6", "Movimentacao=I5;DataMovimentacao=11/11/2017", "0511", "I5  -  01");
    Linha("I6 categoria 4 saque 07", "CodigoI5I6", "Categoria=4;Movimentacao=I6;CodigoSaque=07;DataMovimentacao=11/11/2017",
          "");
    // Category 5 requires notice type 3, and I3 refuses indemnified notice (2). Only types 1 to 3
    // are accepted.
    Linha("categoria 5 sem aviso 3", "TipoAviso", "Categoria=5", "0512");
    Linha("categoria 5 com aviso 3", "TipoAviso", "Categoria=5;TipoAviso=3", "");
    Linha("I3 com aviso indenizado", "TipoAviso", "Movimentacao=I3;TipoAviso=2", "0423");
    Linha("aviso fora de 1 a 3", "TipoAviso", "TipoAviso=4", "0080");
    Linha("inicio do aviso invalido", "DataAviso", "DataInicioAviso=invalida", "0331");
    // With indemnified notice, the base start date is refused (0145), while an empty start passes
    // (row 365).
    Linha("inicio do aviso indenizado", "DataAviso", "TipoAviso=2", "0145");
    Linha("inicio do aviso antes de 1900", "DataAviso", "DataInicioAviso=31/12/1899", "0384");
    // A start before the admission and one after the 10/03/2010 movement date both give 0399.
    Linha("inicio do aviso antes da admissao", "DataAviso", "DataInicioAviso=31/01/2000", "0399");
    Linha("inicio do aviso depois do movimento", "DataAviso", "DataInicioAviso=11/03/2010", "0399");
    Linha("inicio do aviso vazio", "DataAviso", "TipoAviso=2;DataInicioAviso=nula", "");
    Linha("horas zero", "HorasSemanais", "HorasSemanais=0", "0111");
    // A single blank gets the empty-field code, not the invalid-value code that "X" gets.
    Linha("reposicao vazia", "ReposicaoVagas", "ReposicaoVagas= ", "0114");
    Linha("reposicao X", "ReposicaoVagas", "ReposicaoVagas=X", "0115");
    Linha("saque vazio", "CodigoSaque", "CodigoSaque=", "0029");
    Linha("saque sem tabela", "CodigoSaque", "CodigoSaque=99", "0030");
    Linha("saque fora das combinacoes", "CodigoSaque", "CodigoSaque=04", "0480");
    Linha("saque 07 com I5", "CodigoSaque", "Movimentacao=I5;CodigoSaque=07", "");
    // A bank needs three digits other than all zeros; "01" and "000" both give 0032.
    Linha("banco de dois digitos", "Banco", "Banco=01;Agencia=1;Conta=1", "0032");
    Linha("banco zero", "Banco", "Banco=000;Agencia=1;Conta=1", "0032");
    Linha("agencia nao numerica", "Agencia", "Banco=001;Agencia=12A;Conta=1", "0023");
    Linha("agencia zero", "Agencia", "Banco=001;Agencia=0000;Conta=1", "0023");
    Linha("conta zero", "Conta", "Banco=001;Agencia=1;Conta=0", "0150");
    // The account rule checks the bank and the agency first, so a missing one yields that field's
    // code, not the account's.
    Linha("conta sem banco", "Conta", "Agencia=1;Conta=12", "0032");
    Linha("conta sem agencia", "Conta", "Banco=001;Conta=12", "0023");
    // The combined check stops at the first of the three that fails, so the code comes from
    // whichever field's rule refuses first. The base with all three empty passes.
    Linha("so o banco", "ContaBancaria", "Banco=001", "0022");
    Linha("so a agencia", "ContaBancaria", "Agencia=1234", "0031");
    Linha("so a conta", "ContaBancaria", "Conta=12345", "0031");
    Linha("banco e agencia sem conta", "ContaBancaria", "Banco=001;Agencia=1234", "0150");
    Linha("conta bancaria completa", "ContaBancaria", "Banco=001;Agencia=1234;Conta=12345", "");
    Linha("instituicao vazia", "Instituicao", "Instituicao= ", "0495");
    Linha("instituicao sem tabela", "Instituicao", "Instituicao=99999", "0491");
    Linha("contrato vazio", "Contrato", "Contrato=", "0494");
    // Mixed case still counts as one repeated character.
    Linha("contrato de um caractere repetido", "Contrato", "Contrato=aaA", "0490");
    Linha("email sem ponto", "EmailContato", "EmailContato=a@b", "0065");
    Linha("email com duas arrobas", "EmailContato", "EmailContato=a@@b.com", "0065");
    Linha("email com branco", "EmailContato", "EmailContato=a b@c.com", "0065");
    // The e-mail rule of the company: letters A to Z only.
    Linha("email com acento", "EmailContato", "EmailContato=joão@c.com", "0065");
    // An empty e-mail passes; only a filled one is checked.
    Linha("email vazio", "EmailContato", "EmailContato=", "");
  }
  void Regras() {
    QFETCH(QString, regra);
    QFETCH(QString, alteracoes);
    QFETCH(QString, codigo);
    QFETCH(QString, detalhe);
    TVinculo v;
    PreencherBase(v);
    std::vector<TRegistroTeste> registros;
    Aplicar(v, alteracoes, registros);
    // Any rule that leaves the field untouched would keep "9999" and fail the code comparison
    // below.
    v.CodigoMensagem = QStringLiteral("9999"); // every rule empties it first
    // The leading :: reaches the namespace function. Inside the class the bare name Regras means
    // this slot.
    const bool ok = ::Regras().at(regra)(v, registros);
    QCOMPARE(v.CodigoMensagem, codigo);
    QCOMPARE(ok, codigo.isEmpty());
    QCOMPARE(v.Detalhe, detalhe);
  }

  // The base of the rule table passes every rule.
  void VinculoCompletoPassaEmTodasAsRegras() {
    TVinculo v;
    PreencherBase(v);
    const std::vector<TRegistroTeste> nenhum;
    for (const auto& [nome, regra] : ::Regras()) {
      // The same object goes through every rule in map order, so a rule that changed the link
      // would show up in a later one. The failing rule's name and its message are printed.
      QVERIFY2(regra(v, nenhum), qPrintable(nome + QStringLiteral(": ") + v.CodigoMensagem));
    }
  }

  void ConsultasCarregamCampos() {
    TVinculo v;
    // Loads the stored base link. The result set holds one row, and its fields are copied into the
    // object.
    QVERIFY(v.ConsultarPorChave(Base.tipo, Base.categoria, Base.admissao, Base.pis, Base.inscricao));
    QCOMPARE(v.QuantidadeRegistros(), 1);
    QCOMPARE(int(v.TipoInscricao), 1);
    QCOMPARE(v.Inscricao, EmpresaA);
    QCOMPARE(v.PIS, P1);
    QCOMPARE(int(v.Categoria), 1);
    QCOMPARE(v.DataAdmissao, Base.admissao);
    QCOMPARE(v.Movimentacao, QStringLiteral("I1"));
    // The description comes from the movement code table, not from the link row.
    QCOMPARE(v.DescricaoMovimentacao,
             QStringLiteral("Rescisão sem justa causa, por iniciativa do empregador, inclusive a rescisão antecipada do "
                            "contrato a termo"));
    QCOMPARE(v.CBO, QStringLiteral("000101"));
    QCOMPARE(v.CodigoSaque, QStringLiteral("01"));
    QCOMPARE(v.DataOpcao, Base.admissao);
    QCOMPARE(int(v.TipoAviso), 1);
    QCOMPARE(v.DataInicioAviso, D(1, 3, 2010));
    QCOMPARE(v.ReposicaoVagas, QStringLiteral("N"));
    QCOMPARE(v.HorasSemanais, 44);
    QCOMPARE(int(v.EstadoMovimento), 1);
    QCOMPARE(v.DataMovimentacao, D(10, 3, 2010));
    QCOMPARE(v.Inconsistente, false);
    QCOMPARE(v.Consignado, QStringLiteral("N"));
    QCOMPARE(v.Instituicao, QStringLiteral("00001"));
    // Contract, PNE flag, replacement CBO, phone and e-mail come from the loan row written by
    // Dependentes, not from the link itself.
    QCOMPARE(v.Contrato, QStringLiteral("CT-9"));
    QCOMPARE(v.VagaPNE, QStringLiteral("S"));
    QCOMPARE(v.CBOReposicao, QStringLiteral("000102"));
    QCOMPARE(v.AppEnVelsa, QStringLiteral("N"));
    QCOMPARE(v.DDDContato, 61);
    QCOMPARE(v.TelefoneContato, 987654321);
    QCOMPARE(v.EmailContato, QStringLiteral("x@y.com"));
    QVERIFY(v.Banco.isEmpty() && v.Agencia.isEmpty() && v.Conta.isEmpty());

    // The related objects are loaded by the link key on first access.
    QCOMPARE(v.Empresa().FPAS.trimmed(), QStringLiteral("507"));
    QCOMPARE(v.Trabalhador().DataNascimento, D(1, 1, 1980));
    QCOMPARE(v.Rescisao().ValorDissidio, 123.45);
    // Drops the loaded objects, so the Possui checks all report none.
    v.LiberarAssociados();
    QVERIFY(!v.PossuiEmpresa() && !v.PossuiTrabalhador() && !v.PossuiRescisao());
    // With loading switched off, Empresa() returns an object that was never filled from the
    // database.
    v.CarregaAssociados = false;
    QVERIFY(v.Empresa().FPAS.isEmpty());

    // ConsultarVinculo reads the object's own key.
    TVinculo w;
    // ConsultarVinculo takes no arguments and uses the key already in the object; the company B
    // link of P1 is found.
    DefinirChave(w, {1, EmpresaB, P1, 1, D(1, 3, 2005)});
    QVERIFY(w.ConsultarVinculo());
    QCOMPARE(w.Inscricao, EmpresaB);
    w.Categoria = 3;
    // No link of that key has category 3, so the query fails. The next call differs from the base
    // only by one admission day.
    QVERIFY(!w.ConsultarVinculo());
    QVERIFY(!v.ConsultarPorChave(1, 1, D(2, 2, 2000), P1, EmpresaA));
    // A key that is simply absent leaves no message. FalhasDoBanco shows 0144 only when the
    // database fails.
    QVERIFY(v.CodigoMensagem.isEmpty());

    // Stored movement code and collective-agreement amount, without touching the result set.
    QVERIFY(v.ConsultarPorChave(Base.tipo, Base.categoria, Base.admissao, Base.pis, Base.inscricao));
    // These two lookups take their own key and read single values; the checks below show the
    // loaded base row and its position are unchanged. A missing key gives an empty string or 0.0.
    QCOMPARE(v.CodigoMovimentacao(1, 1, D(1, 3, 2005), P1, EmpresaB), QStringLiteral("I1"));
    QCOMPARE(v.CodigoMovimentacao(1, 2, D(1, 3, 2005), P1, EmpresaB), QString());
    QCOMPARE(v.ValorDissidio(Base.tipo, Base.categoria, Base.admissao, Base.pis, Base.inscricao), 123.45);
    QCOMPARE(v.ValorDissidio(1, 2, D(1, 3, 2005), P1, EmpresaB), 0.0);
    QCOMPARE(v.QuantidadeRegistros(), 1);
    QCOMPARE(v.PIS, P1);

    // Only types 1 to 3 have a text; 0 and 4 give an empty string.
    const std::pair<int, const char*> avisos[] = {
        {0, ""}, {1, "1 - Trabalhado"}, {2, "2 - Indenizado"}, {3, "3 - Ausência/Dispensa"}, {4, ""}};
    for (const auto& [tipo, texto] : avisos) {
      v.TipoAviso = static_cast<quint8>(tipo);
      QCOMPARE(v.DescricaoAviso(), QString::fromUtf8(texto));
    }
  }

  // Participants: state 1 only, ordered by type, number, PIS, admission date, category,
  // with the columns of the link, its payroll-loan row and the movement description.
  void ListarParticipantesOrdemEColunas() {
    // P1 holds a payroll-loan row on two of its links: each link is still listed once, with
    // its own loan row or none.
    Dependentes(*p, {1, EmpresaB, P1, 1, D(1, 3, 2005)});
    TVinculo v;
    // true lists every participant regardless of the filter arguments.
    QVERIFY(v.ListarParticipantes(true));
    const QStringList colunas = {
        QStringLiteral("NU_TIPO_INSO_EMPRA"), QStringLiteral("NU_INSCRICAO"), QStringLiteral("NU_PIS"),
        QStringLiteral("NU_CATEGORIA"), QStringLiteral("DT_ADMISSAO_VINCULO"), QStringLiteral("CO_MOVIMENTACAO"),
        QStringLiteral("CO_CBO"), QStringLiteral("CO_SAQUE"), QStringLiteral("DT_OPCAO"), QStringLiteral("NU_TIPO_INSO_TMDR"),
        QStringLiteral("NU_INSCRICAO_TMDR"), QStringLiteral("IC_AVISO_PREVIO"), QStringLiteral("DT_INICIO_AVISO_PRVO"),
        QStringLiteral("IC_REPOSICAO_VAGAS"), QStringLiteral("QT_HORAS_TRBS_SMNA"), QStringLiteral("IC_ESTADO_MOVIMENTO"),
        QStringLiteral("DT_MOVIMENTACAO_VINCULO"), QStringLiteral("IC_VALIDACAO_VINCULO"), QStringLiteral("IC_CONSIGNADO"),
        QStringLiteral("CO_INSTITUICAO_CNSGTRA"), QStringLiteral("NU_CONTRATO"), QStringLiteral("IC_VAGA_PNE"),
        QStringLiteral("CO_CBO_REPOSICAO"), QStringLiteral("IC_APP_EN_VELSA"), QStringLiteral("NU_DDD_TEL_RCTDOR"),
        QStringLiteral("NU_TEL_RCTDOR"), QStringLiteral("END_EMAIL"), QStringLiteral("DE_MOVIMENTACAO")};
    // The listing carries 28 columns: those of the link and of its loan row, plus DE_MOVIMENTACAO.
    QCOMPARE(v.DataSet()->Colunas(), colunas);

    // Walks the whole result set from the first row. A row outside state 1 would add an extra
    // "fora do movimento" entry, which none of the expected lists contain.
    const auto lista = [&v]() {
      QStringList r;
      for (v.Primeiro(); !v.Fim(); v.Proximo()) {
        r << QStringLiteral("%1/%2/%3/%4").arg(v.Inscricao).arg(v.PIS).arg(Datas::Formatar(QStringLiteral("yyyymmdd"), v.DataAdmissao)).arg(v.Categoria);
        if (v.EstadoMovimento != 1) r << QStringLiteral("fora do movimento");
      }
      return r;
    };
    const QString a = QString::number(EmpresaA), b = QString::number(EmpresaB);
    // Company A sorts before B. Within A, P1's links go by admission date and then category
    // (2000/1 before 2000/3). A/P3 (state 0) and B/P2 (state 2) are absent.
    QCOMPARE(lista(), QStringList({a + "/10000000001/19951010/1", a + "/10000000001/20000201/1",
                                   a + "/10000000001/20000201/3", a + "/10000000002/20030505/1",
                                   b + "/10000000001/20050301/1", b + "/10000000003/20070101/1",
                                   b + "/10000000005/20080101/1"}));
    QStringList contratos;
    for (v.Primeiro(); !v.Fim(); v.Proximo()) contratos << v.Contrato;
    // Only the base link and B/P1/2005 have loan rows. Seven entries for seven links show no link
    // is repeated by the join.
    QCOMPARE(contratos, QStringList({"", "CT-9", "", "", "CT-9", "", ""}));

    // Each argument above zero narrows the listing; the all switch ignores them.
    QVERIFY(v.ListarParticipantes(false, 1, DataNula, 0, 0, EmpresaB));
    QCOMPARE(lista(), QStringList({b + "/10000000001/20050301/1", b + "/10000000003/20070101/1", b + "/10000000005/20080101/1"}));
    // P1 alone: three links in A and one in B.
    QVERIFY(v.ListarParticipantes(false, 0, DataNula, 0, P1, 0));
    QCOMPARE(v.QuantidadeRegistros(), 4);
    QVERIFY(v.ListarParticipantes(false, 0, D(1, 2, 2000), 3, 0, 0));
    QCOMPARE(lista(), QStringList({a + "/10000000001/20000201/3"}));
    // No participant has type 2, and an empty listing returns false. With the all switch the same
    // filter is ignored and all seven come back.
    QVERIFY(!v.ListarParticipantes(false, 2, DataNula, 0, 0, 0));
    QVERIFY(v.ListarParticipantes(true, 2, DataNula, 0, 0, 0));
    QCOMPARE(v.QuantidadeRegistros(), 7);

    // This listing ignores state and movement code and returns all nine scenario links.
    QVERIFY(v.ListarVinculos());
    QCOMPARE(v.QuantidadeRegistros(), int(LinksCenario.size()));
  }

  // A participating link whose movement code is empty or unknown is left out of the
  // participants' listing (inner join with the movement codes); the companion listing
  // shows it, so a closing can refuse it instead of losing it.
  void ParticipanteSemCodigoDeMovimentacaoFicaVisivel() {
    // One unknown code in state 1, one missing code in state 1, and one unknown code in state 0.
    Vinculo(*p, {1, EmpresaA, P4, 1, D(1, 1, 2009)}, "X9", 1);
    Vinculo(*p, {1, EmpresaA, P2, 3, D(1, 1, 2009)}, nullptr, 1);
    Vinculo(*p, {1, EmpresaB, P4, 1, D(1, 1, 2009)}, "X9", 0);
    TVinculo v;
    QVERIFY(v.ListarParticipantes(true));
    // The inner join drops both new participants, so the count stays at the scenario's seven.
    QCOMPARE(v.QuantidadeRegistros(), 7);

    QVERIFY(v.ListarParticipantesSemMovimentacao(true));
    QCOMPARE(v.DataSet()->Colunas().size(), 28);
    // Only the two state-1 links lack a known code; B/P4 is excluded by its state 0. Both are in
    // company A, so P2 sorts before P4.
    QCOMPARE(v.QuantidadeRegistros(), 2);
    v.Primeiro();
    QCOMPARE(v.PIS, P2);
    QVERIFY(v.Movimentacao.isEmpty() && v.DescricaoMovimentacao.isEmpty());
    // On these rows the movement rule reports the cause a closing would see: empty (0027) or
    // unknown (0338).
    QVERIFY(!v.ValidarMovimentacao());
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0027"));
    v.Proximo();
    QCOMPARE(v.PIS, P4);
    QCOMPARE(v.Movimentacao, QStringLiteral("X9"));
    QVERIFY(!v.ValidarMovimentacao());
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0338"));

    QVERIFY(v.ListarParticipantesSemMovimentacao(false, 1, DataNula, 0, P4, EmpresaA));
    QCOMPARE(v.QuantidadeRegistros(), 1);
    // Company B's only link without a known code is in state 0, so the filtered listing is empty
    // and returns false.
    QVERIFY(!v.ListarParticipantesSemMovimentacao(false, 1, DataNula, 0, 0, EmpresaB));
  }

  void GravarValidacaoDeUmVinculo() {
    const TChave fechado{1, EmpresaB, P2, 1, D(1, 1, 2006)};
    TVinculo v;
    QVERIFY(v.ConsultarPorChave(Base.tipo, Base.categoria, Base.admissao, Base.pis, Base.inscricao));
    // The arguments are all links, then inconsistent. Marking one link inconsistent also moves it
    // from state 1 to 0, both in the object and in the stored row.
    QVERIFY(v.GravarValidacao(false, true));
    QVERIFY(v.Inconsistente);
    QCOMPARE(int(v.EstadoMovimento), 0);
    QCOMPARE(Estado(*p, Base), QStringLiteral("0S"));
    // Clearing the flag does not bring the link back into the movement; the state stays 0.
    QVERIFY(v.GravarValidacao(false, false));
    QCOMPARE(Estado(*p, Base), QStringLiteral("0N"));

    // Only a link taking part leaves the movement; a closed one keeps its state.
    QVERIFY(v.ConsultarPorChave(fechado.tipo, fechado.categoria, fechado.admissao, fechado.pis, fechado.inscricao));
    QVERIFY(v.GravarValidacao(false, true));
    QCOMPARE(Estado(*p, fechado), QStringLiteral("2S"));
    // The stored state decides, even when the object holds an older one.
    const TChave participante{1, EmpresaA, P2, 1, D(5, 5, 2003)};
    TVinculo w;
    DefinirChave(w, participante);
    w.EstadoMovimento = 0;
    // The object says 0, but the stored state is 1, so the link still leaves the movement.
    QVERIFY(w.GravarValidacao(false, true));
    QCOMPARE(Estado(*p, participante), QStringLiteral("0S"));
    // Base was reset to 'N', so only the closed link and this participant carry the flag.
    QCOMPARE(p->Valor(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")),
             QStringLiteral("2"));
  }

  void GravarValidacaoDeTodos() {
    TVinculo v;
    // All links get the flag. The seven participants move to state 0 and join the one already
    // there (eight), and the closed link stays in state 2.
    QVERIFY(v.GravarValidacao(true, true));
    QVERIFY(v.Inconsistente);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")),
             int(LinksCenario.size()));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 1);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0")), 8);

    // Consistent: the flags change, the states stay.
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE NU_PIS = ") + Lit(P5));
    // Clearing the flags for all links leaves P5 in the state just written back to 1.
    QVERIFY(v.GravarValidacao(true, false));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N'")),
             int(LinksCenario.size()));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 1);

    // Inside a transaction of the caller both statements are undone with it.
    Sessao->IniciarTransacao();
    // The call writes inside the open transaction without committing it, so the rollback below
    // undoes both the flags and the state change.
    QVERIFY(v.GravarValidacao(true, true));
    QVERIFY(Sessao->EmTransacao());
    Sessao->DesfazerTransacao();
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 1);
  }

  // The second statement of the unit fails inside the caller's transaction: false with 0144,
  // and the first statement is undone too (no link flagged inconsistent yet still taking part).
  void GravarValidacaoDeTodosFalhaSemMetade() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE NU_PIS = ") + Lit(P5));
    const QString participantes = QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1");
    const int antes = p->Contar(participantes);
    QVERIFY(antes > 0);
    // The trigger refuses any update from state 1 to 0, so the statement that takes participants
    // out of the movement fails.
    p->Executar(QStringLiteral("CREATE EXCEPTION E_TESTE 'saida recusada'"));
    p->Executar(QStringLiteral("CREATE TRIGGER T_TESTE FOR SFGTBG04_VINCULO_EMPREGATICIO BEFORE UPDATE AS BEGIN "
                               "IF (OLD.IC_ESTADO_MOVIMENTO = 1 AND NEW.IC_ESTADO_MOVIMENTO = 0) THEN EXCEPTION E_TESTE; END"));
    TVinculo v;
    Sessao->IniciarTransacao();
    QVERIFY(!v.GravarValidacao(true, true));
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(Sessao->EmTransacao());
    // The flags written by the first statement are already gone before the caller decides.
    // Committing keeps nothing half done.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 0);
    Sessao->ConfirmarTransacao();
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 0);
    QCOMPARE(p->Contar(participantes), antes);
  }

  void GravarEstadoMovimento() {
    TVinculo v;
    DefinirChave(v, Base);
    // Each value is written in turn and read back, and the validation flag stays 'N' throughout.
    for (int estado : {2, 3, 0, 1}) {
      QVERIFY(v.GravarEstadoMovimento(estado));
      QCOMPARE(int(v.EstadoMovimento), estado);
      QCOMPARE(Estado(*p, Base), QString::number(estado) + QLatin1Char('N'));
    }
    v.Categoria = 7;
    // No link has this key with category 7, so the write fails and the object keeps the last state
    // written, 1.
    QVERIFY(!v.GravarEstadoMovimento(2));
    QCOMPARE(int(v.EstadoMovimento), 1);
  }

  // Deleting a link leaves no row that names its key; the worker goes with their last link.
  void ExcluirSemOrfaos() {
    const TChave outro{1, EmpresaB, P1, 1, D(1, 3, 2005)};
    // Gives every dependent table a row for another link of the same worker, so a delete by PIS
    // alone would show here.
    Dependentes(*p, outro);
    TVinculo v;
    DefinirChave(v, Base);
    QVERIFY(v.Excluir());
    QVERIFY(v.CodigoMensagem.isEmpty());
    for (const char* tabela : TabelasDoVinculo) {
      QCOMPARE(Contar(*p, tabela, Base), 0);
      QCOMPARE(Contar(*p, tabela, outro), 1); // another link of the same worker is untouched
    }
    // P1 still has links, so the worker row stays.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Lit(P1)), 1);

    // P3's two links: the worker row goes with the second.
    const TChave p3a{1, EmpresaA, P3, 1, D(1, 1, 2004)}, p3b{1, EmpresaB, P3, 1, D(1, 1, 2007)};
    DefinirChave(v, p3a);
    QVERIFY(v.Excluir());
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Lit(P3)), 1);
    DefinirChave(v, p3b);
    QVERIFY(v.Excluir());
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Lit(P3)), 0);
  }

  void ExcluirEmpresaToda() {
    Dependentes(*p, {1, EmpresaB, P5, 1, D(1, 1, 2008)});
    TVinculo v;
    DefinirChave(v, {1, EmpresaB, P5, 1, D(1, 1, 2008)});
    // The true argument deletes every link of the key's company, not just this one.
    QVERIFY(v.Excluir(true));
    // Nothing of company B is left; company A keeps its five links and the base link's rows.
    for (const char* tabela : TabelasDoVinculo) {
      const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = ").arg(QLatin1String(tabela));
      const QString nome = QLatin1String(tabela);
      const bool umPorVinculo = nome.startsWith(QLatin1String("SFGTBG04")) || nome.startsWith(QLatin1String("SFGTBG06"));
      QCOMPARE(p->Contar(sql + Lit(EmpresaB)), 0);
      // Vinculo wrote one link row and one termination row per link of A (five). Dependentes wrote
      // one row in each other table, for the base link only.
      QCOMPARE(p->Contar(sql + Lit(EmpresaA)), umPorVinculo ? 5 : 1);
    }
    // Workers linked only to company B are gone; those linked to A stay; the company stays.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Lit(P5)), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS IN (%1, %2, %3)").arg(Lit(P1), Lit(P2), Lit(P3))), 3);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = ") + Lit(EmpresaB)), 1);
    // The whole-company deletion removes every worker left without a link, also one that never had one.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + Lit(P4)), 0);
  }

  // The deletion joins the caller's transaction: undone with it.
  void ExcluirDentroDeTransacao() {
    TVinculo v;
    DefinirChave(v, Base);
    Sessao->IniciarTransacao();
    QVERIFY(v.Excluir());
    // The deletion does not end the caller's transaction, and the rollback restores every row of
    // the base link in all six tables.
    QVERIFY(Sessao->EmTransacao());
    QCOMPARE(Contar(*p, "SFGTBG04_VINCULO_EMPREGATICIO", Base), 0);
    Sessao->DesfazerTransacao();
    for (const char* tabela : TabelasDoVinculo) QCOMPARE(Contar(*p, tabela, Base), 1);
  }

  // A database failure: "0144" where the operation owns it, the error otherwise.
  void FalhasDoBanco() {
    TVinculo v;
    DefinirChave(v, Base);
    // Once the connection is closed, every call below reaches the database and fails there.
    Sessao->Conexao().Fechar(); // every statement now fails in the client
    QVERIFY(!v.ConsultarPorChave(1, 1, Base.admissao, P1, EmpresaA));
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(v.CodigoMovimentacao(1, 1, Base.admissao, P1, EmpresaA), QString());
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    QCOMPARE(v.ValorDissidio(1, 1, Base.admissao, P1, EmpresaA), 0.0);
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    // ConsultarVinculo and Excluir let the database exception reach the caller. The other calls
    // return false, empty or 0.0 with 0144 instead.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, v.ConsultarVinculo());
    QVERIFY(!v.GravarValidacao(false, true));
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    // A failed write leaves no transaction of its own open.
    QVERIFY(!Sessao->EmTransacao());
    QVERIFY_THROWS_EXCEPTION(EBancoDados, v.Excluir());
    QCOMPARE(v.CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(!Sessao->EmTransacao());
    // After reopening, the base link is still stored, so neither failed call changed anything.
    QVERIFY(p->Abrir());
    QCOMPARE(Contar(*p, "SFGTBG04_VINCULO_EMPREGATICIO", Base), 1);
  }

  // A key date that is not real never reaches the database: the conversion error reaches the
  // caller and nothing is changed.
  void ChaveComDataForaDoCalendario() {
    const TDateTime quebrada = 1e7;
    TVinculo v;
    // The exception is raised before anything is written. The checks below show no transaction was
    // left open and the base link is still there.
    QVERIFY_THROWS_EXCEPTION(EConversao, v.ConsultarPorChave(1, 1, quebrada, P1, EmpresaA));
    DefinirChave(v, {1, EmpresaA, P1, 1, quebrada});
    QVERIFY_THROWS_EXCEPTION(EConversao, v.GravarValidacao(false, true));
    QVERIFY_THROWS_EXCEPTION(EConversao, v.Excluir());
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(Contar(*p, "SFGTBG04_VINCULO_EMPREGATICIO", Base), 1);
  }

private:
  // Owns the database of the current test; init replaces it and cleanup releases it.
  std::unique_ptr<TPastaTeste> p;
};

// Runs the tests without a GUI application. The .moc include is needed because the Q_OBJECT class
// is defined in this source file.
QTEST_GUILESS_MAIN(TesteVinculo)
#include "test_vinculo.moc"
