/*
 * Loads, validates, queries and stores rows of SFGTBG02_EMPRESA. TEstabelecimento holds the key,
 * name, address and phone columns, and TEmpresa adds the company columns (CNAE, FPAS, Simples).
 * Inicializar sets SQLSelect and SQLFrom, and every query builds on them through
 * TNegocio::Consultar, after which CarregarCampos copies the current row into the fields. Each
 * rule method empties CodigoMensagem first and leaves a message code there on failure. Incluir and
 * Excluir run inside a TUnidadeGravacao and move a row between the states 'E', 'A' and 'R' (the
 * responsible party only, per the comments below).
 */
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {

// Whether a letter or a blank stands three times in a row (digits may repeat).
bool TrincaLetraOuBranco(const QString& maiusculas) {
  // Starting at 2 lets i-1 and i-2 be read, so strings under three characters give false; "AAA" or
  // "A   B" give true, "111" gives false.
  for (qsizetype i = 2; i < maiusculas.size(); ++i) {
    const QChar c = maiusculas[i];
    if (!TUtilitarios::EhDigito(c) && maiusculas[i - 1] == c && maiusculas[i - 2] == c) return true;
  }
  return false;
}

QString Texto(const QString& valor) { return TUtilitarios::SQLTexto(valor); }
// The text is trimmed before it becomes an SQL integer literal, so padded screen values such as "
// 11" are accepted.
QString Inteiro(const QString& valor) { return TUtilitarios::SQLInteiro(TUtilitarios::TextoParaInteiro(valor.trimmed())); }
QString Inteiro64(const QString& valor) {
  return TUtilitarios::SQLInteiro64(TUtilitarios::TextoParaInteiro64(valor.trimmed()));
}

// Only 'E' and 'A' rows count as companies, so rows in state 'R' are never listed or found by
// TEmpresa's queries. The trailing blank lets further conditions be appended directly.
const QString Empresas = QStringLiteral("EMP.IC_ESTADO_EMPRESA IN ('E', 'A') ");
const QString OrdemEmpresas = QStringLiteral("ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO");

} // namespace

// ====================================================================== TEstabelecimento

TEstabelecimento::TEstabelecimento() { TEstabelecimento::Inicializar(); }

TEstabelecimento::~TEstabelecimento() = default;

// Created empty on first use and owned by the object; the pointer stays valid until
// LiberarAssociados resets it, after which the next call makes a fresh empty address.
TEndereco* TEstabelecimento::Endereco() {
  if (!FEndereco) FEndereco = std::make_unique<TEndereco>();
  return FEndereco.get();
}

void TEstabelecimento::Inicializar() {
  CodigoMensagem.clear();
  TipoInscricao = 0;
  Inscricao.clear();
  RazaoSocial.clear();
  // The aliases SIMPLES, FPAS and NU_IBGE are the names TEmpresa::CarregarCampos reads, and
  // ListarEmpresasComSaldo's GROUP BY lists these same columns, so a column added here must be
  // added there too.
  SQLSelect = QStringLiteral(
      "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO AS NU_INSCRICAO, EMP.NU_SIMPLES AS SIMPLES, EMP.SG_UF  , "
      "EMP.NU_IBGE AS NU_IBGE, EMP.NU_INSS AS FPAS, EMP.DE_LOGRADOURO , EMP.NO_BAIRRO  , EMP.NU_CEP  , "
      "EMP.NO_LOCALIDADE  , EMP.NU_DDD  , EMP.NU_TELEFONE  , EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, "
      "EMP.CO_ENDERECO_VIRTUAL_CONTATO, TRIM(EMP.NO_RAZAO_SOCIAL)AS NO_RAZAO_SOCIAL ");
  SQLFrom = QStringLiteral("FROM SFGTBG02_EMPRESA EMP ");
}

void TEstabelecimento::LiberarAssociados() { FEndereco.reset(); }

