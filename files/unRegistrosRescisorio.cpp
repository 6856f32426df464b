/*
 * Builds the lines of the termination collection file from the business objects and appends them
 * to a list the caller owns. Each builder fills a map of field names to values, and Adicionar
 * formats it against the record's layout table with the next sequence number. A line is appended
 * only when it comes out correct; otherwise Falha is filled and the builder answers false. After
 * each record 40 and 42 the sums are read back from the text just written, so the totals in
 * records 80 and 90 match what the file carries. The index of the company's record 10 is kept so
 * the bar code, which depends on record 80's totals, can be written into it afterwards.
 */
#include "unRegistrosRescisorio.h"
#include "UnRescisao.h"
#include "unEmpresa.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {

using namespace LayoutRescisorio;

// Field names are ASCII literals; they become the QString keys that the layout tables are searched
// by.
const QString S(const char* s) { return QString::fromLatin1(s); }

// Cents of an amount as the named field of a built line carries it.
qint64 CentavosEscritos(const TLayoutRegistro& layout, const QString& linha, const QString& campo) {
  // The line was appended only if correct, so the field holds exactly its digits with leading
  // zeros ("000000000012345" gives 12345); a negative or overflowing amount never gets here.
  return layout.Extrair(linha, campo).toLongLong();
}

// A blank or all-space text gives "N" ("  " gives "N"); any other text is returned untrimmed (" S"
// stays " S").
QString NaoVazioOuN(const QString& texto) { return texto.trimmed().isEmpty() ? QStringLiteral("N") : texto; }

} // namespace

// Adds field by field; EncerrarEmpresa uses it to fold one company's totals into the file's.
void TTotaisRescisorio::Somar(const TTotaisRescisorio& o) {
  Remuneracoes += o.Remuneracoes;
  Depositos += o.Depositos;
  JAM += o.JAM;
  Multas += o.Multas;
  Contribuicoes += o.Contribuicoes;
  MultasContribuicao += o.MultasContribuicao;
  Saldos += o.Saldos;
  Registros40 += o.Registros40;
  Registros42 += o.Registros42;
  Registros44 += o.Registros44;
  Registros45 += o.Registros45;
  Registros46 += o.Registros46;
  Registros50 += o.Registros50;
  Registros51 += o.Registros51;
}

TMontadorRescisorio::TMontadorRescisorio(QStringList& linhas) : FLinhas(linhas) {}

// Overwrites Falha, so only the latest failure survives, and always answers false so builders can
// return it directly.
bool TMontadorRescisorio::Falhar(const QString& tipo, const QString& detalhe) {
  Falha.Codigo = QStringLiteral("0377");
  Falha.Registro = tipo;
  Falha.Detalhe = detalhe;
  return false;
}

bool TMontadorRescisorio::Adicionar(const QString& tipo, const TValoresCampos& valores, const QSet<QString>& omitidos,
                                    const QString& detalhe) {
  // The sequence is the list size plus one, the line number this record takes when appended;
  // Layout is dereferenced without a check, so only types in the table may be passed.
  const TRegistroMontado m = MontarRegistro(*Layout(tipo), valores, ProximaSequencia(), omitidos);
  if (!m.Correto()) {
    QStringList motivos;
    if (!detalhe.isEmpty()) motivos << detalhe;
    motivos << m.Problemas;
    // The length is also stated on its own, since omitted fields shorten the line without any
    // field being too wide.
    if (m.Linha.size() != TamanhoLinha) motivos << QStringLiteral("registro com %1 caracteres").arg(m.Linha.size());
    return Falhar(tipo, motivos.join(QStringLiteral("; ")));
  }
  // Only a correct line is appended, so a failure leaves the list, the next sequence number and
  // the totals unchanged.
  FLinhas << m.Linha;
  return true;
}

// The type is ignored: records 40 to 46 get the same seven key values, with enums passed as
// integers for their numeric fields.
TValoresCampos TMontadorRescisorio::ValoresChave(const QString& tipo, const TVinculo& v) {
  Q_UNUSED(tipo);
  TValoresCampos c;
  c.insert(S("TipoInscricao"), static_cast<int>(v.TipoInscricao));
  c.insert(S("Inscricao"), v.Inscricao);
  c.insert(S("TipoInscricaoTomador"), static_cast<int>(v.TipoTomador));
  c.insert(S("InscricaoTomador"), v.InscricaoTomador);
  c.insert(S("PIS"), v.PIS);
  c.insert(S("DataAdmissao"), v.DataAdmissao);
  c.insert(S("Categoria"), static_cast<int>(v.Categoria));
  return c;
}

