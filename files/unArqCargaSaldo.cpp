/*
 * Imports a balance-load file in passes over its lines. The structure pass checks record order (0
 * first, 9 last, and 1, 2 and 8 in between) and fills one identification row per line. The totals
 * pass then sums accounts per company and per file against records 8 and 9. The record pass
 * validates the header, each company and each worker, and stores each valid account in its own
 * unit. If the account's link has movement state 1 to 3, it is held back in Retidas instead;
 * TConfirmacaoSaldo later stores the marked held accounts in one transaction. FConta is reused
 * line after line, so the company fields set by record 1 stay on the accounts of the workers that
 * follow it.
 */
#include "unArqCargaSaldo.h"
#include "unAlteracaoCadastral.h"
#include "unComplementoSaldo.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
#include "unProtocolo.h"
#include "unSinais.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDiaUtil.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "unWin1252.h"
#include "UnRescisao.h"

using U = TUtilitarios;
namespace L = LayoutSaldo;

namespace {

enum TFase { FaseAcesso, FaseValidacao, FaseGravacao, FaseVisualizacao };

using CamposArquivo::Dois;
using CamposArquivo::SemBrancosFinais;
qint64 Inteiro64(const QString& t) { return U::TextoParaInteiro64(t); }

// Record type of a line's position 1; -1 when it is no record type of the file.
int TipoLinha(const QString& linha) {
  const QString t = linha.left(1);
  // A line whose first character is not a digit, or an empty line, gives -1. Example: "3…" is a
  // digit but no record type here, so it also gives -1.
  if (t.size() != 1 || !U::SomenteNumeros(t)) return -1;
  const int n = t.toInt();
  return n == 0 || n == 1 || n == 2 || n == 8 || n == 9 ? n : -1;
}

// A ddmmyyyy field as a date: blanks, zeros or no date give the null date.
TDateTime DataDoCampo(const QString& texto) { return CamposArquivo::Data(texto); }

// Record types as the findings carry them.
const QString R0 = QStringLiteral("00"), R1 = QStringLiteral("01"), R2 = QStringLiteral("02"),
              R8 = QStringLiteral("08"), R9 = QStringLiteral("09");

// Positions 87-88 of a company record read as a number other than 0.
bool EmpresaComOcorrencia(const QString& linha) {
  // The structure pass uses this to let a company with a situation other than 0 have no worker
  // records.
  return U::TextoParaInteiro(L::Layout(QStringLiteral("1"))->Extrair(linha, QStringLiteral("SituacaoEmpresa"))) != 0;
}

// Whether an account of the link refreshes the link's termination balance: not for movement
// code "I3" nor for a link with a collective-agreement amount.
bool AtualizaRescisao(TVinculo& v, const TChaveVinculoGuia& c) {
  const QString codigo = v.CodigoMovimentacao(c.TipoInscricao, c.Categoria, c.DataAdmissao, c.PIS, c.Inscricao);
  const double dissidio = v.ValorDissidio(c.TipoInscricao, c.Categoria, c.DataAdmissao, c.PIS, c.Inscricao);
  return codigo.trimmed().toUpper() != QLatin1String("I3") && !(dissidio > 0);
}

TChaveVinculoGuia ChaveDaConta(const TContaSaldoTrabalhador& c) {
  return TChaveVinculoGuia{c.NU_TIPO_INSO_EMPRA, c.NU_INSCRICAO, c.NU_PIS, c.NU_CATEGORIA, c.DT_ADMISSAO_VINCULO};
}

} // namespace

bool operator==(const TChaveVinculoGuia& a, const TChaveVinculoGuia& b) {
  // Admission dates are compared by day only. qHash hashes the same day value, so equal keys
  // always hash alike, as QHash and QSet require.
  return a.TipoInscricao == b.TipoInscricao && a.Inscricao == b.Inscricao && a.PIS == b.PIS &&
         a.Categoria == b.Categoria && Datas::SomenteData(a.DataAdmissao) == Datas::SomenteData(b.DataAdmissao);
}

size_t qHash(const TChaveVinculoGuia& c, size_t semente) {
  return qHashMulti(semente, c.TipoInscricao, c.Inscricao, c.PIS, c.Categoria,
                    static_cast<qint64>(Datas::SomenteData(c.DataAdmissao)));
}

QString TRegLinhaSaldo::Campo(const QString& nome) const {
  // Gives an empty text when there is no layout, the name is not in it, or the line gave fewer
  // fields than the layout's index.
  if (!Layout) return QString();
  const int i = L::IndiceCampo(*Layout, nome);
  return i < 0 || i >= static_cast<int>(Campos.size()) ? QString() : Campos[static_cast<size_t>(i)];
}

// ====================================================================== held-back accounts

TContaRetida TContaRetida::DaConta(TContaSaldoTrabalhador& c, int estado, bool limpa) {
  // Copies the key and every stored field out of the shared FConta, so the held account survives
  // FConta being refilled by the next line. NomeBanco takes the name the worker record set on the
  // account.
  TContaRetida r;
  r.Chave = ChaveDaConta(c);
  r.EstadoMovimento = estado;
  r.EmpregadoVelsa = c.NU_EMPREGADO_VELSA;
  r.SituacaoConta = c.NU_SITUACAO_CONTA_EMPREGADO;
  r.SituacaoPIS = c.NU_SITUACAO_PIS;
  r.AnoCompetencia = c.AA_MAIOR_COMPETENCIA;
  r.MesCompetencia = c.MM_MAIOR_COMPETENCIA;
  r.Saldo = c.VR_SALDO_RESCISORIO;
  r.DataGravacao = c.DT_GRAVACAO_ARQUIVO;
  r.SituacaoEmpresa = c.NU_SITUACAO_CONTA_EMPRESA;
  r.EmpresaVelsa = c.NU_EMPRESA_VELSA;
  r.CreditoJuros = c.DT_CREDITO_JUROS;
  r.NomeBanco = c.Trabalhador().Nome;
  r.Limpa = limpa;
  return r;
}

