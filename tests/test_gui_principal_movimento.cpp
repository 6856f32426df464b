// The collection movement driven through the main window as a user does it: the opening frame
// on the "&Movimento" tab's root, marking a company from its pop-up menu, the simulation screen
// from the pop-up, the closing from the frame (with the real collection file writer), and the
// whole-tree and withdrawal commands of the "&Editar" menu; the tree and the database after each
// step. Also: a link whose processed guide is deleted repaints its node, and a receipt import opens
// the query of its file's guides. With VORN_CAPTURAS set to a folder, the window is saved there
// as a picture at each step.
#include "apoio.h"
#include "quandoAbrir.h"
#include "fixturamovimento.h"
#include "uAbreMovimento.h"
#include "uConsultaGuia.h"
#include "uMovimentoPrincipal.h"
#include "uPrincipal.h"
#include "uSimulaMovimento.h"
#include "uTMaskEdicao.h"
#include "unArqRescisorio.h"
#include "unArvore.h"
#include "unExclusaoGuias.h"
#include "unGlobais.h"
#include "unModeloArvore.h"
#include "unUtilitarios.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>

using namespace FixturaMovimento;

namespace {

const QString Ini = QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=" VORN_PROGRAMA_BUILD "/libptxselo.so\n");

// The closing's generation with the file chosen beforehand.
class TGeracaoTeste : public TGeracaoMovimento {
public:
  explicit TGeracaoTeste(const QString& destino) {
    FArquivo.EscolherArquivo = [destino](const QString&, const QString&, const QString&) { return destino; };
  }
  bool Gerar(bool& Cancelado) override {
    const bool ok = FGeracao.Gerar(Cancelado);
    if (!ok) qWarning() << "geração:" << FArquivo.CodigoMensagem << FArquivo.DetalheFalha;
    return ok;
  }

private:
  TArqRescisorio FArquivo;
  TGeracaoRescisoria FGeracao{FArquivo};
};

void Capturar(QWidget* w, const QString& nome) {
  const QString pasta = qEnvironmentVariable("VORN_CAPTURAS");
  if (pasta.isEmpty()) return;
  QTest::qWait(100);
  w->grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

// The node of that text below the root (the party's company shares the root's name).
QModelIndex No(TfrmPrincipal& w, const QString& texto) {
  const QModelIndexList l =
      w.Modelo->match(w.Modelo->index(0, 0), Qt::DisplayRole, texto, -1, Qt::MatchExactly | Qt::MatchRecursive);
  for (const QModelIndex& i : l)
    if (i.data(TModeloArvore::PapelNivel).toInt() > 0) return i;
  return QModelIndex();
}
int Imagem(TfrmPrincipal& w, const QString& texto) { return No(w, texto).data(TModeloArvore::PapelImagem).toInt(); }

QString Estado(TPastaTeste& p, qint64 empresa, qint64 pis) {
  return p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") + Onde(empresa, pis));
}

// A right click on the node: it becomes the selected one and its pop-up menu opens.
QMenu* Popup(TfrmPrincipal& w, const QModelIndex& i) {
  w.tvCadastro->scrollTo(i);
  emit w.tvCadastro->customContextMenuRequested(w.tvCadastro->visualRect(i).center());
  return w.MenuPopup();
}
QAction* Item(QMenu* m, const QString& texto) {
  for (QAction* a : m->actions())
    if (a->text() == texto) return a;
  return nullptr;
}
// Chooses the item of the open pop-up, as a click on it does.
void Escolher(QMenu* m, const QString& texto) {
  QAction* a = Item(m, texto);
  QVERIFY2(a && a->isVisible() && a->isEnabled(), qPrintable(texto));
  m->hide();
  a->trigger();
}

// What the collection file carries beyond the movement's fixture: addresses, the payroll-loan flag.
void DadosDoArquivo(TPastaTeste& p) {
  p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = 'N'"));
  p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET DE_LOGRADOURO = 'RUA A 1', NO_BAIRRO = 'CENTRO', NU_CEP = 70000000, "
                            "NO_LOCALIDADE = 'BRASILIA', SG_UF = 'DF', NU_DDD = 61, NU_TELEFONE = 33334444, "
                            "NO_CONTATO = 'MARIA', CO_ENDERECO_VIRTUAL_CONTATO = 'maria@alfa.com.br'"));
}

