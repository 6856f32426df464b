#pragma once
// The backup and restore windows (screen prefix "99"). Every message is an information with OK.
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// Common frame: two texts, a message line, "&Avançar" and "&Cancelar".
class TfrmAssistenteBackup : public QDialog {
  Q_OBJECT
public:
  TfrmAssistenteBackup(const QString& titulo, const QString& texto1, const QString& texto2, QWidget* pai);
  QLabel* lblMensagem;
  QPushButton* btnAvancar;
  QPushButton* btnCancelar;
  // The file chosen in the save / open dialog ("" when cancelled); tests replace it.
  std::function<QString(const QString& pasta, const QString& proposto)> EscolherArquivo;

protected slots:
  virtual void Avancar() = 0;

protected:
  void Mensagem(const QString& texto);
  void Ocupado(bool ocupado);
};

class TfrmBackup : public TfrmAssistenteBackup {
  Q_OBJECT
public:
  explicit TfrmBackup(QWidget* pai = nullptr);

protected slots:
  void Avancar() override;
};

class TfrmRestaurarBackup : public TfrmAssistenteBackup {
  Q_OBJECT
public:
  explicit TfrmRestaurarBackup(QWidget* pai = nullptr);
  // Prints the closing inconsistency report when the user asks for it after a restore with findings.
  std::function<void()> ImprimirFechamento;

protected slots:
  void Avancar() override;
};
