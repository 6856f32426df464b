/*
 * Reads a fixed-width file of records 00, 10, 40, 43 to 45 and 90, checks it and stores it.
 * Importar opens the file and runs ValidarConteudo, which chains three passes, each only when the
 * one before passed: the structure pass fills Registros (one identification row per line), the
 * identification pass checks the key columns, and the content pass checks every field with the
 * business objects' rules. Only then does GravarLinhas store every line in one transaction. Every
 * finding goes through Achado to RegistrarInconsistencia, which clears RegistroValido and
 * ArquivoValido. The content and store passes share walk state that carries a record's context to
 * the lines after it: the current company, the last worker key, the last record 40, its
 * competences, and the last FPAS.
 */
#include "unArqFolha.h"
#include "unAchadosArquivo.h"
#include "unAlteracaoCadastral.h"
#include "unComplementoSaldo.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
#include "unResponsavel.h"
#include "unSinais.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDiaUtil.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include "UnRescisao.h"
#include <algorithm>

using U = TUtilitarios;
namespace L = LayoutFolha;

namespace {

// Phase names reported through Progresso; the visualization phase runs only after a successful
// store.
const QString FaseArquivo = QStringLiteral("Validando arquivo");
const QString FaseInformacoes = QStringLiteral("Validando informações");
const QString FaseGravacao = QStringLiteral("Incluindo informações na base");
const QString FaseVisualizacao = QStringLiteral("Preparando visualização da tela");

using CamposArquivo::Dois;
using CamposArquivo::SemBrancosFinais;
qint64 Inteiro64(const QString& t) { return U::TextoParaInteiro64(t); }
// The seven record types the file may hold; TipoLinha gives -1 for any other two digits.
bool TipoValido(int t) { return t == 0 || t == 10 || t == 40 || t == 43 || t == 44 || t == 45 || t == 90; }
// Also true for 41 and 42, but TipoValido turns those into -1 first, so only 40 and 43 to 45 reach
// this test from the passes.
bool TipoTrabalhador(int t) { return t >= 40 && t <= 45; }

// Record type of a line's positions 1-2; -1 when not two digits of a type of the file.
int TipoLinha(const QString& linha) {
  // Examples: "43…" gives 43, "41…" and "4A…" give -1, and a line of fewer than two characters
  // gives -1.
  const QString t = linha.left(2);
  if (t.size() != 2 || !U::SomenteNumeros(t)) return -1;
  const int n = t.toInt();
  return TipoValido(n) ? n : -1;
}

TDateTime DataDoCampo(const QString& texto) { return CamposArquivo::Data(texto, false); }

// Keeps the trimmed text, leading zeros included, only when its number is above zero; "000000"
// gives an empty string, so the stored column stays empty.
QString VazioSeZero(const QString& t) { return Inteiro64(t) > 0 ? t.trimmed() : QString(); }

bool Zeros(const QString& t) { return U::TodosZeros(t, static_cast<int>(t.size())); }

} // namespace

QString TRegLinhaFolha::Campo(const QString& nome) const {
  // A record left without a layout (a failed split, or a default TRegLinhaFolha such as FUltimo40
  // before the first 40) answers empty for every name.
  if (!Layout) return QString();
  const int i = L::IndiceCampo(*Layout, nome);
  // A name missing from the layout, or an index past the split fields, also gives an empty string
  // rather than failing.
  return i < 0 || i >= static_cast<int>(Campos.size()) ? QString() : Campos[static_cast<size_t>(i)];
}

// ====================================================================== TArqFolha

TArqFolha::TArqFolha() {
  // The constructor sets the file kind and creates the objects before Inicializar, because
  // Inicializar configures those objects; the qualified call runs this class's version.
  TipoArquivo = ArquivoFolha;
  CriarObjetos();
  TArqFolha::Inicializar();
}

TArqFolha::~TArqFolha() = default;

// The six business objects the passes fill and validate. LiberarObjetos drops them at the end of
// Importar, so Importar and ValidarConteudo create them again when FResponsavel is null.
void TArqFolha::CriarObjetos() {
  FResponsavel = std::make_unique<TResponsavel>();
  FEmpresa = std::make_unique<TEmpresa>();
  FTrabalhador = std::make_unique<TTrabalhador>();
  FComplemento = std::make_unique<TComplementoSaldo>();
  FAlteracao = std::make_unique<TAlteracaoCadastral>();
  FConta = std::make_unique<TContaSaldoTrabalhador>();
}

void TArqFolha::LiberarObjetos() {
  FResponsavel.reset();
  FEmpresa.reset();
  FTrabalhador.reset();
  FComplemento.reset();
  FAlteracao.reset();
  FConta.reset();
}

void TArqFolha::Inicializar() {
  // Turns off associated loading on each object so that rule checks do not pull related rows; a
  // null pointer (after LiberarObjetos) is skipped.
  for (TNegocio* o : std::initializer_list<TNegocio*>{FResponsavel.get(), FEmpresa.get(), FTrabalhador.get(),
                                                       FComplemento.get(), FAlteracao.get(), FConta.get()})
    if (o) o->CarregaAssociados = false;
  if (FTrabalhador) {
    // The worker's link owns nested worker, company and termination objects, and these need the
    // same setting. The termination is pointed back at this link.
    TVinculo& v = FTrabalhador->Vinculo();
    v.CarregaAssociados = false;
    v.Trabalhador().CarregaAssociados = false;
    v.Empresa().CarregaAssociados = false;
    v.Rescisao().CarregaAssociados = false;
    v.Rescisao().DefinirVinculo(&v);
  }
  if (FComplemento) {
    FComplemento->Vinculo().CarregaAssociados = false;
    FComplemento->Rescisao().CarregaAssociados = false;
  }
  // Clears the walk state that ValidarLinhas and GravarLinhas carry from line to line.
  FEmpresaAtual = {};
  FUltimoTrabalhador = {};
  FCompetencias.clear();
  FUltimo40 = TRegLinhaFolha();
  FFPASAtual.clear();
}

int TArqFolha::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                       const QString& nomeTrabalhador, const QString& dataAdmissao,
                                       const QString& categoria, const QString& pis, const QString& razaoSocial,
                                       const QString& inscricao, const QString& tipoInscricao,
                                       const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                                       const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  // Both flags drop on any finding: RegistroValido for the record being checked, ArquivoValido for
  // the whole file, which is what each pass returns.
  RegistroValido = false;
  ArquivoValido = false;
  return TArquivo::RegistrarInconsistencia(conteudo, registro, nomeTrabalhador, dataAdmissao, categoria, pis,
                                           razaoSocial, inscricao, tipoInscricao, razaoSocialResponsavel,
                                           inscricaoResponsavel, tipoInscricaoResponsavel, codigoMensagem, linha);
}

// ---------------------------------------------------------------------- findings

void TArqFolha::Achado(const QString& texto, int indice, const QString& tipo, int codigo) {
  // An index of -1, or one outside Registros, uses an empty row, so the finding carries no company
  // or worker columns, and its line number becomes indice + 1 (0 for -1).
  const bool comLinha = indice >= 0 && indice < static_cast<int>(Registros.size());
  const TRegRegistro vazio;
  const TRegRegistro& reg = comLinha ? Registros[static_cast<size_t>(indice)] : vazio;
  const int t = tipo.toInt();
  QString nome, admissao, categoria, pis, razao, inscricao, tipoInscricao;
  // Company columns go only on records 10 and worker records; a header finding carries only the
  // responsible identification taken in the structure pass.
  if (t == 10 || TipoTrabalhador(t)) {
    razao = reg.NoRazaoSocial.trimmed();
    inscricao = reg.NuInscricao.trimmed();
    tipoInscricao = reg.TpInscricao.trimmed();
  }
  if (TipoTrabalhador(t)) {
    nome = reg.NoTrabalhador.trimmed();
    admissao = reg.DtAdmissao;
    categoria = reg.CoCategoria.trimmed();
    pis = reg.NuPIS.trimmed();
  }
  RegistrarInconsistencia(texto, tipo, nome, admissao, categoria, pis, razao, inscricao, tipoInscricao,
                          FNomeResponsavel, FInscricaoResponsavel, FTipoResponsavel, codigo, indice + 1);
}

