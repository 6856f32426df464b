/*
 * A modal progress window that runs one job from TabelaTarefas on a QThread, then that job's
 * after-step on the GUI thread. The worker reaches the window only through Enfileirar. Progress,
 * step marks and work items go into a mutex-guarded queue, which a single queued Drenar call
 * empties on the GUI thread. NaGui posts work with a signal and blocks until the GUI thread
 * releases it; that is how the proxy presenter and the save dialog reach the screen. showEvent
 * starts the worker, whose last post calls Terminado. Terminado joins the thread, runs the
 * Concluir step and ends exec(). While the job runs, close and reject are refused.
 */
#include "uProgImporta.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uJanelas.h"
#include "uRelInconsistencia.h"
#include "unApresentador.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unMovimento.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <algorithm>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <thread>

// Hooks assigned outside this file; while empty, the after-steps skip the question that would use
// them.
std::function<void(const QStringList& registros40)> GerarSolicitacaoSaldo;
std::function<void()> ConsultarSaldoCarregado;

namespace {

// The step pictures: an amber dot with an arrow (in progress) and a green dot with a tick (done).
QPixmap Figura(bool concluida) {
  // Filled transparent so only the circle and its mark show on the label.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(concluida ? QColor(0x2e, 0x9d, 0x44) : QColor(0xe8, 0xa3, 0x17));
  g.drawEllipse(1, 1, 14, 14);
  g.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.setBrush(Qt::NoBrush);
  if (concluida) {
    QPainterPath t;
    t.moveTo(4.5, 8.5);
    t.lineTo(7, 11);
    t.lineTo(11.5, 5.5);
    g.drawPath(t);
  } else {
    g.drawLine(QPointF(4.5, 8), QPointF(11, 8));
    g.drawLine(QPointF(8.5, 5), QPointF(11, 8));
    g.drawLine(QPointF(8.5, 11), QPointF(11, 8));
  }
  return p;
}

// The worker's presenter: every call is a blocking request to the presenter the GUI thread had
// when the job started.
class TApresentadorProxy : public TApresentador {
public:
  TApresentadorProxy(TApresentador& real, TCanalTarefa& canal) : FReal(real), FCanal(canal) {}
  // NaGui waits until the GUI thread has run the lambda, so writing r by reference is valid. An
  // exception from the real dialog is rethrown on this thread.
  int Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) override {
    int r = mrNone;
    FCanal.NaGui([&] { r = FReal.Dialogo(texto, tipo, botoes, padrao); });
    return r;
  }
  void CaixaErro(const QString& texto, const QString& titulo) override {
    FCanal.NaGui([&] { FReal.CaixaErro(texto, titulo); });
  }
  QString CaptionJanelaAtiva() override { return Texto(&TApresentador::CaptionJanelaAtiva); }
  QString NomeJanelaAtiva() override { return Texto(&TApresentador::NomeJanelaAtiva); }
  QString NomeControleFocado() override { return Texto(&TApresentador::NomeControleFocado); }
  void MostrarRelatorio(TRelatorio& relatorio) override {
    FCanal.NaGui([&] { FReal.MostrarRelatorio(relatorio); });
  }

private:
  // Shared by the three text queries: calls the given member on the real presenter from the GUI
  // thread.
  QString Texto(QString (TApresentador::*f)()) {
    QString r;
    FCanal.NaGui([&] { r = (FReal.*f)(); });
    return r;
  }
  TApresentador& FReal;
  TCanalTarefa& FCanal;
};

// ---------------------------------------------------------------- after-job steps (GUI thread)

struct TCursorEspera {
  TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};

