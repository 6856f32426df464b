// vorn-cli importar-recibo FILE.xml [--json]: reads a filing receipt into the sent-file registry
// (protocol number and filing date of the file it names) and lists that file's company guides.
// A refused receipt prints its FE text, stores nothing and exits 1.
#include "cli.h"
#include "cli_opcoes.h"
#include "unGlobais.h"
#include "unImportarRecibo.h"
#include "unTGuiaEmpresa.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using U = TUtilitarios;
const QString uso = QStringLiteral("importar-recibo FILE.xml [--json]");

// Zero or negative dates print as empty text.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

TRegistroComando cmdImportarRecibo(QStringLiteral("importar-recibo"), uso, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  // Exactly one positional argument, the receipt file, is accepted; other input exits 2 with the
  // usage line.
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  TResultadoRecibo r;
  // An empty code means the receipt was accepted; any other code is prefixed with "FE" to look up
  // its message text, followed by the reason when r.Motivo has one, and the command exits 1.
  const QString codigo = ImportarReciboArquivo(opcoes.Posicionais[0], r);
  if (!codigo.isEmpty()) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("FE") + codigo, {}) << "\n";
    if (!r.Motivo.isEmpty()) ctx.erros << r.Motivo << "\n";
    return 1;
  }
  TGuiaEmpresa guia;
  // The guides are looked up by the identifier of the file the receipt names.
  guia.IdentificadorArquivo = r.Identificador;
  QJsonArray guias;
  QStringList linhas;
  if (guia.ConsultarPorArquivo()) {
    // One pass builds both the JSON object and the text line of each guide; only one set is
    // printed later.
    for (guia.Primeiro(); !guia.Fim(); guia.Proximo()) {
      QJsonObject o;
      o.insert(QStringLiteral("linha_digitavel"), guia.LinhaDigitavel);
      o.insert(QStringLiteral("tipo_inscricao"), static_cast<int>(guia.Empresa().TipoInscricao));
      o.insert(QStringLiteral("inscricao"), guia.Empresa().Inscricao);
      o.insert(QStringLiteral("razao_social"), guia.Empresa().RazaoSocial);
      o.insert(QStringLiteral("total"), U::ValorComPonto(guia.Total).toDouble());
      guias.append(o);
      linhas << guia.LinhaDigitavel + QStringLiteral("  ") + guia.Empresa().RazaoSocial + QStringLiteral("  total ") +
                    U::ValorComPonto(guia.Total);
    }
  }
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("identificador"), r.Identificador);
    o.insert(QStringLiteral("protocolo"), r.Protocolo);
    o.insert(QStringLiteral("data_protocolo"), Data(r.DataProtocolo));
    o.insert(QStringLiteral("guias"), guias);
    // Unlike the listing commands, this JSON is indented and its trailing newline comes from
    // toJson itself.
    ctx.saida << QJsonDocument(o).toJson(QJsonDocument::Indented);
    return 0;
  }
  // Text output gives the three receipt fields and then one indented line per guide.
  ctx.saida << "identificador: " << r.Identificador << "\n";
  ctx.saida << "protocolo: " << r.Protocolo << "\n";
  ctx.saida << "data_protocolo: " << Data(r.DataProtocolo) << "\n";
  ctx.saida << "guias:\n";
  for (const QString& l : linhas) ctx.saida << "  " << l << "\n";
  return 0;
});

} // namespace
