/*
 * Runs the consignment-institution update in one of two ways: in a shown, self-deleting window
 * that a timer repaints, or synchronously behind a hidden window under an hourglass. Both paths
 * first configure the update and check the connection to its address. On failure the silent path
 * gives up without a word, while the manual path reports "0507" or "0505". A process-wide hook,
 * installed once, interrupts a running update before any job starts. The Concluido signal only
 * sets FTerminado, and the next timer tick turns that into closing the window.
 */
#include "uImportInstConsig.h"
#include "unGlobais.h"
#include "unTarefa.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The destructor restores the cursor when the scope ends, so every exit from the block ends the
// hourglass.
struct TAmpulheta {
  TAmpulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TAmpulheta() { QApplication::restoreOverrideCursor(); }
};

// A job about to start stops an automatic update still downloading (it runs again at the next
// opening of the main window).
void InstalarParadaAntesDeTarefa() {
  // A static initialiser runs only once, so repeated calls assign AntesDeTarefa a single time.
  static const bool instalada = [] {
    AntesDeTarefa = [] {
      if (TAtualizacaoInstituicoes* a = TAtualizacaoInstituicoes::Atual()) a->Interromper();
    };
    return true;
  }();
  Q_UNUSED(instalada);
}

} // namespace

TfrmImportInstConsig::TfrmImportInstConsig(QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("frmImportInstConsig"));
  setWindowTitle(QStringLiteral("Atualização Instituição Consignatária."));
  auto* v = new QVBoxLayout(this);
  auto* rotulo = new QLabel(QStringLiteral("Atualização de Instituição Consignatária."), this);
  QFont f = rotulo->font();
  f.setBold(true);
  rotulo->setFont(f);
  v->addWidget(rotulo);
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  v->addWidget(lblStatus);
  pbProgresso = new QProgressBar(this);
  pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
  pbProgresso->setRange(0, 100);
  v->addWidget(pbProgresso);
  setFixedSize(380, 120);
  FRepintar = new QTimer(this);
  FRepintar->setInterval(500);
  connect(FRepintar, &QTimer::timeout, this, &TfrmImportInstConsig::Repintar);
  // Closing is left to Repintar, so the final progress and status are painted before the window
  // goes.
  connect(&Atualizacao, &TAtualizacaoInstituicoes::Concluido, this, [this] { FTerminado = true; });
}

void TfrmImportInstConsig::Repintar() {
  pbProgresso->setValue(Atualizacao.Progresso);
  lblStatus->setText(Atualizacao.Status);
  if (FTerminado) {
    FRepintar->stop();
    close();
  }
}

bool TfrmImportInstConsig::AtualizarInstituicoes(bool silencioso, QWidget* pai, std::function<void()> depois) {
  InstalarParadaAntesDeTarefa();
  if (silencioso) {
    auto* janela = new TfrmImportInstConsig(pai);
    // The silent window outlives this call; it is freed when Repintar closes it.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // The window was never shown, so it is deleted directly, and false tells the caller nothing
    // started.
    if (!janela->Atualizacao.Configurar() || SemConexaoPara(janela->Atualizacao.Endereco)) {
      delete janela;
      return false;
    }
    // janela is the context object, so the connection ends with the window; depois runs only on
    // success.
    connect(&janela->Atualizacao, &TAtualizacaoInstituicoes::Concluido, janela, [janela, depois](bool sucesso) {
      if (!sucesso && !janela->Atualizacao.Detalhe.isEmpty())
        Utilitarios.RegistrarErro(QStringLiteral("TfrmImportInstConsig"),
                                  std::runtime_error(janela->Atualizacao.Detalhe.toStdString()));
      if (sucesso && depois) depois();
    });
    janela->show();
    janela->FRepintar->start();
    janela->Atualizacao.Iniciar();
    return true;
  }

  TfrmImportInstConsig janela(pai);
  bool ok = false;
  QString codigo;
  {
    TAmpulheta a;
    if (!janela.Atualizacao.Configurar()) {
      codigo = QStringLiteral("0507");
    } else if (SemConexaoPara(janela.Atualizacao.Endereco)) {
      codigo = QStringLiteral("0505");
    } else {
      ok = janela.Atualizacao.Executar();
      codigo = janela.Atualizacao.CodigoMensagem;
    }
  }
  if (!ok) {
    if (!janela.Atualizacao.Detalhe.isEmpty())
      Utilitarios.RegistrarErro(QStringLiteral("TfrmImportInstConsig"), std::runtime_error(janela.Atualizacao.Detalhe.toStdString()));
    // A failure without a code falls back to "0507".
    Utilitarios.Mensagem(codigo.isEmpty() ? QStringLiteral("0507") : codigo, TTipoDialogo::Erro, mbOK);
    return false;
  }
  if (depois) depois();
  Utilitarios.Mensagem(QStringLiteral("0078"), TTipoDialogo::Informacao, mbOK);
  return true;
}
