// The report frame (page list, header band, page numbers) and the two reports of the
// inconsistency registry, checked on the texts of the prepared pages.
#include "URel_Padrao.h"
#include "apoio.h"
#include "uRelInconsistencia.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QBuffer>
#include <QtTest>

namespace {

// A landscape report of n numbered rows, with a filled rectangle on each page.
class TRelLinhas : public TRelPadraoPaisagem {
public:
  // FN is the number of rows MontarDetalhe writes.
  explicit TRelLinhas(int n) : FN(n) { Titulo = QStringLiteral("LISTA DE TESTE"); }

protected:
  // Each row reserves its 50 units before drawing at Y, then moves Y down by 50. With 150 rows the
  // rows spread over several pages.
  void MontarDetalhe() override {
    const QFont f = Fonte(8);
    for (int i = 1; i <= FN; ++i) {
      Reservar(50);
      Texto(QRectF(Esquerda(), Y, Largura(), 50), QStringLiteral("linha %1").arg(i), f);
      // A filled 30 × 30 square sits 40 units left of the right edge on each row. These squares
      // are the rectangles counted on the first page.
      Retangulo(QRectF(Direita() - 40, Y + 10, 30, 30), true, 0);
      Y += 50;
    }
  }
  // The page header here only moves Y down by 10.
  void CabecalhoPagina() override { Y += 10; }

private:
  int FN;
};

// Page texts are joined with spaces so phrases spread over several texts can be found with
// contains().
QString TextoPaginas(const TRelatorio& r, int pagina) { return r.Paginas()[static_cast<size_t>(pagina)].Textos().join(QLatin1Char(' ')); }

// Fields are in the order Gravar's brace lists use, so each positional value lands on the matching
// TInconsistencia field.
struct TAchado {
  int tipo;
  int mensagem;
  QString registro;
  int linha;
  QString conteudo;
  QString tipoEmpresa, empresa, razao;
  QString pis, admissao, categoria, nome;
};

// Every finding gets the same responsible party. Registrar must report one row.
void Gravar(const TAchado& a) {
  TInconsistencia i;
  i.NumeroArquivo = a.tipo;
  i.NumeroMensagem = a.mensagem;
  i.Registro = a.registro;
  i.LinhaErro = a.linha;
  i.ConteudoCampo = a.conteudo;
  i.TipoInscricaoResponsavel = QStringLiteral("1");
  i.InscricaoResponsavel = QStringLiteral("44555666000199");
  i.RazaoSocialResponsavel = QStringLiteral("ESCRITÓRIO D'ÁVILA");
  i.TipoInscricaoEmpresa = a.tipoEmpresa;
  i.InscricaoEmpresa = a.empresa;
  i.RazaoSocial = a.razao;
  i.PIS = a.pis;
  i.DataAdmissao = a.admissao;
  i.Categoria = a.categoria;
  i.NomeEmpregado = a.nome;
  QCOMPARE(i.Registrar(), 1);
}

// Findings of a kind: a payroll-like record, a 372 with its competence, a 201, a CEI company and
// one without company.
void Achados(int tipo) {
  Gravar({tipo, 109, QStringLiteral("30"), 7, QStringLiteral("30/12/1899"), QStringLiteral("1"),
          QStringLiteral("11222333000181"), QStringLiteral("PADARIA SÃO JOÃO"), QStringLiteral("12345678901"),
          QStringLiteral("31012005"), QStringLiteral("01"), QStringLiteral("JOSÉ D'ÁVILA")});
  // The 372 content "032005" supplies the competence 03/2005. Its PIS "0" must print blank.
  Gravar({tipo, 372, QString(), 0, QStringLiteral("032005"), QStringLiteral("1"), QStringLiteral("11222333000181"),
          QStringLiteral("PADARIA SÃO JOÃO"), QStringLiteral("0"), QString(), QStringLiteral("01"), QString()});
  // A type-2 company, so its band shows the twelve digits unpunctuated.
  Gravar({tipo, 201, QString(), 0, QString(), QStringLiteral("2"), QStringLiteral("123456789012"),
          QStringLiteral("OBRA CEI"), QString(), QString(), QString(), QString()});
  // No company fields, so this finding must get no company band.
  Gravar({tipo, 109, QStringLiteral("00"), 1, QStringLiteral("ARQUIVO"), QString(), QString(), QString(), QString(),
          QString(), QString(), QString()});
}

} // namespace

