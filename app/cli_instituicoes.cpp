// vorn-cli atualizar-instituicoes [--url URL] [--json]: the menu's "Instituição Consig&natária "
// headless. Fetches the list from the address of "confServer.txt" (or URL, whose last
// component names the local file), keeps it in the programme folder and merges it into the
// table; prints the institutions added, renamed and unchanged, or the message text (0505,
// 0507, 0506) and exits 1.
#include "cli.h"
#include "cli_opcoes.h"
#include "unGlobais.h"
#include "unInstituicoes.h"
#include "unUtilitarios.h"
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString uso = QStringLiteral("atualizar-instituicoes [--url URL] [--json]");

TRegistroComando cmd(QStringLiteral("atualizar-instituicoes"), uso, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString url;
  opcoes.ComValor.insert(QStringLiteral("--url"), &url);
  QString erro;
  if (!opcoes.Ler(ctx.argumentos, erro) || !opcoes.Posicionais.isEmpty()) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  auto falhar = [&ctx](const QString& codigo, const QString& detalhe) {
    ctx.saida << codigo << " - " << Utilitarios.TextoMensagem(codigo, {}) << "\n";
    if (!detalhe.isEmpty()) ctx.erros << detalhe << "\n";
    return 1;
  };
  TAtualizacaoInstituicoes atualizacao;
  if (!url.isEmpty()) {
    atualizacao.Endereco = QUrl(url);
    const QString nome = UltimoComponente(atualizacao.Endereco.path());
    atualizacao.ArquivoLocal = nome.isEmpty() ? QString() : CaminhoPrograma(nome);
  } else if (!atualizacao.Configurar()) {
    return falhar(QStringLiteral("0507"), QStringLiteral("confServer.txt ausente ou incompleto"));
  }
  if (SemConexaoPara(atualizacao.Endereco)) return falhar(QStringLiteral("0505"), QString());
  QObject::connect(&atualizacao, &TAtualizacaoInstituicoes::Avancou, [&ctx](int progresso, const QString& status) {
    ctx.erros << progresso << "% " << status << "\n";
    ctx.erros.flush();
  });
  if (!atualizacao.Executar()) return falhar(atualizacao.CodigoMensagem, atualizacao.Detalhe);
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("incluidas"), atualizacao.Incluidas);
    o.insert(QStringLiteral("renomeadas"), atualizacao.Renomeadas);
    o.insert(QStringLiteral("inalteradas"), atualizacao.Inalteradas);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "incluídas: " << atualizacao.Incluidas << "\n";
    ctx.saida << "renomeadas: " << atualizacao.Renomeadas << "\n";
    ctx.saida << "inalteradas: " << atualizacao.Inalteradas << "\n";
    ctx.saida << "0078 - " << Utilitarios.TextoMensagem(QStringLiteral("0078"), {}) << "\n";
  }
  return 0;
});

} // namespace
