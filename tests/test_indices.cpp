// The index-table package: the check code of an entry's time, the refusals (each leaves every
// table as it was), a good package replacing the tables and recomputing the complement
// deposits, a cancelled import, and vorn-cli importar-indices (its output, a refusal, and a
// process killed inside its transaction).
#include "apoio.h"
#include "fixturamovimento.h"
#include "pacoteIndices.h"
#include "unBackup.h"
#include "unIndices.h"
#include "unTDiaUtil.h"
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <csignal>

namespace {

using namespace FixturaMovimento;

// Tests importing an index-table package with TImportacaoIndices, plus the package helpers, each
// test against its own TPastaTeste folder. A test usually builds a registration with Cadastro,
// snapshots with Dump every table an import may touch, and imports a zip written by TPacoteTeste.
// It then compares the snapshot: equal after a refusal, a cancel or a killed process, and replaced
// after a good package. DataEdital and DataPagamento are checked alongside the tables;
// RecarregarAposIndices and RecarregarAposRestauracao are called before they are read. The
// command-line tests run the built vorn-cli on the same folder after closing the test's own
// connection with Fechar, and reopen it with Abrir. TabelasIndices lists the four tables a package
// replaces.
const QStringList TabelasIndices{QStringLiteral("SFGTBT15_DIA_UTIL"), QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
                                 QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"), QStringLiteral("SFGTBT18_INDICE_PRORATA")};

// What an import may change: the four tables, the opening row, the complements and their totals.
QStringList Dump() {
  QStringList r;
  for (const QString& t : TabelasIndices + QStringList{QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"),
                                                       QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
                                                       QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
                                                       QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")}) {
    // SELECT * has no ORDER BY; the per-table sort below makes the snapshot independent of the
    // database's row order.
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT * FROM ") + t);
    QStringList linhas;
    for (int l = 0; l < ds->RecordCount(); ++l) {
      QStringList c;
      for (int i = 0; i < ds->FieldCount(); ++i) {
        const TValor v = ds->Valor(l, i);
        // A non-text value is printed as its real member with 17 significant digits followed by
        // its integer member. That keeps distinct doubles distinct in the text.
        c << (v.EhNulo() ? QStringLiteral("<null>") : v.tipo == TValor::Texto ? v.texto : QString::number(v.real, 'g', 17) + QString::number(v.inteiro));
      }
      // Each line starts with its table name, so PacoteBom can pick out the index tables with the
      // prefix SFGTBT.
      linhas << t + QLatin1Char('|') + c.join(QLatin1Char('|'));
    }
    linhas.sort();
    r << linhas;
  }
  return r;
}

// A link of ALFA with one complement row (11/2026, 1000.00) whose stored deposit is wrong, and
// an open movement.
void Cadastro(TPastaTeste& p) {
  Empresa(p, Alfa, QStringLiteral("ALFA COMERCIO LTDA"), QStringLiteral("A"));
  Trabalhador(p, Ana, QStringLiteral("ANA SOUZA"));
  Vinculo(p, Alfa, Ana, 0);
  // Chave(Alfa, Ana) fills the five key columns. Then come complement 1, competence 2026/11,
  // remuneration 1000 and a deposit of 1, which a good import recomputes to 80.20.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                            "VR_REMUNERACAO, VR_DEPOSITO) VALUES (%1, 1, 2026, 11, 1000, 1)")
                 .arg(Chave(Alfa, Ana)));
  // The link's total is also set to 1, so a recomputation shows there too.
  p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_CMPLO_SALDO = 1"));
  // Payment date 2026-12-10 opens a movement. CarregarDataPagamento loads it into DataPagamento,
  // which Recusado expects to stay unchanged.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES ('2026-12-10')"));
  CarregarDataPagamento();
}

QString Deposito(TPastaTeste& p) {
  // Casting to VARCHAR returns the decimal as text, such as "80.20", so the comparison is exact.
  return p.Valor(QStringLiteral("SELECT CAST(VR_DEPOSITO AS VARCHAR(20)) FROM SFGTBG07_COMPLEMENTO_SALDO"));
}

QString Total(TPastaTeste& p) {
  return p.Valor(QStringLiteral("SELECT CAST(VR_DEPOSITO_CMPLO_SALDO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO"));
}

// vorn-cli on the folder with a hold in the environment.
QProcess* IniciarCli(QProcess& proc, const QStringList& argumentos, const QString& pausa) {
  QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
  // VORN_TESTE_PAUSA names the point where the child pauses. Morto waits for "pausa: <name>" on
  // the child's standard error.
  amb.insert(QStringLiteral("VORN_TESTE_PAUSA"), pausa);
  proc.setProcessEnvironment(amb);
  proc.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"), argumentos);
  // Returns the caller's own QProcess; the caller keeps ownership.
  return &proc;
}

} // namespace

class TesteIndices : public QObject {
  Q_OBJECT
private slots:
  void CodigoConferencia_data() {
    QTest::addColumn<QDateTime>("hora");
    QTest::addColumn<int>("codigo");
    QTest::newRow("15/03/2010 09:27") << QDateTime(QDate(2010, 3, 15), QTime(9, 27)) << 93319;
    // X + Y = 3,488,893,789: past 2^31, the low 32 bits read as a signed number.
    QTest::newRow("29/12/1999 23:59") << QDateTime(QDate(1999, 12, 29), QTime(23, 59)) << -806073507;
    // 09:27:59 gives the same code as 09:27.
    QTest::newRow("seconds do not count") << QDateTime(QDate(2010, 3, 15), QTime(9, 27, 59)) << 93319;
    // Midnight of 01/01/2000 gives 0.
    QTest::newRow("01/01/2000 00:00") << QDateTime(QDate(2000, 1, 1), QTime(0, 0)) << 0;
  }
  void CodigoConferencia() {
    QFETCH(QDateTime, hora);
    QFETCH(int, codigo);
    QCOMPARE(CodigoConferenciaIndice(hora), codigo);
  }

