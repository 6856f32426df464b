/*
 * Defines the fixed-width tables of two files and formats, assembles and reads their lines: a
 * termination file whose record types are two characters (00 to 90) and a balance file whose
 * record types are one digit. TConstrutor lays out a table by appending fields whose start
 * positions follow from the lengths, and each table is built once, on first use, inside a
 * function-local static that Layout hands out by pointer. FormatarCampo turns one value into a
 * field's text and reports why it does not fit. MontarRegistro joins those texts into a
 * termination line, LayoutSaldo::MontarLinha writes them at their positions into a blank line, and
 * LerLinha cuts a read line back into fields and notes its size, type and sequence findings.
 */
#include "unLayoutRescisorio.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include "unWin1252.h"
#include <cmath>
#include <map>

using F = TFormatoCampo;

// Readable name of a field format, used in messages; each enumerator has its own text.
QString NomeFormato(TFormatoCampo formato) {
  switch (formato) {
  case F::Texto: return QStringLiteral("texto");
  case F::SemMaiusculas: return QStringLiteral("texto sem maiúsculas");
  case F::ComoEsta: return QStringLiteral("como está");
  case F::MaiusculasComoEsta: return QStringLiteral("maiúsculas, como está");
  case F::Numero: return QStringLiteral("número");
  case F::Digito: return QStringLiteral("dígito");
  case F::Valor: return QStringLiteral("valor");
  case F::Data: return QStringLiteral("data");
  case F::DataOpcional: return QStringLiteral("data opcional");
  case F::Zeros: return QStringLiteral("zeros");
  case F::Noves: return QStringLiteral("noves");
  case F::Brancos: return QStringLiteral("brancos");
  case F::Constante: return QStringLiteral("constante");
  case F::Sequencia: return QStringLiteral("sequência");
  }
  // Reached only for a value outside the enumerators listed above.
  return QString();
}

// Linear search in table order; the first field with that exact name wins, and an unknown name
// gives nullptr.
const TCampoLayout* TLayoutRegistro::Campo(const QString& nome) const {
  for (const TCampoLayout& c : Campos)
    if (c.Nome == nome) return &c;
  return nullptr;
}

// Same lookup as Campo, but a missing field raises ENegocio naming the record type and field
// instead of returning nullptr.
const TCampoLayout& TLayoutRegistro::Exigir(const QString& nome) const {
  const TCampoLayout* c = Campo(nome);
  if (!c) throw ENegocio(QStringLiteral("Registro %1 sem o campo %2").arg(Tipo, nome));
  return *c;
}

// A line is accepted only when no field reported a problem and the joined text has exactly
// TamanhoLinha characters; an omitted field fails both tests.
bool TRegistroMontado::Correto() const {
  return Problemas.isEmpty() && Linha.size() == LayoutRescisorio::TamanhoLinha;
}

