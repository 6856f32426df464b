// The sent-file registry: file rows and their kinds, stored lines, company and worker rows,
// the company totals, the answers of the bank, and how a database failure reaches the caller.
#include "apoio.h"
#include "unDatas.h"
#include "unExcecoes.h"
#include "unProtocolo.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {

// A 30-character file identifier; IncluirConsultarAlterar looks it up with two trailing spaces and
// gets it back without them.
const QString Id = QStringLiteral("123456789012345678901234567890");
// A second file whose rows sit beside Id's in every table, so each test can show that work on Id
// never reads or changes them.
const QString Outro = QStringLiteral("999999999999999999999999999999");

// A number column as the database writes it in text (NUMERIC with its two places, "" for NULL).
QString Texto(TPastaTeste& p, const QString& coluna, const QString& tabela, const QString& onde) {
  return p.Valor(QStringLiteral("SELECT CAST(%1 AS VARCHAR(40)) FROM %2 WHERE %3").arg(coluna, tabela, onde));
}

// A minimal file row of the given kind and generation date; a failed QVERIFY here only leaves this
// helper, and the failure is still recorded against the calling test.
void Registrar(const QString& id, int tipo, TDateTime geracao) {
  TProtocolo p;
  p.Identificador = id;
  p.TipoArquivo = tipo;
  p.DataGeracao = geracao;
  QVERIFY(p.Incluir());
}

} // namespace

class TesteProtocolo : public QObject {
  Q_OBJECT
private slots:
  // A new TPastaTeste before every test function and every data row: ListarPorTipo registers C, A
  // and B in each row, and RegistrarValidacao counts zero file rows, which both need tables
  // without earlier rows.
  void init() { p = std::make_unique<TPastaTeste>(); }
  // Released after each test so the next one cannot see its rows.
  void cleanup() { p.reset(); }

  // A fresh object holds identifier "1", kind 0 and the null date until something is assigned or
  // read.
  void InicializarSemArquivo() {
    TProtocolo protocolo;
    QCOMPARE(protocolo.Identificador, QStringLiteral("1"));
    QCOMPARE(protocolo.TipoArquivo, 0);
    QCOMPARE(protocolo.DataGeracao, DataNula);
  }

  // Every text with a quote comes back as it went; the kind is found by its description.
  void IncluirConsultarAlterar() {
    TProtocolo a;
    a.Identificador = Id;
    a.DescricaoTipo = QStringLiteral("Solicitação de Saldo para Fins Rescisórios");
    a.Protocolo = QStringLiteral("PR'01");
    a.NomeArquivo = QStringLiteral("/home/d'Ávila/GuiaVORN.QEL");
    a.DataGeracao = Datas::Codificar(2026, 12, 10, 14, 30, 15);
    // Only the description was set, yet Incluir finds the kind from it: 7 for this description.
    QVERIFY(a.Incluir());
    QCOMPARE(a.TipoArquivo, 7);

    TProtocolo b;
    // Two trailing blanks: the lookup still finds the row, and the identifier read back carries no
    // blanks.
    b.Identificador = Id + QStringLiteral("  ");
    QVERIFY(b.ConsultarArquivo());
    QCOMPARE(b.Identificador, Id);
    QCOMPARE(b.TipoArquivo, 7);
    QCOMPARE(b.DescricaoTipo, QStringLiteral("Solicitação de Saldo para Fins Rescisórios"));
    QCOMPARE(b.Protocolo, QStringLiteral("PR'01"));
    QCOMPARE(b.NomeArquivo, QStringLiteral("/home/d'Ávila/GuiaVORN.QEL"));
    QCOMPARE(b.DataGeracao, Datas::Codificar(2026, 12, 10, 14, 30, 15));
    // Sending date and validity stay empty until a receipt or a bank validation is recorded.
    QCOMPARE(b.DataEnvio, DataNula);
    QCOMPARE(b.ArquivoValido, QString());

    // The filing receipt: protocol number and filing date (stored without the time).
    b.Protocolo = QStringLiteral("X'Y");
    // Given at 09:00, but read back as the bare day, since only the date is stored.
    b.DataEnvio = Datas::Codificar(2026, 12, 11, 9, 0, 0);
    b.ArquivoAtendido = QStringLiteral("S");
    QVERIFY(b.Alterar());
    TProtocolo c;
    c.Identificador = Id;
    QVERIFY(c.ConsultarArquivo());
    QCOMPARE(c.Protocolo, QStringLiteral("X'Y"));
    QCOMPARE(c.DataEnvio, Datas::Codificar(2026, 12, 11));
    QCOMPARE(c.ArquivoAtendido, QStringLiteral("S"));
    // Alterar leaves the generation date with its time as Incluir stored it.
    QCOMPARE(c.DataGeracao, Datas::Codificar(2026, 12, 10, 14, 30, 15));

    TProtocolo d;
    d.Identificador = Outro;
    // An identifier with no row answers false.
    QVERIFY(!d.ConsultarArquivo());
  }

