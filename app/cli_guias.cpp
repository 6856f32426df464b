// vorn-cli guias [--arquivo ID] [--tipo processadas|informativas|todas] [--ordem inscricao|nome]
// [--desc] [--pis PIS] [--json | --pdf FILE]: the company guides (of one sent file, of a kind,
// holding a worker): typeable line, company, total (NULL as 0.00), payment, settlement and
// processing dates, and whether the guide is processed; with --pdf, their printed guides, one
// page each in the listing's order.
// vorn-cli guia LINHA [--json | --pdf FILE]: one company guide with its worker guides and each
// worker's total (the twenty computed amounts, NULL as 0); with --pdf, its printed guide.
#include "cli.h"
#include "cli_opcoes.h"
#include "uRelGuia.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unEmpresa.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

using U = TUtilitarios;

// Formats the date as dd/mm/yyyy only when it is positive. A zero or negative date counts as unset
// and gives an empty string, which Traco turns into "-" in text output.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }
// Follows the same rule as Data, but an unset date becomes JSON null instead of an empty string.
QJsonValue DataJson(TDateTime d) { return d > 0 ? QJsonValue(Data(d)) : QJsonValue(); }
QJsonValue Valor(double v) { return U::ValorComPonto(v).toDouble(); }
// Shows empty fields as "-", so every text line keeps the same number of columns.
QString Traco(const QString& t) { return t.isEmpty() ? QStringLiteral("-") : t; }

// Reads the row the cursor of g is on. Callers must position the cursor with Primeiro/Proximo, or
// load it with ConsultarGuia, before calling.
QJsonObject GuiaJson(TGuiaEmpresa& g) {
  QJsonObject o;
  o.insert(QStringLiteral("linha_digitavel"), g.LinhaDigitavel);
  o.insert(QStringLiteral("arquivo"), g.IdentificadorArquivo);
  // The inscription type is written as its enum number, not as a name.
  o.insert(QStringLiteral("tipo_inscricao"), static_cast<int>(g.Empresa().TipoInscricao));
  o.insert(QStringLiteral("inscricao"), g.Empresa().Inscricao);
  o.insert(QStringLiteral("razao_social"), g.Empresa().RazaoSocial);
  o.insert(QStringLiteral("total"), Valor(g.Total));
  o.insert(QStringLiteral("recolhimento"), DataJson(g.DataRecolhimento));
  o.insert(QStringLiteral("quitacao"), DataJson(g.DataQuitacao));
  o.insert(QStringLiteral("processamento"), DataJson(g.DataProcessamento));
  o.insert(QStringLiteral("processada"), g.Processada());
  return o;
}

// Writes one line per company guide. A guide that is not processed is labelled "validada".
void GuiaTexto(QTextStream& s, TGuiaEmpresa& g) {
  s << g.LinhaDigitavel << "  " << static_cast<int>(g.Empresa().TipoInscricao) << " " << g.Empresa().Inscricao << "  "
    << g.Empresa().RazaoSocial << "  total " << U::ValorComPonto(g.Total) << "  recolhimento "
    << Traco(Data(g.DataRecolhimento)) << "  quitação " << Traco(Data(g.DataQuitacao)) << "  processamento "
    << Traco(Data(g.DataProcessamento)) << "  " << (g.Processada() ? "processada" : "validada") << "\n";
}

// Writes the optional error and then the usage line to stderr, and always returns false. Callers
// write "return Uso(...), 2;" to drop that value and exit with 2.
bool Uso(TContextoCli& ctx, const QString& erro, const QString& uso) {
  if (!erro.isEmpty()) ctx.erros << erro << "\n";
  ctx.erros << "uso: vorn-cli " << uso << "\n";
  return false;
}

const QString usoGuias = QStringLiteral(
    "guias [--arquivo ID] [--tipo processadas|informativas|todas] [--ordem inscricao|nome] [--desc] [--pis PIS] "
    "[--json | --pdf ARQUIVO]");
const QString usoGuia = QStringLiteral("guia LINHA [--json | --pdf ARQUIVO]");

// Counts the worker guides of one typeable line by walking a cursor of its own, so the caller's
// guide cursor stays where it is. The result is 0 when the query fails or finds nothing.
int QuantidadeTrabalhadores(const QString& linha) {
  TGuiaTrabalhador t;
  t.LinhaDigitavel = linha;
  int n = 0;
  if (t.ConsultarTrabalhadoresGuia())
    for (t.Primeiro(); !t.Fim(); t.Proximo()) ++n;
  return n;
}

