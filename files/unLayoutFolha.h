#pragma once
// The payroll file "VORN.RE" as data: one table per record type (00 header, 10 company, 40
// worker with link and termination data, 43 to 45 balance complements of kinds 1 to 3, 90
// trailer) and the worker key of positions 1-53 shared by 40 to 45. The payroll importer
// (unArqFolha.h), its test files and `vorn-cli` work from these tables; no other code carries
// a position.
//
// A line is 360 characters (Windows-1252, one byte each), the record type in positions 1-2 and
// "*" in position 360. Numbers carry leading zeros, amounts are cents in 15 digits, dates are
// ddmmyyyy, texts are left-aligned and padded with blanks.
#include "unLayoutRescisorio.h"
#include <QString>
#include <QStringList>

namespace LayoutFolha {

inline constexpr int TamanhoLinha = 360;
inline constexpr int EntradasComplemento = 14; // entries of one record 43, 44 or 45
inline constexpr int TamanhoEntradaComplemento = 21;

// Record types of the file, in file order.
const QStringList& TiposRegistro();
// The table of a record type, or nullptr for a type the file does not have. Records 40, 43,
// 44 and 45 begin with the fields of the worker key.
const TLayoutRegistro* Layout(const QString& tipo);
// The worker key, positions 1-53 of records 40 to 45.
const TLayoutRegistro& ChaveTrabalhador();
// Index of a named field in the table's field list (-1 when absent).
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome);
// Names of the three fields of entry i (1 to 14) of a record 43, 44 or 45: year, month, amount.
QString CampoAnoComplemento(int i);
QString CampoMesComplemento(int i);
QString CampoValorComplemento(int i);

} // namespace LayoutFolha
