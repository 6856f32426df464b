/*
 * Builds the inconsistency reports from the rows of TInconsistencia. Each entry operation runs its
 * query, sets Titulo and Subtitulo and calls Mostrar. Mostrar decides from the first row whether
 * the record columns appear and which responsible party heads the pages, then prepares and shows
 * the report. CabecalhoPagina draws that header line and the column titles, and clears
 * FEmpresaNaPagina so that MontarDetalhe repeats the company band on the new page. Colunas and
 * CamposLinha both depend on ColunasRegistro and must list the same columns in the same order,
 * because MontarDetalhe pairs them by index.
 */
#include "uRelInconsistencia.h"
#include "unGlobais.h"
#include "unUtilitarios.h"

namespace {
const QString TituloCarga = QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE CARGA");
const QString TituloFechamento = QStringLiteral("RELATÓRIO DE INCONSISTÊNCIAS DE VALIDAÇÃO DE FECHAMENTO");
const QString Responsavel = QStringLiteral("RESPONSÁVEL: ");

QString DDMMYYYY(TDateTime d) { return Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d); }

// Replaces the first "&" of the text.
QString TrocarPrimeiro(QString texto, const QString& valor) {
  // indexOf gives -1 when there is no "&", and the text is then returned unchanged. Only the first
  // "&" is replaced, so two calls in a row fill the first and then the second placeholder.
  const qsizetype i = texto.indexOf(QLatin1Char('&'));
  if (i >= 0) texto.replace(i, 1, valor);
  return texto;
}
} // namespace

// FFechamento selects the closing variants: the long form of the window text in message 201, and
// no expansion of message 372.
TRelInconsistenciaBase::TRelInconsistenciaBase(bool fechamento) : FFechamento(fechamento) {}

TRelInconsistenciaBase::~TRelInconsistenciaBase() = default;

// ---------------------------------------------------------------- field forms

QString TRelInconsistenciaBase::NumeroResponsavel(const QString& tipo, const QString& numero) {
  // Type "1" gets the CNPJ form. Type "2" keeps only the first 12 digits, so "12.345.678/9012-34"
  // becomes "123456789012". Any other type prints the number as given.
  const QString t = tipo.trimmed();
  if (t == QLatin1String("1")) return TUtilitarios::FormatarCNPJ(numero);
  if (t == QLatin1String("2")) return TUtilitarios::SomenteDigitos(numero).left(12);
  return numero;
}

QString TRelInconsistenciaBase::NumeroEmpresa(const QString& tipo, const QString& numero) {
  // A blank number gives an empty text, and the band then reads "EMPRESA: " with no number. Type
  // "2" keeps the last 12 digits and pads them on the left with zeros, so "12345" becomes
  // "000000012345".
  if (numero.trimmed().isEmpty()) return QString();
  if (tipo.trimmed() == QLatin1String("2"))
    return TUtilitarios::SomenteDigitos(numero).right(12).rightJustified(12, QLatin1Char('0'));
  return TUtilitarios::FormatarCNPJ(numero);
}

QString TRelInconsistenciaBase::TextoConteudo(const QString& conteudo) {
  // Content that trims to exactly "30/12/1899" prints as "00000000". Only trailing spaces are
  // removed; leading blanks and other characters are kept.
  if (conteudo.trimmed() == QLatin1String("30/12/1899")) return QStringLiteral("00000000");
  // Trailing blanks of the 70-character column are not shown.
  qsizetype n = conteudo.size();
  while (n > 0 && conteudo[n - 1] == QLatin1Char(' ')) --n;
  return conteudo.left(n);
}

QString TRelInconsistenciaBase::TextoLinha(int linha) {
  // For example, 42 prints as "00042". A number with more than five digits is printed whole,
  // because rightJustified does not cut it.
  return QString::number(linha).rightJustified(5, QLatin1Char('0'));
}

QString TRelInconsistenciaBase::TextoPIS(const QString& pis) {
  const QString t = pis.trimmed();
  // A blank PIS or "0" leaves the column empty. Any other value is formatted from its trimmed
  // text.
  if (t.isEmpty() || t == QLatin1String("0")) return QString();
  return TUtilitarios::FormatarPIS(t);
}