// Reverses DaConta onto a fresh account, narrowing the fields back to the account's types. The
// name comes from the caller, not from NomeBanco.
void TContaRetida::PreencherConta(TContaSaldoTrabalhador& c, const QString& nome) const {
  c.NU_TIPO_INSO_EMPRA = static_cast<quint8>(Chave.TipoInscricao);
  c.NU_INSCRICAO = Chave.Inscricao;
  c.NU_PIS = Chave.PIS;
  c.NU_CATEGORIA = static_cast<quint8>(Chave.Categoria);
  c.DT_ADMISSAO_VINCULO = Chave.DataAdmissao;
  c.NU_EMPREGADO_VELSA = EmpregadoVelsa;
  c.NU_SITUACAO_CONTA_EMPREGADO = static_cast<qint8>(SituacaoConta);
  c.NU_SITUACAO_PIS = static_cast<qint8>(SituacaoPIS);
  c.AA_MAIOR_COMPETENCIA = static_cast<qint16>(AnoCompetencia);
  c.MM_MAIOR_COMPETENCIA = static_cast<qint8>(MesCompetencia);
  c.VR_SALDO_RESCISORIO = Saldo;
  c.DT_GRAVACAO_ARQUIVO = DataGravacao;
  c.NU_SITUACAO_CONTA_EMPRESA = static_cast<qint8>(SituacaoEmpresa);
  c.NU_EMPRESA_VELSA = EmpresaVelsa;
  c.DT_CREDITO_JUROS = CreditoJuros;
  c.Trabalhador().Nome = nome;
}

// ====================================================================== TArqCargaSaldo

const QStringList& TArqCargaSaldo::Fases() {
  // Indexed by TFase, so the order of these texts must match the enum.
  static const QStringList f{QStringLiteral("Acessando Travessal"), QStringLiteral("Validando Informações"),
                             QStringLiteral("Incluindo informações na base"),
                             QStringLiteral("Preparando visualização da tela")};
  return f;
}

TArqCargaSaldo::TArqCargaSaldo() {
  TipoArquivo = ArquivoCargaSaldo;
  // CriarObjetos runs here and again in Importar or ValidarConteudo whenever LiberarObjetos has
  // left FConta empty.
  CriarObjetos();
}

TArqCargaSaldo::~TArqCargaSaldo() = default;

void TArqCargaSaldo::CriarObjetos() {
  FResponsavel = std::make_unique<TEmpresa>();
  FEmpresa = std::make_unique<TEmpresa>();
  FConta = std::make_unique<TContaSaldoTrabalhador>();
  FVinculo = std::make_unique<TVinculo>();
  FTrabalhador = std::make_unique<TTrabalhador>();
  FAlteracao = std::make_unique<TAlteracaoCadastral>();
  // CarregaAssociados is switched off on each object and also on the company and worker objects
  // nested in the link and the account.
  for (TNegocio* o : std::initializer_list<TNegocio*>{FResponsavel.get(), FEmpresa.get(), FConta.get(),
                                                       FVinculo.get(), FTrabalhador.get(), FAlteracao.get()})
    o->CarregaAssociados = false;
  FVinculo->Empresa().CarregaAssociados = false;
  FVinculo->Trabalhador().CarregaAssociados = false;
  FConta->Trabalhador().CarregaAssociados = false;
}

void TArqCargaSaldo::LiberarObjetos() {
  // After this, FConta is null. That null is how Importar and ValidarConteudo know to call
  // CriarObjetos again.
  FResponsavel.reset();
  FEmpresa.reset();
  FConta.reset();
  FVinculo.reset();
  FTrabalhador.reset();
  FAlteracao.reset();
}

void TArqCargaSaldo::Inicializar() {
  // Limpo and RegistroValido start true and are only cleared by findings or failed storage. The
  // counters and the set of cleared links start empty for each import.
  RegistroValido = true;
  Limpo = true;
  Gravou = Alterou = Reteve = false;
  ContasGravadas = AlteracoesGravadas = 0;
  Retidas.clear();
  IdentificadorArquivo.clear();
  FDataGravacao = DataNula;
  FEmpresas = FContasEmpresa = FContasArquivo = FTotais = 0;
  FSomaEmpresa = FSomaArquivo = 0;
  FVinculosLimpos.clear();
  FTipoResponsavel = FInscricaoResponsavel = FNomeResponsavel = QString();
}

int TArqCargaSaldo::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                            const QString& nomeTrabalhador, const QString& dataAdmissao,
                                            const QString& categoria, const QString& pis, const QString& razaoSocial,
                                            const QString& inscricao, const QString& tipoInscricao,
                                            const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                                            const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  // Every finding registered through this override clears both flags. Each record check therefore
  // sets RegistroValido true first and reads it at the end.
  RegistroValido = false;
  Limpo = false;
  return TArquivo::RegistrarInconsistencia(conteudo, registro, nomeTrabalhador, dataAdmissao, categoria, pis,
                                           razaoSocial, inscricao, tipoInscricao, razaoSocialResponsavel,
                                           inscricaoResponsavel, tipoInscricaoResponsavel, codigoMensagem, linha);
}

// ---------------------------------------------------------------------- findings

void TArqCargaSaldo::Zeros(TForma forma, const QString& texto, int indice, const QString& tipo) {
  // The record text is turned into a layout name. Example: "02" gives 2, which gives "2". The zero
  // check uses the width of that layout's "Zeros" field, or the text's own length when there is
  // none.
  const TLayoutRegistro* l = L::Layout(QString::number(tipo.toInt()));
  const TCampoLayout* c = l ? l->Campo(QStringLiteral("Zeros")) : nullptr;
  if (!U::TodosZeros(texto, c ? c->Tamanho : static_cast<int>(texto.size())))
    FAchados.Achado(forma, texto, indice, tipo, 13);
}

void TArqCargaSaldo::CompararTotal(TForma forma, const QString& campo, const QString& rotulo, qint64 valor,
                                   int codigo, int indice, const QString& tipo) {
  // The total is compared only when the field is all digits; otherwise Digitos has already
  // registered the finding.
  if (FAchados.Digitos(forma, campo, rotulo, indice, tipo) && Inteiro64(campo) != valor)
    FAchados.Achado(forma, campo, indice, tipo, codigo);
}

// ---------------------------------------------------------------------- reading

bool TArqCargaSaldo::SepararCampos(const QString& linha, TRegLinhaSaldo& registro) {
  // Resetting first means a line of unknown type leaves Tipo at -1 and no fields. Fields are
  // extracted in layout order, so Campo can find a field by its layout index.
  registro = TRegLinhaSaldo();
  registro.Tipo = TipoLinha(linha);
  if (registro.Tipo < 0) return false;
  registro.Layout = L::Layout(QString::number(registro.Tipo));
  registro.Campos.reserve(registro.Layout->Campos.size());
  for (const TCampoLayout& c : registro.Layout->Campos) registro.Campos.push_back(c.Extrair(linha));
  return true;
}

