/*
 * Holds two kinds of search dialog. TfrmLocalizarCadastro chooses what is searched (company or
 * worker) and a key, runs PesquisarCadastro, keeps the found rows in FLinhas, shows them in a
 * grid, and Resultado answers the row under the current cell. TfrmLocalizarBase builds one line
 * edit per field definition and, on Localizar, accepts with a TRegLocalizar made from the first
 * field holding text. LocalizarEmpresa, LocalizarTrabalhador and LocalizarProtocolo each set it up
 * with their own fields and type letter, run it modally and answer its result.
 */
#include "uLocalizar.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QRegularExpressionValidator* SoDigitos(QObject* pai) {
  // The pattern admits only the digits 0 to 9, empty text included.
  return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pai);
}
} // namespace

// ---------------------------------------------------------------- Localizar Empresa/Trabalhador

TfrmLocalizarCadastro::TfrmLocalizarCadastro(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmLocalizar"));
  setWindowTitle(QStringLiteral("Localizar Empresa/Trabalhador"));
  auto* l = new QVBoxLayout(this);
  auto* topo = new QHBoxLayout;
  grpProcurar = new QGroupBox(QStringLiteral("Procurar Por:"), this);
  auto* lp = new QVBoxLayout(grpProcurar);
  rbEmpresa = new QRadioButton(QStringLiteral("Empresa"), grpProcurar);
  rbTrabalhador = new QRadioButton(QStringLiteral("Trabalhador"), grpProcurar);
  rbEmpresa->setChecked(true);
  lp->addWidget(rbEmpresa);
  lp->addWidget(rbTrabalhador);
  topo->addWidget(grpProcurar);
  auto* grpChave = new QGroupBox(QStringLiteral(" Chave de Pesquisa "), this);
  auto* lc = new QHBoxLayout(grpChave);
  rbNome = new QRadioButton(QStringLiteral("Nome"), grpChave);
  rbCNPJ = new QRadioButton(QStringLiteral("CNPJ"), grpChave);
  rbCEI = new QRadioButton(QStringLiteral("CEI"), grpChave);
  rbPIS = new QRadioButton(QStringLiteral("PIS/PASEP"), grpChave);
  rbNome->setChecked(true);
  for (QRadioButton* r : {rbNome, rbCNPJ, rbCEI, rbPIS}) {
    lc->addWidget(r);
    // Only the button switching on reacts, so one key change calls ChaveMudou once, not also for
    // the button switching off.
    connect(r, &QRadioButton::toggled, this, [this](bool ligado) {
      if (ligado) ChaveMudou();
    });
  }
  // The two target buttons are exclusive, so any change of target toggles rbEmpresa and this one
  // connection covers both.
  connect(rbEmpresa, &QRadioButton::toggled, this, [this] { ChaveMudou(); });
  topo->addWidget(grpChave, 1);
  l->addLayout(topo);
  auto* linha = new QHBoxLayout;
  auto* rotulo = new QLabel(QStringLiteral("Conteúdo:"), this);
  edtConteudo = new QLineEdit(this);
  edtConteudo->setObjectName(QStringLiteral("edtConteudo"));
  rotulo->setBuddy(edtConteudo);
  btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
  btnLocalizar->setDefault(true);
  linha->addWidget(rotulo);
  linha->addWidget(edtConteudo, 1);
  linha->addWidget(btnLocalizar);
  l->addLayout(linha);
  grdResultado = new QTableWidget(0, 2, this);
  grdResultado->setObjectName(QStringLiteral("grdResultado"));
  grdResultado->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdResultado->setSelectionMode(QAbstractItemView::SingleSelection);
  grdResultado->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdResultado->verticalHeader()->hide();
  grdResultado->horizontalHeader()->setStretchLastSection(true);
  l->addWidget(grdResultado, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  botoes->addWidget(btnFechar);
  l->addLayout(botoes);
  connect(btnLocalizar, &QPushButton::clicked, this, &TfrmLocalizarCadastro::Localizar);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
  connect(grdResultado, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });
  // Sets the validator, length limit and grid titles for the starting Nome and Empresa state.
  ChaveMudou();
  resize(620, 420);
  // The dialog opens ready for the text searched: typing goes there, Enter searches it.
  edtConteudo->setFocus();
}

TProcurarPor TfrmLocalizarCadastro::Procurar() const {
  return rbTrabalhador->isChecked() ? TProcurarPor::Trabalhador : TProcurarPor::Empresa;
}