QString TRelInconsistenciaBase::TextoAdmissao(const QString& anoPrimeiro) {
  // Only the digits are kept, read as yyyymmdd and printed as dd/mm/yyyy; any count of digits
  // other than 8 prints nothing.
  const QString d = TUtilitarios::SomenteDigitos(anoPrimeiro);
  // A finding about no link (a header, a company) has no admission date: nothing to show.
  if (d.size() != 8) return QString();
  return d.mid(6, 2) + QLatin1Char('/') + d.mid(4, 2) + QLatin1Char('/') + d.left(4);
}

QString TRelInconsistenciaBase::LinhaMensagem() const {
  const TInconsistencia& i = FInconsistencia;
  QString texto = i.DescricaoMensagem;
  if (i.NumeroMensagem == 201) {
    // The window takes the place of the "&" that stands for it, in its long form on the
    // closing report.
    texto = TrocarPrimeiro(texto, TUtilitarios::TextoVigenciaIndices(!FFechamento));
  } else if (i.NumeroMensagem == 372 && !FFechamento) {
    // On the load report, the first "&" gets characters 0–1 of the field content, a "/" and
    // characters 2–5, so "ABCDEF" gives "AB/CDEF". The second "&" gets DataEdital, or nothing when
    // it is not later than DataNula.
    texto = TrocarPrimeiro(texto, i.ConteudoCampo.left(2) + QLatin1Char('/') + i.ConteudoCampo.mid(2, 4));
    texto = TrocarPrimeiro(texto, DataEdital > DataNula ? DDMMYYYY(DataEdital) : QString());
  }
  // Any other message, and 372 on the closing report, keeps its text; the line then reads
  // "<number> - <text>".
  return QString::number(i.NumeroMensagem) + QStringLiteral(" - ") + texto;
}

// ---------------------------------------------------------------- entry operations

bool TRelInconsistenciaBase::Mostrar() {
  // With no dataset or no rows, the user sees RE0086 and nothing is prepared or shown.
  if (!FInconsistencia.DataSet() || FInconsistencia.QuantidadeRegistros() == 0) {
    Utilitarios.Mensagem(QStringLiteral("RE0086"), TTipoDialogo::Informacao, mbOK);
    return false;
  }
  // The cursor goes to the first row because the header and the column layout for the whole report
  // come from that row.
  FInconsistencia.Primeiro();
  ColunasRegistro = FInconsistencia.NumeroArquivo != TInconsistencia::ArquivoFechamento;
  // The line names the responsible party of the first finding; the folder's own when that
  // finding names none (or on the closing report), and nobody when the folder has none either.
  QString tipo = FInconsistencia.TipoInscricaoResponsavel, numero = FInconsistencia.InscricaoResponsavel,
          nome = FInconsistencia.RazaoSocialResponsavel;
  if (!ColunasRegistro || (numero.trimmed().isEmpty() && nome.trimmed().isEmpty())) {
    // All three fields are cleared before the lookup, so a failed ConsultarResponsavel leaves the
    // line naming nobody.
    tipo = numero = nome = QString();
    if (FResponsavel.ConsultarResponsavel()) {
      // The numeric type becomes text so that NumeroResponsavel can compare it with "1" and "2".
      tipo = QString::number(FResponsavel.TipoInscricao);
      numero = FResponsavel.Inscricao;
      nome = FResponsavel.RazaoSocial;
    }
  }
  const QString numeroMostrado = numero.trimmed().isEmpty() ? QString() : NumeroResponsavel(tipo, numero);
  QStringList partes;
  if (!numeroMostrado.isEmpty()) partes << numeroMostrado;
  if (!nome.trimmed().isEmpty()) partes << nome.trimmed();
  // The result is "number - name", only one of the two, or the bare label when both are blank.
  LinhaCabecalho = Responsavel + partes.join(QStringLiteral(" - "));
  // Preparar clears the pages and builds them again, so every call of Mostrar shows the rows
  // loaded at that moment.
  Preparar();
  Visualizar();
  return true;
}

bool TRelInconsistencia::Imprimir(const QString& rotulo) {
  // Each Imprimir* method runs its query before this call, so Mostrar counts only the rows of that
  // kind.
  Titulo = TituloCarga;
  Subtitulo = rotulo;
  return Mostrar();
}

