#include "unTContaSaldoTrabalhador.h"
#include "UnRescisao.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {

// Integer literal that keeps 0 as 0 (SQLInteiro writes 0 as Null): account numbers, situations,
// month and year, which are 0 by meaning, and the NOT NULL account number of the key.
QString Numero(qint64 valor) { return TUtilitarios::ListaInteiros({valor}); }

std::vector<qint64> Inteiros64(const std::vector<int>& valores) { return {valores.begin(), valores.end()}; }

} // namespace

TContaSaldoTrabalhador::TContaSaldoTrabalhador() { Inicializar(); }

TContaSaldoTrabalhador::~TContaSaldoTrabalhador() = default;

void TContaSaldoTrabalhador::Inicializar() {
  NU_TIPO_INSO_EMPRA = 0;
  NU_INSCRICAO = 0;
  NU_PIS = 0;
  NU_CATEGORIA = 0;
  DT_ADMISSAO_VINCULO = DataNula;
  NU_SITUACAO_CONTA_EMPREGADO = 0;
  NU_SITUACAO_PIS = 0;
  MM_MAIOR_COMPETENCIA = 0;
  AA_MAIOR_COMPETENCIA = 0;
  NU_EMPREGADO_VELSA = 0;
  VR_SALDO_RESCISORIO = 0;
  DT_GRAVACAO_ARQUIVO = DataNula;
  SQLSelect = QStringLiteral(
      "SELECT CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
      "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_VELSA, CTAEPR.NU_SITUACAO_CONTA_EMPREGADO, "
      "CTAEPR.NU_SITUACAO_PIS, CTAEPR.VR_SALDO_RESCISORIO, CTAEPR.AA_MAIOR_COMPETENCIA, "
      "CTAEPR.MM_MAIOR_COMPETENCIA, CTAEPR.DT_GRAVACAO_ARQUIVO, CTAEPR.NO_EMPREGADO, "
      "CTAEPR.NU_SITUACAO_CONTA_EMPRESA, CTAEPR.NU_EMPRESA_VELSA, CTAEPR.DT_CREDITO_JUROS ");
  SQLFrom = QStringLiteral("FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPR ");
}

void TContaSaldoTrabalhador::LiberarAssociados() {
  FTrabalhador.reset();
  FRescisao.reset();
  FVinculo.reset();
}

