// vorn-cli commands over the identifier rules and the collection bar code:
//   validar cnpj|cei|pis|cpf NUMERO
//   codigo-barras INSCRICAO DD/MM/AAAA VALOR
//   linha-digitavel LINHA
#include "cli.h"
#include "unDatas.h"
#include "unUtilitarios.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

using U = TUtilitarios;

void Imprimir(TContextoCli& ctx, const QJsonObject& objeto) {
  ctx.saida << QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact)) << "\n";
}

int ErroUso(TContextoCli& ctx, const QString& uso, const QString& motivo = QString()) {
  if (!motivo.isEmpty()) ctx.erros << motivo << "\n";
  ctx.erros << "uso: vorn-cli " << uso << "\n";
  return 2;
}

// Digits with the separators the masks use; at least one digit.
bool NumeroDigitado(const QString& texto) {
  static const QRegularExpression re(QStringLiteral("^[0-9./\\- ]*[0-9][0-9./\\- ]*$"));
  return re.match(texto).hasMatch();
}

const QString usoValidar = QStringLiteral("validar cnpj|cei|pis|cpf NUMERO");

TRegistroComando cmdValidar(QStringLiteral("validar"), usoValidar, false, [](TContextoCli& ctx) {
  if (ctx.argumentos.size() != 2) return ErroUso(ctx, usoValidar);
  const QString tipo = ctx.argumentos[0].toLower();
  const QString numero = ctx.argumentos[1].trimmed();
  if (!NumeroDigitado(numero)) return ErroUso(ctx, usoValidar, QStringLiteral("Número inválido: ") + numero);
  const QString d = U::SomenteDigitos(numero);
  const bool zero = d.count(QLatin1Char('0')) == d.size();
  bool valido = false;
  QString formatado;
  if (tipo == QLatin1String("cnpj")) {
    valido = d.size() <= 14 && U::ValidarCNPJ(d.toLongLong());
    formatado = U::FormatarCNPJ(d);
  } else if (tipo == QLatin1String("cei")) {
    valido = d.size() <= 12 && U::ValidarCEI(d.toLongLong());
    formatado = d.rightJustified(12, QLatin1Char('0'));
  } else if (tipo == QLatin1String("pis")) {
    valido = d.size() <= 11 && !zero && U::ValidarDigitoPIS(d.rightJustified(11, QLatin1Char('0')));
    formatado = U::FormatarPIS(d);
  } else if (tipo == QLatin1String("cpf")) {
    const QString c = d.rightJustified(11, QLatin1Char('0'));
    valido = d.size() <= 11 && !zero && U::ValidarDigitoCPF(c);
    formatado = c.left(3) + QLatin1Char('.') + c.mid(3, 3) + QLatin1Char('.') + c.mid(6, 3) + QLatin1Char('-') +
                c.mid(9);
  } else {
    return ErroUso(ctx, usoValidar, QStringLiteral("Tipo desconhecido: ") + ctx.argumentos[0]);
  }
  if (ctx.json)
    Imprimir(ctx, QJsonObject{{QStringLiteral("tipo"), tipo},
                              {QStringLiteral("numero"), formatado},
                              {QStringLiteral("valido"), valido}});
  else
    ctx.saida << formatado << "\n";
  if (!valido) ctx.erros << tipo.toUpper() << " inválido: " << formatado << "\n";
  return valido ? 0 : 1;
});

const QString usoCodigoBarras = QStringLiteral("codigo-barras INSCRICAO DD/MM/AAAA VALOR");

TRegistroComando cmdCodigoBarras(QStringLiteral("codigo-barras"), usoCodigoBarras, false, [](TContextoCli& ctx) {
  if (ctx.argumentos.size() != 3) return ErroUso(ctx, usoCodigoBarras);
  const QString inscricao = ctx.argumentos[0].trimmed();
  const QString data = ctx.argumentos[1].trimmed();
  const QString valorTexto = ctx.argumentos[2].trimmed();
  if (!NumeroDigitado(inscricao) || U::SomenteDigitos(inscricao).size() > 14)
    return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Inscrição inválida: ") + inscricao);
  static const QRegularExpression reData(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
  const TDateTime pagamento = reData.match(data).hasMatch() ? U::TextoParaData(data) : DataInvalida;
  if (pagamento == DataInvalida || pagamento == DataNula)
    return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Data inválida: ") + data);
  // Decimal comma, optional thousands dots: 1234,56 or 1.234,56.
  static const QRegularExpression reValor(QStringLiteral("^([0-9]+|[0-9]{1,3}(\\.[0-9]{3})+)(,[0-9]{1,2})?$"));
  const double valor = U::TextoParaNumero(valorTexto);
  if (!reValor.match(valorTexto).hasMatch() || valor >= 1e9)
    return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Valor inválido: ") + valorTexto);
  const QString codigo = U::CodigoBarras(U::SomenteDigitos(inscricao).toLongLong(), pagamento, valor);
  const QString linha = U::LinhaDigitavel(codigo);
  if (ctx.json)
    Imprimir(ctx, QJsonObject{{QStringLiteral("codigo_barras"), codigo}, {QStringLiteral("linha_digitavel"), linha}});
  else
    ctx.saida << codigo << "\n" << linha << "\n";
  return 0;
});

const QString usoLinha = QStringLiteral("linha-digitavel LINHA");

TRegistroComando cmdLinhaDigitavel(QStringLiteral("linha-digitavel"), usoLinha, false, [](TContextoCli& ctx) {
  // The line may come in its printed form, four groups of 12 digits, as one or four arguments.
  const QString linha = ctx.argumentos.join(QLatin1Char(' ')).trimmed();
  if (linha.isEmpty()) return ErroUso(ctx, usoLinha);
  if (!NumeroDigitado(linha)) return ErroUso(ctx, usoLinha, QStringLiteral("Linha digitável inválida: ") + linha);
  const QString digitos = U::SomenteDigitos(linha);
  const bool valida = digitos.size() == 48 && U::ValidarLinhaDigitavel(digitos);
  const QString codigo = valida ? U::CodigoBarrasDaLinha(digitos) : QString();
  if (ctx.json) {
    QJsonObject o{{QStringLiteral("valida"), valida}};
    if (valida) o.insert(QStringLiteral("codigo_barras"), codigo);
    Imprimir(ctx, o);
  } else if (valida) {
    ctx.saida << codigo << "\n";
  }
  if (!valida) ctx.erros << "Linha digitável inválida: " << linha << "\n";
  return valida ? 0 : 1;
});

} // namespace
