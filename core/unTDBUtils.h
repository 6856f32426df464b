#pragma once
// The database session: one connection, one session transaction, the SQL log.
#include "unConjuntoDados.h"
#include "unFBUtils.h"
#include <QString>
#include <memory>

// A statement object with a transaction of its own, for writes that must survive
// a rollback of the session transaction (inconsistencies of a failed generation).
class TComando {
public:
  explicit TComando(FB::TConexao& conexao) : FTransacao(conexao, FB::TipoTransacao::Auxiliar) {}
  FB::TTransacao& Transacao() { return FTransacao; }

private:
  FB::TTransacao FTransacao;
};

class TDBUtils {
public:
  virtual ~TDBUtils() = default;

  QString NomeBanco;
  QString Usuario = QStringLiteral("SYSDBA");
  QString Senha;
  bool LogSQL = false;
  bool Conectado = false;
  // File of the SQL log; set at start-up to "QELMBD.log" in the programme folder.
  QString ArquivoLogSQL;

  virtual bool EmTransacao() const = 0;
  virtual void PrepararConexao() = 0;
  virtual void GravarLogSQL(const QString& sql, const QString* erro);
  virtual void Conectar() = 0;
  virtual void ConfirmarTransacao() = 0;
  virtual void DesfazerTransacao() = 0;
  virtual void IniciarTransacao() = 0;
  virtual std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql) = 0;
};

class TIbxUtils : public TDBUtils {
public:
  TIbxUtils();
  ~TIbxUtils() override;

  bool EmTransacao() const override;
  void PrepararConexao() override;
  void Conectar() override;
  void ConfirmarTransacao() override;
  void DesfazerTransacao() override;
  void IniciarTransacao() override;
  std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql) override;

  // Runs a statement on the session transaction, or on the given statement object's own one.
  virtual qint64 ExecutarComando(const QString& sql, TComando* comando = nullptr);
  void Desconectar();
  // A new statement object with a transaction of its own on this connection.
  std::unique_ptr<TComando> CriarComando();
  FB::TConexao& Conexao() { return FConexao; }
  // The session transaction, for statements prepared on it (the restore's bound inserts).
  FB::TTransacao& TransacaoSessao() { return FTransacao; }

private:
  FB::TConexao FConexao;
  FB::TParametrosConexao FParametros;
  FB::TTransacao FTransacao;
};

// Joins the session transaction when one is active, otherwise starts it; ends only what it
// started: Confirmar commits, and leaving the scope without Confirmar rolls back. The scope is
// finished only once its commit went through: a failed commit is rolled back and raised, and
// the session holds no transaction afterwards.
class TEscopoTransacao {
public:
  explicit TEscopoTransacao(TDBUtils& sessao);
  ~TEscopoTransacao();
  TEscopoTransacao(const TEscopoTransacao&) = delete;
  TEscopoTransacao& operator=(const TEscopoTransacao&) = delete;
  void Confirmar();
  bool Iniciou() const { return FIniciou; }

private:
  TDBUtils& FSessao;
  bool FIniciou = false;
  bool FTerminou = false;
};

// Several statements that take effect together or not at all. With no transaction open it
// starts one and commits it in Confirmar; inside the caller's transaction it marks a savepoint,
// so a failure undoes this unit's statements only and the caller decides about the rest.
// Leaving the scope without Confirmar undoes what the unit did.
class TUnidadeGravacao {
public:
  TUnidadeGravacao(TIbxUtils& sessao, const QString& nome);
  ~TUnidadeGravacao();
  TUnidadeGravacao(const TUnidadeGravacao&) = delete;
  TUnidadeGravacao& operator=(const TUnidadeGravacao&) = delete;
  void Confirmar();

private:
  TIbxUtils& FSessao;
  TEscopoTransacao FEscopo;
  QString FNome;
  bool FPontoSalvamento = false;
  bool FConfirmada = false;
};
