#pragma once
// The filing envelope: wrappers of the seal library (libptxselo.so, loaded at run time) and the
// record of one business information pair. The operations that drive them, Envelopar and
// AbrirEnvelope, belong to TUtilitarios and live in unEnvelopadorPTX.cpp.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QLibrary;

// One business information pair of an envelope's seal ("nra", "tparquivo", ...).
struct TBussinessInfo {
  QString Campo;
  QString Valor;
};
using TListaBussinessInfo = std::vector<TBussinessInfo>;

// Path of the seal library: the setting SELO_BIBLIOTECA (relative to the programme folder), or
// "libptxselo.so" in the executable's folder.
QString CaminhoBibliotecaSelo();

class TArquivosPTX;
class TSeloPTX;

// The envelope builder: loads the library for its lifetime and owns one library handle.
// Each wrapped call leaves Erro empty on success or the fixed code of that call:
// "1147" no library, a missing function, a failed start or a 0 handle; "1108" update or
// insertion; "1117" validation; "1146" seal and file-list calls.
class TEnvelopadorPTX {
public:
  TEnvelopadorPTX();
  ~TEnvelopadorPTX();
  TEnvelopadorPTX(const TEnvelopadorPTX&) = delete;
  TEnvelopadorPTX& operator=(const TEnvelopadorPTX&) = delete;

  QString Erro;
  QString CaminhoEnvelope;
  QString NomeSaida;
  int PrimeiraOpcaoAtualizacao = 0;
  int SegundaOpcaoAtualizacao = 0;
  int TerceiraOpcaoAtualizacao = 0;
  QString PastaTrabalho;
  long Handle = 0;
  int OpcaoInicio = 1;

  bool BibliotecaCarregada() const;
  TArquivosPTX& Arquivos(); // created on first access
  TSeloPTX& Selo();         // created on first access

  void IniciaEnvelopador();
  void CriaEnvelopadorHandle();
  void AtualizaMudancasEmEnvelope(const QString& envelope);
  void ValidaEnvelope(const QString& envelope);

private:
  friend class TArquivosPTX;
  friend class TSeloPTX;
  template <class F> F Funcao(const char* nome) const;
  // Runs a resolved call: 0 clears the code, another result sets the call's code; a function
  // the library lacks sets "1147".
  template <class F, class... A> void Chamar(QString& erro, const char* nome, const char* codigo, A... args);
  std::unique_ptr<QLibrary> FBiblioteca;
  std::unique_ptr<TArquivosPTX> FArquivos;
  std::unique_ptr<TSeloPTX> FSelo;
};

class TSeloPTX {
public:
  explicit TSeloPTX(TEnvelopadorPTX& envelopador) : Envelopador(envelopador) {}
  QString Erro;
  QString CaminhoEnvelope;
  QString NivelRequerido;
  TEnvelopadorPTX& Envelopador;

  void EscreveSeloDeEnvio(const QString& chave, int indice, const QString& valor);
  QString LeSeloDeEnvio(const QString& chave, int indice);
  void CarregaDadosSelo(const QString& envelope);
};

class TArquivosPTX {
public:
  explicit TArquivosPTX(TEnvelopadorPTX& envelopador) : Envelopador(envelopador) {}
  QString Erro;
  QString NomeArquivo;
  QString Pasta;
  TEnvelopadorPTX& Envelopador;

  void InsereArquivo(const QString& arquivo, int modo, const QString& texto);
  void CarregaListaDeArquivos(const QString& envelope);
};

// The checks of AbrirEnvelope without the extraction: a valid sealed file whose file list and
// seal load and, when Identificador is given, whose "nra" field equals it. "0488" in
// ErroConversao on failure; "0151" when the path is no file that can be read.
bool ConferirEnvelope(const QString& Envelope, const QString& Identificador);

// What the seal library said about its last failure on this thread (the system's reason when it
// could not write: "No space left on device"), or a description of the call that failed.
QString FalhaEnvelope();

// What an envelope holds, read from its manifest for display (after the library validated it).
struct TConteudoEnvelope {
  struct TCampoSelo {
    QString Chave;
    int Indice;
    QString Valor;
  };
  struct TArquivoEnvelope {
    QString Nome;
    QString Hash;
    qint64 Tamanho;
  };
  std::vector<TCampoSelo> Campos;     // in the order written
  std::vector<TArquivoEnvelope> Arquivos;
};
// Reads the manifest of an envelope; false when the file or its manifest cannot be read.
bool LerConteudoEnvelope(const QString& envelope, TConteudoEnvelope& conteudo);
