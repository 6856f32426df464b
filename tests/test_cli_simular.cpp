// vorn-cli simular: the calculation of every link taking part in the open movement, as text
// and as JSON, without storing; without an open movement it fails.
#include "apoio.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {

// Two links taking part in one company, one link out of the movement. The first is the worked
// example of the calculation (category 1, FPAS 507, SIMPLES 1, I1, notice 2, T 01/03/2005, paid
// on 07/03/2005, bases 1000 / 500 / 1000, balance 10000 informed by nobody): 406 due 07/03/2005
// with 80.00 + 5.00; 407 and 408 due 11/03/2005 with 40.00 + 2.50 and 80.00 + 5.00; the fine
// on 10000 + 80 + 40 + 80 = 10200: 4080.00 + 1020.00; total 5312.50. The second has a bank
// balance and no bank account to date its JAM from: not computed, error 372.
void Movimento(TPastaTeste& p, bool aberto) {
  // One company of inscription type 1; every link key below uses this same type and number, so all
  // three links belong to it.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                            "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 1, 507, 'EMPRESA', 'E')"));
  // One worker per link; the third PIS is the one whose link is inserted with estado 0 below and
  // so stays out of the movement.
  for (const char* pis : {"10000000008", "10000000016", "10000000024"})
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, 'NOME')")
                   .arg(QLatin1String(pis)));
  // Per-link settings: PIS, the IC_ESTADO_MOVIMENTO value and the IC_ORIGEM_SALDO_RESCISORIO
  // letter. 10000000016 is inserted first, so the order Json expects (10000000008 first) has to
  // come from the program's sort by PIS, not from insertion order.
  struct {
    const char* pis;
    int estado;
    const char* origem;
  } vinculos[] = {{"10000000016", 1, "C"}, {"10000000008", 1, "N"}, {"10000000024", 0, "N"}};
  for (const auto& v : vinculos) {
    // Key columns shared by the link row and its termination row (type 1, company, PIS, category
    // 1, admission 10/01/2000), so both inserts describe the same link.
    const QString chave = QStringLiteral("1, 11222333000181, %1, 1, '2000-01-10'").arg(QLatin1String(v.pis));
    // Every link gets movement code I1, notice 2 and movement date 01/03/2005; only
    // IC_ESTADO_MOVIMENTO differs between them.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                              "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) "
                              "VALUES (%1, 'I1', '411010', '01', '2000-01-10', 2, %2, '2005-03-01', 'N')")
                   .arg(chave)
                   .arg(v.estado));
    // Bases 1000 / 500 / 1000 and balance 10000 are the same for every link; only the balance
    // origin differs: 'C' for the link expected to end in 372, 'N' for the others.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                              "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, "
                              "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                              "VALUES (%1, 1000, 500, 1000, 'N', '%2', 10000)")
                   .arg(chave, QLatin1String(v.origem)));
  }
  // The opening row with payment date 07/03/2005 is what SemMovimentoAberto leaves out to get the
  // failure.
  if (aberto)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                              "DT_PAGAMENTO) VALUES (1, 11222333000181, '2005-03-07')"));
}

// Expected JSON of one parcel, with jam, multa_contribuicao and multa fixed at 0.0; QCOMPARE on
// whole objects also fails on any extra or missing key in the program's output.
QJsonObject Parcela(const char* data, double deposito, double contribuicao, double base, double baseMulta) {
  QJsonObject o;
  o.insert(QStringLiteral("data_devida"), QString::fromLatin1(data));
  o.insert(QStringLiteral("deposito"), deposito);
  o.insert(QStringLiteral("jam"), 0.0);
  o.insert(QStringLiteral("contribuicao"), contribuicao);
  o.insert(QStringLiteral("multa_contribuicao"), 0.0);
  o.insert(QStringLiteral("multa"), 0.0);
  o.insert(QStringLiteral("valor_base"), base);
  o.insert(QStringLiteral("base_multa"), baseMulta);
  return o;
}
// Waits until the process wrote the text on stderr (or ended).
bool EsperarErros(QProcess& p, const QString& texto, QByteArray& lido) {
  // One minute in all; each pass waits at most 200 ms for new output, so a process that ends
  // without the text returns false soon instead of waiting out the deadline.
  QDeadlineTimer prazo(60000);
  while (!prazo.hasExpired()) {
    // Output accumulates across passes, so a text split over two reads is still found, and the
    // caller can print everything read on failure.
    lido += p.readAllStandardError();
    if (QString::fromUtf8(lido).contains(texto)) return true;
    // Tested only after the last read, so text written just before exiting is still seen.
    if (p.state() == QProcess::NotRunning) return false;
    p.waitForReadyRead(200);
  }
  return false;
}

} // namespace

