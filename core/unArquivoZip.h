#pragma once
// A ZIP archive held in memory, its entries read whole within bounds: at most so many entries,
// so many inflated bytes each and in all, counted while inflating (the sizes an archive declares
// are not trusted). Nothing is written to disk.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <vector>

struct TEntradaZip {
  QString Nome;           // as stored (UTF-8), with any folder part
  QByteArray Conteudo;
  QDateTime Modificacao;  // the stored wall-clock time (local time, no zone)
};

struct TLimitesZip {
  int Entradas = 0;        // more entries than this: refused before anything is inflated
  qint64 TamanhoEntrada = 0;
  qint64 TamanhoTotal = 0;
};

// False with the reason for bytes that are not a readable archive, an encrypted or damaged entry,
// or an archive beyond the bounds.
bool LerZipMemoria(const QByteArray& bytes, const TLimitesZip& limites, std::vector<TEntradaZip>& entradas,
                   QString& motivo);
