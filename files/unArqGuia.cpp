/*
 * Reads the processed and return guide files: fixed-width records 00 (header), 10 (company), 40
 * and 42 (worker and calculated values), 44 to 46 (complements), 80 (company totals) and 90 (file
 * totals). The layouts are the rescisório ones, with records 00 and 10 rebuilt for the processed
 * form. TArqRetornoGuia::Importar opens the file and runs the structure, identification and line
 * passes; while any finding leaves ArquivoValido false nothing is stored. Otherwise GravarGuias
 * stores each company and worker guide in one transaction, moves links from state 2 to 3, and the
 * protocol records the outcome. The line pass carries state from line to line: the current company
 * and worker keys, the PIS seen in the company, and the company and file sums.
 */
#include "unArqGuia.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
#include "unProtocolo.h"
#include "unResponsavel.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTrabalhador.h"
#include "unJanelaPagamento.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "unWin1252.h"
#include "UnRescisao.h"
#include <map>

using U = TUtilitarios;
using F = TFormatoCampo;

// ====================================================================== layout of the processed guide

namespace {

// Copies the rescisório header layout and changes only the format of DataValidacao to F::ComoEsta;
// every other field keeps its base width and format.
TLayoutRegistro CabecalhoProcessado() {
  TLayoutRegistro l = *LayoutRescisorio::Layout(QStringLiteral("00"));
  for (TCampoLayout& c : l.Campos)
    if (c.Nome == QLatin1String("DataValidacao")) c.Formato = F::ComoEsta;
  return l;
}

// Rebuilds record 10 field by field from the rescisório layout. The bar code and both dates
// (yyyymmdd) take F::ComoEsta, and bank and agency take F::Numero. DigitosLinha becomes a blank
// filler running up to Sequencia. The base's own Brancos field is dropped, so the blank checks of
// ValidarEmpresa read that one filler.
TLayoutRegistro EmpresaProcessada() {
  const TLayoutRegistro& base = *LayoutRescisorio::Layout(QStringLiteral("10"));
  TLayoutRegistro l;
  l.Tipo = base.Tipo;
  l.Descricao = base.Descricao;
  // Each field is taken by value, so the changes below never touch the shared rescisório layout.
  for (TCampoLayout c : base.Campos) {
    if (c.Nome == QLatin1String("CodigoBarras")) c.Formato = F::ComoEsta;
    else if (c.Nome == QLatin1String("Banco") || c.Nome == QLatin1String("Agencia")) c.Formato = F::Numero;
    else if (c.Nome == QLatin1String("DataRecolhimento") || c.Nome == QLatin1String("DataProcessamento"))
      c.Formato = F::ComoEsta; // yyyymmdd
    else if (c.Nome == QLatin1String("DigitosLinha")) {
      // The processed guide leaves everything after the processing date blank.
      const TCampoLayout& seq = base.Exigir(QStringLiteral("Sequencia"));
      // The filler keeps DigitosLinha's start and is renamed, so Campo("Brancos") on a record 10
      // reads it.
      c.Nome = QStringLiteral("Brancos");
      c.Formato = F::Brancos;
      // The width runs to Sequencia's start. For example, a start of 300 and a Sequencia at 355
      // give 55 positions.
      c.Tamanho = seq.Inicio - c.Inicio;
      c.Descricao = QStringLiteral("brancos");
    } else if (c.Nome == QLatin1String("Brancos")) {
      // Skipping the base Brancos field leaves a single field with that name in the layout.
      continue;
    }
    l.Campos.push_back(c);
  }
  return l;
}

// The layouts are built once, on first use, as a function-local static: one per rescisório type,
// then 00 and 10 replaced by the processed forms. Nothing changes them afterwards, so the
// addresses handed out by LayoutGuia::Layout stay valid for the whole program.
const std::map<QString, TLayoutRegistro>& Tabelas() {
  static const std::map<QString, TLayoutRegistro> m = [] {
    std::map<QString, TLayoutRegistro> r;
    // Every rescisório type is copied first, so every type except 00 and 10 reads exactly as in
    // the rescisório file.
    for (const QString& t : LayoutRescisorio::TiposRegistro()) r.emplace(t, *LayoutRescisorio::Layout(t));
    r[QStringLiteral("00")] = CabecalhoProcessado();
    r[QStringLiteral("10")] = EmpresaProcessada();
    return r;
  }();
  return m;
}

// Maps each layout's address in Tabelas to a name-to-position table. A layout that did not come
// from LayoutGuia::Layout, such as one taken straight from LayoutRescisorio, is not a key here.
// IndiceCampo then gives -1 for it and Campo returns empty.
const QHash<const TLayoutRegistro*, QHash<QString, int>>& Indices() {
  static const QHash<const TLayoutRegistro*, QHash<QString, int>> h = [] {
    QHash<const TLayoutRegistro*, QHash<QString, int>> r;
    for (const auto& [tipo, l] : Tabelas()) {
      QHash<QString, int> i;
      // If two fields share a name, insert overwrites the entry, so the later position wins.
      for (size_t k = 0; k < l.Campos.size(); ++k) i.insert(l.Campos[k].Nome, static_cast<int>(k));
      r.insert(&l, i);
    }
    return r;
  }();
  return h;
}

using CamposArquivo::Dois;
using CamposArquivo::SemBrancosFinais;
// Parses with TUtilitarios. Amounts stay in integer cents here, so the sums compare exactly with
// the totals.
qint64 Inteiro64(const QString& t) { return U::TextoParaInteiro64(t); }
// The record types this reader accepts: 0, 10, 40, 42, 44, 45, 46, 80 and 90. Any other pair of
// digits, 50 for example, is not a valid type.
bool TipoValido(int t) { return t == 0 || t == 10 || t == 40 || t == 42 || t == 44 || t == 45 || t == 46 || t == 80 || t == 90; }

// Record type of a line's positions 1-2; -1 when not two digits of a valid type.
int TipoLinha(const QString& linha) {
  // A line shorter than two characters gives a shorter prefix and fails the size test. "4A" fails
  // the digit test, and "50" is two digits but not a valid type, so both give -1.
  const QString t = linha.left(2);
  if (t.size() != 2 || !U::SomenteNumeros(t)) return -1;
  const int n = t.toInt();
  return TipoValido(n) ? n : -1;
}

// anoPrimeiro is true for the year-first fields of record 10 and false for every other date in
// these records.
TDateTime DataDoCampo(const QString& texto, bool anoPrimeiro) { return CamposArquivo::Data(texto, anoPrimeiro); }

// A field that parses to zero becomes empty, for example "00000000000" for an absent CTPS; any
// other value is kept trimmed.
QString VazioSeZero(const QString& t) { return Inteiro64(t) == 0 ? QString() : t.trimmed(); }

// The order matches the a index of CampoValor42 and the somas array of ValidarValoresCalculados:
// deposit, JAM, fine, contribution, contribution fine.
const char* const RotulosValor[5] = {"Depósito FGTS", "JAM Calculado", "Multa", "Contribuição Social",
                                     "Multa Contribuição Social"};
// The order matches the p index of CampoValor42 and the itens array: previous month, termination
// month, notice, termination fine.
const char* const RotulosParcela[4] = {" Mês Anterior: ", " Mês Rescisão: ", " Aviso Prévio: ", " Multa Rescisória: "};

} // namespace

namespace LayoutGuia {

// Returns nullptr for a type that has no layout, so callers such as SepararCampos must test it
// before use.
const TLayoutRegistro* Layout(const QString& tipo) {
  const auto& m = Tabelas();
  const auto i = m.find(tipo);
  return i == m.end() ? nullptr : &i->second;
}

// Gives -1 both for a layout not in Tabelas and for a name the layout lacks.
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome) {
  const auto& h = Indices();
  const auto i = h.constFind(&layout);
  if (i == h.constEnd()) return -1;
  return i->value(nome, -1);
}

} // namespace LayoutGuia

// Returns empty when there is no layout, no such field, or fewer split texts than the field's
// position. A caller cannot tell an absent field from a blank one.
QString TRegLinhaGuia::Campo(const QString& nome) const {
  if (!Layout) return QString();
  const int i = LayoutGuia::IndiceCampo(*Layout, nome);
  return i < 0 || i >= static_cast<int>(Campos.size()) ? QString() : Campos[static_cast<size_t>(i)];
}

// ====================================================================== TArqGuia

TArqGuia::TArqGuia()
    : FResponsavel(std::make_unique<TResponsavel>()), FGuiaEmpresa(std::make_unique<TGuiaEmpresa>()),
      FGuiaTrabalhador(std::make_unique<TGuiaTrabalhador>()) {
  // The three guide objects are owned for the reader's whole life and refilled by each Preencher
  // call; CarregaAssociados is switched off on each before any use.
  FResponsavel->CarregaAssociados = false;
  FGuiaEmpresa->CarregaAssociados = false;
  FGuiaTrabalhador->CarregaAssociados = false;
  // Calls this class's version explicitly; while the base is being built a derived override would
  // not run anyway.
  TArqGuia::Inicializar();
}

TArqGuia::~TArqGuia() = default;

// Clears all the state that is carried across lines, so a new file starts with no current company,
// no worker, no PIS and zero sums.
void TArqGuia::Inicializar() {
  FEmpresaAtual = {};
  FTrabalhadorAtual = {};
  FListaPIS.clear();
  IdentificadorArquivo.clear();
  SomaEmpresa = {};
  SomaArquivo = {};
  Empresas = 0;
  UltimaDataProcessamento = DataNula;
  FDataPagamentoCabecalho = DataNula;
}

// registro is cleared first, so every false return leaves it empty. Trailing blanks are cut before
// the length test, so the length counted is up to the last non-blank character.
bool TArqGuia::SepararCampos(const QString& linha, TRegLinhaGuia& registro, int indice) {
  registro = TRegLinhaGuia();
  const QString l = SemBrancosFinais(linha);
  // A wrong length is reported as finding 410 in the header form, with the length as text. Later
  // passes check these as whole-file findings.
  if (l.size() != LayoutRescisorio::TamanhoLinha) {
    // A line of the wrong length is a finding of the file as a whole: header form, record "00".
    InconsistenciaCabecalho(QString::number(l.size()), indice, QStringLiteral("00"), 410);
    return false;
  }
  // An unknown type or missing layout returns false with no finding here, because ValidarEstrutura
  // has already refused such a line with 113.
  registro.Tipo = TipoLinha(l);
  if (registro.Tipo < 0) return false;
  registro.Layout = LayoutGuia::Layout(Dois(registro.Tipo));
  if (!registro.Layout) return false;
  registro.Campos.reserve(registro.Layout->Campos.size());
  // Each field is cut from the trimmed line by its own start and width, in layout order, so Campos
  // lines up with the indexes that Indices built.
  for (const TCampoLayout& c : registro.Layout->Campos) registro.Campos.push_back(c.Extrair(l));
  return true;
}

