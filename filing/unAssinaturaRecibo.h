#pragma once
// The filing receipt: an XML document whose "footer" carries the signature (base64 DER CMS with
// attached content) and, beside it, the fields the signed content must repeat. The signature is
// verified against the trust anchor named by the setting ANCORA_RECIBO (a PEM file, relative to
// the programme folder); the signed content is an XML fragment with "content_id", "protocol_id"
// and "protocol_date".
#include <QByteArray>
#include <QString>

struct TReciboProtocolo {
  QString Assinatura;      // "signature": the signed text
  QString IdentificadorArquivo; // "content_id"
  QString Protocolo;       // "protocol_id"
  QString DataProtocolo;   // "protocol_date", dd/mm/yyyy
};

// Path of the trust anchor; empty when the setting is not given.
QString CaminhoAncoraRecibo();

// Reads the footer of a receipt. False (with the reason) when the XML is not well-formed or it
// has no "footer"; empty fields are left for the caller to judge.
bool LerReciboProtocolo(const QByteArray& xml, TReciboProtocolo& recibo, QString* motivo = nullptr);

// Reads the three fields of the signed content. False when it is not such a fragment.
bool LerConteudoAssinado(const QByteArray& conteudo, TReciboProtocolo& assinado);

// Verifies the receipt's signature (TUtilitarios::VerificarAssinatura) and compares the signed
// fields with the footer's: any disagreement leaves "0491" in ErroConversao and answers false.
// On success the signed fields are returned in assinado.
bool ConferirRecibo(const TReciboProtocolo& recibo, TReciboProtocolo* assinado = nullptr);
