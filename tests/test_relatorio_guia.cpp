// The printed guide: the Interleaved 2 of 5 bars read back from the prepared rectangles, the
// texts of both copies, and the selection printed in the screen's order.
#include "apoio.h"
#include "uRelGuia.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QtTest>
#include <algorithm>

namespace {

using U = TUtilitarios;

const QString Codigo = QStringLiteral("85800000001234502392004010100140000523456782");
constexpr double Modulo = 2.54; // tenths of a millimetre

// Reads the digits back from the bars: widths of bars and of the gaps between them, in modules.
QString LerI25(std::vector<QRectF> barras, QString* erro) {
  // Sorting by left edge puts the bars in printing order, so each width and each following gap are
  // read left to right whatever order the rectangles came in.
  std::sort(barras.begin(), barras.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
  // A width is turned into modules and accepted only within 0.05 of 1 or 3. Any other width stores
  // an error and yields 0, so a bar of 5.08 gives 2 modules and the message "largura de 2
  // módulos". When several widths are bad, the last one sets the message.
  auto modulos = [&](double w) -> int {
    const double m = w / Modulo;
    if (std::abs(m - 1) < 0.05) return 1;
    if (std::abs(m - 3) < 0.05) return 3;
    *erro = QStringLiteral("largura de %1 módulos").arg(m);
    return 0;
  };
  // b holds bar widths and s the gap widths. Gap i lies between bar i and bar i+1, so s always has
  // one entry fewer than b.
  std::vector<int> b, s;
  for (size_t i = 0; i < barras.size(); ++i) {
    b.push_back(modulos(barras[i].width()));
    if (i + 1 < barras.size()) s.push_back(modulos(barras[i + 1].left() - barras[i].right()));
  }
  // Bad widths are only checked after the whole scan, so every bar and gap has been measured
  // before giving up.
  if (!erro->isEmpty()) return {};
  // The start and stop patterns hold two bars each, and every digit pair adds five bars. For 44
  // digits that is 22 pairs, and 4 + 22·5 = 114 bars.
  if (b.size() < 4 || (b.size() - 4) % 5 != 0) {
    *erro = QStringLiteral("%1 barras").arg(b.size());
    return {};
  }
  // The start must be narrow bar, narrow gap, narrow bar, narrow gap. The stop must be a wide bar,
  // a narrow gap, then a narrow bar.
  if (b[0] != 1 || b[1] != 1 || s[0] != 1 || s[1] != 1 || b[b.size() - 2] != 3 || s.back() != 1 || b.back() != 1) {
    *erro = QStringLiteral("início ou fim errado");
    return {};
  }
  // Narrow/wide patterns of five elements indexed by digit. Each entry has exactly two wide
  // elements.
  static const char* padroes[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
  // Five consecutive widths from position de become a pattern, where 3 means wide and anything
  // else narrow. A pattern found in no entry gives '?', so the later comparison fails instead of
  // setting erro.
  auto digito = [&](const std::vector<int>& v, size_t de) -> QChar {
    QString p;
    for (size_t i = 0; i < 5; ++i) p += v[de + i] == 3 ? QLatin1Char('w') : QLatin1Char('n');
    for (int d = 0; d < 10; ++d)
      if (p == QLatin1String(padroes[d])) return QChar(u'0' + d);
    return QLatin1Char('?');
  };
  QString r;
  // After the two start bars and gaps, each group of five bars encodes the first digit of a pair
  // and the five gaps between them the second. For 114 bars, k runs 2, 7, …, 107, which is 22
  // pairs or 44 digits.
  for (size_t k = 2; k + 2 < b.size(); k += 5) r += QString(digito(b, k)) + digito(s, k);
  return r;
}

// Only filled rectangles are kept, so outlines, texts and images on the page are left out of the
// bar reading.
std::vector<QRectF> Barras(const TPaginaRelatorio& p) {
  std::vector<QRectF> r;
  for (const TItemRelatorio& i : p.itens)
    if (i.tipo == TItemRelatorio::Retangulo && i.preenchido) r.push_back(i.area);
  return r;
}

// A guide with every printed field set. Its typeable line is derived from Codigo, so its bars must
// read back as Codigo.
TGuiaImpressa Exemplo() {
  TGuiaImpressa g;
  g.LinhaDigitavel = U::LinhaDigitavel(Codigo);
  g.TipoInscricao = 1;
  g.Inscricao = QStringLiteral("12345678000195");
  g.RazaoSocial = QStringLiteral("PADARIA SÃO JOÃO");
  g.Logradouro = QStringLiteral("RUA DAS FLORES, 10");
  g.DDD = QStringLiteral("61");
  g.Telefone = QStringLiteral("33334444");
  g.CEP = QStringLiteral("1234567");
  g.Bairro = QStringLiteral("CENTRO");
  g.Cidade = QStringLiteral("BRASÍLIA");
  g.UF = QStringLiteral("DF");
  g.FPAS = QStringLiteral("507");
  g.Simples = 1;
  g.DataRecolhimento = Datas::Codificar(2004, 1, 1);
  g.Total = 123.45;
  g.QuantidadeTrabalhadores = 2;
  return g;
}

} // namespace

class TesteRelatorioGuia : public QObject {
  Q_OBJECT
private slots:
  // One TPastaTeste lives for the whole run and is shared by every slot through p; only
  // imprimirGuias uses it directly.
  void initTestCase() { p = std::make_unique<TPastaTeste>(); }
  void cleanupTestCase() { p.reset(); }

  void barras_data() {
    QTest::addColumn<QString>("digitos");
    QTest::newRow("exemplo") << Codigo;
    // All-zero and all-nine keys exercise single patterns repeated; "curto" has 4 digits, giving 2
    // pairs and 4 + 10 = 14 bars.
    QTest::newRow("zeros") << QString(44, QLatin1Char('0'));
    QTest::newRow("noves") << QString(44, QLatin1Char('9'));
    QTest::newRow("curto") << QStringLiteral("1234");
  }
  void barras() {
    QFETCH(QString, digitos);
    const QPointF origem(300, 500);
    const std::vector<QRectF> barras = TRelGuiaPadrao::BarrasI25(digitos, origem);
    QString erro;
    // Round trip: the rectangles must decode to the same digits with no width error.
    QCOMPARE(LerI25(barras, &erro), digitos);
    QVERIFY2(erro.isEmpty(), qPrintable(erro));
    double esquerda = 1e9, direita = 0;
    for (const QRectF& r : barras) {
      esquerda = std::min(esquerda, r.left());
      direita = std::max(direita, r.right());
      QCOMPARE(r.top(), origem.y());
      // Every bar starts at the origin's y and is 49 modules tall.
      QVERIFY(std::abs(r.height() - 49 * Modulo) < 0.01);
    }
    // Inside the area of 407 hundredths; the 44 digits take 405 modules.
    QVERIFY(esquerda >= origem.x());
    // The right edge may not pass 407 modules from the origin. The 0.01 absorbs rounding of the
    // 2.54 module.
    QVERIFY(direita <= origem.x() + 407 * Modulo + 0.01);
    if (digitos.size() == 44) {
      QCOMPARE(barras.size(), size_t(114));
      // Span from the first bar's left to the last bar's right: start 4 modules, 44 digits of 9
      // modules each (two wide of 3, three narrow of 1) = 396, and stop 3 + 1 + 1 = 5, giving 405.
      QVERIFY(std::abs((direita - esquerda) / Modulo - 405) < 0.01);
    }
  }
  void barrasRecusadas() {
    // A non-digit and an empty string both produce no bars at all.
    QVERIFY(TRelGuiaPadrao::BarrasI25(QStringLiteral("85800A"), QPointF()).empty());
    QVERIFY(TRelGuiaPadrao::BarrasI25(QString(), QPointF()).empty());
  }

  void pagina() {
    TRelGuiaPadrao r;
    r.Guias.push_back(Exemplo());
    r.Preparar();
    QCOMPARE(r.QuantidadePaginas(), 1);
    // One guide fills one page of 2100 × 3200 tenths of a millimetre, with both copies on it.
    QCOMPARE(r.TamanhoPagina(), QSizeF(2100, 3200));
    const TPaginaRelatorio& p = r.Paginas()[0];
    const QStringList t = p.Textos();
    // Shared texts appear twice, once per copy; the copy names and some labels appear once.
    QCOMPARE(t.count(QStringLiteral("VORN - Guia de Recolhimento Rescisório do FGTS")), 2);
    QCOMPARE(t.count(QStringLiteral("Via Empresa")), 1);
    QCOMPARE(t.count(QStringLiteral("Via Banco")), 1);
    // The typeable line is printed in four groups of twelve digits on each copy.
    QCOMPARE(t.count(QStringLiteral("858000000011 234502392000 401010014008 005234567822")), 2);
    for (const QString& valor : {QStringLiteral("123,45"), QStringLiteral("01/01/2004"), QStringLiteral("00140000523456782"),
                                 QStringLiteral("12.345.678/0001-95"), QStringLiteral("01.234-567"), QStringLiteral("61-33334444"),
                                 QStringLiteral("PADARIA SÃO JOÃO"), QStringLiteral("BRASÍLIA"), QStringLiteral("507"),
                                 QStringLiteral("2"), QStringLiteral("Autenticação mecânica"),
                                 QStringLiteral("Atenção: não receber após Validade")})
      QVERIFY2(t.count(valor) == 2, qPrintable(valor));
    QCOMPARE(t.count(QStringLiteral("11-Qtd Trabalhador")), 1);
    QCOMPARE(t.count(QStringLiteral("14 - Qtde Trabalhadores")), 1);
    QCOMPARE(t.count(QStringLiteral("Código de Barras")), 1);
    QVERIFY(t.contains(QStringLiteral("Versão do Aplicativo: ") + Utilitarios.VersaoSistema(true)));
    // The company copy is above the cut, the bank copy with every bar below it.
    const std::vector<QRectF> barras = Barras(p);
    QCOMPARE(barras.size(), size_t(114));
    // The cut is taken as the top of the "Via Banco" label. It must lie past 1500, and every bar
    // must be below it and end above 3150.
    double corte = 0;
    for (const TItemRelatorio& i : p.itens)
      if (i.tipo == TItemRelatorio::Texto && i.texto == QLatin1String("Via Banco")) corte = i.area.top();
    QVERIFY(corte > 1500);
    for (const QRectF& b : barras) QVERIFY(b.top() > corte && b.bottom() < 3150);
    QString erro;
    QCOMPARE(LerI25(barras, &erro), Codigo);
    // No other item comes within ten modules of the bars.
    QRectF areaBarras = barras.front();
    for (const QRectF& b : barras) areaBarras |= b;
    // The quiet zone is the union of all bars widened by ten modules (25.4) on each side,
    // horizontally only. Any other item touching it fails. normalized() lets items with negative
    // width or height still be checked.
    const QRectF silencio = areaBarras.adjusted(-10 * Modulo, 0, 10 * Modulo, 0);
    for (const TItemRelatorio& i : p.itens)
      if (!(i.tipo == TItemRelatorio::Retangulo && i.preenchido) && i.area.normalized().intersects(silencio))
        QFAIL(qPrintable(QStringLiteral("item %1 na zona silenciosa").arg(i.texto)));
    // Every key was valid, so no line was left without bars.
    QCOMPARE(r.LinhasSemCodigo, QStringList());
  }

  void campos_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("inscricao");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("comData");
    QTest::addColumn<QString>("textoInscricao");
    QTest::addColumn<QString>("textoTotal");
    QTest::addColumn<QString>("textoValidade");
    // Type 1 is shown with CNPJ punctuation and a zero total as "0,00". Type 2 keeps the last
    // twelve digits, so "00123456789012" gives "123456789012". Without a date the validity text is
    // empty.
    QTest::newRow("total nulo") << 1 << "12345678000195" << 0.0 << true << "12.345.678/0001-95" << "0,00" << "01/01/2004";
    QTest::newRow("milhões") << 1 << "00012345000101" << 1234567.89 << true << "00.012.345/0001-01" << "1.234.567,89"
                             << "01/01/2004";
    QTest::newRow("CEI sem data") << 2 << "00123456789012" << 10.0 << false << "123456789012" << "10,00" << "";
  }
  void campos() {
    QFETCH(int, tipo);
    QFETCH(QString, inscricao);
    QFETCH(double, total);
    QFETCH(bool, comData);
    QFETCH(QString, textoInscricao);
    QFETCH(QString, textoTotal);
    QFETCH(QString, textoValidade);
    TGuiaImpressa g = Exemplo();
    g.TipoInscricao = static_cast<quint8>(tipo);
    g.Inscricao = inscricao;
    g.Total = total;
    // DataNula takes the place of the date, which must empty TextoValidade.
    if (!comData) g.DataRecolhimento = DataNula;
    QCOMPARE(g.TextoInscricao(), textoInscricao);
    QCOMPARE(g.TextoTotal(), textoTotal);
    QCOMPARE(g.TextoValidade(), textoValidade);
    TRelGuiaPadrao r;
    r.Guias.push_back(g);
    r.Preparar();
    const QStringList t = r.Paginas()[0].Textos();
    QCOMPARE(t.count(textoInscricao), 2);
    QCOMPARE(t.count(textoTotal), 2);
    // An empty validity text is not counted on the page; only a real date must appear on both
    // copies.
    if (!textoValidade.isEmpty()) QCOMPARE(t.count(textoValidade), 2);
    // Changing these fields never touches the key, so the bars stay at 114.
    QCOMPARE(Barras(r.Paginas()[0]).size(), size_t(114));
  }

  // A key that is not a valid typeable line prints without any bar code.
  void linhaInvalida() {
    TRelGuiaPadrao r;
    TGuiaImpressa g = Exemplo();
    QString linha = g.LinhaDigitavel;
    // Changing one digit of the line makes it invalid while keeping its length.
    linha[11] = linha[11] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0'); // a block check digit
    g.LinhaDigitavel = linha;
    r.Guias.push_back(g);
    r.Guias.push_back(Exemplo());
    r.Preparar();
    // Both guides still print, one page each, in the order of Guias. Only the first lacks bars and
    // is listed in LinhasSemCodigo.
    QCOMPARE(r.QuantidadePaginas(), 2);
    QVERIFY(Barras(r.Paginas()[0]).empty());
    QCOMPARE(Barras(r.Paginas()[1]).size(), size_t(114));
    QCOMPARE(r.LinhasSemCodigo, QStringList{linha});
    // The last 17 digits of Codigo, printed on a valid guide, are absent when the line is
    // rejected.
    QVERIFY(!r.Paginas()[0].Textos().contains(QStringLiteral("00140000523456782")));
  }

  // The selection of the query screen: its order, its totals and worker counts.
  void imprimirGuias() {
    TPastaTeste& p = *this->p;
    // The second key differs from Codigo, so the two rows have distinct keys.
    const QString a = U::LinhaDigitavel(Codigo);
    const QString b = U::LinhaDigitavel(QStringLiteral("85800000000500002392004010100140000523456799"));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                              "NO_RAZAO_SOCIAL, NU_CEP, DT_RECOLHIMENTO, VR_TOTAL_RECOLHIDO) VALUES ('%1', 1, 12345678000195, "
                              "'BETA', 70000100, '2004-01-01', 123.45)").arg(a));
    // The second row sets no CEP, date or total; the report must still print it.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, "
                              "NO_RAZAO_SOCIAL) VALUES ('%1', 2, 123456789012, 'ALFA')").arg(b));
    // The selection carries its own totals and worker counts: 123.45 with 3 and 5.0 with 1.
    const TListaDadoEmpresa selecao{{a, 123.45, 3}, {b, 5.0, 1}};
    struct TCaso {
      TOrdemGuiaEmpresa ordem;
      QStringList nomes;
    };
    // Numbers compare by value: 123456789012 is below 12345678000195, so ALFA comes first
    // ascending and last descending. By name ALFA comes first.
    const TCaso casos[] = {
        {{TColunaGuiaEmpresa::Inscricao, TSentidoOrdem::Crescente}, {QStringLiteral("ALFA"), QStringLiteral("BETA")}},
        {{TColunaGuiaEmpresa::Inscricao, TSentidoOrdem::Decrescente}, {QStringLiteral("BETA"), QStringLiteral("ALFA")}},
        {{TColunaGuiaEmpresa::RazaoSocial, TSentidoOrdem::Crescente}, {QStringLiteral("ALFA"), QStringLiteral("BETA")}},
    };
    for (const TCaso& c : casos) {
      // Cleared each round so the size check counts only this round's report.
      p.Apresentador.RelatoriosMostrados.clear();
      TRelGuiaTotalizadora r;
      QVERIFY(r.ImprimirGuias(selecao, c.ordem));
      QCOMPARE(p.Apresentador.RelatoriosMostrados.size(), size_t(1));
      QCOMPARE(r.QuantidadePaginas(), 2);
      // Page i must hold name i, which shows pages follow the chosen order.
      for (int i = 0; i < 2; ++i) QVERIFY(r.Paginas()[static_cast<size_t>(i)].Textos().contains(c.nomes[i]));
    }
    TRelGuiaTotalizadora r;
    // With the default order, the selection's total and count print on both copies. The row's CEP
    // 70000100 is printed as "70.000-100".
    QVERIFY(r.Carregar({{a, 123.45, 3}}, {}));
    const QStringList t = r.Paginas()[0].Textos();
    QCOMPARE(t.count(QStringLiteral("123,45")), 2);
    QCOMPARE(t.count(QStringLiteral("3")), 2);
    QCOMPARE(t.count(QStringLiteral("70.000-100")), 2);
    // A key with no row fails Carregar, and an empty selection fails ImprimirGuias.
    QVERIFY(!TRelGuiaTotalizadora().Carregar({{U::LinhaDigitavel(QString(44, QLatin1Char('1'))), 1, 1}}, {}));
    QVERIFY(!TRelGuiaTotalizadora().ImprimirGuias({}, {}));
  }

private:
  std::unique_ptr<TPastaTeste> p;
};

QTEST_MAIN(TesteRelatorioGuia)
#include "test_relatorio_guia.moc"
