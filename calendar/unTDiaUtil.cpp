#include "unTDiaUtil.h"
#include "unInconsistencia.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "unMemoriaReferencia.h"
#include <algorithm>
#include <atomic>
#include <mutex>

// ---------------------------------------------------------------- TDiaUtil

TDiaUtil::TDiaUtil(bool Carregar) {
  Inicializar();
  if (!Carregar) return;
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  AtribuirDataSet(Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL ")));
  const TConjuntoDados& ds = *DataSet();
  const int coluna = ds.IndiceColuna(QStringLiteral("DATA"));
  FDias.reserve(static_cast<size_t>(ds.RecordCount()));
  for (int i = 0; i < ds.RecordCount(); ++i) {
    const TValor& v = ds.Valor(i, coluna);
    if (v.EhNulo()) continue;
    FDias.push_back(static_cast<qint64>(Datas::SomenteData(v.real)));
  }
  std::sort(FDias.begin(), FDias.end());
  FDias.erase(std::unique(FDias.begin(), FDias.end()), FDias.end());
  if (!ds.IsEmpty()) DataSet()->First();
}

bool TDiaUtil::EhDiaUtil(TDateTime Data) const {
  if (!(Data > DataNula)) return false;
  return std::binary_search(FDias.begin(), FDias.end(), static_cast<qint64>(Datas::SomenteData(Data)));
}

TDateTime TDiaUtil::DiaUtilAnterior(TDateTime Data) const {
  const TDateTime dia = Datas::SomenteData(Data);
  for (int i = 0; i <= 7; ++i)
    if (EhDiaUtil(dia - i)) return dia - i;
  return DataNula;
}

TDateTime TDiaUtil::DiaUtilPosterior(TDateTime Data) const {
  const TDateTime dia = Datas::SomenteData(Data);
  for (int i = 0; i <= 7; ++i)
    if (EhDiaUtil(dia + i)) return dia + i;
  return DataNula;
}

TDateTime TDiaUtil::AjustarDiaUtil(bool Posterior, TDateTime Data) const {
  const TDateTime r = Posterior ? DiaUtilPosterior(Data) : DiaUtilAnterior(Data);
  return r != DataNula ? r : Data;
}

TDateTime TDiaUtil::VencimentoCompetencia(TDateTime Competencia) const {
  int ano, mes, dia;
  if (!Datas::Decodificar(Datas::IncrementarMeses(Competencia, 1), ano, mes, dia)) return Competencia;
  return AjustarDiaUtil(false, Datas::Codificar(ano, mes, 7));
}

// ---------------------------------------------------------------- the shared calendar

namespace {

struct TSlotCalendario {
  std::mutex trava;
  std::shared_ptr<const TDiaUtil> calendario;
  // The database it was read from: another session (another folder, a restored file opened
  // anew) reads its own calendar.
  const TIbxUtils* sessao = nullptr;
  QString banco;
};

TSlotCalendario& Slot() {
  static TSlotCalendario slot;
  return slot;
}

std::atomic<quint64>& Geracao() {
  static std::atomic<quint64> geracao{1};
  return geracao;
}

std::function<void(int)>& RecargaArvore() {
  static std::function<void(int)> recarga;
  return recarga;
}

} // namespace

std::shared_ptr<const TDiaUtil> Calendario() {
  TSlotCalendario& s = Slot();
  std::lock_guard<std::mutex> trava(s.trava);
  if (!s.calendario || s.sessao != ::Sessao || (::Sessao && s.banco != ::Sessao->NomeBanco)) {
    // Loaded before the slot changes: a failed read keeps nothing half-built.
    auto novo = std::make_shared<const TDiaUtil>(true);
    s.calendario = std::move(novo);
    s.sessao = ::Sessao;
    s.banco = ::Sessao ? ::Sessao->NomeBanco : QString();
  }
  return s.calendario;
}

quint64 GeracaoDadosCalculo() { return Geracao().load(); }

void DadosCalculoAlterados() { ++Geracao(); }

void RecarregarCalendario() {
  DadosCalculoAlterados();
  TSlotCalendario& s = Slot();
  std::shared_ptr<const TDiaUtil> antigo;
  {
    std::lock_guard<std::mutex> trava(s.trava);
    antigo = std::move(s.calendario);
    s.sessao = nullptr;
    s.banco.clear();
  }
  // The old calendar goes here, outside the lock, unless an engine still holds it.
}

// ---------------------------------------------------------------- date rules

TDateTime AjustarDiaUtil(bool Posterior, TDateTime Data) { return Calendario()->AjustarDiaUtil(Posterior, Data); }

TDateTime VencimentoCompetencia(TDateTime Competencia) { return Calendario()->VencimentoCompetencia(Competencia); }

TDateTime EditalReferencia(TDateTime P) {
  int ano, mes, dia;
  if (!Datas::Decodificar(P, ano, mes, dia)) return P;
  const TDateTime primeiro = Datas::Codificar(ano, mes, 1);
  return dia >= 10 ? primeiro : Datas::IncrementarMeses(primeiro, -1);
}

// ---------------------------------------------------------------- process-wide dates

void CarregarDataEdital() {
  DataEdital = DataNula;
  RecarregarCalendario();
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA "
                     "ORDER BY DT_EDITAL_PRORATA"));
  if (!ds->IsEmpty()) {
    ds->First();
    DataEdital = ds->FieldByName(QStringLiteral("DATA_EDITAL")).AsDateTime();
  }
}

