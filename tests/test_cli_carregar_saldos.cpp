// vorn-cli carregar-saldos: a clean load, a closed link held back and then confirmed, a refused
// file with its findings, usage errors, and the load killed in its record walk and in the
// confirmation.
#include "apoio.h"
#include "geradorSaldo.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

QJsonObject Json(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()).object(); }

TSaidaCli Carregar(TPastaTeste& p, const QStringList& extra = {}) {
  return RodarCli(QStringList{QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"),
                              QStringLiteral("carregar-saldos"), p.Caminho(QStringLiteral("saldo.QEL"))} +
                  extra);
}

// A folder with the registration of one company and two links in movement state 'estado', and
// the balance file of their accounts (the first link's twice, apart: A, B, A).
TArquivoGuiaTeste Preparar(TPastaTeste& p, int estado) {
  const TArquivoGuiaTeste g = TArquivoGuiaTeste::Padrao(1, 2);
  g.GravarBanco(*Sessao, estado, false);
  TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
  TContaSaldoTeste segunda = a.Empresas[0].Contas[0];
  segunda.Numero = 7777;
  a.Empresas[0].Contas.push_back(segunda);
  p.GravarArquivo(QStringLiteral("saldo.QEL"), BytesArquivo(a.Linhas()));
  return g;
}

// The data tables as a run leaves them, without the clock control of the guide identifiers.
QStringList Dados() { return DumpDados({QStringLiteral("SFGTBG23")}); }

// The data after an uninterrupted load (links in state 'estado', no confirmation) in a folder of its own.
QStringList DadosDepois(int estado, int saida) {
  TPastaTeste p;
  Preparar(p, estado);
  p.Fechar();
  if (Carregar(p).codigo != saida) return {QStringLiteral("a carga falhou")};
  return p.Abrir() ? Dados() : QStringList{};
}

// vorn-cli held at a pause point, then killed.
void MatarEm(TPastaTeste& p, const char* ponto, const QStringList& extra) {
  QProcess proc;
  QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
  amb.insert(QStringLiteral("VORN_TESTE_PAUSA"), QString::fromLatin1(ponto));
  proc.setProcessEnvironment(amb);
  proc.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"),
             QStringList{QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("carregar-saldos"),
                         p.Caminho(QStringLiteral("saldo.QEL"))} +
                 extra);
  QVERIFY(proc.waitForStarted());
  const QByteArray esperado = QByteArray("pausa: ") + ponto;
  QByteArray lido;
  QDeadlineTimer prazo(60000);
  while (!lido.contains(esperado) && !prazo.hasExpired() && proc.state() == QProcess::Running) {
    proc.waitForReadyRead(200);
    lido += proc.readAllStandardError();
  }
  QVERIFY2(lido.contains(esperado), lido.constData());
  ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
  QVERIFY(proc.waitForFinished());
}


} // namespace