namespace {

// Builds one table; positions follow from the lengths, in order, starting at 1.
class TConstrutor {
public:
  // A new table has no fields and its next start position is 1.
  TConstrutor(const QString& tipo, const QString& descricao) { L.Tipo = tipo; L.Descricao = descricao; }
  // Appends a field at the current position and advances by its length, so the order of calls is
  // the order of the file. Example: after Tipo (positions 1-2) a field of length 1 gets Inicio 3
  // and the next one starts at 4.
  TConstrutor& Campo(const QString& nome, int tamanho, F formato, const QString& descricao,
                     const QString& constante = QString()) {
    TCampoLayout c;
    c.Nome = nome;
    c.Inicio = FProxima;
    c.Tamanho = tamanho;
    c.Formato = formato;
    c.Constante = constante;
    c.Descricao = descricao;
    L.Campos.push_back(c);
    FProxima += tamanho;
    return *this;
  }
  // Record type in positions 1-2, a Constante field whose text is the type itself.
  TConstrutor& Tipo(const QString& tipo) {
    return Campo(QStringLiteral("TipoRegistro"), 2, F::Constante, QStringLiteral("tipo de registro"), tipo);
  }
  // Copies every field of the shared worker key with its positions (1-53) and continues after the
  // key's last position, so the record's own fields start at 54.
  TConstrutor& Chave(const QString& tipo) {
    for (const TCampoLayout& c : LayoutRescisorio::ChaveTrabalhador().Campos) {
      TCampoLayout d = c;
      // The shared key leaves the type's constant empty; each record that copies it puts its own
      // type there.
      if (d.Nome == QLatin1String("TipoRegistro")) d.Constante = tipo;
      L.Campos.push_back(d);
      FProxima = d.Fim() + 1;
    }
    return *this;
  }
  // Six-digit line number; every termination table and balance tables 0 to 2 end with it.
  TConstrutor& Sequencia() {
    return Campo(QStringLiteral("Sequencia"), 6, F::Sequencia, QStringLiteral("número sequencial"));
  }
  // The next field starts at that position (a table that skips what is not read).
  TConstrutor& Em(int posicao) {
    FProxima = posicao;
    return *this;
  }
  // Public so the Criar functions can return the finished table by copy.
  TLayoutRegistro L;

private:
  // One-based start position of the next field appended.
  int FProxima = 1;
};

// The worker key: 2+1+14+1+14+11+8+2 = 53 positions. TipoRegistro has no constant here; Chave
// fills it in for each record type.
TLayoutRegistro CriarChave() {
  TConstrutor b(QString(), QStringLiteral("chave do trabalhador"));
  b.Campo(QStringLiteral("TipoRegistro"), 2, F::Constante, QStringLiteral("tipo de registro"))
      .Campo(QStringLiteral("TipoInscricao"), 1, F::Digito, QStringLiteral("tipo de inscrição da empresa"))
      .Campo(QStringLiteral("Inscricao"), 14, F::Numero, QStringLiteral("inscrição da empresa"))
      .Campo(QStringLiteral("TipoInscricaoTomador"), 1, F::Digito, QStringLiteral("tipo de inscrição do tomador (0 sem)"))
      .Campo(QStringLiteral("InscricaoTomador"), 14, F::Numero, QStringLiteral("inscrição do tomador"))
      .Campo(QStringLiteral("PIS"), 11, F::Numero, QStringLiteral("PIS/PASEP"))
      .Campo(QStringLiteral("DataAdmissao"), 8, F::Data, QStringLiteral("data de admissão"))
      .Campo(QStringLiteral("Categoria"), 2, F::Numero, QStringLiteral("categoria"));
  return b.L;
}

// The lengths add up to 500, with the sequence number in 495-500; DataValidacao takes 333-340, the
// range IdentificadorArquivo sums over.
TLayoutRegistro Criar00() {
  TConstrutor b(QStringLiteral("00"), QStringLiteral("cabeçalho"));
  b.Tipo(QStringLiteral("00"))
      .Campo(QStringLiteral("Brancos1"), 51, F::Brancos, QStringLiteral("brancos"))
      .Campo(QStringLiteral("TipoRemessa"), 1, F::Constante, QStringLiteral("tipo de remessa"), QStringLiteral("1"))
      .Campo(QStringLiteral("CodigoServico"), 2, F::Constante, QStringLiteral("código de serviço"), QStringLiteral("02"))
      .Campo(QStringLiteral("Servico"), 4, F::Constante, QStringLiteral("serviço"), QStringLiteral("FGTS"))
      .Campo(QStringLiteral("TipoInscricaoResponsavel"), 1, F::Digito, QStringLiteral("tipo de inscrição do responsável"))
      .Campo(QStringLiteral("InscricaoResponsavel"), 14, F::Numero, QStringLiteral("inscrição do responsável"))
      .Campo(QStringLiteral("RazaoSocialResponsavel"), 30, F::Texto, QStringLiteral("razão social do responsável"))
      .Campo(QStringLiteral("Contato"), 20, F::Texto, QStringLiteral("pessoa de contato"))
      .Campo(QStringLiteral("Logradouro"), 50, F::Texto, QStringLiteral("logradouro"))
      .Campo(QStringLiteral("Bairro"), 20, F::Texto, QStringLiteral("bairro"))
      .Campo(QStringLiteral("CEP"), 8, F::Numero, QStringLiteral("CEP"))
      .Campo(QStringLiteral("Cidade"), 20, F::Texto, QStringLiteral("cidade"))
      .Campo(QStringLiteral("UF"), 2, F::MaiusculasComoEsta, QStringLiteral("UF"))
      .Campo(QStringLiteral("DDD"), 4, F::Numero, QStringLiteral("DDD do telefone"))
      .Campo(QStringLiteral("Telefone"), 8, F::Numero, QStringLiteral("telefone"))
      .Campo(QStringLiteral("Email"), 60, F::Texto, QStringLiteral("e-mail"))
      .Campo(QStringLiteral("Versao"), 5, F::ComoEsta, QStringLiteral("versão do sistema"))
      .Campo(QStringLiteral("Constante0T"), 2, F::Constante, QStringLiteral("constante"), QStringLiteral("0T"))
      .Campo(QStringLiteral("DataPagamento"), 8, F::Data, QStringLiteral("data de recolhimento"))
      .Campo(QStringLiteral("Aplicativo"), 6, F::Constante, QStringLiteral("aplicativo"), QStringLiteral("QELM01"))
      .Campo(QStringLiteral("DataHoraGeracao"), 14, F::ComoEsta, QStringLiteral("data e hora da geração (ddmmyyyyhhmmss)"))
      .Campo(QStringLiteral("DataValidacao"), 8, F::Zeros, QStringLiteral("data de validação no banco (arquivo processado)"))
      .Campo(QStringLiteral("IdentificadorArquivo"), 30, F::ComoEsta, QStringLiteral("identificador do arquivo"))
      .Campo(QStringLiteral("ICP"), 3, F::Constante, QStringLiteral("constante"), QStringLiteral("ICP"))
      .Campo(QStringLiteral("Brancos2"), 121, F::Brancos, QStringLiteral("brancos"))
      .Sequencia();
  return b.L;
}

// Also 500 positions; the barcode and the bank fields are written as nines or zeros rather than
// from values.
TLayoutRegistro Criar10() {
  TConstrutor b(QStringLiteral("10"), QStringLiteral("empresa"));
  b.Tipo(QStringLiteral("10"))
      .Campo(QStringLiteral("TipoInscricao"), 1, F::Digito, QStringLiteral("tipo de inscrição da empresa"))
      .Campo(QStringLiteral("Inscricao"), 14, F::Numero, QStringLiteral("inscrição da empresa"))
      .Campo(QStringLiteral("Zeros1"), 36, F::Zeros, QStringLiteral("zeros"))
      .Campo(QStringLiteral("RazaoSocial"), 40, F::Texto, QStringLiteral("razão social"))
      .Campo(QStringLiteral("Logradouro"), 50, F::Texto, QStringLiteral("logradouro"))
      .Campo(QStringLiteral("Bairro"), 20, F::Texto, QStringLiteral("bairro"))
      .Campo(QStringLiteral("CEP"), 8, F::Numero, QStringLiteral("CEP"))
      .Campo(QStringLiteral("Cidade"), 20, F::Texto, QStringLiteral("cidade"))
      .Campo(QStringLiteral("UF"), 2, F::MaiusculasComoEsta, QStringLiteral("UF"))
      .Campo(QStringLiteral("DDD"), 4, F::Numero, QStringLiteral("DDD do telefone"))
      .Campo(QStringLiteral("Telefone"), 8, F::Numero, QStringLiteral("telefone"))
      .Campo(QStringLiteral("Simples"), 1, F::Digito, QStringLiteral("opção pelo SIMPLES"))
      .Campo(QStringLiteral("FPAS"), 3, F::Numero, QStringLiteral("código FPAS"))
      .Campo(QStringLiteral("CNAE"), 7, F::Numero, QStringLiteral("código CNAE"))
      .Campo(QStringLiteral("CodigoBarras"), 44, F::Noves, QStringLiteral("código de barras da guia (noves até o fechamento da empresa)"))
      .Campo(QStringLiteral("Banco"), 3, F::Zeros, QStringLiteral("banco (arquivo processado)"))
      .Campo(QStringLiteral("Agencia"), 5, F::Zeros, QStringLiteral("agência (arquivo processado)"))
      .Campo(QStringLiteral("DataRecolhimento"), 8, F::Zeros, QStringLiteral("data de recolhimento, yyyymmdd (arquivo processado)"))
      .Campo(QStringLiteral("DataProcessamento"), 8, F::Zeros, QStringLiteral("data de processamento, yyyymmdd (arquivo processado)"))
      .Campo(QStringLiteral("DigitosLinha"), 4, F::Zeros, QStringLiteral("dígitos da linha digitável (zeros até o fechamento da empresa)"))
      .Campo(QStringLiteral("Brancos"), 206, F::Brancos, QStringLiteral("brancos"))
      .Sequencia();
  return b.L;
}

// Key (1-53) followed by the worker's data and termination amounts, again ending with the sequence
// number at 495-500.
TLayoutRegistro Criar40() {
  TConstrutor b(QStringLiteral("40"), QStringLiteral("trabalhador"));
  b.Chave(QStringLiteral("40"))
      .Campo(QStringLiteral("NomeTrabalhador"), 70, F::Texto, QStringLiteral("nome do trabalhador"))
      .Campo(QStringLiteral("AlteracaoNome"), 1, F::ComoEsta, QStringLiteral("alteração de nome pendente (S/N)"))
      .Campo(QStringLiteral("CTPS"), 7, F::Numero, QStringLiteral("número da CTPS"))
      .Campo(QStringLiteral("SerieCTPS"), 5, F::Numero, QStringLiteral("série da CTPS"))
      .Campo(QStringLiteral("DataOpcao"), 8, F::DataOpcional, QStringLiteral("data de opção"))
      .Campo(QStringLiteral("DataNascimento"), 8, F::DataOpcional, QStringLiteral("data de nascimento"))
      .Campo(QStringLiteral("DataMovimentacao"), 8, F::DataOpcional, QStringLiteral("data de movimentação"))
      .Campo(QStringLiteral("Movimentacao"), 2, F::Texto, QStringLiteral("código de movimentação"))
      .Campo(QStringLiteral("DataDissidio"), 8, F::DataOpcional, QStringLiteral("data do dissídio"))
      .Campo(QStringLiteral("TipoAviso"), 1, F::Digito, QStringLiteral("aviso prévio"))
      .Campo(QStringLiteral("CBO"), 6, F::SemMaiusculas, QStringLiteral("CBO"))
      .Campo(QStringLiteral("Sexo"), 1, F::Digito, QStringLiteral("sexo"))
      .Campo(QStringLiteral("GrauInstrucao"), 2, F::Numero, QStringLiteral("grau de instrução"))
      .Campo(QStringLiteral("HorasSemanais"), 2, F::Numero, QStringLiteral("horas trabalhadas por semana"))
      .Campo(QStringLiteral("CodigoSaque"), 3, F::SemMaiusculas, QStringLiteral("código de saque"))
      .Campo(QStringLiteral("DataInicioAviso"), 8, F::DataOpcional, QStringLiteral("início do aviso prévio"))
      .Campo(QStringLiteral("ReposicaoVagas"), 1, F::Texto, QStringLiteral("reposição de vagas"))
      .Campo(QStringLiteral("ValorDissidio"), 15, F::Valor, QStringLiteral("valor do dissídio"))
      .Campo(QStringLiteral("TipoPensao"), 1, F::MaiusculasComoEsta, QStringLiteral("tipo de pensão alimentícia (N, P, V)"))
      .Campo(QStringLiteral("PercentualPensao"), 5, F::Valor, QStringLiteral("percentual da pensão (centésimos)"))
      .Campo(QStringLiteral("ValorPensao"), 15, F::Valor, QStringLiteral("valor da pensão"))
      .Campo(QStringLiteral("CPF"), 11, F::Numero, QStringLiteral("CPF"))
      .Campo(QStringLiteral("Banco"), 3, F::Numero, QStringLiteral("banco da conta do trabalhador"))
      .Campo(QStringLiteral("Agencia"), 4, F::Numero, QStringLiteral("agência"))
      .Campo(QStringLiteral("Conta"), 13, F::Numero, QStringLiteral("conta"))
      .Campo(QStringLiteral("DataDevidaAnterior"), 8, F::DataOpcional, QStringLiteral("data devida do mês anterior (406)"))
      .Campo(QStringLiteral("RemuneracaoAnterior"), 15, F::Valor, QStringLiteral("remuneração do mês anterior"))
      .Campo(QStringLiteral("DataDevidaRescisao"), 8, F::DataOpcional, QStringLiteral("data devida do mês da rescisão (407)"))
      .Campo(QStringLiteral("RemuneracaoRescisao"), 15, F::Valor, QStringLiteral("remuneração do mês da rescisão"))
      .Campo(QStringLiteral("DataDevidaAviso"), 8, F::DataOpcional, QStringLiteral("data devida do aviso indenizado (408)"))
      .Campo(QStringLiteral("ValorAvisoPrevio"), 15, F::Valor, QStringLiteral("aviso prévio indenizado"))
      .Campo(QStringLiteral("DataDevidaMulta"), 8, F::DataOpcional, QStringLiteral("data devida da multa rescisória (400)"))
      .Campo(QStringLiteral("SaldoRescisorio"), 15, F::Valor, QStringLiteral("saldo para fins rescisórios (base da multa)"))
      .Campo(QStringLiteral("Consignado"), 1, F::ComoEsta, QStringLiteral("crédito consignado"))
      .Campo(QStringLiteral("AppEnVelsa"), 1, F::ComoEsta, QStringLiteral("indicador do aplicativo do banco"))
      .Campo(QStringLiteral("Instituicao"), 5, F::SemMaiusculas, QStringLiteral("instituição consignatária"))
      .Campo(QStringLiteral("Contrato"), 15, F::SemMaiusculas, QStringLiteral("número do contrato"))
      .Campo(QStringLiteral("VagaPNE"), 1, F::ComoEsta, QStringLiteral("vaga de pessoa com deficiência"))
      .Campo(QStringLiteral("DDDContato"), 2, F::Numero, QStringLiteral("DDD do contato"))
      .Campo(QStringLiteral("TelefoneContato"), 9, F::Numero, QStringLiteral("telefone do contato"))
      .Campo(QStringLiteral("EmailContato"), 60, F::SemMaiusculas, QStringLiteral("e-mail do contato"))
      .Campo(QStringLiteral("CBOReposicao"), 6, F::Numero, QStringLiteral("CBO de reposição"))
      .Campo(QStringLiteral("DDDCelular"), 2, F::Numero, QStringLiteral("DDD do celular"))
      .Campo(QStringLiteral("TelefoneCelular"), 9, F::Numero, QStringLiteral("celular"))
      .Campo(QStringLiteral("Brancos"), 30, F::Brancos, QStringLiteral("brancos"))
      .Sequencia();
  return b.L;
}

// Criar42 and CampoValor42 pair one of these four installments with one of these five amounts; the
// index into each array is the same for name and description.
const char* const NomesParcela[4] = {"Anterior", "Rescisao", "Aviso", "MultaRescisoria"};
const char* const DescricoesParcela[4] = {"mês anterior", "mês da rescisão", "aviso prévio", "multa rescisória"};
const char* const NomesValor[5] = {"Deposito", "JAM", "Multa", "Contribuicao", "MultaContribuicao"};
const char* const DescricoesValor[5] = {"depósito", "JAM", "multa", "contribuição social", "multa sobre a contribuição"};

// 4 installments × 5 amounts = 20 fields of 13 digits each, positions 54-313, ordered by
// installment first: DepositoAnterior, JAMAnterior, …, MultaContribuicaoAnterior,
// DepositoRescisao, and so on.
TLayoutRegistro Criar42() {
  TConstrutor b(QStringLiteral("42"), QStringLiteral("valores calculados"));
  b.Chave(QStringLiteral("42"));
  for (int p = 0; p < 4; ++p)
    for (int v = 0; v < 5; ++v)
      b.Campo(LayoutRescisorio::CampoValor42(p, v), 13, F::Valor,
              QString::fromUtf8(DescricoesValor[v]) + QStringLiteral(", ") + QString::fromUtf8(DescricoesParcela[p]));
  b.Campo(QStringLiteral("Brancos"), 181, F::Brancos, QStringLiteral("brancos")).Sequencia();
  return b.L;
}

// Records 44, 45 and 46 share this shape: the key, then EntradasComplemento entries of year (4),
// month (2) and amount (15). Example: entry 1 is Ano01 at 54-57, Mes01 at 58-59 and Valor01 at
// 60-74; entry 2 starts at 75.
TLayoutRegistro CriarComplemento(const QString& tipo, const QString& descricao) {
  TConstrutor b(tipo, descricao);
  b.Chave(tipo);
  for (int i = 1; i <= LayoutRescisorio::EntradasComplemento; ++i) {
    const QString n = QString::number(i);
    b.Campo(LayoutRescisorio::CampoAnoComplemento(i), 4, F::Numero, QStringLiteral("ano da competência ") + n)
        .Campo(LayoutRescisorio::CampoMesComplemento(i), 2, F::Numero, QStringLiteral("mês da competência ") + n)
        .Campo(LayoutRescisorio::CampoValorComplemento(i), 15, F::Valor, QStringLiteral("depósito da competência ") + n);
  }
  b.Sequencia();
  return b.L;
}

// Totals shared by records 80 and 90, which differ in the width of the remuneration and deposit
// sums, in whether remuneration comes first or after the other five sums, and in whether the sum
// of balances follows. Seven six-digit counts then follow, one per record type in the list below.
void Totais(TConstrutor& b, int larguraRemuneracao, int larguraDeposito, bool remuneracaoPrimeiro, bool comSaldo) {
  if (remuneracaoPrimeiro)
    b.Campo(QStringLiteral("TotalRemuneracoes"), larguraRemuneracao, F::Valor, QStringLiteral("soma das remunerações"));
  b.Campo(QStringLiteral("TotalDepositos"), larguraDeposito, F::Valor, QStringLiteral("soma dos depósitos"))
      .Campo(QStringLiteral("TotalJAM"), 15, F::Valor, QStringLiteral("soma do JAM"))
      .Campo(QStringLiteral("TotalMultas"), 15, F::Valor, QStringLiteral("soma das multas"))
      .Campo(QStringLiteral("TotalContribuicoes"), 15, F::Valor, QStringLiteral("soma das contribuições sociais"))
      .Campo(QStringLiteral("TotalMultasContribuicao"), 15, F::Valor, QStringLiteral("soma das multas sobre a contribuição"));
  if (!remuneracaoPrimeiro)
    b.Campo(QStringLiteral("TotalRemuneracoes"), larguraRemuneracao, F::Valor, QStringLiteral("soma das remunerações"));
  if (comSaldo)
    b.Campo(QStringLiteral("TotalSaldos"), 15, F::Valor, QStringLiteral("soma dos saldos para fins rescisórios"));
  for (const char* t : {"40", "42", "44", "45", "46", "50", "51"})
    b.Campo(QStringLiteral("Quantidade") + QLatin1String(t), 6, F::Numero,
            QStringLiteral("quantidade de registros ") + QLatin1String(t));
}

// Remuneration after the other sums, both 15 wide, plus TotalSaldos; the fields from Tipo to
// Sequencia add up to 500.
TLayoutRegistro Criar80() {
  TConstrutor b(QStringLiteral("80"), QStringLiteral("totais da empresa"));
  b.Tipo(QStringLiteral("80"))
      .Campo(QStringLiteral("TipoInscricao"), 1, F::Digito, QStringLiteral("tipo de inscrição da empresa"))
      .Campo(QStringLiteral("Inscricao"), 14, F::Numero, QStringLiteral("inscrição da empresa"))
      .Campo(QStringLiteral("Noves"), 36, F::Noves, QStringLiteral("noves"));
  Totais(b, 15, 15, false, true);
  b.Campo(QStringLiteral("Brancos"), 294, F::Brancos, QStringLiteral("brancos")).Sequencia();
  return b.L;
}

// Remuneration first at 17 digits, deposits at 16, no sum of balances; the sequence number ends at
// 500, and LerLinha takes the sequence position of every line from this table.
TLayoutRegistro Criar90() {
  TConstrutor b(QStringLiteral("90"), QStringLiteral("totais do arquivo"));
  b.Tipo(QStringLiteral("90")).Campo(QStringLiteral("Noves"), 51, F::Noves, QStringLiteral("noves"));
  Totais(b, 17, 16, true, false);
  b.Campo(QStringLiteral("Brancos"), 306, F::Brancos, QStringLiteral("brancos")).Sequencia();
  return b.L;
}

// Built once on first call; Registros reaches it through Criar40, Criar42 and CriarComplemento.
const TLayoutRegistro& Chave() {
  static const TLayoutRegistro c = CriarChave();
  return c;
}

const std::map<QString, TLayoutRegistro>& Registros() {
  // Built after the worker key, which records 40 to 46 copy.
  static const std::map<QString, TLayoutRegistro> m = [] {
    std::map<QString, TLayoutRegistro> r;
    // Each table is stored under its own Tipo, so the map keys match TiposRegistro.
    for (TLayoutRegistro l : {Criar00(), Criar10(), Criar40(), Criar42(),
                              CriarComplemento(QStringLiteral("44"), QStringLiteral("complemento de saldo não recolhido")),
                              CriarComplemento(QStringLiteral("45"), QStringLiteral("complemento de saldo recolhido não processado")),
                              CriarComplemento(QStringLiteral("46"), QStringLiteral("complemento de saldo recolhido não individualizado")),
                              Criar80(), Criar90()})
      r.emplace(l.Tipo, std::move(l));
    return r;
  }();
  return m;
}

// Whole number for Numero and Digito fields; an invalid or null QVariant gives 0.
qint64 InteiroDe(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return 0;
  switch (v.typeId()) {
  // Text goes through TextoParaNumero and is rounded half away from zero, as are doubles: 2.5
  // becomes 3, −2.5 becomes −3.
  case QMetaType::QString: return std::llround(TUtilitarios::TextoParaNumero(v.toString()));
  case QMetaType::Double:
  case QMetaType::Float: return std::llround(v.toDouble());
  default: return v.toLongLong();
  }
}

// A text of n copies of c, used for Zeros, Noves and Brancos fields.
QString Repetir(char c, int n) { return QString(n, QLatin1Char(c)); }

} // namespace