void CarregarDataPagamento() {
  DadosCalculoAlterados();
  DataPagamento = DataNula;
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
  if (!ds->IsEmpty()) {
    ds->First();
    DataPagamento = ds->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
  }
}

void DefinirRecargaArvore(std::function<void(int)> recarga) { RecargaArvore() = std::move(recarga); }

void RecarregarMovimento(int Opcao) {
  CarregarDataPagamento();
  if (RecargaArvore()) RecargaArvore()(Opcao);
}

void LimparInconsistenciasArquivo(int NuArquivo) {
  TInconsistencia inconsistencia;
  inconsistencia.NumeroArquivo = NuArquivo;
  inconsistencia.Limpar(); // the registry's delete swallows its errors
}

// ---------------------------------------------------------------- index lookups

namespace {

// 1967 to 1970 by year; from 1971 on split at 23/09/1971 by the date given; none before 1967.
enum class TGrupoOpcao { Nenhum, Ano67, Ano68, Ano69, Ano70, Ate0971, Maior0971 };

TDateTime Data230971() { return Datas::Codificar(1971, 9, 23); }

TGrupoOpcao GrupoOpcao(TDateTime DataOpcao, TDateTime DataCorte) {
  if (!(DataOpcao > DataNula)) return TGrupoOpcao::Nenhum;
  switch (const int ano = Datas::Ano(DataOpcao); ano) {
  case 1967: return TGrupoOpcao::Ano67;
  case 1968: return TGrupoOpcao::Ano68;
  case 1969: return TGrupoOpcao::Ano69;
  case 1970: return TGrupoOpcao::Ano70;
  default:
    if (ano < 1967) return TGrupoOpcao::Nenhum;
    return DataCorte < Data230971() ? TGrupoOpcao::Ate0971 : TGrupoOpcao::Maior0971;
  }
}

QString ColunaJAM(TGrupoOpcao g) {
  switch (g) {
  case TGrupoOpcao::Ano67: return QStringLiteral("IN_JAM_OPCAO_67");
  case TGrupoOpcao::Ano68: return QStringLiteral("IN_JAM_OPCAO_68");
  case TGrupoOpcao::Ano69: return QStringLiteral("IN_JAM_OPCAO_69");
  case TGrupoOpcao::Ano70: return QStringLiteral("IN_JAM_OPCAO_70");
  case TGrupoOpcao::Ate0971: return QStringLiteral("IN_JAM_OPCAO_ATE_0971");
  case TGrupoOpcao::Maior0971: return QStringLiteral("IN_JAM_OPCAO_MAIOR_0971");
  case TGrupoOpcao::Nenhum: break;
  }
  return QString();
}

QString ColunaSimplificado(TGrupoOpcao g, int variante) {
  const QString n = QString::number(variante);
  switch (g) {
  case TGrupoOpcao::Ano67: return QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_67").arg(n);
  case TGrupoOpcao::Ano68: return QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_68").arg(n);
  case TGrupoOpcao::Ano69: return QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_69").arg(n);
  case TGrupoOpcao::Ano70: return QStringLiteral("IN_SIMPLIFICADO_%1_OPCAO_70").arg(n);
  case TGrupoOpcao::Ate0971: return QStringLiteral("IN_SMPLO_%1_OPCAO_ATE_0971").arg(n);
  case TGrupoOpcao::Maior0971: return QStringLiteral("IN_SMPLO_%1_OPCAO_MAIOR_0971").arg(n);
  case TGrupoOpcao::Nenhum: break;
  }
  return QString();
}

// A lookup key date: a date that is not positive can match no row, and is written as NULL
// (an empty quoted text would be a conversion error of the DATE column, not "no row").
QString DataChave(TDateTime d) { return d > 0 ? TUtilitarios::SQLData(d, true) : QStringLiteral("NULL"); }

// A factor as stored; NULL reads as 0.
double Fator(const TConjuntoDados& ds, const QString& coluna) { return ds.FieldByName(coluna).AsFloat(); }

// The finding 372 under file number 3, with no other field set; a failure to store it is
// swallowed, as the registry does.
void RegistrarIndiceAusente() {
  TInconsistencia inconsistencia;
  inconsistencia.NumeroMensagem = 372;
  inconsistencia.NumeroArquivo = TInconsistencia::ArquivoFechamento;
  inconsistencia.Registrar();
}

std::unique_ptr<TConjuntoDados> Consultar(const QString& sql) {
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  // Index tables: a job that keeps reference answers (unMemoriaReferencia.h) reads each once.
  auto ds = ConsultarReferencia(*Sessao, sql, {});
  if (!ds->IsEmpty()) ds->First();
  return ds;
}

// The answer from the memory when there is one, otherwise read now and held by dono.
const TConjuntoDados& Responder(const QString& sql, TMemoriaIndices* memoria, std::unique_ptr<TConjuntoDados>& dono) {
  if (memoria) return memoria->Consultar(sql);
  dono = Consultar(sql);
  return *dono;
}

} // namespace

