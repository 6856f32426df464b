/*
 * Turns a TSituacaoMenus into a TMenus. Every action starts visible and enabled, and the function
 * switches off only what the tab, level, image and state flags rule out. The "&Cadastro" tab
 * returns early with a pop-up chosen by level. On the "&Movimento" tab, the root, participating
 * nodes (image 9 or 11) and the rest each get their own rules.
 */
#include "unMenus.h"

namespace {
// Images 23, 24 and 25. Such nodes cannot be altered, and on the movement tab they can only be
// withdrawn.
bool Encerrado(int imagem) { return imagem == 23 || imagem == 24 || imagem == 25; }
} // namespace

TMenus AtualizarMenus(const TSituacaoMenus& s) {
  TMenus m;
  using A = TAcaoMenu;
  const bool cadastro = s.Aba == 0;
  const bool participa = s.Imagem == 9 || s.Imagem == 11;

  // Always: registration commands on the "&Cadastro" tab only.
  m[A::NovoEmpresa].Habilitado = cadastro && s.Nivel == 0;
  m[A::NovoTrabalhador].Habilitado = cadastro && s.Nivel == 1;
  m[A::Alterar].Habilitado = cadastro && !Encerrado(s.Imagem);
  m[A::Excluir].Habilitado = cadastro && s.Nivel != 0;
  m[A::ImprimirGuia].Habilitado = s.Imagem == 25;

  // Tool bar: on the "&Movimento" tab only these five stay enabled.
  for (A b : {A::BotaoNovo, A::BotaoAlterar, A::BotaoExcluir}) m[b].Habilitado = cadastro;
  // Only BotaoNovo keeps the plain tab test; the other two buttons copy their menu items exactly.
  m[A::BotaoAlterar].Habilitado = m[A::Alterar].Habilitado;
  m[A::BotaoExcluir].Habilitado = m[A::Excluir].Habilitado;

  // "&Editar": the participation items on the "&Movimento" tab only.
  for (A e : {A::EditarMarcar, A::EditarDesmarcar, A::EditarRetirar}) m[e].Visivel = !cadastro;
  if (!cadastro) {
    bool retirar = false;
    // Withdrawal is offered by scope: the whole tree at the root, the company's links at level 1,
    // and the node itself at level 2. Level 3 never offers it.
    if (s.Nivel == 0) retirar = s.AlgumEstado23;
    else if (s.Nivel == 1) retirar = s.EmpresaTemEstado23;
    else if (s.Nivel == 2) retirar = s.Imagem == 23;
    m[A::EditarRetirar].Habilitado = retirar;
    m[A::EditarMarcar].Habilitado = !retirar;
    // Marcar and Desmarcar swap visibility, so exactly one of them shows.
    m[A::EditarMarcar].Visivel = !participa;
    m[A::EditarDesmarcar].Visivel = participa;
  }

  if (cadastro) {
    for (A a : {A::Marcar, A::Desmarcar, A::Retirar, A::Simulacao}) m[a].Visivel = false;
    switch (s.Nivel) {
    case 0: m.Popup = {A::NovoEmpresa, A::Alterar, A::Excluir, A::Localizar}; break;
    case 1: m.Popup = {A::NovoTrabalhador, A::Alterar, A::Excluir, A::Localizar}; break;
    case 2: m.Popup = {A::Alterar, A::Excluir, A::ImprimirGuia, A::Localizar}; break;
    default: m.Popup = {A::Localizar}; break;
    }
    return m;
  }

  // "&Movimento" tab.
  m[A::Retirar].Habilitado = false;
  m[A::ImprimirGuia].Visivel = false;
  if (s.Nivel == 0) {
    // The whole-tree commands.
    m[A::Marcar].Habilitado = s.AlgumEstado0;
    m[A::Simulacao].Habilitado = s.AlgumEstado1;
    m[A::Desmarcar].Visivel = s.AlgumEstado1;
    m[A::Retirar].Habilitado = s.AlgumEstado23;
    m.Popup = {A::Marcar, A::Desmarcar, A::Retirar, A::Simulacao, A::Localizar};
  } else if (participa) {
    m[A::Marcar].Visivel = false;
    m[A::Retirar].Habilitado = s.Nivel == 1 && s.EmpresaTemEstado23;
    m.Popup = {A::Desmarcar, A::Retirar, A::Simulacao, A::Localizar};
  } else {
    m[A::Desmarcar].Visivel = false;
    // A pending change or image 16 leaves only Simulação enabled in the pop-up.
    if (s.Nivel == 3 || s.Imagem == 16) {
      m[A::Marcar].Habilitado = false;
      m[A::Localizar].Habilitado = false;
    } else if (Encerrado(s.Imagem)) {
      m[A::Marcar].Habilitado = false;
      m[A::Retirar].Habilitado = true;
    } else if (s.Nivel == 1) {
      m[A::Marcar].Habilitado = s.EmpresaTemVinculos;
      m[A::Retirar].Habilitado = s.EmpresaTemEstado23;
    }
    // a link with image 3: "Marcar Participação" enabled, the withdrawal disabled
    m.Popup = {A::Marcar, A::Retirar, A::Simulacao, A::Localizar};
  }
  return m;
}
