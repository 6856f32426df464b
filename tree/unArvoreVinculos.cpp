/*
 * Turns each link-state notice into a repaint of that link's node and a fresh derived state for
 * the company node above it.
 */
#include "unArvoreVinculos.h"

TArvoreVinculos::TArvoreVinculos(TArvore& arvore) : FArvore(arvore) { AdicionarObservadorVinculos(this); }

TArvoreVinculos::~TArvoreVinculos() { RemoverObservadorVinculos(this); }

void TArvoreVinculos::EstadoMovimentoAlterado(const TChaveVinculo& v, int estado, int imagem) {
  const TIdNo no = FArvore.NoDoVinculo(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao);
  if (!no) return; // not in the tree (another folder's tree, or not built)
  FArvore.AtualizarNo(no, imagem, estado);
  // Runs after the link's repaint, because the company state is derived from its links' records.
  if (const TIdNo empresa = FArvore.Pai(no)) FArvore.AtualizarSituacaoEmpresa(empresa);
}
