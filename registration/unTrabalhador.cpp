#include "unTrabalhador.h"
#include "UnRescisao.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "unMemoriaReferencia.h"
#include <mutex>

namespace {

using U = TUtilitarios;

// The worker columns, the link columns and the payroll-loan columns of one worker-and-link row.
const QString SelectTrabalhador = QStringLiteral(
    "SELECT EMPREGADO.NU_PIS AS PIS_EMPREGADO, EMPREGADO.NU_GRAU_INSTRUCAO AS GRAU_INSTRUCAO_EMPREGADO, "
    "EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_CTPS AS NU_CTPS_EMPREGADO, "
    "EMPREGADO.NU_SERIE_CTPS AS NU_SERIE_CTPS_EMPREGADO, EMPREGADO.IC_SEXO AS IC_SEXO_EMPREGADO, "
    "EMPREGADO.DT_NASCIMENTO AS DT_NASCIMENTO_EMPREGADO, "
    "EMPREGADO.NU_INSCRICAO_CPF AS NU_INSCRICAO_CPF_EMPREGADO, EMPREGADO.NU_DDD_CELULAR, "
    "EMPREGADO.NU_TEL_CELULAR, "
    "VINCULO.NU_TIPO_INSO_EMPRA AS TP_INSCRICAO, VINCULO.NU_INSCRICAO, VINCULO.NU_CATEGORIA AS CATEGORIA, "
    "VINCULO.DT_ADMISSAO_VINCULO AS DT_ADMISSAO, VINCULO.CO_MOVIMENTACAO AS CO_MOVIMENTACAO_VINCULO, "
    "VINCULO.CO_CBO AS CO_CBO_VINCULO, VINCULO.CO_SAQUE AS CO_SAQUE_VINCULO, "
    "VINCULO.DT_OPCAO AS DT_OPCAO_VINCULO, VINCULO.NU_TIPO_INSO_TMDR AS NU_TIPO_INSO_TMDR_VINCULO, "
    "VINCULO.NU_INSCRICAO_TMDR AS NU_INSCRICAO_TMDR_VINCULO, VINCULO.IC_AVISO_PREVIO AS IC_AVISO_PREVIO_VINCULO, "
    "VINCULO.DT_INICIO_AVISO_PRVO AS DT_INCO_AVISO_PRVO_VINCULO, "
    "VINCULO.IC_REPOSICAO_VAGAS AS IC_REPOSICAO_VAGAS_VINCULO, "
    "VINCULO.QT_HORAS_TRBS_SMNA AS QT_HORAS_TRBS_SMNA_VINCULO, "
    "VINCULO.IC_ESTADO_MOVIMENTO AS IC_ESTADO_MOVIMENTO_VINCULO, VINCULO.DT_MOVIMENTACAO_VINCULO, "
    "VINCULO.NU_BANCO_CONTA AS NU_BANCO_CONTA_EMPREGADO, VINCULO.NU_AGENCIA_CONTA AS NU_AGENCIA_CONTA_EMPREGADO, "
    "VINCULO.NU_CONTA_BANCARIA AS NU_CONTA_BANCARIA_EMPREGADO, VINCULO.IC_CONSIGNADO AS IC_CONSIGNADO_VINCULO, "
    "EMP_CONSIG.CO_INSTITUICAO_CNSGTRA AS COD_INST_CONSIG, EMP_CONSIG.NU_CONTRATO AS NU_CONTRATO_CONSIG, "
    "EMP_CONSIG.IC_VAGA_PNE AS IC_VAGA_PNE_CONSIG, EMP_CONSIG.CO_CBO_REPOSICAO AS CO_CBO_REPOSICAO_CONSIG, "
    "EMP_CONSIG.IC_APP_EN_VELSA AS IC_APP_EN_VELSA_CONSIG, "
    "EMP_CONSIG.NU_DDD_TEL_RCTDOR AS NU_DDD_TEL_RCTDOR_CONSIG, EMP_CONSIG.NU_TEL_RCTDOR AS NU_TEL_RCTDOR_CONSIG, "
    "EMP_CONSIG.END_EMAIL AS END_EMAIL_CONSIG ");

// The payroll-loan row belongs to one link: it is joined on the whole link key.
const QString FromTrabalhador = QStringLiteral(
    "FROM SFGTBG03_EMPREGADO EMPREGADO   JOIN SFGTBG04_VINCULO_EMPREGATICIO VINCULO   "
    "ON VINCULO.NU_PIS = EMPREGADO.NU_PIS  LEFT JOIN SFGTBG22_EMPREGADO_CNSGTRA    EMP_CONSIG   "
    "ON  EMP_CONSIG.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
    "AND EMP_CONSIG.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
    "AND EMP_CONSIG.NU_PIS   = VINCULO.NU_PIS "
    "AND EMP_CONSIG.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
    "AND EMP_CONSIG.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO ");

// Tables whose rows hang on a link, children first: the order in which a link is deleted.
const char* const TabelasDoVinculo[] = {
    "SFGTBG10_CONTA_EMPREGADO_FGTS", "SFGTBG07_COMPLEMENTO_SALDO",  "SFGTBG06_INFORMACAO_RESCISAO",
    "SFGTBG05_ALTERACAO_CADASTRAL",  "SFGTBG22_EMPREGADO_CNSGTRA", "SFGTBG04_VINCULO_EMPREGATICIO"};

QString Digitos11(qint64 valor) { return QString::number(valor).rightJustified(11, QLatin1Char('0')); }


// Amounts with two decimals and a point (0 written as 0.00): the form of the NUMERIC(15,2)
// columns of the termination data.
QString SQLValor(double valor) { return U::ValorComPonto(valor); }

QString SQLDia(TDateTime data) { return U::SQLData(data, true); }

// A stored integer read outside the current row (NULL reads as 0).
qint64 Inteiro64(const TValor& v) {
  switch (v.tipo) {
  case TValor::Inteiro: return v.inteiro;
  case TValor::Decimal: {
    qint64 r = v.inteiro;
    for (int i = 0; i < v.escala; ++i) r /= 10;
    return r;
  }
  case TValor::Texto: return U::TextoParaInteiro64(v.texto);
  default: return 0;
  }
}

// Trimmed text of a column (NULL reads as empty).
QString Texto(const TCampo& campo) { return campo.AsString().trimmed(); }

} // namespace

