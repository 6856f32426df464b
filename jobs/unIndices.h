#pragma once
// The index-table package: a ZIP archive named "IndicesVORN.zip" or "IND_VORN.ZIP" (any letter
// case) with exactly eight entries, the data files DIAUTIL, GUIARESCISORIA, SIMPLIFICADO and
// PRORATA (one INSERT per line into SFGTBT15 to SFGTBT18) and one check file of each
// ("DIAUTIL.001", ...), whose first line is the check code of its data file's stored
// modification time. The package is read in memory within bounds, checked, and loaded in one
// transaction that replaces the four tables, ends the open collection movement and recomputes
// every balance-complement deposit on the new tables.
#include "unArquivoZip.h"
#include "unBackup.h"
#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Bounds of a package: no honest one comes near them.
namespace LimitesIndices {
constexpr qint64 Arquivo = 48ll * 1024 * 1024;      // the archive file
constexpr qint64 Entrada = 24ll * 1024 * 1024;      // one inflated entry
constexpr qint64 Total = 48ll * 1024 * 1024;        // all entries inflated
constexpr int Linha = 64 * 1024;                    // one statement, in characters
} // namespace LimitesIndices

class TPacoteIndices {
public:
  // The data files in load order, and the table each fills.
  static const QStringList& ArquivosDados();
  static QString TabelaDoArquivo(const QString& arquivo);
  // The check file of a data file: its name and ".001".
  static QString ArquivoConferencia(const QString& arquivo);
  // Whether a path names a package: "IndicesVORN.zip" or "IND_VORN.ZIP", in any case.
  static bool NomeValido(const QString& caminho);

  // Reads the archive: exactly eight entries whose upper-cased names are the eight package
  // names, each once, none in a folder. False with Motivo otherwise.
  bool Ler(const QByteArray& bytes);
  // The same from a file (refused beyond LimitesIndices::Arquivo).
  bool LerArquivo(const QString& caminho);
  // The entry of that package name (upper case); null when absent.
  const TEntradaZip* Entrada(const QString& nome) const;

  QString Motivo;

private:
  std::vector<TEntradaZip> FEntradas;
};

// The check code of a stored modification time (day, month, two-digit year, hour and minute),
// as a signed 32-bit number.
qint32 CodigoConferenciaIndice(const QDateTime& modificacao);
// Whether the check file's first line, read as a number, equals the code of the data file's
// time. False when either is missing.
bool ConferirArquivoIndice(const TEntradaZip* dados, const TEntradaZip* conferencia);

// The statements of a data file (UTF-8, or Windows-1252 when not valid UTF-8): cada is called
// with the number and text of every line not blank, and answers false with the reason to stop.
// False with the reason, too, for a line longer than LimitesIndices::Linha or a file without a
// statement.
bool LinhasArquivoIndice(const QByteArray& bytes, const std::function<bool(int, const QString&, QString&)>& cada,
                         QString& motivo);

class TImportacaoIndices {
public:
  // Answers of the last Importar.
  QString CodigoMensagem; // "0192" on any refusal or failure
  QString Detalhe;        // the cause, for the error log and vorn-cli
  bool Cancelado = false;
  QMap<QString, qint64> Linhas; // rows loaded per table
  int VinculosRecalculados = 0; // links whose complement deposits were recomputed

  // Asked between statements; true stops the import and rolls it back.
  std::function<bool()> Cancelar;
  // Progress: the number of statements, then one call per statement loaded.
  std::function<void(int)> DefinirMaximo;
  std::function<void()> Avancar;

  // Reads, checks and loads the package file. In one transaction of its own: the four tables
  // emptied and loaded, the opening row of the movement deleted, DataEdital and the shared
  // calendar reloaded, every complement deposit recomputed and every link's total updated.
  // False with "0192" when anything is refused or fails (nothing changes; DataEdital and the
  // calendar are read again from the tables as they are). DataPagamento is left to the caller
  // (RecarregarAposIndices), once the work committed. Inside a transaction of the caller a
  // failure is raised to it instead.
  bool Importar(const QString& arquivo);
  bool Importar(const TPacoteIndices& pacote);

private:
  bool Falhar(const QString& detalhe);
};

// After an import, committed or not: the payment date of the movement and the edital date
// (with the shared calendar) read again.
void RecarregarAposIndices();
