/*
 * Sets up and inspects a per-test programme folder inside a QTemporaryDir, and runs the built
 * command-line tool. The constructor copies the model database into BD, writes QELM.ini, passes
 * this folder and presenter to the program and usually opens the session. The destructor closes
 * the session and clears the presenter. Executar, Valor and Contar go through the global Sessao,
 * so they need a successful Abrir first; DumpDados reads the same session.
 */
#include "apoio.h"
#include "unArqRescisorio.h"
#include "unInicializacao.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <algorithm>
#include <stdexcept>

TPastaTeste::TPastaTeste(const QString& ini, bool abrir) {
  if (!FDir.isValid()) throw std::runtime_error("temporary folder");
  QDir(FDir.path()).mkpath(QStringLiteral("BD"));
  if (!QFile::copy(QStringLiteral(VORN_BANCO_MODELO), Caminho(QStringLiteral("BD/VORN.FDB"))))
    throw std::runtime_error("copy of " VORN_BANCO_MODELO);
  // The copy may keep the source file's permissions, so owner read and write is set to let the
  // session write the database.
  QFile::setPermissions(Caminho(QStringLiteral("BD/VORN.FDB")), QFile::ReadOwner | QFile::WriteOwner);
  // A null string skips QELM.ini entirely, while an empty string writes an empty file.
  if (!ini.isNull()) GravarArquivo(QStringLiteral("QELM.ini"), ini.toUtf8());
  DefinirPastaPrograma(FDir.path());
  DefinirApresentador(&Apresentador);
  if (abrir && !Abrir()) throw std::runtime_error("AbrirBanco failed");
}

TPastaTeste::~TPastaTeste() {
  Fechar();
  DefinirApresentador(nullptr);
}

QString TPastaTeste::Caminho(const QString& relativo) const { return QDir(FDir.path()).filePath(relativo); }

QString TPastaTeste::LerArquivo(const QString& relativo) const {
  QFile f(Caminho(relativo));
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

void TPastaTeste::GravarArquivo(const QString& relativo, const QByteArray& conteudo) const {
  QFile f(Caminho(relativo));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write");
  f.write(conteudo);
}

bool TPastaTeste::Abrir() {
  // Closing first makes a second call reopen the session, and the recovery step is registered
  // again before each AbrirBanco.
  Fechar();
  DefinirPastaPrograma(FDir.path());
  RegistrarPassoAbertura([] { TArqRescisorio::RecuperarPendentes(); });
  return AbrirBanco();
}

void TPastaTeste::Fechar() { FecharBanco(); }

void TPastaTeste::Executar(const QString& sql) { Sessao->ExecutarComando(sql); }

QString TPastaTeste::Valor(const QString& sql) {
  auto ds = Sessao->ExecutarConsulta(sql);
  return ds->IsEmpty() ? QString() : ds->Fields(0).AsString();
}

int TPastaTeste::Contar(const QString& sql) { return Sessao->ExecutarConsulta(sql)->RecordCount(); }

TSaidaCli RodarCli(const QStringList& argumentos) {
  QProcess p;
  p.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), argumentos);
  // Waits at most 120000 ms, which is two minutes, and reads the output only after the wait.
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QStringList DumpDados(const QStringList& semTabelas) {
  QStringList r;
  auto tabelas = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
      "RDB$VIEW_BLR IS NULL AND RDB$RELATION_NAME STARTING WITH 'SFGTBG' ORDER BY 1"));
  for (int t = 0; t < tabelas->RecordCount(); ++t) {
    const QString nome = tabelas->Valor(t, 0).texto.trimmed();
    if (nome.startsWith(QLatin1String("SFGTBG18"))) continue;
    if (std::any_of(semTabelas.begin(), semTabelas.end(), [&nome](const QString& t) { return nome.startsWith(t); }))
      continue;
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT * FROM ") + nome);
    QStringList linhas;
    // IsEmpty is tested before Eof so an empty table adds no line. The break at RecNo ==
    // RecordCount - 1 ends the loop after the last row, for example after RecNo 2 of 3 rows.
    for (ds->First(); !ds->IsEmpty() && !ds->Eof(); ds->Next()) {
      QStringList c;
      for (int i = 0; i < ds->FieldCount(); ++i)
        c << (ds->Fields(i).IsNull() ? QStringLiteral("<null>") : ds->Fields(i).AsString());
      linhas << nome + QLatin1Char('|') + c.join(QLatin1Char('|'));
      if (ds->RecNo() == ds->RecordCount() - 1) break;
    }
    // Rows are sorted within each table, while the tables stay in the name order of the query.
    linhas.sort();
    r << linhas;
  }
  return r;
}
