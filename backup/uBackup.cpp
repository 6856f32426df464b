#include "uBackup.h"
#include "uRelInconsistencia.h"
#include "unBackup.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void Informar(const QString& codigo, const QStringList& valores = {}) {
  Utilitarios.MensagemParametros(codigo, TTipoDialogo::Informacao, mbOK, valores, mbOK);
}

bool Perguntar(const QString& codigo, const QStringList& valores = {}) {
  return Utilitarios.MensagemParametros(codigo, TTipoDialogo::Confirmacao, mbYes | mbNo, valores, mbNo) == mrYes;
}

// A folder of the programme folder, created when missing; "" when it cannot be.
QString Pasta(const QString& nome) {
  const QString pasta = CaminhoPrograma(nome);
  CriarPasta(pasta);
  return QDir(pasta).exists() ? pasta : QString();
}

struct TCursorEspera {
  TCursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCursorEspera() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmAssistenteBackup::TfrmAssistenteBackup(const QString& titulo, const QString& texto1, const QString& texto2,
                                           QWidget* pai)
    : QDialog(pai) {
  setWindowTitle(titulo);
  auto* layout = new QVBoxLayout(this);
  for (const QString& t : {texto1, texto2}) {
    auto* l = new QLabel(QString(t).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    layout->addWidget(l);
  }
  lblMensagem = new QLabel(this);
  lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
  lblMensagem->setStyleSheet(QStringLiteral("font-weight: bold"));
  layout->addWidget(lblMensagem);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnAvancar = new QPushButton(QStringLiteral("&Avançar"), this);
  btnAvancar->setObjectName(QStringLiteral("btnAvancar"));
  btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
  botoes->addWidget(btnAvancar);
  botoes->addWidget(btnCancelar);
  layout->addLayout(botoes);
  connect(btnAvancar, &QPushButton::clicked, this, &TfrmAssistenteBackup::Avancar);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAssistenteBackup::Mensagem(const QString& texto) {
  lblMensagem->setText(texto);
  lblMensagem->repaint();
}

void TfrmAssistenteBackup::Ocupado(bool ocupado) {
  btnAvancar->setEnabled(!ocupado);
  btnCancelar->setEnabled(!ocupado);
}

// ---------------------------------------------------------------- backup

TfrmBackup::TfrmBackup(QWidget* pai)
    : TfrmAssistenteBackup(QStringLiteral("Backup do Sistema"),
                           QStringLiteral("O Backup permite a geração de uma cópia de segurança\r\ndos dados cadastrais do sistema."),
                           QStringLiteral("Serão armazenados os dados do responsável, empresas \r\ne empregados."), pai) {
  setObjectName(QStringLiteral("frmBackup"));
  EscolherArquivo = [this](const QString& pasta, const QString& proposto) {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Backup da Base de Dados"),
                                        QDir(pasta).filePath(proposto), QStringLiteral("Arquivos Zip (*.zip)"));
  };
}

void TfrmBackup::Avancar() {
  const QString pastaBackup = Pasta(QStringLiteral("Backup"));
  if (pastaBackup.isEmpty()) {
    Informar(QStringLiteral("990137"));
    return;
  }
  const QString arquivo = EscolherArquivo(pastaBackup, TBackup::NomeProposto());
  if (arquivo.isEmpty()) return;
  const QString temp = PastaTrabalhoPrivada();
  if (temp.isEmpty()) {
    Informar(QStringLiteral("990227"));
    return;
  }
  TBackup backup;
  bool ok = false;
  Mensagem(QStringLiteral("Aguarde geração do Backup!"));
  Ocupado(true);
  LimparPastaTrabalho();
  {
    TCursorEspera espera;
    if (Sessao && Sessao->Conectado && backup.Exportar(temp)) {
      Mensagem(QStringLiteral("Aguarde compactação do Backup!"));
      ok = backup.Compactar(temp, arquivo);
    }
  }
  Mensagem(QString());
  Ocupado(false);
  LimparPastaTrabalho();
  if (!ok) {
    Informar(QStringLiteral("990107"));
    return;
  }
  Informar(QStringLiteral("990252"));
  accept();
}

// ---------------------------------------------------------------- restore

TfrmRestaurarBackup::TfrmRestaurarBackup(QWidget* pai)
    : TfrmAssistenteBackup(QStringLiteral("Restaurar Backup"),
                           QStringLiteral("Ao restaurar o backup do sistema, todos os dados\r\nexistentes serão substituídos."),
                           QStringLiteral("Clique em Avançar e selecione o local onde se encontra \r\no arquivo do backup."), pai) {
  setObjectName(QStringLiteral("frmRestaurarBackup"));
  EscolherArquivo = [this](const QString& pasta, const QString&) {
    return QFileDialog::getOpenFileName(this, QStringLiteral("Escolha o Arquivo de Backup"), pasta,
                                        QStringLiteral("Arquivos Zip (*.zip)"));
  };
}

void TfrmRestaurarBackup::Avancar() {
  const QString pastaBackup = Pasta(QStringLiteral("Backup"));
  if (pastaBackup.isEmpty()) {
    Informar(QStringLiteral("990137"));
    return;
  }
  const QString arquivo = EscolherArquivo(pastaBackup, QString());
  if (arquivo.isEmpty()) return;
  Mensagem(QStringLiteral("Aguarde validação do Backup!"));
  Ocupado(true);
  const QString temp = PastaTrabalhoPrivada();
  TBackup backup;
  // Always at the end: the working files go, the message clears, the buttons come back.
  struct TFim {
    TfrmRestaurarBackup* janela;
    ~TFim() {
      LimparPastaTrabalho();
      janela->Mensagem(QString());
      janela->Ocupado(false);
    }
  } fim{this};
  if (!QFileInfo(arquivo).isFile()) {
    Informar(QStringLiteral("990251"));
    btnCancelar->setEnabled(true);
    btnCancelar->setFocus();
    return;
  }
  if (temp.isEmpty()) {
    Informar(QStringLiteral("990227"));
    return;
  }
  LimparPastaTrabalho();
  if (!backup.Extrair(arquivo, temp)) {
    // A wrong password, a damaged archive, one past the bounds: said with its reason.
    ApresentadorAtual().Dialogo(Utilitarios.TextoMensagem(QStringLiteral("990104"), {}) + QStringLiteral("\n\nMotivo: ") +
                                    backup.Erro,
                                TTipoDialogo::Informacao, mbOK, mbOK);
    return;
  }
  const QStringList faltando = backup.TabelasAusentes(temp);
  if (!faltando.isEmpty() && !Perguntar(QStringLiteral("990530"), {faltando.join(QStringLiteral(", "))})) return;
  Mensagem(QStringLiteral("Aguarde restauração do Backup!"));
  bool ok;
  {
    TCursorEspera espera;
    if (!backup.VerificarVersao(temp, 0)) {
      QApplication::restoreOverrideCursor();
      backup.ValidarAgora = Perguntar(QStringLiteral("990477"));
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ok = backup.Restaurar(temp);
    if (ok) {
      Mensagem(QStringLiteral("Preparando visualização da tela!"));
      RecarregarAposRestauracao();
    }
  }
  if (!ok) {
    Informar(backup.EstruturaAlterada ? QStringLiteral("990479") : QStringLiteral("990104"));
    return;
  }
  if (backup.InconsistenciasGravadas) {
    if (Perguntar(QStringLiteral("990478"))) {
      if (ImprimirFechamento)
        ImprimirFechamento();
      else
        TRelInconsistenciaFechamento().ImprimirFechamento();
    }
  } else {
    Informar(QStringLiteral("990255"));
  }
  accept();
}
