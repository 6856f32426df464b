#pragma once
// The employment link (SFGTBG04_VINCULO_EMPREGATICIO): one employment of one worker by one
// company, identified by the link key (inscription type, registration number, PIS, category,
// admission date). It reads links, owns its company, worker and termination data (each
// created on first access), holds every link rule, and writes the two state columns of the
// link: the validation flag IC_VALIDACAO_VINCULO and the movement state IC_ESTADO_MOVIMENTO
// (0 out of the movement, 1 taking part, 2 closed, 3 processed guide imported).
//
// The link row itself is inserted and updated by the worker object (TTrabalhador), which also
// owns the cascade that deletes a link with everything that hangs on it; Excluir here runs
// that cascade for this link.
#include "unDatas.h"
#include "unNegocio.h"
#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class TEmpresa;
class TTrabalhador;
class TRescisao;

// The worker records (type 40) of a file being imported, by PIS: the earliest admission date
// each PIS has in the file. Built once per file from any list of records with the text fields
// CodRegistro, NuPIS and DtAdmissao "ddmmyyyy", so that each line's admission check is one lookup.
class TIndiceAdmissoes {
public:
  TIndiceAdmissoes() = default;
  template <class TRegistros> explicit TIndiceAdmissoes(const TRegistros& registros) {
    for (const auto& r : registros) Incluir(r.CodRegistro, r.NuPIS, r.DtAdmissao);
  }
  void Incluir(const QString& codRegistro, const QString& nuPIS, const QString& dtAdmissao);
  // Whether the file holds an admission of that PIS before the date.
  bool AdmitidoAntes(qint64 pis, TDateTime data) const;

private:
  QHash<qint64, TDateTime> FMenor;
};

class TVinculo : public TNegocio {
public:
  TVinculo();
  ~TVinculo() override;

  // ---------------------------------------------------------------- fields
  // Link key.
  quint8 TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;
  qint8 Categoria = -1; // -1: none chosen
  TDateTime DataAdmissao = DataNula;

  quint8 EstadoMovimento = 0;  // IC_ESTADO_MOVIMENTO
  qint8 TipoTomador = 0;       // 0 none, 1 CNPJ, 2 CEI
  qint64 InscricaoTomador = 0; // 0 when none
  qint32 HorasSemanais = 0;
  quint8 TipoAviso = 0; // 1 worked, 2 indemnified, 3 absence/dismissal

  QString ReposicaoVagas;        // "S" / "N"
  QString CBO;                   // six characters
  QString Movimentacao;          // CO_MOVIMENTACAO (I1, I3, ...)
  QString DescricaoMovimentacao; // DE_MOVIMENTACAO
  QString CodigoSaque;           // CO_SAQUE
  QString Banco;                 // bank columns: filled only when read through the worker
  QString Agencia;
  QString Conta;
  QString Consignado;    // IC_CONSIGNADO "S" / "N"
  QString Instituicao;   // CO_INSTITUICAO_CNSGTRA
  QString Contrato;      // NU_CONTRATO
  QString VagaPNE;       // IC_VAGA_PNE
  QString CBOReposicao;  // CO_CBO_REPOSICAO
  QString AppEnVelsa;    // IC_APP_EN_VELSA
  QString EmailContato;  // END_EMAIL

  TDateTime DataOpcao = DataNula;
  TDateTime DataMovimentacao = DataNula;
  TDateTime DataInicioAviso = DataNula;

  qint32 DDDContato = 0;      // NU_DDD_TEL_RCTDOR
  qint32 TelefoneContato = 0; // NU_TEL_RCTDOR

  bool Inconsistente = false; // IC_VALIDACAO_VINCULO = 'S'
  // Replacement value of messages 0509 to 0511, set by ValidarCodigoI5I6.
  QString Detalhe;

  // ---------------------------------------------------------------- related objects
  // Created on first access and owned; with CarregaAssociados on, loaded at that moment by the
  // link key (the company with ConsultarEmpresa, the worker with ConsultarVinculoTrabalhador,
  // the termination data with ConsultarRescisao). Released by LiberarAssociados.
  TEmpresa& Empresa();
  TTrabalhador& Trabalhador();
  TRescisao& Rescisao();
  bool PossuiEmpresa() const { return static_cast<bool>(FEmpresa); }
  bool PossuiTrabalhador() const { return static_cast<bool>(FTrabalhador); }
  bool PossuiRescisao() const { return static_cast<bool>(FRescisao); }

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each keeps its result set and loads the first row when there is one. Rows come in the
  // order type, registration number, PIS, admission date, category, one per link: the
  // payroll-loan row is joined by the whole link key. A link whose movement code has no row in
  // SFGTBT07_TIPO_MOVIMENTACAO is not read by these (see ListarParticipantesSemMovimentacao).
  //
  // The link with the object's own key. Database failures pass to the caller.
  bool ConsultarVinculo();
  // The link with that key; "0144" on a database failure.
  bool ConsultarPorChave(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao);
  // Links in movement state 1; unless Todos, restricted by each argument above zero.
  // Database failures pass to the caller.
  bool ListarParticipantes(bool Todos, int Tipo = 0, TDateTime Admissao = DataNula, int Categoria = 0,
                           qint64 Pis = 0, qint64 Inscricao = 0);
  // Links in movement state 1 that ListarParticipantes cannot list because their movement code
  // is empty or has no row in SFGTBT07_TIPO_MOVIMENTACAO; same arguments, columns and order
  // (DE_MOVIMENTACAO empty). ValidarMovimentacao on each row gives its code (0027 or 0338).
  // A closing must treat every row as a failed link. Database failures pass to the caller.
  bool ListarParticipantesSemMovimentacao(bool Todos, int Tipo = 0, TDateTime Admissao = DataNula,
                                          int Categoria = 0, qint64 Pis = 0, qint64 Inscricao = 0);
  // Every link.
  bool ListarVinculos();
  // The stored CO_MOVIMENTACAO of that link, empty when it does not exist; "0144" on a
  // database failure. The object's result set is left alone.
  QString CodigoMovimentacao(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao);
  // The stored VR_DISSIDIO of that link's termination data, 0 when absent; "0144" on a
  // database failure. The object's result set is left alone.
  double ValorDissidio(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao);
  // "1 - Trabalhado", "2 - Indenizado", "3 - Ausência/Dispensa"; empty for another kind.
  QString DescricaoAviso() const;

