/*
 * Defines the fixed-width layouts of the record types 00, 10, 40, 43, 44, 45 and 90 as ordered
 * field tables, each field with a name, a 1-based start, a length, a format, an optional constant
 * and a description. A private builder appends fields and derives each start from the lengths
 * before it, and records 40 and 43 to 45 open with a copy of the shared worker key. All tables are
 * built once into a static map keyed by type, and a second static table maps each layout's field
 * names to their positions. IndiceCampo works only with the layout objects held in that map, as
 * Layout returns them.
 */
#include "unLayoutFolha.h"
#include <map>

using F = TFormatoCampo;

namespace {

// Builds one table; positions follow from the lengths, in order, starting at 1.
class TConstrutor {
public:
  TConstrutor(const QString& tipo, const QString& descricao) {
    L.Tipo = tipo;
    L.Descricao = descricao;
  }
  // Places the new field at the running position and moves that position past it, so the order of
  // the calls is the order of the record. Each call returns the builder so the fields can be
  // chained.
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
  // Every record written this way opens with the two-character type as a constant field at
  // positions 1 and 2.
  TConstrutor& Tipo(const QString& tipo) {
    return Campo(QStringLiteral("TipoRegistro"), 2, F::Constante, QStringLiteral("tipo de registro"), tipo);
  }
  // Copies the key fields with the positions they have in the key table, not the running position,
  // so this lines up only as the first call on a new builder. Only the copy's TipoRegistro
  // constant is replaced with the record's type. Afterwards the running position continues after
  // the last copied field. With the key's lengths 2, 1, 14, 1, 14, 11, 8 and 2, the key ends at 53
  // and the next field starts at 54.
  TConstrutor& Chave(const QString& tipo) {
    for (TCampoLayout c : LayoutFolha::ChaveTrabalhador().Campos) {
      if (c.Nome == QLatin1String("TipoRegistro")) c.Constante = tipo;
      L.Campos.push_back(c);
      FProxima = c.Fim() + 1;
    }
    return *this;
  }
  // Appends the one-character "*" constant that closes each record. This is the builder's method,
  // not TCampoLayout::Fim, which Chave reads for an end position.
  TConstrutor& Fim() {
    return Campo(QStringLiteral("Asterisco"), 1, F::Constante, QStringLiteral("fim de registro"), QStringLiteral("*"));
  }
  // The table being built. The Criar functions return it by copy once all fields are in.
  TLayoutRegistro L;

private:
  // The 1-based start of the next field. It is only advanced by Campo and reset by Chave.
  int FProxima = 1;
};

// The key's TipoRegistro has no constant of its own, because Chave gives each copy the type of the
// record it goes into.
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

// Worked start: Tipo takes 1 to 2 and Brancos1 takes 3 to 53, so TipoRemessa sits at 54. The
// fields through the asterisk add up to 360 characters.
TLayoutRegistro Criar00() {
  TConstrutor b(QStringLiteral("00"), QStringLiteral("cabeçalho (responsável)"));
  b.Tipo(QStringLiteral("00"))
      .Campo(QStringLiteral("Brancos1"), 51, F::Brancos, QStringLiteral("brancos"))
      .Campo(QStringLiteral("TipoRemessa"), 1, F::Constante, QStringLiteral("tipo de remessa"), QStringLiteral("2"))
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
      .Campo(QStringLiteral("Email"), 60, F::SemMaiusculas, QStringLiteral("e-mail"))
      .Campo(QStringLiteral("DataPagamento"), 8, F::Data, QStringLiteral("data de recolhimento"))
      .Campo(QStringLiteral("Brancos2"), 60, F::Brancos, QStringLiteral("brancos"))
      .Fim();
  return b.L;
}

// The company record adds up to 360 characters: 17 for type and inscription, then 36 zeros, the
// address and contact fields, the codes and 143 blanks before the asterisk.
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
      .Campo(QStringLiteral("CNAE"), 7, F::Numero, QStringLiteral("código CNAE"))
      .Campo(QStringLiteral("Simples"), 1, F::Digito, QStringLiteral("opção pelo SIMPLES"))
      .Campo(QStringLiteral("FPAS"), 3, F::Numero, QStringLiteral("código FPAS"))
      .Campo(QStringLiteral("Brancos"), 143, F::Brancos, QStringLiteral("brancos"))
      .Fim();
  return b.L;
}