bool TArqFolha::Regra(const QString& codigo, const QString& texto, int indice, const QString& tipo) {
  // An empty message code means the object's rule passed. Otherwise the code text is turned into
  // its number and recorded; the return is false only then.
  if (codigo.isEmpty()) return true;
  Achado(texto, indice, tipo, U::NumeroMensagem(codigo));
  return false;
}

bool TArqFolha::Digitos(const QString& texto, const QString& rotulo, int indice, const QString& tipo) {
  // The read value is thrown away; only the shared U::ErroConversao text matters, so it must be
  // looked at right after the call, before any other conversion overwrites it.
  U::LerNumeroArquivo(texto);
  if (U::ErroConversao.isEmpty()) return true;
  // The finding's code is the number of the conversion error text, and its content is the label
  // followed by the value the converter reported.
  Achado(rotulo + U::ValorErroConversao, indice, tipo, U::NumeroMensagem(U::ErroConversao));
  return false;
}

bool TArqFolha::Data(const QString& texto, const QString& rotulo, int indice, const QString& tipo) {
  const QString d = U::DataArquivo(texto, false);
  // A conversion error, or a result equal to "1", counts as an invalid date and is recorded as 212
  // with the label and raw text.
  if (U::ErroConversao.isEmpty() && d != QLatin1String("1")) return true;
  Achado(rotulo + texto, indice, tipo, 212);
  return false;
}

void TArqFolha::Brancos(const QString& texto, int indice, const QString& tipo) {
  // Filler that holds anything but blanks is recorded as 9 with the raw text.
  if (!texto.trimmed().isEmpty()) Achado(texto, indice, tipo, 9);
}

void TArqFolha::Asterisco(const TRegLinhaFolha& r, int indice, const QString& tipo) {
  const QString a = r.Campo(QStringLiteral("Asterisco"));
  // The field must be exactly "*"; anything else, an empty field included, is recorded as 211 with
  // what was found.
  if (a != QLatin1String("*")) Achado(a, indice, tipo, 211);
}

// ---------------------------------------------------------------------- splitting

bool TArqFolha::SepararCampos(const QString& linha, TRegLinhaFolha& registro) {
  // Resetting first leaves Tipo -1 and no layout on any failure, so Campo answers empty for every
  // name afterwards.
  registro = TRegLinhaFolha();
  // Trailing blanks are stripped before the length test, so blank padding past the record size is
  // accepted, while a record that ends in blanks inside its size comes out short and fails.
  const QString l = SemBrancosFinais(linha);
  if (l.size() != L::TamanhoLinha) return false;
  registro.Tipo = TipoLinha(l);
  if (registro.Tipo < 0) return false;
  registro.Layout = L::Layout(Dois(registro.Tipo));
  if (!registro.Layout) return false;
  registro.Campos.reserve(registro.Layout->Campos.size());
  // Each field is cut from the stripped line by its own layout position, in layout order, which is
  // what Campo's index relies on.
  for (const TCampoLayout& c : registro.Layout->Campos) registro.Campos.push_back(c.Extrair(l));
  return true;
}

void TArqFolha::DescartarLinhasFinais(QStringList& linhas) {
  // Works from the end only: trailing lines shorter than the record size, or whose last record
  // position is not '*', are dropped until one qualifies; lines in the middle are left for the
  // passes to refuse.
  while (!linhas.isEmpty() &&
         (linhas.last().size() < L::TamanhoLinha || linhas.last()[L::TamanhoLinha - 1] != QLatin1Char('*')))
    linhas.removeLast();
}

// ---------------------------------------------------------------------- filling the objects

void TArqFolha::PreencherResponsavel(const TRegLinhaFolha& r) {
  TResponsavel& p = *FResponsavel;
  // Inicializar first, so no value from the previous header survives in the shared object;
  // EstadoEmpresa "R" is set on every fill.
  p.Inicializar();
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
  p.DataPagamento = DataDoCampo(r.Campo(QStringLiteral("DataPagamento")));
}

void TArqFolha::PreencherEmpresa(const TRegLinhaFolha& r) {
  TEmpresa& e = *FEmpresa;
  // Same reset as the responsible: fields that a record 10 does not carry stay at their initial
  // values, not at the previous company's.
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
}

void TArqFolha::PreencherTrabalhador(const TRegLinhaFolha& r) {
  TTrabalhador& t = *FTrabalhador;
  TVinculo& v = t.Vinculo();
  TRescisao& res = v.Rescisao();
  // The worker, its link and the termination are reset in that order before filling, because the
  // same objects serve every record 40 of the file.
  t.Inicializar();
  v.Inicializar();
  res.Inicializar();
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  t.PIS = campo("PIS");
  t.Nome = SemBrancosFinais(campo("NomeTrabalhador"));
  // CTPS, series, CPF and the bank columns go through VazioSeZero, so an all-zero field is stored
  // empty rather than as zeros.
  t.CTPS = VazioSeZero(campo("CTPS"));
  t.SerieCTPS = VazioSeZero(campo("SerieCTPS"));
  t.Sexo = static_cast<quint8>(U::TextoParaInteiro(campo("Sexo")));
  t.GrauInstrucao = campo("GrauInstrucao").trimmed();
  t.DataNascimento = DataDoCampo(campo("DataNascimento"));
  t.CPF = VazioSeZero(campo("CPF"));

  v.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(campo("TipoInscricao")));
  v.Inscricao = Inteiro64(campo("Inscricao"));
  v.PIS = Inteiro64(t.PIS);
  v.Categoria = static_cast<qint8>(U::TextoParaInteiro(campo("Categoria")));
  v.DataAdmissao = DataDoCampo(campo("DataAdmissao"));
  v.TipoTomador = static_cast<qint8>(U::TextoParaInteiro(campo("TipoInscricaoTomador")));
  v.InscricaoTomador = Inteiro64(campo("InscricaoTomador"));
  v.DataOpcao = DataDoCampo(campo("DataOpcao"));
  v.DataMovimentacao = DataDoCampo(campo("DataMovimentacao"));
  v.Movimentacao = campo("Movimentacao").trimmed().toUpper();
  v.TipoAviso = static_cast<quint8>(U::TextoParaInteiro(campo("TipoAviso")));
  v.CBO = campo("CBO").trimmed().toUpper();
  v.HorasSemanais = U::TextoParaInteiro(campo("HorasSemanais"));
  v.CodigoSaque = campo("CodigoSaque").trimmed();
  v.DataInicioAviso = DataDoCampo(campo("DataInicioAviso"));
  v.ReposicaoVagas = campo("ReposicaoVagas").trimmed();
  v.Banco = VazioSeZero(campo("Banco"));
  v.Agencia = VazioSeZero(campo("Agencia"));
  v.Conta = VazioSeZero(campo("Conta"));
  // Every link read from the file starts in movement state 0, not inconsistent, with Consignado
  // "N"; the store pass relies on this for new and altered links alike.
  v.EstadoMovimento = 0;
  v.Inconsistente = false;
  v.Consignado = QStringLiteral("N");

  res.TipoInscricao = v.TipoInscricao;
  res.Inscricao = v.Inscricao;
  res.PIS = v.PIS;
  res.Categoria = v.Categoria;
  res.DataAdmissao = v.DataAdmissao;
  res.DataDissidio = DataDoCampo(campo("DataDissidio"));
  // Amounts come in cents, so a field "000000012345" gives 123.45.
  res.ValorDissidio = Inteiro64(campo("ValorDissidio")) / 100.0;
  res.TipoPensao = campo("TipoPensao").trimmed().toUpper();
  // The pension value comes from the percentage field for "P" and from the value field for "V",
  // both divided by 100 ("001250" gives 12.5); any other type gives 0.
  if (res.TipoPensao == QLatin1String("P")) res.ValorPensao = Inteiro64(campo("PercentualPensao")) / 100.0;
  else if (res.TipoPensao == QLatin1String("V")) res.ValorPensao = Inteiro64(campo("ValorPensao")) / 100.0;
  else res.ValorPensao = 0;
  res.RemuneracaoAnterior = Inteiro64(campo("RemuneracaoAnterior")) / 100.0;
  res.RemuneracaoRescisao = Inteiro64(campo("RemuneracaoRescisao")) / 100.0;
  res.ValorAvisoPrevio = Inteiro64(campo("ValorAvisoPrevio")) / 100.0;
  res.SaldoRescisorio = Inteiro64(campo("SaldoRescisorio")) / 100.0;
  // "E" only when the file's balance is above zero; GravarTrabalhador recomputes the termination
  // balance of an existing link only when this is "N".
  res.OrigemSaldo = res.SaldoRescisorio > 0 ? QStringLiteral("E") : QStringLiteral("N");
  // Inicializar above may drop the termination's link pointer, so it is pointed back at the link
  // after every fill.
  res.DefinirVinculo(&v);

  // The rules read each other's objects: the link's worker and company, the worker's link.
  v.Trabalhador().Inicializar();
  // Only birth date and PIS are copied into the link's own worker, the fields the link rules read.
  v.Trabalhador().DataNascimento = t.DataNascimento;
  v.Trabalhador().PIS = t.PIS;
  v.Empresa().Inicializar();
  v.Empresa().TipoInscricao = v.TipoInscricao;
  v.Empresa().Inscricao = campo("Inscricao").trimmed();
  // FFPASAtual holds the last record 10 seen in the current pass, so this record must come after
  // its company's 10 (checked by the structure and key passes).
  v.Empresa().FPAS = FFPASAtual;
}

