#pragma once
// Reading a filing receipt into the sent-file registry: the receipt's signature is verified
// against the trust anchor, and the file identifier, protocol number and filing date are taken
// from the signed content (the footer must repeat them). The registry row of that file gets the
// protocol number and the date.
#include "unDatas.h"
#include <QByteArray>
#include <QString>

struct TResultadoRecibo {
  QString Identificador;  // content_id
  QString Protocolo;      // protocol_id
  TDateTime DataProtocolo = DataNula;
  QString Motivo;         // why a receipt was refused (written to the error log for 0385)
};

// Answers "" when the receipt was stored, otherwise the code (with no prefix): "0385" for a
// receipt that is not well-formed XML, lacks the footer, one of its elements or has a filing date
// that is not a date; "0491" (or the verification's code) when the signature does not verify or the
// footer disagrees with the signed content; "0486" when no company guide belongs to the file;
// "0487" when the file is not registered; "0144" when the registry row could not be written.
// Nothing is stored unless the answer is "".
QString ImportarRecibo(const QByteArray& xml, TResultadoRecibo& resultado);
QString ImportarReciboArquivo(const QString& caminho, TResultadoRecibo& resultado);
