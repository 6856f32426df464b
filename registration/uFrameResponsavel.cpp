/*
 * Builds an embedded frame that shows and edits the responsible establishment (registration type
 * and number, company name, address and contact) held in an owned TResponsavel. DefinirModo
 * switches between viewing, inclusion and change modes by enabling the groups, swapping the
 * buttons and telling the owner through AoMudarModo. Preencher copies the fields into the object,
 * ValidarQuadro runs its rules in a fixed order, and btnSalvarClick or GravarPrimeiroUso stores
 * it; Mostrar copies the object back into the fields. Event filters pad numbers when a field is
 * left, and typing that fills a field or a pick from a list moves the focus on.
 */
#include "uFrameResponsavel.h"
#include "uTMaskEdicao.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unResponsavel.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Each "0" is one digit place and the character after ";" is the blank: 14 places for CNPJ, 12 for
// CEI and 8 for CEP, the same counts DigitosNumero and SairCEP pad to.
const QString MascaraCNPJ = QStringLiteral("00.000.000/0000-00; ");
const QString MascaraCEI = QStringLiteral("000000000000; ");
const QString MascaraCEP = QStringLiteral("00000-000; ");

QString Digitos(const QLineEdit* campo) { return TUtilitarios::SomenteDigitos(campo->text()); }

// Digit places of an input mask (the part before ";").
int LugaresMascara(const QString& mascara) {
  // Separators are not counted: MascaraCNPJ gives 2+3+3+4+2 = 14 places.
  const QString m = mascara.section(QLatin1Char(';'), 0, 0);
  return static_cast<int>(m.count(QLatin1Char('0')) + m.count(QLatin1Char('9')));
}

QLineEdit* Edicao(QWidget* pai, const char* nome, int tamanho) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QLatin1String(nome));
  // A size of zero or less keeps the field's default maximum length.
  if (tamanho > 0) e->setMaxLength(tamanho);
  return e;
}

// The masked fields: the number (CNPJ or CEI, after the type) and the CEP.
TMaskEdicao* EdicaoMascara(QWidget* pai, const char* nome) {
  auto* e = new TMaskEdicao(pai);
  e->setObjectName(QLatin1String(nome));
  return e;
}

QLabel* Rotulo(const QString& texto, QWidget* campo, QWidget* pai) {
  auto* l = new QLabel(texto, pai);
  l->setBuddy(campo);
  return l;
}

} // namespace

