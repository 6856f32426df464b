#pragma once
// Registration changes of a link (SFGTBG05_ALTERACAO_CADASTRAL): what the bank's records said
// differently from the registration, kept per link, kind and bank account until confirmed or
// dropped. This unit holds the row's fields and the scoped delete every path that drops a
// link's data needs: every change, a company's, or one link's.
#include "unDatas.h"
#include "unNegocio.h"
#include <QString>

class TAlteracaoCadastral : public TNegocio {
public:
  TAlteracaoCadastral();
  ~TAlteracaoCadastral() override;

  // Link key, as texts of digits (empty: no condition), and the admission date (null: none).
  QString TipoInscricao;
  QString Inscricao;
  QString PIS;
  QString Categoria;
  TDateTime DataAdmissao = DataNula;
  QString TipoAlteracao;     // NU_TIPO_ALTERACAO
  QString ConteudoAnterior;  // DE_CONTEUDO_ANTERIOR
  QString Confirmacao;       // IC_CONFIRMACAO
  QString EmpresaVelsa;      // NU_EMPRESA_VELSA_ALT_CADASTRAL
  QString EmpregadoVelsa;    // NU_EMPREGADO_VELSA_ALT_CDSTL

  void Inicializar() override;
  void LiberarAssociados() override {}
  void CarregarCampos() override;

  // Todas: every row. Otherwise the rows of the held company (type and number), narrowed by
  // the PIS, the category, the admission date and the kind when each is held. A held key text
  // that is not all digits deletes nothing and answers false, as a database error does; the
  // caller rolls its transaction back.
  bool Excluir(bool Todas);
  // The database client's message of the last failed delete (empty after a success).
  QString ErroBanco;
  // The link-scope delete in one call: the changes of that link.
  bool ExcluirVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);
};
