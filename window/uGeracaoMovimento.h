#pragma once
// The generation step of the closing as the main window runs it: the collection file writer as
// job 6 behind the progress window, on the window's worker thread, with the save dialog shown
// on the GUI thread.
#include "unMovimento.h"
#include <memory>

class QWidget;

std::unique_ptr<TGeracaoMovimento> CriarGeracaoMovimento(QWidget* pai);
