#pragma once
// The responsible-party frame: the establishment in whose name the collection file is sent,
// with its address and contact. Shown empty in new mode on the first-use screen, and beside
// the registration tree in the main window (view, change).
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class TResponsavel;
class TMaskEdicao;

class TfrmResponsavel : public QWidget {
  Q_OBJECT
public:
  enum TModo { ModoInclusao = 0, ModoAlteracao = 1, ModoVisualizacao = 2 };

  explicit TfrmResponsavel(QWidget* pai = nullptr);
  ~TfrmResponsavel() override;

  TResponsavel& Responsavel() { return *FResponsavel; }

  // The state list: the first column of every row of the query.
  void CarregarUFs(const QString& sql = QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO ORDER BY 1"));
  // On the first-use screen: no buttons of its own, empty, new mode.
  void PrepararPrimeiroUso();
  // Loads the current responsible party (ConsultarResponsavel) into the fields, view mode.
  void CarregarResponsavel();

  int Modo() const { return FModo; }
  void DefinirModo(int modo);
  void Limpar();

  // The screen check, in order; the first failure shows "00" + its code as an error and puts
  // the cursor on the field. Fills the business object from the fields first.
  bool ValidarQuadro();
  // First use: inside a transaction, Incluir; "000078" on success, the object's code on failure.
  bool GravarPrimeiroUso();

  // What the main window does around a save: add the responsible party's node (new mode);
  // keep the new type, number and state in the tree and rename the node (change mode); open
  // the company frame ("Nova Empresa"); lock the tree while editing.
  std::function<void(TResponsavel&)> AoIncluir;
  std::function<void(TResponsavel&)> AoGravar;
  std::function<void()> AoNovaEmpresa;
  std::function<void(bool editando)> AoMudarModo;

  QComboBox* cboTipo;
  TMaskEdicao* edtNumero;
  QLineEdit* edtRazaoSocial;
  QLineEdit* edtLogradouro;
  QLineEdit* edtBairro;
  QLineEdit* edtCidade;
  TMaskEdicao* edtCEP;
  QComboBox* cboUF;
  QLineEdit* edtContato;
  QLineEdit* edtDDD;
  QLineEdit* edtTelefone;
  QLineEdit* edtEmail;
  QWidget* pnlBotoes;
  QPushButton* btnEmpresa;
  QPushButton* btnAlterar;
  QPushButton* btnExcluir;
  QPushButton* btnSalvar;
  QPushButton* btnCancelar;

public slots:
  void btnAlterarClick();
  void btnSalvarClick();
  void btnCancelarClick();
  void btnEmpresaClick();

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

private:
  void TipoEscolhido(int indice);
  void SairNumero();
  void SairCEP();
  void SairDDD();
  void Preencher();
  void Mostrar();
  void MostrarErro(const QString& codigo);
  void MudaFoco(QWidget* campo);
  int DigitosNumero() const;

  std::unique_ptr<TResponsavel> FResponsavel;
  int FModo = ModoVisualizacao;
  bool FPrimeiroUso = false;
  QComboBox* FComboDigitando = nullptr; // the list whose typed key is being handled
};
