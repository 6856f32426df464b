// Collection file layout: every table tiles positions 1-500, the field formats, the version
// rule, the file identifier, and whole files built from business objects held in memory (no
// database): record order, sequence numbers, counts and sums, complement series, alimony,
// names, bar code patch, and the round trip through Windows-1252.
#include "apoio.h"
#include "UnRescisao.h"
#include "unEmpresa.h"
#include "unLayoutRescisorio.h"
#include "unRegistrosRescisorio.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "unWin1252.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <algorithm>

namespace L = LayoutRescisorio;
using F = TFormatoCampo;

// Lets TFormatoCampo be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(TFormatoCampo)

namespace {

TDateTime Dt(int a, int m, int d) { return Datas::Codificar(a, m, d); }

// The long company name is cut to 30 characters, and the lower-case "df" must come out as "DF" in
// the header.
void PreencherResponsavel(TResponsavel& r) {
  r.TipoInscricao = 1;
  r.Inscricao = QStringLiteral("11222333000181");
  r.RazaoSocial = QStringLiteral("Escritório Contábil Exemplo de Nome Muito Comprido Ltda");
  r.Contato = QStringLiteral("Maria");
  r.DDD = QStringLiteral("0061");
  r.Telefone = QStringLiteral("33334444");
  r.Email = QStringLiteral("contato@exemplo.com.br");
  TEndereco& e = *r.Endereco();
  e.Logradouro = QStringLiteral("Rua das Flores 10");
  e.Bairro = QStringLiteral("Centro");
  e.CEP = QStringLiteral("70000000");
  e.Cidade = QStringLiteral("Brasilia");
  e.UF = QStringLiteral("df");
}

// The number is zero-padded to 14 digits, e.g. 11222333001181 for the second company built by
// Arquivo.
void PreencherEmpresa(TEmpresa& e, qint64 inscricao) {
  e.TipoInscricao = 1;
  e.Inscricao = QString::number(inscricao).rightJustified(14, QLatin1Char('0'));
  e.RazaoSocial = QStringLiteral("Padaria Pão Quente");
  e.DDD = QStringLiteral("61");
  e.Telefone = QStringLiteral("32221111");
  e.Simples = 1;
  e.FPAS = QStringLiteral("515");
  e.CNAE = QStringLiteral("1091102");
  TEndereco& d = *e.Endereco();
  d.Logradouro = QStringLiteral("Quadra 1");
  d.Bairro = QStringLiteral("Asa Sul");
  d.CEP = QStringLiteral("70300000");
  d.Cidade = QStringLiteral("Brasilia");
  d.UF = QStringLiteral("DF");
}

// One link with its worker and termination data, as the writer has them after the calculation.
struct TLink {
  TVinculo v;
  TTrabalhador t;
  TRescisao r;
  // Mixed-case values (CBO "a1234b", ReposicaoVagas "n", the e-mail) show which fields the writer
  // upper-cases and which it keeps as given.
  explicit TLink(qint64 inscricao, qint64 pis = Q_INT64_C(10000000008)) {
    v.CarregaAssociados = false;
    v.TipoInscricao = 1;
    v.Inscricao = inscricao;
    v.PIS = pis;
    v.Categoria = 1;
    v.DataAdmissao = Dt(2000, 1, 10);
    v.DataOpcao = Dt(2000, 1, 10);
    v.DataMovimentacao = Dt(2026, 11, 20);
    v.Movimentacao = QStringLiteral("I1");
    v.TipoAviso = 2;
    v.CBO = QStringLiteral("a1234b");
    v.HorasSemanais = 44;
    v.CodigoSaque = QStringLiteral("01");
    v.DataInicioAviso = Dt(2026, 11, 1);
    v.ReposicaoVagas = QStringLiteral("n");
    v.Consignado = QStringLiteral("N");
    v.EmailContato = QStringLiteral("Fulano.De.Tal@Exemplo.com");
    t.Nome = QStringLiteral("José da Conceição");
    t.CTPS = QStringLiteral("12345");
    t.SerieCTPS = QStringLiteral("001");
    t.Sexo = 1;
    t.DataNascimento = Dt(1980, 5, 3);
    t.GrauInstrucao = QStringLiteral("7");
    t.CPF = QStringLiteral("12345678909");
    r.TipoPensao = QStringLiteral("N");
    r.RemuneracaoAnterior = 1500.10;
    r.RemuneracaoRescisao = 700.05;
    r.ValorAvisoPrevio = 1500.10;
    // The first member of each calculation is the date, followed by amounts. The 2.675 in
    // CalculoMulta is a half cent that is written as 268 cents.
    r.CalculoAnterior = {Dt(2026, 11, 7), 120.01, 3.5, 0.33, 0, 0};
    r.CalculoRescisao = {Dt(2026, 12, 7), 56.00, 0, 0, 0, 0};
    r.CalculoAviso = {Dt(2026, 12, 7), 120.01, 0, 0, 0, 0};
    r.CalculoMulta = {Dt(2026, 12, 7), 2675.47, 11.11, 2.675, 0.1, 0.01};
  }
};

// Picks the layout from the line's first two characters and extracts the named field from it.
QString Campo(const QString& linha, const QString& campo) {
  return L::Layout(linha.left(2))->Extrair(linha, campo);
}

// n entries in consecutive months from January 2020, depositing 10.0 + i, e.g. i = 21 gives
// October 2021 and 31.0.
std::vector<TEntradaComplemento> Complementos(int n) {
  std::vector<TEntradaComplemento> r;
  for (int i = 0; i < n; ++i) r.push_back({2020 + i / 12, 1 + i % 12, 10.0 + i});
  return r;
}

// A whole file of the given companies (links per company), built the way the writer does.
QStringList Arquivo(const std::vector<int>& linksPorEmpresa, TMontadorRescisorio** saida = nullptr) {
  // The lines and the builder are static, so the pointer handed back through saida stays valid
  // after return. Each call clears and replaces both, so a pointer from an earlier call no longer
  // refers to a live builder.
  static QStringList linhas;
  static std::unique_ptr<TMontadorRescisorio> m;
  linhas.clear();
  m = std::make_unique<TMontadorRescisorio>(linhas);
  TResponsavel resp;
  PreencherResponsavel(resp);
  // Payment on 15/12/2026. Generation at 12:00 (+0.5 day) is written as DataHoraGeracao; 06:00
  // (+0.25) is the time used in the identifier.
  const bool ok = m->AdicionarCabecalho(resp, QStringLiteral("3.3.9 "), Dt(2026, 12, 15), Dt(2026, 12, 13) + 0.5,
                                        Dt(2026, 12, 13) + 0.25);
  // A refused header is only logged, and the rest of the file is still built.
  if (!ok) qWarning() << m->Falha.Detalhe;
  for (std::size_t e = 0; e < linksPorEmpresa.size(); ++e) {
    // Company e gets a number 1000 × e above the first one, and link i a PIS i above the default.
    const qint64 inscricao = Q_INT64_C(11222333000181) + static_cast<qint64>(e) * 1000;
    TEmpresa empresa;
    PreencherEmpresa(empresa, inscricao);
    m->AdicionarEmpresa(empresa);
    for (int i = 0; i < linksPorEmpresa[e]; ++i) {
      TLink l(inscricao, Q_INT64_C(10000000008) + i);
      // false writes AlteracaoNome "N". 3000.20 is the base written as SaldoRescisorio, which
      // later shows up as TotalSaldos 300020.
      m->AdicionarTrabalhador(l.v, l.t, l.r, false, 3000.20);
      m->AdicionarValoresCalculados(l.v, l.r);
    }
    m->AdicionarTotaisEmpresa();
    m->EncerrarEmpresa();
  }
  m->AdicionarTotaisArquivo();
  if (saida) *saida = m.get();
  return linhas;
}

} // namespace

