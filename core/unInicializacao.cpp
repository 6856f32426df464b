/*
 * Reads the configuration lines into settings, opens the database session, and lays out the
 * programme, template and working folders. AbrirBanco creates the global session and takes its
 * connection settings from QELM.ini through CarregarLinhas and AplicarLinhasConfiguracao. It then
 * connects, registers the exit handler, runs the steps of RegistrarPassoAbertura and empties the
 * working folder. Only after that does it hand the same lines to LerConfiguracao, which sets the
 * global settings and the SQL log flag. PrepararPastaPrograma copies a template into a folder that
 * has no QELM.ini, database first and QELM.ini last.
 */
#include "unInicializacao.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unSinais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <vector>

QString SiteVelsa = QStringLiteral("https://www.velsa.com.br/");

namespace {
// With no "=" the value is empty, so a key named on such a line only clears the settings that
// accept an empty value.
QString ValorDaLinha(const QString& linha) {
  int p = linha.indexOf(QLatin1Char('='));
  return p < 0 ? QString() : linha.mid(p + 1);
}
bool Igual(const QString& valor, const char* esperado) {
  return valor.compare(QLatin1String(esperado), Qt::CaseInsensitive) == 0;
}
} // namespace

void AplicarLinhasConfiguracao(const QStringList& linhas, TConfiguracao& c) {
  for (const QString& linha : linhas) {
    const QString valor = ValorDaLinha(linha);
    // Example: "LOGSQL=s" turns logging on, but "LOGSQL=S " does not, because the value keeps its
    // trailing blank and is compared whole.
    if (linha.contains(QLatin1String("LOGSQL")) && Igual(valor, "S")) c.LogSQL = true;
    if (linha.contains(QLatin1String("GRAVA_ARQUIVO")) && Igual(valor, "S")) c.GravaArquivo = QStringLiteral("S");
    if (linha.contains(QLatin1String("SELECIONA_ARQUIVO_TRAVESSAL")) && Igual(valor, "N"))
      c.SelecionaArquivoTravessal = QStringLiteral("N");
    // An empty value keeps the default here, while SELO_BIBLIOTECA and ANCORA_RECIBO below take an
    // empty value and clear their setting.
    if (linha.contains(QLatin1String("BD_CAMINHO")) && !valor.trimmed().isEmpty()) c.Banco = valor.trimmed();
    if (linha.contains(QLatin1String("SELO_BIBLIOTECA"))) c.BibliotecaSelo = valor.trimmed();
    if (linha.contains(QLatin1String("ANCORA_RECIBO"))) c.AncoraRecibo = valor.trimmed();
    if (linha.contains(QLatin1String("SITE_VELSA")) && !valor.trimmed().isEmpty()) c.SiteVelsa = valor.trimmed();
    if (linha.contains(QLatin1String("BD_USUARIO")) && !valor.trimmed().isEmpty()) c.Usuario = valor.trimmed();
  }
  // The password is never read from the lines; an unset or empty environment variable leaves the
  // default of TConfiguracao.
  const QByteArray senha = qgetenv("VORN_BD_SENHA");
  if (!senha.isEmpty()) c.Senha = QString::fromUtf8(senha);
}

QStringList CarregarLinhas(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QString texto = QString::fromUtf8(f.readAll());
  texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList linhas = texto.split(QLatin1Char('\n'));
  // A file that ends in a newline would otherwise give one extra empty line.
  if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
  return linhas;
}

bool LerConfiguracao(const QStringList& linhas) {
  // The globals are reset before the queries, so a table without rows leaves the defaults rather
  // than values from an earlier call.
  SelecionaArquivoTravessal = QStringLiteral("S");
  GravaArquivo = QStringLiteral("N");
  DataEdital = DataNula;
  {
    auto ds = Sessao->ExecutarConsulta(
        QStringLiteral("SELECT DISTINCT DT_EDITAL_PRORATA AS DATA_EDITAL FROM SFGTBT18_INDICE_PRORATA"));
    // Only the first row is taken when the index table holds more than one distinct date.
    if (!ds->IsEmpty()) DataEdital = ds->FieldByName(QStringLiteral("DATA_EDITAL")).AsDateTime();
  }
  DataPagamento = DataNula;
  {
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    if (!ds->IsEmpty()) DataPagamento = ds->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDateTime();
  }
  // A fresh TConfiguracao means a key missing from the lines falls back to its default, not to a
  // value set by an earlier call.
  TConfiguracao c;
  AplicarLinhasConfiguracao(linhas, c);
  GravaArquivo = c.GravaArquivo;
  SelecionaArquivoTravessal = c.SelecionaArquivoTravessal;
  BibliotecaSelo = c.BibliotecaSelo;
  AncoraRecibo = c.AncoraRecibo;
  SiteVelsa = c.SiteVelsa;
  return c.LogSQL;
}

