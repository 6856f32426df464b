// The registration tree: records built from the database (the link order, account rows and
// pending changes, derived company states), lookups and counts, nodes added, renamed and
// removed, the item model under QAbstractItemModelTester, a rebuild asked from a job's thread,
// and vorn-cli arvore and localizar.
#include "apoio.h"
#include "unArvore.h"
#include "unDatas.h"
#include "unExcecoes.h"
#include "unModeloArvore.h"
#include "unTDiaUtil.h"
#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QtTest>

namespace {

// Checks the registration tree that the shared Arvore builds from a test database. Fixture inserts
// companies, workers, links, account rows and pending changes through the small insert helpers;
// init builds a fresh TPastaTeste with that data and cleanup clears Arvore. Most tests call
// MontarArvore and then reach records by index into Registros, whose order is fixed by Esperado,
// so any change to the inserted rows shifts those indices. The model tests wrap TModeloArvore in
// QAbstractItemModelTester, and the CLI tests close the database before running vorn-cli on the
// same folder. The qint64 constants are the registration numbers and PIS values that are inserted
// and then looked up.
const qint64 Alfa = 11222333000181, Beta = 22333444000100, Delta = 33444555000100, Gama = 123456789012;
const qint64 Ana = 10000000001, Bruno = 10000000002, Carlos = 10000000003, Daniel = 10000000004;

// Inserts one company row, with the values spliced into the SQL text by QString::arg rather than
// bound; GAMA is the only company inserted with a type other than 1.
void Empresa(TPastaTeste& p, int tipo, qint64 numero, const QString& nome, const QString& estado) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (%1, %2, '%3', '%4')")
                 .arg(tipo).arg(numero).arg(nome, estado));
}
// Inserts a link. estado goes in unquoted, so passing "NULL" stores a null movement state, while
// the admission date and validacao are quoted; validacao defaults to "N", and only BRUNO's link
// passes "S".
void Vinculo(TPastaTeste& p, qint64 empresa, qint64 pis, int categoria, const QString& admissao, const QString& estado,
             const QString& validacao = QStringLiteral("N"), int tipo = 1) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
                            "VALUES (%1, %2, %3, %4, '%5', %6, '%7')")
                 .arg(tipo).arg(empresa).arg(pis).arg(categoria).arg(admissao, estado, validacao));
}
// Inserts an account row with type and category fixed at 1. velsa is the account number that
// Alteracao points at, and nomeBanco is the name on that row, which becomes the text of a change
// node (ANA DE SOUZA, BRUNO C LIMA).
void Conta(TPastaTeste& p, qint64 empresa, qint64 pis, const QString& admissao, int velsa, int situacao,
           const QString& nomeBanco) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA) VALUES (1, %1, %2, '%3', 1, "
                            "'%4', %5, %6, 1)")
                 .arg(empresa).arg(pis).arg(admissao, nomeBanco).arg(velsa).arg(situacao));
}
// Inserts a change of type 406 on one account of a link, chosen by velsa; with confirmacao "N" it
// becomes a C node under the link.
void Alteracao(TPastaTeste& p, qint64 empresa, qint64 pis, const QString& admissao, int velsa, const QString& confirmacao) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                            "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (1, %1, %2, 1, '%3', 406, '%4', %5)")
                 .arg(empresa).arg(pis).arg(admissao, confirmacao).arg(velsa));
}