TTrabalhador::TTrabalhador() { Inicializar(); }

TTrabalhador::~TTrabalhador() = default;

// ====================================================================== related objects

TVinculo& TTrabalhador::Vinculo() {
  if (!FVinculo) {
    FVinculo = std::make_unique<TVinculo>();
    FVinculo->CarregaAssociados = CarregaAssociados;
  }
  return *FVinculo;
}

// ====================================================================== TNegocio

void TTrabalhador::Inicializar() {
  CodigoMensagem.clear();
  PIS.clear();
  GrauInstrucao.clear();
  Nome.clear();
  CTPS.clear();
  SerieCTPS.clear();
  Sexo = 0;
  DataNascimento = DataNula;
  CPF.clear();
  DDDCelular = 0;
  TelefoneCelular = 0;
  SQLSelect = SelectTrabalhador;
  SQLFrom = FromTrabalhador;
}

void TTrabalhador::LiberarAssociados() { FVinculo.reset(); }

void TTrabalhador::CarregarCampos() {
  TNegocio::CarregarCampos();
  const auto campo = [this](const char* coluna) { return Campo(QLatin1String(coluna)); };

  PIS = Digitos11(campo("PIS_EMPREGADO").AsInt64());
  GrauInstrucao = Texto(campo("GRAU_INSTRUCAO_EMPREGADO"));
  Nome = campo("NO_EMPREGADO").AsString();
  CTPS = Texto(campo("NU_CTPS_EMPREGADO"));
  SerieCTPS = Texto(campo("NU_SERIE_CTPS_EMPREGADO"));
  Sexo = static_cast<quint8>(campo("IC_SEXO_EMPREGADO").AsInteger());
  DataNascimento = campo("DT_NASCIMENTO_EMPREGADO").AsDateTime();
  const qint64 cpf = campo("NU_INSCRICAO_CPF_EMPREGADO").AsInt64();
  CPF = cpf == 0 ? QString() : Digitos11(cpf);
  DDDCelular = campo("NU_DDD_CELULAR").AsInteger();
  TelefoneCelular = static_cast<qint32>(campo("NU_TEL_CELULAR").AsInt64());

  TVinculo& v = Vinculo();
  v.TipoInscricao = static_cast<quint8>(campo("TP_INSCRICAO").AsInteger());
  v.Inscricao = campo("NU_INSCRICAO").AsInt64();
  v.PIS = campo("PIS_EMPREGADO").AsInt64();
  v.Categoria = static_cast<qint8>(campo("CATEGORIA").AsInteger());
  v.DataAdmissao = campo("DT_ADMISSAO").AsDateTime();
  v.Movimentacao = Texto(campo("CO_MOVIMENTACAO_VINCULO"));
  v.CBO = campo("CO_CBO_VINCULO").AsString();
  v.CodigoSaque = Texto(campo("CO_SAQUE_VINCULO"));
  v.DataOpcao = campo("DT_OPCAO_VINCULO").AsDateTime();
  v.TipoTomador = static_cast<qint8>(campo("NU_TIPO_INSO_TMDR_VINCULO").AsInteger());
  v.InscricaoTomador = campo("NU_INSCRICAO_TMDR_VINCULO").AsInt64();
  v.TipoAviso = static_cast<quint8>(campo("IC_AVISO_PREVIO_VINCULO").AsInteger());
  v.DataInicioAviso = campo("DT_INCO_AVISO_PRVO_VINCULO").AsDateTime();
  v.ReposicaoVagas = Texto(campo("IC_REPOSICAO_VAGAS_VINCULO"));
  v.HorasSemanais = campo("QT_HORAS_TRBS_SMNA_VINCULO").AsInteger();
  v.EstadoMovimento = static_cast<quint8>(campo("IC_ESTADO_MOVIMENTO_VINCULO").AsInteger());
  v.DataMovimentacao = campo("DT_MOVIMENTACAO_VINCULO").AsDateTime();
  const int banco = U::TextoParaInteiro(campo("NU_BANCO_CONTA_EMPREGADO").AsString());
  v.Banco = banco == 0 ? QString() : QString::number(banco).rightJustified(3, QLatin1Char('0'));
  v.Agencia = campo("NU_AGENCIA_CONTA_EMPREGADO").AsString();
  v.Conta = campo("NU_CONTA_BANCARIA_EMPREGADO").AsString();
  v.Consignado = campo("IC_CONSIGNADO_VINCULO").AsString();
  v.Instituicao = Texto(campo("COD_INST_CONSIG"));
  v.Contrato = Texto(campo("NU_CONTRATO_CONSIG"));
  v.VagaPNE = campo("IC_VAGA_PNE_CONSIG").AsString();
  v.CBOReposicao = campo("CO_CBO_REPOSICAO_CONSIG").AsString();
  v.AppEnVelsa = campo("IC_APP_EN_VELSA_CONSIG").AsString();
  v.DDDContato = campo("NU_DDD_TEL_RCTDOR_CONSIG").AsInteger();
  v.TelefoneContato = static_cast<qint32>(campo("NU_TEL_RCTDOR_CONSIG").AsInt64());
  v.EmailContato = campo("END_EMAIL_CONSIG").AsString();
  // The link's company is the one of this row: with CarregaAssociados on, Vinculo().Empresa()
  // reads it by the type and number just set, on first access.

  if (SemCTPS(v.Categoria)) {
    CTPS.clear();
    SerieCTPS.clear();
  }
}

