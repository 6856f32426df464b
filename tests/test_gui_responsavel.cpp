// The responsible-party frame, headless: on the first-use screen (check, confirmation, save)
// and as the main window uses it (change and save).
#include "apoio.h"
#include "uEntrada.h"
#include "uFrameResponsavel.h"
#include "uTMaskEdicao.h"
#include "unInicializacao.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// A first-use screen with the real frame, shown and opened on the frame.
struct TTela {
  TfrmEntrada entrada;
  TfrmResponsavel* quadro = nullptr;
  TTela() {
    LigarQuadroResponsavel(entrada);
    entrada.AtualizarOpcoes();
    entrada.show();
    QTest::mouseClick(entrada.btnAvancar, Qt::LeftButton);
    quadro = qobject_cast<TfrmResponsavel*>(entrada.Quadro());
  }
};

void PreencherValido(TfrmResponsavel* q) {
  q->cboTipo->setCurrentIndex(0);
  q->edtNumero->setText(QStringLiteral("11222333000181"));
  q->edtRazaoSocial->setText(QStringLiteral("Escritorio Contabil Alfa"));
  q->edtLogradouro->setText(QStringLiteral("Rua Sete de Setembro 100"));
  q->edtBairro->setText(QStringLiteral("Centro"));
  q->edtCidade->setText(QStringLiteral("Campinas"));
  q->edtCEP->setText(QStringLiteral("13010000"));
  q->cboUF->setCurrentIndex(q->cboUF->findText(QStringLiteral("SP")));
  q->edtContato->setText(QStringLiteral("Maria Silva"));
  q->edtDDD->setText(QStringLiteral("19"));
  q->edtTelefone->setText(QStringLiteral("32345678"));
  q->edtEmail->setText(QString());
}

QStringList Textos(const TApresentadorRoteiro& a) {
  QStringList r;
  for (const TDialogoRegistrado& d : a.Mostrados) r << d.texto.left(6);
  return r;
}

} // namespace

