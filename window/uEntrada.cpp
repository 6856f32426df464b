/*
 * Builds the first-use dialog with three choices and drives it through Avancar, which runs the
 * step of whichever radio button is checked, using the callbacks the caller assigns. A choice with
 * no callback stays disabled, so AtualizarOpcoes has to be called again once the callbacks are
 * set. The responsible-party choice swaps the choice panel for a frame on the first press and
 * validates, confirms and saves on the next; Voltar swaps back. The dialog is accepted only when
 * an import succeeds, a save succeeds or a restore leaves a company in the database.
 */
#include "uEntrada.h"
#include "uFrameResponsavel.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unUtilitarios.h"
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmEntrada::TfrmEntrada(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmEntrada"));
  setWindowTitle(QStringLiteral("VORN Eletrônica"));
  FLayout = new QVBoxLayout(this);
  FPaineis = new QWidget(this);
  auto* lp = new QVBoxLayout(FPaineis);
  lp->setContentsMargins(0, 0, 0, 0);
  auto* texto1 = new QLabel(QStringLiteral("Esta é a primeira vez que o sistema está sendo executado. Para continuar \r\n"
                                           "é necessário que os dados do responsável sejam cadastrados."),
                            FPaineis);
  auto* texto2 = new QLabel(QStringLiteral("Você pode optar por importar os dados de uma folha de pagamento ou \r\n"
                                           "cadastrá-los através de formulário, ou restaurar Backup da base."),
                            FPaineis);
  texto1->setWordWrap(true);
  texto2->setWordWrap(true);
  lp->addWidget(texto1);
  lp->addWidget(texto2);
  auto* grupo = new QGroupBox(QStringLiteral("Escolha uma das Opções"), FPaineis);
  auto* lg = new QVBoxLayout(grupo);
  rbtFolha = new QRadioButton(QStringLiteral("Importar Folha de Pagamento"), grupo);
  rbtFolha->setObjectName(QStringLiteral("rbtFolha"));
  rbtResponsavel = new QRadioButton(QStringLiteral("Cadastrar Responsável"), grupo);
  rbtResponsavel->setObjectName(QStringLiteral("rbtResponsavel"));
  rbtRestaurar = new QRadioButton(QStringLiteral("Restaurar Backup"), grupo);
  rbtRestaurar->setObjectName(QStringLiteral("rbtRestaurar"));
  lg->addWidget(rbtFolha);
  lg->addWidget(rbtResponsavel);
  lg->addWidget(rbtRestaurar);
  lp->addWidget(grupo);
  FLayout->addWidget(FPaineis);
  FLayout->addStretch(1);

  auto* botoes = new QHBoxLayout();
  botoes->addStretch(1);
  btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
  btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
  btnVoltar->hide();
  btnAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
  btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
  btnAvancar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnVoltar);
  botoes->addWidget(btnAvancar);
  botoes->addWidget(btnCancelar);
  FLayout->addLayout(botoes);

  connect(btnAvancar, &QPushButton::clicked, this, &TfrmEntrada::Avancar);
  connect(btnVoltar, &QPushButton::clicked, this, &TfrmEntrada::Voltar);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 324);
  // No callback is assigned yet at this point, so every choice and Avançar start disabled until
  // the caller calls this again.
  AtualizarOpcoes();
  btnAvancar->setFocus();
}

void TfrmEntrada::AtualizarOpcoes() {
  rbtFolha->setEnabled(static_cast<bool>(AcaoFolha));
  rbtResponsavel->setEnabled(static_cast<bool>(CriarQuadroResponsavel));
  rbtRestaurar->setEnabled(static_cast<bool>(AcaoRestaurar));
  QRadioButton* escolhido = nullptr;
  for (QRadioButton* r : {rbtFolha, rbtResponsavel, rbtRestaurar})
    if (r->isEnabled() && !escolhido) escolhido = r;
  // The first enabled choice gets checked, unless the payroll choice is already checked and
  // enabled; with none enabled, Avançar stays off.
  if (escolhido && !(rbtFolha->isChecked() && rbtFolha->isEnabled())) escolhido->setChecked(true);
  btnAvancar->setEnabled(escolhido != nullptr);
}

void TfrmEntrada::Centralizar() {
  if (QScreen* tela = QGuiApplication::primaryScreen()) {
    QRect area = tela->availableGeometry();
    move(area.center() - rect().center());
  }
}