QStringList TArqCargaSaldo::LerLinhasSaldo(QIODevice& arquivo, bool* erro) {
  Win1252::TLeitorLinhas leitor(arquivo, MaximoCaracteresLinha);
  QStringList linhas;
  QString linha;
  while (leitor.Proxima(linha)) {
    // Once the limit is reached and one more line arrives, only the first line is kept. The
    // structure pass then finds no more than two lines and registers finding 401.
    if (linhas.size() >= MaximoLinhasSaldo) {
      linhas = QStringList{linhas.first()};
      break;
    }
    linhas << linha;
  }
  if (erro) *erro = leitor.Erro;
  return linhas;
}

bool TArqCargaSaldo::LerLinhas(QIODevice& arquivo) { return LerLinhasCom(arquivo, &LerLinhasSaldo); }

// ---------------------------------------------------------------------- Importar

bool TArqCargaSaldo::Importar() {
  TMemoriaReferencia memoria;
  if (!FConta) CriarObjetos();
  Inicializar();
  TipoArquivo = ArquivoCargaSaldo;
  CodigoMensagem.clear();
  Registros.clear();
  LimparInconsistencias();
  try {
    if (!Abrir()) {
      RegistrarInconsistencia(NomeArquivo, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                              QString(), QString(), QString(), QString(), 151, 0);
    } else {
      Fase(Fases()[FaseAcesso]);
      // Four passes each call Avancar once per line: the two structure loops, the totals pass and
      // the record pass. Example: 10 lines give a maximum of 40.
      if (Progresso) Progresso->DefinirMaximo(4 * static_cast<int>(Linhas.size()));
      FimFase(Fases()[FaseAcesso]);
      ValidarConteudo();
      // RecarregarMovimento runs only when a name-change record was stored.
      if (Alterou) {
        Fase(Fases()[FaseVisualizacao]);
        RecarregarMovimento(0);
        FimFase(Fases()[FaseVisualizacao]);
      }
    }
  } catch (const EInconsistenciaNaoCadastrada&) {
    // Objects and rows are released before rethrowing, so a later Importar starts from
    // CriarObjetos.
    CodigoMensagem = QStringLiteral("0396");
    LiberarObjetos();
    Registros.clear();
    Fechar();
    throw;
  }
  RegistrarProtocolo(Gravou);
  // Example: accounts were stored but one line had a finding, which gives "0253". Storing nothing,
  // or a clean load, gives "0402".
  CodigoMensagem = Gravou && !Limpo ? QStringLiteral("0253") : QStringLiteral("0402");
  LiberarObjetos();
  Registros.clear();
  Fechar();
  return Limpo;
}

bool TArqCargaSaldo::ValidarConteudo() {
  if (!FConta) CriarObjetos();
  // One identification row per line, so a finding tied to any line index can read its row.
  Registros.assign(static_cast<size_t>(Linhas.size()), TRegRegistro());
  // A failed structure skips the record pass entirely, so nothing is stored.
  if (!ValidarEstrutura()) {
    Limpo = false;
    return false;
  }
  return ValidarRegistros();
}

// ---------------------------------------------------------------------- structure pass

bool TArqCargaSaldo::ValidarEstrutura() {
  Fase(Fases()[FaseValidacao]);
  const int n = static_cast<int>(Linhas.size());
  const TLayoutRegistro& l0 = *L::Layout(QStringLiteral("0"));
  const TLayoutRegistro& l1 = *L::Layout(QStringLiteral("1"));
  const TLayoutRegistro& l2 = *L::Layout(QStringLiteral("2"));
  FTipoResponsavel = FInscricaoResponsavel = FNomeResponsavel = QString();
  // The responsible party's identification is read before any check, so even the first structure
  // finding carries it.
  const bool cabecalho = n > 0 && TipoLinha(Linhas[0]) == 0;
  if (cabecalho) {
    FTipoResponsavel = l0.Extrair(Linhas[0], QStringLiteral("TipoInscricaoResponsavel")).trimmed();
    FInscricaoResponsavel = l0.Extrair(Linhas[0], QStringLiteral("InscricaoResponsavel")).trimmed();
    FNomeResponsavel = SemBrancosFinais(l0.Extrair(Linhas[0], QStringLiteral("RazaoSocialResponsavel")));
  }
  // The file needs at least three lines: header, then company, then a worker record unless that
  // company has a situation other than 0, and a trailer at the end. Any miss is a single finding
  // 401 that is not tied to a line.
  if (n <= 2 || !cabecalho || TipoLinha(Linhas[1]) != 1 ||
      (!EmpresaComOcorrencia(Linhas[1]) && TipoLinha(Linhas[2]) != 2) || TipoLinha(Linhas.last()) != 9) {
    FAchados.Achado(TForma::Cabecalho, QString(), -1, R0, 401);
    return false;
  }
  std::vector<int> tipos(static_cast<size_t>(n), -1);
  QString nomeEmpresa;
  for (int i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    const QString& linha = Linhas[i];
    const int tipo = TipoLinha(linha);
    if (tipo < 0) {
      // An unknown first character stops the pass with finding 113. Its record code is that
      // character padded to two places, and its line is i+1.
      RegistrarInconsistencia(linha.left(1), linha.left(1).rightJustified(2, QLatin1Char('0')), QString(), QString(),
                              QString(), QString(), QString(), QString(), QString(), FNomeResponsavel,
                              FInscricaoResponsavel, FTipoResponsavel, 113, i + 1);
      return false;
    }
    tipos[static_cast<size_t>(i)] = tipo;
    TRegRegistro& r = Registros[static_cast<size_t>(i)];
    r.CodRegistro = linha.left(1);
    if (tipo == 0) {
      r.TpInscricao = l0.Extrair(linha, QStringLiteral("TipoInscricaoResponsavel"));
      r.NuInscricao = l0.Extrair(linha, QStringLiteral("InscricaoResponsavel"));
      r.NoRazaoSocial = l0.Extrair(linha, QStringLiteral("RazaoSocialResponsavel"));
    } else if (tipo == 1) {
      r.TpInscricao = l1.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = l1.Extrair(linha, QStringLiteral("Inscricao"));
      r.NoRazaoSocial = l1.Extrair(linha, QStringLiteral("RazaoSocial"));
      nomeEmpresa = r.NoRazaoSocial;
    } else if (tipo == 2) {
      r.TpInscricao = l2.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = l2.Extrair(linha, QStringLiteral("Inscricao"));
      // A worker row takes the name of the latest company record, since record 2 has no company
      // name of its own.
      r.NoRazaoSocial = nomeEmpresa;
      r.NuPIS = l2.Extrair(linha, QStringLiteral("PIS"));
      r.CoCategoria = l2.Extrair(linha, QStringLiteral("Categoria"));
      r.DtAdmissao = l2.Extrair(linha, QStringLiteral("DataAdmissao"));
      r.NoTrabalhador = l2.Extrair(linha, QStringLiteral("NomeTrabalhador"));
    }
    Avancar();
  }
  int cabecalhos = 0, finais = 0;
  bool ocorrencia = false; // the company last met has a situation other than 0
  for (int i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    const int tipo = tipos[static_cast<size_t>(i)];
    // A second header, a second trailer, or a trailer before the last line stops the pass with
    // finding 135 on that line.
    if ((tipo == 0 && ++cabecalhos > 1) || (tipo == 9 && (++finais > 1 || i != n - 1))) {
      FAchados.Achado(TForma::Cabecalho, QString(), i, Dois(tipo), 135);
      return false;
    }
    if (tipo == 1) ocorrencia = EmpresaComOcorrencia(Linhas[i]);
    if (i + 1 < n) {
      const int seguinte = tipos[static_cast<size_t>(i + 1)];
      bool cabe = true;
      if (tipo == 1 || tipo == 2) cabe = ocorrencia || seguinte == 2 || (tipo == 2 && seguinte == 8);
      else if (tipo == 8) cabe = seguinte == 1 || seguinte == 9;
      if (!cabe) {
        FAchados.Achado(TForma::Cabecalho, QString(), i + 1, Dois(seguinte), 135);
        return false;
      }
    }
    Avancar();
  }
  FimFase(Fases()[FaseValidacao]);
  return true;
}

