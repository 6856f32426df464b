#pragma once
// The commands of the collection movement, one controller for the screens and for vorn-cli:
// opening (saving a payment date), marking, unmarking, withdrawal, simulation and the closing
// driver. It reaches the user only through the presenter and the tree only through Arvore (and
// so through its observer); what only a screen can do (show the simulation, print the closing
// report, select a node, enable the main window) it asks of the hooks below, which vorn-cli
// leaves empty.
#include "unArvore.h"
#include "unDatas.h"
#include <QString>
#include <functional>
#include <vector>

class TArqRescisorio;

// How a command ended.
enum class TResultadoMovimento {
  Feito,     // done
  Recusado,  // refused with a message (nothing changed)
  Falhas,    // some links failed their checks (their findings are in the registry, kind 3)
  Abortado,  // the first failure was shown and the action ended silently (mode 1)
  Cancelado, // the user answered No
};

// One company line of the simulation.
struct TEmpresaSimulada {
  int TipoInscricao = 0;
  qint64 Inscricao = 0;
  QString RazaoSocial;
  double Subtotal = 0;
};

// One worker row of the simulation, with the fields of the screen's data set.
struct TTrabalhadorSimulado {
  int Tipo_Inscricao = 0;
  qint64 Nu_inscricao = 0;
  qint64 Nu_pis = 0;
  TDateTime Dt_admissao = DataNula;
  QString NomeTrabalhador;
  int Nu_categoria = 0;
  TDateTime Dt_movimentacao = DataNula;
  double Remu406 = 0, Remu407 = 0, Remu408 = 0, Remu400 = 0; // bases of the four parcels
  double Val_Tot_Rec = 0;                                    // the worker's total
};

struct TSimulacao {
  TDateTime DataPagamento = DataNula;
  std::vector<TEmpresaSimulada> Empresas;
  std::vector<TTrabalhadorSimulado> Trabalhadores;
};

// The generation of the collection file at the end of a closing: reads the participating links,
// the payment date and the responsible party by itself; in one transaction of its own that
// also moves the links it wrote to state 2.
class TGeracaoMovimento {
public:
  virtual ~TGeracaoMovimento() = default;
  // True when the file was generated; Cancelado when the user stopped it.
  virtual bool Gerar(bool& Cancelado) = 0;
};

// What saving an opening did.
struct TAbertura {
  bool Salva = false;             // the date was stored: the edit ends
  TIdNo VinculoComplemento = 0;   // the link the balance-complement question is about (0: none)
};

class TControleMovimento {
public:
  // ---------------------------------------------------------------- hooks of the screens
  std::function<void(const TSimulacao&)> MostrarSimulacao; // the simulation screen, modal
  std::function<void()> ImprimirFechamento;                // the closing inconsistency report
  std::function<void(TIdNo)> SelecionarNo;                 // select the node (and show its frame)
  std::function<void(TIdNo)> MostrarFrameNo;               // show the selected node's frame again
  std::function<void(bool)> HabilitarMovimento;            // the main window during a closing
  TGeracaoMovimento* Geracao = nullptr;                    // not owned

  // ---------------------------------------------------------------- opening
  // The checks and the store of "&Salvar" for the date d (steps 1 to 5). Not saved: the message
  // (if any) was shown and the edit goes on; DataPagamento keeps the old date.
  TAbertura SalvarAbertura(TDateTime d);
  // "Deseja Incluir Complemento Saldo?" after a saved opening; Yes selects the link's node.
  void PerguntarComplemento(const TAbertura& abertura);

  // ---------------------------------------------------------------- participation (by node level)
  TResultadoMovimento Participar(TIdNo no);
  TResultadoMovimento Desmarcar(TIdNo no);
  // Asks first, then one transaction: the database is written, and the tree changes only after
  // the commit. A failure rolls back, is logged and leaves database and tree as they were.
  TResultadoMovimento Retirar(TIdNo no);
  // Text of the error that rolled the last withdrawal back (empty when none).
  QString ErroRetirada;

  // ---------------------------------------------------------------- simulation
  // Scope by the node's level (the root or 0: every participant). Fills Resultado and, unless
  // refused, shows it through MostrarSimulacao.
  TResultadoMovimento Simular(TIdNo no, TSimulacao& Resultado);

  // ---------------------------------------------------------------- closing
  // Steps 1 to 4: every participant checked again, the failed ones leave the movement.
  TResultadoMovimento VerificarFechamento();
  // The whole closing: the check, the question, the generation and the repaint.
  TResultadoMovimento Fechar();

  // Participating links whose movement code cannot be read are failures of the closing and of
  // the simulation: each is recorded (kind 3) and leaves the movement. Answers how many.
  int TratarParticipantesSemMovimentacao(TResponsavel* Responsavel, int Tipo = 0, qint64 Inscricao = 0,
                                         qint64 Pis = 0, int Categoria = 0, TDateTime Admissao = DataNula);

private:
  bool Bloqueado(const TRecArvore& r);
};

// The closing inconsistency report has findings (kind 3).
bool ExistemInconsistenciasFechamento();

// The generation step of the closing for the movement controller: the collection file writer. Giving up at
// the save dialog is a cancel; a failure that left no finding of its own (the seal's) is shown as
// an error here, since the controller only reports findings.
class TGeracaoRescisoria : public TGeracaoMovimento {
public:
  explicit TGeracaoRescisoria(TArqRescisorio& arquivo) : FArquivo(arquivo) {}
  bool Gerar(bool& Cancelado) override;
  // What a failed sealing (codes 0489 to 0491) tells the user; empty for any other code.
  static QString TextoFalhaSelo(const QString& codigo);
  // Told when the save dialog was left without a file.
  static const QString TextoDestinoRecusado;

private:
  TArqRescisorio& FArquivo;
};
