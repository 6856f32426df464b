// vorn-cli validar-cadastro [--json]: the registration check that a restore runs. Clears the
// findings of kind 3, checks every link with recording on (flags and movement states are
// written), and lists the links that failed: one line each, or a JSON array of objects with the
// link key, "codigo" and "texto". Exit 0 when every link passes, 1 otherwise.
#include "cli.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString DataTexto(TDateTime d) { return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d); }

const QString uso = QStringLiteral("validar-cadastro [--json]");

TRegistroComando cmdValidarCadastro(QStringLiteral("validar-cadastro"), uso, true, [](TContextoCli& ctx) {
  if (!ctx.argumentos.isEmpty()) {
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  QJsonArray lista;
  int vinculos = 0;
  int falhas = 0;
  ValidarCadastroGeral([&](const TVinculo& v, const QString& codigo) {
    ++vinculos;
    if (codigo.isEmpty()) return;
    ++falhas;
    const QString texto = Utilitarios.TextoMensagem(codigo, {});
    if (ctx.json) {
      QJsonObject o;
      o.insert(QStringLiteral("tipo_inscricao"), static_cast<int>(v.TipoInscricao));
      o.insert(QStringLiteral("inscricao"), v.Inscricao);
      o.insert(QStringLiteral("pis"), v.PIS);
      o.insert(QStringLiteral("categoria"), static_cast<int>(v.Categoria));
      o.insert(QStringLiteral("admissao"), DataTexto(v.DataAdmissao));
      o.insert(QStringLiteral("codigo"), codigo);
      o.insert(QStringLiteral("texto"), texto);
      lista.append(o);
      return;
    }
    ctx.saida << static_cast<int>(v.TipoInscricao) << " " << v.Inscricao << "  PIS " << v.PIS << "  categoria "
              << static_cast<int>(v.Categoria) << "  admissão " << DataTexto(v.DataAdmissao) << "  " << codigo
              << " - " << texto << "\n";
  });
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << "\n";
  ctx.erros << vinculos << (vinculos == 1 ? " vínculo verificado, " : " vínculos verificados, ") << falhas
            << (falhas == 1 ? " com inconsistência\n" : " com inconsistências\n");
  return falhas == 0 ? 0 : 1;
});

} // namespace
