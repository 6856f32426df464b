#pragma once
// Registration changes of a link (SFGTBG05_ALTERACAO_CADASTRAL): what the bank's records said
// differently from the registration, kept per link, kind and bank account until confirmed or
// dropped. This unit holds the row's fields, the store of a change the balance load finds, and
// the scoped delete every path that drops a link's data needs: every change, a company's, or
// one link's.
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

  // Inserts the held row / rewrites the previous content, the confirmation and both bank
  // numbers of the row with the held link key, kind and account number. The numbers are the
  // held texts read as integers (an account number of 0 is written as 0); a held number that is
  // not digits, or a database error, answers false (ErroBanco keeps the client's message). The
  // caller's transaction is joined.
  bool Incluir();
  bool Alterar();
  // Whether a change of kind 406 exists for the held link key and, when held, account number
  // (pending and confirmed alike). Database errors pass to the caller.
  bool ExisteAlteracaoNome();
  // Whether the registered name of that PIS equals Nome, ignoring case (no worker: only an
  // empty Nome). Database errors pass to the caller.
  bool NomeConfere(const QString& Nome, qint64 Pis);

private:
  struct TNumeros;
  bool Numeros(TNumeros& n) const;
};