void TArqFolha::PreencherComplemento(const TRegLinhaFolha& r) {
  TComplementoSaldo& c = *FComplemento;
  c.Inicializar();
  c.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("TipoInscricao"))));
  c.Inscricao = Inteiro64(r.Campo(QStringLiteral("Inscricao")));
  c.PIS = Inteiro64(r.Campo(QStringLiteral("PIS")));
  c.Categoria = static_cast<qint8>(U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria"))));
  c.DataAdmissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")));
  // The record type picks the complement number: 43 gives "1", 44 gives "2", 45 gives "3".
  c.Complemento = QString::number(r.Tipo - 42);
  // The link's dates and codes come from its record 40, the one before.
  TVinculo& v = c.Vinculo();
  v.Inicializar();
  v.TipoInscricao = c.TipoInscricao;
  v.Inscricao = c.Inscricao;
  v.PIS = c.PIS;
  v.Categoria = c.Categoria;
  v.DataAdmissao = c.DataAdmissao;
  // FUltimo40 is the last record 40 this pass split; before any 40 it has no layout and these
  // dates and codes come out empty.
  v.DataOpcao = DataDoCampo(FUltimo40.Campo(QStringLiteral("DataOpcao")));
  v.DataMovimentacao = DataDoCampo(FUltimo40.Campo(QStringLiteral("DataMovimentacao")));
  v.Movimentacao = FUltimo40.Campo(QStringLiteral("Movimentacao")).trimmed().toUpper();
  TRescisao& res = c.Rescisao();
  res.Inicializar();
  res.DataDissidio = DataDoCampo(FUltimo40.Campo(QStringLiteral("DataDissidio")));
}

// ---------------------------------------------------------------------- Importar

bool TArqFolha::Importar() {
  TMemoriaReferencia memoria;
  // A previous Importar released the objects, so they are created again here.
  if (!FResponsavel) CriarObjetos();
  // Every result, counter and identification field is cleared before anything is read, so a failed
  // import leaves no value of an earlier one.
  RegistroValido = true;
  ArquivoValido = true;
  ArvoreAlterada = false;
  TipoArquivo = ArquivoFolha;
  CodigoMensagem.clear();
  Registros.clear();
  Registros40.clear();
  Responsavel.clear();
  DataPagamento = DataNula;
  EmpresasIncluidas = EmpresasAlteradas = VinculosIncluidos = VinculosAlterados = Complementos = 0;
  VinculosReabertos.clear();
  FTipoResponsavel = FInscricaoResponsavel = FNomeResponsavel = QString();
  // The inconsistency registry is emptied, so the findings afterwards are only this import's.
  LimparInconsistencias();
  Inicializar();
  Fase(FaseArquivo);
  bool resultado = false;
  try {
    if (!Abrir()) {
      Achado(NomeArquivo, -1, QString(), 151);
    } else {
      // The store runs only when the content validated, thanks to the short-circuit.
      resultado = ValidarConteudo() && GravarLinhas();
    }
  } catch (const EInconsistenciaNaoCadastrada&) {
    CodigoMensagem = QStringLiteral("0396");
    LiberarObjetos();
    Fechar();
    throw;
  }
  // Objects are freed and the file is closed on every normal exit, failed or not.
  LiberarObjetos();
  Fechar();
  if (resultado) {
    CodigoMensagem.clear();
    // On success the raw lines of record 40 are kept in Registros40, in file order.
    for (const QString& l : Linhas)
      if (l.startsWith(QLatin1String("40"))) Registros40 << l;
    if (Progresso) Progresso->IniciarFase(FaseVisualizacao);
    // The movement is reloaded inside its own visualization phase, and only after a successful
    // store.
    RecarregarMovimento(0);
    if (Progresso) Progresso->EncerrarFase(FaseVisualizacao);
  }
  return resultado;
}

bool TArqFolha::ValidarConteudo() {
  // Can run without Importar, so it creates the objects itself when they are missing.
  if (!FResponsavel) CriarObjetos();
  // Trailing lines are dropped before Registros is sized, so Registros[i] always matches
  // Linhas[i].
  DescartarLinhasFinais(Linhas);
  Registros.assign(static_cast<size_t>(Linhas.size()), TRegRegistro());
  // The progress maximum is five steps per line plus VinculosArvore; for example, 100 lines and 20
  // tree links give 520.
  if (Progresso) Progresso->DefinirMaximo(5 * static_cast<int>(Linhas.size()) + VinculosArvore);
  // Each pass runs only when the one before answered true.
  return ValidarEstrutura() && ValidarIdentificacao() && ValidarLinhas();
}

// ---------------------------------------------------------------------- structure pass

