#pragma once
// Options of a vorn-cli command: "--nome VALOR" options with a value, "--nome" switches, and
// the positional arguments. A command lists what it accepts; adding an option is one entry.
#include <QMap>
#include <QString>
#include <QStringList>

struct TOpcoesCli {
  QMap<QString, QString*> ComValor; // "--arquivo" -> where its value goes
  QMap<QString, bool*> Chaves;      // "--todas" -> set when given
  QStringList Posicionais;

  // False, with the reason, for an unknown option or an option without its value.
  bool Ler(const QStringList& argumentos, QString& erro) {
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
      const QString& a = argumentos[i];
      if (!a.startsWith(QLatin1String("--"))) {
        Posicionais << a;
      } else if (ComValor.contains(a)) {
        if (i + 1 >= argumentos.size()) {
          erro = QStringLiteral("a opção %1 pede um valor").arg(a);
          return false;
        }
        *ComValor.value(a) = argumentos[++i];
      } else if (Chaves.contains(a)) {
        *Chaves.value(a) = true;
      } else {
        erro = QStringLiteral("opção desconhecida: %1").arg(a);
        return false;
      }
    }
    return true;
  }
};
