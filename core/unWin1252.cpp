/*
 * Converts between Qt strings and Windows-1252 bytes, one byte per character. Codigo and
 * PontoDoCodigo map single code points and bytes through the table of 0x80-0x9F; every other value
 * below 0x100 maps to itself. Representavel, Codificar and Decodificar apply these mappings to
 * whole texts. They walk surrogate pairs as one code point and replace characters the encoding
 * lacks through Substituto. LerLinhas and TLeitorLinhas split bytes into decoded lines, the reader
 * keeping only a bounded prefix of each line, and JuntarLinhas writes lines back with CR LF.
 */
#include "unWin1252.h"
#include <QIODevice>
#include <QChar>
#include <array>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where Windows-1252 defines no character.
constexpr std::array<char32_t, 32> Tabela80{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 98-9F
};

// A code point the encoding lacks: the first code point of its decomposition when that one
// is encodable, else '?'.
char32_t Substituto(char32_t ponto) {
  // A lone surrogate such as U+D800 has no decomposition, so it comes back as '?'.
  const QString decomposicao = QChar::decomposition(ponto);
  if (!decomposicao.isEmpty()) {
    const auto pontos = decomposicao.toUcs4();
    if (!pontos.isEmpty() && Win1252::Codigo(pontos.first()) >= 0) return pontos.first();
  }
  return U'?';
}

template <class F>
void ParaCadaPonto(const QString& texto, F&& f) {
  const qsizetype n = texto.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = texto.at(i);
    // A high surrogate joins the next unit only when that unit is a low surrogate; an unpaired
    // surrogate is passed on alone as its own value, which Codigo rejects.
    if (c.isHighSurrogate() && i + 1 < n && texto.at(i + 1).isLowSurrogate()) {
      f(QChar::surrogateToUcs4(c, texto.at(i + 1)));
      ++i;
    } else {
      f(static_cast<char32_t>(c.unicode()));
    }
  }
}

} // namespace

namespace Win1252 {

int Codigo(char32_t ponto) {
  if (ponto < 0x80 || (ponto >= 0xA0 && ponto <= 0xFF)) return static_cast<int>(ponto);
  // In 0x80-0x9F the code point is a C1 control. It maps to its own byte only where the table
  // leaves that byte undefined (U+0081 gives 0x81), because a defined byte there already stands
  // for another character. This is what lets an undefined byte survive a read and a write.
  if (ponto >= 0x80 && ponto <= 0x9F) return Tabela80[ponto - 0x80] == 0 ? static_cast<int>(ponto) : -1;
  for (int i = 0; i < 32; ++i)
    if (Tabela80[i] == ponto) return 0x80 + i;
  return -1;
}

char32_t PontoDoCodigo(unsigned char codigo) {
  if (codigo >= 0x80 && codigo <= 0x9F && Tabela80[codigo - 0x80] != 0) return Tabela80[codigo - 0x80];
  return codigo;
}

QString Representavel(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  ParaCadaPonto(texto, [&r](char32_t p) {
    const char32_t q = Codigo(p) >= 0 ? p : Substituto(p);
    r += QChar(static_cast<char16_t>(q)); // every encodable code point lies in the BMP
  });
  return r;
}

QByteArray Codificar(const QString& texto) {
  QByteArray r;
  r.reserve(texto.size());
  ParaCadaPonto(texto, [&r](char32_t p) {
    int c = Codigo(p);
    // Substituto only answers encodable points, so this second lookup never gives -1.
    if (c < 0) c = Codigo(Substituto(p));
    r += static_cast<char>(c);
  });
  return r;
}

QString Decodificar(const QByteArray& bytes) {
  QString r;
  r.reserve(bytes.size());
  for (char b : bytes) r += QChar(static_cast<char16_t>(PontoDoCodigo(static_cast<unsigned char>(b))));
  return r;
}

quint16 SomaCodigos(const QString& texto) {
  quint16 soma = 0;
  // The sum is taken over the bytes actually written, substitutions included, and the cast wraps
  // it at 65536: "Aé" gives 0x41 + 0xE9 = 298.
  for (char b : Codificar(texto)) soma = static_cast<quint16>(soma + static_cast<unsigned char>(b));
  return soma;
}

QStringList LerLinhas(const QByteArray& conteudo) {
  QStringList linhas;
  qsizetype inicio = 0;
  const qsizetype n = conteudo.size();
  while (inicio < n) {
    // "a", CR, LF, "b" gives "a" and "b". "a" LF gives only "a", because inicio reaches n right
    // after a final break. Two LFs give two empty lines.
    qsizetype fim = conteudo.indexOf('\n', inicio);
    const bool comQuebra = fim >= 0;
    if (!comQuebra) fim = n;
    qsizetype ate = fim;
    // A CR is dropped only before an LF, so a last line without a break keeps a trailing CR.
    if (comQuebra && ate > inicio && conteudo.at(ate - 1) == '\r') --ate;
    linhas << Decodificar(conteudo.mid(inicio, ate - inicio));
    inicio = fim + 1;
  }
  return linhas;
}

qsizetype PrimeiroControle(const QString& texto) {
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const char16_t u = texto.at(i).unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return i;
  }
  return -1;
}

QString ControlesVisiveis(const QString& texto) {
  QString r;
  r.reserve(texto.size());
  for (const QChar c : texto) {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
      r += QStringLiteral("\\x%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
    else
      r += c;
  }
  return r;
}

TLeitorLinhas::TLeitorLinhas(QIODevice& dispositivo, qsizetype maximo) : FDispositivo(dispositivo), FMaximo(maximo) {}

bool TLeitorLinhas::Proxima(QString& linha) {
  Cortada = false;
  RestoComConteudo = false;
  // One byte more than the maximum (a CR that goes) and the LF.
  QByteArray b = FDispositivo.readLine(FMaximo + 2);
  if (b.isEmpty()) {
    // An empty read at the end of the data is the normal end. An empty read while data remains, or
    // on a device not opened for reading, sets Erro.
    Erro = !FDispositivo.atEnd() || (FDispositivo.openMode() & QIODevice::ReadOnly) == 0;
    return false;
  }
  bool comQuebra = b.endsWith('\n');
  // With no LF yet and more data waiting, the line went past the read size. The rest up to its LF
  // is consumed here so the next call starts on the next line. Only spaces, CR and LF leave
  // RestoComConteudo false.
  if (!comQuebra && !FDispositivo.atEnd()) {
    // Read past the rest of a long line, a piece at a time.
    Cortada = true;
    for (;;) {
      const QByteArray resto = FDispositivo.readLine(64 * 1024);
      if (resto.isEmpty()) break;
      for (char c : resto)
        if (c != ' ' && c != '\r' && c != '\n') RestoComConteudo = true;
      if (resto.endsWith('\n')) break;
    }
  }
  if (comQuebra) {
    b.chop(1);
    if (b.endsWith('\r')) b.chop(1);
  }
  if (b.size() > FMaximo) {
    Cortada = true;
    for (qsizetype i = FMaximo; i < b.size(); ++i)
      if (b.at(i) != ' ') RestoComConteudo = true;
    b.truncate(FMaximo);
  }
  linha = Decodificar(b);
  return true;
}

// Every line, the last included, ends with CR LF, so LerLinhas reads the result back as the same
// list; an empty list gives no bytes.
QByteArray JuntarLinhas(const QStringList& linhas) {
  QByteArray r;
  for (const QString& l : linhas) {
    r += Codificar(l);
    r += "\r\n";
  }
  return r;
}

} // namespace Win1252