// Prints the guides of the selection, in that order, into the PDF. 0 done; 1 when the file could
// not be written or some page has no bar code (its key is not a valid typeable line).
int GravarGuias(TContextoCli& ctx, const TListaDadoEmpresa& selecao, const TOrdemGuiaEmpresa& ordem, const QString& pdf) {
  // A selection that cannot be loaded reports QE0087 and returns 1 before any file is written.
  TRelGuiaTotalizadora r;
  if (!r.Carregar(selecao, ordem)) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("QE0087"), {}) << "\n";
    return 1;
  }
  QString erro;
  if (!r.GravarPdf(pdf, &erro)) {
    ctx.erros << "Não foi possível gravar " << pdf << ": " << erro << "\n";
    return 1;
  }
  // Only the PDF path goes to stdout. The page count and the warnings go to stderr.
  ctx.saida << pdf << "\n";
  ctx.erros << r.QuantidadePaginas() << (r.QuantidadePaginas() == 1 ? " página\n" : " páginas\n");
  // Pages without a bar code are still in the written file. The command still exits 1 so that a
  // caller notices them.
  for (const QString& l : r.LinhasSemCodigo)
    ctx.erros << "Guia " << l << " impressa sem código de barras: a linha digitável não é válida.\n";
  return r.LinhasSemCodigo.isEmpty() ? 0 : 1;
}

TRegistroComando cmdGuias(QStringLiteral("guias"), usoGuias, true, [](TContextoCli& ctx) {
  QString arquivo, tipo, ordem, pis, pdf;
  bool desc = false;
  // Each option is bound to a local variable, and Ler fills those variables. Value options store
  // their text and --desc sets the flag.
  TOpcoesCli opcoes;
  opcoes.ComValor.insert(QStringLiteral("--arquivo"), &arquivo);
  opcoes.ComValor.insert(QStringLiteral("--tipo"), &tipo);
  opcoes.ComValor.insert(QStringLiteral("--ordem"), &ordem);
  opcoes.ComValor.insert(QStringLiteral("--pis"), &pis);
  opcoes.ComValor.insert(QStringLiteral("--pdf"), &pdf);
  opcoes.Chaves.insert(QStringLiteral("--desc"), &desc);
  QString erro;
  // The command takes no positional argument. A stray one is a usage error and exits 2.
  if (!opcoes.Ler(ctx.argumentos, erro) || !opcoes.Posicionais.isEmpty()) {
    Uso(ctx, erro, usoGuias);
    return 2;
  }
  TFiltroGuias filtro;
  filtro.Arquivo = arquivo.trimmed();
  filtro.PIS = pis.trimmed();
  // SomenteEnviadas is set only when --tipo is given. Without --tipo the filter keeps its own
  // defaults.
  if (!tipo.isEmpty()) {
    if (tipo == QLatin1String("processadas"))
      filtro.Tipo = TTipoGuias::Processadas;
    else if (tipo == QLatin1String("informativas"))
      filtro.Tipo = TTipoGuias::Informativas;
    else if (tipo == QLatin1String("todas"))
      filtro.Tipo = TTipoGuias::Todas;
    else
      return Uso(ctx, QStringLiteral("--tipo: processadas, informativas ou todas"), usoGuias), 2;
    // As the query screen does: without a file, validated guides count only once their file was sent.
    filtro.SomenteEnviadas = filtro.Arquivo.isEmpty();
  }
  // With no --ordem, the listing is sorted by company name. --desc reverses either order.
  if (ordem.isEmpty() || ordem == QLatin1String("nome"))
    filtro.Ordem.Coluna = TColunaGuiaEmpresa::RazaoSocial;
  else if (ordem == QLatin1String("inscricao"))
    filtro.Ordem.Coluna = TColunaGuiaEmpresa::Inscricao;
  else
    return Uso(ctx, QStringLiteral("--ordem: inscricao ou nome"), usoGuias), 2;
  filtro.Ordem.Sentido = desc ? TSentidoOrdem::Decrescente : TSentidoOrdem::Crescente;
  // The trimmed PIS must equal what SomenteDigitos keeps of it, and be at most 11 characters. For
  // example, "123.456" is refused because the dot is removed.
  if (!pis.isEmpty() && (U::SomenteDigitos(pis) != pis.trimmed() || pis.trimmed().size() > 11))
    return Uso(ctx, QStringLiteral("--pis: até 11 dígitos"), usoGuias), 2;
  // Checked before the database is queried, so a wrong combination never runs the query.
  if (!pdf.isEmpty() && ctx.json) return Uso(ctx, QStringLiteral("--json e --pdf não combinam"), usoGuias), 2;

  TGuiaEmpresa guia;
  const bool algum = guia.ConsultarEmpresas(filtro);
  // An error code from the query takes priority over the result and exits 1.
  if (!guia.CodigoMensagem.isEmpty()) {
    ctx.erros << Utilitarios.TextoMensagem(guia.CodigoMensagem, {}) << "\n";
    return 1;
  }
  // An empty result is an error (QE0092) only when a PIS was asked for. Otherwise it prints "0
  // guias" and exits 0.
  if (!algum && !filtro.PIS.isEmpty()) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("QE0092"), {}) << "\n";
    return 1;
  }
  // The PDF follows the listing's filter and order. Each entry also runs one count query for its
  // workers. An empty selection is still passed to GravarGuias.
  if (!pdf.isEmpty()) {
    TListaDadoEmpresa selecao;
    if (algum)
      for (guia.Primeiro(); !guia.Fim(); guia.Proximo())
        selecao.push_back({guia.LinhaDigitavel, guia.Total, QuantidadeTrabalhadores(guia.LinhaDigitavel)});
    return GravarGuias(ctx, selecao, filtro.Ordem, pdf);
  }
  QJsonArray lista;
  int quantidade = 0;
  if (algum) {
    for (guia.Primeiro(); !guia.Fim(); guia.Proximo()) {
      ++quantidade;
      if (ctx.json)
        lista.append(GuiaJson(guia));
      else
        GuiaTexto(ctx.saida, guia);
    }
  }
  // In text mode each line was already written inside the loop. In JSON mode the whole array is
  // written once, compact, on one line.
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << "\n";
  // The count goes to stderr in both modes, so stdout stays pure JSON or pure listing.
  ctx.erros << quantidade << (quantidade == 1 ? " guia\n" : " guias\n");
  return 0;
}, true);

