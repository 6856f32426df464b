#pragma once
// The progress window of the file jobs: a modal dialog that runs one job on a worker thread of
// its own per show, shows its progress, offers "&Cancelar", runs the job's after-job step on the
// GUI thread and closes itself when the job is over. Alt+F4 and Esc do nothing: it closes only
// at the end of its job.
//
// Everything the worker asks of the window goes through one queue to the GUI thread, in order
// (unTarefa.h): progress is posted (consecutive advances added up), a dialog is a blocking
// request that runs after what was queued before it. The worker talks to the user through a
// proxy presenter whose dialogs are such requests. While the job runs the database connection
// is the worker's: a statement from any other thread raises. Cancelling only sets the flag; the
// window keeps its event loop until the job returned; the job rolls its own transaction back.
#include "unTarefa.h"
#include <QDialog>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QWidget;

// The answer of a blocking request: the worker waits until the GUI thread released it. Plain
// standard primitives, so that what the GUI thread wrote is visible to the worker afterwards.
class TSinalPedido {
public:
  void Liberar() {
    std::lock_guard<std::mutex> t(FTrava);
    FFeito = true;
    FCondicao.notify_one();
  }
  void Aguardar() {
    std::unique_lock<std::mutex> t(FTrava);
    FCondicao.wait(t, [this] { return FFeito; });
  }

private:
  std::mutex FTrava;
  std::condition_variable FCondicao;
  bool FFeito = false;
};

class TfrmProgImporta : public QDialog, public TCanalTarefa {
  Q_OBJECT
public:
  explicit TfrmProgImporta(QWidget* pai = nullptr);
  ~TfrmProgImporta() override;

  // Job kind, caption, step texts (at most four): position and maximum 0, every label and picture
  // hidden but "Progresso", step n shown with the n-th text when not empty. Job 6 is 160 high.
  void Configurar(int tipo, const QString& titulo, const QStringList& etapas);
  QString ArquivoImportacao;

  // ---------------------------------------------------------------- channel (any thread)
  void DefinirMaximo(int maximo) override;
  void AvancarProgresso(bool elevar = false) override;
  void MarcarEtapa(int etapa) override;
  bool Cancelado() const override { return FEstado.Cancelado.load(); }
  void Postar(std::function<void()> trabalho) override;
  void NaGui(const std::function<void()>& trabalho) override;
  QString EscolherArquivoSalvar(const QString& pasta, const QString& nome, const QString& filtro) override;

  // After the window closed.
  bool Sucesso() const { return FEstado.Sucesso; }
  QString CodigoRetorno() const { return FEstado.CodigoRetorno; }
  bool FoiCancelado() const { return FEstado.Cancelado.load(); }
  const TEstadoTarefa& Estado() const { return FEstado; }
  // Gauge, as shown (GUI thread).
  int Posicao() const { return FPosicao; }
  int Maximo() const { return FMaximo; }

  // Shows the window modally and runs the configured job; answers Sucesso.
  bool Executar();

protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

public slots:
  void reject() override;

private:
  // One entry of the queue to the GUI thread.
  struct TPedido {
    enum { Maximo, Avanco, Etapa, Trabalho } Tipo = Trabalho;
    int Valor = 0;       // maximum, advances or phase
    int Elevacoes = 0;   // advances that raise the maximum
    std::function<void()> Funcao;
    TSinalPedido* Feito = nullptr; // released once the work ran (a blocking request)
  };
  void Enfileirar(TPedido pedido);
  void Drenar();
  void Iniciar();
  void Terminado();
  void Cancelar();
  void MostrarGauge();

  TEstadoTarefa FEstado;
  QThread* FThread = nullptr;
  bool FTerminado = false;
  QLabel* FEtapas[4] = {};
  QLabel* FFiguras[4] = {};
  QLabel* FRotuloProgresso = nullptr;
  QProgressBar* FBarra = nullptr;
  QPushButton* FCancelar = nullptr;
  int FPosicao = 0;
  int FMaximo = 0;

  std::mutex FTravaFila;
  std::deque<TPedido> FFila;
  bool FDrenoPendente = false; // a Drenar is posted and has not emptied the queue yet
};

// The table of jobs: kinds 1, 2, 3, 4 and 6 with their after-job steps; the importers of kinds
// 1, 2 and 3 plug in here (Executar). Tests may replace entries.
std::map<int, TTarefa>& TabelaTarefas();

// Hooks of the after-job steps for screens that come with their importers (empty: skipped).
// Job 1, Yes to "990075": the balance request from the imported file's records of type 40, in
// file order. While none is installed the question is not asked.
extern std::function<void(const QStringList& registros40)> GerarSolicitacaoSaldo;
extern std::function<void()> ConsultarSaldoCarregado; // job 2, Yes to "CT0076"

// "&Arquivo" › "&Importar Folha": the open dialog (only an existing "VORN.RE"), then job 1.
void ImportarFolha(QWidget* pai);
// Job 1 on the given file, behind the window "Importação de Folha de Pagamento".
bool ImportarFolha(QWidget* pai, const QString& arquivo);

// "&Ferramentas" › "&Carga" › "&Valor para Fins Rescisórios": the open dialog (folder
// "Arquivos/Saldo Rescisorio"), then job 2 on a file name that is not blank.
void ImportarCargaSaldo(QWidget* pai);
// Job 2 on the given file, behind the window "Importação de Arquivo de Saldo Rescisório".
bool ImportarCargaSaldo(QWidget* pai, const QString& arquivo);

// "&Ferramentas" › "&Carga" › "Guias &Processadas na VELSA": the open dialog, then job 4.
void ImportarGuiasProcessadas(QWidget* pai);
// Job 4 on the given file, behind the window (the open dialog already answered).
bool ImportarGuiasProcessadas(QWidget* pai, const QString& arquivo);
