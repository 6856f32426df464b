/*
 * Runs the processed-guide parser's validation over raw bytes through a subclass that records each
 * finding in memory instead of the registry. ExaminarGuia reads the lines through the importer's
 * own line reader, starts with both validity flags set, runs ValidarConteudo (inside a transaction
 * scope when a session is open) and returns the exam with the resend flag.
 */
#include "entradaGuia.h"
#include "unArqGuia.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QBuffer>

namespace {

// The importer with its findings kept in memory.
class TGuiaEmMemoria : public TArqRetornoGuia {
public:
  TGuiaEmMemoria() : TArqRetornoGuia(ArquivoRetornoGuia) {}
  TExameGuia Exame;
  int RegistrarInconsistencia(const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, int codigoMensagem, int linha) override {
    RegistroValido = false;
    ArquivoValido = false;
    CodigoMensagem = QString::number(codigoMensagem).rightJustified(4, QLatin1Char('0'));
    Exame.Codigos << codigoMensagem;
    Exame.LinhasAchados << linha;
    return 1;
  }
};

} // namespace

TExameGuia ExaminarGuia(const QByteArray& bytes) {
  TGuiaEmMemoria guia;
  // QBuffer takes a non-const QByteArray pointer, so the const input is copied before the buffer
  // is opened over it.
  QByteArray dados = bytes;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::ReadOnly);
  guia.Linhas = TArqRetornoGuia::LerLinhasGuia(buffer);
  guia.RegistroValido = true;
  guia.ArquivoValido = true;
  if (Sessao) {
    // Nothing the passes do may stay in the database.
    TEscopoTransacao transacao(*Sessao);
    guia.Exame.Valido = guia.ValidarConteudo();
  } else {
    guia.Exame.Valido = guia.ValidarConteudo();
  }
  // Read only after ValidarConteudo has run.
  guia.Exame.Reenvio = guia.RetornoReenvio;
  return guia.Exame;
}
