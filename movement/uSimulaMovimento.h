#pragma once
// The result of a simulated closing: per company the payment date and the amount to pay, per
// worker of the selected company the amount; both grids sort by a clicked column.
#include "unMovimento.h"
#include <QDialog>

class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrmSimulaMovimento : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSimulaMovimento(const TSimulacao& simulacao, QWidget* pai = nullptr);

  QTabWidget* pgcSimulacao;
  QTableWidget* grdEmpresa;
  QTableWidget* grdTrabalhador;
  QPushButton* btnDetalhes;
  QPushButton* btnFechar;

  // The workers of the company on that row of the company grid.
  void MostrarTrabalhadores(int linha);

private:
  TSimulacao FSimulacao;
};
