/*
 * Builds the movement frame in code and runs its edit cycle. btnNovaAbertura switches between
 * viewing and editing the payment date. Salvar hands the date to the movement controller and, when
 * it is saved, switches back; Cancelar puts back the earlier text and switches back. Salvar and
 * Cancelar sit in the same grid cells as Simulação and Fechamento, and visibility picks one of
 * each pair. The controller reaches the frame through two hooks set in the constructor, and the
 * frame reaches the main window through HabilitarJanela when that hook is set.
 */
#include "uAbreMovimento.h"
#include "uSimulaMovimento.h"
#include "uTMaskEdicao.h"
#include "unGlobais.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using U = TUtilitarios;

// A button with the given object name and a minimum width of 110 pixels.
QPushButton* Botao(QWidget* pai, const QString& legenda, const char* nome) {
  auto* b = new QPushButton(legenda, pai);
  b->setObjectName(QLatin1String(nome));
  b->setMinimumWidth(110);
  return b;
}

} // namespace

TfrmAbreMovimento::TfrmAbreMovimento(QWidget* pai) : QWidget(pai), FResponsavel(std::make_unique<TResponsavel>()) {
  setObjectName(QStringLiteral("frmAbreMovimento"));
  auto* layout = new QVBoxLayout(this);
  lblTitulo = new QLabel(QStringLiteral("Abertura de Movimento"), this);
  lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
  QFont f = lblTitulo->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  lblTitulo->setFont(f);
  layout->addWidget(lblTitulo);

  pgcMovimento = new QTabWidget(this);
  pgcMovimento->setObjectName(QStringLiteral("pgcMovimento"));
  auto* aba = new QWidget(pgcMovimento);
  auto* grade = new QGridLayout(aba);
  lblData = new QLabel(QStringLiteral("Data de Recolhimento :"), aba);
  edtData = new TMaskEdicao(aba);
  edtData->setObjectName(QStringLiteral("edtData"));
  // The mask takes two, two and four digits with a blank fill character. The field stays disabled
  // until a new opening starts.
  edtData->setInputMask(QStringLiteral("00/00/0000; "));
  edtData->setMaximumWidth(110);
  edtData->setEnabled(false);
  lblData->setBuddy(edtData);
  grade->addWidget(lblData, 0, 0);
  grade->addWidget(edtData, 0, 1);
  grade->setColumnStretch(2, 1);
  grade->setRowStretch(1, 1);
  pgcMovimento->addTab(aba, QStringLiteral("Informações Gerais"));
  layout->addWidget(pgcMovimento, 1);

  // "&Salvar" and "&Cancelar" take the places of "&Simulação" and "Fec&hamento".
  auto* botoes = new QGridLayout;
  btnNovaAbertura = Botao(this, QStringLiteral("&Nova Abertura"), "btnNovaAbertura");
  btnSimulacao = Botao(this, QStringLiteral("&Simulação"), "btnSimulacao");
  btnFechamento = Botao(this, QStringLiteral("Fec&hamento"), "btnFechamento");
  btnSalvar = Botao(this, QStringLiteral("&Salvar"), "btnSalvar");
  btnCancelar = Botao(this, QStringLiteral("&Cancelar"), "btnCancelar");
  botoes->setColumnStretch(0, 1);
  botoes->addWidget(btnNovaAbertura, 0, 1);
  botoes->addWidget(btnSimulacao, 0, 2);
  // Salvar shares cell (0,2) with Simulação, and Cancelar shares (0,3) with Fechamento. Only one
  // of each pair is visible at a time.
  botoes->addWidget(btnSalvar, 0, 2);
  botoes->addWidget(btnFechamento, 0, 3);
  botoes->addWidget(btnCancelar, 0, 3);
  layout->addLayout(botoes);
  btnSimulacao->setEnabled(false);
  btnFechamento->setEnabled(false);
  btnSalvar->setVisible(false);
  btnCancelar->setVisible(false);

  connect(btnNovaAbertura, &QPushButton::clicked, this, &TfrmAbreMovimento::btnNovaAberturaClick);
  connect(btnSalvar, &QPushButton::clicked, this, &TfrmAbreMovimento::btnSalvarClick);
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmAbreMovimento::btnCancelarClick);
  connect(btnSimulacao, &QPushButton::clicked, this, &TfrmAbreMovimento::btnSimulacaoClick);
  connect(btnFechamento, &QPushButton::clicked, this, &TfrmAbreMovimento::btnFechamentoClick);

  // The simulation result is shown in a modal dialog whose parent is the top-level window. exec
  // blocks until that dialog closes.
  FControle.MostrarSimulacao = [this](const TSimulacao& s) {
    TfrmSimulaMovimento tela(s, window());
    tela.exec();
  };
  FControle.HabilitarMovimento = [this](bool ligar) { HabilitarMovimento(ligar); };
}

