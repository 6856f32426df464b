/*
 * Lets the user pick an index package and imports it as job TarefaIndices behind TfrmProgImporta.
 * Each call rewrites the job's table entry, so its after-job step captures this call's depois.
 * ExecutarIndices runs on the worker thread and wires the importer's cancel, maximum and advance
 * callbacks to the channel. It marks step 1 as running and, on success, as done. The after-step
 * reloads the dates, runs depois and shows a "TI" message unless the job was cancelled without
 * success.
 */
#include "uImportacaoIndice.h"
#include "uProgImporta.h"
#include "unGlobais.h"
#include "unIndices.h"
#include "unInicializacao.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

// The open dialog: "Abrir" closes it only on an existing package.
class TDialogoPacote : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  void accept() override {
    const QStringList escolhidos = selectedFiles();
    // Closes only for exactly one selected existing file whose name TPacoteIndices::NomeValido
    // approves.
    if (escolhidos.size() == 1 && QFileInfo(escolhidos.first()).isFile() && TPacoteIndices::NomeValido(escolhidos.first())) {
      QFileDialog::accept();
      return;
    }
    // A folder is entered as usual; any other name keeps the dialog open.
    if (escolhidos.size() == 1 && QFileInfo(escolhidos.first()).isDir()) QFileDialog::accept();
  }
};

void ExecutarIndices(TEstadoTarefa& estado, TCanalTarefa& canal) {
  TImportacaoIndices importacao;
  // importacao is local to this function, so these by-reference captures of canal never outlive
  // it.
  importacao.Cancelar = [&canal] { return canal.Cancelado(); };
  importacao.DefinirMaximo = [&canal](int n) { canal.DefinirMaximo(n); };
  importacao.Avancar = [&canal] { canal.AvancarProgresso(); };
  canal.MarcarEtapa(1);
  estado.Sucesso = importacao.Importar(estado.ArquivoImportacao);
  estado.CodigoRetorno = importacao.CodigoMensagem;
  // In the window, etapa 5 turns step 1's picture into the finished tick.
  if (estado.Sucesso) canal.MarcarEtapa(5);
  else if (!importacao.Detalhe.isEmpty())
    Utilitarios.RegistrarErro(QStringLiteral("TfrmImportacaoIndice"), std::runtime_error(importacao.Detalhe.toStdString()));
}

} // namespace

QString CaminhoAmbiente() {
  for (const QString& linha : CarregarLinhas(CaminhoPrograma(QStringLiteral("QELM.ini")))) {
    if (!linha.contains(QLatin1String("CAMINHO_AMBIENTE"))) continue;
    // Takes the text after the first '=', so "CAMINHO_AMBIENTE= dados" gives "dados"; with no '=',
    // indexOf gives -1 and the whole line is kept. contains matches the key anywhere in the line.
    const QString valor = linha.mid(linha.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (!valor.isEmpty() && QFileInfo(valor).isDir()) return valor;
  }
  // Reached when no line names an existing folder.
  return PastaPrograma();
}

void ImportarIndices(QWidget* pai, std::function<void()> depois) {
  TDialogoPacote d(pai, QStringLiteral("Importar arquivo de índice..."), CaminhoAmbiente(),
                   QStringLiteral("Arquivos de importação (*.zip)"));
  d.setObjectName(QStringLiteral("DialogoAbrirIndices"));
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(QFileDialog::ExistingFile);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.selectFile(QStringLiteral("IND_VORN.zip"));
  // A cancelled dialog returns before the job table is touched.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  ImportarIndices(pai, d.selectedFiles().first(), std::move(depois));
}

bool ImportarIndices(QWidget* pai, const QString& arquivo, std::function<void()> depois) {
  // The entry stays in the static table, so a later call simply replaces its depois.
  TabelaTarefas()[TarefaIndices] = TTarefa{ExecutarIndices, [depois](TEstadoTarefa& e) {
                                             // Whatever happened, the dates come from the tables as they are now.
                                             RecarregarAposIndices();
                                             if (depois) depois();
                                             // A cancel that still succeeded gets its message.
                                             // With no cancel, no success and an empty code, the
                                             // message is "TI0192".
                                             if (e.Cancelado && !e.Sucesso) return;
                                             const QString codigo = e.Sucesso ? QStringLiteral("0074")
                                                                    : e.CodigoRetorno.isEmpty() ? QStringLiteral("0192")
                                                                                                : e.CodigoRetorno;
                                             Utilitarios.Mensagem(QStringLiteral("TI") + codigo, TTipoDialogo::Informacao, mbOK);
                                           }};
  TfrmProgImporta janela(pai);
  janela.Configurar(TarefaIndices, QStringLiteral("VORN Eletrônica"), {QStringLiteral("Aguarde. Importando Índices do FGTS...")});
  janela.ArquivoImportacao = arquivo;
  // Blocks in exec() until Terminado ends the window, then answers the job's Sucesso.
  return janela.Executar();
}
