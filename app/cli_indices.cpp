// vorn-cli importar-indices FILE.zip [--json]: loads an index-table package headless (the
// menu's "&Índices do FGTS"). Prints the new edital, the payment-date window it serves, the
// rows per table and the links whose complement deposits were recomputed; a refused package
// prints the TI0192 text (the cause on stderr) and exits 1.
#include "cli.h"
#include "cli_opcoes.h"
#include "unGlobais.h"
#include "unIndices.h"
#include "unUtilitarios.h"
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString uso = QStringLiteral("importar-indices ARQUIVO.zip [--json]");

TRegistroComando cmd(QStringLiteral("importar-indices"), uso, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  // The command takes exactly one positional argument, the package path.
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  const QString arquivo = opcoes.Posicionais.first();
  // The name is checked before the file exists. A wrong name exits 2 (usage), a missing file exits
  // 1.
  if (!TPacoteIndices::NomeValido(arquivo)) {
    ctx.erros << "O pacote de índices chama-se IndicesVORN.zip ou IND_VORN.ZIP: " << arquivo << "\n";
    return 2;
  }
  if (!QFileInfo(arquivo).isFile()) {
    ctx.erros << "Arquivo não encontrado: " << arquivo << "\n";
    return 1;
  }
  TImportacaoIndices importacao;
  // decimo is the last tenth printed. It starts at -1 so that the first advance always prints.
  int maximo = 0, feitos = 0, decimo = -1;
  importacao.DefinirMaximo = [&](int n) {
    maximo = n;
    ctx.erros << "Aguarde. Importando Índices do FGTS... (" << n << " linhas)\n";
    ctx.erros.flush();
  };
  importacao.Avancar = [&] {
    ++feitos;
    // Prints only when the tenth changes. With maximo 250, feitos 1 gives 0, which differs from
    // -1, so it prints. Feitos 24 still gives 0, so it does not. Feitos 25 gives 1 and prints.
    // Without a maximum it prints nothing.
    if (maximo > 0 && 10 * feitos / maximo != decimo) {
      decimo = 10 * feitos / maximo;
      ctx.erros << "  " << feitos << "/" << maximo << "\n";
      ctx.erros.flush();
    }
  };
  const bool ok = importacao.Importar(QFileInfo(arquivo).absoluteFilePath());
  // Globals are reloaded after a failed import as well as a successful one.
  RecarregarAposIndices();
  if (!ok) {
    // The import's code gets the "TI" prefix to select the catalog text. The text goes to stdout
    // and the detail to stderr.
    const QString codigo = QStringLiteral("TI") + importacao.CodigoMensagem;
    ctx.saida << Utilitarios.TextoMensagem(codigo, {}) << "\n";
    if (!importacao.Detalhe.isEmpty()) ctx.erros << importacao.Detalhe << "\n";
    return 1;
  }
  QJsonObject linhas;
  for (auto it = importacao.Linhas.cbegin(); it != importacao.Linhas.cend(); ++it)
    linhas.insert(it.key(), static_cast<qint64>(it.value()));
  // The edital is read from the global DataEdital after the reload.
  const QString edital = Datas::Formatar(QStringLiteral("dd/mm/yyyy"), DataEdital);
  const QString vigencia = TUtilitarios::TextoVigenciaIndices(true);
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("edital"), edital);
    o.insert(QStringLiteral("vigencia"), vigencia);
    o.insert(QStringLiteral("linhas"), linhas);
    o.insert(QStringLiteral("vinculos_recalculados"), importacao.VinculosRecalculados);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "edital: " << edital << "\n";
    ctx.saida << "vigência: " << vigencia << "\n";
    for (auto it = importacao.Linhas.cbegin(); it != importacao.Linhas.cend(); ++it)
      ctx.saida << it.key() << ": " << it.value() << " linhas\n";
    ctx.saida << "vínculos recalculados: " << importacao.VinculosRecalculados << "\n";
    // The closing catalog message appears only in text mode. JSON holds just the data.
    ctx.saida << Utilitarios.TextoMensagem(QStringLiteral("TI0074"), {}) << "\n";
  }
  return 0;
});

} // namespace