namespace {

// The categories without a work card, read once for the process and read again when the
// reference tables are reloaded (GeracaoDadosCalculo) or another database is open.
struct TSlotCategorias {
  std::mutex trava;
  std::shared_ptr<const std::map<int, bool>> mapa;
  const TIbxUtils* sessao = nullptr;
  QString banco;
  quint64 geracao = 0;
};

std::shared_ptr<const std::map<int, bool>> CategoriasSemCTPS() {
  static TSlotCategorias slot;
  std::lock_guard<std::mutex> trava(slot.trava);
  const quint64 geracao = GeracaoDadosCalculo();
  if (!slot.mapa || slot.sessao != ::Sessao || (::Sessao && slot.banco != ::Sessao->NomeBanco) ||
      slot.geracao != geracao) {
    auto mapa = std::make_shared<std::map<int, bool>>();
    auto ds = ::Sessao->ExecutarConsulta(
        QStringLiteral("SELECT NU_CATEGORIA FROM SFGTBT04_CATEGORIA_EMPREGADO WHERE IC_CTPS = 'N'"));
    for (int i = 0; i < ds->RecordCount(); ++i) {
      ds->SetRecNo(i);
      (*mapa)[ds->Fields(0).AsInteger()] = true;
    }
    slot.mapa = std::move(mapa);
    slot.sessao = ::Sessao;
    slot.banco = ::Sessao ? ::Sessao->NomeBanco : QString();
    slot.geracao = geracao;
  }
  return slot.mapa;
}

} // namespace

bool TTrabalhador::SemCTPS(int Categoria) {
  if (!FCategoriasSemCTPS) FCategoriasSemCTPS = CategoriasSemCTPS();
  return FCategoriasSemCTPS->count(Categoria) > 0;
}

// ====================================================================== key

TTrabalhador::TChave TTrabalhador::Chave() {
  TVinculo& v = Vinculo();
  TChave c;
  c.Tipo = v.TipoInscricao;
  c.Inscricao = v.Inscricao;
  if (c.Tipo <= 0 || c.Inscricao <= 0) {
    // A link filled from a company node or a file carries its company instead.
    TEmpresa& e = v.Empresa();
    c.Tipo = e.TipoInscricao;
    c.Inscricao = U::TextoParaInteiro64(e.InscricaoFormatada());
  }
  c.Pis = U::TextoParaInteiro64(U::SomenteDigitos(PIS));
  if (c.Pis <= 0) c.Pis = v.PIS;
  c.Categoria = v.Categoria;
  c.Admissao = v.DataAdmissao;
  return c;
}

QString TTrabalhador::CondicaoChave(const TChave& c, const QString& alias) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  return a + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(c.Tipo) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_INSCRICAO = ") + U::SQLInteiro64(c.Inscricao) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_PIS = ") + U::SQLInteiro64(c.Pis) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_CATEGORIA = ") + U::SQLInteiro(c.Categoria) + QStringLiteral(" AND ") + a +
         QStringLiteral("DT_ADMISSAO_VINCULO = ") + SQLDia(c.Admissao);
}

// ====================================================================== queries

bool TTrabalhador::Pesquisar(const QString& Where, const QString& OrderBy) {
  return Consultar(SQLSelect + SQLFrom + Where + OrderBy);
}