  void ListarPorTipo_data() {
    QTest::addColumn<QList<int>>("tipos");
    QTest::addColumn<QStringList>("esperados");
    // "Arquivo Rescisório" comes before "Solicitação de Reenvio..." and "Solicitação de Saldo...".
    QTest::newRow("3 e 7") << QList<int>{7, 3} << QStringList{QStringLiteral("A"), QStringLiteral("C")};
    // A single kind lists only its own file.
    QTest::newRow("6") << QList<int>{6} << QStringList{QStringLiteral("B")};
    QTest::newRow("3, 6, 7 e 9") << QList<int>{3, 6, 7, 9}
                                 << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // No file of kind 1 exists: ListarPorTipo answers false and the cursor is not walked.
    QTest::newRow("nenhum registrado") << QList<int>{1} << QStringList{};
  }
  void ListarPorTipo() {
    QFETCH(QList<int>, tipos);
    QFETCH(QStringList, esperados);
    // Inserted as C, A, B with dates 1, 3, 2 January, so neither insertion nor date order gives
    // the expected A, B, C.
    Registrar(QStringLiteral("C"), 7, Datas::Codificar(2026, 1, 1));
    Registrar(QStringLiteral("A"), 3, Datas::Codificar(2026, 1, 3));
    Registrar(QStringLiteral("B"), 6, Datas::Codificar(2026, 1, 2));
    TProtocolo l;
    // The answer says whether any file matched, so it must equal "a non-empty list is expected".
    QCOMPARE(l.ListarPorTipo(tipos), !esperados.isEmpty());
    QStringList lidos;
    if (!esperados.isEmpty())
      for (l.Primeiro(); !l.Fim(); l.Proximo()) lidos << l.Identificador;
    QCOMPARE(lidos, esperados);
  }

  void ConferirLinhas_data() {
    // Each entry is the line number, a colon, then the text; a line counts as header when it
    // starts "00" and as trailer when it starts "90".
    QTest::addColumn<QStringList>("linhas"); // "numero:texto"
    QTest::addColumn<bool>("completo");
    QTest::newRow("sem linhas") << QStringList{} << false;
    QTest::newRow("completo") << QStringList{"1:00 cab", "2:10 emp", "3:90 fim"} << true;
    // Stored 3, 1, 2 and still complete, so the check goes by line number and not by the order
    // rows were written.
    QTest::newRow("gravado fora de ordem") << QStringList{"3:90 fim", "1:00 cab", "2:10 emp"} << true;
    QTest::newRow("sem cabeçalho") << QStringList{"1:10 emp", "2:90 fim"} << false;
    QTest::newRow("sem trailler") << QStringList{"1:00 cab", "2:10 emp"} << false;
    QTest::newRow("só cabeçalho") << QStringList{"1:00 cab"} << false;
    // Numbers 9 and 10 compared as text would put 10 ahead of 9; this row shows the header at 9 is
    // still found first.
    QTest::newRow("linha 10 depois da 9") << QStringList{"9:00 cab", "10:90 fim"} << true;
  }
  void ConferirLinhas() {
    QFETCH(QStringList, linhas);
    QFETCH(bool, completo);
    TProtocolo pr;
    for (const QString& l : linhas) {
      // Field 0 is the number; section from field 1 to the end keeps the rest of the text whole.
      const int n = l.section(QLatin1Char(':'), 0, 0).toInt();
      QVERIFY(pr.GravarLinha(Id, n, l.section(QLatin1Char(':'), 1)));
    }
    QVERIFY(pr.GravarLinha(Outro, 1, QStringLiteral("00 de outro arquivo"))); // never mixed in
    QVERIFY(pr.GravarLinha(Outro, 2, QStringLiteral("90 de outro arquivo")));
    QCOMPARE(pr.ConferirLinhas(Id), completo);
  }

