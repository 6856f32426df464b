// Text checks, number and date conversions, check digits and masks, the collection bar code
// and its typeable line, and the small system helpers of the utilities object.
// Numbers are always written and read the Brazilian way (decimal comma, thousands dot),
// whatever the locale of the machine.
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unJanelaPagamento.h"
#include "unWin1252.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

// Each thread starts with both texts empty. The file-field readers clear ErroConversao on entry,
// but ValorErroConversao is only written on a failure, so it keeps the text of the last failure
// until another one replaces it.
thread_local QString TUtilitarios::ErroConversao;
thread_local QString TUtilitarios::ValorErroConversao;

// Only the ASCII digits '0' to '9' count here, unlike QChar::isDigit, which also accepts other
// Unicode decimal digits.
bool TUtilitarios::EhDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool TUtilitarios::EhMaiusculaAZ(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

// Moves each a to z by the fixed distance between the two ASCII ranges, for example "ação" becomes
// "AçãO": ç and ã are left untouched.
QString TUtilitarios::MaiusculasAscii(const QString& texto) {
  QString r = texto;
  for (QChar& c : r)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 'a' + 'A');
  return r;
}

// Defaults to the machine's local time. InstanteAtual falls back to the same call when an empty
// function has been assigned here.
std::function<QDateTime()> TUtilitarios::Relogio = [] { return QDateTime::currentDateTime(); };

namespace {

using U = TUtilitarios;
inline bool EhDigito(QChar c) { return U::EhDigito(c); }
// ASCII letters of either case only, so ç and accented letters fail: SomenteLetras("João") is
// false.
inline bool EhLetraAZ(QChar c) {
  return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
// Only the space counts as blank; a tab is neither blank nor a letter or digit in the checks
// below.
inline bool EhBranco(QChar c) { return c == QLatin1Char(' '); }
// Gives 0 to 9 only for '0' to '9'; other characters give values outside that range.
inline int ValorDigito(QChar c) { return c.unicode() - '0'; }

inline QString MaiusculasAscii(const QString& texto) { return U::MaiusculasAscii(texto); }

// Optional sign and decimal digits, nothing else; false for anything else or out of range.
bool LerInteiro64(const QString& texto, qint64& valor) {
  // The pattern is compiled once. The text is trimmed first, so " 12 " is accepted, while "1 2",
  // "12.0" and "" are refused. A value beyond qint64, such as 9223372036854775808, passes the
  // pattern but fails in toLongLong, and the answer is false.
  static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]+$"));
  const QString t = texto.trimmed();
  if (!re.match(t).hasMatch()) return false;
  bool ok = false;
  valor = t.toLongLong(&ok);
  return ok;
}

// "3000000000" reads as a qint64 but is above 2147483647, so the answer is false instead of a
// wrapped value.
bool LerInteiro32(const QString& texto, int& valor) {
  qint64 v = 0;
  if (!LerInteiro64(texto, v)) return false;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  valor = static_cast<int>(v);
  return true;
}

// A number with "," as decimal separator (no thousands separators left), optional exponent.
bool LerDecimalVirgula(const QString& texto, double& valor) {
  static const QRegularExpression re(QStringLiteral("^[+-]?([0-9]+(,[0-9]*)?|,[0-9]+)([eE][+-]?[0-9]+)?$"));
  QString t = texto.trimmed();
  if (!re.match(t).hasMatch()) return false;
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  valor = t.toDouble(&ok);
  return ok && std::isfinite(valor);
}

// "dd/mm/yyyy" exactly, and a real calendar date.
TDateTime LerDataDiaPrimeiro(const QString& texto) {
  // Needs exactly two, two and four digits, so "1/2/2020" fails the pattern. DataValida then
  // refuses a day that the month does not have.
  static const QRegularExpression re(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})$"));
  const auto m = re.match(texto);
  if (!m.hasMatch()) return DataInvalida;
  const int dia = m.captured(1).toInt();
  const int mes = m.captured(2).toInt();
  const int ano = m.captured(3).toInt();
  if (!Datas::DataValida(ano, mes, dia)) return DataInvalida;
  return Datas::Codificar(ano, mes, dia);
}

QString DDMMYYYY(TDateTime data) { return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), data); }

// Digits in groups of three separated by ".".
QString AgruparMilhares(const QString& inteiros) {
  // A dot goes before each position whose count of remaining digits is a multiple of three.
  // "1234567" (n 7) gets dots before i 1 and i 4, giving "1.234.567". For "123" the only such
  // position is i 0, which is skipped.
  QString r;
  const int n = static_cast<int>(inteiros.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r += QLatin1Char('.');
    r += inteiros[i];
  }
  return r;
}

// The value with two decimals (rounded), split into its sign, whole digits and the two decimals.
void DuasCasas(double valor, bool& negativo, QString& inteiros, QString& decimais) {
  // The magnitude is formatted, so the text holds no sign. The sign is reapplied only when the
  // rounded value is not zero: -0.004 gives "0" and "00" with negativo false, and so never prints
  // "-0,00".
  QString t = QString::number(std::fabs(valor), 'f', 2);
  const int p = static_cast<int>(t.indexOf(QLatin1Char('.')));
  inteiros = t.left(p);
  decimais = t.mid(p + 1);
  negativo = valor < 0 && (inteiros != QLatin1String("0") || decimais != QLatin1String("00"));
}