QString Linha(int n) {
  return TUtilitarios::LinhaDigitavel(QStringLiteral("85800000001234502392004010100140000523456") +
                                      QString::number(n).rightJustified(3, QLatin1Char('0')));
}

bool Openssl(const QStringList& args, const QString& pasta) {
  QProcess p;
  p.setWorkingDirectory(pasta);
  p.start(QStringLiteral("openssl"), args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A receipt of the file signed by a certificate made here (the trust anchor of the folder).
QByteArray ReciboAssinado(const QString& pasta, const QString& id) {
  const QString conteudo = QStringLiteral("<recibo><content_id>%1</content_id><protocol_id>PROT-9</protocol_id>"
                                          "<protocol_date>05/12/2026</protocol_date></recibo>")
                               .arg(id);
  QFile f(pasta + QStringLiteral("/conteudo.xml"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(conteudo.toUtf8());
  f.close();
  if (!QFile::exists(pasta + QStringLiteral("/banco.pem")) &&
      !Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), QStringLiteral("banco.key"), QStringLiteral("-out"), QStringLiteral("banco.pem"),
                QStringLiteral("-subj"), QStringLiteral("/CN=banco"), QStringLiteral("-days"), QStringLiteral("2")},
               pasta))
    return {};
  if (!Openssl({QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"), QStringLiteral("-nodetach"),
                QStringLiteral("-in"), QStringLiteral("conteudo.xml"), QStringLiteral("-signer"), QStringLiteral("banco.pem"),
                QStringLiteral("-inkey"), QStringLiteral("banco.key"), QStringLiteral("-outform"), QStringLiteral("DER"),
                QStringLiteral("-out"), QStringLiteral("assinatura.der")},
               pasta))
    return {};
  QFile d(pasta + QStringLiteral("/assinatura.der"));
  if (!d.open(QIODevice::ReadOnly)) return {};
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><protocolo><footer><signature>%1</signature>"
                        "<content_id>%2</content_id><protocol_id>PROT-9</protocol_id><protocol_date>05/12/2026"
                        "</protocol_date></footer></protocolo>")
      .arg(QString::fromLatin1(d.readAll().toBase64()), id)
      .toUtf8();
}

} // namespace

class TesteGuiPrincipalMovimento : public QObject {
  Q_OBJECT
  std::unique_ptr<TPastaTeste> p;
  std::unique_ptr<TfrmPrincipal> w;

  TfrmAbreMovimento* Frame() { return qobject_cast<TfrmAbreMovimento*>(w->pnlDireito->currentWidget()); }
  void Abrir() {
    w = std::make_unique<TfrmPrincipal>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }

private slots:
  void init() {
    p = std::make_unique<TPastaTeste>(Ini);
    Montar(*p);
    DadosDoArquivo(*p);
    DataPagamento = DataNula;
  }
  void cleanup() {
    w.reset();
    DefinirFabricaGeracao(nullptr);
    Arvore.Limpar();
    DataPagamento = DataNula;
    p.reset();
  }

