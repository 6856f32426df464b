// vorn-cli: the headless front end over the same business layer as the GUI.
//   vorn-cli [--pasta DIR] [--json] [--esperar N] COMANDO [ARGUMENTOS]
#include "cli.h"
#include "unApresentador.h"
#include "unArqRescisorio.h"
#include "unCriadorBanco.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unSinais.h"
#include "unTDBUtils.h"
#include "unTravaPasta.h"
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
      // An empty name would lay the folder out in the current directory.
      if (args.size() != 1 || args[0].trimmed().isEmpty()) {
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
      // A demonstration folder also gets the sample index tables (not official figures) and a
      // sample registration ready for a collection movement.
      if (demonstracao) {
        for (const QString& pasta : {QStringLiteral(":/db/exemplo"), QStringLiteral(":/db/demonstracao")}) {
          QStringList exemplo;
          for (QDirIterator it(pasta, {QStringLiteral("*.sql")}); it.hasNext();) exemplo << it.next();
          exemplo.sort();
          nomes << exemplo;
        }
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
      // A demonstration folder also gets a clean payroll file to import ("&Importar Folha").
      if (demonstracao) {
        const QString folha = pasta.filePath(QStringLiteral("VORN.RE"));
        if (!QFile::copy(QStringLiteral(":/demonstracao/VORN.RE"), folha)) {
          ctx.erros << "Não foi possível gravar " << folha << "\n";
          return 1;
        }
        QFile::setPermissions(folha, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
      }
      ctx.saida << QDir(pasta).absolutePath() << "\n";
      return 0;
    });

void Uso(QTextStream& err) {
  err << "uso: vorn-cli [--pasta DIR] [--json] [--esperar N] COMANDO [ARGUMENTOS]\n"
         "  --esperar N  aguarda até N segundos a pasta ficar livre quando outro processo a usa\ncomandos:\n";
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

// Without XDG_RUNTIME_DIR (a fresh root, CI, cron) Qt warns on stderr as it picks a runtime
// folder of its own; the commands work all the same, and a user reads stderr as trouble. That
// one warning is dropped; every other message goes where it went before.
QtMessageHandler MensagensAnteriores = nullptr;
void FiltrarMensagens(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto) {
  if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (MensagensAnteriores) MensagensAnteriores(tipo, contexto, texto);
}

} // namespace

int main(int argc, char** argv) {
  // Before any thread exists (see unSinais.h).
  Sinais::Instalar();
  MensagensAnteriores = qInstallMessageHandler(FiltrarMensagens);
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
  // A signal ends the job at its next statement on the database; the open work is rolled back.
  Sinais::InterromperBanco(true);
  QStringList args = app.arguments().mid(1);
  QString pasta;
  bool json = false;
  int esperar = 0;
  auto lerEspera = [&erros, &esperar](const QString& texto) {
    bool ok = false;
    esperar = texto.toInt(&ok);
    if (ok && esperar >= 0) return true;
    erros << "--esperar: número de segundos inválido: " << texto << "\n";
    return false;
  };
  while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
    const QString op = args.takeFirst();
    if (op == QLatin1String("--pasta") && !args.isEmpty()) {
      pasta = args.takeFirst();
    } else if (op == QLatin1String("--esperar") && !args.isEmpty()) {
      if (!lerEspera(args.takeFirst())) return 2;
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
  if (const qsizetype i = args.indexOf(QStringLiteral("--esperar")); i >= 0 && i + 1 < args.size()) {
    if (!lerEspera(args[i + 1])) return 2;
    args.remove(i, 2);
  }
  const TComandoCli* comando = nullptr;
  for (const TComandoCli& c : ComandosCli())
    if (c.nome == nome) comando = &c;
  if (!comando) {
    erros << "comando desconhecido: " << nome << "\n";
    Uso(erros);
    return 2;
  }

  if (pasta.isEmpty()) {
    // Installed in /usr/bin: the user's own folder, laid out on first use by a command that needs it.
    pasta = PastaProgramaPadrao();
    QString erro;
    if (comando->precisaBanco && pasta != QCoreApplication::applicationDirPath() && !PrepararPastaPrograma(pasta, erro)) {
      erros << erro << "\n";
      return 1;
    }
  }
  DefinirPastaPrograma(pasta);
  TApresentadorRoteiro apresentador;
  apresentador.AoMostrar = [&erros](const TDialogoRegistrado& d) {
    erros << "[" << d.titulo << "] " << d.texto << "\n";
    erros.flush();
  };
  DefinirApresentador(&apresentador);

  // The folder is this process's while the command runs (the database on a server excepted).
  TTravaPasta trava(PastaPrograma());
  if (comando->precisaBanco) {
    TTravaPasta::TResultado r = trava.Obter();
    if (r == TTravaPasta::Ocupada && esperar > 0) {
      erros << "A pasta " << QDir::toNativeSeparators(trava.Pasta()) << " está em uso pelo processo " << trava.PidDono()
            << "; aguardando até " << esperar << " s ...\n";
      erros.flush();
      r = trava.Obter(esperar * 1000);
    }
    if (Sinais::Recebido()) return 128 + Sinais::Recebido();
    if (r == TTravaPasta::Ocupada) {
      erros << "A pasta " << QDir::toNativeSeparators(trava.Pasta()) << " está aberta em outro processo do VORN (processo "
            << trava.PidDono() << "). Arquivo de trava: " << QDir::toNativeSeparators(trava.CaminhoTrava())
            << ". Feche o VORN Eletrônica nessa pasta e tente de novo, ou use --esperar SEGUNDOS "
            << "para aguardar que ela fique livre.\n";
      DefinirApresentador(nullptr);
      return 1;
    }
  }
  TContextoCli ctx{args, json, saida, erros};
  int resultado = 0;
  try {
    RegistrarPassoAbertura([] { TArqRescisorio::RecuperarPendentes(); });
    if (comando->precisaBanco && !AbrirBanco()) {
      FecharBanco();
      return 1;
    }
    resultado = comando->funcao(ctx);
  } catch (const EInterrompido&) {
    resultado = 1; // said below
  } catch (const EVorn& e) {
    erros << "erro: " << e.Mensagem() << "\n";
    resultado = 1;
  } catch (const std::exception& e) {
    erros << "erro: " << e.what() << "\n";
    resultado = 1;
  }
  // Rolls back whatever the job left open and detaches.
  FecharBanco();
  if (Sinais::Recebido()) {
    erros << "Interrompido pelo sinal " << Sinais::Recebido() << "; o trabalho em aberto foi desfeito.\n";
    resultado = 128 + Sinais::Recebido();
  }
  saida.flush();
  erros.flush();
  DefinirApresentador(nullptr);
  return resultado;
}
