// Termination data: every rule with its code, the rate in force for a competence, the reset of
// the computed columns by scope, the query and the store operations.
#include "UnRescisao.h"
#include "apoio.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QtTest>
#include <functional>
#include <map>

namespace {

using U = TUtilitarios;

// Builds a date from year, month and day in that order, so D(2020, 3, 16) is 16 March 2020; every
// date in these tests goes through it.
TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

// Two company numbers and three worker numbers are shared as keys by all tests. LimparCalculo also
// uses CnpjA under inscription type 2, which shows that the type is part of the company key.
constexpr qint64 CnpjA = Q_INT64_C(11222333000181);
constexpr qint64 CnpjC = Q_INT64_C(44555666000102);
constexpr qint64 Pis1 = Q_INT64_C(12061873512);
constexpr qint64 Pis2 = Q_INT64_C(12345678919);
constexpr qint64 Pis3 = Q_INT64_C(17033259504);

// An integer column whose 0 is a value, not an absence.
QString Numero(int v) { return v == 0 ? QStringLiteral("0") : U::SQLInteiro(v); }

// Default key of one link: type 1, company CnpjA, worker Pis1, category 1, admission 01/06/2015,
// the same admission TCaso starts from. ConsultarRescisao and LimparCalculo take these parts in
// another order: type, category, admission, PIS, inscription.
struct TChave {
  int tipo = 1;
  qint64 inscricao = CnpjA;
  qint64 pis = Pis1;
  int categoria = 1;
  TDateTime admissao = D(2015, 6, 1);
};

// One link with its termination data, as the rules see them.
struct TCaso {
  // Category and admission go into the key of the stored link. Movimentacao, movimento and aviso
  // go only into the link row, and the fields from dataDissidio on fill the termination row.
  int categoria = 1;
  QString movimentacao = QStringLiteral("I1");
  TDateTime movimento = D(2020, 3, 16);
  TDateTime admissao = D(2015, 6, 1);
  int aviso = 1;
  // With DataNula, InserirRescisao stores no collective-agreement date, so the default case has
  // neither a date nor an amount.
  TDateTime dataDissidio = DataNula;
  double dissidio = 0;
  double anterior = 0;
  double rescisao = 0;
  double valorAviso = 0;
  double saldo = 0;
  double complemento = 0;
  // Alimony kind and balance origin both start as "N"; the rule rows "tipo N" and "valor com data"
  // pass with them.
  QString tipoPensao = QStringLiteral("N");
  double pensao = 0;
  QString origem = QStringLiteral("N");
};

// Termination data with every amount and date filled (alimony as a percentage, bank balance).
TCaso CasoPreenchido() {
  // Each amount differs from the others, so a read-back or a snapshot shows any column swapped
  // with another. The pension of 20 with kind "P" is a percentage within the limit of 100 that the
  // alimony rules check.
  TCaso c;
  c.dataDissidio = D(2020, 5, 4);
  c.dissidio = 11.5;
  c.anterior = 1000;
  c.rescisao = 500.25;
  c.valorAviso = 1200;
  c.saldo = 8000;
  c.complemento = 33.3;
  c.tipoPensao = QStringLiteral("P");
  c.pensao = 20;
  c.origem = QStringLiteral("C");
  return c;
}

void InserirEmpresa(TPastaTeste& p, int tipo, qint64 inscricao) {
  // The company is inserted only when no row with this type and number exists yet, so several
  // links of one company can be inserted in any order. Type 2 with CnpjA's number is a row of its
  // own.
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2")
                   .arg(U::SQLInteiro(tipo), U::SQLInteiro64(inscricao))) > 0)
    return;
  // The company name contains an apostrophe, so every company insert also goes through SQLTexto's
  // quoting of a quote character.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (%1, %2, %3, 'E')")
                 .arg(U::SQLInteiro(tipo), U::SQLInteiro64(inscricao), U::SQLTexto(QStringLiteral("Oficina d'Água"))));
}

void InserirTrabalhador(TPastaTeste& p, qint64 pis) {
  // Same existence check for the worker: one PIS row, however many links use it.
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(U::SQLInteiro64(pis))) > 0) return;
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, %2)")
                 .arg(U::SQLInteiro64(pis), U::SQLTexto(QStringLiteral("Joana Silva"))));
}

QString CondicaoChave(const TChave& c) {
  // WHERE condition on the five key columns shared by the link and termination tables. The
  // admission is written through SQLData in the same form as in both inserts.
  return QStringLiteral("NU_TIPO_INSO_EMPRA = %1 AND NU_INSCRICAO = %2 AND NU_PIS = %3 AND NU_CATEGORIA = %4 "
                        "AND DT_ADMISSAO_VINCULO = %5")
      .arg(U::SQLInteiro(c.tipo), U::SQLInteiro64(c.inscricao), U::SQLInteiro64(c.pis), U::SQLInteiro(c.categoria),
           U::SQLData(c.admissao, true));
}

// Company, worker and link of the key (the company and the worker only once).
void InserirVinculo(TPastaTeste& p, const TChave& c, const QString& movimentacao, TDateTime movimento, int aviso,
                    int estado) {
  // Both helpers skip a row that already exists, so only the link insert itself can hit a
  // duplicate key.
  InserirEmpresa(p, c.tipo, c.inscricao);
  InserirTrabalhador(p, c.pis);
  // %5 appears twice, so QString::arg puts the admission into both DT_ADMISSAO_VINCULO and
  // DT_OPCAO. Notice and movement state go through Numero because the tests store 0 as a real
  // state (LimparCalculo uses 0 to 3).
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                            "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) "
                            "VALUES (%1, %2, %3, %4, %5, %6, '411010', '01', %5, %7, 'N', 44, %8, %9, 'N', 'N')")
                 .arg(U::SQLInteiro(c.tipo), U::SQLInteiro64(c.inscricao), U::SQLInteiro64(c.pis),
                      U::SQLInteiro(c.categoria), U::SQLData(c.admissao, true), U::SQLTexto(movimentacao),
                      Numero(aviso), Numero(estado), U::SQLData(movimento, true)));
}

void InserirRescisao(TPastaTeste& p, const TChave& c, const TCaso& t) {
  // The value list is joined in the same order as the fifteen column names. A new column needs its
  // value at the same position, or every later value lands in the wrong column. Only input columns
  // are written here; PreencherCalculo sets the computed ones.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, DT_DISSIDIO, VR_DISSIDIO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                            "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, VR_PENSAO_ALMNA, "
                            "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO, VR_DEPOSITO_CMPLO_SALDO) VALUES (") +
             QStringList{U::SQLInteiro(c.tipo), U::SQLInteiro64(c.inscricao), U::SQLInteiro64(c.pis),
                         U::SQLInteiro(c.categoria), U::SQLData(c.admissao, true),
                         // an invalid date is what a screen hands over; it cannot be stored
                         U::SQLData(t.dataDissidio == DataInvalida ? DataNula : t.dataDissidio, true),
                         U::SQLDecimal(t.dissidio), U::SQLDecimal(t.anterior), U::SQLDecimal(t.rescisao),
                         U::SQLDecimal(t.valorAviso), U::SQLTexto(t.tipoPensao), U::SQLDecimal(t.pensao),
                         U::SQLTexto(t.origem), U::SQLDecimal(t.saldo), U::SQLDecimal(t.complemento)}
                 .join(QStringLiteral(", ")) +
             QLatin1Char(')'));
}