  void NomePacote_data() {
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<bool>("valido");
    // The name is matched without regard to case, and only on the last path component.
    QTest::newRow("IndicesVORN.zip") << "/a/IndicesVORN.zip" << true;
    QTest::newRow("IND_VORN.ZIP") << "IND_VORN.ZIP" << true;
    QTest::newRow("any case") << "/a/ind_vorn.Zip" << true;
    QTest::newRow("other name") << "/a/IND_VORN2.ZIP" << false;
    // A folder called IND_VORN.ZIP does not make the zip inside it valid.
    QTest::newRow("folder of that name") << "/IND_VORN.ZIP/x.zip" << false;
  }
  void NomePacote() {
    QFETCH(QString, caminho);
    QFETCH(bool, valido);
    QCOMPARE(TPacoteIndices::NomeValido(caminho), valido);
  }

  void DataTipada_data() {
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QString>("valor"); // null: refused
    // A DATE literal is accepted only as 'yyyy-mm-dd' naming a real day. Valores then holds the
    // bare value, without quotes or the DATE word.
    QTest::newRow("DATE literal") << "INSERT INTO T (D) VALUES (DATE '2026-12-01');" << "2026-12-01";
    QTest::newRow("lower case") << "insert into T (D) values (date '2000-02-29');" << "2000-02-29";
    QTest::newRow("no such day") << "INSERT INTO T (D) VALUES (DATE '2026-02-30');" << QString();
    QTest::newRow("other form") << "INSERT INTO T (D) VALUES (DATE '01/12/2026');" << QString();
    QTest::newRow("DATE without text") << "INSERT INTO T (D) VALUES (DATE 2026);" << QString();
    QTest::newRow("CURRENT_DATE") << "INSERT INTO T (D) VALUES (CURRENT_DATE);" << QString();
  }
  void DataTipada() {
    QFETCH(QString, linha);
    QFETCH(QString, valor);
    TInsertTabela ins;
    // AnalisarInsert answers true exactly for the rows that carry an expected value.
    QCOMPARE(AnalisarInsert(linha, ins), !valor.isNull());
    if (!valor.isNull()) QCOMPARE(ins.Valores, QStringList{valor});
  }

