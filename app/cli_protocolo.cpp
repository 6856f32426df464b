// vorn-cli protocolos [--tipo 3,6,7,9] [--json]: the registered files of the given kinds (by
// default the kinds of the sent-files screen), in the order of the kind's description.
// vorn-cli protocolo ID [--json]: one registered file with its companies and their workers.
#include "cli.h"
#include "cli_opcoes.h"
#include "unDatas.h"
#include "unProtocolo.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

using U = TUtilitarios;

// Returns an empty string for a date that is zero or below, which stands for no date stored, so
// callers can turn it into "-" or JSON null.
QString Data(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }
// Prints only the day when the value has no time part, i.e. it equals its own SomenteData; a
// generation stamped exactly at midnight therefore shows as "dd/mm/yyyy", and any other time also
// gets its time part.
QString DataHora(TDateTime d) {
  if (!(d > 0)) return QString();
  return Datas::Formatar(d == Datas::SomenteData(d) ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss"), d);
}
// An empty date text becomes JSON null rather than "", so consumers can tell a missing date from a
// real one.
QJsonValue DataJson(const QString& texto) { return texto.isEmpty() ? QJsonValue() : QJsonValue(texto); }
// Goes through the ValorComPonto text and back to a number, so the JSON amount carries the same
// digits as the text output, which prints ValorComPonto directly.
QJsonValue Valor(double v) { return U::ValorComPonto(v).toDouble(); }
// Empty fields print as "-" so every labelled column in the text line still has a visible value.
QString Traco(const QString& t) { return t.isEmpty() ? QStringLiteral("-") : t; }

// The usage texts are shared by the command registration and by the error message printed on a bad
// call.
const QString usoProtocolos = QStringLiteral("protocolos [--tipo 3,6,7,9] [--json]");
const QString usoProtocolo = QStringLiteral("protocolo ID [--json]");

TRegistroComando cmdProtocolos(QStringLiteral("protocolos"), usoProtocolos, true, [](TContextoCli& ctx) {
  // Default kinds; a given --tipo replaces this whole list rather than adding to it.
  QString tipos = QStringLiteral("3,6,7,9");
  TOpcoesCli opcoes;
  opcoes.ComValor.insert(QStringLiteral("--tipo"), &tipos);
  QString erro;
  // Positional arguments are refused. When only that check fails, erro stays empty and just the
  // usage line is printed; usage errors exit 2.
  if (!opcoes.Ler(ctx.argumentos, erro) || !opcoes.Posicionais.isEmpty()) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << usoProtocolos << "\n";
    return 2;
  }
  QList<int> lista;
  // Empty pieces are skipped and each piece is trimmed, so "3, 6,,9" gives [3, 6, 9], while "3,x"
  // stops with exit 2 before any query.
  for (const QString& t : tipos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    if (!ok) {
      ctx.erros << "tipo inválido: " << t << "\n";
      return 2;
    }
    lista << n;
  }

  TProtocolo protocolo;
  QJsonArray arquivos;
  int quantidade = 0;
  // If the listing fails, nothing is printed per file, but the command still exits 0, reports 0
  // files and, with --json, prints "[]".
  if (protocolo.ListarPorTipo(lista)) {
    for (protocolo.Primeiro(); !protocolo.Fim(); protocolo.Proximo()) {
      ++quantidade;
      // In JSON mode each file becomes an object in one array printed after the loop; continue
      // skips the text line.
      if (ctx.json) {
        QJsonObject o;
        o.insert(QStringLiteral("identificador"), protocolo.Identificador);
        o.insert(QStringLiteral("tipo"), protocolo.TipoArquivo);
        o.insert(QStringLiteral("descricao"), protocolo.DescricaoTipo);
        o.insert(QStringLiteral("geracao"), DataJson(DataHora(protocolo.DataGeracao)));
        o.insert(QStringLiteral("envio"), DataJson(DataHora(protocolo.DataEnvio)));
        o.insert(QStringLiteral("arquivo"), protocolo.NomeArquivo);
        o.insert(QStringLiteral("protocolo"), protocolo.Protocolo);
        o.insert(QStringLiteral("valido"), protocolo.ArquivoValido);
        arquivos.append(o);
        continue;
      }
      ctx.saida << protocolo.Identificador << "  " << protocolo.TipoArquivo << " " << protocolo.DescricaoTipo
                << "  gerado " << Traco(DataHora(protocolo.DataGeracao)) << "  enviado "
                << Traco(DataHora(protocolo.DataEnvio)) << "  protocolo " << Traco(protocolo.Protocolo) << "  válido "
                << Traco(protocolo.ArquivoValido) << "  " << Traco(protocolo.NomeArquivo) << "\n";
    }
  }
  // The array is printed even when empty, so JSON output is always one valid line.
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(arquivos).toJson(QJsonDocument::Compact)) << "\n";
  // The count goes to stderr so stdout holds only the listing or the JSON.
  ctx.erros << quantidade << (quantidade == 1 ? " arquivo registrado\n" : " arquivos registrados\n");
  return 0;
});