namespace {
// A function-local static is constructed on first use, so a registration made during another
// file's static initialization finds it ready.
std::vector<void (*)()>& PassosAbertura() {
  static std::vector<void (*)()> passos;
  return passos;
}

// A process that ends through exit() with the attachment open (the display went away, a
// fatal signal handler) must not leave the embedded engine shutting down with an active
// connection: that hangs and holds the per-user lock folder for every other process.
void FecharBancoNaSaida() {
  // FecharBanco leaves the pointer null, so a process that closed its database first has nothing
  // to do here.
  if (!Sessao) return;
  // Errors are swallowed because nothing useful can be done with them during exit.
  try {
    Sessao->Desconectar();
    Sessao->Conexao().Fechar();
  } catch (...) {
  }
}
} // namespace

void RegistrarPassoAbertura(void (*passo)()) {
  auto& passos = PassosAbertura();
  // Steps are compared by function address, which is what makes a second registration of the same
  // step a no-op.
  if (std::find(passos.begin(), passos.end(), passo) == passos.end()) passos.push_back(passo);
}

bool AbrirBanco() {
  try {
    // A session left by an earlier call is replaced, never reused.
    delete Sessao;
    Sessao = new TIbxUtils();
    Sessao->ArquivoLogSQL = CaminhoPrograma(QStringLiteral("QELMBD.log"));
    const QString ini = CaminhoPrograma(QStringLiteral("QELM.ini"));
    if (!QFileInfo::exists(ini)) {
      ApresentadorAtual().CaixaErro(QStringLiteral("Arquivo QELM.ini não existente."),
                                    QStringLiteral("VORN Eletrônica - Arquivo não encontrado"));
      // The session created above stays allocated but unconnected.
      return false;
    }
    const QStringList linhas = CarregarLinhas(ini);
    TConfiguracao c;
    AplicarLinhasConfiguracao(linhas, c);
    // A server path is used as written; any other value is taken relative to the programme folder.
    Sessao->NomeBanco = FB::EhCaminhoServidor(c.Banco) ? c.Banco : CaminhoPrograma(c.Banco);
    Sessao->Usuario = c.Usuario;
    Sessao->Senha = c.Senha;
    Sessao->Conectar();
    // The engine installs its own signal handlers on the first attachment.
    if (Sinais::Instalados()) Sinais::Instalar();
    // Registered after the engine's own exit handlers, so that it runs before them.
    static const bool saidaRegistrada = [] { return std::atexit(FecharBancoNaSaida) == 0; }();
    Q_UNUSED(saidaRegistrada);
    // Repairs of the rooms above (a closing killed after its commit and before its seal is undone)
    // run before the movement is read.
    for (auto passo : PassosAbertura()) passo();
    // What a backup or a restore killed midway left in the working folder goes now.
    LimparPastaTrabalho();
    // The configured log flag takes effect only now, so the queries of the repair steps and of
    // LerConfiguracao are run before it applies.
    Sessao->LogSQL = LerConfiguracao(linhas);
    return true;
  } catch (const std::exception& e) {
    Utilitarios.TratarExcecao(QString(), e);
    return false;
  }
}

void CriarPasta(const QString& pasta) {
  QDir d;
  // mkpath also creates missing parent folders.
  if (!d.exists(pasta)) d.mkpath(pasta); // a folder that cannot be created is passed over
}

QString PastaTrabalhoPrivada() {
  const QString pasta = CaminhoPrograma(QStringLiteral("TEMP"));
  CriarPasta(pasta);
  // A file named TEMP, or a folder that could not be made, gives "".
  if (!QFileInfo(pasta).isDir()) return QString();
  // Owner only: the table files of a backup are the user's data in plain text.
  if (::chmod(QFile::encodeName(pasta).constData(), S_IRWXU) != 0) return QString();
  return pasta;
}

void LimparPastaTrabalho() {
  const QString pasta = CaminhoPrograma(QStringLiteral("TEMP"));
  QDir d(pasta);
  if (!d.exists()) return;
  // Hidden and system entries are listed too, so nothing a killed job left is skipped; the TEMP
  // folder itself stays.
  for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot)) {
    // A symbolic link to a folder is removed as a link and not followed, so nothing outside TEMP
    // is deleted.
    if (f.isDir() && !f.isSymLink())
      QDir(f.absoluteFilePath()).removeRecursively();
    else
      QFile::remove(f.absoluteFilePath());
  }
}

