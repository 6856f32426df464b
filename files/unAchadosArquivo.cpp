/*
 * Converts the fields of a fixed-width line into values and turns failed checks into findings.
 * Conversions and checks go through TUtilitarios, and its ErroConversao is read right after each
 * call, so no other conversion may run between a converter and that test. Every finding is handed
 * to the file object, together with the identification that its form picks.
 */
#include "unAchadosArquivo.h"
#include "unUtilitarios.h"

using U = TUtilitarios;

namespace CamposArquivo {

QString Dois(int tipo) { return QString::number(tipo).rightJustified(2, QLatin1Char('0')); }

TDateTime Data(const QString& texto, bool anoPrimeiro) {
  const QString d = U::DataArquivo(texto, anoPrimeiro);
  // Any conversion error, the answer "1" or an all-zero date gives the null date. Otherwise only
  // the digits of the converted text are parsed.
  if (!U::ErroConversao.isEmpty() || d == QLatin1String("1") || d == QLatin1String("00/00/0000")) return DataNula;
  return U::TextoParaData(U::SomenteDigitos(d));
}

QString SemBrancosFinais(const QString& texto) {
  qsizetype n = texto.size();
  while (n > 0 && texto[n - 1] == QLatin1Char(' ')) --n;
  return texto.left(n);
}

} // namespace CamposArquivo

void TAchadosArquivo::Achado(TFormaAchado forma, const QString& texto, int indice, const QString& tipo, int codigo) {
  // An index outside the rows, such as -1, reads an empty row. The company and worker fields then
  // stay empty, and only the responsible party's identification is filled.
  const bool comLinha = indice >= 0 && indice < static_cast<int>(FRegistros.size());
  const TRegRegistro vazio;
  const TRegRegistro& reg = comLinha ? FRegistros[static_cast<size_t>(indice)] : vazio;
  QString nome, admissao, categoria, pis, razao, inscricao, tipoInscricao;
  if (forma != TFormaAchado::Cabecalho) {
    razao = reg.NoRazaoSocial.trimmed();
    inscricao = reg.NuInscricao.trimmed();
    tipoInscricao = reg.TpInscricao.trimmed();
  }
  if (forma == TFormaAchado::Trabalhador) {
    nome = reg.NoTrabalhador.trimmed();
    admissao = reg.DtAdmissao;
    categoria = reg.CoCategoria.trimmed();
    pis = reg.NuPIS.trimmed();
  }
  FArquivo.RegistrarInconsistencia(texto, tipo, nome, admissao, categoria, pis, razao, inscricao, tipoInscricao, FNome,
                                   FInscricao, FTipo, codigo, indice + 1);
}

bool TAchadosArquivo::Regra(TFormaAchado forma, const QString& codigo, const QString& texto, int indice,
                            const QString& tipo) {
  if (codigo.isEmpty()) return true;
  Achado(forma, texto, indice, tipo, U::NumeroMensagem(codigo));
  return false;
}

bool TAchadosArquivo::Digitos(TFormaAchado forma, const QString& texto, const QString& rotulo, int indice,
                              const QString& tipo) {
  U::LerNumeroArquivo(texto);
  // An empty ErroConversao after LerNumeroArquivo means the text converted. Otherwise that code
  // becomes the finding's number, and the converter's value is appended to the label.
  if (U::ErroConversao.isEmpty()) return true;
  Achado(forma, rotulo + U::ValorErroConversao, indice, tipo, U::NumeroMensagem(U::ErroConversao));
  return false;
}

bool TAchadosArquivo::Data(TFormaAchado forma, const QString& texto, bool anoPrimeiro, const QString& rotulo,
                           int indice, const QString& tipo) {
  const QString d = U::DataArquivo(texto, anoPrimeiro);
  if (U::ErroConversao.isEmpty() && d != QLatin1String("1")) return true;
  // A year-first text that is digits but no real date answers "1" without a code: invalid too.
  Achado(forma, rotulo + texto, indice, tipo, 212);
  return false;
}