// 1: payroll import.
void ConcluirFolha(TEstadoTarefa& e) {
  if (e.Sucesso && !e.Cancelado) {
    Utilitarios.Mensagem(QStringLiteral("990074"), TTipoDialogo::Informacao, mbOK);
    // Without the balance request there is nothing to offer: a Yes would do nothing.
    if (GerarSolicitacaoSaldo &&
        Utilitarios.Mensagem(QStringLiteral("990075"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) == mrYes) {
      TCursorEspera a;
      GerarSolicitacaoSaldo(e.RegistrosFolha);
    }
    return;
  }
  // A cancelled job, even one that reported success, ends here silently, as does any other
  // success.
  if (e.Sucesso || e.Cancelado) return;
  // Whenever an import ran, whatever the file's name: the findings are there to be seen.
  if (e.ArquivoImportacao.trimmed().isEmpty()) return;
  if (TUtilitarios::MesmoCodigo(e.CodigoRetorno, QStringLiteral("0396"))) {
    Utilitarios.Mensagem(QStringLiteral("990396"), TTipoDialogo::Erro, mbOK);
  } else if (Utilitarios.Mensagem(QStringLiteral("990209"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) == mrYes) {
    TCursorEspera a;
    TRelInconsistencia().ImprimirFolha();
  } else {
    Utilitarios.Mensagem(QStringLiteral("990476"), TTipoDialogo::Informacao, mbOK);
  }
}

// 2: balance file load. The accounts held back are offered in the confirmation window first;
// then a failed load shows its code ("CT0253" as information, another as an error, nothing for
// an empty one), a clean one asks "CT0076" when the balance query is installed.
void ConcluirCargaSaldo(TEstadoTarefa& e) {
  // A cancelled load shows nothing, not even the confirmation window.
  if (e.Cancelado) return;
  bool resultado = e.Sucesso;
  QString codigo = e.CodigoRetorno;
  TArqCargaSaldo* carga = e.CargaSaldo.get();
  // Erro is set only by the worker's catch, so a load that threw an exception skips the
  // confirmation.
  if (carga && carga->Reteve && !e.Erro) {
    TConfirmacaoSaldo confirmacao;
    // When Carregar finds no rows the window is skipped, but Concluir below still runs.
    if (confirmacao.Carregar(carga->Retidas)) {
      TfrmConfAtualSaldoRescisorio janela(confirmacao, QApplication::activeWindow());
      janela.Carregar();
      janela.exec();
    }
    // Concluir may rewrite resultado and codigo; they are copied back so that Executar answers the
    // final outcome.
    confirmacao.Concluir(*carga, resultado, codigo);
    e.Sucesso = resultado;
    e.CodigoRetorno = codigo;
  }
  if (!resultado) {
    // A failure without a code stays silent.
    if (codigo.isEmpty()) return;
    if (TUtilitarios::MesmoCodigo(codigo, QStringLiteral("0396")))
      Utilitarios.Mensagem(QStringLiteral("990396"), TTipoDialogo::Erro, mbOK);
    else if (TUtilitarios::MesmoCodigo(codigo, QStringLiteral("0253")))
      Utilitarios.Mensagem(QStringLiteral("CT0253"), TTipoDialogo::Informacao, mbOK);
    else
      Utilitarios.Mensagem(TUtilitarios::CodigoTela(QStringLiteral("CT"), codigo), TTipoDialogo::Erro, mbOK);
    return;
  }
  // Without the balance query there is nothing to offer: a Yes would do nothing.
  if (ConsultarSaldoCarregado &&
      Utilitarios.Mensagem(QStringLiteral("CT0076"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) == mrYes)
    ConsultarSaldoCarregado();
}

// 3: identification-key occurrences.
void ConcluirChaveIdentificacao(TEstadoTarefa& e) {
  // Any code at all gives the same "990385", whatever Sucesso says.
  if (!e.CodigoRetorno.isEmpty()) Utilitarios.Mensagem(QStringLiteral("990385"), TTipoDialogo::Erro, mbOK);
}

// 4: processed guides.
void ConcluirRetornoGuia(TEstadoTarefa& e) {
  if (e.Sucesso || e.Cancelado || e.CodigoRetorno.isEmpty()) return;
  if (TUtilitarios::MesmoCodigo(e.CodigoRetorno, QStringLiteral("0396"))) {
    Utilitarios.Mensagem(QStringLiteral("990396"), TTipoDialogo::Erro, mbOK);
  } else if (Utilitarios.Mensagem(TUtilitarios::CodigoTela(QStringLiteral("CT"), e.CodigoRetorno),
                                  TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) == mrYes) {
    TCursorEspera a;
    TRelInconsistencia().ImprimirGuiasProcessadas();
  } else {
    Utilitarios.Mensagem(QStringLiteral("990476"), TTipoDialogo::Informacao, mbOK);
  }
}

// 6: the collection file. "990245", the end of the movement and the closing report belong to the
// movement controller, which runs on this thread as soon as the window closed; what is left here
// is the failure that leaves no finding of its own (the seal's, "FE0489" to "FE0491").
void ConcluirRescisorio(TEstadoTarefa& e) {
  if (e.Sucesso || e.Cancelado || e.CodigoRetorno.isEmpty()) return;
  // If the closing check has findings, they belong to the movement controller's report and nothing
  // is shown here.
  if (!ExistemInconsistenciasFechamento())
    Utilitarios.Mensagem(TUtilitarios::CodigoTela(QStringLiteral("FE"), e.CodigoRetorno), TTipoDialogo::Erro, mbOK);
}

// A kind whose importer has not been plugged in.
void SemImportador(TEstadoTarefa& e, TCanalTarefa&) {
  // Thrown on the worker, where Iniciar's lambda catches it, sets Erro and logs it.
  throw ENegocio(QStringLiteral("Importação do tipo %1 não disponível nesta versão.").arg(e.Tipo));
}

} // namespace

std::map<int, TTarefa>& TabelaTarefas() {
  // A function-local static, built on first use; ImportarIndices adds its entry to this same map.
  // A kind with no entry makes the worker throw "Tarefa %1 desconhecida.".
  static std::map<int, TTarefa> tabela{
      {TarefaFolha, TTarefa{ExecutarFolha, ConcluirFolha}},
      {TarefaCargaSaldo, TTarefa{ExecutarCargaSaldo, ConcluirCargaSaldo}},
      {TarefaChaveIdentificacao, TTarefa{SemImportador, ConcluirChaveIdentificacao}},
      {TarefaRetornoGuia, TTarefa{ExecutarRetornoGuia, ConcluirRetornoGuia}},
      {TarefaRescisorio, TTarefa{ExecutarGeracaoRescisorio, ConcluirRescisorio}},
  };
  return tabela;
}

// ---------------------------------------------------------------- the window

TfrmProgImporta::TfrmProgImporta(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmProgImporta"));
  setModal(true);
  auto* v = new QVBoxLayout(this);
  // Four rows, each a picture and a text, with object names numbered "01" to "04".
  for (int i = 0; i < 4; ++i) {
    auto* h = new QHBoxLayout;
    FFiguras[i] = new QLabel(this);
    FFiguras[i]->setFixedSize(16, 16);
    FFiguras[i]->setObjectName(QStringLiteral("FiguraInformacao%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    FEtapas[i] = new QLabel(this);
    FEtapas[i]->setObjectName(QStringLiteral("LabelInformacao%1").arg(i + 1, 2, 10, QLatin1Char('0')));
    h->addWidget(FFiguras[i]);
    h->addWidget(FEtapas[i], 1);
    v->addLayout(h);
  }
  v->addStretch(1);
  auto* painel = new QWidget(this);
  painel->setObjectName(QStringLiteral("pnlProgresso"));
  auto* vp = new QVBoxLayout(painel);
  vp->setContentsMargins(0, 0, 0, 0);
  FRotuloProgresso = new QLabel(QStringLiteral("Progresso"), painel);
  vp->addWidget(FRotuloProgresso);
  auto* h = new QHBoxLayout;
  FBarra = new QProgressBar(painel);
  FBarra->setObjectName(QStringLiteral("Gauge"));
  FCancelar = new QPushButton(QStringLiteral("&Cancelar"), painel);
  FCancelar->setObjectName(QStringLiteral("btnCancelar"));
  FCancelar->setAutoDefault(false);
  h->addWidget(FBarra, 1);
  h->addWidget(FCancelar);
  vp->addLayout(h);
  v->addWidget(painel);
  connect(FCancelar, &QPushButton::clicked, this, &TfrmProgImporta::Cancelar);
  Configurar(0, QStringLiteral("Importação"), {});
}

TfrmProgImporta::~TfrmProgImporta() {
  if (FThread) {
    FThread->wait();
    delete FThread;
  }
}

void TfrmProgImporta::Configurar(int tipo, const QString& titulo, const QStringList& etapas) {
  FEstado.Tipo = tipo;
  FPosicao = 0;
  FMaximo = 0;
  MostrarGauge();
  setWindowTitle(titulo);
  for (int i = 0; i < 4; ++i) {
    const QString texto = i < etapas.size() ? etapas[i] : QString();
    // The fourth step, when not given, is the tree's rebuild: shown only if a job marks it.
    FEtapas[i]->setText(texto.isEmpty() && i == 3 ? QStringLiteral("Preparando visualização da tela") : texto);
    FEtapas[i]->setVisible(!texto.isEmpty());
    FFiguras[i]->clear();
    FFiguras[i]->setVisible(false);
  }
  // At least wide enough for its title to show whole.
  setFixedSize(std::max(340, LarguraTitulo(this)), tipo == TarefaRescisorio ? 160 : 195);
}

void TfrmProgImporta::MostrarGauge() {
  // Raising the maximum to at least 1 keeps the range from collapsing into Qt's busy indicator.
  // With FMaximo 0 and FPosicao 3, the range is 0–1 and the value is 1.
  FBarra->setRange(0, qMax(FMaximo, 1));
  FBarra->setValue(qMin(FPosicao, qMax(FMaximo, 1)));
}

// ---------------------------------------------------------------- channel

void TfrmProgImporta::Enfileirar(TPedido pedido) {
  std::lock_guard<std::mutex> t(FTravaFila);
  // Consecutive advances merge into the tail item, so a fast worker queues one item instead of
  // many. Three AvancarProgresso(true) calls become Valor 3 and Elevacoes 3.
  if (pedido.Tipo == TPedido::Avanco && !FFila.empty() && FFila.back().Tipo == TPedido::Avanco) {
    FFila.back().Valor += pedido.Valor;
    FFila.back().Elevacoes += pedido.Elevacoes;
    return;
  }
  FFila.push_back(std::move(pedido));
  // Only one Drenar is queued at a time. Drenar clears the flag under the lock when it finds the
  // queue empty, so a later item schedules a new call.
  if (!FDrenoPendente) {
    FDrenoPendente = true;
    QMetaObject::invokeMethod(this, &TfrmProgImporta::Drenar, Qt::QueuedConnection);
  }
}

void TfrmProgImporta::Drenar() {
  for (;;) {
    TPedido p;
    {
      std::lock_guard<std::mutex> t(FTravaFila);
      if (FFila.empty()) {
        FDrenoPendente = false;
        return;
      }
      // The item is taken under the lock but handled after it is released, so work run here may
      // enqueue without deadlock.
      p = std::move(FFila.front());
      FFila.pop_front();
    }
    switch (p.Tipo) {
    case TPedido::Maximo:
      FMaximo = p.Valor;
      MostrarGauge();
      break;
    case TPedido::Avanco:
      // Elevacoes raises the maximum along with the position. With a maximum of 10, an item of
      // Valor 2 and Elevacoes 2 gives a maximum of 12.
      FMaximo += p.Elevacoes;
      FPosicao += p.Valor;
      MostrarGauge();
      break;
    case TPedido::Etapa: {
      const int etapa = p.Valor;
      // Values 1–4 show step 1–4 as running, and 5–8 show the same steps as done; other values are
      // ignored. Only step 4 is made visible on demand; the others act only if configured with
      // text.
      if (etapa >= 1 && etapa <= 4) {
        const int i = etapa - 1;
        if (etapa == 4) FEtapas[i]->setVisible(true);
        if (FEtapas[i]->isVisible()) {
          FFiguras[i]->setPixmap(Figura(false));
          FFiguras[i]->setVisible(true);
        }
      } else if (etapa >= 5 && etapa <= 8) {
        const int i = etapa - 5;
        if (FEtapas[i]->isVisible()) {
          FFiguras[i]->setPixmap(Figura(true));
          FFiguras[i]->setVisible(true);
        }
      }
      break;
    }
    case TPedido::Trabalho:
      // No exception leaves the event loop: a request hands its own back to the worker (NaGui),
      // and what a posted work raises is logged and shown here.
      try {
        if (p.Funcao) p.Funcao();
      } catch (const std::exception& e) {
        Utilitarios.TratarExcecao(QStringLiteral("TfrmProgImporta"), e);
      }
      // Released even after an exception, so a worker waiting in NaGui always wakes.
      if (p.Feito) p.Feito->Liberar();
      break;
    }
  }
}

void TfrmProgImporta::DefinirMaximo(int maximo) { Enfileirar(TPedido{TPedido::Maximo, maximo, 0, {}, nullptr}); }

void TfrmProgImporta::AvancarProgresso(bool elevar) {
  Enfileirar(TPedido{TPedido::Avanco, 1, elevar ? 1 : 0, {}, nullptr});
}

void TfrmProgImporta::MarcarEtapa(int etapa) { Enfileirar(TPedido{TPedido::Etapa, etapa, 0, {}, nullptr}); }

void TfrmProgImporta::Postar(std::function<void()> trabalho) {
  Enfileirar(TPedido{TPedido::Trabalho, 0, 0, std::move(trabalho), nullptr});
}

void TfrmProgImporta::NaGui(const std::function<void()>& trabalho) {
  // On the GUI thread the work runs directly, because waiting on its own queue would never return.
  if (QThread::currentThread() == thread()) {
    trabalho();
    return;
  }
  // The worker blocks on feito, so the queued lambda's references to these locals stay valid until
  // it has run.
  TSinalPedido feito;
  std::exception_ptr erro;
  Enfileirar(TPedido{TPedido::Trabalho, 0, 0,
                     [&] {
                       try {
                         trabalho();
                       } catch (...) {
                         erro = std::current_exception();
                       }
                     },
                     &feito});
  feito.Aguardar();
  if (erro) std::rethrow_exception(erro);
}

QString TfrmProgImporta::EscolherArquivoSalvar(const QString& pasta, const QString& nome, const QString& filtro) {
  QString escolhido;
  NaGui([&] {
    // Overrides the wait cursor from Iniciar while the dialog is open; it is restored afterwards.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QFileDialog d(this, QStringLiteral("Salvar como"), pasta, filtro);
    d.setObjectName(QStringLiteral("DialogoSalvar"));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setOption(QFileDialog::DontConfirmOverwrite, false);
    d.selectFile(nome);
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) escolhido = d.selectedFiles().first();
    QApplication::restoreOverrideCursor();
  });
  return escolhido;
}

// ---------------------------------------------------------------- running the job

bool TfrmProgImporta::Executar() {
  // exec shows the window, and showEvent starts the worker; it returns after Terminado calls done.
  exec();
  return FEstado.Sucesso;
}

void TfrmProgImporta::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // One worker per show; showing the window again while its job runs starts nothing.
  if (!FThread) Iniciar();
}

void TfrmProgImporta::Iniciar() {
  // The hook installed by the institution update, for one, interrupts that update here.
  if (AntesDeTarefa) AntesDeTarefa();
  FTerminado = false;
  FEstado.Sucesso = false;
  FEstado.CodigoRetorno.clear();
  FEstado.VinculosProcessados = 0;
  FEstado.Erro = false;
  FEstado.Cancelado = false;
  FEstado.ArquivoImportacao = ArquivoImportacao;
  FCancelar->setEnabled(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto it = TabelaTarefas().find(FEstado.Tipo);
  // Copied, so the worker never reads the map; an unknown kind gives an empty TTarefa.
  const TTarefa tarefa = it == TabelaTarefas().end() ? TTarefa{} : it->second;
  // Taken on the GUI thread before the worker starts, as the proxy's target.
  TApresentador* real = &ApresentadorAtual();
  FB::TConexao* conexao = Sessao ? &Sessao->Conexao() : nullptr;
  // Terminado reads FEstado's outcome only after wait() has joined this thread.
  FThread = QThread::create([this, tarefa, real, conexao] {
    // The connection is this thread's until the job is over.
    if (conexao) conexao->DefinirDono(std::this_thread::get_id());
    TApresentadorProxy proxy(*real, *this);
    DefinirApresentadorDaThread(&proxy);
    try {
      if (!tarefa.Executar) throw ENegocio(QStringLiteral("Tarefa %1 desconhecida.").arg(FEstado.Tipo));
      tarefa.Executar(FEstado, *this);
    } catch (const std::exception& e) {
      FEstado.Sucesso = false;
      FEstado.Erro = true;
      Utilitarios.RegistrarErro(QStringLiteral("TfrmProgImporta"), e);
    } catch (...) {
      FEstado.Sucesso = false;
      FEstado.Erro = true;
      Utilitarios.RegistrarErro(QStringLiteral("TfrmProgImporta"), std::runtime_error("erro desconhecido"));
    }
    // Whatever the job left open (a cancel, an error) is rolled back here, by its owner.
    try {
      // A failed rollback is only logged, so the final post still happens.
      if (Sessao && Sessao->EmTransacao()) Sessao->DesfazerTransacao();
    } catch (const std::exception& e) {
      Utilitarios.RegistrarErro(QStringLiteral("TfrmProgImporta"), e);
    }
    DefinirApresentadorDaThread(nullptr);
    // The connection's owner is released before Terminado is posted, ahead of the GUI-thread
    // after-step.
    if (conexao) conexao->LiberarDono();
    // The last entry of the queue: everything the job posted is shown before the step runs.
    Postar([this] { Terminado(); });
  });
  FThread->setObjectName(QStringLiteral("TMyThread"));
  FThread->start(QThread::NormalPriority);
}

void TfrmProgImporta::Terminado() {
  if (FThread) {
    // Terminado was the worker's last post, so wait() covers only the thread's return.
    FThread->wait();
    delete FThread;
    FThread = nullptr;
  }
  // Pairs with the setOverrideCursor in Iniciar.
  QApplication::restoreOverrideCursor();
  // The after-job step runs here, on the GUI thread, before the window closes.
  const auto it = TabelaTarefas().find(FEstado.Tipo);
  try {
    if (it != TabelaTarefas().end() && it->second.Concluir) it->second.Concluir(FEstado);
  } catch (const std::exception& e) {
    Utilitarios.TratarExcecao(QStringLiteral("TfrmProgImporta"), e);
  }
  // Set before done(), so the reject and close guards let the window close.
  FTerminado = true;
  QDialog::done(FEstado.Sucesso ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmProgImporta::Cancelar() {
  // Only a flag: the job must poll it, and the window stays open until the worker ends.
  FEstado.Cancelado = true;
  FCancelar->setEnabled(false);
}

void TfrmProgImporta::keyPressEvent(QKeyEvent* e) {
  // These keys are always swallowed; the window closes through Terminado.
  if (e->key() == Qt::Key_Escape || (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))) {
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

void TfrmProgImporta::closeEvent(QCloseEvent* e) {
  // !FThread lets a window close before any job has started.
  if (FTerminado || !FThread)
    QDialog::closeEvent(e);
  else
    e->ignore();
}

void TfrmProgImporta::reject() {
  if (FTerminado || !FThread) QDialog::reject();
}

// ---------------------------------------------------------------- jobs 2 and 4 from the menu

namespace {

// The open dialog of a file the bank returns, in its folder under the programme's (made when
// missing); the chosen path or empty.
QString EscolherArquivoRetorno(QWidget* pai, const QString& nome, const QString& titulo, const QString& pasta,
                               const QString& filtro) {
  const QString caminho = CaminhoPrograma(pasta);
  // Creates the folder and its parents when missing, and does nothing when the folder exists.
  QDir().mkpath(caminho);
  QFileDialog d(pai, titulo, caminho, filtro);
  d.setObjectName(nome);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
  return d.selectedFiles().first();
}

} // namespace

void ImportarGuiasProcessadas(QWidget* pai) {
  const QString arquivo = EscolherArquivoRetorno(
      pai, QStringLiteral("DialogoAbrirGuias"), QStringLiteral("Selecione o arquivo de Guias Processadas na Velsa para importação"),
      QStringLiteral("Arquivos/Guia Processada"), QStringLiteral("Arquivo de Guias Processadas na Velsa (*.QEL)"));
  if (!arquivo.isEmpty()) ImportarGuiasProcessadas(pai, arquivo);
}

bool ImportarGuiasProcessadas(QWidget* pai, const QString& arquivo) {
  TfrmProgImporta janela(pai);
  janela.Configurar(TarefaRetornoGuia, QStringLiteral("Importação de Arquivo Processado"), EtapasRetornoGuia());
  janela.ArquivoImportacao = arquivo;
  return janela.Executar();
}


void ImportarCargaSaldo(QWidget* pai) {
  const QString arquivo = EscolherArquivoRetorno(
      pai, QStringLiteral("DialogoAbrirSaldo"), QStringLiteral("Selecione o arquivo de Saldo Rescisório para importação"),
      QStringLiteral("Arquivos/Saldo Rescisorio"), QStringLiteral("Arquivo de Saldo Rescisório (*.QEL)"));
  // An empty path has an empty file name, so a cancelled dialog imports nothing.
  if (!QFileInfo(arquivo).fileName().trimmed().isEmpty()) ImportarCargaSaldo(pai, arquivo);
}

bool ImportarCargaSaldo(QWidget* pai, const QString& arquivo) {
  TfrmProgImporta janela(pai);
  const QStringList etapas = EtapasCargaSaldo();
  // Gives only the first three texts, so the fourth row keeps the default rebuild step.
  janela.Configurar(TarefaCargaSaldo, QStringLiteral("Importação de Arquivo de Saldo Rescisório"), etapas.mid(0, 3));
  janela.ArquivoImportacao = arquivo;
  return janela.Executar();
}

// ---------------------------------------------------------------- job 1 from the menu

void ImportarFolha(QWidget* pai) {
  QFileDialog d(pai, QStringLiteral("Selecione o arquivo de VORN para importação"), QString(),
                QStringLiteral("Arquivo de importação de folha de pagamento (VORN.re VORN.RE)"));
  d.setObjectName(QStringLiteral("DialogoAbrirFolha"));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.selectFile(QStringLiteral("VORN.re"));
  // The same dialog reopens, keeping its folder, until a valid file is chosen or the dialog is
  // cancelled.
  for (;;) {
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
    const QString arquivo = d.selectedFiles().first();
    // Only a file named VORN.RE that exists is accepted; otherwise the dialog opens again.
    if (QFileInfo(arquivo).fileName().toUpper() == QLatin1String("VORN.RE") && QFileInfo::exists(arquivo)) {
      ImportarFolha(pai, arquivo);
      return;
    }
  }
}

bool ImportarFolha(QWidget* pai, const QString& arquivo) {
  TfrmProgImporta janela(pai);
  janela.Configurar(TarefaFolha, QStringLiteral("Importação de Folha de Pagamento"), EtapasFolha());
  janela.ArquivoImportacao = arquivo;
  return janela.Executar();
}