// ====================================================================== record 00

bool TMontadorRescisorio::AdicionarCabecalho(TResponsavel& r, const QString& versaoSistema, TDateTime dataPagamento,
                                             TDateTime geracao, TDateTime instanteServidor) {
  // The address is dereferenced without a check, so the responsible party must have its address
  // loaded.
  TEndereco& e = *r.Endereco();
  TValoresCampos c;
  c.insert(S("TipoInscricaoResponsavel"), static_cast<int>(r.TipoInscricao));
  c.insert(S("InscricaoResponsavel"), r.Inscricao);
  c.insert(S("RazaoSocialResponsavel"), r.RazaoSocial);
  c.insert(S("Contato"), r.Contato);
  c.insert(S("Logradouro"), e.Logradouro);
  c.insert(S("Bairro"), e.Bairro);
  c.insert(S("CEP"), e.CEP);
  c.insert(S("Cidade"), e.Cidade);
  c.insert(S("UF"), e.UF);
  c.insert(S("DDD"), r.DDD);
  c.insert(S("Telefone"), r.Telefone);
  c.insert(S("Email"), r.Email);
  c.insert(S("Versao"), VersaoArquivo(versaoSistema));
  c.insert(S("DataPagamento"), dataPagamento);
  // Written as preformatted text because the field carries the time of day as well as the date.
  c.insert(S("DataHoraGeracao"), Datas::Formatar(QStringLiteral("ddmmyyyyhhnnss"), geracao));
  // The identifier sums positions 1-340 as they stand once they are written: build the line
  // once to have them, then again with the identifier.
  const TLayoutRegistro& l00 = *Layout(QStringLiteral("00"));
  c.insert(S("IdentificadorArquivo"), QString(l00.Exigir(S("IdentificadorArquivo")).Tamanho, QLatin1Char('0')));
  // The draft takes the same sequence number as the final record because nothing is appended in
  // between; its problems are ignored here, since Adicionar checks the final line.
  const TRegistroMontado rascunho = MontarRegistro(l00, c, ProximaSequencia());
  const QString id = LayoutRescisorio::IdentificadorArquivo(rascunho.Linha, instanteServidor);
  c.insert(S("IdentificadorArquivo"), id);
  if (!Adicionar(QStringLiteral("00"), c)) return false;
  // Set only once record 00 was actually appended.
  IdentificadorArquivo = id;
  return true;
}

// ====================================================================== record 10

bool TMontadorRescisorio::AdicionarEmpresa(TEmpresa& empresa) {
  TEndereco& e = *empresa.Endereco();
  TValoresCampos c;
  c.insert(S("TipoInscricao"), static_cast<int>(empresa.TipoInscricao));
  c.insert(S("Inscricao"), empresa.Inscricao);
  c.insert(S("RazaoSocial"), empresa.RazaoSocial);
  c.insert(S("Logradouro"), e.Logradouro);
  c.insert(S("Bairro"), e.Bairro);
  c.insert(S("CEP"), e.CEP);
  c.insert(S("Cidade"), e.Cidade);
  c.insert(S("UF"), e.UF);
  c.insert(S("DDD"), empresa.DDD);
  c.insert(S("Telefone"), empresa.Telefone);
  c.insert(S("Simples"), static_cast<int>(empresa.Simples));
  c.insert(S("FPAS"), empresa.FPAS);
  c.insert(S("CNAE"), empresa.CNAE);
  if (!Adicionar(QStringLiteral("10"), c)) return false;
  // The index of the record 10 just appended, for AplicarCodigoBarras; the type and registration
  // are kept for record 80.
  LinhaEmpresa = static_cast<int>(FLinhas.size()) - 1;
  FTipoEmpresa = empresa.TipoInscricao;
  FInscricaoEmpresa = empresa.Inscricao;
  return true;
}

// ====================================================================== record 40

