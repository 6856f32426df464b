/*
 * Turns guide data into printed rescission-payment guides. TGuiaImpressa holds one guide's fields
 * and formats them for print. It also derives the 44-digit bar code and the identifier from the
 * 48-digit typed line. TRelGuiaPadrao's Montar draws each guide in Guias on its own 210×320 mm
 * page as two copies, company on top and bank below, with a dashed cut line between them. Only the
 * bank copy carries Interleaved 2 of 5 bars, built as rectangles from zint's vector output.
 * TRelGuiaTotalizadora fills Guias from a company-selection query before calling Preparar and then
 * Visualizar.
 */
#include "uRelGuia.h"
#include "unEndereco.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <zint.h>
#include <memory>

namespace {

using U = TUtilitarios;

// Used both as the report's Titulo and as the centred heading of every copy.
const QString TituloGuia = QStringLiteral("VORN - Guia de Recolhimento Rescisório do FGTS");

// Heights of a copy's parts, tenths of a millimetre.
constexpr double AlturaCampo = 110;
// Fields start this far below a copy's top, which clears the logo box drawn from topo+10 to
// topo+130.
constexpr double AlturaCabecalho = 150;

// The report font without ligatures, so that "fi" stays two letters in the PDF's text.
QFont FonteGuia(double pontos, bool negrito = false) {
  QFont f = TRelatorio::Fonte(pontos, negrito);
  f.setStyleStrategy(QFont::PreferNoShaping);
  return f;
}

// Owns one zint symbol so that every early return in BarrasI25 frees it; Create may give null,
// which the caller checks.
struct TSimbolo {
  zint_symbol* s = ZBarcode_Create();
  ~TSimbolo() {
    if (s) ZBarcode_Delete(s);
  }
};

} // namespace

// ====================================================================== TGuiaImpressa

QString TGuiaImpressa::TextoInscricao() const {
  const QString d = U::SomenteDigitos(Inscricao);
  // Any type other than 1 is treated as a CEI, e.g. "00012345678901" parses to 12345678901 and is
  // padded back to "012345678901"; zero or unparsable text gives an empty field.
  if (TipoInscricao == 1) return U::FormatarCNPJ(d);
  // A CEI has 12 digits; the store keeps inscriptions with 14.
  const qint64 n = U::TextoParaInteiro64(d);
  return n > 0 ? QString::number(n).rightJustified(12, QLatin1Char('0')) : QString();
}

QString TGuiaImpressa::TextoCEP() const {
  const QString d = U::SomenteDigitos(CEP);
  if (d.isEmpty()) return QString();
  // Short codes get leading zeros, e.g. "1310100" becomes "01310100" and then "01.310-100".
  const QString s = d.rightJustified(8, QLatin1Char('0'));
  return s.left(2) + QLatin1Char('.') + s.mid(2, 3) + QLatin1Char('-') + s.mid(5, 3);
}

QString TGuiaImpressa::TextoContato() const {
  // Empty only when both parts are blank; DDD "11" with no phone still prints "11-".
  if (DDD.trimmed().isEmpty() && Telefone.trimmed().isEmpty()) return QString();
  return DDD.trimmed() + QLatin1Char('-') + Telefone.trimmed();
}

QString TGuiaImpressa::TextoTotal() const { return U::FormatarValor(Total); }

QString TGuiaImpressa::TextoValidade() const {
  // A zero or negative date leaves the validity field blank.
  return DataRecolhimento > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), DataRecolhimento) : QString();
}

QString TGuiaImpressa::TextoLinha() const {
  const QString d = U::SomenteDigitos(LinhaDigitavel);
  // Exactly 48 digits print as four space-separated blocks of 12; anything else prints as typed,
  // trimmed.
  if (d.size() != 48) return LinhaDigitavel.trimmed();
  return d.left(12) + QLatin1Char(' ') + d.mid(12, 12) + QLatin1Char(' ') + d.mid(24, 12) + QLatin1Char(' ') + d.mid(36, 12);
}