const QStringList& PastasTrabalho() {
  // The parent "Arquivos" comes first; CriarPasta would create it anyway through mkpath.
  static const QStringList pastas{
      QStringLiteral("Arquivos"),
      QStringLiteral("Arquivos\\Solicitacao de Saldo"),
      QStringLiteral("Arquivos\\Solicitacao de Reenvio"),
      QStringLiteral("Arquivos\\Saldo Rescisorio"),
      QStringLiteral("Arquivos\\Guia Processada"),
      QStringLiteral("Arquivos\\Guia Rescisoria"),
      QStringLiteral("Arquivos\\Arquivo de Ocorrencia"),
  };
  return pastas;
}

void CriarPastasTrabalho() {
  for (const QString& p : PastasTrabalho()) CriarPasta(CaminhoPrograma(p));
}

bool ExisteEmpresa() {
  // Any row at all in the company table is enough.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA"));
  return !ds->IsEmpty();
}

void FecharBanco() {
  if (!Sessao) return;
  try {
    // A failed disconnect is ignored so the session is still deleted and the pointer cleared.
    Sessao->Desconectar();
  } catch (...) {
  }
  delete Sessao;
  // The null pointer tells the exit handler that there is nothing left to close.
  Sessao = nullptr;
}

QString PastaProgramaPadrao() {
  const QString executavel = QCoreApplication::applicationDirPath();
  // Both conditions are needed: a read-only executable folder that holds QELM.ini still falls back
  // to the user's data location.
  if (QFileInfo::exists(QDir(executavel).filePath(QStringLiteral("QELM.ini"))) && QFileInfo(executavel).isWritable())
    return executavel;
  // The fallback is a subfolder of the user's generic data location; it is not created here.
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("VORN"));
}

QString PastaModelo() {
  // cleanPath resolves the ".." so the path shown in error messages is plain.
  return QDir::cleanPath(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../lib/vorn")));
}

bool PrepararPastaPrograma(const QString& pasta, QString& erro) {
  const QDir destino(pasta);
  // The presence of QELM.ini alone counts as laid out, whether or not the database is there.
  if (QFileInfo::exists(destino.filePath(QStringLiteral("QELM.ini")))) return true;
  const QDir modelo(PastaModelo());
  const QString iniModelo = modelo.filePath(QStringLiteral("QELM.ini"));
  const QString bancoModelo = modelo.filePath(QStringLiteral("BD/VORN.FDB"));
  // Both template files must exist before anything is written.
  if (!QFileInfo::exists(iniModelo) || !QFileInfo::exists(bancoModelo)) {
    erro = QStringLiteral("A pasta %1 não tem QELM.ini e o modelo de instalação (%2) não foi encontrado.")
               .arg(QDir::toNativeSeparators(destino.absolutePath()), QDir::toNativeSeparators(modelo.absolutePath()));
    return false;
  }
  const QString banco = destino.filePath(QStringLiteral("BD/VORN.FDB"));
  const QString ini = destino.filePath(QStringLiteral("QELM.ini"));
  // A database without its "QELM.ini" is somebody's data: never laid over.
  if (QFileInfo::exists(banco)) {
    erro = QStringLiteral("A pasta %1 tem BD/VORN.FDB sem QELM.ini; nada foi alterado.")
               .arg(QDir::toNativeSeparators(destino.absolutePath()));
    return false;
  }
  // The database first and "QELM.ini" last: a folder with "QELM.ini" is a folder laid out.
  const auto copiar = [](const QString& de, const QString& para) {
    // Copying to a ".novo" name and renaming it afterwards means a partial copy never bears the
    // final name.
    const QString temporario = para + QStringLiteral(".novo");
    // A leftover temporary file is removed first, because QFile::copy does not overwrite an
    // existing file.
    QFile::remove(temporario);
    if (!QFile::copy(de, temporario)) return false;
    // The copy gets owner read-write and read-only for everyone else, whatever modes it carried
    // from the template.
    QFile::setPermissions(temporario, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFile::rename(temporario, para)) return true;
    QFile::remove(temporario);
    return false;
  };
  // The order is the BD folder, then the database, then QELM.ini; the short-circuit stops at the
  // first failure.
  if (!destino.mkpath(QStringLiteral("BD")) || !copiar(bancoModelo, banco) || !copiar(iniModelo, ini)) {
    erro = QStringLiteral("Não foi possível preparar a pasta %1.").arg(QDir::toNativeSeparators(destino.absolutePath()));
    // The database is removed so that a retry is not refused by the check for a database without
    // QELM.ini.
    QFile::remove(banco);
    return false;
  }
  return true;
}
