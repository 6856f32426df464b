/*
 * Runs the payroll importer's three passes over raw bytes through a subclass whose finding hook
 * writes message numbers and lines into memory. ExaminarFolha splits the bytes into lines, starts
 * with both validity flags set, runs ValidarConteudo (under a transaction scope when a session is
 * open) and returns the collected exam.
 */
#include "entradaFolha.h"
#include "unArqFolha.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unWin1252.h"

namespace {

// The importer with its findings kept in memory.
class TFolhaEmMemoria : public TArqFolha {
public:
  TExameFolha Exame;
  int RegistrarInconsistencia(const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, const QString&, const QString&, const QString&,
                              const QString&, const QString&, int codigoMensagem, int linha) override {
    RegistroValido = false;
    ArquivoValido = false;
    // Four digits with leading zeros, so message 87 is kept as "0087", while Exame keeps the bare
    // number.
    CodigoMensagem = QString::number(codigoMensagem).rightJustified(4, QLatin1Char('0'));
    Exame.Codigos << codigoMensagem;
    Exame.LinhasAchados << linha;
    return 1;
  }
};

} // namespace

TExameFolha ExaminarFolha(const QByteArray& bytes) {
  TFolhaEmMemoria folha;
  folha.Linhas = Win1252::LerLinhas(bytes);
  folha.RegistroValido = true;
  folha.ArquivoValido = true;
  if (Sessao) {
    // Nothing the passes do may stay in the database.
    TEscopoTransacao transacao(*Sessao);
    folha.Exame.Valido = folha.ValidarConteudo();
  } else {
    folha.Exame.Valido = folha.ValidarConteudo();
  }
  return folha.Exame;
}