void TArqGuia::PreencherResponsavel(const TRegLinhaGuia& r) {
  TResponsavel& p = *FResponsavel;
  p.Inicializar();
  // Marks the responsible record with state "R".
  p.EstadoEmpresa = QStringLiteral("R");
  p.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricaoResponsavel"))));
  p.Inscricao = r.Campo(QStringLiteral("InscricaoResponsavel")).trimmed();
  p.RazaoSocial = SemBrancosFinais(r.Campo(QStringLiteral("RazaoSocialResponsavel")));
  p.Contato = SemBrancosFinais(r.Campo(QStringLiteral("Contato")));
  p.DDD = r.Campo(QStringLiteral("DDD"));
  p.Telefone = r.Campo(QStringLiteral("Telefone"));
  p.Email = SemBrancosFinais(r.Campo(QStringLiteral("Email")));
  TEndereco* e = p.Endereco();
  e->Logradouro = SemBrancosFinais(r.Campo(QStringLiteral("Logradouro")));
  e->Bairro = SemBrancosFinais(r.Campo(QStringLiteral("Bairro")));
  e->CEP = r.Campo(QStringLiteral("CEP"));
  e->Cidade = SemBrancosFinais(r.Campo(QStringLiteral("Cidade")));
  e->UF = SemBrancosFinais(r.Campo(QStringLiteral("UF")));
  // The payment date is kept in FDataPagamentoCabecalho because every following record 10 copies
  // it as the guide's collection date. A header must therefore be filled before the companies.
  FDataPagamentoCabecalho = DataDoCampo(r.Campo(QStringLiteral("DataPagamento")), false);
  p.DataPagamento = FDataPagamentoCabecalho;
  // Kept for the file: every company guide copies it, and RegistrarProtocolo uses it as the
  // protocol key.
  IdentificadorArquivo = r.Campo(QStringLiteral("IdentificadorArquivo")).trimmed();
}

void TArqGuia::PreencherEmpresa(const TRegLinhaGuia& r) {
  TGuiaEmpresa& g = *FGuiaEmpresa;
  g.Inicializar();
  TEmpresa& e = g.Empresa();
  e.Inicializar();
  e.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricao"))));
  e.Inscricao = r.Campo(QStringLiteral("Inscricao")).trimmed();
  e.RazaoSocial = SemBrancosFinais(r.Campo(QStringLiteral("RazaoSocial")));
  e.DDD = r.Campo(QStringLiteral("DDD"));
  e.Telefone = r.Campo(QStringLiteral("Telefone"));
  e.Simples = static_cast<qint16>(U::TextoParaInteiro(r.Campo(QStringLiteral("Simples"))));
  e.FPAS = r.Campo(QStringLiteral("FPAS"));
  e.CNAE = r.Campo(QStringLiteral("CNAE"));
  TEndereco* end = e.Endereco();
  end->Logradouro = SemBrancosFinais(r.Campo(QStringLiteral("Logradouro")));
  end->Bairro = SemBrancosFinais(r.Campo(QStringLiteral("Bairro")));
  end->CEP = r.Campo(QStringLiteral("CEP"));
  end->Cidade = SemBrancosFinais(r.Campo(QStringLiteral("Cidade")));
  end->UF = SemBrancosFinais(r.Campo(QStringLiteral("UF")));
  const QString barras = r.Campo(QStringLiteral("CodigoBarras"));
  // The typeable line is derived only from a 44-digit numeric bar code; any other content leaves
  // it empty instead of failing.
  g.LinhaDigitavel = barras.size() == 44 && U::SomenteNumeros(barras) ? U::LinhaDigitavel(barras) : QString();
  g.IdentificadorArquivo = IdentificadorArquivo;
  g.Banco = U::TextoParaInteiro(r.Campo(QStringLiteral("Banco")));
  g.Agencia = U::TextoParaInteiro(r.Campo(QStringLiteral("Agencia")));
  // The guide's collection date is the header's payment date. The record's own DataRecolhimento
  // field goes to DataQuitacao instead.
  g.DataRecolhimento = FDataPagamentoCabecalho;
  g.DataQuitacao = DataDoCampo(r.Campo(QStringLiteral("DataRecolhimento")), true);
  g.DataProcessamento = DataDoCampo(r.Campo(QStringLiteral("DataProcessamento")), true);
  // Holds the last company, in file order, with a processing date; it is not the latest date. A
  // company with a null date leaves the previous value in place.
  if (g.DataProcessamento > DataNula) UltimaDataProcessamento = g.DataProcessamento;
}

void TArqGuia::PreencherTrabalhador(const TRegLinhaGuia& r) {
  TGuiaTrabalhador& g = *FGuiaTrabalhador;
  g.Inicializar();
  // Copies the typeable line of the company guide last filled, so the record 10 must be filled
  // before its workers.
  g.LinhaDigitavel = FGuiaEmpresa->LinhaDigitavel;
  TTrabalhador& t = g.Trabalhador();
  TVinculo& v = g.Vinculo();
  TRescisao& res = g.Rescisao();
  t.Inicializar();
  v.Inicializar();
  res.Inicializar();
  t.PIS = r.Campo(QStringLiteral("PIS"));
  t.Nome = SemBrancosFinais(r.Campo(QStringLiteral("NomeTrabalhador")));
  // An all-zero CTPS or CPF is stored as empty rather than as zeros.
  t.CTPS = VazioSeZero(r.Campo(QStringLiteral("CTPS")));
  t.SerieCTPS = r.Campo(QStringLiteral("SerieCTPS")).trimmed();
  t.Sexo = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("Sexo"))));
  t.GrauInstrucao = r.Campo(QStringLiteral("GrauInstrucao")).trimmed();
  t.DataNascimento = DataDoCampo(r.Campo(QStringLiteral("DataNascimento")), false);
  t.CPF = VazioSeZero(r.Campo(QStringLiteral("CPF")));

  v.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricao"))));
  // The link keeps the inscription as a number, while v.Empresa() below keeps the raw text.
  v.Inscricao = Inteiro64(r.Campo(QStringLiteral("Inscricao")));
  v.PIS = Inteiro64(t.PIS);
  v.Categoria = static_cast<qint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria"))));
  v.DataAdmissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")), false);
  v.TipoTomador = static_cast<qint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricaoTomador"))));
  v.InscricaoTomador = Inteiro64(r.Campo(QStringLiteral("InscricaoTomador")));
  v.DataOpcao = DataDoCampo(r.Campo(QStringLiteral("DataOpcao")), false);
  v.DataMovimentacao = DataDoCampo(r.Campo(QStringLiteral("DataMovimentacao")), false);
  v.Movimentacao = r.Campo(QStringLiteral("Movimentacao")).trimmed();
  v.TipoAviso = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoAviso"))));
  v.CBO = r.Campo(QStringLiteral("CBO"));
  v.HorasSemanais = U::TextoParaInteiro(r.Campo(QStringLiteral("HorasSemanais")));
  v.CodigoSaque = r.Campo(QStringLiteral("CodigoSaque")).trimmed();
  v.DataInicioAviso = DataDoCampo(r.Campo(QStringLiteral("DataInicioAviso")), false);
  v.ReposicaoVagas = r.Campo(QStringLiteral("ReposicaoVagas")).trimmed();
  v.Banco = VazioSeZero(r.Campo(QStringLiteral("Banco")));
  v.Agencia = VazioSeZero(r.Campo(QStringLiteral("Agencia")));
  v.Conta = VazioSeZero(r.Campo(QStringLiteral("Conta")));

  res.TipoInscricao = v.TipoInscricao;
  res.Inscricao = v.Inscricao;
  res.PIS = v.PIS;
  res.Categoria = v.Categoria;
  res.DataAdmissao = v.DataAdmissao;
  res.DataDissidio = DataDoCampo(r.Campo(QStringLiteral("DataDissidio")), false);
  // Money fields hold cents: "000000012345" gives 123.45.
  res.ValorDissidio = Inteiro64(r.Campo(QStringLiteral("ValorDissidio"))) / 100.0;
  res.TipoPensao = r.Campo(QStringLiteral("TipoPensao")).trimmed().toUpper();
  // The pension type picks the field: "P" reads the percentage, and any other type reads the
  // amount. Both are divided by 100.
  res.ValorPensao = res.TipoPensao == QLatin1String("P") ? Inteiro64(r.Campo(QStringLiteral("PercentualPensao"))) / 100.0
                                                         : Inteiro64(r.Campo(QStringLiteral("ValorPensao"))) / 100.0;
  res.RemuneracaoAnterior = Inteiro64(r.Campo(QStringLiteral("RemuneracaoAnterior"))) / 100.0;
  res.RemuneracaoRescisao = Inteiro64(r.Campo(QStringLiteral("RemuneracaoRescisao"))) / 100.0;
  res.ValorAvisoPrevio = Inteiro64(r.Campo(QStringLiteral("ValorAvisoPrevio"))) / 100.0;
  res.SaldoRescisorio = Inteiro64(r.Campo(QStringLiteral("SaldoRescisorio"))) / 100.0;
  res.CalculoAnterior.DataDevida = DataDoCampo(r.Campo(QStringLiteral("DataDevidaAnterior")), false);
  res.CalculoRescisao.DataDevida = DataDoCampo(r.Campo(QStringLiteral("DataDevidaRescisao")), false);
  res.CalculoAviso.DataDevida = DataDoCampo(r.Campo(QStringLiteral("DataDevidaAviso")), false);
  res.CalculoMulta.DataDevida = DataDoCampo(r.Campo(QStringLiteral("DataDevidaMulta")), false);

  // The rules read each other's objects: the link's worker, company and termination data, the
  // worker's link.
  t.Vinculo().Inicializar();
  // The worker's own link carries only the category, which is what the worker's rules read from
  // it.
  t.Vinculo().Categoria = v.Categoria;
  v.Trabalhador().Inicializar();
  v.Trabalhador().DataNascimento = t.DataNascimento;
  v.Trabalhador().PIS = t.PIS;
  v.Empresa().Inicializar();
  v.Empresa().TipoInscricao = v.TipoInscricao;
  v.Empresa().Inscricao = r.Campo(QStringLiteral("Inscricao"));
  // The FPAS comes from the company guide filled by the record 10 above, not from this line.
  v.Empresa().FPAS = FGuiaEmpresa->Empresa().FPAS;
  v.Rescisao().Inicializar();
  // The link's termination object carries only the balance, copied from the record's
  // SaldoRescisorio.
  v.Rescisao().SaldoRescisorio = res.SaldoRescisorio;
}

