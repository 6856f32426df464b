// vorn-cli arvore [--json]: the registration tree as built for the main window, one record per
// node in tree order. vorn-cli localizar empresa|trabalhador nome|cnpj|cei|pis TEXTO [--json]:
// the rows of the main window's search dialog.
#include "cli.h"
#include "cli_opcoes.h"
#include "unArvore.h"
#include "unLocalizarCadastro.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString usoArvore = QStringLiteral("arvore [--json]");
const QString usoLocalizar = QStringLiteral("localizar empresa|trabalhador nome|cnpj|cei|pis TEXTO [--json]");

// A date that is not positive means no date and gives an empty string rather than a formatted zero
// date.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }

TRegistroComando cmdArvore(QStringLiteral("arvore"), usoArvore, true, [](TContextoCli& ctx) {
  // Any argument left after the command name is a usage error with exit 2.
  if (!ctx.argumentos.isEmpty()) {
    ctx.erros << "uso: vorn-cli " << usoArvore << "\n";
    return 2;
  }
  // When the tree cannot be built, the command reports that no responsible party is registered and
  // exits 1 with nothing on stdout.
  if (!Arvore.MontarArvore()) {
    ctx.erros << "Não existe responsável cadastrado.\n";
    return 1;
  }
  const TArrArvore registros = Arvore.Registros();
  if (ctx.json) {
    QJsonArray lista;
    for (const TRecArvore& r : registros) {
      QJsonObject o;
      o.insert(QStringLiteral("nivel"), r.Nivel);
      o.insert(QStringLiteral("tipo_no"), r.TipoNo);
      o.insert(QStringLiteral("imagem"), r.Imagem);
      o.insert(QStringLiteral("texto"), r.Texto);
      o.insert(QStringLiteral("tipo_inscricao"), r.TipoInscricao);
      // Inscription and PIS are written as decimal text, so each digit survives whatever number
      // handling the JSON reader applies.
      o.insert(QStringLiteral("inscricao"), QString::number(r.Inscricao));
      o.insert(QStringLiteral("pis"), QString::number(r.PIS));
      o.insert(QStringLiteral("categoria"), r.Categoria);
      // A link without an admission date gets JSON null here, not an empty string.
      o.insert(QStringLiteral("admissao"), r.Admissao > 0 ? QJsonValue(Data(r.Admissao)) : QJsonValue());
      o.insert(QStringLiteral("estado"), r.EstadoMovimento);
      o.insert(QStringLiteral("situacao_conta"), r.SituacaoConta);
      o.insert(QStringLiteral("inconsistente"), r.VinculoInconsistente);
      lista.append(o);
    }
    ctx.saida << QJsonDocument(lista).toJson(QJsonDocument::Indented);
    return 0;
  }
  for (const TRecArvore& r : registros) {
    // Each level indents two spaces, so a node at level 3 starts after six spaces.
    ctx.saida << QString(r.Nivel * 2, QLatin1Char(' ')) << r.Texto << "  [" << r.TipoNo << " imagem " << r.Imagem
              << " estado " << r.EstadoMovimento;
    // Nodes at level 2 and deeper print worker fields (PIS, category, admission). Shallower nodes
    // print the inscription as type-number, for example "1-12345678000190".
    if (r.Nivel >= 2)
      ctx.saida << " pis " << r.PIS << " categoria " << r.Categoria << " admissao " << Data(r.Admissao);
    else
      ctx.saida << " inscricao " << r.TipoInscricao << "-" << r.Inscricao;
    // The account situation is printed only when it is zero or more, so a negative value
    // suppresses it.
    if (r.SituacaoConta >= 0) ctx.saida << " situacao " << r.SituacaoConta;
    if (r.VinculoInconsistente) ctx.saida << " inconsistente";
    ctx.saida << "]\n";
  }
  return 0;
});

TRegistroComando cmdLocalizar(QStringLiteral("localizar"), usoLocalizar, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  // Exactly three positionals are required: target, search key and the text to search for. An
  // option parse error is printed before the usage line.
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 3) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << usoLocalizar << "\n";
    return 2;
  }
  // Target and key are lowercased, so "EMPRESA CNPJ" is accepted. The search text itself is passed
  // on exactly as typed.
  const QString alvo = opcoes.Posicionais[0].toLower(), chaveTexto = opcoes.Posicionais[1].toLower();
  if (alvo != QLatin1String("empresa") && alvo != QLatin1String("trabalhador")) {
    ctx.erros << "uso: vorn-cli " << usoLocalizar << "\n";
    return 2;
  }
  static const QMap<QString, TChavePesquisa> chaves{{QStringLiteral("nome"), TChavePesquisa::Nome},
                                                    {QStringLiteral("cnpj"), TChavePesquisa::CNPJ},
                                                    {QStringLiteral("cei"), TChavePesquisa::CEI},
                                                    {QStringLiteral("pis"), TChavePesquisa::PIS}};
  if (!chaves.contains(chaveTexto)) {
    ctx.erros << "uso: vorn-cli " << usoLocalizar << "\n";
    return 2;
  }
  const TChavePesquisa chave = chaves.value(chaveTexto);
  // The kind of search comes from the target combined with the key. The same value also picks the
  // column titles below.
  const TProcurarPor procurar = ProcurarPorDaChave(
      alvo == QLatin1String("empresa") ? TProcurarPor::Empresa : TProcurarPor::Trabalhador, chave);
  std::vector<TLinhaBusca> linhas;
  // An empty return means the search ran. Otherwise the code is looked up in the catalog with the
  // "99" prefix and the command exits 1.
  const QString codigo = PesquisarCadastro(procurar, chave, opcoes.Posicionais[2], linhas);
  if (!codigo.isEmpty()) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("99") + codigo, {}) << "\n";
    return 1;
  }
  const QStringList titulos = TitulosBusca(procurar);
  if (ctx.json) {
    QJsonArray lista;
    for (const TLinhaBusca& l : linhas) {
      QJsonObject o;
      const TResultadoBusca& r = l.Resultado;
      // The columns are read by position: for companies 0 is the name and 1 the inscription, for
      // workers 0 is the name, 1 the PIS and 2 the admission. value() yields an empty string for a
      // missing column.
      if (procurar == TProcurarPor::Empresa) {
        o.insert(QStringLiteral("razao_social"), l.Colunas.value(0));
        o.insert(QStringLiteral("inscricao"), l.Colunas.value(1));
      } else {
        o.insert(QStringLiteral("nome"), l.Colunas.value(0));
        o.insert(QStringLiteral("pis"), l.Colunas.value(1));
        o.insert(QStringLiteral("admissao"), l.Colunas.value(2));
        o.insert(QStringLiteral("categoria"), r.Categoria);
      }
      o.insert(QStringLiteral("tipo_inscricao"), r.TipoInscricao);
      o.insert(QStringLiteral("numero_inscricao"), QString::number(r.Inscricao));
      lista.append(o);
    }
    ctx.saida << QJsonDocument(lista).toJson(QJsonDocument::Indented);
    return 0;
  }
  // The text output is a tab-separated header of the search titles followed by one row per result.
  ctx.saida << titulos.join(QLatin1Char('\t')) << "\n";
  for (const TLinhaBusca& l : linhas) ctx.saida << l.Colunas.join(QLatin1Char('\t')) << "\n";
  return 0;
});

} // namespace
