// vorn-cli excluir-guias LINHA... [--json]: deletes the company guides of the typeable lines with
// their worker guides, and returns to state 2 every state-3 link of their companies left
// without a processed and settled guide, in one transaction. The command is the confirmation.
// Prints the deleted guides and the keys of the links back in state 2; a line not stored
// refuses the whole command (exit 1, nothing deleted).
#include "cli.h"
#include "cli_opcoes.h"
#include "unExclusaoGuias.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using U = TUtilitarios;

QJsonObject ChaveJson(const TChaveVinculo& c) {
  QJsonObject o;
  o.insert(QStringLiteral("tipo_inscricao"), c.TipoInscricao);
  o.insert(QStringLiteral("inscricao"), QString::number(c.Inscricao).rightJustified(14, QLatin1Char('0')));
  o.insert(QStringLiteral("pis"), QString::number(c.PIS).rightJustified(11, QLatin1Char('0')));
  o.insert(QStringLiteral("categoria"), c.Categoria);
  o.insert(QStringLiteral("admissao"), Datas::Formatar(QStringLiteral("dd/mm/yyyy"), c.DataAdmissao));
  return o;
}

const QString uso = QStringLiteral("excluir-guias LINHA... [--json]");

TRegistroComando cmd(QStringLiteral("excluir-guias"), uso, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.isEmpty()) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  QStringList linhas;
  for (const QString& a : opcoes.Posicionais) linhas << U::SomenteDigitos(a);
  TExclusaoGuias exclusao;
  if (!exclusao.Excluir(linhas)) {
    if (!exclusao.LinhaAusente.isEmpty()) ctx.erros << "Guia " << exclusao.LinhaAusente << ": ";
    ctx.erros << Utilitarios.TextoMensagem(exclusao.CodigoMensagem, {}) << "\n";
    ctx.erros << "Nenhuma guia excluída.\n";
    return 1;
  }
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("excluidas"), QJsonArray::fromStringList(exclusao.GuiasExcluidas));
    QJsonArray vinculos;
    for (const TChaveVinculo& c : exclusao.VinculosDevolvidos) vinculos.append(ChaveJson(c));
    o.insert(QStringLiteral("vinculos_estado_2"), vinculos);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    for (const QString& l : exclusao.GuiasExcluidas) ctx.saida << "excluída " << l << "\n";
    for (const TChaveVinculo& c : exclusao.VinculosDevolvidos)
      ctx.saida << "estado 2  " << c.TipoInscricao << " " << QString::number(c.Inscricao).rightJustified(14, QLatin1Char('0'))
                << "  PIS " << QString::number(c.PIS).rightJustified(11, QLatin1Char('0')) << "  categoria " << c.Categoria
                << "  admissão " << Datas::Formatar(QStringLiteral("dd/mm/yyyy"), c.DataAdmissao) << "\n";
  }
  ctx.erros << exclusao.GuiasExcluidas.size() << (exclusao.GuiasExcluidas.size() == 1 ? " guia excluída\n" : " guias excluídas\n");
  return 0;
});

} // namespace
