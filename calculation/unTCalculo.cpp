/*
 * Computes the four parcels owed on one terminated link's guide and can store them on the link's
 * termination row. LerDados gathers the link's data, and CalcularDados then walks a fixed order of
 * steps: the fine base, due dates, competences, contribution and on-time flags, and then each
 * parcel through Constantes and AplicarFormula. The engine keeps the payment date, index answers,
 * company FPAS/SIMPLES and any read-ahead termination data between links. ConferirMemoria drops
 * all of these whenever the data generation moves. Parcels must run 406, 407, 408 and then 400,
 * because the fine parcel reads the deposit plus JAM the three monthly parcels left in BaseMulta.
 */
#include "unTCalculo.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "UnRescisao.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {

// Amount cut to the cent: the value (formed in extended precision) rounded to a double, then
// truncated.
double T2(long double valor) { return TUtilitarios::Truncar(static_cast<double>(valor), 2); }

// A sum or difference formed in extended precision and kept as a double.
double D(long double valor) { return static_cast<double>(valor); }

TDateTime Data(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// For example, 15 Mar 2017 becomes 1 Mar 2017; the time of day is dropped with the day.
TDateTime PrimeiroDia(TDateTime d) { return Data(Datas::Ano(d), Datas::Mes(d), 1); }

TDateTime Dia7(TDateTime d) { return Data(Datas::Ano(d), Datas::Mes(d), 7); }

bool MesmoMes(TDateTime a, TDateTime b) { return Datas::Ano(a) == Datas::Ano(b) && Datas::Mes(a) == Datas::Mes(b); }

// The switch of the termination rules (due dates without business-day adjustment, the fine
// of the agreement terminations paid late).
TDateTime DataReforma() { return Data(2017, 11, 11); }

// An exact, case-sensitive match; callers pass Movimentacao already trimmed and upper-cased by
// LerDados, so the lists are written in upper case.
bool Em(const QString& codigo, std::initializer_list<const char*> lista) {
  for (const char* c : lista)
    if (codigo == QLatin1String(c)) return true;
  return false;
}

} // namespace

TCalculo::TCalculo() {
  // Every engine reads the calendar as the tables hold it now.
  RecarregarCalendario();
  // The calendar and the generation are taken after the reload, so the first ConferirMemoria
  // compares against the state this engine started from.
  FCalendario = ::Calendario();
  FGeracao = GeracaoDadosCalculo();
  CodigoErro = 0;
}

// Called at the start of LerDados and AnteciparParticipantes. When the generation differs, every
// kept answer is discarded, including termination data read ahead, so a prefetch made before a
// reload is not used after it.
void TCalculo::ConferirMemoria() {
  const quint64 atual = GeracaoDadosCalculo();
  if (atual == FGeracao) return;
  FIndices.Limpar();
  FEmpresas.clear();
  FRescisoes.clear();
  FDataPagamentoLida = false;
  FCalendario = ::Calendario();
  FGeracao = atual;
}

TCalculo::~TCalculo() = default;

TDateTime TCalculo::LerDataPagamento() {
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
  // No open collection gives 0; with several rows, only the first one read is used.
  if (ds->IsEmpty()) return 0;
  ds->First();
  return ds->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
}

double TCalculo::IndiceJAM(int Categoria, TDateTime Competencia, TDateTime DataOpcao, TDateTime Edital) {
  // Passing FIndices lets repeated lookups within one generation be answered from memory.
  return ::IndiceJAM(Categoria, Competencia, DataOpcao, Edital, &FIndices);
}

double TCalculo::IndiceProRata(TDateTime CompetenciaReferencia, TDateTime P, TDateTime Competencia,
                               TDateTime DataOpcao, TDateTime Edital) {
  return ::IndiceProRata(CompetenciaReferencia, P, Competencia, DataOpcao, Edital, &FIndices);
}

// ====================================================================== reading

