// vorn: the desktop programme.  vorn [--pasta DIR | DIR]
#include "uAplicacao.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include <QMessageBox>
#include <cstdio>

namespace {

const char* const Uso = "uso: vorn [--pasta DIR | DIR]\n"
                        "Abre a pasta do programa DIR (padrão: a pasta do executável ou, instalado, a do usuário).\n";

// The folder asked for: "--pasta DIR", or DIR alone as a user types it; empty when none was
// given. False for anything else: no other folder is ever opened in its place.
bool LerPasta(QStringList args, QString& pasta) {
  args.removeFirst();
  if (args.size() == 2 && args[0] == QLatin1String("--pasta")) args.removeFirst();
  if (args.size() > 1) return false;
  if (args.size() == 1) {
    if (args[0].isEmpty() || args[0].startsWith(QLatin1Char('-'))) return false;
    pasta = args[0];
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  // Before any thread exists (see unSinais.h).
  Sinais::Instalar();
  TAplicacao app(argc, argv);
  const QStringList args = app.arguments();
  if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
    std::fputs(Uso, stdout);
    return 0;
  }
  QString pasta;
  if (!LerPasta(args, pasta)) {
    std::fputs(Uso, stderr);
    return 2;
  }
  if (!pasta.isEmpty()) {
    DefinirPastaPrograma(pasta);
  } else {
    // Installed in /usr/bin: the user's own folder, laid out on the first start.
    pasta = PastaProgramaPadrao();
    QString erro;
    if (pasta != QCoreApplication::applicationDirPath() && !PrepararPastaPrograma(pasta, erro)) {
      QMessageBox::critical(nullptr, QStringLiteral("VORN Eletrônica"), erro);
      return 1;
    }
    DefinirPastaPrograma(pasta);
  }
  return ExecutarPrograma(app);
}
