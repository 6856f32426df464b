// vorn-cli envelope FILE.QEL [--nra ID]: checks a sealed file through the seal library and lists
// its files and seal fields. vorn-cli verificar-recibo FILE.xml: verifies the signature of a
// filing receipt against the trust anchor and prints the signed fields; nothing is stored.
#include "cli.h"
#include "unAssinaturaRecibo.h"
#include "unEnvelopadorPTX.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QFile>
#include <QFileInfo>

namespace {

const QString usoEnvelope = QStringLiteral("envelope FILE.QEL [--nra ID]");
const QString usoRecibo = QStringLiteral("verificar-recibo FILE.xml");

// Envelope and receipt messages live in the catalog under the "FE" prefix.
QString TextoCodigo(const QString& codigo) { return Utilitarios.TextoMensagem(QStringLiteral("FE") + codigo, {}); }

TRegistroComando cmdEnvelope(QStringLiteral("envelope"), usoEnvelope, true, [](TContextoCli& ctx) {
  QStringList args = ctx.argumentos;
  QString nra;
  // --nra is optional but must be followed by a value. Both are removed, so it may appear before
  // or after the file name.
  if (int i = args.indexOf(QStringLiteral("--nra")); i >= 0) {
    if (i + 1 >= args.size()) {
      ctx.erros << "uso: vorn-cli " << usoEnvelope << "\n";
      return 2;
    }
    nra = args.at(i + 1);
    args.remove(i, 2);
  }
  if (args.size() != 1) {
    ctx.erros << "uso: vorn-cli " << usoEnvelope << "\n";
    return 2;
  }
  const QString arquivo = QFileInfo(args[0]).absoluteFilePath();
  // The seal is checked before the content is read. Each step has its own message code and exits 1
  // on failure.
  if (!ConferirEnvelope(arquivo, nra)) {
    ctx.erros << TextoCodigo(TUtilitarios::ErroConversao) << "\n";
    return 1;
  }
  TConteudoEnvelope conteudo;
  if (!LerConteudoEnvelope(arquivo, conteudo)) {
    ctx.erros << TextoCodigo(QStringLiteral("0488")) << "\n";
    return 1;
  }
  ctx.saida << "Envelope válido: " << arquivo << "\n";
  ctx.saida << "Arquivos:\n";
  // Each packed file is listed with its size in bytes and its SHA-256 hash.
  for (const auto& a : conteudo.Arquivos)
    ctx.saida << "  " << a.Nome << "  " << a.Tamanho << " bytes  sha256 " << a.Hash << "\n";
  ctx.saida << "Selo:\n";
  // Seal fields print as key [index] = value, so a key that occurs several times stays
  // distinguishable.
  for (const auto& c : conteudo.Campos) ctx.saida << "  " << c.Chave << " [" << c.Indice << "] = " << c.Valor << "\n";
  return 0;
});

TRegistroComando cmdRecibo(QStringLiteral("verificar-recibo"), usoRecibo, true, [](TContextoCli& ctx) {
  if (ctx.argumentos.size() != 1) {
    ctx.erros << "uso: vorn-cli " << usoRecibo << "\n";
    return 2;
  }
  QFile f(ctx.argumentos[0]);
  if (!f.open(QIODevice::ReadOnly)) {
    ctx.erros << "Não foi possível ler " << ctx.argumentos[0] << "\n";
    return 1;
  }
  TReciboProtocolo recibo;
  QString motivo;
  // A receipt that does not parse prints the parser's own reason instead of a catalog message.
  if (!LerReciboProtocolo(f.readAll(), recibo, &motivo)) {
    ctx.erros << motivo << "\n";
    return 1;
  }
  // A receipt lacking the signature, the file identifier or the protocol is refused with 0385
  // before any signature check.
  if (recibo.Assinatura.isEmpty() || recibo.IdentificadorArquivo.isEmpty() || recibo.Protocolo.isEmpty()) {
    ctx.erros << TextoCodigo(QStringLiteral("0385")) << "\n";
    return 1;
  }
  TReciboProtocolo assinado;
  if (!ConferirRecibo(recibo, &assinado)) {
    ctx.erros << TextoCodigo(TUtilitarios::ErroConversao) << "\n";
    return 1;
  }
  // The fields printed come from the copy the signature check filled in, not from the receipt as
  // first parsed.
  ctx.saida << "Assinatura verificada.\n";
  ctx.saida << "content_id: " << assinado.IdentificadorArquivo << "\n";
  ctx.saida << "protocol_id: " << assinado.Protocolo << "\n";
  ctx.saida << "protocol_date: " << assinado.DataProtocolo << "\n";
  return 0;
});

} // namespace
