// vorn-cli importar-guias FILE [--json]: imports a processed-guide file headless. Phases and
// progress go to stderr. Prints the file identifier, whether a registered sent file was
// answered, the guides stored and the links moved to state 3; on failure the findings of kind 5
// (line, record, code, catalog text, content) and exit 1; a finding whose code is not in the
// catalog (0396) exits 2 with its text.
#include "cli.h"
#include "unArqGuia.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "cli_achados.h"
#include "cli_progresso.h"
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString uso = QStringLiteral("importar-guias ARQUIVO [--json]");

TRegistroComando cmd(QStringLiteral("importar-guias"), uso, true, [](TContextoCli& ctx) {
  if (ctx.argumentos.size() != 1 || ctx.argumentos.first().startsWith(QLatin1String("--"))) {
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  TArqRetornoGuia importador(ArquivoRetornoGuia);
  importador.NomeArquivo = QFileInfo(ctx.argumentos.first()).absoluteFilePath();
  TProgressoImportacaoCli progresso(ctx.erros);
  importador.Progresso = &progresso;
  bool ok = false;
  try {
    ok = importador.Importar();
  } catch (const EInconsistenciaNaoCadastrada&) {
    ctx.erros << "0396 - " << Utilitarios.TextoMensagem(QStringLiteral("0396"), {}) << "\n";
    return 2;
  }

  QJsonObject o;
  o.insert(QStringLiteral("arquivo"), importador.IdentificadorArquivo);
  o.insert(QStringLiteral("importado"), ok);
  o.insert(QStringLiteral("arquivo_enviado_respondido"), importador.ArquivoRegistrado);
  o.insert(QStringLiteral("guias_empresa"), importador.GuiasEmpresa);
  o.insert(QStringLiteral("guias_trabalhador"), importador.GuiasTrabalhador);
  o.insert(QStringLiteral("vinculos_processados"), static_cast<int>(importador.VinculosProcessados.size()));
  QJsonArray achados;
  if (!ok) {
    achados = AchadosArquivo(ArquivoRetornoGuia);
    o.insert(QStringLiteral("inconsistencias"), achados);
  }

  if (ctx.json) {
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "arquivo: " << (importador.IdentificadorArquivo.isEmpty() ? QStringLiteral("-") : importador.IdentificadorArquivo)
              << "\n";
    ctx.saida << "arquivo enviado respondido: " << (importador.ArquivoRegistrado ? "sim" : "não") << "\n";
    ctx.saida << "guias de empresa gravadas: " << importador.GuiasEmpresa << "\n";
    ctx.saida << "guias de trabalhador gravadas: " << importador.GuiasTrabalhador << "\n";
    ctx.saida << "vínculos processados (estado 3): " << importador.VinculosProcessados.size() << "\n";
    ImprimirAchados(ctx.saida, achados);
  }
  if (!ok) ctx.erros << "arquivo não importado\n";
  return ok ? 0 : 1;
});

} // namespace