// ALFA is the responsible party and a company; BETA has a link with two accounts and one pending
// change (ANA, also under ALFA), a link with two pending changes (BRUNO) and a worker with two
// links whose accounts are of two situations (CARLOS); DELTA's links are closed, processed and
// one without state; GAMA (a CEI) has no link.
void Fixture(TPastaTeste& p) {
  Empresa(p, 1, Alfa, QStringLiteral("ALFA COMERCIO LTDA"), QStringLiteral("A"));
  Empresa(p, 1, Beta, QStringLiteral("BETA SERVICOS SA"), QStringLiteral("E"));
  Empresa(p, 1, Delta, QStringLiteral("DELTA INDUSTRIA"), QStringLiteral("E"));
  Empresa(p, 2, Gama, QStringLiteral("GAMA OBRAS"), QStringLiteral("E"));
  // The names in SFGTBG03_EMPREGADO give the text of the F nodes (BRUNO LIMA), not the per-account
  // names that Conta stores.
  for (auto [pis, nome] : {std::pair{Ana, "ANA SOUZA"}, {Bruno, "BRUNO LIMA"}, {Carlos, "CARLOS DIAS"}, {Daniel, "DANIEL ROCHA"}})
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')").arg(pis).arg(QLatin1String(nome)));
  // ANA's link at ALFA has state 0 and no account row.
  Vinculo(p, Alfa, Ana, 1, QStringLiteral("2018-05-02"), QStringLiteral("0"));
  Vinculo(p, Beta, Ana, 1, QStringLiteral("2020-01-01"), QStringLiteral("1"));
  // Two accounts on ANA's BETA link with situations 1 and 2; only account 12 gets a change, so the
  // link has one C child.
  Conta(p, Beta, Ana, QStringLiteral("2020-01-01"), 11, 1, QStringLiteral("ANA SOUZA"));
  Conta(p, Beta, Ana, QStringLiteral("2020-01-01"), 12, 2, QStringLiteral("ANA DE SOUZA"));
  Alteracao(p, Beta, Ana, QStringLiteral("2020-01-01"), 12, QStringLiteral("N"));
  // BRUNO's link is inserted with validation "S", and each of its two accounts gets an unconfirmed
  // change, giving two C children.
  Vinculo(p, Beta, Bruno, 1, QStringLiteral("2019-03-01"), QStringLiteral("0"), QStringLiteral("S"));
  Conta(p, Beta, Bruno, QStringLiteral("2019-03-01"), 21, 1, QStringLiteral("BRUNO C LIMA"));
  Conta(p, Beta, Bruno, QStringLiteral("2019-03-01"), 22, 1, QStringLiteral("BRUNO COSTA LIMA"));
  Alteracao(p, Beta, Bruno, QStringLiteral("2019-03-01"), 21, QStringLiteral("N"));
  Alteracao(p, Beta, Bruno, QStringLiteral("2019-03-01"), 22, QStringLiteral("N"));
  // CARLOS gets two BETA links that differ only by admission date. adm[3] is '7' only for
  // "2017-01-01", which picks velsa 31 and 32; for "2021-06-01" adm[3] is '1', which picks 33 and
  // 34.
  for (const char* adm : {"2017-01-01", "2021-06-01"}) {
    Vinculo(p, Beta, Carlos, 1, QLatin1String(adm), QStringLiteral("0"));
    Conta(p, Beta, Carlos, QLatin1String(adm), adm[3] == '7' ? 31 : 33, 1, QStringLiteral("CARLOS DIAS"));
    Conta(p, Beta, Carlos, QLatin1String(adm), adm[3] == '7' ? 32 : 34, 3, QStringLiteral("CARLOS DIAS"));
    // a confirmed change shows nothing
    Alteracao(p, Beta, Carlos, QLatin1String(adm), adm[3] == '7' ? 31 : 33, QStringLiteral("S"));
  }
  // DANIEL's three DELTA links have states 2, 3 and null; Esperado shows them with images 23, 25
  // and 3.
  Vinculo(p, Delta, Daniel, 1, QStringLiteral("2015-01-01"), QStringLiteral("2"));
  Vinculo(p, Delta, Daniel, 1, QStringLiteral("2016-01-01"), QStringLiteral("3"));
  Vinculo(p, Delta, Daniel, 1, QStringLiteral("2017-02-02"), QStringLiteral("NULL"));
}

// "nivel tipo imagem texto" of each record, in order.
QStringList Resumo(const TArrArvore& r) {
  QStringList l;
  // Image and node type print as plain values, so both the records and the JSON of CliArvore
  // reduce to the same strings.
  for (const TRecArvore& x : r) l << QStringLiteral("%1 %2 %3 %4").arg(x.Nivel).arg(x.TipoNo).arg(x.Imagem).arg(x.Texto);
  return l;
}

// The fixture's whole tree in record order: party root at level 0, companies at level 1, links at
// 2 and each change right after its link at 3. The tests index into this list: 3 is BETA, 4 is
// ANA's BETA link, 5 is its change, 11 is DELTA and 15 is GAMA.
const QStringList Esperado{
    QStringLiteral("0 A 0 ALFA COMERCIO LTDA"), QStringLiteral("1 A 1 ALFA COMERCIO LTDA"),
    QStringLiteral("2 F 3 ANA SOUZA"),          QStringLiteral("1 E 9 BETA SERVICOS SA"),
    QStringLiteral("2 F 11 ANA SOUZA"),         QStringLiteral("3 C 16 ANA DE SOUZA"),
    QStringLiteral("2 F 3 BRUNO LIMA"),         QStringLiteral("3 C 16 BRUNO C LIMA"),
    QStringLiteral("3 C 16 BRUNO COSTA LIMA"),  QStringLiteral("2 F 3 CARLOS DIAS"),
    QStringLiteral("2 F 3 CARLOS DIAS"),        QStringLiteral("1 E 24 DELTA INDUSTRIA"),
    QStringLiteral("2 F 23 DANIEL ROCHA"),      QStringLiteral("2 F 25 DANIEL ROCHA"),
    QStringLiteral("2 F 3 DANIEL ROCHA"),       QStringLiteral("1 E 1 GAMA OBRAS"),
};