bool TTrabalhador::ConsultarPIS(const QString& Pis) {
  CodigoMensagem.clear();
  try {
    return Pesquisar(QStringLiteral("WHERE EMPREGADO.NU_PIS = ") +
                         U::SQLInteiro64(U::TextoParaInteiro64(U::SomenteDigitos(Pis))),
                     QStringLiteral(" ORDER BY VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, "
                                    "VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    return false;
  }
}

bool TTrabalhador::ConsultarVinculoTrabalhador(int Tipo, qint64 Inscricao, TDateTime Admissao, int Categoria,
                                               qint64 Pis) {
  CodigoMensagem.clear();
  TChave c;
  c.Tipo = Tipo;
  c.Inscricao = Inscricao;
  c.Pis = Pis;
  c.Categoria = Categoria;
  c.Admissao = Admissao;
  try {
    return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChaveVinculo(QStringLiteral("VINCULO")) +
                         QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS"),
                     ValoresChaveVinculo(c.Tipo, c.Inscricao, c.Pis, c.Categoria, c.Admissao));
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
}

bool TTrabalhador::ListarTrabalhadores() {
  return Pesquisar(QString(), QStringLiteral("ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, "
                                             "VINCULO.NU_TIPO_INSO_EMPRA, VINCULO.NU_INSCRICAO, "
                                             "VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

bool TTrabalhador::PesquisarNome(const QString& Texto) {
  return Pesquisar(QStringLiteral("WHERE EMPREGADO.NO_EMPREGADO LIKE ") +
                       U::SQLTexto(QLatin1Char('%') + Texto + QLatin1Char('%')),
                   QStringLiteral(" ORDER BY EMPREGADO.NO_EMPREGADO, EMPREGADO.NU_PIS, VINCULO.NU_TIPO_INSO_EMPRA, "
                                  "VINCULO.NU_INSCRICAO, VINCULO.DT_ADMISSAO_VINCULO, VINCULO.NU_CATEGORIA"));
}

bool TTrabalhador::ListarTrabalhadoresEmpresa(int Tipo, qint64 Inscricao) {
  return Consultar(SQLSelect + QStringLiteral(", EMP.NO_RAZAO_SOCIAL ") + SQLFrom +
                   QStringLiteral("LEFT OUTER JOIN SFGTBG02_EMPRESA EMP "
                                  "ON EMP.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                                  "AND EMP.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
                                  "INNER JOIN SFGTBG06_INFORMACAO_RESCISAO RESCISAO "
                                  "ON RESCISAO.NU_TIPO_INSO_EMPRA = VINCULO.NU_TIPO_INSO_EMPRA "
                                  "AND RESCISAO.NU_INSCRICAO = VINCULO.NU_INSCRICAO "
                                  "AND RESCISAO.NU_PIS = VINCULO.NU_PIS "
                                  "AND RESCISAO.NU_CATEGORIA = VINCULO.NU_CATEGORIA "
                                  "AND RESCISAO.DT_ADMISSAO_VINCULO = VINCULO.DT_ADMISSAO_VINCULO "
                                  "WHERE VINCULO.NU_TIPO_INSO_EMPRA = ") +
                   U::SQLInteiro(Tipo) + QStringLiteral(" AND VINCULO.NU_INSCRICAO = ") + U::SQLInteiro64(Inscricao) +
                   QStringLiteral(" ORDER BY NO_EMPREGADO, VINCULO.NU_PIS, VINCULO.DT_ADMISSAO_VINCULO, "
                                  "VINCULO.NU_CATEGORIA"));
}

QString TTrabalhador::NomePorPIS(const QString& Pis) const {
  const TConjuntoDados& ds = Exigir();
  const int cPis = ds.IndiceColuna(QStringLiteral("PIS_EMPREGADO"));
  const int cNome = ds.IndiceColuna(QStringLiteral("NO_EMPREGADO"));
  if (cPis < 0 || cNome < 0) return QString();
  const QString procurado = U::SomenteDigitos(Pis).rightJustified(11, QLatin1Char('0'));
  // Walks the rows without moving the current one.
  for (int i = 0; i < ds.RecordCount(); ++i) {
    if (Digitos11(Inteiro64(ds.Valor(i, cPis))) == procurado) {
      const TValor& n = ds.Valor(i, cNome);
      return n.EhNulo() ? QString() : n.texto;
    }
  }
  return QString();
}

// ====================================================================== rules

bool TTrabalhador::ValidarPIS() {
  CodigoMensagem.clear();
  const QString p = PIS;
  if (p.size() != 11 || U::CaracteresIguais(p) || !U::SomenteNumeros(p) ||
      QStringLiteral("19999999991,12345678900").contains(p))
    return Falhar(QStringLiteral("0109"));
  const qint64 dez = p.left(10).toLongLong();
  if (dez < Q_INT64_C(1000000001) || dez > Q_INT64_C(2999999999)) return Falhar(QStringLiteral("0109"));
  if (!U::ValidarDigitoPIS(p)) return Falhar(QStringLiteral("0109"));
  return true;
}

bool TTrabalhador::ValidarNome() {
  CodigoMensagem.clear();
  bool valido = U::TextoValido(Nome);
  // No character three times in a row (letters compared in upper case).
  const QString maiusculo = Nome.trimmed().toUpper();
  for (int i = 2; valido && i < maiusculo.size(); ++i)
    if (maiusculo[i] == maiusculo[i - 1] && maiusculo[i] == maiusculo[i - 2]) valido = false;
  Nome = Nome.trimmed();
  for (QChar c : Nome)
    if (c.isDigit()) valido = false;
  return valido ? true : Falhar(QStringLiteral("0093"));
}

bool TTrabalhador::ValidarGrauInstrucao() {
  CodigoMensagem.clear();
  if (GrauInstrucao.trimmed().isEmpty()) return Falhar(QStringLiteral("0071"));
  auto ds = ConsultarReferencia(
      *Sessao, QStringLiteral("SELECT NU_GRAU_INSTRUCAO FROM SFGTBT09_TIPO_GRAU_INSTRUCAO WHERE NU_GRAU_INSTRUCAO = ?"),
      {TValorSQL::Inteiro(U::TextoParaInteiro(GrauInstrucao))});
  if (ds->IsEmpty()) return Falhar(QStringLiteral("0072"));
  return true;
}

bool TTrabalhador::ValidarSexo() {
  CodigoMensagem.clear();
  if (Sexo == 0) return Falhar(QStringLiteral("0121"));
  if (Sexo != 1 && Sexo != 2) return Falhar(QStringLiteral("0122"));
  return true;
}

bool TTrabalhador::ValidarDataNascimento() {
  CodigoMensagem.clear();
  if (DataNascimento == DataNula) return Falhar(QStringLiteral("0329"));
  switch (U::SituacaoData(DataNascimento)) {
  case 1: return Falhar(QStringLiteral("0055"));
  case 2: return Falhar(QStringLiteral("0053"));
  default: return true;
  }
}

bool TTrabalhador::ValidarCPF() {
  CodigoMensagem.clear();
  if (CPF.trimmed().isEmpty()) return true;
  if (CPF.size() != 11 || !U::SomenteNumeros(CPF) || U::TextoParaInteiro64(CPF) == 0 || !U::ValidarDigitoCPF(CPF))
    return Falhar(QStringLiteral("0038"));
  return true;
}

bool TTrabalhador::ValidarCTPS(bool ValidarZero) {
  CodigoMensagem.clear();
  const int categoria = Vinculo().Categoria;
  const QString numero = CTPS.trimmed();
  if (!numero.isEmpty()) {
    if (!U::SomenteNumeros(numero) || U::CaracteresIguais(numero)) return Falhar(QStringLiteral("0099"));
    if (categoria == 5) return Falhar(QStringLiteral("0100"));
    if (ValidarZero && U::TextoParaInteiro64(numero) == 0) return Falhar(QStringLiteral("0098"));
    return true;
  }
  if (categoria != 5) return Falhar(QStringLiteral("0098"));
  return true;
}

bool TTrabalhador::ValidarSerieCTPS(bool ValidarZero) {
  CodigoMensagem.clear();
  const QString serie = SerieCTPS.trimmed();
  if (Vinculo().Categoria == 5) return serie.isEmpty() ? true : Falhar(QStringLiteral("0120"));
  if (serie.isEmpty()) return Falhar(QStringLiteral("0118"));
  if (ValidarZero && U::TextoParaInteiro64(serie) == 0) return Falhar(QStringLiteral("0118"));
  if (!U::SomenteNumeros(serie) || U::CaracteresIguais(serie)) return Falhar(QStringLiteral("0119"));
  return true;
}

bool TTrabalhador::ValidarCelular() {
  CodigoMensagem.clear();
  const auto digitos = [](qint32 v) { return static_cast<int>(QString::number(v).size()); };
  if (DDDCelular < 0 || TelefoneCelular < 0) return Falhar(QStringLiteral("0502"));
  if (DDDCelular > 0 && digitos(TelefoneCelular) < 8) return Falhar(QStringLiteral("0502"));
  if (TelefoneCelular > 0 && digitos(DDDCelular) < 2) return Falhar(QStringLiteral("0502"));
  return true;
}

bool TTrabalhador::ExisteVinculo() {
  CodigoMensagem.clear();
  const TChave c = Chave();
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT COUNT(*) AS TOTAL FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + CondicaoChaveVinculo(),
      ValoresChaveVinculo(c.Tipo, c.Inscricao, c.Pis, c.Categoria, c.Admissao));
  if (ds->Fields(0).AsInt64() > 0) {
    CodigoMensagem = QStringLiteral("0208");
    return true;
  }
  return false;
}

// ====================================================================== store operations

// The store statements bind their values (one prepared statement each, kept by the session):
// the payroll import runs them for every worker of the file.
void TTrabalhador::InserirTrabalhador(qint64 Pis) {
  Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, "
                          "NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {TValorSQL::Inteiro64(Pis), TValorSQL::Inteiro(U::TextoParaInteiro(GrauInstrucao)), TValorSQL::Texto(Nome),
            TValorSQL::Texto(CTPS.trimmed()), TValorSQL::Texto(SerieCTPS.trimmed()), TValorSQL::Inteiro(Sexo),
            TValorSQL::Data(DataNascimento, true), TValorSQL::Inteiro64(U::TextoParaInteiro64(U::SomenteDigitos(CPF))),
            TValorSQL::Inteiro(DDDCelular), TValorSQL::Inteiro64(TelefoneCelular)});
}

void TTrabalhador::AtualizarTrabalhador(qint64 Pis, int Categoria) {
  QString sql = QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = ?, NO_EMPREGADO = ?, IC_SEXO = ?, "
                               "DT_NASCIMENTO = ?, NU_INSCRICAO_CPF = ?, NU_DDD_CELULAR = ?, NU_TEL_CELULAR = ?");
  TValoresSQL valores{TValorSQL::Inteiro(U::TextoParaInteiro(GrauInstrucao)), TValorSQL::Texto(Nome),
                      TValorSQL::Inteiro(Sexo), TValorSQL::Data(DataNascimento, true),
                      TValorSQL::Inteiro64(U::TextoParaInteiro64(U::SomenteDigitos(CPF))), TValorSQL::Inteiro(DDDCelular),
                      TValorSQL::Inteiro64(TelefoneCelular)};
  // A category-5 worker has no work card: its stored values stay.
  if (Categoria != 5) {
    sql += QStringLiteral(", NU_CTPS = ?, NU_SERIE_CTPS = ?");
    valores.push_back(TValorSQL::Texto(CTPS.trimmed()));
    valores.push_back(TValorSQL::Texto(SerieCTPS.trimmed()));
  }
  sql += QStringLiteral(" WHERE NU_PIS = ?");
  valores.push_back(TValorSQL::Inteiro64(Pis));
  Executar(sql, valores);
}

bool TTrabalhador::Incluir() {
  CodigoMensagem.clear();
  try {
    TUnidadeGravacao t(*Sessao, QStringLiteral("SP_TRABALHADOR_INCLUIR"));
    if (ExisteVinculo()) return false; // "0208"
    const TChave c = Chave();
    TVinculo& v = Vinculo();

    auto existe = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ?"),
                                           {TValorSQL::Inteiro64(c.Pis)});
    if (existe->IsEmpty())
      InserirTrabalhador(c.Pis);
    else
      AtualizarTrabalhador(c.Pis, c.Categoria);

    if (v.Consignado.trimmed().isEmpty()) v.Consignado = QStringLiteral("N");
    Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "NU_TIPO_INSO_TMDR, NU_INSCRICAO_TMDR, IC_AVISO_PREVIO, DT_INICIO_AVISO_PRVO, "
                            "IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, "
                            "NU_BANCO_CONTA, NU_AGENCIA_CONTA, NU_CONTA_BANCARIA, IC_CONSIGNADO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
             {TValorSQL::Inteiro(c.Tipo), TValorSQL::Inteiro64(c.Inscricao), TValorSQL::Inteiro64(c.Pis),
              TValorSQL::Inteiro(c.Categoria), TValorSQL::Data(c.Admissao, true), TValorSQL::Texto(v.Movimentacao),
              TValorSQL::Texto(v.CBO), TValorSQL::Texto(v.CodigoSaque), TValorSQL::Data(v.DataOpcao, true),
              TValorSQL::Inteiro(v.TipoTomador), TValorSQL::Inteiro64(v.InscricaoTomador), TValorSQL::Inteiro(v.TipoAviso),
              TValorSQL::Data(v.DataInicioAviso, true), TValorSQL::Texto(v.ReposicaoVagas.toUpper()),
              TValorSQL::Inteiro(v.HorasSemanais), TValorSQL::Data(v.DataMovimentacao, true), TValorSQL::Texto(v.Banco),
              TValorSQL::Texto(v.Agencia), TValorSQL::Texto(v.Conta), TValorSQL::Texto(v.Consignado)});

    GravarConsignacao();

    TRescisao& r = v.Rescisao();
    Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, "
                            "VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
                            "IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {TValorSQL::Inteiro(c.Tipo), TValorSQL::Inteiro64(c.Inscricao), TValorSQL::Inteiro64(c.Pis),
              TValorSQL::Inteiro(c.Categoria), TValorSQL::Data(c.Admissao, true), TValorSQL::Data(r.DataDissidio, true),
              TValorSQL::ValorComPonto(r.ValorDissidio), TValorSQL::ValorComPonto(r.RemuneracaoAnterior),
              TValorSQL::ValorComPonto(r.RemuneracaoRescisao), TValorSQL::ValorComPonto(r.ValorAvisoPrevio),
              TValorSQL::Texto(r.TipoPensao), TValorSQL::ValorComPonto(r.ValorPensao), TValorSQL::Texto(r.OrigemSaldo),
              TValorSQL::ValorComPonto(r.SaldoRescisorio)});
    t.Confirmar();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

