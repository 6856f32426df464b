#pragma once
// Test support: a fresh programme folder with a copy of the built database, a scripted
// presenter, and the session opened on it.
#include "unApresentador.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Runs the built vorn-cli with the arguments and waits for it.
struct TSaidaCli {
  int codigo;
  QString saida, erros;
};
TSaidaCli RodarCli(const QStringList& argumentos);

// Every row of the system's data tables (SFGTBG..) but those of the inconsistency registry and
// of the tables whose names begin with one of semTabelas, one "TABLE|col|col..." line each,
// sorted per table: what a killed run must leave unchanged.
QStringList DumpDados(const QStringList& semTabelas = {});

class TPastaTeste {
public:
  // Lays out the folder (QELM.ini with the given text, BD/VORN.FDB) and, when asked, opens the session.
  explicit TPastaTeste(const QString& ini = QStringLiteral("LOGSQL=N\n"), bool abrir = true);
  ~TPastaTeste();
  TPastaTeste(const TPastaTeste&) = delete;
  TPastaTeste& operator=(const TPastaTeste&) = delete;

  QString Pasta() const { return FDir.path(); }
  QString Caminho(const QString& relativo) const;
  QString LerArquivo(const QString& relativo) const;
  void GravarArquivo(const QString& relativo, const QByteArray& conteudo) const;
  // Opens (again) the session on the folder; answers AbrirBanco's result.
  bool Abrir();
  void Fechar();
  // Runs a statement / a query on the session.
  void Executar(const QString& sql);
  QString Valor(const QString& sql); // first column of the first row, as text ("" when no row)
  int Contar(const QString& sql);    // rows of the query

  TApresentadorRoteiro Apresentador;

private:
  QTemporaryDir FDir;
};