class TesteLayoutRescisorio : public QObject {
  Q_OBJECT

private slots:
  // Every table: fields in order, no gap, no overlap, 1 to 500, the sequence number last.
  void TabelasCobremAsPosicoes() {
    // The collection file has nine record types.
    QCOMPARE(L::TiposRegistro().size(), 9);
    for (const QString& tipo : L::TiposRegistro()) {
      const TLayoutRegistro* l = L::Layout(tipo);
      QVERIFY2(l, qPrintable(tipo));
      QCOMPARE(l->Tipo, tipo);
      int proxima = 1;
      QSet<QString> nomes;
      for (const TCampoLayout& c : l->Campos) {
        // Same tiling rule as in the payroll file, but up to 500. Names must also be unique within
        // a type.
        QVERIFY2(c.Inicio == proxima, qPrintable(QStringLiteral("%1 %2 começa em %3, esperado %4").arg(tipo, c.Nome).arg(c.Inicio).arg(proxima)));
        QVERIFY2(c.Tamanho > 0, qPrintable(tipo + c.Nome));
        QVERIFY2(!nomes.contains(c.Nome), qPrintable(tipo + QStringLiteral(" repete ") + c.Nome));
        nomes.insert(c.Nome);
        // A constant field's text must be exactly as wide as the field.
        if (c.Formato == F::Constante) QCOMPARE(c.Constante.size(), c.Tamanho);
        proxima = c.Fim() + 1;
      }
      QCOMPARE(proxima, 501);
      QCOMPARE(l->Campos.front().Nome, QStringLiteral("TipoRegistro"));
      QCOMPARE(l->Campos.front().Constante, tipo);
      // The sequence number always occupies the last six positions, 495 to 500.
      const TCampoLayout& seq = l->Campos.back();
      QCOMPARE(seq.Formato, F::Sequencia);
      QCOMPARE(seq.Inicio, 495);
      QCOMPARE(seq.Fim(), 500);
    }
    // The worker key: 1-53, and the start of records 40 to 46.
    const TLayoutRegistro& chave = L::ChaveTrabalhador();
    QCOMPARE(chave.Campos.back().Fim(), 53);
    // Records 40, 42, 44, 45 and 46 repeat the key fields from index 1 on.
    for (const char* t : {"40", "42", "44", "45", "46"}) {
      const TLayoutRegistro* l = L::Layout(QLatin1String(t));
      for (std::size_t i = 1; i < chave.Campos.size(); ++i) {
        QCOMPARE(l->Campos[i].Nome, chave.Campos[i].Nome);
        QCOMPARE(l->Campos[i].Inicio, chave.Campos[i].Inicio);
        QCOMPARE(l->Campos[i].Tamanho, chave.Campos[i].Tamanho);
      }
    }
    // "50" has no layout.
    QVERIFY(!L::Layout(QStringLiteral("50")));
    // Fields whose place other code relies on.
    QCOMPARE(L::Layout(QStringLiteral("40"))->Exigir(QStringLiteral("EmailContato")).Inicio, 388);
    QCOMPARE(L::Layout(QStringLiteral("40"))->Exigir(QStringLiteral("EmailContato")).Fim(), 447);
    QCOMPARE(L::Layout(QStringLiteral("10"))->Exigir(QStringLiteral("CodigoBarras")).Inicio, 217);
    QCOMPARE(L::Layout(QStringLiteral("10"))->Exigir(QStringLiteral("DigitosLinha")).Inicio, 285);
    QCOMPARE(L::Layout(QStringLiteral("00"))->Exigir(QStringLiteral("IdentificadorArquivo")).Inicio, 341);
    // The 21st complement value ends at 494, just before the sequence number.
    QCOMPARE(L::Layout(QStringLiteral("44"))->Exigir(L::CampoValorComplemento(21)).Fim(), 494);
    // Record 42 holds 4 × 5 values of 13 characters from position 54: the last, (3, 4), ends at 54
    // + 20 × 13 − 1 = 313.
    QCOMPARE(L::Layout(QStringLiteral("42"))->Exigir(L::CampoValor42(3, 4)).Fim(), 313);
  }

