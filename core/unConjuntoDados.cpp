#include "unConjuntoDados.h"
#include "unExcecoes.h"
#include <cmath>

namespace Formatos {
QString NumeroGeral(double valor, QChar separador) {
  if (valor == 0) return QStringLiteral("0");
  QString t = QString::number(valor, 'g', 15);
  if (t.contains(QLatin1Char('e'))) {
    // Keep plain notation for the magnitudes money and factors take.
    if (std::fabs(valor) < 1e15 && std::fabs(valor) >= 1e-5) {
      t = QString::number(valor, 'f', 15);
      int sig = 0;
      QString r;
      bool comecou = false, ponto = false;
      for (QChar c : t) {
        if (c == QLatin1Char('.')) { ponto = true; r += c; continue; }
        if (c.isDigit()) {
          if (c != QLatin1Char('0')) comecou = true;
          if (comecou) ++sig;
          if (sig > 15 && ponto) break;
        }
        r += c;
      }
      t = r;
      if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
      }
    } else {
      t.replace(QLatin1String("e+"), QLatin1String("E+"));
      t.replace(QLatin1String("e-"), QLatin1String("E-"));
    }
  }
  t.replace(QLatin1Char('.'), separador);
  return t;
}
} // namespace Formatos

namespace {
double DecimalParaDouble(qint64 v, int escala) {
  if (escala == 0) return static_cast<double>(v);
  // Exact decimal text read back gives the double nearest to the stored decimal.
  QString s = QString::number(v < 0 ? -v : v).rightJustified(escala + 1, QLatin1Char('0'));
  s.insert(s.size() - escala, QLatin1Char('.'));
  double d = s.toDouble();
  return v < 0 ? -d : d;
}
} // namespace

QString TCampo::Nome() const { return FConjunto->Colunas().at(FColuna); }
const TValor& TCampo::Valor() const { return FConjunto->ValorAtual(FColuna); }
bool TCampo::IsNull() const { return Valor().EhNulo(); }

QString TCampo::AsString() const {
  const TValor& v = Valor();
  switch (v.tipo) {
  case TValor::Nulo: return QString();
  case TValor::Inteiro: return QString::number(v.inteiro);
  case TValor::Logico: return v.inteiro ? QStringLiteral("True") : QStringLiteral("False");
  case TValor::Decimal: return Formatos::NumeroGeral(DecimalParaDouble(v.inteiro, v.escala));
  case TValor::Flutuante: return Formatos::NumeroGeral(v.real);
  case TValor::Texto: return v.texto;
  case TValor::Data: return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), v.real);
  case TValor::DataHora:
    if (v.real == std::trunc(v.real)) return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), v.real);
    return Datas::Formatar(QStringLiteral("dd/mm/yyyy hh:nn:ss"), v.real);
  case TValor::Hora: return Datas::Formatar(QStringLiteral("hh:nn:ss"), v.real);
  }
  return QString();
}

qint64 TCampo::AsInt64() const {
  const TValor& v = Valor();
  switch (v.tipo) {
  case TValor::Nulo: return 0;
  case TValor::Inteiro:
  case TValor::Logico: return v.inteiro;
  case TValor::Decimal: return static_cast<qint64>(std::llround(DecimalParaDouble(v.inteiro, v.escala)));
  case TValor::Flutuante: return static_cast<qint64>(std::llround(v.real));
  case TValor::Data:
  case TValor::DataHora:
  case TValor::Hora: return static_cast<qint64>(std::trunc(v.real));
  case TValor::Texto: {
    QString t = v.texto.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    qint64 r = t.toLongLong(&ok);
    if (!ok) throw EConversao(QStringLiteral("'%1' não é um valor inteiro válido").arg(v.texto));
    return r;
  }
  }
  return 0;
}

int TCampo::AsInteger() const { return static_cast<int>(AsInt64()); }

