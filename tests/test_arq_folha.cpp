// The payroll file import: the record checks on a table of small files (code, line and record
// of the finding each must leave), a clean import into an empty registration, a re-import over
// it (no duplicates; the links' changes, complements and open accounts dropped; closed links
// reopened), a store failure that leaves nothing, and a cancel in the store pass.
#include "apoio.h"
#include "geradorFolha.h"
#include "geradorGuia.h"
#include "unArqFolha.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include <QtTest>
#include <functional>

namespace {

// One finding as the import left it: its message code, its 1-based line, its record type, and its
// trimmed field content.
struct TAchado {
  int codigo;
  int linha;
  QString registro;
  QString conteudo;
};

// Reads the findings of file "1" in query order. A run with no findings returns an empty list.
QList<TAchado> Achados() {
  QList<TAchado> r;
  TInconsistencia inc;
  inc.FiltroArquivo = QStringLiteral("1");
  // The loop runs only when rows exist, which avoids walking an empty cursor.
  inc.ConsultarInconsistencias();
  if (inc.QuantidadeRegistros() > 0)
    for (inc.Primeiro(); !inc.Fim(); inc.Proximo())
      r << TAchado{inc.NumeroMensagem, inc.LinhaErro, inc.Registro, inc.ConteudoCampo.trimmed()};
  return r;
}

QString Listar(const QList<TAchado>& a) {
  QStringList s;
  for (const TAchado& x : a) s << QStringLiteral("%1@%2/%3[%4]").arg(x.codigo).arg(x.linha).arg(x.registro, x.conteudo);
  return s.join(QLatin1Char(' '));
}

// Every import reads the same VORN.RE inside the test folder, so each test uses a fresh
// TPastaTeste.
bool Importar(TPastaTeste& pasta, const QStringList& linhas, TArqFolha& imp) {
  pasta.GravarArquivo(QStringLiteral("VORN.RE"), BytesFolha(linhas));
  imp.NomeArquivo = pasta.Caminho(QStringLiteral("VORN.RE"));
  return imp.Importar();
}

// Cancels at the n-th line of the store pass.
class TProgressoTeste : public TProgressoArquivo {
public:
  QString FaseCancelar;
  int PassosAntes = 0;
  QStringList Fases;
  // Every phase restarts the step count, so PassosAntes counts only within the phase being
  // cancelled.
  void IniciarFase(const QString& fase) override {
    Fases << fase;
    FPassos = 0;
  }
  void Avancar() override { ++FPassos; }
  // Answers true once the latest phase is FaseCancelar and at least PassosAntes steps have passed
  // in it. With FaseCancelar empty it never cancels.
  bool Cancelado() override {
    return !FaseCancelar.isEmpty() && !Fases.isEmpty() && Fases.last() == FaseCancelar && FPassos >= PassosAntes;
  }

private:
  int FPassos = 0;
};

using TGerador = std::function<QStringList()>;

// Two companies of two workers: 0 00 | 1 10, 2 40, 3 40 | 4 10, 5 40, 6 40 | 7 90.
TArquivoFolhaTeste Base() { return TArquivoFolhaTeste::Padrao(2, 2); }

} // namespace

// QFETCH and addColumn need TGerador registered as a metatype.
Q_DECLARE_METATYPE(TGerador)