// ---------------------------------------------------------------------- record pass

void TArqCargaSaldo::ConferirTotais() {
  // The whole file is counted before any record is checked, so the total findings come ahead of
  // the field findings.
  FEmpresas = FContasEmpresa = FContasArquivo = FTotais = 0;
  FSomaEmpresa = FSomaArquivo = 0;
  const TForma e = TForma::Empresa, c = TForma::Cabecalho;
  TRegLinhaSaldo r;
  for (int i = 0; i < Linhas.size(); ++i) {
    if (Cancelado()) return;
    SepararCampos(Linhas[i], r);
    switch (r.Tipo) {
    case 1:
      // A company record restarts the per-company count and sum that the next record 8 checks.
      ++FEmpresas;
      FContasEmpresa = 0;
      FSomaEmpresa = 0;
      break;
    case 2: {
      ++FContasEmpresa;
      ++FContasArquivo;
      const QString saldo = r.Campo(QStringLiteral("Saldo"));
      // Only an all-digits balance is added, so a malformed one leaves the sums short and can also
      // raise total findings. Example: balances 000150 and 000250 under one company make
      // FSomaEmpresa 400.
      if (FAchados.Digitos(TForma::Trabalhador, saldo, QStringLiteral("Saldo Base para Fins Rescisórios: "), i, R2)) {
        FSomaEmpresa += Inteiro64(saldo);
        FSomaArquivo += Inteiro64(saldo);
      }
      break;
    }
    case 8:
      ++FTotais;
      CompararTotal(e, r.Campo(QStringLiteral("QuantidadeContas")), QStringLiteral("Quantidade de Depósito Optante: "),
                    FContasEmpresa, 357, i, R8);
      CompararTotal(e, r.Campo(QStringLiteral("TotalSaldos")), QStringLiteral("Valor Total do Saldo Disponível: "),
                    FSomaEmpresa, 358, i, R8);
      break;
    case 9:
      CompararTotal(c, r.Campo(QStringLiteral("QuantidadeEmpresas")), QStringLiteral("Quantidade de Registro 1: "),
                    FEmpresas, 295, i, R9);
      CompararTotal(c, r.Campo(QStringLiteral("QuantidadeContas")), QStringLiteral("Quantidade de Registro 2: "),
                    FContasArquivo, 343, i, R9);
      CompararTotal(c, r.Campo(QStringLiteral("QuantidadeTotais")), QStringLiteral("Quantidade de Registro 8: "),
                    FTotais, 344, i, R9);
      CompararTotal(c, r.Campo(QStringLiteral("TotalSaldos")), QStringLiteral("Valor Total das Contas Apresentadas: "),
                    FSomaArquivo, 330, i, R9);
      break;
    default: break;
    }
    Avancar();
  }
}

bool TArqCargaSaldo::ValidarRegistros() {
  ConferirTotais();
  bool cabecalho = false, empresa = false;
  TRegLinhaSaldo r;
  for (int i = 0; i < Linhas.size(); ++i) {
    // Each stored account is committed on its own: a cancel keeps what was stored so far.
    if (Cancelado()) {
      Limpo = false;
      break;
    }
    SepararCampos(Linhas[i], r);
    // Header validity gates what follows. A company met after an invalid header ends the pass, and
    // workers are stored only while both the header and the current company passed.
    if (r.Tipo == 0) {
      cabecalho = ValidarCabecalho(r, i);
    } else if (r.Tipo == 1) {
      // Nothing is stored past an invalid header; the remaining lines are not checked.
      if (!cabecalho) break;
      empresa = ValidarEmpresa(r, i);
    } else if (r.Tipo == 2 && cabecalho && empresa) {
      ValidarTrabalhador(r, i);
    }
    Avancar();
  }
  if (Gravou) FimFase(Fases()[FaseGravacao]);
  // The result tells only whether the header passed; other findings show through Limpo.
  return cabecalho;
}

// ---------------------------------------------------------------------- record 0