namespace LayoutRescisorio {

// The types in file order; the same nine keys that Registros holds.
const QStringList& TiposRegistro() {
  static const QStringList t{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("40"),
                             QStringLiteral("42"), QStringLiteral("44"), QStringLiteral("45"),
                             QStringLiteral("46"), QStringLiteral("80"), QStringLiteral("90")};
  return t;
}

// The pointer refers into a static map and stays valid for the rest of the program; an unknown
// type gives nullptr.
const TLayoutRegistro* Layout(const QString& tipo) {
  const auto& m = Registros();
  const auto i = m.find(tipo);
  return i == m.end() ? nullptr : &i->second;
}

const TLayoutRegistro& ChaveTrabalhador() { return Chave(); }

// Entry numbers are padded to two digits: 3 gives "Ano03", 14 gives "Ano14"; the names must match
// those CriarComplemento registered.
QString CampoAnoComplemento(int i) { return QStringLiteral("Ano%1").arg(i, 2, 10, QLatin1Char('0')); }
QString CampoMesComplemento(int i) { return QStringLiteral("Mes%1").arg(i, 2, 10, QLatin1Char('0')); }
QString CampoValorComplemento(int i) { return QStringLiteral("Valor%1").arg(i, 2, 10, QLatin1Char('0')); }

// Amount name followed by installment name: CampoValor42(1, 2) gives "MultaRescisao". Both indices
// must be in range of the arrays above (0-3 and 0-4).
QString CampoValor42(int parcela, int valor) {
  return QLatin1String(NomesValor[valor]) + QLatin1String(NomesParcela[parcela]);
}

// A letter is uppercased only when Win1252::Codigo of its uppercase form is not negative;
// otherwise the original character is kept, so the text never gains a character outside what that
// check accepts.
QString Maiusculas(const QString& texto) {
  QString r = texto;
  for (QChar& c : r) {
    const QChar m = c.toUpper();
    if (m != c && Win1252::Codigo(m.unicode()) >= 0) c = m;
  }
  return r;
}

// A non-finite product, such as from NaN or infinity, gives 0 cents instead of an undefined
// llround result.
qint64 Centavos(double valor) {
  const double produto = valor * 100.0;
  if (!std::isfinite(produto)) return 0;
  // Rounding through 15 significant digits first removes binary noise: 1.005 × 100 is
  // 100.49999999999999 as a double, which prints as "100.5" and rounds to 101, where a direct
  // llround would give 100.
  return std::llround(QString::number(produto, 'g', 15).toDouble());
}

// Removes the dots, trims and completes with '0' to the five positions of the Versao field in
// record 00.
QString VersaoArquivo(const QString& versaoSistema) {
  return TUtilitarios::Completar(TUtilitarios::SemPontos(versaoSistema).trimmed(), QLatin1Char('0'), 5, true);
}

// The header text should already be assembled, because the checksum covers its first 340
// characters.
QString IdentificadorArquivo(const QString& cabecalho, TDateTime instanteServidor) {
  // Positions 1 to the end of the validation date (340).
  const int ate = Layout(QStringLiteral("00"))->Exigir(QStringLiteral("DataValidacao")).Fim();
  // 17 characters of timestamp (yyyymmddhhnnsszzz) plus a 13-digit zero-padded sum of characters
  // make the 30 positions of IdentificadorArquivo.
  return Datas::Formatar(QStringLiteral("yyyymmddhhnnsszzz"), instanteServidor) +
         QString::number(TUtilitarios::SomaCaracteres(cabecalho.left(ate))).rightJustified(13, QLatin1Char('0'));
}

// Produces the text of one field and, through problema when it is given, the reason it cannot be
// written as is; the text is returned even when a reason is set.
QString FormatarCampo(const TCampoLayout& campo, const QVariant& valor, int sequencia, QString* problema) {
  const int n = campo.Tamanho;
  QString r;
  QString motivo;
  // An invalid value reads as an empty text; a valid one is converted to a string and passed
  // through Win1252::Representavel first.
  auto texto = [&valor]() { return valor.isValid() ? Win1252::Representavel(valor.toString()) : QString(); };
  switch (campo.Formato) {
  // Uppercased, then completed with blanks to the field length by CompletarBrancos; SemMaiusculas
  // does the same without uppercasing.
  case F::Texto: r = TUtilitarios::CompletarBrancos(Maiusculas(texto()), n, false); break;
  case F::SemMaiusculas: r = TUtilitarios::CompletarBrancos(texto(), n, false); break;
  // No padding or cutting: a value of the wrong length is caught by the size check below.
  case F::ComoEsta: r = texto(); break;
  case F::MaiusculasComoEsta: r = Maiusculas(texto()); break;
  // Zeros go on the left: 42 in a field of 6 becomes "000042". A negative number stays unpadded
  // with its own reason, and rightJustified does not cut, so a number too long for the field is
  // caught by the size check.
  case F::Numero: {
    const qint64 v = InteiroDe(valor);
    r = QString::number(v);
    if (v < 0) motivo = QStringLiteral("número negativo %1").arg(v);
    else r = r.rightJustified(n, QLatin1Char('0'));
    break;
  }
  // No padding: a one-position field accepts only 0-9; 10 gives two characters and a size reason.
  case F::Digito: r = QString::number(InteiroDe(valor)); break;
  // A TCentavos value is taken as a whole number of cents; anything else is read as a double
  // amount. Example: 12.34 gives 1234, written in 15 positions as "000000000001234".
  case F::Valor: {
    const qint64 c = valor.typeId() == qMetaTypeId<TCentavos>() ? valor.value<TCentavos>().Valor
                                                                 : Centavos(valor.isValid() ? valor.toDouble() : 0.0);
    r = QString::number(c);
    if (c < 0) motivo = QStringLiteral("valor negativo %1").arg(TUtilitarios::FormatarValor(static_cast<double>(c) / 100.0));
    else r = r.rightJustified(n, QLatin1Char('0'));
    break;
  }
  // Both date formats are written the same way here as ddmmyyyy; an invalid QVariant is passed as
  // DataNula.
  case F::Data:
  case F::DataOpcional:
    r = TUtilitarios::FormatarDataArquivo(QStringLiteral("ddmmyyyy"), false, valor.isValid() ? valor.toDouble() : DataNula);
    break;
  case F::Zeros: r = Repetir('0', n); break;
  case F::Noves: r = Repetir('9', n); break;
  case F::Brancos: r = Repetir(' ', n); break;
  // The text stored in the table; an empty constant, as in the shared key before Chave fills it,
  // fails the size check.
  case F::Constante: r = campo.Constante; break;
  // The caller's line number, zero-padded: 7 in six positions becomes "000007".
  case F::Sequencia: r = QString::number(sequencia).rightJustified(n, QLatin1Char('0')); break;
  }
  // A negative value keeps its own reason; otherwise any length other than the field's gives a
  // reason quoting the text.
  if (motivo.isEmpty() && r.size() != n)
    motivo = QStringLiteral("\"%1\" tem %2 caracteres").arg(r).arg(r.size());
  // Written even when empty, so a reason left in the caller's string from an earlier field is
  // cleared.
  if (problema) *problema = motivo;
  return r;
}

// Joins the fields in table order without looking at Inicio, so the line is right only for tables
// whose fields follow one another without gaps. Each problem is prefixed with the field name and
// its positions.
TRegistroMontado MontarRegistro(const TLayoutRegistro& layout, const TValoresCampos& valores, int sequencia,
                                const QSet<QString>& omitidos) {
  TRegistroMontado m;
  m.Linha.reserve(TamanhoLinha);
  for (const TCampoLayout& c : layout.Campos) {
    const QString onde = QStringLiteral("%1 (posições %2-%3): ").arg(c.Nome).arg(c.Inicio).arg(c.Fim());
    // An omitted field adds no text at all, so the line comes out shorter and Correto rejects it.
    if (omitidos.contains(c.Nome)) {
      m.Problemas << onde + QStringLiteral("sem conteúdo");
      continue;
    }
    QString problema;
    m.Linha += FormatarCampo(c, valores.value(c.Nome), sequencia, &problema);
    if (!problema.isEmpty()) m.Problemas << onde + problema;
  }
  return m;
}

// The record type is the first two characters; the line is cut by its table even when its length
// is wrong, so every finding can be reported at once.
TLinhaLida LerLinha(const QString& linha, int numero) {
  TLinhaLida r;
  r.Numero = numero;
  r.Tipo = linha.left(2);
  r.Layout = Layout(r.Tipo);
  // Reported as a finding; reading goes on.
  if (linha.size() != TamanhoLinha)
    r.Achados << QStringLiteral("tamanho %1, esperado %2").arg(linha.size()).arg(TamanhoLinha);
  if (!r.Layout) {
    r.Achados << QStringLiteral("tipo de registro desconhecido \"%1\"").arg(r.Tipo);
  } else {
    // Each pair keeps a pointer into the static table together with the text cut from the line.
    for (const TCampoLayout& c : r.Layout->Campos) r.Campos.push_back({&c, c.Extrair(linha)});
  }
  // Every table ends with the sequence number at the same place.
  const TCampoLayout& seq = Layout(QStringLiteral("90"))->Exigir(QStringLiteral("Sequencia"));
  const QString esperado = QString::number(numero).rightJustified(seq.Tamanho, QLatin1Char('0'));
  const QString lido = seq.Extrair(linha);
  // Checked only when the line reaches the end of the sequence field, so a short line is reported
  // for its size alone.
  if (linha.size() >= seq.Fim() && lido != esperado)
    r.Achados << QStringLiteral("número sequencial \"%1\" fora de ordem, esperado %2").arg(lido, esperado);
  return r;
}

} // namespace LayoutRescisorio