// The name starts at 54, right after the copied key, and the record ends with its asterisk at 360.
TLayoutRegistro Criar40() {
  TConstrutor b(QStringLiteral("40"), QStringLiteral("trabalhador, vínculo e dados da rescisão"));
  b.Chave(QStringLiteral("40"))
      .Campo(QStringLiteral("NomeTrabalhador"), 70, F::Texto, QStringLiteral("nome do trabalhador"))
      .Campo(QStringLiteral("CTPS"), 7, F::Numero, QStringLiteral("número da CTPS"))
      .Campo(QStringLiteral("SerieCTPS"), 5, F::Numero, QStringLiteral("série da CTPS"))
      .Campo(QStringLiteral("Sexo"), 1, F::Digito, QStringLiteral("sexo"))
      .Campo(QStringLiteral("GrauInstrucao"), 2, F::Numero, QStringLiteral("grau de instrução"))
      .Campo(QStringLiteral("DataNascimento"), 8, F::DataOpcional, QStringLiteral("data de nascimento"))
      .Campo(QStringLiteral("HorasSemanais"), 2, F::Numero, QStringLiteral("horas trabalhadas por semana"))
      .Campo(QStringLiteral("CBO"), 6, F::SemMaiusculas, QStringLiteral("CBO"))
      .Campo(QStringLiteral("DataOpcao"), 8, F::DataOpcional, QStringLiteral("data de opção"))
      .Campo(QStringLiteral("Movimentacao"), 2, F::Texto, QStringLiteral("código de movimentação"))
      .Campo(QStringLiteral("DataMovimentacao"), 8, F::DataOpcional, QStringLiteral("data de movimentação"))
      .Campo(QStringLiteral("CodigoSaque"), 3, F::SemMaiusculas, QStringLiteral("código de saque"))
      .Campo(QStringLiteral("TipoAviso"), 1, F::Digito, QStringLiteral("aviso prévio"))
      .Campo(QStringLiteral("DataInicioAviso"), 8, F::DataOpcional, QStringLiteral("início do aviso prévio"))
      .Campo(QStringLiteral("ReposicaoVagas"), 1, F::Texto, QStringLiteral("reposição de vagas"))
      .Campo(QStringLiteral("DataDissidio"), 8, F::DataOpcional, QStringLiteral("data do dissídio"))
      .Campo(QStringLiteral("ValorDissidio"), 15, F::Valor, QStringLiteral("valor do dissídio"))
      .Campo(QStringLiteral("RemuneracaoAnterior"), 15, F::Valor, QStringLiteral("remuneração do mês anterior à rescisão"))
      .Campo(QStringLiteral("RemuneracaoRescisao"), 15, F::Valor, QStringLiteral("remuneração do mês da rescisão"))
      .Campo(QStringLiteral("ValorAvisoPrevio"), 15, F::Valor, QStringLiteral("aviso prévio indenizado"))
      .Campo(QStringLiteral("TipoPensao"), 1, F::MaiusculasComoEsta, QStringLiteral("tipo de pensão alimentícia (N, P, V)"))
      .Campo(QStringLiteral("PercentualPensao"), 5, F::Valor, QStringLiteral("percentual da pensão (centésimos)"))
      .Campo(QStringLiteral("ValorPensao"), 15, F::Valor, QStringLiteral("valor da pensão"))
      .Campo(QStringLiteral("CPF"), 11, F::Numero, QStringLiteral("CPF"))
      .Campo(QStringLiteral("Banco"), 3, F::Numero, QStringLiteral("banco da conta do trabalhador"))
      .Campo(QStringLiteral("Agencia"), 4, F::Numero, QStringLiteral("agência"))
      .Campo(QStringLiteral("Conta"), 13, F::Numero, QStringLiteral("conta"))
      .Campo(QStringLiteral("SaldoRescisorio"), 15, F::Valor, QStringLiteral("saldo para fins rescisórios informado pela empresa"))
      .Campo(QStringLiteral("Brancos"), 39, F::Brancos, QStringLiteral("brancos"))
      .Fim();
  return b.L;
}

// The three complement types share one shape: the key, then EntradasComplemento groups of year
// (4), month (2) and value (15) named by the helpers below. That is 53 + 21 per entry + 12 blanks
// + 1 asterisk characters.
TLayoutRegistro CriarComplemento(const QString& tipo, const QString& descricao) {
  TConstrutor b(tipo, descricao);
  b.Chave(tipo);
  for (int i = 1; i <= LayoutFolha::EntradasComplemento; ++i)
    b.Campo(LayoutFolha::CampoAnoComplemento(i), 4, F::Numero, QStringLiteral("ano da competência %1").arg(i))
        .Campo(LayoutFolha::CampoMesComplemento(i), 2, F::Numero, QStringLiteral("mês da competência %1").arg(i))
        .Campo(LayoutFolha::CampoValorComplemento(i), 15, F::Valor, QStringLiteral("remuneração da competência %1").arg(i));
  // The padding is fixed at 12, so the record length depends on EntradasComplemento.
  b.Campo(QStringLiteral("Brancos"), 12, F::Brancos, QStringLiteral("brancos")).Fim();
  return b.L;
}

