/*
 * Implements the employment-link business object. It builds its own SELECT from the link columns,
 * the link's payroll-loan row and the movement description, loads the current row into fields, and
 * creates the related company, worker and termination objects on first access. Those objects are
 * read from the database only when CarregaAssociados is on, and are kept until LiberarAssociados.
 * Each rule method clears CodigoMensagem, returns Falhar with a message code at its first failed
 * check, or returns true. The query helpers that catch EBancoDados turn it into code 0144, and
 * GravarValidacao and Excluir group their statements into one TUnidadeGravacao.
 */
#include "unVinculo.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "UnRescisao.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unMemoriaReferencia.h"
#include <initializer_list>

namespace {

// The payroll-loan row belongs to one link: matched by the whole link key, so that a worker
// with loan rows on two links still gives one row per link.
const QString ConsignacaoDoVinculo = QStringLiteral(
    "AND EMP_CONSIG.NU_TIPO_INSO_EMPRA = VINC.NU_TIPO_INSO_EMPRA AND EMP_CONSIG.NU_INSCRICAO = VINC.NU_INSCRICAO "
    "AND EMP_CONSIG.NU_CATEGORIA = VINC.NU_CATEGORIA AND EMP_CONSIG.DT_ADMISSAO_VINCULO = VINC.DT_ADMISSAO_VINCULO ");

// The columns of the link, without the bank columns, with its payroll-loan row and the
// description of its movement code.
const QString SelectVinculo = QStringLiteral(
    "SELECT VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.NU_CATEGORIA, "
    "VINC.DT_ADMISSAO_VINCULO, VINC.CO_MOVIMENTACAO, VINC.CO_CBO, VINC.CO_SAQUE, VINC.DT_OPCAO, "
    "VINC.NU_TIPO_INSO_TMDR, VINC.NU_INSCRICAO_TMDR, VINC.IC_AVISO_PREVIO, VINC.DT_INICIO_AVISO_PRVO, "
    "VINC.IC_REPOSICAO_VAGAS, VINC.QT_HORAS_TRBS_SMNA, VINC.IC_ESTADO_MOVIMENTO, "
    "VINC.DT_MOVIMENTACAO_VINCULO, VINC.IC_VALIDACAO_VINCULO, VINC.IC_CONSIGNADO, "
    "EMP_CONSIG.CO_INSTITUICAO_CNSGTRA, EMP_CONSIG.NU_CONTRATO, EMP_CONSIG.IC_VAGA_PNE, "
    "EMP_CONSIG.CO_CBO_REPOSICAO, EMP_CONSIG.IC_APP_EN_VELSA, EMP_CONSIG.NU_DDD_TEL_RCTDOR, "
    "EMP_CONSIG.NU_TEL_RCTDOR, EMP_CONSIG.END_EMAIL, TIPMOV.DE_MOVIMENTACAO ");

// The movement table is joined inner, so every listing built on SQLFrom leaves out a link whose
// movement code has no row there. The payroll-loan table is joined by PIS plus
// ConsignacaoDoVinculo, so it adds at most its matching row.
const QString FromVinculo = QStringLiteral(
    "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC   JOIN SFGTBT07_TIPO_MOVIMENTACAO TIPMOV   "
    "ON VINC.CO_MOVIMENTACAO = TIPMOV.CO_MOVIMENTACAO  LEFT JOIN SFGTBG22_EMPREGADO_CNSGTRA    EMP_CONSIG   "
    "ON  EMP_CONSIG.NU_PIS   = VINC.NU_PIS ") + ConsignacaoDoVinculo;

// The same source with the movement code joined from the left, so that a link whose code is
// empty or unknown still comes back (with DE_MOVIMENTACAO NULL).
const QString FromVinculoSemMovimentacao = QStringLiteral(
    "FROM SFGTBG04_VINCULO_EMPREGATICIO VINC   LEFT JOIN SFGTBT07_TIPO_MOVIMENTACAO TIPMOV   "
    "ON VINC.CO_MOVIMENTACAO = TIPMOV.CO_MOVIMENTACAO  LEFT JOIN SFGTBG22_EMPREGADO_CNSGTRA    EMP_CONSIG   "
    "ON  EMP_CONSIG.NU_PIS   = VINC.NU_PIS ") + ConsignacaoDoVinculo;

// Linear membership test; an empty list gives false.
bool Em(int valor, std::initializer_list<int> lista) {
  for (int v : lista)
    if (v == valor) return true;
  return false;
}

// A date that holds a real day (neither the null nor the invalid date).
bool Preenchida(TDateTime d) { return d != DataNula && d != DataInvalida; }

// A typed code compared with a code column: the parameter takes any length, so a code longer
// than the column is simply not found (as its literal would not be).
const QString TextoLivre = QStringLiteral("CAST(? AS VARCHAR(1000))");

// Builds the fixed cutoff dates the rules compare against.
TDateTime Data(int ano, int mes, int dia) { return Datas::Codificar(ano, mes, dia); }

// Categories 1 and 3 to 7: those that require admission and option dates.
bool CategoriaComDatas(int categoria) { return Em(categoria, {1, 3, 4, 5, 6, 7}); }

// A state value as a SQL literal: 0 is a real state, not the absence of one.

} // namespace

TVinculo::TVinculo() { Inicializar(); }

TVinculo::~TVinculo() = default;

// ====================================================================== related objects