// Does not reinitialise the guide: it adds the taker and the 20 calculated values to what the
// record 40 just filled. A 42 therefore has to follow its 40, as the structure pass requires.
void TArqGuia::PreencherValoresCalculados(const TRegLinhaGuia& r) {
  TGuiaTrabalhador& g = *FGuiaTrabalhador;
  TVinculo& v = g.Vinculo();
  // The taker fields are read again from the 42 and overwrite those the 40 gave.
  v.TipoTomador = static_cast<qint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricaoTomador"))));
  v.InscricaoTomador = Inteiro64(r.Campo(QStringLiteral("InscricaoTomador")));
  TRescisao& res = g.Rescisao();
  TRescisao::TValoresCalculados* itens[4] = {&res.CalculoAnterior, &res.CalculoRescisao, &res.CalculoAviso,
                                             &res.CalculoMulta};
  for (int p = 0; p < 4; ++p) {
    double* valores[5] = {&itens[p]->Deposito, &itens[p]->JAM, &itens[p]->Multa, &itens[p]->Contribuicao,
                          &itens[p]->MultaContribuicao};
    // p picks the parcel and a picks the amount. For example, p = 2 and a = 4 fill
    // CalculoAviso.MultaContribuicao from CampoValor42(2, 4), in cents / 100.
    for (int a = 0; a < 5; ++a) *valores[a] = Inteiro64(r.Campo(LayoutRescisorio::CampoValor42(p, a))) / 100.0;
  }
}

// ---------------------------------------------------------------------- findings

int TArqGuia::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                      const QString& nomeTrabalhador, const QString& dataAdmissao,
                                      const QString& categoria, const QString& pis, const QString& razaoSocial,
                                      const QString& inscricao, const QString& tipoInscricao,
                                      const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                                      const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  // Nothing in this file sets ArquivoValido back to true except Importar. One finding anywhere
  // therefore blocks the store pass, and RegistroValido marks that the current record had a
  // finding.
  RegistroValido = false;
  ArquivoValido = false;
  return TArquivo::RegistrarInconsistencia(conteudo, registro, nomeTrabalhador, dataAdmissao, categoria, pis,
                                           razaoSocial, inscricao, tipoInscricao, razaoSocialResponsavel,
                                           inscricaoResponsavel, tipoInscricaoResponsavel, codigoMensagem, linha);
}

void TArqGuia::InconsistenciaCabecalho(const QString& texto, int indice, const QString& tipo, int codigo) {
  // Header form: used for records 00 and 90, for structure findings and for the wrong-length
  // finding.
  Achado(TForma::Cabecalho, texto, indice, tipo, codigo);
}
void TArqGuia::InconsistenciaEmpresa(const QString& texto, int indice, const QString& tipo, int codigo) {
  // Company form: records 10 and 80.
  Achado(TForma::Empresa, texto, indice, tipo, codigo);
}
void TArqGuia::InconsistenciaTrabalhador(const QString& texto, int indice, const QString& tipo, int codigo) {
  // Worker form: records 40, 42 and 44 to 46.
  Achado(TForma::Trabalhador, texto, indice, tipo, codigo);
}

void TArqGuia::Brancos(TForma forma, const QString& texto, int indice, const QString& tipo) {
  // Any non-blank character in a filler field is finding 9, with the field's text as content.
  if (!texto.trimmed().isEmpty()) Achado(forma, texto, indice, tipo, 9);
}

// ---------------------------------------------------------------------- record 00

void TArqGuia::ValidarCabecalho(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Cabecalho;
  const QString t = QStringLiteral("00");
  // Reset per record, so after the checks it tells whether this record alone had a finding.
  RegistroValido = true;
  // Filled first because the responsible's rule methods read the object, not the raw fields.
  PreencherResponsavel(r);
  TResponsavel& p = *FResponsavel;
  const QString id = r.Campo(QStringLiteral("IdentificadorArquivo"));
  // A blank or all-zero file identifier is finding 451. RegistrarProtocolo also skips a blank one.
  if (id.trimmed().isEmpty() || U::TodosZeros(id, static_cast<int>(id.size()))) Achado(f, id, i, t, 451);
  const QString remessa = r.Campo(QStringLiteral("TipoRemessa"));
  // Digitos reports a non-numeric field itself, and only a numeric value is compared with 1. A
  // field therefore yields at most one of the two findings.
  if (Digitos(f, remessa, QStringLiteral("Tipo Remessa: "), i, t) && U::TextoParaInteiro(remessa) != 1)
    Achado(f, remessa, i, t, 131);
  const QString servico = r.Campo(QStringLiteral("CodigoServico"));
  if (Digitos(f, servico, QStringLiteral("Código de Serviço: "), i, t) && U::TextoParaInteiro(servico) != 2)
    Achado(f, servico, i, t, 246);
  const QString fgts = r.Campo(QStringLiteral("Servico"));
  // Compared case-insensitively: "fgts" passes.
  if (fgts.toUpper() != QLatin1String("FGTS")) Achado(f, fgts, i, t, 247);
  const QString razao = r.Campo(QStringLiteral("RazaoSocialResponsavel"));
  // A failed rule reports the rule object's own message code, with the raw field as content.
  if (!p.ValidarRazaoSocial(true)) Regra(f, p.CodigoMensagem, razao, i, t);
  const QString ddd = r.Campo(QStringLiteral("DDD"));
  const QString fone = r.Campo(QStringLiteral("Telefone"));
  // DDD and phone are checked as digits together under one label. The phone rule runs only if both
  // are numeric, while the DDD rule below always runs.
  if (Digitos(f, ddd + fone, QStringLiteral("Telefone: "), i, t) && !p.ValidarTelefone())
    Regra(f, p.CodigoMensagem, fone, i, t);
  if (!p.ValidarDDD()) Regra(f, p.CodigoMensagem, ddd, i, t);
  if (!p.ValidarContato()) Regra(f, p.CodigoMensagem, r.Campo(QStringLiteral("Contato")), i, t);
  if (!p.ValidarEmail()) Regra(f, p.CodigoMensagem, r.Campo(QStringLiteral("Email")), i, t);
  TEndereco* e = p.Endereco();
  if (!e->ValidarLogradouro()) Regra(f, e->CodigoMensagem, r.Campo(QStringLiteral("Logradouro")), i, t);
  if (!e->ValidarBairro()) Regra(f, e->CodigoMensagem, r.Campo(QStringLiteral("Bairro")), i, t);
  const QString cep = r.Campo(QStringLiteral("CEP"));
  if (Digitos(f, cep, QStringLiteral("CEP: "), i, t) && !e->ValidarCEP()) Regra(f, e->CodigoMensagem, cep, i, t);
  if (!e->ValidarCidade()) Regra(f, e->CodigoMensagem, r.Campo(QStringLiteral("Cidade")), i, t);
  if (!e->ValidarUF()) Regra(f, e->CodigoMensagem, r.Campo(QStringLiteral("UF")), i, t);

  // Payment date: empty 62, invalid 63; inside the pro-rata window it must be a business day.
  const QString pagamento = r.Campo(QStringLiteral("DataPagamento"));
  const QString rotulo = QStringLiteral("Data Recolhimento: ") + pagamento;
  // The payment date yields at most one finding: 62 when blank or all zeros, 63 when it does not
  // parse to a date, otherwise 397 when the date falls on a non-business day inside the window.
  if (pagamento.trimmed().isEmpty() || U::TodosZeros(pagamento, static_cast<int>(pagamento.size()))) {
    Achado(f, rotulo, i, t, 62);
  } else if (FDataPagamentoCabecalho <= DataNula) {
    Achado(f, rotulo, i, t, 63);
  } else if (DiaNaoUtilNaVigencia(FDataPagamentoCabecalho)) {
    // The same window and business-day rule as the movement opening.
    Achado(f, rotulo, i, t, 397);
  }
  Brancos(f, r.Campo(QStringLiteral("Brancos1")), i, t);
  // The sequence number is only checked as digits; it is not compared with the line's position.
  Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, t);
}

// ---------------------------------------------------------------------- record 10

void TArqGuia::ValidarEmpresa(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Empresa;
  const QString t = QStringLiteral("10");
  RegistroValido = true;
  // The sums are reset at each company. The following 40, 42 and 44 to 46 lines add to them, and
  // the company's record 80 compares them.
  SomaEmpresa = {};
  // Counts every record 10 that reaches this check.
  ++Empresas;
  PreencherEmpresa(r);
  TEmpresa& e = FGuiaEmpresa->Empresa();
  if (!e.ValidarRazaoSocial(true)) Regra(f, e.CodigoMensagem, r.Campo(QStringLiteral("RazaoSocial")), i, t);
  const QString ddd = r.Campo(QStringLiteral("DDD"));
  const QString fone = r.Campo(QStringLiteral("Telefone"));
  if (Digitos(f, ddd + fone, QStringLiteral("Telefone: "), i, t) && !e.ValidarTelefone())
    Regra(f, e.CodigoMensagem, fone, i, t);
  const QString cnae = r.Campo(QStringLiteral("CNAE"));
  if (Digitos(f, cnae, QStringLiteral("CNAE: "), i, t) && !e.ValidarCNAE()) Regra(f, e.CodigoMensagem, cnae, i, t);
  const QString simples = r.Campo(QStringLiteral("Simples"));
  if (Digitos(f, simples, QStringLiteral("Simples: "), i, t) && !e.ValidarSimples())
    Regra(f, e.CodigoMensagem, simples, i, t);
  Digitos(f, r.Campo(QStringLiteral("Banco")), QStringLiteral("Banco: "), i, t);
  Digitos(f, r.Campo(QStringLiteral("Agencia")), QStringLiteral("Agência: "), i, t);
  const QString fpas = r.Campo(QStringLiteral("FPAS"));
  if (Digitos(f, fpas, QStringLiteral("FPAS: "), i, t) && !e.ValidarFPAS()) Regra(f, e.CodigoMensagem, fpas, i, t);
  if (!e.ValidarDDD()) Regra(f, e.CodigoMensagem, ddd, i, t);
  TEndereco* end = e.Endereco();
  if (!end->ValidarLogradouro()) Regra(f, end->CodigoMensagem, r.Campo(QStringLiteral("Logradouro")), i, t);
  if (!end->ValidarBairro()) Regra(f, end->CodigoMensagem, r.Campo(QStringLiteral("Bairro")), i, t);
  const QString cep = r.Campo(QStringLiteral("CEP"));
  if (Digitos(f, cep, QStringLiteral("CEP: "), i, t) && !end->ValidarCEP()) Regra(f, end->CodigoMensagem, cep, i, t);
  if (!end->ValidarCidade()) Regra(f, end->CodigoMensagem, r.Campo(QStringLiteral("Cidade")), i, t);
  if (!end->ValidarUF()) Regra(f, end->CodigoMensagem, r.Campo(QStringLiteral("UF")), i, t);
  for (const auto& [campo, rotulo] :
       {std::pair{QStringLiteral("DataRecolhimento"), QStringLiteral("Data Recolhimento: ")},
        std::pair{QStringLiteral("DataProcessamento"), QStringLiteral("Data Processamento: ")}}) {
    const QString d = r.Campo(campo);
    // Both dates are year first. In a return file, a date that Data accepts but that converts to a
    // null date is finding 212.
    if (Data(f, d, true, rotulo, i, t) && TipoGuia == ArquivoRetornoGuia && DataDoCampo(d, true) <= DataNula)
      Achado(f, rotulo + d, i, t, 212);
  }
  const QString zeros = r.Campo(QStringLiteral("Zeros1"));
  // The Zeros1 filler must be all zeros, else finding 13.
  if (!U::TodosZeros(zeros, static_cast<int>(zeros.size()))) Achado(f, zeros, i, t, 13);
  Brancos(f, r.Campo(QStringLiteral("Brancos")), i, t);
  Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, t);
}

