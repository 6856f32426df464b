// vorn-cli guias [--arquivo ID] [--json]: the company guides (of one sent file), by name:
// typeable line, company, total (NULL as 0.00), payment, settlement and processing dates, and
// whether the guide is processed.
// vorn-cli guia LINHA [--json]: one company guide with its worker guides and each worker's
// total (the twenty computed amounts, NULL as 0).
#include "cli.h"
#include "cli_opcoes.h"
#include "unDatas.h"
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

QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }
QJsonValue DataJson(TDateTime d) { return d > 0 ? QJsonValue(Data(d)) : QJsonValue(); }
QJsonValue Valor(double v) { return U::ValorComPonto(v).toDouble(); }
QString Traco(const QString& t) { return t.isEmpty() ? QStringLiteral("-") : t; }

QJsonObject GuiaJson(TGuiaEmpresa& g) {
  QJsonObject o;
  o.insert(QStringLiteral("linha_digitavel"), g.LinhaDigitavel);
  o.insert(QStringLiteral("arquivo"), g.IdentificadorArquivo);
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

void GuiaTexto(QTextStream& s, TGuiaEmpresa& g) {
  s << g.LinhaDigitavel << "  " << static_cast<int>(g.Empresa().TipoInscricao) << " " << g.Empresa().Inscricao << "  "
    << g.Empresa().RazaoSocial << "  total " << U::ValorComPonto(g.Total) << "  recolhimento "
    << Traco(Data(g.DataRecolhimento)) << "  quitação " << Traco(Data(g.DataQuitacao)) << "  processamento "
    << Traco(Data(g.DataProcessamento)) << "  " << (g.Processada() ? "processada" : "validada") << "\n";
}

bool Uso(TContextoCli& ctx, const QString& erro, const QString& uso) {
  if (!erro.isEmpty()) ctx.erros << erro << "\n";
  ctx.erros << "uso: vorn-cli " << uso << "\n";
  return false;
}

const QString usoGuias = QStringLiteral("guias [--arquivo ID] [--json]");
const QString usoGuia = QStringLiteral("guia LINHA [--json]");

TRegistroComando cmdGuias(QStringLiteral("guias"), usoGuias, true, [](TContextoCli& ctx) {
  QString arquivo;
  TOpcoesCli opcoes;
  opcoes.ComValor.insert(QStringLiteral("--arquivo"), &arquivo);
  QString erro;
  if (!opcoes.Ler(ctx.argumentos, erro) || !opcoes.Posicionais.isEmpty()) {
    Uso(ctx, erro, usoGuias);
    return 2;
  }
  TGuiaEmpresa guia;
  bool algum = false;
  if (arquivo.trimmed().isEmpty()) {
    algum = guia.ListarGuias();
  } else {
    guia.IdentificadorArquivo = arquivo.trimmed();
    algum = guia.ConsultarPorArquivo();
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
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << "\n";
  ctx.erros << quantidade << (quantidade == 1 ? " guia\n" : " guias\n");
  return 0;
});

TRegistroComando cmdGuia(QStringLiteral("guia"), usoGuia, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1) {
    Uso(ctx, erro, usoGuia);
    return 2;
  }
  TGuiaEmpresa guia;
  guia.LinhaDigitavel = U::SomenteDigitos(opcoes.Posicionais.first());
  if (!guia.ConsultarGuia()) {
    ctx.erros << "Guia " << guia.LinhaDigitavel << " não encontrada.\n";
    return 1;
  }
  TGuiaTrabalhador trabalhadores;
  trabalhadores.LinhaDigitavel = guia.LinhaDigitavel;
  QJsonArray lista;
  if (!ctx.json) GuiaTexto(ctx.saida, guia);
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
  if (ctx.json) {
    QJsonObject o = GuiaJson(guia);
    o.insert(QStringLiteral("trabalhadores"), lista);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  }
  return 0;
});

} // namespace
