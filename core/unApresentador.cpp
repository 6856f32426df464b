#include "unApresentador.h"

int ResultadoDoBotao(TBotao botao) {
  switch (botao) {
  case mbOK: return mrOk;
  case mbCancel: return mrCancel;
  case mbAbort: return mrAbort;
  case mbRetry: return mrRetry;
  case mbIgnore: return mrIgnore;
  case mbYes: return mrYes;
  case mbNo: return mrNo;
  case mbAll: return mrAll;
  case mbNoToAll: return mrNoToAll;
  case mbYesToAll: return mrYesToAll;
  case mbHelp: return mrNone;
  }
  return mrNone;
}

QString TituloDialogo(TTipoDialogo tipo) {
  switch (tipo) {
  case TTipoDialogo::Aviso: return QStringLiteral("Atenção");
  case TTipoDialogo::Erro: return QStringLiteral("Erro");
  case TTipoDialogo::Informacao: return QStringLiteral("Informação");
  case TTipoDialogo::Confirmacao: return QStringLiteral("Confirma");
  case TTipoDialogo::Personalizado: return TituloAplicacao;
  }
  return TituloAplicacao;
}

QString LegendaBotao(TBotao botao) {
  switch (botao) {
  case mbYes: return QStringLiteral("&Sim");
  case mbNo: return QStringLiteral("&Não");
  case mbOK: return QStringLiteral("OK");
  case mbCancel: return QStringLiteral("Cancelar");
  case mbAbort: return QStringLiteral("&Abortar");
  case mbRetry: return QStringLiteral("&Repetir");
  case mbIgnore: return QStringLiteral("&Ignorar");
  case mbAll: return QStringLiteral("&Todos");
  case mbNoToAll: return QStringLiteral("Nã&o para Todos");
  case mbYesToAll: return QStringLiteral("&Sim para Todos");
  case mbHelp: return QStringLiteral("&Help");
  }
  return QString();
}

void TApresentador::MostrarRelatorio(TRelatorio&) {}

namespace {
class TApresentadorSilencioso : public TApresentador {
public:
  int Dialogo(const QString&, TTipoDialogo, TBotoes, TBotao padrao) override { return ResultadoDoBotao(padrao); }
  void CaixaErro(const QString&, const QString&) override {}
  QString CaptionJanelaAtiva() override { return QString(); }
  QString NomeJanelaAtiva() override { return QString(); }
  QString NomeControleFocado() override { return QString(); }
};
TApresentadorSilencioso silencioso;
TApresentador* atual = &silencioso;
thread_local TApresentador* daThread = nullptr;
} // namespace

TApresentador& ApresentadorAtual() { return daThread ? *daThread : *atual; }
void DefinirApresentadorDaThread(TApresentador* apresentador) { daThread = apresentador; }
void DefinirApresentador(TApresentador* apresentador) { atual = apresentador ? apresentador : &silencioso; }

int TApresentadorRoteiro::Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) {
  int resposta = ResultadoDoBotao(padrao);
  if (!Respostas.empty()) {
    resposta = Respostas.front();
    Respostas.pop_front();
  }
  Mostrados.push_back({texto, TituloDialogo(tipo), tipo, botoes, padrao, resposta});
  if (AoMostrar) AoMostrar(Mostrados.back());
  return resposta;
}

void TApresentadorRoteiro::CaixaErro(const QString& texto, const QString& titulo) {
  Mostrados.push_back({texto, titulo, TTipoDialogo::Erro, mbOK, mbOK, mrOk});
  if (AoMostrar) AoMostrar(Mostrados.back());
}

void TApresentadorRoteiro::MostrarRelatorio(TRelatorio& relatorio) {
  RelatoriosMostrados.push_back(&relatorio);
  if (AoMostrarRelatorio) AoMostrarRelatorio(relatorio);
}
