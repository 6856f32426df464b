#pragma once
// The balance file's checks on arbitrary bytes: the entry point of the fuzz target and of the
// corpus test. The bytes are read as a file is (TArqCargaSaldo::LerLinhasSaldo); the structure
// pass, the totals walk and the record walk run with their findings kept in memory, never in
// the registry. The rules' lookups and the accounts the record walk stores run on the open
// session inside a transaction that is rolled back at the end of every call.
#include <QList>
#include <QStringList>

struct TExameSaldo {
  bool Valido = false;      // the structure pass and the header passed
  bool Limpo = false;       // no finding and no bank occurrence
  int ContasGravadas = 0;   // accounts the record walk stored (rolled back)
  int Retidas = 0;          // accounts held back
  QList<int> Codigos;       // message numbers of the findings, in order
  QList<int> LinhasAchados; // their lines (0: not tied to a line)
};

TExameSaldo ExaminarSaldo(const QByteArray& bytes);
