#include "unDatas.h"
#include <cmath>

namespace Datas {

bool DataValida(int ano, int mes, int dia) {
  return ano >= 1 && ano <= 9999 && QDate::isValid(ano, mes, dia);
}

TDateTime Codificar(int ano, int mes, int dia) {
  if (!DataValida(ano, mes, dia)) return DataInvalida;
  return static_cast<double>(QDate(ano, mes, dia).toJulianDay() - JulianoBase);
}

TDateTime Codificar(int ano, int mes, int dia, int hora, int minuto, int segundo, int milissegundo) {
  TDateTime d = Codificar(ano, mes, dia);
  if (d == DataInvalida) return d;
  double fracao = (hora * 3600000.0 + minuto * 60000.0 + segundo * 1000.0 + milissegundo) / 86400000.0;
  return d >= 0 ? d + fracao : d - fracao;
}

bool Decodificar(TDateTime data, int& ano, int& mes, int& dia) {
  QDate q = ParaQDate(data);
  if (!q.isValid()) {
    ano = mes = dia = 0;
    return false;
  }
  ano = q.year();
  mes = q.month();
  dia = q.day();
  return true;
}

void DecodificarHora(TDateTime data, int& hora, int& minuto, int& segundo, int& milissegundo) {
  double fracao = std::fabs(data - std::trunc(data));
  qint64 ms = std::llround(fracao * 86400000.0);
  if (ms >= 86400000) ms = 86399999;
  hora = static_cast<int>(ms / 3600000);
  minuto = static_cast<int>(ms / 60000 % 60);
  segundo = static_cast<int>(ms / 1000 % 60);
  milissegundo = static_cast<int>(ms % 1000);
}

int Ano(TDateTime data) { int a, m, d; Decodificar(data, a, m, d); return a; }
int Mes(TDateTime data) { int a, m, d; Decodificar(data, a, m, d); return m; }
int Dia(TDateTime data) { int a, m, d; Decodificar(data, a, m, d); return d; }

QDate ParaQDate(TDateTime data) {
  qint64 dias = static_cast<qint64>(std::trunc(data));
  QDate q = QDate::fromJulianDay(dias + JulianoBase);
  if (!q.isValid() || q.year() < 1 || q.year() > 9999) return QDate();
  return q;
}

QDateTime ParaQDateTime(TDateTime data) {
  QDate q = ParaQDate(data);
  if (!q.isValid()) return QDateTime();
  int h, n, s, z;
  DecodificarHora(data, h, n, s, z);
  return QDateTime(q, QTime(h, n, s, z));
}

TDateTime DeQDate(const QDate& data) {
  if (!data.isValid()) return DataNula;
  return static_cast<double>(data.toJulianDay() - JulianoBase);
}

TDateTime DeQDateTime(const QDateTime& dh) {
  if (!dh.isValid()) return DataNula;
  QTime t = dh.time();
  return Codificar(dh.date().year(), dh.date().month(), dh.date().day(), t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime Hoje() { return DeQDate(QDate::currentDate()); }
TDateTime Agora() { return DeQDateTime(QDateTime::currentDateTime()); }

static QString DoisDigitos(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }

QString Formatar(const QString& formato, TDateTime data) {
  int a = 0, m = 0, d = 0, h, n, s, z;
  Decodificar(data, a, m, d);
  DecodificarHora(data, h, n, s, z);
  QString r;
  bool depoisHora = false;
  for (int i = 0; i < formato.size();) {
    auto comeca = [&](const char* p) { return formato.mid(i).startsWith(QLatin1String(p), Qt::CaseInsensitive); };
    if (comeca("yyyy")) { r += QString::number(a).rightJustified(4, QLatin1Char('0')); i += 4; }
    else if (comeca("yy")) { r += DoisDigitos(a % 100); i += 2; }
    else if (comeca("dd")) { r += DoisDigitos(d); i += 2; }
    else if (comeca("mm")) { r += depoisHora ? DoisDigitos(n) : DoisDigitos(m); i += 2; depoisHora = false; }
    else if (comeca("hh")) { r += DoisDigitos(h); i += 2; depoisHora = true; }
    else if (comeca("nn")) { r += DoisDigitos(n); i += 2; }
    else if (comeca("ss")) { r += DoisDigitos(s); i += 2; }
    else if (comeca("zzz")) { r += QString::number(z).rightJustified(3, QLatin1Char('0')); i += 3; }
    else { r += formato[i]; ++i; }
  }
  return r;
}

int DiasNoMes(int ano, int mes) { return QDate(ano, mes, 1).daysInMonth(); }

TDateTime IncrementarMeses(TDateTime data, int meses) {
  QDate q = ParaQDate(data);
  if (!q.isValid()) return data;
  double fracao = data - std::trunc(data);
  return DeQDate(q.addMonths(meses)) + fracao;
}

} // namespace Datas