bool TArqFolha::ValidarEstrutura() {
  const QString l1 = Linhas.isEmpty() ? QString() : Linhas.first();
  const bool cabecalho = l1.startsWith(QLatin1String("00"));
  FTipoResponsavel = FInscricaoResponsavel = FNomeResponsavel = QString();
  const TLayoutRegistro& h = *L::Layout(QStringLiteral("00"));
  if (cabecalho) {
    FTipoResponsavel = h.Extrair(l1, QStringLiteral("TipoInscricaoResponsavel")).trimmed();
    FInscricaoResponsavel = h.Extrair(l1, QStringLiteral("InscricaoResponsavel")).trimmed();
    FNomeResponsavel = SemBrancosFinais(h.Extrair(l1, QStringLiteral("RazaoSocialResponsavel")));
  }
  const int n = static_cast<int>(Linhas.size());
  // The minimal shape: more than three lines, with 00, 10 and 40 as the first three and a 90 last.
  // For example, 00, 10, 40, 90 passes, and 00, 10, 90 fails with 385.
  if (n <= 3 || !cabecalho || !Linhas[1].startsWith(QLatin1String("10")) ||
      !Linhas[2].startsWith(QLatin1String("40")) || !Linhas.last().startsWith(QLatin1String("90"))) {
    Achado(QString(), -1, QStringLiteral("00"), 385);
    return false;
  }
  const TLayoutRegistro& chave = L::ChaveTrabalhador();
  const TLayoutRegistro& l40 = *L::Layout(QStringLiteral("40"));
  const TLayoutRegistro& l10 = *L::Layout(QStringLiteral("10"));
  QString nomeEmpresa, nomeTrabalhador, nascimento, movimento;
  // The first loop fills the identification row of each line. The first line whose first two
  // characters are not a valid type stops the pass with 113.
  for (int i = 0; i < n; ++i) {
    if (Cancelado()) return false;
    const QString& linha = Linhas[i];
    const int tipo = TipoLinha(linha);
    if (tipo < 0) {
      Achado(linha.left(2), i, linha.left(2), 113);
      return false;
    }
    TRegRegistro& r = Registros[static_cast<size_t>(i)];
    r.CodRegistro = linha.left(2);
    if (tipo == 0) {
      r.TpInscricao = h.Extrair(linha, QStringLiteral("TipoInscricaoResponsavel"));
      r.NuInscricao = h.Extrair(linha, QStringLiteral("InscricaoResponsavel"));
      r.NoRazaoSocial = h.Extrair(linha, QStringLiteral("RazaoSocialResponsavel"));
    } else if (tipo == 10) {
      r.TpInscricao = l10.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = l10.Extrair(linha, QStringLiteral("Inscricao"));
      r.NoRazaoSocial = l10.Extrair(linha, QStringLiteral("RazaoSocial"));
      nomeEmpresa = r.NoRazaoSocial;
    } else if (TipoTrabalhador(tipo)) {
      r.TpInscricao = chave.Extrair(linha, QStringLiteral("TipoInscricao"));
      r.NuInscricao = chave.Extrair(linha, QStringLiteral("Inscricao"));
      // Worker records take the name of the last record 10, and the worker name, birth date and
      // movement of the last record 40, so findings on 43 to 45 show them too.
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
    }
    Avancar();
  }
  // The second loop checks the order. A second 00 or 90, or a 90 that is not the last line, is
  // recorded as 135 on the following line (the last line when there is none).
  int cabecalhos = 0, finais = 0;
  for (int i = 0; i < n; ++i) {
    const int tipo = Registros[static_cast<size_t>(i)].CodRegistro.toInt();
    const int seguinte = std::min(i + 1, n - 1);
    const QString tipoSeguinte = Registros[static_cast<size_t>(seguinte)].CodRegistro;
    if (tipo == 0 || tipo == 90) {
      const int contagem = tipo == 0 ? ++cabecalhos : ++finais;
      if (contagem > 1 || (tipo == 90 && i != n - 1)) {
        Achado(tipoSeguinte, seguinte, tipoSeguinte, 135);
        return false;
      }
      continue;
    }
    if (i + 1 >= n) continue;
    const int proximo = tipoSeguinte.toInt();
    // A 10 must be followed by a 40. Worker records may be followed by a 10, another worker record
    // or the 90, never a 00. For example, 00, 10, 40, 10, 90 fails at the fifth line.
    const bool cabe = tipo == 10 ? proximo == 40
                                 : (proximo == 10 || TipoTrabalhador(proximo) || proximo == 90) && proximo != 0;
    if (!cabe) {
      Achado(tipoSeguinte, i + 1, tipoSeguinte, 135);
      return false;
    }
  }
  return ArquivoValido;
}

// ---------------------------------------------------------------------- identification pass

bool TArqFolha::ValidarIdentificacao() {
  // Throwaway objects used only to run the inscription and PIS rules; nothing from this pass is
  // stored.
  TEmpresa empresa;
  empresa.CarregaAssociados = false;
  TTrabalhador trabalhador;
  trabalhador.CarregaAssociados = false;
  for (size_t k = 0; k < Registros.size(); ++k) {
    if (Cancelado()) return false;
    const int i = static_cast<int>(k);
    const TRegRegistro& r = Registros[k];
    const int tipo = r.CodRegistro.toInt();
    if (tipo == 90) {
      Avancar();
      continue;
    }
    const QString t = r.CodRegistro;
    // Each column is checked as digits first, and its rule runs only when the digits passed, so a
    // column yields at most one finding of each kind.
    if (Digitos(r.TpInscricao, QStringLiteral("Tipo de Inscrição: "), i, t)) {
      empresa.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.TpInscricao));
      if (!empresa.ValidarTipoInscricao()) Regra(empresa.CodigoMensagem, r.TpInscricao, i, t);
    }
    if (Digitos(r.NuInscricao, QStringLiteral("Inscrição: "), i, t)) {
      // The type is set again because the block above is skipped when the type was not digits.
      empresa.TipoInscricao = static_cast<quint8>(U::TextoParaInteiro(r.TpInscricao));
      empresa.Inscricao = r.NuInscricao.trimmed();
      if (!empresa.ValidarInscricao()) Regra(empresa.CodigoMensagem, r.NuInscricao, i, t);
    }
    if (TipoTrabalhador(tipo)) {
      trabalhador.PIS = r.NuPIS;
      if (Digitos(r.NuPIS, QStringLiteral("PIS/PASEP: "), i, t) && !trabalhador.ValidarPIS())
        Regra(trabalhador.CodigoMensagem, r.NuPIS, i, t);
      if (Data(r.DtAdmissao, QStringLiteral("Data de Admissão: "), i, t)) {
        const TDateTime admissao = DataDoCampo(r.DtAdmissao);
        // A readable admission date before the first day of 1900 (but above DataNula) is recorded
        // as 43.
        if (admissao > DataNula && admissao < Datas::Codificar(1900, 1, 1)) Achado(r.DtAdmissao, i, t, 43);
      }
      // The category is only checked for digits here; its rule runs in the content pass.
      Digitos(r.CoCategoria, QStringLiteral("Categoria: "), i, t);
    }
    Avancar();
  }
  return ArquivoValido;
}

// ---------------------------------------------------------------------- content pass

bool TArqFolha::ValidarLinhas() {
  FimFase(FaseArquivo);
  Fase(FaseInformacoes);
  FEmpresaAtual = {};
  FUltimoTrabalhador = {};
  FCompetencias.clear();
  FUltimo40 = TRegLinhaFolha();
  // The admission index is built from the identification rows, so ValidarAdmissao can compare a
  // link against the file's other records, not only the stored links.
  FAdmissoes = TIndiceAdmissoes(Registros);
  TRegLinhaFolha r;
  // The pass reads per line and records its findings in one transaction: a transaction per
  // lookup would pay a forced-write commit for every query. The findings are committed however
  // the pass ends.
  TEscopoTransacao transacao(*Sessao);
  bool cancelado = false;
  // Fields are split again per line here, because Registros keeps only the identification columns.
  for (int i = 0; i < Linhas.size(); ++i) {
    if (Cancelado()) {
      cancelado = true;
      break;
    }
    if (!SepararCampos(Linhas[i], r)) {
      // A line that is not 360 characters cannot be read field by field: it is refused here,
      // not skipped, so that no record of a clean-looking file is left out of the store.
      Achado(QStringLiteral("Tamanho da linha: ") + QString::number(SemBrancosFinais(Linhas[i]).size()), i,
             Linhas[i].left(2), 211);
      Avancar();
      continue;
    }
    // A key or order failure stops the whole pass; the findings gathered so far are still
    // committed below.
    if (!ValidarChaves(r, i)) break;
    switch (r.Tipo) {
    case 0: ValidarCabecalho(r, i); break;
    case 10: ValidarEmpresa(r, i); break;
    case 40: ValidarTrabalhador(r, i); break;
    case 43:
    case 44:
    case 45: ValidarComplemento(r, i); break;
    case 90: ValidarFinal(r, i); break;
    default: break;
    }
    Avancar();
  }
  transacao.Confirmar();
  // A cancel answers false without closing the phase.
  if (cancelado) return false;
  FimFase(FaseInformacoes);
  return ArquivoValido;
}

bool TArqFolha::ValidarOrdem(const TRegLinhaFolha& r, int i) {
  // Order is checked only against the last worker of the same company; the first worker, and the
  // first worker of a new company, always pass.
  if (!FUltimoTrabalhador.Existe) return true;
  if (Inteiro64(r.Campo(QStringLiteral("Inscricao"))) != FUltimoTrabalhador.Inscricao ||
      r.Campo(QStringLiteral("TipoInscricao")) != FUltimoTrabalhador.TipoInscricao)
    return true;
  const qint64 pis = Inteiro64(r.Campo(QStringLiteral("PIS")));
  const TDateTime admissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")));
  const int categoria = U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria")));
  const auto& u = FUltimoTrabalhador;
  // Workers must ascend by PIS, then admission date, then category. For example, a last PIS of 200
  // followed by 150 in the same company gives 232. An equal key is not "before", so duplicates
  // pass here.
  const bool antes = pis < u.PIS || (pis == u.PIS && admissao < u.Admissao) ||
                     (pis == u.PIS && admissao == u.Admissao && categoria < u.Categoria);
  if (!antes) return true;
  Achado(r.Campo(QStringLiteral("PIS")), i, Dois(r.Tipo), 232);
  return false;
}