bool TTrabalhador::Alterar(bool SomenteTrabalhador) {
  CodigoMensagem.clear();
  try {
    TUnidadeGravacao t(*Sessao, QStringLiteral("SP_TRABALHADOR_ALTERAR"));
    const TChave c = Chave();
    AtualizarTrabalhador(c.Pis, c.Categoria);
    if (!SomenteTrabalhador) {
      TVinculo& v = Vinculo();
      if (v.Consignado.trimmed().isEmpty()) v.Consignado = QStringLiteral("N");
      // A changed link must pass the registration check again: IC_VALIDACAO_VINCULO = 'N'.
      // An absent tomador is written as 0 here (a new link has NULL); readers take both as none.
      Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = ") +
               U::SQLTexto(v.Movimentacao) + QStringLiteral(", CO_CBO = ") + U::SQLTexto(v.CBO) +
               QStringLiteral(", CO_SAQUE = ") + U::SQLTexto(v.CodigoSaque) + QStringLiteral(", DT_OPCAO = ") +
               SQLDia(v.DataOpcao) + QStringLiteral(", NU_TIPO_INSO_TMDR = ") + U::SQLInteiroComZero(v.TipoTomador) +
               QStringLiteral(", NU_INSCRICAO_TMDR = ") + U::SQLInteiroComZero(v.InscricaoTomador) +
               QStringLiteral(", IC_AVISO_PREVIO = ") + U::SQLInteiro(v.TipoAviso) +
               QStringLiteral(", DT_INICIO_AVISO_PRVO = ") + SQLDia(v.DataInicioAviso) +
               QStringLiteral(", IC_REPOSICAO_VAGAS = ") + U::SQLTexto(v.ReposicaoVagas) +
               QStringLiteral(", QT_HORAS_TRBS_SMNA = ") + U::SQLInteiro(v.HorasSemanais) +
               QStringLiteral(", IC_ESTADO_MOVIMENTO = ") + U::SQLInteiroComZero(v.EstadoMovimento) +
               QStringLiteral(", DT_MOVIMENTACAO_VINCULO = ") + SQLDia(v.DataMovimentacao) +
               QStringLiteral(", NU_BANCO_CONTA = ") + U::SQLTexto(v.Banco) + QStringLiteral(", NU_AGENCIA_CONTA = ") +
               U::SQLTexto(v.Agencia) + QStringLiteral(", NU_CONTA_BANCARIA = ") + U::SQLTexto(v.Conta) +
               QStringLiteral(", IC_VALIDACAO_VINCULO = 'N', IC_CONSIGNADO = ") + U::SQLTexto(v.Consignado) +
               QStringLiteral(" WHERE ") + CondicaoChave(c));

      GravarConsignacao();

      TRescisao& r = v.Rescisao();
      Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = ") + SQLDia(r.DataDissidio) +
               QStringLiteral(", VR_DISSIDIO = ") + SQLValor(r.ValorDissidio) +
               QStringLiteral(", VR_REMUNERACAO_ANTERIOR_RSCSO = ") + SQLValor(r.RemuneracaoAnterior) +
               QStringLiteral(", VR_REMUNERACAO_RESCISAO = ") + SQLValor(r.RemuneracaoRescisao) +
               QStringLiteral(", VR_AVISO_PREVIO = ") + SQLValor(r.ValorAvisoPrevio) +
               QStringLiteral(", VR_SALDO_RESCISORIO = ") + SQLValor(r.SaldoRescisorio) +
               QStringLiteral(", IC_ORIGEM_SALDO_RESCISORIO = ") + U::SQLTexto(r.OrigemSaldo) +
               QStringLiteral(", IC_TIPO_PNSO_ALMNA = ") + U::SQLTexto(r.TipoPensao) +
               QStringLiteral(", VR_PENSAO_ALMNA = ") + SQLValor(r.ValorPensao) + QStringLiteral(" WHERE ") +
               CondicaoChave(c));
    }
    t.Confirmar();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

