#pragma once
// The only way the business layer talks to the user. The GUI implements it with real
// dialogs; tests and the command-line tool with a script of answers and a record of
// what was shown.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

enum class TTipoDialogo { Aviso, Erro, Informacao, Confirmacao, Personalizado };

// Buttons of a dialog; a set is an OR of them.
enum TBotao : unsigned {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};
using TBotoes = unsigned;

// Results of a dialog: the button pressed.
enum TResultadoDialogo : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

int ResultadoDoBotao(TBotao botao);
QString TituloDialogo(TTipoDialogo tipo);        // "Atenção", "Erro", ...
QString LegendaBotao(TBotao botao);              // "&Sim", "&Não", ...
inline const QString TituloAplicacao = QStringLiteral("VORN Eletrônica");

class TRelatorio; // a prepared report (reports/uRelatorio.h)

class TApresentador {
public:
  virtual ~TApresentador() = default;
  // A modal dialog of the kind with the buttons; answers the result of the button pressed.
  virtual int Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) = 0;
  // A system message box with an error icon and an OK button.
  virtual void CaixaErro(const QString& texto, const QString& titulo) = 0;
  // Caption and object name of the active window, and name of the focused control ("" when none).
  virtual QString CaptionJanelaAtiva() = 0;
  virtual QString NomeJanelaAtiva() = 0;
  virtual QString NomeControleFocado() = 0;
  // Shows a prepared report: the preview window in the GUI. The default shows nothing.
  virtual void MostrarRelatorio(TRelatorio& relatorio);
};

TApresentador& ApresentadorAtual();
// Installs the presenter of the process (not owned). nullptr restores the silent default.
void DefinirApresentador(TApresentador* apresentador);
// Installs a presenter for the calling thread only, in front of the process's (not owned;
// nullptr removes it). A job's worker thread talks to the user through a proxy installed here.
void DefinirApresentadorDaThread(TApresentador* apresentador);

// What was shown and how it was answered.
struct TDialogoRegistrado {
  QString texto;
  QString titulo;
  TTipoDialogo tipo;
  TBotoes botoes;
  TBotao padrao;
  int resposta;
};

// Answers from a script; with the script empty, presses the default button.
class TApresentadorRoteiro : public TApresentador {
public:
  int Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) override;
  void CaixaErro(const QString& texto, const QString& titulo) override;
  QString CaptionJanelaAtiva() override { return Caption; }
  QString NomeJanelaAtiva() override { return Janela; }
  QString NomeControleFocado() override { return Controle; }

  void Responder(int resultado) { Respostas.push_back(resultado); }
  const TDialogoRegistrado* Ultimo() const { return Mostrados.empty() ? nullptr : &Mostrados.back(); }
  void Limpar() { Mostrados.clear(); Respostas.clear(); }

  std::deque<int> Respostas;
  std::vector<TDialogoRegistrado> Mostrados;
  QString Caption, Janela, Controle;
  // Called for every dialog after it is recorded (the command-line tool prints it).
  std::function<void(const TDialogoRegistrado&)> AoMostrar;
  // Reports shown (not owned: valid while the report lives); AoMostrarRelatorio receives each
  // (the command-line tool writes it as a PDF).
  void MostrarRelatorio(TRelatorio& relatorio) override;
  std::vector<TRelatorio*> RelatoriosMostrados;
  std::function<void(TRelatorio&)> AoMostrarRelatorio;
};
