#pragma once
// Which commands of the main window are visible and enabled, as a pure function of the tab, the
// selected node (level and image) and the state counts of the tree and of the node's company.
// The window only applies the answer to its actions.
#include <QList>
#include <array>

enum class TAcaoMenu {
  NovoEmpresa,     // "&Arquivo" › "&Novo" › "&Empresa" (and the party's pop-up "Novo"/"&Empresa")
  NovoTrabalhador, // "&Trabalhador"
  Alterar,         // "Al&terar" (F8)
  Excluir,         // "Excl&uir" (F9)
  Marcar,          // pop-up "Marcar Participação"
  Desmarcar,       // pop-up "Desmarcar Participação"
  Retirar,         // the action "Retirar Participação de Movimento" ("&Retirar Fechamento")
  Simulacao,       // pop-up "Simulação"
  Localizar,       // "&Localizar"
  ImprimirGuia,    // worker pop-up "Imprimir Guia Processada"
  EditarMarcar,    // "&Editar" › "Marcar Participação"
  EditarDesmarcar, // "&Editar" › "Desmarcar Participação"
  EditarRetirar,   // "&Editar" › "&Retirar Fechamento"
  BotaoNovo, BotaoAlterar, BotaoExcluir, BotaoImportarFolha, BotaoLocalizar, BotaoRelatorios, BotaoAjuda, BotaoSair,
  Quantidade
};

struct TEstadoAcao {
  bool Visivel = true;
  bool Habilitado = true;
  bool operator==(const TEstadoAcao&) const = default;
};

struct TSituacaoMenus {
  int Aba = 0;   // 0 "&Cadastro", 1 "&Movimento"
  int Nivel = 0; // of the selected node: 0 party, 1 company, 2 link, 3 pending change
  int Imagem = 0;
  // Tree-wide: some link (or change) record in state 0, in state 1, in state 2 or 3.
  bool AlgumEstado0 = false, AlgumEstado1 = false, AlgumEstado23 = false;
  // The selected company: it has link records; some of them in state 2 or 3.
  bool EmpresaTemVinculos = false, EmpresaTemEstado23 = false;
};

struct TMenus {
  std::array<TEstadoAcao, static_cast<size_t>(TAcaoMenu::Quantidade)> Acoes{};
  // The tree's pop-up menu, in order (empty: no pop-up).
  QList<TAcaoMenu> Popup;
  TEstadoAcao& operator[](TAcaoMenu a) { return Acoes[static_cast<size_t>(a)]; }
  const TEstadoAcao& operator[](TAcaoMenu a) const { return Acoes[static_cast<size_t>(a)]; }
};

TMenus AtualizarMenus(const TSituacaoMenus& s);
