#pragma once
// The file jobs that run on a worker thread behind the progress window: the channel through
// which a job reports progress and reaches the GUI thread, the state a job leaves for its
// after-job step, an entry of the job table (job on the worker, after-job step on the GUI
// thread; the table itself is TabelaTarefas in uProgImporta.h) and the jobs of the business
// layer (1, the payroll import; 2, the balance file load; 4, the processed-guide import; 6, the
// collection file).
//
// The channel belongs to the window; a job only sees this interface. Every call is delivered to
// the GUI thread through one queue, in the order the job made them: progress and Postar never
// block (consecutive advances are added up, never across another call), a request (NaGui, the
// save dialog, a dialog of the job's presenter) blocks the worker until the GUI thread ran it,
// after everything queued before it. The cancel flag is the only value both threads touch: an
// atomic written by the GUI thread.
#include "unArqCargaSaldo.h"
#include "unArqFolha.h"
#include "unArqGuia.h"
#include "unArqRescisorio.h"
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <map>
#include <memory>

// Kinds of job.
enum TTipoTarefa : int {
  TarefaFolha = 1,              // payroll import
  TarefaCargaSaldo = 2,         // balance file load
  TarefaChaveIdentificacao = 3, // identification-key occurrence import
  TarefaRetornoGuia = 4,        // processed-guide import
  TarefaRescisorio = 6,         // collection file generation (closing of the movement)
  TarefaIndices = 7,            // index-table package import (never stored)
};

// Runs on the GUI thread before a job takes the database connection: whatever else would write
// meanwhile (the institution update's download) is stopped first. Empty: nothing to stop.
extern std::function<void()> AntesDeTarefa;

class TCanalTarefa {
public:
  virtual ~TCanalTarefa() = default;
  // Gauge maximum := n.
  virtual void DefinirMaximo(int maximo) = 0;
  // With elevar the maximum grows by one first; then the position grows by one.
  virtual void AvancarProgresso(bool elevar = false) = 0;
  // Phases 1-3: step 1-3 in progress; 4: step label 4 shown, in progress; 5-8: step 1-4 done.
  virtual void MarcarEtapa(int etapa) = 0;
  virtual bool Cancelado() const = 0;
  // Runs the work on the GUI thread after what was queued before, without waiting for it.
  virtual void Postar(std::function<void()> trabalho) = 0;
  // Runs the work on the GUI thread after what was queued before, and waits for it.
  virtual void NaGui(const std::function<void()>& trabalho) = 0;
  // The save dialog, answered on the GUI thread: initial folder, proposed name, filter; the
  // chosen full path or empty.
  virtual QString EscolherArquivoSalvar(const QString& pasta, const QString& nome, const QString& filtro) = 0;
};

// What a job leaves for its after-job step.
struct TEstadoTarefa {
  int Tipo = 0;
  QString ArquivoImportacao; // the file chosen by the user (not used by job 6)
  std::atomic<bool> Cancelado{false};
  bool Sucesso = false;
  QString CodigoRetorno;
  bool Erro = false; // the job ended by an exception (logged, not shown)
  // Job 4: links moved to state 3 (their nodes were repainted through the channel).
  int VinculosProcessados = 0;
  // Job 1: the stored file's records of type 40, in file order (the balance request reads them).
  QStringList RegistrosFolha;
  // Job 2: the loader after its load (its lines dropped): the held-back accounts, the stored and
  // changes flags, and the protocol update the confirmation may run again.
  std::shared_ptr<TArqCargaSaldo> CargaSaldo;
};

struct TTarefa {
  // Runs on the worker thread, owner of the database connection while it runs. An exception
  // ends the job: it is logged, the worker rolls its transaction back, the after-job step runs.
  std::function<void(TEstadoTarefa&, TCanalTarefa&)> Executar;
  // Runs on the GUI thread after the job returned, before the window closes.
  std::function<void(TEstadoTarefa&)> Concluir;
};

// The code an import job reports: "0396" stays, any other non-empty code becomes "0209"
// (identification-key and processed-guide jobs).
QString CodigoRetornoImportacao(const QString& codigo);

// The writer's progress through the channel: phases and advances as they come, the cancel flag.
class TProgressoGeracaoCanal : public TProgressoGeracao {
public:
  explicit TProgressoGeracaoCanal(TCanalTarefa& canal) : FCanal(canal) {}
  void DefinirMaximo(int maximo) override { FCanal.DefinirMaximo(maximo); }
  void AvancarProgresso() override { FCanal.AvancarProgresso(); }
  void MarcarEtapa(int etapa) override;
  bool Cancelado() override { return FCanal.Cancelado(); }

private:
  TCanalTarefa& FCanal;
};

// An importer's progress through the channel: a phase named like the n-th step text is step n.
class TProgressoArquivoCanal : public TProgressoArquivo {
public:
  TProgressoArquivoCanal(TCanalTarefa& canal, const QStringList& etapas) : FCanal(canal), FEtapas(etapas) {}
  void IniciarFase(const QString& fase) override;
  void EncerrarFase(const QString& fase) override;
  void DefinirMaximo(int maximo) override { FCanal.DefinirMaximo(maximo); }
  void Avancar() override { FCanal.AvancarProgresso(); }
  bool Cancelado() override { return FCanal.Cancelado(); }

private:
  TCanalTarefa& FCanal;
  QStringList FEtapas;
};

// Job 4's steps, as the importer names its phases.
QStringList EtapasRetornoGuia();
// Job 1's steps, as the payroll importer names its phases.
QStringList EtapasFolha();
// Job 2's steps, as the balance loader names its phases (the fourth only with a tree rebuild).
QStringList EtapasCargaSaldo();

// Job 1 on the worker: the payroll importer on ArquivoImportacao, the registration tree's link
// count read on the GUI thread for the progress maximum. Sucesso when it imported and was not
// cancelled; the records of type 40 kept in RegistrosFolha; CodigoRetorno the importer's code
// ("0396" stays), also when it raised.
void ExecutarFolha(TEstadoTarefa& estado, TCanalTarefa& canal);

// Job 2 on the worker: the balance loader on ArquivoImportacao with the current date and time
// as import time; the account situations it records reach the registration tree. Sucesso when
// the load was clean and not cancelled; otherwise CodigoRetorno is the loader's code ("0396"
// when it raised for a finding missing from the catalog). The loader stays in CargaSaldo.
void ExecutarCargaSaldo(TEstadoTarefa& estado, TCanalTarefa& canal);

// Job 4 on the worker: the processed-guide importer (kind 5) on ArquivoImportacao; the links it
// moved to state 3 are repainted on the tree through the channel. Sucesso when it imported and
// was not cancelled; CodigoRetorno mapped by CodigoRetornoImportacao, also when it raised.
void ExecutarRetornoGuia(TEstadoTarefa& estado, TCanalTarefa& canal);

// Job 6 on the worker: the collection file writer, its progress and its save dialog through the
// channel. Sucesso when the file was sealed and registered; otherwise CodigoRetorno holds the
// writer's code (empty when the user gave up at the save dialog or cancelled).
void ExecutarGeracaoRescisorio(TEstadoTarefa& estado, TCanalTarefa& canal);
