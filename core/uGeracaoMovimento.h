#pragma once
// The generation step of the closing as the main window runs it: the collection file writer
// with the file chosen in a save dialog.
#include "unMovimento.h"
#include <memory>

class QWidget;

std::unique_ptr<TGeracaoMovimento> CriarGeracaoMovimento(QWidget* pai);
