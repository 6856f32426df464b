#pragma once
// The consignment institutions (SFGTBT24_INSTITUICAO_CNSGTRA, the lenders of payroll loans):
// a list fetched by one HTTP GET from the address in "confServer.txt", kept as a file in the
// programme folder and merged into the table (institutions are added or renamed, never
// deleted), all in one transaction.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

struct TInstituicao {
  QString Codigo; // characters 1 to 5, trimmed, left-padded with "0"
  QString Nome;   // characters 6 to 75, trimmed
  bool operator==(const TInstituicao&) const = default;
};

// The list's lines (UTF-8, or Windows-1252 when not valid UTF-8); a line with a blank code is
// passed over.
QList<TInstituicao> LerListaInstituicoes(const QByteArray& bytes);

// "confServer.txt" in the programme folder: the first line is the server's address, the last
// line from the second on the list's path. Url() is their concatenation; NomeLocal() the
// path's last component, the name of the list file in the programme folder (empty for "", "."
// or "..": no file may be written).
struct TServidorInstituicoes {
  QString Endereco;
  QString Caminho;
  QUrl Url() const { return QUrl(Endereco + Caminho); }
  QString NomeLocal() const;
};
bool LerConfiguracaoServidor(TServidorInstituicoes& servidor);
// The last component of a path or address ("" when none may be used).
QString UltimoComponente(const QString& caminho);

// Whether the operating system reports a connection to the internet (Qt's network
// information; Desconhecida when it cannot tell). Tests replace the question.
enum class TConexaoInternet { Sim, Nao, Desconhecida };
TConexaoInternet ConexaoInternet();
void DefinirConsultaConexao(std::function<TConexaoInternet()> consulta);
// Whether an update from that address cannot run: the system reports no connection (an
// unknown state tries), and the address is not on this machine.
bool SemConexaoPara(const QUrl& endereco);

// Refills the worker frame's list of institutions after an update (installed by that frame;
// none: nothing to refill). Raising or answering false gives "0504".
extern std::function<bool()> RecarregarListaInstituicoes;

// Limits of the download: a read time-out (no byte for that long) and the largest body.
namespace LimitesInstituicoes {
constexpr int TempoLeituraMs = 1000;
constexpr qint64 Corpo = 1024 * 1024;
} // namespace LimitesInstituicoes

class TAtualizacaoInstituicoes : public QObject {
  Q_OBJECT
public:
  explicit TAtualizacaoInstituicoes(QObject* pai = nullptr);
  ~TAtualizacaoInstituicoes() override;

  // Where the list comes from and the file that keeps it (full path). Configurar reads them from
  // "confServer.txt"; vorn-cli may give an address of its own.
  QUrl Endereco;
  QString ArquivoLocal;
  bool Configurar();

  // Starts the GET; the rest follows from the event loop: the file is written only after a
  // complete 200 answer, then the table is merged and the list refilled. Concluido at the end.
  void Iniciar();
  // Iniciar and wait for the end in a local event loop; answers Sucesso.
  bool Executar();
  // Stops a download in progress (the update ends with "0507"; nothing written).
  void Interromper();

  bool EmAndamento() const { return FEmAndamento; }
  bool Sucesso = false;
  QString CodigoMensagem; // "0507", "0506", "0504"; empty on success
  QString Detalhe;        // the cause, for the error log and vorn-cli
  int Progresso = 0;      // 25, 50, 80, 95, 100
  QString Status;
  int Incluidas = 0, Renomeadas = 0, Inalteradas = 0;

  // Merges a list into the table in one transaction; false with "0506" (nothing written).
  bool Gravar(const QList<TInstituicao>& lista);

  // The update running in this process, if any (a job must not start meanwhile).
  static TAtualizacaoInstituicoes* Atual();

signals:
  void Avancou(int progresso, const QString& status);
  void Concluido(bool sucesso);

private:
  void Etapa(int progresso, const QString& status);
  void Recebendo();
  void Terminou();
  void Encerrar(bool sucesso, const QString& codigo = QString(), const QString& detalhe = QString());

  std::unique_ptr<QNetworkAccessManager> FRede;
  QNetworkReply* FResposta = nullptr;
  QTimer* FTempo = nullptr;
  QByteArray FCorpo;
  bool FEmAndamento = false;
  bool FExcedeu = false;
  bool FEsgotado = false;
};
