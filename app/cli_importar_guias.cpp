// vorn-cli importar-guias FILE [--json]: imports a processed-guide file headless. Phases and
// progress go to stderr. Prints the file identifier, whether a registered sent file was
// answered, the guides stored and the links moved to state 3; on failure the findings of kind 5
// (line, record, code, catalog text, content) and exit 1; a finding whose code is not in the
// catalog (0396) exits 2 with its text.
#include "cli.h"
#include "unArqGuia.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unUtilitarios.h"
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
    TInconsistencia inc;
    inc.FiltroArquivo = QString::number(ArquivoRetornoGuia);
    inc.ConsultarInconsistencias();
    if (inc.QuantidadeRegistros() > 0)
      for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
        QJsonObject a;
        a.insert(QStringLiteral("linha"), inc.LinhaErro);
        a.insert(QStringLiteral("registro"), inc.Registro);
        a.insert(QStringLiteral("codigo"), QString::number(inc.NumeroMensagem).rightJustified(4, QLatin1Char('0')));
        a.insert(QStringLiteral("texto"), inc.DescricaoMensagem);
        a.insert(QStringLiteral("conteudo"), inc.ConteudoCampo.trimmed());
        achados.append(a);
      }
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
    for (const QJsonValue& v : achados) {
      const QJsonObject a = v.toObject();
      ctx.saida << "linha " << a.value(QStringLiteral("linha")).toInt() << "  registro "
                << a.value(QStringLiteral("registro")).toString() << "  " << a.value(QStringLiteral("codigo")).toString()
                << " - " << a.value(QStringLiteral("texto")).toString() << "  ["
                << a.value(QStringLiteral("conteudo")).toString() << "]\n";
    }
  }
  if (!ok) ctx.erros << "arquivo não importado\n";
  return ok ? 0 : 1;
});

} // namespace
