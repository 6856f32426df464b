#include "uAplicacao.h"
#include "uApresentadorGui.h"
#include "uBackup.h"
#include "uEntrada.h"
#include "uFrameResponsavel.h"
#include "uPrincipal.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QLocale>

TAplicacao::TAplicacao(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("VORN Eletrônica"));
  setApplicationDisplayName(QStringLiteral("VORN Eletrônica"));
  // Decimal comma, thousands dot, dd/mm/yyyy dates for every widget.
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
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

int ExecutarPrograma(TAplicacao& app) {
  static TApresentadorGui apresentador;
  DefinirApresentador(&apresentador);
  if (!AbrirBanco()) {
    FecharBanco();
    return 1;
  }
  CriarPastasTrabalho();
  try {
    if (!ExisteEmpresa()) {
      TfrmEntrada entrada;
      LigarQuadroResponsavel(entrada);
      entrada.AcaoRestaurar = [&entrada] {
        TfrmRestaurarBackup restaurar(&entrada);
        restaurar.exec();
      };
      entrada.AtualizarOpcoes();
      entrada.exec();
    }
    if (ExisteEmpresa()) {
      TfrmPrincipal principal;
      principal.show();
      app.exec();
    }
  } catch (const std::exception& e) {
    Utilitarios.TratarExcecao(QString(), e);
  }
  FecharBanco();
  DefinirApresentador(nullptr);
  return 0;
}
