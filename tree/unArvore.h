#pragma once
// The registration tree: one record per node (the responsible party, its companies, their
// employment links and the links' pending name changes), in tree order, with each node's key,
// states, text and image. The process-wide Arvore holds it; screens show it through
// TModeloArvore (unModeloArvore.h), and every other unit finds, marks and repaints nodes here
// without touching a view.
//
// Threads: the records are guarded by one lock, so a job on the worker thread may look nodes
// up and repaint them while the GUI thread paints. Changes of shape (a rebuild, a node added,
// removed or re-sorted) always take effect on the GUI thread: from another thread they are
// handed over and the caller waits until they are in (the GUI thread keeps its event loop
// running while a job works, behind the modal progress window). Repaints from another thread
// change the record at once and reach the view later through the observer.
#include "unDatas.h"
#include "unNegocio.h"
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class TResponsavel;
class TVinculo;

// Stable identity of a node: never reused while the process lives; 0 means none.
using TIdNo = quint64;

struct TRecArvore {
  qint16 TipoInscricao = 0;         // of the company: 1 CNPJ, 2 CEI
  qint64 Inscricao = 0;             // of the company
  qint64 PIS = 0;                   // of the worker; 0 for root and company records
  qint16 Categoria = 0;             // of the link
  TDateTime Admissao = DataNula;    // of the link
  qint16 EstadoMovimento = 0;       // link: IC_ESTADO_MOVIMENTO; company: derived; root and "C": 0
  TIdNo IdNo = 0;                   // the node that shows the record
  qint16 SituacaoConta = -1;        // account situation; -1 when none
  QString TipoNo;                   // "R", "A", "E", "F" or "C"
  bool VinculoInconsistente = false; // link: IC_VALIDACAO_VINCULO is 'S'
  // The node as shown.
  int Nivel = 0;                    // 0 root, 1 company, 2 link, 3 change
  int Imagem = 0;
  QString Texto;
  TIdNo IdPai = 0;                  // 0 for a top-level node
};

using TArrArvore = std::vector<TRecArvore>;

// What a rebuild produces, read on any thread and swapped in on the GUI thread.
struct TConteudoArvore {
  TArrArvore Registros;
  bool Montada = false;
};

// Told of every change, on the GUI thread (TModeloArvore implements it).
class TObservadorArvore {
public:
  virtual ~TObservadorArvore() = default;
  virtual void AntesRecarregar() = 0;
  virtual void DepoisRecarregar() = 0;
  // A node is about to be inserted as child number linha of pai (0: top level).
  virtual void AntesInserir(TIdNo pai, int linha) = 0;
  virtual void DepoisInserir() = 0;
  virtual void AntesRemover(TIdNo pai, int linha) = 0;
  virtual void DepoisRemover() = 0;
  virtual void AntesReordenar() = 0;
  virtual void DepoisReordenar() = 0;
  // The text, image or states of a node changed (posted when the change came from a job).
  virtual void NoAlterado(TIdNo no) = 0;
};

class TArvore : public TNegocio {
public:
  TArvore();
  ~TArvore() override;

  void Inicializar() override {}
  void LiberarAssociados() override {}

  // ---------------------------------------------------------------- building
  // Reads the tree and swaps it in; false (tree left empty) when the query fails, finds no
  // row or no responsible party. With Progresso, reports the rows walked through Progresso.
  bool MontarArvore(bool ComProgresso = false);
  // The reading part of MontarArvore, on the calling thread: query, records, node texts.
  TConteudoArvore LerArvore(bool ComProgresso = false);
  // Swaps a read tree in (on the GUI thread) and empties the current record.
  void Instalar(TConteudoArvore conteudo);
  void Limpar();
  // Progress of LerArvore: rows walked and rows in all, reported a few hundred times at most
  // and once with walked == total at the end. Called on the reading thread.
  std::function<void(int, int)> Progresso;
  // Seconds of the last LerArvore's query and of its walk over the rows (the benchmark's split).
  double TempoConsulta = 0, TempoRegistros = 0;

  // ---------------------------------------------------------------- lookups (make current)
  bool LocalizarNo(TIdNo no);
  bool LocalizarEmpresa(qint64 Inscricao);
  bool LocalizarPrimeiroVinculo(int Tipo, qint64 Inscricao);
  bool LocalizarVinculo(int Tipo, int Categoria, const QString& TipoNo, TDateTime Admissao, qint64 Pis,
                        qint64 Inscricao);
  // First / next record; ENegocio "Árvore vazia." on an empty tree. ProximoRegistro answers
  // false past the last record.
  void PrimeiroRegistro();
  bool ProximoRegistro();