bool TArqFolha::ValidarChaves(const TRegLinhaFolha& r, int i) {
  const QString t = Dois(r.Tipo);
  if (r.Tipo == 10) {
    const QString tipo = r.Campo(QStringLiteral("TipoInscricao"));
    const QString inscricao = r.Campo(QStringLiteral("Inscricao"));
    bool ok = true;
    if (FEmpresaAtual.Existe) {
      // Companies must ascend by type and inscription read as one number. A lower one gives 232
      // and an equal pair gives 386.
      if (Inteiro64(tipo + inscricao) < Inteiro64(FEmpresaAtual.TipoInscricao + FEmpresaAtual.Inscricao)) {
        Achado(inscricao, i, t, 232);
        ok = false;
      } else if (tipo == FEmpresaAtual.TipoInscricao && inscricao == FEmpresaAtual.Inscricao) {
        Achado(inscricao, i, t, 386);
        ok = false;
      }
    }
    // The current company moves to this record even when it failed, so the next record is compared
    // with it.
    FEmpresaAtual.TipoInscricao = tipo;
    FEmpresaAtual.Inscricao = inscricao;
    FEmpresaAtual.Existe = true;
    return ok;
  }
  // Records 00 and 90 carry no key to check.
  if (!TipoTrabalhador(r.Tipo)) return true;
  const QString tipo = r.Campo(QStringLiteral("TipoInscricao"));
  const QString inscricao = r.Campo(QStringLiteral("Inscricao"));
  const qint64 pis = Inteiro64(r.Campo(QStringLiteral("PIS")));
  const int categoria = U::TextoParaInteiro(r.Campo(QStringLiteral("Categoria")));
  const TDateTime admissao = DataDoCampo(r.Campo(QStringLiteral("DataAdmissao")));
  auto& u = FUltimoTrabalhador;
  // The same worker means all five key columns equal those of the last record 40.
  const bool mesmoTrabalhador = u.Existe && tipo == u.TipoInscricao && Inteiro64(inscricao) == u.Inscricao &&
                                pis == u.PIS && categoria == u.Categoria && admissao == u.Admissao;
  if (r.Tipo == 40) {
    // A 40 must belong to the company of the last record 10, otherwise 349 and the pass stops.
    if (!FEmpresaAtual.Existe || tipo != FEmpresaAtual.TipoInscricao || inscricao != FEmpresaAtual.Inscricao) {
      Achado(inscricao, i, t, 349);
      return false;
    }
    if (!ValidarOrdem(r, i)) return false;
    bool ok = true;
    if (mesmoTrabalhador) {
      Achado(r.Campo(QStringLiteral("PIS")), i, t, 359);
      ok = false;
    }
    // The last worker key is updated even after a 359 duplicate, so the records 43 to 45 that
    // follow still match it.
    u.TipoInscricao = tipo;
    u.Inscricao = Inteiro64(inscricao);
    u.PIS = pis;
    u.Categoria = categoria;
    u.Admissao = admissao;
    u.Existe = true;
    return ok;
  }
  // A record 43 to 45 must carry the exact key of the last 40, otherwise 349.
  if (!mesmoTrabalhador) {
    Achado(r.Campo(QStringLiteral("PIS")), i, t, 349);
    return false;
  }
  return ValidarOrdem(r, i);
}

// ---------------------------------------------------------------------- record 00

void TArqFolha::ValidarCabecalho(const TRegLinhaFolha& r, int i) {
  const QString t = QStringLiteral("00");
  // Each record starts valid; only the findings recorded from here on clear it.
  RegistroValido = true;
  PreencherResponsavel(r);
  TResponsavel& p = *FResponsavel;
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  Brancos(campo("Brancos1"), i, t);
  const QString remessa = campo("TipoRemessa");
  // The remittance type must be 2; any other readable value gives 131.
  if (Digitos(remessa, QStringLiteral("Tipo Remessa: "), i, t) && U::TextoParaInteiro(remessa) != 2)
    Achado(remessa, i, t, 131);
  // The inscription is checked only when its type passed, because the inscription rule depends on
  // the type.
  if (!p.ValidarTipoInscricao()) Regra(p.CodigoMensagem, campo("TipoInscricaoResponsavel"), i, t);
  else if (!p.ValidarInscricao()) Regra(p.CodigoMensagem, campo("InscricaoResponsavel"), i, t);
  if (!p.ValidarRazaoSocial(true)) Regra(p.CodigoMensagem, campo("RazaoSocialResponsavel"), i, t);
  if (!p.ValidarContato()) Regra(p.CodigoMensagem, campo("Contato"), i, t);
  TEndereco* e = p.Endereco();
  if (!e->ValidarLogradouro()) Regra(e->CodigoMensagem, campo("Logradouro"), i, t);
  if (!e->ValidarBairro()) Regra(e->CodigoMensagem, campo("Bairro"), i, t);
  const QString cep = campo("CEP");
  if (Digitos(cep, QStringLiteral("CEP: "), i, t) && !e->ValidarCEP()) Regra(e->CodigoMensagem, cep, i, t);
  if (!e->ValidarCidade()) Regra(e->CodigoMensagem, campo("Cidade"), i, t);
  if (!e->ValidarUF()) Regra(e->CodigoMensagem, campo("UF"), i, t);
  const QString ddd = campo("DDD");
  const QString fone = campo("Telefone");
  // DDD and phone are checked as digits together; then the phone rule and the DDD rule run
  // separately.
  if (Digitos(ddd + fone, QStringLiteral("Telefone: "), i, t)) {
    if (!p.ValidarTelefone()) Regra(p.CodigoMensagem, fone, i, t);
    if (!p.ValidarDDD()) Regra(p.CodigoMensagem, ddd, i, t);
  }
  if (!p.ValidarEmail()) Regra(p.CodigoMensagem, campo("Email"), i, t);

  const QString pagamento = campo("DataPagamento");
  // Only the first failing payment-date test is recorded: blank or zeros gives 62, an unreadable
  // date gives 63, a date outside the index validity gives 201, and a non-working day gives 397.
  if (pagamento.trimmed().isEmpty() || Zeros(pagamento)) {
    Achado(pagamento, i, t, 62);
  } else if (p.DataPagamento <= DataNula) {
    Achado(pagamento, i, t, 63);
  } else if (!Utilitarios.DataNaVigenciaIndices(p.DataPagamento)) {
    Achado(pagamento, i, t, 201);
  } else if (!Utilitarios.EhDiaUtil(p.DataPagamento)) {
    Achado(pagamento, i, t, 397);
  }
  Brancos(campo("Brancos2"), i, t);
  Asterisco(r, i, t);
}

// ---------------------------------------------------------------------- record 10