TDadosCalculo TCalculo::LerDados(TVinculo& Vinculo) {
  // Checked first, so the payment date and company data below are never taken from a stale
  // generation.
  ConferirMemoria();
  if (!FDataPagamentoLida) {
    FDataPagamento = LerDataPagamento();
    FDataPagamentoLida = true;
  }
  TDadosCalculo d;
  d.P = FDataPagamento;
  // The edital follows from the payment date, so it changes only when P does.
  d.E = EditalReferencia(d.P);

  d.T = Vinculo.DataMovimentacao;
  d.AV = Vinculo.TipoAviso;
  d.Movimentacao = Vinculo.Movimentacao.trimmed().toUpper();
  d.Categoria = Vinculo.Categoria;
  d.TipoInscricao = Vinculo.TipoInscricao;
  d.DataOpcao = Vinculo.DataOpcao;
  d.Inscricao = Vinculo.Inscricao;
  d.PIS = Vinculo.PIS;
  d.DataAdmissao = Vinculo.DataAdmissao;

  // A company the link holds already may carry changes of its own; otherwise what was read for
  // the first link of the company serves the others.
  const QPair<int, qint64> chaveEmpresa(Vinculo.TipoInscricao, Vinculo.Inscricao);
  // The shared per-company cache is used only by links that have not loaded their own company and
  // that load associates. A link with its own company object reads it directly and never fills the
  // cache, so its changes do not leak to other links.
  const bool guardada = !Vinculo.PossuiEmpresa() && Vinculo.CarregaAssociados;
  auto it = guardada ? FEmpresas.constFind(chaveEmpresa) : FEmpresas.constEnd();
  if (it != FEmpresas.constEnd()) {
    d.FPAS = it->FPAS;
    d.Simples = it->Simples;
  } else {
    TEmpresa& empresa = Vinculo.Empresa();
    bool numerico = false;
    // A padded " 868 " gives 868; a non-numeric value such as "A1" gives 0, which matches none of
    // the FPAS rules in CalcularDados.
    const int fpas = empresa.FPAS.trimmed().toInt(&numerico);
    d.FPAS = numerico ? fpas : 0;
    d.Simples = empresa.Simples;
    if (guardada) FEmpresas.insert(chaveEmpresa, {d.FPAS, d.Simples});
  }

  // Termination data read ahead serves a link that has not loaded its own.
  auto antecipada = FRescisoes.end();
  // Read-ahead data is searched only if AnteciparParticipantes filled it and the link has not
  // loaded its own termination; otherwise the link's Rescisao() is read.
  if (!FRescisoes.empty() && !Vinculo.PossuiRescisao() && Vinculo.CarregaAssociados)
    antecipada = FRescisoes.find(Chave(Vinculo.TipoInscricao, Vinculo.Inscricao, Vinculo.PIS, Vinculo.Categoria,
                                       Vinculo.DataAdmissao));
  TRescisaoAntecipada r;
  if (antecipada != FRescisoes.end()) {
    r = antecipada->second;
  } else {
    const TRescisao& rescisao = Vinculo.Rescisao();
    r.DataDissidio = rescisao.DataDissidio;
    r.ValorDissidio = rescisao.ValorDissidio;
    // The order fixes the positions: previous remuneration → 406, termination remuneration → 407,
    // notice pay → 408.
    r.Bases = {rescisao.RemuneracaoAnterior, rescisao.RemuneracaoRescisao, rescisao.ValorAvisoPrevio};
    r.SaldoRescisorio = rescisao.SaldoRescisorio;
    r.OrigemSaldo = rescisao.OrigemSaldo.trimmed();
    r.DepositoComplemento = rescisao.DepositoComplementoSaldo;
  }
  d.D = r.DataDissidio;
  d.Bases = r.Bases;
  d.ValorDissidio = r.ValorDissidio;
  d.SaldoRescisorio = r.SaldoRescisorio;
  // Only the value "C" triggers the JAM credit in BaseMultaRescisoria; an empty origin behaves
  // like any other non-"C" value.
  d.OrigemSaldo = r.OrigemSaldo.isEmpty() ? QStringLiteral("N") : r.OrigemSaldo;
  d.DepositoComplemento = r.DepositoComplemento;
  return d;
}