TfrmResponsavel::TfrmResponsavel(QWidget* pai) : QWidget(pai), FResponsavel(std::make_unique<TResponsavel>()) {
  setObjectName(QStringLiteral("frmResponsavel"));
  auto* principal = new QVBoxLayout(this);
  principal->setContentsMargins(0, 0, 0, 0);
  principal->setSpacing(4);
  // Shared by the DDD and telephone validators; it also accepts empty text.
  const auto digitos = QRegularExpression(QStringLiteral("[0-9]*"));

  // Establishment.
  auto* grpEmpresa = new QGroupBox(QStringLiteral("Responsável"), this);
  grpEmpresa->setObjectName(QStringLiteral("grpEmpresa"));
  auto* ge = new QGridLayout(grpEmpresa);
  ge->setContentsMargins(6, 4, 6, 4);
  ge->setVerticalSpacing(3);
  cboTipo = new QComboBox(grpEmpresa);
  cboTipo->setObjectName(QStringLiteral("cboTipo"));
  cboTipo->addItems({QStringLiteral("1 - CNPJ"), QStringLiteral("2 - CEI")});
  // No type and no number mask at start; TipoEscolhido sets the mask once a type is picked.
  cboTipo->setCurrentIndex(-1);
  cboTipo->setMinimumWidth(100);
  edtNumero = EdicaoMascara(grpEmpresa, "edtNumero");
  edtNumero->setMinimumWidth(150);
  edtRazaoSocial = Edicao(grpEmpresa, "edtRazaoSocial", 40);
  ge->addWidget(Rotulo(QStringLiteral("Tipo"), cboTipo, grpEmpresa), 0, 0);
  ge->addWidget(cboTipo, 0, 1);
  ge->addWidget(Rotulo(QStringLiteral("Número"), edtNumero, grpEmpresa), 0, 2);
  ge->addWidget(edtNumero, 0, 3);
  ge->addWidget(Rotulo(QStringLiteral("Razão Social"), edtRazaoSocial, grpEmpresa), 1, 0);
  ge->addWidget(edtRazaoSocial, 1, 1, 1, 3);
  ge->setColumnStretch(3, 1);
  principal->addWidget(grpEmpresa);

  // Address.
  auto* grpEndereco = new QGroupBox(QStringLiteral("Endereço"), this);
  grpEndereco->setObjectName(QStringLiteral("grpEndereco"));
  auto* gd = new QGridLayout(grpEndereco);
  gd->setContentsMargins(6, 4, 6, 4);
  gd->setVerticalSpacing(3);
  edtLogradouro = Edicao(grpEndereco, "edtLogradouro", 50);
  edtBairro = Edicao(grpEndereco, "edtBairro", 20);
  edtCidade = Edicao(grpEndereco, "edtCidade", 20);
  edtCEP = EdicaoMascara(grpEndereco, "edtCEP");
  // The CEP mask is fixed, while the number's mask follows the chosen type.
  edtCEP->setInputMask(MascaraCEP);
  cboUF = new QComboBox(grpEndereco);
  cboUF->setObjectName(QStringLiteral("cboUF"));
  gd->addWidget(Rotulo(QStringLiteral("Logradouro"), edtLogradouro, grpEndereco), 0, 0);
  gd->addWidget(edtLogradouro, 0, 1, 1, 3);
  gd->addWidget(Rotulo(QStringLiteral("Bairro"), edtBairro, grpEndereco), 1, 0);
  gd->addWidget(edtBairro, 1, 1);
  gd->addWidget(Rotulo(QStringLiteral("Cidade"), edtCidade, grpEndereco), 1, 2);
  gd->addWidget(edtCidade, 1, 3);
  gd->addWidget(Rotulo(QStringLiteral("CEP"), edtCEP, grpEndereco), 2, 0);
  gd->addWidget(edtCEP, 2, 1);
  gd->addWidget(Rotulo(QStringLiteral("UF"), cboUF, grpEndereco), 2, 2);
  gd->addWidget(cboUF, 2, 3, Qt::AlignLeft);
  gd->setColumnStretch(1, 1);
  gd->setColumnStretch(3, 1);
  principal->addWidget(grpEndereco);

  // Contact.
  auto* grpContato = new QGroupBox(QStringLiteral("Contato"), this);
  grpContato->setObjectName(QStringLiteral("grpContato"));
  auto* gc = new QGridLayout(grpContato);
  gc->setContentsMargins(6, 4, 6, 4);
  gc->setVerticalSpacing(3);
  edtContato = Edicao(grpContato, "edtContato", 20);
  // Four places; SairDDD and Mostrar pad a shorter DDD with leading zeros, so "11" becomes "0011".
  edtDDD = Edicao(grpContato, "edtDDD", 4);
  edtDDD->setValidator(new QRegularExpressionValidator(digitos, edtDDD));
  edtDDD->setMaximumWidth(50);
  edtTelefone = Edicao(grpContato, "edtTelefone", 8);
  edtTelefone->setValidator(new QRegularExpressionValidator(digitos, edtTelefone));
  edtTelefone->setMaximumWidth(90);
  edtEmail = Edicao(grpContato, "edtEmail", 60);
  // Only backspace, blank, "-", ".", digits, "@", letters and "_" get through.
  edtEmail->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9@._ \\-]*")), edtEmail));
  auto* telefone = new QHBoxLayout();
  telefone->addWidget(edtDDD);
  telefone->addWidget(edtTelefone);
  telefone->addStretch(1);
  gc->addWidget(Rotulo(QStringLiteral("Nome"), edtContato, grpContato), 0, 0);
  gc->addWidget(edtContato, 0, 1);
  gc->addWidget(Rotulo(QStringLiteral("Telefone"), edtDDD, grpContato), 0, 2);
  gc->addLayout(telefone, 0, 3);
  gc->addWidget(Rotulo(QStringLiteral("E-mail"), edtEmail, grpContato), 1, 0);
  gc->addWidget(edtEmail, 1, 1, 1, 3);
  gc->setColumnStretch(1, 1);
  principal->addWidget(grpContato);

  // Buttons of the registration frames.
  pnlBotoes = new QWidget(this);
  pnlBotoes->setObjectName(QStringLiteral("pnlBotoes"));
  auto* lb = new QHBoxLayout(pnlBotoes);
  lb->setContentsMargins(0, 0, 0, 0);
  btnEmpresa = new QPushButton(QStringLiteral("Nova Empresa"), pnlBotoes);
  btnEmpresa->setObjectName(QStringLiteral("btnEmpresa"));
  btnAlterar = new QPushButton(QStringLiteral("Al&terar"), pnlBotoes);
  btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
  btnExcluir = new QPushButton(QStringLiteral("Excl&uir"), pnlBotoes);
  btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
  btnSalvar = new QPushButton(QStringLiteral("&Salvar"), pnlBotoes);
  btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), pnlBotoes);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  lb->addWidget(btnEmpresa);
  lb->addStretch(1);
  for (QPushButton* b : {btnAlterar, btnExcluir, btnSalvar, btnCancelar}) lb->addWidget(b);
  principal->addWidget(pnlBotoes);
  principal->addStretch(1);

  // The captions of the first column share one width, so the three groups line up.
  int largura = 0;
  QList<QLabel*> rotulos;
  for (QGridLayout* g : {ge, gd, gc}) {
    for (int i = 0; i < g->count(); ++i) {
      int linha = 0, coluna = 0, linhas = 0, colunas = 0;
      g->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
      // Only captions in column 0 are gathered; "Número", "Cidade", "UF" and "Telefone" sit in
      // column 2 and keep their own width.
      if (auto* l = qobject_cast<QLabel*>(g->itemAt(i)->widget()); l && coluna == 0) {
        rotulos << l;
        largura = std::max(largura, l->sizeHint().width());
      }
    }
  }
  for (QLabel* l : rotulos) l->setMinimumWidth(largura);

  // Also fires when Limpar sets index -1, which removes the number mask; Mostrar blocks it
  // instead.
  connect(cboTipo, &QComboBox::currentIndexChanged, this, &TfrmResponsavel::TipoEscolhido);
  connect(btnAlterar, &QPushButton::clicked, this, &TfrmResponsavel::btnAlterarClick);
  connect(btnSalvar, &QPushButton::clicked, this, &TfrmResponsavel::btnSalvarClick);
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmResponsavel::btnCancelarClick);
  connect(btnEmpresa, &QPushButton::clicked, this, &TfrmResponsavel::btnEmpresaClick);
  // Their FocusOut events drive SairNumero, SairCEP and SairDDD.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{edtNumero, edtCEP, edtDDD}) e->installEventFilter(this);
  // A field that becomes full hands the focus on; so does a list when an item is picked.
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{edtNumero, edtRazaoSocial, edtLogradouro, edtBairro, edtCidade, edtCEP, edtContato, edtDDD,
                       edtTelefone, edtEmail})
    connect(e, &QLineEdit::textEdited, this, [this, e] { MudaFoco(e); });
  // A pick from a list hands the focus on. Typing on the closed list of states is a search by
  // the letters typed in a row ("S", then "P": "SP") and never moves the focus by itself; a
  // digit of the type list is a whole entry.
  cboUF->installEventFilter(this);
  for (QComboBox* c : {cboTipo, cboUF})
    connect(c, &QComboBox::activated, this, [this, c] {
      // FComboDigitando is set only for cboUF, inside eventFilter, so a key typed on the type list
      // still moves the focus on.
      if (FComboDigitando == c) return;
      focusNextChild();
    });

  // Starts in viewing mode with every group disabled.
  DefinirModo(ModoVisualizacao);
}

