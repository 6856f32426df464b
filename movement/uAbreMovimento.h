#pragma once
// The movement frame shown beside the registration tree for the root node: the payment date of
// the open collection movement, a new opening (edited in place, "&Salvar" and "&Cancelar" taking
// the places of "&Simulação" and "Fec&hamento"), the simulation of every participant and the
// closing. Its work is done by the movement controller (unMovimento.h); the main window gives
// it the enabling of its own parts through the hooks.
#include "unMovimento.h"
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class TMaskEdicao;
class TResponsavel;

class TfrmAbreMovimento : public QWidget {
  Q_OBJECT
public:
  explicit TfrmAbreMovimento(QWidget* pai = nullptr);
  ~TfrmAbreMovimento() override;

  TControleMovimento& Controle() { return FControle; }
  TResponsavel& Responsavel() { return *FResponsavel; }

  // The root node is shown: the date of the open movement (empty when none) and the buttons.
  void MostrarMovimento();
  // On / off during a closing: the frame's tabs and buttons, and the main window (hook).
  void HabilitarMovimento(bool ligar);
  bool Editando() const { return FEditando; }

  // What the main window does: on false disable the tree, the tab control, the first six main
  // menu items and the tool bar with every button; on true enable them again and then disable
  // every tool-bar button but "Importar Folha", "Localizar", "Ajuda", "Sair" and "Relatórios".
  std::function<void(bool)> HabilitarJanela;
  // The generation "Fec&hamento" runs, made for each closing (none: the closing stops after
  // its check and says so).
  std::function<std::unique_ptr<TGeracaoMovimento>(QWidget*)> CriarGeracao;

  QLabel* lblTitulo;
  QTabWidget* pgcMovimento;
  QLabel* lblData;
  TMaskEdicao* edtData;
  QPushButton* btnNovaAbertura;
  QPushButton* btnSimulacao;
  QPushButton* btnFechamento;
  QPushButton* btnSalvar;
  QPushButton* btnCancelar;

public slots:
  void btnNovaAberturaClick();
  void btnSalvarClick();
  void btnCancelarClick();
  void btnSimulacaoClick();
  void btnFechamentoClick();

private:
  TDateTime DataDoCampo() const;
  void MostrarData(TDateTime d);

  TControleMovimento FControle;
  std::unique_ptr<TResponsavel> FResponsavel;
  QString FDataAnterior;
  bool FEditando = false;
};
