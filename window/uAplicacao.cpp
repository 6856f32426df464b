#include "uAplicacao.h"
#include "uApresentadorGui.h"
#include "uBackup.h"
#include "uEntrada.h"
#include "uFrameResponsavel.h"
#include "uPrincipal.h"
#include "uProgImporta.h"
#include "unArqRescisorio.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include "unTravaPasta.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QSocketNotifier>
#include <QTranslator>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("VORN Eletrônica"));
  setApplicationDisplayName(QStringLiteral("VORN Eletrônica"));
  // Decimal comma, thousands dot, dd/mm/yyyy dates for every widget.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // Qt's own dialogs (file dialogs, print dialog, standard buttons) in Portuguese when the
  // translations are installed; in English otherwise.
  auto* traducao = new QTranslator(this);
  if (traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    installTranslator(traducao);
}

bool TAplicacao::notify(QObject* receptor, QEvent* evento) {
  try {
    return QApplication::notify(receptor, evento);
  } catch (const std::exception& e) {
    Utilitarios.TratarExcecao(receptor ? receptor->objectName() : QString(), e);
  } catch (...) {
    Utilitarios.TratarExcecao(receptor ? receptor->objectName() : QString(), EVorn(QStringLiteral("Erro desconhecido")));
  }
  return false;
}

void TrazerJanelaParaFrente() {
  QWidget* janela = QApplication::activeModalWidget();
  if (!janela) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (!janela || qobject_cast<QMainWindow*>(w)) janela = w;
    }
  }
  if (!janela) return;
  janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  janela->show();
  janela->raise();
  janela->activateWindow();
}

int ExecutarPrograma(TAplicacao& app) {
  static TApresentadorGui apresentador;
  DefinirApresentador(&apresentador);
  // A signal is only noted (main installed the handling); it ends the event loops and the
  // programme closes the database itself.
  Sinais::Instalar();
  // A second start on the folder brings the running window to the front.
  TTravaPasta trava(PastaPrograma());
  if (trava.Obter() == TTravaPasta::Ocupada) {
    if (TTravaPasta::PedirJanela(trava.Pasta())) return 0;
    apresentador.CaixaErro(
        QStringLiteral("A pasta %1 já está aberta em outra janela do VORN Eletrônica (processo %2). "
                       "Use aquela janela, ou feche-a antes de abrir a pasta de novo. Arquivo de trava: %3")
            .arg(QDir::toNativeSeparators(trava.Pasta()))
            .arg(trava.PidDono())
            .arg(QDir::toNativeSeparators(trava.CaminhoTrava())),
        TituloAplicacao);
    return 1;
  }
  RegistrarPassoAbertura([] { TArqRescisorio::RecuperarPendentes(); });
  if (!AbrirBanco()) {
    FecharBanco();
    return 1;
  }
  QSocketNotifier notificador(Sinais::DescritorLeitura(), QSocketNotifier::Read);
  QObject::connect(&notificador, &QSocketNotifier::activated, &app, [] {
    Sinais::Consumir();
    // Leaves every event loop, the first-use screen's and any open dialog's included.
    QCoreApplication::exit(128 + Sinais::Recebido());
  });
  trava.Escutar(TrazerJanelaParaFrente);
  CriarPastasTrabalho();
  try {
    if (!Sinais::Recebido() && !ExisteEmpresa()) {
      TfrmEntrada entrada;
      LigarQuadroResponsavel(entrada);
      entrada.AcaoFolha = [&entrada](const QString& arquivo) { return ImportarFolha(&entrada, arquivo); };
      entrada.AcaoRestaurar = [&entrada] {
        TfrmRestaurarBackup restaurar(&entrada);
        restaurar.exec();
      };
      entrada.AtualizarOpcoes();
      entrada.exec();
    }
    if (!Sinais::Recebido() && ExisteEmpresa()) {
      TfrmPrincipal principal;
      principal.show();
      app.exec();
    }
  } catch (const std::exception& e) {
    Utilitarios.TratarExcecao(QString(), e);
  }
  // The open work is rolled back and the database detached.
  FecharBanco();
  DefinirApresentador(nullptr);
  return Sinais::Recebido() ? 128 + Sinais::Recebido() : 0;
}
