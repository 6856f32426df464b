// Job 2 behind the progress window with a scripted presenter (what the after-job step shows for
// each outcome), and the confirmation window of held-back accounts: its rows, marks, sorting,
// "CT0230", "Confirmar dados?" and the store with the tree repainted after the commit.
//
// With VORN_CAPTURA=FILE.png the window with links of states 1, 2 and 3 is shown on the screen
// and captured (run under Xvfb with QT_QPA_PLATFORM=xcb).
#include "apoio.h"
#include "geradorSaldo.h"
#include "uConfAtualSaldoRescisorio.h"
#include "uProgImporta.h"
#include "unArvore.h"
#include "unGlobais.h"
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

QStringList Codigos(const TApresentadorRoteiro& a) {
  QStringList r;
  for (const TDialogoRegistrado& d : a.Mostrados) r << d.texto.section(QStringLiteral(" - "), 0, 0);
  return r;
}

// One company with three links in movement states 1, 2 and 3, and the balance file of their accounts.
TArquivoGuiaTeste TresEstados(TPastaTeste& p) {
  const TArquivoGuiaTeste g = TArquivoGuiaTeste::Padrao(1, 3);
  g.GravarBanco(*Sessao, 1, false);
  for (int i = 1; i < 3; ++i)
    p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = %1 WHERE NU_PIS = %2")
                   .arg(i + 1)
                   .arg(g.Empresas[0].Trabalhadores[static_cast<size_t>(i)].PIS));
  p.GravarArquivo(QStringLiteral("saldo.QEL"), BytesArquivo(TArquivoSaldoTeste::De(g).Linhas()));
  return g;
}

TConfirmacaoSaldo::TLinha Linha(int tipo, qint64 inscricao, qint64 pis, int estado, const QString& nome) {
  TConfirmacaoSaldo::TLinha l;
  l.Chave = TChaveVinculoGuia{tipo, inscricao, pis, 1, Datas::Codificar(2010, 1, 4)};
  l.EstadoMovimento = estado;
  l.Nome = nome;
  TContaRetida c;
  c.Chave = l.Chave;
  c.EstadoMovimento = estado;
  l.Contas << c;
  return l;
}

} // namespace

class TesteGuiCargaSaldo : public QObject {
  Q_OBJECT
private slots:
  void init() { DefinirApresentador(nullptr); }

