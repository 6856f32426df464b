/*
 * Drives the collection movement for the screen: saving the opening payment date, marking,
 * unmarking and withdrawing participation, simulating the closing, and verifying and closing with
 * generation of the termination file. Every action works through the global tree Arvore, the
 * database session and the global DataPagamento, and reports a TResultadoMovimento. The opening
 * must be saved first, because marking, simulation and closing refuse while DataPagamento is not
 * positive. Database changes are committed before the tree is repainted. Screen callbacks such as
 * SelecionarNo, ImprimirFechamento and MostrarSimulacao are called only when set.
 */
#include "unMovimento.h"
#include "unJanelaPagamento.h"
#include "UnArquivo.h"
#include "UnRescisao.h"
#include "unAlteracaoCadastral.h"
#include "unArqRescisorio.h"
#include "unComplementoSaldo.h"
#include "unEmpresa.h"
#include "unEnvelopadorPTX.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unMemoriaReferencia.h"
#include "unResponsavel.h"
#include "unTCalculo.h"
#include "unTrabalhador.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

using U = TUtilitarios;

const QString TextoBloqueado = QStringLiteral("O item selecionado não pode ser modificado.");
const QString TextoRetirada = QStringLiteral("Confirma a retirada da participação de movimento?");
const QString TextoComplemento = QStringLiteral("Deseja Incluir Complemento Saldo?");

bool EhVinculo(const TRecArvore& r) { return r.TipoNo == QLatin1String("F"); }

// Both the button set and the default button are OK. The dialog result is returned unchanged.
int Mostrar(const QString& codigo, TTipoDialogo tipo, const QStringList& valores = {}) {
  return Utilitarios.MensagemParametros(codigo, tipo, mbOK, valores, mbOK);
}
// No is the default button, and only an explicit Yes returns true.
bool Perguntar(const QString& codigo) {
  return Utilitarios.Mensagem(codigo, TTipoDialogo::Confirmacao, mbYes | mbNo, mbNo) == mrYes;
}

// A rolled-back withdrawal is not shown: the error only goes to the error log.
void RegistrarErroSilencioso(const std::exception& e) {
  QFile arquivo(CaminhoPrograma(QStringLiteral("LogErro.log")));
  // When the log cannot be opened for appending, the error is dropped without any message.
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QTextStream s(&arquivo);
  s.setEncoding(QStringConverter::Utf8);
  const QString linha(68, QLatin1Char('-'));
  // Errors of type EVorn contribute their own message; any other exception contributes what().
  const auto* v = dynamic_cast<const EVorn*>(&e);
  s << "\n" << linha << "\n";
  s << "Data e Hora: " << Datas::Formatar(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Datas::Agora()) << "\n";
  s << "Erro: retirada da participação de movimento desfeita\n";
  s << "Erro Técnico: " << (v ? v->Mensagem() : QString::fromUtf8(e.what())) << "\n";
  s << linha << "\n\n";
}

// The registration changes of every link, of a company or of one link (the key values held); a
// failed delete reaches the caller's transaction as a database error.
void ExcluirAlteracoes(bool todas, int tipo = 0, qint64 inscricao = 0, qint64 pis = 0, int categoria = 0,
                       TDateTime admissao = DataNula) {
  TAlteracaoCadastral alteracao;
  alteracao.CarregaAssociados = false;
  // With todas the key fields stay empty. PIS and category are set only when pis > 0, so a
  // company-level call deletes by type and inscription alone.
  if (!todas) {
    alteracao.TipoInscricao = QString::number(tipo);
    alteracao.Inscricao = QString::number(inscricao);
    if (pis > 0) alteracao.PIS = QString::number(pis);
    if (pis > 0) alteracao.Categoria = QString::number(categoria);
    alteracao.DataAdmissao = admissao;
  }
  if (!alteracao.Excluir(todas))
    throw EBancoDados(alteracao.ErroBanco.isEmpty() ? QStringLiteral("Falha ao excluir as alterações cadastrais.")
                                                    : alteracao.ErroBanco);
}

// Only a failed step with code 0144 throws and so undoes the caller's transaction. Failures with
// other codes do not stop the caller.
void Exigir(bool ok, const QString& codigo, const char* passo) {
  if (!ok && codigo == QLatin1String("0144"))
    throw EBancoDados(QStringLiteral("Falha ao %1.").arg(QString::fromUtf8(passo)));
}