QString TGuiaImpressa::CodigoBarras() const {
  // Unlike TextoLinha, this needs the raw text to be 48 characters of digits only, so punctuated
  // lines get no bar code.
  if (LinhaDigitavel.size() != 48 || !U::SomenteNumeros(LinhaDigitavel) || !U::ValidarLinhaDigitavel(LinhaDigitavel))
    return QString();
  const QString codigo = U::CodigoBarrasDaLinha(LinhaDigitavel);
  return codigo.size() == 44 && U::SomenteNumeros(codigo) ? codigo : QString();
}

QString TGuiaImpressa::Identificador() const {
  const QString codigo = CodigoBarras();
  // The identifier is characters 27 to 43 of the 44-digit code, and empty when there is no valid
  // code.
  return codigo.isEmpty() ? QString() : codigo.mid(27, 17).trimmed();
}

// ====================================================================== TRelGuiaPadrao

TRelGuiaPadrao::TRelGuiaPadrao() : TRelatorio(QPageSize(QSizeF(210, 320), QPageSize::Millimeter, QStringLiteral("Guia")), QPageLayout::Portrait) {
  Titulo = TituloGuia;
}

QImage TRelGuiaPadrao::LogoGuia() {
  // An image in the program folder overrides the report's own logo whenever it loads.
  const QImage substituto(CaminhoPrograma(QStringLiteral("_img/FGTS.bmp")));
  return substituto.isNull() ? Logo() : substituto;
}

std::vector<QRectF> TRelGuiaPadrao::BarrasI25(const QString& digitos, const QPointF& origem) {
  std::vector<QRectF> barras;
  // Empty or non-digit input draws no bars.
  if (digitos.isEmpty() || !U::SomenteNumeros(digitos)) return barras;
  TSimbolo simbolo;
  if (!simbolo.s) return barras;
  zint_symbol& s = *simbolo.s;
  s.symbology = BARCODE_C25INTER;
  s.show_hrt = 0;
  s.whitespace_width = 0;
  s.border_width = 0;
  s.height = 50;
  const QByteArray dados = digitos.toLatin1();
  if (ZBarcode_Encode(&s, reinterpret_cast<const unsigned char*>(dados.constData()), static_cast<int>(dados.size())) >= ZINT_ERROR)
    return barras;
  // Vector output gives each bar's position in zint units, and s.width is the symbol's width in
  // modules.
  if (ZBarcode_Buffer_Vector(&s, 0) >= ZINT_ERROR || !s.vector || s.width <= 0) return barras;
  // zint's vector units per module, and ours: one hundredth of an inch in tenths of a millimetre.
  const double modulo = static_cast<double>(s.vector->width) / s.width;
  const double nosso = MmPorCentesimo * UnidadesPorMm;
  // The symbol is centred in the area's width and fills its height.
  const double sobra = (LarguraAreaBarras - s.width) / 2.0;
  // zint's own height is ignored; every bar is AlturaAreaBarras modules tall from the origin's y.
  const double altura = AlturaAreaBarras * nosso;
  for (const zint_vector_rect* r = s.vector->rectangles; r; r = r->next) {
    const double x = origem.x() + (sobra + r->x / modulo) * nosso;
    barras.emplace_back(x, origem.y(), (r->width / modulo) * nosso, altura);
  }
  return barras;
}

void TRelGuiaPadrao::Montar() {
  // Cleared on each build so it lists only the guides of this build whose line gave no bar code.
  LinhasSemCodigo.clear();
  FVersao.clear();
  // The version is read only with an open Sessao; any exception leaves it empty, and the footer
  // then shows just its label.
  if (Sessao) {
    try {
      FVersao = Utilitarios.VersaoSistema(true);
    } catch (const std::exception&) {
    }
  }
  FLogo = LogoGuia();
  // The company copy starts at the top margin and the bank copy 30 units below this middle of the
  // printable height.
  const double meio = MargemOutras + (TamanhoPagina().height() - 2 * MargemOutras) / 2;
  for (const TGuiaImpressa& g : Guias) {
    NovaPagina();
    const QString codigo = g.CodigoBarras();
    // Such a guide is still printed; only its bank copy lacks bars.
    if (codigo.isEmpty()) LinhasSemCodigo << g.LinhaDigitavel;
    DesenharVia(g, MargemOutras, false, codigo);
    // The cut between the two copies.
    for (double x = MargemEsquerda; x < TamanhoPagina().width() - MargemOutras; x += 40)
      Linha(x, meio, std::min(x + 20, TamanhoPagina().width() - MargemOutras), meio, 2);
    // The dash loop above draws 20-unit dashes every 40 units, clipping the last one at the right
    // margin.
    DesenharVia(g, meio + 30, true, codigo);
  }
}