bool TMontadorRescisorio::AdicionarTrabalhador(const TVinculo& v, const TTrabalhador& t, const TRescisao& r,
                                               bool alteracaoNome, double baseMulta) {
  TValoresCampos c = ValoresChave(QStringLiteral("40"), v);
  c.insert(S("NomeTrabalhador"), t.Nome);
  c.insert(S("AlteracaoNome"), alteracaoNome ? QStringLiteral("S") : QStringLiteral("N"));
  c.insert(S("CTPS"), t.CTPS);
  c.insert(S("SerieCTPS"), t.SerieCTPS);
  c.insert(S("DataOpcao"), v.DataOpcao);
  c.insert(S("DataNascimento"), t.DataNascimento);
  c.insert(S("DataMovimentacao"), v.DataMovimentacao);
  c.insert(S("Movimentacao"), v.Movimentacao);
  c.insert(S("DataDissidio"), r.DataDissidio);
  c.insert(S("TipoAviso"), static_cast<int>(v.TipoAviso));
  c.insert(S("CBO"), v.CBO);
  c.insert(S("Sexo"), static_cast<int>(t.Sexo));
  c.insert(S("GrauInstrucao"), t.GrauInstrucao);
  c.insert(S("HorasSemanais"), v.HorasSemanais);
  c.insert(S("CodigoSaque"), v.CodigoSaque);
  c.insert(S("DataInicioAviso"), v.DataInicioAviso);
  c.insert(S("ReposicaoVagas"), v.ReposicaoVagas);
  c.insert(S("ValorDissidio"), r.ValorDissidio);

  // Alimony: a percentage for kind P, an amount for kind V, zeros for N. Any other kind puts
  // nothing at 210-230, and the record fails its length.
  QSet<QString> omitidos;
  QString detalhe;
  // Upper-cased, so "p" is accepted as "P"; the failure detail quotes the text as stored.
  const QString tipoPensao = LayoutRescisorio::Maiusculas(r.TipoPensao);
  if (tipoPensao == QLatin1String("N") || tipoPensao == QLatin1String("P") || tipoPensao == QLatin1String("V")) {
    c.insert(S("TipoPensao"), tipoPensao);
    // Kind P puts ValorPensao in the percentage and zero in the amount, V does the reverse, and N
    // zeros both.
    c.insert(S("PercentualPensao"), tipoPensao == QLatin1String("P") ? r.ValorPensao : 0.0);
    c.insert(S("ValorPensao"), tipoPensao == QLatin1String("V") ? r.ValorPensao : 0.0);
  } else {
    // Omitted fields write no characters, so the line comes out short and Adicionar fails with
    // this detail first in the message.
    omitidos = {S("TipoPensao"), S("PercentualPensao"), S("ValorPensao")};
    detalhe = QStringLiteral("tipo de pensão alimentícia \"%1\" não é N, P nem V").arg(r.TipoPensao);
  }

  c.insert(S("CPF"), t.CPF);
  // The participant listing does not read the worker's bank account: always zeros.
  c.insert(S("Banco"), 0);
  c.insert(S("Agencia"), 0);
  c.insert(S("Conta"), 0);
  c.insert(S("DataDevidaAnterior"), r.CalculoAnterior.DataDevida);
  c.insert(S("RemuneracaoAnterior"), r.RemuneracaoAnterior);
  c.insert(S("DataDevidaRescisao"), r.CalculoRescisao.DataDevida);
  c.insert(S("RemuneracaoRescisao"), r.RemuneracaoRescisao);
  c.insert(S("DataDevidaAviso"), r.CalculoAviso.DataDevida);
  c.insert(S("ValorAvisoPrevio"), r.ValorAvisoPrevio);
  c.insert(S("DataDevidaMulta"), r.CalculoMulta.DataDevida);
  c.insert(S("SaldoRescisorio"), baseMulta);
  c.insert(S("Consignado"), v.Consignado);
  c.insert(S("AppEnVelsa"), NaoVazioOuN(v.AppEnVelsa));
  c.insert(S("Instituicao"), v.Instituicao);
  // Contrato is trimmed before formatting, unlike the other texts of the record.
  c.insert(S("Contrato"), v.Contrato.trimmed());
  c.insert(S("VagaPNE"), NaoVazioOuN(v.VagaPNE));
  c.insert(S("DDDContato"), v.DDDContato);
  c.insert(S("TelefoneContato"), v.TelefoneContato);
  c.insert(S("EmailContato"), v.EmailContato);
  c.insert(S("CBOReposicao"), v.CBOReposicao);
  c.insert(S("DDDCelular"), t.DDDCelular);
  c.insert(S("TelefoneCelular"), t.TelefoneCelular);
  if (!Adicionar(QStringLiteral("40"), c, omitidos, detalhe)) return false;

  const TLayoutRegistro& l40 = *Layout(QStringLiteral("40"));
  // Adicionar answered true, so the last line is this record 40.
  const QString& linha = FLinhas.constLast();
  TotaisEmpresa.Registros40 += 1;
  // The amounts as written are summed, not the doubles, so rounding matches the file: a
  // remuneration of 1000.005 enters as 100001 cents.
  TotaisEmpresa.Remuneracoes += CentavosEscritos(l40, linha, S("RemuneracaoAnterior")) +
                                CentavosEscritos(l40, linha, S("RemuneracaoRescisao")) +
                                CentavosEscritos(l40, linha, S("ValorAvisoPrevio"));
  TotaisEmpresa.Saldos += CentavosEscritos(l40, linha, S("SaldoRescisorio"));
  return true;
}