bool TArqCargaSaldo::ValidarCabecalho(const TRegLinhaSaldo& r, int i) {
  const TForma f = TForma::Cabecalho;
  RegistroValido = true;
  TEmpresa& p = *FResponsavel;
  p.Inicializar();
  const QString tipo = r.Campo(QStringLiteral("TipoInscricaoResponsavel"));
  const QString inscricao = r.Campo(QStringLiteral("InscricaoResponsavel"));
  p.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(tipo));
  p.Inscricao = inscricao.trimmed();
  p.RazaoSocial = SemBrancosFinais(r.Campo(QStringLiteral("RazaoSocialResponsavel")));
  const QString gravacao = r.Campo(QStringLiteral("DataGravacao"));
  // This date is stamped on every account of the file.
  FDataGravacao = DataDoCampo(gravacao);

  const QString id = r.Campo(QStringLiteral("IdentificadorArquivo"));
  IdentificadorArquivo = id.trimmed();
  // A blank or all-zero identifier is finding 450. It also leaves RegistrarProtocolo with nothing
  // to mark when it is blank.
  if (id.trimmed().isEmpty() || U::TodosZeros(id, static_cast<int>(id.size()))) FAchados.Achado(f, id, i, R0, 450);
  const QString remessa = r.Campo(QStringLiteral("TipoRemessa"));
  // Tipo Remessa must read 3 and Código de Serviço 2; other values are findings 131 and 246.
  if (FAchados.Digitos(f, remessa, QStringLiteral("Tipo Remessa: "), i, R0) && U::TextoParaInteiro(remessa) != 3)
    FAchados.Achado(f, remessa, i, R0, 131);
  const QString servico = r.Campo(QStringLiteral("CodigoServico"));
  if (FAchados.Digitos(f, servico, QStringLiteral("Código de Serviço: "), i, R0) && U::TextoParaInteiro(servico) != 2)
    FAchados.Achado(f, servico, i, R0, 246);
  const QString fgts = r.Campo(QStringLiteral("Servico"));
  if (fgts.toUpper() != QLatin1String("FGTS")) FAchados.Achado(f, fgts, i, R0, 247);
  // The rule check runs only on an all-digits field. Regra turns the object's own message code
  // into the finding.
  if (FAchados.Digitos(f, tipo, QStringLiteral("Tipo Inscrição: "), i, R0) && !p.ValidarTipoInscricao())
    FAchados.Regra(f, p.CodigoMensagem, tipo, i, R0);
  if (FAchados.Digitos(f, inscricao, QStringLiteral("Inscrição: "), i, R0) && !p.ValidarInscricao())
    FAchados.Regra(f, p.CodigoMensagem, inscricao, i, R0);
  FAchados.Data(f, gravacao, false, QStringLiteral("Data Gravação Arquivo: "), i, R0);
  const QString brancos = r.Campo(QStringLiteral("Brancos"));
  if (!U::Vazio(brancos)) FAchados.Achado(f, brancos, i, R0, 9);
  Zeros(f, r.Campo(QStringLiteral("Zeros")), i, R0);
  FAchados.Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, R0);
  return RegistroValido;
}

// ---------------------------------------------------------------------- record 1

bool TArqCargaSaldo::ValidarDataContabil(int situacao, const QString& campo, int i) {
  const TDateTime data = DataDoCampo(campo);
  // A company with a situation other than 0 must carry no accounting date (347). A company with
  // situation 0 must have one no earlier than the first day of 1967 (370).
  if (situacao != 0 && data != DataNula) {
    FAchados.Achado(TForma::Empresa, campo, i, R1, 347);
    return false;
  }
  if (situacao == 0 && data < Datas::Codificar(1967, 1, 1)) {
    FAchados.Achado(TForma::Empresa, campo, i, R1, 370);
    return false;
  }
  return true;
}

bool TArqCargaSaldo::ValidarEmpresa(const TRegLinhaSaldo& r, int i) {
  const TForma f = TForma::Empresa;
  RegistroValido = true;
  const QString tipo = r.Campo(QStringLiteral("TipoInscricao"));
  const QString inscricao = r.Campo(QStringLiteral("Inscricao"));
  const QString nome = r.Campo(QStringLiteral("RazaoSocial"));
  const QString velsa = r.Campo(QStringLiteral("EmpresaVelsa"));
  const QString credito = r.Campo(QStringLiteral("DataCreditoJuros"));
  const QString contabil = r.Campo(QStringLiteral("DataContabil"));
  const QString textoSituacao = r.Campo(QStringLiteral("SituacaoEmpresa"));
  const int situacao = U::TextoParaInteiro(textoSituacao);
  TEmpresa& e = *FEmpresa;
  e.Inicializar();
  e.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(tipo));
  e.Inscricao = inscricao.trimmed();
  e.RazaoSocial = SemBrancosFinais(nome);
  TContaSaldoTrabalhador& c = *FConta;
  // These three company fields stay on FConta and are stored with each account of the workers
  // under this company.
  c.NU_SITUACAO_CONTA_EMPRESA = static_cast<qint8>(situacao);
  c.NU_EMPRESA_VELSA = Inteiro64(velsa);
  c.DT_CREDITO_JUROS = DataDoCampo(credito);

  if (FAchados.Digitos(f, tipo, QStringLiteral("Tipo Inscrição: "), i, R1) && !e.ValidarTipoInscricao())
    FAchados.Regra(f, e.CodigoMensagem, tipo, i, R1);
  if (FAchados.Digitos(f, inscricao, QStringLiteral("Inscrição: "), i, R1) && !e.ValidarInscricao())
    FAchados.Regra(f, e.CodigoMensagem, inscricao, i, R1);
  if (situacao != 0 && !U::Vazio(nome)) FAchados.Achado(f, nome, i, R1, 281);
  if (FAchados.Digitos(f, velsa, QStringLiteral("Número Empresa Velsa: "), i, R1) && situacao != 0 && Inteiro64(velsa) != 0)
    FAchados.Achado(f, velsa, i, R1, 280);
  if (FAchados.Data(f, credito, false, QStringLiteral("Data Crédito: "), i, R1) && !c.ValidarCreditoJuros())
    FAchados.Regra(f, c.CodigoMensagem, credito, i, R1);
  if (FAchados.Data(f, contabil, false, QStringLiteral("Data Contábil: "), i, R1)) ValidarDataContabil(situacao, contabil, i);
  // Situations above 3 are finding 248.
  if (FAchados.Digitos(f, textoSituacao, QStringLiteral("Mensagem: "), i, R1) && situacao > 3)
    FAchados.Achado(f, textoSituacao, i, R1, 248);
  Zeros(f, r.Campo(QStringLiteral("Zeros")), i, R1);
  FAchados.Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, R1);

  // The observer hears only about a company with no findings so far. Any situation other than 0
  // makes the load unclean, and situations 1 and 2 also add findings 439 and 440.
  if (RegistroValido) {
    if (Observador) Observador->SituacaoEmpresa(e.TipoInscricao, Inteiro64(inscricao), situacao);
    if (situacao != 0) Limpo = false;
    if (situacao == 1) FAchados.Achado(f, QStringLiteral("Ocorrência:"), i, R1, 439);
    else if (situacao == 2) FAchados.Achado(f, QStringLiteral("Ocorrência:"), i, R1, 440);
  }
  if (RegistroValido && situacao == 3) {
    // The bank holds no account of the employer: its accounts go (those of closed or processed
    // links stay).
    c.NU_TIPO_INSO_EMPRA = e.TipoInscricao;
    // The key set here is overwritten by the next worker record, so it only serves this deletion.
    c.NU_INSCRICAO = Inteiro64(inscricao);
    if (!c.Excluir(true, false, true)) Limpo = false;
  }
  // Worker records are stored only under a valid company with situation 0 or 3.
  return RegistroValido && (situacao == 0 || situacao == 3);
}