// ---------------------------------------------------------------------- record 40

void TArqGuia::ValidarTrabalhador(const TRegLinhaGuia& r, int i) {
  // Checks in a fixed order, so findings keep a stable sequence. The unnumbered admission check
  // passes IndiceAdmissoes, which was built from every line in the structure pass. For message 443
  // it reports the birth date text, and for any other code the admission date.
  const TForma f = TForma::Trabalhador;
  const QString t = QStringLiteral("40");
  RegistroValido = true;
  // Counted before any check, so a record 40 with findings still counts toward the company's
  // Quantidade40.
  ++SomaEmpresa.R40;
  PreencherTrabalhador(r);
  TTrabalhador& w = FGuiaTrabalhador->Trabalhador();
  TVinculo& v = FGuiaTrabalhador->Vinculo();
  TRescisao& res = FGuiaTrabalhador->Rescisao();
  // The worker fields are reached by name; a name the layout lacks gives empty text.
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };

  // 1. service taker
  if (Digitos(f, campo("TipoInscricaoTomador"), QStringLiteral("Tipo Inscrição Tomador: "), i, t) &&
      !v.ValidarTipoTomador())
    Regra(f, v.CodigoMensagem, campo("TipoInscricaoTomador"), i, t);
  if (Digitos(f, campo("InscricaoTomador"), QStringLiteral("Inscrição Tomador: "), i, t) &&
      !v.ValidarInscricaoTomador())
    Regra(f, v.CodigoMensagem, campo("InscricaoTomador"), i, t);
  // 2. admission date against the birth date, the stored links and the file's records
  if (!v.ValidarAdmissao(true, &IndiceAdmissoes))
    Regra(f, v.CodigoMensagem,
          U::NumeroMensagem(v.CodigoMensagem) == 443 ? campo("DataNascimento") : campo("DataAdmissao"), i, t);
  // 3. category and name
  if (!v.ValidarCategoria()) Regra(f, v.CodigoMensagem, campo("Categoria"), i, t);
  if (!w.ValidarNome()) Regra(f, w.CodigoMensagem, campo("NomeTrabalhador"), i, t);
  // 4. personal data
  if (Digitos(f, campo("CPF"), QStringLiteral("CPF: "), i, t) && !w.ValidarCPF())
    Regra(f, w.CodigoMensagem, campo("CPF"), i, t);
  if (Digitos(f, campo("CTPS"), QStringLiteral("Número CTPS: "), i, t) && !w.ValidarCTPS(true))
    Regra(f, w.CodigoMensagem, campo("CTPS"), i, t);
  if (Digitos(f, campo("SerieCTPS"), QStringLiteral("Serie CTPS: "), i, t) && !w.ValidarSerieCTPS(true))
    Regra(f, w.CodigoMensagem, campo("SerieCTPS"), i, t);
  if (Digitos(f, campo("Sexo"), QStringLiteral("Sexo: "), i, t) && !w.ValidarSexo())
    Regra(f, w.CodigoMensagem, campo("Sexo"), i, t);
  if (Digitos(f, campo("GrauInstrucao"), QStringLiteral("Grau Instrução: "), i, t) && !w.ValidarGrauInstrucao())
    Regra(f, w.CodigoMensagem, campo("GrauInstrucao"), i, t);
  if (Data(f, campo("DataNascimento"), false, QStringLiteral("Data Nascimento: "), i, t) &&
      !w.ValidarDataNascimento())
    Regra(f, w.CodigoMensagem, campo("DataNascimento"), i, t);
  // 5. link codes
  if (!v.ValidarCBO()) Regra(f, v.CodigoMensagem, campo("CBO"), i, t);
  if (Digitos(f, campo("HorasSemanais"), QStringLiteral("Horas Trabalhadas: "), i, t) && !v.ValidarHorasSemanais())
    Regra(f, v.CodigoMensagem, campo("HorasSemanais"), i, t);
  if (!v.ValidarReposicaoVagas()) Regra(f, v.CodigoMensagem, campo("ReposicaoVagas"), i, t);
  if (!v.ValidarCodigoSaque()) Regra(f, v.CodigoMensagem, campo("CodigoSaque"), i, t);
  // 6. the worker's account: each part only when the one before passed its rule
  if (Digitos(f, campo("Banco"), QStringLiteral("Banco: "), i, t)) {
    // Bank, agency and account are chained: the agency is looked at only when the bank's rule
    // passed, and the account only when the agency's rule passed.
    if (!v.ValidarBanco()) Regra(f, v.CodigoMensagem, campo("Banco"), i, t);
    else if (Digitos(f, campo("Agencia"), QStringLiteral("Agência: "), i, t)) {
      if (!v.ValidarAgencia()) Regra(f, v.CodigoMensagem, campo("Agencia"), i, t);
      else if (Digitos(f, campo("Conta"), QStringLiteral("Conta Corrente: "), i, t) && !v.ValidarConta())
        Regra(f, v.CodigoMensagem, campo("Conta"), i, t);
    }
  }
  // 7. option and movement
  if (Data(f, campo("DataOpcao"), false, QStringLiteral("Data Opção: "), i, t) && !v.ValidarDataOpcao())
    Regra(f, v.CodigoMensagem, campo("DataOpcao"), i, t);
  // The movement code rule runs even when the movement date is bad.
  if (!v.ValidarMovimentacao()) Regra(f, v.CodigoMensagem, campo("Movimentacao"), i, t);
  if (Data(f, campo("DataMovimentacao"), false, QStringLiteral("Data Movimento: "), i, t) &&
      !v.ValidarDataMovimentacao())
    Regra(f, v.CodigoMensagem, campo("DataMovimentacao"), i, t);
  // 8. prior notice
  if (Digitos(f, campo("TipoAviso"), QStringLiteral("Aviso: "), i, t)) {
    // The notice start date is checked only when the notice type passes its rule. A failed type
    // reports the type and skips the date.
    if (v.ValidarTipoAviso()) {
      if (Data(f, campo("DataInicioAviso"), false, QStringLiteral("Data Aviso: "), i, t) && !v.ValidarDataAviso())
        Regra(f, v.CodigoMensagem, campo("DataInicioAviso"), i, t);
    } else {
      Regra(f, v.CodigoMensagem, campo("TipoAviso"), i, t);
    }
  }
  // 9. dissídio
  if (Data(f, campo("DataDissidio"), false, QStringLiteral("Data Dissídio: "), i, t)) {
    // The dissídio value is checked only when the date passes its rule.
    if (res.ValidarDataDissidio()) {
      if (Digitos(f, campo("ValorDissidio"), QStringLiteral("Valor Dissídio: "), i, t) && !res.ValidarDissidio())
        Regra(f, res.CodigoMensagem, campo("ValorDissidio"), i, t);
    } else {
      Regra(f, res.CodigoMensagem, campo("DataDissidio"), i, t);
    }
  }
  // 10. remunerations and notice
  Data(f, campo("DataDevidaAnterior"), false, QStringLiteral("Data Recolhimento Mês Anterior: "), i, t);
  // The due date of each parcel is only checked as a date; no rule compares it with the amount.
  if (Digitos(f, campo("RemuneracaoAnterior"), QStringLiteral("Valor Remuneração do Mês Anterior: "), i, t) &&
      !res.ValidarRemuneracaoAnterior())
    Regra(f, res.CodigoMensagem, campo("RemuneracaoAnterior"), i, t);
  if (Digitos(f, campo("RemuneracaoRescisao"), QStringLiteral("Valor Remuneração do Mês Rescisório: "), i, t) &&
      !res.ValidarRemuneracaoRescisao())
    Regra(f, res.CodigoMensagem, campo("RemuneracaoRescisao"), i, t);
  Data(f, campo("DataDevidaAviso"), false, QStringLiteral("Data Devida Aviso Prévio Indenizado: "), i, t);
  if (Digitos(f, campo("ValorAvisoPrevio"), QStringLiteral("Valor Aviso Indenizado: "), i, t) &&
      !res.ValidarValorAviso())
    Regra(f, res.CodigoMensagem, campo("ValorAvisoPrevio"), i, t);
  // 11. alimony
  const QString tipoPensao = campo("TipoPensao").toUpper();
  // The pension type rule runs on the object filled from the uppercased field.
  if (!res.ValidarTipoPensao()) Regra(f, res.CodigoMensagem, campo("TipoPensao"), i, t);
  const QString percentual = campo("PercentualPensao");
  const QString valor = campo("ValorPensao");
  // A numeric percentage is a finding 334 when the type is "P" or "N" and an amount is also
  // filled. For example, type "N" with an amount of 1000 cents reports the amount. A lone "P"
  // percentage goes to its limit rule.
  if (Digitos(f, percentual, QStringLiteral("Valor Percentual da Pensão: "), i, t)) {
    if ((tipoPensao == QLatin1String("P") || tipoPensao == QLatin1String("N")) && Inteiro64(valor) > 0)
      Achado(f, valor, i, t, 334);
    else if (tipoPensao == QLatin1String("P") && !res.ValidarPercentualPensaoLimite())
      Regra(f, res.CodigoMensagem, percentual, i, t);
  }
  // The mirror of the percentage check: type "V" or "N" with a percentage above zero is finding
  // 335, reported with the percentage. A "V" amount alone goes to its own rule.
  if (Digitos(f, valor, QStringLiteral("Valor da Pensão: "), i, t)) {
    if ((tipoPensao == QLatin1String("V") || tipoPensao == QLatin1String("N")) && Inteiro64(percentual) > 0)
      Achado(f, percentual, i, t, 335);
    else if (tipoPensao == QLatin1String("V") && !res.ValidarValorPensaoArquivo())
      Regra(f, res.CodigoMensagem, valor, i, t);
  }
  // 12.
  Brancos(f, campo("Brancos"), i, t);
  Digitos(f, campo("Sequencia"), QStringLiteral("Número Sequêncial: "), i, t);
  // 13. the company's remuneration and balance sums
  SomaEmpresa.Remuneracoes += Inteiro64(campo("RemuneracaoAnterior")) + Inteiro64(campo("RemuneracaoRescisao")) +
                              Inteiro64(campo("ValorAvisoPrevio"));
  // The balance sum is compared only on the company's record 80.
  SomaEmpresa.Saldos += Inteiro64(campo("SaldoRescisorio"));
}

