// The progress window and its worker: the window's layout and its refusal to close before the
// job ends, the connection belonging to the worker while a job runs, the queue to the GUI thread
// keeping the job's order (progress before a dialog, the worker's dialogs answered on the GUI
// thread), cancelling (only a flag; the job rolls itself back; no message), an error ending a
// job (logged), job 4 (the processed-guide import and its messages) and job 6 (a whole closing
// from the movement controller, with the save dialog).
#include "apoio.h"
#include "movimentoGerado.h"
#include "geradorFolha.h"
#include "geradorGuia.h"
#include "uGeracaoMovimento.h"
#include "uJanelas.h"
#include "uProgImporta.h"
#include "unArvore.h"
#include "unGlobais.h"
#include "unMovimento.h"
#include "unTDBUtils.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtTest>

namespace {

// Configuration text passed only to the two closing tests through TPastaTeste; the library path is
// joined at compile time by string-literal concatenation, so VORN_PROGRAMA_BUILD must expand to a
// string literal.
const QString Ini = QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=" VORN_PROGRAMA_BUILD "/libptxselo.so\n");

// A counting signal between the test's job and the GUI thread (standard primitives, which the
// thread sanitizer sees).
class TSinal {
public:
  // Increments the count under the lock and wakes every waiter; a release made before anyone waits
  // is kept in the count, so it does not matter which thread gets there first.
  void release() {
    std::lock_guard<std::mutex> t(FTrava);
    ++FConta;
    FCondicao.notify_all();
  }
  // Blocks until the count is positive, then takes one; the predicate form of wait makes spurious
  // wakeups harmless. Only the job's thread calls it, to hold the job until the GUI side has
  // finished its checks.
  void acquire() {
    std::unique_lock<std::mutex> t(FTrava);
    FCondicao.wait(t, [this] { return FConta > 0; });
    --FConta;
  }
  // Non-blocking take for the GUI thread inside a Quando poll, where blocking would stop the event
  // loop the window depends on; on a count of 0 it returns false and leaves the count unchanged.
  bool tryAcquire() {
    std::lock_guard<std::mutex> t(FTrava);
    if (FConta == 0) return false;
    --FConta;
    return true;
  }

private:
  std::mutex FTrava;
  std::condition_variable FCondicao;
  // Releases not yet taken; it never goes below zero, because both takers decrement only when it
  // is above zero.
  int FConta = 0;
};

// Keeps a job's table entry replaced for the test's lifetime.
struct TTarefaTeste {
  int tipo;
  // Copy of the entry as it was before the test, which the destructor puts back so that later
  // tests see it again.
  TTarefa antiga;
  // Copies the current entry before moving the new one in; with two of these alive, destroying
  // them in reverse order (as C++ does for locals) restores the first original last.
  TTarefaTeste(int t, TTarefa nova) : tipo(t) {
    antiga = TabelaTarefas()[t];
    TabelaTarefas()[t] = std::move(nova);
  }
  ~TTarefaTeste() { TabelaTarefas()[tipo] = antiga; }
};

// Runs f on the GUI thread once pronto answers true (polled by the event loop).
void Quando(std::function<bool()> pronto, std::function<void()> f) {
  // Polling every 10 ms from the event loop means f runs only while something is spinning events,
  // such as the window's Executar or a modal dialog opened by the job.
  auto* t = new QTimer;
  t->setInterval(10);
  QObject::connect(t, &QTimer::timeout, [t, pronto, f] {
    if (!pronto()) return;
    // Stopped before f runs, so f runs once even when f itself spins the event loop (a modal
    // dialog does) and the timer would otherwise fire again.
    t->stop();
    // Deletion is deferred to the event loop, so the timer, and the lambda held by its connection,
    // is not destroyed while this lambda is still running.
    t->deleteLater();
    f();
  });
  t->start();
}

// Two companies (the first, with an accented name, is the responsible party) of one link each,
// in the movement opened for 07/03/2005.
void MovimentoAberto(TPastaTeste& p) {
  const char* empresas[][2] = {{"11222333000181", "PADARIA SÃO JOÃO"}, {"11444777000161", "OFICINA BOA VISTA"}};
  for (int e = 0; e < 2; ++e) {
    const QString inscricao = QLatin1String(empresas[e][0]);
    // Each company gets its own worker PIS, so the two links never share a key.
    const qint64 pis = e == 0 ? 10000000008 : 10000000016;
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                              "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, "
                              "NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 507, '%2', 'RUA A 1', 'CENTRO', "
                              "70000000, 'BRASILIA', 'DF', 61, 33334444, '%3')")
                   .arg(inscricao, QString::fromUtf8(empresas[e][1]), e == 0 ? QStringLiteral("A") : QStringLiteral("E")));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO) VALUES (%1, "
                              "'TRABALHADOR %1', '1980-05-03')")
                   .arg(pis));
    // The five key columns shared by the link row and the termination row (type 1, inscription,
    // PIS, category 1, admission date), inserted as a single %1 so both rows match. For the first
    // company it reads "1, 11222333000181, 10000000008, 1, '2000-01-10'".
    const QString chave = QStringLiteral("1, %1, %2, 1, '2000-01-10'").arg(inscricao).arg(pis);
    p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                              "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, "
                              "IC_CONSIGNADO) VALUES (%1, 'I1', '411010', '01', '2000-01-10', 2, 1, '2005-03-01', 'N', 'N')")
                   .arg(chave));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                              "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, "
                              "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                              "VALUES (%1, 1000, 500, 1000, 'N', 'N', 10000)")
                   .arg(chave));
  }
  // Only the first company gets an opening row, with payment date 2005-03-07; the closing tests
  // count this table to see whether it was removed or kept.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (1, 11222333000181, '2005-03-07')"));
  // The global payment date is set to the same day, so Fechamento can check whether a closing
  // cleared it or a cancel left it as it was.
  DataPagamento = Datas::Codificar(2005, 3, 7);
}