  void LinhaComAspa() {
    TProtocolo pr;
    // A quote inside and 480 trailing blanks; the exact compare below shows neither is altered nor
    // trimmed on the way in or out.
    const QString linha = QStringLiteral("10 D'ÁGUA LTDA") + QString(480, QLatin1Char(' '));
    QVERIFY(pr.GravarLinha(Id, 1, linha));
    QCOMPARE(p->Valor(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA")), linha);
    QVERIFY(!pr.GravarLinha(Id, 1, linha)); // same key, no transaction open: false
  }

  // Optional columns are left out: NULL in the row, and the amounts with a point.
  void IncluirEmpresaEnvio_data() {
    QTest::addColumn<TDateTime>("data");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("linha");
    QTest::addColumn<QStringList>("esperado"); // name, total, line, date
    // Null date, empty name and line and a total of zero are all stored as NULL, so each reads
    // back as "".
    QTest::newRow("data nula e sem nome") << DataNula << QString() << 0.0 << QString()
                                          << QStringList{"", "", "", ""};
    // 1234.5 reads back with two places as "1234.50", and the date in ISO form.
    QTest::newRow("tudo") << Datas::Codificar(2026, 12, 15) << QStringLiteral("D'ÁGUA LTDA") << 1234.5
                          << QStringLiteral("858000000011") << QStringList{"D'ÁGUA LTDA", "1234.50", "858000000011", "2026-12-15"};
    // 0.07 reads back as exactly "0.07", with no binary rounding left in the stored amount.
    QTest::newRow("total com centavos") << Datas::Codificar(2026, 12, 15) << QStringLiteral("X") << 0.07 << QString()
                                        << QStringList{"X", "0.07", "", "2026-12-15"};
  }
  void IncluirEmpresaEnvio() {
    QFETCH(TDateTime, data);
    QFETCH(QString, nome);
    QFETCH(double, total);
    QFETCH(QString, linha);
    QFETCH(QStringList, esperado);
    TProtocolo pr;
    QVERIFY(pr.IncluirEmpresaEnvio(Id, 1, data, linha, total, nome, QStringLiteral("11222333000181")));
    const QString onde = QStringLiteral("NU_INSCRICAO_ENVIO = 11222333000181 AND NU_TIPO_INSCRICAO_ENVIO = 1");
    const QString t = QStringLiteral("SFGTBG15_ENVIO_EMPRESA");
    QCOMPARE((QStringList{Texto(*p, QStringLiteral("NO_RAZAO_SOCIAL"), t, onde),
                          Texto(*p, QStringLiteral("VR_TOTAL_RECOLHIDO"), t, onde),
                          Texto(*p, QStringLiteral("CO_BARRAS_ENVIO_EMPRESA"), t, onde),
                          Texto(*p, QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA"), t, onde)}),
             esperado);

    // Only the bar code line and the payment date change; the quote in "L'1" is stored as given.
    QVERIFY(pr.AlterarEmpresaEnvio(Id, 1, Datas::Codificar(2027, 1, 4), QStringLiteral("L'1"),
                                   QStringLiteral("11222333000181")));
    QCOMPARE(Texto(*p, QStringLiteral("CO_BARRAS_ENVIO_EMPRESA"), t, onde), QStringLiteral("L'1"));
    QCOMPARE(Texto(*p, QStringLiteral("DT_RECOLHIMENTO_ENVIO_EMPRESA"), t, onde), QStringLiteral("2027-01-04"));
  }

  void IncluirTrabalhadorEnvio_data() {
    QTest::addColumn<double>("total");
    QTest::addColumn<QString>("movimentacao");
    QTest::addColumn<TDateTime>("data");
    QTest::addColumn<QStringList>("esperado"); // total, movement code, movement date, name
    // A date of 0.0 is treated like DataNula: NULL, as are the zero total and empty code, while
    // the name is still written.
    QTest::newRow("total 0 e sem movimento") << 0.0 << QString() << 0.0 << QStringList{"", "", "", "JOÃO D'ARC"};
    QTest::newRow("1234.5") << 1234.5 << QStringLiteral("I1") << Datas::Codificar(2026, 11, 30)
                            << QStringList{"1234.50", "I1", "2026-11-30", "JOÃO D'ARC"};
    QTest::newRow("data nula") << 10.0 << QStringLiteral("I2") << DataNula << QStringList{"10.00", "I2", "", "JOÃO D'ARC"};
  }
  void IncluirTrabalhadorEnvio() {
    QFETCH(double, total);
    QFETCH(QString, movimentacao);
    QFETCH(TDateTime, data);
    QFETCH(QStringList, esperado);
    TProtocolo pr;
    QVERIFY(pr.IncluirTrabalhadorEnvio(Id, 1, total, movimentacao, data, QStringLiteral("JOÃO D'ARC"),
                                       QStringLiteral("01234567890"), QStringLiteral("11222333000181"), 1,
                                       Datas::Codificar(2020, 2, 3)));
    const QString t = QStringLiteral("SFGTBG16_ENVIO_EMPREGADO");
    // The PIS was passed as "01234567890" but is found as 1234567890: the column is compared as a
    // number, so the leading zero is gone.
    const QString onde = QStringLiteral("NU_PIS_ENVIO = 1234567890 AND NU_CATEGORIA_ENVIO = 1 AND "
                                        "DT_ADMISSAO_ENVIO = '2020-02-03'");
    QCOMPARE((QStringList{Texto(*p, QStringLiteral("VR_TOTAL_RECOLHIDO"), t, onde),
                          Texto(*p, QStringLiteral("CO_MOVIMENTACAO"), t, onde),
                          Texto(*p, QStringLiteral("DT_MOVIMENTACAO"), t, onde),
                          Texto(*p, QStringLiteral("NO_EMPREGADO"), t, onde)}),
             esperado);
    // Workers are looked up by file and company inscription; exactly the one row written above
    // comes back.
    auto ds = TProtocolo().ConsultarTrabalhadoresEnvio(Id, QStringLiteral("11222333000181"));
    QCOMPARE(ds->RecordCount(), 1);
  }

  // Two companies, three workers: each company gets the sum of its own workers, whatever
  // NU_ENVIO_EMPRESA holds (the program never writes it).
  void TotalizarEmpresasEnvio() {
    TProtocolo pr;
    pr.Identificador = Id;
    // No company row exists for the file yet, so there is nothing to total and the call answers
    // false.
    QVERIFY(!pr.TotalizarEmpresasEnvio()); // no company yet
    QVERIFY(pr.IncluirEmpresaEnvio(Id, 1, DataNula, {}, 0, QStringLiteral("A"), QStringLiteral("11222333000181")));
    // The second company uses inscription kind 2 with a 12-digit number.
    QVERIFY(pr.IncluirEmpresaEnvio(Id, 2, DataNula, {}, 0, QStringLiteral("B"), QStringLiteral("123456789012")));
    QVERIFY(pr.IncluirEmpresaEnvio(Outro, 1, DataNula, {}, 0, QStringLiteral("A"), QStringLiteral("11222333000181")));
    const auto adm = Datas::Codificar(2020, 1, 1);
    // Company 1 gets 100.10 + 0.95 = 101.05.
    QVERIFY(pr.IncluirTrabalhadorEnvio(Id, 1, 100.10, {}, 0, {}, QStringLiteral("10000000008"), QStringLiteral("11222333000181"), 1, adm));
    QVERIFY(pr.IncluirTrabalhadorEnvio(Id, 1, 0.95, {}, 0, {}, QStringLiteral("10000000016"), QStringLiteral("11222333000181"), 1, adm));
    // Same PIS as the first worker but under company 2, so the sums are split by company, not by
    // worker: 5000.00.
    QVERIFY(pr.IncluirTrabalhadorEnvio(Id, 2, 5000, {}, 0, {}, QStringLiteral("10000000008"), QStringLiteral("123456789012"), 1, adm));
    // 7 belongs to Outro and must reach neither Id's totals nor, since only Id is totalled,
    // Outro's own row.
    QVERIFY(pr.IncluirTrabalhadorEnvio(Outro, 1, 7, {}, 0, {}, QStringLiteral("10000000008"), QStringLiteral("11222333000181"), 1, adm));
    // Both link columns are cleared, so the totals can only come from matching by file,
    // inscription kind and number.
    p->Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET NU_ENVIO_EMPRESA = NULL"));
    p->Executar(QStringLiteral("UPDATE SFGTBG16_ENVIO_EMPREGADO SET NU_ENVIO_EMPRESA = NULL"));

    QVERIFY(pr.TotalizarEmpresasEnvio());
    const QString t = QStringLiteral("SFGTBG15_ENVIO_EMPRESA");
    const QString id = QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = '%1' AND ").arg(Id);
    QCOMPARE(Texto(*p, QStringLiteral("VR_TOTAL_RECOLHIDO"), t, id + QStringLiteral("NU_TIPO_INSCRICAO_ENVIO = 1")),
             QStringLiteral("101.05"));
    QCOMPARE(Texto(*p, QStringLiteral("VR_TOTAL_RECOLHIDO"), t, id + QStringLiteral("NU_TIPO_INSCRICAO_ENVIO = 2")),
             QStringLiteral("5000.00"));
    // The other file is left alone.
    QCOMPARE(Texto(*p, QStringLiteral("VR_TOTAL_RECOLHIDO"), t, QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(Outro)),
             QString());
    auto empresas = pr.ConsultarEmpresasEnvio(Id);
    QCOMPARE(empresas->RecordCount(), 2);
  }

  void RegistrarValidacao() {
    TProtocolo ausente;
    ausente.Identificador = Id;
    // With no file row the call answers false and inserts nothing, as the count of zero shows.
    QVERIFY(!ausente.RegistrarValidacao(true, Datas::Codificar(2026, 12, 20)));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO")), 0);

    Registrar(Id, 3, Datas::Codificar(2026, 12, 1, 10, 0, 0));
    // Registrar leaves the protocol as an empty string, not NULL.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO WHERE CO_PROTOCOLO = ''")), 1);
    TProtocolo pr;
    pr.Identificador = Id;
    // An invalid answer stores "N", and the validation date replaces the generation date.
    QVERIFY(pr.RegistrarValidacao(false, Datas::Codificar(2026, 12, 20)));
    QVERIFY(pr.ConsultarArquivo());
    QCOMPARE(pr.ArquivoValido, QStringLiteral("N"));
    QCOMPARE(pr.DataGeracao, Datas::Codificar(2026, 12, 20));
    // Without a date, the server's date.
    QVERIFY(pr.RegistrarValidacao(true, 0));
    QVERIFY(pr.ConsultarArquivo());
    QCOMPARE(pr.ArquivoValido, QStringLiteral("S"));
    QCOMPARE(pr.DataGeracao, Utilitarios.DataServidor(false));
  }

  void RegistrarProcessamento() {
    TProtocolo pr;
    pr.Identificador = Id;
    QVERIFY(pr.IncluirEmpresaEnvio(Id, 1, DataNula, {}, 0, {}, QStringLiteral("11222333000181")));
    // Two companies of the same file, differing only by inscription number.
    QVERIFY(pr.IncluirEmpresaEnvio(Id, 1, DataNula, {}, 0, {}, QStringLiteral("11444777000161")));
    QVERIFY(pr.IncluirEmpresaEnvio(Outro, 1, DataNula, {}, 0, {}, QStringLiteral("11222333000181")));
    // The processing date goes on both of Id's company rows and not on Outro's, hence a count of 2
    // out of 3.
    QVERIFY(pr.RegistrarProcessamento(Datas::Codificar(2026, 12, 22)));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2026-12-22'")), 2);
  }

  // The file row goes with its lines, companies and workers; another file stays.
  void Excluir() {
    // Identical rows are built for both files, so any leak across identifiers would show in the
    // counts below.
    for (const QString& id : {Id, Outro}) {
      Registrar(id, 3, Datas::Codificar(2026, 12, 1));
      TProtocolo pr;
      QVERIFY(pr.GravarLinha(id, 1, QStringLiteral("00")));
      QVERIFY(pr.IncluirEmpresaEnvio(id, 1, DataNula, {}, 0, {}, QStringLiteral("11222333000181")));
      QVERIFY(pr.IncluirTrabalhadorEnvio(id, 1, 1, {}, 0, {}, QStringLiteral("10000000008"),
                                         QStringLiteral("11222333000181"), 1, Datas::Codificar(2020, 1, 1)));
    }
    TProtocolo pr;
    pr.Identificador = Id;
    QVERIFY(pr.Excluir());
    // Once the rows are gone a second delete answers false.
    QVERIFY(!pr.Excluir()); // nothing left to delete
    for (const char* t : {"SFGTBG13_ARQUIVO", "SFGTBG14_OCORRENCIA_GUIA", "SFGTBG15_ENVIO_EMPRESA", "SFGTBG16_ENVIO_EMPREGADO"}) {
      // Zero rows of Id remain in each of the four tables, while Outro keeps exactly one in each.
      QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM %1 WHERE NU_IDENTIFICADOR_ARQUIVO = '%2'").arg(QLatin1String(t), Id)), 0);
      QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM %1 WHERE NU_IDENTIFICADOR_ARQUIVO = '%2'").arg(QLatin1String(t), Outro)), 1);
    }
  }

  // Alone, a failed write answers false. Inside the caller's transaction it reaches the caller
  // as the exception, and the caller's rollback undoes the whole unit.
  void FalhaNoChamador() {
    Registrar(Id, 3, Datas::Codificar(2026, 12, 1));
    TProtocolo dup;
    dup.Identificador = Id;
    dup.TipoArquivo = 3;
    // Duplicate key outside any transaction: false, and no transaction is left open afterwards.
    QVERIFY(!dup.Incluir());
    QVERIFY(!Sessao->EmTransacao());
    {
      // The scope ends without a commit; the final count of zero shows the line written just below
      // inside it was undone with the whole unit.
      TEscopoTransacao transacao(*Sessao);
      TProtocolo pr;
      QVERIFY(pr.GravarLinha(Outro, 1, QStringLiteral("00")));
      QVERIFY_THROWS_EXCEPTION(EBancoDados, dup.Incluir());
      // The same duplicate line that answers false on its own (see LinhaComAspa) throws here,
      // because a transaction is open.
      QVERIFY_THROWS_EXCEPTION(EBancoDados, pr.GravarLinha(Outro, 1, QStringLiteral("00")));
      QVERIFY(Sessao->EmTransacao()); // the caller's transaction is still the caller's to end
    }
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG14_OCORRENCIA_GUIA")), 0);
  }

private:
  // The current test's folder; Texto, Valor, Contar and Executar all query through it.
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteProtocolo)
#include "test_protocolo.moc"