// ---------------------------------------------------------------------- record 42

void TArqGuia::ValidarValoresCalculados(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Trabalhador;
  const QString t = QStringLiteral("42");
  RegistroValido = true;
  // Counted before any check, as for record 40.
  ++SomaEmpresa.R42;
  PreencherValoresCalculados(r);
  TVinculo& v = FGuiaTrabalhador->Vinculo();
  const QString tipoTomador = r.Campo(QStringLiteral("TipoInscricaoTomador"));
  if (Digitos(f, tipoTomador, QStringLiteral("Tipo Inscrição Tomador: "), i, t) && !v.ValidarTipoTomador())
    Regra(f, v.CodigoMensagem, tipoTomador, i, t);
  const QString tomador = r.Campo(QStringLiteral("InscricaoTomador"));
  if (Digitos(f, tomador, QStringLiteral("Inscrição Tomador: "), i, t) && !v.ValidarInscricaoTomador())
    Regra(f, v.CodigoMensagem, tomador, i, t);
  // One sum per amount kind across the four parcels. For example, somas[0] adds the deposit of the
  // previous month, termination month, notice and fine.
  qint64 somas[5] = {0, 0, 0, 0, 0};
  for (int p = 0; p < 4; ++p)
    for (int a = 0; a < 5; ++a) {
      const QString valor = r.Campo(LayoutRescisorio::CampoValor42(p, a));
      // The label joins kind and parcel: "Multa" + " Mês Rescisão: ". A non-numeric value is
      // reported and left out of the sum.
      if (Digitos(f, valor, QString::fromUtf8(RotulosValor[a]) + QString::fromUtf8(RotulosParcela[p]), i, t))
        somas[a] += Inteiro64(valor);
    }
  Brancos(f, r.Campo(QStringLiteral("Brancos")), i, t);
  Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, t);
  // A 42 with any finding adds nothing to the company sums, so its record 80 is compared without
  // its values.
  if (!RegistroValido) return;
  SomaEmpresa.Depositos += somas[0];
  SomaEmpresa.JAM += somas[1];
  SomaEmpresa.Multas += somas[2];
  SomaEmpresa.Contribuicoes += somas[3];
  SomaEmpresa.MultasContribuicao += somas[4];
}

// ---------------------------------------------------------------------- records 44 to 46

void TArqGuia::ValidarComplemento(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Trabalhador;
  // The type text is 44, 45 or 46, whichever this line is.
  const QString t = Dois(r.Tipo);
  RegistroValido = true;
  // Each complement type is counted separately, toward Quantidade44, 45 or 46.
  if (r.Tipo == 44) ++SomaEmpresa.R44;
  else if (r.Tipo == 45) ++SomaEmpresa.R45;
  else ++SomaEmpresa.R46;
  for (int k = 1; k <= LayoutRescisorio::EntradasComplemento; ++k) {
    // Year and month are checked as one text; there is no range check on the month.
    Digitos(f, r.Campo(LayoutRescisorio::CampoAnoComplemento(k)) + r.Campo(LayoutRescisorio::CampoMesComplemento(k)),
            QStringLiteral("Competência: "), i, t);
    // Complement values are only checked as digits; they are not added to any sum.
    Digitos(f, r.Campo(LayoutRescisorio::CampoValorComplemento(k)), QStringLiteral("Valor da Competência: "), i, t);
  }
  Digitos(f, r.Campo(QStringLiteral("Sequencia")), QStringLiteral("Número Sequêncial: "), i, t);
}

// ---------------------------------------------------------------------- records 80 and 90

void TArqGuia::CompararTotal(TForma forma, const QString& campo, qint64 soma, int codigo, int indice,
                             const QString& tipo) {
  // A non-numeric total or one that differs from the sum gives the code. For example,
  // "000000000300000" against 300000 passes.
  if (!U::SomenteNumeros(campo) || Inteiro64(campo) != soma) Achado(forma, campo, indice, tipo, codigo);
}

// A record 80 closes the company: it checks its own fields, adds the company's sums into the
// file's, then compares its totals.
void TArqGuia::ValidarTotalEmpresa(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Empresa;
  const QString t = QStringLiteral("80");
  RegistroValido = true;
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  const QString noves = campo("Noves");
  // The Noves filler must be all nines, else finding 9.
  if (!U::TodosNoves(noves, static_cast<int>(noves.size()))) Achado(f, noves, i, t, 9);
  const std::pair<const char*, const char*> rotulos[] = {
      {"TotalDepositos", "Depósito FGTS: "},         {"TotalJAM", "JAM Calculado: "},
      {"TotalMultas", "Multa: "},                    {"TotalContribuicoes", "Contribução Social: "},
      {"TotalMultasContribuicao", "Multa Contribução Social: "}, {"TotalRemuneracoes", "Remuneração: "},
      {"TotalSaldos", "Saldo Rescisório: "}};
  // Each total is first checked as digits. A non-numeric total is then reported again by
  // CompararTotal with its own code.
  for (const auto& [nome, rotulo] : rotulos) Digitos(f, campo(nome), QString::fromUtf8(rotulo), i, t);
  for (const char* q : {"40", "42", "44", "45", "46", "50", "51"})
    Digitos(f, campo((QByteArray("Quantidade") + q).constData()),
            QStringLiteral("Quantidade de Registro tipo %1: ").arg(QLatin1String(q)), i, t);
  // The company sums go into the file sums whether or not this record had findings. Saldos is not
  // carried over, since the record 90 does not compare it.
  const TSomas& s = SomaEmpresa;
  SomaArquivo.R40 += s.R40;
  SomaArquivo.R42 += s.R42;
  SomaArquivo.R44 += s.R44;
  SomaArquivo.R45 += s.R45;
  SomaArquivo.R46 += s.R46;
  SomaArquivo.Depositos += s.Depositos;
  SomaArquivo.JAM += s.JAM;
  SomaArquivo.Multas += s.Multas;
  SomaArquivo.Contribuicoes += s.Contribuicoes;
  SomaArquivo.MultasContribuicao += s.MultasContribuicao;
  SomaArquivo.Remuneracoes += s.Remuneracoes;
  // comSaldos is true, so the balance total is compared here.
  CompararSomas(f, r, s, true, i, t);
  Brancos(f, campo("Brancos"), i, t);
  Digitos(f, campo("Sequencia"), QStringLiteral("Número Sequêncial: "), i, t);
}

// The totals of a record 80 or 90 against what its lines added up to, in code order (the
// balance total only on the company's record).
void TArqGuia::CompararSomas(TForma f, const TRegLinhaGuia& r, const TSomas& s, bool comSaldos, int i,
                             const QString& t) {
  // Each total is compared in turn, and each mismatch gives its own code, 315 to 328.
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  CompararTotal(f, campo("TotalDepositos"), s.Depositos, 315, i, t);
  CompararTotal(f, campo("TotalJAM"), s.JAM, 316, i, t);
  CompararTotal(f, campo("TotalMultas"), s.Multas, 317, i, t);
  CompararTotal(f, campo("TotalContribuicoes"), s.Contribuicoes, 318, i, t);
  CompararTotal(f, campo("TotalMultasContribuicao"), s.MultasContribuicao, 319, i, t);
  CompararTotal(f, campo("TotalRemuneracoes"), s.Remuneracoes, 320, i, t);
  if (comSaldos) CompararTotal(f, campo("TotalSaldos"), s.Saldos, 321, i, t);
  CompararTotal(f, campo("Quantidade40"), s.R40, 322, i, t);
  CompararTotal(f, campo("Quantidade42"), s.R42, 323, i, t);
  CompararTotal(f, campo("Quantidade44"), s.R44, 324, i, t);
  CompararTotal(f, campo("Quantidade45"), s.R45, 325, i, t);
  CompararTotal(f, campo("Quantidade46"), s.R46, 326, i, t);
  // This reader counts no records 50 or 51, so any count other than zero is a finding.
  CompararTotal(f, campo("Quantidade50"), 0, 327, i, t);
  CompararTotal(f, campo("Quantidade51"), 0, 328, i, t);
}

void TArqGuia::ValidarTotalArquivo(const TRegLinhaGuia& r, int i) {
  const TForma f = TForma::Cabecalho;
  const QString t = QStringLiteral("90");
  // Record 90 uses the header form and compares the file sums without the balance total.
  RegistroValido = true;
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  const QString noves = campo("Noves");
  if (!U::TodosNoves(noves, static_cast<int>(noves.size()))) Achado(f, noves, i, t, 9);
  const std::pair<const char*, const char*> rotulos[] = {
      {"TotalRemuneracoes", "Total Remuneração: "}, {"TotalDepositos", "Total Depósito FGTS: "},
      {"TotalJAM", "Total JAM Calculado: "},        {"TotalMultas", "Total Multa: "},
      {"TotalContribuicoes", "Total Contribução Social: "},
      {"TotalMultasContribuicao", "Total Multa Contribução Social: "}};
  for (const auto& [nome, rotulo] : rotulos) Digitos(f, campo(nome), QString::fromUtf8(rotulo), i, t);
  for (const char* q : {"40", "42", "44", "45", "46", "50", "51"})
    Digitos(f, campo((QByteArray("Quantidade") + q).constData()),
            QStringLiteral("Quantidade de Registro tipo %1: ").arg(QLatin1String(q)), i, t);
  const TSomas& s = SomaArquivo;
  CompararSomas(f, r, s, false, i, t);
  Brancos(f, campo("Brancos"), i, t);
  Digitos(f, campo("Sequencia"), QStringLiteral("Número Sequêncial: "), i, t);
}