// The ten columns the user enters. LimparCalculo and a second Gravar must leave them as they were,
// which Fotografar checks through this list.
const QStringList ColunasEntrada = {
    QStringLiteral("DT_DISSIDIO"),         QStringLiteral("VR_DISSIDIO"),
    QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), QStringLiteral("VR_REMUNERACAO_RESCISAO"),
    QStringLiteral("VR_AVISO_PREVIO"),     QStringLiteral("IC_TIPO_PNSO_ALMNA"),
    QStringLiteral("VR_PENSAO_ALMNA"),     QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"),
    QStringLiteral("VR_SALDO_RESCISORIO"), QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"),
};

// The 25 computed columns, in the order PreencherCalculo numbers them: DT_DEVIDA_ANTERIOR_RESCISAO
// is 1 and VR_JAM_SALDO_RESCISORIO is 25.
const QStringList ColunasCalculadas = {
    QStringLiteral("DT_DEVIDA_ANTERIOR_RESCISAO"), QStringLiteral("VR_DEPOSITO_ANTERIOR_RESCISAO"),
    QStringLiteral("VR_JAM_ANTERIOR_RESCISAO"),    QStringLiteral("VR_MULTA_ANTERIOR_RESCISAO"),
    QStringLiteral("VR_CNTRO_ANTERIOR_RESCISAO"),  QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO"),
    QStringLiteral("DT_DEVIDA_RESCISAO"),          QStringLiteral("VR_DEPOSITO_RESCISAO"),
    QStringLiteral("VR_JAM_RESCISAO"),             QStringLiteral("VR_MULTA_RESCISAO"),
    QStringLiteral("VR_CNTRO_RESCISAO"),           QStringLiteral("VR_MULTA_CNTRO_RESCISAO"),
    QStringLiteral("DT_DEVIDA_AVISO_PREVIO"),      QStringLiteral("VR_DEPOSITO_AVISO_PREVIO"),
    QStringLiteral("VR_JAM_AVISO_PREVIO"),         QStringLiteral("VR_MULTA_AVISO_PREVIO"),
    QStringLiteral("VR_CNTRO_AVISO_PREVIO"),       QStringLiteral("VR_MULTA_CNTRO_AVISO_PREVIO"),
    QStringLiteral("DT_DEVIDA_MULTA_RESCISORIA"),  QStringLiteral("VR_DEPOSITO_MULTA_RESCISORIA"),
    QStringLiteral("VR_JAM_MULTA_RESCISORIA"),     QStringLiteral("VR_MULTA_MULTA_RESCISORIA"),
    QStringLiteral("VR_CNTRO_MULTA_RESCISORIA"),   QStringLiteral("VR_MULTA_CNTRO_MULTA_RESCISORIA"),
    QStringLiteral("VR_JAM_SALDO_RESCISORIO"),
};

// Every computed column of the row filled, each with a value of its own.
void PreencherCalculo(TPastaTeste& p, const TChave& c) {
  // i counts columns from 1. DT_ columns get day i of April 2020 and the others i + 0.25: the
  // first gets 01/04/2020, the second 2.25, the seventh 07/04/2020 and the last 25.25. With 25
  // columns the days stay within April's 30.
  QStringList sets;
  int i = 0;
  for (const QString& col : ColunasCalculadas) {
    ++i;
    sets << col + QStringLiteral(" = ") +
                (col.startsWith(QLatin1String("DT_")) ? U::SQLData(D(2020, 4, i), true) : U::SQLDecimal(i + 0.25));
  }
  // One UPDATE sets all 25 columns on the row of the key; a key without a termination row changes
  // nothing.
  p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + sets.join(QStringLiteral(", ")) +
             QStringLiteral(" WHERE ") + CondicaoChave(c));
}

// The columns of the row as text, and how many computed columns are NULL.
struct TFoto {
  // Each input column as text followed by '|', so two snapshots are equal only when every column
  // reads the same; calculado is built the same way.
  QString entrada;
  QString calculado;
  // Number of computed columns for which IsNull holds: 25 means all were cleared, 0 means none.
  int nulos = 0;
};

// Reads the row of the key through the global session. With no row it returns an empty snapshot
// with nulos 0, which compares equal to any other missing row.
TFoto Fotografar(const TChave& c) {
  // Input columns first, then computed ones, each in its list's order.
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT ") + (ColunasEntrada + ColunasCalculadas).join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") + CondicaoChave(c));
  TFoto f;
  if (ds->IsEmpty()) return f;
  for (const QString& col : ColunasEntrada) f.entrada += ds->FieldByName(col).AsString() + QLatin1Char('|');
  for (const QString& col : ColunasCalculadas) {
    f.calculado += ds->FieldByName(col).AsString() + QLatin1Char('|');
    if (ds->FieldByName(col).IsNull()) ++f.nulos;
  }
  return f;
}

using TRegra = std::function<bool(TRescisao&)>;

// A function-local static built on the first call. The keys are the names the data rows put in the
// column "regra", and at() with a name missing from the map throws std::out_of_range. Inside
// TesteRescisao the slot Regras hides this function, so the slots call ::Regras().
const std::map<QString, TRegra>& Regras() {
  static const std::map<QString, TRegra> regras = {
      {QStringLiteral("DataDissidio"), [](TRescisao& r) { return r.ValidarDataDissidio(); }},
      {QStringLiteral("Dissidio"), [](TRescisao& r) { return r.ValidarDissidio(); }},
      {QStringLiteral("RemuneracoesI3 ligada"), [](TRescisao& r) { return r.ValidarRemuneracoesI3(true); }},
      {QStringLiteral("RemuneracoesI3 desligada"), [](TRescisao& r) { return r.ValidarRemuneracoesI3(false); }},
      {QStringLiteral("ValoresFechamento"), [](TRescisao& r) { return r.ValidarValoresFechamento(); }},
      {QStringLiteral("RemuneracaoAnterior"), [](TRescisao& r) { return r.ValidarRemuneracaoAnterior(); }},
      {QStringLiteral("RemuneracaoRescisao"), [](TRescisao& r) { return r.ValidarRemuneracaoRescisao(); }},
      {QStringLiteral("ValorAviso"), [](TRescisao& r) { return r.ValidarValorAviso(); }},
      {QStringLiteral("TipoPensao"), [](TRescisao& r) { return r.ValidarTipoPensao(); }},
      {QStringLiteral("PercentualPensao"), [](TRescisao& r) { return r.ValidarPercentualPensao(); }},
      {QStringLiteral("PercentualPensaoLimite"), [](TRescisao& r) { return r.ValidarPercentualPensaoLimite(); }},
      {QStringLiteral("ValorPensao"), [](TRescisao& r) { return r.ValidarValorPensao(); }},
      {QStringLiteral("ValorPensaoArquivo"), [](TRescisao& r) { return r.ValidarValorPensaoArquivo(); }},
  };
  return regras;
}

} // namespace

