#pragma once
// The termination collection file as data: one table per record type (00, 10, the worker key,
// 40, 42, 44 to 46, 80, 90), each field with its positions, its format class and what it
// holds. The record builders (unRegistrosRescisorio.h), the processed-guide reader and
// `vorn-cli campos` all work from these tables; no other code carries a position.
//
// A line is 500 characters (500 bytes in Windows-1252, unWin1252.h) and ends with CR LF; the
// record type is in positions 1-2 and a six-digit sequence number in 495-500. The processed
// guide the bank returns has the same layout: fields the collection file writes as zeros or
// nines (bank, agency, dates of record 10, validation date of record 00) carry the bank's
// values there, which is why those fields have names of their own.
//
// Formatting a value for a field never cuts a number or an amount: a value wider than its
// field, or a negative one, keeps all its characters, so the record comes out with the wrong
// length and fails like any record of the wrong length (the caller reports it). Texts are cut
// or padded; "as is" fields must already have their width.
#include "unDatas.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

enum class TFormatoCampo {
  Texto,              // upper-cased character by character, cut or padded with blanks on the right
  SemMaiusculas,      // cut or padded like Texto, case kept
  ComoEsta,           // written as given (it must have the width)
  MaiusculasComoEsta, // upper-cased, otherwise as given
  Numero,             // whole number, right-aligned with leading zeros
  Digito,             // small whole number without padding
  Valor,              // amount in cents (times 100, halves away from zero), leading zeros
  Data,               // ddmmyyyy
  DataOpcional,       // ddmmyyyy, "00000000" when there is no date
  Zeros,              // the character repeated over the width
  Noves,
  Brancos,
  Constante,          // the text of the table
  Sequencia,          // the line number in the file, six digits
};

// Name of a format class ("texto", "numero", ...), for listings.
QString NomeFormato(TFormatoCampo formato);

struct TCampoLayout {
  QString Nome;        // identifier used by the builders and the readers
  int Inicio = 0;      // first position, 1-based
  int Tamanho = 0;
  TFormatoCampo Formato = TFormatoCampo::Brancos;
  QString Constante;   // Constante only
  QString Descricao;   // what the field holds

  int Fim() const { return Inicio + Tamanho - 1; }
  // The field's raw text in a line (shorter or empty when the line is short).
  QString Extrair(const QString& linha) const { return linha.mid(Inicio - 1, Tamanho); }
};

struct TLayoutRegistro {
  QString Tipo;      // "00", "10", ... ("" for the worker key, which is no record of its own)
  QString Descricao;
  std::vector<TCampoLayout> Campos; // in position order

  // The field of that name, or nullptr.
  const TCampoLayout* Campo(const QString& nome) const;
  // The field of that name; raises ENegocio when the table has none (a programming error).
  const TCampoLayout& Exigir(const QString& nome) const;
  // The raw text of the named field in a line.
  QString Extrair(const QString& linha, const QString& nome) const { return Exigir(nome).Extrair(linha); }
};

// An amount already in cents, for a Valor field (sums kept in cents are written unchanged).
struct TCentavos {
  qint64 Valor = 0;
};
Q_DECLARE_METATYPE(TCentavos)

// Values of a record's fields by field name. Texts as QString; numbers as integers or as the
// stored text (read with TextoParaNumero, 0 when empty); digits as integers; amounts as
// doubles in reais (or TCentavos); dates as TDateTime (double). A field without a value is written as an
// empty text, 0 or no date. Fixed fields (zeros, nines, blanks, constants, sequence) take
// no value.
using TValoresCampos = QHash<QString, QVariant>;

// A line built from a table: the text and, when something did not fit, one entry per field
// ("Nome (posições a-b): motivo"). A line with problems has the wrong length.
struct TRegistroMontado {
  QString Linha;
  QStringList Problemas;
  bool Correto() const;
};

