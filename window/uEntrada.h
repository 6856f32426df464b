#pragma once
// First-use screen: import a payroll file, register the responsible party or restore a backup.
#include <QDialog>
#include <functional>

class QRadioButton;
class QPushButton;
class QGroupBox;
class QLabel;
class QVBoxLayout;

class TfrmEntrada : public QDialog {
  Q_OBJECT
public:
  explicit TfrmEntrada(QWidget* pai = nullptr);

  // What each choice does; a choice without an action stays disabled.
  // The payroll action receives the chosen file and answers whether the import succeeded.
  std::function<bool(const QString& arquivo)> AcaoFolha;
  std::function<void()> AcaoRestaurar;
  // The responsible-party frame: built on the first press, validated and saved on the next.
  std::function<QWidget*(QWidget* pai)> CriarQuadroResponsavel;
  std::function<bool()> ValidarQuadroResponsavel;
  std::function<bool()> GravarQuadroResponsavel;

  void AtualizarOpcoes();
  QRadioButton* rbtFolha;
  QRadioButton* rbtResponsavel;
  QRadioButton* rbtRestaurar;
  QPushButton* btnAvancar;
  QPushButton* btnVoltar;
  QPushButton* btnCancelar;
  QWidget* Quadro() const { return FQuadro; }

private slots:
  void Avancar();
  void Voltar();

private:
  void Centralizar();
  void AvancarFolha();
  void AvancarResponsavel();
  void AvancarRestaurar();
  QWidget* FPaineis;
  QWidget* FQuadro = nullptr;
  QVBoxLayout* FLayout;
};

// Puts the responsible-party frame on the first-use screen: built on the first press of
// "Avançar", checked and saved on the next.
void LigarQuadroResponsavel(TfrmEntrada& entrada);
