#pragma once
// Backup and restore of the user's data: one INSERT-statement file per table plus "VERSAO.txt",
// carried in a password-protected ZIP archive. The same export, limited to one table and a row
// condition, puts the company guides of a filing into its envelope; the same loader, limited to
// that table, loads them back.
#include <QSet>
#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>

namespace FB {
class TComandoPreparado;
}

class TBackup {
public:
  // Every data table, in the order of the list (restore deletes from the last to the first).
  TBackup();
  // One table and the text of a WHERE clause (empty: every row).
  TBackup(const QString& tabela, const QString& condicao);

  static const QStringList& TabelasBackup();
  // "VERSAO.txt"
  static const QString ArquivoVersao;
  // The archive's password: the environment variable VORN_BACKUP_SENHA, or the built-in default.
  // Never logged or shown.
  static QString SenhaBackup();
  // "VORN_db_" + the server's date and time as yyyymmddhhnn + ".zip".
  static QString NomeProposto();

  QStringList ListaTabelas;
  QString Condicao;
  QString Versao;            // first line of "VERSAO.txt" read by VerificarVersao
  bool MesmaVersao = false;
  bool ValidarAgora = false;
  bool ArquivoFaltando = false;
  bool EstruturaAlterada = false;
  bool InconsistenciasGravadas = false;
  QStringList TabelasFaltando; // listed tables without a file in the folder (Restaurar, TabelasAusentes)
  QString Erro;                // reason of the last failure, for the error log and vorn-cli
  QList<QPair<QString, int>> RegistrosExportados; // table and rows written, by the last Exportar

  // Writes "VERSAO.txt" and one file per listed table into the folder, each table in key order,
  // all on one read-only snapshot. Any failure answers false (a partial export is no backup).
  bool Exportar(const QString& pasta);
  // Replaces the listed tables with the files of the folder in one transaction (all or nothing).
  bool Restaurar(const QString& pasta);
  // mode 0: reads "VERSAO.txt" into Versao and sets MesmaVersao.
  bool VerificarVersao(const QString& pasta, int modo = 0);
  // Deletes the table files and "VERSAO.txt" of the folder; answers whether the last deletion succeeded.
  bool ApagarArquivosBackup(const QString& pasta);
  // "DELETE FROM" each listed table, from the last to the first (session transaction).
  void LimparTabelas();
  bool GravarVersao(const QString& pasta);
  // Listed tables without a file in the folder.
  QStringList TabelasAusentes(const QString& pasta) const;
  // Loads one table file into the single listed table (rows added; joins the session
  // transaction, or runs one of its own). False with Erro for any line that is not an INSERT of
  // that table.
  bool Importar(const QString& arquivo);

  // The archive: the "*.txt" files of the folder, deflate 9, traditional PKWARE encryption.
  // Written whole or not at all: built in the folder (".backup.zip"), then moved to its place.
  bool Compactar(const QString& pasta, const QString& arquivoZip);
  // Extracts an archive into the folder, each entry streamed to its file. Refused (nothing
  // left extracted, the reason in Erro) when any entry is not one of the table files or
  // "VERSAO.txt", on a wrong password or a damaged archive, when the entries together inflate
  // past MaximoTamanhoExtraido, or when an entry above LimiteRazaoCompressao inflates more than
  // MaximoRazaoCompressao times its compressed size. No honest backup comes near either bound.
  bool Extrair(const QString& arquivoZip, const QString& pasta);
  static constexpr quint64 MaximoTamanhoExtraido = 512ull * 1024 * 1024;
  static constexpr quint64 MaximoRazaoCompressao = 100;
  static constexpr quint64 LimiteRazaoCompressao = 1024ull * 1024;

  // The registration check run by a restore with ValidarAgora; answers whether findings were
  // recorded. Without an installed one (tests install their own) the full registration check of
  // every link runs.
  using TValidacaoCadastro = std::function<bool()>;
  static void DefinirValidacaoCadastro(TValidacaoCadastro validacao);

private:
  void CarregarArquivo(const QString& arquivo, const QString& tabela, bool verificarEstrutura);
  void AvancarGeradores();
};

// After a restore: the open movement's payment date (and the tree, when the main window is
// there), the edital date and the shared calendar are read again.
void RecarregarAposRestauracao();

// One statement of a table file: INSERT INTO <table> (<columns>) VALUES (<NULL | number | 'text'
// | DATE 'yyyy-mm-dd'>); A null QString in Valores is NULL; a date is its 'yyyy-mm-dd' text.
struct TInsertTabela {
  QString Tabela;
  QStringList Colunas;
  QStringList Valores;
};
bool AnalisarInsert(const QString& linha, TInsertTabela& insert, QString* motivo = nullptr);
// Text of a table file: UTF-8, or Windows-1252 when the bytes are not valid UTF-8.
QString DecodificarArquivoTabela(const QByteArray& bytes);

// The rows of one table arriving as INSERT statements (a backup's table file, a data file of the
// index package): each statement is parsed, never run as text, and must insert into this table
// with known columns; its values are bound to one insert prepared per column list on the
// session transaction, which must be active.
class TInsercaoTabela {
public:
  // Reads the table's columns; ENegocio for a name that is not a plain identifier.
  explicit TInsercaoTabela(const QString& tabela);
  ~TInsercaoTabela();
  TInsercaoTabela(const TInsercaoTabela&) = delete;
  TInsercaoTabela& operator=(const TInsercaoTabela&) = delete;

  const QStringList& Colunas() const { return FColunas; }
  // The statement's row; ENegocio with the reason when it is not an INSERT of this table with
  // known columns and literal values. Touches nothing.
  TInsertTabela Analisar(const QString& comando) const;
  // Inserts the row; ENegocio with the database's message when it refuses it.
  void Inserir(const TInsertTabela& insert);
  qint64 Linhas() const { return FLinhas; }

private:
  QString FTabela;
  QStringList FColunas;
  QSet<QString> FConjunto;
  std::map<QString, std::unique_ptr<FB::TComandoPreparado>> FComandos;
  qint64 FLinhas = 0;
};