void TTrabalhador::GravarConsignacao() {
  const TChave c = Chave();
  TVinculo& v = Vinculo();
  const QString condicao = CondicaoChaveVinculo();
  const TValoresSQL chave = ValoresChaveVinculo(c.Tipo, c.Inscricao, c.Pis, c.Categoria, c.Admissao);
  auto existe = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_PIS FROM SFGTBG22_EMPREGADO_CNSGTRA WHERE ") + condicao,
                                         chave);
  if (!existe->IsEmpty()) {
    TValoresSQL valores{TValorSQL::Texto(v.Instituicao),  TValorSQL::Texto(v.Contrato),
                        TValorSQL::Texto(v.VagaPNE),      TValorSQL::Texto(v.CBOReposicao),
                        TValorSQL::Texto(v.AppEnVelsa),   TValorSQL::Texto(v.EmailContato),
                        TValorSQL::Inteiro(v.DDDContato), TValorSQL::Inteiro64(v.TelefoneContato)};
    valores.insert(valores.end(), chave.begin(), chave.end());
    Executar(QStringLiteral("UPDATE SFGTBG22_EMPREGADO_CNSGTRA SET CO_INSTITUICAO_CNSGTRA = ?, NU_CONTRATO = ?, "
                            "IC_VAGA_PNE = ?, CO_CBO_REPOSICAO = ?, IC_APP_EN_VELSA = ?, END_EMAIL = ?, "
                            "NU_DDD_TEL_RCTDOR = ?, NU_TEL_RCTDOR = ? WHERE ") +
                 condicao,
             valores);
    return;
  }
  Executar(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                          "DT_ADMISSAO_VINCULO, NU_CATEGORIA, CO_INSTITUICAO_CNSGTRA, NU_CONTRATO, IC_VAGA_PNE, "
                          "CO_CBO_REPOSICAO, IC_APP_EN_VELSA, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR, END_EMAIL) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {TValorSQL::Inteiro(c.Tipo), TValorSQL::Inteiro64(c.Inscricao), TValorSQL::Inteiro64(c.Pis),
            TValorSQL::Data(c.Admissao, true), TValorSQL::Inteiro(c.Categoria), TValorSQL::Texto(v.Instituicao),
            TValorSQL::Texto(v.Contrato), TValorSQL::Texto(v.VagaPNE), TValorSQL::Texto(v.CBOReposicao),
            TValorSQL::Texto(v.AppEnVelsa), TValorSQL::Inteiro(v.DDDContato), TValorSQL::Inteiro64(v.TelefoneContato),
            TValorSQL::Texto(v.EmailContato)});
}

