// vorn-cli importar-folha FILE [--json]: imports a payroll file ("VORN.RE") headless, never
// asking. Phases and "n/N" go to stderr. Prints the responsible party, the payment date, the
// companies and links added and updated, the complement rows stored and the links reopened
// (closed or processed links written back to state 0); a refused file prints its kind-1
// findings (line, record, code, catalog text, content) and exits 1; a finding whose code is not
// in the catalog (0396) exits 2 with its text.
#include "cli.h"
#include "unArqFolha.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "cli_achados.h"
#include "cli_progresso.h"
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString uso = QStringLiteral("importar-folha ARQUIVO [--json]");

QString Data(TDateTime d) { return d > DataNula ? TUtilitarios::DataTexto(d) : QString(); }

TRegistroComando cmd(QStringLiteral("importar-folha"), uso, true, [](TContextoCli& ctx) {
  if (ctx.argumentos.size() != 1 || ctx.argumentos.first().startsWith(QLatin1String("--"))) {
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  TArqFolha importador;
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
  o.insert(QStringLiteral("arquivo"), importador.NomeArquivo);
  o.insert(QStringLiteral("importado"), ok);
  o.insert(QStringLiteral("responsavel"), importador.Responsavel);
  o.insert(QStringLiteral("data_pagamento"), Data(importador.DataPagamento));
  o.insert(QStringLiteral("empresas"), QJsonObject{{QStringLiteral("incluidos"), importador.EmpresasIncluidas},
                                                   {QStringLiteral("alterados"), importador.EmpresasAlteradas}});
  o.insert(QStringLiteral("vinculos"), QJsonObject{{QStringLiteral("incluidos"), importador.VinculosIncluidos},
                                                   {QStringLiteral("alterados"), importador.VinculosAlterados}});
  o.insert(QStringLiteral("complementos"), importador.Complementos);
  QJsonArray reabertos;
  for (const TVinculoReaberto& v : importador.VinculosReabertos)
    reabertos.append(QJsonObject{{QStringLiteral("tipo_inscricao"), v.TipoInscricao},
                                 {QStringLiteral("inscricao"), QString::number(v.Inscricao)},
                                 {QStringLiteral("pis"), QString::number(v.PIS)},
                                 {QStringLiteral("categoria"), v.Categoria},
                                 {QStringLiteral("data_admissao"), Data(v.DataAdmissao)},
                                 {QStringLiteral("estado_anterior"), v.EstadoAnterior}});
  o.insert(QStringLiteral("vinculos_reabertos"), reabertos);
  QJsonArray achados;
  if (!ok) {
    achados = AchadosArquivo(ArquivoFolha);
    o.insert(QStringLiteral("inconsistencias"), achados);
  }

  if (ctx.json) {
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else if (ok) {
    ctx.saida << "responsável: " << importador.Responsavel << "\n";
    ctx.saida << "data de pagamento: " << Data(importador.DataPagamento) << "\n";
    ctx.saida << "empresas incluídas: " << importador.EmpresasIncluidas
              << ", alteradas: " << importador.EmpresasAlteradas << "\n";
    ctx.saida << "vínculos incluídos: " << importador.VinculosIncluidos
              << ", alterados: " << importador.VinculosAlterados << "\n";
    ctx.saida << "complementos gravados: " << importador.Complementos << "\n";
    for (const TVinculoReaberto& v : importador.VinculosReabertos)
      ctx.saida << "vínculo reaberto (estado " << v.EstadoAnterior << " -> 0): " << v.TipoInscricao << " "
                << v.Inscricao << " PIS " << v.PIS << " categoria " << v.Categoria << " admissão "
                << Data(v.DataAdmissao) << "\n";
  } else {
    ImprimirAchados(ctx.saida, achados);
  }
  if (!ok) ctx.erros << "arquivo não importado\n";
  return ok ? 0 : 1;
});

} // namespace