class TesteCliCarregarSaldos : public QObject {
  Q_OBJECT
private slots:
  void Limpo() {
    TPastaTeste p;
    Preparar(p, 0);
    p.Fechar();
    const TSaidaCli r = Carregar(p);
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY(r.erros.contains(QStringLiteral("Incluindo informações na base")));
    const QJsonObject o = Json(r);
    QCOMPARE(o[QStringLiteral("arquivo")].toString(), QStringLiteral("202411010900000000000000054321"));
    QCOMPARE(o[QStringLiteral("limpo")].toBool(), true);
    QCOMPARE(o[QStringLiteral("contas_gravadas")].toInt(), 3);
    QCOMPARE(o[QStringLiteral("alteracoes")].toInt(), 0);
    QVERIFY(o[QStringLiteral("retidos")].toArray().isEmpty());
    QVERIFY(o[QStringLiteral("codigo")].isNull());
    QVERIFY(!o.contains(QStringLiteral("inconsistencias")));
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 3);
  }

  // A closed link is held back: without --confirmar nothing is stored and nothing is shown;
  // with it, the link's calculation is cleared, its accounts stored under the registered name
  // and its state is 0.
  void Retido() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = Preparar(p, 2);
    p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 10"));
    p.Fechar();
    TSaidaCli r = Carregar(p);
    QCOMPARE(r.codigo, 1);
    QJsonObject o = Json(r);
    QCOMPARE(o[QStringLiteral("contas_gravadas")].toInt(), 0);
    const QJsonArray retidos = o[QStringLiteral("retidos")].toArray();
    QCOMPARE(retidos.size(), 2);
    QCOMPARE(retidos[0].toObject()[QStringLiteral("estado")].toInt(), 2);
    QCOMPARE(retidos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("TRABALHADOR DE TESTE"));
    QCOMPARE(retidos[0].toObject()[QStringLiteral("pis")].toString(), QString::number(g.Empresas[0].Trabalhadores[0].PIS));
    QCOMPARE(o[QStringLiteral("confirmados")].toInt(), 0);
    QVERIFY(o[QStringLiteral("codigo")].isNull());
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 0);
    p.Fechar();

    r = Carregar(p, {QStringLiteral("--confirmar")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    o = Json(r);
    QCOMPARE(o[QStringLiteral("confirmados")].toInt(), 2);
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = "
                                     "'TRABALHADOR DE TESTE'")),
             3);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0")), 2);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG06_INFORMACAO_RESCISAO WHERE VR_DEPOSITO_RESCISAO IS NULL")), 2);
  }

  void RecusadoEUso() {
    TPastaTeste p;
    p.GravarArquivo(QStringLiteral("saldo.QEL"), "0\n1\n");
    p.Fechar();
    TSaidaCli r = Carregar(p);
    QCOMPARE(r.codigo, 1);
    const QJsonObject o = Json(r);
    QCOMPARE(o[QStringLiteral("codigo")].toString(), QStringLiteral("CT0402"));
    const QJsonArray achados = o[QStringLiteral("inconsistencias")].toArray();
    QCOMPARE(achados.size(), 1);
    QCOMPARE(achados[0].toObject()[QStringLiteral("codigo")].toString(), QStringLiteral("0401"));
    QCOMPARE(RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("carregar-saldos")}).codigo, 2);
    QCOMPARE(RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("carregar-saldos"), QStringLiteral("a"),
                       QStringLiteral("--todos")})
                 .codigo,
             2);
  }

  // Killed in the record walk with the first account committed and the second written: each
  // link keeps its old accounts or at least its first new one, and a new load gives what an
  // uninterrupted one gives (the findings aside).
  void MortoNosRegistros() {
    const QStringList esperado = DadosDepois(0, 0);
    TPastaTeste p;
    const TArquivoGuiaTeste g = Preparar(p, 0);
    p.Fechar();
    MatarEm(p, "saldo-conta", {});
    QVERIFY(p.Abrir());
    // A, whose first account was committed, has it; B (being written) keeps none of the file's.
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = ") +
                      QString::number(g.Empresas[0].Trabalhadores[0].PIS)),
             1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = ") +
                      QString::number(g.Empresas[0].Trabalhadores[1].PIS)),
             0);
    p.Fechar();
    QCOMPARE(Carregar(p).codigo, 0);
    QVERIFY(p.Abrir());
    QCOMPARE(Dados(), esperado);
  }

  // Killed in the confirmation before its commit: the database is as the load left it.
  void MortoNaConfirmacao() {
    const QStringList esperado = DadosDepois(2, 1);
    TPastaTeste p;
    Preparar(p, 2);
    p.Fechar();
    MatarEm(p, "saldo-confirmacao", {QStringLiteral("--confirmar")});
    QVERIFY(p.Abrir());
    QCOMPARE(Dados(), esperado);
  }
};

QTEST_GUILESS_MAIN(TesteCliCarregarSaldos)
#include "test_cli_carregar_saldos.moc"