void TArqFolha::ValidarEmpresa(const TRegLinhaFolha& r, int i) {
  const QString t = QStringLiteral("10");
  RegistroValido = true;
  PreencherEmpresa(r);
  // The FPAS is taken before any rule runs, so the records 40 that follow use it even when this
  // company has findings.
  FFPASAtual = FEmpresa->FPAS;
  TEmpresa& e = *FEmpresa;
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };
  if (!e.ValidarTipoInscricao()) Regra(e.CodigoMensagem, campo("TipoInscricao"), i, t);
  else if (!e.ValidarInscricao()) Regra(e.CodigoMensagem, campo("Inscricao"), i, t);
  // This field must be all zeros, otherwise 13.
  if (!Zeros(campo("Zeros1"))) Achado(campo("Zeros1"), i, t, 13);
  if (!e.ValidarRazaoSocial(true)) Regra(e.CodigoMensagem, campo("RazaoSocial"), i, t);
  TEndereco* end = e.Endereco();
  if (!end->ValidarLogradouro()) Regra(end->CodigoMensagem, campo("Logradouro"), i, t);
  if (!end->ValidarBairro()) Regra(end->CodigoMensagem, campo("Bairro"), i, t);
  const QString cep = campo("CEP");
  if (Digitos(cep, QStringLiteral("CEP: "), i, t) && !end->ValidarCEP()) Regra(end->CodigoMensagem, cep, i, t);
  if (!end->ValidarCidade()) Regra(end->CodigoMensagem, campo("Cidade"), i, t);
  if (!end->ValidarUF()) Regra(end->CodigoMensagem, campo("UF"), i, t);
  const QString ddd = campo("DDD");
  const QString fone = campo("Telefone");
  if (Digitos(ddd + fone, QStringLiteral("Telefone: "), i, t)) {
    if (!e.ValidarTelefone()) Regra(e.CodigoMensagem, fone, i, t);
    if (!e.ValidarDDD()) Regra(e.CodigoMensagem, ddd, i, t);
  }
  const QString cnae = campo("CNAE");
  if (Digitos(cnae, QStringLiteral("CNAE: "), i, t) && !e.ValidarCNAE()) Regra(e.CodigoMensagem, cnae, i, t);
  const QString simples = campo("Simples");
  if (Digitos(simples, QStringLiteral("Simples: "), i, t) && !e.ValidarSimples())
    Regra(e.CodigoMensagem, simples, i, t);
  const QString fpas = campo("FPAS");
  if (Digitos(fpas, QStringLiteral("FPAS: "), i, t) && !e.ValidarFPAS()) Regra(e.CodigoMensagem, fpas, i, t);
  Brancos(campo("Brancos"), i, t);
  Asterisco(r, i, t);
}

// ---------------------------------------------------------------------- record 40

void TArqFolha::ValidarTrabalhador(const TRegLinhaFolha& r, int i) {
  const QString t = QStringLiteral("40");
  RegistroValido = true;
  // Records 43 to 45 read this line's dates and movement, and competence duplicates are counted
  // per worker, so both are reset at each 40.
  FUltimo40 = r;
  FCompetencias.clear();
  PreencherTrabalhador(r);
  TTrabalhador& w = *FTrabalhador;
  TVinculo& v = w.Vinculo();
  TRescisao& res = v.Rescisao();
  const auto campo = [&r](const char* nome) { return r.Campo(QLatin1String(nome)); };

  // company of the link
  {
    // The link's company was filled from this record's own type and inscription in
    // PreencherTrabalhador.
    TEmpresa& e = v.Empresa();
    if (!e.ValidarTipoInscricao()) Regra(e.CodigoMensagem, campo("TipoInscricao"), i, t);
    else if (!e.ValidarInscricao()) Regra(e.CodigoMensagem, campo("Inscricao"), i, t);
  }
  // service taker
  if (Digitos(campo("TipoInscricaoTomador"), QStringLiteral("Tipo Inscrição Tomador: "), i, t) &&
      !v.ValidarTipoTomador())
    Regra(v.CodigoMensagem, campo("TipoInscricaoTomador"), i, t);
  if (Digitos(campo("InscricaoTomador"), QStringLiteral("Inscrição Tomador: "), i, t) && !v.ValidarInscricaoTomador())
    Regra(v.CodigoMensagem, campo("InscricaoTomador"), i, t);
  // admission date against the birth date, the stored links and the file's records
  if (!v.ValidarAdmissao(true, &FAdmissoes))
    Regra(v.CodigoMensagem,
          U::NumeroMensagem(v.CodigoMensagem) == 443 ? campo("DataNascimento") : campo("DataAdmissao"), i, t);
  // The category rule runs here even though the identification pass only checked it for digits.
  if (!v.ValidarCategoria()) Regra(v.CodigoMensagem, campo("Categoria"), i, t);
  if (!w.ValidarNome()) Regra(w.CodigoMensagem, campo("NomeTrabalhador"), i, t);
  if (Digitos(campo("CPF"), QStringLiteral("CPF: "), i, t) && !w.ValidarCPF()) Regra(w.CodigoMensagem, campo("CPF"), i, t);
  if (Digitos(campo("CTPS"), QStringLiteral("Número CTPS: "), i, t) && !w.ValidarCTPS(true))
    Regra(w.CodigoMensagem, campo("CTPS"), i, t);
  if (Digitos(campo("SerieCTPS"), QStringLiteral("Serie CTPS: "), i, t) && !w.ValidarSerieCTPS(true))
    Regra(w.CodigoMensagem, campo("SerieCTPS"), i, t);
  if (Digitos(campo("Sexo"), QStringLiteral("Sexo: "), i, t) && !w.ValidarSexo())
    Regra(w.CodigoMensagem, campo("Sexo"), i, t);
  if (Digitos(campo("GrauInstrucao"), QStringLiteral("Grau Instrução: "), i, t) && !w.ValidarGrauInstrucao())
    Regra(w.CodigoMensagem, campo("GrauInstrucao"), i, t);
  if (Data(campo("DataNascimento"), QStringLiteral("Data Nascimento: "), i, t) && !w.ValidarDataNascimento())
    Regra(w.CodigoMensagem, campo("DataNascimento"), i, t);
  if (!v.ValidarCBO()) Regra(v.CodigoMensagem, campo("CBO"), i, t);
  if (Digitos(campo("HorasSemanais"), QStringLiteral("Horas Trabalhadas: "), i, t) && !v.ValidarHorasSemanais())
    Regra(v.CodigoMensagem, campo("HorasSemanais"), i, t);
  if (!v.ValidarCodigoSaque()) Regra(v.CodigoMensagem, campo("CodigoSaque"), i, t);
  if (!v.ValidarReposicaoVagas()) Regra(v.CodigoMensagem, campo("ReposicaoVagas"), i, t);
  // the worker's account: each part only when the one before passed its rule
  if (Digitos(campo("Banco"), QStringLiteral("Banco: "), i, t)) {
    if (!v.ValidarBanco()) Regra(v.CodigoMensagem, campo("Banco"), i, t);
    else if (Digitos(campo("Agencia"), QStringLiteral("Agência: "), i, t)) {
      if (!v.ValidarAgencia()) Regra(v.CodigoMensagem, campo("Agencia"), i, t);
      else if (Digitos(campo("Conta"), QStringLiteral("Conta Corrente: "), i, t) && !v.ValidarConta())
        Regra(v.CodigoMensagem, campo("Conta"), i, t);
    }
  }
  // Date fields are read as dates first; their rules run only on a readable date.
  if (Data(campo("DataOpcao"), QStringLiteral("Data Opção: "), i, t) && !v.ValidarDataOpcao())
    Regra(v.CodigoMensagem, campo("DataOpcao"), i, t);
  if (!v.ValidarMovimentacao()) Regra(v.CodigoMensagem, campo("Movimentacao"), i, t);
  if (Data(campo("DataMovimentacao"), QStringLiteral("Data Movimento: "), i, t) && !v.ValidarDataMovimentacao())
    Regra(v.CodigoMensagem, campo("DataMovimentacao"), i, t);
  if (Digitos(campo("TipoAviso"), QStringLiteral("Aviso: "), i, t)) {
    if (!v.ValidarTipoAviso()) Regra(v.CodigoMensagem, campo("TipoAviso"), i, t);
    else if (Data(campo("DataInicioAviso"), QStringLiteral("Data Aviso: "), i, t) && !v.ValidarDataAviso())
      Regra(v.CodigoMensagem, campo("DataInicioAviso"), i, t);
  }
  // The dissídio value is checked only when the dissídio date is readable and passed its rule.
  if (Data(campo("DataDissidio"), QStringLiteral("Data Dissídio: "), i, t)) {
    if (!res.ValidarDataDissidio()) Regra(res.CodigoMensagem, campo("DataDissidio"), i, t);
    else if (Digitos(campo("ValorDissidio"), QStringLiteral("Valor Dissídio: "), i, t) && !res.ValidarDissidio())
      Regra(res.CodigoMensagem, campo("ValorDissidio"), i, t);
  }
  // When the link's Detalhe text is set, the finding shows it under its label instead of the raw
  // remuneration field.
  if (Digitos(campo("RemuneracaoAnterior"), QStringLiteral("Valor Remuneração do Mês Anterior a Rescisão: "), i, t) &&
      !res.ValidarRemuneracaoAnterior())
    Regra(res.CodigoMensagem,
          v.Detalhe.isEmpty() ? campo("RemuneracaoAnterior")
                              : QStringLiteral("Informações Rescisão - Reforma Trabalhista: ") + v.Detalhe,
          i, t);
  if (Digitos(campo("RemuneracaoRescisao"), QStringLiteral("Valor Remuneração do Mês da Rescisão: "), i, t) &&
      !res.ValidarRemuneracaoRescisao())
    Regra(res.CodigoMensagem, campo("RemuneracaoRescisao"), i, t);
  if (Digitos(campo("ValorAvisoPrevio"), QStringLiteral("Valor Aviso Indenizado: "), i, t) && !res.ValidarValorAviso())
    Regra(res.CodigoMensagem, campo("ValorAvisoPrevio"), i, t);
  const QString tipoPensao = campo("TipoPensao").toUpper();
  if (!res.ValidarTipoPensao()) Regra(res.CodigoMensagem, campo("TipoPensao"), i, t);
  const QString percentual = campo("PercentualPensao");
  const QString valor = campo("ValorPensao");
  if (Digitos(percentual, QStringLiteral("Valor Percentual da Pensão: "), i, t)) {
    // A pension value filled in while the type is "P" or "N" gives 334 on that value. Otherwise,
    // for "P", the percentage rule runs. For example, type "P" with value "…100" gives 334 even
    // with a valid percentage.
    if ((tipoPensao == QLatin1String("P") || tipoPensao == QLatin1String("N")) && Inteiro64(valor) > 0)
      Achado(valor, i, t, 334);
    else if (tipoPensao == QLatin1String("P") && !res.ValidarPercentualPensao())
      Regra(res.CodigoMensagem, percentual, i, t);
  }
  if (Digitos(valor, QStringLiteral("Valor da Pensão: "), i, t)) {
    // The value field mirrors the percentage field: a percentage filled in while the type is "V"
    // or "N" gives 335; otherwise, for "V", the value rule runs.
    if ((tipoPensao == QLatin1String("V") || tipoPensao == QLatin1String("N")) && Inteiro64(percentual) > 0)
      Achado(percentual, i, t, 335);
    else if (tipoPensao == QLatin1String("V") && !res.ValidarValorPensaoArquivo())
      Regra(res.CodigoMensagem, valor, i, t);
  }
  // The company's balance is only checked for digits; it has no rule here.
  Digitos(campo("SaldoRescisorio"), QStringLiteral("Valor de Saldo Informado pela Empresa: "), i, t);
  Brancos(campo("Brancos"), i, t);
  Asterisco(r, i, t);
}

