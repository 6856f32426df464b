#pragma once
// Windows-1252, the encoding of every fixed-width file the program reads or writes: one byte
// per character, so a field of n characters is n bytes on disk. Qt's own converters know
// Latin-1 only; the 32 codes 0x80-0x9F (euro sign, typographic quotes, dashes, Š, Œ, Ÿ, ...)
// come from the table of this unit. The five codes Windows-1252 leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) read as the control characters of the same number and write back
// unchanged, so any byte sequence survives a read and a write.
//
// A character the encoding lacks is written as its base letter when its decomposition starts
// with one the encoding has ("ő" as "o"), otherwise as "?": always exactly one character, so
// no field ever grows or shrinks on the way to the disk.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace Win1252 {

// The byte of a Unicode code point, or -1 when Windows-1252 has no such character.
int Codigo(char32_t ponto);
// The code point of a byte.
char32_t PontoDoCodigo(unsigned char codigo);

// Every code point replaced by the character that will reach the disk (itself, its base
// letter or "?"); the result has one QChar per character and each is encodable.
QString Representavel(const QString& texto);
QByteArray Codificar(const QString& texto);
QString Decodificar(const QByteArray& bytes);

// The sum of the Windows-1252 codes of the text as it would be written (modulo 65536).
quint16 SomaCodigos(const QString& texto);

// Lines of a file read whole: split at LF, a CR right before it dropped, a last line without
// break kept, no empty line added after a final break.
QStringList LerLinhas(const QByteArray& conteudo);
// Index of the first control character (U+0000-U+001F, U+007F-U+009F: the undefined bytes read
// as C1 controls), -1 when none.
qsizetype PrimeiroControle(const QString& texto);
// The text with every control character written as "\xNN", for messages and findings.
QString ControlesVisiveis(const QString& texto);

// The lines of a device one at a time, split as LerLinhas splits them, never holding more than
// one line (and at most `maximo` characters of it) in memory: the rest of a longer line is read
// past, and Cortada/RestoComConteudo say so.
class TLeitorLinhas {
public:
  TLeitorLinhas(QIODevice& dispositivo, qsizetype maximo);
  // The next line; false at the end of the data or on a read error (Erro).
  bool Proxima(QString& linha);
  bool Cortada = false;          // the last line was longer than the maximum
  bool RestoComConteudo = false; // and what was read past holds more than blanks
  bool Erro = false;

private:
  QIODevice& FDispositivo;
  qsizetype FMaximo;
};

// The lines as a file: each one encoded and followed by CR LF.
QByteArray JuntarLinhas(const QStringList& linhas);

} // namespace Win1252