void TCalculo::AnteciparParticipantes() {
  ConferirMemoria();
  // Cleared first, so links no longer in state 1 lose any earlier read-ahead entry.
  FRescisoes.clear();
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT RES.NU_TIPO_INSO_EMPRA, RES.NU_INSCRICAO, RES.NU_PIS, RES.NU_CATEGORIA, RES.DT_ADMISSAO_VINCULO, "
      "RES.DT_DISSIDIO, RES.VR_DISSIDIO, RES.VR_REMUNERACAO_ANTERIOR_RSCSO, RES.VR_REMUNERACAO_RESCISAO, "
      "RES.VR_AVISO_PREVIO, RES.IC_ORIGEM_SALDO_RESCISORIO, RES.VR_SALDO_RESCISORIO, RES.VR_DEPOSITO_CMPLO_SALDO "
      "FROM SFGTBG06_INFORMACAO_RESCISAO RES JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC "
      "ON VINC.NU_TIPO_INSO_EMPRA = RES.NU_TIPO_INSO_EMPRA AND VINC.NU_INSCRICAO = RES.NU_INSCRICAO "
      "AND VINC.NU_PIS = RES.NU_PIS AND VINC.NU_CATEGORIA = RES.NU_CATEGORIA "
      "AND VINC.DT_ADMISSAO_VINCULO = RES.DT_ADMISSAO_VINCULO "
      "WHERE VINC.IC_ESTADO_MOVIMENTO = 1"));
  // Read as the link's own termination data reads them (an empty origin stands for "N").
  for (ds->First(); !ds->IsEmpty() && !ds->Eof(); ds->Next()) {
    auto campo = [&ds](const char* nome) { return ds->FieldByName(QLatin1String(nome)); };
    TRescisaoAntecipada a;
    a.DataDissidio = campo("DT_DISSIDIO").AsDateTime();
    a.ValorDissidio = campo("VR_DISSIDIO").AsFloat();
    a.Bases = {campo("VR_REMUNERACAO_ANTERIOR_RSCSO").AsFloat(), campo("VR_REMUNERACAO_RESCISAO").AsFloat(),
               campo("VR_AVISO_PREVIO").AsFloat()};
    a.SaldoRescisorio = campo("VR_SALDO_RESCISORIO").AsFloat();
    a.OrigemSaldo = campo("IC_ORIGEM_SALDO_RESCISORIO").AsString().trimmed();
    a.DepositoComplemento = campo("VR_DEPOSITO_CMPLO_SALDO").AsFloat();
    // emplace keeps the first row for a key; a later row with the same link key is ignored.
    FRescisoes.emplace(Chave(campo("NU_TIPO_INSO_EMPRA").AsInteger(), campo("NU_INSCRICAO").AsInt64(),
                             campo("NU_PIS").AsInt64(), campo("NU_CATEGORIA").AsInteger(),
                             campo("DT_ADMISSAO_VINCULO").AsDateTime()),
                       a);
  }
}

// ====================================================================== the calculation

bool TCalculo::Calcular(TVinculo* Vinculo) {
  // A null link leaves Parcelas and CodigoErro untouched.
  if (!Vinculo) return false;
  return CalcularDados(LerDados(*Vinculo));
}

bool TCalculo::BaseMultaRescisoria(const TDadosCalculo& d, double& Base) {
  // Reset on every link, so a balance JAM from the previous link never reaches this one's parcels
  // or the stored value.
  FValorJAMSaldo = 0;
  if (d.D > 0) {
    // With an agreement date, the agreement value is the whole base: no balance, no JAM and no
    // complement deposit are added.
    Base = d.ValorDissidio;
    return true;
  }
  Base = d.SaldoRescisorio;
  if (Base > 0 && d.OrigemSaldo == QLatin1String("C")) {
    // The bank's balance earns JAM from the month before its last interest credit up to the
    // edital. Without an account to date the credit from, or without the JAM factor of that
    // month, the balance cannot be brought up to date: the link is not computed (372), rather
    // than have a missing factor (-1) take the balance off the fine base.
    TContaSaldoTrabalhador contas;
    contas.NU_TIPO_INSO_EMPRA = static_cast<quint8>(d.TipoInscricao);
    contas.NU_INSCRICAO = d.Inscricao;
    contas.NU_PIS = d.PIS;
    contas.NU_CATEGORIA = static_cast<quint8>(d.Categoria);
    contas.DT_ADMISSAO_VINCULO = d.DataAdmissao;
    // The failure code "0144" is raised as a database error; any other listing failure only marks
    // this link as not computed.
    if (!contas.ListarPorVinculo({})) {
      if (TUtilitarios::MesmoCodigo(contas.CodigoMensagem, QStringLiteral("0144")))
        throw EBancoDados(QStringLiteral("Falha ao ler as contas FGTS do trabalhador"));
      CodigoErro = ErroIndice;
      return false;
    }
    // The first account, by account number, that has a credit date (an account may lack one).
    TDateTime credito = DataNula;
    for (contas.Primeiro(); !contas.Fim(); contas.Proximo()) {
      if (contas.DT_CREDITO_JUROS > 0) {
        credito = contas.DT_CREDITO_JUROS;
        break;
      }
    }
    if (!(credito > 0)) {
      CodigoErro = ErroIndice;
      return false;
    }
    // Fixed-width "yyyymm" strings compare chronologically. For example, credit 15 Mar 2019 and
    // edital Jun 2019 give "201903" < "201906", so JAM is taken for Feb 2019. A credit in the
    // edital month or later adds no JAM.
    const QString mesCredito = Datas::Formatar(QStringLiteral("yyyymm"), credito);
    const QString mesEdital = Datas::Formatar(QStringLiteral("yyyymm"), d.E);
    if (mesCredito < mesEdital) {
      const TDateTime m = Datas::IncrementarMeses(PrimeiroDia(credito), -1);
      const double J = IndiceJAM(d.Categoria, m, d.DataOpcao, d.E);
      if (J < 0) {
        CodigoErro = ErroIndice;
        return false;
      }
      // For example, with a balance of 1000.00 and J = 0.0123456, the JAM is 12.3456 truncated to
      // 12.34, so the base becomes 1012.34.
      FValorJAMSaldo = T2(static_cast<long double>(Base) * J);
      Base = D(static_cast<long double>(Base) + FValorJAMSaldo);
    }
  }
  Base = D(static_cast<long double>(Base) + d.DepositoComplemento);
  return true;
}