TEmpresa& TVinculo::Empresa() {
  // The company is created even with CarregaAssociados off, and then keeps its defaults. The key
  // is read only at first access, so changing TipoInscricao or Inscricao later has no effect until
  // LiberarAssociados.
  if (!FEmpresa) {
    FEmpresa = std::make_unique<TEmpresa>();
    if (CarregaAssociados) FEmpresa->ConsultarEmpresa(TipoInscricao, Inscricao);
  }
  return *FEmpresa;
}

TTrabalhador& TVinculo::Trabalhador() {
  if (!FTrabalhador) {
    FTrabalhador = std::make_unique<TTrabalhador>();
    // Read by the full link key, so the worker object carries this link's copy as well.
    if (CarregaAssociados) FTrabalhador->ConsultarVinculoTrabalhador(TipoInscricao, Inscricao, DataAdmissao, Categoria, PIS);
  }
  return *FTrabalhador;
}

TRescisao& TVinculo::Rescisao() {
  if (!FRescisao) {
    FRescisao = std::make_unique<TRescisao>();
    // The termination-data rules read this link, not a copy of it.
    FRescisao->DefinirVinculo(this);
    // Read only once; later calls return the cached object even if the key fields have changed.
    if (CarregaAssociados) FRescisao->ConsultarRescisao(TipoInscricao, Categoria, DataAdmissao, PIS, Inscricao);
  }
  return *FRescisao;
}

// ====================================================================== TNegocio

void TVinculo::Inicializar() {
  CodigoMensagem.clear();
  TipoInscricao = 0;
  Inscricao = 0;
  PIS = 0;
  // −1 marks "no category", which ValidarCategoria reports as 0014, separately from 0 (0015).
  Categoria = -1;
  DataAdmissao = DataNula;
  EstadoMovimento = 0;
  TipoTomador = 0;
  InscricaoTomador = 0;
  HorasSemanais = 0;
  TipoAviso = 0;
  for (QString* t : {&ReposicaoVagas, &CBO, &Movimentacao, &DescricaoMovimentacao, &CodigoSaque, &Banco, &Agencia,
                     &Conta, &Consignado, &Instituicao, &Contrato, &VagaPNE, &CBOReposicao, &AppEnVelsa, &EmailContato,
                     &Detalhe})
    t->clear();
  DataOpcao = DataNula;
  DataMovimentacao = DataNula;
  DataInicioAviso = DataNula;
  DDDContato = 0;
  TelefoneContato = 0;
  Inconsistente = false;
  // The default source is the inner-joined one; the listings that need another source pass it
  // directly.
  SQLSelect = SelectVinculo;
  SQLFrom = FromVinculo;
}

// The next accessor call rebuilds each object and reads it again by the key fields current at that
// moment.
void TVinculo::LiberarAssociados() {
  FEmpresa.reset();
  FTrabalhador.reset();
  FRescisao.reset();
}

void TVinculo::CarregarCampos() {
  // The base load runs first, and the typed fields are then filled from the current row.
  TNegocio::CarregarCampos();
  const auto texto = [this](const char* coluna) { return Campo(QLatin1String(coluna)).AsString().trimmed(); };
  const auto inteiro = [this](const char* coluna) { return Campo(QLatin1String(coluna)).AsInteger(); };
  const auto data = [this](const char* coluna) { return Campo(QLatin1String(coluna)).AsDateTime(); };
  TipoInscricao = static_cast<quint8>(inteiro("NU_TIPO_INSO_EMPRA"));
  Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsInt64();
  PIS = Campo(QStringLiteral("NU_PIS")).AsInt64();
  Categoria = static_cast<qint8>(inteiro("NU_CATEGORIA"));
  DataAdmissao = data("DT_ADMISSAO_VINCULO");
  Movimentacao = texto("CO_MOVIMENTACAO");
  CBO = texto("CO_CBO");
  CodigoSaque = texto("CO_SAQUE");
  DataOpcao = data("DT_OPCAO");
  TipoTomador = static_cast<qint8>(inteiro("NU_TIPO_INSO_TMDR"));
  InscricaoTomador = Campo(QStringLiteral("NU_INSCRICAO_TMDR")).AsInt64();
  TipoAviso = static_cast<quint8>(inteiro("IC_AVISO_PREVIO"));
  DataInicioAviso = data("DT_INICIO_AVISO_PRVO");
  ReposicaoVagas = texto("IC_REPOSICAO_VAGAS");
  HorasSemanais = inteiro("QT_HORAS_TRBS_SMNA");
  EstadoMovimento = static_cast<quint8>(inteiro("IC_ESTADO_MOVIMENTO"));
  DataMovimentacao = data("DT_MOVIMENTACAO_VINCULO");
  // Only the text "S" after trimming marks the link inconsistent; any other text reads as
  // consistent.
  Inconsistente = texto("IC_VALIDACAO_VINCULO") == QLatin1String("S");
  Consignado = texto("IC_CONSIGNADO");
  Instituicao = texto("CO_INSTITUICAO_CNSGTRA");
  Contrato = texto("NU_CONTRATO");
  VagaPNE = texto("IC_VAGA_PNE");
  CBOReposicao = texto("CO_CBO_REPOSICAO");
  AppEnVelsa = texto("IC_APP_EN_VELSA");
  DDDContato = inteiro("NU_DDD_TEL_RCTDOR");
  TelefoneContato = static_cast<qint32>(Campo(QStringLiteral("NU_TEL_RCTDOR")).AsInt64());
  EmailContato = texto("END_EMAIL");
  // This is empty when a listing uses the left join and the movement code has no row in the
  // movement table.
  DescricaoMovimentacao = texto("DE_MOVIMENTACAO");
}