// The trailer holds only the type, 51 nines and blanks, for 2 + 51 + 255 + 51 + 1 = 360
// characters.
TLayoutRegistro Criar90() {
  TConstrutor b(QStringLiteral("90"), QStringLiteral("final do arquivo"));
  b.Tipo(QStringLiteral("90"))
      .Campo(QStringLiteral("Noves"), 51, F::Noves, QStringLiteral("noves"))
      .Campo(QStringLiteral("Brancos1"), 255, F::Brancos, QStringLiteral("brancos"))
      .Campo(QStringLiteral("Brancos2"), 51, F::Brancos, QStringLiteral("brancos"))
      .Fim();
  return b.L;
}

// Built on first use. A function-local static is initialised once even when first reached from
// several threads, and it stays alive until the program ends.
const std::map<QString, TLayoutRegistro>& Tabelas() {
  static const std::map<QString, TLayoutRegistro> m = [] {
    std::map<QString, TLayoutRegistro> r;
    r.emplace(QStringLiteral("00"), Criar00());
    r.emplace(QStringLiteral("10"), Criar10());
    r.emplace(QStringLiteral("40"), Criar40());
    r.emplace(QStringLiteral("43"), CriarComplemento(QStringLiteral("43"), QStringLiteral("complemento de saldo, tipo 1")));
    r.emplace(QStringLiteral("44"), CriarComplemento(QStringLiteral("44"), QStringLiteral("complemento de saldo, tipo 2")));
    r.emplace(QStringLiteral("45"), CriarComplemento(QStringLiteral("45"), QStringLiteral("complemento de saldo, tipo 3")));
    r.emplace(QStringLiteral("90"), Criar90());
    return r;
  }();
  return m;
}

// Keyed by the address of each layout inside Tabelas. This holds because std::map never moves its
// elements and the map is never changed after it is built.
const QHash<const TLayoutRegistro*, QHash<QString, int>>& Indices() {
  static const QHash<const TLayoutRegistro*, QHash<QString, int>> h = [] {
    QHash<const TLayoutRegistro*, QHash<QString, int>> r;
    for (const auto& [tipo, l] : Tabelas()) {
      QHash<QString, int> i;
      // A name that appears twice in one layout would map to its last position.
      for (size_t k = 0; k < l.Campos.size(); ++k) i.insert(l.Campos[k].Nome, static_cast<int>(k));
      r.insert(&l, i);
    }
    return r;
  }();
  return h;
}

} // namespace

namespace LayoutFolha {

// The same types as Tabelas, in the same ascending order in which the map keeps them.
const QStringList& TiposRegistro() {
  static const QStringList t{QStringLiteral("00"), QStringLiteral("10"), QStringLiteral("40"), QStringLiteral("43"),
                             QStringLiteral("44"), QStringLiteral("45"), QStringLiteral("90")};
  return t;
}

// Answers nullptr for any type not in the table, including an empty or lowercase string. The
// pointer stays valid for the rest of the program.
const TLayoutRegistro* Layout(const QString& tipo) {
  const auto& m = Tabelas();
  const auto i = m.find(tipo);
  return i == m.end() ? nullptr : &i->second;
}

// A separate static object, not one of the map's entries, so IndiceCampo answers -1 for every name
// looked up in it.
const TLayoutRegistro& ChaveTrabalhador() {
  static const TLayoutRegistro c = CriarChave();
  return c;
}

// Lookup is by object identity: a copy of a layout, even an identical one, is not found and gives
// -1. An unknown field name also gives -1.
int IndiceCampo(const TLayoutRegistro& layout, const QString& nome) {
  const auto& h = Indices();
  const auto i = h.constFind(&layout);
  if (i == h.constEnd()) return -1;
  return i->value(nome, -1);
}

// Builds the field names of complement entry i, such as Ano3, Mes3 and Valor3, the same way for
// CriarComplemento and for callers that look these fields up.
QString CampoAnoComplemento(int i) { return QStringLiteral("Ano%1").arg(i); }
QString CampoMesComplemento(int i) { return QStringLiteral("Mes%1").arg(i); }
QString CampoValorComplemento(int i) { return QStringLiteral("Valor%1").arg(i); }

} // namespace LayoutFolha