// Answers the IdNo of the first record with that text and level, or 0 when none matches; it reads
// the shared Arvore, so it sees only what the last build produced.
TIdNo IdDoTexto(const QString& texto, int nivel) {
  for (const TRecArvore& r : Arvore.Registros())
    if (r.Texto == texto && r.Nivel == nivel) return r.IdNo;
  return 0;
}

// Runs a function on a thread of its own while this thread keeps its event loop going.
class TTrabalho : public QThread {
public:
  explicit TTrabalho(std::function<void()> f) : F(std::move(f)) {}
  // F runs on the new thread and may capture locals by reference, so the caller must wait for the
  // thread to finish before those locals go.
  void run() override { F(); }
  std::function<void()> F;
};

} // namespace

// Each slot starts from a freshly inserted database and leaves Arvore cleared, so no slot depends
// on another's tree.
class TesteArvore : public QObject {
  Q_OBJECT
private slots:
  void init() {
    p = std::make_unique<TPastaTeste>();
    Fixture(*p);
  }
  void cleanup() {
    // Arvore is shared by every test, so it is cleared before the database folder is released.
    Arvore.Limpar();
    p.reset();
  }

  // Link order, account rows, pending changes, derived company states and the record fields.
  void Montar() {
    QVERIFY(Arvore.MontarArvore());
    const TArrArvore r = Arvore.Registros();
    QCOMPARE(Resumo(r), Esperado);
    QCOMPARE(r[4].SituacaoConta, qint16(1)); // the first account by situation
    QCOMPARE(r[4].EstadoMovimento, qint16(1));
    QCOMPARE(r[5].PIS, Ana);                  // a change carries its link key
    QCOMPARE(r[5].Admissao, Datas::Codificar(2020, 1, 1));
    // BRUNO's link, the only one inserted with validation "S".
    QVERIFY(r[6].VinculoInconsistente);
    QVERIFY(!r[4].VinculoInconsistente);
    // CARLOS's two links sit in admission order, 2017 before 2021.
    QCOMPARE(r[9].Admissao, Datas::Codificar(2017, 1, 1));
    QCOMPARE(r[10].Admissao, Datas::Codificar(2021, 6, 1));
    // GAMA is the CEI company (type 2); with no link, its SituacaoConta is -1.
    QCOMPARE(r[15].TipoInscricao, qint16(2));
    QCOMPARE(r[15].SituacaoConta, qint16(-1));
    QCOMPARE(r[14].EstadoMovimento, qint16(0)); // no state: 0
    // Parents: links under their company, changes under their link.
    QCOMPARE(r[2].IdPai, r[1].IdNo);
    QCOMPARE(r[5].IdPai, r[4].IdNo);
    // Companies hang off the party root r[0], not off ALFA's company node r[1].
    QCOMPARE(r[3].IdPai, r[0].IdNo);
    // 16 records, the length of Esperado.
    QCOMPARE(Arvore.TotalRegistros(), 16);
  }

