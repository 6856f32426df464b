#pragma once
// "Adicionar Competência": asks for one competence (month and year) and its remuneration for a
// balance complement of a link, checks it and hands it back as "MM/YYYY" with the amount text.
// The caller stores it (Incluir, then AtualizarTotal of the balance complement).
#include "unDatas.h"
#include <QDate>
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TComplementoSaldo;

class TfrmAdicionarCompetencia : public QDialog {
  Q_OBJECT
public:
  // The link key, the complement kind ("1" to "3") and the prefix of the caller's messages.
  // Relogio gives today's date (the last year of the list); the system clock when empty.
  TfrmAdicionarCompetencia(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao,
                           const QString& Complemento, const QString& Prefixo, QWidget* pai = nullptr,
                           std::function<QDate()> Relogio = {});
  ~TfrmAdicionarCompetencia() override;

  // Handed back by "Salvar": "MM/YYYY" and the remuneration as typed; empty after "Cancelar".
  QString Competencia;
  QString Remuneracao;
  // The code of the last message shown (prefix and code), empty when none.
  QString CodigoMensagem;

  QComboBox* cboMes;
  QComboBox* cboAno;
  QLineEdit* edtRemuneracao;
  QPushButton* btnSalvar;
  QPushButton* btnCancelar;

public slots:
  void btnSalvarClick();
  void btnCancelarClick();

private:
  bool Recusar(const QString& codigo, QWidget* campo);

  std::unique_ptr<TComplementoSaldo> FComplemento;
  QString FPrefixo;
};
