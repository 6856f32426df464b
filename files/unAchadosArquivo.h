#pragma once
// What the line readers share: the field conversions of a fixed-width record (record type with
// two digits, a ddmmyyyy or yyyymmdd date, a text without its trailing blanks) and the finding
// forms. A finding carries the identification its form asks for: the responsible party's
// (every form), the company of the line's row (company and worker forms) and the worker, link
// key and name of the row (worker form).
#include "UnArquivo.h"
#include "unDatas.h"
#include <QString>

namespace CamposArquivo {
QString Dois(int tipo);                                          // 2 -> "02"
TDateTime Data(const QString& texto, bool anoPrimeiro = false); // blanks, zeros or no date: the null date
QString SemBrancosFinais(const QString& texto);
} // namespace CamposArquivo

enum class TFormaAchado { Cabecalho, Empresa, Trabalhador };

// The findings of one reader: its file object (whose RegistrarInconsistencia stores them), its
// identification rows and the responsible party's identification, all read when a finding is
// made. indice: 0-based line (-1: not tied to a line, stored as line 0).
class TAchadosArquivo {
public:
  TAchadosArquivo(TArquivo& arquivo, const TArrRegRegistro& registros, const QString& tipoResponsavel,
                  const QString& inscricaoResponsavel, const QString& nomeResponsavel)
      : FArquivo(arquivo), FRegistros(registros), FTipo(tipoResponsavel), FInscricao(inscricaoResponsavel),
        FNome(nomeResponsavel) {}

  void Achado(TFormaAchado forma, const QString& texto, int indice, const QString& tipo, int codigo);
  // A rule's four-digit code as a finding; true when the code is empty.
  bool Regra(TFormaAchado forma, const QString& codigo, const QString& texto, int indice, const QString& tipo);
  // Digits check (0011 with the label and the text); true when the text is all digits.
  bool Digitos(TFormaAchado forma, const QString& texto, const QString& rotulo, int indice, const QString& tipo);
  // Date check (0212 with the label and the text); true when the text is a valid date, blank or zeros.
  bool Data(TFormaAchado forma, const QString& texto, bool anoPrimeiro, const QString& rotulo, int indice,
            const QString& tipo);

private:
  TArquivo& FArquivo;
  const TArrRegRegistro& FRegistros;
  const QString& FTipo;
  const QString& FInscricao;
  const QString& FNome;
};
