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
    if (TipoInscricao.trimmed().isEmpty() || Inscricao.trimmed().isEmpty()) return false;
    if (!Condicao(condicao, "NU_TIPO_INSO_EMPRA", TipoInscricao) || !Condicao(condicao, "NU_INSCRICAO", Inscricao) ||
        !Condicao(condicao, "NU_PIS", PIS) || !Condicao(condicao, "NU_CATEGORIA", Categoria) ||
        !Condicao(condicao, "NU_TIPO_ALTERACAO", TipoAlteracao))
      return false;
    if (DataAdmissao > DataNula) condicao += QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") + U::SQLData(DataAdmissao, true);
    sql += QStringLiteral("WHERE") + condicao.mid(4);
  }
  ErroBanco.clear();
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
  Inicializar();
  TipoInscricao = QString::number(tipo);
  Inscricao = QString::number(inscricao);
  PIS = QString::number(pis);
  Categoria = QString::number(categoria);
  DataAdmissao = admissao;
  return Excluir(false);
}
