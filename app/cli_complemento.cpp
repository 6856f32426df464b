// vorn-cli deposito-complemento CATEGORIA OPCAO COMPETENCIA REMUNERACAO [--json]: the deposit
// owed for one month of a balance complement, with the deposit rates and index tables of the
// programme folder's database, without storing anything. Dates dd/mm/yyyy, competence mm/yyyy,
// amount with a decimal comma.
#include "cli.h"
#include "unComplementoSaldo.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace {

using U = TUtilitarios;

// Formats a date as day/month/year with no check for an empty date. The caller checks DataEdital
// first.
QString DataTexto(TDateTime d) { return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d); }

// An amount as a number with two decimals (the value the database would receive).
QJsonValue Valor(double v) { return U::ValorComPonto(v).toDouble(); }

const QString uso = QStringLiteral("deposito-complemento CATEGORIA OPCAO COMPETENCIA REMUNERACAO [--json]");

// Every parse below tests for exactly four arguments first, so a wrong count never indexes past
// the list and simply fails validation.
TRegistroComando cmdDeposito(QStringLiteral("deposito-complemento"), uso, true, [](TContextoCli& ctx) {
  const QStringList& a = ctx.argumentos;
  bool categoriaOk = false;
  const int categoria = a.size() == 4 ? a[0].toInt(&categoriaOk) : 0;
  // The option date must be a real calendar date, so 31/02/2020 is rejected.
  const QDate opcao = a.size() == 4 ? QDate::fromString(a[1], QStringLiteral("dd/MM/yyyy")) : QDate();
  const QRegularExpressionMatch competencia =
      QRegularExpression(QStringLiteral("^(\\d{2})/(\\d{4})$")).match(a.size() == 4 ? a[2] : QString());
  // The amount is digits with an optional comma and one or two decimals: "1500,5" passes, while
  // "1.500,50" and "1500." fail.
  const bool valorOk = a.size() == 4 && QRegularExpression(QStringLiteral("^\\d+(,\\d{1,2})?$")).match(a[3]).hasMatch();
  // A failed match captures empty text, which becomes 0. The month range check then rejects it, as
  // it rejects "13/2020", which the pattern alone accepts.
  const int mes = competencia.captured(1).toInt();
  const int ano = competencia.captured(2).toInt();
  if (!categoriaOk || !opcao.isValid() || !competencia.hasMatch() || mes < 1 || mes > 12 || !valorOk) {
    ctx.erros << "uso: vorn-cli " << uso << "\n"
              << "  datas dd/mm/aaaa, competência mm/aaaa, remuneração com vírgula decimal\n";
    return 2;
  }
  // The edital date is loaded into the global before the calculation, which receives it
  // explicitly.
  CarregarDataEdital();
  TComplementoSaldo complemento;
  const auto r = complemento.CalcularDeposito(categoria, Datas::DeQDate(opcao), ano, mes, U::TextoParaNumero(a[3]),
                                              DataEdital);
  // A negative deposit marks a month that could not be calculated. The deposit is then left out
  // and exit is 1.
  const bool calculado = r.Deposito >= 0;
  // Without a loaded edital date, the JSON gets null and the text output says it was not loaded.
  const QString edital = DataEdital > 0 ? DataTexto(DataEdital) : QString();
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("deposito_base"), Valor(r.DepositoBase));
    o.insert(QStringLiteral("deposito_convertido"), Valor(r.DepositoConvertido));
    o.insert(QStringLiteral("fator"), r.Fator);
    o.insert(QStringLiteral("deposito"), calculado ? Valor(r.Deposito) : QJsonValue());
    o.insert(QStringLiteral("edital"), edital.isEmpty() ? QJsonValue() : QJsonValue(edital));
    // The "codigo" key appears in the JSON only for an uncalculated deposit.
    if (!calculado) o.insert(QStringLiteral("codigo"), QStringLiteral("0372"));
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "alíquota " << Formatos::NumeroGeral(r.Aliquota) << "%\n";
    ctx.saida << "depósito antes da conversão " << U::FormatarValor(r.DepositoBase) << "\n";
    ctx.saida << "depósito convertido " << U::FormatarValor(r.DepositoConvertido) << "\n";
    // The JAM factor is shown only when interest applied. Otherwise the text explains that the due
    // date falls after the edital.
    ctx.saida << "fator JAM "
              << (r.ComJuros ? Formatos::NumeroGeral(r.Fator) : QStringLiteral("não aplicado (vencimento após o edital)"))
              << "\n";
    ctx.saida << "depósito devido " << (calculado ? U::FormatarValor(r.Deposito) : QStringLiteral("não calculado"))
              << "  edital " << (edital.isEmpty() ? QStringLiteral("não carregado") : edital) << "\n";
  }
  if (!calculado) {
    // The 0372 message is filled with the competence as typed and the edital date, or a dashed
    // placeholder when there is none.
    ctx.erros << "0372 - "
              << Utilitarios.TextoMensagem(QStringLiteral("0372"), {a[2], edital.isEmpty() ? QStringLiteral("--/--/----") : edital})
              << "\n";
    return 1;
  }
  return 0;
});

} // namespace