class TesteGuiResponsavel : public QObject {
  Q_OBJECT
private slots:
  // Fill the fields, press Avançar, answer Yes to 000035: the responsible party is recorded and
  // the next start goes to the main window.
  void PrimeiroUsoGravaResponsavel() {
    TPastaTeste p;
    QVERIFY(!ExisteEmpresa());
    TTela t;
    QVERIFY(t.entrada.rbtResponsavel->isChecked());
    QVERIFY(t.quadro);
    QVERIFY(t.quadro->isVisible());
    QVERIFY(t.quadro->pnlBotoes->isHidden());
    QCOMPARE(t.quadro->Modo(), int(TfrmResponsavel::ModoInclusao));
    QCOMPARE(t.quadro->cboUF->count(), p.Contar(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO")));
    QCOMPARE(t.quadro->cboUF->currentIndex(), -1);

    // Typed as a user would: the type, the number (the frame moves on when it is full) and the rest.
    t.quadro->cboTipo->setFocus();
    QTest::keyClick(t.quadro->cboTipo, Qt::Key_1);
    QCOMPARE(t.quadro->cboTipo->currentIndex(), 0);
    QTest::keyClicks(t.quadro->edtNumero, QStringLiteral("11222333000181"));
    QCOMPARE(t.quadro->edtNumero->text(), QStringLiteral("11.222.333/0001-81"));
    PreencherValido(t.quadro);
    t.quadro->edtRazaoSocial->setText(QStringLiteral("  Escritorio Contabil Alfa"));
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    // The name with a leading blank is refused; nothing asked, nothing written.
    QCOMPARE(Textos(p.Apresentador), QStringList{QStringLiteral("000177")});
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), 0);

    p.Apresentador.Limpar();
    t.quadro->edtRazaoSocial->setText(QStringLiteral("Escritorio Contabil Alfa"));
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), (QStringList{QStringLiteral("000035"), QStringLiteral("000078")}));
    QCOMPARE(p.Apresentador.Mostrados.front().tipo, TTipoDialogo::Confirmacao);
    QCOMPARE(t.entrada.result(), int(QDialog::Accepted));
    QVERIFY(!Sessao->EmTransacao());
    QVERIFY(ExisteEmpresa());
    QCOMPARE(p.Valor(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA || '|' || NU_INSCRICAO || '|' || IC_ESTADO_EMPRESA || '|' || "
                                    "NO_RAZAO_SOCIAL || '|' || NU_CEP || '|' || SG_UF || '|' || NU_DDD || '|' || NU_TELEFONE || '|' || "
                                    "NO_CONTATO || '|' || CO_ENDERECO_VIRTUAL_CONTATO FROM SFGTBG02_EMPRESA")),
             QStringLiteral("1|11222333000181|R|Escritorio Contabil Alfa|13010000|SP|19|32345678|Maria Silva|"));
  }

  // No to the confirmation: nothing is written and the screen stays open.
  void PrimeiroUsoRecusado() {
    TPastaTeste p;
    TTela t;
    PreencherValido(t.quadro);
    p.Apresentador.Responder(mrNo);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), QStringList{QStringLiteral("000035")});
    QVERIFY(t.entrada.isVisible());
    QVERIFY(!ExisteEmpresa());
  }

  // The screen check stops at the first failing field, in order, shows "00" and its code, and
  // puts the cursor there; nothing is asked or written.
  void Verificacao_data() {
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("codigo");
    auto linha = [](const char* nome, const char* campo, const QString& valor, const char* codigo) {
      QTest::newRow(nome) << QString::fromLatin1(campo) << valor << QString::fromLatin1(codigo);
    };
    linha("tipo", "cboTipo", QString(), "000129");
    linha("cnpj", "edtNumero", QStringLiteral("11222333000182"), "000021");
    linha("cei", "cei", QStringLiteral("123456789011"), "000018");
    linha("razao social", "edtRazaoSocial", QStringLiteral("AAA CONTABIL"), "000177");
    linha("contato com digito", "edtContato", QStringLiteral("Maria 2"), "000097");
    linha("contato com tres letras", "edtContato", QStringLiteral("Mariaaa"), "000177");
    linha("ddd", "edtDDD", QStringLiteral("10"), "000024");
    linha("telefone", "edtTelefone", QStringLiteral("123"), "000128");
    linha("email", "edtEmail", QStringLiteral("a@b"), "000065");
    linha("logradouro", "edtLogradouro", QString(), "000096");
    linha("bairro", "edtBairro", QString(), "000095");
    linha("cep", "edtCEP", QStringLiteral("20000000"), "000101");
    linha("cidade", "edtCidade", QStringLiteral("S. PAULO"), "000094");
    linha("uf", "cboUF", QString(), "000132");
  }
  void Verificacao() {
    QFETCH(QString, campo);
    QFETCH(QString, valor);
    QFETCH(QString, codigo);
    TPastaTeste p;
    TTela t;
    TfrmResponsavel* q = t.quadro;
    PreencherValido(q);
    QWidget* alvo = nullptr;
    if (campo == QLatin1String("cboTipo")) { q->cboTipo->setCurrentIndex(-1); alvo = q->cboTipo; }
    else if (campo == QLatin1String("cboUF")) { q->cboUF->setCurrentIndex(-1); alvo = q->cboUF; }
    else if (campo == QLatin1String("cei")) { q->cboTipo->setCurrentIndex(1); q->edtNumero->setText(valor); alvo = q->edtNumero; }
    else {
      auto* e = q->findChild<QLineEdit*>(campo);
      QVERIFY(e);
      e->setText(valor);
      alvo = e;
    }
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), QStringList{codigo});
    QCOMPARE(p.Apresentador.Ultimo()->tipo, TTipoDialogo::Erro);
    QCOMPARE(t.entrada.focusWidget(), alvo);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), 0);
  }

  // A failure of the insertion is shown with the screen prefix and rolls everything back.
  void PrimeiroUsoFalhaNoBanco() {
    TPastaTeste p;
    p.Executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'falha provocada'"));
    p.Executar(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE FOR SFGTBG02_EMPRESA BEFORE INSERT AS BEGIN EXCEPTION E_FALHA_TESTE; END"));
    TTela t;
    PreencherValido(t.quadro);
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), (QStringList{QStringLiteral("000035"), QStringLiteral("000144")}));
    QVERIFY(t.entrada.isVisible());
    QVERIFY(!Sessao->EmTransacao());
    QVERIFY(!ExisteEmpresa());
  }

  // A commit the database refuses: shown as 000144, the session left without a transaction,
  // nothing stored; the next try is stored for good.
  void PrimeiroUsoCommitRecusado() {
    TPastaTeste p;
    p.Executar(QStringLiteral("CREATE EXCEPTION E_FALHA_TESTE 'commit recusado'"));
    p.Executar(QStringLiteral("CREATE TRIGGER T_FALHA_TESTE ON TRANSACTION COMMIT AS BEGIN IF (EXISTS(SELECT 1 FROM "
                              "SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'Recusada')) THEN EXCEPTION E_FALHA_TESTE; END"));
    TTela t;
    PreencherValido(t.quadro);
    t.quadro->edtRazaoSocial->setText(QStringLiteral("Recusada"));
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), (QStringList{QStringLiteral("000035"), QStringLiteral("000144")}));
    QVERIFY(t.entrada.isVisible());
    QVERIFY(!Sessao->EmTransacao());
    QVERIFY(!ExisteEmpresa());

    p.Apresentador.Limpar();
    t.quadro->edtRazaoSocial->setText(QStringLiteral("Aceita"));
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(t.entrada.btnAvancar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), (QStringList{QStringLiteral("000035"), QStringLiteral("000078")}));
    QVERIFY(!Sessao->EmTransacao());
    QVERIFY(p.Abrir());
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA")), QStringLiteral("Aceita"));
  }

  // Leaving the number pads it and fills the frame from an establishment already registered;
  // changing the type clears a number of the other type; CEP and DDD take their full width.
  void CamposAoSair() {
    TPastaTeste p;
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, NU_CEP, SG_UF, NU_DDD, "
                              "NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, 1222333000148, 'D''AVILA LTDA', 1001000, 'RJ', 21, 22345678, 'E')"));
    TfrmResponsavel q;
    q.CarregarUFs();
    q.PrepararPrimeiroUso();
    q.show();
    q.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&q));
    q.cboTipo->setCurrentIndex(0);
    q.edtNumero->setFocus();
    q.edtNumero->setText(QStringLiteral("1222333000148"));
    q.edtCEP->setFocus(); // leaves the number
    QCOMPARE(q.edtNumero->text(), QStringLiteral("01.222.333/0001-48"));
    QCOMPARE(q.edtRazaoSocial->text(), QStringLiteral("D'AVILA LTDA"));
    QCOMPARE(q.edtCEP->text(), QStringLiteral("01001-000"));
    QCOMPARE(q.cboUF->currentText(), QStringLiteral("RJ"));
    QCOMPARE(q.edtDDD->text(), QStringLiteral("0021"));
    q.cboTipo->setCurrentIndex(1);
    QVERIFY(TUtilitarios::SomenteDigitos(q.edtNumero->text()).isEmpty());
    q.edtCEP->setText(QStringLiteral("1001"));
    q.edtDDD->setFocus();
    QCOMPARE(q.edtCEP->text(), QStringLiteral("00001-001"));
    q.edtDDD->setText(QStringLiteral("11"));
    q.edtEmail->setFocus();
    QCOMPARE(q.edtDDD->text(), QStringLiteral("0011"));
    // The e-mail takes only letters, digits, "@", ".", "-", "_" and blanks.
    QTest::keyClicks(q.edtEmail, QStringLiteral("a#b!@c.com"));
    QCOMPARE(q.edtEmail->text(), QStringLiteral("ab@c.com"));
  }

  // The list of states takes the letters typed in a row and keeps the focus; Tab moves on and
  // the next field gets only what is typed there.
  void EstadoDigitado_data() {
    QTest::addColumn<QString>("letras");
    QTest::newRow("SP") << "SP";
    QTest::newRow("SC") << "SC";
    QTest::newRow("RJ") << "RJ";
    QTest::newRow("DF") << "DF";
  }
  void EstadoDigitado() {
    QFETCH(QString, letras);
    TPastaTeste p;
    TfrmResponsavel q;
    q.CarregarUFs();
    q.PrepararPrimeiroUso();
    q.show();
    q.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&q));
    q.cboUF->setFocus();
    QTest::keyClicks(q.cboUF, letras);
    QCOMPARE(q.cboUF->currentText(), letras);
    QVERIFY(q.cboUF->hasFocus());
    QTest::keyClick(q.cboUF, Qt::Key_Tab);
    QVERIFY(!q.cboUF->hasFocus());
    QWidget* proximo = QApplication::focusWidget();
    QVERIFY(proximo);
    QTest::keyClicks(proximo, QStringLiteral("MARIA"));
    QCOMPARE(q.cboUF->currentText(), letras);
    QVERIFY(q.edtTelefone->text().isEmpty());
    QVERIFY(q.edtEmail->text().isEmpty());
  }

  // Every masked field of the frame, filled as a user does: a click into the middle of the empty
  // field (or into the empty part after some digits) or the focus by itself, then the digits
  // typed bare; or the bare or formatted number pasted. The field shows the mask filled from its
  // first place and reads back as the digits.
  void Mascaras_data() {
    QTest::addColumn<int>("tipo"); // the type chosen first (-1: the CEP field)
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");
    const QString cnpj = QStringLiteral("11222333000181"), cnpjTexto = QStringLiteral("11.222.333/0001-81");
    const QString cei = QStringLiteral("123456789010");
    const QString cep = QStringLiteral("01001000"), cepTexto = QStringLiteral("01001-000");
    struct TCampo {
      const char* nome;
      int tipo;
      QString digitos, texto;
    };
    for (const TCampo& c : {TCampo{"cnpj", 0, cnpj, cnpjTexto}, TCampo{"cei", 1, cei, cei}, TCampo{"cep", -1, cep, cepTexto}}) {
      auto linha = [&](const char* modo, const QString& entrada) {
        QTest::addRow("%s %s", c.nome, modo) << c.tipo << QString::fromLatin1(modo) << entrada << c.texto << c.digitos;
      };
      linha("clique no meio", c.digitos);
      linha("clique no fim", c.digitos);
      linha("clique depois de parte", c.digitos);
      linha("foco", c.digitos);
      linha("colar", c.digitos);
      linha("colar formatado", c.texto);
      linha("colar com brancos", QStringLiteral(" ") + c.texto + QStringLiteral("\n"));
      linha("colar sobre outro", c.texto);
    }
  }
  void Mascaras() {
    QFETCH(int, tipo);
    QFETCH(QString, modo);
    QFETCH(QString, entrada);
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    TPastaTeste p;
    TTela t;
    t.entrada.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.entrada));
    TfrmResponsavel* q = t.quadro;
    PreencherValido(q);
    if (tipo >= 0) q->cboTipo->setCurrentIndex(tipo);
    TMaskEdicao* campo = tipo >= 0 ? q->edtNumero : q->edtCEP;
    campo->clear();
    QVERIFY(!campo->inputMask().isEmpty());
    const QPoint meio(campo->width() / 2, campo->height() / 2);
    const QPoint fim(campo->width() - 4, campo->height() / 2);
    if (modo == QLatin1String("clique no meio") || modo == QLatin1String("clique no fim")) {
      QTest::mouseClick(campo, Qt::LeftButton, {}, modo.endsWith(QLatin1String("meio")) ? meio : fim);
      QVERIFY(campo->hasFocus());
      QCOMPARE(campo->cursorPosition(), 0);
      QTest::keyClicks(campo, entrada);
    } else if (modo == QLatin1String("clique depois de parte")) {
      campo->setFocus();
      QTest::keyClicks(campo, entrada.left(4));
      QTest::mouseClick(campo, Qt::LeftButton, {}, fim);
      QCOMPARE(campo->cursorPosition(), campo->PrimeiraPosicaoVazia());
      QTest::keyClicks(campo, entrada.mid(4));
    } else if (modo == QLatin1String("foco")) {
      campo->setFocus();
      QCOMPARE(campo->cursorPosition(), 0);
      QTest::keyClicks(campo, entrada);
    } else {
      if (modo == QLatin1String("colar sobre outro")) {
        campo->DefinirDigitos(QStringLiteral("99999999999999"));
        campo->setFocus();
        campo->selectAll();
      } else {
        QTest::mouseClick(campo, Qt::LeftButton, {}, meio);
      }
      QGuiApplication::clipboard()->setText(entrada);
      QTest::keySequence(campo, QKeySequence::Paste);
    }
    QCOMPARE(campo->text(), texto);
    QCOMPARE(campo->Digitos(), digitos);
    // The frame's check reads the digits into the responsible party.
    QVERIFY(q->ValidarQuadro());
    QVERIFY(p.Apresentador.Mostrados.empty());
    QCOMPARE(tipo >= 0 ? q->Responsavel().Inscricao : q->Responsavel().Endereco()->CEP, digitos);
  }

  // In the main window: view mode, "Alterar", a new name, "Salvar", Yes: Gravar, reload, the
  // tree told, "000001", view mode again with "Nova Empresa" and without "Excluir".
  void AlterarNaJanelaPrincipal() {
    TPastaTeste p;
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, "
                              "NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, NU_TELEFONE, NO_CONTATO, CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) "
                              "VALUES (1, 11222333000181, 'ANTIGO', 'RUA A', 'CENTRO', 13010000, 'CAMPINAS', 'SP', 19, 32345678, 'MARIA', '', 'R')"));
    TfrmResponsavel q;
    q.CarregarUFs();
    QString gravado;
    bool editando = false;
    q.AoGravar = [&](TResponsavel& r) { gravado = r.EstadoEmpresa + r.InscricaoFormatada(); };
    q.AoMudarModo = [&](bool e) { editando = e; };
    q.CarregarResponsavel();
    q.show();
    QCOMPARE(q.Modo(), int(TfrmResponsavel::ModoVisualizacao));
    QCOMPARE(q.edtRazaoSocial->text(), QStringLiteral("ANTIGO"));
    QVERIFY(!q.edtRazaoSocial->isEnabled());
    QVERIFY(q.btnAlterar->isVisible() && q.btnEmpresa->isVisible() && !q.btnExcluir->isVisible() && !q.btnSalvar->isVisible());
    QTest::mouseClick(q.btnAlterar, Qt::LeftButton);
    QCOMPARE(q.Modo(), int(TfrmResponsavel::ModoAlteracao));
    QVERIFY(editando);
    QVERIFY(q.btnSalvar->isVisible() && q.btnCancelar->isVisible() && !q.btnAlterar->isVisible());
    q.edtRazaoSocial->setText(QStringLiteral("NOVO NOME"));
    p.Apresentador.Responder(mrYes);
    QTest::mouseClick(q.btnSalvar, Qt::LeftButton);
    QCOMPARE(Textos(p.Apresentador), (QStringList{QStringLiteral("000035"), QStringLiteral("000001")}));
    QCOMPARE(gravado, QStringLiteral("R11222333000181"));
    QVERIFY(!editando);
    QCOMPARE(q.Modo(), int(TfrmResponsavel::ModoVisualizacao));
    QVERIFY(q.btnEmpresa->isVisible() && !q.btnExcluir->isVisible());
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA")), QStringLiteral("NOVO NOME"));
    // Cancelar brings the stored data back.
    QTest::mouseClick(q.btnAlterar, Qt::LeftButton);
    q.edtRazaoSocial->setText(QStringLiteral("DESCARTADO"));
    QTest::mouseClick(q.btnCancelar, Qt::LeftButton);
    QCOMPARE(q.edtRazaoSocial->text(), QStringLiteral("NOVO NOME"));
  }
};

QTEST_MAIN(TesteGuiResponsavel)
#include "test_gui_responsavel.moc"
