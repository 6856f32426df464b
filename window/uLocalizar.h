#pragma once
// Search dialogs. "Localizar Empresa/Trabalhador" of the main window lists companies or workers
// and answers the row chosen; "Localizar Empresa", "Localizar Trabalhador" and "Localizar
// Protocolo" (the query screens') share one base and answer a TRegLocalizar.
#include "unLocalizarCadastro.h"
#include <QDialog>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmLocalizarCadastro : public QDialog {
  Q_OBJECT
public:
  explicit TfrmLocalizarCadastro(QWidget* pai = nullptr);
  // The row under the cursor when the dialog closed; false when there was none.
  bool Resultado(TResultadoBusca& resultado) const;
  // "&Localizar": the rows, or 990405 / 990092.
  void Localizar();

  QRadioButton *rbEmpresa, *rbTrabalhador;
  QRadioButton *rbNome, *rbCNPJ, *rbCEI, *rbPIS;
  QGroupBox* grpProcurar;
  QLineEdit* edtConteudo;
  QPushButton *btnLocalizar, *btnFechar;
  QTableWidget* grdResultado;

private:
  void ChaveMudou();
  void Titular();
  TProcurarPor Procurar() const;
  TChavePesquisa Chave() const;
  std::vector<TLinhaBusca> FLinhas;
};

// The shared base: fields of text, "&Localizar" enabled as soon as one holds text, "&Fechar".
// Typing in a digit field clears the name field and the other way round.
class TfrmLocalizarBase : public QDialog {
  Q_OBJECT
public:
  struct TCampo {
    QString Rotulo; // caption
    QString Chave;  // "INSCRICAO", "RAZAO", "NOME", "PIS/PASEP", "PROTOCOLO"
    int Tamanho;    // maximum length
    bool Digitos;   // digits only
    QString Mascara; // input mask, or empty
  };
  TfrmLocalizarBase(const QString& titulo, const QString& tipo, const std::vector<TCampo>& campos, QWidget* pai = nullptr);
  TRegLocalizar Resultado() const { return FResultado; }
  QList<QLineEdit*> Campos;
  QPushButton *btnLocalizar, *btnFechar;

private:
  void Atualizar();
  void Confirmar();
  std::vector<TCampo> FDefinicoes;
  QString FTipo;
  TRegLocalizar FResultado;
};

// Mode 1: registration number; 2: and name; 3: and PIS.
TRegLocalizar LocalizarEmpresa(QWidget* pai, int modo);
TRegLocalizar LocalizarTrabalhador(QWidget* pai);
TRegLocalizar LocalizarProtocolo(QWidget* pai);
