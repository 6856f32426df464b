#pragma once
// "Confirmação de Atualização de Saldo Rescisório": the accounts the balance load held back
// because their links take part in the movement, are closed or processed, one row per link.
// The user marks the links whose balances are to be replaced; "&Salvar" stores them through
// TConfirmacaoSaldo (one transaction) and repaints their nodes after the commit; "&Cancelar"
// changes nothing.
#include "unArqCargaSaldo.h"
#include <QDialog>

class QCheckBox;
class QTableWidget;

class TfrmConfAtualSaldoRescisorio : public QDialog {
  Q_OBJECT
public:
  // Grid columns.
  enum Coluna { ColMarca, ColEstado, ColTipo, ColInscricao, ColPIS, ColNome, ColAdmissao, ColCategoria,
                ColSituacao, ColConta, Colunas };

  TfrmConfAtualSaldoRescisorio(TConfirmacaoSaldo& confirmacao, QWidget* pai = nullptr);

  // Fills the grid from the confirmation's rows; answers whether there is any.
  bool Carregar();
  QTableWidget* Grade() const { return FGrade; }
  QCheckBox* SelecionarTodas() const { return FTodas; }
  // The mark of a grid row, and its toggle (a click on column 0 or the space bar).
  bool Marcada(int linha) const;
  void AlternarMarca(int linha);

public slots:
  void Salvar();
  void Cancelar();
  void reject() override;

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void DefinirMarca(int linha, bool marcada);
  void AtualizarTodas();
  void RepintarArvore();

  TConfirmacaoSaldo& FConfirmacao;
  QTableWidget* FGrade = nullptr;
  QCheckBox* FTodas = nullptr;
};