// ---------------------------------------------------------------------- records 43 to 45

void TArqFolha::ValidarComplemento(const TRegLinhaFolha& r, int i) {
  const QString t = Dois(r.Tipo);
  RegistroValido = true;
  PreencherComplemento(r);
  TComplementoSaldo& c = *FComplemento;
  // When the complement is not allowed for the last 40's movement, the record is recorded with
  // that movement and checked no further.
  if (!c.ValidarPermissao()) {
    Regra(c.CodigoMensagem, FUltimo40.Campo(QStringLiteral("Movimentacao")), i, t);
    return;
  }
  const QString tomador = r.Campo(QStringLiteral("TipoInscricaoTomador"));
  const QString inscricaoTomador = r.Campo(QStringLiteral("InscricaoTomador"));
  // The taker type must be "0", and its inscription must be fourteen zeros, otherwise 13.
  if (tomador != QLatin1String("0") || !Zeros(inscricaoTomador) || inscricaoTomador.size() != 14)
    Achado(tomador + inscricaoTomador, i, t, 13);

  // The arrays are indexed from 1 to EntradasComplemento; slot 0 is unused.
  const int n = L::EntradasComplemento;
  QString ano[n + 1], mes[n + 1], valor[n + 1];
  bool vazia[n + 1];
  bool todasVazias = true;
  for (int k = 1; k <= n; ++k) {
    ano[k] = r.Campo(L::CampoAnoComplemento(k));
    mes[k] = r.Campo(L::CampoMesComplemento(k));
    valor[k] = r.Campo(L::CampoValorComplemento(k));
    // An entry is empty when its competence and its value both read as zero.
    vazia[k] = Inteiro64(ano[k] + mes[k]) == 0 && Inteiro64(valor[k]) == 0;
    if (!Zeros(ano[k] + mes[k] + valor[k])) todasVazias = false;
  }
  // A record whose entries are all zero text is recorded as 360 with the last 40's dissídio date
  // and checked no further.
  if (todasVazias) {
    Achado(FUltimo40.Campo(QStringLiteral("DataDissidio")), i, t, 360);
    return;
  }
  // A filled entry (competence and value above zero) right after an empty one gives 361, so
  // entries must be packed from the first.
  for (int k = 2; k <= n; ++k)
    if (vazia[k - 1] && Inteiro64(ano[k] + mes[k]) > 0 && Inteiro64(valor[k]) > 0)
      Achado(ano[k] + mes[k] + valor[k], i, t, 361);
  for (int k = 1; k <= n; ++k) {
    if (!Digitos(ano[k] + mes[k], QStringLiteral("Competência: "), i, t)) continue;
    c.Ano = ano[k];
    c.Mes = mes[k];
    c.Remuneracao = Inteiro64(valor[k]) / 100.0;
    // The key includes the record type, so the same month in a 43 and a 44 is not a duplicate.
    // "000000" is never counted, and a duplicate is not inserted again.
    const QString competencia = t + ano[k] + mes[k];
    if (ano[k] + mes[k] != QLatin1String("000000") && FCompetencias.contains(competencia))
      Achado(mes[k] + QLatin1Char('/') + ano[k], i, t, 292);
    else
      FCompetencias.insert(competencia);
    if (!c.ValidarCompetencia(true)) Regra(c.CodigoMensagem, mes[k] + QLatin1Char('/') + ano[k], i, t);
    if (Digitos(valor[k], QStringLiteral("Valor da Competência: "), i, t) && !c.ValidarRemuneracao())
      Regra(c.CodigoMensagem, valor[k], i, t);
  }
  Brancos(r.Campo(QStringLiteral("Brancos")), i, t);
  Asterisco(r, i, t);
}

// ---------------------------------------------------------------------- record 90

void TArqFolha::ValidarFinal(const TRegLinhaFolha& r, int i) {
  const QString t = QStringLiteral("90");
  RegistroValido = true;
  const QString noves = r.Campo(QStringLiteral("Noves"));
  // The field must be exactly 51 nines, otherwise 10.
  if (noves != QString(noves.size(), QLatin1Char('9')) || noves.size() != 51) Achado(noves, i, t, 10);
  Brancos(r.Campo(QStringLiteral("Brancos1")), i, t);
  Brancos(r.Campo(QStringLiteral("Brancos2")), i, t);
  Asterisco(r, i, t);
}

// ---------------------------------------------------------------------- store pass