class TesteArqFolha : public QObject {
  Q_OBJECT

private slots:
  // Each file leaves exactly one finding (code 0: none, the file is stored).
  void Casos_data() {
    QTest::addColumn<TGerador>("arquivo");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<int>("linha");
    QTest::addColumn<QString>("registro");

    // Row columns are the generator, the expected code, the line and the record type. Code 0 means
    // a clean import with no finding.
    QTest::newRow("limpo") << TGerador([] { return Base().Linhas(); }) << 0 << 0 << QString();
    QTest::newRow("três linhas") << TGerador([] { return TArquivoFolhaTeste::Padrao(1, 1).Linhas().mid(0, 3); })
                                 << 385 << 0 << "00";
    // Blank lines and a bare "90" after the last record leave the import clean.
    QTest::newRow("linhas finais sem asterisco") << TGerador([] {
      return Base().Linhas() << QString() << QStringLiteral("   ") << QStringLiteral("90");
    }) << 0 << 0 << QString();
    QTest::newRow("nenhum asterisco") << TGerador([] {
      QStringList l = Base().Linhas();
      // chop(1) drops the last character of every line. The importer then gives the same 385 as a
      // file that was cut short.
      for (QString& s : l) s.chop(1);
      return l;
    }) << 385 << 0 << "00";
    QTest::newRow("empresa repetida") << TGerador([] {
      TArquivoFolhaTeste a = TArquivoFolhaTeste::Padrao(2, 1);
      a.Empresas[1].Inscricao = a.Empresas[0].Inscricao;
      return a.Linhas();
    }) << 386 << 4 << "10";
    QTest::newRow("empresa menor depois") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      std::swap(a.Empresas[0], a.Empresas[1]);
      return a.Linhas();
    }) << 232 << 5 << "10";
    QTest::newRow("PIS menor depois") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      std::swap(a.Empresas[0].Trabalhadores[0], a.Empresas[0].Trabalhadores[1]);
      return a.Linhas();
    }) << 232 << 4 << "40";
    QTest::newRow("complemento de outro trabalhador") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(44, {1}));
      QStringList l = a.Linhas();
      // The complement 44 lands at index 3, right after worker 0. Giving it worker 1's PIS makes
      // it belong to a worker it does not follow.
      AlterarCampoFolha(l, 3, QStringLiteral("PIS"), QString::number(a.Empresas[0].Trabalhadores[1].PIS));
      return l;
    }) << 349 << 4 << "44";
    QTest::newRow("entrada depois de vazia") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 0, 3}));
      return a.Linhas();
    }) << 361 << 4 << "43";
    QTest::newRow("competência repetida no trabalhador") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2}));
      a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {2}));
      return a.Linhas();
    }) << 292 << 5 << "43";
    QTest::newRow("competência em dois trabalhadores") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2}));
      // The same competences on two different workers are allowed, and the file stays clean.
      a.Empresas[0].Trabalhadores[1].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2}));
      return a.Linhas();
    }) << 0 << 0 << QString();
    QTest::newRow("pagamento num domingo") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Pagamento = Datas::Codificar(2026, 12, 13);
      return a.Linhas();
    }) << 397 << 1 << "00";
    QTest::newRow("pensão de tipo X") << TGerador([] {
      TArquivoFolhaTeste a = Base();
      a.Empresas[1].Trabalhadores[0].TipoPensao = QStringLiteral("X");
      return a.Linhas();
    }) << 82 << 6 << "40";
    QTest::newRow("linha do meio curta") << TGerador([] {
      QStringList l = Base().Linhas();
      // Index 3 is the second 40 record of the first company, cut to 300 characters.
      l[3] = l[3].left(300);
      return l;
    }) << 211 << 4 << "40";
  }
  void Casos() {
    QFETCH(TGerador, arquivo);
    QFETCH(int, codigo);
    QFETCH(int, linha);
    QFETCH(QString, registro);
    TPastaTeste pasta;
    TArqFolha imp;
    // The findings are read whether or not the import succeeded, so a failure message can list
    // them.
    const bool ok = Importar(pasta, arquivo(), imp);
    const QList<TAchado> a = Achados();
    if (codigo == 0) {
      QVERIFY2(ok, qPrintable(Listar(a)));
      QVERIFY(a.isEmpty());
      return;
    }
    QVERIFY(!ok);
    // Exactly one finding must appear, with the code, line and record type given in the table.
    QVERIFY2(a.size() == 1 && a[0].codigo == codigo && a[0].linha == linha && a[0].registro == registro,
             qPrintable(Listar(a)));
    // CodigoMensagem is the finding's code padded to four digits, for example 385 becomes "0385".
    QCOMPARE(imp.CodigoMensagem, QString::number(codigo).rightJustified(4, QLatin1Char('0')));
    // A rejected file must leave neither companies nor links behind.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG02_EMPRESA")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO")), 0);
  }

  // Alimony as stored: a percentage in hundredths for "P", the amount for "V", 0 otherwise.
  void Pensao() {
    TPastaTeste pasta;
    TArquivoFolhaTeste a = TArquivoFolhaTeste::Padrao(1, 3);
    a.Empresas[0].Trabalhadores[0].TipoPensao = QStringLiteral("P");
    // 1250 hundredths is stored as 12.50.
    a.Empresas[0].Trabalhadores[0].PercentualPensao = 1250;
    a.Empresas[0].Trabalhadores[1].TipoPensao = QStringLiteral("V");
    // 45067 is stored as 450.67.
    a.Empresas[0].Trabalhadores[1].ValorPensao = 45067;
    TArqFolha imp;
    QVERIFY2(Importar(pasta, a.Linhas(), imp), qPrintable(Listar(Achados())));
    const auto pensao = [&](int k) {
      return pasta.Valor(QStringLiteral("SELECT IC_TIPO_PNSO_ALMNA || ' ' || COALESCE(VR_PENSAO_ALMNA, 0) FROM "
                                        "SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = ") +
                         QString::number(a.Empresas[0].Trabalhadores[k].PIS));
    };
    QCOMPARE(pensao(0), QStringLiteral("P 12.50"));
    QCOMPARE(pensao(1), QStringLiteral("V 450.67"));
    // A worker with no alimony stores type N and a null value, which COALESCE reads as 0.
    QCOMPARE(pensao(2), QStringLiteral("N 0.00"));
  }

  // A clean file into an empty registration, then again over what it stored.
  void LimpoEReimportacao() {
    TPastaTeste pasta;
    TArquivoFolhaTeste a = Base();
    // Competences 1, 2 and 3 here plus 6 below give the four complement rows.
    a.Empresas[0].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2, 3}));
    a.Empresas[1].Trabalhadores[1].Complementos.push_back(TArquivoFolhaTeste::Complemento(45, {6}));
    a.Empresas[1].Trabalhadores[1].Saldo = 1234567;
    TArqFolha imp;
    TProgressoTeste prog;
    // The progress object records each phase name, and the expected list fixes their order.
    imp.Progresso = &prog;
    QVERIFY2(Importar(pasta, a.Linhas(), imp), qPrintable(Listar(Achados())));
    QCOMPARE(prog.Fases, (QStringList{QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
                                      QStringLiteral("Incluindo informações na base"),
                                      QStringLiteral("Preparando visualização da tela")}));
    QCOMPARE(imp.EmpresasIncluidas, 2);
    QCOMPARE(imp.VinculosIncluidos, 4);
    QCOMPARE(imp.Complementos, 4);
    QVERIFY(imp.ArvoreAlterada);
    QCOMPARE(imp.Registros40.size(), 4);
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_INSCRICAO = ") +
                         a.Empresas[0].Inscricao),
             QStringLiteral("A"));
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG02_EMPRESA")), 2);
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")),
             QStringLiteral("10/12/2026"));
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 "
                                         "AND IC_CONSIGNADO = 'N'")),
             4);
    // Every complement row got a positive deposit.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG07_COMPLEMENTO_SALDO WHERE VR_DEPOSITO > 0")), 4);
    // Only the two links that have complements get a complement deposit on their termination row.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG06_INFORMACAO_RESCISAO WHERE "
                                         "VR_DEPOSITO_CMPLO_SALDO > 0")),
             2);
    // The balance 1234567 in cents is stored as 12345.67, with origin E.
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ORIGEM_SALDO_RESCISORIO || ' ' || VR_SALDO_RESCISORIO FROM "
                                        "SFGTBG06_INFORMACAO_RESCISAO WHERE NU_PIS = ") +
                         QString::number(a.Empresas[1].Trabalhadores[1].PIS)),
             QStringLiteral("E 12345.67"));

    // What the re-import must drop or reopen on the first link.
    const QString pis0 = QString::number(a.Empresas[0].Trabalhadores[0].PIS);
    // This key must match the link the generator wrote, including the admission date 05/01/2015.
    const QString chave0 = QStringLiteral("1, ") + a.Empresas[0].Inscricao + QStringLiteral(", ") + pis0 +
                           QStringLiteral(", 1, '") +
                           QDate(2015, 1, 5).toString(Qt::ISODate) + QStringLiteral("'");
    // Closing the first link, then adding a pending change and an account for it, sets up what the
    // re-import must undo.
    pasta.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 WHERE NU_PIS = ") + pis0);
    pasta.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                                  "IC_CONFIRMACAO, NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (") +
                   chave0 + QStringLiteral(", 406, 'OUTRO NOME', 'N', 77)"));
    pasta.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                  "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_VELSA, VR_SALDO_RESCISORIO, "
                                  "NU_SITUACAO_CONTA_EMPREGADO) VALUES (") +
                   chave0 + QStringLiteral(", 77, 500.00, 1)"));

    TArqFolha outra;
    // The same lines a second time must update rather than duplicate, which gives zero inclusions
    // and every company and link counted as changed.
    QVERIFY2(Importar(pasta, a.Linhas(), outra), qPrintable(Listar(Achados())));
    QCOMPARE(outra.EmpresasIncluidas, 0);
    QCOMPARE(outra.EmpresasAlteradas, 2);
    QCOMPARE(outra.VinculosIncluidos, 0);
    QCOMPARE(outra.VinculosAlterados, 4);
    QVERIFY(!outra.ArvoreAlterada);
    // Only the link closed at state 2 is reported as reopened, and its former state is kept.
    QCOMPARE(outra.VinculosReabertos.size(), 1);
    QCOMPARE(outra.VinculosReabertos[0].PIS, a.Empresas[0].Trabalhadores[0].PIS);
    QCOMPARE(outra.VinculosReabertos[0].EstadoAnterior, 2);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG02_EMPRESA")), 2);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG03_EMPREGADO")), 4);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0")), 4);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG07_COMPLEMENTO_SALDO")), 4);
    // Both the pending change and the account added above are gone.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG05_ALTERACAO_CADASTRAL")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 0);
  }

  // A deposit that cannot be computed fails the store pass: 372 with the month at its line,
  // nothing stored.
  void IndiceAusente() {
    TPastaTeste pasta;
    // Emptying the simplified index table leaves the 44 complement's deposit without an index.
    pasta.Executar(QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO"));
    TArquivoFolhaTeste a = Base();
    a.Empresas[1].Trabalhadores[0].Complementos.push_back(TArquivoFolhaTeste::Complemento(44, {4}));
    TArqFolha imp;
    QVERIFY(!Importar(pasta, a.Linhas(), imp));
    const QList<TAchado> r = Achados();
    QVERIFY2(r.size() == 1 && r[0].codigo == 372 && r[0].linha == 7 && r[0].registro == QLatin1String("44") &&
                 r[0].conteudo == QLatin1String("04/2025"),
             qPrintable(Listar(r)));
    // Even the payment row stays absent, so the store pass keeps nothing when it fails.
    for (const char* t : {"SFGTBG02_EMPRESA", "SFGTBG03_EMPREGADO", "SFGTBG04_VINCULO_EMPREGATICIO",
                          "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG01_ABERTURA_RECOLHIMENTO"})
      QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM ") + QLatin1String(t)), 0);
  }

  // Cancelling in the store pass stores nothing and records nothing.
  void CancelarNaGravacao() {
    TPastaTeste pasta;
    TArqFolha imp;
    TProgressoTeste prog;
    prog.FaseCancelar = QStringLiteral("Incluindo informações na base");
    // The store phase is cancelled once four steps have run in it.
    prog.PassosAntes = 4;
    imp.Progresso = &prog;
    QVERIFY(!Importar(pasta, Base().Linhas(), imp));
    // A cancel writes no finding, which sets it apart from a failed check.
    QVERIFY(Achados().isEmpty());
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG02_EMPRESA")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO")), 0);
  }

  void ArquivoAusente() {
    TPastaTeste pasta;
    TArqFolha imp;
    // The path points to a file that was never written.
    imp.NomeArquivo = pasta.Caminho(QStringLiteral("VORN.RE"));
    QVERIFY(!imp.Importar());
    const QList<TAchado> r = Achados();
    QVERIFY2(r.size() == 1 && r[0].codigo == 151 && r[0].linha == 0 && r[0].conteudo == imp.NomeArquivo,
             qPrintable(Listar(r)));
  }
};

QTEST_GUILESS_MAIN(TesteArqFolha)
#include "test_arq_folha.moc"