// ====================================================================== the balance file

namespace {

// The start of a table of the balance file: its one-digit record type.
TConstrutor Saldo(const QString& tipo, const QString& descricao) {
  // Balance tables begin with a one-position type; the builder is returned with its next position
  // at 2.
  TConstrutor b(tipo, descricao);
  b.Campo(QStringLiteral("TipoRegistro"), 1, F::Constante, QStringLiteral("tipo de registro"), tipo);
  return b;
}

// The lengths add up to 160, with the sequence number at 155-160.
TLayoutRegistro CriarSaldo0() {
  TConstrutor b = Saldo(QStringLiteral("0"), QStringLiteral("cabeçalho"));
  b.Campo(QStringLiteral("TipoRemessa"), 1, F::Numero, QStringLiteral("tipo de remessa (3)"))
      .Campo(QStringLiteral("CodigoServico"), 2, F::Numero, QStringLiteral("código de serviço (02)"))
      .Campo(QStringLiteral("Servico"), 4, F::Constante, QStringLiteral("serviço"), QStringLiteral("FGTS"))
      .Campo(QStringLiteral("TipoInscricaoResponsavel"), 1, F::Digito, QStringLiteral("tipo de inscrição do responsável"))
      .Campo(QStringLiteral("InscricaoResponsavel"), 14, F::Numero, QStringLiteral("inscrição do responsável"))
      .Campo(QStringLiteral("RazaoSocialResponsavel"), 30, F::Texto, QStringLiteral("razão social do responsável"))
      .Campo(QStringLiteral("DataGravacao"), 8, F::Data, QStringLiteral("data de gravação do arquivo no banco"))
      .Campo(QStringLiteral("IdentificadorArquivo"), 30, F::ComoEsta,
             QStringLiteral("identificador da solicitação de saldo respondida"))
      .Campo(QStringLiteral("Brancos"), 35, F::Brancos, QStringLiteral("brancos"))
      .Campo(QStringLiteral("Zeros"), 28, F::Zeros, QStringLiteral("zeros"))
      .Sequencia();
  return b.L;
}

// Also 160 positions; the company appears by its bank number and by its registration.
TLayoutRegistro CriarSaldo1() {
  TConstrutor b = Saldo(QStringLiteral("1"), QStringLiteral("empresa"));
  b.Campo(QStringLiteral("EmpresaVelsa"), 14, F::Numero, QStringLiteral("número da empresa no banco"))
      .Campo(QStringLiteral("RazaoSocial"), 40, F::Texto, QStringLiteral("razão social"))
      .Campo(QStringLiteral("DataCreditoJuros"), 8, F::DataOpcional, QStringLiteral("data do último crédito de juros"))
      .Campo(QStringLiteral("DataContabil"), 8, F::DataOpcional, QStringLiteral("data contábil"))
      .Campo(QStringLiteral("TipoInscricao"), 1, F::Digito, QStringLiteral("tipo de inscrição da empresa"))
      .Campo(QStringLiteral("Inscricao"), 14, F::Numero, QStringLiteral("inscrição da empresa"))
      .Campo(QStringLiteral("SituacaoEmpresa"), 2, F::Numero, QStringLiteral("situação da conta do empregador (0 a 3)"))
      .Campo(QStringLiteral("Zeros"), 66, F::Zeros, QStringLiteral("zeros"))
      .Sequencia();
  return b.L;
}

// 160 positions; Saldo (88-100) is written as cents in 13 digits.
TLayoutRegistro CriarSaldo2() {
  TConstrutor b = Saldo(QStringLiteral("2"), QStringLiteral("conta do trabalhador"));
  b.Campo(QStringLiteral("EmpresaVelsa"), 14, F::Numero, QStringLiteral("número da empresa no banco"))
      .Campo(QStringLiteral("EmpregadoVelsa"), 11, F::Numero, QStringLiteral("número da conta do trabalhador no banco"))
      .Campo(QStringLiteral("NomeTrabalhador"), 40, F::Texto, QStringLiteral("nome do trabalhador no banco"))
      .Campo(QStringLiteral("DataAdmissao"), 8, F::DataOpcional, QStringLiteral("data de admissão"))
      .Campo(QStringLiteral("Saldo"), 13, F::Valor, QStringLiteral("saldo para fins rescisórios (centavos)"))
      .Campo(QStringLiteral("Categoria"), 2, F::Numero, QStringLiteral("categoria"))
      .Campo(QStringLiteral("TipoInscricao"), 1, F::Digito, QStringLiteral("tipo de inscrição da empresa"))
      .Campo(QStringLiteral("Inscricao"), 14, F::Numero, QStringLiteral("inscrição da empresa"))
      .Campo(QStringLiteral("PIS"), 11, F::Numero, QStringLiteral("PIS/PASEP"))
      .Campo(QStringLiteral("SituacaoPIS"), 2, F::Numero, QStringLiteral("situação do PIS no banco"))
      .Campo(QStringLiteral("SituacaoConta"), 2, F::Numero, QStringLiteral("situação da conta (0 a 3; 3 sem conta)"))
      .Campo(QStringLiteral("AnoCompetencia"), 4, F::Numero, QStringLiteral("ano da maior competência creditada"))
      .Campo(QStringLiteral("MesCompetencia"), 2, F::Numero, QStringLiteral("mês da maior competência creditada"))
      .Campo(QStringLiteral("Zeros"), 29, F::Zeros, QStringLiteral("zeros"))
      .Sequencia();
  return b.L;
}

// Em(16) leaves positions 2-15 undefined; the counts sit at 16-22 and the sum at 23-38. There is
// no sequence field, so MontarLinha leaves the rest blank.
TLayoutRegistro CriarSaldo8() {
  TConstrutor b = Saldo(QStringLiteral("8"), QStringLiteral("totais da empresa"));
  b.Em(16).Campo(QStringLiteral("QuantidadeContas"), 7, F::Numero, QStringLiteral("quantidade de registros 2 da empresa"))
      .Campo(QStringLiteral("TotalSaldos"), 16, F::Numero, QStringLiteral("soma dos saldos da empresa (centavos)"));
  return b.L;
}

// Counts at 2-8, 9-15 and 16-22 and the sum at 23-38, with no sequence field.
TLayoutRegistro CriarSaldo9() {
  TConstrutor b = Saldo(QStringLiteral("9"), QStringLiteral("totais do arquivo"));
  b.Campo(QStringLiteral("QuantidadeEmpresas"), 7, F::Numero, QStringLiteral("quantidade de registros 1"))
      .Campo(QStringLiteral("QuantidadeContas"), 7, F::Numero, QStringLiteral("quantidade de registros 2"))
      .Campo(QStringLiteral("QuantidadeTotais"), 7, F::Numero, QStringLiteral("quantidade de registros 8"))
      .Campo(QStringLiteral("TotalSaldos"), 16, F::Numero, QStringLiteral("soma de todos os saldos (centavos)"));
  return b.L;
}

// Built once on first call, keyed by record type.
const std::map<QString, TLayoutRegistro>& TabelasSaldo() {
  static const std::map<QString, TLayoutRegistro> m{{QStringLiteral("0"), CriarSaldo0()},
                                                    {QStringLiteral("1"), CriarSaldo1()},
                                                    {QStringLiteral("2"), CriarSaldo2()},
                                                    {QStringLiteral("8"), CriarSaldo8()},
                                                    {QStringLiteral("9"), CriarSaldo9()}};
  return m;
}

} // namespace