bool TTrabalhador::Excluir(bool EmpresaToda) {
  CodigoMensagem.clear();
  const TChave c = Chave();
  QString condicao = QStringLiteral("NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(c.Tipo) +
                     QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiro64(c.Inscricao);
  if (!EmpresaToda)
    condicao += QStringLiteral(" AND NU_PIS = ") + U::SQLInteiro64(c.Pis) + QStringLiteral(" AND NU_CATEGORIA = ") +
                U::SQLInteiro(c.Categoria) + QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + SQLDia(c.Admissao);
  try {
    TUnidadeGravacao t(*Sessao, QStringLiteral("SP_TRABALHADOR_EXCLUIR"));
    for (const char* tabela : TabelasDoVinculo)
      Executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + QStringLiteral(" WHERE ") + condicao);
    if (EmpresaToda) {
      Executar(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO EMPR  WHERE  NOT EXISTS (SELECT * FROM "
                              "SFGTBG04_VINCULO_EMPREGATICIO VINC        WHERE VINC.NU_PIS = EMPR.NU_PIS) "));
    } else {
      auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT COUNT(*) AS TOT_TRABALHADOR FROM "
                                                        "SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ") +
                                         U::SQLInteiro64(c.Pis));
      if (ds->FieldByName(QStringLiteral("TOT_TRABALHADOR")).AsInt64() == 0)
        Executar(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") + U::SQLInteiro64(c.Pis));
    }
    t.Confirmar();
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  return true;
}

