#pragma once
// Deletion of company guides chosen on the guide query. In one unit of work: every chosen guide
// goes with its worker guides, and every link of those guides' companies that sits in movement
// state 3 (processed guide imported) and no longer has a processed and settled guide returns to
// state 2 (closed). The states are read from the database, never from a screen. Only after the
// commit are the observers told of the links that changed (the registration tree repaints their
// nodes). A failure changes nothing: inside the caller's transaction it reaches the caller as the
// exception; alone, the deletion answers false with "0144".
#include "unDatas.h"
#include <QString>
#include <QStringList>
#include <vector>

// The key of an employment link.
struct TChaveVinculo {
  quint8 TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  int Categoria = 0;
  TDateTime DataAdmissao = DataNula;
  bool operator==(const TChaveVinculo&) const = default;
};

// Told when a link's movement state changed after a committed unit of work.
class IObservadorVinculos {
public:
  virtual ~IObservadorVinculos() = default;
  // The link's new state and the image index its tree node shows for it.
  virtual void EstadoMovimentoAlterado(const TChaveVinculo& vinculo, int estado, int imagem) = 0;
};

// Observers of the process (not owned); each must be removed before it is destroyed.
void AdicionarObservadorVinculos(IObservadorVinculos* observador);
void RemoverObservadorVinculos(IObservadorVinculos* observador);

class TExclusaoGuias {
public:
  // Image of a node whose link is back in state 2.
  static constexpr int ImagemEstadoFechado = 23;

  // Deletes the guides of the typeable lines. False (nothing changed) when one of them is not
  // stored or could not be deleted ("0092", LinhaAusente) or on a database failure ("0144").
  bool Excluir(const QStringList& linhas);
  // Tells the observers of VinculosDevolvidos (image 23). Excluir does it itself after its own
  // commit; a caller that holds the transaction calls it once that transaction is committed.
  void NotificarDevolvidos() const;

  QString CodigoMensagem;
  QString LinhaAusente;                      // the line not stored, with "0092"
  QStringList GuiasExcluidas;                // after success
  std::vector<TChaveVinculo> VinculosDevolvidos; // back in state 2, after success
};
