/*
 * Implements the file base class: opening a file for reading and loading its lines, saving lines
 * through a save file, and reporting findings. Abrir checks the path, opens a read-only QFile,
 * marks the object open in mode 'L' and calls CarregarLinhas. CarregarLinhas rewinds the file and
 * fills Linhas through the virtual LerLinhas; a failed load undoes the opening. SalvarLinhas
 * encodes Linhas whole, and RegistrarInconsistencia routes each finding either to the in-memory
 * callback or to the owned TInconsistencia object.
 */
#include "UnArquivo.h"
#include "unInconsistencia.h"
#include "unWin1252.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

TArquivo::TArquivo() : FInconsistencia(std::make_unique<TInconsistencia>()) {}

TArquivo::~TArquivo() {
  Linhas.clear();
  if (FArquivo) FArquivo->close();
}

bool TArquivo::ValidarCaminho(bool paraAbrir) const {
  if (NomeArquivo.isEmpty()) return false;
  if (!QFileInfo(NomeArquivo).absoluteDir().exists()) return false;
  if (paraAbrir && Aberto) return false;
  return true;
}

bool TArquivo::Abrir() {
  if (!ValidarCaminho(true)) return false;
  auto arquivo = std::make_unique<QFile>(NomeArquivo);
  if (!arquivo->open(QIODevice::ReadOnly)) return false;
  FArquivo = std::move(arquivo);
  Modo = QLatin1Char('L');
  Aberto = true;
  Linhas.clear();
  // Aberto and Modo must be set before this call, or CarregarLinhas raises. On failure the file is
  // closed and the state reset, so the object can be opened again.
  if (!CarregarLinhas()) {
    FArquivo->close();
    FArquivo.reset();
    Aberto = false;
    Modo = QChar();
    return false;
  }
  return true;
}

bool TArquivo::CarregarLinhas() {
  if (!Aberto || !FArquivo) throw ENegocio(QStringLiteral("Arquivo não aberto para Leitura."));
  if (Modo != QLatin1Char('L'))
    throw ENegocio(QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
  // Rewinding lets a second call reload from the start. The device's error state is checked as
  // well, because the default LerLinhas always answers true.
  FArquivo->seek(0);
  Linhas.clear();
  return LerLinhas(*FArquivo) && FArquivo->error() == QFileDevice::NoError;
}

bool TArquivo::LerLinhas(QIODevice& arquivo) {
  const QByteArray conteudo = arquivo.readAll();
  Linhas = Win1252::LerLinhas(conteudo);
  return true;
}

bool TArquivo::LerLinhasCom(QIODevice& arquivo, QStringList (*leitor)(QIODevice&, bool*)) {
  bool erro = false;
  Linhas = leitor(arquivo, &erro);
  return !erro;
}

void TArquivo::Fechar() {
  if (!Aberto || !FArquivo) return;
  FArquivo->close();
  // Should the device still report itself open after close, the object keeps its open state and
  // the file.
  if (FArquivo->isOpen()) return;
  FArquivo.reset();
  Aberto = false;
  Modo = QChar();
}

bool TArquivo::ExcluirArquivo() {
  if (NomeArquivo.isEmpty() || !QFile::exists(NomeArquivo)) return false;
  return QFile::remove(NomeArquivo);
}

namespace {
// The reason of a failed write as the system gave it ("No space left on device"), never the
// bare "Unknown error" a save file may be left with.
QString MotivoGravacao(const QFileDevice& arquivo, int erroSistema) {
  const QString texto = arquivo.errorString();
  // errorString is kept unless a system error was captured and the text is empty or the generic
  // one.
  if (erroSistema != 0 && (texto.isEmpty() || texto == QLatin1String("Unknown error")))
    return QString::fromLocal8Bit(std::strerror(erroSistema));
  return texto;
}
} // namespace

bool TArquivo::SalvarLinhas(const QString& caminho) {
  ErroGravacao.clear();
  QSaveFile arquivo(caminho);
  // Unbuffered: a write the disk refuses fails at once, with the system's reason.
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    ErroGravacao = MotivoGravacao(arquivo, errno);
    return false;
  }
  const QByteArray conteudo = Win1252::JuntarLinhas(Linhas);
  // errno is zeroed before each call so a failure reports the error of that call and not an older
  // one. It is copied at once, before errorString can change it.
  errno = 0;
  if (arquivo.write(conteudo) != conteudo.size()) {
    const int erro = errno;
    ErroGravacao = MotivoGravacao(arquivo, erro);
    // Cancelling makes the save file discard what was written, so an existing file at the path is
    // left as it was.
    arquivo.cancelWriting();
    return false;
  }
  errno = 0;
  if (!arquivo.commit()) {
    ErroGravacao = MotivoGravacao(arquivo, errno);
    return false;
  }
  return true;
}

bool TArquivo::LimparInconsistencias() {
  // The file type is set first so the delete is made under this object's type.
  FInconsistencia->NumeroArquivo = TipoArquivo;
  return FInconsistencia->Limpar();
}

int TArquivo::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                      const QString& nomeTrabalhador, const QString& dataAdmissao,
                                      const QString& categoria, const QString& pis, const QString& razaoSocial,
                                      const QString& inscricao, const QString& tipoInscricao,
                                      const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                                      const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  // With a callback set, the registry is not touched: the code is still padded into
  // CodigoMensagem, and 1 is answered as if the finding were stored.
  if (AchadosEmMemoria) {
    CodigoMensagem = QString::number(codigoMensagem).rightJustified(4, QLatin1Char('0'));
    AchadosEmMemoria(codigoMensagem, linha);
    return 1;
  }
  TInconsistencia& i = *FInconsistencia;
  i.LiberarAssociados();
  i.NumeroMensagem = codigoMensagem;
  i.NumeroArquivo = TipoArquivo;
  i.Registro = registro;
  i.LinhaErro = linha;
  i.ConteudoCampo = conteudo;
  i.TipoInscricaoResponsavel = tipoInscricaoResponsavel;
  i.InscricaoResponsavel = inscricaoResponsavel;
  i.RazaoSocialResponsavel = razaoSocialResponsavel;
  i.TipoInscricaoEmpresa = tipoInscricao;
  i.InscricaoEmpresa = inscricao;
  i.RazaoSocial = razaoSocial;
  i.PIS = pis;
  i.DataAdmissao = dataAdmissao;
  i.Categoria = categoria;
  i.NomeEmpregado = nomeTrabalhador;
  const int resultado = i.Registrar(Comando);
  // Padding never truncates: 7 gives "0007", while 12345 stays "12345". The code is set before the
  // checks so the raised ENegocio carries it; a message missing from the catalog replaces it with
  // "0396".
  CodigoMensagem = QString::number(codigoMensagem).rightJustified(4, QLatin1Char('0'));
  if (resultado == TInconsistencia::MensagemNaoCadastrada) {
    CodigoMensagem = QStringLiteral("0396");
    throw EInconsistenciaNaoCadastrada();
  }
  // A finding that could not be stored stops the run with its reason: a file must never pass
  // for clean, or be refused without a finding, because the registry failed.
  if (resultado == TInconsistencia::RegistroFalhou)
    throw ENegocio(QStringLiteral("A inconsistência %1 da linha %2 não pôde ser registrada: %3")
                       .arg(CodigoMensagem)
                       .arg(linha)
                       .arg(i.ErroRegistro));
  return resultado;
}