// Returns 0 when the link has no node. As a side effect the tree's current record moves to the
// link when found.
TIdNo NoDoVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  if (!Arvore.LocalizarVinculo(tipo, categoria, QStringLiteral("F"), admissao, pis, inscricao)) return 0;
  return Arvore.RegistroAtual().IdNo;
}

void CarregarResponsavel(TResponsavel& r) {
  r.ConsultarResponsavel();
  // Only code 0144 throws; any other outcome leaves the responsible as the query filled it.
  if (r.CodigoMensagem == QLatin1String("0144")) throw EBancoDados(QStringLiteral("Não foi possível ler o responsável."));
}

// A link's key, collected from a listing before the links are worked on one by one.
struct TChave {
  int tipo;
  qint64 inscricao, pis;
  int categoria;
  TDateTime admissao;
};

} // namespace

// True when closing findings exist; Fechar and Gerar use this to choose between offering the print
// and giving an error message.
bool ExistemInconsistenciasFechamento() {
  TInconsistencia i;
  return i.ConsultarFechamento();
}

bool TControleMovimento::Bloqueado(const TRecArvore& r) {
  // Nodes showing images 23 or 24 refuse every action with the same message.
  if (r.Imagem != 23 && r.Imagem != 24) return false;
  ApresentadorAtual().Dialogo(TextoBloqueado, TTipoDialogo::Informacao, mbOK, mbOK);
  return true;
}

// ---------------------------------------------------------------- opening

TAbertura TControleMovimento::SalvarAbertura(TDateTime d) {
  // Every refusal returns Salva false and leaves DataPagamento unchanged.
  TAbertura a;
  if (U::SituacaoData(d) == 1) {
    Mostrar(QStringLiteral("FE0063"), TTipoDialogo::Erro);
    return a;
  }
  if (!(d > 0)) {
    Mostrar(QStringLiteral("FE0062"), TTipoDialogo::Informacao);
    return a;
  }
  // The date must have its own prorata index row. Without it, the reason is shown only for a
  // non-business day (0397) or a date outside the index period (0201).
  const bool temIndice = !Sessao->ExecutarConsulta(
      QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM SFGTBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = ") +
      U::SQLData(d, true))->IsEmpty();
  if (!temIndice) {
    if (DiaNaoUtilNaVigencia(d))
      Mostrar(QStringLiteral("FE0397"), TTipoDialogo::Erro);
    else if (!Utilitarios.DataNaVigenciaIndices(d))
      Mostrar(QStringLiteral("FE0201"), TTipoDialogo::Erro, {U::TextoVigenciaIndices(true)});
    // A business day of the period without its row: nothing to say, the edit goes on.
    return a;
  }
  // The first tree record serves as the root. An empty tree gives a default record, whose
  // inscription is tested before it is used.
  const TRecArvore raiz = [] {
    TRecArvore r;
    const TArrArvore regs = Arvore.Registros();
    if (!regs.empty()) r = regs.front();
    return r;
  }();
  TResponsavel responsavel;
  // A root with an inscription supplies the responsible's key; otherwise the responsible is read
  // from the database, which can throw.
  if (raiz.Inscricao != 0) {
    responsavel.TipoInscricao = static_cast<quint8>(raiz.TipoInscricao);
    responsavel.Inscricao = QString::number(raiz.Inscricao);
  } else {
    CarregarResponsavel(responsavel);
  }
  responsavel.DataPagamento = d;
  if (!responsavel.GravarDataPagamento()) {
    // The old date stays, in the database and in the process.
    Mostrar(QStringLiteral("FE0144"), TTipoDialogo::Erro);
    return a;
  }
  // The global date changes only after the database accepted it.
  DataPagamento = d;
  a.Salva = true;
  // The first link not in state 2 is offered for the balance complement; a link in state 3 also
  // qualifies.
  for (const TRecArvore& r : Arvore.Registros())
    if (EhVinculo(r) && r.EstadoMovimento != 2) {
      a.VinculoComplemento = r.IdNo;
      break;
    }
  return a;
}

void TControleMovimento::PerguntarComplemento(const TAbertura& abertura) {
  // The question is asked only after a successful save, with a candidate link and more than one
  // record in the tree.
  if (!abertura.Salva || !abertura.VinculoComplemento || Arvore.TotalRegistros() <= 1) return;
  if (ApresentadorAtual().Dialogo(TextoComplemento, TTipoDialogo::Confirmacao, mbYes | mbNo, mbNo) != mrYes) return;
  // The balance-complement frame of the link is shown by the screen that selects it.
  if (SelecionarNo) SelecionarNo(abertura.VinculoComplemento);
}

