/*
 * Builds the system information dialog in its constructor. It stacks a bold title, fixed caption
 * lines, the validity of the index table and the system version above a right-aligned OK button
 * that accepts the dialog. Each label gets an object name, so other code can find it with
 * findChild.
 */
#include "uSobre.h"
#include "unUtilitarios.h"
#include "unGlobais.h"
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmSobre::TfrmSobre(QWidget* pai) : QDialog(pai) {
  setObjectName(QStringLiteral("frmSobre"));
  setWindowTitle(QStringLiteral("Sobre o VORN"));
  auto* l = new QVBoxLayout(this);
  // Adds a label to the layout, names it, and returns it so the caller can style it.
  auto rotulo = [&](const QString& texto, const char* nome) {
    auto* r = new QLabel(texto, this);
    r->setObjectName(QLatin1String(nome));
    l->addWidget(r);
    return r;
  };
  QLabel* titulo = rotulo(QStringLiteral("Sistema VORN Eletrônica"), "lblSistema");
  QFont f = titulo->font();
  f.setBold(true);
  // Three points above the inherited font size.
  f.setPointSize(f.pointSize() + 3);
  titulo->setFont(f);
  rotulo(QStringLiteral("Guia de Recolhimento"), "lblGuia");
  rotulo(QStringLiteral("Rescisório do FGTS"), "lblRescisorio");
  rotulo(QStringLiteral("Tabela de Índices do FGTS - Vigência: ") + TUtilitarios::TextoVigenciaIndices(true), "lblVigencia");
  QString versao;
  // Any exception while reading the version leaves the label as "Versão " with nothing after it.
  try {
    versao = Utilitarios.VersaoSistema(false);
  } catch (...) {
  }
  rotulo(QStringLiteral("Versão ") + versao, "lblVersao");
  auto* ok = new QPushButton(QStringLiteral("&OK"), this);
  ok->setObjectName(QStringLiteral("btnOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  l->addWidget(ok, 0, Qt::AlignRight);
}