const TConjuntoDados& TMemoriaIndices::Consultar(const QString& sql) {
  auto it = FRespostas.constFind(sql);
  if (it != FRespostas.constEnd()) return **it;
  std::shared_ptr<const TConjuntoDados> resposta = ::Consultar(sql);
  return **FRespostas.insert(sql, std::move(resposta));
}

double IndiceJAM(int Categoria, TDateTime Competencia, TDateTime DataOpcao, TDateTime Edital,
                 TMemoriaIndices* Memoria) {
  std::unique_ptr<TConjuntoDados> dono;
  const TConjuntoDados& ds = Responder(QStringLiteral("SELECT IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, "
                                     "IN_JAM_OPCAO_ATE_0971, IN_JAM_OPCAO_MAIOR_0971 "
                                     "FROM SFGTBT17_INDICE_SIMPLIFICADO "
                                     "WHERE DT_EDITAL_SIMPLIFICADO = ") +
                      DataChave(Edital) + QStringLiteral(" AND DT_COMPETENCIA_SIMPLIFICADO = ") +
                      DataChave(Competencia),
      Memoria, dono);
  if (ds.IsEmpty()) {
    RegistrarIndiceAusente();
    return -1;
  }
  if (Categoria == 2) return Fator(ds, QStringLiteral("IN_JAM_OPCAO_MAIOR_0971"));
  const TGrupoOpcao grupo = GrupoOpcao(DataOpcao, DataOpcao);
  if (grupo == TGrupoOpcao::Nenhum) return -1;
  return Fator(ds, ColunaJAM(grupo));
}