TfrmResponsavel::~TfrmResponsavel() = default;

void TfrmResponsavel::CarregarUFs(const QString& sql) {
  const QString atual = cboUF->currentText();
  cboUF->clear();
  auto ds = Sessao->ExecutarConsulta(sql);
  for (ds->First(); !ds->Eof(); ds->Next()) cboUF->addItem(ds->Fields(0).AsString());
  // The state chosen before survives when the new list still holds it; otherwise findText gives -1
  // and none is chosen.
  cboUF->setCurrentIndex(cboUF->findText(atual));
}

void TfrmResponsavel::PrepararPrimeiroUso() {
  FPrimeiroUso = true;
  // Without the button panel the owner stores the entry through GravarPrimeiroUso.
  pnlBotoes->hide();
  Limpar();
  DefinirModo(ModoInclusao);
}

void TfrmResponsavel::CarregarResponsavel() {
  // When nothing is found the fields keep what they held, but the mode still returns to viewing.
  if (FResponsavel->ConsultarResponsavel()) Mostrar();
  DefinirModo(ModoVisualizacao);
}

void TfrmResponsavel::DefinirModo(int modo) {
  FModo = modo;
  const bool editando = modo != ModoVisualizacao;
  // Enabling or disabling the groups covers every field, while the buttons sit outside them.
  for (QGroupBox* g : findChildren<QGroupBox*>()) g->setEnabled(editando);
  btnAlterar->setVisible(!editando);
  btnExcluir->setVisible(false); // the responsible party cannot be deleted
  btnEmpresa->setVisible(!editando);
  btnSalvar->setVisible(editando);
  btnCancelar->setVisible(editando);
  if (AoMudarModo) AoMudarModo(editando);
}