// ---------------------------------------------------------------------- record 2

void TArqCargaSaldo::ValidarTrabalhador(const TRegLinhaSaldo& r, int i) {
  const TForma f = TForma::Trabalhador;
  RegistroValido = true;
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  const QString tipo = campo("TipoInscricao"), inscricao = campo("Inscricao"), categoria = campo("Categoria");
  const QString pis = campo("PIS"), admissao = campo("DataAdmissao"), velsa = campo("EmpresaVelsa");
  const QString numero = campo("EmpregadoVelsa"), situacaoPIS = campo("SituacaoPIS");
  const QString situacaoConta = campo("SituacaoConta"), nome = campo("NomeTrabalhador");
  // The year and month texts are joined, so one digits check covers both fields.
  const QString competencia = campo("AnoCompetencia") + campo("MesCompetencia");

  TContaSaldoTrabalhador& c = *FConta;
  c.NU_TIPO_INSO_EMPRA = static_cast<quint8>(U::TextoParaInteiro(tipo));
  c.NU_INSCRICAO = Inteiro64(inscricao);
  c.NU_PIS = Inteiro64(pis);
  c.NU_CATEGORIA = static_cast<quint8>(U::TextoParaInteiro(categoria));
  c.DT_ADMISSAO_VINCULO = DataDoCampo(admissao);
  c.NU_EMPREGADO_VELSA = Inteiro64(numero);
  // The balance field holds cents. Example: "000012345" becomes 123.45.
  c.VR_SALDO_RESCISORIO = static_cast<double>(Inteiro64(campo("Saldo"))) / 100.0;
  c.MM_MAIOR_COMPETENCIA = static_cast<qint8>(U::TextoParaInteiro(campo("MesCompetencia")));
  c.NU_SITUACAO_CONTA_EMPREGADO = static_cast<qint8>(U::TextoParaInteiro(situacaoConta));
  c.NU_SITUACAO_PIS = static_cast<qint8>(U::TextoParaInteiro(situacaoPIS));
  c.AA_MAIOR_COMPETENCIA = static_cast<qint16>(U::TextoParaInteiro(campo("AnoCompetencia")));
  c.DT_GRAVACAO_ARQUIVO = FDataGravacao;
  c.Trabalhador().Nome = SemBrancosFinais(nome);
  TVinculo& v = *FVinculo;
  v.TipoInscricao = c.NU_TIPO_INSO_EMPRA;
  v.Inscricao = c.NU_INSCRICAO;
  v.PIS = c.NU_PIS;
  v.Categoria = static_cast<qint8>(c.NU_CATEGORIA);
  v.DataAdmissao = c.DT_ADMISSAO_VINCULO;
  TEmpresa& e = *FEmpresa;
  // FEmpresa's type and inscription are replaced with this row's values so its validators check
  // the worker record's company.
  e.TipoInscricao = c.NU_TIPO_INSO_EMPRA;
  e.Inscricao = inscricao.trimmed();
  FTrabalhador->PIS = pis;
  // Situation 3 means the worker has no account. Such a record must carry no company number (215)
  // and no name (283).
  const bool semConta = c.NU_SITUACAO_CONTA_EMPREGADO == 3;

  if (FAchados.Digitos(f, tipo, QStringLiteral("Tipo Inscrição: "), i, R2) && !e.ValidarTipoInscricao())
    FAchados.Regra(f, e.CodigoMensagem, tipo, i, R2);
  if (FAchados.Digitos(f, inscricao, QStringLiteral("Inscrição: "), i, R2) && !e.ValidarInscricao())
    FAchados.Regra(f, e.CodigoMensagem, inscricao, i, R2);
  if (FAchados.Digitos(f, categoria, QStringLiteral("Categoria: "), i, R2) && !v.ValidarCategoria(true))
    FAchados.Regra(f, v.CodigoMensagem, categoria, i, R2);
  if (FAchados.Digitos(f, pis, QStringLiteral("PIS: "), i, R2) && !FTrabalhador->ValidarPIS())
    FAchados.Regra(f, FTrabalhador->CodigoMensagem, pis, i, R2);
  if (FAchados.Data(f, admissao, false, QStringLiteral("Data Admissão: "), i, R2) && !v.ValidarAdmissao())
    FAchados.Regra(f, v.CodigoMensagem, admissao, i, R2);
  if (FAchados.Digitos(f, velsa, QStringLiteral("Número Empresa Velsa: "), i, R2) && semConta && Inteiro64(velsa) != 0)
    FAchados.Achado(f, velsa, i, R2, 215);
  if (FAchados.Digitos(f, numero, QStringLiteral("Número Empregado Velsa: "), i, R2) && !c.ValidarNumeroEmpregado())
    FAchados.Regra(f, c.CodigoMensagem, numero, i, R2);
  if (FAchados.Digitos(f, situacaoPIS, QStringLiteral("Situacao do PIS: "), i, R2) && !c.ValidarSituacaoPIS())
    FAchados.Regra(f, c.CodigoMensagem, situacaoPIS, i, R2);
  if (semConta && !U::Vazio(nome)) FAchados.Achado(f, nome, i, R2, 283);
  if (FAchados.Digitos(f, situacaoConta, QStringLiteral("Situacao da Conta: "), i, R2) && !c.ValidarSituacaoConta())
    FAchados.Regra(f, c.CodigoMensagem, situacaoConta, i, R2);
  if (FAchados.Digitos(f, competencia, QStringLiteral("Maior Competência: "), i, R2) && !c.ValidarMaiorCompetencia())
    FAchados.Regra(f, c.CodigoMensagem, competencia, i, R2);
  // The balance rule runs even when the digits check in the totals pass failed.
  if (!c.ValidarSaldo()) FAchados.Regra(f, c.CodigoMensagem, campo("Saldo"), i, R2);
  Zeros(f, campo("Zeros"), i, R2);
  FAchados.Digitos(f, campo("Sequencia"), QStringLiteral("Número Sequêncial: "), i, R2);

  // The storage phase opens once, at the first account that is actually stored.
  if (RegistroValido && GravarConta(i) && !Gravou) {
    Gravou = true;
    Fase(Fases()[FaseGravacao]);
  }
}

