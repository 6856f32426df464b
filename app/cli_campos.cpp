// vorn-cli campos FILE [--linha N] [--json]: a collection file or a processed-guide file field
// by field, from the layout tables: line, record type, field, positions and raw text. Lines
// that are not 500 characters, unknown record types and sequence numbers out of step are
// flagged. Exit 0 only when every line shown is clean, 1 otherwise, 2 for a usage error.
#include "cli.h"
#include "unArqGuia.h"
#include "unLayoutRescisorio.h"
#include "unWin1252.h"
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString usoCampos = QStringLiteral("campos ARQUIVO [--linha N] [--json]");

// A processed-guide file: the bank filled in the validation date of record 00.
bool ArquivoProcessado(const QStringList& linhas) {
  if (linhas.isEmpty() || !linhas.first().startsWith(QLatin1String("00"))) return false;
  const QString data =
      LayoutRescisorio::Layout(QStringLiteral("00"))->Exigir(QStringLiteral("DataValidacao")).Extrair(linhas.first());
  return !data.trimmed().isEmpty() && data != QString(data.size(), QLatin1Char('0'));
}

// The line read with the processed-guide tables, where they differ from the collection file's.
void ComoGuiaProcessada(LayoutRescisorio::TLinhaLida& l, const QString& linha) {
  const TLayoutRegistro* guia = l.Layout ? LayoutGuia::Layout(l.Tipo) : nullptr;
  if (!guia) return;
  l.Layout = guia;
  l.Campos.clear();
  for (const TCampoLayout& c : guia->Campos) l.Campos.push_back({&c, c.Extrair(linha)});
}

int ErroUso(TContextoCli& ctx, const QString& motivo = QString()) {
  if (!motivo.isEmpty()) ctx.erros << motivo << "\n";
  ctx.erros << "uso: vorn-cli " << usoCampos << "\n";
  return 2;
}

QJsonObject LinhaJson(const LayoutRescisorio::TLinhaLida& l) {
  QJsonObject o;
  o.insert(QStringLiteral("linha"), l.Numero);
  o.insert(QStringLiteral("registro"), l.Tipo);
  o.insert(QStringLiteral("descricao"), l.Layout ? l.Layout->Descricao : QString());
  QJsonArray campos;
  for (const auto& c : l.Campos) {
    QJsonObject f;
    f.insert(QStringLiteral("campo"), c.Campo->Nome);
    f.insert(QStringLiteral("inicio"), c.Campo->Inicio);
    f.insert(QStringLiteral("fim"), c.Campo->Fim());
    f.insert(QStringLiteral("formato"), NomeFormato(c.Campo->Formato));
    f.insert(QStringLiteral("texto"), c.Texto);
    campos.append(f);
  }
  o.insert(QStringLiteral("campos"), campos);
  o.insert(QStringLiteral("problemas"), QJsonArray::fromStringList(l.Achados));
  return o;
}

void LinhaTexto(QTextStream& s, const LayoutRescisorio::TLinhaLida& l) {
  s << "linha " << l.Numero << "  registro " << l.Tipo;
  if (l.Layout) s << "  " << l.Layout->Descricao;
  s << "\n";
  for (const QString& a : l.Achados) s << "  ** " << a << "\n";
  for (const auto& c : l.Campos) {
    const QString posicoes = c.Campo->Tamanho == 1 ? QString::number(c.Campo->Inicio)
                                                   : QStringLiteral("%1-%2").arg(c.Campo->Inicio).arg(c.Campo->Fim());
    s << "  " << c.Campo->Nome.leftJustified(26) << " " << posicoes.leftJustified(8) << " [" << c.Texto << "]\n";
  }
}

TRegistroComando cmdCampos(QStringLiteral("campos"), usoCampos, false, [](TContextoCli& ctx) {
  QStringList args = ctx.argumentos;
  int somente = 0;
  const int p = static_cast<int>(args.indexOf(QStringLiteral("--linha")));
  if (p >= 0) {
    bool ok = false;
    somente = p + 1 < args.size() ? args[p + 1].toInt(&ok) : 0;
    if (!ok || somente < 1) return ErroUso(ctx, QStringLiteral("--linha pede um número de linha a partir de 1"));
    args.remove(p, 2);
  }
  if (args.size() != 1) return ErroUso(ctx);
  QFile arquivo(args[0]);
  if (!arquivo.open(QIODevice::ReadOnly)) {
    ctx.erros << "Não foi possível abrir o arquivo " << args[0] << ": " << arquivo.errorString() << "\n";
    return 1;
  }
  const QStringList linhas = Win1252::LerLinhas(arquivo.readAll());
  if (somente > linhas.size()) {
    ctx.erros << "O arquivo tem " << linhas.size() << " linhas.\n";
    return 1;
  }
  const bool processado = ArquivoProcessado(linhas);
  QJsonArray lista;
  int comProblema = 0;
  int mostradas = 0;
  for (int i = 0; i < linhas.size(); ++i) {
    if (somente > 0 && i + 1 != somente) continue;
    LayoutRescisorio::TLinhaLida l = LayoutRescisorio::LerLinha(linhas[i], i + 1);
    if (processado) ComoGuiaProcessada(l, linhas[i]);
    ++mostradas;
    if (!l.Achados.isEmpty()) ++comProblema;
    if (ctx.json) lista.append(LinhaJson(l));
    else LinhaTexto(ctx.saida, l);
  }
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << "\n";
  ctx.erros << mostradas << (mostradas == 1 ? " linha, " : " linhas, ") << comProblema << " com problemas\n";
  return comProblema == 0 ? 0 : 1;
});

} // namespace