void TEstabelecimento::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = static_cast<quint8>(Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
  // The number is padded to 14 digits whatever the type, e.g. 1234 becomes "00000000001234";
  // NumeroInscricao parses it back.
  Inscricao = QString::number(Campo(QStringLiteral("NU_INSCRICAO")).AsInt64()).rightJustified(14, QLatin1Char('0'));
  EstadoEmpresa = Campo(QStringLiteral("IC_ESTADO_EMPRESA")).AsString();
  RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
  TEndereco* e = Endereco();
  e->Logradouro = Campo(QStringLiteral("DE_LOGRADOURO")).AsString();
  e->Bairro = Campo(QStringLiteral("NO_BAIRRO")).AsString();
  // The postal code is a number in the table: shown again with its eight digits.
  const int cep = Campo(QStringLiteral("NU_CEP")).AsInteger();
  // A zero or negative code gives an empty text; 1310100 becomes "01310100".
  e->CEP = cep > 0 ? QString::number(cep).rightJustified(8, QLatin1Char('0')) : QString();
  e->Cidade = Campo(QStringLiteral("NO_LOCALIDADE")).AsString();
  e->UF = Campo(QStringLiteral("SG_UF")).AsString();
  DDD = Campo(QStringLiteral("NU_DDD")).AsString();
  Telefone = Campo(QStringLiteral("NU_TELEFONE")).AsString();
}

