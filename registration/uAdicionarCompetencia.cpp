/*
 * Builds a modal dialog that asks for one competence month, year and remuneration of a balance
 * complement and checks them before handing them back. The constructor copies the link key and
 * complement kind into an owned TComplementoSaldo; btnSalvarClick adds the typed values to that
 * object, runs ValidarCompetencia and ExisteCompetencia, and only when every check passes sets
 * Competencia and Remuneracao and accepts. Each refusal goes through Recusar, which records the
 * prefixed code, shows it and focuses the field at fault.
 */
#include "uAdicionarCompetencia.h"
#include "unComplementoSaldo.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TfrmAdicionarCompetencia::TfrmAdicionarCompetencia(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria,
                                                   TDateTime Admissao, const QString& Complemento,
                                                   const QString& Prefixo, QWidget* pai,
                                                   std::function<QDate()> Relogio)
    : QDialog(pai), FComplemento(std::make_unique<TComplementoSaldo>()), FPrefixo(Prefixo) {
  setObjectName(QStringLiteral("frmAdicionarCompetencia"));
  setWindowTitle(QStringLiteral("Adicionar Competência"));
  setModal(true);

  // The key is set once here; each save attempt only overwrites month, year and remuneration on
  // this same object.
  TComplementoSaldo& c = *FComplemento;
  c.TipoInscricao = static_cast<quint8>(Tipo);
  c.Inscricao = Inscricao;
  c.PIS = Pis;
  c.Categoria = static_cast<qint8>(Categoria);
  c.DataAdmissao = Admissao;
  c.Complemento = Complemento;

  cboMes = new QComboBox(this);
  cboMes->setObjectName(QStringLiteral("cboMes"));
  for (int m = 1; m <= 12; ++m) cboMes->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
  // With no item chosen the list reads as empty text, so a month left untouched is refused with
  // "0278".
  cboMes->setCurrentIndex(-1);

  cboAno = new QComboBox(this);
  cboAno->setObjectName(QStringLiteral("cboAno"));
  // The year list runs from 1967 through the year of this date; with an empty Relogio the system
  // date is used.
  const QDate hoje = Relogio ? Relogio() : QDate::currentDate();
  for (int a = 1967; a <= hoje.year(); ++a) cboAno->addItem(QString::number(a));
  cboAno->setCurrentIndex(-1);

  edtRemuneracao = new QLineEdit(this);
  edtRemuneracao->setObjectName(QStringLiteral("edtRemuneracao"));
  edtRemuneracao->setMaxLength(17);
  // Digits and dots before an optional comma with up to two decimals, so "1.234,56" is accepted
  // and "12,345" is not; the field holds at most 17 characters.
  edtRemuneracao->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]{0,16}(,[0-9]{0,2})?")), edtRemuneracao));

  btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
  btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
  btnSalvar->setDefault(true);
  btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

  auto* competencia = new QHBoxLayout;
  competencia->addWidget(cboMes);
  competencia->addWidget(new QLabel(QStringLiteral("/"), this));
  competencia->addWidget(cboAno);
  auto* campos = new QFormLayout;
  campos->addRow(QStringLiteral("Mês de Competência"), competencia);
  campos->addRow(QStringLiteral("Remuneração"), edtRemuneracao);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnSalvar);
  botoes->addWidget(btnCancelar);
  auto* tudo = new QVBoxLayout(this);
  tudo->addLayout(campos);
  tudo->addLayout(botoes);

  connect(btnSalvar, &QPushButton::clicked, this, &TfrmAdicionarCompetencia::btnSalvarClick);
  connect(btnCancelar, &QPushButton::clicked, this, &TfrmAdicionarCompetencia::btnCancelarClick);
}

TfrmAdicionarCompetencia::~TfrmAdicionarCompetencia() = default;

bool TfrmAdicionarCompetencia::Recusar(const QString& codigo, QWidget* campo) {
  // The prefix is added to every code, including one taken from the complement's own rules;
  // Recusar always returns false.
  CodigoMensagem = FPrefixo + codigo;
  Utilitarios.Mensagem(CodigoMensagem, TTipoDialogo::Erro, mbOK);
  if (campo) campo->setFocus();
  return false;
}

void TfrmAdicionarCompetencia::btnSalvarClick() {
  // Cleared first, so an accepted save leaves no code behind.
  CodigoMensagem.clear();
  const QString mes = cboMes->currentText().trimmed();
  const QString ano = cboAno->currentText().trimmed();
  const QString valor = edtRemuneracao->text().trimmed();
  if (mes.isEmpty()) {
    Recusar(QStringLiteral("0278"), cboMes);
    return;
  }
  if (ano.isEmpty()) {
    Recusar(QStringLiteral("0279"), cboAno);
    return;
  }
  const double remuneracao = TUtilitarios::TextoParaNumero(valor);
  // A text that converts to zero, such as "0,00", is refused like an empty one.
  if (valor.isEmpty() || remuneracao == 0) {
    Recusar(QStringLiteral("0274"), edtRemuneracao);
    return;
  }
  TComplementoSaldo& c = *FComplemento;
  c.Mes = mes;
  c.Ano = ano;
  c.Remuneracao = remuneracao;
  if (!c.ValidarCompetencia(true)) {
    Recusar(c.CodigoMensagem, cboMes);
    return;
  }
  if (c.ExisteCompetencia()) {
    Recusar(QStringLiteral("0292"), cboMes);
    return;
  }
  // Built from the two list texts, both already zero-padded or four digits.
  Competencia = mes + QLatin1Char('/') + ano;
  // The text as typed is handed back, not the parsed number.
  Remuneracao = valor;
  accept();
}

void TfrmAdicionarCompetencia::btnCancelarClick() {
  // Cleared so a caller reading the fields after a rejected dialog finds them empty.
  Competencia.clear();
  Remuneracao.clear();
  reject();
}
