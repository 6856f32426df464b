/*
 * Downloads the list of consigning institutions from the server named in confServer.txt, keeps it
 * as a file beside the program and merges it into SFGTBT24. Iniciar starts one GET, and Recebendo
 * collects the body within a size bound while a single-shot timer aborts a transfer that goes
 * silent. Terminou checks the answer, replaces the local file, parses fixed-width lines, runs
 * Gravar and then the optional RecarregarListaInstituicoes hook. Each path after Iniciar ends in
 * Encerrar, which emits Concluido; Executar wraps the run in a local event loop. A static pointer
 * names the update in progress, and a replaceable query decides reachability.
 */
#include "unInstituicoes.h"
#include "unBackup.h"
#include "unExcecoes.h"
#include "unFBUtils.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

// Optional hook run after a successful merge; false or an exception turns the update into code
// 0504.
std::function<bool()> RecarregarListaInstituicoes;

namespace {

// The query set by DefinirConsultaConexao; while it is empty, the network-information backend is
// asked.
std::function<TConexaoInternet()>& Consulta() {
  static std::function<TConexaoInternet()> c;
  return c;
}

// The update between Iniciar and Encerrar, or null; it is also cleared when that object is
// destroyed.
TAtualizacaoInstituicoes*& AtualizacaoAtual() {
  static TAtualizacaoInstituicoes* atual = nullptr;
  return atual;
}

} // namespace

// ---------------------------------------------------------------- the list

QList<TInstituicao> LerListaInstituicoes(const QByteArray& bytes) {
  QList<TInstituicao> lista;
  // Fixed width: the first 5 characters are the code, trimmed and zero-padded, and the next 70 are
  // the name, trimmed. "123  NOME" gives code "00123" and name "NOME". Lines with a blank code are
  // skipped, and duplicates are kept in order.
  const QString texto = DecodificarArquivoTabela(bytes);
  const QStringList linhas = texto.split(QLatin1Char('\n'));
  for (QString linha : linhas) {
    if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
    TInstituicao i;
    i.Codigo = linha.left(5).trimmed();
    if (i.Codigo.isEmpty()) continue;
    i.Codigo = i.Codigo.rightJustified(5, QLatin1Char('0'));
    i.Nome = linha.mid(5, 70).trimmed();
    lista << i;
  }
  return lista;
}

// ---------------------------------------------------------------- the server

QString UltimoComponente(const QString& caminho) {
  // The part after the last '/' or '\\'; with neither, lastIndexOf gives -1 and mid(0) keeps the
  // whole text. "a/b\\lista.txt" gives "lista.txt", while "." and ".." give an empty name.
  const qsizetype barra = qMax(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
  const QString nome = caminho.mid(barra + 1).trimmed();
  if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String("..")) return QString();
  return nome;
}

QString TServidorInstituicoes::NomeLocal() const { return UltimoComponente(Caminho); }