bool TRelInconsistencia::ImprimirFolha() {
  FInconsistencia.ConsultarFolha();
  return Imprimir(QStringLiteral("FOLHA DE PAGAMENTO"));
}

bool TRelInconsistencia::ImprimirCargaSaldo() {
  FInconsistencia.ConsultarCargaSaldo();
  return Imprimir(QStringLiteral("ARQUIVO SALDO RESCISÓRIO"));
}

bool TRelInconsistencia::ImprimirChaveIdentificacao() {
  FInconsistencia.ConsultarChaveIdentificacao();
  return Imprimir(QStringLiteral("ARQUIVO GUIAS PARA RECOLHIMENTO"));
}

bool TRelInconsistencia::ImprimirGuiasProcessadas() {
  FInconsistencia.ConsultarGuiasProcessadas();
  return Imprimir(QStringLiteral("ARQUIVO GUIAS PROCESSADAS"));
}

bool TRelInconsistenciaFechamento::ExisteInconsistencia() {
  if (!FCarregado) {
    // The query runs once per instance. ImprimirFechamento after ExisteInconsistencia reuses the
    // same rows, and later changes to the registry are not seen by this instance.
    FInconsistencia.ConsultarFechamento();
    FCarregado = true;
  }
  return FInconsistencia.QuantidadeRegistros() > 0;
}

bool TRelInconsistenciaFechamento::ImprimirFechamento() {
  // The answer is ignored here; Mostrar does its own row count and shows RE0086 when there are no
  // rows.
  ExisteInconsistencia();
  Titulo = TituloFechamento;
  // The closing report has no subtitle, so any subtitle set earlier is cleared.
  Subtitulo.clear();
  return Mostrar();
}

// ---------------------------------------------------------------- bands

std::vector<TRelInconsistenciaBase::TColuna> TRelInconsistenciaBase::Colunas() const {
  const int e = Qt::AlignLeft, c = Qt::AlignHCenter;
  // Widths in tenths of a millimetre over the landscape width; without the record columns
  // their room goes to the message.
  const double extra = ColunasRegistro ? 0 : 160 + 270;
  std::vector<TColuna> r;
  if (ColunasRegistro) r.push_back({QStringLiteral("REGISTRO"), 160, c});
  r.push_back({QStringLiteral("CONTEÚDO DO CAMPO"), 560, e});
  if (ColunasRegistro) r.push_back({QStringLiteral("LINHA DO ERRO"), 270, c});
  r.push_back({QStringLiteral("CÓDIGO - DESCRIÇÃO DO ERRO"), 680 + extra, e});
  r.push_back({QStringLiteral("TRABALHADOR"), 450, e});
  r.push_back({QStringLiteral("PIS/PASEP"), 230, c});
  r.push_back({QStringLiteral("ADMISSÃO"), 190, c});
  // The fixed columns add up to 160 + 560 + 270 + 680 + 450 + 230 + 190 = 2540 in both layouts, so
  // CAT takes whatever remains of the width.
  r.push_back({QStringLiteral("CAT"), Largura() - 2540, c});
  return r;
}

QStringList TRelInconsistenciaBase::CamposLinha() const {
  const TInconsistencia& i = FInconsistencia;
  QStringList r;
  // The fields must follow Colunas entry for entry, because MontarDetalhe reads campos[k] for
  // column k.
  if (ColunasRegistro) r << i.Registro;
  r << TextoConteudo(i.ConteudoCampo);
  if (ColunasRegistro) r << TextoLinha(i.LinhaErro);
  r << LinhaMensagem() << i.NomeEmpregado << TextoPIS(i.PIS) << TextoAdmissao(i.DataAdmissao) << i.Categoria;
  return r;
}