void TfrmEntrada::Avancar() {
  if (rbtFolha->isChecked()) AvancarFolha();
  else if (rbtResponsavel->isChecked()) AvancarResponsavel();
  else if (rbtRestaurar->isChecked()) AvancarRestaurar();
}

void TfrmEntrada::AvancarFolha() {
  if (!AcaoFolha) return;
  // The choice panel is disabled while the file is picked and imported, and enabled again whatever
  // the outcome.
  FPaineis->setEnabled(false);
  QString arquivo;
  for (;;) {
    arquivo = QFileDialog::getOpenFileName(this, QStringLiteral("Selecione o arquivo de folha de pagamento para importação"),
                                           QStringLiteral("VORN.re"),
                                           QStringLiteral("Arquivo de importação de folha de pagamento (VORN.re)"));
    // An empty name means the file dialog was given up; the loop ends and nothing is imported.
    if (arquivo.isEmpty()) break;
    // Only a file named VORN.RE that exists is accepted; otherwise the dialog opens again.
    if (QFileInfo(arquivo).fileName().toUpper() == QLatin1String("VORN.RE") && QFileInfo::exists(arquivo)) break;
  }
  bool sucesso = false;
  if (!arquivo.isEmpty()) sucesso = AcaoFolha(arquivo);
  FPaineis->setEnabled(true);
  // On a failed import the dialog stays open for another attempt or choice.
  if (sucesso) accept();
}

void TfrmEntrada::AvancarResponsavel() {
  if (!CriarQuadroResponsavel) return;
  if (!FQuadro) {
    FQuadro = CriarQuadroResponsavel(this);
    // Position 1 puts the frame right after the choice panel, before the stretch and the button
    // row.
    FLayout->insertWidget(1, FQuadro);
  }
  // A press while the frame is hidden only shows it, grows the window to 430 pixels high and
  // recentres it; the next press is the one that validates and saves.
  if (!FQuadro->isVisible()) {
    FPaineis->hide();
    FQuadro->show();
    btnVoltar->show();
    resize(width(), 430);
    Centralizar();
    return;
  }
  if (ValidarQuadroResponsavel && !ValidarQuadroResponsavel()) return;
  // Only a Yes to the confirmation message goes on to save; a failed save leaves the dialog open.
  if (Utilitarios.Mensagem(QStringLiteral("000035"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) != mrYes) return;
  if (GravarQuadroResponsavel && GravarQuadroResponsavel()) accept();
}

void TfrmEntrada::AvancarRestaurar() {
  if (!AcaoRestaurar) return;
  try {
    AcaoRestaurar();
  } catch (...) {
    // errors of the restore step are reported by the restore itself
  }
  // Whether the restore threw or not, the dialog closes only when a company now exists.
  if (ExisteEmpresa()) accept();
}

void TfrmEntrada::Voltar() {
  if (FQuadro) FQuadro->hide();
  FPaineis->show();
  btnVoltar->hide();
  // Back to the 324-pixel height the constructor sets for the choice panel.
  resize(width(), 324);
  Centralizar();
}

// ---------------------------------------------------------------- the responsible-party frame

void LigarQuadroResponsavel(TfrmEntrada& entrada) {
  TfrmEntrada* tela = &entrada;
  // The frame is looked up through the screen on every call, so validating and saving answer false
  // while the frame has not been built.
  auto quadro = [tela] { return qobject_cast<TfrmResponsavel*>(tela->Quadro()); };
  entrada.CriarQuadroResponsavel = [tela](QWidget* pai) -> QWidget* {
    auto* q = new TfrmResponsavel(pai);
    // The state list for the frame is filled from this query.
    q->CarregarUFs(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO"));
    q->PrepararPrimeiroUso();
    // The fields come before the screen's buttons in the tab order.
    QWidget::setTabOrder(q->edtEmail, tela->btnVoltar);
    QWidget::setTabOrder(tela->btnVoltar, tela->btnAvancar);
    QWidget::setTabOrder(tela->btnAvancar, tela->btnCancelar);
    return q;
  };
  entrada.ValidarQuadroResponsavel = [quadro] {
    TfrmResponsavel* q = quadro();
    return q && q->ValidarQuadro();
  };
  entrada.GravarQuadroResponsavel = [quadro] {
    TfrmResponsavel* q = quadro();
    return q && q->GravarPrimeiroUso();
  };
}