// ====================================================================== SQL helpers

QString TVinculo::CondicaoChave(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao,
                                const QString& Alias) const {
  // Each clause is prefixed with "Alias." when an alias is given, and the values are written into
  // the text as literals. The result ends in a space so that another clause can follow directly.
  const QString a = Alias.isEmpty() ? QString() : Alias + QLatin1Char('.');
  return a + QStringLiteral("NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(Tipo) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(Inscricao) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_PIS = ") + TUtilitarios::SQLInteiro64(Pis) + QStringLiteral(" AND ") + a +
         QStringLiteral("NU_CATEGORIA = ") + TUtilitarios::SQLInteiro(Categoria) + QStringLiteral(" AND ") + a +
         QStringLiteral("DT_ADMISSAO_VINCULO = ") + TUtilitarios::SQLData(Admissao, true) + QLatin1Char(' ');
}

QString TVinculo::OrdemPadrao() const {
  // Sorted by the link key, with the admission date before the category. The string starts with a
  // space so that it can be appended to a WHERE clause.
  return QStringLiteral(" ORDER BY VINC.NU_TIPO_INSO_EMPRA, VINC.NU_INSCRICAO, VINC.NU_PIS, VINC.DT_ADMISSAO_VINCULO, "
                        "VINC.NU_CATEGORIA");
}

QString TVinculo::CondicoesParticipantes(bool Todos, int Tipo, TDateTime Admissao, int Categoria, qint64 Pis,
                                         qint64 Inscricao) const {
  // Only links whose movement state is 1 are listed.
  QString w = QStringLiteral("WHERE VINC.IC_ESTADO_MOVIMENTO = 1 ");
  if (Todos) return w;
  // Each filter is added only when its value is above 0, so 0 means "any". For example, Tipo 1
  // with everything else 0 adds only the type clause.
  if (Tipo > 0) w += QStringLiteral("AND VINC.NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(Tipo) + QLatin1Char(' ');
  if (Admissao > 0)
    w += QStringLiteral("AND VINC.DT_ADMISSAO_VINCULO = ") + TUtilitarios::SQLData(Admissao, true) + QLatin1Char(' ');
  if (Categoria > 0) w += QStringLiteral("AND VINC.NU_CATEGORIA = ") + TUtilitarios::SQLInteiro(Categoria) + QLatin1Char(' ');
  if (Pis > 0) w += QStringLiteral("AND VINC.NU_PIS = ") + TUtilitarios::SQLInteiro64(Pis) + QLatin1Char(' ');
  if (Inscricao > 0) w += QStringLiteral("AND VINC.NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(Inscricao) + QLatin1Char(' ');
  return w;
}

// Runs the raw SQL; true when at least one row comes back.
bool TVinculo::Existe(const QString& Sql) const { return !Sessao->ExecutarConsulta(Sql)->IsEmpty(); }

// Returns the first column of the first row, so the SQL is expected to be a single-value query
// such as COUNT. With no rows it returns 0.
qint64 TVinculo::Contar(const QString& Sql) const {
  auto ds = Sessao->ExecutarConsulta(Sql);
  if (ds->IsEmpty()) return 0;
  ds->First();
  return ds->Fields(0).AsInt64();
}

// ====================================================================== queries

bool TVinculo::ConsultarVinculo() {
  // Filters by the object's own key through bound values. Unlike ConsultarPorChave, a database
  // error is not caught here and propagates.
  return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChaveVinculo(QStringLiteral("VINC")) +
                       OrdemPadrao(),
                   ValoresChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao));
}

bool TVinculo::ConsultarPorChave(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao) {
  CodigoMensagem.clear();
  try {
    return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ") + CondicaoChaveVinculo(QStringLiteral("VINC")) +
                         OrdemPadrao(),
                     ValoresChaveVinculo(Tipo, Inscricao, Pis, Categoria, Admissao));
  } catch (const EBancoDados&) {
    // A read failure becomes code 0144, so callers tell it apart from "not found" by
    // CodigoMensagem.
    return Falhar(QStringLiteral("0144"));
  }
}

bool TVinculo::ListarParticipantes(bool Todos, int Tipo, TDateTime Admissao, int Categoria, qint64 Pis,
                                   qint64 Inscricao) {
  return Consultar(SQLSelect + SQLFrom + CondicoesParticipantes(Todos, Tipo, Admissao, Categoria, Pis, Inscricao) +
                   OrdemPadrao());
}

bool TVinculo::ListarParticipantesSemMovimentacao(bool Todos, int Tipo, TDateTime Admissao, int Categoria, qint64 Pis,
                                                  qint64 Inscricao) {
  // The left join plus IS NULL keeps only the links whose movement code has no row in the movement
  // table, an empty code included. This is the complement of what ListarParticipantes returns.
  return Consultar(SQLSelect + FromVinculoSemMovimentacao +
                   CondicoesParticipantes(Todos, Tipo, Admissao, Categoria, Pis, Inscricao) +
                   QStringLiteral("AND TIPMOV.CO_MOVIMENTACAO IS NULL ") + OrdemPadrao());
}