bool LerConfiguracaoServidor(TServidorInstituicoes& servidor) {
  // Reset first, so a failed read never leaves an old address.
  servidor = {};
  QFile f(CaminhoPrograma(QStringLiteral("confServer.txt")));
  if (!f.open(QIODevice::ReadOnly)) return false;
  // At most 64 KiB are read. Lines are trimmed and trailing blank lines dropped; the first line is
  // the address and the last the path, so any lines between them are ignored.
  QStringList linhas = QString::fromUtf8(f.read(64 * 1024)).split(QLatin1Char('\n'));
  for (QString& l : linhas) l = l.trimmed();
  while (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  if (linhas.size() < 2) return false;
  servidor.Endereco = linhas.first();
  servidor.Caminho = linhas.last();
  // False also when the first remaining line is blank.
  return !servidor.Endereco.isEmpty();
}

// ---------------------------------------------------------------- the connection

TConexaoInternet ConexaoInternet() {
  // A set query wins, so tests can fix the answer without any backend.
  if (Consulta()) return Consulta()();
  // The reachability backend is loaded on first use; if none loads, the answer is Desconhecida.
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return TConexaoInternet::Desconhecida;
  switch (QNetworkInformation::instance()->reachability()) {
  case QNetworkInformation::Reachability::Online: return TConexaoInternet::Sim;
  case QNetworkInformation::Reachability::Unknown: return TConexaoInternet::Desconhecida;
  // Every other state, such as Disconnected, Local or Site, counts as Nao.
  default: return TConexaoInternet::Nao;
  }
}

void DefinirConsultaConexao(std::function<TConexaoInternet()> consulta) { Consulta() = std::move(consulta); }

// "localhost" and loopback addresses never count as unreachable; for other hosts only a definite
// Nao does, so Desconhecida lets the request go.
bool SemConexaoPara(const QUrl& endereco) {
  const QString host = endereco.host();
  if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
    return false;
  return ConexaoInternet() == TConexaoInternet::Nao;
}

// ---------------------------------------------------------------- the update

TAtualizacaoInstituicoes::TAtualizacaoInstituicoes(QObject* pai) : QObject(pai) {}

TAtualizacaoInstituicoes::~TAtualizacaoInstituicoes() {
  // The running reply is disconnected before the abort, so its finished signal never reaches
  // Terminou on an object being destroyed.
  if (FResposta) {
    FResposta->disconnect(this);
    FResposta->abort();
    FResposta->deleteLater();
    FResposta = nullptr;
  }
  if (AtualizacaoAtual() == this) AtualizacaoAtual() = nullptr;
}

TAtualizacaoInstituicoes* TAtualizacaoInstituicoes::Atual() { return AtualizacaoAtual(); }

bool TAtualizacaoInstituicoes::Configurar() {
  TServidorInstituicoes servidor;
  if (!LerConfiguracaoServidor(servidor)) return false;
  Endereco = servidor.Url();
  ArquivoLocal = servidor.NomeLocal().isEmpty() ? QString() : CaminhoPrograma(servidor.NomeLocal());
  return true;
}

void TAtualizacaoInstituicoes::Etapa(int progresso, const QString& status) {
  Progresso = progresso;
  Status = status;
  emit Avancou(progresso, status);
}

void TAtualizacaoInstituicoes::Iniciar() {
  Sucesso = false;
  CodigoMensagem.clear();
  Detalhe.clear();
  // Every answer and counter is reset, so the same object can run again.
  Incluidas = Renomeadas = Inalteradas = 0;
  FCorpo.clear();
  FExcedeu = FEsgotado = false;
  FEmAndamento = true;
  AtualizacaoAtual() = this;
  Etapa(25, QStringLiteral("Obtendo Arquivo do Servidor da VELSA."));
  // The failure goes out from a zero timer, so Concluido comes after Iniciar returned, as it does
  // for a download; Executar then sees FEmAndamento still true and enters its loop, which that
  // signal quits.
  if (ArquivoLocal.isEmpty() || !Endereco.isValid() || Endereco.scheme().isEmpty()) {
    // No place to keep the list, or no address: nothing is asked of any server.
    QTimer::singleShot(0, this, [this] {
      Encerrar(false, QStringLiteral("0507"),
               ArquivoLocal.isEmpty() ? QStringLiteral("nome do arquivo local inválido") : QStringLiteral("endereço inválido"));
    });
    return;
  }
  // Created on the first run and kept for later ones.
  if (!FRede) FRede = std::make_unique<QNetworkAccessManager>();
  QNetworkRequest pedido(Endereco);
  pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/html"));
  pedido.setRawHeader("Accept", "text/html, */*");
  pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Mozilla/3.0 (compatible; Indy Library)"));
  // Only a 200 answer of that address counts.
  pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  FResposta = FRede->get(pedido);
  // One timer for the object's life, restarted on headers and on every chunk, so it bounds silence
  // rather than total time.
  if (!FTempo) {
    FTempo = new QTimer(this);
    FTempo->setSingleShot(true);
    connect(FTempo, &QTimer::timeout, this, [this] {
      // No byte for a whole read time-out.
      FEsgotado = true;
      if (FResposta) FResposta->abort();
    });
  }
  FTempo->start(LimitesInstituicoes::TempoLeituraMs);
  connect(FResposta, &QNetworkReply::readyRead, this, &TAtualizacaoInstituicoes::Recebendo);
  connect(FResposta, &QNetworkReply::metaDataChanged, this, [this] { FTempo->start(LimitesInstituicoes::TempoLeituraMs); });
  connect(FResposta, &QNetworkReply::finished, this, &TAtualizacaoInstituicoes::Terminou);
}

void TAtualizacaoInstituicoes::Recebendo() {
  if (!FResposta) return;
  FTempo->start(LimitesInstituicoes::TempoLeituraMs);
  const QByteArray parte = FResposta->readAll();
  // The bound is checked before appending; on overflow FExcedeu is set and the abort's finished
  // signal brings Terminou, which reports it.
  if (FCorpo.size() + parte.size() > LimitesInstituicoes::Corpo) {
    FExcedeu = true;
    FResposta->abort();
    return;
  }
  FCorpo += parte;
}

void TAtualizacaoInstituicoes::Interromper() {
  if (FResposta) FResposta->abort();
}

void TAtualizacaoInstituicoes::Terminou() {
  // The member is cleared first, so Recebendo, Interromper and the destructor leave the reply
  // alone; deleteLater keeps r usable until control returns to the event loop.
  FTempo->stop();
  QNetworkReply* r = FResposta;
  FResposta = nullptr;
  r->deleteLater();
  if (!FExcedeu) {
    // Bytes still buffered at the end are added under the same bound.
    const QByteArray resto = r->readAll();
    if (FCorpo.size() + resto.size() > LimitesInstituicoes::Corpo) FExcedeu = true;
    else FCorpo += resto;
  }
  const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Oversize and time-out are tested before the network error that their own abort causes, so the
  // precise reason is reported.
  if (FExcedeu) return Encerrar(false, QStringLiteral("0507"), QStringLiteral("lista maior que 1 MiB"));
  if (FEsgotado) return Encerrar(false, QStringLiteral("0507"), QStringLiteral("o servidor parou de responder"));
  // Status 0, no HTTP answer, reports the network error text; because redirects are not followed,
  // a redirect fails here as a status other than 200.
  if (r->error() != QNetworkReply::NoError || status != 200)
    return Encerrar(false, QStringLiteral("0507"),
                    status ? QStringLiteral("HTTP %1").arg(status) : r->errorString());
  // The list file is replaced only by a complete answer.
  QSaveFile arquivo(ArquivoLocal);
  // QSaveFile writes to a temporary file that commit renames into place, so a failed write leaves
  // the previous list file.
  if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(FCorpo) != FCorpo.size() || !arquivo.commit())
    return Encerrar(false, QStringLiteral("0507"), QStringLiteral("não foi possível gravar ") + ArquivoLocal);

  Etapa(50, QStringLiteral("Processando Arquivo Baixado..."));
  const QList<TInstituicao> lista = LerListaInstituicoes(FCorpo);
  Etapa(80, QStringLiteral("Atualizando informações de Instituição Consignatária."));
  // On failure Gravar has already filled CodigoMensagem and Detalhe.
  if (!Gravar(lista)) return Encerrar(false, CodigoMensagem, Detalhe);
  Etapa(95, QStringLiteral("Concluindo Atualização."));
  bool recarregou = true;
  if (RecarregarListaInstituicoes) {
    try {
      recarregou = RecarregarListaInstituicoes();
    } catch (const std::exception& e) {
      recarregou = false;
      Detalhe = QString::fromUtf8(e.what());
    }
  }
  // A hook answering false keeps whatever Detalhe holds; an exception puts its text there.
  if (!recarregou) return Encerrar(false, QStringLiteral("0504"), Detalhe);
  Etapa(100, QStringLiteral("Processo Finalizado com Sucesso."));
  Encerrar(true);
}

