#pragma once
// The collection movement in the main window: the opening frame for the root on the
// "&Movimento" tab, and the participation commands of the "&Editar" menu and of the tree's
// pop-up menu ("Marcar Participação", "Desmarcar Participação", "Retirar Participação de
// Movimento", "Simulação"), all run by the movement controller on the selected node.
#include <functional>
#include <memory>

class QWidget;
class TControleMovimento;
class TGeracaoMovimento;
class TfrmPrincipal;

// Registers the frame and the commands with the main window (once; before its first window).
void RegistrarMovimentoPrincipal();

// The controller's hooks that the main window answers: the simulation screen, the closing
// report, selecting and showing a node, the window's enabling during a closing.
void LigarControleMovimento(TControleMovimento& controle, TfrmPrincipal& janela);

// The generation the closing runs (CriarGeracaoMovimento by default); tests put their own.
using TFabricaGeracao = std::function<std::unique_ptr<TGeracaoMovimento>(QWidget*)>;
void DefinirFabricaGeracao(TFabricaGeracao fabrica);