// No WHERE clause: every link, in key order.
bool TVinculo::ListarVinculos() { return Consultar(SQLSelect + SQLFrom + OrdemPadrao()); }

QString TVinculo::CodigoMovimentacao(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao) {
  CodigoMensagem.clear();
  try {
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT CO_MOVIMENTACAO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
                                           CondicaoChaveVinculo(),
                                       ValoresChaveVinculo(Tipo, Inscricao, Pis, Categoria, Admissao));
    // Empty both for a missing link and after a read failure; only CodigoMensagem == "0144"
    // separates the two.
    if (ds->IsEmpty()) return QString();
    ds->First();
    return ds->Fields(0).AsString().trimmed();
  } catch (const EBancoDados&) {
    Falhar(QStringLiteral("0144"));
    return QString();
  }
}

double TVinculo::ValorDissidio(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao) {
  CodigoMensagem.clear();
  try {
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT VR_DISSIDIO FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") +
                                           CondicaoChaveVinculo(),
                                       ValoresChaveVinculo(Tipo, Inscricao, Pis, Categoria, Admissao));
    // As in CodigoMovimentacao, 0 is returned for a missing row and for a failure alike; check
    // CodigoMensagem.
    if (ds->IsEmpty()) return 0;
    ds->First();
    return ds->Fields(0).AsFloat();
  } catch (const EBancoDados&) {
    Falhar(QStringLiteral("0144"));
    return 0;
  }
}

QString TVinculo::DescricaoAviso() const {
  switch (TipoAviso) {
  case 1: return QStringLiteral("1 - Trabalhado");
  case 2: return QStringLiteral("2 - Indenizado");
  case 3: return QStringLiteral("3 - Ausência/Dispensa");
  // Any value outside 1 to 3 gives empty text.
  default: return QString();
  }
}

// ====================================================================== rules

bool TVinculo::ValidarCategoria(bool SomenteCategoria) {
  CodigoMensagem.clear();
  if (Categoria == -1) return Falhar(QStringLiteral("0014"));
  if (Categoria == 0) return Falhar(QStringLiteral("0015"));
  // An unknown category sets 0336 but does not return, so a later cross-check code replaces it.
  // For example, category 99 with movement I4 ends with 0406. If none fails, the function returns
  // false with 0336.
  if (ConsultarReferencia(*Sessao, QStringLiteral("SELECT NU_CATEGORIA FROM SFGTBT04_CATEGORIA_EMPREGADO WHERE NU_CATEGORIA = ?"),
                          {TValorSQL::Inteiro(Categoria)})
          ->IsEmpty())
    CodigoMensagem = QStringLiteral("0336");
  // SomenteCategoria stops here, before the company is ever read.
  if (!SomenteCategoria) {
    const QString mov = Movimentacao.trimmed().toUpper();
    const bool domestico = Categoria == 6;
    // Category 6 with TipoInscricao 1 fails before the company is loaded.
    if (TipoInscricao == 1 && domestico) return Falhar(QStringLiteral("0412"));
    if (!domestico && mov == QLatin1String("I4")) return Falhar(QStringLiteral("0406"));
    // This line loads the company, so its FPAS is real data only when CarregaAssociados is on.
    const bool fpas868 = Empresa().FPAS.trimmed() == QLatin1String("868");
    if (!fpas868 && domestico) return Falhar(QStringLiteral("0424"));
    if (fpas868 && !domestico) return Falhar(QStringLiteral("0431"));
    if (fpas868 && domestico && mov == QLatin1String("I1")) return Falhar(QStringLiteral("0433"));
  }
  return CodigoMensagem.isEmpty();
}

bool TVinculo::ValidarTipoTomador() {
  CodigoMensagem.clear();
  // Types above 2 fail, and so does type 0 with a nonzero inscription.
  if (TipoTomador > 2 || (TipoTomador == 0 && InscricaoTomador != 0)) return Falhar(QStringLiteral("0148"));
  return true;
}

bool TVinculo::ValidarInscricaoTomador() {
  CodigoMensagem.clear();
  // Only types 1 and 2 have their inscription checked; any other type passes here.
  if (TipoTomador == 1 && !TUtilitarios::ValidarCNPJ(InscricaoTomador)) return Falhar(QStringLiteral("0069"));
  if (TipoTomador == 2 && !TUtilitarios::ValidarCEI(InscricaoTomador)) return Falhar(QStringLiteral("0054"));
  return true;
}

bool TVinculo::ValidarCBO() {
  CodigoMensagem.clear();
  const QString cbo = CBO.trimmed();
  const QString domestico = QStringLiteral("005121");
  if (Categoria == 6 && cbo != domestico) return Falhar(QStringLiteral("0016"));
  if (Categoria != 6 && cbo == domestico) return Falhar(QStringLiteral("0390"));
  // Emptiness is tested after the category-6 checks, so category 6 with an empty CBO reports 0016,
  // not 0017.
  if (cbo.isEmpty()) return Falhar(QStringLiteral("0017"));
  // TextoLivre keeps a typed code longer than the column from raising an error; it simply finds no
  // row.
  if (ConsultarReferencia(*Sessao, QStringLiteral("SELECT CO_CBO FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = ") + TextoLivre,
                          {TValorSQL::Texto(cbo)})
          ->IsEmpty())
    return Falhar(QStringLiteral("0337"));
  return true;
}