TRegistroComando cmdGuia(QStringLiteral("guia"), usoGuia, true, [](TContextoCli& ctx) {
  QString pdf;
  TOpcoesCli opcoes;
  opcoes.ComValor.insert(QStringLiteral("--pdf"), &pdf);
  QString erro;
  // Requires exactly one positional argument, the typeable line. --pdf is rejected together with
  // --json.
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1 || (ctx.json && !pdf.isEmpty())) {
    Uso(ctx, erro, usoGuia);
    return 2;
  }
  TGuiaEmpresa guia;
  // The key is reduced with SomenteDigitos before the lookup. The not-found message shows this
  // reduced form.
  guia.LinhaDigitavel = U::SomenteDigitos(opcoes.Posicionais.first());
  if (!guia.ConsultarGuia()) {
    ctx.erros << "Guia " << guia.LinhaDigitavel << " não encontrada.\n";
    return 1;
  }
  if (!pdf.isEmpty())
    return GravarGuias(ctx, {{guia.LinhaDigitavel, guia.Total, QuantidadeTrabalhadores(guia.LinhaDigitavel)}},
                       TOrdemGuiaEmpresa{}, pdf);
  TGuiaTrabalhador trabalhadores;
  trabalhadores.LinhaDigitavel = guia.LinhaDigitavel;
  QJsonArray lista;
  // Text mode writes the company line first, followed by indented worker lines. JSON mode
  // assembles everything after the loop.
  if (!ctx.json) GuiaTexto(ctx.saida, guia);
  // The workers are sorted by name, with an empty filter.
  if (trabalhadores.ConsultarTrabalhadoresGuia({}, TOrdemGuiaTrabalhador{TColunaGuiaTrabalhador::Nome})) {
    for (trabalhadores.Primeiro(); !trabalhadores.Fim(); trabalhadores.Proximo()) {
      const TTrabalhador& t = trabalhadores.Trabalhador();
      const TVinculo& v = trabalhadores.Vinculo();
      if (ctx.json) {
        QJsonObject o;
        o.insert(QStringLiteral("pis"), t.PIS);
        o.insert(QStringLiteral("nome"), t.Nome);
        o.insert(QStringLiteral("admissao"), DataJson(v.DataAdmissao));
        o.insert(QStringLiteral("categoria"), static_cast<int>(v.Categoria));
        o.insert(QStringLiteral("movimentacao"), v.Movimentacao);
        o.insert(QStringLiteral("data_movimentacao"), DataJson(v.DataMovimentacao));
        o.insert(QStringLiteral("total"), Valor(trabalhadores.Total()));
        lista.append(o);
      } else {
        ctx.saida << "  PIS " << t.PIS << "  " << t.Nome << "  admissão " << Traco(Data(v.DataAdmissao))
                  << "  categoria " << static_cast<int>(v.Categoria) << "  total " << U::ValorComPonto(trabalhadores.Total()) << "\n";
      }
    }
  }
  // "trabalhadores" is an empty array when the worker query fails or returns no rows. The exit
  // code is 0 either way.
  if (ctx.json) {
    QJsonObject o = GuiaJson(guia);
    o.insert(QStringLiteral("trabalhadores"), lista);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  }
  return 0;
}, true);

} // namespace