namespace LayoutSaldo {

// The five balance record types in file order, matching the keys of TabelasSaldo.
const QStringList& TiposRegistro() {
  static const QStringList t{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("8"),
                             QStringLiteral("9")};
  return t;
}

// Same lookup as the termination Layout, over the balance tables; an unknown type gives nullptr.
const TLayoutRegistro* Layout(const QString& tipo) {
  const auto& m = TabelasSaldo();
  const auto i = m.find(tipo);
  return i == m.end() ? nullptr : &i->second;
}

// Index into Campos of the first field with that name, or −1.
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome) {
  for (size_t k = 0; k < layout.Campos.size(); ++k)
    if (layout.Campos[k].Nome == nome) return static_cast<int>(k);
  return -1;
}

// Unlike MontarRegistro, writes each field at its own Inicio into a line of blanks, so tables with
// gaps such as 8 keep their positions. Problems are not collected here.
QString MontarLinha(const TLayoutRegistro& layout, const TValoresCampos& valores, int sequencia) {
  QString linha(TamanhoLinha, QLatin1Char(' '));
  for (const TCampoLayout& c : layout.Campos) {
    // These formats need no value, so they are written on every line.
    const bool fixo = c.Formato == F::Constante || c.Formato == F::Zeros || c.Formato == F::Brancos ||
                      c.Formato == F::Sequencia;
    // A field with no entry in valores stays blank instead of being formatted from an invalid
    // value.
    if (!fixo && !valores.contains(c.Nome)) continue;
    // leftJustified with truncation makes each text exactly Tamanho long, so replace never shifts
    // the fields that follow.
    linha.replace(c.Inicio - 1, c.Tamanho,
                 LayoutRescisorio::FormatarCampo(c, valores.value(c.Nome), sequencia)
                     .leftJustified(c.Tamanho, QLatin1Char(' '), true));
  }
  return linha;
}

} // namespace LayoutSaldo
