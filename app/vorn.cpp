// vorn: the desktop programme.  vorn [--pasta DIR]
#include "uAplicacao.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include <QMessageBox>

int main(int argc, char** argv) {
  // Before any thread exists (see unSinais.h).
  Sinais::Instalar();
  TAplicacao app(argc, argv);
  const QStringList args = app.arguments();
  const int i = args.indexOf(QStringLiteral("--pasta"));
  if (i >= 0 && i + 1 < args.size()) {
    DefinirPastaPrograma(args[i + 1]);
  } else {
    // Installed in /usr/bin: the user's own folder, laid out on the first start.
    const QString pasta = PastaProgramaPadrao();
    QString erro;
    if (pasta != QCoreApplication::applicationDirPath() && !PrepararPastaPrograma(pasta, erro)) {
      QMessageBox::critical(nullptr, QStringLiteral("VORN Eletrônica"), erro);
      return 1;
    }
    DefinirPastaPrograma(pasta);
  }
  return ExecutarPrograma(app);
}