class TesteRelatorioInconsistencia : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() {
    // A fixed clock makes the DATA and HORA header texts predictable.
    TRelPadrao::Relogio = [] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7)); };
  }

  // ---------------------------------------------------------------- frame
  void TextoPagina_data() {
    QTest::addColumn<int>("pagina");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("texto");
    QTest::newRow("1 de 1") << 1 << 1 << "001/001";
    QTest::newRow("3 de 5") << 3 << 5 << "003/005";
    // Numbers are padded to three digits. At 1000 and above they print as they are, so the width
    // grows.
    QTest::newRow("past 999 the numbers grow") << 1000 << 1200 << "1000/1200";
  }
  void TextoPagina() {
    QFETCH(int, pagina);
    QFETCH(int, total);
    QFETCH(QString, texto);
    QCOMPARE(TRelPadrao::TextoPagina(pagina, total), texto);
  }

  void CabecalhoEPaginas() {
    TPastaTeste p;
    TRelLinhas r(150);
    QCOMPARE(r.TamanhoPagina(), QSizeF(2794, 2159)); // letter landscape, tenths of a millimetre
    r.Preparar();
    const int n = r.QuantidadePaginas();
    QVERIFY(n >= 3);
    const QString versao = Utilitarios.VersaoSistema(false);
    for (int i = 0; i < n; ++i) {
      const QStringList t = r.Paginas()[static_cast<size_t>(i)].Textos();
      // The first six texts of every page are the header, in this order. The page number uses the
      // final page count n.
      QCOMPARE(t.mid(0, 5), (QStringList{QStringLiteral("LISTA DE TESTE"), QStringLiteral("DATA: 13/12/2026"),
                                         QStringLiteral("HORA: 09:05:07"),
                                         QStringLiteral("PAG: ") + TRelPadrao::TextoPagina(i + 1, n),
                                         QStringLiteral("VORN ELETRÔNICA ") + versao}));
      QCOMPARE(t[5], QStringLiteral("Versão do Aplicativo: ") + Utilitarios.VersaoSistema(true));
    }
    // Every row once, in order, across the pages.
    QStringList linhas;
    for (int i = 0; i < n; ++i)
      for (const QString& s : r.Paginas()[static_cast<size_t>(i)].Textos())
        if (s.startsWith(QLatin1String("linha "))) linhas << s;
    QCOMPARE(linhas.size(), 150);
    QCOMPARE(linhas.last(), QStringLiteral("linha 150"));
    // Preparing again is a new run: the numbering starts over.
    r.Preparar();
    QCOMPARE(r.QuantidadePaginas(), n);
    QVERIFY(TextoPaginas(r, 0).contains(QStringLiteral("PAG: 001/")));
    // The logo and the rectangles are on the page; a page replays on an image.
    int imagens = 0, retangulos = 0;
    for (const TItemRelatorio& i : r.Paginas()[0].itens) {
      // bool adds as 0 or 1. Exactly one image with data, and more than ten filled rectangles,
      // must be on the first page.
      imagens += i.tipo == TItemRelatorio::Imagem && !i.imagem.isNull();
      retangulos += i.tipo == TItemRelatorio::Retangulo && i.preenchido;
    }
    QCOMPARE(imagens, 1);
    QVERIFY(retangulos > 10);
    const QImage img = r.ImagemPagina(0, 0.5);
    // At scale 0.5 the 2794 × 2159 page becomes 1397 × 1079.5, rounded to 1080.
    QCOMPARE(img.size(), QSize(1397, 1080));
  }

  void UmaPagina() {
    TPastaTeste p;
    TRelLinhas r(1);
    r.Preparar();
    QCOMPARE(r.QuantidadePaginas(), 1);
    QVERIFY(TextoPaginas(r, 0).contains(QStringLiteral("PAG: 001/001")));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    // The PDF is written into memory and must begin with the "%PDF" signature.
    QVERIFY(r.GravarPdf(b));
    QVERIFY(b.data().startsWith("%PDF"));
  }

  void QuebrarLinhas() {
    const QFont f = TRelatorio::Fonte(7);
    // The width fits two words plus one unit, so three words split as two and one.
    const double largura = TRelatorio::LarguraTexto(QStringLiteral("AÇÃO AÇÃO"), f) + 1;
    QCOMPARE(TRelatorio::QuebrarLinhas(QStringLiteral("AÇÃO AÇÃO AÇÃO"), f, largura),
             (QStringList{QStringLiteral("AÇÃO AÇÃO"), QStringLiteral("AÇÃO")}));
    // A 200-character run with no spaces must still be split, and rejoining the pieces must lose
    // no character.
    const QStringList cortada = TRelatorio::QuebrarLinhas(QStringLiteral("X").repeated(200), f, largura);
    QVERIFY(cortada.size() > 1);
    QCOMPARE(cortada.join(QString()), QStringLiteral("X").repeated(200));
  }

  // ---------------------------------------------------------------- field forms
  void Formas_data() {
    QTest::addColumn<QString>("forma");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("responsável CNPJ") << "responsavel" << "1" << "11222333000181" << "11.222.333/0001-81";
    // A short CNPJ is left-padded with zeros to 14 digits before formatting: "191" becomes
    // 00000000000191, then "00.000.000/0001-91".
    QTest::newRow("responsável CNPJ curto") << "responsavel" << "1" << "191" << "00.000.000/0001-91";
    QTest::newRow("responsável CEI") << "responsavel" << "2" << "123456789012" << "123456789012";
    // An unknown type is returned as it is, quote included.
    QTest::newRow("responsável outro tipo") << "responsavel" << "9" << "X'Y" << "X'Y";
    QTest::newRow("empresa CEI") << "empresa" << "2" << "123456789012" << "123456789012";
    QTest::newRow("empresa CNPJ") << "empresa" << "1" << "11222333000181" << "11.222.333/0001-81";
    QTest::newRow("empresa vazia") << "empresa" << "1" << "" << "";
    QTest::newRow("PIS") << "pis" << "" << "12345678901" << "123.45678.90-1";
    // PIS "0" and an empty PIS both print as nothing; eleven digits are split 3.5.2.1.
    QTest::newRow("PIS 0") << "pis" << "" << "0" << "";
    QTest::newRow("PIS vazio") << "pis" << "" << "" << "";
    QTest::newRow("admissão") << "admissao" << "" << "2005-01-31" << "31/01/2005";
    QTest::newRow("sem admissão") << "admissao" << "" << "" << "";
    // The 1899 date content, even with trailing spaces, prints as eight zeros. Other contents only
    // lose their trailing spaces.
    QTest::newRow("conteúdo 30/12/1899") << "conteudo" << "" << "30/12/1899      " << "00000000";
    QTest::newRow("conteúdo") << "conteudo" << "" << "AÇÃO  " << "AÇÃO";
    // Line numbers are zero-padded to five digits, zero included.
    QTest::newRow("linha") << "linha" << "" << "7" << "00007";
    QTest::newRow("sem linha") << "linha" << "" << "0" << "00000";
  }
  void Formas() {
    QFETCH(QString, forma);
    QFETCH(QString, tipo);
    QFETCH(QString, valor);
    QFETCH(QString, esperado);
    using R = TRelInconsistenciaBase;
    QString r;
    // Each row picks one formatter by name; an unmatched name leaves r empty and fails the
    // compare.
    if (forma == "responsavel") r = R::NumeroResponsavel(tipo, valor);
    if (forma == "empresa") r = R::NumeroEmpresa(tipo, valor);
    if (forma == "pis") r = R::TextoPIS(valor);
    if (forma == "admissao") r = R::TextoAdmissao(valor);
    if (forma == "conteudo") r = R::TextoConteudo(valor);
    if (forma == "linha") r = R::TextoLinha(valor.toInt());
    QCOMPARE(r, esperado);
  }

  // ---------------------------------------------------------------- the reports
  void RelatorioCarga() {
    TPastaTeste p;
    // The 372 and 201 messages print dates derived from DataEdital, so it is fixed here.
    DataEdital = Datas::Codificar(2026, 12, 1);
    Achados(1);
    // Kind 2 findings are stored but ImprimirFolha must ignore them; the single page also shows
    // this.
    Achados(2); // another kind stays out
    TRelInconsistencia r;
    QVERIFY(r.ImprimirFolha());
    // Printing must hand exactly this report to the presenter.
    QCOMPARE(p.Apresentador.RelatoriosMostrados, std::vector<TRelatorio*>{&r});
    QCOMPARE(r.TituloJanela(), QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA"));
    QCOMPARE(r.QuantidadePaginas(), 1);
    const QStringList t = r.Paginas()[0].Textos();
    const QString tudo = t.join(QLatin1Char(' '));
    QVERIFY(t.contains(QStringLiteral("FOLHA DE PAGAMENTO")));
    QVERIFY(t.contains(QStringLiteral("RESPONSÁVEL: 44.555.666/0001-99 - ESCRITÓRIO D'ÁVILA")));
    for (const char* titulo : {"REGISTRO", "CONTEÚDO DO CAMPO", "LINHA DO ERRO", "TRABALHADOR", "PIS/PASEP", "ADMISSÃO", "CAT"})
      QVERIFY2(t.contains(QString::fromUtf8(titulo)), titulo);
    QVERIFY(tudo.contains(QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO")));
    // First row: record, content 30/12/1899 as zeros, line, message, worker, PIS, admission, category.
    for (const char* s : {"30", "00000000", "00007", "JOSÉ D'ÁVILA", "123.45678.90-1", "31/01/2005", "01"})
      QVERIFY2(t.contains(QString::fromUtf8(s)), s);
    QVERIFY(tudo.contains(QStringLiteral("109 - PIS/PASEP inválido.")));
    // 372: the competence of the content and the edital date; 201: the payment window.
    QVERIFY(tudo.contains(QStringLiteral("(competência 03/2005, edital 01/12/2026)")));
    QVERIFY(tudo.contains(QStringLiteral("10/12/2026 à 09/01/2027")));
    // Company bands: one per company, none for the finding without company.
    QCOMPARE(t.filter(QStringLiteral("EMPRESA: ")),
             (QStringList{QStringLiteral("EMPRESA: 11.222.333/0001-81 - PADARIA SÃO JOÃO"),
                          QStringLiteral("EMPRESA: 123456789012 - OBRA CEI")}));
    // Findings about no link show no admission date.
    QCOMPARE(t.count(QStringLiteral("00/00/0000")), 0);
  }

  void RelatorioCargaRotulos_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("rotulo");
    QTest::newRow("saldo") << 2 << "ARQUIVO SALDO RESCISÓRIO";
    QTest::newRow("chave") << 4 << "ARQUIVO GUIAS PARA RECOLHIMENTO";
    QTest::newRow("guias processadas") << 5 << "ARQUIVO GUIAS PROCESSADAS";
  }
  void RelatorioCargaRotulos() {
    QFETCH(int, tipo);
    QFETCH(QString, rotulo);
    TPastaTeste p;
    TRelInconsistencia r;
    // Nothing of the kind: RE0086, nothing shown.
    const bool vazio = tipo == 2 ? r.ImprimirCargaSaldo() : tipo == 4 ? r.ImprimirChaveIdentificacao() : r.ImprimirGuiasProcessadas();
    QVERIFY(!vazio);
    QVERIFY(p.Apresentador.RelatoriosMostrados.empty());
    QVERIFY(p.Apresentador.Ultimo());
    QVERIFY(p.Apresentador.Ultimo()->texto.contains(QStringLiteral("Não há dados para a emissão do relatório.")));
    Achados(tipo);
    // The same object succeeds once findings exist and shows the label of its kind.
    const bool ok = tipo == 2 ? r.ImprimirCargaSaldo() : tipo == 4 ? r.ImprimirChaveIdentificacao() : r.ImprimirGuiasProcessadas();
    QVERIFY(ok);
    QVERIFY(r.Paginas()[0].Textos().contains(rotulo));
  }

  void RelatorioFechamento() {
    TPastaTeste p;
    DataEdital = Datas::Codificar(2026, 12, 1);
    // This company row with state 'R' supplies the responsible line of the closing report instead
    // of the findings' party.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                              "IC_ESTADO_EMPRESA) VALUES (1, 99888777000166, 'CONTADORA SÃO PAULO', 'R')"));
    Achados(3);
    TRelInconsistenciaFechamento r;
    // The findings are read here. The one stored afterwards must not appear when printing.
    QVERIFY(r.ExisteInconsistencia());
    // Loaded once: a finding recorded now does not reach this report.
    Gravar({3, 109, QString(), 0, QStringLiteral("TARDIO"), QString(), QString(), QString(), QString(), QString(),
            QString(), QString()});
    QVERIFY(r.ImprimirFechamento());
    QCOMPARE(r.TituloJanela(), QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO"));
    const QStringList t = r.Paginas()[0].Textos();
    const QString tudo = t.join(QLatin1Char(' '));
    QVERIFY(t.contains(QStringLiteral("RESPONSÁVEL: 99.888.777/0001-66 - CONTADORA SÃO PAULO")));
    QVERIFY(!tudo.contains(QStringLiteral("TARDIO")));
    // The closing report has no record or line columns, so "30" and "00007" are absent while the
    // zero content stays.
    QVERIFY(!t.contains(QStringLiteral("REGISTRO")));
    QVERIFY(!t.contains(QStringLiteral("LINHA DO ERRO")));
    QVERIFY(!t.contains(QStringLiteral("00007"))); // the line number filled by the producer is not shown
    QVERIFY(!t.contains(QStringLiteral("30")));
    QVERIFY(t.contains(QStringLiteral("00000000")));
    // 201 gets the window in its long form in place of its "&"; 372 no addition.
    QVERIFY(tudo.contains(QStringLiteral("FGTS: (entre 10/12/2026 e 09/01/2027).")));
    QVERIFY(!tudo.contains(QStringLiteral("&.")));
    QVERIFY(tudo.contains(QStringLiteral("(competência &, edital &)")));
  }

  // The header line names the first finding's responsible party, else the folder's, else nobody
  // (never a lone " - ").
  void ResponsavelDoCabecalho_data() {
    QTest::addColumn<bool>("noAchado");
    QTest::addColumn<bool>("naPasta");
    QTest::addColumn<QString>("linha");
    QTest::newRow("do achado") << true << true << "RESPONSÁVEL: 44.555.666/0001-99 - ESCRITÓRIO D'ÁVILA";
    QTest::newRow("da pasta") << false << true << "RESPONSÁVEL: 99.888.777/0001-66 - CONTADORA SAO PAULO";
    // With no party anywhere only the label remains. Comparing trimmed texts ignores any trailing
    // blank.
    QTest::newRow("nenhum") << false << false << "RESPONSÁVEL: ";
  }
  void ResponsavelDoCabecalho() {
    QFETCH(bool, noAchado);
    QFETCH(bool, naPasta);
    QFETCH(QString, linha);
    TPastaTeste p;
    if (naPasta)
      p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, 99888777000166, 'CONTADORA SAO PAULO', 'R')"));
    TInconsistencia i;
    // A finding of kind 5 with no responsible fields unless noAchado is set.
    i.NumeroArquivo = 5;
    i.NumeroMensagem = 385;
    i.Registro = QStringLiteral("00");
    if (noAchado) {
      i.TipoInscricaoResponsavel = QStringLiteral("1");
      i.InscricaoResponsavel = QStringLiteral("44555666000199");
      i.RazaoSocialResponsavel = QStringLiteral("ESCRITÓRIO D'ÁVILA");
    }
    QCOMPARE(i.Registrar(), 1);
    TRelInconsistencia r;
    QVERIFY(r.ImprimirGuiasProcessadas());
    const QStringList t = r.Paginas()[0].Textos().filter(QStringLiteral("RESPONSÁVEL:"));
    QCOMPARE(t.size(), 1);
    // The trimmed compare lets the "nenhum" row pass with or without a trailing space after the
    // colon.
    QCOMPARE(t[0].trimmed(), linha.trimmed());
  }

  void FaixaEmpresaEmCadaPagina() {
    TPastaTeste p;
    for (int i = 0; i < 60; ++i)
      Gravar({1, 109, QStringLiteral("30"), i + 1, QStringLiteral("CONTEÚDO %1").arg(i), QStringLiteral("1"),
              QStringLiteral("11222333000181"), QStringLiteral("PADARIA SÃO JOÃO"), QStringLiteral("12345678901"),
              QStringLiteral("31012005"), QStringLiteral("01"), QStringLiteral("JOSÉ")});
    TRelInconsistencia r;
    QVERIFY(r.ImprimirFolha());
    QVERIFY(r.QuantidadePaginas() >= 2);
    for (int i = 0; i < r.QuantidadePaginas(); ++i) {
      const QStringList t = r.Paginas()[static_cast<size_t>(i)].Textos();
      // Each page repeats the company band once, the page number and the responsible line.
      QCOMPARE(t.filter(QStringLiteral("EMPRESA: ")).size(), 1);
      QVERIFY(t.contains(QStringLiteral("PAG: ") + TRelPadrao::TextoPagina(i + 1, r.QuantidadePaginas())));
      QVERIFY(t.contains(QStringLiteral("RESPONSÁVEL: 44.555.666/0001-99 - ESCRITÓRIO D'ÁVILA")));
    }
    QVERIFY(TextoPaginas(r, r.QuantidadePaginas() - 1).contains(QStringLiteral("00060")));
  }
};

QTEST_MAIN(TesteRelatorioInconsistencia)
#include "test_relatorio_inconsistencia.moc"