void TfrmResponsavel::Limpar() {
  cboTipo->setCurrentIndex(-1);
  // The mask is dropped before clearing, so the number field keeps no mask of an earlier type.
  edtNumero->setInputMask(QString());
  for (QLineEdit* e : std::initializer_list<QLineEdit*>{edtNumero, edtRazaoSocial, edtLogradouro, edtBairro, edtCidade, edtCEP, edtContato, edtDDD,
                       edtTelefone, edtEmail})
    e->clear();
  cboUF->setCurrentIndex(-1);
}

// Index 1 (CEI) gives 12 digits; any other index, -1 included, gives 14.
int TfrmResponsavel::DigitosNumero() const { return cboTipo->currentIndex() == 1 ? 12 : 14; }

void TfrmResponsavel::TipoEscolhido(int indice) {
  const bool tinhaNumero = !edtNumero->Digitos().isEmpty();
  edtNumero->setInputMask(indice == 0 ? MascaraCNPJ : indice == 1 ? MascaraCEI : QString());
  // A number typed for the other type does not match this one.
  if (tinhaNumero) edtNumero->clear();
}

void TfrmResponsavel::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  // Ready for a new entry: the cursor on the first field.
  if (FModo == ModoInclusao) QTimer::singleShot(0, cboTipo, [this] { cboTipo->setFocus(Qt::OtherFocusReason); });
}

bool TfrmResponsavel::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == cboUF) {
    // While a key typed on the closed list is handled, its activation is a search step.
    if (evento->type() == QEvent::KeyPress) {
      auto* c = static_cast<QComboBox*>(objeto);
      FComboDigitando = c;
      // The key is delivered here while FComboDigitando marks the list, and the result is returned
      // so the key is not handled a second time by normal delivery.
      const bool tratado = c->event(evento);
      FComboDigitando = nullptr;
      return tratado;
    }
    return QWidget::eventFilter(objeto, evento);
  }
  if (evento->type() == QEvent::FocusOut) {
    if (objeto == edtNumero) SairNumero();
    else if (objeto == edtCEP) SairCEP();
    else if (objeto == edtDDD) SairDDD();
  }
  return QWidget::eventFilter(objeto, evento);
}

void TfrmResponsavel::SairNumero() {
  const QString digitos = edtNumero->Digitos();
  // Nothing is done with no digits, a zero number or no type chosen.
  if (TUtilitarios::TextoParaInteiro64(digitos) <= 0 || cboTipo->currentIndex() < 0) return;
  // A CEI typed as "123" becomes "000000000123".
  const QString numero = digitos.rightJustified(DigitosNumero(), QLatin1Char('0'));
  if (numero != digitos) edtNumero->setText(numero);
  // An establishment already registered with that key (any state) fills the frame.
  TResponsavel& r = *FResponsavel;
  // A row found with that type and number replaces whatever was typed in every field.
  if (r.Consultar(cboTipo->currentIndex() + 1, numero) && r.QuantidadeRegistros() > 0) Mostrar();
}

