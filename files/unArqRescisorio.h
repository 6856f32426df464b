#pragma once
// The writer of the termination collection file of the open collection movement.
//
// Gerar runs in one session transaction: it lists the links taking part (movement state 1),
// computes and stores each link's parcels, builds the records (unRegistrosRescisorio.h), reads
// each header, company, worker and calculated-values line back with the guide parser
// (unArqGuia.h) and stores the company and worker guides it fills, gives each company guide its
// bar code, registers the file, its companies, workers and lines in the protocol, moves the
// links written to state 2 and deletes the opening row, and commits. Only then does it ask
// where to save, writes the inner files in a private temporary folder, seals them and moves
// the sealed envelope into place whole.
//
// A generation committed but not sealed is undone by one compensating transaction
// (Compensar): every row of its identifier goes, its links get their computed columns cleared
// and state 1 back, and the opening row returns. While the seal is pending the protocol row
// carries the marker IC_ARQUIVO_ATENDIDO = 'G', which only this writer sets and clears, so a
// process killed in that window is recognised at the next opening of the database and at the
// next closing (RecuperarPendentes) and compensated first.
//
// Findings (kind 3) go through a statement object with a transaction of its own, so they
// survive the rollback of a failed generation.
#include "UnArquivo.h"
#include "unDatas.h"
#include "unRegistrosRescisorio.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>
#include <memory>

class TComando;
class TResponsavel;
class TCalculo;
class TProtocolo;
class TVinculo;
class TComplementoSaldo;
class TArqGuia;
struct TRegLinhaGuia;
class TRescisao;
class TMontadorRescisorio;

// Progress of the generation and its cancel flag; the default shows nothing and never cancels.
class TProgressoGeracao {
public:
  virtual ~TProgressoGeracao() = default;
  virtual void DefinirMaximo(int maximo) { Q_UNUSED(maximo); }
  virtual void AvancarProgresso() {}
  // Phase 1 calculation and records, 5 lines stored; 6 save and seal (after the commit).
  virtual void MarcarEtapa(int etapa) { Q_UNUSED(etapa); }
  // Called when a company starts (n of total companies, 1-based).
  virtual void IniciarEmpresa(int n, int total) { Q_UNUSED(n); Q_UNUSED(total); }
  // Called right after the generation transaction committed.
  virtual void Confirmado() {}
  virtual bool Cancelado() { return false; }
};

// What a successful closing produced, for the caller to show.
struct TEmpresaGerada {
  int TipoInscricao = 0;
  QString Inscricao;
  QString RazaoSocial;
  int Vinculos = 0;
  double Valor = 0;
  QString LinhaDigitavel;
};

class TArqRescisorio : public TArquivo {
public:
  TArqRescisorio();
  ~TArqRescisorio() override;

  // Answers the full path of the sealed file to write (empty: the user gave up). Arguments:
  // initial folder, proposed name, filter. The GUI shows a save dialog; vorn-cli answers --saida.
  using TEscolherArquivo = std::function<QString(const QString&, const QString&, const QString&)>;
  TEscolherArquivo EscolherArquivo;
  TProgressoGeracao* Progresso = nullptr; // not owned

  // Produces, seals and registers the file of the open movement; true when all of it worked.
  // On false CodigoMensagem holds the code to show (the last finding's, or the seal's
  // "0489"-"0491") or is empty (cancelled), and the database is as it was before (findings of
  // kind 3 aside).
  bool Gerar() override;
  bool Importar() override { return false; }

  int RegistrarInconsistencia(const QString& conteudo, const QString& registro, const QString& nomeTrabalhador,
                              const QString& dataAdmissao, const QString& categoria, const QString& pis,
                              const QString& razaoSocial, const QString& inscricao, const QString& tipoInscricao,
                              const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                              const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) override;

  // A line of exactly 500 characters is appended to Linhas; any other registers 377.
  bool AdicionarLinha(const QString& linha);
  // Saves the lines as the inner file, exports the file's company guides and seals both into
  // the chosen file. False when the user gave up (empty code) or the seal failed (its code).
  bool SalvarArquivo(const QStringList& linhas, const QString& identificador, TDateTime dataPagamento);

  // Undoes a generation committed but not sealed: one transaction.
  static void Compensar(const QString& identificador);
  // Compensates every generation still carrying the pending marker; answers how many.
  static int RecuperarPendentes();

  // What did not fit in a record that failed with 377 (for the error report of the caller).
  QString DetalheFalha;
  // The last Gerar ended because the save dialog was left without a file (Esc, Cancelar).
  bool DestinoRecusado = false;

  // After a successful Gerar.
  QString Identificador;
  TDateTime DataPagamentoGerada = DataNula;
  std::vector<TEmpresaGerada> Empresas;
  int QuantidadeVinculos = 0;
  double Total = 0;

  void Inicializar() override {}
  void LiberarAssociados() override {}

private:
  void GerarNaTransacao(TMontadorRescisorio& m, TDateTime dataPagamento);
  void AbrirEmpresa(TMontadorRescisorio& m, TVinculo& v, TDateTime dataPagamento);
  void FecharEmpresa(TMontadorRescisorio& m, TDateTime dataPagamento, bool ultima);
  bool EscreverVinculo(TMontadorRescisorio& m, TVinculo& v);
  // The minimum balance of the rate table for a category and a movement month, read once per
  // file for each pair; false when the table has no row for them.
  bool MinimoSaldo(TRescisao& r, int categoria, TDateTime movimentacao, double& minimo);
  // Reads FComplementosVinculo and FNomesAlterados.
  void LerDadosParticipantes();
  void Inconsistencia(TVinculo* v, int codigo);
  void Falha377(TMontadorRescisorio& m, TVinculo* v = nullptr);
  // The guide parser reads back the line just added, which must be a record of that type; a
  // line it cannot read fails the generation with 377.
  void LerUltimaLinha(TMontadorRescisorio& m, const QString& tipo, TRegLinhaGuia& registro, TVinculo* v = nullptr);

  std::unique_ptr<TComando> FComando;
  std::unique_ptr<TResponsavel> FResponsavel;
  std::unique_ptr<TCalculo> FCalculo;
  std::unique_ptr<TProtocolo> FProtocolo;
  std::unique_ptr<TComplementoSaldo> FComplemento;
  QHash<QString, std::pair<bool, double>> FMinimos;
  // Read once per file for the links taking part: the complement rows of each link by kind,
  // and the links whose worker's name changed (alteration 406). Keyed by ChaveVinculo.
  QHash<QString, std::array<std::vector<TEntradaComplemento>, 3>> FComplementosVinculo;
  QSet<QString> FNomesAlterados;
  // Fills the company and worker guides from the lines written, as the import of a processed
  // file does, so the stored guides are exactly what the file says.
  std::unique_ptr<TArqGuia> FGuia;
  double FTotalGuiaEmpresa = 0;
  int FVinculosEmpresa = 0;
  int FEmpresasTotal = 0;
  int FEmpresasNumero = 0;
  bool FHaEmpresa = false;
};
