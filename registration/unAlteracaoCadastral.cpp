/*
 * Keeps one row of SFGTBG05_ALTERACAO_CADASTRAL in text fields and turns those texts into integers
 * before any statement uses them. Deletes are built as literal SQL from optional conditions, where
 * an empty text drops its condition. Inserts, updates and the kind-406 lookup bind parameters and
 * need their key texts filled. Write methods catch the database exception and keep its message in
 * ErroBanco; the two queries let errors reach the caller.
 */
#include "unAlteracaoCadastral.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include <exception>

using U = TUtilitarios;

TAlteracaoCadastral::TAlteracaoCadastral() { TAlteracaoCadastral::Inicializar(); }
TAlteracaoCadastral::~TAlteracaoCadastral() = default;

void TAlteracaoCadastral::Inicializar() {
  CodigoMensagem.clear();
  TipoInscricao.clear();
  Inscricao.clear();
  PIS.clear();
  Categoria.clear();
  DataAdmissao = DataNula;
  TipoAlteracao.clear();
  ConteudoAnterior.clear();
  Confirmacao.clear();
  EmpresaVelsa.clear();
  EmpregadoVelsa.clear();
  SQLSelect = QStringLiteral(
      "SELECT ALTCAD.NU_TIPO_INSO_EMPRA,        ALTCAD.NU_INSCRICAO,        ALTCAD.NU_PIS,        "
      "ALTCAD.NU_CATEGORIA,        ALTCAD.DT_ADMISSAO_VINCULO,        ALTCAD.NU_TIPO_ALTERACAO,        "
      "ALTCAD.DE_CONTEUDO_ANTERIOR,        ALTCAD.IC_CONFIRMACAO,        ALTCAD.NU_EMPRESA_VELSA_ALT_CADASTRAL,        "
      "ALTCAD.NU_EMPREGADO_VELSA_ALT_CDSTL ");
  SQLFrom = QStringLiteral("FROM SFGTBG05_ALTERACAO_CADASTRAL ALTCAD ");
}

