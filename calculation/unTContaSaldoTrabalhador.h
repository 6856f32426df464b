#pragma once
// The worker's FGTS accounts at the bank (SFGTBG10_CONTA_EMPREGADO_FGTS), one row per link and
// account number, as the balance file delivers them: the reads, the checks and sums the
// movement and the screens ask for, the account rules of the balance load, the insert and the
// delete. Every list leaves out the accounts of situation 3 (no account at the bank) unless
// asked for them by situation.
#include "unDatas.h"
#include "unNegocio.h"
#include <QString>
#include <memory>
#include <vector>

class TTrabalhador;
class TRescisao;
class TVinculo;

class TContaSaldoTrabalhador : public TNegocio {
public:
  TContaSaldoTrabalhador();
  ~TContaSaldoTrabalhador() override;

  // ---------------------------------------------------------------- fields
  // Link key.
  quint8 NU_TIPO_INSO_EMPRA = 0;
  qint64 NU_INSCRICAO = 0;
  qint64 NU_PIS = 0;
  quint8 NU_CATEGORIA = 0;
  TDateTime DT_ADMISSAO_VINCULO = DataNula;
  // Account.
  qint8 MM_MAIOR_COMPETENCIA = 0;
  qint8 NU_SITUACAO_CONTA_EMPREGADO = 0; // 0 to 3; 3: the bank found no account
  qint8 NU_SITUACAO_PIS = 0;             // 1 or 2; 0 for situation 3
  qint64 NU_EMPREGADO_VELSA = 0;         // the bank's account number; 0 when there is none
  double VR_SALDO_RESCISORIO = 0;
  qint16 AA_MAIOR_COMPETENCIA = 0;
  TDateTime DT_GRAVACAO_ARQUIVO = DataNula;
  qint8 NU_SITUACAO_CONTA_EMPRESA = 0;
  qint64 NU_EMPRESA_VELSA = 0;
  TDateTime DT_CREDITO_JUROS = DataNula;
  // Text of the last list query.
  QString SQLLista;

  // ---------------------------------------------------------------- related objects
  // Created on first access; loaded then when CarregaAssociados is on.
  TTrabalhador& Trabalhador(); // by the PIS
  TRescisao& Rescisao();       // by the link key
  TVinculo& Vinculo();         // key copied, then read

  // ---------------------------------------------------------------- TNegocio
  void Inicializar() override;
  void LiberarAssociados() override;
  void CarregarCampos() override;

  // ---------------------------------------------------------------- queries
  // Each replaces the held rows and loads the first; "0144" and false when the database fails.
  // Accounts of the object's company; Ordem, when given, is the ORDER BY list.
  bool ListarPorEmpresa(const QString& Ordem = QString());
  // Accounts of a PIS.
  bool ListarPorPIS(qint64 Pis, const QString& Ordem = QString());
  // Accounts of the object's link: of the given situations, or (empty) of every situation but 3.
  bool ListarPorVinculo(const std::vector<int>& Situacoes = {});
  // Accounts whose link is in one of the movement states (empty: any state), of the object's
  // company when DaEmpresa, and with one of the account numbers when any is given.
  bool ListarPorMovimento(const std::vector<int>& Estados, bool DaEmpresa, const std::vector<qint64>& Numeros = {});
  // Walks the held rows from the first and loads the first with that key and account number.
  bool LocalizarConta(int Tipo, int Categoria, qint64 NumeroEmpregado, qint64 Pis, TDateTime Admissao,
                      qint64 Inscricao);

  // ---------------------------------------------------------------- checks and sums
  // On the object's link; nothing is loaded, and a database failure answers false (or 0).
  bool ExisteSaldo();                // some account of the link with a balance above 0
  bool ExisteSaldoSituacaoPIS2();    // ... whose PIS situation is 2
  double SomaSaldo();                // sum over every account of the link, whatever its situation

  // ---------------------------------------------------------------- account rules
  bool ValidarSituacaoConta();    // "0216"
  bool ValidarNumeroEmpregado();  // "0282"
  bool ValidarSaldo();            // "0379"
  bool ValidarSituacaoPIS();      // "0285", "0345"
  bool ValidarMaiorCompetencia(); // "0286", "0034", "0102"
  bool ValidarCreditoJuros();     // "0346", "0369"

  // ---------------------------------------------------------------- writing
  // Inserts the account, named after the related worker; with AtualizarRescisao the link's
  // termination balance is then refreshed from its accounts, and that answers. False ("0144")
  // on a database failure; the transaction is the caller's.
  bool Incluir(bool AtualizarRescisao = false);
  // Deletes the accounts of the object's company (PorEmpresa) or of its link; PorNumero: only
  // the account NU_EMPREGADO_VELSA; SoEmAberto: only accounts of links whose movement is
  // neither closed (2) nor processed (3). False ("0144") on a database failure.
  bool Excluir(bool PorEmpresa, bool PorNumero, bool SoEmAberto);

private:
  QString CondicaoEmpresa(const QString& alias) const;
  QString CondicaoVinculo(const QString& alias) const;
  bool Listar(const QString& sql);
  std::unique_ptr<TConjuntoDados> ConsultarValor(const QString& sql);

  std::unique_ptr<TTrabalhador> FTrabalhador;
  std::unique_ptr<TRescisao> FRescisao;
  std::unique_ptr<TVinculo> FVinculo;
};