void TfrmResponsavel::SairCEP() {
  const QString d = edtCEP->Digitos();
  // "1234" becomes "00001234"; an empty or zero CEP is left as it is.
  if (TUtilitarios::TextoParaInteiro(d) > 0 && d.size() < 8) edtCEP->setText(d.rightJustified(8, QLatin1Char('0')));
}

void TfrmResponsavel::SairDDD() {
  const QString d = edtDDD->text().trimmed();
  if (!d.isEmpty() && d.size() < 4) edtDDD->setText(d.rightJustified(4, QLatin1Char('0')));
}

void TfrmResponsavel::MudaFoco(QWidget* campo) {
  auto* e = qobject_cast<QLineEdit*>(campo);
  if (!e || !e->hasFocus()) return;
  // Without a mask the trimmed text is compared with the maximum length (8 for the telephone);
  // with one, the digits with the mask's places (14 for a CNPJ).
  const bool cheio = e->inputMask().isEmpty() ? e->text().trimmed().size() >= e->maxLength()
                                              : Digitos(e).size() >= LugaresMascara(e->inputMask());
  if (cheio) focusNextChild();
}

void TfrmResponsavel::Preencher() {
  TResponsavel& r = *FResponsavel;
  // With no type chosen the index -1 gives type 0, which ValidarTipoInscricao then sees.
  r.TipoInscricao = static_cast<quint8>(cboTipo->currentIndex() + 1);
  r.Inscricao = edtNumero->Digitos();
  r.RazaoSocial = edtRazaoSocial->text();
  TEndereco* e = r.Endereco();
  e->Logradouro = edtLogradouro->text();
  e->Bairro = edtBairro->text();
  e->Cidade = edtCidade->text();
  e->CEP = edtCEP->Digitos();
  e->UF = cboUF->currentText();
  r.Contato = edtContato->text();
  r.DDD = edtDDD->text();
  r.Telefone = edtTelefone->text();
  r.Email = edtEmail->text();
}

void TfrmResponsavel::Mostrar() {
  TResponsavel& r = *FResponsavel;
  {
    // Blocked so TipoEscolhido does not clear the number; the mask is set explicitly on the next
    // line.
    const QSignalBlocker bloqueio(cboTipo);
    cboTipo->setCurrentIndex(r.TipoInscricao == 1 || r.TipoInscricao == 2 ? r.TipoInscricao - 1 : -1);
  }
  edtNumero->setInputMask(r.TipoInscricao == 1 ? MascaraCNPJ : r.TipoInscricao == 2 ? MascaraCEI : QString());
  edtNumero->DefinirDigitos(r.InscricaoFormatada());
  edtRazaoSocial->setText(r.RazaoSocial);
  TEndereco* e = r.Endereco();
  edtLogradouro->setText(e->Logradouro);
  edtBairro->setText(e->Bairro);
  edtCidade->setText(e->Cidade);
  edtCEP->DefinirDigitos(e->CEP);
  cboUF->setCurrentIndex(cboUF->findText(e->UF));
  edtContato->setText(r.Contato);
  edtDDD->setText(r.DDD.isEmpty() ? QString() : r.DDD.rightJustified(4, QLatin1Char('0')));
  edtTelefone->setText(r.Telefone);
  edtEmail->setText(r.Email);
}

void TfrmResponsavel::MostrarErro(const QString& codigo) {
  Utilitarios.Mensagem(TUtilitarios::CodigoTela(QStringLiteral("00"), codigo), TTipoDialogo::Erro, mbOK);
}

