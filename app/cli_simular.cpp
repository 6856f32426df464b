// vorn-cli simular [--json]: the deposit calculation of every link taking part in the open
// collection movement (movement state 1), in the order of the participant listing, without
// storing anything. Text: one line per link. JSON: an array with one object per link, its key,
// whether it was computed, the engine's error code, the total and the four parcels.
#include "cli.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unSinais.h"
#include "unTCalculo.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace {

QString DataTexto(TDateTime d) { return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d); }

// An amount as a number with two decimals (the value the database would receive).
QJsonValue Valor(double v) { return TUtilitarios::ValorComPonto(v).toDouble(); }

QJsonObject ParcelaJson(const TParcela& p) {
  QJsonObject o;
  o.insert(QStringLiteral("data_devida"), p.DataDevida > 0 ? QJsonValue(DataTexto(p.DataDevida)) : QJsonValue());
  o.insert(QStringLiteral("deposito"), Valor(p.ValorDeposito));
  o.insert(QStringLiteral("jam"), Valor(p.ValorJAM));
  o.insert(QStringLiteral("contribuicao"), Valor(p.ValorContribuicao));
  o.insert(QStringLiteral("multa_contribuicao"), Valor(p.ValorMultaContribuicao));
  o.insert(QStringLiteral("multa"), Valor(p.ValorMulta));
  o.insert(QStringLiteral("valor_base"), Valor(p.ValorBase));
  o.insert(QStringLiteral("base_multa"), Valor(p.BaseMulta));
  return o;
}

const QString usoSimular = QStringLiteral("simular [--json]");

TRegistroComando cmdSimular(QStringLiteral("simular"), usoSimular, true, [](TContextoCli& ctx) {
  if (!ctx.argumentos.isEmpty()) {
    ctx.erros << "uso: vorn-cli " << usoSimular << "\n";
    return 2;
  }
  if (!(DataPagamento > 0)) {
    ctx.erros << "Não há movimento aberto: abra um movimento com a data de recolhimento antes de simular.\n";
    return 1;
  }
  ctx.erros << "Movimento com recolhimento em " << DataTexto(DataPagamento) << "\n";

  TCalculo calculo;
  QJsonArray lista;
  int quantidade = 0;
  auto emitir = [&](const TVinculo& vinculo, bool calculado, int erro) {
    const double total = calculado ? calculo.ValorTotal() : 0.0;
    ++quantidade;
    if (ctx.json) {
      QJsonObject o;
      o.insert(QStringLiteral("tipo_inscricao"), static_cast<int>(vinculo.TipoInscricao));
      o.insert(QStringLiteral("inscricao"), vinculo.Inscricao);
      o.insert(QStringLiteral("pis"), vinculo.PIS);
      o.insert(QStringLiteral("categoria"), static_cast<int>(vinculo.Categoria));
      o.insert(QStringLiteral("admissao"), DataTexto(vinculo.DataAdmissao));
      o.insert(QStringLiteral("calculado"), calculado);
      o.insert(QStringLiteral("erro"), erro);
      o.insert(QStringLiteral("total"), Valor(total));
      QJsonObject parcelas;
      for (int i = TCalculo::Parcela406; i <= TCalculo::Parcela400; ++i)
        parcelas.insert(QString::number(TCalculo::CodigosParcela[i]), ParcelaJson(calculo.Parcelas[i]));
      o.insert(QStringLiteral("parcelas"), parcelas);
      lista.append(o);
      return;
    }
    ctx.saida << static_cast<int>(vinculo.TipoInscricao) << " " << vinculo.Inscricao << "  PIS " << vinculo.PIS
              << "  categoria " << static_cast<int>(vinculo.Categoria) << "  admissão "
              << DataTexto(vinculo.DataAdmissao) << "  ";
    if (calculado) {
      ctx.saida << "total " << TUtilitarios::FormatarValor(total);
      for (int i = TCalculo::Parcela406; i <= TCalculo::Parcela400; ++i) {
        const TParcela& p = calculo.Parcelas[i];
        const double soma = p.ValorDeposito + p.ValorJAM + p.ValorContribuicao + p.ValorMultaContribuicao + p.ValorMulta;
        ctx.saida << "  " << TCalculo::CodigosParcela[i] << ": "
                  << (p.DataDevida > 0 ? DataTexto(p.DataDevida) : QStringLiteral("--/--/----")) << " "
                  << TUtilitarios::FormatarValor(soma);
      }
    } else {
      ctx.saida << "não calculado (erro " << erro << ")";
    }
    ctx.saida << "\n";
  };

  TVinculo vinculo;
  if (vinculo.ListarParticipantes(true)) {
    calculo.AnteciparParticipantes();
    for (vinculo.Primeiro(); !vinculo.Fim(); vinculo.Proximo()) {
      // Each link starts from empty parcels, so that a parcel a failed calculation did not
      // reach never shows the previous link's amounts.
      calculo.Parcelas = {};
      const bool calculado = calculo.Calcular(&vinculo);
      emitir(vinculo, calculado, calculo.CodigoErro);
      Sinais::PausaDeTeste("simular");
    }
  }
  // Links taking part whose movement code is empty or unknown cannot be computed; they are
  // listed after the others, not computed, with the code of the failed movement rule.
  TVinculo semCodigo;
  if (semCodigo.ListarParticipantesSemMovimentacao(true)) {
    for (semCodigo.Primeiro(); !semCodigo.Fim(); semCodigo.Proximo()) {
      calculo.Parcelas = {};
      semCodigo.ValidarMovimentacao();
      emitir(semCodigo, false, TUtilitarios::NumeroMensagem(semCodigo.CodigoMensagem));
    }
  }
  if (ctx.json) ctx.saida << QString::fromUtf8(QJsonDocument(lista).toJson(QJsonDocument::Compact)) << "\n";
  ctx.erros << quantidade << (quantidade == 1 ? " vínculo simulado\n" : " vínculos simulados\n");
  return 0;
});

} // namespace
