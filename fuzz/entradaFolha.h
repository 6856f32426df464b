#pragma once
// The payroll file's three validation passes on arbitrary bytes: the entry point of the fuzz
// target and of the corpus test. The bytes are split into lines as a file is read
// (Windows-1252, LF, a CR before it dropped); findings go into memory, never to the registry.
// The reference lookups of the rules run on the open session inside a transaction that is
// rolled back at the end of every call.
#include <QList>
#include <QStringList>

struct TExameFolha {
  bool Valido = false;      // the three passes succeeded
  QList<int> Codigos;       // message numbers of the findings, in order
  QList<int> LinhasAchados; // their lines (0: not tied to a line)
};

TExameFolha ExaminarFolha(const QByteArray& bytes);