  // ---------------------------------------------------------------- rules
  // Each empties CodigoMensagem first and answers whether it stayed empty.
  // SomenteCategoria skips the cross-checks with the company, the inscription type and the
  // movement code. "0014", "0015", "0336", "0412", "0406", "0424", "0431", "0433".
  bool ValidarCategoria(bool SomenteCategoria = false);
  bool ValidarTipoTomador();      // "0148"
  bool ValidarInscricaoTomador(); // "0069", "0054"
  bool ValidarCBO();              // "0016", "0390", "0017", "0337"
  bool ValidarMovimentacao();     // "0027", "0483", "0338"
  // "0043", "0039", "0046", "0041", "0040"; with Completa also "0044" and "0443" against the
  // worker's birth date, the stored links of the PIS and, when given, the records of a file
  // being imported (any list of records with the text fields CodRegistro, NuPIS and
  // DtAdmissao "ddmmyyyy", such as the line identifications of the line-file base).
  bool ValidarAdmissao(bool Completa = false) { return ValidarAdmissaoRegistros(Completa, nullptr); }
  template <class TRegistros>
  bool ValidarAdmissao(bool Completa, const TRegistros* Registros);
  bool ValidarAdmissao(bool Completa, const TIndiceAdmissoes* Indice) { return ValidarAdmissaoRegistros(Completa, Indice); }
  bool ValidarDataAviso();        // "0331", "0145", "0384", "0399"
  bool ValidarDataMovimentacao(); // "0051", "0383", "0050", "0426", "0175", "0393", "0441"
  bool ValidarCodigoI5I6();       // "0509", "0510", "0511", with Detalhe
  bool ValidarDataOpcao();        // "0060", "0382", "0057", "0059", "0061", "0394", "0058", "0180", "0182", "0181", "0056"
  bool ValidarContrato();         // "0490", "0494"
  bool ValidarInstituicao();      // "0491", "0495"
  bool ValidarEmailContato();     // "0065"
  bool ValidarHorasSemanais();    // "0111"
  bool ValidarTipoAviso();        // "0512", "0423", "0080"
  bool ValidarReposicaoVagas();   // "0114", "0115"
  bool ValidarCodigoSaque();      // "0029", "0030", "0480"
  bool ValidarBanco();            // "0032", "0031"
  bool ValidarAgencia();          // "0023", "0022"
  bool ValidarConta();            // "0150", "0032", "0023"

  // ---------------------------------------------------------------- state and deletion
  // Sets Inconsistente and writes IC_VALIDACAO_VINCULO: of this link (a link taking part in the
  // movement that is inconsistent leaves it, state 0, in the same statement), or, with Todos,
  // of every link, after which every inconsistent link taking part leaves the movement.
  // One transaction (joined when one is open); "0144" and false on a database failure.
  bool GravarValidacao(bool Todos, bool Inconsistente);
  // Writes IC_ESTADO_MOVIMENTO of the row with the object's key and keeps it in EstadoMovimento;
  // answers whether the row exists. Database failures pass to the caller.
  bool GravarEstadoMovimento(int Estado);
  // Deletes this link (EmpresaToda: every link of its company) with its balance accounts,
  // balance complements, termination data, registration changes and payroll-loan row, then
  // the workers left without a link: the worker object's cascade, in one transaction (joined
  // when one is open). "0144" and re-raise on a database failure.
  bool Excluir(bool EmpresaToda = false);

private:
  bool ValidarAdmissaoRegistros(bool Completa, const TIndiceAdmissoes* Indice);
  QString CondicaoChave(int Tipo, int Categoria, TDateTime Admissao, qint64 Pis, qint64 Inscricao,
                        const QString& Alias) const;
  QString CondicoesParticipantes(bool Todos, int Tipo, TDateTime Admissao, int Categoria, qint64 Pis,
                                 qint64 Inscricao) const;
  QString OrdemPadrao() const;
  // Whether the query answers at least one row, or the count of its first column.
  bool Existe(const QString& Sql) const;
  qint64 Contar(const QString& Sql) const;

  std::unique_ptr<TEmpresa> FEmpresa;
  std::unique_ptr<TTrabalhador> FTrabalhador;
  std::unique_ptr<TRescisao> FRescisao;
};

template <class TRegistros>
bool TVinculo::ValidarAdmissao(bool Completa, const TRegistros* Registros) {
  if (!Registros) return ValidarAdmissaoRegistros(Completa, nullptr);
  const TIndiceAdmissoes indice(*Registros);
  return ValidarAdmissaoRegistros(Completa, &indice);
}
