#pragma once
// Base of the file classes: a text file of fixed-width lines, one record per line, the record
// type in its first two characters. The object owns the file name, the lines (read whole, or
// built whole by a writer and saved at once), and the inconsistency object through which a
// file class reports every bad record to the registry instead of stopping.
//
// Files are Windows-1252 on disk, one byte per character (unWin1252.h): a line of 500
// characters is 500 bytes before its line end. Reading splits at LF and drops a CR before it;
// writing ends every line with CR LF.
//
// A plain TArquivoCalculo (no file of its own) lets the movement record the calculation's
// findings under file type 3.
#include "unExcecoes.h"
#include "unNegocio.h"
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFile;
class QIODevice;
class TComando;
class TInconsistencia;

// Raised, without a text, when a finding's message number is not in the message catalog
// (code "0396"): the run that registered it must stop.
class EInconsistenciaNaoCadastrada : public ENegocio {
public:
  EInconsistenciaNaoCadastrada() : ENegocio(QString()) {}
  QString Classe() const override { return QStringLiteral("EInconsistenciaNaoCadastrada"); }
};

// Identification of one record of a file being read, copied from the line character for
// character (no trimming).
struct TRegRegistro {
  QString CodRegistro;    // record type, characters 1-2
  QString TpInscricao;    // inscription type (of the responsible party in the header record)
  QString NuInscricao;    // registration number, same owner
  QString NoRazaoSocial;  // company name (the responsible party's in the header record)
  QString NuPIS;          // worker's PIS
  QString CoCategoria;    // worker category
  QString DtAdmissao;     // admission date, "ddmmyyyy"
  QString NoTrabalhador;  // worker's name
  QString DtNascimento;   // birth date, "ddmmyyyy"
  QString CoMovimentacao; // movement code
};
// One element per line of the file, index = line index.
using TArrRegRegistro = std::vector<TRegRegistro>;

// File numbers of the registry (NU_ARQUIVO) used as TipoArquivo.
enum TTipoArquivo : int {
  ArquivoFolha = 1,
  ArquivoCargaSaldo = 2,
  ArquivoRescisorio = 3, // also the calculation findings of the movement
  ArquivoChaveIdentificacao = 4,
  ArquivoRetornoGuia = 5,
};

class TArquivo : public TNegocio {
public:
  TArquivo();
  ~TArquivo() override;

  bool Aberto = false;   // open for reading
  QString NomeArquivo;   // full path
  QChar Modo;            // 'L' while open for reading
  qint32 Contador = 0;   // for the descendants' use
  int TipoArquivo = 0;   // NU_ARQUIVO of this object's findings
  // When set, findings are stored through it, inside the transaction of the running job.
  TComando* Comando = nullptr;
  QStringList Linhas;    // the lines of the file, in file order
  // When set, findings go here (message number, line) instead of the registry: the fuzz
  // targets' entry points check bytes without a registry.
  std::function<void(int codigo, int linha)> AchadosEmMemoria;

  TInconsistencia& Inconsistencia() { return *FInconsistencia; }

  // False when NomeArquivo is empty, when its folder does not exist, or, with paraAbrir, when
  // the file is already open. Raises nothing.
  bool ValidarCaminho(bool paraAbrir) const;
  // Opens NomeArquivo for reading and loads Linhas (cleared first). False, with the object
  // closed and Linhas untouched, when the path does not pass ValidarCaminho or the file cannot
  // be opened or read.
  bool Abrir();
  // Loads the open file into Linhas through LerLinhas; false on a read error. Raises ENegocio
  // when the file is not open, or not open for reading.
  bool CarregarLinhas();
  // Closes the file when open; Linhas keeps the last content.
  void Fechar();
  // Deletes the file at NomeArquivo; false when there is none or it cannot be deleted.
  bool ExcluirArquivo();
  // Writes Linhas whole to the path (Windows-1252, CR LF after every line) through a
  // QSaveFile: an existing file stays intact until the new one is complete. The reason of a
  // failure goes to ErroGravacao.
  bool SalvarLinhas(const QString& caminho);
  QString ErroGravacao;

  // Deletes every finding of TipoArquivo; false when the delete failed.
  virtual bool LimparInconsistencias();
  // Stores one finding under TipoArquivo, through Comando when set, and leaves the code with
  // four digits in CodigoMensagem ("0007" for 7). Answers what the registry answered (1
  // stored). A message number missing from the catalog leaves "0396" and raises
  // EInconsistenciaNaoCadastrada; a store that failed raises ENegocio with the reason. linha: 1-based, 0 when the finding is not tied to a line.
  virtual int RegistrarInconsistencia(const QString& conteudo, const QString& registro, const QString& nomeTrabalhador,
                                      const QString& dataAdmissao, const QString& categoria, const QString& pis,
                                      const QString& razaoSocial, const QString& inscricao,
                                      const QString& tipoInscricao, const QString& razaoSocialResponsavel,
                                      const QString& inscricaoResponsavel, const QString& tipoInscricaoResponsavel,
                                      int codigoMensagem, int linha);
  // Reads and processes the file.
  virtual bool Importar() = 0;
  // Produces the file.
  virtual bool Gerar() = 0;

protected:
  // Reads the lines of the open file into Linhas; false on a read error. The default reads the
  // whole file; a reader of its own bounds what it keeps.
  virtual bool LerLinhas(QIODevice& arquivo);
  // Linhas from a bounded reader of the descendant's (it answers the lines and sets its error flag).
  bool LerLinhasCom(QIODevice& arquivo, QStringList (*leitor)(QIODevice&, bool*));

private:
  std::unique_ptr<QFile> FArquivo;
  std::unique_ptr<TInconsistencia> FInconsistencia;
};

// The file object of the movement's calculation findings: no file, type 3.
class TArquivoCalculo : public TArquivo {
public:
  TArquivoCalculo() { TipoArquivo = ArquivoRescisorio; }
  void Inicializar() override {}
  void LiberarAssociados() override {}
  bool Importar() override { return false; }
  bool Gerar() override { return false; }
};