  // Open, mark BETA from its pop-up, simulate it from the pop-up, close from the frame.
  void AberturaMarcacaoSimulacaoFechamento() {
    Abrir();
    w->TabTreeView->setCurrentIndex(1);
    TfrmAbreMovimento* f = Frame();
    QVERIFY(f);
    QVERIFY(f->edtData->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    QVERIFY(!f->btnSimulacao->isEnabled() && !f->btnFechamento->isEnabled());
    // Without a movement the root's "Marcar Participação" says FE0062 as information.
    Escolher(Popup(*w, w->Modelo->index(0, 0)), QStringLiteral("Marcar Participação"));
    QVERIFY(p->Apresentador.Ultimo()->texto.contains(QStringLiteral("FE0062")));
    QCOMPARE(p->Apresentador.Ultimo()->tipo, TTipoDialogo::Informacao);

    // The opening, edited in place: the rest of the window waits.
    QTest::mouseClick(f->btnNovaAbertura, Qt::LeftButton);
    QVERIFY(!w->tvCadastro->isEnabled() && !w->TabTreeView->isEnabled() && !w->tbPrincipal->isEnabled());
    QVERIFY(w->pnlDireito->isEnabled());
    f->edtData->setFocus();
    f->edtData->setCursorPosition(0);
    QTest::keyClicks(f->edtData, QStringLiteral("10122026"));
    Capturar(w.get(), QStringLiteral("1-abertura"));
    p->Apresentador.Responder(mrNo); // "Deseja Incluir Complemento Saldo?"
    QTest::mouseClick(f->btnSalvar, Qt::LeftButton);
    QVERIFY(!f->Editando());
    QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("Deseja Incluir Complemento Saldo?"));
    QVERIFY(w->tvCadastro->isEnabled() && w->TabTreeView->isEnabled() && w->tbPrincipal->isEnabled());
    QCOMPARE(DataPagamento, Datas::Codificar(2026, 12, 10));
    QCOMPARE(p->Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), QStringLiteral("10/12/2026"));
    QVERIFY(f->btnSimulacao->isEnabled() && f->btnFechamento->isEnabled());
    // On this tab only "Importar Folha", "Localizar", "Relatórios", "Ajuda" and "Sair" may be on.
    for (const char* b : {"btnNovo", "btnAlterar", "btnExcluir"}) QVERIFY2(!w->Acao(QLatin1String(b))->isEnabled(), b);

