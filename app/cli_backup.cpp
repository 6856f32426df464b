// vorn-cli backup FILE: the tables with their row counts, then the password-protected archive.
// vorn-cli restaurar FILE [--validar] [--aceitar-incompleto]: replaces the database with an
// archive, never asking: --validar answers Yes to the other-version question (the registration
// check runs now), --aceitar-incompleto accepts an archive that lacks some table files.
#include "cli.h"
#include "unBackup.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString usoBackup = QStringLiteral("backup FILE");
const QString usoRestaurar = QStringLiteral("restaurar FILE [--validar] [--aceitar-incompleto]");

// Shortcut for the catalog text of a message code, with optional values to fill in.
QString Texto(const QString& codigo, const QStringList& valores = {}) { return Utilitarios.TextoMensagem(codigo, valores); }


// Empties the working folder whatever the outcome.
struct TLimparTemp {
  // The destructor runs on every return from the enclosing command, including early failure exits,
  // so the working folder is emptied after the command too.
  ~TLimparTemp() { LimparPastaTrabalho(); }
};

TRegistroComando cmdBackup(QStringLiteral("backup"), usoBackup, true, [](TContextoCli& ctx) {
  // Exactly one argument, the archive to write.
  if (ctx.argumentos.size() != 1) {
    ctx.erros << "uso: vorn-cli " << usoBackup << "\n";
    return 2;
  }
  // The destination is made absolute before any work in the working folder, so a relative name
  // refers to the caller's current directory.
  const QString destino = QFileInfo(ctx.argumentos[0]).absoluteFilePath();
  const QString temp = PastaTrabalhoPrivada();
  if (temp.isEmpty()) {
    ctx.erros << Texto(QStringLiteral("990227")) << "\n";
    return 1;
  }
  TBackup backup;
  // The folder is emptied before the export so leftovers from an earlier run cannot enter the
  // archive. The guard declared next empties it again afterwards.
  LimparPastaTrabalho();
  TLimparTemp limpar;
  // Compaction runs only if the export succeeded. Either failure prints the same message plus the
  // backup's own reason when it has one.
  if (!backup.Exportar(temp) || !backup.Compactar(temp, destino)) {
    ctx.erros << Texto(QStringLiteral("990107")) << "\n";
    if (!backup.Erro.isEmpty()) ctx.erros << "motivo: " << backup.Erro << "\n";
    return 1;
  }
  // Rows, as the export wrote them: a text value may span several lines of its file.
  for (const auto& [tabela, registros] : backup.RegistrosExportados) ctx.saida << tabela << "  " << registros << "\n";
  // The archive path goes to stdout and the completion message to stderr, so a script can capture
  // just the path.
  ctx.saida << destino << "\n";
  ctx.erros << Texto(QStringLiteral("990252")) << "\n";
  return 0;
});

TRegistroComando cmdRestaurar(QStringLiteral("restaurar"), usoRestaurar, true, [](TContextoCli& ctx) {
  QStringList args = ctx.argumentos;
  // Each flag is removed wherever and however often it appears. The counts only decide whether it
  // was present.
  const bool validar = args.removeAll(QStringLiteral("--validar")) > 0;
  const bool aceitarIncompleto = args.removeAll(QStringLiteral("--aceitar-incompleto")) > 0;
  // What remains must be one non-option argument, so an unknown "--x" is refused with exit 2.
  if (args.size() != 1 || args[0].startsWith(QLatin1String("--"))) {
    ctx.erros << "uso: vorn-cli " << usoRestaurar << "\n";
    return 2;
  }
  const QString arquivo = QFileInfo(args[0]).absoluteFilePath();
  if (!QFileInfo(arquivo).isFile()) {
    ctx.erros << Texto(QStringLiteral("990251")) << "\n";
    return 1;
  }
  const QString temp = PastaTrabalhoPrivada();
  if (temp.isEmpty()) {
    ctx.erros << Texto(QStringLiteral("990227")) << "\n";
    return 1;
  }
  TBackup backup;
  LimparPastaTrabalho();
  TLimparTemp limpar;
  if (!backup.Extrair(arquivo, temp)) {
    ctx.erros << Texto(QStringLiteral("990104")) << "\n" << "motivo: " << backup.Erro << "\n";
    return 1;
  }
  const QStringList faltando = backup.TabelasAusentes(temp);
  // The missing-table question is printed together with the answer the flags give. Without
  // --aceitar-incompleto the command stops here, before anything is restored.
  if (!faltando.isEmpty()) {
    ctx.erros << Texto(QStringLiteral("990530"), {faltando.join(QStringLiteral(", "))}) << " "
              << (aceitarIncompleto ? "Sim" : "Não") << "\n";
    if (!aceitarIncompleto) return 1;
  }
  // ValidarAgora is set only when the version check fails, so for a same-version archive --validar
  // has no effect.
  if (!backup.VerificarVersao(temp, 0)) {
    ctx.erros << Texto(QStringLiteral("990477")) << " " << (validar ? "Sim" : "Não") << "\n";
    backup.ValidarAgora = validar;
  }
  if (!backup.Restaurar(temp)) {
    // A changed structure selects its own message, while any other restore failure reuses the
    // extraction failure text.
    ctx.erros << Texto(backup.EstruturaAlterada ? QStringLiteral("990479") : QStringLiteral("990104")) << "\n";
    ctx.erros << "motivo: " << backup.Erro << "\n";
    return 1;
  }
  // The program state is reloaded before counting, so the counts reflect the restored database.
  RecarregarAposRestauracao();
  ctx.saida << Texto(QStringLiteral("990255")) << "\n";
  for (const QString& tabela : backup.ListaTabelas) {
    // Each restored table is counted through the session, one query per table.
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + tabela);
    ctx.saida << tabela << "  " << ds->Fields(0).AsInteger() << "\n";
  }
  // When validation ran, its kind-3 findings are listed with the message number padded to four
  // digits (7 prints as 0007).
  if (backup.ValidarAgora) {
    auto ds = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_INSCRICAO_EMPRESA, CO_PIS_INCONSISTENCIA, DE_CONTEUDO_CAMPO "
        "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY NU_INCONSISTENCIA"));
    ctx.saida << "Inconsistências (tipo 3): " << ds->RecordCount() << "\n";
    for (ds->First(); !ds->Eof(); ds->Next())
      ctx.saida << "  " << QStringLiteral("%1").arg(ds->Fields(0).AsInteger(), 4, 10, QLatin1Char('0')) << "  "
                << ds->Fields(1).AsString() << "  " << ds->Fields(2).AsString() << "  "
                << ds->Fields(3).AsString().trimmed() << "\n";
  }
  return 0;
});

} // namespace