// rightJustified never cuts, so a number with more digits than tamanho comes back longer, and a
// negative one keeps its "-" after the padding.
QString ComZeros(qint64 numero, int tamanho) {
  return QString::number(numero).rightJustified(tamanho, QLatin1Char('0'));
}

// The last guide identifier's second, shared by every thread.
std::mutex mutexGuia;
// Invalid until the first identifier of the process. Afterwards it holds the second of the last
// identifier issued here, by either path, and only moves forward.
QDateTime ultimoInstanteGuia;

} // namespace

// ====================================================================== text checks

bool TUtilitarios::SomenteNumeros(const QString& texto) {
  // An empty text answers true. LerInteiroArquivo("") therefore reads 0 with no error.
  for (QChar c : texto)
    if (!EhDigito(c)) return false;
  return true;
}

// Letters of either case and spaces; an empty text answers true.
bool TUtilitarios::SomenteLetras(const QString& texto) {
  for (QChar c : texto)
    if (!EhLetraAZ(c) && !EhBranco(c)) return false;
  return true;
}

// The length must equal n exactly: ("000", 3) is true, ("0000", 3) is false.
bool TUtilitarios::TodosZeros(const QString& texto, int n) {
  return texto.size() == n && texto.count(QLatin1Char('0')) == n;
}

bool TUtilitarios::TodosNoves(const QString& texto, int n) {
  return texto.size() == n && texto.count(QLatin1Char('9')) == n;
}

bool TUtilitarios::SemBrancosDuplos(const QString& texto) { return !texto.contains(QLatin1String("  ")); }

// Compares case-insensitively after trimming: "aA" becomes "AA" and answers false. A blank text
// counts as varied; a single character does not.
bool TUtilitarios::CaracteresVariados(const QString& texto) {
  const QString t = texto.trimmed().toUpper();
  if (t.isEmpty()) return true;
  if (t.size() == 1) return false;
  for (QChar c : t)
    if (c != t[0]) return true;
  return false;
}

// Case-sensitive, unlike CaracteresVariados; an empty text answers true without reading texto[0].
bool TUtilitarios::CaracteresIguais(const QString& texto) {
  for (QChar c : texto)
    if (c != texto[0]) return false;
  return true;
}

