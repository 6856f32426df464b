/*
 * Checks a filing receipt in three steps that ConferirRecibo chains. LerReciboProtocolo takes the
 * footer fields from the receipt XML. TUtilitarios::VerificarAssinatura decodes the base64 CMS
 * signature, verifies it against the PEM trust anchor and yields the content it carries.
 * LerConteudoAssinado then reads the same fields from that content so the two sets can be
 * compared. Signature failures and disagreements leave "0491" in the shared
 * TUtilitarios::ErroConversao, while XML reading failures are reported through return values and
 * the optional reason.
 */
#include "unAssinaturaRecibo.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <memory>

namespace {
// Deleters for std::unique_ptr, so the BIO, CMS and store objects below are freed on each of the
// many early returns.
struct TLiberarBio { void operator()(BIO* b) const { BIO_free(b); } };
struct TLiberarCms { void operator()(CMS_ContentInfo* c) const { CMS_ContentInfo_free(c); } };
struct TLiberarStore { void operator()(X509_STORE* s) const { X509_STORE_free(s); } };
using TBio = std::unique_ptr<BIO, TLiberarBio>;

// Every certificate of the PEM file goes into the store; false when none could be read.
bool CarregarAncora(X509_STORE* store, const QString& caminho) {
  // Every certificate found in the file counts; one that the store does not accept is freed and
  // simply not counted.
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray pem = f.readAll();
  TBio bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
  if (!bio) return false;
  int lidos = 0;
  while (X509* cert = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
    if (X509_STORE_add_cert(store, cert) == 1) ++lidos;
    // The store takes its own reference, so the local copy is released on each pass.
    X509_free(cert);
  }
  // Reading past the last certificate leaves an end-of-file error on OpenSSL's queue; it is
  // cleared so it does not surface in a later, unrelated error report.
  ERR_clear_error();
  return lidos > 0;
}
} // namespace

QString CaminhoAncoraRecibo() {
  const QString c = AncoraRecibo.trimmed();
  if (c.isEmpty()) return {};
  // A relative setting is resolved through CaminhoPrograma; an absolute one is used as given.
  return QFileInfo(c).isAbsolute() ? c : CaminhoPrograma(c);
}

bool TUtilitarios::VerificarAssinatura(const QString& TextoAssinado, QByteArray* Conteudo) {
  // Both outputs are reset first, so a false answer never leaves the previous call's code or
  // content behind.
  ErroConversao.clear();
  if (Conteudo) Conteudo->clear();
  auto falhar = [] {
    ERR_clear_error();
    ErroConversao = QStringLiteral("0491");
    return false;
  };
  const QString ancora = CaminhoAncoraRecibo();
  // With no anchor configured nothing can be verified, so the receipt is refused.
  if (ancora.isEmpty()) return falhar();
  QByteArray base64 = TextoAssinado.toLatin1();
  // simplified() turns every run of whitespace into one space and trims the ends, and removing the
  // spaces then joins the lines: "abcd\nefgh" becomes "abcd efgh" and then "abcdefgh".
  base64 = base64.simplified().replace(' ', QByteArray());
  // Any character outside the base64 alphabet makes decoding fail instead of being skipped; an
  // empty result is refused as well.
  const auto decodificado = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
  if (!decodificado || decodificado.decoded.isEmpty()) return falhar();
  const QByteArray der = decodificado.decoded;

  std::unique_ptr<X509_STORE, TLiberarStore> store(X509_STORE_new());
  if (!store || !CarregarAncora(store.get(), ancora)) return falhar();
  TBio entrada(BIO_new_mem_buf(der.constData(), static_cast<int>(der.size())));
  // d2i_CMS_bio parses DER only; any other input yields null and the refusal below.
  std::unique_ptr<CMS_ContentInfo, TLiberarCms> cms(entrada ? d2i_CMS_bio(entrada.get(), nullptr) : nullptr);
  if (!cms) return falhar();
  // The content must travel inside the signature: a detached signature proves nothing here.
  if (CMS_is_detached(cms.get())) return falhar();
  TBio saida(BIO_new(BIO_s_mem()));
  // With no extra certificates and no detached content, CMS_verify checks the signer chain against
  // the anchor store and writes the embedded content to saida; CMS_BINARY keeps that content byte
  // for byte, without line-ending translation.
  if (!saida || CMS_verify(cms.get(), nullptr, store.get(), nullptr, saida.get(), CMS_BINARY) != 1) return falhar();
  if (Conteudo) {
    char* dados = nullptr;
    // BIO_get_mem_data exposes the memory BIO's buffer and its length; the QByteArray copies it
    // before saida is freed.
    const long n = BIO_get_mem_data(saida.get(), &dados);
    *Conteudo = QByteArray(dados, static_cast<int>(n));
  }
  return true;
}