// Before the reform date, T+Dias is moved to a business day in the direction Posterior gives. From
// the reform on, the deadline is T+10 with no adjustment, and Posterior and Dias are ignored.
TDateTime TCalculo::Prazo(const TDadosCalculo& d, bool Posterior, int Dias) const {
  if (d.T < DataReforma()) return FCalendario->AjustarDiaUtil(Posterior, d.T + Dias);
  return d.T + 10;
}

void TCalculo::CalcularVencimentos(const TDadosCalculo& d) {
  const TDiaUtil& cal = *FCalendario;
  const TDateTime R = DataReforma();
  TParcela& p406 = Parcelas[Parcela406];
  TParcela& p407 = Parcelas[Parcela407];
  TParcela& p408 = Parcelas[Parcela408];
  TParcela& p400 = Parcelas[Parcela400];

  // Only an agreement dated after the termination moves the dates; an earlier or missing agreement
  // falls to the notice rules.
  if (d.D > d.T) {
    // Owed by a collective agreement after the termination: everything on the 7th of the
    // month after the agreement.
    const TDateTime v = cal.AjustarDiaUtil(false, Dia7(Datas::IncrementarMeses(PrimeiroDia(d.D), 1)));
    for (TParcela& p : Parcelas) p.DataDevida = v;
  } else if (d.AV == 0 || d.AV == 1) {
    // A termination on or after the 7th gives 406 the 7th of that same month, moved back to a
    // business day; for example, 20 Mar gives 7 Mar or the business day before it.
    if (Datas::Dia(d.T) >= 7) {
      p406.DataDevida = cal.AjustarDiaUtil(false, Dia7(d.T));
    } else {
      TDateTime X = Prazo(d, true, 1);
      // A deadline that passes the 7th is recomputed with the earlier-business-day direction.
      if (Datas::Dia(X) > 7) X = Prazo(d, false, 1);
      p406.DataDevida = X;
    }
    TDateTime Y = Prazo(d, true, 1);
    p408.DataDevida = Y;
    p400.DataDevida = Y;
    // Only 407 is pulled back, and only from the reform on. For example, T = 30 Jan 2018 gives Y =
    // 9 Feb, which is past the 7th and in another month, so 407 becomes 7 Feb while 408 and 400
    // keep 9 Feb.
    if (Datas::Dia(Y) > 7 && d.T >= R && Datas::Mes(Y) != Datas::Mes(d.T)) Y = Dia7(Y);
    p407.DataDevida = Y;
  } else if (d.AV == 2 || d.AV == 3) {
    p406.DataDevida = cal.AjustarDiaUtil(false, Dia7(d.T));
    // With notice kinds 2 and 3, the fine keeps T+10, and 407 and 408 share the pulled-back date
    // when it crosses into the next month.
    TDateTime Y = d.T < R ? cal.AjustarDiaUtil(false, d.T + 10) : d.T + 10;
    p400.DataDevida = Y;
    if (Datas::Dia(Y) > 7 && Datas::Mes(Y) != Datas::Mes(d.T))
      Y = d.T < R ? cal.AjustarDiaUtil(false, Dia7(Y)) : Dia7(Y);
    p407.DataDevida = Y;
    p408.DataDevida = Y;
  }
  // Any other notice kind leaves the due dates as the engine holds them.
}