TChavePesquisa TfrmLocalizarCadastro::Chave() const {
  if (rbCNPJ->isChecked()) return TChavePesquisa::CNPJ;
  if (rbCEI->isChecked()) return TChavePesquisa::CEI;
  if (rbPIS->isChecked()) return TChavePesquisa::PIS;
  return TChavePesquisa::Nome;
}

void TfrmLocalizarCadastro::ChaveMudou() {
  const TChavePesquisa chave = Chave();
  const bool digitos = chave != TChavePesquisa::Nome;
  // A key of digits decides what is searched and locks the choice.
  if (digitos) {
    const TProcurarPor p = ProcurarPorDaChave(Procurar(), chave);
    // Signals are blocked so setting the target here does not re-enter ChaveMudou through
    // rbEmpresa's toggled connection.
    QSignalBlocker b1(rbEmpresa), b2(rbTrabalhador);
    rbEmpresa->setChecked(p == TProcurarPor::Empresa);
    rbTrabalhador->setChecked(p == TProcurarPor::Trabalhador);
  }
  grpProcurar->setEnabled(!digitos);
  edtConteudo->setValidator(digitos ? SoDigitos(edtConteudo) : nullptr);
  // The length limit depends on both the target and the key.
  edtConteudo->setMaxLength(TamanhoConteudo(Procurar(), chave));
  // Text left over from a name search is dropped when a digit key is chosen and the text holds
  // anything but digits.
  if (digitos && !TUtilitarios::SomenteNumeros(edtConteudo->text())) edtConteudo->clear();
  // Before a search (or after one that found nothing) the grid is titled by what is searched.
  if (grdResultado->rowCount() == 0) Titular();
}

void TfrmLocalizarCadastro::Titular() {
  const QStringList titulos = TitulosBusca(ProcurarPorDaChave(Procurar(), Chave()));
  grdResultado->setColumnCount(static_cast<int>(titulos.size()));
  grdResultado->setHorizontalHeaderLabels(titulos);
}

void TfrmLocalizarCadastro::Localizar() {
  // PesquisarCadastro fills FLinhas and answers a code; a non-empty code means the search found
  // nothing usable and is shown as the message numbered "99" followed by the code, so code "12"
  // shows message "9912".
  const QString codigo = PesquisarCadastro(Procurar(), Chave(), edtConteudo->text(), FLinhas);
  // The grid is emptied before either outcome, so after a failed search it has no rows and
  // ChaveMudou titles it again.
  grdResultado->clearContents();
  grdResultado->setRowCount(0);
  if (!codigo.isEmpty()) {
    Utilitarios.Mensagem(QStringLiteral("99") + codigo, TTipoDialogo::Informacao, mbOK);
    edtConteudo->setFocus();
    return;
  }
  // Titled again because the key may have changed the target since the last titles were set.
  Titular();
  const int colunas = grdResultado->columnCount();
  grdResultado->setRowCount(static_cast<int>(FLinhas.size()));
  for (int i = 0; i < static_cast<int>(FLinhas.size()); ++i)
    for (int c = 0; c < colunas; ++c)
      grdResultado->setItem(i, c, new QTableWidgetItem(FLinhas[static_cast<size_t>(i)].Colunas.value(c)));
  grdResultado->resizeColumnsToContents();
  // Sized to contents, the last column then takes the rest of the width again.
  grdResultado->horizontalHeader()->setStretchLastSection(false);
  grdResultado->horizontalHeader()->setStretchLastSection(true);
  // The first row becomes current, so Resultado answers it unless another row is chosen.
  grdResultado->setCurrentCell(0, 0);
  grdResultado->setFocus();
}

bool TfrmLocalizarCadastro::Resultado(TResultadoBusca& resultado) const {
  const int linha = grdResultado->currentRow();
  // False when no row is current or the row is beyond FLinhas, as after a failed search.
  if (linha < 0 || linha >= static_cast<int>(FLinhas.size())) return false;
  resultado = FLinhas[static_cast<size_t>(linha)].Resultado;
  return true;
}

// ---------------------------------------------------------------- the shared base