// ---------------------------------------------------------------------- keys and order

bool TArqGuia::ValidarOrdem(const TRegLinhaGuia& r, int i) {
  // For a company, the key is the number of type and inscription joined: "1" + "12345678000199"
  // gives 112345678000199. The key must not go down from the previous company; an equal key
  // passes.
  const QString t = Dois(r.Tipo);
  if (r.Tipo == 10) {
    const qint64 chave = Inteiro64(r.Campo(QStringLiteral("TipoInscricao")) + r.Campo(QStringLiteral("Inscricao")));
    if (FEmpresaAtual.Existe && chave < FEmpresaAtual.Chave) {
      Achado(TForma::Empresa, r.Campo(QStringLiteral("Inscricao")), i, t, 232);
      return false;
    }
    return true;
  }
  // Worker records are ordered only within one inscription and PIS. A different pair passes
  // without comparison.
  if (!FTrabalhadorAtual.Existe) return true;
  if (Inteiro64(r.Campo(QStringLiteral("Inscricao"))) != FTrabalhadorAtual.Inscricao ||
      Inteiro64(r.Campo(QStringLiteral("PIS"))) != FTrabalhadorAtual.PIS)
    return true;
  const TDateTime admissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")), false);
  const int categoria = U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria")));
  // For the same inscription and PIS, the admission date must not go back, and on the same date
  // the category must not go down. Either case is finding 232. ValidarChaves already makes a 42 to
  // 46 match the worker exactly, so for those this check passes.
  if (admissao < FTrabalhadorAtual.Admissao ||
      (admissao == FTrabalhadorAtual.Admissao && categoria < FTrabalhadorAtual.Categoria)) {
    Achado(TForma::Trabalhador, r.Campo(QStringLiteral("DataAdmissao")), i, t, 232);
    return false;
  }
  return true;
}

// Returns false when the line breaks the key rules. ValidarLinhas then stops the line pass at that
// line.
bool TArqGuia::ValidarChaves(const TRegLinhaGuia& r, int i) {
  const QString t = Dois(r.Tipo);
  const QString tipo = r.Campo(QStringLiteral("TipoInscricao"));
  const QString inscricao = r.Campo(QStringLiteral("Inscricao"));
  if (r.Tipo == 10) {
    bool ok = ValidarOrdem(r, i);
    const QString barras = r.Campo(QStringLiteral("CodigoBarras"));
    // The bar code is compared only with the company just before and only when its order passed. A
    // repeat is finding 386.
    if (ok && FEmpresaAtual.Existe && barras == FEmpresaAtual.CodigoBarras) {
      Achado(TForma::Empresa, barras, i, t, 386);
      ok = false;
    }
    // The company becomes current even after a finding. The PIS list and the current worker start
    // over, so PIS repeats are looked for only within one company.
    FEmpresaAtual.TipoInscricao = tipo;
    FEmpresaAtual.Inscricao = inscricao;
    FEmpresaAtual.CodigoBarras = barras;
    FEmpresaAtual.Chave = Inteiro64(tipo + inscricao);
    FEmpresaAtual.Existe = true;
    FListaPIS.clear();
    FTrabalhadorAtual = {};
    return ok;
  }
  if (r.Tipo == 40) {
    // The type is compared as text and the inscription as a number, so "00012" matches "12". A
    // worker outside the current company is finding 349.
    if (tipo != FEmpresaAtual.TipoInscricao || Inteiro64(inscricao) != Inteiro64(FEmpresaAtual.Inscricao)) {
      Achado(TForma::Trabalhador, inscricao, i, t, 349);
      return false;
    }
    // A worker out of order stops here, before the duplicate check, and does not become the
    // current worker.
    if (!ValidarOrdem(r, i)) return false;
    const qint64 pis = Inteiro64(r.Campo(QStringLiteral("PIS")));
    bool ok = true;
    // A PIS already seen in this company is finding 359. The line still becomes the current
    // worker, so its 42 matches it.
    if (FListaPIS.contains(pis)) {
      Achado(TForma::Trabalhador, r.Campo(QStringLiteral("PIS")), i, t, 359);
      ok = false;
    }
    FListaPIS.insert(pis);
    FTrabalhadorAtual.TipoInscricao = tipo;
    FTrabalhadorAtual.Inscricao = Inteiro64(inscricao);
    FTrabalhadorAtual.PIS = pis;
    FTrabalhadorAtual.Categoria = U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria")));
    FTrabalhadorAtual.Admissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")), false);
    FTrabalhadorAtual.Existe = true;
    return ok;
  }
  if (r.Tipo == 42 || r.Tipo == 44 || r.Tipo == 45 || r.Tipo == 46) {
    // A 42 or complement must repeat every part of the current worker's key: type, inscription,
    // PIS, category and admission. It also needs a worker before it, else finding 349.
    if (!FTrabalhadorAtual.Existe || tipo != FTrabalhadorAtual.TipoInscricao ||
        Inteiro64(inscricao) != FTrabalhadorAtual.Inscricao ||
        Inteiro64(r.Campo(QStringLiteral("PIS"))) != FTrabalhadorAtual.PIS ||
        U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria"))) != FTrabalhadorAtual.Categoria ||
        DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")), false) != FTrabalhadorAtual.Admissao) {
      Achado(TForma::Trabalhador, r.Campo(QStringLiteral("PIS")), i, t, 349);
      return false;
    }
    return ValidarOrdem(r, i);
  }
  // Records 00, 80 and 90 carry no key to check.
  return true;
}

// ====================================================================== TArqRetornoGuia

TArqRetornoGuia::TArqRetornoGuia(int tipoGuia) {
  // A type of zero or less is refused with ENegocio before anything is set.
  if (tipoGuia <= 0) throw ENegocio(QStringLiteral("Tipo de Guia não definido."));
  TipoGuia = tipoGuia;
  // Type 5 gives letter "P" and type 4 gives "V"; any other type leaves LetraTipo as it was.
  if (tipoGuia == 5) LetraTipo = QStringLiteral("P");
  else if (tipoGuia == 4) LetraTipo = QStringLiteral("V");
  TipoArquivo = tipoGuia;
}

// Adds the return-file state to the base reset.
void TArqRetornoGuia::Inicializar() {
  TArqGuia::Inicializar();
  RetornoReenvio = false;
  ArquivoRegistrado = false;
  GuiasEmpresa = 0;
  GuiasTrabalhador = 0;
  VinculosProcessados.clear();
}

bool TArqRetornoGuia::ImportarReenvio() {
  // The rejected-resend importer is not part of this program yet: the file is refused as it stands.
  InconsistenciaCabecalho(QString(), -1, QStringLiteral("00"), 385);
  return false;
}

// Reads, checks, stores and then records the protocol. Every path returns or rethrows with the
// file closed.
bool TArqRetornoGuia::Importar() {
  TMemoriaReferencia memoria;
  // The reset runs before each import, so the counters and keys of a previous file never carry
  // over.
  Inicializar();
  RegistroValido = true;
  ArquivoValido = true;
  CodigoMensagem.clear();
  TipoArquivo = TipoGuia;
  Registros.clear();
  IndiceAdmissoes = TIndiceAdmissoes();
  // Clears the findings kept from the previous import.
  LimparInconsistencias();
  if (Progresso) Progresso->IniciarFase(QStringLiteral("Validando arquivo"));
  bool resultado = false;
  try {
    // A file that cannot be opened is finding 151, reported with the file name.
    if (!Abrir()) {
      InconsistenciaCabecalho(NomeArquivo, -1, QString(), 151);
    } else {
      // The store pass runs only when all three checking passes found nothing. Its failure is
      // finding 442.
      if (ValidarConteudo()) {
        resultado = GravarGuias();
        if (!resultado) InconsistenciaCabecalho(QString(), -1, QStringLiteral("00"), 442);
      } else if (RetornoReenvio) {
        resultado = ImportarReenvio();
      }
    }
    // Runs for a failed or a successful import, except when the exception below is thrown.
    RegistrarProtocolo(resultado);
  } catch (const EInconsistenciaNaoCadastrada&) {
    // A finding whose code is missing from the catalog stops everything: the message code is set
    // to "0396", the file is closed, and the exception reaches the caller without a protocol.
    CodigoMensagem = QStringLiteral("0396");
    Fechar();
    throw;
  }
  Fechar();
  // A successful import leaves no message code.
  if (resultado) CodigoMensagem.clear();
  return resultado;
}

// A first line longer than 90 characters with nothing but blanks from position 91 counts as a
// resend header. A line of exactly 90 characters does not.
bool TArqRetornoGuia::CabecalhoReenvio(const QString& primeiraLinha) {
  // The line must reach position 91: a shorter first line is a damaged guide file.
  return primeiraLinha.size() > 90 && primeiraLinha.mid(90).trimmed().isEmpty();
}

bool TArqRetornoGuia::ValidarConteudo() {
  // An empty file gives an empty first line, which is never a resend header.
  const QString primeira = Linhas.isEmpty() ? QString() : Linhas.first();
  // The answered sent file is known only once the header parsed (the line pass fills it): a
  // file refused before that changes nothing stored about the file it claims to answer.
  if (TipoGuia == ArquivoRetornoGuia && CabecalhoReenvio(primeira)) {
    RetornoReenvio = true;
    return false;
  }
  // One TRegRegistro per line, indexed like Linhas, filled by the structure pass.
  Registros.assign(static_cast<size_t>(Linhas.size()), TRegRegistro());
  // The progress maximum is set at five steps per line.
  if (Progresso) Progresso->DefinirMaximo(5 * static_cast<int>(Linhas.size()));
  // The passes run in order and stop at the first failed one, so the identification pass never
  // sees a file with a bad structure.
  return ValidarEstrutura() && ValidarIdentificacao() && ValidarLinhas();
}

