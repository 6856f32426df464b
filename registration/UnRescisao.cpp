/*
 * Loads, checks and stores one row of SFGTBG06_INFORMACAO_RESCISAO, the termination data of one
 * employment link, keyed by company type and number, PIS, category and admission date. Inicializar
 * builds the SELECT once, ConsultarRescisao fills the object from the row, and the Validar methods
 * check the entered values against the link returned by Vinculo() and against the rate table, each
 * leaving a message code in CodigoMensagem. Every operation clears that code first. The store
 * operations set 0144 on a database error and rethrow it, while the queries and LimparCalculo
 * answer false instead. Gravar chooses between Alterar and Incluir inside a transaction scope of
 * its own.
 */
#include "UnRescisao.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "unMemoriaReferencia.h"

namespace {

using U = TUtilitarios;

// Columns of SFGTBG06_INFORMACAO_RESCISAO that the calculation writes and LimparCalculo
// empties: the six of each item, and the interest and correction on the balance.
const char* const ColunasCalculadas[] = {
    "DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO",
    "VR_MULTA_ANTERIOR_RESCISAO",  "VR_CNTRO_ANTERIOR_RESCISAO",    "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
    "DT_DEVIDA_RESCISAO",          "VR_DEPOSITO_RESCISAO",          "VR_JAM_RESCISAO",
    "VR_MULTA_RESCISAO",           "VR_CNTRO_RESCISAO",             "VR_MULTA_CNTRO_RESCISAO",
    "DT_DEVIDA_AVISO_PREVIO",      "VR_DEPOSITO_AVISO_PREVIO",      "VR_JAM_AVISO_PREVIO",
    "VR_MULTA_AVISO_PREVIO",       "VR_CNTRO_AVISO_PREVIO",         "VR_MULTA_CNTRO_AVISO_PREVIO",
    "DT_DEVIDA_MULTA_RESCISORIA",  "VR_DEPOSITO_MULTA_RESCISORIA",  "VR_JAM_MULTA_RESCISORIA",
    "VR_MULTA_MULTA_RESCISORIA",   "VR_CNTRO_MULTA_RESCISORIA",     "VR_MULTA_CNTRO_MULTA_RESCISORIA",
    "VR_JAM_SALDO_RESCISORIO",
};

// The computed columns of each item, as the object's fields group them.
struct TGrupo {
  const char* DataDevida;
  const char* Deposito;
  const char* JAM;
  const char* Multa;
  const char* Contribuicao;
  const char* MultaContribuicao;
};
// These names repeat the matching entries of ColunasCalculadas, so a renamed column must change in
// both places; the member order follows the fields LerGrupo fills.
const TGrupo GrupoAnterior = {"DT_DEVIDA_ANTERIOR_RESCISAO", "VR_DEPOSITO_ANTERIOR_RESCISAO",
                              "VR_JAM_ANTERIOR_RESCISAO",    "VR_MULTA_ANTERIOR_RESCISAO",
                              "VR_CNTRO_ANTERIOR_RESCISAO",  "VR_MULTA_CNTRO_ANTERIOR_RSCSO"};
const TGrupo GrupoRescisao = {"DT_DEVIDA_RESCISAO", "VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO",
                              "VR_MULTA_RESCISAO",  "VR_CNTRO_RESCISAO",    "VR_MULTA_CNTRO_RESCISAO"};
const TGrupo GrupoAviso = {"DT_DEVIDA_AVISO_PREVIO", "VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO",
                           "VR_MULTA_AVISO_PREVIO",  "VR_CNTRO_AVISO_PREVIO",    "VR_MULTA_CNTRO_AVISO_PREVIO"};
const TGrupo GrupoMulta = {"DT_DEVIDA_MULTA_RESCISORIA", "VR_DEPOSITO_MULTA_RESCISORIA",
                           "VR_JAM_MULTA_RESCISORIA",    "VR_MULTA_MULTA_RESCISORIA",
                           "VR_CNTRO_MULTA_RESCISORIA",  "VR_MULTA_CNTRO_MULTA_RESCISORIA"};

// Column names here are plain ASCII literals, so Latin-1 conversion is enough.
QString L(const char* texto) { return QString::fromLatin1(texto); }

// Reads the six computed columns of one item from the current row of the object's data set.
TRescisao::TValoresCalculados LerGrupo(const TRescisao& r, const TGrupo& g) {
  TRescisao::TValoresCalculados v;
  v.DataDevida = r.Campo(L(g.DataDevida)).AsDateTime();
  v.Deposito = r.Campo(L(g.Deposito)).AsFloat();
  v.JAM = r.Campo(L(g.JAM)).AsFloat();
  v.Multa = r.Campo(L(g.Multa)).AsFloat();
  v.Contribuicao = r.Campo(L(g.Contribuicao)).AsFloat();
  v.MultaContribuicao = r.Campo(L(g.MultaContribuicao)).AsFloat();
  return v;
}

// Trims and uppercases the link's movement code first, so " i3" also counts as I3.
bool MovimentacaoI3(const TVinculo& v) { return v.Movimentacao.trimmed().toUpper() == QLatin1String("I3"); }

// Amounts of this table are written with two decimals and a point ("0.00" form), zero included.
QString Valor(double valor) { return U::ValorComPonto(valor); }

// A date filled in: a positive day number (after 30/12/1899).
bool Preenchida(TDateTime data) { return data > 0; }

} // namespace

