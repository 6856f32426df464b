// vorn-cli protocolos, protocolo, guias and guia on a small fixture: one collection file with
// two companies, a balance request, a validated guide with two workers and a processed guide
// whose total is NULL.
#include "apoio.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString Rescisorio = QStringLiteral("202612101430150000000000001234");
const QString Saldo = QStringLiteral("202612111000000000000000005678");

// Appends n, zero-padded to three digits, to a fixed digit prefix and passes the result through
// TUtilitarios::LinhaDigitavel. Linha(1) ends in "001" and Linha(2) in "002", so each n gives its
// own code. Only Linha(1) and Linha(2) are inserted, which is why the Guia slot uses Linha(9) as
// an unknown line.
QString Linha(int n) {
  return TUtilitarios::LinhaDigitavel(QStringLiteral("85800000001234502392004010100140000523456") +
                                      QString::number(n).rightJustified(3, QLatin1Char('0')));
}

// Writes all rows through the open folder. It adds three collection files: the rescission file
// Rescisorio (kind 3, valid, with protocol and path), Saldo (kind 7) and FOLHA (kind 1). Under
// Rescisorio it adds two companies and two workers of the first company. It adds a guide bound to
// Rescisorio with two workers, and a processed guide for a file that is not in SFGTBG13.
void Fixture(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO, NM_ARQUIVO, "
                            "IC_ARQUIVO_VALIDO, DT_GERACAO_ARQUIVO) VALUES ('%1', 'P-77', 3, '/tmp/GuiaVORN.QEL', 'S', "
                            "'2026-12-10 14:30:15')").arg(Rescisorio));
  // Saldo has only a number and a generation date, so its protocol, path and validity columns stay
  // NULL.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, DT_GERACAO_ARQUIVO) "
                            "VALUES ('%1', 7, '2026-12-11 10:00:00')").arg(Saldo));
  // FOLHA has kind 1 and no generation date. The default protocolos listing leaves it out, and it
  // appears only when --tipo names kind 1.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('FOLHA', 1)"));
  // The doubled quote in 'D''ÁGUA' is SQL escaping, so the stored name is D'ÁGUA, which is what
  // the JSON checks expect. The company's barcode is Linha(1), the same code as the validated
  // guide.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                            "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO, CO_BARRAS_ENVIO_EMPRESA, "
                            "DT_RECOLHIMENTO_ENVIO_EMPRESA) VALUES ('%1', 1, 11222333000181, 'D''ÁGUA', 30.5, '%2', "
                            "'2026-12-15')").arg(Rescisorio, Linha(1)));
  // The second company has inscription type 2 and a 12-digit number, and no worker rows carry its
  // key. Protocolo therefore expects an empty trabalhadores array for it.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                            "NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL) VALUES ('%1', 2, 123456789012, 'OBRA')").arg(Rescisorio));
  // Each worker's name is the letter plus the PIS text, and each total is 15.25. The 10-digit PIS
  // is stored as a number, and Protocolo expects it back padded to 11 digits.
  for (const char* pis : {"1000000008", "10000000016"}) // named A1000000008 and B10000000016
    p.Executar(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO (NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, "
                              "NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO, "
                              "VR_TOTAL_RECOLHIDO) VALUES ('%1', 1, 11222333000181, %2, 1, '2020-01-01', '%3%2', 15.25)")
                   .arg(Rescisorio, QLatin1String(pis), QLatin1String(qstrlen(pis) == 11 ? "B" : "A")));
  // The validated guide belongs to Rescisorio and has no DT_PROCESSAMENTO, so Guias expects
  // processada false for it. Its total is 30.5.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, "
                            "VR_TOTAL_RECOLHIDO) VALUES ('%1', '%2', 1, 11222333000181, 'D''ÁGUA', '2026-12-15', 30.5)")
                 .arg(Linha(1), Rescisorio));
  // The processed guide omits VR_TOTAL_RECOLHIDO, leaving it NULL, which the listings must show as
  // 0 and "total 0.00". Its 12-digit inscription comes back padded to 14 digits, and ALFA sorts
  // ahead of D'ÁGUA.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_QUITACAO, DT_PROCESSAMENTO) "
                            "VALUES ('%1', 'OUTRO', 2, 123456789012, 'ALFA', '2026-12-14', '2026-12-16')")
                 .arg(Linha(2)));
  // Worker amounts: 10.00 + 5.25 with the rest NULL; the remuneration is not part of the total.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                            "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_REMUNERACAO_RESCISAO, VR_DEPOSITO_RESCISAO, "
                            "VR_MULTA_CNTRO_MULTA_RESCISORIA) VALUES ('%1', 1000000008, '2020-01-01', 1, 'BRUNO', "
                            "900, 10, 5.25)").arg(Linha(1)));
  // ANA has a single amount column, so her total is 15.25, the same as BRUNO's 10 + 5.25. The Guia
  // slot expects ANA before BRUNO even though BRUNO's PIS is the smaller number.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                            "NU_CATEGORIA_GUIA, NO_EMPREGADO, VR_JAM_AVISO_PREVIO) VALUES ('%1', 10000000016, "
                            "'2021-03-04', 7, 'ANA', 15.25)").arg(Linha(1)));
}