bool TfrmResponsavel::ValidarQuadro() {
  Preencher();
  TResponsavel& r = *FResponsavel;
  TEndereco* e = r.Endereco();
  struct TPasso {
    std::function<bool()> regra;
    const QString* codigo;
    QWidget* campo;
  };
  // The rules run in this order, not in screen order (CEP is checked before Cidade); the first
  // failure shows the code its object wrote and focuses the field, and the rest are skipped.
  const TPasso passos[] = {
      {[&] { return r.ValidarTipoInscricao(); }, &r.CodigoMensagem, cboTipo},
      {[&] { return r.ValidarInscricao(); }, &r.CodigoMensagem, edtNumero},
      {[&] { return r.ValidarRazaoSocial(true); }, &r.CodigoMensagem, edtRazaoSocial},
      {[&] { return r.ValidarContato(); }, &r.CodigoMensagem, edtContato},
      {[&] { return r.ValidarDDD(); }, &r.CodigoMensagem, edtDDD},
      {[&] { return r.ValidarTelefone(); }, &r.CodigoMensagem, edtTelefone},
      {[&] { return r.ValidarEmail(); }, &r.CodigoMensagem, edtEmail},
      {[&] { return e->ValidarLogradouro(); }, &e->CodigoMensagem, edtLogradouro},
      {[&] { return e->ValidarBairro(); }, &e->CodigoMensagem, edtBairro},
      {[&] { return e->ValidarCEP(); }, &e->CodigoMensagem, edtCEP},
      {[&] { return e->ValidarCidade(); }, &e->CodigoMensagem, edtCidade},
      {[&] { return e->ValidarUF(); }, &e->CodigoMensagem, cboUF},
  };
  for (const TPasso& passo : passos) {
    if (!passo.regra()) {
      MostrarErro(*passo.codigo);
      passo.campo->setFocus();
      return false;
    }
  }
  // After every rule passed, the field shows the DDD the object holds.
  edtDDD->setText(r.DDD);
  return true;
}

bool TfrmResponsavel::GravarPrimeiroUso() {
  if (!ValidarQuadro()) return false;
  TResponsavel& r = *FResponsavel;
  try {
    TEscopoTransacao transacao(*Sessao);
    r.Incluir();
    // Without Confirmar being reached, the error is caught only after the transaction scope has
    // ended.
    transacao.Confirmar();
  } catch (const EBancoDados&) {
    // "0144" when the failing call left no code of its own.
    MostrarErro(r.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : r.CodigoMensagem);
    return false;
  }
  // Operation 0 is the inclusion message; btnSalvarClick uses 1 after a change.
  Utilitarios.MensagemOperacao(QStringLiteral("00"), 0);
  return true;
}

void TfrmResponsavel::btnAlterarClick() {
  if (FModo == ModoInclusao) Limpar();
  // Reached from viewing mode, this enters change mode and puts the cursor on the company name.
  DefinirModo(FModo == ModoInclusao ? ModoInclusao : ModoAlteracao);
  (FModo == ModoInclusao ? static_cast<QWidget*>(cboTipo) : edtRazaoSocial)->setFocus();
}

void TfrmResponsavel::btnSalvarClick() {
  if (!ValidarQuadro()) return;
  // Anything but Yes leaves the frame editing with the typed values.
  if (Utilitarios.Mensagem(QStringLiteral("000035"), TTipoDialogo::Confirmacao, mbYes | mbNo, mbYes) != mrYes) return;
  TResponsavel& r = *FResponsavel;
  if (FModo == ModoInclusao) {
    try {
      TEscopoTransacao transacao(*Sessao);
      r.Incluir();
      transacao.Confirmar();
    } catch (const EBancoDados&) {
      MostrarErro(r.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : r.CodigoMensagem);
      return;
    }
    // The owner is told only after the inclusion was committed.
    if (AoIncluir) AoIncluir(r);
    Utilitarios.MensagemOperacao(QStringLiteral("00"), 0);
  } else {
    // In change mode Gravar stores the object, and on success the row is read again and shown.
    if (!r.Gravar()) {
      MostrarErro(r.CodigoMensagem);
      return;
    }
    if (r.ConsultarResponsavel()) Mostrar();
    if (AoGravar) AoGravar(r);
    Utilitarios.MensagemOperacao(QStringLiteral("00"), 1);
  }
  // Reached only after a successful save; each failure above returns and leaves the frame editing.
  DefinirModo(ModoVisualizacao);
}

// Cancelling reloads the stored row and returns to viewing mode; with no row found the typed
// values stay on screen.
void TfrmResponsavel::btnCancelarClick() { CarregarResponsavel(); }

void TfrmResponsavel::btnEmpresaClick() {
  // Creating a new company is left to the owner; without AoNovaEmpresa the click does nothing.
  if (AoNovaEmpresa) AoNovaEmpresa();
}