bool TCalculo::CalcularDados(const TDadosCalculo& d) {
  // Step 1: the fine base.
  double baseMulta = 0;
  if (!BaseMultaRescisoria(d, baseMulta)) {
    // A base failure marks all four parcels failed, including ones left from an earlier link.
    for (TParcela& p : Parcelas) p.Calculada = false;
    return false;
  }
  // Relies on Parcela406..Parcela408 being 0..2, the same positions as Bases.
  for (int i = Parcela406; i <= Parcela408; ++i) Parcelas[i].ValorBase = d.Bases[i];
  Parcelas[Parcela400].ValorBase = baseMulta;
  // CalcularParcela reads this BaseMulta as the balance part of the fine, before adding the
  // monthly parcels' deposit plus JAM.
  Parcelas[Parcela400].BaseMulta = baseMulta;

  // Step 2: due dates.
  CalcularVencimentos(d);

  // Step 3: competences.
  const TDateTime X = d.D > 0 ? d.D : d.T;
  Parcelas[Parcela406].Competencia = Datas::IncrementarMeses(PrimeiroDia(X), -1);
  for (int i = Parcela407; i <= Parcela400; ++i) Parcelas[i].Competencia = PrimeiroDia(X);

  // Step 4: the social contribution.
  for (TParcela& p : Parcelas) p.IndicadorContribuicao = 'S';
  auto semContribuicao = [this](int de, int ate) {
    for (int i = de; i <= ate; ++i) Parcelas[i].IndicadorContribuicao = 'N';
  };
  // FPAS 868, category 6 or SIMPLES 5/6 remove the contribution from all four parcels.
  if (d.FPAS == 868 || d.Categoria == 6 || d.Simples == 5 || d.Simples == 6) semContribuicao(Parcela406, Parcela400);
  const TDateTime inicioContribuicao = Data(2002, 1, 1);
  const TDateTime fimContribuicao = Data(2007, 1, 1);
  // Monthly parcels carry the contribution only for competences from Jan 2002 up to Dec 2006.
  for (int i = Parcela406; i <= Parcela408; ++i)
    if (Parcelas[i].Competencia < inicioContribuicao || Parcelas[i].Competencia >= fimContribuicao)
      Parcelas[i].IndicadorContribuicao = 'N';
  if (d.FPAS == 604) {
    if ((d.TipoInscricao == 2 && (d.Simples == 1 || d.Simples == 2)) ||
        (d.TipoInscricao == 1 && d.Simples != 1 && d.Simples != 3))
      semContribuicao(Parcela406, Parcela408);
  } else if (d.Simples == 2) {
    semContribuicao(Parcela406, Parcela408);
  }
  // The fine carries the contribution only for movement I1 terminated from 2002 on; the I5/I6 rule
  // then clears everything.
  if (!(d.Movimentacao == QLatin1String("I1") && d.T >= inicioContribuicao))
    Parcelas[Parcela400].IndicadorContribuicao = 'N';
  if (Em(d.Movimentacao, {"I5", "I6"})) semContribuicao(Parcela406, Parcela400);

  // Steps 5 and 6: on time, and the regular due date of the competence.
  for (TParcela& p : Parcelas) {
    // A payment date equal to the due date still counts as on time.
    p.IndicadorEmDia = d.P > p.DataDevida ? 'N' : 'S';
    p.VencimentoNormal = FCalendario->VencimentoCompetencia(p.Competencia);
  }

  // Step 7: the parcels in order; the first that fails stops the calculation.
  for (int i = Parcela406; i <= Parcela400; ++i) {
    TParcela resultado = CalcularParcela(i, Parcelas[i], d);
    // A parcel with a zero base is still stored, but with the null due date; 400 is judged on the
    // fine base after its calculation.
    const bool semValor = i == Parcela400 ? !(resultado.BaseMulta > 0) : !(d.Bases[i] > 0);
    if (semValor) resultado.DataDevida = DataNula;
    // The result replaces the input here, so the fine parcel later reads the monthly parcels'
    // final BaseMulta.
    Parcelas[i] = resultado;
    // The first failure stops the loop, leaving later parcels as the previous link left them.
    if (!resultado.Calculada) return false;
  }
  return Parcelas[Parcela400].Calculada;
}