// ====================================================================== record 42

bool TMontadorRescisorio::AdicionarValoresCalculados(const TVinculo& v, const TRescisao& r) {
  TValoresCampos c = ValoresChave(QStringLiteral("42"), v);
  // The array order follows parcel index p of CampoValor42 (before, termination, notice, fine),
  // and valores follows amount index a.
  const TRescisao::TValoresCalculados* parcelas[4] = {&r.CalculoAnterior, &r.CalculoRescisao, &r.CalculoAviso,
                                                       &r.CalculoMulta};
  for (int p = 0; p < 4; ++p) {
    const TRescisao::TValoresCalculados& x = *parcelas[p];
    const double valores[5] = {x.Deposito, x.JAM, x.Multa, x.Contribuicao, x.MultaContribuicao};
    for (int a = 0; a < 5; ++a) c.insert(CampoValor42(p, a), valores[a]);
  }
  if (!Adicionar(QStringLiteral("42"), c)) return false;

  const TLayoutRegistro& l42 = *Layout(QStringLiteral("42"));
  const QString& linha = FLinhas.constLast();
  // Indexed by amount a, so each total gathers that amount over the four parcels; Depositos is the
  // sum of CampoValor42(0..3, 0).
  qint64* somas[5] = {&TotaisEmpresa.Depositos, &TotaisEmpresa.JAM, &TotaisEmpresa.Multas, &TotaisEmpresa.Contribuicoes,
                      &TotaisEmpresa.MultasContribuicao};
  for (int p = 0; p < 4; ++p)
    for (int a = 0; a < 5; ++a) *somas[a] += CentavosEscritos(l42, linha, CampoValor42(p, a));
  TotaisEmpresa.Registros42 += 1;
  return true;
}

// ====================================================================== records 44, 45, 46

int TMontadorRescisorio::AdicionarComplementos(int tipoComplemento, const TVinculo& v,
                                               const std::vector<TEntradaComplemento>& linhas) {
  // A kind outside 1 to 3 answers -1 with nothing appended.
  if (tipoComplemento < 1 || tipoComplemento > 3) return -1;
  if (linhas.empty()) return 0;
  // Kind 1 gives "44", 2 gives "45", 3 gives "46".
  const QString tipo = QString::number(43 + tipoComplemento);
  int* contador = tipoComplemento == 1 ? &TotaisEmpresa.Registros44
                  : tipoComplemento == 2 ? &TotaisEmpresa.Registros45
                                         : &TotaisEmpresa.Registros46;
  int escritos = 0;
  const std::size_t n = linhas.size();
  // n / 21 full records, then always one more with the rest (possibly none).
  for (std::size_t inicio = 0; inicio <= n; inicio += EntradasComplemento) {
    TValoresCampos c = ValoresChave(tipo, v);
    for (int i = 0; i < EntradasComplemento && inicio + i < n; ++i) {
      const TEntradaComplemento& e = linhas[inicio + i];
      c.insert(CampoAnoComplemento(i + 1), e.Ano);
      c.insert(CampoMesComplemento(i + 1), e.Mes);
      c.insert(CampoValorComplemento(i + 1), e.Deposito);
    }
    // Records of this series appended before the failure stay in the list and stay counted.
    if (!Adicionar(tipo, c)) return -1;
    *contador += 1;
    ++escritos;
  }
  return escritos;
}

