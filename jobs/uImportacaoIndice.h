#pragma once
// "&Ferramentas" › "&Carga" › "&Índices do FGTS": the open dialog, which closes only on an
// existing package ("IndicesVORN.zip" or "IND_VORN.ZIP", any case), then the import as job 7 on
// the worker thread behind the progress window "VORN Eletrônica". After the job, on the GUI
// thread: the payment date and the edital read again, depois (the selected node's frame and the
// tool bar), and "TI0074" or "TI" and the code. A cancelled dialog or job ends silently.
#include <QString>
#include <functional>

class QWidget;

// The folder the open dialog starts in: the setting CAMINHO_AMBIENTE of "QELM.ini" when it names
// an existing folder, otherwise the programme folder.
QString CaminhoAmbiente();

void ImportarIndices(QWidget* pai, std::function<void()> depois);
// The import of that file, behind the window (the open dialog already answered).
bool ImportarIndices(QWidget* pai, const QString& arquivo, std::function<void()> depois);
