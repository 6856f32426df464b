// vorn-cli carregar-saldos FILE [--confirmar] [--json]: loads a balance file headless, never
// asking (phases and progress on stderr). The accounts of links in a movement, closed or
// processed are held back as the confirmation window holds them; --confirmar marks every
// held-back link and answers Yes to "Confirmar dados?", without it they stay held back
// ("&Cancelar"). Prints the file identifier, whether the load was clean, the accounts and
// registration changes stored, the held-back links (key, movement state, registered name,
// clean), the links confirmed and the code the window would show ("CT" + code, none when
// clean); a load that is not clean prints its kind-2 findings. Exit 0 clean, 1 not clean or
// failed, 2 wrong usage or a finding missing from the catalog (0396).
#include "cli.h"
#include "cli_achados.h"
#include "cli_opcoes.h"
#include "cli_progresso.h"
#include "unArqCargaSaldo.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString uso = QStringLiteral("carregar-saldos ARQUIVO [--confirmar]");

QString Data(TDateTime d) { return d > DataNula ? TUtilitarios::DataTexto(d) : QString(); }

TRegistroComando cmd(QStringLiteral("carregar-saldos"), uso, true, [](TContextoCli& ctx) {
  bool confirmar = false;
  TOpcoesCli opcoes;
  opcoes.Chaves.insert(QStringLiteral("--confirmar"), &confirmar);
  QString erro;
  if (!opcoes.Ler(ctx.argumentos, erro) || opcoes.Posicionais.size() != 1) {
    if (!erro.isEmpty()) ctx.erros << erro << "\n";
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  TArqCargaSaldo carga;
  carga.NomeArquivo = QFileInfo(opcoes.Posicionais.first()).absoluteFilePath();
  carga.DataImportacao = Datas::Agora();
  TProgressoImportacaoCli progresso(ctx.erros);
  carga.Progresso = &progresso;
  bool ok = false;
  try {
    ok = carga.Importar();
  } catch (const EInconsistenciaNaoCadastrada&) {
    ctx.erros << "0396 - " << Utilitarios.TextoMensagem(QStringLiteral("0396"), {}) << "\n";
    return 2;
  }
  const bool limpo = ok;
  QString codigo = carga.CodigoMensagem;

  // The confirmation window, answered by the command line.
  TConfirmacaoSaldo confirmacao;
  if (carga.Reteve) {
    confirmacao.Carregar(carga.Retidas);
    if (confirmar) {
      for (TConfirmacaoSaldo::TLinha& l : confirmacao.Linhas) l.Marcada = true;
      if (!confirmacao.Salvar()) ctx.erros << confirmacao.ErroBanco << "\n";
    } else {
      confirmacao.Cancelar();
    }
    confirmacao.Concluir(carga, ok, codigo);
  }
  const QString codigoTela = ok || codigo.isEmpty() ? QString() : TUtilitarios::CodigoTela(QStringLiteral("CT"), codigo);

  QJsonObject o;
  o.insert(QStringLiteral("arquivo"), carga.IdentificadorArquivo);
  o.insert(QStringLiteral("limpo"), limpo);
  o.insert(QStringLiteral("contas_gravadas"), carga.ContasGravadas);
  o.insert(QStringLiteral("alteracoes"), carga.AlteracoesGravadas);
  QJsonArray retidos;
  for (const TConfirmacaoSaldo::TLinha& l : confirmacao.Linhas) {
    bool limpa = true;
    for (const TContaRetida& c : l.Contas) limpa = limpa && c.Limpa;
    retidos.append(QJsonObject{{QStringLiteral("tipo_inscricao"), l.Chave.TipoInscricao},
                               {QStringLiteral("inscricao"), QString::number(l.Chave.Inscricao)},
                               {QStringLiteral("pis"), QString::number(l.Chave.PIS)},
                               {QStringLiteral("categoria"), l.Chave.Categoria},
                               {QStringLiteral("data_admissao"), Data(l.Chave.DataAdmissao)},
                               {QStringLiteral("estado"), l.EstadoMovimento},
                               {QStringLiteral("nome"), l.Nome},
                               {QStringLiteral("limpo"), limpa}});
  }
  o.insert(QStringLiteral("retidos"), retidos);
  o.insert(QStringLiteral("confirmados"), static_cast<int>(confirmacao.Confirmados.size()));
  o.insert(QStringLiteral("codigo"), codigoTela.isEmpty() ? QJsonValue() : QJsonValue(codigoTela));
  QJsonArray achados;
  if (!limpo) {
    achados = AchadosArquivo(ArquivoCargaSaldo);
    o.insert(QStringLiteral("inconsistencias"), achados);
  }

  if (ctx.json) {
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "arquivo: " << (carga.IdentificadorArquivo.isEmpty() ? QStringLiteral("-") : carga.IdentificadorArquivo)
              << "\n";
    ctx.saida << "limpo: " << (limpo ? "sim" : "não") << "\n";
    ctx.saida << "contas gravadas: " << carga.ContasGravadas << "\n";
    ctx.saida << "alterações cadastrais: " << carga.AlteracoesGravadas << "\n";
    for (const TConfirmacaoSaldo::TLinha& l : confirmacao.Linhas)
      ctx.saida << "retido (estado " << l.EstadoMovimento << "): " << l.Chave.TipoInscricao << " " << l.Chave.Inscricao
                << " PIS " << l.Chave.PIS << " categoria " << l.Chave.Categoria << " admissão "
                << Data(l.Chave.DataAdmissao) << " " << l.Nome << "\n";
    ctx.saida << "confirmados: " << confirmacao.Confirmados.size() << "\n";
    if (!codigoTela.isEmpty())
      ctx.saida << Utilitarios.TextoMensagem(codigoTela, {}) << "\n";
    ImprimirAchados(ctx.saida, achados);
  }
  return ok ? 0 : 1;
});

} // namespace