// Parses stdout as UTF-8. On output that is not JSON the document is null, so array() or object()
// come back empty and the size checks fail instead of crashing.
QJsonDocument Json(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()); }

} // namespace

// Builds one fixture folder for the whole class in initTestCase. Every slot runs the CLI against
// that same folder through Rodar.
class TesteCliGuias : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    p = std::make_unique<TPastaTeste>();
    // The fixture is written while the folder is open, and the folder is closed before any slot
    // starts a CLI run on it.
    Fixture(*p);
    p->Fechar();
  }
  // Destroys the folder after the last slot.
  void cleanupTestCase() { p.reset(); }

  void Protocolos() {
    const TSaidaCli r = Rodar({QStringLiteral("protocolos"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonArray lista = Json(r).array();
    QCOMPARE(lista.size(), 2); // kind 1 is not a sent file
    const QJsonObject a = lista[0].toObject();
    QCOMPARE(a.value(QStringLiteral("identificador")).toString(), Rescisorio);
    QCOMPARE(a.value(QStringLiteral("tipo")).toInt(), 3);
    QCOMPARE(a.value(QStringLiteral("descricao")).toString(), QStringLiteral("Arquivo Rescisório"));
    QCOMPARE(a.value(QStringLiteral("geracao")).toString(), QStringLiteral("10/12/2026 14:30:15"));
    QCOMPARE(a.value(QStringLiteral("protocolo")).toString(), QStringLiteral("P-77"));
    QCOMPARE(a.value(QStringLiteral("arquivo")).toString(), QStringLiteral("/tmp/GuiaVORN.QEL"));
    QCOMPARE(a.value(QStringLiteral("valido")).toString(), QStringLiteral("S"));
    // value() on a missing key gives Undefined, not Null, so this passes only if "envio" is
    // present and explicitly null.
    QVERIFY(a.value(QStringLiteral("envio")).isNull());
    QCOMPARE(lista[1].toObject().value(QStringLiteral("identificador")).toString(), Saldo);

    // --tipo takes a comma list of kinds. Here it selects Saldo (7) and FOLHA (1) and excludes the
    // kind-3 rescission file.
    const TSaidaCli texto = Rodar({QStringLiteral("protocolos"), QStringLiteral("--tipo"), QStringLiteral("7,1")});
    QVERIFY2(texto.codigo == 0, qPrintable(texto.erros));
    // Two newlines means exactly one line per matching file, with no header line.
    QCOMPARE(texto.saida.count(QLatin1Char('\n')), 2);
    QVERIFY(texto.saida.contains(Saldo));
    QVERIFY(texto.saida.contains(QLatin1String("FOLHA")));
    QVERIFY(!texto.saida.contains(Rescisorio));

    // A non-numeric kind and a --tipo with no value are both usage errors, exit 2.
    QCOMPARE(Rodar({QStringLiteral("protocolos"), QStringLiteral("--tipo"), QStringLiteral("x")}).codigo, 2);
    QCOMPARE(Rodar({QStringLiteral("protocolos"), QStringLiteral("--tipo")}).codigo, 2);
  }

  void Protocolo() {
    const TSaidaCli r = Rodar({QStringLiteral("protocolo"), Rescisorio, QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = Json(r).object();
    const QJsonArray empresas = o.value(QStringLiteral("empresas")).toArray();
    QCOMPARE(empresas.size(), 2);
    const QJsonObject e = empresas[0].toObject();
    QCOMPARE(e.value(QStringLiteral("razao_social")).toString(), QStringLiteral("D'ÁGUA"));
    QCOMPARE(e.value(QStringLiteral("linha_digitavel")).toString(), Linha(1));
    QCOMPARE(e.value(QStringLiteral("recolhimento")).toString(), QStringLiteral("15/12/2026"));
    QCOMPARE(e.value(QStringLiteral("total")).toDouble(), 30.5);
    const QJsonArray trabalhadores = e.value(QStringLiteral("trabalhadores")).toArray();
    QCOMPARE(trabalhadores.size(), 2);
    // The first worker listed is the one with PIS 1000000008, padded to 11 digits.
    QCOMPARE(trabalhadores[0].toObject().value(QStringLiteral("pis")).toString(), QStringLiteral("01000000008"));
    QCOMPARE(trabalhadores[0].toObject().value(QStringLiteral("total")).toDouble(), 15.25);
    QCOMPARE(empresas[1].toObject().value(QStringLiteral("trabalhadores")).toArray().size(), 0);

    // An identifier with no row is exit 1, while a missing identifier argument is a usage error,
    // exit 2.
    QCOMPARE(Rodar({QStringLiteral("protocolo"), QStringLiteral("NADA")}).codigo, 1);
    QCOMPARE(Rodar({QStringLiteral("protocolo")}).codigo, 2);
  }

  void Guias() {
    const TSaidaCli r = Rodar({QStringLiteral("guias"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonArray lista = Json(r).array();
    QCOMPARE(lista.size(), 2);
    const QJsonObject alfa = lista[0].toObject(); // by name
    QCOMPARE(alfa.value(QStringLiteral("razao_social")).toString(), QStringLiteral("ALFA"));
    QCOMPARE(alfa.value(QStringLiteral("total")).toDouble(), 0.0); // NULL
    // ALFA has DT_PROCESSAMENTO set, so it counts as processed.
    QCOMPARE(alfa.value(QStringLiteral("processada")).toBool(), true);
    QCOMPARE(alfa.value(QStringLiteral("quitacao")).toString(), QStringLiteral("14/12/2026"));
    QCOMPARE(alfa.value(QStringLiteral("inscricao")).toString(), QStringLiteral("00123456789012"));
    const QJsonObject agua = lista[1].toObject();
    QCOMPARE(agua.value(QStringLiteral("linha_digitavel")).toString(), Linha(1));
    QCOMPARE(agua.value(QStringLiteral("processada")).toBool(), false);
    QCOMPARE(agua.value(QStringLiteral("total")).toDouble(), 30.5);

    // --arquivo keeps only guides of that file, so the ALFA guide (file 'OUTRO') is dropped and
    // one line remains.
    const TSaidaCli texto = Rodar({QStringLiteral("guias"), QStringLiteral("--arquivo"), Rescisorio});
    QVERIFY2(texto.codigo == 0, qPrintable(texto.erros));
    QCOMPARE(texto.saida.count(QLatin1Char('\n')), 1);
    QVERIFY(texto.saida.contains(Linha(1)));
    // The text form prints totals with two decimals: 30.5 becomes "total 30.50".
    QVERIFY(texto.saida.contains(QLatin1String("total 30.50")));
    const TSaidaCli nula = Rodar({QStringLiteral("guias")});
    QVERIFY(nula.saida.contains(QLatin1String("total 0.00")));
    // An unknown option is a usage error, exit 2.
    QCOMPARE(Rodar({QStringLiteral("guias"), QStringLiteral("--desconhecida")}).codigo, 2);
  }

  void Guia() {
    const TSaidaCli r = Rodar({QStringLiteral("guia"), Linha(1), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = Json(r).object();
    QCOMPARE(o.value(QStringLiteral("razao_social")).toString(), QStringLiteral("D'ÁGUA"));
    const QJsonArray t = o.value(QStringLiteral("trabalhadores")).toArray();
    QCOMPARE(t.size(), 2);
    QCOMPARE(t[0].toObject().value(QStringLiteral("nome")).toString(), QStringLiteral("ANA"));
    QCOMPARE(t[0].toObject().value(QStringLiteral("categoria")).toInt(), 7);
    QCOMPARE(t[0].toObject().value(QStringLiteral("total")).toDouble(), 15.25);
    QCOMPARE(t[1].toObject().value(QStringLiteral("pis")).toString(), QStringLiteral("01000000008"));
    QCOMPARE(t[1].toObject().value(QStringLiteral("admissao")).toString(), QStringLiteral("01/01/2020"));
    // BRUNO's total is 10 + 5.25. Remuneration 900 is excluded, so it equals ANA's 15.25.
    QCOMPARE(t[1].toObject().value(QStringLiteral("total")).toDouble(), 15.25);

    // Linha(9) was never inserted, so the lookup finds nothing and exits 1.
    QCOMPARE(Rodar({QStringLiteral("guia"), Linha(9)}).codigo, 1);
  }

private:
  // Each prepend puts its item in front of the list, so after both calls the arguments read
  // "--pasta <folder>" followed by the slot's own arguments.
  TSaidaCli Rodar(QStringList argumentos) {
    argumentos.prepend(p->Pasta());
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteCliGuias)
#include "test_cli_guias.moc"