  // ---------------------------------------------------------------- counts
  int ContarVinculos(TIdNo empresa);
  int ContarEstados(const QList<int>& Estados, bool PararNoPrimeiro);
  int ContarEstadosEmpresa(TIdNo empresa, const QList<int>& Estados);
  int TotalRegistros() const;

  // ---------------------------------------------------------------- shape and text
  // Adds a node (and its record); answers its identity. No parent: a top-level node; a company
  // under the root; a link under its company; a change under its link.
  TIdNo AdicionarNo(int Tipo, int Estado, int Imagem, TIdNo Pai, bool Inconsistente, int SituacaoConta,
                    const QString& TipoNo, const QString& NomeTrabalhador, const QString& NomeEmpresa,
                    TDateTime Admissao, int Categoria, qint64 Pis, qint64 Inscricao);
  void RenomearNo(const QString& Texto, const QString& TipoNo, TIdNo no);
  void RemoverNo(TIdNo no);
  // Children of every node by their text.
  void Reordenar();
  // Repaints a node: image and movement state of its record (from any thread).
  void AtualizarNo(TIdNo no, int Imagem, int Estado);
  // Records the account situation the bank gave for a company or link node (from any thread).
  void DefinirSituacaoConta(TIdNo no, int Situacao);

  // ---------------------------------------------------------------- company state
  // 0, 1 or 2 from the links of the company in the database (tipo and number as text).
  int SituacaoEmpresa(const QString& Tipo, const QString& Inscricao);
  // The same from the tree's own records ("C" records count as state 0); sets the company's
  // record state and node image (1, 9 or 24).
  void AtualizarSituacaoEmpresa(TIdNo empresa);
  static int ImagemEmpresa(int situacao) { return situacao == 1 ? 9 : situacao == 2 ? 24 : 1; }
  static int ImagemVinculo(int estado) { return estado == 1 ? 11 : estado == 2 ? 23 : estado == 3 ? 25 : 3; }

  // ---------------------------------------------------------------- the current record
  QString NomeEmpresa();
  QString NomeTrabalhador();
  TRecArvore RegistroAtual() const;
  int Indice() const;
  // Writes the current record's movement state (and its node image by the record's kind).
  void DefinirEstadoAtual(int Estado, int Imagem);

  // ---------------------------------------------------------------- reading (any thread)
  TArrArvore Registros() const;
  bool Registro(TIdNo no, TRecArvore& rec) const;
  TIdNo Raiz() const;
  // Children of a node (0: the top level), in display order.
  std::vector<TIdNo> Filhos(TIdNo pai) const;
  int QuantidadeFilhos(TIdNo pai) const;
  TIdNo Filho(TIdNo pai, int linha) const;
  // Row of the node among its parent's children; -1 when unknown.
  int Linha(TIdNo no) const;
  TIdNo Pai(TIdNo no) const;
  // The node of a link (kind "F") by its key, without moving the current record; 0 when none.
  TIdNo NoDoVinculo(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao) const;

  void DefinirObservador(TObservadorArvore* observador);