// Reads at most MaximoCaracteresLinha per line. A first line not starting with "00" ends the read,
// and the structure pass then refuses the file with 385.
QStringList TArqRetornoGuia::LerLinhasGuia(QIODevice& arquivo, bool* erro) {
  Win1252::TLeitorLinhas leitor(arquivo, MaximoCaracteresLinha);
  QStringList linhas;
  QString linha, ultima;
  bool cauda = false, temUltima = false;
  qsizetype danificadas = 0;
  // Once a line of unknown type appears it is kept and the tail begins. From then on only the last
  // line read is kept, and it is appended at the end.
  while (leitor.Proxima(linha)) {
    // A line cut short keeps failing the length check when what was read past was more than blanks.
    if (leitor.RestoComConteudo && SemBrancosFinais(linha).size() <= LayoutRescisorio::TamanhoLinha)
      linha[linha.size() - 1] = QLatin1Char('?');
    if (linhas.isEmpty()) {
      linhas << linha;
      if (!linha.startsWith(QLatin1String("00"))) break;
      continue;
    }
    if (cauda) {
      ultima = linha;
      temUltima = true;
      continue;
    }
    if (TipoLinha(linha) < 0) {
      linhas << linha;
      cauda = true;
      continue;
    }
    // More than MaximoLinhasDanificadas lines of the wrong length, or reaching MaximoLinhasGuia
    // lines, cuts the list to the header alone. The structure pass then refuses it as too short.
    if ((SemBrancosFinais(linha).size() != LayoutRescisorio::TamanhoLinha && ++danificadas > MaximoLinhasDanificadas) ||
        linhas.size() >= MaximoLinhasGuia) {
      linhas = QStringList{linhas.first()};
      break;
    }
    linhas << linha;
  }
  if (temUltima) linhas << ultima;
  // Reports the reader's error flag when the caller asked for it.
  if (erro) *erro = leitor.Erro;
  return linhas;
}

// The base's line reading, with this file's reader.
bool TArqRetornoGuia::LerLinhas(QIODevice& arquivo) { return LerLinhasCom(arquivo, &LerLinhasGuia); }

// ---------------------------------------------------------------------- structure pass

bool TArqRetornoGuia::ValidarEstrutura() {
  const QString l1 = Linhas.isEmpty() ? QString() : Linhas.first();
  const bool cabecalho = l1.startsWith(QLatin1String("00"));
  FTipoResponsavel = FInscricaoResponsavel = FNomeResponsavel = QString();
  if (cabecalho) {
    const TLayoutRegistro& h = *LayoutGuia::Layout(QStringLiteral("00"));
    FTipoResponsavel = h.Extrair(l1, QStringLiteral("TipoInscricaoResponsavel")).trimmed();
    FInscricaoResponsavel = h.Extrair(l1, QStringLiteral("InscricaoResponsavel")).trimmed();
    FNomeResponsavel = SemBrancosFinais(h.Extrair(l1, QStringLiteral("RazaoSocialResponsavel")));
  }
  const int n = static_cast<int>(Linhas.size());
  if (n <= 3 || !cabecalho || !Linhas[1].startsWith(QLatin1String("10")) ||
      !Linhas[2].startsWith(QLatin1String("40")) || !Linhas.last().startsWith(QLatin1String("90"))) {
    InconsistenciaCabecalho(QString(), -1, QStringLiteral("00"), 385);
    return false;
  }
  const TLayoutRegistro& chave = LayoutRescisorio::ChaveTrabalhador();
  const TLayoutRegistro& l40 = *LayoutGuia::Layout(QStringLiteral("40"));
  const TLayoutRegistro& l10 = *LayoutGuia::Layout(QStringLiteral("10"));
  QString nomeEmpresa, nomeTrabalhador, nascimento, movimento;
  // Fills each TRegRegistro with the identification of its line. A 40 to 46 takes the current
  // company's name, and a 42 to 46 takes the name, birth date and movement of the 40 before it.
  for (int i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    const QString& linha = Linhas[i];
    const int tipo = TipoLinha(linha);
    if (tipo < 0) {
      // An unknown type is finding 113 and stops the pass at that line.
      InconsistenciaCabecalho(linha.left(2), i, linha.left(2), 113);
      return false;
    }
    TRegRegistro& r = Registros[static_cast<size_t>(i)];
    r.CodRegistro = linha.left(2);
    if (tipo == 0) {
      r.TpInscricao = FTipoResponsavel;
      r.NuInscricao = FInscricaoResponsavel;
      r.NoRazaoSocial = FNomeResponsavel;
    } else if (tipo == 10) {
      r.TpInscricao = l10.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = l10.Extrair(linha, QStringLiteral("Inscricao"));
      r.NoRazaoSocial = l10.Extrair(linha, QStringLiteral("RazaoSocial"));
      nomeEmpresa = r.NoRazaoSocial;
    } else if (tipo >= 40 && tipo <= 46) {
      r.TpInscricao = chave.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = chave.Extrair(linha, QStringLiteral("Inscricao"));
      r.NoRazaoSocial = nomeEmpresa;
      r.NuPIS = chave.Extrair(linha, QStringLiteral("PIS"));
      r.CoCategoria = chave.Extrair(linha, QStringLiteral("Categoria"));
      r.DtAdmissao = chave.Extrair(linha, QStringLiteral("DataAdmissao"));
      if (tipo == 40) {
        nomeTrabalhador = l40.Extrair(linha, QStringLiteral("NomeTrabalhador"));
        nascimento = l40.Extrair(linha, QStringLiteral("DataNascimento"));
        movimento = l40.Extrair(linha, QStringLiteral("Movimentacao"));
      }
      r.NoTrabalhador = nomeTrabalhador;
      r.DtNascimento = nascimento;
      r.CoMovimentacao = movimento;
    } else {
      // Records 80 and 90 give their type and inscription raw from positions 3 and 4 to 17; only
      // an 80 takes a company name.
      r.TpInscricao = linha.mid(2, 1);
      r.NuInscricao = linha.mid(3, 14);
      r.NoRazaoSocial = tipo == 80 ? nomeEmpresa : QString();
    }
    // A control character stops the pass at its line, with the finding SemControles records.
    if (!SemControles(linha, i, tipo)) return false;
    Avancar();
  }
  // The admission index is built only after every line is identified, so record 40's admission
  // rule sees the whole file.
  IndiceAdmissoes = TIndiceAdmissoes(Registros);
  // The second loop checks the sequence: one header, and one 90 that is also the last line. Each
  // record must be followed by an allowed type: 10 by 40, 40 by 42, 42 to 46 by 10, 40, 44 to 46
  // or 80, and 80 by 10 or 90.
  int cabecalhos = 0, finais = 0;
  for (int i = 0; i < n; ++i) {
    const int tipo = Registros[static_cast<size_t>(i)].CodRegistro.toInt();
    if (tipo == 0 && ++cabecalhos > 1) {
      InconsistenciaCabecalho(Registros[static_cast<size_t>(i)].CodRegistro, i, QStringLiteral("00"), 135);
      return false;
    }
    if (tipo == 90) {
      if (++finais > 1 || i != n - 1) {
        InconsistenciaCabecalho(Registros[static_cast<size_t>(i)].CodRegistro, i, QStringLiteral("90"), 135);
        return false;
      }
      continue;
    }
    // The header's successor was already fixed as a 10 by the shape check, and the last line has
    // no successor.
    if (tipo == 0 || i + 1 >= n) continue;
    const int seguinte = Registros[static_cast<size_t>(i + 1)].CodRegistro.toInt();
    bool cabe = true;
    switch (tipo) {
    case 10: cabe = seguinte == 40; break;
    case 40: cabe = seguinte == 42; break;
    case 42:
    case 44:
    case 45:
    case 46:
      cabe = seguinte == 10 || seguinte == 40 || seguinte == 44 || seguinte == 45 || seguinte == 46 || seguinte == 80;
      break;
    case 80: cabe = seguinte == 10 || seguinte == 90; break;
    default: break;
    }
    // For example, 40 then 44 fails: finding 135 is reported at the 44's line and type.
    if (!cabe) {
      InconsistenciaCabecalho(Registros[static_cast<size_t>(i + 1)].CodRegistro, i + 1,
                              Registros[static_cast<size_t>(i + 1)].CodRegistro, 135);
      return false;
    }
  }
  // The earlier returns already stopped on each finding, so this is only false when a finding was
  // recorded in another way.
  return ArquivoValido;
}

// A control character (a NUL, a form feed, an undefined Windows-1252 byte) inside a record is
// a finding of the field that holds it, with the field's own format code: digits 0011, dates
// 0212, fixed fills 0009, texts 0385. The file stops here, so no such value reaches a rule, a
// lookup or the protocol. Characters past position 500 are left to the length check.
bool TArqRetornoGuia::SemControles(const QString& linha, int indice, int tipo) {
  // Only the first TamanhoLinha characters are scanned; p is 0-based.
  const qsizetype p = Win1252::PrimeiroControle(linha.left(LayoutRescisorio::TamanhoLinha));
  if (p < 0) return true;
  const TLayoutRegistro* layout = LayoutGuia::Layout(Dois(tipo));
  const TCampoLayout* campo = nullptr;
  if (layout)
    for (const TCampoLayout& c : layout->Campos)
      if (p + 1 >= c.Inicio && p + 1 <= c.Fim()) campo = &c;
  int codigo = 385;
  if (campo) {
    switch (campo->Formato) {
    case F::Numero:
    case F::Digito:
    case F::Valor:
    case F::Sequencia: codigo = 11; break;
    case F::Data:
    case F::DataOpcional: codigo = 212; break;
    case F::Zeros:
    case F::Noves:
    case F::Brancos:
    case F::Constante: codigo = 9; break;
    case F::ComoEsta:
    // A field taken as it stands reports 212 when its name starts with "Data", otherwise 11.
    case F::MaiusculasComoEsta: codigo = campo->Nome.startsWith(QLatin1String("Data")) ? 212 : 11; break;
    case F::Texto:
    case F::SemMaiusculas: codigo = 385; break;
    }
  }
  // The content shows the field name and its text with the controls made visible. When no field
  // covers the position, it shows the position and up to ten characters from it.
  const QString texto = campo ? campo->Nome + QStringLiteral(": ") + Win1252::ControlesVisiveis(campo->Extrair(linha))
                              : QStringLiteral("Posição %1: ").arg(p + 1) + Win1252::ControlesVisiveis(linha.mid(p, 10));
  const TForma forma = tipo == 10 ? TForma::Empresa : tipo >= 40 && tipo <= 46 ? TForma::Trabalhador : TForma::Cabecalho;
  Achado(forma, texto, indice, Dois(tipo), codigo);
  return false;
}

// ---------------------------------------------------------------------- identification pass