void TAlteracaoCadastral::CarregarCampos() {
  TNegocio::CarregarCampos();
  TipoInscricao = Campo(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsString();
  Inscricao = Campo(QStringLiteral("NU_INSCRICAO")).AsString();
  PIS = Campo(QStringLiteral("NU_PIS")).AsString();
  Categoria = Campo(QStringLiteral("NU_CATEGORIA")).AsString();
  DataAdmissao = Campo(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
  TipoAlteracao = Campo(QStringLiteral("NU_TIPO_ALTERACAO")).AsString();
  ConteudoAnterior = Campo(QStringLiteral("DE_CONTEUDO_ANTERIOR")).AsString();
  Confirmacao = Campo(QStringLiteral("IC_CONFIRMACAO")).AsString();
  EmpresaVelsa = Campo(QStringLiteral("NU_EMPRESA_VELSA_ALT_CADASTRAL")).AsString();
  EmpregadoVelsa = Campo(QStringLiteral("NU_EMPREGADO_VELSA_ALT_CDSTL")).AsString();
}

namespace {

// " AND COLUMN = n" for a held text of digits; false for a held text that is not.
bool Condicao(QString& sql, const char* coluna, const QString& texto) {
  // An empty text returns true and appends nothing. The 18-character cap keeps toLongLong inside
  // qint64, whose largest value has 19 digits. Example: "  42 " appends " AND NU_PIS = 42", and
  // "4a" returns false.
  const QString t = texto.trimmed();
  if (t.isEmpty()) return true;
  if (!U::SomenteNumeros(t) || t.size() > 18) return false;
  sql += QStringLiteral(" AND ") + QLatin1String(coluna) + QStringLiteral(" = ") + U::SQLInteiro64(t.toLongLong());
  return true;
}

} // namespace

bool TAlteracaoCadastral::Excluir(bool Todas) {
  ErroBanco.clear();
  QString sql = QStringLiteral("DELETE FROM SFGTBG05_ALTERACAO_CADASTRAL ");
  if (!Todas) {
    QString condicao;
    // A scoped delete needs both company fields. This early false leaves ErroBanco empty.
    if (TipoInscricao.trimmed().isEmpty() || Inscricao.trimmed().isEmpty()) return false;
    if (!Condicao(condicao, "NU_TIPO_INSO_EMPRA", TipoInscricao) || !Condicao(condicao, "NU_INSCRICAO", Inscricao) ||
        !Condicao(condicao, "NU_PIS", PIS) || !Condicao(condicao, "NU_CATEGORIA", Categoria) ||
        !Condicao(condicao, "NU_TIPO_ALTERACAO", TipoAlteracao))
      return false;
    // The date joins only when it is later than DataNula. A null admission therefore deletes the
    // link's changes of every admission date.
    if (DataAdmissao > DataNula) condicao += QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::SQLData(DataAdmissao, true);
    // Every condition starts with " AND", and mid(4) strips that word but keeps the space.
    // Example: " AND NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 7" becomes "WHERE
    // NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = 7".
    sql += QStringLiteral("WHERE") + condicao.mid(4);
  }
  ErroBanco.clear();
  // Both the client's own exception and any std::exception end as false, with the message kept in
  // ErroBanco.
  try {
    Executar(sql);
  } catch (const EVorn& e) {
    ErroBanco = e.Mensagem();
    return false;
  } catch (const std::exception& e) {
    ErroBanco = QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

bool TAlteracaoCadastral::ExcluirVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  // Inicializar clears TipoAlteracao, so this delete covers every kind of change of the link. PIS
  // and category are always held as digits here, 0 included.
  Inicializar();
  TipoInscricao = QString::number(tipo);
  Inscricao = QString::number(inscricao);
  PIS = QString::number(pis);
  Categoria = QString::number(categoria);
  DataAdmissao = admissao;
  return Excluir(false);
}

namespace {

// The held text of a number as an integer; false when it is not digits.
bool Numero(const QString& texto, qint64& valor) {
  // Unlike Condicao, an empty text fails here, because every placeholder of these statements must
  // be bound.
  const QString t = texto.trimmed();
  if (t.isEmpty() || t.size() > 18 || !U::SomenteNumeros(t)) return false;
  valor = t.toLongLong();
  return true;
}

// Callers bind type, number, PIS, category, admission date and kind in exactly this order, before
// any extra value.
const QString CondicaoLinha = QStringLiteral(
    " WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND "
    "DT_ADMISSAO_VINCULO = ? AND NU_TIPO_ALTERACAO = ?");

} // namespace

// The held texts of a row as integers.
struct TAlteracaoCadastral::TNumeros {
  qint64 tipo = 0, inscricao = 0, pis = 0, categoria = 0, alteracao = 0, empresa = 0, empregado = 0;
};

bool TAlteracaoCadastral::Numeros(TNumeros& n) const {
  // The && chain stops at the first failing text. Only EmpresaVelsa may be empty, and then
  // n.empresa stays 0.
  return Numero(TipoInscricao, n.tipo) && Numero(Inscricao, n.inscricao) && Numero(PIS, n.pis) &&
         Numero(Categoria, n.categoria) && Numero(TipoAlteracao, n.alteracao) && Numero(EmpregadoVelsa, n.empregado) &&
         (EmpresaVelsa.trimmed().isEmpty() || Numero(EmpresaVelsa, n.empresa));
}

bool TAlteracaoCadastral::Incluir() {
  ErroBanco.clear();
  TNumeros n;
  if (!Numeros(n)) return false;
  try {
    Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL(   NU_TIPO_INSO_EMPRA,    NU_INSCRICAO,    "
                            "NU_PIS,    NU_CATEGORIA,   DT_ADMISSAO_VINCULO,    NU_TIPO_ALTERACAO,    "
                            "DE_CONTEUDO_ANTERIOR,    IC_CONFIRMACAO,    NU_EMPRESA_VELSA_ALT_CADASTRAL,    "
                            "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES(?,?,?,?,?,?,?,?,?,?)"),
             {TValorSQL::Inteiro64(n.tipo), TValorSQL::Inteiro64(n.inscricao), TValorSQL::Inteiro64(n.pis),
              TValorSQL::InteiroComZero(n.categoria), TValorSQL::Data(DataAdmissao, true),
              TValorSQL::Inteiro64(n.alteracao), TValorSQL::Texto(ConteudoAnterior), TValorSQL::Texto(Confirmacao),
              TValorSQL::Inteiro64(n.empresa), TValorSQL::InteiroComZero(n.empregado)});
  } catch (const EVorn& e) {
    // Only EVorn is caught, and any other exception reaches the caller with ErroBanco empty.
    ErroBanco = e.Mensagem();
    return false;
  }
  return true;
}

bool TAlteracaoCadastral::Alterar() {
  ErroBanco.clear();
  TNumeros n;
  if (!Numeros(n)) return false;
  try {
    // There are eleven values: four for SET, six for CondicaoLinha, then the account number again.
    // The account number is written and matched with the same value, so it selects the row and
    // stays as it was.
    Executar(QStringLiteral("UPDATE SFGTBG05_ALTERACAO_CADASTRAL SET DE_CONTEUDO_ANTERIOR = ?, IC_CONFIRMACAO = ?, "
                            "NU_EMPRESA_VELSA_ALT_CADASTRAL = ?, NU_EMPREGADO_VELSA_ALT_CDSTL = ?") +
                 CondicaoLinha + QStringLiteral(" AND NU_EMPREGADO_VELSA_ALT_CDSTL = ?"),
             {TValorSQL::Texto(ConteudoAnterior), TValorSQL::Texto(Confirmacao), TValorSQL::Inteiro64(n.empresa),
              TValorSQL::InteiroComZero(n.empregado), TValorSQL::Inteiro64(n.tipo), TValorSQL::Inteiro64(n.inscricao),
              TValorSQL::Inteiro64(n.pis), TValorSQL::InteiroComZero(n.categoria), TValorSQL::Data(DataAdmissao, true),
              TValorSQL::Inteiro64(n.alteracao), TValorSQL::InteiroComZero(n.empregado)});
  } catch (const EVorn& e) {
    ErroBanco = e.Mensagem();
    return false;
  }
  return true;
}

bool TAlteracaoCadastral::ExisteAlteracaoNome() {
  qint64 tipo = 0, inscricao = 0, pis = 0, categoria = 0, empregado = 0;
  if (!Numero(TipoInscricao, tipo) || !Numero(Inscricao, inscricao) || !Numero(PIS, pis) ||
      !Numero(Categoria, categoria))
    return false;
  // The kind slot of CondicaoLinha is bound to the fixed 406, so the held TipoAlteracao plays no
  // part. Key texts that are not digits answer false.
  TValoresSQL valores{TValorSQL::Inteiro64(tipo), TValorSQL::Inteiro64(inscricao), TValorSQL::Inteiro64(pis),
                      TValorSQL::InteiroComZero(categoria), TValorSQL::Data(DataAdmissao, true),
                      TValorSQL::Inteiro64(406)};
  QString sql = QStringLiteral("SELECT NU_TIPO_INSO_EMPRA FROM SFGTBG05_ALTERACAO_CADASTRAL") + CondicaoLinha;
  // The account number narrows the search only when held. A held one that is not digits answers
  // false.
  if (!EmpregadoVelsa.trimmed().isEmpty()) {
    if (!Numero(EmpregadoVelsa, empregado)) return false;
    sql += QStringLiteral(" AND NU_EMPREGADO_VELSA_ALT_CDSTL = ?");
    valores.push_back(TValorSQL::InteiroComZero(empregado));
  }
  return !Sessao->ExecutarConsulta(sql, valores)->IsEmpty();
}

bool TAlteracaoCadastral::NomeConfere(const QString& Nome, qint64 Pis) {
  // Only the first row returned is compared. An empty result leaves registrado empty.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ?"),
                                     {TValorSQL::Inteiro64(Pis)});
  QString registrado;
  if (!ds->IsEmpty()) {
    ds->First();
    registrado = ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString();
  }
  return Nome.toUpper() == registrado.toUpper();
}