bool TVinculo::ValidarMovimentacao() {
  CodigoMensagem.clear();
  const QString mov = Movimentacao.trimmed();
  if (mov.isEmpty()) return Falhar(QStringLiteral("0027"));
  // I3 is matched case-insensitively, and this line loads the termination object to read
  // SaldoRescisorio. The table lookup below uses the trimmed code in its original case.
  if (mov.toUpper() == QLatin1String("I3") && Rescisao().SaldoRescisorio > 0) return Falhar(QStringLiteral("0483"));
  if (ConsultarReferencia(*Sessao,
                          QStringLiteral("SELECT CO_MOVIMENTACAO FROM SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = ") +
                              TextoLivre,
                          {TValorSQL::Texto(mov)})
          ->IsEmpty())
    return Falhar(QStringLiteral("0338"));
  return true;
}

void TIndiceAdmissoes::Incluir(const QString& codRegistro, const QString& nuPIS, const QString& dtAdmissao) {
  // Only records of type "40" are indexed; other records and unreadable admission dates are
  // skipped.
  if (codRegistro.trimmed() != QLatin1String("40")) return;
  const TDateTime admissao = TUtilitarios::TextoParaData(dtAdmissao);
  if (!Preenchida(admissao)) return;
  const qint64 pis = TUtilitarios::TextoParaInteiro64(nuPIS.trimmed());
  // Keeps the earliest admission per PIS. For example, two "40" records for one PIS keep the
  // earlier of their two dates.
  auto it = FMenor.find(pis);
  if (it == FMenor.end())
    FMenor.insert(pis, admissao);
  else if (admissao < *it)
    *it = admissao;
}

bool TIndiceAdmissoes::AdmitidoAntes(qint64 pis, TDateTime data) const {
  const auto it = FMenor.constFind(pis);
  // A strict comparison; a PIS that was never indexed gives false.
  return it != FMenor.constEnd() && *it < data;
}

bool TVinculo::ValidarAdmissaoRegistros(bool Completa, const TIndiceAdmissoes* Indice) {
  CodigoMensagem.clear();
  const int situacao = TUtilitarios::SituacaoData(DataAdmissao);
  // The date's condition is tested in this order: state 2, then a missing date in a category that
  // needs one, then state 1.
  if (situacao == 2) return Falhar(QStringLiteral("0043"));
  if (CategoriaComDatas(Categoria) && DataAdmissao == DataNula) return Falhar(QStringLiteral("0039"));
  if (situacao == 1) return Falhar(QStringLiteral("0046"));
  if (Categoria == 4 && Preenchida(DataAdmissao) && DataAdmissao < Data(1998, 1, 22)) return Falhar(QStringLiteral("0041"));
  if (Categoria == 7 && Preenchida(DataAdmissao) && DataAdmissao < Data(2000, 12, 20)) return Falhar(QStringLiteral("0040"));
  // With Completa off, the birth date, the index and the database are never consulted.
  if (!Completa) return true;

  const TDateTime nascimento = Trabalhador().DataNascimento;
  // An unusable birth date is the birth-date rule's business.
  if (!Preenchida(nascimento) || TUtilitarios::SituacaoData(nascimento) != 0) return true;
  // A birth on or after the admission day fails.
  if (Preenchida(DataAdmissao) && nascimento >= DataAdmissao) return Falhar(QStringLiteral("0044"));
  if (Indice && Indice->AdmitidoAntes(PIS, nascimento)) return Falhar(QStringLiteral("0443"));
  // Counts the stored links of this PIS admitted before the birth date. This link cannot be among
  // them, because the line above has already ensured its admission comes after the birth.
  auto total = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT COUNT(*) AS TOTAL_PIS FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = ? AND "
                     "DT_ADMISSAO_VINCULO < ?"),
      {TValorSQL::Inteiro64(PIS), TValorSQL::Data(nascimento, true)});
  if (!total->IsEmpty() && total->Valor(0, 0).inteiro > 0)
    return Falhar(QStringLiteral("0443"));
  return true;
}

bool TVinculo::ValidarDataOpcao() {
  CodigoMensagem.clear();
  const int situacao = TUtilitarios::SituacaoData(DataOpcao);
  if (situacao == 1) return Falhar(QStringLiteral("0060"));
  if (situacao == 2) return Falhar(QStringLiteral("0382"));
  if (CategoriaComDatas(Categoria) && DataOpcao == DataNula) return Falhar(QStringLiteral("0057"));
  // From here on only a real option date is checked. A missing one has already failed above for
  // the categories that need it, and passes for the others.
  if (!Preenchida(DataOpcao)) return true;
  const TDateTime constituicao = Data(1988, 10, 5);
  const bool admitido = Preenchida(DataAdmissao);
  // The option date may not come before the admission date.
  if (admitido && DataOpcao < DataAdmissao) return Falhar(QStringLiteral("0059"));
  if (Em(Categoria, {1, 3}) && DataOpcao < Data(1967, 1, 1)) return Falhar(QStringLiteral("0061"));
  if (Categoria == 5 && DataOpcao < Data(1981, 6, 2)) return Falhar(QStringLiteral("0394"));
  // Categories 1 and 3 admitted before the constituicao cutoff may not opt after it.
  if (admitido && DataAdmissao < constituicao && DataOpcao > constituicao && Em(Categoria, {1, 3}))
    return Falhar(QStringLiteral("0058"));
  if (Categoria == 4 && DataOpcao < Data(1998, 1, 22)) return Falhar(QStringLiteral("0180"));
  if (Categoria == 6 && DataOpcao < Data(2000, 3, 1)) return Falhar(QStringLiteral("0182"));
  if (Categoria == 7 && DataOpcao < Data(2000, 12, 20)) return Falhar(QStringLiteral("0181"));
  // Links in categories 1, 3, 4 and 7 admitted on or after the cutoff must have the option date
  // equal to the admission date. For example, an option date one day after the admission passes
  // the checks above and fails here with 0056.
  if (admitido && DataAdmissao >= constituicao && DataOpcao != DataAdmissao && Em(Categoria, {1, 3, 4, 7}))
    return Falhar(QStringLiteral("0056"));
  return true;
}