// ---------------------------------------------------------------------- storing an account

bool TArqCargaSaldo::ContaLimpa() {
  const TContaSaldoTrabalhador& c = *FConta;
  // An account with situation other than 0 is never clean. For PIS situation 1 the name must
  // match; for situation 2 it must not; any other PIS situation is clean.
  if (c.NU_SITUACAO_CONTA_EMPREGADO != 0) return false;
  if (c.NU_SITUACAO_PIS != 1 && c.NU_SITUACAO_PIS != 2) return true;
  const bool confere = FAlteracao->NomeConfere(FConta->Trabalhador().Nome, c.NU_PIS);
  return c.NU_SITUACAO_PIS == 1 ? confere : !confere;
}

bool TArqCargaSaldo::GravarAlteracao() {
  const TContaSaldoTrabalhador& c = *FConta;
  TAlteracaoCadastral& a = *FAlteracao;
  a.Inicializar();
  // The key fields are stored as texts of the account's numbers, and the previous content is the
  // name read from the file.
  a.TipoInscricao = QString::number(c.NU_TIPO_INSO_EMPRA);
  a.Inscricao = QString::number(c.NU_INSCRICAO);
  a.PIS = QString::number(c.NU_PIS);
  a.Categoria = QString::number(c.NU_CATEGORIA);
  a.DataAdmissao = c.DT_ADMISSAO_VINCULO;
  a.TipoAlteracao = QStringLiteral("406");
  a.ConteudoAnterior = FConta->Trabalhador().Nome;
  a.Confirmacao = QStringLiteral("N");
  a.EmpresaVelsa = QString::number(c.NU_EMPRESA_VELSA);
  a.EmpregadoVelsa = QString::number(c.NU_EMPREGADO_VELSA);
  // An existing name change for the link is updated instead of adding a second one.
  return a.ExisteAlteracaoNome() ? a.Alterar() : a.Incluir();
}

bool TArqCargaSaldo::GravarConta(int i) {
  TContaSaldoTrabalhador& c = *FConta;
  const TChaveVinculoGuia chave = ChaveDaConta(c);
  // The link is looked up among the stored ones by its key (a headless load has no tree).
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") +
          TNegocio::CondicaoChaveVinculo(),
      TNegocio::ValoresChaveVinculo(chave.TipoInscricao, chave.Inscricao, chave.PIS, chave.Categoria,
                                    chave.DataAdmissao));
  if (ds->IsEmpty()) {
    // A link not found in the database is finding 289 on the row's PIS, and the account is not
    // stored.
    FAchados.Achado(TForma::Trabalhador, Registros[static_cast<size_t>(i)].NuPIS, i, R2, 289);
    return false;
  }
  ds->First();
  const int estado = ds->FieldByName(QStringLiteral("IC_ESTADO_MOVIMENTO")).AsInteger();
  // Cleanliness is judged before storing, so a held-back account carries it to the confirmation.
  const bool limpa = ContaLimpa();
  // States 1 to 3 hold the account for the confirmation instead of storing it now.
  if (estado >= 1 && estado <= 3) {
    Retidas << TContaRetida::DaConta(c, estado, limpa);
    Reteve = true;
    return false;
  }
  bool ok = false, alterou = false;
  try {
    const bool atualizar = AtualizaRescisao(*FVinculo, chave);
    // The link's old accounts go once, before its first account of this file, in the same unit
    // as that account: a failed insert keeps them.
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_CARGA_SALDO"));
    // Example: a link with three accounts in the file. The first deletes the old accounts and
    // inserts; the second and third only insert, because the key is already in FVinculosLimpos.
    ok = (FVinculosLimpos.contains(chave) || c.Excluir(false, false, true)) && c.Incluir(atualizar);
    // PIS situation 2 with a differing name also stores a name-change record, and the account
    // counts as stored only if that succeeds too.
    if (ok && c.NU_SITUACAO_PIS == 2 && !FAlteracao->NomeConfere(c.Trabalhador().Nome, c.NU_PIS)) {
      ok = GravarAlteracao();
      alterou = ok;
    }
    // The kill tests hold the load here: the first account committed, the second written.
    if (ContasGravadas == 1) Sinais::PausaDeTeste("saldo-conta");
    if (ok) unidade.Confirmar();
  } catch (const EInterrompido&) {
    // Interruption passes through. Any other exception leaves the account unstored, and the load
    // goes on with the next line.
    throw;
  } catch (const std::exception&) {
    ok = false;
  }
  if (!limpa) Limpo = false;
  if (!ok) {
    // The account was not stored: the load cannot pass for clean.
    Limpo = false;
    return false;
  }
  // The key is recorded only after a confirmed store, so a failed first account lets the link's
  // next account delete its old accounts again.
  FVinculosLimpos.insert(chave);
  ++ContasGravadas;
  if (alterou) {
    Alterou = true;
    ++AlteracoesGravadas;
  }
  if (Observador) Observador->SituacaoVinculo(chave, c.NU_SITUACAO_CONTA_EMPREGADO);
  return true;
}

// ---------------------------------------------------------------------- protocol