TParcela TCalculo::CalcularParcela(int Posicao, const TParcela& Entrada, const TDadosCalculo& d) {
  CodigoErro = 0;
  // A fresh record, so the result's Competencia, flags and VencimentoNormal read as zero, and
  // BaseMulta starts at 0.
  TParcela r;
  r.DataDevida = Entrada.DataDevida;
  r.ValorBase = Entrada.ValorBase;
  r.ValorJAMSaldo = FValorJAMSaldo;
  r.Calculada = true;

  const TDateTime vencimento = Entrada.DataDevida;
  const TDateTime competencia = Entrada.Competencia;
  // Due in the competence's own month up to the 10th: the factors of the month before.
  const bool noMesDaCompetencia = MesmoMes(vencimento, competencia) && Datas::Dia(vencimento) <= 10;
  TDateTime referencia = competencia;
  if (Posicao != Parcela406 && noMesDaCompetencia) referencia = Datas::IncrementarMeses(competencia, -1);

  double I = 0;
  double J = 0;
  // On-time parcels keep I = J = 0; only the late formulas use the factors.
  if (Entrada.IndicadorEmDia == 'N') {
    // Late-payment factor.
    if (Posicao == Parcela400) {
      I = IndiceGuia(d.E, vencimento, d.P, FCalendario.get(), &FIndices).IndiceMulta;
    } else if (vencimento >= Entrada.VencimentoNormal) {
      I = IndiceProRata(referencia, d.P, competencia, d.DataOpcao, d.E);
    } else {
      const TIndiceGuia guia = IndiceGuia(d.E, vencimento, d.P, FCalendario.get(), &FIndices);
      // A missing guide row fails the parcel with error code 0, unlike a factor that is not
      // positive.
      if (!guia.Encontrado) {
        r.Calculada = false;
        return r;
      }
      I = guia.Indice;
    }
    if (!(I > 0)) {
      CodigoErro = ErroIndice;
      r.Calculada = false;
      return r;
    }
    // JAM factor.
    const TDateTime edital2 = Datas::IncrementarMeses(d.E, -2);
    if (Posicao != Parcela406 && noMesDaCompetencia) {
      if (edital2 >= Datas::IncrementarMeses(competencia, -1)) J = IndiceJAM(d.Categoria, referencia, d.DataOpcao, d.E);
    } else if (edital2 >= competencia) {
      J = IndiceJAM(d.Categoria, referencia, d.DataOpcao, d.E);
    }
    if (J < 0) {
      // The lookup has registered the missing row (372, file 3).
      r.Calculada = false;
      return r;
    }
  }

  // Reduced rates apply to category 7, and to category 4 for competences up to 1 Jan 2003.
  const bool reduzida = d.Categoria == 7 || (d.Categoria == 4 && competencia <= Data(2003, 1, 1));
  const TConstantesParcela c =
      Constantes(Posicao, Entrada.IndicadorContribuicao, Entrada.IndicadorEmDia, reduzida, d.Movimentacao, d.T);
  // A case that does not apply leaves every amount 0; the sign check still runs.
  if (c.Aplica) {
    if (Posicao == Parcela400) {
      // The fine applies to the balance plus the deposits and JAM of the three monthly parcels.
      const double base = D(static_cast<long double>(Entrada.BaseMulta) + Parcelas[Parcela406].BaseMulta +
                            Parcelas[Parcela407].BaseMulta + Parcelas[Parcela408].BaseMulta);
      r.BaseMulta = base;
      r.ValorBase = base;
    }
    AplicarFormula(Posicao, c, Entrada.IndicadorContribuicao, Entrada.IndicadorEmDia, I, J, r);
  }
  // May turn a computed parcel into a failed one with code 475.
  ValidarParcela(r);
  return r;
}

TConstantesParcela TCalculo::Constantes(int Posicao, char Contribuicao, char EmDia, bool TaxaReduzida,
                                        const QString& Movimentacao, TDateTime T) {
  TConstantesParcela c;
  const bool contribuicao = Contribuicao == 'S';
  const bool emDia = EmDia == 'S';
  // Monthly parcels always apply; only the rates change. For example, contribution due but late,
  // at normal rates, gives n = 17, m = 1.0625, r = 0.08 and q = 0.085.
  if (Posicao != Parcela400) {
    c.Aplica = true;
    if (contribuicao && emDia) {
      c.r = TaxaReduzida ? 0.02 : 0.08;
      c.q = TaxaReduzida ? 0.025 : 0.085;
    } else if (contribuicao) {
      c.n = TaxaReduzida ? 5 : 17;
      c.Dividir = true;
      c.m = TaxaReduzida ? 0.3125 : 1.0625;
      c.r = TaxaReduzida ? 0.02 : 0.08;
      c.q = TaxaReduzida ? 0.025 : 0.085;
    } else if (emDia) {
      c.r = TaxaReduzida ? 0.02 : 0.08;
    } else {
      c.m = TaxaReduzida ? 0.25 : 0;
      c.r = TaxaReduzida ? 0.02 : 0.08;
    }
    return c;
  }
  // The termination fine.
  if (contribuicao && emDia) {
    c.Aplica = true;
    c.r = 0.4;
    c.q = 0.5;
  } else if (contribuicao) {
    c.Aplica = true;
    c.n = 5;
    c.Dividir = false;
    c.m = 0;
    c.r = 0.4;
    c.q = 0.1;
  } else if (emDia) {
    if (Em(Movimentacao, {"I2", "I5", "I6"})) {
      c.Aplica = true;
      c.r = 0.2;
    } else if (Em(Movimentacao, {"I4", "L", "I1"})) {
      c.Aplica = true;
      c.r = 0.4;
    }
  } else {
    if (Movimentacao == QLatin1String("I2")) {
      c.Aplica = true;
      c.m = 0.4;
      c.r = 0.2;
    } else if (Em(Movimentacao, {"I4", "L", "I1"})) {
      c.Aplica = true;
      c.m = 0.8;
      c.r = 0.4;
    } else if (Em(Movimentacao, {"I5", "I6"}) && T >= DataReforma()) {
      c.Aplica = true;
      c.m = 0.4;
      c.r = 0.2;
    }
  }
  return c;
}