bool TVinculo::ValidarDataMovimentacao() {
  CodigoMensagem.clear();
  const int situacao = TUtilitarios::SituacaoData(DataMovimentacao);
  if (situacao == 1) return Falhar(QStringLiteral("0051"));
  if (situacao == 2) return Falhar(QStringLiteral("0383"));
  // Unlike the option and notice dates, a missing movement date is itself a failure.
  if (DataMovimentacao == DataNula) return Falhar(QStringLiteral("0050"));
  if (Preenchida(DataOpcao) && DataMovimentacao < DataOpcao) return Falhar(QStringLiteral("0426"));
  if (Preenchida(DataAdmissao) && DataMovimentacao < DataAdmissao) return Falhar(QStringLiteral("0175"));
  if (DataMovimentacao < Data(1998, 2, 16)) return Falhar(QStringLiteral("0393"));
  // Encodes year and month as one integer so that they compare year first. For example, month 3 of
  // year Y gives Y*100+3, which is above (Y−1)*100+11.
  const int mesMovimento = Datas::Ano(DataMovimentacao) * 100 + Datas::Mes(DataMovimentacao);
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA FROM SFGTBG07_COMPLEMENTO_SALDO CMPSAL WHERE ") +
          CondicaoChaveVinculo(QStringLiteral("CMPSAL")) +
          QStringLiteral("ORDER BY CMPSAL.NU_COMPLEMENTO, CMPSAL.AA_COMPETENCIA, CMPSAL.MM_COMPETENCIA"),
      ValoresChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao));
  // Any balance-complement competence later than the movement month fails the link. Rows whose
  // year or month is 0 are ignored.
  for (ds->First(); !ds->IsEmpty() && !ds->Eof(); ds->Next()) {
    const int ano = ds->Fields(0).AsInteger();
    const int mes = ds->Fields(1).AsInteger();
    if (ano > 0 && mes > 0 && mesMovimento < ano * 100 + mes) return Falhar(QStringLiteral("0441"));
  }
  return true;
}

bool TVinculo::ValidarCodigoI5I6() {
  CodigoMensagem.clear();
  // Detalhe is cleared with the code, so it holds context only for the failure of this call.
  Detalhe.clear();
  const QString mov = Movimentacao.trimmed().toUpper();
  const bool acordo = mov == QLatin1String("I5") || mov == QLatin1String("I6");
  const QString separador = QStringLiteral("  -  ");
  // The category is written with two digits: 4 becomes "04".
  const QString categoria = QString::number(Categoria).rightJustified(2, QLatin1Char('0'));
  if (acordo && Preenchida(DataMovimentacao) && DataMovimentacao < Data(2017, 11, 11)) {
    // For example: the movement date as dd/mm/yyyy, then "  -  I5".
    Detalhe = Datas::Formatar(QStringLiteral("dd/mm/yyyy"), DataMovimentacao) + separador + mov;
    return Falhar(QStringLiteral("0509"));
  }
  if (mov == QLatin1String("I6") && Categoria != 4) {
    Detalhe = mov + separador + categoria;
    return Falhar(QStringLiteral("0510"));
  }
  // I5 and I6 in categories that need dates also require withdrawal code "07".
  if (acordo && CategoriaComDatas(Categoria) && CodigoSaque.trimmed() != QLatin1String("07")) {
    Detalhe = mov + separador + categoria;
    return Falhar(QStringLiteral("0511"));
  }
  return true;
}

bool TVinculo::ValidarTipoAviso() {
  CodigoMensagem.clear();
  // The category-5 check comes first, so category 5 with notice type 0 reports 0512 rather than
  // 0080.
  if (Categoria == 5 && TipoAviso != 3) return Falhar(QStringLiteral("0512"));
  if (Movimentacao.trimmed().toUpper() == QLatin1String("I3") && TipoAviso == 2) return Falhar(QStringLiteral("0423"));
  if (TipoAviso < 1 || TipoAviso > 3) return Falhar(QStringLiteral("0080"));
  return true;
}

bool TVinculo::ValidarDataAviso() {
  CodigoMensagem.clear();
  // A null notice date passes at once; this is why ValidarVinculoCadastro turns a stored 0 into
  // DataNula.
  if (DataInicioAviso == DataNula) return true;
  const int situacao = TUtilitarios::SituacaoData(DataInicioAviso);
  if (situacao == 1) return Falhar(QStringLiteral("0331"));
  // Any notice date that is not null fails for type 2, before the state-2 check.
  if (TipoAviso == 2) return Falhar(QStringLiteral("0145"));
  if (situacao == 2) return Falhar(QStringLiteral("0384"));
  // The notice must start within the admission-to-movement range, both ends included, and each
  // bound applies only when its date is real.
  if ((Preenchida(DataAdmissao) && DataInicioAviso < DataAdmissao) ||
      (Preenchida(DataMovimentacao) && DataInicioAviso > DataMovimentacao))
    return Falhar(QStringLiteral("0399"));
  return true;
}