// ====================================================================== records 80 and 90

namespace {

void InserirTotais(TValoresCampos& c, const TTotaisRescisorio& t, bool comSaldo) {
  // The totals are already in cents; wrapping them in TCentavos keeps the Valor format from
  // multiplying them by 100 again.
  auto reais = [](qint64 centavos) { return QVariant::fromValue(TCentavos{centavos}); };
  c.insert(S("TotalRemuneracoes"), reais(t.Remuneracoes));
  c.insert(S("TotalDepositos"), reais(t.Depositos));
  c.insert(S("TotalJAM"), reais(t.JAM));
  c.insert(S("TotalMultas"), reais(t.Multas));
  c.insert(S("TotalContribuicoes"), reais(t.Contribuicoes));
  c.insert(S("TotalMultasContribuicao"), reais(t.MultasContribuicao));
  // Only record 80 carries the total of balances; record 90 is built without it.
  if (comSaldo) c.insert(S("TotalSaldos"), reais(t.Saldos));
  c.insert(S("Quantidade40"), t.Registros40);
  c.insert(S("Quantidade42"), t.Registros42);
  c.insert(S("Quantidade44"), t.Registros44);
  c.insert(S("Quantidade45"), t.Registros45);
  c.insert(S("Quantidade46"), t.Registros46);
  c.insert(S("Quantidade50"), t.Registros50);
  c.insert(S("Quantidade51"), t.Registros51);
}

} // namespace

bool TMontadorRescisorio::AdicionarTotaisEmpresa() {
  TValoresCampos c;
  // Values kept by the last AdicionarEmpresa: 0 and empty before any company.
  c.insert(S("TipoInscricao"), FTipoEmpresa);
  c.insert(S("Inscricao"), FInscricaoEmpresa);
  InserirTotais(c, TotaisEmpresa, true);
  return Adicionar(QStringLiteral("80"), c);
}

bool TMontadorRescisorio::AplicarCodigoBarras(const QString& codigoBarras) {
  // No record 10 has been appended yet.
  if (LinhaEmpresa < 0 || LinhaEmpresa >= FLinhas.size()) return Falhar(QStringLiteral("10"), QStringLiteral("sem empresa"));
  const TLayoutRegistro& l10 = *Layout(QStringLiteral("10"));
  const TCampoLayout& barras = l10.Exigir(S("CodigoBarras"));
  const TCampoLayout& digitos = l10.Exigir(S("DigitosLinha"));
  const QString d = TUtilitarios::DigitosLinha(codigoBarras);
  // Both texts must match their fields' widths exactly, since replace would otherwise change the
  // line's length and shift every field after it.
  if (codigoBarras.size() != barras.Tamanho || d.size() != digitos.Tamanho)
    return Falhar(QStringLiteral("10"), QStringLiteral("código de barras \"%1\" (dígitos \"%2\") não cabe nas posições %3-%4 e %5-%6")
                                            .arg(codigoBarras, d)
                                            .arg(barras.Inicio)
                                            .arg(barras.Fim())
                                            .arg(digitos.Inicio)
                                            .arg(digitos.Fim()));
  QString linha = FLinhas.at(LinhaEmpresa);
  // Replaced in place over what record 10 was built with, keeping the line at its length.
  linha.replace(barras.Inicio - 1, barras.Tamanho, codigoBarras);
  linha.replace(digitos.Inicio - 1, digitos.Tamanho, d);
  FLinhas[LinhaEmpresa] = linha;
  return true;
}

void TMontadorRescisorio::EncerrarEmpresa() {
  TotaisArquivo.Somar(TotaisEmpresa);
  // Cleared so the next company counts from zero; LinhaEmpresa still points at the closed
  // company's record 10 until the next AdicionarEmpresa.
  TotaisEmpresa = TTotaisRescisorio();
  ++Empresas;
}

bool TMontadorRescisorio::AdicionarTotaisArquivo() {
  TValoresCampos c;
  // Summed over every closed company, so companies not passed through EncerrarEmpresa are left
  // out.
  InserirTotais(c, TotaisArquivo, false);
  return Adicionar(QStringLiteral("90"), c);
}