class TesteCliSimular : public QObject {
  Q_OBJECT
private slots:
  void Json() {
    TPastaTeste p;
    Movimento(p, true);
    // Closes the test's own connection before vorn-cli opens the folder; it is reopened with Abrir
    // only after the run.
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("simular")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(r.saida.toUtf8(), &erro);
    QVERIFY2(doc.isArray(), qPrintable(erro.errorString() + QStringLiteral(": ") + r.saida));
    const QJsonArray lista = doc.array();
    QCOMPARE(lista.size(), 2); // the link out of the movement is not listed

    // Participant order: type, number, PIS, admission, category.
    const QJsonObject a = lista[0].toObject();
    QCOMPARE(a.value(QStringLiteral("tipo_inscricao")).toInt(), 1);
    QCOMPARE(a.value(QStringLiteral("inscricao")).toInteger(), Q_INT64_C(11222333000181));
    QCOMPARE(a.value(QStringLiteral("pis")).toInteger(), Q_INT64_C(10000000008));
    QCOMPARE(a.value(QStringLiteral("categoria")).toInt(), 1);
    QCOMPARE(a.value(QStringLiteral("admissao")).toString(), QStringLiteral("10/01/2000"));
    QCOMPARE(a.value(QStringLiteral("calculado")).toBool(), true);
    QCOMPARE(a.value(QStringLiteral("erro")).toInt(), 0);
    // 5312.50 = (80 + 5) + (40 + 2.50) + (80 + 5) + (4080 + 1020), the deposito plus contribuicao
    // of the four parcels.
    QCOMPARE(a.value(QStringLiteral("total")).toDouble(), 5312.50);
    const QJsonObject parcelas = a.value(QStringLiteral("parcelas")).toObject();
    // QJsonObject keys come back sorted, so this checks that exactly these four parcels exist.
    QCOMPARE(parcelas.keys(), (QStringList{"400", "406", "407", "408"}));
    QCOMPARE(parcelas.value(QStringLiteral("406")).toObject(), Parcela("07/03/2005", 80.00, 5.00, 1000.00, 80.00));
    QCOMPARE(parcelas.value(QStringLiteral("407")).toObject(), Parcela("11/03/2005", 40.00, 2.50, 500.00, 40.00));
    QCOMPARE(parcelas.value(QStringLiteral("408")).toObject(), Parcela("11/03/2005", 80.00, 5.00, 1000.00, 80.00));
    // Parcel 400 is the fine: base 10200 is the balance 10000 plus the deposits 80 + 40 + 80;
    // 4080.00 is 40 % and 1020.00 is 10 % of it.
    QCOMPARE(parcelas.value(QStringLiteral("400")).toObject(),
             Parcela("11/03/2005", 4080.00, 1020.00, 10200.00, 10200.00));

    const QJsonObject b = lista[1].toObject();
    QCOMPARE(b.value(QStringLiteral("pis")).toInteger(), Q_INT64_C(10000000016));
    QCOMPARE(b.value(QStringLiteral("calculado")).toBool(), false);
    QCOMPARE(b.value(QStringLiteral("erro")).toInt(), 372);
    QCOMPARE(b.value(QStringLiteral("total")).toDouble(), 0.0);
    const QJsonObject p400 = b.value(QStringLiteral("parcelas")).toObject().value(QStringLiteral("400")).toObject();
    // Without a result, the fine's due date comes out as JSON null rather than as an empty string.
    QVERIFY(p400.value(QStringLiteral("data_devida")).isNull());

    // Nothing was stored.
    QVERIFY(p.Abrir());
    // DT_DEVIDA_MULTA_RESCISORIA stays NULL on every termination row, so simular wrote none of its
    // results back.
    QCOMPARE(p.Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG06_INFORMACAO_RESCISAO "
                                     "WHERE DT_DEVIDA_MULTA_RESCISORIA IS NOT NULL")),
             0);
  }

  void Texto() {
    TPastaTeste p;
    Movimento(p, true);
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("simular")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // SkipEmptyParts drops the trailing newline, leaving one line per participant.
    const QStringList linhas = r.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 2);
    // Text output writes money with dot thousands and comma decimals: 5312.50 shows as 5.312,50.
    QVERIFY2(linhas[0].contains(QStringLiteral("10000000008")) && linhas[0].contains(QStringLiteral("5.312,50")),
             qPrintable(linhas[0]));
    QVERIFY2(linhas[1].contains(QStringLiteral("10000000016")) && linhas[1].contains(QStringLiteral("372")),
             qPrintable(linhas[1]));
  }

  void CodigoDeMovimentacaoDesconhecido() {
    TPastaTeste p;
    Movimento(p, true);
    // Only 10000000016 gets the unrecognised code Z9, done before Fechar so vorn-cli reads it.
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'Z9' WHERE NU_PIS = 10000000016"));
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("simular")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QCOMPARE(lista.size(), 2); // not silently left out
    const QJsonObject b = lista[1].toObject();
    QCOMPARE(b.value(QStringLiteral("pis")).toInteger(), Q_INT64_C(10000000016));
    QCOMPARE(b.value(QStringLiteral("calculado")).toBool(), false);
    // 338 here rather than the 372 this same link gives in Json, so the movement code check
    // prevails; the run still exits 0.
    QCOMPARE(b.value(QStringLiteral("erro")).toInt(), 338);
  }

  void SemMovimentoAberto() {
    TPastaTeste p;
    Movimento(p, false);
    p.Fechar();
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("simular")});
    QVERIFY(r.codigo != 0);
    // On failure stdout stays empty, so a JSON reader never gets a partial array; the reason goes
    // to stderr only.
    QVERIFY(r.saida.isEmpty());
    QVERIFY2(r.erros.contains(QStringLiteral("movimento aberto")), qPrintable(r.erros));
  }

  // A signal in the middle of the job (held after its first link by the test hold) ends it
  // within 3 s with 128 + the signal; the next run has the folder and the database to itself.
  void Sinal_data() {
    QTest::addColumn<int>("sinal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
  }
  void Sinal() {
    QFETCH(int, sinal);
    TPastaTeste p;
    Movimento(p, true);
    p.Fechar();
    QProcess cli;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The hold is turned on through the environment; EsperarErros then waits for its announcement,
    // so the signal lands mid-job and not before the start or after the end.
    ambiente.insert(QStringLiteral("VORN_TESTE_PAUSA"), QStringLiteral("simular"));
    cli.setProcessEnvironment(ambiente);
    cli.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), {QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("simular")});
    QByteArray erros;
    QVERIFY2(EsperarErros(cli, QStringLiteral("pausa: simular"), erros), erros.constData());
    ::kill(static_cast<pid_t>(cli.processId()), sinal);
    QVERIFY(cli.waitForFinished(3000));
    // NormalExit with 128 + signal means the program handles the signal and exits by itself; a
    // signal left unhandled would give CrashExit.
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 128 + sinal);
    // Picks up stderr written after the pause message, where the interruption notice goes.
    erros += cli.readAllStandardError();
    QVERIFY2(QString::fromUtf8(erros).contains(QStringLiteral("Interrompido pelo sinal %1").arg(sinal)), erros.constData());
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("simular")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // The second run, without the hold, finishes and simulates both participating links.
    QVERIFY(r.erros.contains(QStringLiteral("2 vínculos simulados")));
  }
};

QTEST_GUILESS_MAIN(TesteCliSimular)
#include "test_cli_simular.moc"