bool TVinculo::ValidarHorasSemanais() {
  CodigoMensagem.clear();
  // Only an exact 0 fails here.
  if (HorasSemanais == 0) return Falhar(QStringLiteral("0111"));
  return true;
}

bool TVinculo::ValidarReposicaoVagas() {
  CodigoMensagem.clear();
  const QString r = ReposicaoVagas.trimmed().toUpper();
  if (r.isEmpty()) return Falhar(QStringLiteral("0114"));
  // "S" or "N" is accepted in either case, after trimming.
  if (r != QLatin1String("S") && r != QLatin1String("N")) return Falhar(QStringLiteral("0115"));
  return true;
}

bool TVinculo::ValidarCodigoSaque() {
  CodigoMensagem.clear();
  const QString saque = CodigoSaque.trimmed();
  // Three steps in order: the code is present, the code exists, and the combination of withdrawal
  // code, movement and category has at least one row.
  if (saque.isEmpty()) return Falhar(QStringLiteral("0029"));
  if (ConsultarReferencia(*Sessao, QStringLiteral("SELECT CO_SAQUE FROM SFGTBT06_MOTIVO_SAQUE WHERE CO_SAQUE = ") + TextoLivre,
                          {TValorSQL::Texto(saque)})
          ->IsEmpty())
    return Falhar(QStringLiteral("0030"));
  auto combinacoes = ConsultarReferencia(
      *Sessao, QStringLiteral("SELECT COUNT(*) AS COUNT_SAQUE FROM SFGTBT23_SAQUE_MVMNO_CATEGORIA WHERE CO_SAQUE = ") + TextoLivre +
          QStringLiteral(" AND CO_MOVIMENTACAO = ") + TextoLivre + QStringLiteral(" AND NU_CATEGORIA = ?"),
      {TValorSQL::Texto(saque), TValorSQL::Texto(Movimentacao.trimmed()), TValorSQL::Inteiro(Categoria)});
  // No row or a zero count both mean the combination is not allowed.
  if (combinacoes->IsEmpty() || combinacoes->Valor(0, 0).inteiro == 0)
    return Falhar(QStringLiteral("0480"));
  return true;
}

bool TVinculo::ValidarBanco() {
  CodigoMensagem.clear();
  const QString banco = Banco.trimmed();
  if (!banco.isEmpty()) {
    // A filled bank must be exactly 3 digits and not zero, so "12" and "000" both give 0032. With
    // all three bank fields empty, the rule passes.
    if (banco.size() != 3 || !TUtilitarios::SomenteNumeros(banco) || banco.toInt() == 0) return Falhar(QStringLiteral("0032"));
  } else if (!Agencia.trimmed().isEmpty() || !Conta.trimmed().isEmpty()) {
    return Falhar(QStringLiteral("0031"));
  }
  return true;
}

bool TVinculo::ValidarAgencia() {
  CodigoMensagem.clear();
  const QString agencia = Agencia.trimmed();
  if (!agencia.isEmpty()) {
    // A filled agency must be all digits and not zero.
    if (!TUtilitarios::SomenteNumeros(agencia) || TUtilitarios::TextoParaInteiro64(agencia) == 0)
      return Falhar(QStringLiteral("0023"));
  } else if (!Banco.trimmed().isEmpty() || !Conta.trimmed().isEmpty()) {
    return Falhar(QStringLiteral("0022"));
  }
  return true;
}

bool TVinculo::ValidarConta() {
  CodigoMensagem.clear();
  const QString conta = Conta.trimmed();
  if (!conta.isEmpty()) {
    // A filled account must not read as zero. The checks that follow repeat the bank and agency
    // presence tests with their own codes. In ValidarVinculoCadastro the bank and agency rules run
    // first, so, for example, bank "001" with an empty agency and account "123" stops at
    // ValidarAgencia with 0022.
    if (TUtilitarios::TextoParaNumero(conta) == 0) return Falhar(QStringLiteral("0150"));
    if (Banco.trimmed().isEmpty()) return Falhar(QStringLiteral("0032"));
    if (Agencia.trimmed().isEmpty()) return Falhar(QStringLiteral("0023"));
  } else if (!Banco.trimmed().isEmpty() || !Agencia.trimmed().isEmpty()) {
    return Falhar(QStringLiteral("0150"));
  }
  return true;
}

bool TVinculo::ValidarInstituicao() {
  CodigoMensagem.clear();
  const QString codigo = Instituicao.trimmed();
  // A missing code gives 0495; a code not found in the table gives 0491.
  if (codigo.isEmpty()) return Falhar(QStringLiteral("0495"));
  if (ConsultarReferencia(*Sessao, QStringLiteral("SELECT CO_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA "
                                                  "WHERE CO_INSTITUICAO_CNSGTRA = ") + TextoLivre,
                          {TValorSQL::Texto(codigo)})
          ->IsEmpty())
    return Falhar(QStringLiteral("0491"));
  return true;
}