  // ---------------------------------------------------------------- collection movement
  // (unArvoreMovimento.cpp) The participation rules and the movement state of the links, kept
  // together in the database, the records and the node images. The database is always written
  // first; a record and its image change only once the statement went through. Collect, when
  // given, receives the tree changes instead of applying them (a caller inside its own
  // transaction applies them after the commit).
  using TAlteracoesArvore = std::vector<std::function<void()>>;
  // Verification modes: Mostrar shows the first failure ("FE" + code, information) and the
  // caller stops the whole user action without another word; Registrar records every failure
  // as a finding of kind 3 and the caller goes on.
  static constexpr int ModoMostrar = 1;
  static constexpr int ModoRegistrar = 2;
  // Operation names: "PARTICIPAR", "PARTICIPAR_EMPRESA", "PARTICIPAR_RESP", "SIMULACAO", "FECHAMENTO".
  // The link object holds the loaded link; its CodigoMensagem keeps the failure's code.
  bool VerificarParticipacao(int Modo, TVinculo& Vinculo, const QString& Operacao, TResponsavel* Responsavel);
  void TratarFalhaParticipacao(int Modo, TVinculo& Vinculo, TResponsavel* Responsavel);
  // Loads the link of a record. A link whose movement code is empty or unknown cannot be read:
  // false, with the movement rule's code (0027 or 0338) in the object's CodigoMensagem and the
  // key (and the stored movement code) in its fields.
  static bool CarregarVinculo(TVinculo& Vinculo, int Tipo, qint64 Inscricao, qint64 Pis, int Categoria,
                              TDateTime Admissao);
  // Warning code of a marking (scope 0 whole tree, 1 company, 2 link), empty when none.
  QString AvisoParticipacao(TIdNo no, int Escopo);
  // Marks one link (mode 1, "PARTICIPAR"); false when the warning was declined or the check
  // failed (its message already shown: the caller ends the action silently).
  bool MarcarVinculo(TIdNo no, bool Aceito);
  // True when no check failed.
  bool MarcarEmpresa(TIdNo no, bool Aceito);
  // True when some check failed. ENegocio "Árvore vazia." on an empty tree.
  bool MarcarTodos(bool Aceito);
  void DesmarcarVinculo(TIdNo no, TAlteracoesArvore* Depois = nullptr);
  void DesmarcarEmpresa(TIdNo no, const QList<int>& Estados, TAlteracoesArvore* Depois = nullptr);
  void DesmarcarTodos(const QList<int>& Estados, TAlteracoesArvore* Depois = nullptr);
  void MarcarEncerrado(TIdNo no);
  // Database errors pass to the caller (they join an open transaction, else commit alone).
  void GravarEstadoMovimento(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao, int Estado);
  void AtualizarEstadosEmpresa(int Tipo, int Estado, const QList<int>& Estados, qint64 Inscricao);
  // Deletes the opening row and empties DataPagamento.
  void EncerrarMovimento();
  // Deletes the opening row only (the session transaction may still roll back): DataPagamento
  // is emptied by the caller once the work committed.
  static void ExcluirAbertura();
  // Records (companies and links) in movement state 1.
  int ContarParticipantes() const;

  // While one lives, a link's node (NoDoVinculo) and its pending name change
  // (VerificarParticipacao) are found through an index of the link keys built once from the
  // records, instead of a walk of every record for each link: for a job over many links that
  // adds, removes and re-keys no record (a marking, the closing check, the simulation). Scopes
  // nest; the outermost one owns the index.
  class TEscopoChaves {
  public:
    explicit TEscopoChaves(TArvore& arvore);
    ~TEscopoChaves();
    TEscopoChaves(const TEscopoChaves&) = delete;
    TEscopoChaves& operator=(const TEscopoChaves&) = delete;

  private:
    TArvore& FArvore;
    bool FDono = false;
  };
  // Every link record takes the state stored in the database (and its image), every company
  // its derived state.
  void RepintarDoBanco();

private:
  using Trava = std::unique_lock<std::recursive_mutex>;
  int PosicaoDe(TIdNo no) const; // record index, -1 when unknown; caller holds the lock
  void Reindexar();
  void NotificarAlteracao(TIdNo no);
  // Changes a node's record under the lock, then tells the observer.
  void AlterarRegistro(TIdNo no, const std::function<void(TRecArvore&)>& alteracao);
  void LocalizarIndice(int i);
  bool LocalizarEmpresaDe(int inicio, qint64 Inscricao);
  int SituacaoEmpresaRegistros(int posicaoEmpresa) const;
  void RemoverInterno(TIdNo no);
  bool AlteracaoPendente(const TVinculo& v) const; // a level-3 "C" record of the link; caller holds the lock

  mutable std::recursive_mutex FTrava;
  TArrArvore FRegistros;
  std::unordered_map<TIdNo, int> FPosicao;                  // identity -> record index
  std::unordered_map<TIdNo, std::vector<TIdNo>> FFilhos;    // parent (0 top) -> children, display order
  int FIndice = -1;
  TRecArvore FAtual;
  TObservadorArvore* FObservador = nullptr;
  struct TIndiceChaves;
  std::unique_ptr<TIndiceChaves> FChaves; // while a TEscopoChaves lives
};

extern TArvore Arvore;

// Runs the work on the GUI thread and waits for it; runs it at once when already there, when
// there is no application object or when the GUI thread's loop is not running.
void NaThreadGui(const std::function<void()>& trabalho);
