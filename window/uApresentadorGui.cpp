/*
 * Shows the GUI presenter's dialogs as QMessageBox and preview windows, each built inside a lambda
 * handed to NaThreadGui, so a call from the worker thread blocks until the GUI thread has shown
 * the window and produced the answer. Dialogo maps the dialog type to an icon, adds the asked-for
 * buttons in one fixed order with roles from Papel, and turns the clicked button back into a
 * result through ResultadoDoBotao. The other methods read the active window's or focused widget's
 * title or name, also on the GUI thread.
 */
#include "uApresentadorGui.h"
#include "uQReportPreview.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {
// Runs f on the GUI thread and waits for it (dialogs asked for by the worker thread).
template <typename F> auto NaThreadGui(F f) -> decltype(f()) {
  // With no application object, or when already on the GUI thread, f runs directly; a blocking
  // queued call made from the GUI thread to itself would deadlock.
  if (!qApp || QThread::currentThread() == qApp->thread()) return f();
  // r exists before the call because the queued lambda assigns into it by reference; the caller
  // waits until that lambda has finished, so the reference to this local stays valid.
  decltype(f()) r{};
  QMetaObject::invokeMethod(qApp, [&] { r = f(); }, Qt::BlockingQueuedConnection);
  return r;
}

QMessageBox::Icon Icone(TTipoDialogo tipo) {
  switch (tipo) {
  case TTipoDialogo::Aviso: return QMessageBox::Warning;
  case TTipoDialogo::Erro: return QMessageBox::Critical;
  case TTipoDialogo::Informacao: return QMessageBox::Information;
  case TTipoDialogo::Confirmacao: return QMessageBox::Question;
  case TTipoDialogo::Personalizado: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// Yes, YesToAll and All share the yes role, No and NoToAll the no role; any button not listed,
// such as Retry or Ignore, becomes an action button.
QMessageBox::ButtonRole Papel(TBotao b) {
  switch (b) {
  case mbYes:
  case mbYesToAll:
  case mbAll: return QMessageBox::YesRole;
  case mbNo:
  case mbNoToAll: return QMessageBox::NoRole;
  case mbOK: return QMessageBox::AcceptRole;
  case mbCancel:
  case mbAbort: return QMessageBox::RejectRole;
  case mbHelp: return QMessageBox::HelpRole;
  default: return QMessageBox::ActionRole;
  }
}
} // namespace

int TApresentadorGui::Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) {
  return NaThreadGui([&]() -> int {
    QMessageBox caixa(Icone(tipo), TituloDialogo(tipo), texto, QMessageBox::NoButton, QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("MensagemDialogo"));
    caixa.setTextFormat(Qt::PlainText);
    // Buttons always appear in this order, whatever order the flags were combined in.
    static const TBotao ordem[] = {mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};
    std::vector<std::pair<QAbstractButton*, TBotao>> criados;
    for (TBotao b : ordem) {
      if (!(botoes & b)) continue;
      QPushButton* p = caixa.addButton(LegendaBotao(b), Papel(b));
      criados.push_back({p, b});
      if (b == padrao) caixa.setDefaultButton(p);
      // Escape goes to Cancel when offered, else to No, and to OK only when OK is the one button;
      // for mbYes | mbNo the escape button is No.
      if (b == mbCancel || (b == mbNo && !(botoes & mbCancel)) || (b == mbOK && botoes == mbOK)) caixa.setEscapeButton(p);
    }
    caixa.exec();
    for (auto& [botao, b] : criados)
      if (caixa.clickedButton() == botao) return ResultadoDoBotao(b);
    // Reached when no created button was clicked, for instance a box with no escape button closed
    // from its title bar: mrCancel if Cancel was offered, else mrNone.
    return (botoes & mbCancel) ? mrCancel : mrNone;
  });
}

void TApresentadorGui::CaixaErro(const QString& texto, const QString& titulo) {
  NaThreadGui([&]() -> int {
    QMessageBox caixa(QMessageBox::Critical, titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
    caixa.setObjectName(QStringLiteral("CaixaErro"));
    caixa.exec();
    return 0;
  });
}

QString TApresentadorGui::CaptionJanelaAtiva() {
  return NaThreadGui([]() -> QString {
    QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
  });
}

QString TApresentadorGui::NomeJanelaAtiva() {
  return NaThreadGui([]() -> QString {
    QWidget* w = QApplication::activeWindow();
    if (!w) return QString();
    // Falls back to the class name when the window has no object name.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  });
}

QString TApresentadorGui::NomeControleFocado() {
  return NaThreadGui([]() -> QString {
    QWidget* w = QApplication::focusWidget();
    if (!w) return QString();
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  });
}

void TApresentadorGui::MostrarRelatorio(TRelatorio& relatorio) {
  NaThreadGui([&]() -> int {
    TQReportPreview preview(relatorio, QApplication::activeWindow());
    return preview.exec();
  });
}
