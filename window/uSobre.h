/*
 * A dialog showing system information, built entirely by its constructor.
 */
#pragma once
#include <QDialog>

class TfrmSobre : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSobre(QWidget* pai = nullptr);
};