bool TArqRetornoGuia::ValidarIdentificacao() {
  // A company and a worker are reused for every line, holding only what the identification rules
  // read.
  TEmpresa empresa;
  empresa.CarregaAssociados = false;
  TTrabalhador trabalhador;
  trabalhador.CarregaAssociados = false;
  TVinculo& vinculo = trabalhador.Vinculo();
  for (size_t k = 0; k < Registros.size(); ++k) {
    if (Cancelado()) return false;
    const int i = static_cast<int>(k);
    const TRegRegistro& r = Registros[k];
    const int tipo = r.CodRegistro.toInt();
    // Totals carry no identification to check.
    if (tipo == 80 || tipo == 90) {
      Avancar();
      continue;
    }
    const TForma f = tipo == 0 ? TForma::Cabecalho : tipo == 10 ? TForma::Empresa : TForma::Trabalhador;
    const QString t = r.CodRegistro;
    if (Digitos(f, r.TpInscricao, QStringLiteral("Tipo de Inscrição: "), i, t)) {
      empresa.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.TpInscricao));
      // The type rule runs only on a numeric type.
      if (!empresa.ValidarTipoInscricao()) Regra(f, empresa.CodigoMensagem, r.TpInscricao, i, t);
    }
    if (Digitos(f, r.NuInscricao, QStringLiteral("Inscrição: "), i, t)) {
      // The type is set again from the text, so the inscription rule reads this line's type even
      // when the type was not numeric.
      empresa.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.TpInscricao));
      empresa.Inscricao = r.NuInscricao.trimmed();
      if (!empresa.ValidarInscricao()) Regra(f, empresa.CodigoMensagem, r.NuInscricao, i, t);
    }
    // Only records 40 to 46 reach here with a type of 40 or more, since 80 and 90 were skipped
    // above.
    if (tipo >= 40) {
      trabalhador.PIS = r.NuPIS;
      trabalhador.DataNascimento = DataDoCampo(r.DtNascimento, false);
      vinculo.DataAdmissao = DataDoCampo(r.DtAdmissao, false);
      vinculo.Categoria = static_cast<qint8>(U::TextoParaInteiro(r.CoCategoria));
      vinculo.Movimentacao = r.CoMovimentacao.trimmed();
      if (Digitos(f, r.NuPIS, QStringLiteral("PIS/PASEP: "), i, t) && !trabalhador.ValidarPIS())
        Regra(f, trabalhador.CodigoMensagem, r.NuPIS, i, t);
      // An admission date that parses but is before 2 January 1900, 1 January 1900 for example, is
      // finding 43.
      if (Data(f, r.DtAdmissao, false, QStringLiteral("Data de Admissão: "), i, t) &&
          vinculo.DataAdmissao > DataNula && vinculo.DataAdmissao < Datas::Codificar(1900, 1, 2))
        Achado(f, r.DtAdmissao, i, t, 43);
      Digitos(f, r.CoCategoria, QStringLiteral("Categoria: "), i, t);
    }
    Avancar();
  }
  return ArquivoValido;
}

// ---------------------------------------------------------------------- line pass

bool TArqRetornoGuia::ValidarLinhas() {
  if (Progresso) {
    Progresso->EncerrarFase(QStringLiteral("Validando arquivo"));
    Progresso->IniciarFase(QStringLiteral("Validando Informações"));
  }
  // The carried state starts clean, because the later lines are checked against it.
  FEmpresaAtual = {};
  FTrabalhadorAtual = {};
  FListaPIS.clear();
  SomaEmpresa = {};
  SomaArquivo = {};
  Empresas = 0;
  TRegLinhaGuia r;
  // The pass reads per line and records its findings in one transaction: a transaction per
  // lookup would pay a forced-write commit for every query. The findings are committed however
  // the pass ends, as each of them was before.
  TEscopoTransacao transacao(*Sessao);
  bool cancelado = false;
  for (int i = 0; i < Linhas.size(); ++i) {
    if (Cancelado()) {
      cancelado = true;
      break;
    }
    // A line that fails to split or breaks its keys ends the pass. The lines after it get no
    // checks, and the file is already invalid through the finding.
    if (!SepararCampos(Linhas[i], r, i)) break;
    if (!ValidarChaves(r, i)) break;
    switch (r.Tipo) {
    case 0: ValidarCabecalho(r, i); break;
    case 10: ValidarEmpresa(r, i); break;
    case 40: ValidarTrabalhador(r, i); break;
    case 42: ValidarValoresCalculados(r, i); break;
    case 44:
    case 45:
    case 46: ValidarComplemento(r, i); break;
    case 80: ValidarTotalEmpresa(r, i); break;
    case 90: ValidarTotalArquivo(r, i); break;
    default: break;
    }
    Avancar();
  }
  // The findings are committed on every way out of the loop, a cancel or a break included.
  transacao.Confirmar();
  // A cancel returns false without closing the progress phase.
  if (cancelado) return false;
  if (Progresso) Progresso->EncerrarFase(QStringLiteral("Validando Informações"));
  return ArquivoValido;
}

// ---------------------------------------------------------------------- store pass

bool TArqRetornoGuia::GravarGuias() {
  const QString fase = QStringLiteral("Incluindo informações na base");
  if (Progresso) Progresso->IniciarFase(fase);
  GuiasEmpresa = 0;
  GuiasTrabalhador = 0;
  VinculosProcessados.clear();
  bool ok = true;
  try {
    // All guides and state changes go into one transaction, confirmed only when every line and the
    // link update succeeded.
    TEscopoTransacao transacao(*Sessao);
    TRegLinhaGuia r;
    // The processed guide takes the header's payment date and identifier.
    for (int i = 0; i < Linhas.size() && ok; ++i) {
      if (Cancelado()) {
        ok = false;
        break;
      }
      if (!SepararCampos(Linhas[i], r, i)) {
        ok = false;
        break;
      }
      // Lines are read in order. The header fills the date and identifier, and a 10 fills and
      // stores its company guide. A 40 fills the worker, and its 42 completes and stores the
      // worker guide. Records 44 to 46, 80 and 90 store nothing.
      switch (r.Tipo) {
      case 0: PreencherResponsavel(r); break;
      case 10:
        PreencherEmpresa(r);
        // A company guide that fails to store ends the loop through ok, and the transaction is
        // left unconfirmed.
        ok = GuiaEmpresa().GravarProcessada();
        if (ok) ++GuiasEmpresa;
        break;
      case 40: PreencherTrabalhador(r); break;
      case 42:
        PreencherValoresCalculados(r);
        ok = GuiaTrabalhador().Gravar();
        if (ok) ++GuiasTrabalhador;
        break;
      default: break;
      }
      Avancar();
    }
    // Only a return file moves links, inside the same transaction before the commit.
    if (ok && TipoGuia == ArquivoRetornoGuia) AtualizarArvore();
    if (ok) transacao.Confirmar();
  } catch (const EInconsistenciaNaoCadastrada&) {
    // Rethrown so that Importar can set "0396". Any other standard exception makes the pass fail.
    throw;
  } catch (const std::exception&) {
    ok = false;
  }
  // On failure the counters and the processed list are cleared, so callers see nothing stored. On
  // success the observer hears of each moved link only after the commit.
  if (!ok) {
    VinculosProcessados.clear();
    GuiasEmpresa = 0;
    GuiasTrabalhador = 0;
  } else if (Observador) {
    for (const TChaveVinculoGuia& c : VinculosProcessados) Observador->VinculoProcessado(c);
  }
  if (Progresso) Progresso->EncerrarFase(fase);
  return ok;
}

void TArqRetornoGuia::AtualizarArvore() {
  // The link is looked up by its key among the stored links (the registration tree holds every
  // one of them); a link in state 2 becomes 3, in the store pass's transaction.
  const TLayoutRegistro& chave = LayoutRescisorio::ChaveTrabalhador();
  // Only records 40 carry a link; their key is read with the shared worker-key layout.
  for (const QString& linha : Linhas) {
    if (!linha.startsWith(QLatin1String("40"))) continue;
    TChaveVinculoGuia c;
    c.TipoInscricao = U::TextoParaInteiro(chave.Extrair(linha, QStringLiteral("TipoInscricao")));
    c.Inscricao = Inteiro64(chave.Extrair(linha, QStringLiteral("Inscricao")));
    c.PIS = Inteiro64(chave.Extrair(linha, QStringLiteral("PIS")));
    c.Categoria = U::TextoParaInteiro(chave.Extrair(linha, QStringLiteral("Categoria")));
    c.DataAdmissao = DataDoCampo(chave.Extrair(linha, QStringLiteral("DataAdmissao")), false);
    // A link without a valid admission date is skipped, since the date is part of the key.
    if (c.DataAdmissao <= DataNula) continue;
    static const QString condicao = QStringLiteral(
        " WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?");
    // The five parameters follow the order of the placeholders in condicao.
    const TValoresSQL chaveVinculo{TValorSQL::Inteiro(c.TipoInscricao), TValorSQL::Inteiro64(c.Inscricao),
                                   TValorSQL::Inteiro64(c.PIS), TValorSQL::InteiroComZero(c.Categoria),
                                   TValorSQL::Data(c.DataAdmissao, true)};
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") +
                                           condicao,
                                       chaveVinculo);
    // A key with no stored link is skipped.
    if (ds->IsEmpty()) continue;
    ds->First();
    // Only a link in state 2 moves; links in any other state are left as they are.
    if (ds->FieldByName(QStringLiteral("IC_ESTADO_MOVIMENTO")).AsInteger() != 2) continue;
    // The new state comes first, matching the SET placeholder, followed by the five key values of
    // the WHERE.
    TValoresSQL valores{TValorSQL::InteiroComZero(3)};
    valores.insert(valores.end(), chaveVinculo.begin(), chaveVinculo.end());
    Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ?") + condicao,
                            valores);
    // The list is reported to the observer only if the transaction is later confirmed.
    VinculosProcessados << c;
  }
}

// ---------------------------------------------------------------------- protocol

void TArqRetornoGuia::RegistrarProtocolo(bool sucesso) {
  // Without a file identifier there is no protocol to record, for example when the header was
  // never read.
  if (IdentificadorArquivo.trimmed().isEmpty()) return;
  TProtocolo protocolo;
  protocolo.Identificador = IdentificadorArquivo.trimmed();
  // Records the validation result, with 0 as its second argument, and keeps whether it was
  // registered.
  ArquivoRegistrado = protocolo.RegistrarValidacao(sucesso, 0);
  // A failed copy of an already imported file must not wipe the processing dates recorded.
  if (TipoGuia == ArquivoRetornoGuia && UltimaDataProcessamento > DataNula)
    protocolo.RegistrarProcessamento(UltimaDataProcessamento);
}