TfrmAbreMovimento::~TfrmAbreMovimento() = default;

TDateTime TfrmAbreMovimento::DataDoCampo() const {
  // A field holding only the mask's blanks, with no digits, counts as no date.
  if (U::SomenteDigitos(edtData->text()).isEmpty()) return DataNula;
  return U::TextoParaData(edtData->text());
}

void TfrmAbreMovimento::MostrarData(TDateTime d) {
  // A date of zero or below is shown as an empty field.
  edtData->setText(d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString());
}

void TfrmAbreMovimento::MostrarMovimento() {
  // While editing, the field keeps what the user typed and the buttons are left alone.
  if (FEditando) return;
  MostrarData(DataPagamento);
  btnSimulacao->setEnabled(DataPagamento > 0);
  btnFechamento->setEnabled(DataPagamento > 0);
}

// Each call flips the mode, and Salvar and Cancelar call it to leave editing. The text is stored
// on every call. When the field holds a date, DataPagamento takes it, even on entering edit mode.
// Otherwise simulation and closing are disabled.
void TfrmAbreMovimento::btnNovaAberturaClick() {
  FDataAnterior = edtData->text();
  FEditando = !FEditando;
  btnNovaAbertura->setVisible(!FEditando);
  btnSimulacao->setVisible(!FEditando);
  btnFechamento->setVisible(!FEditando);
  btnSalvar->setVisible(FEditando);
  btnCancelar->setVisible(FEditando);
  edtData->setEnabled(FEditando);
  const TDateTime d = DataDoCampo();
  if (d > 0) {
    DataPagamento = d;
  } else {
    btnSimulacao->setEnabled(false);
    btnFechamento->setEnabled(false);
  }
  if (edtData->isEnabled()) edtData->setFocus();
  // The main window is disabled only on entering edit mode. The callers turn it back on when
  // editing ends.
  if (FEditando && HabilitarJanela) HabilitarJanela(false);
}

void TfrmAbreMovimento::btnSalvarClick() {
  const TDateTime d = DataDoCampo();
  const QString anterior = FDataAnterior;
  // A field with no digits is passed as DataNula; anything else is passed as the parsed date.
  const TAbertura a = FControle.SalvarAbertura(U::SomenteDigitos(edtData->text()).isEmpty() ? DataNula : d);
  // When the save is rejected, the frame stays in edit mode with focus on the date.
  if (!a.Salva) {
    edtData->setFocus();
    return;
  }
  btnSimulacao->setEnabled(true);
  btnFechamento->setEnabled(true);
  FResponsavel->DataPagamento = d;
  // Leaving edit mode overwrites FDataAnterior with the saved text, so the earlier value is put
  // back on the next line.
  btnNovaAberturaClick();
  FDataAnterior = anterior;
  // The complement question is asked only after the frame is back in view mode.
  FControle.PerguntarComplemento(a);
  if (HabilitarJanela) HabilitarJanela(true);
}

void TfrmAbreMovimento::btnCancelarClick() {
  // Puts back the text from when editing began, and then the toggle leaves edit mode.
  edtData->setText(FDataAnterior);
  btnNovaAberturaClick();
  if (HabilitarJanela) HabilitarJanela(true);
}

void TfrmAbreMovimento::btnSimulacaoClick() {
  TSimulacao s;
  // Starts from a fresh, empty result each time, with 0 as the first argument.
  FControle.Simular(0, s);
}

void TfrmAbreMovimento::btnFechamentoClick() {
  // A new generation is made for each closing when CriarGeracao is set; otherwise it is null.
  const std::unique_ptr<TGeracaoMovimento> geracao = CriarGeracao ? CriarGeracao(window()) : nullptr;
  // Locals are destroyed in reverse order, so this guard clears the controller's raw pointer
  // before the generation is freed. That happens on every exit, including an exception from
  // Fechar.
  struct TSoltar {
    TControleMovimento& c;
    ~TSoltar() { c.Geracao = nullptr; }
  } soltar{FControle};
  FControle.Geracao = geracao.get();
  FControle.Fechar();
  // Refreshes the date and the two buttons from DataPagamento after the closing.
  MostrarData(DataPagamento);
  btnSimulacao->setEnabled(DataPagamento > 0);
  btnFechamento->setEnabled(DataPagamento > 0);
}

void TfrmAbreMovimento::HabilitarMovimento(bool ligar) {
  pgcMovimento->setEnabled(ligar);
  // Simulation and closing need both the switch on and a payment date above zero.
  btnFechamento->setEnabled(ligar && DataPagamento > 0);
  btnSimulacao->setEnabled(ligar && DataPagamento > 0);
  btnNovaAbertura->setEnabled(ligar);
  if (HabilitarJanela) HabilitarJanela(ligar);
}