// Gives "<alias>NU_TIPO_INSO_EMPRA = t AND <alias>NU_INSCRICAO = n " with a trailing blank; the
// alias must carry its dot (e.g. "EMP."), and an empty alias leaves the columns bare.
QString TEstabelecimento::CondicaoChave(int tipo, qint64 numero, const QString& alias) {
  return alias + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(tipo) + QStringLiteral(" AND ") +
         alias + QStringLiteral("NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(numero) + QLatin1Char(' ');
}

qint64 TEstabelecimento::NumeroInscricao() const { return TUtilitarios::TextoParaInteiro64(Inscricao.trimmed()); }

// Answers true even when no row matches; only a database failure gives "0144".
bool TEstabelecimento::Consultar(int tipo, qint64 numero) {
  CodigoMensagem.clear();
  try {
    TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChave(tipo, numero));
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TEstabelecimento::Consultar(int tipo, const QString& numero) {
  return Consultar(tipo, TUtilitarios::TextoParaInteiro64(numero.trimmed()));
}

// Type 1 pads to 14 digits, type 2 to 12 (1234 becomes "000000001234"), and any other type gives
// "0".
QString TEstabelecimento::InscricaoFormatada() const {
  const qint64 n = NumeroInscricao();
  if (TipoInscricao == 1) return QString::number(n).rightJustified(14, QLatin1Char('0'));
  if (TipoInscricao == 2) return QString::number(n).rightJustified(12, QLatin1Char('0'));
  return QStringLiteral("0");
}

bool TEstabelecimento::ValidarTipoInscricao() {
  CodigoMensagem.clear();
  if (TipoInscricao != 1 && TipoInscricao != 2) return Falhar(QStringLiteral("0129"));
  return true;
}

// Only types 1 and 2 are checked; any other type passes here and is left to ValidarTipoInscricao.
bool TEstabelecimento::ValidarInscricao() {
  CodigoMensagem.clear();
  const qint64 n = NumeroInscricao();
  if (TipoInscricao == 1 && !TUtilitarios::ValidarCNPJ(n)) return Falhar(QStringLiteral("0021"));
  if (TipoInscricao == 2 && !TUtilitarios::ValidarCEI(n)) return Falhar(QStringLiteral("0018"));
  return true;
}

bool TEstabelecimento::ValidarRazaoSocial(bool brancosDuplos) {
  CodigoMensagem.clear();
  const QString falha = QStringLiteral("0177");
  // An empty name or a leading blank fails before trimming, so only trailing blanks are removed,
  // and the trimmed name is written back into RazaoSocial.
  if (RazaoSocial.isEmpty() || RazaoSocial[0] == QLatin1Char(' ')) return Falhar(falha);
  RazaoSocial = RazaoSocial.trimmed();
  // The checks run on an ASCII upper-case copy, which may hold only blanks, digits and A to Z; a
  // lower-case letter in RazaoSocial is accepted, since the copy is upper-cased.
  const QString t = TUtilitarios::MaiusculasAscii(RazaoSocial);
  for (QChar c : t)
    if (c != QLatin1Char(' ') && !TUtilitarios::EhDigito(c) && !TUtilitarios::EhMaiusculaAZ(c)) return Falhar(falha);
  if (TrincaLetraOuBranco(t)) return Falhar(falha);
  // Double blanks are refused only when the caller asks for it; triple blanks are always refused
  // by the check above.
  if (brancosDuplos && t.contains(QLatin1String("  "))) return Falhar(falha);
  return true;
}

bool TEstabelecimento::ValidarDDD() {
  CodigoMensagem.clear();
  const int valor = TUtilitarios::TextoParaInteiro(DDD.trimmed());
  // DDD is rewritten zero-padded to four digits, e.g. "11" becomes "0011"; a negative value gets a
  // leading '-', which SomenteNumeros then refuses.
  DDD = valor < 0 ? QLatin1Char('-') + QString::number(-static_cast<qint64>(valor)).rightJustified(4, QLatin1Char('0'))
                  : QString::number(valor).rightJustified(4, QLatin1Char('0'));
  // Three zeros fail: "10" becomes "0010" and is refused, while "0011" passes.
  if (!TUtilitarios::SomenteNumeros(DDD) || DDD.size() < 2 || DDD.count(QLatin1Char('0')) >= 3)
    return Falhar(QStringLiteral("0024"));
  return true;
}

bool TEstabelecimento::ValidarTelefone() {
  CodigoMensagem.clear();
  const QString falha = QStringLiteral("0128");
  // The trimmed phone is written back into Telefone.
  Telefone = Telefone.trimmed();
  if (!TUtilitarios::SomenteNumeros(Telefone)) return Falhar(falha);
  // Over seven digits, the part after the first two must not be zero; exactly seven must not start
  // with 0; fewer always fail.
  if (Telefone.size() > 7) {
    if (TUtilitarios::TextoParaInteiro64(Telefone.mid(2)) == 0) return Falhar(falha);
  } else if (Telefone.size() == 7) {
    if (Telefone.startsWith(QLatin1Char('0'))) return Falhar(falha);
  } else {
    return Falhar(falha);
  }
  // The numeric value must still have seven digits once leading zeros are dropped: "00001234"
  // passes the length test above but gives 1234 and fails.
  if (QString::number(TUtilitarios::TextoParaInteiro(Telefone)).size() < 7) return Falhar(falha);
  return true;
}

bool TEstabelecimento::ValidarEmail() {
  CodigoMensagem.clear();
  const QString t = Email.trimmed();
  // An empty or blank e-mail is accepted.
  if (t.isEmpty()) return true;
  int arrobas = 0;
  int pontos = 0;
  bool outros = false;
  for (QChar c : t) {
    if (c == QLatin1Char('@')) ++arrobas;
    else if (c == QLatin1Char('.')) ++pontos;
    else if (!TUtilitarios::EhDigito(c) && !TUtilitarios::EhMaiusculaAZ(c) && !(c >= QLatin1Char('a') && c <= QLatin1Char('z')) && c != QLatin1Char('-') &&
             c != QLatin1Char('_'))
      outros = true;
  }
  // Only counts are checked, not positions: exactly one '@', at least one '.', and otherwise only
  // letters, digits, '-' and '_'.
  if (arrobas != 1 || pontos < 1 || outros) return Falhar(QStringLiteral("0065"));
  return true;
}

// ====================================================================== TEmpresa

TEmpresa::TEmpresa() { TEmpresa::Inicializar(); }

TEmpresa::~TEmpresa() = default;

void TEmpresa::Inicializar() {
  // The base initialisation runs first, so SQLSelect and SQLFrom are the ones TEmpresa's queries
  // build on.
  TEstabelecimento::Inicializar();
  CNAE.clear();
  FPAS.clear();
  RazaoSocial.clear();
  Simples = 0;
  SaldoEmpresa = 0;
}

void TEmpresa::CarregarCampos() {
  TEstabelecimento::CarregarCampos();
  CNAE = Campo(QStringLiteral("NU_IBGE")).AsString();
  FPAS = Campo(QStringLiteral("FPAS")).AsString();
  RazaoSocial = Campo(QStringLiteral("NO_RAZAO_SOCIAL")).AsString();
  Simples = static_cast<qint16>(Campo(QStringLiteral("SIMPLES")).AsInteger());
  // SALDO_EMPRESA exists only in ListarEmpresasComSaldo's result; for any other query the balance
  // is 0.
  SaldoEmpresa = PossuiCampo(QStringLiteral("SALDO_EMPRESA")) ? Campo(QStringLiteral("SALDO_EMPRESA")).AsFloat() : 0.0;
}

// ---------------------------------------------------------------- queries

bool TEmpresa::ConsultarEmpresa(int tipo, qint64 numero) {
  CodigoMensagem.clear();
  try {
    // The key goes as bound parameters, and the 'E'/'A' filter makes a row in state 'R' look
    // absent.
    TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + Empresas +
                            QStringLiteral("AND NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? "),
                        {TValorSQL::Inteiro(tipo), TValorSQL::Inteiro64(numero)});
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TEmpresa::ConsultarEmpresa(int tipo, const QString& numero) {
  return ConsultarEmpresa(tipo, TUtilitarios::TextoParaInteiro64(numero.trimmed()));
}

bool TEmpresa::ListarEmpresas() {
  CodigoMensagem.clear();
  // No try here: database failures pass to the caller, and the answer is TNegocio::Consultar's
  // own.
  return TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + Empresas + OrdemEmpresas);
}

bool TEmpresa::ListarEmpresasComVinculo() {
  CodigoMensagem.clear();
  // Keeps only companies with at least one row in SFGTBG04_VINCULO_EMPREGATICIO.
  return TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + Empresas +
                             QStringLiteral("AND EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                                            "WHERE VINC.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
                                            "AND VINC.NU_INSCRICAO = EMP.NU_INSCRICAO) ") +
                             OrdemEmpresas);
}

bool TEmpresa::ListarEmpresasComSaldo(int tipo, bool todas, const QString& ordem, const QString& pis,
                                      const QString& numero) {
  CodigoMensagem.clear();
  // Because the WHERE clause tests a TRAB column, only companies with at least one account not in
  // state 3 remain, despite the LEFT JOIN.
  QString sql = SQLSelect + QStringLiteral(", SUM(TRAB.VR_SALDO_RESCISORIO) AS SALDO_EMPRESA ") + SQLFrom +
                QStringLiteral("LEFT JOIN SFGTBG10_CONTA_EMPREGADO_FGTS TRAB "
                               "ON TRAB.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA "
                               "AND TRAB.NU_INSCRICAO = EMP.NU_INSCRICAO "
                               "WHERE ") +
                Empresas + QStringLiteral("AND TRAB.NU_SITUACAO_CONTA_EMPREGADO <> 3 ");
  // With todas false each filter is added only when its value is positive, so a blank PIS or
  // number adds nothing.
  if (!todas) {
    const qint64 n = TUtilitarios::TextoParaInteiro64(numero.trimmed());
    const qint64 p = TUtilitarios::TextoParaInteiro64(pis.trimmed());
    if (tipo > 0) sql += QStringLiteral("AND EMP.NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(tipo) + QLatin1Char(' ');
    if (n > 0) sql += QStringLiteral("AND EMP.NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(n) + QLatin1Char(' ');
    if (p > 0) sql += QStringLiteral("AND TRAB.NU_PIS = ") + TUtilitarios::SQLInteiro64(p) + QLatin1Char(' ');
  }
  // HAVING drops companies whose summed balance is negative or NULL.
  sql += QStringLiteral(
      "GROUP BY EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, EMP.NU_SIMPLES, EMP.SG_UF, EMP.NU_IBGE, EMP.NU_INSS, "
      "EMP.DE_LOGRADOURO, EMP.NO_BAIRRO, EMP.NU_CEP, EMP.NO_LOCALIDADE, EMP.NU_DDD, EMP.NU_TELEFONE, "
      "EMP.IC_ESTADO_EMPRESA, EMP.NO_CONTATO, EMP.CO_ENDERECO_VIRTUAL_CONTATO, EMP.NO_RAZAO_SOCIAL "
      "HAVING SUM(TRAB.VR_SALDO_RESCISORIO) >= 0 ");
  // A non-blank ordem is appended as given; a blank one orders by the key.
  sql += QStringLiteral("ORDER BY ") +
         (ordem.trimmed().isEmpty() ? QStringLiteral("EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO") : ordem);
  try {
    TNegocio::Consultar(sql);
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TEmpresa::PesquisarRazaoSocial(const QString& texto) {
  CodigoMensagem.clear();
  // The text is wrapped in '%' on both sides, so it matches anywhere in the name.
  return TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + Empresas +
                             QStringLiteral("AND EMP.NO_RAZAO_SOCIAL LIKE ") +
                             Texto(QLatin1Char('%') + texto + QLatin1Char('%')) + QLatin1Char(' ') + OrdemEmpresas);
}

bool TEmpresa::LocalizarInscricao(const QString& texto) {
  const TConjuntoDados& ds = Exigir();
  // A blank text answers false without moving the result set.
  if (texto.trimmed().isEmpty()) return false;
  // The comparison is numeric, so leading zeros in the text do not matter; the first matching row
  // is loaded.
  const qint64 procurado = TUtilitarios::TextoParaInteiro64(texto.trimmed());
  TConjuntoDados* conjunto = DataSet();
  for (int i = 0; i < ds.RecordCount(); ++i) {
    conjunto->SetRecNo(i);
    if (conjunto->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64() == procurado) {
      CarregarCampos();
      return true;
    }
  }
  // Walked to the end: the result set stays past its last row.
  if (!ds.IsEmpty()) {
    conjunto->Last();
    conjunto->Next();
  }
  return false;
}

int TEmpresa::ContarVinculosCategoria(int tipo, int categoria, bool igual, qint64 numero) {
  // Counts the company's links whose category equals (igual true) or differs from the given one;
  // an empty result counts as 0.
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT COUNT(*) AS CONTA FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
      CondicaoChave(tipo, numero, QString()) + QStringLiteral("AND NU_CATEGORIA ") +
      (igual ? QStringLiteral("= ") : QStringLiteral("<> ")) +
      TUtilitarios::SQLInteiroComZero(categoria));
  return ds->IsEmpty() ? 0 : ds->FieldByName(QStringLiteral("CONTA")).AsInteger();
}

// ---------------------------------------------------------------- rules

bool TEmpresa::ValidarCNAE() {
  CodigoMensagem.clear();
  const QString cnae = CNAE.trimmed();
  // "0019" when empty, "0140" when not all digits or not in the CNAE table.
  if (cnae.isEmpty()) return Falhar(QStringLiteral("0019"));
  if (!TUtilitarios::SomenteNumeros(cnae)) return Falhar(QStringLiteral("0140"));
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_IBGE FROM SFGTBT03_ATIVIDADE_CNAE_NIVEL_5 WHERE NU_IBGE = ") +
                                     Inteiro64(cnae));
  if (ds->IsEmpty()) return Falhar(QStringLiteral("0140"));
  return true;
}

bool TEmpresa::ValidarFPAS() {
  CodigoMensagem.clear();
  const QString fpas = FPAS.trimmed();
  if (fpas.isEmpty()) return Falhar(QStringLiteral("0070"));
  if (!TUtilitarios::SomenteNumeros(fpas)) return Falhar(QStringLiteral("0244"));
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_INSS FROM SFGTBT01_FPAS WHERE NU_INSS = ") + Texto(fpas));
  // Here only some checks return at once; the others overwrite CodigoMensagem, so the last failing
  // check's code stays. E.g. FPAS 868 with type 1 and a category-3 link ends with "0432", not
  // "0226".
  if (ds->IsEmpty()) CodigoMensagem = QStringLiteral("0244");
  const bool e868 = fpas == QLatin1String("868");
  if (e868 && TipoInscricao != 2) CodigoMensagem = QStringLiteral("0226");
  // A non-868 FPAS with any category-6 link stops at once with "0429".
  if (!e868 && ContarVinculosCategoria(TipoInscricao, 6, true, NumeroInscricao()) > 0) return Falhar(QStringLiteral("0429"));
  if (e868 && ContarVinculosCategoria(TipoInscricao, 6, false, NumeroInscricao()) > 0) CodigoMensagem = QStringLiteral("0432");
  return CodigoMensagem.isEmpty();
}

bool TEmpresa::ValidarSimples() {
  // As in ValidarFPAS, each later failing check overwrites the code: "0123", "0124", "0213", then
  // "0126".
  CodigoMensagem.clear();
  const QString fpas = FPAS.trimmed();
  if (fpas == QLatin1String("868") && Simples != 1) CodigoMensagem = QStringLiteral("0123");
  if ((fpas == QLatin1String("582") || fpas == QLatin1String("639")) && Simples != 1 && Simples != 5)
    CodigoMensagem = QStringLiteral("0124");
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT NU_SIMPLES FROM SFGTBT02_TIPO_OPCAO_SIMPLES WHERE NU_SIMPLES = ") +
      TUtilitarios::SQLInteiro(Simples));
  if (ds->IsEmpty()) CodigoMensagem = QStringLiteral("0213");
  if (Simples == 4 && (fpas != QLatin1String("604") || TipoInscricao != 2)) CodigoMensagem = QStringLiteral("0126");
  return CodigoMensagem.isEmpty();
}

// ---------------------------------------------------------------- store operations

QString TEmpresa::EstadoGravado() {
  // Reads the stored state of the key whatever it is ('E', 'A' or 'R'), trimmed; empty when no row
  // exists.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE ") +
                                     CondicaoChave(TipoInscricao, NumeroInscricao(), QString()));
  return ds->IsEmpty() ? QString() : ds->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
}

