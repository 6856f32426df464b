#pragma once
// The address of an establishment (company or responsible party): street, district, city,
// postal code and federation unit, with their rules. It never queries a result set of its own;
// the establishment fills it from its row.
//
// Its codes have the four digits of every rule ("0094", "0095", "0096", "0101", "0132", "0133").
#include "unNegocio.h"
#include <QString>

class TEndereco : public TNegocio {
public:
  TEndereco();

  QString Logradouro; // DE_LOGRADOURO
  QString Bairro;     // NO_BAIRRO
  QString Cidade;     // NO_LOCALIDADE
  QString CEP;        // NU_CEP, 8 digits
  QString UF;         // SG_UF

  void Inicializar() override;
  // Clears the error code and the five fields.
  void LiberarAssociados() override;

  // Each empties CodigoMensagem first and answers whether it stayed empty.
  bool ValidarLogradouro(); // "0096"; stores the street back trimmed
  bool ValidarBairro();     // "0095"; stores the district back trimmed
  bool ValidarCidade();     // "0094"; stores the city back trimmed
  bool ValidarCEP();        // "0101": not exactly 8 digits, a reserved or repeated number
  bool ValidarUF();         // "0132" empty, "0133" not a federation unit

  // Street, district and city: not empty, no leading blank, only blanks, digits and A to Z
  // (accented letters fail), no two adjacent blanks, no letter or blank three times in a row.
  static bool ValidarTextoEndereco(const QString& texto);

private:
  bool ValidarTexto(QString& campo, const char* codigo);
};
