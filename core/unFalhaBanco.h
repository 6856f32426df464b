#pragma once
// How an operation of a business object meets a database failure (EBancoDados).
//
// Inside the caller's transaction the failure reaches the caller as the exception itself, so
// that the caller rolls its whole unit back; nothing is swallowed there. With no transaction
// open the operation ran alone: whatever it started was rolled back, and it answers its
// failure value (false, an empty result) with, when asked, "0144" in the message code.
//
// The caller's transaction is the one open when the operation begins; an operation of several
// statements runs them in a TUnidadeGravacao, so that a failure leaves none of them behind.
#include "unExcecoes.h"
#include "unTDBUtils.h"
#include <QString>
#include <type_traits>
#include <utility>

template <class TCorpo, class TResultado = decltype(std::declval<TCorpo&>()())>
TResultado ExecutarNoChamador(TDBUtils& sessao, std::type_identity_t<TResultado> falha, TCorpo&& corpo, QString* codigoMensagem = nullptr) {
  const bool doChamador = sessao.EmTransacao();
  try {
    return corpo();
  } catch (const EBancoDados&) {
    if (codigoMensagem) *codigoMensagem = QStringLiteral("0144");
    if (doChamador) throw;
    return falha;
  }
}