  // Each package is refused with 0192 and changes nothing: tables, opening, deposits, dates.
  void Recusado_data() {
    QTest::addColumn<QString>("caso");
    for (const char* c : {"nona entrada", "conferencia renomeada", "../PRORATA", "minuto depois", "conferencia ilegivel",
                          "UPDATE", "sem lista de colunas", "outra tabela", "coluna desconhecida", "DROP apos o comando",
                          "PRORATA sem linhas", "data invalida", "chave repetida", "truncado", "pasta no nome"})
      QTest::newRow(c) << QString::fromLatin1(c);
  }
  void Recusado() {
    QFETCH(QString, caso);
    TPastaTeste p;
    Cadastro(p);
    const QStringList antes = Dump();
    const TDateTime edital = DataEdital;
    TPacoteTeste pacote = TPacoteTeste::Amostra(30);
    // Appends one statement line, with its newline, to the named entry.
    auto acrescentar = [&](const QString& arquivo, const QByteArray& linha) {
      pacote.Entrada(arquivo)->Conteudo += linha + "\n";
    };
    if (caso == QLatin1String("nona entrada")) {
      // An extra LEIAME.TXT entry, stamped with the first entry's time, makes the package refused.
      pacote.Entradas << TEntradaPacoteTeste{QStringLiteral("LEIAME.TXT"), "x", pacote.Entradas[0].Hora};
    } else if (caso == QLatin1String("conferencia renomeada")) {
      // The check entry DIAUTIL.001 renamed.
      pacote.Entrada(QStringLiteral("DIAUTIL.001"))->Nome = QStringLiteral("DIAUTIL.002");
    } else if (caso == QLatin1String("../PRORATA")) {
      // An entry name with a path part, whether "../" or a folder, is refused.
      pacote.Entrada(QStringLiteral("PRORATA"))->Nome = QStringLiteral("../PRORATA");
    } else if (caso == QLatin1String("pasta no nome")) {
      pacote.Entrada(QStringLiteral("PRORATA"))->Nome = QStringLiteral("X/PRORATA");
    } else if (caso == QLatin1String("minuto depois")) {
      TEntradaPacoteTeste* e = pacote.Entrada(QStringLiteral("SIMPLIFICADO"));
      // One minute is the smallest time change that alters the check code, since seconds do not
      // count.
      e->Hora = e->Hora.addSecs(60);
    } else if (caso == QLatin1String("conferencia ilegivel")) {
      // A check entry whose content is not a number.
      pacote.Entrada(QStringLiteral("GUIARESCISORIA.001"))->Conteudo = "noventa e três mil";
    } else if (caso == QLatin1String("UPDATE")) {
      // Every line must be an INSERT with a column list into its own index table and known
      // columns. UPDATE, a missing column list, another table, an unknown column and a second
      // statement on the line are each refused.
      acrescentar(QStringLiteral("PRORATA"), "UPDATE SFGTBT18_INDICE_PRORATA SET IN_ATRASO_MES = 0;");
    } else if (caso == QLatin1String("sem lista de colunas")) {
      acrescentar(QStringLiteral("PRORATA"), "INSERT INTO SFGTBT18_INDICE_PRORATA VALUES (DATE '2026-12-01', "
                                             "DATE '2027-01-11', 0.1, 0.1, 0.1);");
    } else if (caso == QLatin1String("outra tabela")) {
      acrescentar(QStringLiteral("DIAUTIL"), "INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (DT_PAGAMENTO) VALUES (DATE '2026-12-11');");
    } else if (caso == QLatin1String("coluna desconhecida")) {
      acrescentar(QStringLiteral("DIAUTIL"), "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL, RDB$DB_KEY) VALUES (DATE '1999-01-04', 1);");
    } else if (caso == QLatin1String("DROP apos o comando")) {
      acrescentar(QStringLiteral("DIAUTIL"),
                  "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('1999-01-04'); DROP TABLE SFGTBG02_EMPRESA; --');");
    } else if (caso == QLatin1String("PRORATA sem linhas")) {
      // An entry of blank lines only leaves the table without rows, which is refused.
      pacote.Entrada(QStringLiteral("PRORATA"))->Conteudo = "\r\n  \r\n";
    } else if (caso == QLatin1String("data invalida")) {
      // 1999 is not a leap year, so 29/02 does not exist.
      acrescentar(QStringLiteral("DIAUTIL"), "INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (DATE '1999-02-29');");
    } else if (caso == QLatin1String("chave repetida")) {
      // Parses, but the database refuses the second row: the whole load is undone.
      acrescentar(QStringLiteral("PRORATA"), pacote.Entrada(QStringLiteral("PRORATA"))->Conteudo.split('\n').first());
    }
    QString arquivo;
    if (caso == QLatin1String("truncado")) {
      arquivo = p.Caminho(QStringLiteral("IND_VORN.ZIP"));
      // chopped(40) drops the last 40 bytes of the zip, so the archive cannot be read.
      p.GravarArquivo(QStringLiteral("IND_VORN.ZIP"), pacote.Zip().chopped(40));
    } else {
      arquivo = pacote.Gravar(p.Pasta());
    }
    TImportacaoIndices importacao;
    // A refusal answers false with code "0192" and a non-empty detail.
    QVERIFY(!importacao.Importar(arquivo));
    QCOMPARE(importacao.CodigoMensagem, QStringLiteral("0192"));
    QVERIFY(!importacao.Detalhe.isEmpty());
    // No transaction may be left open on the session after a refusal.
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(Dump(), antes);
    QCOMPARE(DataEdital, edital);
    // Still the payment date loaded in Cadastro.
    QCOMPARE(DataPagamento, Datas::Codificar(2026, 12, 10));
    // The empresa row survives the DROP and DELETE text placed in the packages.
    QVERIFY(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")) == 1);
  }

  // The sample set replaces whatever the tables held; the movement is ended; the deposits are
  // computed on the new tables; a changed JAM factor changes the deposit. A backup taken
  // before brings the old tables back.
  void PacoteBom() {
    TPastaTeste p;
    Cadastro(p);
    const QStringList amostra = Dump();
    TBackup backup;
    const QString pastaBackup = p.Caminho(QStringLiteral("backup"));
    QDir().mkpath(pastaBackup);
    // The backup captures the tables exactly as in the snapshot amostra.
    QVERIFY2(backup.Exportar(pastaBackup), qPrintable(backup.Erro));

    // After the backup, the index tables are altered: an extra day is added and the pro-rata rows
    // after 2026-12-20 are removed. The import must undo both (checked at 483 and 498).
    p.Executar(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES ('1999-01-04')"));
    p.Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA > '2026-12-20'"));
    const int prorata = 20;
    TPacoteTeste pacote = TPacoteTeste::Amostra();
    int avancos = 0, maximo = 0;
    TImportacaoIndices importacao;
    // DefinirMaximo receives the total row count; Avancar is called as rows are inserted.
    importacao.DefinirMaximo = [&](int n) { maximo = n; };
    importacao.Avancar = [&] { ++avancos; };
    QVERIFY2(importacao.Importar(pacote.Gravar(p.Pasta(), QStringLiteral("IndicesVORN.zip"))),
             qPrintable(importacao.Detalhe));
    // Reloads the values kept in memory from the new tables before they are checked.
    RecarregarAposIndices();
    QCOMPARE(importacao.CodigoMensagem, QString());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL = '1999-01-04'")), 0);
    QCOMPARE(importacao.Linhas.value(QStringLiteral("SFGTBT18_INDICE_PRORATA")), prorata);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT18_INDICE_PRORATA")), prorata);
    qint64 linhas = 0;
    for (qint64 n : importacao.Linhas) linhas += n;
    QCOMPARE(maximo, static_cast<int>(linhas));
    // One Avancar for each row counted in Linhas.
    QCOMPARE(avancos, maximo);
    // The one link with a complement, ALFA with ANA.
    QCOMPARE(importacao.VinculosRecalculados, 1);
    // The opening row is deleted and the payment date is null: the movement has ended.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    QCOMPARE(DataPagamento, DataNula);
    QCOMPARE(DataEdital, Datas::Codificar(2026, 12, 1));
    // The deposit of 1 is recomputed from the new indices, and the link's total follows it.
    QCOMPARE(Deposito(p), QStringLiteral("80.20"));
    QCOMPARE(Total(p), QStringLiteral("80.20"));
    // The index tables are the sample set again (the movement and the deposits changed).
    QStringList indices = Dump().filter(QRegularExpression(QStringLiteral("^SFGTBT")));
    QCOMPARE(indices, amostra.filter(QRegularExpression(QStringLiteral("^SFGTBT"))));

    // JAM of competence 11/2026 for options after 09/1971: 0.0025 -> 0.005.
    QByteArray& simplificado = pacote.Entrada(QStringLiteral("SIMPLIFICADO"))->Conteudo;
    const QByteArray antigo = "DATE '2026-11-01', 0.004166667, 0.003750000, 0.003333333, 0.003000000, 0.002666667, 0.002500000,";
    QVERIFY(simplificado.contains(antigo));
    // The replacement is done on a copy because antigo is const. It changes only the 0.002500000
    // factor in the 11/2026 row.
    simplificado.replace(antigo, QByteArray(antigo).replace("0.002500000,", "0.005000000,"));
    QVERIFY(importacao.Importar(pacote.Gravar(p.Pasta())));
    // Doubling the factor raises the deposit from 80.20 to 80.40.
    QCOMPARE(Deposito(p), QStringLiteral("80.40"));
    QCOMPARE(Total(p), QStringLiteral("80.40"));

    // A backup of before the import restores the tables it held.
    QVERIFY2(backup.Restaurar(pastaBackup), qPrintable(backup.Erro));
    RecarregarAposRestauracao();
    // The restore brings back every dumped table, including the opening row and the wrong
    // deposits.
    QCOMPARE(Dump(), amostra);
  }

  // Cancelled half-way through the statements: rolled back, nothing changed, no message code.
  void Cancelado() {
    TPastaTeste p;
    Cadastro(p);
    const QStringList antes = Dump();
    int linhas = 0;
    TImportacaoIndices importacao;
    importacao.Avancar = [&] { ++linhas; };
    // Cancelar turns true after 50 rows. linhas stopping at exactly 50 shows no further Avancar
    // once it does.
    importacao.Cancelar = [&] { return linhas >= 50; };
    QVERIFY(!importacao.Importar(TPacoteTeste::Amostra(30).Gravar(p.Pasta())));
    QVERIFY(importacao.Cancelado);
    // A cancel sets Cancelado and leaves the message code empty, unlike a refusal.
    QCOMPARE(importacao.CodigoMensagem, QString());
    QCOMPARE(linhas, 50);
    QCOMPARE(Dump(), antes);
  }

  // Inside a caller's transaction a failure reaches the caller.
  void TransacaoDaChamadora() {
    TPastaTeste p;
    TPacoteTeste pacote = TPacoteTeste::Amostra(10);
    // Column X is unknown, so loading this line fails.
    pacote.Entrada(QStringLiteral("PRORATA"))->Conteudo += "INSERT INTO SFGTBT18_INDICE_PRORATA (X) VALUES (1);\n";
    const QString arquivo = pacote.Gravar(p.Pasta());
    Sessao->IniciarTransacao();
    TImportacaoIndices importacao;
    // With the caller's transaction open, the failure comes out as an exception instead of a false
    // answer.
    QVERIFY_THROWS_EXCEPTION(std::exception, importacao.Importar(arquivo));
    Sessao->DesfazerTransacao();
  }

  void Cli() {
    TPastaTeste p;
    const QString bom = TPacoteTeste::Amostra(40).Gravar(p.Pasta());
    TPacoteTeste ruim = TPacoteTeste::Amostra(5);
    // The bad package hides a DELETE in the DIAUTIL entry.
    ruim.Entrada(QStringLiteral("DIAUTIL"))->Conteudo += "DELETE FROM SFGTBG02_EMPRESA;\n";
    const QString pastaRuim = p.Caminho(QStringLiteral("ruim"));
    QDir().mkpath(pastaRuim);
    // It gets a valid name in its own folder, so only its content is wrong.
    const QString arquivoRuim = ruim.Gravar(pastaRuim, QStringLiteral("IndicesVORN.zip"));
    // The child process opens the folder itself, so the test's connection is closed first.
    p.Fechar();

    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("importar-indices"), bom, QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("edital")).toString(), QStringLiteral("01/12/2026"));
    QCOMPARE(o.value(QStringLiteral("vigencia")).toString(), QStringLiteral("10/12/2026 à 09/01/2027"));
    QCOMPARE(o.value(QStringLiteral("linhas")).toObject().value(QStringLiteral("SFGTBT15_DIA_UTIL")).toInt(), 40);
    QCOMPARE(o.value(QStringLiteral("linhas")).toObject().value(QStringLiteral("SFGTBT18_INDICE_PRORATA")).toInt(), 20);
    // No complement rows exist in this folder, so no link is recalculated.
    QCOMPARE(o.value(QStringLiteral("vinculos_recalculados")).toInt(), 0);

    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("importar-indices"), arquivoRuim});
    // A refusal exits with 1. It prints TI0192 on standard output and names the faulty entry on
    // standard error.
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.saida.startsWith(QStringLiteral("TI0192 - Arquivo de índices do FGTS inválido.")), qPrintable(r.saida));
    QVERIFY2(r.erros.contains(QStringLiteral("DIAUTIL")), qPrintable(r.erros));

    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("importar-indices"), p.Caminho(QStringLiteral("outro.zip"))});
    // A path to a differently named file that does not exist exits with 2.
    QCOMPARE(r.codigo, 2);
    QVERIFY(p.Abrir());
    // The 40 days from the good import are still there; the refused package changed nothing.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT15_DIA_UTIL")), 40);
  }

  // SIGKILL while the import holds its transaction: the next start finds the tables as before.
  void Morto() {
    TPastaTeste p;
    Cadastro(p);
    // The package holds the first competences only: a complement of 11/2026 would find no index.
    p.Executar(QStringLiteral("DELETE FROM SFGTBG07_COMPLEMENTO_SALDO"));
    const QStringList antes = Dump();
    const QString arquivo = TPacoteTeste::Amostra(30).Gravar(p.Pasta());
    p.Fechar();
    QProcess proc;
    IniciarCli(proc, {QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("importar-indices"), arquivo},
               QStringLiteral("indices-transacao"));
    QVERIFY(proc.waitForStarted());
    QByteArray lido;
    QDeadlineTimer prazo(60000);
    // Reads standard error until the pause line appears, 60 seconds pass, or the child exits.
    while (!lido.contains("pausa: indices-transacao") && !prazo.hasExpired() && proc.state() == QProcess::Running) {
      proc.waitForReadyRead(200);
      lido += proc.readAllStandardError();
    }
    QVERIFY2(lido.contains("pausa: indices-transacao"), lido.constData());
    ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
    QVERIFY(proc.waitForFinished());
    QVERIFY(p.Abrir());
    // Reopening the folder shows no trace of the unfinished import.
    QCOMPARE(Dump(), antes);
  }
};

QTEST_GUILESS_MAIN(TesteIndices)
#include "test_indices.moc"