void TCalculo::AplicarFormula(int Posicao, const TConstantesParcela& c, char Contribuicao, char EmDia, double I,
                              double J, TParcela& p) {
  const long double B = p.ValorBase;
  // The guide factors are stated for an 8 % deposit and for a 40 % fine with its 10 %
  // contribution; m scales them to the rate of the case.
  auto totalAtraso = [&]() { return c.m == 0 ? T2(B * I) : T2(B * I * c.m); };
  // For example, B = 1000 on time with the contribution gives a total of 85.00, a deposit of 80.00
  // and a contribution of 5.00.
  if (Contribuicao == 'S' && EmDia == 'S') {
    const double total = T2(B * c.q);
    p.ValorDeposito = T2(B * c.r);
    p.ValorContribuicao = D(static_cast<long double>(total) - p.ValorDeposito);
  } else if (Contribuicao == 'S') {
    const double total = totalAtraso();
    p.ValorDeposito = T2(B * c.r);
    p.ValorContribuicao = c.Dividir ? D(static_cast<long double>(T2(B * c.q)) - p.ValorDeposito) : T2(B * c.q);
    p.ValorJAM = T2(static_cast<long double>(p.ValorDeposito) * J);
    const double resto = D(static_cast<long double>(total) -
                           (static_cast<long double>(p.ValorDeposito) + p.ValorJAM + p.ValorContribuicao));
    p.ValorMultaContribuicao = T2((static_cast<long double>(resto) + p.ValorJAM) / c.n);
    p.ValorMulta = D(static_cast<long double>(resto) - p.ValorMultaContribuicao);
  } else if (EmDia == 'S') {
    p.ValorDeposito = T2(B * c.r);
  } else {
    // For example, B = 1000, I = 1.5 with m = 0, and J = 0.1: the total is 1500.00, the deposit
    // 80.00 and the JAM 8.00, so the fine is 1412.00.
    const double total = totalAtraso();
    p.ValorDeposito = T2(B * c.r);
    p.ValorJAM = T2(static_cast<long double>(p.ValorDeposito) * J);
    p.ValorMulta = D(static_cast<long double>(total) - (static_cast<long double>(p.ValorDeposito) + p.ValorJAM));
  }
  // Accumulates into the result record's BaseMulta, which starts at 0, so the value is exactly
  // deposit plus JAM.
  if (Posicao != Parcela400)
    p.BaseMulta = D(static_cast<long double>(p.BaseMulta) + p.ValorDeposito + p.ValorJAM);
}

bool TCalculo::ValidarParcela(TParcela& p) {
  // A parcel that has already failed keeps its existing error code.
  if (!p.Calculada) return false;
  if (p.ValorDeposito >= 0 && p.ValorJAM >= 0 && p.ValorContribuicao >= 0 && p.ValorMultaContribuicao >= 0 &&
      p.ValorMulta >= 0 && p.ValorBase >= 0 && p.BaseMulta >= 0)
    return true;
  p.Calculada = false;
  CodigoErro = ErroNegativo;
  return false;
}

// Adds the five amounts of all four parcels as they stand, whether computed or not.
double TCalculo::ValorTotal() const {
  long double soma = 0;
  for (const TParcela& p : Parcelas) {
    soma += p.ValorJAM;
    soma += p.ValorDeposito;
    soma += p.ValorMulta;
    soma += p.ValorMultaContribuicao;
    soma += p.ValorContribuicao;
  }
  return static_cast<double>(soma);
}

