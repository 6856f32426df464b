#pragma once
// In-memory result set: every row of a SELECT, detached from the database.
#include "unDatas.h"
#include <QString>
#include <QStringList>
#include <vector>

struct TValor {
  enum Tipo { Nulo, Inteiro, Decimal, Flutuante, Texto, Data, DataHora, Hora, Logico };
  Tipo tipo = Nulo;
  qint64 inteiro = 0; // Inteiro, Decimal (scaled by 10^-escala), Logico
  int escala = 0;     // decimal places of Decimal
  double real = 0;    // Flutuante; day number for Data, DataHora and Hora
  QString texto;      // Texto

  bool EhNulo() const { return tipo == Nulo; }
};

class TConjuntoDados;

// One column of the current row. Conversions follow the program's formats:
// decimal comma in texts, dates as dd/mm/yyyy, NULL as 0, empty text or the null date.
class TCampo {
public:
  TCampo(const TConjuntoDados* conjunto, int coluna) : FConjunto(conjunto), FColuna(coluna) {}
  QString Nome() const;
  bool IsNull() const;
  QString AsString() const;
  int AsInteger() const;
  qint64 AsInt64() const;
  double AsFloat() const;
  TDateTime AsDateTime() const;
  bool AsBoolean() const;
  const TValor& Valor() const;

private:
  const TConjuntoDados* FConjunto;
  int FColuna;
};

class TConjuntoDados {
public:
  TConjuntoDados() = default;
  TConjuntoDados(QStringList colunas, std::vector<std::vector<TValor>> linhas);

  // Movement: First goes to the first row; Next moves on, and at the last row sets Eof and stays there.
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return FEof; }
  bool Bof() const { return FBof; }
  bool IsEmpty() const { return FLinhas.empty(); }
  int RecordCount() const { return static_cast<int>(FLinhas.size()); }
  int RecNo() const { return FAtual; } // 0-based current row
  void SetRecNo(int linha);

  int FieldCount() const { return static_cast<int>(FColunas.size()); }
  const QStringList& Colunas() const { return FColunas; }
  int IndiceColuna(const QString& nome) const; // -1 when missing (case-insensitive, like the database)
  bool PossuiColuna(const QString& nome) const { return IndiceColuna(nome) >= 0; }
  // Throws EConversao "Campo ... não encontrado" for a name that is not a column.
  TCampo FieldByName(const QString& nome) const;
  TCampo Fields(int indice) const;
  const TValor& Valor(int linha, int coluna) const { return FLinhas.at(linha).at(coluna); }
  const TValor& ValorAtual(int coluna) const;
  void Clear();

private:
  QStringList FColunas;
  std::vector<std::vector<TValor>> FLinhas;
  int FAtual = 0;
  bool FEof = true;
  bool FBof = true;
};

namespace Formatos {
// FloatToStr-like general format with up to 15 significant digits and the decimal comma.
QString NumeroGeral(double valor, QChar separador = QLatin1Char(','));
}
