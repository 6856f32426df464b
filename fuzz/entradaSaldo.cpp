/*
 * Runs the balance file's checks on raw bytes, with every finding routed through AchadosEmMemoria
 * into the exam, and returns the exam with the walks' counts.
 */
#include "entradaSaldo.h"
#include "unArqCargaSaldo.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QBuffer>

TExameSaldo ExaminarSaldo(const QByteArray& bytes) {
  TArqCargaSaldo saldo;
  TExameSaldo exame;
  saldo.AchadosEmMemoria = [&exame](int codigo, int linha) {
    exame.Codigos << codigo;
    exame.LinhasAchados << linha;
  };
  QByteArray dados = bytes;
  QBuffer buffer(&dados);
  buffer.open(QIODevice::ReadOnly);
  saldo.Linhas = TArqCargaSaldo::LerLinhasSaldo(buffer);
  if (!Sessao) return exame; // the checks read the registration
  {
    // Nothing the walks store may stay in the database.
    TEscopoTransacao transacao(*Sessao);
    exame.Valido = saldo.ValidarConteudo();
  }
  // Copied after the scope has closed; with no session the exam keeps its defaults: false, false,
  // 0, 0.
  exame.Limpo = saldo.Limpo;
  exame.ContasGravadas = saldo.ContasGravadas;
  exame.Retidas = static_cast<int>(saldo.Retidas.size());
  return exame;
}