// ---------------------------------------------------------------- participation

TResultadoMovimento TControleMovimento::Participar(TIdNo no) {
  TRecArvore r;
  if (!Arvore.Registro(no, r)) return TResultadoMovimento::Recusado;
  if (Bloqueado(r)) return TResultadoMovimento::Recusado;
  const bool raiz = r.Nivel == 0;
  // The root shows the missing date as information; any other node shows it as an error.
  if (!(DataPagamento > 0)) {
    Mostrar(QStringLiteral("FE0062"), raiz ? TTipoDialogo::Informacao : TTipoDialogo::Erro);
    return TResultadoMovimento::Recusado;
  }
  // A link is asked about its scope-2 warning. Declining gives Cancelado, and a marking that fails
  // its checks gives Abortado.
  if (EhVinculo(r)) {
    const QString aviso = Arvore.AvisoParticipacao(no, 2);
    const bool aceito = aviso.isEmpty() || Perguntar(QStringLiteral("FE") + aviso);
    if (!aceito) return TResultadoMovimento::Cancelado;
    return Arvore.MarcarVinculo(no, true) ? TResultadoMovimento::Feito : TResultadoMovimento::Abortado;
  }
  if (r.Nivel != 0 && r.Nivel != 1) return TResultadoMovimento::Recusado;
  // Closing findings are cleared before the bulk marking records new ones.
  LimparInconsistenciasArquivo(TInconsistencia::ArquivoFechamento);
  // Declining the warning does not cancel: MarcarTodos and MarcarEmpresa then skip links whose
  // account situation is 3 and mark the rest.
  const QString aviso = Arvore.AvisoParticipacao(no, raiz ? 0 : 1);
  const bool aceito = aviso.isEmpty() || Perguntar(QStringLiteral("FE") + aviso);
  // MarcarTodos returns true on failure while MarcarEmpresa returns true on success, hence the
  // negation.
  const bool falhou = raiz ? Arvore.MarcarTodos(aceito) : !Arvore.MarcarEmpresa(no, aceito);
  if (!falhou) return TResultadoMovimento::Feito;
  if (Perguntar(QStringLiteral("FE0224"))) {
    if (ImprimirFechamento) ImprimirFechamento();
  } else {
    Mostrar(QStringLiteral("FE0400"), TTipoDialogo::Informacao);
  }
  return TResultadoMovimento::Falhas;
}

TResultadoMovimento TControleMovimento::Desmarcar(TIdNo no) {
  TRecArvore r;
  if (!Arvore.Registro(no, r)) return TResultadoMovimento::Recusado;
  if (Bloqueado(r)) return TResultadoMovimento::Recusado;
  // Only a participating link (image 11) or a company with one (image 9) can be unmarked, as
  // the windows offer it: a processed link keeps its parcels until it is withdrawn.
  if (r.Nivel != 0 && r.Imagem != 9 && r.Imagem != 11) {
    ApresentadorAtual().Dialogo(TextoBloqueado, TTipoDialogo::Informacao, mbOK, mbOK);
    return TResultadoMovimento::Recusado;
  }
  if (r.Nivel == 0) {
    // Each company showing image 9 gets image 0 at once, and its links in state 1 are reset to 0.
    for (const TRecArvore& e : Arvore.Registros())
      if (e.Nivel == 1 && e.Imagem == 9) {
        Arvore.AtualizarNo(e.IdNo, TArvore::ImagemEmpresa(0), 0);
        Arvore.DesmarcarEmpresa(e.IdNo, {1});
      }
  } else if (r.Nivel == 1) {
    Arvore.DesmarcarEmpresa(no, {1});
  } else if (EhVinculo(r)) {
    Arvore.DesmarcarVinculo(no);
  } else {
    return TResultadoMovimento::Recusado;
  }
  return TResultadoMovimento::Feito;
}