    // Marking BETA from its pop-up: both links take part, the nodes follow.
    const QModelIndex beta = No(*w, QStringLiteral("BETA SERVICOS SA"));
    QMenu* m = Popup(*w, beta);
    QCOMPARE(w->NoSelecionado(), TModeloArvore::IdDe(beta));
    QVERIFY(!Item(m, QStringLiteral("Retirar Participação de Movimento"))->isEnabled());
    Capturar(w.get(), QStringLiteral("2-popup-empresa"));
    QSignalSpy repintados(w->Modelo, &QAbstractItemModel::dataChanged);
    Escolher(m, QStringLiteral("Marcar Participação"));
    QCOMPARE(Estado(*p, Beta, Bruno), QStringLiteral("1"));
    QCOMPARE(Estado(*p, Beta, Carla), QStringLiteral("1"));
    QCOMPARE(Estado(*p, Alfa, Ana), QStringLiteral("0"));
    QCOMPARE(Imagem(*w, QStringLiteral("BETA SERVICOS SA")), 9);
    QCOMPARE(Imagem(*w, QStringLiteral("BRUNO LIMA")), 11);
    QCOMPARE(Imagem(*w, QStringLiteral("CARLA DIAS")), 11);
    QCOMPARE(Imagem(*w, QStringLiteral("ANA SOUZA")), 3);
    QVERIFY(repintados.size() >= 3);
    // The menus follow: the company now offers "Desmarcar Participação", "&Editar" too.
    m = Popup(*w, beta);
    QVERIFY(!Item(m, QStringLiteral("Marcar Participação")));
    QVERIFY(Item(m, QStringLiteral("Desmarcar Participação")));
    m->hide();
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarDesmarcar)->isVisible());
    QVERIFY(!w->AcaoMenu(TAcaoMenu::EditarMarcar)->isVisible());
    Capturar(w.get(), QStringLiteral("3-empresa-marcada"));

    // "Simulação" from the company's pop-up: the screen with its company and two workers.
    int empresas = -1, trabalhadores = -1;
    QString titulo;
    QuandoAbrir<TfrmSimulaMovimento>([&](TfrmSimulaMovimento* s) {
      empresas = s->grdEmpresa->rowCount();
      titulo = s->windowTitle();
      s->pgcSimulacao->setCurrentIndex(1);
      trabalhadores = s->grdTrabalhador->rowCount();
      Capturar(s, QStringLiteral("4-simulacao"));
      s->btnFechar->click();
    });
    Escolher(Popup(*w, beta), QStringLiteral("Simulação"));
    QCOMPARE(titulo, QStringLiteral("Simulação de Cálculo VORN"));
    QCOMPARE(empresas, 1);
    QCOMPARE(trabalhadores, 2);
    QCOMPARE(Estado(*p, Beta, Bruno), QStringLiteral("1")); // a simulation changes no state

    // The closing from the frame on the root: the file is written, the links are closed.
    const QString destino = p->Caminho(QStringLiteral("saida/GuiaVORN.QEL"));
    QDir().mkpath(QFileInfo(destino).path());
    DefinirFabricaGeracao([destino](QWidget*) { return std::make_unique<TGeracaoTeste>(destino); });
    w->SelecionarNo(TModeloArvore::IdDe(w->Modelo->index(0, 0)));
    QCOMPARE(Frame(), f);
    p->Apresentador.Responder(mrYes); // 990404
    QTest::mouseClick(f->btnFechamento, Qt::LeftButton);
    if (!QFile::exists(destino)) {
      for (const auto& d : p->Apresentador.Mostrados) qWarning() << d.texto;
      auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT * FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
      for (int i = 0; i < ds->RecordCount(); ++i) {
        QStringList l;
        for (int c = 0; c < 12; ++c) l << ds->Valor(i, c).texto + QString::number(ds->Valor(i, c).inteiro);
        qWarning() << l;
      }
    }
    QVERIFY(QFile::exists(destino));
    QVERIFY(p->Apresentador.Ultimo()->texto.contains(QStringLiteral("990245")));
    QCOMPARE(Estado(*p, Beta, Bruno), QStringLiteral("2"));
    QCOMPARE(Estado(*p, Beta, Carla), QStringLiteral("2"));
    QCOMPARE(Estado(*p, Alfa, Ana), QStringLiteral("0"));
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE NU_INSCRICAO_GUIA = %1").arg(Beta)), 1);
    QCOMPARE(DataPagamento, DataNula);
    QCOMPARE(Imagem(*w, QStringLiteral("BRUNO LIMA")), 23);
    QCOMPARE(Imagem(*w, QStringLiteral("CARLA DIAS")), 23);
    QCOMPARE(Imagem(*w, QStringLiteral("BETA SERVICOS SA")), 24);
    QVERIFY(f->edtData->text().remove(QLatin1Char('/')).trimmed().isEmpty());
    QVERIFY(!f->btnSimulacao->isEnabled() && !f->btnFechamento->isEnabled());
    QVERIFY(w->tvCadastro->isEnabled() && f->btnNovaAbertura->isEnabled());
    // The root now offers the withdrawal of the closed links.
    QVERIFY(Item(Popup(*w, w->Modelo->index(0, 0)), QStringLiteral("Retirar Participação de Movimento"))->isEnabled());
    w->MenuPopup()->hide();
    Capturar(w.get(), QStringLiteral("5-fechado"));
  }

  // On the root the pop-up runs the whole-tree commands; the withdrawal of a closed company
  // ("&Editar" › "&Retirar Fechamento") asks first and sends its links back to state 0; with no
  // closed link left, "&Editar" › "Marcar Participação" marks the whole tree.
  void ComandosDaRaizERetirada() {
    AbrirMovimento(*p);
    DataPagamento = Datas::Codificar(2026, 12, 10);
    Abrir();
    w->TabTreeView->setCurrentIndex(1);
    const QModelIndex raiz = w->Modelo->index(0, 0);
    // GAMA's link is closed: the root's "&Editar" offers the withdrawal, not the marking.
    QVERIFY(!w->AcaoMenu(TAcaoMenu::EditarMarcar)->isEnabled());
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarRetirar)->isEnabled());
    Escolher(Popup(*w, raiz), QStringLiteral("Marcar Participação"));
    for (qint64 pis : {Bruno, Carla}) QCOMPARE(Estado(*p, Beta, pis), QStringLiteral("1"));
    QCOMPARE(Estado(*p, Alfa, Ana), QStringLiteral("1"));
    QCOMPARE(Estado(*p, Gama, Davi), QStringLiteral("2")); // closed: not touched
    QCOMPARE(Imagem(*w, QStringLiteral("ALFA COMERCIO LTDA")), 9);
    QCOMPARE(Imagem(*w, QStringLiteral("BETA SERVICOS SA")), 9);
    QMenu* m = Popup(*w, raiz);
    QVERIFY(Item(m, QStringLiteral("Simulação"))->isEnabled());
    QVERIFY(Item(m, QStringLiteral("Desmarcar Participação"))->isVisible());
    m->hide();
    Escolher(Popup(*w, raiz), QStringLiteral("Desmarcar Participação"));
    for (qint64 pis : {Bruno, Carla}) QCOMPARE(Estado(*p, Beta, pis), QStringLiteral("0"));
    QCOMPARE(Estado(*p, Alfa, Ana), QStringLiteral("0"));
    QCOMPARE(Imagem(*w, QStringLiteral("BETA SERVICOS SA")), 1);
    QCOMPARE(Imagem(*w, QStringLiteral("BRUNO LIMA")), 3);
    QVERIFY(!w->AcaoMenu(TAcaoMenu::Simulacao)->isEnabled());

    // GAMA (closed, image 24): marking is refused, the withdrawal is offered.
    const QModelIndex gama = No(*w, QStringLiteral("GAMA OBRAS"));
    QCOMPARE(gama.data(TModeloArvore::PapelImagem).toInt(), 24);
    m = Popup(*w, gama);
    QVERIFY(!Item(m, QStringLiteral("Marcar Participação"))->isEnabled());
    m->hide();
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarRetirar)->isEnabled());
    p->Apresentador.Responder(mrNo);
    w->AcaoMenu(TAcaoMenu::EditarRetirar)->trigger();
    QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("Confirma a retirada da participação de movimento?"));
    QCOMPARE(Estado(*p, Gama, Davi), QStringLiteral("2"));
    QCOMPARE(Imagem(*w, QStringLiteral("DAVI ROCHA")), 23);
    p->Apresentador.Responder(mrYes);
    w->AcaoMenu(TAcaoMenu::EditarRetirar)->trigger();
    QCOMPARE(Estado(*p, Gama, Davi), QStringLiteral("0"));
    QCOMPARE(Imagem(*w, QStringLiteral("DAVI ROCHA")), 3);
    QCOMPARE(Imagem(*w, QStringLiteral("GAMA OBRAS")), 1);
    QVERIFY(!w->AcaoMenu(TAcaoMenu::EditarRetirar)->isEnabled());
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarMarcar)->isEnabled());

    // Nothing closed any more: "&Editar" › "Marcar Participação" on the root marks every link.
    w->SelecionarNo(TModeloArvore::IdDe(raiz));
    QVERIFY(w->AcaoMenu(TAcaoMenu::EditarMarcar)->isEnabled());
    w->AcaoMenu(TAcaoMenu::EditarMarcar)->trigger();
    QCOMPARE(Estado(*p, Gama, Davi), QStringLiteral("1"));
    QCOMPARE(Estado(*p, Alfa, Ana), QStringLiteral("1"));
    QCOMPARE(Imagem(*w, QStringLiteral("GAMA OBRAS")), 9);
  }

  // Deleting the only processed guide of a link in state 3 sends it back to 2: its node shows
  // image 23 and its company 24 at once, in the open window.
  void ExclusaoDeGuiaRepinta() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3") + Onde(Gama, Davi));
    p->Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                               "NO_RAZAO_SOCIAL, DT_QUITACAO, DT_PROCESSAMENTO) VALUES ('%1', 1, %2, 'GAMA OBRAS', "
                               "'2026-12-01', '2026-12-01')")
                   .arg(Linha(1))
                   .arg(Gama));
    p->Executar(QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (CO_BARRAS, NU_PIS_GUIA, DT_ADMISSAO_GUIA, "
                               "NU_CATEGORIA_GUIA, NO_EMPREGADO) VALUES ('%1', %2, '2020-01-10', 1, 'DAVI ROCHA')")
                   .arg(Linha(1))
                   .arg(Davi));
    Abrir();
    w->TabTreeView->setCurrentIndex(1);
    const QModelIndex davi = No(*w, QStringLiteral("DAVI ROCHA"));
    QCOMPARE(davi.data(TModeloArvore::PapelImagem).toInt(), 25);
    QSignalSpy repintados(w->Modelo, &QAbstractItemModel::dataChanged);
    TExclusaoGuias exclusao;
    QVERIFY2(exclusao.Excluir({Linha(1)}), qPrintable(exclusao.CodigoMensagem));
    QCOMPARE(Estado(*p, Gama, Davi), QStringLiteral("2"));
    QCOMPARE(davi.data(TModeloArvore::PapelImagem).toInt(), 23);
    QCOMPARE(Imagem(*w, QStringLiteral("GAMA OBRAS")), 24);
    TRecArvore r;
    QVERIFY(Arvore.Registro(TModeloArvore::IdDe(davi), r));
    QCOMPARE(r.EstadoMovimento, qint16(2));
    bool repintado = false;
    for (const QList<QVariant>& s : repintados) repintado = repintado || s.at(0).toModelIndex() == davi;
    QVERIFY(repintado);
    // The link's pop-up follows: closed, so marking is off and the withdrawal on.
    QMenu* m = Popup(*w, davi);
    QVERIFY(!Item(m, QStringLiteral("Marcar Participação"))->isEnabled());
    QVERIFY(Item(m, QStringLiteral("Retirar Participação de Movimento"))->isEnabled());
    m->hide();
    // Once the window is gone nobody listens any more.
    w.reset();
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 3") + Onde(Gama, Davi));
    p->Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                               "NO_RAZAO_SOCIAL, DT_QUITACAO, DT_PROCESSAMENTO) VALUES ('%1', 1, %2, 'GAMA OBRAS', "
                               "'2026-12-01', '2026-12-01')")
                   .arg(Linha(2))
                   .arg(Gama));
    QVERIFY(TExclusaoGuias().Excluir({Linha(2)}));
  }
  // The receipt of a sent file opens the query of that file's guides still to be paid ("Guias
  // Validadas"); with none of them left, FE0087.
  void ReciboAbreConsultaDeGuias() {
    QTemporaryDir certs;
    QVERIFY(certs.isValid());
    const QString id = QStringLiteral("202612101430150000000000001234");
    p.reset();
    p = std::make_unique<TPastaTeste>(Ini + QStringLiteral("ANCORA_RECIBO=") + certs.path() + QStringLiteral("/banco.pem\n"));
    Montar(*p);
    p->Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO, "
                               "DT_GERACAO_ARQUIVO) VALUES ('%1', '', 3, '2026-12-10 14:30:15')")
                   .arg(id));
    p->Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                               "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) "
                               "VALUES ('%1', '%2', 1, %3, 'BETA SERVICOS SA', 30.5)")
                   .arg(Linha(3), id)
                   .arg(Beta));
    const QByteArray recibo = ReciboAssinado(certs.path(), id);
    QVERIFY(!recibo.isEmpty());
    p->GravarArquivo(QStringLiteral("recibo.xml"), recibo);
    Abrir();
    QString titulo;
    int linhas = -1;
    QuandoAbrir<TfrmConsultaGuia>([&](TfrmConsultaGuia* c) {
      titulo = c->windowTitle();
      linhas = c->grdEmpresas->rowCount();
      Capturar(c, QStringLiteral("6-recibo-guias"));
      c->reject();
    });
    w->ImportarRecibo(p->Caminho(QStringLiteral("recibo.xml")));
    QCOMPARE(titulo, QStringLiteral("Consulta de Guias - Guias Validadas "));
    QCOMPARE(linhas, 1);
    QCOMPARE(p->Valor(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(id)),
             QStringLiteral("PROT-9"));
    // The guide was processed meanwhile: nothing left to show.
    p->Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET DT_PROCESSAMENTO = '2026-12-11'"));
    p->Apresentador.Limpar();
    w->ImportarRecibo(p->Caminho(QStringLiteral("recibo.xml")));
    QVERIFY(p->Apresentador.Ultimo());
    QVERIFY2(p->Apresentador.Ultimo()->texto.contains(QStringLiteral("FE0087")), qPrintable(p->Apresentador.Ultimo()->texto));
  }
};

QTEST_MAIN(TesteGuiPrincipalMovimento)
#include "test_gui_principal_movimento.moc"
