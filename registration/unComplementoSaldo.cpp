/*
 * Stores, validates and computes the balance complements of an employment link, one row per
 * complement number and competence month. It also keeps the link's termination total
 * VR_DEPOSITO_CMPLO_SALDO in step with those rows. The constructor loads the rate table into
 * FAliquotas, which CalcularDeposito searches. The link and termination objects load lazily and
 * feed the validations and the option date. Incluir and Alterar compute the deposit through
 * PrepararDeposito before writing, while Excluir and RecalcularDepositos write inside a
 * transaction and then refresh totals. Rule failures leave a message code, and database failures
 * give 0144, which the transactional paths rethrow.
 */
#include "unComplementoSaldo.h"
#include "UnRescisao.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {

using U = TUtilitarios;

// Amount cut to the cent: formed in extended precision, rounded to a double, then truncated.
double T2(long double valor) { return U::Truncar(static_cast<double>(valor), 2); }

// A competence as "yyyymm".
QString AnoMes(int ano, int mes) {
  // The zero padding makes text order equal date order for four-digit years. Example: AnoMes(1994,
  // 6) is "199406", which sorts after "199312".
  return QStringLiteral("%1%2").arg(ano, 4, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
}

QString AnoMes(TDateTime data) { return AnoMes(Datas::Ano(data), Datas::Mes(data)); }

// A date filled in: a positive day number (after 30/12/1899).
bool Preenchida(TDateTime data) { return data > 0; }

// A text of digits read as an integer; -1 when it is not one.
int Inteiro(const QString& texto) {
  const QString t = texto.trimmed();
  // An empty or non-digit text gives -1, which ValidarCompetencia rejects. Because -1 is not 0,
  // ValidarRemuneracao does not treat an empty competence as zero.
  if (t.isEmpty() || !U::SomenteNumeros(t)) return -1;
  return U::TextoParaInteiro(t);
}

// Amounts of this table are written with two decimals and a point, zero included.
QString Valor(double valor) { return U::ValorComPonto(valor); }

const QString Colunas = QStringLiteral(
    "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, "
    "CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA, CMPSAL.VR_REMUNERACAO, "
    "CMPSAL.VR_DEPOSITO ");

// Because this is a LEFT JOIN, a link with no complements yields one row whose CMPSAL columns are
// NULL. CarregarCampos turns those into empty texts.
const QString Origem = QStringLiteral(
    " FROM SFGTBG04_VINCULO_EMPREGATICIO VINC LEFT JOIN SFGTBG07_COMPLEMENTO_SALDO CMPSAL "
    "ON CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO "
    "AND CMPSAL.NU_PIS = VINC.NU_PIS AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA "
    "AND CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");

// The link of a complement row has termination data.
const QString ComRescisao = QStringLiteral(
    "EXISTS (SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO RESC WHERE RESC.NU_TIPO_INSO_EMPRA = CMPSAL.NU_TIPO_INSO_EMPRA "
    "AND RESC.NU_INSCRICAO = CMPSAL.NU_INSCRICAO AND RESC.NU_PIS = CMPSAL.NU_PIS "
    "AND RESC.NU_CATEGORIA = CMPSAL.NU_CATEGORIA AND RESC.DT_ADMISSAO_VINCULO = CMPSAL.DT_ADMISSAO_VINCULO)");

} // namespace

TComplementoSaldo::TComplementoSaldo() {
  TComplementoSaldo::Inicializar();
  // Each instance queries the rate table here, including the row walker that RecalcularDepositos
  // creates.
  CarregarAliquotas();
}

TComplementoSaldo::~TComplementoSaldo() = default;

void TComplementoSaldo::CarregarAliquotas() {
  // Ordered by year and month within the category as well: the last entry that is not later
  // than a competence is then the rate in force in it.
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA "
                     "FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO "
                     "ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA"));
  FAliquotas.clear();
  FAliquotas.reserve(static_cast<size_t>(ds->RecordCount()));
  for (int i = 0; i < ds->RecordCount(); ++i) {
    ds->SetRecNo(i);
    TAliquota a;
    a.Categoria = static_cast<qint8>(ds->Fields(0).AsInteger());
    a.Ano = static_cast<qint16>(ds->Fields(1).AsInteger());
    a.Mes = static_cast<quint8>(ds->Fields(2).AsInteger());
    a.Aliquota = ds->Fields(3).AsFloat();
    FAliquotas.push_back(a);
  }
}