bool TVinculo::ValidarContrato() {
  CodigoMensagem.clear();
  const QString contrato = Contrato.trimmed().toUpper();
  if (contrato.isEmpty()) return Falhar(QStringLiteral("0494"));
  // The upper-cased text fails with 0490 when TUtilitarios::CaracteresIguais holds for it.
  if (TUtilitarios::CaracteresIguais(contrato)) return Falhar(QStringLiteral("0490"));
  return true;
}

bool TVinculo::ValidarEmailContato() {
  CodigoMensagem.clear();
  const QString email = EmailContato.trimmed();
  // An empty e-mail is accepted.
  if (email.isEmpty()) return true;
  int arrobas = 0;
  int pontos = 0;
  for (QChar c : email) {
    if (c == QLatin1Char('@')) ++arrobas;
    else if (c == QLatin1Char('.')) ++pontos;
    // The company's e-mail rule: letters A to Z (either case), digits 0 to 9, "-" and "_".
    else if (!TUtilitarios::EhMaiusculaAZ(TUtilitarios::MaiusculasAscii(QString(c))[0]) && !TUtilitarios::EhDigito(c) &&
             c != QLatin1Char('-') && c != QLatin1Char('_'))
      return Falhar(QStringLiteral("0065"));
  }
  // Exactly one "@" and at least one "." are required. For example, "a.b@c" passes, while "a@b"
  // fails for having no dot.
  if (arrobas != 1 || pontos < 1) return Falhar(QStringLiteral("0065"));
  return true;
}

// ====================================================================== state and deletion

bool TVinculo::GravarValidacao(bool Todos, bool Inconsistente) {
  CodigoMensagem.clear();
  // The member is set before the write, so it holds the new value even when the write fails.
  this->Inconsistente = Inconsistente;
  const QString flag = TUtilitarios::SQLLogico(Inconsistente);
  try {
    // One unit: inside the caller's transaction a failure of the second statement also undoes
    // the first, so no link is left flagged inconsistent yet still taking part.
    TUnidadeGravacao t(*Sessao, QStringLiteral("SP_VINCULO_VALIDACAO"));
    if (Todos) {
      Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ") + flag);
      Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET   IC_ESTADO_MOVIMENTO = 0                   "
                              "WHERE  IC_VALIDACAO_VINCULO  = 'S' AND IC_ESTADO_MOVIMENTO = 1"));
    } else {
      // The stored state decides, so a link taking part leaves the movement even when the
      // object holds an older state.
      QString sql = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = ?");
      // Only an inconsistent link changes state: 1 becomes 0 and any other state is kept.
      if (Inconsistente)
        sql += QStringLiteral(", IC_ESTADO_MOVIMENTO = CASE WHEN IC_ESTADO_MOVIMENTO = 1 THEN 0 ELSE IC_ESTADO_MOVIMENTO END");
      // The flag is bound first because its placeholder comes before the WHERE clause; the key
      // values follow in order.
      TValoresSQL valores{TValorSQL::Logico(Inconsistente)};
      for (TValorSQL& v : ValoresChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao)) valores.push_back(v);
      Executar(sql + QStringLiteral(" WHERE ") + CondicaoChaveVinculo(), valores);
    }
    // Reached only when every statement has run, so both changes go together.
    t.Confirmar();
  } catch (const EBancoDados&) {
    // The caller sees false with 0144; ValidarCadastro raises on it.
    return Falhar(QStringLiteral("0144"));
  }
  // The in-memory state follows the CASE above, and changes only after a successful write.
  if (Inconsistente && EstadoMovimento == 1) EstadoMovimento = 0;
  return true;
}

bool TVinculo::GravarEstadoMovimento(int Estado) {
  // InteiroComZero binds state 0 as the value 0.
  TValoresSQL valores{TValorSQL::InteiroComZero(Estado)};
  for (TValorSQL& v : ValoresChaveVinculo(TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao)) valores.push_back(v);
  const qint64 linhas =
      Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ") + CondicaoChaveVinculo(),
               valores);
  // When no row matches the key, nothing is updated, the in-memory state is kept and the result is
  // false.
  if (linhas > 0) EstadoMovimento = static_cast<quint8>(Estado);
  return linhas > 0;
}

bool TVinculo::Excluir(bool EmpresaToda) {
  CodigoMensagem.clear();
  // The deletion is carried out by a fresh worker object that carries only this link's key.
  // Loading is switched off so that no related object is read for it.
  TTrabalhador trabalhador;
  trabalhador.CarregaAssociados = false;
  TVinculo& v = trabalhador.Vinculo();
  v.CarregaAssociados = false;
  v.TipoInscricao = TipoInscricao;
  v.Inscricao = Inscricao;
  v.PIS = PIS;
  v.Categoria = Categoria;
  v.DataAdmissao = DataAdmissao;
  try {
    TUnidadeGravacao t(*Sessao, QStringLiteral("SP_VINCULO_EXCLUIR"));
    const bool ok = trabalhador.Excluir(EmpresaToda);
    CodigoMensagem = trabalhador.CodigoMensagem;
    // Returning before Confirmar leaves the unit unconfirmed; the worker's code is kept for the
    // caller.
    if (!ok) return false;
    t.Confirmar();
  } catch (const EBancoDados&) {
    // The code is set for callers that inspect it, and the exception is then raised again so that
    // the enclosing transaction sees the failure.
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  // True only when the worker's deletion left no message code.
  return CodigoMensagem.isEmpty();
}