void TRelGuiaPadrao::DesenharVia(const TGuiaImpressa& g, double topo, bool viaBanco, const QString& codigoBarras) {
  const double x0 = MargemEsquerda;
  const double largura = TamanhoPagina().width() - MargemOutras - MargemEsquerda;
  const QFont rotulo = FonteGuia(6), valor = FonteGuia(9), negrito = FonteGuia(9, true);

  // Header row: logo at left, title between 320 and largura-400, and the copy's name right-aligned
  // in the last 380.
  Imagem(QRectF(x0, topo + 10, 300, 120), FLogo);
  Texto(QRectF(x0 + 320, topo + 10, largura - 320 - 400, 70), TituloGuia, FonteGuia(11, true), Qt::AlignCenter);
  Texto(QRectF(x0 + largura - 380, topo + 10, 380, 70), viaBanco ? QStringLiteral("Via Banco") : QStringLiteral("Via Empresa"),
        FonteGuia(10, true), Qt::AlignRight | Qt::AlignVCenter);

  // Each field is a framed box AlturaCampo tall with a 6-point caption on top; empty content
  // leaves only the caption.
  auto campo = [&](double x, double y, double w, const QString& titulo, const QString& conteudo, const QFont& fonte) {
    Retangulo(QRectF(x, y, w, AlturaCampo), false, 2);
    Texto(QRectF(x + 12, y + 6, w - 24, 34), titulo, rotulo);
    if (!conteudo.isEmpty()) Texto(QRectF(x + 12, y + 45, w - 24, 55), conteudo, fonte);
  };
  double y = topo + AlturaCabecalho;
  // Widths are in tenths of a millimetre, and each row's last field takes whatever width remains.
  campo(x0, y, 1300, QStringLiteral("01 - Razão social/Nome"), g.RazaoSocial, valor);
  campo(x0 + 1300, y, largura - 1300, QStringLiteral("02 - CNPJ/CEI"), g.TextoInscricao(), valor);
  y += AlturaCampo;
  campo(x0, y, 1300, QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"), g.Logradouro, valor);
  campo(x0 + 1300, y, largura - 1300, QStringLiteral("04 - Contato/DDD/telefone"), g.TextoContato(), valor);
  y += AlturaCampo;
  campo(x0, y, 350, QStringLiteral("05 - CEP"), g.TextoCEP(), valor);
  campo(x0 + 350, y, 600, QStringLiteral("06 - Bairro/distrito"), g.Bairro, valor);
  campo(x0 + 950, y, 700, QStringLiteral("07 - Município"), g.Cidade, valor);
  campo(x0 + 1650, y, largura - 1650, QStringLiteral("08 - UF"), g.UF, valor);
  y += AlturaCampo;
  campo(x0, y, 350, QStringLiteral("09 - FPAS"), g.FPAS, valor);
  campo(x0 + 350, y, 350, QStringLiteral("10 - Simples"), QString::number(g.Simples), valor);
  campo(x0 + 700, y, 650, QStringLiteral("11- Identificador"), g.Identificador(), valor);
  // The caption's numbering and wording differ between the two copies.
  campo(x0 + 1350, y, largura - 1350,
        viaBanco ? QStringLiteral("14 - Qtde Trabalhadores") : QStringLiteral("11-Qtd Trabalhador"),
        QString::number(std::max(0, g.QuantidadeTrabalhadores)), valor);
  y += AlturaCampo;
  campo(x0, y, 650, QStringLiteral("12- Total a Recolher"), g.TextoTotal(), negrito);
  campo(x0 + 650, y, 650, QStringLiteral("13- Data de Validade ="), g.TextoValidade(), negrito);
  // The rest of this row is a warning box instead of a field.
  Retangulo(QRectF(x0 + 1300, y, largura - 1300, AlturaCampo), false, 2);
  Texto(QRectF(x0 + 1312, y, largura - 1324, AlturaCampo), QStringLiteral("Atenção: não receber após Validade"),
        FonteGuia(8, true), Qt::AlignCenter);
  y += AlturaCampo + 40;

  Texto(QRectF(x0, y, 1300, 80), g.TextoLinha(), FonteGuia(12, true));
  y += 110;

  // Bar code (bank copy) on the left, the bank's stamp box on the right.
  const double xBarras = x0 + 2 * ModulosSilencio * MmPorCentesimo * UnidadesPorMm;
  if (viaBanco) Texto(QRectF(x0, y, 600, 35), QStringLiteral("Código de Barras"), rotulo);
  // Bars start two quiet zones right of the margin and 60 units below the caption.
  const QPointF origemBarras(xBarras, y + 60);
  if (viaBanco && !codigoBarras.isEmpty())
    for (const QRectF& barra : BarrasI25(codigoBarras, origemBarras)) Retangulo(barra, true, 0);
  const double xAutenticacao = x0 + 1300;
  Retangulo(QRectF(xAutenticacao, y, largura - 1300, 400), false, 2);
  Texto(QRectF(xAutenticacao + 12, y + 6, largura - 1324, 34), QStringLiteral("Autenticação mecânica"), rotulo);
  // Skips the 400-tall stamp box plus a 30-unit gap before the footer.
  y += 430;

  Texto(QRectF(x0, y, largura, 40), QStringLiteral("Versão do Aplicativo: ") + FVersao, FonteGuia(7));
}

// ====================================================================== TRelGuiaTotalizadora

TGuiaImpressa TRelGuiaTotalizadora::DadosGuia(TGuiaEmpresa& guia) {
  // Reads the current row of guia, so the caller must have positioned it first.
  TGuiaImpressa d;
  TEmpresa& e = guia.Empresa();
  d.LinhaDigitavel = guia.LinhaDigitavel;
  d.TipoInscricao = e.TipoInscricao;
  d.Inscricao = e.Inscricao;
  d.RazaoSocial = e.RazaoSocial;
  d.Logradouro = e.Endereco()->Logradouro;
  d.DDD = e.DDD;
  d.Telefone = e.Telefone;
  d.CEP = e.Endereco()->CEP;
  d.Bairro = e.Endereco()->Bairro;
  d.Cidade = e.Endereco()->Cidade;
  d.UF = e.Endereco()->UF;
  d.FPAS = e.FPAS;
  d.Simples = e.Simples;
  d.DataRecolhimento = guia.DataRecolhimento;
  d.Total = guia.Total;
  return d;
}

bool TRelGuiaTotalizadora::Carregar(const TListaDadoEmpresa& selecao, const TOrdemGuiaEmpresa& ordem) {
  Guias.clear();
  TGuiaEmpresa guia;
  if (guia.ConsultarGuias(selecao, ordem)) {
    for (guia.Primeiro(); !guia.Fim(); guia.Proximo()) {
      TGuiaImpressa d = DadosGuia(guia);
      // A guide whose line matches no selection entry prints a zero total; otherwise total and
      // worker count come from the first entry with that line.
      d.Total = 0;
      for (const TDadoEmpresa& s : selecao)
        if (s.LinhaDigitavel == d.LinhaDigitavel) {
          d.Total = s.Total;
          d.QuantidadeTrabalhadores = s.QuantidadeTrabalhadores;
          break;
        }
      Guias.push_back(std::move(d));
    }
  }
  // With no guides, Preparar is never called and the caller sees false.
  if (Guias.empty()) return false;
  Preparar();
  return true;
}

bool TRelGuiaTotalizadora::ImprimirGuias(const TListaDadoEmpresa& selecao, const TOrdemGuiaEmpresa& ordem) {
  // Nothing is previewed when Carregar finds no guides.
  if (!Carregar(selecao, ordem)) return false;
  Visualizar();
  return true;
}