  // What the step shows: nothing after a clean load unless the balance query is installed
  // ("CT0076"); "CT0402" as an error for a refused file, "CT0253" as information for a load that
  // stored accounts with occurrences, "990396" for a finding the catalog lacks, and nothing when
  // every account was held back and the window cancelled.
  void Mensagens_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("sucesso");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<int>("tipo");
    QTest::newRow("limpo") << "limpo" << true << QStringList{} << 0;
    QTest::newRow("limpo, com a consulta") << "consulta" << true << QStringList{"CT0076"} << int(TTipoDialogo::Confirmacao);
    QTest::newRow("duas linhas") << "duas linhas" << false << QStringList{"CT0402"} << int(TTipoDialogo::Erro);
    QTest::newRow("situação 3") << "situacao 3" << false << QStringList{"CT0253"} << int(TTipoDialogo::Informacao);
    QTest::newRow("0396") << "0396" << false << QStringList{"990396"} << int(TTipoDialogo::Erro);
    QTest::newRow("retidos, cancelado") << "retidos" << false << QStringList{} << 0;
  }
  void Mensagens() {
    QFETCH(QString, caso);
    QFETCH(bool, sucesso);
    QFETCH(QStringList, mensagens);
    QFETCH(int, tipo);
    TPastaTeste p;
    const TArquivoGuiaTeste g = TArquivoGuiaTeste::Padrao(1, 2);
    g.GravarBanco(*Sessao, caso == QLatin1String("retidos") ? 2 : 0, false);
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    QStringList linhas = a.Linhas();
    if (caso == QLatin1String("duas linhas")) linhas = linhas.mid(0, 2);
    if (caso == QLatin1String("0396")) {
      p.Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 401"));
      linhas = linhas.mid(0, 2);
    }
    if (caso == QLatin1String("situacao 3")) {
      a.Empresas[0].Situacao = 3;
      for (TContaSaldoTeste& c : a.Empresas[0].Contas) c = TContaSaldoTeste::SemConta(c.PIS, c.Admissao);
      linhas = a.Linhas();
    }
    p.GravarArquivo(QStringLiteral("saldo.QEL"), BytesArquivo(linhas));
    int consultas = 0;
    if (caso == QLatin1String("consulta")) ConsultarSaldoCarregado = [&consultas] { ++consultas; };
    p.Apresentador.Responder(mrYes);
    // The held-back links' window is cancelled as soon as it shows.
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [] {
      if (auto* j = qobject_cast<TfrmConfAtualSaldoRescisorio*>(QApplication::activeModalWidget())) j->Cancelar();
    });
    vigia.start(10);
    const bool ok = ImportarCargaSaldo(nullptr, p.Caminho(QStringLiteral("saldo.QEL")));
    vigia.stop();
    ConsultarSaldoCarregado = nullptr;
    QCOMPARE(ok, sucesso);
    QCOMPARE(Codigos(p.Apresentador), mensagens);
    if (!mensagens.isEmpty()) QCOMPARE(int(p.Apresentador.Mostrados.front().tipo), tipo);
    QCOMPARE(consultas, caso == QLatin1String("consulta") ? 1 : 0);
  }

  // One row per link; the state pictures; the inscription column sorts by type first; a click on
  // column 0 and the space bar toggle the mark; "&Selecionar Todas" follows the marks and sets
  // or clears them all.
  void Grade() {
    TConfirmacaoSaldo c;
    c.Linhas << Linha(2, 123456789012, 12000000008, 1, QStringLiteral("ANA"))
             << Linha(1, 11222333000181, 12000000016, 2, QStringLiteral("BRUNO"))
             << Linha(1, 11222333000262, 12000000024, 3, QStringLiteral("CARLA"));
    c.Linhas[1].Contas << c.Linhas[1].Contas.first();
    TfrmConfAtualSaldoRescisorio j(c);
    QVERIFY(j.Carregar());
    QTableWidget* g = j.Grade();
    QCOMPARE(g->rowCount(), 3);
    QVERIFY(g->isColumnHidden(TfrmConfAtualSaldoRescisorio::ColTipo));
    QCOMPARE(g->item(0, TfrmConfAtualSaldoRescisorio::ColInscricao)->text(), QStringLiteral("123456789012"));
    QCOMPARE(g->item(1, TfrmConfAtualSaldoRescisorio::ColInscricao)->text(), QStringLiteral("11.222.333/0001-81"));
    g->horizontalHeader()->sectionClicked(TfrmConfAtualSaldoRescisorio::ColInscricao);
    QCOMPARE(g->item(0, TfrmConfAtualSaldoRescisorio::ColNome)->text(), QStringLiteral("BRUNO"));
    QCOMPARE(g->item(2, TfrmConfAtualSaldoRescisorio::ColNome)->text(), QStringLiteral("ANA"));
    QVERIFY(!j.SelecionarTodas()->isChecked());
    j.AlternarMarca(0);
    g->setCurrentCell(1, TfrmConfAtualSaldoRescisorio::ColNome);
    QTest::keyClick(g, Qt::Key_Space);
    QVERIFY(j.Marcada(0) && j.Marcada(1) && !j.Marcada(2));
    QVERIFY(!j.SelecionarTodas()->isChecked());
    j.AlternarMarca(2);
    QVERIFY(j.SelecionarTodas()->isChecked());
    // A mark never moves its row, whatever the sort.
    g->horizontalHeader()->sectionClicked(TfrmConfAtualSaldoRescisorio::ColNome);
    g->horizontalHeader()->sectionClicked(TfrmConfAtualSaldoRescisorio::ColNome);
    QCOMPARE(g->item(0, TfrmConfAtualSaldoRescisorio::ColNome)->text(), QStringLiteral("CARLA"));
    j.AlternarMarca(0);
    QCOMPARE(g->item(0, TfrmConfAtualSaldoRescisorio::ColNome)->text(), QStringLiteral("CARLA"));
    QVERIFY(!j.Marcada(0));
    QVERIFY(!j.SelecionarTodas()->isChecked());
    j.SelecionarTodas()->click();
    QVERIFY(j.Marcada(0) && j.Marcada(1) && j.Marcada(2));
    j.SelecionarTodas()->click();
    QVERIFY(!j.Marcada(0) && !j.Marcada(1) && !j.Marcada(2));
  }

  // "&Salvar" without a mark: "CT0230" and the window stays; "Confirmar dados?" No: nothing;
  // Yes: the marked link is stored and back in state 0 on the tree, the others stay.
  void Salvar() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = TresEstados(p);
    QVERIFY(Arvore.MontarArvore());
    TArqCargaSaldo carga;
    carga.NomeArquivo = p.Caminho(QStringLiteral("saldo.QEL"));
    carga.Importar();
    QCOMPARE(carga.Retidas.size(), 3);
    TConfirmacaoSaldo c;
    QVERIFY(c.Carregar(carga.Retidas));
    TfrmConfAtualSaldoRescisorio j(c);
    QVERIFY(j.Carregar());
    for (int i = 0; i < 3; ++i)
      QCOMPARE(j.Grade()->item(i, TfrmConfAtualSaldoRescisorio::ColEstado)->data(Qt::UserRole).toString(),
               QString::number(i + 1));

    const QString captura = qEnvironmentVariable("VORN_CAPTURA");
    if (!captura.isEmpty()) {
      j.show();
      j.Grade()->selectRow(1);
      j.AlternarMarca(1);
      QTest::qWait(500);
      QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(captura));
      j.AlternarMarca(1);
    }

    j.Salvar();
    QCOMPARE(Codigos(p.Apresentador), QStringList{"CT0230"});
    j.AlternarMarca(2);
    p.Apresentador.Responder(mrNo);
    j.Salvar();
    QCOMPARE(p.Apresentador.Ultimo()->texto, QStringLiteral("Confirmar dados?"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 0);
    p.Apresentador.Responder(mrYes);
    j.Salvar();
    QVERIFY(c.Tratado);
    QVERIFY(!c.Cancelado);
    const qint64 terceiro = g.Empresas[0].Trabalhadores[2].PIS;
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NU_PIS = ") +
                      QString::number(terceiro)),
             1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
    QList<int> estados;
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 2) estados << r.EstadoMovimento;
    QCOMPARE(estados, (QList<int>{1, 2, 0}));
    Arvore.Limpar();
  }
};

QTEST_MAIN(TesteGuiCargaSaldo)
#include "test_gui_carga_saldo.moc"
