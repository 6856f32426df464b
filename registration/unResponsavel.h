#pragma once
// The responsible party: the establishment in whose name the collection file is produced and
// sent. It is the row of SFGTBG02_EMPRESA in state 'R' (responsible only) or 'A' (also a
// company), with the contact person and e-mail that only it has. Its key is also copied, with
// the payment date of the open collection movement, into the single row of
// SFGTBG01_ABERTURA_RECOLHIMENTO.
#include "unEmpresa.h"

class TResponsavel : public TEstabelecimento {
public:
  TResponsavel();

  void Inicializar() override;
  void CarregarCampos() override;

  // The row in state 'R' or 'A'; answers whether it was found ("0144" on a database failure).
  bool ConsultarResponsavel();

  // The contact name: "0097" when it is not a valid name of letters and blanks, "0177" when,
  // trimmed, a letter or blank stands three times in a row or two blanks stand together.
  bool ValidarContato();

  // Inserts the responsible-only row (state 'R'); contact and e-mail are always written as
  // texts, also when empty. "0144" and re-raise on a database failure.
  bool Incluir();

  // Stores the screen's data and, when the key is not the current responsible party's, makes
  // this establishment the responsible party: a new establishment is inserted in 'R'; an
  // existing company turns 'E' into 'A'; the old responsible party stays as a company ('A'
  // becomes 'E') or, when it was responsible only, is deleted; SFGTBG01_ABERTURA_RECOLHIMENTO
  // takes the new key. All of it in one transaction (joined when the caller has one): a failure
  // leaves everything as it was, "0144" and false.
  bool Gravar();

  // Writes DataPagamento with the object's key into SFGTBG01_ABERTURA_RECOLHIMENTO (inserted
  // when the table is empty, updated otherwise). "0144" on a database failure.
  bool GravarDataPagamento();
};