void TEmpresa::AlterarLinha() {
  TEndereco* e = Endereco();
  // Rewrites every column but the key, the state, the contact and the e-mail; numeric texts are
  // trimmed and converted before they are written.
  Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_SIMPLES = ") + TUtilitarios::SQLInteiro(Simples) +
           QStringLiteral(", SG_UF = ") + Texto(e->UF) + QStringLiteral(", NU_IBGE = ") + Inteiro64(CNAE) +
           QStringLiteral(", NU_INSS = ") + Inteiro(FPAS) + QStringLiteral(", NO_RAZAO_SOCIAL = ") + Texto(RazaoSocial) +
           QStringLiteral(", DE_LOGRADOURO = ") + Texto(e->Logradouro) + QStringLiteral(", NO_BAIRRO = ") +
           Texto(e->Bairro) + QStringLiteral(", NU_CEP = ") + Inteiro(e->CEP) + QStringLiteral(", NO_LOCALIDADE = ") +
           Texto(e->Cidade) + QStringLiteral(", NU_DDD = ") + Inteiro(DDD) + QStringLiteral(", NU_TELEFONE = ") +
           Inteiro64(Telefone) + QStringLiteral(" WHERE ") + CondicaoChave(TipoInscricao, NumeroInscricao(), QString()));
}

