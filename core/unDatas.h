#pragma once
// Dates as day numbers with the time of day as a fraction, day 0 being 30/12/1899.
#include <QDate>
#include <QDateTime>
#include <QTime>

using TDateTime = double;

inline constexpr TDateTime DataNula = -700000;     // no date filled
inline constexpr TDateTime DataInvalida = -600000; // a text that is not a real date

namespace Datas {

// Day number of 30/12/1899 as a Julian day.
inline constexpr qint64 JulianoBase = 2415019;

bool DataValida(int ano, int mes, int dia);
// Day number of a calendar date; DataInvalida when the date does not exist.
TDateTime Codificar(int ano, int mes, int dia);
TDateTime Codificar(int ano, int mes, int dia, int hora, int minuto, int segundo, int milissegundo = 0);
// Calendar parts of a day number (the whole part); false for dates out of the calendar.
bool Decodificar(TDateTime data, int& ano, int& mes, int& dia);
void DecodificarHora(TDateTime data, int& hora, int& minuto, int& segundo, int& milissegundo);
int Ano(TDateTime data);
int Mes(TDateTime data);
int Dia(TDateTime data);
QDate ParaQDate(TDateTime data);
QDateTime ParaQDateTime(TDateTime data);
TDateTime DeQDate(const QDate& data);
TDateTime DeQDateTime(const QDateTime& dataHora);
TDateTime Hoje();
TDateTime Agora();
// Only the date part (the day number without the time).
inline TDateTime SomenteData(TDateTime d) { return d < 0 ? -static_cast<double>(static_cast<qint64>(-d)) : static_cast<double>(static_cast<qint64>(d)); }
// Format with Delphi-like patterns: dd mm yyyy hh nn ss zzz (mm after hh is minutes).
QString Formatar(const QString& formato, TDateTime data);
int DiasNoMes(int ano, int mes);
TDateTime IncrementarMeses(TDateTime data, int meses);

} // namespace Datas