double TCampo::AsFloat() const {
  const TValor& v = Valor();
  switch (v.tipo) {
  case TValor::Nulo: return 0;
  case TValor::Inteiro:
  case TValor::Logico: return static_cast<double>(v.inteiro);
  case TValor::Decimal: return DecimalParaDouble(v.inteiro, v.escala);
  case TValor::Flutuante:
  case TValor::Data:
  case TValor::DataHora:
  case TValor::Hora: return v.real;
  case TValor::Texto: {
    QString t = v.texto.trimmed();
    if (t.isEmpty()) return 0;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double r = t.toDouble(&ok);
    if (!ok) throw EConversao(QStringLiteral("'%1' não é um valor numérico válido").arg(v.texto));
    return r;
  }
  }
  return 0;
}

TDateTime TCampo::AsDateTime() const {
  const TValor& v = Valor();
  switch (v.tipo) {
  case TValor::Nulo: return DataNula;
  case TValor::Data:
  case TValor::DataHora:
  case TValor::Hora:
  case TValor::Flutuante: return v.real;
  case TValor::Inteiro: return static_cast<double>(v.inteiro);
  case TValor::Decimal: return DecimalParaDouble(v.inteiro, v.escala);
  case TValor::Logico: return DataNula;
  case TValor::Texto: {
    QString t = v.texto.trimmed();
    if (t.isEmpty()) return DataNula;
    QDateTime dh = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (dh.isValid()) return Datas::DeQDateTime(dh);
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid()) throw EConversao(QStringLiteral("'%1' não é uma data válida").arg(v.texto));
    return Datas::DeQDate(d);
  }
  }
  return DataNula;
}

bool TCampo::AsBoolean() const {
  const TValor& v = Valor();
  if (v.tipo == TValor::Texto) {
    QString t = v.texto.trimmed().toUpper();
    return t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("T");
  }
  return AsInt64() != 0;
}

TConjuntoDados::TConjuntoDados(QStringList colunas, std::vector<std::vector<TValor>> linhas)
    : FColunas(std::move(colunas)), FLinhas(std::move(linhas)) {
  First();
}

void TConjuntoDados::First() {
  FAtual = 0;
  FEof = FLinhas.empty();
  FBof = true;
}

void TConjuntoDados::Next() {
  if (FLinhas.empty()) { FEof = true; return; }
  if (FAtual + 1 < RecordCount()) {
    ++FAtual;
    FBof = false;
  } else {
    FEof = true;
  }
}

void TConjuntoDados::Prior() {
  if (FAtual > 0) { --FAtual; FEof = false; } else { FBof = true; }
}

void TConjuntoDados::Last() {
  FAtual = FLinhas.empty() ? 0 : RecordCount() - 1;
  FEof = FLinhas.empty();
  FBof = FLinhas.empty();
}

void TConjuntoDados::SetRecNo(int linha) {
  if (linha < 0 || linha >= RecordCount()) return;
  FAtual = linha;
  FEof = false;
  FBof = linha == 0;
}

int TConjuntoDados::IndiceColuna(const QString& nome) const {
  // Callers name columns as the engine returns them (unquoted names come back in upper case), so
  // an exact match is tried first: it costs a length check and a memory compare per column, where
  // a case-blind compare folds every character (per link, rows are read by name many times).
  for (int i = 0; i < FColunas.size(); ++i)
    if (FColunas[i] == nome) return i;
  for (int i = 0; i < FColunas.size(); ++i)
    if (FColunas[i].compare(nome, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

TCampo TConjuntoDados::FieldByName(const QString& nome) const {
  int i = IndiceColuna(nome);
  if (i < 0) throw EConversao(QStringLiteral("Campo '%1' não encontrado").arg(nome));
  return TCampo(this, i);
}

TCampo TConjuntoDados::Fields(int indice) const {
  if (indice < 0 || indice >= FieldCount()) throw EConversao(QStringLiteral("Índice de coluna fora dos limites"));
  return TCampo(this, indice);
}

const TValor& TConjuntoDados::ValorAtual(int coluna) const {
  static const TValor nulo;
  if (FLinhas.empty()) return nulo;
  return FLinhas.at(FAtual).at(coluna);
}

void TConjuntoDados::Clear() {
  FLinhas.clear();
  FColunas.clear();
  First();
}
