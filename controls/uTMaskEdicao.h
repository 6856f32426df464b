#pragma once
// A line edit for numbers typed into a mask (CNPJ, CEI, CEP ...). Focus, or a click in the
// empty part, puts the cursor on the first empty place, so that typed digits always land from
// there on; typing bare digits, or pasting the bare or the formatted form, fills the mask; the
// value read back is the digits alone. Without a mask it is a plain line edit.
#include <QLineEdit>

class TMaskEdicao : public QLineEdit {
  Q_OBJECT
public:
  explicit TMaskEdicao(QWidget* pai = nullptr);

  // The digits typed, without the mask's separators and blanks.
  QString Digitos() const;
  // Fills the field from digits (or from text with separators: only its digits count).
  void DefinirDigitos(const QString& texto);
  // Position of the first empty place of the mask (the end of the text when there is no mask
  // or the mask is full).
  int PrimeiraPosicaoVazia() const;
  // Pastes the clipboard's digits: over the whole field when it is empty or wholly selected,
  // at the cursor otherwise.
  void Colar();

protected:
  void focusInEvent(QFocusEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;

private:
  void CursorNoVazio();
};
