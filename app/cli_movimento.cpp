// vorn-cli movimento fechar --saida FILE.QEL [--substituir] [--json] [--progresso]: closes the open
// collection movement headless. The collection file of the links taking part is generated,
// stored, sealed into FILE.QEL and registered; --saida answers the save dialog. Exit 0 sealed
// and registered; 1 failed (the code and the kind-3 findings on stderr), the database as it
// was before; 2 wrong usage.
#include "cli.h"
#include "unArqRescisorio.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString usoFechar = QStringLiteral("movimento fechar --saida ARQUIVO.QEL [--substituir] [--json] [--progresso]");

class TProgressoCli : public TProgressoGeracao {
public:
  explicit TProgressoCli(QTextStream& erros) : FErros(erros) {}
  void MarcarEtapa(int etapa) override {
    static const char* nomes[] = {"", "calculando", "", "", "", "linhas gravadas", "selando"};
    if (etapa > 0 && etapa < 7 && *nomes[etapa]) {
      FErros << "fase: " << nomes[etapa] << "\n";
      FErros.flush();
    }
  }
  void IniciarEmpresa(int n, int total) override {
    FErros << "empresa " << n << "/" << total << "\n";
    FErros.flush();
  }
  void Confirmado() override {
    FErros << "fase: confirmado\n";
    FErros.flush();
  }

private:
  QTextStream& FErros;
};

int Fechar(TContextoCli& ctx, QStringList args) {
  QString saida;
  bool substituir = false, progresso = false;
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--saida") && !args.isEmpty())
      saida = args.takeFirst();
    else if (a == QLatin1String("--substituir"))
      substituir = true;
    else if (a == QLatin1String("--progresso"))
      progresso = true;
    else if (a == QLatin1String("--json"))
      ctx.json = true;
    else {
      ctx.erros << "uso: vorn-cli " << usoFechar << "\n";
      return 2;
    }
  }
  if (saida.isEmpty()) {
    ctx.erros << "uso: vorn-cli " << usoFechar << "\n";
    return 2;
  }
  const QFileInfo destino(saida);
  if (!destino.absoluteDir().exists()) {
    ctx.erros << "A pasta " << QDir::toNativeSeparators(destino.absolutePath()) << " não existe.\n";
    return 2;
  }
  if (destino.exists() && !substituir) {
    ctx.erros << "O arquivo " << QDir::toNativeSeparators(destino.absoluteFilePath())
              << " já existe; use --substituir para substituí-lo.\n";
    return 2;
  }
  if (!(DataPagamento > 0)) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("0062"), {}) << "\n";
    return 1;
  }
  // The participation checks of the closing belong to the movement controller; here the
  // generation runs over the links in movement state 1 as they are.
  TArqRescisorio arq;
  TProgressoCli prog(ctx.erros);
  if (progresso) arq.Progresso = &prog;
  arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino.absoluteFilePath(); };
  if (!arq.Gerar()) {
    if (!arq.CodigoMensagem.isEmpty())
      ctx.erros << "FE" << arq.CodigoMensagem << " - " << Utilitarios.TextoMensagem(arq.CodigoMensagem, {}) << "\n";
    if (!arq.DetalheFalha.isEmpty()) ctx.erros << "registro " << arq.DetalheFalha << "\n";
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_MENSAGEM, CO_PIS_INCONSISTENCIA, NO_EMPREGADO FROM "
                                                      "SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"));
    for (int i = 0; i < ds->RecordCount(); ++i) {
      const QString codigo = QString::number(ds->Valor(i, 0).inteiro).rightJustified(4, QLatin1Char('0'));
      ctx.erros << "inconsistência " << codigo << " PIS " << ds->Valor(i, 1).texto.trimmed() << " "
                << ds->Valor(i, 2).texto.trimmed() << ": " << Utilitarios.TextoMensagem(codigo, {}) << "\n";
    }
    ctx.erros << "Fechamento não concluído; nada foi gravado.\n";
    return 1;
  }
  const QString data = Datas::Formatar(QStringLiteral("dd/mm/yyyy"), arq.DataPagamentoGerada);
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("identificador"), arq.Identificador);
    o.insert(QStringLiteral("arquivo"), arq.NomeArquivo);
    o.insert(QStringLiteral("data_pagamento"), data);
    o.insert(QStringLiteral("vinculos"), arq.QuantidadeVinculos);
    o.insert(QStringLiteral("total"), TUtilitarios::ValorComPonto(arq.Total).toDouble());
    QJsonArray empresas;
    for (const TEmpresaGerada& e : arq.Empresas) {
      QJsonObject x;
      x.insert(QStringLiteral("tipo_inscricao"), e.TipoInscricao);
      x.insert(QStringLiteral("inscricao"), e.Inscricao);
      x.insert(QStringLiteral("razao_social"), e.RazaoSocial);
      x.insert(QStringLiteral("vinculos"), e.Vinculos);
      x.insert(QStringLiteral("valor"), TUtilitarios::ValorComPonto(e.Valor).toDouble());
      x.insert(QStringLiteral("linha_digitavel"), e.LinhaDigitavel);
      empresas.append(x);
    }
    o.insert(QStringLiteral("empresas"), empresas);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "identificador " << arq.Identificador << "\n"
              << "arquivo " << QDir::toNativeSeparators(arq.NomeArquivo) << "\n"
              << "recolhimento " << data << "  vínculos " << arq.QuantidadeVinculos << "  total "
              << TUtilitarios::FormatarValor(arq.Total) << "\n";
    for (const TEmpresaGerada& e : arq.Empresas)
      ctx.saida << e.TipoInscricao << " " << e.Inscricao << "  " << e.RazaoSocial << "  vínculos " << e.Vinculos
                << "  " << TUtilitarios::FormatarValor(e.Valor) << "  " << e.LinhaDigitavel << "\n";
  }
  ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("990245"), {}) << "\n";
  return 0;
}

TRegistroComando cmdMovimento(QStringLiteral("movimento"), usoFechar, true, [](TContextoCli& ctx) {
  QStringList args = ctx.argumentos;
  if (args.isEmpty() || args.first() != QLatin1String("fechar")) {
    ctx.erros << "uso: vorn-cli " << usoFechar << "\n";
    return 2;
  }
  args.removeFirst();
  return Fechar(ctx, args);
});

} // namespace