TResultadoMovimento TControleMovimento::Retirar(TIdNo no) {
  // Cleared so that a caller reading it after a success does not see an earlier error.
  ErroRetirada.clear();
  TRecArvore r;
  // Nodes below the company level that are not links, such as change nodes, are refused.
  if (!Arvore.Registro(no, r) || (r.Nivel > 1 && !EhVinculo(r))) return TResultadoMovimento::Recusado;
  // Only what was closed or processed can be withdrawn: the link itself, or some link of the
  // company. The root may always be withdrawn: it also clears every pending change.
  const bool retiravel = EhVinculo(r)   ? (r.EstadoMovimento == 2 || r.EstadoMovimento == 3)
                         : r.Nivel == 1 ? Arvore.ContarEstadosEmpresa(no, {2, 3}) > 0
                                        : true;
  if (!retiravel) {
    ApresentadorAtual().Dialogo(TextoBloqueado, TTipoDialogo::Informacao, mbOK, mbOK);
    return TResultadoMovimento::Recusado;
  }
  // The question comes before any transaction is open.
  if (ApresentadorAtual().Dialogo(TextoRetirada, TTipoDialogo::Confirmacao, mbYes | mbNo, mbNo) != mrYes)
    return TResultadoMovimento::Cancelado;

  // These objects live outside the try block, so the catch handler can run without depending on
  // them.
  TRescisao rescisao;
  TComplementoSaldo complemento;
  // Collects the tree repaints of the unmarking, which run only after the commit.
  TArvore::TAlteracoesArvore depois;
  std::vector<TIdNo> alteracoes; // change nodes whose rows go
  const TArrArvore regs = Arvore.Registros();
  try {
    Sessao->IniciarTransacao();
    // At the root, -1 and DataNula act as wildcards, so the calculation, deposits and totals are
    // cleared for every link, and all registration changes are deleted.
    if (r.Nivel == 0) {
      Exigir(rescisao.LimparCalculo(-1, -1, DataNula, -1, -1), rescisao.CodigoMensagem, "limpar o cálculo");
      complemento.RecalcularDepositos(-1, -1, -1);
      Arvore.DesmarcarTodos({2, 3}, &depois);
      complemento.AtualizarTotais(-1, -1, DataNula, -1, -1);
      ExcluirAlteracoes(true);
      for (const TRecArvore& c : regs)
        if (c.TipoNo == QLatin1String("C")) alteracoes.push_back(c.IdNo);
    } else if (r.Nivel == 1) {
      // For a company, category, PIS and admission are wildcards, so only its type and inscription
      // narrow each step.
      Exigir(rescisao.LimparCalculo(r.TipoInscricao, -1, DataNula, -1, r.Inscricao), rescisao.CodigoMensagem,
             "limpar o cálculo");
      Arvore.DesmarcarEmpresa(no, {2, 3}, &depois);
      complemento.RecalcularDepositos(r.TipoInscricao, -1, r.Inscricao);
      complemento.AtualizarTotais(r.TipoInscricao, -1, DataNula, -1, r.Inscricao);
      ExcluirAlteracoes(false, r.TipoInscricao, r.Inscricao);
      for (const TRecArvore& c : regs)
        if (c.TipoNo == QLatin1String("C") && c.TipoInscricao == r.TipoInscricao && c.Inscricao == r.Inscricao)
          alteracoes.push_back(c.IdNo);
    } else {
      // For a link, all five key values narrow each step. Only change nodes that are children of
      // this link are removed.
      Exigir(rescisao.LimparCalculo(r.TipoInscricao, r.Categoria, r.Admissao, r.PIS, r.Inscricao),
             rescisao.CodigoMensagem, "limpar o cálculo");
      Arvore.DesmarcarVinculo(no, &depois);
      complemento.RecalcularDepositos(r.TipoInscricao, r.PIS, r.Inscricao);
      complemento.AtualizarTotais(r.TipoInscricao, r.Categoria, r.Admissao, r.PIS, r.Inscricao);
      ExcluirAlteracoes(false, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao);
      for (const TRecArvore& c : regs)
        if (c.IdPai == no && c.TipoNo == QLatin1String("C")) alteracoes.push_back(c.IdNo);
    }
    // Each step above shares this one transaction. Any exception thrown by them, including
    // Exigir's, is handled below.
    Sessao->ConfirmarTransacao();
  } catch (const std::exception& e) {
    try {
      // An error during the rollback is swallowed, so the error reported is the one that aborted
      // the withdrawal.
      if (Sessao->EmTransacao()) Sessao->DesfazerTransacao();
    } catch (...) {
    }
    const auto* v = dynamic_cast<const EVorn*>(&e);
    ErroRetirada = v ? v->Mensagem() : QString::fromUtf8(e.what());
    RegistrarErroSilencioso(e);
    // The tree is left untouched: the deferred repaints never ran and no node was removed.
    return TResultadoMovimento::Abortado;
  }
  // Committed: now the tree.
  for (auto& f : depois) f();
  for (TIdNo c : alteracoes) Arvore.RemoverNo(c);
  if (r.Nivel == 1) Arvore.AtualizarSituacaoEmpresa(no);
  // A withdrawn link refreshes its parent company's situation.
  if (r.Nivel == 2 && r.IdPai) Arvore.AtualizarSituacaoEmpresa(r.IdPai);
  if (MostrarFrameNo) MostrarFrameNo(no);
  return TResultadoMovimento::Feito;
}

