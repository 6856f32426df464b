#pragma once
// The guide screens: the filter dialog ("Filtro de Pesquisa de Guia"), the query screen
// ("Consulta de Guias", tabs "Empresa" and "Trabalhador") and the selection of one of several
// guides holding a PIS ("Seleção de Consulta de Guias"). Messages carry the prefix "QE" (the
// query screen opened from a filing receipt uses "FE" for "nothing to show").
#include "unApresentador.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TfrmFiltroGuia : public QDialog {
  Q_OBJECT
public:
  explicit TfrmFiltroGuia(QWidget* pai = nullptr);
  QRadioButton *rbProcessadas, *rbInformativas, *rbTodas;
  QPushButton *btnConsultar, *btnFechar;

private:
  void btnConsultarClick();
};

class TfrmConsultaGuia : public QDialog {
  Q_OBJECT
public:
  // The screen on the guides of the filter, titled by its kind.
  TfrmConsultaGuia(const TFiltroGuias& filtro, QWidget* pai = nullptr);
  ~TfrmConsultaGuia() override;
  // Opens the screen modally when the company query has rows; otherwise shows the message of
  // "nothing to show" with the prefix and answers false.
  static bool Abrir(const TFiltroGuias& filtro, QWidget* pai, const QString& prefixo = QStringLiteral("QE"));

  // Fills the company grid again (keeping the marks of lines still listed); answers its rows.
  int CarregarEmpresas();
  // Opens the worker tab on the guide of the line.
  void AbrirTrabalhadores(const QString& linha);

  QTabWidget* pgcGuias;
  QTableWidget *grdEmpresas, *grdTrabalhadores;
  QLabel *lblInscricao, *lblRazaoSocial;
  QComboBox* cmbLocalizarPor;
  QLineEdit* edtLocalizar;
  QPushButton *btnSelecionarTodas, *btnSelecionarTodos, *btnLocalizar, *btnImprimir, *btnExcluir, *btnFechar;

  // The orders the grids use (and the printing of the company tab).
  TOrdemGuiaEmpresa OrdemEmpresas{TColunaGuiaEmpresa::Inscricao, TSentidoOrdem::Crescente};
  TOrdemGuiaTrabalhador OrdemTrabalhadores{TColunaGuiaTrabalhador::PIS, TSentidoOrdem::Crescente};
  // The lines of the marked company rows, in grid order.
  QStringList LinhasMarcadas() const;
  QString LinhaTrabalhadores() const { return FLinhaTrabalhadores; }

  // Grid columns.
  enum { ceMarca, ceQuitada, ceInscricao, ceRazaoSocial, ceVencimento, ceValor, ceLinha, ceTipo };
  enum { ctMarca, ctPIS, ctNome, ctAdmissao, ctCategoria, ctValor, ctLinha };

private:
  void TrocarAba(int aba);
  void OrdenarEmpresas(int coluna);
  void OrdenarTrabalhadores(int coluna);
  void CarregarTrabalhadores();
  void Localizar();
  void Imprimir();
  void Excluir();
  void Mensagem(const QString& codigo, TTipoDialogo tipo = TTipoDialogo::Aviso);

  TFiltroGuias FFiltro;
  QString FLinhaTrabalhadores;
  bool FTrocando = false;
};

class TfrmSelecaoConsultaGuia : public QDialog {
  Q_OBJECT
public:
  // The guides of the query (already run, on its first row) to choose from.
  TfrmSelecaoConsultaGuia(TGuiaEmpresa& guias, QWidget* pai = nullptr);
  QString LinhaEscolhida() const;
  QTableWidget* grdGuias;
  QPushButton *btnSelecionar, *btnFechar;
};
