#pragma once
// The database session: one connection, one session transaction, the SQL log.
#include "unConjuntoDados.h"
#include "unFBUtils.h"
#include "unDatas.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <vector>

// A statement object with a transaction of its own, for writes that must survive
// a rollback of the session transaction (inconsistencies of a failed generation).
class TComando {
public:
  explicit TComando(FB::TConexao& conexao) : FTransacao(conexao, FB::TipoTransacao::Auxiliar) {}
  FB::TTransacao& Transacao() { return FTransacao; }

private:
  FB::TTransacao FTransacao;
};

// A value for a '?' parameter of a prepared statement, made as the SQL literal operations of
// TUtilitarios make theirs: 0, a blank text and the null date become NULL exactly where those
// write Null, and a date is checked the same way. Literal() is the text the literal operation
// would have written, for the SQL log.
class TValorSQL {
public:
  static TValorSQL Texto(const QString& texto);      // as SQLTexto
  static TValorSQL TextoVazio(const QString& texto); // as SQLTextoVazio
  static TValorSQL Logico(bool valor);               // as SQLLogico
  static TValorSQL Inteiro(int valor);               // as SQLInteiro
  static TValorSQL Inteiro64(qint64 valor);          // as SQLInteiro64
  static TValorSQL InteiroComZero(qint64 valor);     // as SQLInteiroComZero
  static TValorSQL Decimal(double valor);            // as SQLDecimal
  static TValorSQL ValorComPonto(double valor);      // as ValorComPonto: two places, 0 kept
  static TValorSQL Data(TDateTime data, bool somenteData = false, bool comMilissegundos = false); // as SQLData
  static TValorSQL Nulo();

  bool EhNulo() const { return FValor.isNull(); }
  // The text the engine converts to the parameter's type; a null QString is NULL.
  const QString& Valor() const { return FValor; }
  QString Literal() const;

private:
  enum class TForma { Numero, Citado, Nulo, NuloData };
  TValorSQL(QString valor, TForma forma) : FValor(std::move(valor)), FForma(forma) {}
  QString FValor;
  TForma FForma;
};
using TValoresSQL = std::vector<TValorSQL>;

// The statement with each '?' outside quotes written as its value's literal: what the SQL log
// shows of a prepared statement.
QString SQLComValores(const QString& sql, const TValoresSQL& valores);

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

  // The same with '?' parameters and their values: each statement text is prepared once on
  // this connection and kept while it stays open (the per-link and per-line statements of the
  // long jobs), and the values are bound, never written into the text. The transaction rule,
  // failures and the SQL log are those of ExecutarComando and ExecutarConsulta; the log shows
  // the statement with its values written as the literal operations write them.
  virtual qint64 ExecutarComando(const QString& sql, const TValoresSQL& valores, TComando* comando = nullptr);
  virtual std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql, const TValoresSQL& valores);
  // Frees every kept statement (also done when the connection closes or opens again).
  void LiberarPreparados();
  int QuantidadePreparados() const { return static_cast<int>(FPreparados.size()); }
  void Desconectar();
  // A new statement object with a transaction of its own on this connection.
  std::unique_ptr<TComando> CriarComando();
  FB::TConexao& Conexao() { return FConexao; }
  // The session transaction, for statements prepared on it (the restore's bound inserts).
  FB::TTransacao& TransacaoSessao() { return FTransacao; }

private:
  FB::TComandoPreparado& Preparado(const QString& sql, FB::TTransacao& transacao);

  FB::TConexao FConexao;
  FB::TParametrosConexao FParametros;
  FB::TTransacao FTransacao;
  std::unordered_map<QString, std::unique_ptr<FB::TComandoPreparado>> FPreparados;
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