// ---------------------------------------------------------------- links that cannot be read

int TControleMovimento::TratarParticipantesSemMovimentacao(TResponsavel* Responsavel, int Tipo, qint64 Inscricao,
                                                           qint64 Pis, int Categoria, TDateTime Admissao) {
  TVinculo lista;
  // With no type and no inscription given, every participant without a readable movement code is
  // listed.
  const bool todos = Tipo <= 0 && Inscricao <= 0;
  // Keys are copied out first, so the listing is finished before each link is loaded and written
  // on its own.
  std::vector<TChave> chaves;
  if (lista.ListarParticipantesSemMovimentacao(todos, Tipo, Admissao, Categoria, Pis, Inscricao))
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
      chaves.push_back({lista.TipoInscricao, lista.Inscricao, lista.PIS, lista.Categoria, lista.DataAdmissao});
  for (const TChave& c : chaves) {
    TVinculo v;
    // The result is ignored: these links fail to load, so v holds the key and possibly 0338 for
    // the finding.
    TArvore::CarregarVinculo(v, c.tipo, c.inscricao, c.pis, c.categoria, c.admissao);
    Arvore.TratarFalhaParticipacao(TArvore::ModoRegistrar, v, Responsavel);
    const TIdNo no = NoDoVinculo(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao);
    // A link without a tree node is reset in the database only.
    if (no)
      Arvore.DesmarcarVinculo(no);
    else
      Arvore.GravarEstadoMovimento(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao, 0);
  }
  // The count is the number of failures; callers treat any value above 0 as a failed check.
  return static_cast<int>(chaves.size());
}

// ---------------------------------------------------------------- simulation

