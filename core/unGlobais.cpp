/*
 * Defines the process-wide globals declared in the header and resolves the programme folder: the
 * one set by DefinirPastaPrograma, or else the executable's folder.
 */
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QCoreApplication>
#include <QDir>

TIbxUtils* Sessao = nullptr;
TUtilitarios Utilitarios;
QString GravaArquivo = QStringLiteral("N");
QString SelecionaArquivoTravessal = QStringLiteral("S");
QString BibliotecaSelo;
QString AncoraRecibo;
TDateTime DataEdital = DataNula;
TDateTime DataPagamento = DataNula;

namespace {
// A function-local static is built on first call, so any other global's initialiser may read it
// safely.
QString& Pasta() {
  static QString pasta;
  return pasta;
}
} // namespace

QString PastaPrograma() {
  // With no folder set and no QCoreApplication yet, this answers an empty string.
  if (Pasta().isEmpty() && QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return Pasta();
}

void DefinirPastaPrograma(const QString& pasta) { Pasta() = QDir(pasta).absolutePath(); }

QString CaminhoPrograma(const QString& relativo) {
  QString r = relativo;
  // Backslashes become '/', so "BD\VORN.FDB" joins as folder BD, file VORN.FDB.
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QDir(PastaPrograma()).filePath(r);
}
