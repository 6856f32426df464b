#pragma once
// The registration tree hears of links whose movement state changed in a committed unit of
// work of another unit (the guide deletion sends closed links back to state 2): each link's node
// takes the new state and image, and its company node its derived state. The records change at
// once (from any thread); the view hears of it on the GUI thread through the tree's observer.
#include "unArvore.h"
#include "unExclusaoGuias.h"

class TArvoreVinculos : public IObservadorVinculos {
public:
  // Listens from its creation to its destruction.
  explicit TArvoreVinculos(TArvore& arvore = Arvore);
  ~TArvoreVinculos() override;
  TArvoreVinculos(const TArvoreVinculos&) = delete;
  TArvoreVinculos& operator=(const TArvoreVinculos&) = delete;

  void EstadoMovimentoAlterado(const TChaveVinculo& vinculo, int estado, int imagem) override;

private:
  TArvore& FArvore;
};