void TEmpresa::MarcarAmbos() {
  // The state condition makes this change only an 'R' row.
  Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE IC_ESTADO_EMPRESA = 'R' AND ") +
           CondicaoChave(TipoInscricao, NumeroInscricao(), QString()));
}

void TEmpresa::MarcarSomenteResponsavel() {
  // Reverts 'A' to 'R' and clears the company-only columns Simples, CNAE and FPAS.
  Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'R', NU_SIMPLES = NULL, NU_IBGE = NULL, "
                          "NU_INSS = NULL WHERE IC_ESTADO_EMPRESA = 'A' AND ") +
           CondicaoChave(TipoInscricao, NumeroInscricao(), QString()));
}

bool TEmpresa::Incluir() {
  CodigoMensagem.clear();
  try {
    // Read inside the try, so a database failure here also gives "0144"; an existing 'E' or 'A'
    // row gives "0207".
    const QString estado = EstadoGravado();
    if (estado == QLatin1String("E") || estado == QLatin1String("A")) return Falhar(QStringLiteral("0207"));
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_EMPRESA_INCLUIR"));
    if (estado == QLatin1String("R")) {
      // The responsible party's own number: the same row becomes also a company.
      AlterarLinha();
      MarcarAmbos();
    } else {
      TEndereco* e = Endereco();
      // A new row starts as 'E' with a NULL contact; Email goes in unvalidated unless the caller
      // ran ValidarEmail.
      Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, "
                              "NU_IBGE, NU_INSS, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, "
                              "NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                              "VALUES (") +
               TUtilitarios::SQLInteiro(TipoInscricao) + QStringLiteral(", ") +
               TUtilitarios::SQLInteiro64(NumeroInscricao()) + QStringLiteral(", ") +
               TUtilitarios::SQLInteiro(Simples) + QStringLiteral(", ") + Texto(e->UF) + QStringLiteral(", ") +
               Inteiro64(CNAE) + QStringLiteral(", ") + Inteiro(FPAS) + QStringLiteral(", ") + Texto(RazaoSocial) +
               QStringLiteral(", ") + Texto(e->Logradouro) + QStringLiteral(", ") + Texto(e->Bairro) +
               QStringLiteral(", ") + Inteiro(e->CEP) + QStringLiteral(", ") + Texto(e->Cidade) + QStringLiteral(", ") +
               Inteiro(DDD) + QStringLiteral(", ") + Inteiro64(Telefone) + QStringLiteral(", NULL, ") + Texto(Email) +
               QStringLiteral(", 'E')"));
    }
    unidade.Confirmar();
    // The in-memory state changes only after Confirmar succeeds.
    EstadoEmpresa = estado == QLatin1String("R") ? QStringLiteral("A") : QStringLiteral("E");
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TEmpresa::Alterar() {
  CodigoMensagem.clear();
  try {
    // No state check: the UPDATE runs on whatever row has the key.
    AlterarLinha();
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TEmpresa::Excluir() {
  CodigoMensagem.clear();
  try {
    // The link search is keyed only by the company: category, admission and PIS are left as
    // created, and associated loading is off on both objects.
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_EMPRESA_EXCLUIR"));
    // Every link of the company with what hangs on it, then the workers left without links.
    TTrabalhador trabalhador;
    trabalhador.CarregaAssociados = false;
    TVinculo& vinculo = trabalhador.Vinculo();
    vinculo.CarregaAssociados = false;
    vinculo.TipoInscricao = TipoInscricao;
    vinculo.Inscricao = NumeroInscricao();
    if (!trabalhador.Excluir(true)) {
      // On failure the worker's code is passed on (or "0144" when it left none), and the unit is
      // left unconfirmed.
      CodigoMensagem = trabalhador.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : trabalhador.CodigoMensagem;
      return false;
    }
    const QString estado = EstadoGravado();
    // An 'E' row is deleted and an 'A' row reverts to 'R'; with 'R' or no row nothing more is
    // written.
    if (estado == QLatin1String("E")) {
      Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE ") +
               CondicaoChave(TipoInscricao, NumeroInscricao(), QString()) + QStringLiteral("AND IC_ESTADO_EMPRESA = 'E'"));
    } else if (estado == QLatin1String("A")) {
      // The row stays as the responsible party.
      MarcarSomenteResponsavel();
    }
    unidade.Confirmar();
    if (estado == QLatin1String("A")) EstadoEmpresa = QStringLiteral("R");
  } catch (const EBancoDados&) {
    // Unlike Incluir and Alterar, a database failure here is re-raised after "0144" is set.
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}
