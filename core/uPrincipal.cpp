#include "uPrincipal.h"
#include "uBackup.h"
#include "uConsultaGuia.h"
#include "uRelInconsistencia.h"
#include "uSobre.h"
#include "uSplash.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

TfrmPrincipal::TfrmPrincipal(QWidget* pai) : QMainWindow(pai) {
  setObjectName(QStringLiteral("frmPrincipal"));
  TfrmSplash splash;
  splash.show();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  splash.Mensagem(QStringLiteral("Inicializando sistema ..."));

  setWindowTitle(QStringLiteral("VORN Eletrônica"));
  QMenu* sistema = menuBar()->addMenu(QStringLiteral("&Sistema"));
  QAction* sair = sistema->addAction(QStringLiteral("Sai&r"));
  connect(sair, &QAction::triggered, this, &QWidget::close);
  QMenu* ferramentas = menuBar()->addMenu(QStringLiteral("&Ferramentas"));
  QAction* backup = ferramentas->addAction(QStringLiteral("&Backup"));
  backup->setObjectName(QStringLiteral("actBackup"));
  connect(backup, &QAction::triggered, this, [this] {
    TfrmBackup janela(this);
    janela.exec();
  });
  QAction* restaurar = ferramentas->addAction(QStringLiteral("&Restaurar Backup"));
  restaurar->setObjectName(QStringLiteral("actRestaurarBackup"));
  connect(restaurar, &QAction::triggered, this, [this] {
    TfrmRestaurarBackup janela(this);
    janela.exec();
  });
  QMenu* relatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
  QMenu* inconsistencia = relatorios->addMenu(QStringLiteral("&Inconsistência"));
  connect(inconsistencia->addAction(QStringLiteral("&Folha de Pagamento")), &QAction::triggered, this,
          [] { TRelInconsistencia().ImprimirFolha(); });
  connect(inconsistencia->addAction(QStringLiteral("Fe&chamento")), &QAction::triggered, this,
          [] { TRelInconsistenciaFechamento().ImprimirFechamento(); });
  connect(inconsistencia->addAction(QStringLiteral("&Arquivo de Saldo &Rescisório")), &QAction::triggered, this,
          [] { TRelInconsistencia().ImprimirCargaSaldo(); });
  connect(inconsistencia->addAction(QStringLiteral("Arquivo Guias &Processadas na VELSA")), &QAction::triggered, this,
          [] { TRelInconsistencia().ImprimirGuiasProcessadas(); });
  QMenu* guias = relatorios->addMenu(QStringLiteral("&Guias"));
  QAction* porGuias = guias->addAction(QStringLiteral("Por &Guias"));
  porGuias->setObjectName(QStringLiteral("actPorGuias"));
  connect(porGuias, &QAction::triggered, this, [this] {
    TfrmFiltroGuia filtro(this);
    filtro.exec();
  });
  QMenu* ajuda = menuBar()->addMenu(QStringLiteral("Aj&uda"));
  QAction* sobre = ajuda->addAction(QStringLiteral("&Sobre o VORN"));
  connect(sobre, &QAction::triggered, this, &TfrmPrincipal::Sobre);
  auto* centro = new QLabel(this);
  centro->setAlignment(Qt::AlignCenter);
  centro->setText(QStringLiteral("<h2>VORN Eletrônica</h2><p>Guia de Recolhimento Rescisório do FGTS</p>"));
  setCentralWidget(centro);
  QString versao;
  try {
    versao = Utilitarios.VersaoSistema(true);
  } catch (...) {
  }
  statusBar()->showMessage(QStringLiteral("Versão ") + versao);
  resize(900, 600);
  QApplication::restoreOverrideCursor();
}

TfrmPrincipal::~TfrmPrincipal() = default;

void TfrmPrincipal::closeEvent(QCloseEvent* evento) {
  if (Sessao) Sessao->Desconectar();
  evento->accept();
}

void TfrmPrincipal::Sobre() {
  TfrmSobre sobre(this);
  sobre.exec();
}