  // Every byte reads and writes back unchanged; the 0x80-0x9F codes are the Windows ones.
  void CodificacaoWin1252() {
    // Every byte from 0 to 255 decodes to exactly one character.
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos += static_cast<char>(b);
    const QString texto = Win1252::Decodificar(todos);
    QCOMPARE(texto.size(), 256);
    // 0x80 to 0x9F map to the Windows characters (0x80 is the euro sign, 0x9F is Ÿ), while 0xE7
    // keeps its Latin-1 value ç.
    QCOMPARE(texto.at(0x80), QChar(0x20AC));
    QCOMPARE(texto.at(0x9F), QChar(0x0178));
    QCOMPARE(texto.at(0xE7), QChar(0xE7));
    QCOMPARE(Win1252::Codificar(texto), todos);
    QCOMPARE(Win1252::Codificar(QStringLiteral("ação €")), QByteArray("a\xE7\xE3o \x80"));
  }

  void LeituraDeLinhas_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QStringList>("linhas");
    // Lines are split on LF, and a CR is dropped only when it comes right before an LF.
    QTest::newRow("CR LF") << QByteArray("ab\r\ncd\r\n") << QStringList({"ab", "cd"});
    QTest::newRow("LF") << QByteArray("ab\ncd\n") << QStringList({"ab", "cd"});
    QTest::newRow("última sem quebra") << QByteArray("ab\r\ncd") << QStringList({"ab", "cd"});
    QTest::newRow("linha vazia no meio") << QByteArray("ab\r\n\r\ncd\r\n") << QStringList({"ab", "", "cd"});
    // A lone CR stays inside the line.
    QTest::newRow("CR solto fica") << QByteArray("a\rb\n") << QStringList({"a\rb"});
    // Empty input gives no lines, and a final break adds no empty line after it.
    QTest::newRow("vazio") << QByteArray() << QStringList();
    // A single break still gives one empty line.
    QTest::newRow("só uma quebra") << QByteArray("\r\n") << QStringList({""});
    QTest::newRow("acento") << QByteArray("Jos\xC9\r\n") << QStringList({"JosÉ"});
  }
  void LeituraDeLinhas() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QStringList, linhas);
    QCOMPARE(Win1252::LerLinhas(conteudo), linhas);
  }

  void Formatos_data() {
    QTest::addColumn<TFormatoCampo>("formato");
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("cabe");
    const QVariant nada;
    // Texto upper-cases the value, cuts it to the width and pads it with blanks on the right.
    QTest::newRow("texto cortado e em maiúsculas") << F::Texto << 10 << QVariant(QStringLiteral("joão da silva")) << QStringLiteral("JOÃO DA SI") << true;
    QTest::newRow("texto completado") << F::Texto << 6 << QVariant(QStringLiteral("ana")) << QStringLiteral("ANA   ") << true;
    // ß stays one character when upper-cased, so the following fields keep their positions.
    QTest::newRow("ß fica, sem deslocar") << F::Texto << 8 << QVariant(QStringLiteral("straße x")) << QStringLiteral("STRAßE X") << true;
    // ÿ upper-cases to Ÿ, which Windows-1252 has at 0x9F.
    QTest::newRow("ÿ vira Ÿ (0x9F)") << F::Texto << 2 << QVariant(QStringLiteral("ÿa")) << QStringLiteral("ŸA") << true;
    // A character missing from Windows-1252 becomes its base letter when it has one (ő gives O)
    // and "?" otherwise (ł).
    QTest::newRow("fora do Windows-1252: letra base") << F::Texto << 4 << QVariant(QStringLiteral("őłx")) << QStringLiteral("O?X ") << true;
    // A character outside the BMP is a surrogate pair but becomes one "?", so "a😀b" is 3
    // characters, padded to 4.
    QTest::newRow("fora do BMP: um caractere") << F::Texto << 4 << QVariant(QStringLiteral("a\U0001F600b")) << QStringLiteral("A?B ") << true;
    QTest::newRow("sem maiúsculas") << F::SemMaiusculas << 8 << QVariant(QStringLiteral("Ab@c.De")) << QStringLiteral("Ab@c.De ") << true;
    QTest::newRow("como está, largura certa") << F::ComoEsta << 2 << QVariant(QStringLiteral("aB")) << QStringLiteral("aB") << true;
    QTest::newRow("como está, curto") << F::ComoEsta << 2 << QVariant(QStringLiteral("a")) << QStringLiteral("a") << false;
    // MaiusculasComoEsta upper-cases the value but, as in the ComoEsta row above, does not pad it.
    QTest::newRow("UF em maiúsculas") << F::MaiusculasComoEsta << 2 << QVariant(QStringLiteral("sp")) << QStringLiteral("SP") << true;
    QTest::newRow("número do texto") << F::Numero << 8 << QVariant(QStringLiteral("70300000")) << QStringLiteral("70300000") << true;
    QTest::newRow("número vazio") << F::Numero << 3 << QVariant(QString()) << QStringLiteral("000") << true;
    QTest::newRow("número sem valor") << F::Numero << 3 << nada << QStringLiteral("000") << true;
    QTest::newRow("número inteiro") << F::Numero << 4 << QVariant(7) << QStringLiteral("0007") << true;
    // Numbers are zero-padded on the left, but a value too wide or negative is written as is and
    // reported, never cut.
    QTest::newRow("número largo demais não é cortado") << F::Numero << 3 << QVariant(12345) << QStringLiteral("12345") << false;
    QTest::newRow("número negativo") << F::Numero << 3 << QVariant(-5) << QStringLiteral("-5") << false;
    QTest::newRow("dígito") << F::Digito << 1 << QVariant(2) << QStringLiteral("2") << true;
    QTest::newRow("dígito largo demais") << F::Digito << 1 << QVariant(10) << QStringLiteral("10") << false;
    QTest::newRow("valor") << F::Valor << 15 << QVariant(350.0) << QStringLiteral("000000000035000") << true;
    // Amounts are written in cents, rounding half up. The double 2.675 sits slightly below 2.675,
    // yet it must still give 268.
    QTest::newRow("valor meio centavo para cima") << F::Valor << 5 << QVariant(2.675) << QStringLiteral("00268") << true;
    // 12.999999999999998 must round to 1300 cents.
    QTest::newRow("valor 15 dígitos") << F::Valor << 5 << QVariant(12.999999999999998) << QStringLiteral("01300") << true;
    // A TCentavos value is already in cents and is not multiplied by 100.
    QTest::newRow("valor já em centavos") << F::Valor << 6 << QVariant::fromValue(TCentavos{1234}) << QStringLiteral("001234") << true;
    QTest::newRow("valor largo demais não é cortado") << F::Valor << 5 << QVariant(1000.0) << QStringLiteral("100000") << false;
    QTest::newRow("valor negativo") << F::Valor << 5 << QVariant(-0.01) << QStringLiteral("-1") << false;
    QTest::newRow("data") << F::Data << 8 << QVariant(Dt(2005, 1, 31)) << QStringLiteral("31012005") << true;
    // A null date, or no value at all, gives zeros in an optional date.
    QTest::newRow("data opcional ausente") << F::DataOpcional << 8 << QVariant(DataNula) << QStringLiteral("00000000") << true;
    QTest::newRow("data opcional sem valor") << F::DataOpcional << 8 << nada << QStringLiteral("00000000") << true;
    QTest::newRow("zeros") << F::Zeros << 3 << nada << QStringLiteral("000") << true;
    QTest::newRow("noves") << F::Noves << 2 << nada << QStringLiteral("99") << true;
    QTest::newRow("brancos") << F::Brancos << 2 << nada << QStringLiteral("  ") << true;
    // Sequencia writes the sequence number passed to FormatarCampo, 42 here.
    QTest::newRow("sequência") << F::Sequencia << 6 << nada << QStringLiteral("000042") << true;
  }
  void Formatos() {
    QFETCH(TFormatoCampo, formato);
    QFETCH(int, tamanho);
    QFETCH(QVariant, valor);
    QFETCH(QString, esperado);
    QFETCH(bool, cabe);
    TCampoLayout c;
    c.Nome = QStringLiteral("X");
    c.Inicio = 1;
    c.Tamanho = tamanho;
    c.Formato = formato;
    QString problema;
    // 42 is the sequence number, which only the Sequencia row uses. A non-empty problema means the
    // value did not fit.
    QCOMPARE(L::FormatarCampo(c, valor, 42, &problema), esperado);
    QCOMPARE(problema.isEmpty(), cabe);
  }

  void Versao_data() {
    QTest::addColumn<QString>("versao");
    QTest::addColumn<QString>("esperado");
    // The digits of each part are joined and zero-padded to 5, e.g. 1.2.3 gives 00123.
    QTest::newRow("1.2.3") << QStringLiteral("1.2.3") << QStringLiteral("00123");
    QTest::newRow("10.2.30") << QStringLiteral("10.2.30") << QStringLiteral("10230");
    QTest::newRow("com branco final") << QStringLiteral("3.3.9 ") << QStringLiteral("00339");
    // Beyond five digits only the first five are kept.
    QTest::newRow("longa: os 5 primeiros") << QStringLiteral("1.2.3.4.5.6") << QStringLiteral("12345");
  }
  void Versao() {
    QFETCH(QString, versao);
    QFETCH(QString, esperado);
    QCOMPARE(L::VersaoArquivo(versao), esperado);
  }

  // Euro sign and typographic quote count with their Windows-1252 codes (0x80, 0x93).
  void SomaDoIdentificador() {
    // The sum uses each character's Windows-1252 code: 0x80 + 0x93 = 275.
    QCOMPARE(TUtilitarios::SomaCaracteres(QStringLiteral("€\u201C")), quint16(0x80 + 0x93));
    // 340 characters of U+00FF (255 each), then text beyond position 340, which must not count.
    const QString cabecalho = QString(340, QChar(0xFF)) + QStringLiteral("resto");
    const QString id = L::IdentificadorArquivo(cabecalho, Datas::Codificar(2026, 12, 13, 9, 8, 7, 654));
    QCOMPARE(id.size(), 30);
    QCOMPARE(id.left(17), QStringLiteral("20261213090807654"));
    // The identifier is the time to the millisecond (17 digits) followed by the sum mod 65536,
    // zero-padded to 13 digits: 340 × 255 = 86700, and 86700 − 65536 = 21164.
    QCOMPARE(id.mid(17), QString::number((340 * 255) % 65536).rightJustified(13, QLatin1Char('0')));
  }

  // One company with one link: 00, 10, 40, 42, 80, 90, each 500 characters with its sequence
  // number; counts and sums of records 80 and 90 from the amounts as written.
  void UmaEmpresaUmVinculo() {
    TMontadorRescisorio* m = nullptr;
    const QStringList linhas = Arquivo({1}, &m);
    QStringList tipos;
    for (int i = 0; i < linhas.size(); ++i) {
      // Each line is read back with its 1-based line number and must give no findings.
      const L::TLinhaLida l = L::LerLinha(linhas[i], i + 1);
      QVERIFY2(l.Achados.isEmpty(), qPrintable(l.Achados.join(QStringLiteral("; "))));
      tipos << l.Tipo;
    }
    QCOMPARE(tipos, QStringList({"00", "10", "40", "42", "80", "90"}));
    QCOMPARE(Campo(linhas.last(), QStringLiteral("Sequencia")), QStringLiteral("000006"));
    // The file on disk: 500 bytes and CR LF per line.
    const QByteArray bytes = Win1252::JuntarLinhas(linhas);
    // 6 lines × (500 characters + CR LF) = 3012 bytes.
    QCOMPARE(bytes.size(), 6 * 502);
    for (int i = 0; i < 6; ++i) QCOMPARE(bytes.mid(i * 502 + 500, 2), QByteArray("\r\n"));

    const QString r80 = linhas[4];
    QCOMPARE(Campo(r80, QStringLiteral("Inscricao")), QStringLiteral("11222333000181"));
    QCOMPARE(Campo(r80, QStringLiteral("Quantidade40")), QStringLiteral("000001"));
    QCOMPARE(Campo(r80, QStringLiteral("Quantidade42")), QStringLiteral("000001"));
    for (const char* t : {"Quantidade44", "Quantidade45", "Quantidade46", "Quantidade50", "Quantidade51"})
      QCOMPARE(Campo(r80, QLatin1String(t)), QStringLiteral("000000"));
    // Deposits 120.01 + 56.00 + 120.01 + 2675.47; fines on deposits include 2.675 written 268.
    QCOMPARE(Campo(r80, QStringLiteral("TotalDepositos")), QStringLiteral("000000000297149"));
    QCOMPARE(Campo(r80, QStringLiteral("TotalContribuicoes")), QStringLiteral("000000000000010"));
    QCOMPARE(Campo(r80, QStringLiteral("TotalMultas")), QStringLiteral("000000000000301"));
    // Remunerations 1500.10 + 700.05 + 1500.10 = 3700.25.
    QCOMPARE(Campo(r80, QStringLiteral("TotalRemuneracoes")), QStringLiteral("000000000370025"));
    // The 3000.20 base passed to AdicionarTrabalhador.
    QCOMPARE(Campo(r80, QStringLiteral("TotalSaldos")), QStringLiteral("000000000300020"));
    // Record 80 equals what a reader adds up from the record 42 (cents as written).
    qint64 soma = 0;
    // Adds the 20 values of record 42, each read back as written, in cents.
    for (int p = 0; p < 4; ++p)
      for (int a = 0; a < 5; ++a) soma += Campo(linhas[3], L::CampoValor42(p, a)).toLongLong();
    // m points at Arquivo's static builder, which is still alive here.
    QCOMPARE(soma, m->TotaisArquivo.TotalGuia());
    const QString r90 = linhas[5];
    QCOMPARE(Campo(r90, QStringLiteral("TotalRemuneracoes")), QStringLiteral("00000000000370025"));
    QCOMPARE(Campo(r90, QStringLiteral("TotalDepositos")), QStringLiteral("0000000000297149"));
    QCOMPARE(Campo(r90, QStringLiteral("Quantidade40")), QStringLiteral("000001"));
    QCOMPARE(m->Empresas, 1);

    // The identifier recomputes from positions 1-340 of the header as written.
    const QString id = Campo(linhas[0], QStringLiteral("IdentificadorArquivo"));
    // The identifier stored in the builder must match the one in the header line.
    QCOMPARE(id, m->IdentificadorArquivo);
    // Recomputed with the identifier's own time (06:00), not the generation time (12:00).
    QCOMPARE(id, L::IdentificadorArquivo(linhas[0], Dt(2026, 12, 13) + 0.25));
    // The sum part is taken mod 65536, so it never exceeds 65535.
    QVERIFY(id.mid(17).toInt() <= 65535);
    QCOMPARE(Campo(linhas[0], QStringLiteral("Versao")), QStringLiteral("00339"));
    QCOMPARE(Campo(linhas[0], QStringLiteral("DataPagamento")), QStringLiteral("15122026"));
    // The generation time is 12:00, from the +0.5 day passed to the header.
    QCOMPARE(Campo(linhas[0], QStringLiteral("DataHoraGeracao")), QStringLiteral("13122026120000"));
    QCOMPARE(Campo(linhas[0], QStringLiteral("UF")), QStringLiteral("DF"));
    QCOMPARE(linhas[0].mid(53, 7), QStringLiteral("102FGTS"));
  }

  void DuasEmpresas() {
    TMontadorRescisorio* m = nullptr;
    const QStringList linhas = Arquivo({2, 1}, &m);
    QStringList tipos;
    for (const QString& l : linhas) tipos << l.left(2);
    // Each company's links come right after its record 10 and before its own record 80. There is a
    // single record 90 at the end.
    QCOMPARE(tipos, QStringList({"00", "10", "40", "42", "40", "42", "80", "10", "40", "42", "80", "90"}));
    QCOMPARE(Campo(linhas[6], QStringLiteral("Quantidade40")), QStringLiteral("000002"));
    QCOMPARE(Campo(linhas[10], QStringLiteral("Quantidade40")), QStringLiteral("000001"));
    // The second company's number is 1000 above the first's.
    QCOMPARE(Campo(linhas[10], QStringLiteral("Inscricao")), QStringLiteral("11222333001181"));
    QCOMPARE(Campo(linhas[11], QStringLiteral("Quantidade42")), QStringLiteral("000003"));
    // Record 90 counts and sums over both companies: 3 links of identical amounts.
    QCOMPARE(Campo(linhas[11], QStringLiteral("TotalDepositos")).toLongLong(), 3 * Q_INT64_C(297149));
    QCOMPARE(m->Empresas, 2);
  }

  // 21 rows: a full record and an empty one; 22 rows: a full one and one with one entry.
  void SerieDeComplementos_data() {
    // Each record 44 holds at most 21 entries. When the entries fill the records exactly, an extra
    // empty record follows, and no entries at all give no record.
    QTest::addColumn<int>("linhas");
    QTest::addColumn<int>("registros");
    QTest::addColumn<int>("entradasNoUltimo");
    QTest::newRow("nenhuma") << 0 << 0 << 0;
    QTest::newRow("uma") << 1 << 1 << 1;
    QTest::newRow("21") << 21 << 2 << 0;
    QTest::newRow("22") << 22 << 2 << 1;
    QTest::newRow("42") << 42 << 3 << 0;
  }
  void SerieDeComplementos() {
    QFETCH(int, linhas);
    QFETCH(int, registros);
    QFETCH(int, entradasNoUltimo);
    QStringList saida;
    TMontadorRescisorio m(saida);
    TLink l(Q_INT64_C(11222333000181));
    // Kind 1 writes records 44; the return value is the number of records written.
    QCOMPARE(m.AdicionarComplementos(1, l.v, Complementos(linhas)), registros);
    QCOMPARE(saida.size(), registros);
    QCOMPARE(m.TotaisEmpresa.Registros44, registros);
    QCOMPARE(m.TotaisEmpresa.Registros45, 0);
    if (registros == 0) return;
    for (int i = 0; i < saida.size(); ++i) {
      QCOMPARE(saida[i].size(), 500);
      QCOMPARE(saida[i].left(2), QStringLiteral("44"));
      QCOMPARE(Campo(saida[i], QStringLiteral("PIS")), QStringLiteral("10000000008"));
    }
    const QString ultimo = saida.last();
    // usados is the 53-character key plus the filled entries.
    const int usados = 53 + entradasNoUltimo * L::TamanhoEntradaComplemento;
    // Everything after the filled entries up to 494 must be zeros, so an empty record is the key
    // followed by 441 zeros.
    QCOMPARE(ultimo.mid(usados, 494 - usados), QString(494 - usados, QLatin1Char('0')));
    if (entradasNoUltimo == 1) {
      const TEntradaComplemento e = Complementos(linhas).back();
      QCOMPARE(Campo(ultimo, L::CampoAnoComplemento(1)), QString::number(e.Ano));
      QCOMPARE(Campo(ultimo, L::CampoMesComplemento(1)), QString::number(e.Mes).rightJustified(2, QLatin1Char('0')));
      // In the 22-row case the last entry is i = 21: 2021, month 10, 31.0, written as 3100 cents.
      QCOMPARE(Campo(ultimo, L::CampoValorComplemento(1)).toLongLong(), L::Centavos(e.Deposito));
    }
    // Kinds 2 and 3 write records 45 and 46.
    QCOMPARE(m.AdicionarComplementos(3, l.v, Complementos(1)), 1);
    // Only the kind-3 complement count changes.
    QCOMPARE(saida.last().left(2), QStringLiteral("46"));
    QCOMPARE(m.TotaisEmpresa.Registros46, 1);
  }

  void Pensao_data() {
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("percentual");
    QTest::addColumn<QString>("quantia");
    // P writes the percentage with two decimals (12.5 gives 01250) and a zero amount. V writes the
    // amount in cents and a zero percentage.
    QTest::newRow("P 12.5") << QStringLiteral("P") << 12.5 << QStringLiteral("01250") << QStringLiteral("000000000000000");
    QTest::newRow("V 350.00") << QStringLiteral("V") << 350.0 << QStringLiteral("00000") << QStringLiteral("000000000035000");
    // Lower-case v is accepted and written as V.
    QTest::newRow("v minúsculo") << QStringLiteral("v") << 1.0 << QStringLiteral("00000") << QStringLiteral("000000000000100");
    // N writes both as zeros, whatever ValorPensao holds.
    QTest::newRow("N") << QStringLiteral("N") << 99.0 << QStringLiteral("00000") << QStringLiteral("000000000000000");
  }
  void Pensao() {
    QFETCH(QString, tipo);
    QFETCH(double, valor);
    QFETCH(QString, percentual);
    QFETCH(QString, quantia);
    QStringList saida;
    TMontadorRescisorio m(saida);
    TLink l(Q_INT64_C(11222333000181));
    l.r.TipoPensao = tipo;
    l.r.ValorPensao = valor;
    // No header or company is needed; the record 40 is simply the first line written.
    QVERIFY(m.AdicionarTrabalhador(l.v, l.t, l.r, false, 0));
    QCOMPARE(Campo(saida[0], QStringLiteral("TipoPensao")), tipo.toUpper());
    QCOMPARE(Campo(saida[0], QStringLiteral("PercentualPensao")), percentual);
    QCOMPARE(Campo(saida[0], QStringLiteral("ValorPensao")), quantia);
  }

  // Records that cannot be 500 characters are refused, reported, and not counted.
  void RegistroQueNaoCabe_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("motivo");
    // Each case leaves the named field with a value it cannot write into its width. The report
    // must name that field, or "pensão".
    QTest::newRow("pensão de tipo desconhecido") << QStringLiteral("pensao") << QStringLiteral("pensão");
    QTest::newRow("pensão vazia") << QStringLiteral("pensaoVazia") << QStringLiteral("pensão");
    QTest::newRow("remuneração larga demais") << QStringLiteral("largo") << QStringLiteral("RemuneracaoAnterior");
    QTest::newRow("base da multa negativa") << QStringLiteral("negativo") << QStringLiteral("SaldoRescisorio");
    QTest::newRow("consignado vazio") << QStringLiteral("consignado") << QStringLiteral("Consignado");
  }
  void RegistroQueNaoCabe() {
    QFETCH(QString, caso);
    QFETCH(QString, motivo);
    QStringList saida;
    TMontadorRescisorio m(saida);
    TLink l(Q_INT64_C(11222333000181));
    double base = 10;
    if (caso == QLatin1String("pensao")) l.r.TipoPensao = QStringLiteral("X");
    if (caso == QLatin1String("pensaoVazia")) l.r.TipoPensao.clear();
    // 1e13 is 1e15 cents, too many digits for the field.
    if (caso == QLatin1String("largo")) l.r.RemuneracaoAnterior = 1e13;
    // The base is written as SaldoRescisorio, so a negative value cannot fit.
    if (caso == QLatin1String("negativo")) base = -0.01;
    if (caso == QLatin1String("consignado")) l.v.Consignado.clear();
    QVERIFY(!m.AdicionarTrabalhador(l.v, l.t, l.r, false, base));
    // A refused record is not written and leaves the company totals as they were.
    QCOMPARE(m.Falha.Codigo, QStringLiteral("0377"));
    QCOMPARE(m.Falha.Registro, QStringLiteral("40"));
    QVERIFY2(m.Falha.Detalhe.contains(motivo), qPrintable(m.Falha.Detalhe));
    QVERIFY(saida.isEmpty());
    QCOMPARE(m.TotaisEmpresa.Registros40, 0);
    QCOMPARE(m.TotaisEmpresa.Remuneracoes, 0);
  }

  // Names are cut, padded and upper-cased; the link's contact e-mail keeps its case; the text
  // survives the trip to disk and back in Windows-1252.
  void NomesEMaiusculas() {
    QStringList saida;
    TMontadorRescisorio m(saida);
    TResponsavel resp;
    PreencherResponsavel(resp);
    // Version "1.0", with payment, generation and identifier dates all on the same day at
    // midnight.
    QVERIFY(m.AdicionarCabecalho(resp, QStringLiteral("1.0"), Dt(2026, 12, 15), Dt(2026, 12, 13), Dt(2026, 12, 13)));
    TEmpresa empresa;
    PreencherEmpresa(empresa, Q_INT64_C(11222333000181));
    QVERIFY(m.AdicionarEmpresa(empresa));
    TLink l(Q_INT64_C(11222333000181));
    // 71 characters, one over the 70 allowed. The true argument writes AlteracaoNome "S".
    l.t.Nome = QString(71, QLatin1Char('a'));
    QVERIFY(m.AdicionarTrabalhador(l.v, l.t, l.r, true, 0));
    l.t.Nome = QStringLiteral("Ângela Müller ß");
    QVERIFY(m.AdicionarTrabalhador(l.v, l.t, l.r, false, 0));

    // The responsible's name is cut to 30 characters and upper-cased, keeping its accents.
    QCOMPARE(Campo(saida[0], QStringLiteral("RazaoSocialResponsavel")), QStringLiteral("ESCRITÓRIO CONTÁBIL EXEMPLO DE"));
    // The header e-mail is upper-cased and padded to 60 characters.
    QCOMPARE(Campo(saida[0], QStringLiteral("Email")), QStringLiteral("CONTATO@EXEMPLO.COM.BR").leftJustified(60));
    QCOMPARE(Campo(saida[1], QStringLiteral("RazaoSocial")), QStringLiteral("PADARIA PÃO QUENTE").leftJustified(40));
    QCOMPARE(Campo(saida[2], QStringLiteral("NomeTrabalhador")), QString(70, QLatin1Char('A')));
    QCOMPARE(Campo(saida[2], QStringLiteral("AlteracaoNome")), QStringLiteral("S"));
    QCOMPARE(Campo(saida[3], QStringLiteral("NomeTrabalhador")), QStringLiteral("ÂNGELA MÜLLER ß").leftJustified(70));
    QCOMPARE(Campo(saida[3], QStringLiteral("AlteracaoNome")), QStringLiteral("N"));
    // The link's contact e-mail keeps its case, unlike the header's.
    QCOMPARE(saida[3].mid(387, 60), QStringLiteral("Fulano.De.Tal@Exemplo.com").leftJustified(60));
    // CBO is written as given, while ReposicaoVagas "n" becomes "N".
    QCOMPARE(Campo(saida[3], QStringLiteral("CBO")), QStringLiteral("a1234b"));
    QCOMPARE(Campo(saida[3], QStringLiteral("ReposicaoVagas")), QStringLiteral("N"));
    QCOMPARE(Campo(saida[3], QStringLiteral("AppEnVelsa")), QStringLiteral("N"));
    QCOMPARE(Campo(saida[3], QStringLiteral("Conta")), QString(13, QLatin1Char('0')));
    QCOMPARE(Campo(saida[3], QStringLiteral("DataNascimento")), QStringLiteral("03051980"));
    QCOMPARE(Campo(saida[3], QStringLiteral("DataDissidio")), QStringLiteral("00000000"));

    const QByteArray bytes = Win1252::JuntarLinhas(saida);
    QCOMPARE(bytes.size(), saida.size() * 502);
    // In Windows-1252, Â, Ü and ß are single bytes 0xC2, 0xDC and 0xDF.
    QVERIFY(bytes.contains("\xC2NGELA M\xDCLLER \xDF"));
    // Reading the bytes back gives exactly the lines that were written.
    QCOMPARE(Win1252::LerLinhas(bytes), saida);
  }

  void CodigoDeBarrasDaEmpresa() {
    QStringList saida;
    TMontadorRescisorio m(saida);
    TEmpresa empresa;
    PreencherEmpresa(empresa, Q_INT64_C(11222333000181));
    QVERIFY(m.AdicionarEmpresa(empresa));
    // Until a bar code is applied, record 10 carries 44 nines and "0000" as its line digits.
    QCOMPARE(Campo(saida[0], QStringLiteral("CodigoBarras")), QString(44, QLatin1Char('9')));
    QCOMPARE(Campo(saida[0], QStringLiteral("DigitosLinha")), QStringLiteral("0000"));
    const QString codigo = QStringLiteral("85810000001234502392026121534712345671122233");
    // Patches the record 10 already written: the line stays 500 characters, and the line digits
    // are recomputed from the code.
    QVERIFY(m.AplicarCodigoBarras(codigo));
    QCOMPARE(saida[0].size(), 500);
    QCOMPARE(Campo(saida[0], QStringLiteral("CodigoBarras")), codigo);
    QCOMPARE(Campo(saida[0], QStringLiteral("DigitosLinha")), TUtilitarios::DigitosLinha(codigo));
    // Banco stays "000" after the patch.
    QCOMPARE(Campo(saida[0], QStringLiteral("Banco")), QStringLiteral("000"));
    // A code of the wrong length is refused and leaves the earlier code in place.
    QVERIFY(!m.AplicarCodigoBarras(QStringLiteral("123")));
    QCOMPARE(Campo(saida[0], QStringLiteral("CodigoBarras")), codigo);
  }
  // vorn-cli campos on a built file: clean, then a UTF-8 copy, a wrong record type and a
  // line out of sequence are flagged.
  void CamposNaCli() {
    QTemporaryDir dir;
    // The one-company, one-link file, written in Windows-1252 with CR LF.
    const QStringList linhas = Arquivo({1});
    const QString caminho = dir.filePath(QStringLiteral("GuiaVORN.QE"));
    {
      QFile f(caminho);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(Win1252::JuntarLinhas(linhas));
    }
    // campos lists each line's fields with their positions. The line count and the number with
    // problems go to stderr.
    TSaidaCli r = RodarCli({QStringLiteral("campos"), caminho});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    QVERIFY(r.saida.contains(QStringLiteral("linha 3  registro 40  trabalhador")));
    QVERIFY2(r.saida.contains(QStringLiteral("  NomeTrabalhador            54-123   [JOSÉ DA CONCEIÇÃO")), qPrintable(r.saida));
    // 6 lines, 0 with problems.
    QVERIFY(r.erros.contains(QStringLiteral("6 linhas, 0 com problemas")));

    // --linha 4 selects only the record 42.
    r = RodarCli({QStringLiteral("campos"), caminho, QStringLiteral("--linha"), QStringLiteral("4"), QStringLiteral("--json")});
    QCOMPARE(r.codigo, 0);
    const QJsonArray a = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QCOMPARE(a.size(), 1);
    const QJsonObject o = a.at(0).toObject();
    QCOMPARE(o.value(QStringLiteral("registro")).toString(), QStringLiteral("42"));
    // The ninth field is the first value, (0, 0), at position 54.
    const QJsonObject primeiro = o.value(QStringLiteral("campos")).toArray().at(8).toObject();
    QCOMPARE(primeiro.value(QStringLiteral("campo")).toString(), L::CampoValor42(0, 0));
    QCOMPARE(primeiro.value(QStringLiteral("inicio")).toInt(), 54);
    // 12001 cents, the first amount of CalculoAnterior.
    QCOMPARE(primeiro.value(QStringLiteral("texto")).toString(), QStringLiteral("0000000012001"));

    // The same text saved as UTF-8: the accented lines grow and fail.
    QByteArray utf8;
    // In UTF-8, each accented character takes two bytes. The record 40 has é, ç and ã, giving 503
    // bytes.
    for (const QString& l : linhas) utf8 += l.toUtf8() + "\r\n";
    const QString copia = dir.filePath(QStringLiteral("utf8.QE"));
    {
      QFile f(copia);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(utf8);
    }
    r = RodarCli({QStringLiteral("campos"), copia});
    QCOMPARE(r.codigo, 1);
    // The UTF-8 copy makes the command exit with 1 and print a size problem for the 503-byte line.
    QVERIFY2(r.saida.contains(QStringLiteral("** tamanho 503, esperado 500")), qPrintable(r.saida));

    QStringList ruins = linhas;
    ruins[1].replace(0, 2, QStringLiteral("77"));
    ruins.swapItemsAt(2, 3);
    {
      QFile f(copia);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(Win1252::JuntarLinhas(ruins));
    }
    // --json also works when placed before the command name.
    r = RodarCli({QStringLiteral("--json"), QStringLiteral("campos"), copia});
    QCOMPARE(r.codigo, 1);
    const QJsonArray b = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QCOMPARE(b.size(), 6);
    // The line after the unknown type is flagged for its type, the swapped 42 for its order. The
    // header stays clean.
    QVERIFY(b.at(1).toObject().value(QStringLiteral("problemas")).toArray().at(0).toString().contains(QStringLiteral("desconhecido")));
    QVERIFY(b.at(2).toObject().value(QStringLiteral("problemas")).toArray().at(0).toString().contains(QStringLiteral("fora de ordem")));
    QVERIFY(b.at(0).toObject().value(QStringLiteral("problemas")).toArray().isEmpty());
    // Three lines are flagged in all: the unknown type and both swapped records.
    QVERIFY(r.erros.contains(QStringLiteral("6 linhas, 3 com problemas")));
  }
};

QTEST_GUILESS_MAIN(TesteLayoutRescisorio)
#include "test_layout_rescisorio.moc"