bool TTrabalhador::AtualizarSaldoRescisorio(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria,
                                            TDateTime Admissao) {
  CodigoMensagem.clear();
  if (Tipo <= 0 || Inscricao <= 0 || Pis <= 0 || Categoria <= 0 || !(Admissao > 0)) return false;
  TChave c;
  c.Tipo = Tipo;
  c.Inscricao = Inscricao;
  c.Pis = Pis;
  c.Categoria = Categoria;
  c.Admissao = Admissao;
  TEscopoTransacao t(*Sessao);
  // The origin follows the sum over every account of the link, whatever its PIS situation.
  auto soma = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT SUM(VR_SALDO_RESCISORIO) AS SOMA FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") +
      CondicaoChave(c));
  const bool comSaldo = soma->Fields(0).AsFloat() > 0;
  // The balance is the sum of the accounts whose PIS situation is 1.
  Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_ORIGEM_SALDO_RESCISORIO = ") +
           (comSaldo ? QStringLiteral("'C'") : QStringLiteral("'N', VR_JAM_SALDO_RESCISORIO = 0")) +
           QStringLiteral(", VR_SALDO_RESCISORIO = (SELECT COALESCE(SUM(CONTA.VR_SALDO_RESCISORIO), 0) "
                          "FROM SFGTBG10_CONTA_EMPREGADO_FGTS CONTA WHERE ") +
           CondicaoChave(c, QStringLiteral("CONTA")) + QStringLiteral(" AND CONTA.NU_SITUACAO_PIS = 1) WHERE ") +
           CondicaoChave(c));
  t.Confirmar();
  return true;
}

bool TTrabalhador::AtualizarSaldosRescisorios() {
  CodigoMensagem.clear();
  const QString soma = QStringLiteral(
      "(SELECT COALESCE(SUM(CONTA.VR_SALDO_RESCISORIO), 0) FROM SFGTBG10_CONTA_EMPREGADO_FGTS CONTA "
      "WHERE CONTA.NU_TIPO_INSO_EMPRA = RESC.NU_TIPO_INSO_EMPRA AND CONTA.NU_INSCRICAO = RESC.NU_INSCRICAO "
      "AND CONTA.NU_PIS = RESC.NU_PIS AND CONTA.NU_CATEGORIA = RESC.NU_CATEGORIA "
      "AND CONTA.DT_ADMISSAO_VINCULO = RESC.DT_ADMISSAO_VINCULO)");
  Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO RESC SET VR_SALDO_RESCISORIO = ") + soma +
           QStringLiteral(", IC_ORIGEM_SALDO_RESCISORIO = CASE WHEN ") + soma +
           QStringLiteral(" > 0 THEN 'C' ELSE 'N' END"));
  return true;
}