bool TArqFolha::GravarLinhas() {
  Fase(FaseGravacao);
  // Counters and walk state restart, so totals count only what this store wrote.
  EmpresasIncluidas = EmpresasAlteradas = VinculosIncluidos = VinculosAlterados = Complementos = 0;
  VinculosReabertos.clear();
  FUltimo40 = TRegLinhaFolha();
  FFPASAtual.clear();
  FCodigoFalha.clear();
  FConteudoFalha.clear();
  bool ok = true;
  bool cancelado = false;
  // The current line and type are tracked, so a failure is recorded on the line that caused it.
  int atual = -1;
  QString tipoAtual = QStringLiteral("00");
  try {
    // The whole store is one transaction. Confirmar is reached only when every line stored, so a
    // cancel, a split failure or a false step never commits.
    TEscopoTransacao transacao(*Sessao);
    TRegLinhaFolha r;
    for (int i = 0; i < Linhas.size(); ++i) {
      atual = i;
      tipoAtual = Linhas[i].left(2);
      if (Cancelado()) {
        cancelado = true;
        ok = false;
        break;
      }
      // The content pass already refused short lines, so a split failure here ends the store with
      // 250.
      if (!SepararCampos(Linhas[i], r)) {
        ok = false;
        break;
      }
      // The 90 falls to the default branch and stores nothing.
      switch (r.Tipo) {
      case 0: ok = GravarResponsavel(r); break;
      case 10: ok = GravarEmpresa(r); break;
      case 40: ok = GravarTrabalhador(r); break;
      case 43:
      case 44:
      case 45: ok = GravarComplementos(r); break;
      default: break;
      }
      if (!ok) break;
      Avancar();
      // The kill tests hold the import here, with the first worker stored and uncommitted.
      if (i == 2) Sinais::PausaDeTeste("folha-gravacao");
    }
    if (ok) {
      // Runs once after all lines, before the commit.
      FComplemento->AtualizarTotais(-1, -1, DataNula, -1, -1);
      transacao.Confirmar();
    }
  } catch (const EInconsistenciaNaoCadastrada&) {
    throw;
  } catch (const std::exception&) {
    ok = false;
  }
  FimFase(FaseGravacao);
  if (!ok) {
    // A failed store reports no counts, no reopened links and no tree change, matching the
    // uncommitted data.
    EmpresasIncluidas = EmpresasAlteradas = VinculosIncluidos = VinculosAlterados = Complementos = 0;
    VinculosReabertos.clear();
    ArvoreAlterada = false;
    if (!cancelado) {
      // A step that saved "0372" through Falha is recorded with its content; any other failure
      // gives 250. A cancel records nothing.
      if (FCodigoFalha == QLatin1String("0372")) Achado(FConteudoFalha, atual, tipoAtual, 372);
      else Achado(QString(), atual, tipoAtual, 250);
    }
  }
  return ok;
}

bool TArqFolha::Falha(const QString& codigo, const QString& conteudo) {
  // Keeps the failing step's code and content for GravarLinhas, and always answers false, so
  // callers can return it directly.
  FCodigoFalha = codigo;
  FConteudoFalha = conteudo;
  return false;
}

bool TArqFolha::GravarResponsavel(const TRegLinhaFolha& r) {
  PreencherResponsavel(r);
  TResponsavel& p = *FResponsavel;
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT FIRST 1 NU_INSCRICAO FROM SFGTBG02_EMPRESA"));
  // An empty company table means this is the first load, so the registration tree must be rebuilt.
  if (ds->IsEmpty()) ArvoreAlterada = true;
  if (!p.Gravar()) return Falha(p.CodigoMensagem);
  if (!p.GravarDataPagamento()) return Falha(p.CodigoMensagem);
  // Published only after both writes succeeded.
  Responsavel = p.RazaoSocial;
  DataPagamento = p.DataPagamento;
  return true;
}

bool TArqFolha::GravarEmpresa(const TRegLinhaFolha& r) {
  PreencherEmpresa(r);
  TEmpresa& e = *FEmpresa;
  // Updated before the store, so the following records 40 get this company's FPAS.
  FFPASAtual = e.FPAS;
  const qint64 numero = Inteiro64(e.Inscricao);
  // Only a company in state "E" or "A" is altered; any other company, stored or not, goes to
  // Incluir.
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = ") +
      U::SQLInteiro(e.TipoInscricao) + QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiro64(numero) +
      QStringLiteral(" AND IC_ESTADO_EMPRESA IN ('E', 'A')"));
  if (!ds->IsEmpty()) {
    if (!e.Alterar()) return Falha(e.CodigoMensagem);
    // When the company is also the header's responsible (same type and number), MarcarAmbos is
    // called on it.
    if (U::TextoParaInteiro(FTipoResponsavel) == e.TipoInscricao && Inteiro64(FInscricaoResponsavel) == numero)
      e.MarcarAmbos();
    ++EmpresasAlteradas;
    return true;
  }
  if (!e.Incluir()) return Falha(e.CodigoMensagem);
  ++EmpresasIncluidas;
  ArvoreAlterada = true;
  return true;
}

bool TArqFolha::GravarTrabalhador(const TRegLinhaFolha& r) {
  FUltimo40 = r;
  PreencherTrabalhador(r);
  TTrabalhador& t = *FTrabalhador;
  TVinculo& v = t.Vinculo();
  // Looks up the link by its five key columns; when none is found, the worker and link are
  // inserted as new.
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = ? "
                     "AND NU_INSCRICAO = ? AND NU_PIS = ? AND NU_CATEGORIA = ? AND DT_ADMISSAO_VINCULO = ?"),
      {TValorSQL::Inteiro(v.TipoInscricao), TValorSQL::Inteiro64(v.Inscricao), TValorSQL::Inteiro64(v.PIS),
       TValorSQL::InteiroComZero(v.Categoria), TValorSQL::Data(v.DataAdmissao, true)});
  if (ds->IsEmpty()) {
    if (!t.Incluir()) return Falha(t.CodigoMensagem);
    ++VinculosIncluidos;
    ArvoreAlterada = true;
    return true;
  }
  ds->First();
  const int estado = ds->FieldByName(QStringLiteral("IC_ESTADO_MOVIMENTO")).AsInteger();
  // For an existing link, its data is updated first, then its registration changes, complements
  // and accounts are deleted. The complements must go before the records 43 to 45 that follow
  // insert the file's own.
  if (!t.Alterar(false)) return Falha(t.CodigoMensagem);
  if (!FAlteracao->ExcluirVinculo(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao))
    return Falha(QString());
  TComplementoSaldo& c = *FComplemento;
  c.Inicializar();
  c.TipoInscricao = v.TipoInscricao;
  c.Inscricao = v.Inscricao;
  c.PIS = v.PIS;
  c.Categoria = v.Categoria;
  c.DataAdmissao = v.DataAdmissao;
  if (!c.Excluir(true, false)) return Falha(c.CodigoMensagem);
  TContaSaldoTrabalhador& conta = *FConta;
  conta.Inicializar();
  conta.NU_TIPO_INSO_EMPRA = v.TipoInscricao;
  conta.NU_INSCRICAO = v.Inscricao;
  conta.NU_PIS = v.PIS;
  conta.NU_CATEGORIA = static_cast<quint8>(v.Categoria);
  conta.DT_ADMISSAO_VINCULO = v.DataAdmissao;
  if (!conta.Excluir(false, false, true)) return Falha(conta.CodigoMensagem);
  // The termination balance is recomputed only when the file gave none (origin "N").
  if (v.Rescisao().OrigemSaldo == QLatin1String("N"))
    t.AtualizarSaldoRescisorio(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao);
  ++VinculosAlterados;
  // Links that were in state 2 or 3 are listed in VinculosReabertos with that state.
  if (estado == 2 || estado == 3)
    VinculosReabertos << TVinculoReaberto{v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao, estado};
  return true;
}

bool TArqFolha::GravarComplementos(const TRegLinhaFolha& r) {
  PreencherComplemento(r);
  TComplementoSaldo& c = *FComplemento;
  for (int k = 1; k <= L::EntradasComplemento; ++k) {
    const QString ano = r.Campo(L::CampoAnoComplemento(k));
    const QString mes = r.Campo(L::CampoMesComplemento(k));
    // Entries whose competence reads as zero or less are skipped; the rest are inserted in entry
    // order.
    if (Inteiro64(ano + mes) <= 0) continue;
    c.Ano = ano;
    c.Mes = mes;
    c.Remuneracao = Inteiro64(r.Campo(L::CampoValorComplemento(k))) / 100.0;
    // On failure the "month/year" text is kept as the content that GravarLinhas shows with a 372.
    if (!c.Incluir()) return Falha(c.CodigoMensagem, mes + QLatin1Char('/') + ano);
    ++Complementos;
  }
  return true;
}
