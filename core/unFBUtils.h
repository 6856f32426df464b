#pragma once
// Thin wrapper over the Firebird OO API: one attachment, any number of transactions on it,
// SQL text executed as it stands, result sets fetched whole into memory.
#include "unConjuntoDados.h"
#include <QString>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IMaster;
class IStatement;
class IMessageMetadata;
} // namespace Firebird

namespace FB {

struct TParametrosConexao {
  QString Banco;      // file path (embedded) or "host:/path" / "host/porta:/path" (server)
  QString Usuario = QStringLiteral("SYSDBA");
  QString Senha;
  QString Charset = QStringLiteral("UTF8");
};

// True when the path names a database on a server ("host:/path"): anything before the
// first ':' longer than one character (a one-letter prefix would be a drive).
bool EhCaminhoServidor(const QString& banco);

// Per-user lock folder of the embedded engine; must run before the first Firebird call.
void PrepararAmbiente();

enum class TipoTransacao {
  Sessao,  // read committed, waits for locks at most a few seconds
  Auxiliar, // read committed, never waits: a conflict fails at once
  Leitura   // read-only snapshot: every query sees the database as it was at the start
};

class TConexao;

class TTransacao {
public:
  TTransacao(TConexao& conexao, TipoTransacao tipo) : FConexao(conexao), FTipo(tipo) {}
  ~TTransacao();
  TTransacao(const TTransacao&) = delete;
  TTransacao& operator=(const TTransacao&) = delete;

  bool Ativa() const { return FTransacao != nullptr; }
  void Iniciar();
  void Confirmar();
  void Desfazer();
  Firebird::ITransaction* Handle() const { return FTransacao; }

private:
  TConexao& FConexao;
  TipoTransacao FTipo;
  Firebird::ITransaction* FTransacao = nullptr;
};

class TConexao {
public:
  TConexao() = default;
  ~TConexao();
  TConexao(const TConexao&) = delete;
  TConexao& operator=(const TConexao&) = delete;

  // Creates a new database file (page size 8192, UTF8, dialect 3) and stays attached to it.
  void Criar(const TParametrosConexao& parametros);
  void Abrir(const TParametrosConexao& parametros);
  void Fechar();
  bool Aberta() const { return FAnexo != nullptr; }

  // While a job runs on a worker thread the connection is that thread's: with an owner set,
  // every statement and every start or commit of a transaction from another thread raises
  // EBancoDados. No owner (the default): any thread.
  void DefinirDono(std::thread::id dono) { FDono.store(dono); }
  void LiberarDono() { FDono.store(std::thread::id()); }
  void VerificarDono() const;

  // Runs any statement but a SELECT; answers the rows affected.
  qint64 Executar(TTransacao& transacao, const QString& sql);
  // Runs a SELECT and fetches every row.
  std::unique_ptr<TConjuntoDados> Consultar(TTransacao& transacao, const QString& sql);
  // Runs DDL or any statement with a transaction of its own, committed at once.
  void ExecutarIsolado(const QString& sql);

  Firebird::IAttachment* Handle() const { return FAnexo; }

private:
  Firebird::IAttachment* FAnexo = nullptr;
  std::atomic<std::thread::id> FDono{};
};

class TColunasResultado;

// A statement prepared once and run many times, on the transaction it was prepared on or on any
// other of the same connection. Each parameter travels as text (or NULL) and the engine converts
// it to the column's type as it converts a literal, so values never become SQL text. Floating
// columns take the number converted here (correctly rounded), not the engine's reading.
// A failed execution undoes only what that execution did: the statement and the transaction
// stay usable.
class TComandoPreparado {
public:
  TComandoPreparado(TConexao& conexao, TTransacao& transacao, const QString& sql);
  ~TComandoPreparado();
  TComandoPreparado(const TComandoPreparado&) = delete;
  TComandoPreparado& operator=(const TComandoPreparado&) = delete;

  int QuantidadeParametros() const { return FQuantidade; }
  const QString& Sql() const { return FSql; }
  // One value per parameter; a null QString is NULL. Answers the rows affected (a query: the
  // rows it answered).
  qint64 Executar(const QStringList& valores);
  qint64 Executar(TTransacao& transacao, const QStringList& valores);
  // Every row of a query (or the output values of a statement that has them).
  std::unique_ptr<TConjuntoDados> Consultar(const QStringList& valores);
  std::unique_ptr<TConjuntoDados> Consultar(TTransacao& transacao, const QStringList& valores);

private:
  void Preencher(const QStringList& valores);

  TConexao& FConexao;
  TTransacao& FTransacao;
  QString FSql;
  Firebird::IStatement* FComando = nullptr;
  Firebird::IMessageMetadata* FMetadados = nullptr;
  Firebird::IMessageMetadata* FSaida = nullptr; // none when the statement answers no columns
  std::shared_ptr<const TColunasResultado> FColunas;
  bool FCursor = false; // a SELECT: run with a cursor
  int FQuantidade = 0;
  std::vector<unsigned> FDeslocamentos, FNulos;
  std::vector<bool> FFlutuante; // a floating column: the text is converted here, exactly
  std::vector<unsigned char> FBuffer, FBufferSaida;
};

} // namespace FB
