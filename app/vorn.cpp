// vorn: the desktop programme.  vorn [--pasta DIR]
#include "uAplicacao.h"
#include "unGlobais.h"
#include "unSinais.h"

int main(int argc, char** argv) {
  // Before any thread exists (see unSinais.h).
  Sinais::Instalar();
  TAplicacao app(argc, argv);
  const QStringList args = app.arguments();
  const int i = args.indexOf(QStringLiteral("--pasta"));
  if (i >= 0 && i + 1 < args.size()) DefinirPastaPrograma(args[i + 1]);
  else DefinirPastaPrograma(QCoreApplication::applicationDirPath());
  return ExecutarPrograma(app);
}