namespace {
// The text children of the element the reader stands on, by name.
void LerFilhos(QXmlStreamReader& xml, TReciboProtocolo& r, bool* temAssinatura) {
  // readNextStartElement returns false at the end tag of the current element, so only its direct
  // children are visited, and a child that appears twice keeps its last value. Unknown children
  // are skipped whole, so their descendants are never taken for fields. IncludeChildElements
  // gathers the text of nested markup instead of raising an error.
  while (xml.readNextStartElement()) {
    const auto nome = xml.name();
    if (nome == QLatin1String("signature")) {
      r.Assinatura = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
      if (temAssinatura) *temAssinatura = true;
    } else if (nome == QLatin1String("content_id")) {
      r.IdentificadorArquivo = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else if (nome == QLatin1String("protocol_id")) {
      r.Protocolo = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else if (nome == QLatin1String("protocol_date")) {
      r.DataProtocolo = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else {
      xml.skipCurrentElement();
    }
  }
}
} // namespace

bool LerReciboProtocolo(const QByteArray& texto, TReciboProtocolo& recibo, QString* motivo) {
  recibo = {};
  QXmlStreamReader xml(texto);
  bool rodape = false;
  // The root's name is not checked. Only its direct children are searched for footer, and a second
  // footer is skipped.
  if (xml.readNextStartElement()) {
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("footer") && !rodape) {
        rodape = true;
        LerFilhos(xml, recibo, nullptr);
      } else {
        xml.skipCurrentElement();
      }
    }
  }
  while (!xml.atEnd() && !xml.hasError()) xml.readNext();
  if (xml.hasError()) {
    if (motivo)
      *motivo = QStringLiteral("XML inválido (linha %1, coluna %2): %3")
                    .arg(xml.lineNumber())
                    .arg(xml.columnNumber())
                    .arg(xml.errorString());
    return false;
  }
  if (!rodape) {
    if (motivo) *motivo = QStringLiteral("Recibo sem o elemento footer.");
    return false;
  }
  return true;
}

bool LerConteudoAssinado(const QByteArray& conteudo, TReciboProtocolo& assinado) {
  assinado = {};
  QByteArray texto = conteudo.trimmed();
  // A bare fragment gets a root of its own; a document is read as it stands.
  if (!texto.startsWith("<?xml")) texto = "<assinado>" + texto + "</assinado>";
  QXmlStreamReader xml(texto);
  if (!xml.readNextStartElement()) return false;
  // The fields are read wherever they sit under the root.
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const auto nome = xml.name();
    QString* campo = nome == QLatin1String("content_id")    ? &assinado.IdentificadorArquivo
                     : nome == QLatin1String("protocol_id")   ? &assinado.Protocolo
                     : nome == QLatin1String("protocol_date") ? &assinado.DataProtocolo
                                                              : nullptr;
    if (campo) *campo = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
  }
  // protocol_date may be empty here; ConferirRecibo still requires it to equal the footer's.
  return !xml.hasError() && !assinado.IdentificadorArquivo.isEmpty() && !assinado.Protocolo.isEmpty();
}

bool ConferirRecibo(const TReciboProtocolo& recibo, TReciboProtocolo* assinado) {
  QByteArray conteudo;
  // A failed verification has already set ErroConversao.
  if (!TUtilitarios::VerificarAssinatura(recibo.Assinatura, &conteudo)) return false;
  TReciboProtocolo lido;
  // The date is compared as text, so the same day written with and without leading zeros counts as
  // a disagreement.
  if (!LerConteudoAssinado(conteudo, lido) || lido.IdentificadorArquivo != recibo.IdentificadorArquivo ||
      lido.Protocolo != recibo.Protocolo || lido.DataProtocolo != recibo.DataProtocolo) {
    TUtilitarios::ErroConversao = QStringLiteral("0491");
    return false;
  }
  // The signature is copied over so the caller receives a complete record whose other three fields
  // come from the signed content.
  lido.Assinatura = recibo.Assinatura;
  if (assinado) *assinado = lido;
  return true;
}