  // The company state derived from the rows read is the one SituacaoEmpresa reads.
  void SituacaoDerivada_data() {
    // Each row gives the movement states of links under a new company and the situation expected.
    // The rows follow one rule: any 1 gives 1; otherwise any 0 gives 0; otherwise any non-null
    // state, even 7, gives 2; nulls are skipped, and no counted link gives 0.
    QTest::addColumn<QStringList>("estados");
    QTest::addColumn<int>("situacao");
    QTest::newRow("sem vínculo") << QStringList{} << 0;
    QTest::newRow("um participa") << QStringList{"0", "1", "2"} << 1;
    QTest::newRow("um fora") << QStringList{"0", "2"} << 0;
    QTest::newRow("encerrados") << QStringList{"2", "3"} << 2;
    QTest::newRow("sem estado não conta") << QStringList{"NULL", "3"} << 2;
    QTest::newRow("só sem estado") << QStringList{"NULL"} << 0;
    QTest::newRow("estado fora da lista") << QStringList{"7", "2"} << 2;
  }
  void SituacaoDerivada() {
    QFETCH(QStringList, estados);
    QFETCH(int, situacao);
    // EPSILON appears nowhere else; its links all belong to DANIEL and differ by admission day i+1
    // (2010-01-01, 2010-01-02, ...), so each insert makes a distinct link.
    const qint64 numero = 44555666000100;
    Empresa(*p, 1, numero, QStringLiteral("EPSILON"), QStringLiteral("E"));
    for (int i = 0; i < estados.size(); ++i)
      Vinculo(*p, numero, Daniel, 1, QStringLiteral("2010-01-%1").arg(i + 1, 2, 10, QLatin1Char('0')), estados[i]);
    QVERIFY(Arvore.MontarArvore());
    QCOMPARE(Arvore.SituacaoEmpresa(QStringLiteral("1"), QString::number(numero)), situacao);
    // Each company record's state must equal SituacaoEmpresa for its key, and its image must come
    // from ImagemEmpresa, so the derived state and the icon agree.
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 1) {
        QCOMPARE(int(r.EstadoMovimento), Arvore.SituacaoEmpresa(QString::number(r.TipoInscricao), QString::number(r.Inscricao)));
        QCOMPARE(r.Imagem, TArvore::ImagemEmpresa(r.EstadoMovimento));
      }
  }

  void LocalizarEContar() {
    // Before any build there are no records, and PrimeiroRegistro throws ENegocio.
    QVERIFY_THROWS_EXCEPTION(ENegocio, Arvore.PrimeiroRegistro());
    QVERIFY(Arvore.MontarArvore());
    Arvore.PrimeiroRegistro();
    QCOMPARE(Arvore.RegistroAtual().TipoNo, QStringLiteral("A"));
    QVERIFY(Arvore.ProximoRegistro());
    QCOMPARE(Arvore.Indice(), 1);

    QVERIFY(Arvore.LocalizarEmpresa(Alfa)); // from the second record: the company, not the root
    QCOMPARE(Arvore.Indice(), 1);
    QCOMPARE(Arvore.NomeEmpresa(), QStringLiteral("ALFA COMERCIO LTDA"));
    QCOMPARE(Arvore.NomeTrabalhador(), QString()); // no PIS
    QVERIFY(!Arvore.LocalizarEmpresa(999));

    // BETA's first link is record 4, ANA's.
    QVERIFY(Arvore.LocalizarPrimeiroVinculo(1, Beta));
    QCOMPARE(Arvore.Indice(), 4);
    // Passing 1, 1 as the first two arguments finds CARLOS's 2021 link at record 10, not the 2017
    // one at 9, because the admission date is matched.
    QVERIFY(Arvore.LocalizarVinculo(1, 1, QStringLiteral("F"), Datas::Codificar(2021, 6, 1), Carlos, Beta));
    QCOMPARE(Arvore.Indice(), 10);
    QCOMPARE(Arvore.NomeTrabalhador(), QStringLiteral("CARLOS DIAS"));
    // Kind "C" with BRUNO's key lands on his first change, record 7, not on the link at 6.
    QVERIFY(Arvore.LocalizarVinculo(1, 1, QStringLiteral("C"), Datas::Codificar(2019, 3, 1), Bruno, Beta));
    QCOMPARE(Arvore.Indice(), 7);
    // Changing the second argument to 2 finds nothing, since every inserted link uses 1 for both
    // type and category.
    QVERIFY(!Arvore.LocalizarVinculo(1, 2, QStringLiteral("F"), Datas::Codificar(2021, 6, 1), Carlos, Beta));

    const TArrArvore r = Arvore.Registros();
    QCOMPARE(Arvore.ContarVinculos(r[3].IdNo), 7);  // BETA: 4 links and 3 changes
    QCOMPARE(Arvore.ContarVinculos(r[15].IdNo), 0); // GAMA
    // 8 records in state 0: ANA at ALFA, BRUNO, both CARLOS links, DANIEL's null-state link (read
    // as 0) and the three changes. With true as the second argument the count is 1.
    QCOMPARE(Arvore.ContarEstados({0}, false), 8);  // F and C records in state 0 (changes count)
    QCOMPARE(Arvore.ContarEstados({0}, true), 1);
    // States 2 and 3 match DANIEL's two closed DELTA links.
    QCOMPARE(Arvore.ContarEstados({2, 3}, false), 2);
    QCOMPARE(Arvore.ContarEstadosEmpresa(r[11].IdNo, {2, 3}), 2);
    // At BETA only ANA's link is in state 1.
    QCOMPARE(Arvore.ContarEstadosEmpresa(r[3].IdNo, {1}), 1);
    // Locating by node id moves the current record; r[13] is DANIEL's state-3 link.
    QVERIFY(Arvore.LocalizarNo(r[13].IdNo));
    QCOMPARE(Arvore.RegistroAtual().EstadoMovimento, qint16(3));
  }

  // The company state from the records: a change counts as state 0.
  void AtualizarSituacaoEmpresa() {
    QVERIFY(Arvore.MontarArvore());
    TArrArvore r = Arvore.Registros();
    const TIdNo beta = r[3].IdNo;
    Arvore.AtualizarNo(r[4].IdNo, 23, 2); // ANA closed: BRUNO and CARLOS still 0
    Arvore.AtualizarSituacaoEmpresa(beta);
    TRecArvore e;
    QVERIFY(Arvore.Registro(beta, e));
    QCOMPARE(e.Imagem, 1);
    // BRUNO and both CARLOS links are closed too, so only the three changes are still in state 0.
    for (int i : {6, 9, 10}) Arvore.AtualizarNo(r[static_cast<size_t>(i)].IdNo, 23, 2);
    Arvore.AtualizarSituacaoEmpresa(beta);
    QVERIFY(Arvore.Registro(beta, e));
    QCOMPARE(e.Imagem, 1); // the pending changes count as state 0
    // With the three C records gone, every BETA link is in state 2, so BETA derives state 2 and
    // image 24.
    Arvore.RemoverNo(r[5].IdNo);
    Arvore.RemoverNo(r[7].IdNo);
    Arvore.RemoverNo(r[8].IdNo);
    Arvore.AtualizarSituacaoEmpresa(beta);
    QVERIFY(Arvore.Registro(beta, e));
    QCOMPARE(e.Imagem, 24);
    QCOMPARE(e.EstadoMovimento, qint16(2));
  }

  // Renaming the party renames its company node and the other way round; a worker's name
  // follows to every company; a company's key reaches its links.
  void Renomear() {
    QVERIFY(Arvore.MontarArvore());
    const TArrArvore r = Arvore.Registros();
    // Renaming the company node r[1] also renames the party root r[0].
    Arvore.RenomearNo(QStringLiteral("ALFA NOVA"), QStringLiteral("A"), r[1].IdNo);
    QCOMPARE(Resumo(Arvore.Registros()).mid(0, 2),
             (QStringList{QStringLiteral("0 A 0 ALFA NOVA"), QStringLiteral("1 A 1 ALFA NOVA")}));
    Arvore.RenomearNo(QStringLiteral("ALFA VELHA"), QStringLiteral("A"), r[0].IdNo);
    QCOMPARE(Resumo(Arvore.Registros()).mid(0, 2),
             (QStringList{QStringLiteral("0 A 0 ALFA VELHA"), QStringLiteral("1 A 1 ALFA VELHA")}));
    // Renaming by ANA's BETA node reaches her ALFA node d[2] through the shared PIS.
    Arvore.RenomearNo(QStringLiteral("ANA S SOUZA"), QStringLiteral("F"), r[4].IdNo);
    const TArrArvore d = Arvore.Registros();
    QCOMPARE(d[2].Texto, QStringLiteral("ANA S SOUZA"));
    QCOMPARE(d[4].Texto, QStringLiteral("ANA S SOUZA"));
    QCOMPARE(d[5].Texto, QStringLiteral("ANA DE SOUZA")); // the bank's name stays
  }

  // A link goes after its company's last record; one PIS shows one name everywhere; removing
  // a company removes its links and changes, removing a link updates the company.
  void AdicionarRemover() {
    QVERIFY(Arvore.MontarArvore());
    TArrArvore r = Arvore.Registros();
    const TIdNo alfa = r[1].IdNo, beta = r[3].IdNo, gama = r[15].IdNo;
    // Adds BRUNO as a level-2 link under ALFA. It goes after ALFA's last record, ANA at 2, so it
    // becomes record 3 and everything from BETA on moves down by one.
    const TIdNo novo = Arvore.AdicionarNo(1, 0, 3, alfa, false, -1, QStringLiteral("F"), QStringLiteral("BRUNO NOVO"),
                                          QString(), Datas::Codificar(2022, 2, 2), 1, Bruno, Alfa);
    r = Arvore.Registros();
    QCOMPARE(r[3].IdNo, novo);
    QCOMPARE(r[3].Nivel, 2);
    QCOMPARE(r[3].IdPai, alfa);
    // Record 7 here was record 6 before the insert.
    QCOMPARE(r[7].Texto, QStringLiteral("BRUNO NOVO")); // BRUNO under BETA renamed too
    QCOMPARE(Arvore.RegistroAtual().IdNo, novo);
    // A new company under the root goes to the very end, after GAMA.
    const TIdNo empresa = Arvore.AdicionarNo(1, 0, 1, r[0].IdNo, false, -1, QStringLiteral("E"), QString(),
                                             QStringLiteral("ZETA"), DataNula, 0, 0, 5);
    QCOMPARE(Arvore.Registros().back().IdNo, empresa);
    QCOMPARE(Arvore.Registros().back().Nivel, 1);
    // GAMA is now 16 and ZETA 17; the link under GAMA goes in at 17 and pushes ZETA to 18.
    Arvore.AdicionarNo(2, 0, 3, gama, false, -1, QStringLiteral("F"), QStringLiteral("DANIEL ROCHA"), QString(),
                       Datas::Codificar(2022, 2, 2), 1, Daniel, Gama);
    r = Arvore.Registros();
    QCOMPARE(r[17].Texto, QStringLiteral("DANIEL ROCHA")); // after GAMA, before ZETA
    QCOMPARE(r[18].IdNo, empresa);

    // ANA under BETA (state 1) goes with its change; BETA is 0 again.
    Arvore.RemoverNo(r[5].IdNo);
    r = Arvore.Registros();
    // 19 records before; ANA's link and its change both go, leaving 17.
    QCOMPARE(r.size(), size_t(17));
    TRecArvore e;
    QVERIFY(Arvore.Registro(beta, e));
    QCOMPARE(e.Imagem, 1);
    // BETA now holds BRUNO, two CARLOS links and BRUNO's two changes: 5.
    QCOMPARE(Arvore.ContarVinculos(beta), 5);
    Arvore.RemoverNo(beta);
    // BETA and its 5 descendants go: 17 - 6 = 11.
    QCOMPARE(Arvore.TotalRegistros(), 11);
    QVERIFY(!Arvore.LocalizarPrimeiroVinculo(1, Beta));
    // The root's children are now ALFA, DELTA, GAMA and ZETA.
    QCOMPARE(Arvore.QuantidadeFilhos(Arvore.Raiz()), 4);
  }

  // The model follows a rebuild, an addition, renames, removals and a re-sort.
  void Modelo() {
    TModeloArvore modelo;
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Before a build the model has no rows; after it, the only top row is the party root.
    QCOMPARE(modelo.rowCount(), 0);
    QVERIFY(Arvore.MontarArvore());
    QCOMPARE(modelo.rowCount(), 1);
    const QModelIndex raiz = modelo.index(0, 0);
    QCOMPARE(raiz.data().toString(), QStringLiteral("ALFA COMERCIO LTDA"));
    QCOMPARE(modelo.rowCount(raiz), 4);
    const QModelIndex beta = modelo.index(1, 0, raiz);
    QCOMPARE(beta.data(TModeloArvore::PapelImagem).toInt(), 9);
    QCOMPARE(modelo.rowCount(beta), 4);
    QCOMPARE(modelo.rowCount(modelo.index(1, 0, beta)), 2); // BRUNO's two changes
    QCOMPARE(modelo.parent(modelo.index(0, 0, modelo.index(1, 0, beta))), modelo.index(1, 0, beta));
    // DecorationRole turns the image number into an icon.
    QVERIFY(!beta.data(Qt::DecorationRole).value<QIcon>().isNull());

    // The spy is made before AdicionarNo so that the renames of the other ANA nodes are counted.
    QSignalSpy alterados(&modelo, &QAbstractItemModel::dataChanged);
    const TIdNo alfa = TModeloArvore::IdDe(modelo.index(0, 0, raiz));
    Arvore.AdicionarNo(1, 0, 3, alfa, false, -1, QStringLiteral("F"), QStringLiteral("ANA NOVA"), QString(),
                       Datas::Codificar(2022, 2, 2), 1, Ana, Alfa);
    // ALFA's company node now holds ANA's original link and the new one.
    QCOMPARE(modelo.rowCount(modelo.index(0, 0, raiz)), 2);
    QVERIFY(alterados.count() >= 2); // the other ANA nodes took the name
    Arvore.RenomearNo(QStringLiteral("ALFA NOVA"), QStringLiteral("A"), alfa);
    QCOMPARE(raiz.data().toString(), QStringLiteral("ALFA NOVA"));
    Arvore.Reordenar();
    // Both links under ALFA now read ANA NOVA, the name taken by every node of that PIS.
    QCOMPARE(modelo.index(0, 0, modelo.index(0, 0, raiz)).data().toString(), QStringLiteral("ANA NOVA"));
    // A persistent index on GAMA (row 3) must follow BETA's removal to row 2.
    QPersistentModelIndex gama(modelo.index(3, 0, raiz));
    Arvore.RemoverNo(TModeloArvore::IdDe(beta));
    QCOMPARE(modelo.rowCount(raiz), 3);
    QCOMPARE(gama.row(), 2);
    // A rebuild resets the model to the fixture's four companies.
    QVERIFY(Arvore.MontarArvore());
    QCOMPARE(modelo.rowCount(modelo.index(0, 0)), 4);
  }

  // A job's rebuild reads on its own thread and is swapped in on this one; its repaints reach
  // the model as posted notifications.
  void RecargaDeUmTrabalho() {
    TModeloArvore modelo;
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(Arvore.MontarArvore());
    // AAA PRIMEIRA is inserted after the build, so it shows only if the reload reads the database
    // again; the test expects it as the first company.
    Empresa(*p, 1, 55666777000100, QStringLiteral("AAA PRIMEIRA"), QStringLiteral("E"));
    QThread* threadDaRecarga = nullptr;
    // The reload hook records the thread that ran the rebuild; the comparison below requires it to
    // be the job's thread.
    DefinirRecargaArvore([&](int) {
      Arvore.MontarArvore(true);
      threadDaRecarga = QThread::currentThread();
    });
    QSignalSpy reset(&modelo, &QAbstractItemModel::modelReset);
    QSignalSpy alterados(&modelo, &QAbstractItemModel::dataChanged);
    TIdNo primeira = 0;
    // The job reloads and then sets the first company to image 9 from its own thread; the model
    // must get that as one dataChanged on this thread.
    TTrabalho job([&] {
      RecarregarMovimento(1);
      primeira = Arvore.Filho(Arvore.Raiz(), 0);
      Arvore.AtualizarNo(primeira, 9, 1);
    });
    job.start();
    // QTRY_VERIFY keeps this thread's event loop running while it waits, so posted notifications
    // can be delivered.
    QTRY_VERIFY(job.isFinished());
    // The hook captures locals by reference, so it is removed before they go out of scope.
    DefinirRecargaArvore(nullptr);
    QCOMPARE(threadDaRecarga, static_cast<QThread*>(&job));
    QVERIFY(reset.count() >= 1);
    QCOMPARE(modelo.index(0, 0, modelo.index(0, 0)).data().toString(), QStringLiteral("AAA PRIMEIRA"));
    QTRY_COMPARE(alterados.count(), 1);
    QCOMPARE(modelo.index(0, 0, modelo.index(0, 0)).data(TModeloArvore::PapelImagem).toInt(), 9);
  }

  void Progresso() {
    QList<QPair<int, int>> passos;
    // Progresso gets (done, total) pairs during a build; the last pair must have done equal to
    // total.
    Arvore.Progresso = [&](int a, int t) { passos << qMakePair(a, t); };
    QVERIFY(Arvore.MontarArvore(true));
    // The callback captures passos by reference, so it is cleared right after the build.
    Arvore.Progresso = nullptr;
    QVERIFY(!passos.isEmpty());
    QCOMPARE(passos.last().first, passos.last().second); // filled up at the end
  }

  void SemResponsavel() {
    // With every company in state 'E' there is no party ('A'), so the build fails, leaves no
    // records, and vorn-cli arvore exits with 1.
    p->Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E'"));
    QVERIFY(!Arvore.MontarArvore());
    QCOMPARE(Arvore.TotalRegistros(), 0);
    // The database is closed before vorn-cli runs on the same folder, as in every CLI test here.
    p->Fechar();
    const TSaidaCli r = Rodar({QStringLiteral("arvore")});
    QCOMPARE(r.codigo, 1);
  }

  // What vorn-cli shows after a backup of the fixture was restored.
  void CliArvore() {
    p->Fechar();
    // Back up, overwrite every worker name, then restore: the tree must show the original names
    // again, so the restore replaced the rows.
    const QString arquivo = p->Caminho(QStringLiteral("copia.zip"));
    QCOMPARE(Rodar({QStringLiteral("backup"), arquivo}).codigo, 0);
    p->Abrir();
    p->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'OUTRO'"));
    p->Fechar();
    const TSaidaCli rest = Rodar({QStringLiteral("restaurar"), arquivo});
    QVERIFY2(rest.codigo == 0, qPrintable(rest.erros));
    const TSaidaCli r = Rodar({QStringLiteral("--json"), QStringLiteral("arvore")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QStringList resumo;
    for (const auto& v : lista) {
      const QJsonObject o = v.toObject();
      resumo << QStringLiteral("%1 %2 %3 %4").arg(o[QStringLiteral("nivel")].toInt()).arg(o[QStringLiteral("tipo_no")].toString())
                    .arg(o[QStringLiteral("imagem")].toInt()).arg(o[QStringLiteral("texto")].toString());
    }
    QCOMPARE(resumo, Esperado);
    // lista[4] is ANA's BETA link. PIS and registration come out as JSON strings, and the
    // admission date as 01/01/2020.
    const QJsonObject ana = lista[4].toObject();
    QCOMPARE(ana[QStringLiteral("pis")].toString(), QString::number(Ana));
    QCOMPARE(ana[QStringLiteral("inscricao")].toString(), QString::number(Beta));
    QCOMPARE(ana[QStringLiteral("tipo_inscricao")].toInt(), 1);
    QCOMPARE(ana[QStringLiteral("categoria")].toInt(), 1);
    QCOMPARE(ana[QStringLiteral("admissao")].toString(), QStringLiteral("01/01/2020"));
    QCOMPARE(ana[QStringLiteral("estado")].toInt(), 1);
    QCOMPARE(ana[QStringLiteral("situacao_conta")].toInt(), 1);
    QCOMPARE(ana[QStringLiteral("inconsistente")].toBool(), false);
    // The root has no admission date, so it is written as JSON null.
    QVERIFY(lista[0].toObject()[QStringLiteral("admissao")].isNull());
    QCOMPARE(lista[6].toObject()[QStringLiteral("inconsistente")].toBool(), true);
    const TSaidaCli texto = Rodar({QStringLiteral("arvore")});
    QCOMPARE(texto.codigo, 0);
    // In the text form, four spaces come before the level-2 record ANA SOUZA.
    QVERIFY(texto.saida.contains(QStringLiteral("    ANA SOUZA  [F imagem 11")));
  }

  void CliLocalizar_data() {
    // Each row gives the arguments after "localizar", the exit code, and text expected on standard
    // output when the code is 0 or on standard error otherwise. Registrations and PIS print
    // masked, except the CEI.
    QTest::addColumn<QStringList>("argumentos");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("contem");
    QTest::newRow("empresa por nome") << QStringList{"empresa", "nome", "alfa"} << 0 << QStringLiteral("ALFA COMERCIO LTDA\t11.222.333/0001-81");
    QTest::newRow("cnpj") << QStringList{"trabalhador", "cnpj", "22333444000100"} << 0 << QStringLiteral("BETA SERVICOS SA\t22.333.444/0001-00");
    QTest::newRow("cei sem máscara") << QStringList{"empresa", "cei", "123456789012"} << 0 << QStringLiteral("GAMA OBRAS\t123456789012");
    QTest::newRow("trabalhador por nome") << QStringList{"trabalhador", "nome", "CARLOS"} << 0 << QStringLiteral("CARLOS DIAS\t100.00000.00-3\t01/01/2017");
    QTest::newRow("pis com dois vínculos") << QStringList{"empresa", "pis", "10000000001"} << 0 << QStringLiteral("ANA SOUZA\t100.00000.00-1\t01/01/2020");
    QTest::newRow("vazio") << QStringList{"empresa", "nome", " "} << 1 << QStringLiteral("990405");
    QTest::newRow("nada") << QStringList{"empresa", "nome", "XYZ"} << 1 << QStringLiteral("990092");
    // An unknown key gives code 2; the empty QString is contained in any output, so no text is
    // really checked.
    QTest::newRow("chave errada") << QStringList{"empresa", "rg", "1"} << 2 << QString();
  }
  void CliLocalizar() {
    QFETCH(QStringList, argumentos);
    QFETCH(int, codigo);
    QFETCH(QString, contem);
    p->Fechar();
    const TSaidaCli r = Rodar(QStringList{QStringLiteral("localizar")} + argumentos);
    QCOMPARE(r.codigo, codigo);
    QVERIFY2((codigo == 0 ? r.saida : r.erros).contains(contem), qPrintable(r.saida + r.erros));
  }

  void CliLocalizarJson() {
    p->Fechar();
    const TSaidaCli r = Rodar({QStringLiteral("--json"), QStringLiteral("localizar"), QStringLiteral("trabalhador"),
                               QStringLiteral("pis"), QStringLiteral("10000000001")});
    QCOMPARE(r.codigo, 0);
    const QJsonArray l = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    // ANA's PIS has links at ALFA and at BETA, giving two entries with ALFA's first.
    QCOMPARE(l.size(), 2);
    QCOMPARE(l[0].toObject()[QStringLiteral("numero_inscricao")].toString(), QString::number(Alfa));
    QCOMPARE(l[1].toObject()[QStringLiteral("admissao")].toString(), QStringLiteral("01/01/2020"));
  }

private:
  // Puts --pasta and this test's folder in front, so each vorn-cli call works on this test's
  // database.
  TSaidaCli Rodar(QStringList argumentos) {
    argumentos.prepend(p->Pasta());
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }
  // Recreated in init and reset in cleanup.
  std::unique_ptr<TPastaTeste> p;
};

QTEST_MAIN(TesteArvore)
#include "test_arvore.moc"