// ====================================================================== storing

double TCalculo::CalcularEGravar(TVinculo* Vinculo) {
  if (!Vinculo) return -1;
  const TDadosCalculo d = LerDados(*Vinculo);
  if (!CalcularDados(d)) return -1;
  for (const TParcela& p : Parcelas)
    if (!p.Calculada) return -1;
  const double total = ValorTotal();

  // Both tables are indexed by parcel position, and each inner row follows the order of the
  // parcel[5] array below; the two orders must stay in step.
  static const std::array<const char*, 4> sufixoData{"DT_DEVIDA_ANTERIOR_RESCISAO", "DT_DEVIDA_RESCISAO",
                                                     "DT_DEVIDA_AVISO_PREVIO", "DT_DEVIDA_MULTA_RESCISORIA"};
  static const std::array<std::array<const char*, 5>, 4> colunas{{
      {"VR_DEPOSITO_ANTERIOR_RESCISAO", "VR_JAM_ANTERIOR_RESCISAO", "VR_MULTA_ANTERIOR_RESCISAO",
       "VR_CNTRO_ANTERIOR_RESCISAO", "VR_MULTA_CNTRO_ANTERIOR_RSCSO"},
      {"VR_DEPOSITO_RESCISAO", "VR_JAM_RESCISAO", "VR_MULTA_RESCISAO", "VR_CNTRO_RESCISAO",
       "VR_MULTA_CNTRO_RESCISAO"},
      {"VR_DEPOSITO_AVISO_PREVIO", "VR_JAM_AVISO_PREVIO", "VR_MULTA_AVISO_PREVIO", "VR_CNTRO_AVISO_PREVIO",
       "VR_MULTA_CNTRO_AVISO_PREVIO"},
      {"VR_DEPOSITO_MULTA_RESCISORIA", "VR_JAM_MULTA_RESCISORIA", "VR_MULTA_MULTA_RESCISORIA",
       "VR_CNTRO_MULTA_RESCISORIA", "VR_MULTA_CNTRO_MULTA_RESCISORIA"},
  }};

  // One text for every link, prepared once: the values are bound.
  static const QString sql = [] {
    QString t = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_JAM_SALDO_RESCISORIO = ?");
    for (int i = Parcela406; i <= Parcela400; ++i) {
      t += QStringLiteral(", ") + QLatin1String(sufixoData[i]) + QStringLiteral(" = ?");
      for (int k = 0; k < 5; ++k) t += QStringLiteral(", ") + QLatin1String(colunas[i][k]) + QStringLiteral(" = ?");
    }
    return t + QStringLiteral(" WHERE ") + TNegocio::CondicaoChaveVinculo();
  }();
  // A positive agreement value stores 0 as the balance JAM.
  TValoresSQL valores{TValorSQL::ValorComPonto(d.ValorDissidio > 0 ? 0.0 : FValorJAMSaldo)};
  for (int i = Parcela406; i <= Parcela400; ++i) {
    const TParcela& p = Parcelas[i];
    const double parcela[5] = {p.ValorDeposito, p.ValorJAM, p.ValorMulta, p.ValorContribuicao,
                               p.ValorMultaContribuicao};
    valores.push_back(TValorSQL::Data(p.DataDevida, true));
    for (int k = 0; k < 5; ++k) valores.push_back(TValorSQL::ValorComPonto(parcela[k]));
  }
  // The key values come last, matching the WHERE condition that closes the text.
  for (TValorSQL& v : TNegocio::ValoresChaveVinculo(Vinculo->TipoInscricao, Vinculo->Inscricao, Vinculo->PIS,
                                                     Vinculo->Categoria, Vinculo->DataAdmissao))
    valores.push_back(v);
  Sessao->ExecutarComando(sql, valores);

  // The termination data as stored now: a link that has not loaded it yet reads it on first
  // access; one that has reads it again.
  const bool lidaAoCriar = !Vinculo->PossuiRescisao() && Vinculo->CarregaAssociados;
  TRescisao& rescisao = Vinculo->Rescisao();
  // A link that has already loaded its termination is re-read here, so it sees the amounts just
  // written.
  if (!lidaAoCriar)
    rescisao.ConsultarRescisao(Vinculo->TipoInscricao, Vinculo->Categoria, Vinculo->DataAdmissao, Vinculo->PIS,
                               Vinculo->Inscricao);
  return total;
}
