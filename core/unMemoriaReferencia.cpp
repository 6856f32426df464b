/*
 * Keeps one open memory of reference lookups per thread. The outermost TMemoriaReferencia
 * registers itself in a thread-local pointer, and ConsultarReferencia caches result sets under a
 * key built from the session, the statement and the values.
 */
#include "unMemoriaReferencia.h"

namespace {
thread_local TMemoriaReferencia* MemoriaAberta = nullptr;
}

TMemoriaReferencia::TMemoriaReferencia() : FExterna(MemoriaAberta) {
  // Only the outermost memory on the thread becomes the open one; a nested one leaves the answers
  // with the outer one.
  if (!FExterna) MemoriaAberta = this;
}

TMemoriaReferencia::~TMemoriaReferencia() {
  // A nested memory's destructor leaves the outer memory open.
  if (MemoriaAberta == this) MemoriaAberta = nullptr;
}

std::unique_ptr<TConjuntoDados> ConsultarReferencia(TIbxUtils& sessao, const QString& sql, const TValoresSQL& valores) {
  TMemoriaReferencia* memoria = MemoriaAberta;
  if (!memoria) return sessao.ExecutarConsulta(sql, valores);
  // The key: the session, the statement and every value as its literal (NULL and '' differ).
  QString chave = QString::number(reinterpret_cast<quintptr>(&sessao), 16);
  // The unit separator between parts keeps different splits of the same text from sharing a key.
  chave += QChar(u'\x1f');
  chave += sql;
  for (const TValorSQL& v : valores) {
    chave += QChar(u'\x1f');
    chave += v.Literal();
  }
  const auto it = memoria->FRespostas.constFind(chave);
  // A copy is handed out, so moving its cursor leaves the kept answer as it was.
  if (it != memoria->FRespostas.constEnd()) return std::make_unique<TConjuntoDados>(*it);
  std::unique_ptr<TConjuntoDados> ds = sessao.ExecutarConsulta(sql, valores);
  // At the limit everything kept is dropped before the insert, so the memory never holds more than
  // Limite answers.
  if (memoria->FRespostas.size() >= TMemoriaReferencia::Limite) memoria->FRespostas.clear();
  memoria->FRespostas.insert(chave, *ds);
  return ds;
}