// The qualified call names TRescisao's own Inicializar; inside a constructor that is the version
// that runs in any case.
TRescisao::TRescisao() { TRescisao::Inicializar(); }

TRescisao::~TRescisao() = default;

// ---------------------------------------------------------------- TNegocio

void TRescisao::Inicializar() {
  // Key and values go back to zero or null. OrigemSaldo starts as "N", the same value
  // CarregarCampos puts in place of an empty origin.
  TipoInscricao = 0;
  Inscricao = 0;
  PIS = 0;
  Categoria = 0;
  DataAdmissao = DataNula;
  DataDissidio = DataNula;
  ValorDissidio = 0;
  RemuneracaoAnterior = 0;
  RemuneracaoRescisao = 0;
  ValorAvisoPrevio = 0;
  TipoPensao.clear();
  ValorPensao = 0;
  SaldoRescisorio = 0;
  OrigemSaldo = QStringLiteral("N");
  DepositoComplementoSaldo = 0;
  JAMSaldoRescisorio = 0;
  CalculoAnterior = {};
  CalculoRescisao = {};
  CalculoAviso = {};
  CalculoMulta = {};

  // Fifteen key and entered-value columns come first, then the 25 computed ones. CarregarCampos
  // reads VR_JAM_SALDO_RESCISORIO from that second set.
  QStringList colunas = {
      QStringLiteral("NU_TIPO_INSO_EMPRA"),           QStringLiteral("NU_INSCRICAO"),
      QStringLiteral("NU_PIS"),                       QStringLiteral("NU_CATEGORIA"),
      QStringLiteral("DT_ADMISSAO_VINCULO"),          QStringLiteral("DT_DISSIDIO"),
      QStringLiteral("VR_DISSIDIO"),                  QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"),
      QStringLiteral("VR_REMUNERACAO_RESCISAO"),      QStringLiteral("VR_AVISO_PREVIO"),
      QStringLiteral("IC_TIPO_PNSO_ALMNA"),           QStringLiteral("VR_PENSAO_ALMNA"),
      QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"),   QStringLiteral("VR_SALDO_RESCISORIO"),
      QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"),
  };
  for (const char* c : ColunasCalculadas) colunas << L(c);
  // SQLSelect ends in a space and SQLFrom starts with one, so ConsultarRescisao can join them and
  // append "WHERE" directly.
  SQLSelect = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
  SQLFrom = QStringLiteral(" FROM SFGTBG06_INFORMACAO_RESCISAO ");
}

// Only the link this object created is released; one set from outside stays as it is.
void TRescisao::LiberarAssociados() { FVinculo.reset(); }