TResultadoMovimento TControleMovimento::Simular(TIdNo no, TSimulacao& res) {
  // The result is reset, so a refusal or failure never leaves data from an earlier simulation.
  res = TSimulacao{};
  res.DataPagamento = DataPagamento;
  TCalculo calculo;
  TArquivoCalculo arquivo;
  TResponsavel responsavel;
  CarregarResponsavel(responsavel);
  LimparInconsistenciasArquivo(TInconsistencia::ArquivoFechamento);

  TRecArvore r;
  if (!no || !Arvore.Registro(no, r)) r = TRecArvore{};
  // A null or root node gives scope 0, a company gives 1, and a deeper node gives 2. E.g. Nivel 2
  // gives 2.
  const int escopo = (!no || r.Nivel == 0) ? 0 : (r.Nivel == 1 ? 1 : 2);

  std::vector<TChave> chaves;
  TVinculo lista;
  if (escopo == 0) {
    // The root needs at least one participating record; a company or link must itself be in state
    // 1.
    if (Arvore.ContarParticipantes() < 1) {
      Mostrar(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
      return TResultadoMovimento::Recusado;
    }
    lista.ListarParticipantes(true);
  } else if (escopo == 1) {
    Arvore.LocalizarNo(no);
    if (r.EstadoMovimento != 1) {
      Mostrar(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
      return TResultadoMovimento::Recusado;
    }
    lista.ListarParticipantes(false, r.TipoInscricao, DataNula, 0, 0, r.Inscricao);
  } else {
    Arvore.LocalizarNo(no);
    if (!EhVinculo(r) || r.EstadoMovimento != 1) {
      Mostrar(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
      return TResultadoMovimento::Recusado;
    }
    lista.ListarParticipantes(false, r.TipoInscricao, r.Admissao, r.Categoria, r.PIS, r.Inscricao);
  }
  // Keys are collected only when the listing produced a data set; otherwise chaves stays empty and
  // FE0238 follows.
  if (lista.DataSet())
    for (lista.Primeiro(); !lista.Fim(); lista.Proximo())
      chaves.push_back({lista.TipoInscricao, lista.Inscricao, lista.PIS, lista.Categoria, lista.DataAdmissao});

  bool falhou = false;
  TEmpresaSimulada atual;
  bool temAtual = false;
  TMemoriaReferencia memoria;
  TArvore::TEscopoChaves indice(Arvore);
  // Companies are grouped by a change of type or inscription between consecutive keys; each
  // group's subtotal sums its links' totals.
  auto fecharEmpresa = [&] {
    if (temAtual) res.Empresas.push_back(atual);
  };
  for (const TChave& c : chaves) {
    // The date is checked for every key. With no date, each key shows FE0062 and is skipped.
    if (!(DataPagamento > 0)) {
      Mostrar(QStringLiteral("FE0062"), TTipoDialogo::Informacao);
      continue;
    }
    TVinculo v;
    const bool carregado = TArvore::CarregarVinculo(v, c.tipo, c.inscricao, c.pis, c.categoria, c.admissao);
    // The company opens before the link is checked, so a company whose links all fail still
    // appears with a zero subtotal.
    if (!temAtual || atual.TipoInscricao != c.tipo || atual.Inscricao != c.inscricao) {
      fecharEmpresa();
      atual = TEmpresaSimulada{c.tipo, c.inscricao, carregado ? v.Empresa().RazaoSocial.trimmed() : QString(), 0};
      temAtual = true;
    }
    const TIdNo noVinculo = NoDoVinculo(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao);
    // A link that cannot be loaded records its finding and counts as failed through the comma
    // expression.
    const bool passou = carregado
                            ? Arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, QStringLiteral("SIMULACAO"), &responsavel)
                            : (Arvore.TratarFalhaParticipacao(TArvore::ModoRegistrar, v, &responsavel), false);
    if (!passou) {
      // A failing link goes back to state 0, in the tree when it has a node and in the database
      // only when it does not.
      if (noVinculo) Arvore.DesmarcarVinculo(noVinculo);
      else Arvore.GravarEstadoMovimento(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao, 0);
      falhou = true;
      continue;
    }
    // Parcels are reset, so a link never inherits amounts from the previous calculation.
    calculo.Parcelas = {};
    const bool calculado = calculo.Calcular(&v);
    const double total = calculo.ValorTotal();
    // A failed calculation or a negative total ends the whole simulation at once. The current
    // company is then not added and nothing is shown.
    if (!calculado || total < 0) {
      Mostrar(QStringLiteral("FE0372"), TTipoDialogo::Informacao,
              {Datas::Formatar(QStringLiteral("mm/yyyy"), v.DataMovimentacao),
               Datas::Formatar(QStringLiteral("dd/mm/yyyy"), DataEdital)});
      return TResultadoMovimento::Recusado;
    }
    const TParcela& multa = calculo.Parcelas[TCalculo::Parcela400];
    if (multa.BaseMulta > 0) {
      double minimo = 0, aliquota = 0;
      v.Rescisao().ConsultarAliquota(false, v.DataMovimentacao, minimo, aliquota);
      // When the minimum rate is above the fine base, finding 449 is recorded and the link is
      // unmarked. The link is still added to the subtotal and the worker list below.
      if (minimo > multa.BaseMulta) {
        const bool comResponsavel = responsavel.TipoInscricao != 0;
        arquivo.TipoArquivo = ArquivoRescisorio;
        // Positions the tree on the link, so NomeTrabalhador reads this worker's node.
        Arvore.LocalizarNo(noVinculo);
        arquivo.RegistrarInconsistencia(
            QStringLiteral("0"), QString(), Arvore.NomeTrabalhador(), Datas::Formatar(QStringLiteral("ddmmyyyy"), v.DataAdmissao),
            QString::number(v.Categoria), QString::number(v.PIS), v.Empresa().RazaoSocial, QString::number(v.Inscricao),
            QString::number(v.TipoInscricao), comResponsavel ? responsavel.RazaoSocial : QString(),
            comResponsavel ? QString::number(U::TextoParaInteiro64(responsavel.InscricaoFormatada())) : QString(),
            comResponsavel ? QString::number(responsavel.TipoInscricao) : QString(), 449, 0);
        if (noVinculo) Arvore.DesmarcarVinculo(noVinculo);
        else Arvore.GravarEstadoMovimento(c.tipo, c.inscricao, c.pis, c.categoria, c.admissao, 0);
        falhou = true;
      }
    }
    atual.Subtotal += total;
    TTrabalhadorSimulado t;
    t.Tipo_Inscricao = c.tipo;
    t.Nu_inscricao = c.inscricao;
    t.Nu_pis = c.pis;
    t.Dt_admissao = c.admissao;
    t.Nu_categoria = c.categoria;
    t.NomeTrabalhador = v.Trabalhador().Nome.trimmed();
    t.Dt_movimentacao = v.DataMovimentacao;
    t.Remu406 = calculo.Parcelas[TCalculo::Parcela406].ValorBase;
    t.Remu407 = calculo.Parcelas[TCalculo::Parcela407].ValorBase;
    t.Remu408 = calculo.Parcelas[TCalculo::Parcela408].ValorBase;
    t.Remu400 = calculo.Parcelas[TCalculo::Parcela400].ValorBase;
    t.Val_Tot_Rec = total;
    res.Trabalhadores.push_back(t);
  }
  fecharEmpresa();
  // Participants whose movement code cannot be read fail here too.
  if (escopo == 0)
    falhou = TratarParticipantesSemMovimentacao(&responsavel) > 0 || falhou;
  else if (escopo == 1)
    falhou = TratarParticipantesSemMovimentacao(&responsavel, r.TipoInscricao, r.Inscricao) > 0 || falhou;
  else
    falhou = TratarParticipantesSemMovimentacao(&responsavel, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria,
                                                r.Admissao) > 0 || falhou;
  // Any failure shows FE0368 and the simulation window is not opened.
  if (falhou) {
    Mostrar(QStringLiteral("FE0368"), TTipoDialogo::Erro);
    return TResultadoMovimento::Falhas;
  }
  if (chaves.empty()) {
    Mostrar(QStringLiteral("FE0238"), TTipoDialogo::Informacao);
    return TResultadoMovimento::Recusado;
  }
  if (MostrarSimulacao) MostrarSimulacao(res);
  return TResultadoMovimento::Feito;
}

// ---------------------------------------------------------------- closing

TResultadoMovimento TControleMovimento::VerificarFechamento() {
  TResponsavel responsavel;
  // The responsible is read before anything else and can throw before any finding is cleared.
  CarregarResponsavel(responsavel);
  if (Arvore.ContarParticipantes() == 0) {
    Mostrar(QStringLiteral("FE0108"), TTipoDialogo::Informacao);
    return TResultadoMovimento::Recusado;
  }
  LimparInconsistenciasArquivo(TInconsistencia::ArquivoFechamento);
  bool falhou = false;
  // One unit of work: the links sent back and the findings are committed together, and the tree
  // shows the links sent back once that went through.
  TArvore::TAlteracoesArvore depois;
  TEscopoTransacao transacao(*Sessao);
  TMemoriaReferencia memoria;
  TArvore::TEscopoChaves indice(Arvore);
  // Every link in state 1 is checked again with the "FECHAMENTO" operation. Failing links are
  // reset to 0 with their repaint deferred.
  for (const TRecArvore& r : Arvore.Registros()) {
    if (!EhVinculo(r) || r.EstadoMovimento != 1) continue;
    TVinculo v;
    Arvore.LocalizarNo(r.IdNo);
    bool passou;
    if (TArvore::CarregarVinculo(v, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao)) {
      passou = Arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, QStringLiteral("FECHAMENTO"), &responsavel);
    } else {
      Arvore.TratarFalhaParticipacao(TArvore::ModoRegistrar, v, &responsavel);
      passou = false;
    }
    if (!passou) {
      Arvore.DesmarcarVinculo(r.IdNo, &depois);
      falhou = true;
    }
  }
  if (TratarParticipantesSemMovimentacao(&responsavel) > 0) falhou = true;
  // Committed before the tree shows the links sent back, so a failed commit leaves the tree as it
  // was.
  transacao.Confirmar();
  for (const auto& aplicar : depois) aplicar();
  if (falhou) {
    Mostrar(QStringLiteral("FE0368"), TTipoDialogo::Erro);
    return TResultadoMovimento::Falhas;
  }
  return TResultadoMovimento::Feito;
}

TResultadoMovimento TControleMovimento::Fechar() {
  const TResultadoMovimento verificacao = VerificarFechamento();
  // Refusals and failures of the verification are returned as they are, before any question about
  // generation.
  if (verificacao != TResultadoMovimento::Feito) return verificacao;
  if (!Geracao) {
    ApresentadorAtual().Dialogo(QStringLiteral("A geração do arquivo de recolhimento rescisório não está disponível nesta versão."),
                                TTipoDialogo::Informacao, mbOK, mbOK);
    return TResultadoMovimento::Recusado;
  }
  if (!Perguntar(QStringLiteral("990404"))) return TResultadoMovimento::Cancelado;
  // The movement controls are disabled during generation. On an exception they are enabled again
  // before rethrowing, and on a normal return just after.
  if (HabilitarMovimento) HabilitarMovimento(false);
  bool cancelado = false;
  bool sucesso = false;
  try {
    sucesso = Geracao->Gerar(cancelado);
  } catch (...) {
    if (HabilitarMovimento) HabilitarMovimento(true);
    throw;
  }
  if (sucesso) {
    Mostrar(QStringLiteral("990245"), TTipoDialogo::Informacao);
    // Deleting the opening and clearing the date ends the movement, so a new opening is needed.
    Arvore.EncerrarMovimento();
  } else if (!cancelado && ExistemInconsistenciasFechamento()) {
    if (Perguntar(QStringLiteral("FE0367"))) {
      if (ImprimirFechamento) ImprimirFechamento();
    } else {
      Mostrar(QStringLiteral("990476"), TTipoDialogo::Informacao);
    }
  }
  if (HabilitarMovimento) HabilitarMovimento(true);
  // A cancelation and a failure differ only in the returned result.
  if (!sucesso) return cancelado ? TResultadoMovimento::Cancelado : TResultadoMovimento::Falhas;
  // The generation moved the links it wrote to state 2 in its own transaction.
  Arvore.RepintarDoBanco();
  return TResultadoMovimento::Feito;
}

bool TGeracaoRescisoria::Gerar(bool& Cancelado) {
  Cancelado = false;
  // An empty message code after a failed generation counts as a cancelation.
  if (FArquivo.Gerar()) return true;
  if (FArquivo.CodigoMensagem.isEmpty()) {
    Cancelado = true;
    // Leaving the save dialog is an answer: say what it did.
    if (FArquivo.DestinoRecusado)
      ApresentadorAtual().Dialogo(TextoDestinoRecusado, TTipoDialogo::Informacao, mbOK, mbOK);
    return false;
  }
  // With closing findings, no dialog is shown here; Fechar then offers the print.
  if (ExistemInconsistenciasFechamento()) return false;
  // The specific sealing text is preferred; other codes fall back to the catalog message "FE" plus
  // the code.
  const QString selo = TextoFalhaSelo(FArquivo.CodigoMensagem);
  if (!selo.isEmpty())
    ApresentadorAtual().Dialogo(selo, TTipoDialogo::Erro, mbOK, mbOK);
  else
    Utilitarios.Mensagem(QStringLiteral("FE") + FArquivo.CodigoMensagem, TTipoDialogo::Erro, mbOK, mbOK);
  return false;
}

const QString TGeracaoRescisoria::TextoDestinoRecusado =
    QStringLiteral("O arquivo não foi gerado: nenhum arquivo foi escolhido para gravá-lo. O movimento continua como estava.");

QString TGeracaoRescisoria::TextoFalhaSelo(const QString& codigo) {
  // The catalog texts of these codes also speak of other things (complements, contracts,
  // consignees); a failed sealing says only what failed.
  QString texto;
  // For 0489 the text checks whether the sealing library exists at its path and names that path
  // when it is missing.
  if (codigo == QLatin1String("0489")) {
    const QString biblioteca = CaminhoBibliotecaSelo();
    texto = QFileInfo::exists(biblioteca)
                ? QStringLiteral("O arquivo não pôde ser incluído no envelope.")
                : QStringLiteral("O arquivo não pôde ser incluído no envelope: a biblioteca do selo não foi encontrada (%1).")
                      .arg(biblioteca);
  } else if (codigo == QLatin1String("0490")) {
    texto = QStringLiteral("Não foi possível gravar o selo ou atualizar o envelope do arquivo.");
  } else if (codigo == QLatin1String("0491")) {
    texto = QStringLiteral("Não foi possível gravar o envelope do arquivo.");
  } else {
    // Codes other than 0489, 0490 and 0491 give an empty text, which tells Gerar to use the
    // catalog message.
    return QString();
  }
  return texto + QStringLiteral(" Nenhum arquivo foi gerado.");
}