namespace LayoutRescisorio {

inline constexpr int TamanhoLinha = 500;
inline constexpr int EntradasComplemento = 21; // entries of one record 44, 45 or 46
inline constexpr int TamanhoEntradaComplemento = 21;

// Record types of the file, in file order.
const QStringList& TiposRegistro();
// The table of a record type, or nullptr for a type the file does not have. Records 40, 42,
// 44, 45 and 46 begin with the fields of the worker key.
const TLayoutRegistro* Layout(const QString& tipo);
// The worker key, positions 1-53 of records 40 to 46 (its type field has no constant).
const TLayoutRegistro& ChaveTrabalhador();
// Names of the three fields of entry i (1 to 21) of a record 44, 45 or 46: year, month, amount.
QString CampoAnoComplemento(int i);
QString CampoMesComplemento(int i);
QString CampoValorComplemento(int i);
// Names of the twenty amounts of record 42, parcel p (0 month before the termination, 1
// month of termination, 2 indemnified notice, 3 termination fine) and amount a (0 deposit,
// 1 JAM, 2 late fine, 3 social contribution, 4 late fine on the contribution).
QString CampoValor42(int parcela, int valor);

// ------------------------------------------------------------------ formats
// Upper case one character at a time: a character whose upper case is more than one
// character ("ß") or is not in Windows-1252 stays as it is, so no text changes its length.
QString Maiusculas(const QString& texto);
// An amount in cents: the value times 100 taken with 15 significant digits, then rounded to
// the nearest integer, halves away from zero (2.675 gives 268, -0.005 gives -1).
qint64 Centavos(double valor);
// The system version as the header carries it: every "." removed, trimmed, padded on the left
// with "0" to 5 characters; a longer text keeps its first 5 ("1.2.3" gives "00123").
QString VersaoArquivo(const QString& versaoSistema);
// The file identifier: the server's time as yyyymmddhhnnsszzz followed by the sum of the
// Windows-1252 codes of positions 1-340 of the header, modulo 65536, as 13 digits.
QString IdentificadorArquivo(const QString& cabecalho, TDateTime instanteServidor);
// The value of one field as the file carries it. problema receives the reason when the text
// does not have the field's width (a value too wide, a negative amount, an "as is" text of
// another length).
QString FormatarCampo(const TCampoLayout& campo, const QVariant& valor, int sequencia, QString* problema = nullptr);
// The whole record: every field of the table in order. Fields in omitidos contribute no
// characters at all (and are reported as problems).
TRegistroMontado MontarRegistro(const TLayoutRegistro& layout, const TValoresCampos& valores, int sequencia,
                                const QSet<QString>& omitidos = {});

// ------------------------------------------------------------------ reading
struct TCampoLido {
  const TCampoLayout* Campo = nullptr;
  QString Texto; // raw, exactly as in the line (shorter when the line is short)
};
struct TLinhaLida {
  int Numero = 0;   // 1-based line number in the file
  QString Tipo;     // positions 1-2
  const TLayoutRegistro* Layout = nullptr; // nullptr for an unknown type
  std::vector<TCampoLido> Campos;
  QStringList Achados; // "tamanho 499, esperado 500", "tipo de registro desconhecido", ...
};
// Splits one line into the fields of its type and notes what is wrong with it: a length
// other than 500, an unknown record type, a sequence number that is not the line number.
TLinhaLida LerLinha(const QString& linha, int numero);

} // namespace LayoutRescisorio

// ------------------------------------------------------------------ the balance file
// The bank's balance file for termination purposes as data: 160-character lines, the record
// type one digit in position 1 (0 header, 1 company, 2 worker account, 8 company totals, 9 file
// totals) and, in records 0, 1 and 2, a six-digit sequence number in 155-160. The tables of
// records 0, 1 and 2 cover the whole line; those of 8 and 9 hold only the fields the load reads.
// A line's length is not checked: a field past the end of a short line reads empty.
namespace LayoutSaldo {

inline constexpr int TamanhoLinha = 160;

// Record types of the file, in file order ("0", "1", "2", "8", "9").
const QStringList& TiposRegistro();
// The table of a record type, or nullptr for a type the file does not have.
const TLayoutRegistro* Layout(const QString& tipo);
// Index of a named field in the table's field list (-1 when absent).
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome);
// A 160-character line: blanks, with each field of the table that has a value in valores (or
// a fixed content) written at its positions; the fields of records 8 and 9 the load does not
// read stay blank. For test files and the fuzz corpus.
QString MontarLinha(const TLayoutRegistro& layout, const TValoresCampos& valores, int sequencia);

} // namespace LayoutSaldo
