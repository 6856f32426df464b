// vorn-cli: the headless front end over the same business layer as the GUI.
//   vorn-cli [--pasta DIR] [--json] COMANDO [ARGUMENTOS]
#include "cli.h"
#include "unApresentador.h"
#include "unCriadorBanco.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {
std::vector<TComandoCli>& Registro() {
  static std::vector<TComandoCli> comandos;
  return comandos;
}
} // namespace

TRegistroComando::TRegistroComando(const QString& nome, const QString& uso, bool precisaBanco, TFuncaoComando funcao,
                                   bool precisaGui) {
  Registro().push_back({nome, uso, precisaBanco, std::move(funcao), precisaGui});
}

const std::vector<TComandoCli>& ComandosCli() { return Registro(); }

namespace {

TRegistroComando cmdVersao(QStringLiteral("versao"), QStringLiteral("versao"), true, [](TContextoCli& ctx) {
  const QString versao = Utilitarios.VersaoSistema(true).trimmed();
  if (ctx.json)
    ctx.saida << "{\"versao\": \"" << versao << "\"}\n";
  else
    ctx.saida << versao << "\n";
  return 0;
});

TRegistroComando cmdCriarPasta(
    QStringLiteral("criar-pasta"), QStringLiteral("criar-pasta [--demonstracao] DIR"), false, [](TContextoCli& ctx) {
      QStringList args = ctx.argumentos;
      const bool demonstracao = args.removeAll(QStringLiteral("--demonstracao")) > 0;
      if (args.size() != 1) {
        ctx.erros << "uso: vorn-cli criar-pasta [--demonstracao] DIR\n";
        return 2;
      }
      QDir pasta(args[0]);
      const QString banco = pasta.filePath(QStringLiteral("BD/VORN.FDB"));
      const QString ini = pasta.filePath(QStringLiteral("QELM.ini"));
      if (QFileInfo::exists(banco) || QFileInfo::exists(ini)) {
        ctx.erros << "A pasta " << pasta.absolutePath() << " já contém QELM.ini ou BD/VORN.FDB; nada foi alterado.\n";
        return 1;
      }
      if (!pasta.mkpath(QStringLiteral("BD"))) {
        ctx.erros << "Não foi possível criar " << pasta.absolutePath() << "\n";
        return 1;
      }
      std::vector<TScriptSQL> scripts;
      QStringList nomes;
      for (QDirIterator it(QStringLiteral(":/db"), {QStringLiteral("*.sql")}); it.hasNext();) nomes << it.next();
      nomes.sort();
      // A demonstration folder also gets the sample index tables (not official figures).
      if (demonstracao) {
        QStringList exemplo;
        for (QDirIterator it(QStringLiteral(":/db/exemplo"), {QStringLiteral("*.sql")}); it.hasNext();) exemplo << it.next();
        exemplo.sort();
        nomes << exemplo;
      }
      for (const QString& nome : nomes) {
        QFile f(nome);
        f.open(QIODevice::ReadOnly);
        scripts.push_back({QFileInfo(nome).fileName(), QString::fromUtf8(f.readAll())});
      }
      ctx.erros << "Criando " << banco << " ...\n";
      ctx.erros.flush();
      CriarBancoDeScripts(banco, scripts);
      if (!QFile::copy(QStringLiteral(":/app/QELM.ini"), ini)) {
        ctx.erros << "Não foi possível gravar " << ini << "\n";
        return 1;
      }
      QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
      ctx.saida << QDir(pasta).absolutePath() << "\n";
      return 0;
    });

void Uso(QTextStream& err) {
  err << "uso: vorn-cli [--pasta DIR] [--json] COMANDO [ARGUMENTOS]\ncomandos:\n";
  for (const TComandoCli& c : ComandosCli()) err << "  " << c.uso << "\n";
}

// Whether the command named on the command line draws (reports): it then needs a GUI
// application, which vorn-cli runs on the offscreen platform, with or without a display.
bool PrecisaGui(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--pasta")) {
      ++i;
      continue;
    }
    if (a.startsWith(QLatin1String("--"))) continue;
    for (const TComandoCli& c : ComandosCli())
      if (c.nome == a) return c.precisaGui;
    return false;
  }
  return false;
}

} // namespace

int main(int argc, char** argv) {
  std::unique_ptr<QCoreApplication> aplicacao;
  if (PrecisaGui(argc, argv)) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    aplicacao = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    aplicacao = std::make_unique<QCoreApplication>(argc, argv);
  }
  QCoreApplication& app = *aplicacao;
  QTextStream saida(stdout);
  QTextStream erros(stderr);
  QStringList args = app.arguments().mid(1);
  QString pasta;
  bool json = false;
  while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
    const QString op = args.takeFirst();
    if (op == QLatin1String("--pasta") && !args.isEmpty()) {
      pasta = args.takeFirst();
    } else if (op == QLatin1String("--json")) {
      json = true;
    } else if (op == QLatin1String("--help") || op == QLatin1String("--ajuda")) {
      Uso(saida);
      return 0;
    } else {
      erros << "opção desconhecida: " << op << "\n";
      Uso(erros);
      return 2;
    }
  }
  if (args.isEmpty()) {
    Uso(erros);
    return 2;
  }
  const QString nome = args.takeFirst();
  // Options may also follow the command.
  if (args.removeAll(QStringLiteral("--json")) > 0) json = true;
  const TComandoCli* comando = nullptr;
  for (const TComandoCli& c : ComandosCli())
    if (c.nome == nome) comando = &c;
  if (!comando) {
    erros << "comando desconhecido: " << nome << "\n";
    Uso(erros);
    return 2;
  }

  DefinirPastaPrograma(pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta);
  TApresentadorRoteiro apresentador;
  apresentador.AoMostrar = [&erros](const TDialogoRegistrado& d) {
    erros << "[" << d.titulo << "] " << d.texto << "\n";
    erros.flush();
  };
  DefinirApresentador(&apresentador);

  TContextoCli ctx{args, json, saida, erros};
  int resultado = 0;
  try {
    if (comando->precisaBanco && !AbrirBanco()) {
      FecharBanco();
      return 1;
    }
    resultado = comando->funcao(ctx);
  } catch (const EVorn& e) {
    erros << "erro: " << e.Mensagem() << "\n";
    resultado = 1;
  } catch (const std::exception& e) {
    erros << "erro: " << e.what() << "\n";
    resultado = 1;
  }
  saida.flush();
  erros.flush();
  FecharBanco();
  DefinirApresentador(nullptr);
  return resultado;
}