// A leading space is refused before trimming. A trailing one is trimmed away, so "ABC " can pass.
// Lower case passes through the upper-casing. Accented letters and punctuation fail. The text then
// also needs varied characters and no double space, so "AB  C" fails.
bool TUtilitarios::TextoValido(const QString& texto) {
  if (texto.isEmpty() || EhBranco(texto[0])) return false;
  const QString t = MaiusculasAscii(texto.trimmed());
  for (QChar c : t)
    if (!EhBranco(c) && !EhDigito(c) && !(c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) return false;
  return CaracteresVariados(t) && SemBrancosDuplos(t);
}

// Tracing "Jo Silva": the first blank at i 2 is allowed, and at 'S' 8 - 3 = 5 characters follow
// the last blank, so a second word is seen. "A Silva" fails at the blank (i 1). The length test
// counts from the last blank to the end of the text: "Ana Maria S" fails at 'S' with 11 - 10 = 1.
// A text with no letter after a blank answers false.
bool TUtilitarios::NomeCompleto(const QString& texto) {
  const int n = static_cast<int>(texto.size());
  bool passouPrimeiroBranco = false;
  bool segundaPalavra = false;
  int ultimoBranco = -1;
  for (int i = 0; i < n; ++i) {
    if (EhBranco(texto[i])) {
      if (!passouPrimeiroBranco) {
        passouPrimeiroBranco = true;
        if (i < 2) return false; // first word shorter than 2 characters
      }
      ultimoBranco = i;
    } else if (passouPrimeiroBranco) {
      if (n - (ultimoBranco + 1) < 2) return false;
      segundaPalavra = true;
    }
  }
  return segundaPalavra;
}

// Only the first occurrence is looked at, and it must not be at position 0: ("A", "AB") is false
// and ("B", "AB") is true. ("A", "ABA") is also false, because the first match is at 0.
bool TUtilitarios::ContemApos(const QString& parte, const QString& texto) {
  if (parte.isEmpty()) return false;
  return texto.indexOf(parte) > 0;
}

bool TUtilitarios::Vazio(const QString& texto) { return texto.trimmed().isEmpty(); }

// ====================================================================== numbers and texts

QString TUtilitarios::SomenteDigitos(const QString& texto) {
  // Keeps ASCII digits in order: "12.345-6" gives "123456".
  QString r;
  r.reserve(texto.size());
  for (QChar c : texto)
    if (EhDigito(c)) r += c;
  return r;
}

QString TUtilitarios::SemPontos(const QString& texto) {
  QString r = texto;
  r.remove(QLatin1Char('.'));
  return r;
}

// Dots are removed as thousands separators before reading, so "1.234,56" gives 1234.56. Any text
// that cannot be read also gives 0, so 0 does not tell a zero apart from an error.
double TUtilitarios::TextoParaNumero(const QString& texto) {
  double v = 0;
  return LerDecimalVirgula(SemPontos(texto), v) ? v : 0.0;
}

int TUtilitarios::TextoParaInteiro(const QString& texto) {
  int v = 0;
  return LerInteiro32(texto, v) ? v : 0;
}

qint64 TUtilitarios::TextoParaInteiro64(const QString& texto) {
  qint64 v = 0;
  return LerInteiro64(texto, v) ? v : 0;
}

// Returns the caller's text unchanged, spaces and sign included: " 7 " and "+5" come back as they
// are. Zero, negatives and non-numbers give an empty text.
QString TUtilitarios::NumeroPositivoOuVazio(const QString& texto) {
  return TextoParaInteiro64(texto) > 0 ? texto : QString();
}

// Zero and negative values both give padrao.
QString TUtilitarios::InteiroOuTexto(const QString& padrao, qint64 valor) {
  return valor > 0 ? QString::number(valor) : padrao;
}

// {1, 2, 3} gives "1,2,3"; an empty vector gives an empty text.
QString TUtilitarios::ListaInteiros(const std::vector<qint64>& valores) {
  QString r;
  for (qint64 v : valores) r += QString::number(v) + QLatin1Char(',');
  if (r.endsWith(QLatin1Char(','))) r.chop(1);
  return r;
}

// Cut, never rounded: the scaled value is first written with 15 significant digits (so
// 1299.9999999999998 reads as 1300) and its whole part is kept.
double TUtilitarios::Truncar(double valor, int casas) {
  // Truncates toward zero: Truncar(-1.239, 2) scales to -123.9, the text "-123.9" keeps "-123",
  // and the result is -1.23. A negative casas scales down the same way.
  const double escala = std::pow(10.0, casas);
  const double produto = valor * escala;
  // An infinite or NaN input, or a product that overflows, comes back unchanged.
  if (!std::isfinite(produto)) return valor;
  // Below 0.00001 the general format turns to scientific notation; such a value is 0.
  if (std::fabs(produto) < 1e-5) return 0.0;
  // From 16 whole digits on there is no fraction left to cut.
  if (std::fabs(produto) >= 1e15) return std::trunc(produto) / escala;
  const QString texto = Formatos::NumeroGeral(produto, QLatin1Char('.'));
  const int p = static_cast<int>(texto.indexOf(QLatin1Char('.')));
  const QString inteiros = p < 0 ? texto : texto.left(p);
  qint64 k = 0;
  // Falls back to std::trunc when the whole part of the text is not a plain integer.
  if (!LerInteiro64(inteiros, k)) return std::trunc(produto) / escala;
  return static_cast<double>(k) / escala;
}

// 1234567.891 gives "1.234.567,89"; -0.001 gives "0,00".
QString TUtilitarios::FormatarValor(double valor) {
  bool negativo;
  QString inteiros, decimais;
  DuasCasas(valor, negativo, inteiros, decimais);
  return (negativo ? QStringLiteral("-") : QString()) + AgruparMilhares(inteiros) + QLatin1Char(',') + decimais;
}

// Same rounding as FormatarValor but with no grouping and a dot: 1234.5 gives "1234.50".
QString TUtilitarios::ValorComPonto(double valor) {
  bool negativo;
  QString inteiros, decimais;
  DuasCasas(valor, negativo, inteiros, decimais);
  return (negativo ? QStringLiteral("-") : QString()) + inteiros + QLatin1Char('.') + decimais;
}

// 42 gives "000000000042". A negative value puts the "-" before the twelve digits, so -42 gives 13
// characters.
QString TUtilitarios::Numero12Digitos(qint64 valor) {
  if (valor < 0) return QLatin1Char('-') + QString::number(-valor).rightJustified(12, QLatin1Char('0'));
  return QString::number(valor).rightJustified(12, QLatin1Char('0'));
}

QString TUtilitarios::CompletarBrancos(const QString& texto, int tamanho, bool aEsquerda) {
  return Completar(texto, QLatin1Char(' '), tamanho, aEsquerda);
}

// A text that is too long is always cut from its start, whatever the side: ("ABCDE", ' ', 3, true)
// gives "ABC". A negative size gives an empty text.
QString TUtilitarios::Completar(const QString& texto, QChar caractere, int tamanho, bool aEsquerda) {
  if (tamanho < 0) tamanho = 0;
  if (texto.size() > tamanho) return texto.left(tamanho);
  return aEsquerda ? texto.rightJustified(tamanho, caractere) : texto.leftJustified(tamanho, caractere);
}

// An empty text gives one space, so a fixed-width field still takes one position.
QString TUtilitarios::PrimeiroCaractere(const QString& texto) {
  return texto.isEmpty() ? QStringLiteral(" ") : texto.left(1);
}

QString TUtilitarios::SubstituirTextos(const QString& texto, const QString& substituto, const QStringList& textos,
                                       TDirecaoSubstituicao direcao) {
  QString r = texto;
  for (const QString& t : textos) {
    if (direcao == TDirecaoSubstituicao::Todos) {
      if (!t.isEmpty()) r.replace(t, substituto);
    } else {
      if (substituto.isEmpty()) continue;
      const auto p = r.indexOf(substituto);
      if (p >= 0) r.replace(p, substituto.size(), t);
    }
  }
  return r;
}

// The codes of the text as the file carries it (Windows-1252), not its Unicode values: they
// differ only for the characters of 0x80-0x9F (euro sign, typographic quotes, ...).
quint16 TUtilitarios::SomaCaracteres(const QString& texto) { return Win1252::SomaCodigos(texto); }

// ====================================================================== file-field conversions

int TUtilitarios::LerInteiroArquivo(const QString& texto) {
  // Any sign, space or comma fails SomenteNumeros and leaves code 0011 with the original text.
  ErroConversao.clear();
  if (SomenteNumeros(texto)) return TextoParaInteiro(texto);
  ErroConversao = QStringLiteral("0011");
  ValorErroConversao = texto;
  return 0;
}

double TUtilitarios::LerNumeroArquivo(const QString& texto) {
  ErroConversao.clear();
  // Because only digits pass, no decimal comma can reach TextoParaNumero here, and the result is
  // always a whole number.
  if (SomenteNumeros(texto)) return TextoParaNumero(texto);
  ErroConversao = QStringLiteral("0011");
  ValorErroConversao = texto;
  return 0;
}

// Never records an error; a part that cannot be read counts as 0. For the 15-character
// "000000123400045", the first ten digits give 1234 × 1000 and the last five give 45 / 100, so the
// result is 1234000.45.
double TUtilitarios::LerValorArquivo(const QString& texto) {
  ErroConversao.clear();
  return TextoParaNumero(texto.left(10)) * 1000 + TextoParaNumero(texto.right(5)) / 100;
}

// A blank text, one shorter than 8 characters, or an all-zero number gives "00/00/0000" with no
// error. Text that is not an int, including more than ten digits, leaves 0212. With anoPrimeiro a
// null or invalid date answers "1" and leaves no error code. Day-first text is split ddmm plus the
// rest, so a longer tail fails the four-digit year and leaves 0212.
QString TUtilitarios::DataArquivo(const QString& texto, bool anoPrimeiro) {
  const QString zero = QStringLiteral("00/00/0000");
  ErroConversao.clear();
  if (texto.trimmed().isEmpty() || texto.size() < 8) return zero;
  const QString t = texto.trimmed();
  int numero = 0;
  if (!LerInteiro32(t, numero)) {
    ErroConversao = QStringLiteral("0212");
    ValorErroConversao = texto;
    return zero;
  }
  if (numero == 0) return zero;
  if (anoPrimeiro) {
    const TDateTime d = TextoParaData(t, true);
    if (d == DataNula || d == DataInvalida) return QStringLiteral("1");
    return DDMMYYYY(d);
  }
  const QString comBarras = t.left(2) + QLatin1Char('/') + t.mid(2, 2) + QLatin1Char('/') + t.mid(4);
  if (LerDataDiaPrimeiro(comBarras) == DataInvalida) {
    ErroConversao = QStringLiteral("0212");
    ValorErroConversao = texto;
    return zero;
  }
  return comBarras;
}

// ====================================================================== identifiers and masks

int TUtilitarios::DigitoPesos(const QString& digitos, const std::vector<int>& pesos) {
  // Uses the shorter of the two lengths. For "123" with {4, 3, 2}: 4 + 6 + 6 = 16, 16 % 11 = 5, so
  // the digit is 6.
  const int n = std::min(static_cast<int>(digitos.size()), static_cast<int>(pesos.size()));
  int soma = 0;
  for (int i = 0; i < n; ++i) soma += ValorDigito(digitos[i]) * pesos[i];
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

bool TUtilitarios::ValidarCNPJ(qint64 numero) {
  // The size and digit checks after ComZeros refuse negative numbers (their "-" is not a digit)
  // and numbers longer than 14 digits. The second digit's sum includes the number's own 13th
  // digit.
  const QString s = ComZeros(numero, 14);
  if (s.size() != 14 || !SomenteNumeros(s) || TodosZeros(s, 14)) return false;
  const int d13 = DigitoPesos(s.left(12), {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  const int d14 = DigitoPesos(s.left(13), {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return ValorDigito(s[12]) == d13 && ValorDigito(s[13]) == d14;
}

// The weighted sum of the first 11 digits is reduced to its tens plus its units digit: a sum of
// 123 gives 2 + 3 = 5 and a check digit of 5. A sum of 7 gives 3. A sum of 55 gives 10 - 0 = 10,
// which becomes 0.
bool TUtilitarios::ValidarCEI(qint64 numero) {
  const QString s = ComZeros(numero, 12);
  if (s.size() != 12 || !SomenteNumeros(s) || TodosZeros(s, 12)) return false;
  static const int pesos[11] = {7, 4, 1, 8, 5, 2, 1, 6, 3, 7, 4};
  int soma = 0;
  for (int i = 0; i < 11; ++i) soma += ValorDigito(s[i]) * pesos[i];
  int b;
  if (soma < 10) {
    b = 10 - soma;
  } else {
    const int n = (soma / 10) % 10 + soma % 10;
    b = 10 - n % 10;
  }
  if (b == 10) b = 0;
  return ValorDigito(s[11]) == b;
}

bool TUtilitarios::ValidarDigitoPIS(const QString& pis11) {
  if (pis11.size() != 11 || !SomenteNumeros(pis11)) return false;
  return ValorDigito(pis11[10]) == DigitoPesos(pis11.left(10), {3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
}

// Weights 10 to 2 over nine digits, then 11 to 2 over ten digits, which include the number's own
// first check digit.
bool TUtilitarios::ValidarDigitoCPF(const QString& cpf11) {
  if (cpf11.size() != 11 || !SomenteNumeros(cpf11)) return false;
  const int d10 = DigitoPesos(cpf11.left(9), {10, 9, 8, 7, 6, 5, 4, 3, 2});
  const int d11 = DigitoPesos(cpf11.left(10), {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
  return ValorDigito(cpf11[9]) == d10 && ValorDigito(cpf11[10]) == d11;
}

// Non-digits are dropped and the rest is left-padded to 14: "1234567000189" gives
// "01.234.567/0001-89". More than 14 digits are not cut, and the extra ones end up after the
// hyphen.
QString TUtilitarios::FormatarCNPJ(const QString& texto) {
  const QString s = SomenteDigitos(texto.trimmed()).rightJustified(14, QLatin1Char('0'));
  return s.left(2) + QLatin1Char('.') + s.mid(2, 3) + QLatin1Char('.') + s.mid(5, 3) + QLatin1Char('/') +
         s.mid(8, 4) + QLatin1Char('-') + s.mid(12);
}

// A blank text gives an empty result, unlike FormatarCNPJ, which always returns a full mask.
// "12345678901" gives "123.45678.90-1".
QString TUtilitarios::FormatarPIS(const QString& texto) {
  if (texto.trimmed().isEmpty()) return QString();
  const QString s = SomenteDigitos(texto.trimmed()).rightJustified(11, QLatin1Char('0'));
  return s.left(3) + QLatin1Char('.') + s.mid(3, 5) + QLatin1Char('.') + s.mid(8, 2) + QLatin1Char('-') + s.mid(10);
}

// Walks the mask in step with the digits. A separator at the current mask position is written
// before the digit, and only one is taken per digit, which these masks need since they never have
// two in a row. Fewer digits give a partial mask; digits beyond the mask are appended plainly. Any
// other tipo returns the digits unchanged.
QString TUtilitarios::AplicarMascara(const QString& digitos, const QString& tipo) {
  QString mascara;
  if (tipo == QLatin1String("CNPJ"))
    mascara = QStringLiteral("00.000.000/0000-00");
  else if (tipo == QLatin1String("PIS"))
    mascara = QStringLiteral("000.00000.00-0");
  else
    return digitos;
  QString r;
  int j = 0;
  for (QChar d : digitos) {
    if (j < mascara.size() && mascara[j] != QLatin1Char('0')) {
      r += mascara[j];
      ++j;
    }
    r += d;
    ++j;
  }
  return r;
}

// ====================================================================== bar code of the guide

int TUtilitarios::DigitoModulo11(const QString& digitos) {
  // Weights run 2 to 9 from the rightmost digit and start again at 2. For "123": 3·2 + 2·3 + 1·4 =
  // 16, 16 % 11 = 5, so the digit is 6.
  int soma = 0;
  int peso = 2;
  for (int i = static_cast<int>(digitos.size()) - 1; i >= 0; --i) {
    soma += ValorDigito(digitos[i]) * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  return r < 2 ? 0 : 11 - r;
}

// Builds 17 digits: the day of the year (3), the last digit of the year (1), the seconds since
// midnight (5, at most 86399), digits 2 to 8 of the inscription padded to 14 (7), and a fixed '2'.
// Day 33 of a year ending in 4 at 3605 seconds gives "033" "4" "03605". Only the year's last digit
// is kept, so values recur after ten years.
QString TUtilitarios::IdentificadorGuiaDoInstante(const QDateTime& instante, qint64 inscricao) {
  const QDate dia = instante.date();
  const QTime hora = instante.time();
  const int segundos = hora.hour() * 3600 + hora.minute() * 60 + hora.second();
  return QString::number(dia.dayOfYear()).rightJustified(3, QLatin1Char('0')) + QString::number(dia.year() % 10) +
         QString::number(segundos).rightJustified(5, QLatin1Char('0')) + ComZeros(inscricao, 14).mid(1, 7) +
         QLatin1Char('2');
}

namespace {
// The clock's current second.
QDateTime InstanteAtual() {
  // Milliseconds are dropped so that every comparison below works in whole seconds.
  QDateTime instante = TUtilitarios::Relogio ? TUtilitarios::Relogio() : QDateTime::currentDateTime();
  return instante.addMSecs(-instante.time().msec());
}
} // namespace

// Two identifiers never share a second: when the clock has not moved past the second of the
// last one, the next second is issued instead (no waiting).
QString TUtilitarios::IdentificadorGuia(qint64 inscricao) {
  // With an open, connected session the database keeps the last second issued. Otherwise the mutex
  // orders the threads of this process. Three calls within the same clock second get that second,
  // the next one and the one after, so issued values can run ahead of the clock.
  if (::Sessao && ::Sessao->Conectado && ::Sessao->Conexao().Aberta()) return EmitirIdentificadorGuia(*::Sessao, inscricao);
  QDateTime instante = InstanteAtual();
  {
    std::lock_guard<std::mutex> trava(mutexGuia);
    if (ultimoInstanteGuia.isValid() && instante <= ultimoInstanteGuia) instante = ultimoInstanteGuia.addSecs(1);
    ultimoInstanteGuia = instante;
  }
  return IdentificadorGuiaDoInstante(instante, inscricao);
}

QString TUtilitarios::EmitirIdentificadorGuia(TIbxUtils& sessao, qint64 inscricao) {
  // Read before the row lock is taken. A long wait cannot reorder identifiers, because the stored
  // last second plus one still wins.
  const qint64 agora = InstanteAtual().toSecsSinceEpoch();
  // A throw from the query or from either command skips Confirmar below.
  TEscopoTransacao escopo(sessao);
  // The row lock makes a second process wait until the guide of the first is committed.
  auto ds = sessao.ExecutarConsulta(QStringLiteral("SELECT NU_ULTIMO_INSTANTE_GUIA FROM SFGTBG23_CONTROLE_GUIA "
                                                   "WHERE NU_CONTROLE = 1 FOR UPDATE WITH LOCK"));
  // With no control row, the last second is taken as 0 and the row is inserted below.
  qint64 ultimo = 0;
  const bool existe = !ds->IsEmpty();
  if (existe) {
    ds->First();
    ultimo = ds->Fields(0).AsInt64();
  }
  qint64 proximo = agora;
  {
    std::lock_guard<std::mutex> trava(mutexGuia);
    // Takes the later of the database's last second and this process's own. If the database holds
    // 1000, memory holds 1005 and now is 998, the next value is 1006.
    if (ultimoInstanteGuia.isValid()) ultimo = std::max(ultimo, ultimoInstanteGuia.toSecsSinceEpoch());
    if (proximo <= ultimo) proximo = ultimo + 1;
    ultimoInstanteGuia = QDateTime::fromSecsSinceEpoch(proximo);
  }
  if (existe)
    sessao.ExecutarComando(QStringLiteral("UPDATE SFGTBG23_CONTROLE_GUIA SET NU_ULTIMO_INSTANTE_GUIA = ") +
                           SQLInteiroComZero(proximo) + QStringLiteral(" WHERE NU_CONTROLE = 1"));
  else
    sessao.ExecutarComando(QStringLiteral("INSERT INTO SFGTBG23_CONTROLE_GUIA (NU_CONTROLE, NU_ULTIMO_INSTANTE_GUIA) "
                                          "VALUES (1, ") +
                           SQLInteiroComZero(proximo) + QLatin1Char(')'));
  // The identifier is built from the same second that was written, so the number returned matches
  // the stored control.
  escopo.Confirmar();
  return IdentificadorGuiaDoInstante(QDateTime::fromSecsSinceEpoch(proximo), inscricao);
}

QString TUtilitarios::CodigoBarras(qint64 inscricao, TDateTime dataPagamento, double valor) {
  // valor is rounded to cents: 12.5 gives 1250, padded to "00000001250". The code is 44 digits: 3
  // fixed, the check digit, then 40 more. The check digit is computed over the other 43 and
  // inserted fourth. Each call issues a new guide identifier and so advances the control.
  const QString centavos = QString::number(std::llround(valor * 100)).rightJustified(11, QLatin1Char('0'));
  const QString resto = centavos + QStringLiteral("0239") + Datas::Formatar(QStringLiteral("yyyymmdd"), dataPagamento) +
                        IdentificadorGuia(inscricao);
  const QString corpo = QStringLiteral("858") + resto;
  return QStringLiteral("858") + QString::number(DigitoModulo11(corpo)) + resto;
}

// One modulo 11 digit for each block of 11. A shorter code gives shorter or empty blocks, and an
// empty block's digit is 0. An empty or non-numeric code gives an empty text.
QString TUtilitarios::DigitosLinha(const QString& codigoBarras) {
  if (codigoBarras.isEmpty() || !SomenteNumeros(codigoBarras)) return QString();
  QString r;
  for (int b = 0; b < 4; ++b) r += QString::number(DigitoModulo11(codigoBarras.mid(b * 11, 11)));
  return r;
}

// Four blocks of 11 digits, each followed by its digit, giving 48 digits with no separators.
QString TUtilitarios::LinhaDigitavel(const QString& codigoBarras) {
  const QString digitos = DigitosLinha(codigoBarras);
  if (digitos.isEmpty()) return QString();
  QString r;
  for (int b = 0; b < 4; ++b) r += codigoBarras.mid(b * 11, 11) + digitos[b];
  return r;
}

// Non-digits are removed first, so a line typed with spaces or hyphens is accepted. Digits beyond
// the 48th are ignored, and each block's digit sits at b·12 + 11.
bool TUtilitarios::ValidarLinhaDigitavel(const QString& linha) {
  const QString d = SomenteDigitos(linha);
  if (d.size() < 48) return false;
  for (int b = 0; b < 4; ++b)
    if (ValorDigito(d[b * 12 + 11]) != DigitoModulo11(d.mid(b * 12, 11))) return false;
  return true;
}

// Takes the bare 48-digit line (no separators, unlike ValidarLinhaDigitavel) and drops positions
// 11, 23, 35 and 47.
QString TUtilitarios::CodigoBarrasDaLinha(const QString& linha) {
  return linha.mid(0, 11) + linha.mid(12, 11) + linha.mid(24, 11) + linha.mid(36, 11);
}

// 17 characters of the server timestamp followed by the character sum padded to 13 digits; a
// quint16 has at most 5 digits.
QString TUtilitarios::IdentificadorArquivo(const QString& texto) {
  const TDateTime agora = DataServidor(true);
  return Datas::Formatar(QStringLiteral("yyyymmddhhnnsszzz"), agora) +
         QString::number(SomaCaracteres(texto)).rightJustified(13, QLatin1Char('0'));
}

// ====================================================================== dates

int TUtilitarios::SituacaoData(TDateTime data) {
  // Answers 0 for the null date, 1900 or a valid date, 1 for an invalid one, and 2 for serial day
  // 2 or earlier.
  if (data == DataInvalida) return 1;
  if (data == DataNula) return 0;
  const TDateTime dia = Datas::SomenteData(data);
  if (dia <= 2) return 2; // before 1900, and 01/01/1900 (day 2)
  int ano, mes, d;
  if (!Datas::Decodificar(data, ano, mes, d)) return 1;
  if (ano == 1900) return 0;
  return Datas::DataValida(ano, mes, d) ? 0 : 1;
}

QString TUtilitarios::DataTexto(TDateTime data) {
  if (SituacaoData(data) != 0) return QString();
  // The null date passes SituacaoData with 0, so it is spelt out here and not formatted.
  if (data == DataNula) return QStringLiteral("00/00/0000");
  return DDMMYYYY(data);
}

TDateTime TUtilitarios::TextoParaData(const QString& texto, bool anoPrimeiro) {
  QString t = texto;
  // Reorders the "yyyymmdd" text to "ddmmyyyy" before reading it day first. All-zero digits give
  // DataNula.
  if (anoPrimeiro) t = SomenteDigitos(texto.mid(6, 2) + texto.mid(4, 2) + texto.mid(0, 4));
  const QString diaPrimeiro = DigitosParaDataTexto(t, false);
  if (TextoParaInteiro64(SomenteDigitos(diaPrimeiro)) == 0) return DataNula;
  return LerDataDiaPrimeiro(diaPrimeiro);
}

QString TUtilitarios::DigitosParaDataTexto(const QString& texto, bool anoPrimeiro) {
  QString d = SomenteDigitos(texto);
  if (anoPrimeiro && d.size() == 8) d = d.mid(6, 2) + d.mid(4, 2) + d.left(4);
  // Pattern 00/00/0000: digits fill from the right; any digits beyond eight go to the first group.
  const QString s = QString::number(TextoParaInteiro(d)).rightJustified(8, QLatin1Char('0'));
  const int n = static_cast<int>(s.size());
  return s.left(n - 6) + QLatin1Char('/') + s.mid(n - 6, 2) + QLatin1Char('/') + s.right(4);
}

// Letters as in the rest of the program (dd mm yyyy hh nn ss zzz); text between quotes is copied.
QString TUtilitarios::FormatarDataArquivo(const QString& formato, bool vazioSemData, TDateTime data) {
  // The negated test also catches NaN. A quote opens literal text up to the matching quote, or up
  // to the end if none follows. Each stretch between quotes goes to Datas::Formatar on its own, so
  // "yyyymmdd'T'hhnn" keeps the T.
  if (!(data > 0)) return vazioSemData ? QString() : QStringLiteral("00000000");
  QString r;
  QString trecho;
  for (int i = 0; i < formato.size(); ++i) {
    const QChar c = formato[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      r += Datas::Formatar(trecho, data);
      trecho.clear();
      const int fim = static_cast<int>(formato.indexOf(c, i + 1));
      const int ate = fim < 0 ? static_cast<int>(formato.size()) : fim;
      r += formato.mid(i + 1, ate - i - 1);
      i = ate;
    } else {
      trecho += c;
    }
  }
  r += Datas::Formatar(trecho, data);
  return r;
}

// Only years and months count: the last day of a month and the first of the next are one month
// apart. The result is positive when a is later.
int TUtilitarios::DiferencaMeses(TDateTime a, TDateTime b) {
  return (Datas::Ano(a) - Datas::Ano(b)) * 12 + Datas::Mes(a) - Datas::Mes(b);
}

// The window runs from the 10th of DataEdital's month to the 9th of the following month. An
// undecodable DataEdital gives an empty text.
QString TUtilitarios::TextoVigenciaIndices(bool curta) {
  int ano, mes, dia;
  if (!Datas::Decodificar(DataEdital, ano, mes, dia)) return QString();
  const TDateTime inicio = Datas::Codificar(ano, mes, 10);
  const TDateTime fim = Datas::IncrementarMeses(Datas::Codificar(ano, mes, 9), 1);
  if (curta) return DDMMYYYY(inicio) + QStringLiteral(" à ") + DDMMYYYY(fim);
  return QStringLiteral("(entre ") + DDMMYYYY(inicio) + QStringLiteral(" e ") + DDMMYYYY(fim) + QLatin1Char(')');
}

// The same window, taken from the first row the query returns. With no row or a null date the
// answer is false. The time of day is dropped from the payment, so any hour of the last day is
// still inside.
bool TUtilitarios::DataNaVigenciaIndices(TDateTime dataPagamento) {
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_RECOLHIMENTO_PRORATA FROM SFGTBT18_INDICE_PRORATA "));
  TDateTime referencia = DataNula;
  if (!ds->IsEmpty()) {
    ds->First();
    referencia = ds->FieldByName(QStringLiteral("DT_RECOLHIMENTO_PRORATA")).AsDateTime();
  }
  int ano, mes, dia;
  if (referencia == DataNula || !Datas::Decodificar(referencia, ano, mes, dia)) return false;
  const TDateTime inicio = Datas::Codificar(ano, mes, 10);
  const TDateTime fim = Datas::IncrementarMeses(Datas::Codificar(ano, mes, 9), 1);
  const TDateTime pagamento = Datas::SomenteData(dataPagamento);
  return pagamento >= inicio && pagamento <= fim;
}

// A day counts as working only when the table holds that exact date. An invalid date raises
// EConversao through SQLData before any query runs.
bool TUtilitarios::EhDiaUtil(TDateTime data) {
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = ") +
                                     SQLData(data, true));
  return !ds->IsEmpty();
}

// Without the hour the time is dropped by going through text. A server date that DataTexto refuses
// becomes "", which TextoParaData reads as "00/00/0000" and so as DataNula.
TDateTime TUtilitarios::DataServidor(bool comHora) {
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("Select current_timestamp AS DATA from rdb$database"));
  ds->First();
  const TDateTime agora = ds->FieldByName(QStringLiteral("DATA")).AsDateTime();
  if (comHora) return agora;
  return TextoParaData(DataTexto(agora));
}

// Only the digits are checked, day first. Fewer than eight digits or all zeros pass without an
// error code. On failure the catalog code prefixo + codigoInvalido is shown and ErroConversao is
// left set. An empty field is accepted only when codigoVazio is empty.
bool TUtilitarios::ValidarCampoData(const QString& texto, const QString& prefixo, const QString& codigoVazio,
                                    const QString& codigoInvalido) {
  const QString digitos = SomenteDigitos(texto);
  if (!digitos.isEmpty()) {
    DataArquivo(digitos, false);
    if (ErroConversao.isEmpty()) return true;
    Mensagem(prefixo + codigoInvalido, TTipoDialogo::Erro, mbOK);
    return false;
  }
  if (codigoVazio.isEmpty()) return true;
  Mensagem(prefixo + codigoVazio, TTipoDialogo::Erro, mbOK);
  return false;
}

// ====================================================================== system

QString TUtilitarios::VersaoSistema(bool comData) {
  if (!Sessao) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  // The newest version comes first. The answer always ends the code with a space, and with comData
  // the date follows after " - ".
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA ORDER BY DT_VERSAO_SISTEMA DESC"));
  if (ds->IsEmpty()) return QString();
  ds->First();
  QString r = ds->FieldByName(QStringLiteral("CO_VERSAO_SISTEMA")).AsString().trimmed() + QLatin1Char(' ');
  if (comData) {
    const QString data = DataTexto(ds->FieldByName(QStringLiteral("DT_VERSAO_SISTEMA")).AsDateTime());
    if (!data.isEmpty()) r += QStringLiteral(" - ") + data;
  }
  return r;
}

int TUtilitarios::FiltrarTeclaNumerica(int tecla) {
  // Backspace, tab and 0 to 9 come back unchanged; every other key gives 0.
  if (tecla == Qt::Key_Backspace || tecla == Qt::Key_Tab || (tecla >= Qt::Key_0 && tecla <= Qt::Key_9)) return tecla;
  return 0;
}

// Removes the plain, hidden and system files only; subfolders and their contents stay. A file that
// cannot be removed is skipped silently.
void TUtilitarios::ApagarArquivosPasta(const QString& pasta) {
  QDir dir(pasta);
  if (!dir.exists()) return;
  const QStringList arquivos = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& nome : arquivos) QFile::remove(dir.filePath(nome));
}

// && stops early: the working-day query runs only when the date is inside the window. Both calls
// need the session and raise EBancoDados without it.
bool DiaNaoUtilNaVigencia(TDateTime data) {
  return Utilitarios.DataNaVigenciaIndices(data) && !Utilitarios.EhDiaUtil(data);
}