TRegistroComando cmdProtocolo(QStringLiteral("protocolo"), usoProtocolo, true, [](TContextoCli& ctx) {
  TOpcoesCli opcoes;
  QString erro;
  // Exactly one positional argument, the file identifier, is required; anything else is a usage
  // error with exit 2.
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << usoProtocolo << "\n";
    return 2;
  }
  TProtocolo protocolo;
  protocolo.Identificador = opcoes.Posicionais.first().trimmed();
  // An unknown identifier exits 1, separate from the usage exit 2, and prints nothing on stdout.
  if (!protocolo.ConsultarArquivo()) {
    ctx.erros << "Arquivo " << protocolo.Identificador << " não registrado.\n";
    return 1;
  }
  auto empresas = protocolo.ConsultarEmpresasEnvio(protocolo.Identificador);
  QJsonArray listaEmpresas;
  // The text header is written before the companies, whereas the JSON object is only assembled at
  // the end because it nests companies and workers.
  if (!ctx.json)
    ctx.saida << protocolo.Identificador << "  " << protocolo.TipoArquivo << " " << protocolo.DescricaoTipo
              << "  gerado " << Traco(DataHora(protocolo.DataGeracao)) << "  protocolo " << Traco(protocolo.Protocolo)
              << "\n";
  // IsEmpty is checked along with Eof so a result set with no rows ends the loop at once.
  for (empresas->First(); !empresas->IsEmpty() && !empresas->Eof(); empresas->Next()) {
    // The inscription kind stays text for the text line; the JSON converts it to a number further
    // down.
    const QString tipo = empresas->FieldByName(QStringLiteral("NU_TIPO_INSCRICAO_ENVIO")).AsString();
    const QString inscricao = empresas->FieldByName(QStringLiteral("NU_INSCRICAO_ENVIO")).AsString();
    const QString nome = empresas->FieldByName(QStringLiteral("NO_RAZAO_SOCIAL")).AsString().trimmed();
    const QString linha = empresas->FieldByName(QStringLiteral("CO_BARRAS_ENVIO_EMPRESA")).AsString().trimmed();
    const QString recolhimento = Data(empresas->FieldByName(QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA")).AsDateTime());
    const QString processamento = Data(empresas->FieldByName(QStringLiteral("DT_PROCESSAMENTO")).AsDateTime());
    const double total = empresas->FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).AsFloat();
    // Workers are queried once per company, by the file identifier and that company's inscription.
    auto trabalhadores = protocolo.ConsultarTrabalhadoresEnvio(protocolo.Identificador, inscricao);
    QJsonArray listaTrabalhadores;
    if (!ctx.json)
      ctx.saida << "  empresa " << tipo << " " << inscricao << "  " << nome << "  linha " << Traco(linha)
                << "  recolhimento " << Traco(recolhimento) << "  processamento " << Traco(processamento)
                << "  total " << U::ValorComPonto(total) << "\n";
    for (trabalhadores->First(); !trabalhadores->IsEmpty() && !trabalhadores->Eof(); trabalhadores->Next()) {
      // The PIS is read as an integer and left-padded to 11 digits, so 12345 prints as
      // "00000012345".
      const QString pis = QString::number(trabalhadores->FieldByName(QStringLiteral("NU_PIS_ENVIO")).AsInt64())
                              .rightJustified(11, QLatin1Char('0'));
      const QString admissao = Data(trabalhadores->FieldByName(QStringLiteral("DT_ADMISSAO_ENVIO")).AsDateTime());
      const QString nomeTrabalhador = trabalhadores->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed();
      const double valor = trabalhadores->FieldByName(QStringLiteral("VR_TOTAL_RECOLHIDO")).AsFloat();
      if (ctx.json) {
        QJsonObject t;
        t.insert(QStringLiteral("pis"), pis);
        t.insert(QStringLiteral("admissao"), DataJson(admissao));
        t.insert(QStringLiteral("nome"), nomeTrabalhador);
        t.insert(QStringLiteral("total"), Valor(valor));
        listaTrabalhadores.append(t);
      } else {
        ctx.saida << "    PIS " << pis << "  admissão " << Traco(admissao) << "  " << nomeTrabalhador << "  total "
                  << U::ValorComPonto(valor) << "\n";
      }
    }
    // The company object is built after its worker loop so that its trabalhadores array is already
    // complete.
    if (ctx.json) {
      QJsonObject e;
      e.insert(QStringLiteral("tipo_inscricao"), tipo.toInt());
      e.insert(QStringLiteral("inscricao"), inscricao);
      e.insert(QStringLiteral("razao_social"), nome);
      e.insert(QStringLiteral("linha_digitavel"), linha);
      e.insert(QStringLiteral("recolhimento"), DataJson(recolhimento));
      e.insert(QStringLiteral("processamento"), DataJson(processamento));
      e.insert(QStringLiteral("total"), Valor(total));
      e.insert(QStringLiteral("trabalhadores"), listaTrabalhadores);
      listaEmpresas.append(e);
    }
  }
  // A single compact object carries the file fields and all nested companies.
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("identificador"), protocolo.Identificador);
    o.insert(QStringLiteral("tipo"), protocolo.TipoArquivo);
    o.insert(QStringLiteral("descricao"), protocolo.DescricaoTipo);
    o.insert(QStringLiteral("geracao"), DataJson(DataHora(protocolo.DataGeracao)));
    o.insert(QStringLiteral("envio"), DataJson(DataHora(protocolo.DataEnvio)));
    o.insert(QStringLiteral("arquivo"), protocolo.NomeArquivo);
    o.insert(QStringLiteral("protocolo"), protocolo.Protocolo);
    o.insert(QStringLiteral("valido"), protocolo.ArquivoValido);
    o.insert(QStringLiteral("empresas"), listaEmpresas);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  }
  return 0;
});

} // namespace