TfrmLocalizarBase::TfrmLocalizarBase(const QString& titulo, const QString& tipo, const std::vector<TCampo>& campos,
                                     QWidget* pai)
    : QDialog(pai), FDefinicoes(campos), FTipo(tipo) {
  setWindowTitle(titulo);
  auto* l = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (const TCampo& c : campos) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(c.Tamanho);
    if (!c.Mascara.isEmpty()) e->setInputMask(c.Mascara);
    else if (c.Digitos) e->setValidator(SoDigitos(e));
    Campos << e;
    form->addRow(c.Rotulo, e);
  }
  l->addLayout(form);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnLocalizar = new QPushButton(QStringLiteral("&Localizar"), this);
  btnLocalizar->setDefault(true);
  btnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
  botoes->addWidget(btnLocalizar);
  botoes->addWidget(btnFechar);
  l->addLayout(botoes);
  for (int i = 0; i < Campos.size(); ++i) {
    // Fields are told apart by digit flag: typing in one clears every field of the other kind, so
    // in LocalizarProtocolo typing the masked protocol clears Inscrição and PIS/PASEP.
    connect(Campos[i], &QLineEdit::textEdited, this, [this, i] {
      // A digit field and a name field never both hold text.
      const bool digitos = FDefinicoes[static_cast<size_t>(i)].Digitos;
      for (int j = 0; j < Campos.size(); ++j)
        if (j != i && FDefinicoes[static_cast<size_t>(j)].Digitos != digitos) Campos[j]->clear();
      Atualizar();
    });
  }
  connect(btnLocalizar, &QPushButton::clicked, this, &TfrmLocalizarBase::Confirmar);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
  Atualizar();
}

void TfrmLocalizarBase::Atualizar() {
  bool algum = false;
  // A field counts as filled when it holds a digit or any text other than dots and spaces, so a
  // protocol field holding only its mask's dots leaves Localizar disabled.
  for (QLineEdit* e : Campos) algum = algum || !TUtilitarios::SomenteDigitos(e->text()).isEmpty() || !e->text().remove(QLatin1Char('.')).trimmed().isEmpty();
  btnLocalizar->setEnabled(algum);
}

void TfrmLocalizarBase::Confirmar() {
  for (int i = 0; i < Campos.size(); ++i) {
    const TCampo& c = FDefinicoes[static_cast<size_t>(i)];
    QString valor = Campos[i]->text().trimmed();
    // Fields are tried in definition order and the first filled one wins; any later field is
    // ignored.
    if (QString(valor).remove(QLatin1Char('.')).trimmed().isEmpty()) continue;
    // Only plain name fields are upper-cased; digit and masked fields are kept as typed, trimmed.
    if (!c.Digitos && c.Mascara.isEmpty()) valor = valor.toUpper();
    FResultado = RegLocalizar(FTipo, c.Chave, valor);
    accept();
    return;
  }
}

// modo 1 or less gives only Inscrição, 2 adds Razão Social, 3 or more also adds PIS/PASEP; modo 2
// thus shows two fields.
TRegLocalizar LocalizarEmpresa(QWidget* pai, int modo) {
  std::vector<TfrmLocalizarBase::TCampo> campos{{QStringLiteral("Inscrição:"), QStringLiteral("INSCRICAO"), 14, true, {}}};
  if (modo >= 2) campos.push_back({QStringLiteral("Razão Social:"), QStringLiteral("RAZAO"), 115, false, {}});
  if (modo >= 3) campos.push_back({QStringLiteral("PIS/PASEP:"), QStringLiteral("PIS/PASEP"), 11, true, {}});
  TfrmLocalizarBase d(QStringLiteral("Localizar Empresa"), QStringLiteral("E"), campos, pai);
  d.exec();
  return d.Resultado();
}

TRegLocalizar LocalizarTrabalhador(QWidget* pai) {
  TfrmLocalizarBase d(QStringLiteral("Localizar Trabalhador"), QStringLiteral("F"),
                      {{QStringLiteral("PIS/PASEP:"), QStringLiteral("PIS/PASEP"), 11, true, {}},
                       {QStringLiteral("Nome:"), QStringLiteral("NOME"), 70, false, {}}},
                      pai);
  d.exec();
  return d.Resultado();
}

TRegLocalizar LocalizarProtocolo(QWidget* pai) {
  // The protocol field is not marked as digits, so typing in it clears the Inscrição and PIS/PASEP
  // fields, and typing in either of those clears it.
  TfrmLocalizarBase d(QStringLiteral("Localizar Protocolo"), QStringLiteral("P"),
                      {{QStringLiteral("Protocolo:"), QStringLiteral("PROTOCOLO"), 35, false,
                        QStringLiteral("NNNNNNNN.NNNNNNNN.NNNNNNNN.NNNNNNNN;_")},
                       {QStringLiteral("Inscrição:"), QStringLiteral("INSCRICAO"), 14, true, {}},
                       {QStringLiteral("PIS/PASEP:"), QStringLiteral("PIS/PASEP"), 11, true, {}}},
                      pai);
  d.exec();
  return d.Resultado();
}
