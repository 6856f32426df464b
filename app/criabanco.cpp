// Build-time tool: vorn-criabanco DESTINO.FDB script1.sql script2.sql ...
#include "unCriadorBanco.h"
#include "unExcecoes.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "uso: vorn-criabanco DESTINO.FDB script.sql...\n");
    return 2;
  }
  std::vector<TScriptSQL> scripts;
  for (const QString& caminho : args.mid(1)) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "vorn-criabanco: não foi possível ler %s\n", qPrintable(caminho));
      return 1;
    }
    scripts.push_back({QFileInfo(caminho).fileName(), QString::fromUtf8(f.readAll())});
  }
  try {
    CriarBancoDeScripts(args[0], scripts);
  } catch (const EVorn& e) {
    QFile::remove(args[0]);
    std::fprintf(stderr, "vorn-criabanco: %s\n", qPrintable(e.Mensagem()));
    return 1;
  }
  return 0;
}