void TContaSaldoTrabalhador::CarregarCampos() {
  TNegocio::CarregarCampos();
  NU_TIPO_INSO_EMPRA = static_cast<quint8>(Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger());
  NU_INSCRICAO = TUtilitarios::TextoParaInteiro64(Campo(QStringLiteral("NU_INSCRICAO")).AsString());
  NU_PIS = TUtilitarios::TextoParaInteiro64(Campo(QStringLiteral("NU_PIS")).AsString());
  NU_CATEGORIA = static_cast<quint8>(Campo(QStringLiteral("NU_CATEGORIA")).AsInteger());
  DT_ADMISSAO_VINCULO = Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
  NU_EMPREGADO_VELSA = TUtilitarios::TextoParaInteiro64(Campo(QStringLiteral("NU_EMPREGADO_VELSA")).AsString());
  NU_SITUACAO_CONTA_EMPREGADO = static_cast<qint8>(Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPREGADO")).AsInteger());
  NU_SITUACAO_PIS = static_cast<qint8>(Campo(QStringLiteral("NU_SITUACAO_PIS")).AsInteger());
  VR_SALDO_RESCISORIO = Campo(QStringLiteral("VR_SALDO_RESCISORIO")).AsFloat();
  AA_MAIOR_COMPETENCIA = static_cast<qint16>(Campo(QStringLiteral("AA_MAIOR_COMPETENCIA")).AsInteger());
  MM_MAIOR_COMPETENCIA = static_cast<qint8>(Campo(QStringLiteral("MM_MAIOR_COMPETENCIA")).AsInteger());
  DT_GRAVACAO_ARQUIVO = Campo(QStringLiteral("DT_GRAVACAO_ARQUIVO")).AsDateTime();
  NU_SITUACAO_CONTA_EMPRESA = static_cast<qint8>(Campo(QStringLiteral("NU_SITUACAO_CONTA_EMPRESA")).AsInteger());
  NU_EMPRESA_VELSA = TUtilitarios::TextoParaInteiro64(Campo(QStringLiteral("NU_EMPRESA_VELSA")).AsString());
  DT_CREDITO_JUROS = Campo(QStringLiteral("DT_CREDITO_JUROS")).AsDateTime();
}

// ---------------------------------------------------------------- related objects

TTrabalhador& TContaSaldoTrabalhador::Trabalhador() {
  if (!FTrabalhador) {
    FTrabalhador = std::make_unique<TTrabalhador>();
    if (CarregaAssociados) FTrabalhador->ConsultarPIS(QString::number(NU_PIS).rightJustified(11, QLatin1Char('0')));
  }
  return *FTrabalhador;
}

TRescisao& TContaSaldoTrabalhador::Rescisao() {
  if (!FRescisao) {
    FRescisao = std::make_unique<TRescisao>();
    if (CarregaAssociados)
      FRescisao->ConsultarRescisao(NU_TIPO_INSO_EMPRA, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_PIS, NU_INSCRICAO);
  }
  return *FRescisao;
}

TVinculo& TContaSaldoTrabalhador::Vinculo() {
  if (!FVinculo) {
    FVinculo = std::make_unique<TVinculo>();
    FVinculo->TipoInscricao = NU_TIPO_INSO_EMPRA;
    FVinculo->Inscricao = NU_INSCRICAO;
    FVinculo->PIS = NU_PIS;
    FVinculo->Categoria = NU_CATEGORIA;
    FVinculo->DataAdmissao = DT_ADMISSAO_VINCULO;
    if (CarregaAssociados) FVinculo->ConsultarVinculo();
  }
  return *FVinculo;
}

// ---------------------------------------------------------------- queries

QString TContaSaldoTrabalhador::CondicaoEmpresa(const QString& alias) const {
  return alias + QStringLiteral(".NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(NU_TIPO_INSO_EMPRA) +
         QStringLiteral(" AND ") + alias + QStringLiteral(".NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(NU_INSCRICAO);
}

QString TContaSaldoTrabalhador::CondicaoVinculo(const QString& alias) const {
  return CondicaoEmpresa(alias) + QStringLiteral(" AND ") + alias + QStringLiteral(".NU_PIS = ") +
         TUtilitarios::SQLInteiro64(NU_PIS) + QStringLiteral(" AND ") + alias + QStringLiteral(".NU_CATEGORIA = ") +
         TUtilitarios::SQLInteiro(NU_CATEGORIA) + QStringLiteral(" AND ") + alias +
         QStringLiteral(".DT_ADMISSAO_VINCULO = ") + TUtilitarios::SQLData(DT_ADMISSAO_VINCULO, true);
}

bool TContaSaldoTrabalhador::Listar(const QString& sql) {
  CodigoMensagem.clear();
  SQLLista = sql;
  try {
    Consultar(sql);
  } catch (const std::exception&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

namespace {
// The stated order of every listing: link key, then account number.
const QString OrdemContas = QStringLiteral(
    "CTAEPR.NU_TIPO_INSO_EMPRA, CTAEPR.NU_INSCRICAO, CTAEPR.NU_PIS, CTAEPR.NU_CATEGORIA, "
    "CTAEPR.DT_ADMISSAO_VINCULO, CTAEPR.NU_EMPREGADO_VELSA");
} // namespace

bool TContaSaldoTrabalhador::ListarPorEmpresa(const QString& Ordem) {
  QString sql = SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoEmpresa(QStringLiteral("CTAEPR")) +
                QStringLiteral(" AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3 ");
  sql += QStringLiteral("ORDER BY ") + (Ordem.isEmpty() ? OrdemContas : Ordem);
  return Listar(sql);
}

bool TContaSaldoTrabalhador::ListarPorPIS(qint64 Pis, const QString& Ordem) {
  QString sql = SQLSelect + SQLFrom + QStringLiteral("WHERE CTAEPR.NU_PIS = ") + TUtilitarios::SQLInteiro64(Pis) +
                QStringLiteral(" AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3 ");
  sql += QStringLiteral("ORDER BY ") + (Ordem.isEmpty() ? OrdemContas : Ordem);
  return Listar(sql);
}

bool TContaSaldoTrabalhador::ListarPorVinculo(const std::vector<int>& Situacoes) {
  QString fim;
  if (Situacoes.empty())
    fim = QStringLiteral(" AND CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3 ");
  else
    fim = QStringLiteral(" AND NU_SITUACAO_CONTA_EMPREGADO IN ( ") + TUtilitarios::ListaInteiros(Inteiros64(Situacoes)) +
          QStringLiteral(")");
  fim += QStringLiteral(" ORDER BY ") + OrdemContas;
  // A per-link listing (the participation rules ask it of every link): the key is bound and the
  // text kept prepared; SQLLista keeps the statement as the log writes it.
  CodigoMensagem.clear();
  SQLLista = SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoVinculo(QStringLiteral("CTAEPR")) + fim;
  try {
    Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChaveVinculo(QStringLiteral("CTAEPR")) + fim,
              ValoresChaveVinculo(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO));
  } catch (const std::exception&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TContaSaldoTrabalhador::ListarPorMovimento(const std::vector<int>& Estados, bool DaEmpresa,
                                                const std::vector<qint64>& Numeros) {
  QString sql = SQLSelect + SQLFrom +
                QStringLiteral("JOIN SFGTBG04_VINCULO_EMPREGATICIO VINC "
                               "ON VINC.NU_TIPO_INSO_EMPRA = CTAEPR.NU_TIPO_INSO_EMPRA "
                               "AND VINC.NU_INSCRICAO = CTAEPR.NU_INSCRICAO "
                               "AND VINC.NU_PIS = CTAEPR.NU_PIS "
                               "AND VINC.NU_CATEGORIA = CTAEPR.NU_CATEGORIA "
                               "AND VINC.DT_ADMISSAO_VINCULO = CTAEPR.DT_ADMISSAO_VINCULO "
                               "WHERE CTAEPR.NU_SITUACAO_CONTA_EMPREGADO <> 3 ");
  if (!Estados.empty())
    sql += QStringLiteral("AND VINC.IC_ESTADO_MOVIMENTO IN (") + TUtilitarios::ListaInteiros(Inteiros64(Estados)) +
           QStringLiteral(") ");
  if (DaEmpresa) sql += QStringLiteral("AND ") + CondicaoEmpresa(QStringLiteral("CTAEPR")) + QLatin1Char(' ');
  if (!Numeros.empty())
    sql += QStringLiteral("AND CTAEPR.NU_EMPREGADO_VELSA IN (") + TUtilitarios::ListaInteiros(Numeros) +
           QStringLiteral(") ");
  return Listar(sql + QStringLiteral("ORDER BY ") + OrdemContas);
}

bool TContaSaldoTrabalhador::LocalizarConta(int Tipo, int Categoria, qint64 NumeroEmpregado, qint64 Pis,
                                            TDateTime Admissao, qint64 Inscricao) {
  TConjuntoDados* ds = DataSet();
  if (!ds) return false;
  const TDateTime admissao = Datas::SomenteData(Admissao);
  for (int i = 0; i < ds->RecordCount(); ++i) {
    ds->SetRecNo(i);
    if (ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger() == Tipo &&
        ds->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger() == Categoria &&
        Datas::SomenteData(ds->FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime()) == admissao &&
        ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsString() == QString::number(Inscricao) &&
        ds->FieldByName(QStringLiteral("NU_PIS")).AsString() == QString::number(Pis) &&
        ds->FieldByName(QStringLiteral("NU_EMPREGADO_VELSA")).AsString() == QString::number(NumeroEmpregado)) {
      CarregarCampos();
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- checks and sums

std::unique_ptr<TConjuntoDados> TContaSaldoTrabalhador::ConsultarValor(const QString& sql) {
  auto ds = Sessao->ExecutarConsulta(sql);
  if (!ds->IsEmpty()) ds->First();
  return ds;
}

bool TContaSaldoTrabalhador::ExisteSaldo() {
  try {
    return Sessao
        ->ExecutarConsulta(QStringLiteral("SELECT FIRST 1 CTAEPR.NU_EMPREGADO_VELSA ") + SQLFrom + QStringLiteral("WHERE ") +
                               CondicaoChaveVinculo(QStringLiteral("CTAEPR")) +
                               QStringLiteral(" AND CTAEPR.VR_SALDO_RESCISORIO > 0"),
                           ValoresChaveVinculo(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO))
        ->IsEmpty() == false;
  } catch (const std::exception&) {
    return false;
  }
}

bool TContaSaldoTrabalhador::ExisteSaldoSituacaoPIS2() {
  try {
    return !ConsultarValor(QStringLiteral("SELECT FIRST 1 CTAEPR.NU_EMPREGADO_VELSA ") + SQLFrom +
                           QStringLiteral("WHERE ") + CondicaoVinculo(QStringLiteral("CTAEPR")) +
                           QStringLiteral(" AND CTAEPR.VR_SALDO_RESCISORIO > 0 AND CTAEPR.NU_SITUACAO_PIS = 2"))
                ->IsEmpty();
  } catch (const std::exception&) {
    return false;
  }
}

double TContaSaldoTrabalhador::SomaSaldo() {
  try {
    auto ds = Sessao->ExecutarConsulta(
        QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA ") + SQLFrom + QStringLiteral("WHERE ") +
            CondicaoChaveVinculo(QStringLiteral("CTAEPR")),
        ValoresChaveVinculo(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO));
    if (!ds->IsEmpty()) ds->First();
    if (ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("SOMA")).AsFloat();
  } catch (const std::exception&) {
    return 0;
  }
}

// ---------------------------------------------------------------- account rules

bool TContaSaldoTrabalhador::ValidarSituacaoConta() {
  CodigoMensagem.clear();
  if (NU_SITUACAO_CONTA_EMPREGADO < 0 || NU_SITUACAO_CONTA_EMPREGADO > 3) return Falhar(QStringLiteral("0216"));
  return true;
}

bool TContaSaldoTrabalhador::ValidarNumeroEmpregado() {
  CodigoMensagem.clear();
  if (NU_SITUACAO_CONTA_EMPREGADO == 3 && NU_EMPREGADO_VELSA != 0) return Falhar(QStringLiteral("0282"));
  return true;
}

bool TContaSaldoTrabalhador::ValidarSaldo() {
  CodigoMensagem.clear();
  if (NU_SITUACAO_CONTA_EMPREGADO != 0 && VR_SALDO_RESCISORIO > 0) return Falhar(QStringLiteral("0379"));
  return true;
}

bool TContaSaldoTrabalhador::ValidarSituacaoPIS() {
  CodigoMensagem.clear();
  if (NU_SITUACAO_PIS != 1 && NU_SITUACAO_PIS != 2 && NU_SITUACAO_CONTA_EMPREGADO != 3)
    CodigoMensagem = QStringLiteral("0285");
  if (NU_SITUACAO_CONTA_EMPREGADO == 3 && NU_SITUACAO_PIS != 0) CodigoMensagem = QStringLiteral("0345");
  return CodigoMensagem.isEmpty();
}

bool TContaSaldoTrabalhador::ValidarMaiorCompetencia() {
  CodigoMensagem.clear();
  const bool semConta = NU_SITUACAO_CONTA_EMPREGADO == 3;
  // The month first, then the year: a year failure replaces a month failure's code.
  if (semConta && MM_MAIOR_COMPETENCIA != 0) CodigoMensagem = QStringLiteral("0286");
  if (!semConta && MM_MAIOR_COMPETENCIA > 12) CodigoMensagem = QStringLiteral("0034");
  if (semConta && AA_MAIOR_COMPETENCIA != 0) CodigoMensagem = QStringLiteral("0286");
  if (!semConta && AA_MAIOR_COMPETENCIA > 0 && AA_MAIOR_COMPETENCIA < 1967) CodigoMensagem = QStringLiteral("0102");
  return CodigoMensagem.isEmpty();
}

bool TContaSaldoTrabalhador::ValidarCreditoJuros() {
  CodigoMensagem.clear();
  if (NU_SITUACAO_CONTA_EMPRESA != 0 && DT_CREDITO_JUROS != DataNula) return Falhar(QStringLiteral("0346"));
  if (NU_SITUACAO_CONTA_EMPRESA == 0 && DT_CREDITO_JUROS < Datas::Codificar(1967, 1, 1))
    return Falhar(QStringLiteral("0369"));
  return true;
}

// ---------------------------------------------------------------- writing

bool TContaSaldoTrabalhador::Incluir(bool AtualizarRescisao) {
  CodigoMensagem.clear();
  try {
    // The account and the refreshed termination balance form one unit: a refresh that fails
    // or answers false undoes the INSERT too, inside the caller's transaction as well.
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_CONTA_INCLUIR"));
    Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, AA_MAIOR_COMPETENCIA, MM_MAIOR_COMPETENCIA, "
                            "VR_SALDO_RESCISORIO, DT_GRAVACAO_ARQUIVO, NU_SITUACAO_CONTA_EMPRESA, NU_EMPRESA_VELSA, "
                            "DT_CREDITO_JUROS) VALUES (") +
             TUtilitarios::SQLInteiro(NU_TIPO_INSO_EMPRA) + QStringLiteral(", ") +
             TUtilitarios::SQLInteiro64(NU_INSCRICAO) + QStringLiteral(", ") + TUtilitarios::SQLInteiro64(NU_PIS) +
             QStringLiteral(", ") + TUtilitarios::SQLData(DT_ADMISSAO_VINCULO, true) + QStringLiteral(", ") +
             TUtilitarios::SQLInteiro(NU_CATEGORIA) + QStringLiteral(", ") +
             TUtilitarios::SQLTexto(Trabalhador().Nome) + QStringLiteral(", ") + Numero(NU_EMPREGADO_VELSA) +
             QStringLiteral(", ") + Numero(NU_SITUACAO_CONTA_EMPREGADO) + QStringLiteral(", ") +
             Numero(NU_SITUACAO_PIS) + QStringLiteral(", ") + Numero(AA_MAIOR_COMPETENCIA) + QStringLiteral(", ") +
             Numero(MM_MAIOR_COMPETENCIA) + QStringLiteral(", ") + TUtilitarios::ValorComPonto(VR_SALDO_RESCISORIO) +
             QStringLiteral(", ") + TUtilitarios::SQLData(DT_GRAVACAO_ARQUIVO, true) + QStringLiteral(", ") +
             Numero(NU_SITUACAO_CONTA_EMPRESA) + QStringLiteral(", ") + Numero(NU_EMPRESA_VELSA) +
             QStringLiteral(", ") + TUtilitarios::SQLData(DT_CREDITO_JUROS, true) + QStringLiteral(")"));
    if (AtualizarRescisao &&
        !Trabalhador().AtualizarSaldoRescisorio(NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA,
                                                DT_ADMISSAO_VINCULO)) {
      return Falhar(Trabalhador().CodigoMensagem);
    }
    unidade.Confirmar();
    return true;
  } catch (const EVorn&) {
    return Falhar(QStringLiteral("0144"));
  }
}

bool TContaSaldoTrabalhador::Excluir(bool PorEmpresa, bool PorNumero, bool SoEmAberto) {
  CodigoMensagem.clear();
  // Each account is judged on its own row: its own number, its own link's movement state. So
  // deleting one account by number keeps the link's other accounts, and deleting a company's
  // open accounts keeps those of its closed or processed links.
  QString sql = QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS CTAEPG WHERE ") +
                (PorEmpresa ? CondicaoEmpresa(QStringLiteral("CTAEPG")) : CondicaoVinculo(QStringLiteral("CTAEPG")));
  if (PorNumero) sql += QStringLiteral(" AND CTAEPG.NU_EMPREGADO_VELSA = ") + Numero(NU_EMPREGADO_VELSA);
  if (SoEmAberto)
    sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO VINC "
                          "WHERE VINC.NU_TIPO_INSO_EMPRA = CTAEPG.NU_TIPO_INSO_EMPRA "
                          "AND VINC.NU_INSCRICAO = CTAEPG.NU_INSCRICAO "
                          "AND VINC.NU_PIS = CTAEPG.NU_PIS "
                          "AND VINC.NU_CATEGORIA = CTAEPG.NU_CATEGORIA "
                          "AND VINC.DT_ADMISSAO_VINCULO = CTAEPG.DT_ADMISSAO_VINCULO "
                          "AND COALESCE(VINC.IC_ESTADO_MOVIMENTO, 0) NOT IN (2, 3))");
  try {
    Executar(sql);
  } catch (const std::exception&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}
