#include "uGeracaoMovimento.h"
#include "uProgImporta.h"
#include <QPointer>

namespace {

// Each Gerar shows a new window with job 6 ("Geração de arquivo VORN", step "Calculando VORN").
// Giving up at the save dialog or pressing "&Cancelar" is a cancel; a failure of the seal was
// shown by the window's after-job step; an error that ended the job was logged; the controller
// shows the rest.
class TGeracaoJanela : public TGeracaoMovimento {
public:
  explicit TGeracaoJanela(QWidget* pai) : FPai(pai) {}
  bool Gerar(bool& Cancelado) override {
    TfrmProgImporta janela(FPai);
    janela.Configurar(TarefaRescisorio, QStringLiteral("Geração de arquivo VORN"), {QStringLiteral("Calculando VORN")});
    const bool ok = janela.Executar();
    Cancelado = !ok && (janela.FoiCancelado() || (janela.CodigoRetorno().isEmpty() && !janela.Estado().Erro));
    return ok;
  }

private:
  QPointer<QWidget> FPai;
};

} // namespace

std::unique_ptr<TGeracaoMovimento> CriarGeracaoMovimento(QWidget* pai) { return std::make_unique<TGeracaoJanela>(pai); }