void TArqCargaSaldo::RegistrarProtocolo(bool valido) {
  // A file without an identifier leaves every request's flag untouched.
  if (IdentificadorArquivo.isEmpty()) return;
  TProtocolo protocolo;
  protocolo.Identificador = IdentificadorArquivo;
  // Only the balance request this file answers: another sent file with the same identifier
  // (a collection file, a resend request) keeps its flag and date.
  if (!protocolo.ConsultarArquivo() || protocolo.TipoArquivo != TProtocolo::TipoSolicitacaoSaldo) return;
  protocolo.RegistrarValidacao(valido, DataImportacao);
}

// ====================================================================== confirmation

bool TConfirmacaoSaldo::Carregar(const QList<TContaRetida>& retidas) {
  Linhas.clear();
  QHash<TChaveVinculoGuia, int> indice;
  TTrabalhador trabalhador;
  trabalhador.CarregaAssociados = false;
  for (const TContaRetida& conta : retidas) {
    // Held accounts of the same link join one row, and rows keep the order in which their links
    // first appear.
    const auto i = indice.constFind(conta.Chave);
    if (i != indice.constEnd()) {
      Linhas[*i].Contas << conta;
      continue;
    }
    TLinha l;
    l.Chave = conta.Chave;
    l.EstadoMovimento = conta.EstadoMovimento;
    l.SituacaoConta = conta.SituacaoConta;
    l.EmpregadoVelsa = conta.EmpregadoVelsa;
    l.Contas << conta;
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ?"),
                                       {TValorSQL::Inteiro64(conta.Chave.PIS)});
    if (!ds->IsEmpty()) {
      ds->First();
      // The name is taken from the employee table by PIS and upper-cased. It stays empty when the
      // PIS is not there.
      l.Nome = ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().toUpper();
    }
    indice.insert(conta.Chave, static_cast<int>(Linhas.size()));
    Linhas << l;
  }
  return !Linhas.isEmpty();
}

bool TConfirmacaoSaldo::Salvar() {
  CodigoMensagem.clear();
  ErroBanco.clear();
  Confirmados.clear();
  bool todasLimpas = true;
  QList<TLinha> confirmados;
  try {
    // Every step below runs in one transaction, so any failure leaves none of the marked links
    // changed.
    TEscopoTransacao transacao(*Sessao);
    TContaSaldoTrabalhador conta;
    conta.CarregaAssociados = false;
    TVinculo vinculo;
    vinculo.CarregaAssociados = false;
    TRescisao rescisao;
    rescisao.CarregaAssociados = false;
    TComplementoSaldo complemento;
    complemento.CarregaAssociados = false;
    // Each failed step throws, which rolls the transaction back and reaches the handler with the
    // step's message code.
    const auto falhar = [](const QString& codigo) { throw ENegocio(QStringLiteral("Falha %1").arg(codigo)); };
    // First every marked link's old accounts, whatever its state.
    for (const TLinha& l : Linhas) {
      if (!l.Marcada) continue;
      conta.Inicializar();
      // The row's accounts share one key, so the first account is enough to select the link's old
      // accounts.
      l.Contas.first().PreencherConta(conta, QString());
      if (!conta.Excluir(false, false, false)) falhar(conta.CodigoMensagem);
    }
    // Inserts start only after every marked link's old accounts are gone.
    for (const TLinha& l : Linhas) {
      if (!l.Marcada) continue;
      const TChaveVinculoGuia& k = l.Chave;
      // States 2 and 3 also have the link's termination calculation cleared before its accounts
      // are inserted.
      if ((l.EstadoMovimento == 2 || l.EstadoMovimento == 3) &&
          !rescisao.LimparCalculo(k.TipoInscricao, k.Categoria, k.DataAdmissao, k.PIS, k.Inscricao))
        falhar(rescisao.CodigoMensagem);
      const bool atualizar = AtualizaRescisao(vinculo, k);
      for (const TContaRetida& r : l.Contas) {
        conta.Inicializar();
        r.PreencherConta(conta, l.Nome);
        // AntesDeIncluir can refuse an account, which fails the whole confirmation like a failed
        // insert.
        if ((AntesDeIncluir && !AntesDeIncluir(r)) || !conta.Incluir(atualizar)) falhar(conta.CodigoMensagem);
        if (!r.Limpa) todasLimpas = false;
      }
      complemento.AtualizarTotais(k.TipoInscricao, k.Categoria, k.DataAdmissao, k.PIS, k.Inscricao);
      Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE ") +
                                  TNegocio::CondicaoChaveVinculo(),
                              TNegocio::ValoresChaveVinculo(k.TipoInscricao, k.Inscricao, k.PIS, k.Categoria,
                                                            k.DataAdmissao));
      // A deposit recalculation that fails with "0372" is tolerated; any other code fails the
      // confirmation.
      if (!complemento.RecalcularDepositos(k.TipoInscricao, k.PIS, k.Inscricao) &&
          !TUtilitarios::MesmoCodigo(complemento.CodigoMensagem, QStringLiteral("0372")))
        falhar(complemento.CodigoMensagem);
      confirmados << l;
    }
    Sinais::PausaDeTeste("saldo-confirmacao");
    transacao.Confirmar();
  } catch (const EInterrompido&) {
    throw;
  } catch (const std::exception& e) {
    ErroBanco = QString::fromUtf8(e.what());
    // The exception text is kept in ErroBanco for display, and "0144" marks the failed
    // confirmation.
    CodigoMensagem = QStringLiteral("0144");
    return false;
  }
  // Handled only once the confirmation is stored: a rolled-back one changed nothing.
  Tratado = Tratado || !confirmados.isEmpty();
  Confirmados = confirmados;
  // TodasLimpas is only ever cleared here, so one unclean confirmation keeps the result unclean
  // for later confirmations too.
  if (!todasLimpas) TodasLimpas = false;
  return true;
}

void TConfirmacaoSaldo::Concluir(TArqCargaSaldo& carga, bool& resultado, QString& codigo) const {
  // When the load itself stored nothing, the protocol is marked now with whether any confirmation
  // was stored. A cancelled confirmation then clears the code and fails the result.
  if (!carga.Gravou) {
    carga.RegistrarProtocolo(Tratado);
    if (Cancelado) {
      codigo.clear();
      resultado = false;
    }
  }
  if (!TodasLimpas) {
    resultado = false;
    codigo = QStringLiteral("0253");
  }
  // The confirmation's own error code is applied last, so it overrides "0253".
  if (!CodigoMensagem.isEmpty()) {
    resultado = false;
    codigo = CodigoMensagem;
  }
}
