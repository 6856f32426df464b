#include "unEndereco.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
#include "unUtilitarios.h"

TEndereco::TEndereco() { Inicializar(); }

void TEndereco::Inicializar() {
  SQLSelect.clear();
  SQLFrom.clear();
  TEndereco::LiberarAssociados();
}

void TEndereco::LiberarAssociados() {
  CodigoMensagem.clear();
  Logradouro.clear();
  Bairro.clear();
  Cidade.clear();
  CEP.clear();
  UF.clear();
}

bool TEndereco::ValidarTextoEndereco(const QString& texto) {
  if (texto.isEmpty() || texto[0] == QLatin1Char(' ')) return false;
  const QString t = TUtilitarios::MaiusculasAscii(texto.trimmed());
  if (t.contains(QLatin1String("  "))) return false;
  for (qsizetype i = 0; i < t.size(); ++i) {
    const QChar c = t[i];
    if (c != QLatin1Char(' ') && !TUtilitarios::EhDigito(c) && !TUtilitarios::EhMaiusculaAZ(c)) return false;
    // Letters and blanks may not repeat three times in a row; digits may.
    if (!TUtilitarios::EhDigito(c) && i >= 2 && t[i - 1] == c && t[i - 2] == c) return false;
  }
  return true;
}

bool TEndereco::ValidarTexto(QString& campo, const char* codigo) {
  CodigoMensagem.clear();
  const bool valido = ValidarTextoEndereco(campo);
  campo = campo.trimmed();
  if (!valido) return Falhar(QLatin1String(codigo));
  return true;
}

bool TEndereco::ValidarLogradouro() { return ValidarTexto(Logradouro, "0096"); }
bool TEndereco::ValidarBairro() { return ValidarTexto(Bairro, "0095"); }
bool TEndereco::ValidarCidade() { return ValidarTexto(Cidade, "0094"); }

bool TEndereco::ValidarCEP() {
  CodigoMensagem.clear();
  const QString falha = QStringLiteral("0101");
  // Exactly eight digits: a longer number would not fit the column's value.
  if (CEP.size() != 8) return Falhar(falha);
  if (!TUtilitarios::SomenteNumeros(CEP)) return Falhar(falha);
  for (const char* proibido : {"20000000", "30000000", "70000000", "80000000"})
    if (CEP == QLatin1String(proibido)) return Falhar(falha);
  if (TUtilitarios::CaracteresIguais(CEP)) return Falhar(falha);
  if (CEP.left(5).toInt() < 1000) return Falhar(falha);
  return true;
}

bool TEndereco::ValidarUF() {
  CodigoMensagem.clear();
  if (UF.trimmed().isEmpty()) return Falhar(QStringLiteral("0132"));
  // Bound, not written into the statement: a file's field may hold any character, and an unknown
  // one is simply no state (a literal would refuse control characters with an exception).
  auto ds = ConsultarReferencia(
      *Sessao, QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO WHERE SG_UF = CAST(? AS VARCHAR(1000))"),
      {TValorSQL::Texto(UF)});
  if (ds->IsEmpty()) return Falhar(QStringLiteral("0133"));
  return true;
}
