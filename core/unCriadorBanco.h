#pragma once
// Builds a database file from SQL scripts (schema, then reference data), the same way
// at build time and when a new programme folder is laid out.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct TScriptSQL {
  QString nome;  // for error messages
  QString texto;
};

// Splits a script into statements: each ends with ";" outside quotes and comments.
QStringList DividirComandosSQL(const QString& script);

// Creates the file (replacing any old one) and runs every script in order: each DDL statement
// commits on its own, the other statements of a script run in one transaction.
// Raises EBancoDados naming the script and the statement that failed.
void CriarBancoDeScripts(const QString& arquivo, const std::vector<TScriptSQL>& scripts);