// Null unless the active modal widget is a QFileDialog; the polls use it to wait for the save
// dialog that a job opens.
QFileDialog* DialogoAberto() { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }

// Reduces each shown dialog's text to what comes before the first " - ", giving the message codes
// in the order shown. For example, "990075 - ..." gives "990075", and a text without the separator
// is kept whole.
QStringList Codigos(const TApresentadorRoteiro& a) {
  QStringList r;
  for (const TDialogoRegistrado& d : a.Mostrados) r << d.texto.section(QStringLiteral(" - "), 0, 0);
  return r;
}

} // namespace

class TesteGuiProgImporta : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls init before every test function; it clears any presenter left behind by the
  // previous test.
  void init() { DefinirApresentador(nullptr); }

  // Fixed size (160 high for job 6), no close box, the step labels of Configurar; Esc, Alt+F4
  // and a close request do nothing while the job runs.
  void Janela() {
    TPastaTeste p;
    TSinal dentro, liberar;
    // The job signals that it is inside and then waits. This means the close attempts below are
    // made while the job is certainly running, and the window cannot end before the GUI side lets
    // it.
    TTarefaTeste t(TarefaChaveIdentificacao, TTarefa{[&](TEstadoTarefa& e, TCanalTarefa&) {
                                                     dentro.release();
                                                     liberar.acquire();
                                                     e.Sucesso = true;
                                                   },
                                                   nullptr});
    TfrmProgImporta janela;
    // The job-6 configuration with one step gives the 160-pixel height checked below.
    janela.Configurar(TarefaRescisorio, QStringLiteral("Geração de arquivo VORN"), {QStringLiteral("Calculando VORN")});
    // 340 wide, or wider when the title needs it to show whole.
    QCOMPARE(janela.height(), 160);
    QCOMPARE(janela.width(), std::max(340, LarguraTitulo(&janela)));
    // The long title is wider than 340, so the width follows the title's width exactly.
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Importação de Arquivo Processado"),
                      {QStringLiteral("Validando arquivo")});
    QVERIFY(janela.width() > 340);
    QCOMPARE(janela.width(), LarguraTitulo(&janela));
    // Three steps with an empty middle one: the size becomes 340 by 195, and only the non-empty
    // texts end up on visible labels.
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Importação"),
                      {QStringLiteral("Um"), QString(), QStringLiteral("Três")});
    QCOMPARE(janela.size(), QSize(340, 195));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    QCOMPARE(janela.minimumSize(), janela.maximumSize());
    QVERIFY(!(janela.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(janela.windowFlags() & Qt::WindowSystemMenuHint));
    bool aindaVisivel = false;
    QStringList rotulos;
    // Runs only after the job has signalled, so the labels are read and the closes are tried
    // during the job.
    Quando([&] { return dentro.tryAcquire(); },
           [&] {
             // Step labels are named LabelInformacao01 to 04, and only the visible ones are
             // collected; the empty step's label is expected to be hidden.
             for (int i = 1; i <= 4; ++i) {
               auto* l = janela.findChild<QLabel*>(QStringLiteral("LabelInformacao0%1").arg(i));
               if (l->isVisible()) rotulos << l->text();
             }
             // Esc, Alt+F4, close() and reject() are each tried in turn, and none of them may hide
             // the window.
             QTest::keyClick(&janela, Qt::Key_Escape);
             QTest::keyClick(&janela, Qt::Key_F4, Qt::AltModifier);
             janela.close();
             janela.reject();
             // Visibility is sampled before the job is released, because after the release the
             // window closes on its own.
             aindaVisivel = janela.isVisible();
             liberar.release();
           });
    // Returns only after the job ends; here it is true because the job set Sucesso, while Cancelar
    // and ErroNoJob expect false.
    QVERIFY(janela.Executar());
    QVERIFY(aindaVisivel);
    QCOMPARE(rotulos, (QStringList{"Um", "Três"}));
    QCOMPARE(janela.windowTitle(), QStringLiteral("Importação"));
  }

  // While a job runs the GUI thread may not use the connection (it raises); afterwards it may.
  void ConexaoDoWorker() {
    TPastaTeste p;
    TSinal dentro, liberar;
    TTarefaTeste t(TarefaChaveIdentificacao,
                   TTarefa{[&](TEstadoTarefa& e, TCanalTarefa&) {
                             // The first query runs on the worker before the signal, so the
                             // connection is in use by the job when the GUI thread makes its
                             // attempts.
                             Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
                             dentro.release();
                             liberar.acquire();
                             // The job succeeds only if the worker can still use the connection
                             // after the GUI thread's four refused attempts.
                             e.Sucesso = Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM RDB$DATABASE"))->RecordCount() == 1;
                           },
                           nullptr});
    TfrmProgImporta janela;
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Teste"), {QStringLiteral("Uma etapa")});
    QStringList erros;
    Quando([&] { return dentro.tryAcquire(); },
           [&] {
             // Records "nada" when no EBancoDados is thrown, so a missing refusal fails the
             // contains check below and shows up in its message.
             auto tentar = [&](const std::function<void()>& f) {
               try {
                 f();
                 erros << QStringLiteral("nada");
               } catch (const EBancoDados& e) {
                 erros << e.Mensagem();
               }
             };
             // Four ways in: a query, a command, starting a session transaction, and starting a
             // command's own transaction; each must be refused.
             tentar([] { Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM RDB$DATABASE")); });
             tentar([] { Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG03_EMPREGADO")); });
             tentar([] { Sessao->IniciarTransacao(); });
             tentar([] { Sessao->CriarComando()->Transacao().Iniciar(); });
             liberar.release();
           });
    QVERIFY(janela.Executar());
    QCOMPARE(erros.size(), 4);
    for (const QString& e : erros) QVERIFY2(e.contains(QStringLiteral("pertence à tarefa")), qPrintable(e));
    // p.Valor runs on the GUI thread after Executar, which shows that the connection is usable
    // there again once the job has ended.
    QCOMPARE(p.Valor(QStringLiteral("SELECT 1 FROM RDB$DATABASE")), QStringLiteral("1"));
  }

  // The queue keeps the job's order: a dialog shows what was posted before it (progress,
  // phases), and the job's own dialogs are answered on the GUI thread by the presenter the GUI
  // thread had.
  void OrdemDoCanal() {
    TPastaTeste p;
    QThread* threadDialogo = nullptr;
    // Records the thread on which the presenter showed the worker's message; the test expects it
    // to be the GUI thread.
    p.Apresentador.AoMostrar = [&](const TDialogoRegistrado&) { threadDialogo = QThread::currentThread(); };
    // The single queued answer, mrNo, is consumed by the worker's Mensagem call below.
    p.Apresentador.Responder(mrNo);
    int respostaNoWorker = 0;
    QString escolhido;
    TTarefaTeste t(TarefaChaveIdentificacao,
                   TTarefa{[&](TEstadoTarefa& e, TCanalTarefa& canal) {
                             canal.DefinirMaximo(10);
                             // The checks expect position 4 and maximum 11 from these calls: three
                             // plain advances and one flagged advance, which the expectation shows
                             // also raises the maximum from 10 to 11.
                             for (int i = 0; i < 3; ++i) canal.AvancarProgresso();
                             canal.AvancarProgresso(true);
                             // Step 5 is beyond the two configured steps; after the three marks,
                             // figures 1 and 2 are visible and figure 3 stays hidden.
                             canal.MarcarEtapa(1);
                             canal.MarcarEtapa(5);
                             canal.MarcarEtapa(2);
                             // Asked on the worker, but the dialog opens on the GUI thread; the
                             // poll rejects it there, so the result is empty.
                             escolhido = canal.EscolherArquivoSalvar(QDir::tempPath(), QStringLiteral("x.QEL"),
                                                                     QStringLiteral("Arquivo (*.QEL)"));
                             respostaNoWorker = Utilitarios.Mensagem(QStringLiteral("990075"), TTipoDialogo::Confirmacao,
                                                                     mbYes | mbNo, mbYes);
                             e.Sucesso = true;
                           },
                           nullptr});
    TfrmProgImporta janela;
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Teste"), {QStringLiteral("Um"), QStringLiteral("Dois")});
    int posicao = -1, maximo = -1;
    bool figura1 = false, figura2 = false, figura3 = false;
    QThread* threadSalvar = nullptr;
    // The save dialog is the first modal widget the job opens; by the time it is active, every
    // progress and step post made before it must already be on the window.
    Quando([] { return DialogoAberto() != nullptr; },
           [&] {
             posicao = janela.Posicao();
             maximo = janela.Maximo();
             figura1 = !janela.findChild<QLabel*>(QStringLiteral("FiguraInformacao01"))->isHidden();
             figura2 = !janela.findChild<QLabel*>(QStringLiteral("FiguraInformacao02"))->isHidden();
             figura3 = !janela.findChild<QLabel*>(QStringLiteral("FiguraInformacao03"))->isHidden();
             threadSalvar = QThread::currentThread();
             // Rejecting unblocks the worker with an empty file name, and the job then goes on to
             // its message.
             DialogoAberto()->reject();
           });
    QVERIFY(janela.Executar());
    QCOMPARE(posicao, 4);
    QCOMPARE(maximo, 11);
    QVERIFY(figura1 && figura2 && !figura3);
    QCOMPARE(threadSalvar, QThread::currentThread());
    QVERIFY(escolhido.isEmpty());
    QCOMPARE(respostaNoWorker, int(mrNo));
    QCOMPARE(threadDialogo, QThread::currentThread());
    // Only the message went through the presenter; the file dialog is not among the registered
    // dialogs.
    QCOMPARE(Codigos(p.Apresentador), QStringList{"990075"});
  }

  // "&Cancelar" sets the flag only; the job stops at its next check and its transaction is rolled
  // back; the after-job step runs on the GUI thread; no message; the window closes.
  void Cancelar() {
    TPastaTeste p;
    std::atomic<bool> comecou{false};
    QThread* threadConclusao = nullptr;
    TTarefaTeste t(TarefaChaveIdentificacao,
                   TTarefa{[&](TEstadoTarefa& e, TCanalTarefa& canal) {
                             // The transaction and insert are made on the worker, so the rollback
                             // checked at the end is that of the job's own work.
                             Sessao->IniciarTransacao();
                             Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) "
                                                                    "VALUES (10000000008, 'CANCELADO')"));
                             canal.DefinirMaximo(1000);
                             // Set after the insert, so the click cannot come before the row
                             // exists.
                             comecou = true;
                             // The loop ends only when the flag is set; reaching the maximum of
                             // 1000 does not stop it.
                             while (!canal.Cancelado()) {
                               canal.AvancarProgresso();
                               // A short pause between advances, so the job keeps running until
                               // the GUI thread gets to click.
                               QThread::msleep(2);
                             }
                             // A cancelled job reports failure with code "0410"; Executar's false
                             // result below follows from this.
                             e.Sucesso = false;
                             e.CodigoRetorno = QStringLiteral("0410");
                           },
                           [&](TEstadoTarefa& e) {
                             threadConclusao = QThread::currentThread();
                             TabelaTarefas().at(TarefaRetornoGuia).Concluir(e);
                           }});
    TfrmProgImporta janela;
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Teste"), {QStringLiteral("Uma etapa")});
    // Waits until the job has started and at least one advance has reached the window before
    // clicking.
    Quando([&] { return comecou.load() && janela.Posicao() > 0; },
           [&] { QTest::mouseClick(janela.findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton); });
    QVERIFY(!janela.Executar());
    QVERIFY(janela.FoiCancelado());
    QCOMPARE(threadConclusao, QThread::currentThread());
    QVERIFY(!janela.isVisible());
    QVERIFY(p.Apresentador.Mostrados.empty());
    QVERIFY(!Sessao->EmTransacao());
    // The worker's insert was rolled back, so no employee row is left.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 0);
  }

  // An error ending a job is logged without a message, the worker's transaction rolled back, the
  // window closes.
  void ErroNoJob() {
    TPastaTeste p;
    TTarefaTeste t(TarefaChaveIdentificacao, TTarefa{[&](TEstadoTarefa&, TCanalTarefa&) {
                                                     Sessao->IniciarTransacao();
                                                     Sessao->ExecutarComando(QStringLiteral(
                                                         "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS) VALUES (10000000008)"));
                                                     // A plain std::runtime_error, not a database
                                                     // exception, still ends the job, is written to
                                                     // LogErro.log and triggers the rollback.
                                                     throw std::runtime_error("falha de teste");
                                                   },
                                                   nullptr});
    TfrmProgImporta janela;
    // An empty step list is accepted.
    janela.Configurar(TarefaChaveIdentificacao, QStringLiteral("Teste"), {});
    QVERIFY(!janela.Executar());
    QVERIFY(janela.Estado().Erro);
    QVERIFY(QFile(CaminhoPrograma(QStringLiteral("LogErro.log"))).exists());
    QFile log(CaminhoPrograma(QStringLiteral("LogErro.log")));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("falha de teste")));
    QVERIFY(p.Apresentador.Mostrados.empty());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 0);
    QVERIFY(!Sessao->EmTransacao());
  }

  void CodigosDeImportacao_data() {
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");
    // From these rows: an empty code stays empty, "0396" is kept, "396" is padded to "0396", and
    // another code such as "0410" becomes "0209".
    QTest::newRow("vazio") << "" << "";
    QTest::newRow("0396") << "0396" << "0396";
    QTest::newRow("396") << "396" << "0396";
    QTest::newRow("outro") << "0410" << "0209";
  }
  void CodigosDeImportacao() {
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    QCOMPARE(CodigoRetornoImportacao(codigo), esperado);
  }

  // Job 4 behind the window: a good file moves its links to state 3 on the tree, silently; a
  // failing one asks "CT0209" (No: "990476"); a finding the catalog lacks shows "990396".
  void RetornoGuia_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("sucesso");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("importado") << "bom" << true << QStringList{};
    QTest::newRow("falha") << "falha" << false << QStringList{"CT0209", "990476"};
    QTest::newRow("sem arquivo") << "sem arquivo" << false << QStringList{"CT0209", "990476"};
    QTest::newRow("0396") << "0396" << false << QStringList{"990396"};
  }
  void RetornoGuia() {
    QFETCH(QString, caso);
    QFETCH(bool, sucesso);
    QFETCH(QStringList, mensagens);
    TPastaTeste p;
    const TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao(1, 2);
    // The links are written to the database before the file, so the import finds the links the
    // file refers to.
    a.GravarBanco(*Sessao);
    QStringList linhas = a.Linhas();
    // The "falha" case alters the Servico field of the first line to "FGTX", making the file fail.
    if (caso == QLatin1String("falha")) AlterarCampo(linhas, 0, QStringLiteral("Servico"), QStringLiteral("FGTX"));
    // Deletes message 385 from the catalog and keeps only the first three lines; this row expects
    // "990396" and no CT0209.
    if (caso == QLatin1String("0396")) {
      p.Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385"));
      linhas = linhas.mid(0, 3);
    }
    // "sem arquivo" writes nothing at that path, yet expects the same messages as a failing file.
    if (caso != QLatin1String("sem arquivo")) p.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(linhas));
    // The tree is built before the import, so the state change can be checked on the tree as well
    // as in the table.
    QVERIFY(Arvore.MontarArvore());
    // One queued No answers CT0209, which is what leads to "990476".
    p.Apresentador.Responder(mrNo);
    QCOMPARE(ImportarGuiasProcessadas(nullptr, p.Caminho(QStringLiteral("guia.QEL"))), sucesso);
    QCOMPARE(Codigos(p.Apresentador), mensagens);
    int estado3 = 0;
    // Counts the level-2 entries whose state is 3 and whose image matches state 3, so the state
    // and the image are both checked.
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 2 && r.EstadoMovimento == 3 && r.Imagem == TArvore::ImagemVinculo(3)) ++estado3;
    QCOMPARE(estado3, sucesso ? 2 : 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")),
             sucesso ? 2 : 0);
    // Clears the global tree, so the next data row starts without this row's entries.
    Arvore.Limpar();
  }

  // Job 1: "990074" after a stored file, and "990075" only while the balance request is
  // installed (it then gets the records 40 on Yes); a refused file offers its report ("990209",
  // No: "990476") whatever its name, "VORN.re" too; a finding the catalog lacks shows "990396".
  void Folha_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("sucesso");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("importado") << "bom" << "VORN.RE" << true << QStringList{"990074"};
    QTest::newRow("importado, com a solicitação") << "gancho" << "VORN.RE" << true << QStringList{"990074", "990075"};
    QTest::newRow("recusado") << "falha" << "VORN.RE" << false << QStringList{"990209", "990476"};
    QTest::newRow("recusado, relatório") << "falha-sim" << "VORN.RE" << false << QStringList{"990209"};
    QTest::newRow("recusado, VORN.re") << "falha" << "VORN.re" << false << QStringList{"990209", "990476"};
    QTest::newRow("0396") << "0396" << "VORN.RE" << false << QStringList{"990396"};
  }
  void Folha() {
    QFETCH(QString, caso);
    QFETCH(QString, nome);
    QFETCH(bool, sucesso);
    QFETCH(QStringList, mensagens);
    TPastaTeste p;
    QStringList linhas = TArquivoFolhaTeste::Padrao(1, 2).Linhas();
    // The "falha" cases cut the second line to 200 characters, which makes the file refused.
    if (caso.startsWith(QLatin1String("falha"))) linhas[1] = linhas[1].left(200);
    if (caso == QLatin1String("0396")) {
      p.Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385"));
      linhas = linhas.mid(0, 3);
    }
    // The name comes from the row, so "VORN.re" shows that a lowercase extension takes the same
    // path as "VORN.RE".
    p.GravarArquivo(nome, BytesFolha(linhas));
    QStringList recebidos;
    // The balance-request hook is installed only for "gancho"; it copies the records it is handed.
    if (caso == QLatin1String("gancho"))
      GerarSolicitacaoSaldo = [&recebidos](const QStringList& registros) { recebidos = registros; };
    const bool sim = caso == QLatin1String("gancho") || caso == QLatin1String("falha-sim");
    // Two answers are queued, because up to two questions follow: 990074 then 990075, or 990209
    // then its report.
    p.Apresentador.Responder(sim ? mrYes : mrNo);
    p.Apresentador.Responder(sim ? mrYes : mrNo);
    const bool ok = ImportarFolha(nullptr, p.Caminho(nome));
    // Reset straight after the import and before any QCOMPARE can return early, so later rows
    // never see the hook.
    GerarSolicitacaoSaldo = nullptr;
    QCOMPARE(ok, sucesso);
    QCOMPARE(Codigos(p.Apresentador), mensagens);
    if (caso == QLatin1String("gancho")) {
      QCOMPARE(recebidos.size(), 2);
      QVERIFY(recebidos[0].startsWith(QLatin1String("40")) && recebidos[1].startsWith(QLatin1String("40")));
    }
    // A report is shown only when the refusal question is answered Yes.
    QCOMPARE(p.Apresentador.RelatoriosMostrados.size(), size_t(caso == QLatin1String("falha-sim") ? 1 : 0));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO")), sucesso ? 2 : 0);
  }

  // Job 6 from the movement controller: the window with its step, the save dialog proposing
  // "GuiaVORN.QEL" on the GUI thread, then "990245", the file in place and no payment date; a
  // save given up is a cancel: nothing shown after the question, the database as before.
  void Fechamento_data() {
    QTest::addColumn<bool>("salvar");
    QTest::newRow("salvo") << true;
    QTest::newRow("desistiu") << false;
  }
  void Fechamento() {
    QFETCH(bool, salvar);
    TPastaTeste p(Ini);
    MovimentoAberto(p);
    QVERIFY(Arvore.MontarArvore());
    const QString destino = p.Caminho(QStringLiteral("Fechamento.QEL"));
    QString proposto, titulo;
    bool etapaVisivel = false;
    // Set up before Fechar, because Fechar blocks while the window and its dialogs run; the poll
    // is the only way to act on the dialog.
    Quando([] { return DialogoAberto() != nullptr; },
           [&] {
             QFileDialog* d = DialogoAberto();
             proposto = d->selectedFiles().value(0);
             // If the dialog's parent is not the progress window, titulo stays empty and the title
             // check below fails.
             auto* janela = qobject_cast<TfrmProgImporta*>(d->parentWidget());
             if (janela) {
               titulo = janela->windowTitle();
               etapaVisivel = !janela->findChild<QLabel*>(QStringLiteral("FiguraInformacao01"))->isHidden();
             }
             if (salvar) {
               // selectFile leaves the name field alone once it has the focus: type into it.
               d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(destino);
               // A static_cast to QDialog reaches accept, which is public there.
               static_cast<QDialog*>(d)->accept(); // protected in QFileDialog
             } else {
               d->reject();
             }
           });
    TControleMovimento c;
    // geracao owns the generation object and c keeps only a raw pointer to it, so geracao must
    // stay alive until Fechar returns.
    auto geracao = CriarGeracaoMovimento(nullptr);
    c.Geracao = geracao.get();
    // The Yes answers the closing question, which shows up as "990404" in both cases.
    p.Apresentador.Responder(mrYes);
    const TResultadoMovimento r = c.Fechar();
    // On failure, the message lists the codes shown, which tells how far the closing got before
    // the dialog was expected.
    QVERIFY2(!proposto.isEmpty(), qPrintable(Codigos(p.Apresentador).join(QLatin1Char(' '))));
    QCOMPARE(titulo, QStringLiteral("Geração de arquivo VORN"));
    QVERIFY(etapaVisivel);
    QVERIFY2(proposto.endsWith(QStringLiteral("GuiaVORN.QEL")), qPrintable(proposto));
    if (salvar) {
      QCOMPARE(r, TResultadoMovimento::Feito);
      QCOMPARE(Codigos(p.Apresentador), (QStringList{"990404", "990245"}));
      QVERIFY(QFileInfo::exists(destino));
      // A successful closing clears the payment date, deletes the opening row and moves both links
      // from state 1 to state 2.
      QVERIFY(!(DataPagamento > 0));
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 2);
    } else {
      // A save that is given up leaves the links in state 1, the opening row, the date and an
      // empty SFGTBG13_ARQUIVO.
      QCOMPARE(r, TResultadoMovimento::Cancelado);
      QCOMPARE(Codigos(p.Apresentador), QStringList{"990404"});
      QVERIFY(!QFileInfo::exists(destino));
      QCOMPARE(DataPagamento, Datas::Codificar(2005, 3, 7));
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 1);
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 2);
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO")), 0);
    }
    Arvore.Limpar();
  }

  // "&Cancelar" in the middle of a real closing (40 companies of 25 links): no message, the
  // generation's transaction rolled back, the movement open as it was, no file.
  void FechamentoCanceladoNoMeio() {
    TPastaTeste p(Ini);
    // 40 companies of 25 links make the 1000 links in state 1 expected by the baseline below.
    GerarMovimento(40, 25);
    QVERIFY(Arvore.MontarArvore());
    // Nine counts joined by '/': seven generated outputs, then the links in state 1, then the
    // opening rows. Before the closing this reads 0/0/0/0/0/0/0/1000/1.
    const QString escritos = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM SFGTBG08_GUIA_TOTALIZADORA) || '/' || (SELECT COUNT(*) FROM "
        "SFGTBG09_GUIA_INDIVIDUAL) || '/' || (SELECT COUNT(*) FROM SFGTBG13_ARQUIVO) || '/' || (SELECT COUNT(*) FROM "
        "SFGTBG14_OCORRENCIA_GUIA) || '/' || (SELECT COUNT(*) FROM SFGTBG15_ENVIO_EMPRESA) || '/' || (SELECT COUNT(*) "
        "FROM SFGTBG16_ENVIO_EMPREGADO) || '/' || (SELECT COUNT(*) FROM SFGTBG06_INFORMACAO_RESCISAO WHERE "
        "VR_DEPOSITO_ANTERIOR_RESCISAO IS NOT NULL) || '/' || (SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO "
        "WHERE IC_ESTADO_MOVIMENTO = 1) || '/' || (SELECT COUNT(*) FROM SFGTBG01_ABERTURA_RECOLHIMENTO) "
        "FROM RDB$DATABASE");
    QCOMPARE(p.Valor(escritos), QStringLiteral("0/0/0/0/0/0/0/1000/1"));

    int posicao = -1, maximo = -1;
    Quando(
        [] {
          // The window is created inside Fechar, so the test finds it among the top-level widgets
          // and waits for it to pass 50.
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmProgImporta*>(w); j && j->isVisible() && j->Posicao() >= 50) return true;
          return false;
        },
        [&] {
          // Reads the progress of every visible progress window and clicks its cancel button; only
          // one is expected to be open.
          for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<TfrmProgImporta*>(w); j && j->isVisible()) {
              posicao = j->Posicao();
              maximo = j->Maximo();
              QTest::mouseClick(j->findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton);
            }
        });
    TControleMovimento c;
    auto geracao = CriarGeracaoMovimento(nullptr);
    c.Geracao = geracao.get();
    p.Apresentador.Responder(mrYes);
    const TResultadoMovimento r = c.Fechar();
    // Cancelled half-way: the window had shown some links of many.
    QVERIFY2(posicao >= 50 && posicao < maximo, qPrintable(QStringLiteral("%1 de %2").arg(posicao).arg(maximo)));
    QCOMPARE(r, TResultadoMovimento::Cancelado);
    QCOMPARE(Codigos(p.Apresentador), QStringList{"990404"});
    QVERIFY(!QFileInfo::exists(p.Caminho(QStringLiteral("GuiaVORN.QEL"))));
    QCOMPARE(DataPagamento, Datas::Codificar(2005, 3, 7));
    // The same nine counts as before the closing show that every write of the generation was
    // undone.
    QCOMPARE(p.Valor(escritos), QStringLiteral("0/0/0/0/0/0/0/1000/1"));
    QVERIFY(!Sessao->EmTransacao());
    Arvore.Limpar();
  }
};

QTEST_MAIN(TesteGuiProgImporta)
#include "test_gui_prog_importa.moc"
