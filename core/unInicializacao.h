#pragma once
// Start-up: configuration lines, opening the database, working folders.
#include <QString>
#include <QStringList>

struct TConfiguracao {
  bool LogSQL = false;
  QString GravaArquivo = QStringLiteral("N");
  QString SelecionaArquivoTravessal = QStringLiteral("S");
  // Database settings: the file under the programme folder by default, or "host:/path" on
  // a server. The password comes from VORN_BD_SENHA when set, never from a file.
  QString Banco = QStringLiteral("BD\\VORN.FDB");
  QString Usuario = QStringLiteral("SYSDBA");
  QString Senha = QStringLiteral("vantorlid");
  // Filing: the seal library (empty: "libptxselo.so" in the executable's folder) and the PEM
  // file of the trust anchor of filing receipts (empty: no receipt verifies).
  QString BibliotecaSelo;
  QString AncoraRecibo;
  // The maker's web site opened by the Help menu.
  QString SiteVelsa = QStringLiteral("https://www.velsa.com.br/");
};

// Setting SITE_VELSA: the maker's web site, opened by "Site da &VELSA".
extern QString SiteVelsa;

// Reads "QELM.ini" lines: a line concerns a key when it contains the key's name (case-sensitive);
// its value is everything after the first "=", compared without regard to case, untrimmed.
void AplicarLinhasConfiguracao(const QStringList& linhas, TConfiguracao& configuracao);
QStringList CarregarLinhas(const QString& arquivo);

// Opens the session on the programme folder's database and reads the configuration.
// Shows the missing-file box or hands the error to TratarExcecao, and answers false, on failure.
bool AbrirBanco();
// A step that AbrirBanco runs right after connecting, before the configuration is read: a room
// above the spine puts its own repairs there (the collection file writer undoes a closing killed
// between its commit and its seal). The programme registers them before opening the database;
// a step registered twice runs once, and steps run in the order registered.
void RegistrarPassoAbertura(void (*passo)());
// Defaults, DataEdital, DataPagamento, then the configuration lines; answers the LOGSQL result.
bool LerConfiguracao(const QStringList& linhas);
void CriarPasta(const QString& pasta);
// The working folder "TEMP" of the programme folder, created (or set back) with mode 0700: a
// restore extracts the archive's table files there, a backup writes its table files and its
// archive there first. "" when it cannot be created or made private.
QString PastaTrabalhoPrivada();
// Empties the working folder: what a backup or a restore killed midway left (table files in
// plain text, a half-written archive) never outlives the next start or the next job.
void LimparPastaTrabalho();
// The seven working folders under the programme folder, in order.
const QStringList& PastasTrabalho();
void CriarPastasTrabalho();
// Whether any company or responsible party is recorded.
bool ExisteEmpresa();

// The programme folder when none is named: the executable's own folder when it holds "QELM.ini"
// and can be written (a build folder, a folder laid out by hand); otherwise the user's own
// (~/.local/share/VORN, under $XDG_DATA_HOME when set), as for a programme installed in /usr/bin.
QString PastaProgramaPadrao();
// The installed template: "QELM.ini" and "BD/VORN.FDB" in ../lib/vorn beside the executable.
QString PastaModelo();
// Lays out `pasta` from the template on its first use: the folder, "QELM.ini" and the database
// (without demonstration data), as "criar-pasta" does. A folder that already holds "QELM.ini" is
// left as it is. False, with the reason in `erro`, when the template is missing or a copy fails;
// nothing half-made is left behind.
bool PrepararPastaPrograma(const QString& pasta, QString& erro);
void FecharBanco();
