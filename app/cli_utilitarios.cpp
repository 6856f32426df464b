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
  // Digits of each kind of number; fewer are leading zeros left out, more cannot be that number.
  int tamanho = 0;
  if (tipo == QLatin1String("cnpj")) tamanho = 14;
  else if (tipo == QLatin1String("cei")) tamanho = 12;
  else if (tipo == QLatin1String("pis") || tipo == QLatin1String("cpf")) tamanho = 11;
  else return ErroUso(ctx, usoValidar, QStringLiteral("Tipo desconhecido: ") + ctx.argumentos[0]);
  if (d.size() > tamanho) {
    if (ctx.json)
      Imprimir(ctx, QJsonObject{{QStringLiteral("tipo"), tipo}, {QStringLiteral("valido"), false}});
    ctx.erros << tipo.toUpper() << " inválido: " << d.size() << " dígitos, o número tem no máximo " << tamanho << ".\n";
    return 1;
  }
  bool valido = false;
  QString formatado;
  if (tipo == QLatin1String("cnpj")) {
    valido = U::ValidarCNPJ(d.toLongLong());
    formatado = U::FormatarCNPJ(d);
  } else if (tipo == QLatin1String("cei")) {
    valido = U::ValidarCEI(d.toLongLong());
    formatado = d.rightJustified(12, QLatin1Char('0'));
  } else if (tipo == QLatin1String("pis")) {
    valido = !zero && U::ValidarDigitoPIS(d.rightJustified(11, QLatin1Char('0')));
    formatado = U::FormatarPIS(d);
  } else {
    const QString c = d.rightJustified(11, QLatin1Char('0'));
    valido = !zero && U::ValidarDigitoCPF(c);
    formatado = c.left(3) + QLatin1Char('.') + c.mid(3, 3) + QLatin1Char('.') + c.mid(6, 3) + QLatin1Char('-') +
                c.mid(9);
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
  // A malformed argument is a usage error (2); a well-formed one the guide cannot carry is
  // refused with its reason (1).
  auto recusar = [&ctx](const QString& motivo) {
    ctx.erros << motivo << "\n";
    return 1;
  };
  if (!NumeroDigitado(inscricao) || U::SomenteDigitos(inscricao).size() > 14)
    return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Inscrição inválida: ") + inscricao);
  static const QRegularExpression reData(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
  if (!reData.match(data).hasMatch()) return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Data inválida: ") + data);
  // Decimal comma, optional thousands dots: 1234,56 or 1.234,56.
  static const QRegularExpression reValor(QStringLiteral("^([0-9]+|[0-9]{1,3}(\\.[0-9]{3})+)(,[0-9]{1,2})?$"));
  if (!reValor.match(valorTexto).hasMatch())
    return ErroUso(ctx, usoCodigoBarras, QStringLiteral("Valor inválido: ") + valorTexto);
  // The inscription of a guide is a CNPJ or a CEI with its check digits.
  const qint64 numero = U::SomenteDigitos(inscricao).toLongLong();
  if (!U::ValidarCNPJ(numero) && !U::ValidarCEI(numero))
    return recusar(QStringLiteral("Inscrição inválida: ") + inscricao +
                   QStringLiteral(" não é um CNPJ nem um CEI (dígitos verificadores)."));
  // A calendar date after 01/01/1900 (the dates the system stores).
  const TDateTime pagamento = U::TextoParaData(data);
  if (pagamento == DataInvalida || pagamento == DataNula || U::SituacaoData(pagamento) != 0)
    return recusar(QStringLiteral("Data inválida: ") + data + QStringLiteral(" (uma data do calendário depois de 01/01/1900)."));
  const double valor = U::TextoParaNumero(valorTexto);
  if (!(valor >= 0.01) || valor >= 1e9)
    return recusar(QStringLiteral("Valor inválido: ") + valorTexto +
                   QStringLiteral(" (maior que zero e menor que 1.000.000.000,00)."));
  const QString codigo = U::CodigoBarras(numero, pagamento, valor);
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