double IndiceProRata(TDateTime CompetenciaReferencia, TDateTime P, TDateTime Competencia, TDateTime DataOpcao,
                     TDateTime Edital, TMemoriaIndices* Memoria) {
  double A = 0;
  double S = 1.0;
  std::unique_ptr<TConjuntoDados> dono;
  const TConjuntoDados& ds = Responder(QStringLiteral("SELECT IN_ATRASO_2_MESES, IN_ATRASO_1_MES, IN_ATRASO_MES "
                                     "FROM SFGTBT18_INDICE_PRORATA "
                                     "WHERE DT_EDITAL_PRORATA = ") +
                      DataChave(Edital) + QStringLiteral(" AND DT_RECOLHIMENTO_PRORATA = ") + DataChave(P),
      Memoria, dono);
  bool simplificado = false;
  if (!ds.IsEmpty()) {
    const int k = TUtilitarios::DiferencaMeses(Edital, Competencia);
    if (k >= 2) {
      A = Fator(ds, QStringLiteral("IN_ATRASO_2_MESES"));
      simplificado = true;
    } else if (k == 1) {
      A = Fator(ds, QStringLiteral("IN_ATRASO_1_MES"));
    } else if (k == 0) {
      A = Fator(ds, QStringLiteral("IN_ATRASO_MES"));
    }
  }
  if (simplificado) {
    std::unique_ptr<TConjuntoDados> donoSmp;
    const TConjuntoDados& smp = Responder(
        QStringLiteral("SELECT IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_67, "
                       "IN_SIMPLIFICADO_1_OPCAO_68, IN_SIMPLIFICADO_2_OPCAO_68, "
                       "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_69, "
                       "IN_SIMPLIFICADO_1_OPCAO_70, IN_SIMPLIFICADO_2_OPCAO_70, "
                       "IN_SMPLO_1_OPCAO_ATE_0971, IN_SMPLO_2_OPCAO_ATE_0971, "
                       "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SMPLO_2_OPCAO_MAIOR_0971 "
                       "FROM SFGTBT17_INDICE_SIMPLIFICADO "
                       "WHERE DT_EDITAL_SIMPLIFICADO = ") +
        DataChave(Edital) + QStringLiteral(" AND DT_COMPETENCIA_SIMPLIFICADO = ") + DataChave(CompetenciaReferencia),
        Memoria, donoSmp);
    if (smp.IsEmpty()) {
      S = 0;
    } else {
      const int dia = Datas::Dia(P);
      int variante = 1;
      if (dia <= 7)
        variante = Competencia < Datas::Codificar(1989, 9, 1) ? 2 : 1;
      else if (dia <= 9)
        variante = 2;
      // From 1971 on the variant's group is split by the competence, not by the option date.
      const TGrupoOpcao grupo = GrupoOpcao(DataOpcao, Competencia);
      if (grupo != TGrupoOpcao::Nenhum) S = Fator(smp, ColunaSimplificado(grupo, variante));
    }
  }
  return TUtilitarios::Truncar(S * A, 9);
}

TIndiceGuia IndiceGuia(TDateTime Edital, TDateTime DataDevida, TDateTime P, const TDiaUtil* calendario,
                       TMemoriaIndices* Memoria) {
  const TDateTime vencimento =
      calendario ? calendario->AjustarDiaUtil(false, DataDevida) : AjustarDiaUtil(false, DataDevida);
  std::unique_ptr<TConjuntoDados> dono;
  const TConjuntoDados& ds = Responder(QStringLiteral("SELECT VR_INDICE, VR_INDICE_MULTA_RESCISORIA "
                                     "FROM SFGTBT16_INDICE_GUIA_RESCISORIA "
                                     "WHERE DT_EDITAL_GUIA = ") +
                      DataChave(Edital) + QStringLiteral(" AND DT_VENCIMENTO = ") + DataChave(vencimento) +
                      QStringLiteral(" AND DT_RCLTO_INDICE_RESCISORIA = ") + DataChave(P),
      Memoria, dono);
  TIndiceGuia r;
  if (ds.IsEmpty()) return r;
  r.Encontrado = true;
  r.Indice = Fator(ds, QStringLiteral("VR_INDICE"));
  r.IndiceMulta = Fator(ds, QStringLiteral("VR_INDICE_MULTA_RESCISORIA"));
  return r;
}