// ====================================================================== related objects

TVinculo& TComplementoSaldo::Vinculo() {
  // The object is built on first access and is loaded with the key held at that moment, only when
  // CarregaAssociados is set. Set the key before the first call. LiberarAssociados drops the
  // object so that the next call loads it again.
  if (!FVinculo) {
    FVinculo = std::make_unique<TVinculo>();
    if (CarregaAssociados) FVinculo->ConsultarPorChave(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
  }
  return *FVinculo;
}

TRescisao& TComplementoSaldo::Rescisao() {
  if (!FRescisao) {
    FRescisao = std::make_unique<TRescisao>();
    if (CarregaAssociados) FRescisao->ConsultarRescisao(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
  }
  return *FRescisao;
}

// ====================================================================== TNegocio

void TComplementoSaldo::Inicializar() {
  CodigoMensagem.clear();
  TipoInscricao = 0;
  Inscricao = 0;
  PIS = 0;
  Categoria = 0;
  DataAdmissao = DataNula;
  Deposito = 0;
  Remuneracao = 0;
  Complemento.clear();
  Mes.clear();
  Ano.clear();
  UltimoCalculo = {};
  SQLSelect = Colunas;
  SQLFrom = Origem;
}

void TComplementoSaldo::LiberarAssociados() {
  FVinculo.reset();
  FRescisao.reset();
}

void TComplementoSaldo::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = static_cast<quint8>(Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
  Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
  PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
  Categoria = static_cast<qint8>(Campo(QStringLiteral("NU_CATEGORIA")).AsInteger());
  DataAdmissao = Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
  const auto texto = [this](const char* coluna) {
    const TCampo c = Campo(QLatin1String(coluna));
    return c.IsNull() ? QString() : c.AsString().trimmed();
  };
  Complemento = texto("NU_COMPLEMENTO");
  Ano = texto("AA_COMPETENCIA");
  Mes = texto("MM_COMPETENCIA");
  // A month stored as 5 reads "5" and is padded to "05", the two digits that AnoMes comparisons
  // expect.
  if (Mes.size() == 1) Mes.prepend(QLatin1Char('0'));
  Remuneracao = Campo(QStringLiteral("VR_REMUNERACAO")).AsFloat();
  Deposito = Campo(QStringLiteral("VR_DEPOSITO")).AsFloat();
}

// ====================================================================== SQL helpers

QString TComplementoSaldo::CondicaoVinculo(const QString& Alias) const {
  // The leading and trailing spaces let the text follow "WHERE" directly and be followed by "AND"
  // or "ORDER BY". With Alias "VINC", every column gets the "VINC." prefix.
  const QString a = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  return QLatin1Char(' ') + a + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(TipoInscricao) +
         QStringLiteral(" AND ") + a + QStringLiteral("NU_INSCRICAO = ") + U::SQLInteiro64(Inscricao) +
         QStringLiteral(" AND ") + a + QStringLiteral("NU_PIS = ") + U::SQLInteiro64(PIS) + QStringLiteral(" AND ") +
         a + QStringLiteral("NU_CATEGORIA = ") + U::SQLInteiro(Categoria) + QStringLiteral(" AND ") + a +
         QStringLiteral("DT_ADMISSAO_VINCULO = ") + U::SQLData(DataAdmissao, true) + QLatin1Char(' ');
}

QString TComplementoSaldo::CondicaoLinha() const {
  // Adds complement number, year and month to the link key to select one row. It relies on the
  // trailing space of CondicaoVinculo.
  return CondicaoVinculo(QString()) + QStringLiteral("AND NU_COMPLEMENTO = ") + U::SQLInteiro(Inteiro(Complemento)) +
         QStringLiteral(" AND AA_COMPETENCIA = ") + U::SQLInteiro(Inteiro(Ano)) +
         QStringLiteral(" AND MM_COMPETENCIA = ") + U::SQLInteiro(Inteiro(Mes)) + QLatin1Char(' ');
}

// ====================================================================== queries

bool TComplementoSaldo::ConsultarComplementos() {
  CodigoMensagem.clear();
  return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE") + CondicaoVinculo(QStringLiteral("VINC")) +
                   QStringLiteral("ORDER BY CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::ConsultarComplemento() {
  CodigoMensagem.clear();
  return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE") + CondicaoVinculo(QStringLiteral("VINC")) +
                   QStringLiteral("AND CMPSAL.NU_COMPLEMENTO = ") + U::SQLInteiro(Inteiro(Complemento)) +
                   QStringLiteral(" ORDER BY CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::ListarComplementosParticipantes() {
  CodigoMensagem.clear();
  // The NOT NULL test drops the empty rows that the LEFT JOIN makes for links without complements.
  return Consultar(SQLSelect + SQLFrom +
                   QStringLiteral("WHERE VINC.IC_ESTADO_MOVIMENTO = 1 AND CMPSAL.NU_COMPLEMENTO IS NOT NULL "
                                  "ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, "
                                  "VINC.NU_CATEGORIA, VINC.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, "
                                  "CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"));
}

bool TComplementoSaldo::PossuiComplemento() {
  return !Sessao
              ->ExecutarConsulta(QStringLiteral("SELECT FIRST 1 1 FROM SFGTBG07_COMPLEMENTO_SALDO WHERE") +
                                 CondicaoVinculo(QString()))
              ->IsEmpty();
}

bool TComplementoSaldo::ExisteCompetencia() {
  return !Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM SFGTBG07_COMPLEMENTO_SALDO WHERE") + CondicaoLinha())
              ->IsEmpty();
}

// ====================================================================== rules

bool TComplementoSaldo::ValidarPermissao() {
  CodigoMensagem.clear();
  // Either a filled dissídio date or a movement of "I3" (after trimming and upper-casing) fails
  // with 0489.
  if (Preenchida(Rescisao().DataDissidio)) return Falhar(QStringLiteral("0489"));
  if (Vinculo().Movimentacao.trimmed().toUpper() == QLatin1String("I3")) return Falhar(QStringLiteral("0489"));
  return true;
}

bool TComplementoSaldo::ValidarCompetencia(bool ValidarZero) {
  CodigoMensagem.clear();
  const QString mes = Mes.trimmed();
  const QString ano = Ano.trimmed();
  // An empty month or year passes without any check. With ValidarZero, both being 0 means no
  // competence and also passes.
  if (mes.isEmpty() || ano.isEmpty()) return true;
  const int m = Inteiro(mes);
  const int a = Inteiro(ano);
  if (ValidarZero && m == 0 && a == 0) return true;
  // A non-digit text, read as -1, fails here. So does a year shorter than four characters, such as
  // "999".
  if (m < 1 || m > 12 || a < 0 || ano.size() < 4) return Falhar(QStringLiteral("0034"));
  if (a < 1967) return Falhar(QStringLiteral("0102"));
  // Year followed by the month in two digits, compared with the months of the link's dates.
  const QString competencia = AnoMes(a, m);
  TVinculo& v = Vinculo();
  // The values are compared as "yyyymm" texts. Example: competence 2001-03 against an option in
  // May 2001 compares "200103" < "200105" and fails with 0395. The movement month bounds the
  // competence from above with 0411. Each check runs only when its date is filled.
  if (Preenchida(v.DataOpcao) && competencia < AnoMes(v.DataOpcao)) return Falhar(QStringLiteral("0395"));
  if (Preenchida(v.DataMovimentacao) && competencia > AnoMes(v.DataMovimentacao)) return Falhar(QStringLiteral("0411"));
  return true;
}

bool TComplementoSaldo::ValidarRemuneracao() {
  CodigoMensagem.clear();
  // When both values are 0 there is no competence, and any positive remuneration fails with 0355.
  // Any other competence, including empty fields read as -1, needs a remuneration other than zero,
  // or it fails with 0356.
  const bool semCompetencia = Inteiro(Mes) == 0 && Inteiro(Ano) == 0;
  if (semCompetencia && Remuneracao > 0) return Falhar(QStringLiteral("0355"));
  if (Remuneracao == 0 && !semCompetencia) return Falhar(QStringLiteral("0356"));
  return true;
}

// ====================================================================== deposit

TComplementoSaldo::TResultadoDeposito TComplementoSaldo::CalcularDeposito(int CategoriaVinculo, TDateTime DataOpcao,
                                                                          int AnoCompetencia, int MesCompetencia,
                                                                          double ValorRemuneracao, TDateTime Edital) {
  TResultadoDeposito r;
  // 1. The competence date.
  const TDateTime competencia = Datas::Codificar(AnoCompetencia, MesCompetencia, 1);
  if (!Preenchida(competencia)) return r;

  // 2. The rate in force: the last entry of the category not later than the competence.
  for (const TAliquota& a : FAliquotas) {
    // FAliquotas is sorted by category, year and month, so each later match overwrites the earlier
    // one and the last entry not after the competence wins. A category with no such entry keeps
    // the default rate.
    if (a.Categoria != CategoriaVinculo) continue;
    const TDateTime inicio = Datas::Codificar(a.Ano, a.Mes, 1);
    if (Preenchida(inicio) && inicio <= competencia) r.Aliquota = a.Aliquota;
  }

  // 3. The deposit in the currency of the time.
  const double base = T2(static_cast<long double>(ValorRemuneracao) * r.Aliquota / 100.0L);
  r.DepositoBase = base;

  // 4. Into today's currency, band by band, each step on the result of the one before.
  const QString mes = AnoMes(AnoCompetencia, MesCompetencia);
  double v = base;
  // Each test looks at the competence alone, so an earlier month also passes every later band.
  // "198501" is divided by 1000, 1000, 1000 and 2750, and "198701" by 1000, 1000 and 2750.
  // "199401" is divided only by 2750, so 5500.00 becomes 2.00. From "199407" on, nothing changes.
  // Each step is cut to the cent before the next one.
  if (mes >= QLatin1String("196701") && mes <= QLatin1String("198602")) v = T2(static_cast<long double>(v) / 1000.0L);
  if (mes <= QLatin1String("198812")) v = T2(static_cast<long double>(v) / 1000.0L);
  if (mes <= QLatin1String("199307")) v = T2(static_cast<long double>(v) / 1000.0L);
  if (mes <= QLatin1String("199406")) v = T2(static_cast<long double>(v) / 2750.0L);
  r.DepositoConvertido = v;

  // 5. and 6. Interest and correction up to the edital, when the due month (the month after
  // the competence, due on the 7th) is not later than the edital month.
  // Without index tables there is no edital to correct up to: the deposit stands as converted.
  if (!Preenchida(Edital)) {
    r.Deposito = v;
    return r;
  }
  const TDateTime vencimento = Datas::IncrementarMeses(competencia, 1);
  const TDateTime dia10 = Datas::Codificar(Datas::Ano(vencimento), Datas::Mes(vencimento), 10);
  const TDateTime mesAposEdital =
      Datas::IncrementarMeses(Datas::Codificar(Datas::Ano(Edital), Datas::Mes(Edital), 1), 1);
  // Compares the 10th of the month after the competence with the first day of the month after the
  // edital, so interest applies when the due month is not after the edital month. Example:
  // competence 2000-01 is due on 2000-02-10. An edital on 2000-01-15 gives 2000-02-01 and no
  // interest; one on 2000-02-20 gives 2000-03-01 and interest.
  if (dia10 <= mesAposEdital) {
    r.ComJuros = true;
    const double fator = IndiceJAM(CategoriaVinculo, competencia, DataOpcao, Edital);
    r.Fator = fator;
    // -1: the factor row is missing (finding 372 recorded) or the option date is before 1967.
    if (fator < 0) return r;
    // A positive factor adds the factor times the base deposit, cut to the cent, to the converted
    // amount. A zero factor leaves the converted amount unchanged.
    if (fator > 0) v = static_cast<double>(static_cast<long double>(v) + T2(static_cast<long double>(fator) * base));
  }
  // 7. The deposit owed.
  r.Deposito = v;
  return r;
}

double TComplementoSaldo::CalcularDeposito() {
  const int ano = Inteiro(Ano);
  const int mes = Inteiro(Mes);
  UltimoCalculo = CalcularDeposito(Categoria, Vinculo().DataOpcao, ano, mes, Remuneracao, DataEdital);
  return UltimoCalculo.Deposito;
}

bool TComplementoSaldo::PrepararDeposito() {
  Deposito = CalcularDeposito();
  // Deposito is already overwritten when a negative result is refused with 0372.
  if (Deposito < 0) return Falhar(QStringLiteral("0372"));
  return true;
}

// ====================================================================== store operations

bool TComplementoSaldo::Incluir() {
  CodigoMensagem.clear();
  try {
    // The deposit is computed before the insert, so a refused calculation writes nothing and keeps
    // its own code. Only EBancoDados becomes 0144; other exceptions pass up.
    if (!PrepararDeposito()) return false;
    Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {TValorSQL::Inteiro(TipoInscricao), TValorSQL::Inteiro64(Inscricao), TValorSQL::Inteiro64(PIS),
              TValorSQL::Inteiro(Categoria), TValorSQL::Data(DataAdmissao, true), TValorSQL::Inteiro(Inteiro(Complemento)),
              TValorSQL::Inteiro(Inteiro(Ano)), TValorSQL::Inteiro(Inteiro(Mes)), TValorSQL::ValorComPonto(Remuneracao),
              TValorSQL::ValorComPonto(Deposito)});
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

void TComplementoSaldo::GravarAlteracao() {
  // There is no exception handling here, so Alterar and RecalcularDepositos decide what a failure
  // means.
  Executar(QStringLiteral("UPDATE SFGTBG07_COMPLEMENTO_SALDO SET VR_REMUNERACAO = ") + Valor(Remuneracao) +
           QStringLiteral(", VR_DEPOSITO = ") + Valor(Deposito) + QStringLiteral(" WHERE") + CondicaoLinha());
}

bool TComplementoSaldo::Alterar() {
  CodigoMensagem.clear();
  try {
    if (!PrepararDeposito()) return false;
    GravarAlteracao();
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TComplementoSaldo::Excluir(bool TodoVinculo, bool Total) {
  CodigoMensagem.clear();
  try {
    // The delete and the optional total refresh share one transaction, and Confirmar is reached
    // only when both succeed. A database error sets 0144 and is rethrown, so this method either
    // answers true or throws.
    TEscopoTransacao transacao(*Sessao);
    Executar(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO WHERE") +
             (TodoVinculo ? CondicaoVinculo(QString()) : CondicaoLinha()));
    if (Total) AtualizarTotal();
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

bool TComplementoSaldo::AtualizarTotal() {
  CodigoMensagem.clear();
  // Only the held link's termination row is updated; without that row, nothing changes. Errors set
  // 0144 and are rethrown.
  try {
    // The sum over no rows is NULL.
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = "
                            "(SELECT SUM(VR_DEPOSITO) FROM SFGTBG07_COMPLEMENTO_SALDO WHERE") +
             CondicaoVinculo(QString()) + QStringLiteral(") WHERE") + CondicaoVinculo(QString()));
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

void TComplementoSaldo::AtualizarTotais(int Tipo, int CategoriaVinculo, TDateTime Admissao, qint64 Pis,
                                        qint64 NumeroInscricao) {
  QString filtro;
  // A negative argument means no filter. The company narrows only when both type and number are
  // given, and category and admission narrow only inside a PIS filter. Example: (1, -1, DataNula,
  // 123, 456) filters by company 1/456 and PIS 123.
  if (Tipo >= 0 && NumeroInscricao >= 0) {
    filtro += QStringLiteral(" AND CMPSAL.NU_TIPO_INSO_EMPRA = ") + U::SQLInteiroComZero(Tipo) +
              QStringLiteral(" AND CMPSAL.NU_INSCRICAO = ") + U::SQLInteiroComZero(NumeroInscricao);
  }
  if (Pis >= 0) {
    filtro += QStringLiteral(" AND CMPSAL.NU_PIS = ") + U::SQLInteiroComZero(Pis);
    if (CategoriaVinculo >= 0) filtro += QStringLiteral(" AND CMPSAL.NU_CATEGORIA = ") + U::SQLInteiroComZero(CategoriaVinculo);
    if (Preenchida(Admissao)) filtro += QStringLiteral(" AND CMPSAL.DT_ADMISSAO_VINCULO = ") + U::SQLData(Admissao, true);
  }
  // ComRescisao keeps only complement groups whose link has termination data. A termination whose
  // link has no complement row gets no update here.
  auto somas = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT CMPSAL.NU_TIPO_INSO_EMPRA, CMPSAL.NU_INSCRICAO, CMPSAL.NU_PIS, CMPSAL.NU_CATEGORIA, "
                     "CMPSAL.DT_ADMISSAO_VINCULO, SUM(CMPSAL.VR_DEPOSITO) AS TOT_DEPOSITO "
                     "FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL WHERE ") +
      ComRescisao + filtro +
      QStringLiteral(" GROUP BY CMPSAL.NU_TIPO_INSO_EMPRA, CMPSAL.NU_INSCRICAO, CMPSAL.NU_PIS, CMPSAL.NU_CATEGORIA, "
                     "CMPSAL.DT_ADMISSAO_VINCULO"));
  for (int i = 0; i < somas->RecordCount(); ++i) {
    somas->SetRecNo(i);
    const TCampo total = somas->FieldByName(QStringLiteral("TOT_DEPOSITO"));
    // A NULL sum is written as NULL. No exception is caught, so errors reach the caller.
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = ") +
             (total.IsNull() ? QStringLiteral("NULL") : Valor(total.AsFloat())) +
             QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ") + U::SQLInteiroComZero(somas->Fields(0).AsInteger()) +
             QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiroComZero(somas->Fields(1).AsInt64()) +
             QStringLiteral(" AND NU_PIS = ") + U::SQLInteiroComZero(somas->Fields(2).AsInt64()) +
             QStringLiteral(" AND NU_CATEGORIA = ") + U::SQLInteiroComZero(somas->Fields(3).AsInteger()) +
             QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::SQLData(somas->Fields(4).AsDateTime(), true));
  }
}

bool TComplementoSaldo::RecalcularDepositos(int Tipo, qint64 Pis, qint64 NumeroInscricao) {
  CodigoMensagem.clear();
  QString filtro;
  if (Tipo >= 0 && NumeroInscricao >= 0)
    filtro += QStringLiteral(" AND CMPSAL.NU_TIPO_INSO_EMPRA = ") + U::SQLInteiroComZero(Tipo) +
              QStringLiteral(" AND CMPSAL.NU_INSCRICAO = ") + U::SQLInteiroComZero(NumeroInscricao);
  if (Pis >= 0) filtro += QStringLiteral(" AND CMPSAL.NU_PIS = ") + U::SQLInteiroComZero(Pis);
  bool semIndice = false;
  try {
    TEscopoTransacao transacao(*Sessao);
    // A separate object walks the rows, so this object's fields stay unchanged. The inner join
    // skips complements without a link, and only links in states 0 and 1 are recalculated.
    TComplementoSaldo linha;
    linha.AtribuirDataSet(Sessao->ExecutarConsulta(
        Colunas +
        QStringLiteral(" FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC "
                       "ON CMPSAL.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND CMPSAL.NU_INSCRICAO = VINC.NU_INSCRICAO "
                       "AND CMPSAL.NU_PIS = VINC.NU_PIS AND CMPSAL.NU_CATEGORIA = VINC.NU_CATEGORIA "
                       "AND CMPSAL.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO "
                       "WHERE VINC.IC_ESTADO_MOVIMENTO IN (0, 1)") +
        filtro +
        QStringLiteral(" ORDER BY CMPSAL.NU_TIPO_INSO_EMPRA, CMPSAL.NU_INSCRICAO, CMPSAL.NU_PIS, CMPSAL.NU_CATEGORIA, "
                       "CMPSAL.DT_ADMISSAO_VINCULO, CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA")));
    if (!linha.DataSet()->IsEmpty()) {
      for (linha.Primeiro(); !linha.Fim(); linha.Proximo()) {
        // A row whose deposit cannot be computed keeps the deposit it has.
        if (!linha.PrepararDeposito()) {
          semIndice = true;
          continue;
        }
        linha.GravarAlteracao();
      }
    }
    // Totals are refreshed inside the same transaction, with category and admission left open.
    AtualizarTotais(Tipo, -1, DataNula, Pis, NumeroInscricao);
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  // The transaction is already confirmed at this point, so rows that could be computed stay
  // rewritten. 0372 reports only that some rows kept their old deposit.
  if (semIndice) return Falhar(QStringLiteral("0372"));
  return true;
}