void TRelInconsistenciaBase::CabecalhoPagina() {
  // The flag is cleared so that the first row with a company on each page draws the band again.
  FEmpresaNaPagina = false;
  const QFont f = Fonte(8, true);
  const double h = AlturaLinha(f);
  Texto(QRectF(Esquerda(), Y, Largura(), h), LinhaCabecalho, f);
  Y += h + 15;
  const QFont ft = Fonte(7, true);
  double x = Esquerda(), altura = 0;
  for (const TColuna& c : Colunas()) {
    // Each title wraps inside its column less 5 on each side, and the tallest title sets the
    // height of the title row.
    altura = std::max(altura, TextoQuebrado(x + 5, Y, c.largura - 10, c.titulo, ft, c.alinhamento));
    x += c.largura;
  }
  Y += altura + 8;
  // The rule under the titles has thickness 3; the rules between rows have thickness 1.
  Linha(Esquerda(), Y, Direita(), Y, 3);
  Y += 10;
}

void TRelInconsistenciaBase::FaixaEmpresa() {
  const TInconsistencia& i = FInconsistencia;
  QString texto = QStringLiteral("EMPRESA: ") + NumeroEmpresa(i.TipoInscricaoEmpresa, i.InscricaoEmpresa);
  if (!i.RazaoSocial.isEmpty()) texto += QStringLiteral(" - ") + i.RazaoSocial;
  const QFont f = Fonte(8, true);
  const double h = AlturaLinha(f);
  Texto(QRectF(Esquerda(), Y + 5, Largura(), h), texto, f);
  // The band advances Y by the line height + 15. This must equal hEmpresa in MontarDetalhe, which
  // reserves that space before the band is drawn.
  Y += h + 15;
  FEmpresaNaPagina = true;
}

void TRelInconsistenciaBase::MontarDetalhe() {
  const QFont f = Fonte(7);
  const double hl = AlturaLinha(f);
  const double hEmpresa = AlturaLinha(Fonte(8, true)) + 15;
  QString empresaAnterior;
  bool primeira = true;
  // Every row is read from the first one. Each iteration reads the fields of the row under the
  // cursor.
  for (FInconsistencia.Primeiro(); !FInconsistencia.Fim(); FInconsistencia.Proximo()) {
    const std::vector<TColuna> colunas = Colunas();
    const QStringList campos = CamposLinha();
    std::vector<QStringList> linhas;
    int n = 1;
    for (size_t k = 0; k < colunas.size(); ++k) {
      // Each field wraps to its column width less 10. The row height comes from the field with the
      // most lines, and at least one line, so 3 lines give 3·hl + 8.
      linhas.push_back(QuebrarLinhas(campos[static_cast<qsizetype>(k)], f, colunas[k].largura - 10));
      n = std::max(n, static_cast<int>(linhas.back().size()));
    }
    const double altura = n * hl + 8;
    // Type, number and name are joined with "|", so a change in any of them counts as a new
    // company.
    const QString empresa = FInconsistencia.TipoInscricaoEmpresa + QLatin1Char('|') + FInconsistencia.InscricaoEmpresa +
                            QLatin1Char('|') + FInconsistencia.RazaoSocial;
    const bool comEmpresa = !FInconsistencia.InscricaoEmpresa.trimmed().isEmpty();
    // The company band opens the rows, each page, and (decided here) every change of company.
    auto precisaFaixa = [&] { return comEmpresa && (!FEmpresaNaPagina || primeira || empresa != empresaAnterior); };
    // The band's height is reserved together with the row whenever the row has a company, so the
    // band never ends a page without its row.
    Reservar((comEmpresa ? hEmpresa : 0) + altura);
    // precisaFaixa is checked after Reservar, so it sees FEmpresaNaPagina as any new page header
    // left it.
    if (precisaFaixa()) FaixaEmpresa();
    double x = Esquerda();
    for (size_t k = 0; k < colunas.size(); ++k) {
      for (qsizetype j = 0; j < linhas[k].size(); ++j)
        if (!linhas[k][j].isEmpty())
          Texto(QRectF(x + 5, Y + 4 + j * hl, colunas[k].largura - 10, hl), linhas[k][j], f,
                colunas[k].alinhamento | Qt::AlignVCenter);
      x += colunas[k].largura;
    }
    Y += altura;
    Linha(Esquerda(), Y, Direita(), Y, 1);
    // Rows without a company still record their key. The next row that has a company then differs
    // from it and gets a band.
    empresaAnterior = empresa;
    primeira = false;
  }
}
