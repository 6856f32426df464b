#include "uGeracaoMovimento.h"
#include "unArqRescisorio.h"
#include <QFileDialog>
#include <QPointer>

namespace {

// Runs the writer on the GUI thread while the caller waits.
class TGeracaoSincrona : public TGeracaoMovimento {
public:
  explicit TGeracaoSincrona(QWidget* pai) : FPai(pai) {
    FArquivo.EscolherArquivo = [this](const QString& pasta, const QString& nome, const QString& filtro) {
      return QFileDialog::getSaveFileName(FPai, QStringLiteral("Salvar arquivo VORN"), pasta + QLatin1Char('/') + nome,
                                          filtro);
    };
  }
  bool Gerar(bool& Cancelado) override { return FGeracao.Gerar(Cancelado); }

private:
  QPointer<QWidget> FPai;
  TArqRescisorio FArquivo;
  TGeracaoRescisoria FGeracao{FArquivo};
};

} // namespace

std::unique_ptr<TGeracaoMovimento> CriarGeracaoMovimento(QWidget* pai) { return std::make_unique<TGeracaoSincrona>(pai); }