// Lets QTest::addColumn<TCaso> and QFETCH carry a TCaso through the data table; it is declared at
// global scope, after the anonymous namespace.
Q_DECLARE_METATYPE(TCaso)

class TesteRescisao : public QObject {
  Q_OBJECT
private slots:
  // Each rule on a stored link and its termination data, read back through ConsultarRescisao
  // (the link through Vinculo, by key); the rates are the reference rows.
  void Regras_data() {
    // Each row names a rule from ::Regras(), a case and the expected message code; an empty code
    // means the rule must pass.
    QTest::addColumn<QString>("regra");
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QString>("codigo");
    // Every row starts from a default TCaso (category 1, I1 moved on 16/03/2020, admission
    // 01/06/2015, notice 1, all amounts 0) and applies only the row's own change.
    const auto linha = [](const char* nome, const char* regra, const std::function<void(TCaso&)>& ajuste,
                          const char* codigo) {
      TCaso c;
      ajuste(c);
      QTest::newRow(nome) << QString::fromLatin1(regra) << c << QString::fromLatin1(codigo);
    };
    // Collective-agreement date (movement 16/03/2020, admission 01/06/2015).
    linha("dissidio antes de 1900", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(1899, 12, 31); }, "0472");
    // 01/01/1900 is rejected just like 31/12/1899, so the lower bound 1900 is itself excluded.
    linha("dissidio em 01/01/1900", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(1900, 1, 1); }, "0472");
    // InserirRescisao stores DataInvalida as DataNula; the Regras slot puts it back on the object
    // before the rule runs.
    linha("dissidio invalido", "DataDissidio", [](TCaso& c) { c.dataDissidio = DataInvalida; }, "0048");
    // One day before the default admission of 01/06/2015.
    linha("dissidio antes da admissao", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(2015, 5, 31); }, "0047");
    // The movement day itself is rejected, as is any earlier day; 17/03/2020, one day after, is
    // the first date that passes.
    linha("dissidio na data da movimentacao", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(2020, 3, 16); }, "0409");
    linha("dissidio antes da movimentacao", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(2019, 1, 10); }, "0409");
    linha("dissidio um dia depois", "DataDissidio", [](TCaso& c) { c.dataDissidio = D(2020, 3, 17); }, "");
    linha("dissidio sem data", "DataDissidio", [](TCaso&) {}, "");
    // Collective-agreement amount.
    linha("valor sem data", "Dissidio", [](TCaso& c) { c.dissidio = 100; }, "0191");
    // With both date and amount, movement I3 gives 0444 and origin C or E gives 0482. The default
    // origin N and an empty origin both pass.
    linha("valor com I3", "Dissidio", [](TCaso& c) { c.dissidio = 100; c.dataDissidio = D(2020, 4, 10); c.movimentacao = QStringLiteral("I3"); }, "0444");
    linha("valor com saldo do banco", "Dissidio", [](TCaso& c) { c.dissidio = 100; c.dataDissidio = D(2020, 4, 10); c.origem = QStringLiteral("C"); }, "0482");
    linha("valor com saldo do empregador", "Dissidio", [](TCaso& c) { c.dissidio = 100; c.dataDissidio = D(2020, 4, 10); c.origem = QStringLiteral("E"); }, "0482");
    linha("valor com data", "Dissidio", [](TCaso& c) { c.dissidio = 100; c.dataDissidio = D(2020, 4, 10); }, "");
    linha("valor com origem vazia", "Dissidio", [](TCaso& c) { c.dissidio = 100; c.dataDissidio = D(2020, 4, 10); c.origem.clear(); }, "");
    // A date without an amount gives 0136; with neither, the rule passes.
    linha("data sem valor", "Dissidio", [](TCaso& c) { c.dataDissidio = D(2020, 4, 10); }, "0136");
    linha("nem data nem valor", "Dissidio", [](TCaso&) {}, "");
    // I3 without remunerations.
    linha("I3 sem remuneracoes, chave desligada", "RemuneracoesI3 desligada", [](TCaso& c) { c.movimentacao = QStringLiteral("I3"); c.saldo = 100; }, "0225");
    // With the flag set, I3 with no amounts gives 0455, while one amount such as the notice value
    // lets it pass. With it cleared, I3 gives 0225 even with a balance of 100. I1 passes.
    linha("I3 sem remuneracoes, chave ligada", "RemuneracoesI3 ligada", [](TCaso& c) { c.movimentacao = QStringLiteral("I3"); }, "0455");
    linha("I3 com aviso", "RemuneracoesI3 ligada", [](TCaso& c) { c.movimentacao = QStringLiteral("I3"); c.valorAviso = 10; }, "");
    linha("I1 sem remuneracoes", "RemuneracoesI3 desligada", [](TCaso&) {}, "");
    // Closing values.
    linha("fechamento sem valores", "ValoresFechamento", [](TCaso&) {}, "0225");
    // Any one of supplement, balance, or collective-agreement amount with its date is enough; an
    // I3 movement passes with none of them.
    linha("fechamento so com complemento", "ValoresFechamento", [](TCaso& c) { c.complemento = 10; }, "");
    linha("fechamento so com saldo", "ValoresFechamento", [](TCaso& c) { c.saldo = 10; }, "");
    linha("fechamento so com dissidio", "ValoresFechamento", [](TCaso& c) { c.dissidio = 10; c.dataDissidio = D(2020, 4, 10); }, "");
    linha("fechamento I3 sem valores", "ValoresFechamento", [](TCaso& c) { c.movimentacao = QStringLiteral("I3"); }, "");
    // Month before the termination.
    linha("anterior com dissidio", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 1000; c.dataDissidio = D(2020, 4, 10); }, "0186");
    // The default movement is in 03/2020, so admission 02/03/2020 falls in the same month and
    // gives 0425. 02/03/2019 has the same month number in another year and passes, so the year is
    // compared too.
    linha("anterior admitido no mes", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 1000; c.admissao = D(2020, 3, 2); }, "0425");
    linha("anterior admitido no mes de outro ano", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 1000; c.admissao = D(2019, 3, 2); }, "");
    // At 8 %, 0.12 gives 0448 and 0.13 passes, so 0.13 is the smallest amount accepted. Category 7
    // at this movement date takes the 2 % rate, where 0.40 gives 0447.
    linha("anterior abaixo do minimo a 8", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 0.12; }, "0448");
    linha("anterior no minimo a 8", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 0.13; }, "");
    linha("anterior abaixo do minimo a 2", "RemuneracaoAnterior", [](TCaso& c) { c.categoria = 7; c.anterior = 0.40; }, "0447");
    // An amount of 0.10 with a collective-agreement date gives the minimum code 0448, not 0186.
    // With an admission in the movement month it gives 0447, not 0425. For the previous month the
    // minimum is checked before both of these rules.
    linha("anterior minimo substitui dissidio", "RemuneracaoAnterior", [](TCaso& c) { c.anterior = 0.10; c.dataDissidio = D(2020, 4, 10); }, "0448");
    linha("anterior minimo substitui admissao", "RemuneracaoAnterior", [](TCaso& c) { c.categoria = 7; c.anterior = 0.40; c.admissao = D(2020, 3, 2); }, "0447");
    // Category 4: 2 % up to competence 01/2003, 8 % from 02/2003; the month before counts.
    linha("anterior cat 4 mes anterior a 2", "RemuneracaoAnterior", [](TCaso& c) { c.categoria = 4; c.admissao = D(2000, 1, 3); c.movimento = D(2003, 2, 10); c.anterior = 0.40; }, "0447");
    // Category 4, with admission 03/01/2000 kept out of the movement month. Moving on 10/02/2003
    // makes the previous month 01/2003: 2 %, 0.40 is below that minimum, 0447. Moving on
    // 10/03/2003 makes it 02/2003: 8 %, 0.40 is above 0.13, so it passes.
    linha("anterior cat 4 mes anterior a 8", "RemuneracaoAnterior", [](TCaso& c) { c.categoria = 4; c.admissao = D(2000, 1, 3); c.movimento = D(2003, 3, 10); c.anterior = 0.40; }, "");
    // A previous-month amount of 0 passes even with the admission in the movement month, so these
    // checks apply only to a nonzero amount.
    linha("anterior zero", "RemuneracaoAnterior", [](TCaso& c) { c.admissao = D(2020, 3, 2); }, "");
    // Month of the termination.
    linha("rescisao com dissidio", "RemuneracaoRescisao", [](TCaso& c) { c.rescisao = 500; c.dataDissidio = D(2020, 4, 10); }, "0187");
    // Here 0.10 with a collective-agreement date gives 0187, so for the termination month the date
    // rule comes before the minimum; for the previous month the order is reversed.
    linha("rescisao dissidio antes do minimo", "RemuneracaoRescisao", [](TCaso& c) { c.rescisao = 0.10; c.dataDissidio = D(2020, 4, 10); }, "0187");
    linha("rescisao abaixo do minimo a 8", "RemuneracaoRescisao", [](TCaso& c) { c.rescisao = 0.12; }, "0448");
    // For the termination month the competence is the movement month itself. 31/01/2003 is in
    // 01/2003 (2 %, 0447) and 10/02/2003 is in 02/2003 (8 %, passes).
    linha("rescisao cat 4 no mes a 2", "RemuneracaoRescisao", [](TCaso& c) { c.categoria = 4; c.admissao = D(2000, 1, 3); c.movimento = D(2003, 1, 31); c.rescisao = 0.40; }, "0447");
    linha("rescisao cat 4 no mes a 8", "RemuneracaoRescisao", [](TCaso& c) { c.categoria = 4; c.admissao = D(2000, 1, 3); c.movimento = D(2003, 2, 10); c.rescisao = 0.40; }, "");
    linha("rescisao informada", "RemuneracaoRescisao", [](TCaso& c) { c.rescisao = 500; }, "");
    // Notice.
    linha("aviso categoria 5", "ValorAviso", [](TCaso& c) { c.categoria = 5; c.aviso = 3; c.valorAviso = 100; }, "0513");
    // Category 5 with notice 3 and an amount gives 0513, yet with notice 2 and no amount it
    // passes. Only other categories need an amount with notice 2.
    linha("indenizado sem valor", "ValorAviso", [](TCaso& c) { c.aviso = 2; }, "0391");
    linha("indenizado sem valor categoria 5", "ValorAviso", [](TCaso& c) { c.categoria = 5; c.aviso = 2; }, "");
    // Notice 1 or 3 with an amount gives 0392. Under I3, an amount gives 0428 with notice 2 as
    // well as notice 1.
    linha("trabalhado com valor", "ValorAviso", [](TCaso& c) { c.aviso = 1; c.valorAviso = 100; }, "0392");
    linha("ausencia com valor", "ValorAviso", [](TCaso& c) { c.aviso = 3; c.valorAviso = 100; }, "0392");
    linha("indenizado com valor em I3", "ValorAviso", [](TCaso& c) { c.aviso = 2; c.valorAviso = 100; c.movimentacao = QStringLiteral("I3"); }, "0428");
    linha("trabalhado com valor em I3", "ValorAviso", [](TCaso& c) { c.aviso = 1; c.valorAviso = 100; c.movimentacao = QStringLiteral("I3"); }, "0428");
    // Same minimums as for the remunerations: 0.12 at 8 % gives 0448, and 0.49 at category 7's 2 %
    // gives 0447.
    linha("aviso abaixo do minimo a 8", "ValorAviso", [](TCaso& c) { c.aviso = 2; c.valorAviso = 0.12; }, "0448");
    linha("aviso abaixo do minimo a 2", "ValorAviso", [](TCaso& c) { c.categoria = 7; c.aviso = 2; c.valorAviso = 0.49; }, "0447");
    linha("indenizado com valor", "ValorAviso", [](TCaso& c) { c.aviso = 2; c.valorAviso = 100; }, "");
    // Alimony.
    linha("tipo vazio", "TipoPensao", [](TCaso& c) { c.tipoPensao.clear(); }, "0081");
    // The kind is compared case-sensitively: "X" and lowercase "p" give 0082, empty gives 0081,
    // and N, P and V pass.
    linha("tipo X", "TipoPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("X"); }, "0082");
    linha("tipo minusculo", "TipoPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("p"); }, "0082");
    linha("tipo N", "TipoPensao", [](TCaso&) {}, "");
    linha("tipo P", "TipoPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); }, "");
    linha("tipo V", "TipoPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("V"); }, "");
    // ValidarPercentualPensao rejects only a zero percentage, so 150 passes it. The limit rule
    // rejects 150 with 0378 and accepts 100, so 100 is the highest value it allows.
    linha("percentual zero", "PercentualPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); }, "0183");
    linha("percentual 150", "PercentualPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); c.pensao = 150; }, "");
    linha("limite percentual zero", "PercentualPensaoLimite", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); }, "0183");
    linha("limite percentual 150", "PercentualPensaoLimite", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); c.pensao = 150; }, "0378");
    linha("limite percentual 100", "PercentualPensaoLimite", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); c.pensao = 100; }, "");
    // The limit rule treats lowercase "p" as a percentage (zero gives 0183), although the kind
    // rule rejects "p"; kind V passes the limit rule.
    linha("limite minusculo zero", "PercentualPensaoLimite", [](TCaso& c) { c.tipoPensao = QStringLiteral("p"); }, "0183");
    linha("limite tipo V", "PercentualPensaoLimite", [](TCaso& c) { c.tipoPensao = QStringLiteral("V"); }, "");
    linha("valor zero", "ValorPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("V"); }, "0210");
    linha("valor informado", "ValorPensao", [](TCaso& c) { c.tipoPensao = QStringLiteral("V"); c.pensao = 300; }, "");
    // The file rule reads kind V in either case: "V" and "v" with value 0 both give 0210, while
    // kind P passes.
    linha("arquivo valor zero", "ValorPensaoArquivo", [](TCaso& c) { c.tipoPensao = QStringLiteral("V"); }, "0210");
    linha("arquivo minusculo zero", "ValorPensaoArquivo", [](TCaso& c) { c.tipoPensao = QStringLiteral("v"); }, "0210");
    linha("arquivo tipo P", "ValorPensaoArquivo", [](TCaso& c) { c.tipoPensao = QStringLiteral("P"); }, "");
  }
  void Regras() {
    QFETCH(QString, regra);
    QFETCH(TCaso, caso);
    QFETCH(QString, codigo);
    TPastaTeste p;
    TChave chave;
    chave.categoria = caso.categoria;
    chave.admissao = caso.admissao;
    // The link and the termination row share the key built from the case's category and admission,
    // so the query finds exactly one row. The link is stored in movement state 0.
    InserirVinculo(p, chave, caso.movimentacao, caso.movimento, caso.aviso, 0);
    InserirRescisao(p, chave, caso);
    TRescisao r;
    // Arguments go in the order type, category, admission, PIS, inscription, not in TChave's field
    // order.
    QVERIFY(r.ConsultarRescisao(chave.tipo, chave.categoria, chave.admissao, chave.pis, chave.inscricao));
    QCOMPARE(r.QuantidadeRegistros(), 1);
    // The stored row holds DataNula for this case, so the invalid date is set again after reading,
    // as a screen would hand it over.
    if (caso.dataDissidio == DataInvalida) r.DataDissidio = DataInvalida;
    r.CodigoMensagem = QStringLiteral("9999"); // every rule starts from an empty code
    const bool ok = ::Regras().at(regra)(r);
    QCOMPARE(r.CodigoMensagem, codigo);
    // A rule's result must agree with its code: true exactly when it left the code empty.
    QCOMPARE(ok, codigo.isEmpty());
  }

  // Kind "N" empties the alimony value; other kinds keep it.
  void PensaoNenhumaZeraValor() {
    // Runs on an object with nothing loaded; both rules use only its own kind and value.
    TRescisao r;
    r.TipoPensao = QStringLiteral("N");
    r.ValorPensao = 12;
    // Each rule clears the value by itself for kind N, so the value is set to 12 again before the
    // second rule runs.
    QVERIFY(r.ValidarPercentualPensao());
    QCOMPARE(r.ValorPensao, 0.0);
    r.ValorPensao = 12;
    QVERIFY(r.ValidarValorPensao());
    QCOMPARE(r.ValorPensao, 0.0);
    // For kind P, a value of 12 passes both rules and stays unchanged.
    r.TipoPensao = QStringLiteral("P");
    r.ValorPensao = 12;
    QVERIFY(r.ValidarPercentualPensao());
    QVERIFY(r.ValidarValorPensao());
    QCOMPARE(r.ValorPensao, 12.0);
  }

  // A link that is not stored (the one on a screen) lent to the rules instead of the stored one.
  void VinculoEmprestado() {
    TPastaTeste p;
    TVinculo v;
    v.Movimentacao = QStringLiteral("I3");
    v.Categoria = 1;
    v.DataMovimentacao = D(2020, 3, 16);
    v.TipoAviso = 2;
    TRescisao r;
    // The object keeps v's address: Vinculo() returns v itself (last check), so v must outlive r.
    // Here v is declared first and destroyed last.
    r.DefinirVinculo(&v);
    // No link row was inserted, yet I3 without amounts gives 0455 from the lent link's movement.
    QVERIFY(!r.ValidarRemuneracoesI3(true));
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0455"));
    // Notice 2 with an amount under I3 gives 0428, as it does for a stored link.
    r.ValorAvisoPrevio = 100;
    QVERIFY(!r.ValidarValorAviso());
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0428"));
    QCOMPARE(&r.Vinculo(), &v);
  }

  // The minimum-pay checks take the category from the link, not from the object's own key: the
  // link's category changed from 1 (8 %) to 7 (2 %) after the first check, and a key never
  // loaded, both give the code of the link's rate.
  void MinimoPelaCategoriaDoVinculo_data() {
    QTest::addColumn<QString>("regra");
    QTest::addColumn<double>("valor");
    QTest::newRow("anterior") << "RemuneracaoAnterior" << 0.10;
    QTest::newRow("rescisao") << "RemuneracaoRescisao" << 0.10;
    QTest::newRow("aviso") << "ValorAviso" << 0.10;
  }
  void MinimoPelaCategoriaDoVinculo() {
    QFETCH(QString, regra);
    QFETCH(double, valor);
    TPastaTeste p;
    TChave chave;
    // Notice 2 lets the notice rule reach the minimum check; with notice 1 or 3, an amount would
    // stop at 0392 instead.
    InserirVinculo(p, chave, QStringLiteral("I1"), D(2020, 3, 16), 2, 0);
    // Default termination data, every amount 0, so the only amount a rule sees is the one
    // verificar sets.
    InserirRescisao(p, chave, TCaso{});
    TVinculo v;
    // v is loaded on its own by the same key; its Categoria is changed below only on the object.
    QVERIFY(v.ConsultarPorChave(chave.tipo, chave.categoria, chave.admissao, chave.pis, chave.inscricao));
    auto verificar = [&](TRescisao& r, const char* codigo) {
      // All three amounts are zeroed first, so the rule under test is the only one that sees a
      // value. The value 0.10 is below both the 8 % minimum of 0.13 and the 2 % one.
      r.RemuneracaoAnterior = r.RemuneracaoRescisao = r.ValorAvisoPrevio = 0;
      if (regra == QLatin1String("RemuneracaoAnterior")) r.RemuneracaoAnterior = valor;
      if (regra == QLatin1String("RemuneracaoRescisao")) r.RemuneracaoRescisao = valor;
      if (regra == QLatin1String("ValorAviso")) r.ValorAvisoPrevio = valor;
      QVERIFY(!::Regras().at(regra)(r));
      QCOMPARE(r.CodigoMensagem, QString::fromLatin1(codigo));
    };
    TRescisao r;
    QVERIFY(r.ConsultarRescisao(chave.tipo, chave.categoria, chave.admissao, chave.pis, chave.inscricao));
    r.DefinirVinculo(&v);
    // Key and link both have category 1: 8 %, so 0448.
    verificar(r, "0448");
    v.Categoria = 7; // changed on the screen after the first check
    // The loaded key still has category 1, but the code follows the link's 7.
    verificar(r, "0447");
    TRescisao semChave; // nothing loaded: only the link
    semChave.DefinirVinculo(&v);
    verificar(semChave, "0447");
  }

  // The rate in force: the latest row of the category whose competence is not later than the
  // month of the date. Category 1 here: 8 % from 01/1967 (reference row), 2 % from 10/2015,
  // 8 % again from 03/2016.
  void ConsultarAliquota_data() {
    QTest::addColumn<TDateTime>("data");
    QTest::addColumn<bool>("encontrada");
    QTest::addColumn<double>("aliquota");
    QTest::addColumn<double>("minimoRemuneracao");
    QTest::addColumn<double>("minimoSaldo");
    // Before 01/1967 no row applies, and a null date finds none either; in both cases the outputs
    // read 0.
    QTest::newRow("antes da primeira linha") << D(1966, 12, 31) << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("data nula") << DataNula << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("primeira linha") << D(1967, 1, 1) << true << 8.0 << 0.13 << 0.03;
    QTest::newRow("antes da mudanca") << D(2015, 9, 30) << true << 8.0 << 0.13 << 0.03;
    // The first and last day of 10/2015 both take the 10/2015 row, so only the month counts.
    // 29/02/2016 still takes that row, and 01/03/2016 moves to the next.
    QTest::newRow("no primeiro dia da mudanca") << D(2015, 10, 1) << true << 2.0 << 0.50 << 0.07;
    QTest::newRow("no ultimo dia do mes da mudanca") << D(2015, 10, 31) << true << 2.0 << 0.50 << 0.07;
    QTest::newRow("depois da mudanca, mes de um digito") << D(2016, 2, 29) << true << 2.0 << 0.50 << 0.07;
    QTest::newRow("na mudanca seguinte") << D(2016, 3, 1) << true << 8.0 << 0.20 << 0.09;
    QTest::newRow("muito depois") << D(2030, 12, 31) << true << 8.0 << 0.20 << 0.09;
  }
  void ConsultarAliquota() {
    QFETCH(TDateTime, data);
    QFETCH(bool, encontrada);
    QFETCH(double, aliquota);
    QFETCH(double, minimoRemuneracao);
    QFETCH(double, minimoSaldo);
    TPastaTeste p;
    // Two more rows for category 1 are added to the reference rows. The 03/2016 row has minimums
    // 0.20 and 0.09, unlike the reference 0.13 and 0.03, so the expected values show which 8 % row
    // was picked.
    const QString insert = QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                          "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
                                          "VR_SALDO_RESCISORIO_MINIMO) VALUES (1, %1, %2, %3, %4, %5)");
    p.Executar(insert.arg(U::SQLInteiro(2015), U::SQLInteiro(10), U::SQLDecimal(2), U::SQLDecimal(0.50), U::SQLDecimal(0.07)));
    p.Executar(insert.arg(U::SQLInteiro(2016), U::SQLInteiro(3), U::SQLDecimal(8), U::SQLDecimal(0.20), U::SQLDecimal(0.09)));
    TRescisao r;
    r.Categoria = 1;
    // The flag selects the minimum that comes back: true gives the remuneration minimum, false the
    // balance minimum; the rate is the same. minimo and pc start at -1, so expecting 0 on a miss
    // shows the outputs are written then too.
    for (bool remuneracao : {true, false}) {
      double minimo = -1;
      double pc = -1;
      QCOMPARE(r.ConsultarAliquota(remuneracao, data, minimo, pc), encontrada);
      QCOMPARE(pc, aliquota);
      QCOMPARE(minimo, remuneracao ? minimoRemuneracao : minimoSaldo);
    }
    // Another category is not affected by the rows of category 1.
    r.Categoria = 7;
    double minimo = 0;
    double pc = 0;
    // Category 7's own reference rows give 2 % and 0.50 on 01/10/2015, unaffected by the rows just
    // inserted for category 1.
    QVERIFY(r.ConsultarAliquota(true, D(2015, 10, 1), minimo, pc));
    QCOMPARE(pc, 2.0);
    QCOMPARE(minimo, 0.50);
    // A category without rows has no rate.
    r.Categoria = 9;
    // minimo and pc still hold 0.50 and 2.0 here, so reading 0 shows a miss resets them.
    QVERIFY(!r.ConsultarAliquota(true, D(2020, 1, 1), minimo, pc));
    QCOMPARE(pc, 0.0);
    QCOMPARE(minimo, 0.0);
  }

  // LimparCalculo empties the computed columns of exactly the links in movement state 2 or 3 of
  // its scope; every other column and every other row stays as it was.
  void LimparCalculo_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<int>("categoria");
    QTest::addColumn<TDateTime>("admissao");
    QTest::addColumn<qint64>("pis");
    QTest::addColumn<qint64>("inscricao");
    QTest::addColumn<QString>("limpos");
    // -1 and DataNula leave a part of the key open. With all parts open, every link in state 2 or
    // 3 is cleared. Company A under type 1 clears its three; type 2 with A's number clears only
    // L6.
    QTest::newRow("todos") << -1 << -1 << DataNula << qint64(-1) << qint64(-1) << "L1 L2 L3 L6 L7";
    QTest::newRow("empresa") << 1 << -1 << DataNula << qint64(-1) << CnpjA << "L1 L2 L3";
    QTest::newRow("empresa com CEI do mesmo numero") << 2 << -1 << DataNula << qint64(-1) << CnpjA << "L6";
    // A full key selects one link. L3 differs from L1 only by category 7 and is left alone. The
    // last row's key matches only L4, in state 1, so nothing is cleared.
    QTest::newRow("vinculo") << 1 << 1 << D(2010, 1, 4) << Pis1 << CnpjA << "L1";
    QTest::newRow("vinculo admitido depois") << 1 << 1 << D(2012, 5, 2) << Pis1 << CnpjA << "L2";
    QTest::newRow("vinculo participante") << 1 << 1 << D(2010, 1, 4) << Pis2 << CnpjA << "";
  }
  void LimparCalculo() {
    QFETCH(int, tipo);
    QFETCH(int, categoria);
    QFETCH(TDateTime, admissao);
    QFETCH(qint64, pis);
    QFETCH(qint64, inscricao);
    QFETCH(QString, limpos);
    TPastaTeste p;
    // Links: company A (CNPJ), company B (CEI with A's number), company C; the movement state last.
    struct TLink {
      // Row name used in the expected list and in failure messages.
      const char* nome;
      TChave chave;
      int estado;
    };
    // States 2 and 3 should be cleared, 0 and 1 kept. L1 to L3 differ by admission or category, L6
    // only by inscription type, and L7 and L8 belong to company C.
    const std::vector<TLink> links = {
        {"L1", {1, CnpjA, Pis1, 1, D(2010, 1, 4)}, 2},
        {"L2", {1, CnpjA, Pis1, 1, D(2012, 5, 2)}, 3},
        {"L3", {1, CnpjA, Pis1, 7, D(2010, 1, 4)}, 2},
        {"L4", {1, CnpjA, Pis2, 1, D(2010, 1, 4)}, 1},
        {"L5", {1, CnpjA, Pis3, 1, D(2010, 1, 4)}, 0},
        {"L6", {2, CnpjA, Pis1, 1, D(2010, 1, 4)}, 2},
        {"L7", {1, CnpjC, Pis2, 1, D(2010, 1, 4)}, 3},
        {"L8", {1, CnpjC, Pis3, 1, D(2010, 1, 4)}, 1},
    };
    const TCaso entrada = CasoPreenchido();
    std::map<QString, TFoto> antes;
    // Every link gets the same input and computed values before its snapshot. Checking that no
    // computed column is NULL ensures a later count of 25 comes from LimparCalculo.
    for (const TLink& l : links) {
      InserirVinculo(p, l.chave, QStringLiteral("I1"), D(2020, 3, 16), 2, l.estado);
      InserirRescisao(p, l.chave, entrada);
      PreencherCalculo(p, l.chave);
      antes[QString::fromLatin1(l.nome)] = Fotografar(l.chave);
      QCOMPARE(antes[QString::fromLatin1(l.nome)].nulos, 0);
    }
    TRescisao r;
    // Succeeds with an empty code even when its scope matches no link.
    QVERIFY(r.LimparCalculo(tipo, categoria, admissao, pis, inscricao));
    QCOMPARE(r.CodigoMensagem, QString());
    // SkipEmptyParts makes the empty string of the last row yield no names.
    const QStringList esperados = limpos.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const TLink& l : links) {
      const QString nome = QString::fromLatin1(l.nome);
      const TFoto depois = Fotografar(l.chave);
      // Input columns are compared for every link, cleared or not.
      QVERIFY2(depois.entrada == antes[nome].entrada, qPrintable(nome));
      if (esperados.contains(nome)) {
        // A cleared link must have all 25 computed columns NULL; any other link must keep them
        // non-NULL and textually unchanged.
        QVERIFY2(depois.nulos == ColunasCalculadas.size(), qPrintable(nome));
      } else {
        QVERIFY2(depois.nulos == 0, qPrintable(nome));
        QVERIFY2(depois.calculado == antes[nome].calculado, qPrintable(nome));
      }
    }
  }

  void ConsultarRescisao() {
    TPastaTeste p;
    const TChave a{1, CnpjA, Pis1, 1, D(2010, 1, 4)};
    const TChave b{1, CnpjA, Pis2, 7, D(2011, 2, 1)};
    // Link a, in state 2, gets termination data; link b, moved as I3 on 09/07/2021, gets none.
    InserirVinculo(p, a, QStringLiteral("I1"), D(2020, 3, 16), 2, 2);
    InserirVinculo(p, b, QStringLiteral("I3"), D(2021, 7, 9), 1, 0);
    TCaso t = CasoPreenchido();
    t.tipoPensao = QStringLiteral("V");
    t.pensao = 250.1;
    t.origem.clear(); // read as "N"
    InserirRescisao(p, a, t);
    PreencherCalculo(p, a);

    TRescisao r;
    // The read-back checks each input field as stored, then computed values taken from
    // PreencherCalculo's numbering.
    QVERIFY(r.ConsultarRescisao(a.tipo, a.categoria, a.admissao, a.pis, a.inscricao));
    QCOMPARE(r.CodigoMensagem, QString());
    QCOMPARE(r.QuantidadeRegistros(), 1);
    QCOMPARE(int(r.TipoInscricao), 1);
    QCOMPARE(r.Inscricao, CnpjA);
    QCOMPARE(r.PIS, Pis1);
    QCOMPARE(int(r.Categoria), 1);
    QCOMPARE(r.DataAdmissao, a.admissao);
    QCOMPARE(r.DataDissidio, D(2020, 5, 4));
    QCOMPARE(r.ValorDissidio, 11.5);
    QCOMPARE(r.RemuneracaoAnterior, 1000.0);
    QCOMPARE(r.RemuneracaoRescisao, 500.25);
    QCOMPARE(r.ValorAvisoPrevio, 1200.0);
    QCOMPARE(r.SaldoRescisorio, 8000.0);
    QCOMPARE(r.DepositoComplementoSaldo, 33.3);
    QCOMPARE(r.TipoPensao, QStringLiteral("V"));
    QCOMPARE(r.ValorPensao, 250.1);
    QCOMPARE(r.OrigemSaldo, QStringLiteral("N"));
    // Computed columns, in the order PreencherCalculo filled them.
    QCOMPARE(r.CalculoAnterior.DataDevida, D(2020, 4, 1));
    // 2.25 and 6.25 are columns 2 and 6 of ColunasCalculadas: VR_DEPOSITO_ANTERIOR_RESCISAO and
    // VR_MULTA_CNTRO_ANTERIOR_RSCSO. The dates 1, 7, 13 and 19 April are the first column of each
    // group of six.
    QCOMPARE(r.CalculoAnterior.Deposito, 2.25);
    QCOMPARE(r.CalculoAnterior.MultaContribuicao, 6.25);
    QCOMPARE(r.CalculoRescisao.DataDevida, D(2020, 4, 7));
    QCOMPARE(r.CalculoRescisao.JAM, 9.25);
    QCOMPARE(r.CalculoAviso.DataDevida, D(2020, 4, 13));
    QCOMPARE(r.CalculoAviso.Multa, 16.25);
    QCOMPARE(r.CalculoMulta.DataDevida, D(2020, 4, 19));
    QCOMPARE(r.CalculoMulta.Contribuicao, 23.25);
    // Column 25, the last of the list.
    QCOMPARE(r.JAMSaldoRescisorio, 25.25);
    // The link of the key, loaded on first access.
    QCOMPARE(r.Vinculo().DataMovimentacao, D(2020, 3, 16));

    // A link without termination data: no row, the fields emptied, the key kept, and the link
    // is the new key's.
    QVERIFY(r.ConsultarRescisao(b.tipo, b.categoria, b.admissao, b.pis, b.inscricao));
    // The query still returns true with no row. The key fields take key b, and the data fields
    // fall back to empty values, with OrigemSaldo "N" and TipoPensao empty.
    QCOMPARE(r.QuantidadeRegistros(), 0);
    QCOMPARE(r.PIS, Pis2);
    QCOMPARE(int(r.Categoria), 7);
    QCOMPARE(r.DataAdmissao, b.admissao);
    QCOMPARE(r.DataDissidio, DataNula);
    QCOMPARE(r.RemuneracaoAnterior, 0.0);
    QCOMPARE(r.TipoPensao, QString());
    QCOMPARE(r.OrigemSaldo, QStringLiteral("N"));
    QCOMPARE(r.CalculoMulta.DataDevida, DataNula);
    QCOMPARE(r.JAMSaldoRescisorio, 0.0);
    // The link was loaded for key a before; it now comes from key b, so a new query drops the link
    // held so far.
    QCOMPARE(r.Vinculo().Movimentacao, QStringLiteral("I3"));
    QCOMPARE(r.Vinculo().DataMovimentacao, D(2021, 7, 9));
  }

  // A database failure leaves 0144 in the query and in the reset.
  void FalhaDoBanco() {
    TPastaTeste p;
    // With the termination table gone, both the query and the reset fail on it.
    p.Executar(QStringLiteral("DROP TABLE SFGTBG06_INFORMACAO_RESCISAO"));
    TRescisao r;
    QVERIFY(!r.ConsultarRescisao(1, 1, D(2010, 1, 4), Pis1, CnpjA));
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0144"));
    // Cleared so the next check shows that LimparCalculo sets 0144 itself.
    r.CodigoMensagem.clear();
    QVERIFY(!r.LimparCalculo(-1, -1, DataNula, -1, -1));
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0144"));
    // No transaction is left open after the failed reset.
    QVERIFY(!Sessao->EmTransacao());
  }

  // Gravar inserts, then updates; Excluir deletes; a text with a quote goes through its literal.
  void GravarEExcluir() {
    TPastaTeste p;
    const TChave a{1, CnpjA, Pis1, 1, D(2010, 1, 4)};
    InserirVinculo(p, a, QStringLiteral("I1"), D(2020, 3, 16), 2, 0);
    TRescisao r;
    r.TipoInscricao = 1;
    r.Inscricao = CnpjA;
    r.PIS = Pis1;
    r.Categoria = 1;
    r.DataAdmissao = a.admissao;
    r.DataDissidio = D(2020, 5, 4);
    r.ValorDissidio = 11.5;
    r.RemuneracaoAnterior = 1000;
    r.RemuneracaoRescisao = 500.25;
    r.ValorAvisoPrevio = 1200;
    // A single quote as alimony kind puts a quote inside a literal of Gravar's statement; it is
    // read back unchanged below.
    r.TipoPensao = QStringLiteral("'");
    r.ValorPensao = 20;
    r.SaldoRescisorio = 8000;
    r.OrigemSaldo = QStringLiteral("E");
    // No termination row exists for the key yet, so this store inserts one; no transaction stays
    // open afterwards.
    QVERIFY(r.Gravar());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 1);
    QVERIFY(!Sessao->EmTransacao());

    TRescisao lida;
    QVERIFY(lida.ConsultarRescisao(a.tipo, a.categoria, a.admissao, a.pis, a.inscricao));
    QCOMPARE(lida.QuantidadeRegistros(), 1);
    QCOMPARE(lida.DataDissidio, D(2020, 5, 4));
    QCOMPARE(lida.ValorDissidio, 11.5);
    QCOMPARE(lida.RemuneracaoRescisao, 500.25);
    QCOMPARE(lida.TipoPensao, QStringLiteral("'"));
    QCOMPARE(lida.OrigemSaldo, QStringLiteral("E"));

    // The second store updates the same row; the computed columns are not touched.
    PreencherCalculo(p, a);
    // Snapshot taken after filling the computed columns, for comparison after the update.
    const TFoto antes = Fotografar(a);
    r.DataDissidio = DataNula;
    r.ValorDissidio = 0;
    r.RemuneracaoAnterior = 999.99;
    r.TipoPensao = QStringLiteral("N");
    r.ValorPensao = 0;
    r.OrigemSaldo = QStringLiteral("C");
    // Second store with the same key: the single row is updated and the count stays 1.
    QVERIFY(r.Gravar());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 1);
    QVERIFY(lida.ConsultarRescisao(a.tipo, a.categoria, a.admissao, a.pis, a.inscricao));
    QCOMPARE(lida.DataDissidio, DataNula);
    QCOMPARE(lida.ValorDissidio, 0.0);
    QCOMPARE(lida.RemuneracaoAnterior, 999.99);
    QCOMPARE(lida.TipoPensao, QStringLiteral("N"));
    QCOMPARE(lida.OrigemSaldo, QStringLiteral("C"));
    // Amounts are written as "0.00", zero included.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO WHERE VR_DISSIDIO = 0 AND VR_PENSAO_ALMNA = 0")), 1);
    // The update writes only input columns, so the computed ones read exactly as before.
    QCOMPARE(Fotografar(a).calculado, antes.calculado);

    // Deletes only the termination row; the link row stays.
    QVERIFY(r.Excluir());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO")), 1);
  }

  // Inside the caller's transaction Gravar neither commits nor rolls back; a failure leaves
  // 0144, raises, and leaves no transaction of its own open.
  void GravarNaTransacaoDoChamador() {
    TPastaTeste p;
    const TChave a{1, CnpjA, Pis1, 1, D(2010, 1, 4)};
    InserirVinculo(p, a, QStringLiteral("I1"), D(2020, 3, 16), 2, 0);
    TRescisao r;
    r.TipoInscricao = 1;
    r.Inscricao = CnpjA;
    r.PIS = Pis1;
    r.Categoria = 1;
    r.DataAdmissao = a.admissao;
    r.RemuneracaoRescisao = 10;
    {
      // Gravar runs inside this scope's transaction, which is still open after it returns.
      TEscopoTransacao t(*Sessao);
      QVERIFY(r.Gravar());
      QVERIFY(Sessao->EmTransacao());
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 1);
    } // not confirmed: rolled back
    // Leaving the scope without confirmation rolls the insert back.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 0);

    r.PIS = Pis2; // no such link
    // No worker or link exists for Pis2, and this call runs outside any caller's transaction. The
    // checks that follow expect 0144, no open transaction and still no row.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, r.Gravar());
    QCOMPARE(r.CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG06_INFORMACAO_RESCISAO")), 0);
  }
};

// Builds main without a GUI application and runs every private slot, each with its _data table
// where one exists.
QTEST_GUILESS_MAIN(TesteRescisao)
#include "test_rescisao.moc"
