#pragma once
// The index-package reader and the institution-list parser on arbitrary bytes: the entry points
// of the fuzz target fuzz_indices and of the corpus test. Nothing touches a database: the
// archive is read within its bounds, the check codes compared and every data line parsed
// against its table's name; the list's lines are parsed.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct TExameIndices {
  bool Lido = false;      // eight entries with the package names, within bounds
  QStringList Conferidos; // data files whose check code matched
  int Comandos = 0;       // data lines parsed as INSERTs of their table
  bool Valido = false;    // read, every check matched, every line parsed
  QString Motivo;         // the first refusal
};

TExameIndices ExaminarPacoteIndices(const QByteArray& bytes);
// Number of institutions the list holds.
int ExaminarListaInstituicoes(const QByteArray& bytes);