bool TAtualizacaoInstituicoes::Gravar(const QList<TInstituicao>& lista) {
  Incluidas = Renomeadas = Inalteradas = 0;
  // Decides whether a failure is raised to the caller's transaction or answered with 0506.
  const bool daChamadora = Sessao->EmTransacao();
  try {
    TEscopoTransacao escopo(*Sessao);
    // What the table holds, read once; each line is then an insert, a rename or nothing.
    QHash<QString, QString> atuais;
    auto ds = Sessao->ExecutarConsulta(
        QStringLiteral("SELECT CO_INSTITUICAO_CNSGTRA, DE_INSTITUICAO_CNSGTRA FROM SFGTBT24_INSTITUICAO_CNSGTRA"));
    // Codes are trimmed as read, names kept as stored, so a stored name that differs only in
    // spacing counts as a rename.
    for (int i = 0; i < ds->RecordCount(); ++i) atuais.insert(ds->Valor(i, 0).texto.trimmed(), ds->Valor(i, 1).texto);
    FB::TComandoPreparado incluir(Sessao->Conexao(), Sessao->TransacaoSessao(),
                                  QStringLiteral("INSERT INTO SFGTBT24_INSTITUICAO_CNSGTRA (CO_INSTITUICAO_CNSGTRA,DE_INSTITUICAO_CNSGTRA) "
                                                 " VALUES (?, ?)"));
    FB::TComandoPreparado renomear(Sessao->Conexao(), Sessao->TransacaoSessao(),
                                   QStringLiteral("UPDATE SFGTBT24_INSTITUICAO_CNSGTRA   SET DE_INSTITUICAO_CNSGTRA   = ? "
                                                  "WHERE CO_INSTITUICAO_CNSGTRA = ?"));
    for (const TInstituicao& i : lista) {
      // An empty name is stored as NULL, as the literal operations write it.
      const QString nome = i.Nome.isEmpty() ? QString() : i.Nome;
      const auto atual = atuais.constFind(i.Codigo);
      if (atual == atuais.cend()) {
        incluir.Executar({i.Codigo, nome});
        ++Incluidas;
      } else if (atual.value() != i.Nome) {
        renomear.Executar({nome, i.Codigo});
        ++Renomeadas;
      } else {
        ++Inalteradas;
      }
      // The line's name is recorded, so a code repeated in the list is compared with its earlier
      // line: the same name counts as unchanged, a different one as another rename.
      atuais.insert(i.Codigo, i.Nome);
    }
    escopo.Confirmar();
    return true;
  } catch (const std::exception& e) {
    if (daChamadora) throw;
    CodigoMensagem = QStringLiteral("0506");
    Detalhe = QString::fromUtf8(e.what());
    // The counters are zeroed because nothing was confirmed.
    Incluidas = Renomeadas = Inalteradas = 0;
    return false;
  }
}

void TAtualizacaoInstituicoes::Encerrar(bool sucesso, const QString& codigo, const QString& detalhe) {
  Sucesso = sucesso;
  CodigoMensagem = codigo;
  // Only a non-empty detail replaces Detalhe, so a detail left by Gravar or the hook survives an
  // empty one.
  if (!detalhe.isEmpty()) Detalhe = detalhe;
  FEmAndamento = false;
  // The pointer and FEmAndamento are cleared before the signal, so a slot may start a new update.
  if (AtualizacaoAtual() == this) AtualizacaoAtual() = nullptr;
  emit Concluido(sucesso);
}

bool TAtualizacaoInstituicoes::Executar() {
  QEventLoop laco;
  connect(this, &TAtualizacaoInstituicoes::Concluido, &laco, &QEventLoop::quit);
  Iniciar();
  // The loop is entered only while the run is still open, and Concluido, connected before Iniciar,
  // quits it.
  if (FEmAndamento) laco.exec();
  return Sucesso;
}