// With no data set the fields keep their previous values. With an empty data set the key stays and
// the values below read as empty.
void TRescisao::CarregarCampos() {
  TNegocio::CarregarCampos();
  if (!DataSet()) return;
  // With no row every column reads as empty; the key the caller asked for stays.
  if (!DataSet()->IsEmpty()) {
    // The casts fit the values into the narrow types of the key fields.
    TipoInscricao = static_cast<quint8>(Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
    Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
    PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
    Categoria = static_cast<qint8>(Campo(QStringLiteral("NU_CATEGORIA")).AsInteger());
    DataAdmissao = Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
  }
  // These are read even when the data set is empty, so a missing row resets every entered and
  // computed value.
  DataDissidio = Campo(QStringLiteral("DT_DISSIDIO")).AsDateTime();
  ValorDissidio = Campo(QStringLiteral("VR_DISSIDIO")).AsFloat();
  RemuneracaoAnterior = Campo(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO")).AsFloat();
  RemuneracaoRescisao = Campo(QStringLiteral("VR_REMUNERACAO_RESCISAO")).AsFloat();
  ValorAvisoPrevio = Campo(QStringLiteral("VR_AVISO_PREVIO")).AsFloat();
  TipoPensao = Campo(QStringLiteral("IC_TIPO_PNSO_ALMNA")).AsString().trimmed();
  ValorPensao = Campo(QStringLiteral("VR_PENSAO_ALMNA")).AsFloat();
  SaldoRescisorio = Campo(QStringLiteral("VR_SALDO_RESCISORIO")).AsFloat();
  OrigemSaldo = Campo(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO")).AsString().trimmed();
  // An empty origin becomes "N", so a row loaded from the database and a new object agree.
  if (OrigemSaldo.isEmpty()) OrigemSaldo = QStringLiteral("N");
  DepositoComplementoSaldo = Campo(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO")).AsFloat();
  JAMSaldoRescisorio = Campo(QStringLiteral("VR_JAM_SALDO_RESCISORIO")).AsFloat();
  CalculoAnterior = LerGrupo(*this, GrupoAnterior);
  CalculoRescisao = LerGrupo(*this, GrupoRescisao);
  CalculoAviso = LerGrupo(*this, GrupoAviso);
  CalculoMulta = LerGrupo(*this, GrupoMulta);
}

// A link supplied from outside always wins. Otherwise one link is created on the first call and
// loaded by this object's key only when CarregaAssociados is set. It stays cached until
// LiberarAssociados, so changing the key later does not reload it.
TVinculo& TRescisao::Vinculo() {
  if (FVinculoExterno) return *FVinculoExterno;
  if (!FVinculo) {
    FVinculo = std::make_unique<TVinculo>();
    if (CarregaAssociados) FVinculo->ConsultarPorChave(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
  }
  return *FVinculo;
}

// Starts with a space because callers append it right after "WHERE". Values are written inline as
// SQL literals, whereas ConsultarRescisao passes them as parameters.
QString TRescisao::CondicaoChave() const {
  return QStringLiteral(" NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(TipoInscricao) +
         QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiro64(Inscricao) +
         QStringLiteral(" AND NU_PIS = ") + U::SQLInteiro64(PIS) +
         QStringLiteral(" AND NU_CATEGORIA = ") + U::SQLInteiro(Categoria) +
         QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::SQLData(DataAdmissao, true) + QLatin1Char(' ');
}

// ---------------------------------------------------------------- queries

bool TRescisao::ConsultarRescisao(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao) {
  // The key is stored before the query, so even after a failure the object holds the key that was
  // asked for.
  CodigoMensagem.clear();
  TipoInscricao = static_cast<quint8>(tipo);
  Inscricao = inscricao;
  PIS = pis;
  Categoria = static_cast<qint8>(categoria);
  DataAdmissao = admissao;
  try {
    AtribuirDataSet(Sessao->ExecutarConsulta(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChaveVinculo(),
                                             ValoresChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao)));
  } catch (const EBancoDados&) {
    // A database error answers false with code 0144 and leaves the fields untouched.
    return Falhar(QStringLiteral("0144"));
  }
  // A missing row still answers true, and CarregarCampos then leaves the values empty.
  DataSet()->First();
  CarregarCampos();
  return true;
}

// Uses the object's own category, while CodigoMinimo asks with the link's category.
bool TRescisao::ConsultarAliquota(bool remuneracao, TDateTime data, double& minimo, double& aliquota) {
  return ConsultarAliquotaCategoria(Categoria, remuneracao, data, minimo, aliquota);
}

bool TRescisao::ConsultarAliquotaCategoria(int categoria, bool remuneracao, TDateTime data, double& minimo,
                                           double& aliquota) {
  // Zeroed first, so a false answer always leaves both outputs at zero.
  minimo = 0;
  aliquota = 0;
  // Rows come newest competence first, so the first row that is not later than the date's month is
  // the rate in force.
  auto ds = ConsultarReferencia(
      *Sessao, QStringLiteral("SELECT AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, "
                     "VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO "
                     "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO "
                     "WHERE NU_CATEGORIA = ? ORDER BY AA_COMPETENCIA_ALIQUOTA desc , MM_COMPETENCIA_ALIQUOTA desc "),
      {TValorSQL::Inteiro(categoria)});
  // Competences compared as "YYYYMM" texts; a date out of the calendar (the null date) is
  // earlier than every row.
  const auto competencia = [](int ano, int mes) {
    // Zero-padding keeps text order equal to numeric order. For example, with rows 202401 and
    // 202301 and a date in June 2023 ("202306"), 202401 is skipped and 202301 is chosen.
    return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
  };
  const QString mesData = competencia(Datas::Ano(data), Datas::Mes(data));
  for (ds->First(); !ds->Eof(); ds->Next()) {
    const QString mesLinha = competencia(ds->FieldByName(QStringLiteral("AA_COMPETENCIA_ALIQUOTA")).AsInteger(),
                                         ds->FieldByName(QStringLiteral("MM_COMPETENCIA_ALIQUOTA")).AsInteger());
    if (mesLinha <= mesData) {
      // The flag picks which minimum column is returned: the remuneration minimum or the
      // termination-balance minimum.
      minimo = ds->FieldByName(remuneracao ? QStringLiteral("VR_REMUNERACAO_MINIMA")
                                           : QStringLiteral("VR_SALDO_RESCISORIO_MINIMO"))
                   .AsFloat();
      aliquota = ds->FieldByName(QStringLiteral("PC_ALIQUOTA")).AsFloat();
      return true;
    }
  }
  // False when the category has no rows or every row is later than the date.
  return false;
}

// Empties all 25 computed columns, but only on rows whose link is in movement state 2 or 3. A
// negative argument widens the scope instead of filtering.
bool TRescisao::LimparCalculo(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 inscricao) {
  CodigoMensagem.clear();
  QStringList nulos;
  for (const char* c : ColunasCalculadas) nulos << L(c) + QStringLiteral(" = NULL");
  QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET ") + nulos.join(QStringLiteral(", ")) +
                QStringLiteral(" WHERE EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC"
                               " WHERE VINC.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA"
                               " AND VINC.NU_INSCRICAO = RESC.NU_INSCRICAO"
                               " AND VINC.NU_PIS = RESC.NU_PIS"
                               " AND VINC.NU_CATEGORIA = RESC.NU_CATEGORIA"
                               " AND VINC.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO"
                               " AND VINC.IC_ESTADO_MOVIMENTO IN (2, 3))");
  // A negative company type or number drops the company filter, so every company is affected.
  if (tipo >= 0 && inscricao >= 0) {
    sql += QStringLiteral(" AND RESC.NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(tipo) +
           QStringLiteral(" AND RESC.NU_INSCRICAO = ") + U::SQLInteiro64(inscricao);
  }
  // A negative PIS drops the worker filter, and the category and admission filters go with it.
  // With a PIS given, a negative category or an unfilled admission drops only that one filter.
  if (pis >= 0) {
    sql += QStringLiteral(" AND RESC.NU_PIS = ") + U::SQLInteiro64(pis);
    if (categoria >= 0) sql += QStringLiteral(" AND RESC.NU_CATEGORIA = ") + U::SQLInteiro(categoria);
    if (Preenchida(admissao)) sql += QStringLiteral(" AND RESC.DT_ADMISSAO_VINCULO = ") + U::SQLData(admissao, true);
  }
  try {
    Executar(sql);
  } catch (const EBancoDados&) {
    // The statement's failure is answered with 0144 and false and is not rethrown, unlike the
    // store operations below.
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

// ---------------------------------------------------------------- rules

QString TRescisao::CodigoMinimo(double valor, TDateTime data) {
  // A value that is zero, negative or NaN is never checked against a minimum; the negated test
  // also catches NaN.
  if (!(valor > 0)) return QString();
  double minimo = 0;
  double aliquota = 0;
  // The category is the link's: the object's own key may not be loaded yet, or may hold the
  // category the link had before it was changed.
  if (!ConsultarAliquotaCategoria(Vinculo().Categoria, true, data, minimo, aliquota) || !(valor < minimo))
    return QString();
  // Only rates 2 and 8 have codes, so a value below the minimum at any other rate passes. For
  // example, a value of 100 with a minimum of 150 at rate 8 gives "0448".
  if (aliquota == 2) return QStringLiteral("0447");
  if (aliquota == 8) return QStringLiteral("0448");
  return QString();
}

// The codes from SituacaoData are checked before anything else. After that, an unfilled date
// passes, and the remaining comparisons use whole days only.
bool TRescisao::ValidarDataDissidio() {
  CodigoMensagem.clear();
  const int situacao = U::SituacaoData(DataDissidio);
  if (situacao == 2) return Falhar(QStringLiteral("0472"));
  if (situacao == 1) return Falhar(QStringLiteral("0048"));
  if (!Preenchida(DataDissidio)) return true;
  const TVinculo& v = Vinculo();
  const TDateTime dia = Datas::SomenteData(DataDissidio);
  if (dia < Datas::SomenteData(v.DataAdmissao)) return Falhar(QStringLiteral("0047"));
  // The agreement must come after the termination.
  if (dia <= Datas::SomenteData(v.DataMovimentacao)) return Falhar(QStringLiteral("0409"));
  return true;
}

// Any nonzero value needs a date. Only positive values are refused for I3 links and for an origin
// other than empty or "N", so negative values skip those two checks.
bool TRescisao::ValidarDissidio() {
  CodigoMensagem.clear();
  if (ValorDissidio != 0) {
    if (DataDissidio == DataNula) return Falhar(QStringLiteral("0191"));
    if (ValorDissidio > 0 && MovimentacaoI3(Vinculo())) return Falhar(QStringLiteral("0444"));
    const QString origem = OrigemSaldo.trimmed();
    if (ValorDissidio > 0 && !origem.isEmpty() && origem != QLatin1String("N")) return Falhar(QStringLiteral("0482"));
    return true;
  }
  // A zero value with a filled date is refused. The assignment below stores a plain zero, which
  // turns -0.0 into 0.
  if (Preenchida(DataDissidio)) return Falhar(QStringLiteral("0136"));
  ValorDissidio = 0;
  return true;
}

// Applies only to I3 links. A zero sum of the three remunerations gives 0455 when asked for the
// remuneration and 0225 otherwise.
bool TRescisao::ValidarRemuneracoesI3(bool remuneracao) {
  CodigoMensagem.clear();
  if (MovimentacaoI3(Vinculo()) && RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio == 0)
    return Falhar(remuneracao ? QStringLiteral("0455") : QStringLiteral("0225"));
  return true;
}

// The counterpart of ValidarRemuneracoesI3: a non-I3 link needs at least one of the six amounts to
// be nonzero, and I3 links always pass here.
bool TRescisao::ValidarValoresFechamento() {
  CodigoMensagem.clear();
  const double soma = RemuneracaoAnterior + RemuneracaoRescisao + ValorAvisoPrevio + SaldoRescisorio + ValorDissidio +
                      DepositoComplementoSaldo;
  if (!MovimentacaoI3(Vinculo()) && soma == 0) return Falhar(QStringLiteral("0225"));
  return true;
}

// Does not stop at the first code. It sets 0186 or 0425 and goes on, so a failed minimum for the
// month before the termination can replace that code.
bool TRescisao::ValidarRemuneracaoAnterior() {
  CodigoMensagem.clear();
  const TVinculo& v = Vinculo();
  // 0186 is checked before 0425, so a filled agreement date hides the same-month case.
  if (RemuneracaoAnterior > 0 && Preenchida(DataDissidio)) {
    CodigoMensagem = QStringLiteral("0186");
  } else if (RemuneracaoAnterior > 0 && Preenchida(v.DataMovimentacao) && Preenchida(v.DataAdmissao) &&
             Datas::Ano(v.DataMovimentacao) == Datas::Ano(v.DataAdmissao) &&
             Datas::Mes(v.DataMovimentacao) == Datas::Mes(v.DataAdmissao)) {
    // Admitted in the month of the termination: there is no month before.
    CodigoMensagem = QStringLiteral("0425");
  }
  // The minimum of the month before the termination replaces either code.
  const QString minimo = CodigoMinimo(RemuneracaoAnterior, Datas::IncrementarMeses(v.DataMovimentacao, -1));
  if (!minimo.isEmpty()) CodigoMensagem = minimo;
  return CodigoMensagem.isEmpty();
}

bool TRescisao::ValidarRemuneracaoRescisao() {
  CodigoMensagem.clear();
  // A refusal here returns at once, so the minimum is not checked.
  if (RemuneracaoRescisao > 0 && Preenchida(DataDissidio)) return Falhar(QStringLiteral("0187"));
  CodigoMensagem = CodigoMinimo(RemuneracaoRescisao, Vinculo().DataMovimentacao);
  return CodigoMensagem.isEmpty();
}

// Checks run in a fixed order: 0513 for a category 5 link with a value, 0391 when notice type 2
// has no value outside category 5, 0392 for a value with notice type 1 or 3 on a non-I3 link, 0428
// for any value on an I3 link, then the minimum.
bool TRescisao::ValidarValorAviso() {
  CodigoMensagem.clear();
  const TVinculo& v = Vinculo();
  const bool informado = ValorAvisoPrevio > 0;
  const bool i3 = MovimentacaoI3(v);
  if (informado && v.Categoria == 5) return Falhar(QStringLiteral("0513"));
  if (v.Categoria != 5 && v.TipoAviso == 2 && !informado) return Falhar(QStringLiteral("0391"));
  if ((v.TipoAviso == 1 || v.TipoAviso == 3) && informado && !i3) return Falhar(QStringLiteral("0392"));
  if (informado && i3) return Falhar(QStringLiteral("0428"));
  CodigoMensagem = CodigoMinimo(ValorAvisoPrevio, v.DataMovimentacao);
  return CodigoMensagem.isEmpty();
}

// After trimming, the type must be exactly N, P or V; case matters here, unlike the Limite and
// Arquivo checks.
bool TRescisao::ValidarTipoPensao() {
  CodigoMensagem.clear();
  const QString tipo = TipoPensao.trimmed();
  if (tipo.isEmpty()) return Falhar(QStringLiteral("0081"));
  if (tipo != QLatin1String("N") && tipo != QLatin1String("P") && tipo != QLatin1String("V"))
    return Falhar(QStringLiteral("0082"));
  return true;
}

// Type P needs a positive value. Type N zeroes the value even though the check passes, and type V
// is left alone.
bool TRescisao::ValidarPercentualPensao() {
  CodigoMensagem.clear();
  const QString tipo = TipoPensao.trimmed();
  if (tipo == QLatin1String("P") && !(ValorPensao > 0)) return Falhar(QStringLiteral("0183"));
  if (tipo == QLatin1String("N")) ValorPensao = 0;
  return true;
}

// Compares case-insensitively, caps the percentage at 100, and does not zero the value for N.
bool TRescisao::ValidarPercentualPensaoLimite() {
  CodigoMensagem.clear();
  if (TipoPensao.trimmed().toUpper() == QLatin1String("P")) {
    if (!(ValorPensao > 0)) return Falhar(QStringLiteral("0183"));
    if (ValorPensao > 100) return Falhar(QStringLiteral("0378"));
  }
  return true;
}

// Type V needs a positive value. Type N zeroes the value, as in ValidarPercentualPensao.
bool TRescisao::ValidarValorPensao() {
  CodigoMensagem.clear();
  const QString tipo = TipoPensao.trimmed();
  if (tipo == QLatin1String("V") && !(ValorPensao > 0)) return Falhar(QStringLiteral("0210"));
  if (tipo == QLatin1String("N")) ValorPensao = 0;
  return true;
}

// The case-insensitive check used for files; it never changes ValorPensao.
bool TRescisao::ValidarValorPensaoArquivo() {
  CodigoMensagem.clear();
  if (TipoPensao.trimmed().toUpper() == QLatin1String("V") && !(ValorPensao > 0)) return Falhar(QStringLiteral("0210"));
  return true;
}

// ---------------------------------------------------------------- store operations

bool TRescisao::Incluir() {
  // Writes the key and the entered values. The computed columns and VR_DEPOSITO_CMPLO_SALDO are
  // not in the column list.
  CodigoMensagem.clear();
  const QString sql =
      QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                     "DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                     "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
                     "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (") +
      QStringList{U::SQLInteiro(TipoInscricao),
                  U::SQLInteiro64(Inscricao),
                  U::SQLInteiro64(PIS),
                  U::SQLInteiro(Categoria),
                  U::SQLData(DataAdmissao, true),
                  U::SQLData(DataDissidio, true),
                  Valor(ValorDissidio),
                  Valor(RemuneracaoAnterior),
                  Valor(RemuneracaoRescisao),
                  Valor(ValorAvisoPrevio),
                  U::SQLTexto(TipoPensao),
                  Valor(ValorPensao),
                  U::SQLTexto(OrigemSaldo),
                  Valor(SaldoRescisorio)}
          .join(QStringLiteral(", ")) +
      QLatin1Char(')');
  try {
    Executar(sql);
  } catch (const EBancoDados&) {
    // The code is set before rethrowing, so a caller that catches the exception can still read
    // 0144. Without an exception the answer is always true.
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

// Updates only the entered values. The key, the complement deposit and the computed columns are
// not touched.
bool TRescisao::Alterar() {
  CodigoMensagem.clear();
  const QString sql = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = ") +
                      U::SQLData(DataDissidio, true) + QStringLiteral(", VR_DISSIDIO = ") + Valor(ValorDissidio) +
                      QStringLiteral(", VR_REMUNERACAO_ANTERIOR_RSCSO = ") + Valor(RemuneracaoAnterior) +
                      QStringLiteral(", VR_REMUNERACAO_RESCISAO = ") + Valor(RemuneracaoRescisao) +
                      QStringLiteral(", VR_AVISO_PREVIO = ") + Valor(ValorAvisoPrevio) +
                      QStringLiteral(", VR_SALDO_RESCISORIO = ") + Valor(SaldoRescisorio) +
                      QStringLiteral(", IC_ORIGEM_SALDO_RESCISORIO = ") + U::SQLTexto(OrigemSaldo) +
                      QStringLiteral(", IC_TIPO_PNSO_ALMNA = ") + U::SQLTexto(TipoPensao) +
                      QStringLiteral(", VR_PENSAO_ALMNA = ") + Valor(ValorPensao) + QStringLiteral(" WHERE") +
                      CondicaoChave();
  try {
    Executar(sql);
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

// Checks by key whether the row exists, then updates or inserts it. Any exception propagates
// before Confirmar is reached.
bool TRescisao::Gravar() {
  CodigoMensagem.clear();
  TEscopoTransacao transacao(*Sessao);
  bool existe = false;
  try {
    existe = !Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO WHERE") + CondicaoChave())
                  ->IsEmpty();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  // Alterar and Incluir either return true or throw, so on this path ok is always true.
  const bool ok = existe ? Alterar() : Incluir();
  transacao.Confirmar();
  return ok;
}

// Deletes the row by key. A key that matches no row still answers true.
bool TRescisao::Excluir() {
  CodigoMensagem.clear();
  try {
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO WHERE") + CondicaoChave());
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}
