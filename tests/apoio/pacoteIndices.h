#pragma once
// Index-table packages for the tests, built at run time: the data files from the sample index
// set (DIAUTIL, SIMPLIFICADO and PRORATA as the sample SQL writes them, with DATE literals;
// GUIARESCISORIA from the rows the open database holds), each with a check file that matches
// the time given to its data file, written as a ZIP archive with libzip.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

struct TEntradaPacoteTeste {
  QString Nome;
  QByteArray Conteudo;
  QDateTime Hora; // stored modification time (wall clock)
};

struct TPacoteTeste {
  QList<TEntradaPacoteTeste> Entradas;

  // The sample set, at most maxLinhas statements per data file (-1: all), every entry at hora.
  static TPacoteTeste Amostra(int maxLinhas = -1, const QDateTime& hora = QDateTime(QDate(2010, 3, 15), QTime(9, 27)));
  TEntradaPacoteTeste* Entrada(const QString& nome);
  // The check file of a data file takes the code of the data file's time.
  void AcertarConferencia(const QString& dados);
  QByteArray Zip() const;
  // Writes the archive into the folder as "IND_VORN.ZIP" (or the name given); answers its path.
  QString Gravar(const QString& pasta, const QString& nome = QStringLiteral("IND_VORN.ZIP")) const;
};
