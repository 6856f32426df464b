/*
 * Maps one row of SFGTBG09_GUIA_INDIVIDUAL to and from three owned objects: the worker, the link
 * and the termination data. Inicializar builds the SELECT of all 39 columns, and the query methods
 * join the company guide table and filter it. CarregarCampos spreads the current row over the
 * three objects, Total adds up the termination items, and Gravar writes the objects back by bound
 * parameters. The Colunas array, the TColunaGuiaTrabalhador enum and the Itens order must stay in
 * step, because reading and writing both walk them by position.
 */
#include "unTGuiaTrabalhador.h"
#include "unExcecoes.h"
#include "unFalhaBanco.h"
#include "unUtilitarios.h"
#include <array>

namespace {

using U = TUtilitarios;
using C = TColunaGuiaTrabalhador;

// The columns of the table in the order of the INSERT; TColunaGuiaTrabalhador indexes it.
const std::array<const char*, 39> Colunas = {
    "CO_BARRAS",
    "NU_PIS_GUIA",
    "DT_ADMISSAO_GUIA",
    "NU_CATEGORIA_GUIA",
    "NO_EMPREGADO",
    "DT_OPCAO",
    "DT_MOVIMENTACAO",
    "CO_MOVIMENTACAO_GUIA",
    "IC_AVISO_PREVIO",
    "DT_DISSIDIO",
    "DT_NASCIMENTO",
    "NU_CTPS",
    "NU_SERIE_CTPS",
    "NU_TIPO_INSO_TMDR_GUIA",
    "NU_INSCRICAO_TMDR_GUIA",
    "VR_REMUNERACAO_ANTERIOR_RSCSO",
    "VR_REMUNERACAO_RESCISAO",
    "VR_AVISO_PREVIO",
    "VR_MULTA_RESCISORIA",
    "VR_DEPOSITO_ANTERIOR_RESCISAO",
    "VR_JAM_ANTERIOR_RESCISAO",
    "VR_MULTA_ANTERIOR_RESCISAO",
    "VR_CNTRO_ANTERIOR_RESCISAO",
    "VR_MULTA_CNTRO_ANTERIOR_RSCSO",
    "VR_DEPOSITO_RESCISAO",
    "VR_JAM_RESCISAO",
    "VR_MULTA_RESCISAO",
    "VR_CNTRO_RESCISAO",
    "VR_MULTA_CNTRO_RESCISAO",
    "VR_DEPOSITO_AVISO_PREVIO",
    "VR_JAM_AVISO_PREVIO",
    "VR_MULTA_AVISO_PREVIO",
    "VR_CNTRO_AVISO_PREVIO",
    "VR_MULTA_CNTRO_AVISO_PREVIO",
    "VR_DEPOSITO_MULTA_RESCISORIA",
    "VR_JAM_MULTA_RESCISORIA",
    "VR_MULTA_MULTA_RESCISORIA",
    "VR_CNTRO_MULTA_RESCISORIA",
    "VR_MULTA_CNTRO_MULTA_RESCISORIA"};

// Indexes Colunas by the enum's position, so the enum's 39 values must match the array's 39
// entries one for one.
QString Col(C c) { return QLatin1String(Colunas[static_cast<size_t>(c)]); }
QString Dia(TDateTime data) { return U::SQLData(data, true); }
QString Sentido(TSentidoOrdem s) { return s == TSentidoOrdem::Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"); }

// The four items of the termination data, in the order of their columns.
std::array<TRescisao::TValoresCalculados*, 4> Itens(TRescisao& r) {
  // The order here is the column order: the five DepositoAnterior..MultaContribuicaoAnterior
  // columns feed CalculoAnterior, the next five feed CalculoRescisao, and so on. CarregarCampos
  // and Gravar both rely on that.
  return {&r.CalculoAnterior, &r.CalculoRescisao, &r.CalculoAviso, &r.CalculoMulta};
}

// Joins each worker guide to its company guide by the shared CO_BARRAS. Both queries use it, so
// they can filter or order on GUIATOT columns.
const QString Junta = QStringLiteral("JOIN SFGTBG08_GUIA_TOTALIZADORA GUIATOT ON GUIATOT.CO_BARRAS = GUIATRA.CO_BARRAS ");

// The key of a worker guide as one text: the PIS zero-padded to 11 digits, the admission date
// as the database writes a date as text, and the category.
const QString TextoChave =
    QStringLiteral("LPAD(CAST(GUIATRA.NU_PIS_GUIA AS VARCHAR(11)), 11, '0') || "
                   "CAST(GUIATRA.DT_ADMISSAO_GUIA AS VARCHAR(10)) || CAST(GUIATRA.NU_CATEGORIA_GUIA AS VARCHAR(1))");

} // namespace

// The three objects are owned here for the whole life of the guide.
TGuiaTrabalhador::TGuiaTrabalhador()
    : FTrabalhador(std::make_unique<TTrabalhador>()), FVinculo(std::make_unique<TVinculo>()),
      FRescisao(std::make_unique<TRescisao>()) {
  // The associated data of the three objects is not loaded; CarregarCampos fills them from this
  // table alone.
  FTrabalhador->CarregaAssociados = false;
  FVinculo->CarregaAssociados = false;
  FRescisao->CarregaAssociados = false;
  // The termination object works against the link owned here, so the admission and category that
  // CarregarCampos copies into both stay consistent.
  FRescisao->DefinirVinculo(FVinculo.get());
  // The call is qualified, so this class's version runs during construction and leaves SQLSelect
  // and SQLFrom ready before any query.
  TGuiaTrabalhador::Inicializar();
}

// Defined here, so the three unique_ptr members are destroyed where their types are complete.
TGuiaTrabalhador::~TGuiaTrabalhador() = default;

QString TGuiaTrabalhador::NomeColuna(TColunaGuiaTrabalhador coluna) { return Col(coluna); }

// This text must equal what TextoChave builds in SQL, character for character, or the IN filter
// never matches. For example, a PIS of "123.45" keeps only its digits and becomes "00000012345",
// and the date and category follow it.
QString TGuiaTrabalhador::ChaveLista(const QString& pis, TDateTime admissao, int categoria) {
  return U::SomenteDigitos(pis).rightJustified(11, QLatin1Char('0')) +
         Datas::Formatar(QStringLiteral("yyyy-mm-dd"), admissao) + QString::number(categoria);
}

// Adds five amounts from each of the four items, 20 values in all.
double TGuiaTrabalhador::Total() const {
  double total = 0;
  for (const TRescisao::TValoresCalculados* v : Itens(*FRescisao))
    total += v->Deposito + v->JAM + v->Multa + v->Contribuicao + v->MultaContribuicao;
  return total;
}

// ====================================================================== TNegocio

void TGuiaTrabalhador::Inicializar() {
  // Clears the typeable line so an earlier guide's CO_BARRAS cannot leak into the next query or
  // write.
  LinhaDigitavel.clear();
  QStringList colunas;
  // Every column is prefixed with GUIATRA., so the names stay unambiguous once Junta adds the
  // company guide table, which also has CO_BARRAS.
  for (const char* c : Colunas) colunas << QStringLiteral("GUIATRA.") + QLatin1String(c);
  SQLSelect = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
  SQLFrom = QStringLiteral("FROM SFGTBG09_GUIA_INDIVIDUAL GUIATRA ");
}

// Does nothing, because the three associated objects belong to the unique_ptr members and are
// freed with this object.
void TGuiaTrabalhador::LiberarAssociados() {}

void TGuiaTrabalhador::CarregarCampos() {
  // The base class runs first, and only then are the named fields of the current row read.
  TNegocio::CarregarCampos();
  auto campo = [&](C c) { return Campo(Col(c)); };
  LinhaDigitavel = campo(C::CodigoBarras).AsString().trimmed();

  const qint64 pis = campo(C::PIS).AsInt64();
  TTrabalhador& t = *FTrabalhador;
  // The PIS is read as a number and turned back into 11 zero-padded digits for the worker. The
  // link and the termination data keep the numeric value.
  t.PIS = QString::number(pis).rightJustified(11, QLatin1Char('0'));
  t.Nome = campo(C::Nome).AsString().trimmed();
  t.DataNascimento = campo(C::DataNascimento).AsDateTime();
  t.CTPS = campo(C::CTPS).AsString().trimmed();
  t.SerieCTPS = campo(C::SerieCTPS).AsString().trimmed();

  TVinculo& v = *FVinculo;
  v.PIS = pis;
  v.DataAdmissao = campo(C::DataAdmissao).AsDateTime();
  v.Categoria = static_cast<qint8>(campo(C::Categoria).AsInteger());
  v.DataOpcao = campo(C::DataOpcao).AsDateTime();
  v.DataMovimentacao = campo(C::DataMovimentacao).AsDateTime();
  v.Movimentacao = campo(C::Movimentacao).AsString().trimmed();
  v.TipoAviso = static_cast<quint8>(campo(C::AvisoPrevio).AsInteger());
  v.TipoTomador = static_cast<qint8>(campo(C::TipoInscricaoTomador).AsInteger());
  v.InscricaoTomador = campo(C::InscricaoTomador).AsInt64();

  TRescisao& r = *FRescisao;
  r.PIS = pis;
  // The termination data repeats the link's key fields, so both describe the same employment link.
  r.Categoria = v.Categoria;
  r.DataAdmissao = v.DataAdmissao;
  r.DataDissidio = campo(C::DataDissidio).AsDateTime();
  r.RemuneracaoAnterior = campo(C::RemuneracaoAnterior).AsFloat();
  r.RemuneracaoRescisao = campo(C::RemuneracaoRescisao).AsFloat();
  r.ValorAvisoPrevio = campo(C::ValorAvisoPrevio).AsFloat();
  r.SaldoRescisorio = campo(C::SaldoRescisorio).AsFloat();
  // Walks 20 consecutive enum values from DepositoAnterior, five per item. Any column inserted
  // between them would shift every amount read after it.
  int coluna = static_cast<int>(C::DepositoAnterior);
  for (TRescisao::TValoresCalculados* item : Itens(r)) {
    item->Deposito = campo(static_cast<C>(coluna++)).AsFloat();
    item->JAM = campo(static_cast<C>(coluna++)).AsFloat();
    item->Multa = campo(static_cast<C>(coluna++)).AsFloat();
    item->Contribuicao = campo(static_cast<C>(coluna++)).AsFloat();
    item->MultaContribuicao = campo(static_cast<C>(coluna++)).AsFloat();
  }
}

// ====================================================================== queries

bool TGuiaTrabalhador::ConsultarGuiaQuitada() {
  // Clears the previous message code, so a stale code is never read after a successful query.
  CodigoMensagem.clear();
  const TVinculo& v = *FVinculo;
  // The company's inscription type and number come from the link object, through the company
  // guide. Ordering by DT_PROCESSAMENTO DESC puts the most recently processed guide in the first
  // loaded row, with CO_BARRAS breaking ties.
  const QString sql = SQLSelect + SQLFrom + Junta + QStringLiteral("WHERE GUIATOT.NU_TIPO_INSCRICAO_GUIA = ") +
                      U::SQLInteiro(v.TipoInscricao) + QStringLiteral(" AND GUIATOT.NU_INSCRICAO_GUIA = ") +
                      U::SQLInteiro64(v.Inscricao) + QStringLiteral(" AND GUIATRA.NU_PIS_GUIA = ") +
                      U::SQLInteiro64(v.PIS) + QStringLiteral(" AND GUIATRA.NU_CATEGORIA_GUIA = ") +
                      U::SQLInteiro(v.Categoria) + QStringLiteral(" AND GUIATRA.DT_ADMISSAO_GUIA = ") +
                      Dia(v.DataAdmissao) +
                      QStringLiteral(" AND GUIATOT.DT_QUITACAO IS NOT NULL AND GUIATOT.DT_PROCESSAMENTO IS NOT NULL "
                                     "ORDER BY GUIATOT.DT_PROCESSAMENTO DESC, GUIATRA.CO_BARRAS");
  return ExecutarNoChamador(*Sessao, false, [&] { return Consultar(sql); }, &CodigoMensagem);
}

QString TGuiaTrabalhador::SQLTrabalhadoresGuia(const QStringList& chaves,
                                               std::optional<TOrdemGuiaTrabalhador> ordem) const {
  // Every variant starts from the worker guides of this object's typeable line. The key filters
  // are appended to it.
  const QString base =
      SQLSelect + SQLFrom + Junta + QStringLiteral("WHERE GUIATRA.CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel);
  auto lista = [](const QStringList& grupo) {
    QStringList itens;
    for (const QString& chave : grupo) itens << U::SQLTexto(chave);
    // Builds " AND <key text> IN ('k1', 'k2', ...)" from TextoChave, with each key quoted by
    // SQLTexto.
    return QStringLiteral(" AND ") + TextoChave + QStringLiteral(" IN (") + itens.join(QStringLiteral(", ")) +
           QLatin1Char(')');
  };
  QStringList consultas;
  // With no keys, every worker of the line is returned.
  if (chaves.isEmpty()) {
    consultas << base;
  } else if (chaves.size() < 3) {
    consultas << base + lista(chaves);
  } else {
    // From three keys on, the keys go in groups of three. For example, 7 keys give groups 0-2, 3-5
    // and 6, so three queries. Exactly 3 keys give one group and take the single-query branch
    // below.
    for (qsizetype i = 0; i < chaves.size(); i += 3) consultas << base + lista(chaves.mid(i, 3));
  }
  if (consultas.size() == 1) {
    QString sql = consultas.first();
    // A single query can order by the prefixed column directly.
    if (ordem) sql += QStringLiteral(" ORDER BY GUIATRA.") + Col(ordem->Coluna) + Sentido(ordem->Sentido);
    return sql;
  }
  // The queries are joined with UNION, which also removes any duplicate rows across them.
  const QString uniao = consultas.join(QStringLiteral(" union "));
  if (!ordem) return uniao;
  // The union is wrapped in a derived table so one ORDER BY sorts all of it. The column is named
  // without the GUIATRA. prefix because the alias is not visible outside the derived table.
  return QStringLiteral(" select * from ( ") + uniao + QStringLiteral(" ) ORDER BY ") + Col(ordem->Coluna) +
         Sentido(ordem->Sentido);
}

bool TGuiaTrabalhador::ConsultarTrabalhadoresGuia(const QStringList& chaves,
                                                  std::optional<TOrdemGuiaTrabalhador> ordem) {
  CodigoMensagem.clear();
  const QString sql = SQLTrabalhadoresGuia(chaves, ordem);
  return ExecutarNoChamador(*Sessao, false, [&] { return Consultar(sql); }, &CodigoMensagem);
}

// ====================================================================== store

QString TGuiaTrabalhador::CondicaoChave() const {
  // Builds the same four-part key as Gravar's bound condition, but with the values written into
  // the text.
  return QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel) + QStringLiteral(" AND NU_PIS_GUIA = ") +
         U::SQLInteiro64(U::TextoParaInteiro64(U::SomenteDigitos(FTrabalhador->PIS))) +
         QStringLiteral(" AND DT_ADMISSAO_GUIA = ") + Dia(FVinculo->DataAdmissao) +
         QStringLiteral(" AND NU_CATEGORIA_GUIA = ") + U::SQLInteiro(FVinculo->Categoria);
}

bool TGuiaTrabalhador::Gravar() {
  CodigoMensagem.clear();
  const TTrabalhador& t = *FTrabalhador;
  const TVinculo& v = *FVinculo;
  TRescisao& r = *FRescisao;
  // Every worker guide of a closing or an import is written by the same texts, prepared once; the
  // values are bound.
  const qint64 pis = U::TextoParaInteiro64(U::SomenteDigitos(t.PIS));
  // These 19 values follow Colunas from CO_BARRAS to VR_MULTA_RESCISORIA. The loop below appends
  // the 20 computed amounts, so all 39 values line up with the 39 markers.
  TValoresSQL valores{TValorSQL::Texto(LinhaDigitavel),
                      TValorSQL::Inteiro64(pis),
                      TValorSQL::Data(v.DataAdmissao, true),
                      TValorSQL::Inteiro(v.Categoria),
                      TValorSQL::Texto(t.Nome),
                      TValorSQL::Data(v.DataOpcao, true),
                      TValorSQL::Data(v.DataMovimentacao, true),
                      TValorSQL::Texto(v.Movimentacao),
                      TValorSQL::Inteiro(v.TipoAviso),
                      TValorSQL::Data(r.DataDissidio, true),
                      TValorSQL::Data(t.DataNascimento, true),
                      TValorSQL::Texto(t.CTPS),
                      TValorSQL::Texto(t.SerieCTPS),
                      TValorSQL::Inteiro(v.TipoTomador),
                      TValorSQL::Inteiro64(v.InscricaoTomador),
                      TValorSQL::ValorComPonto(r.RemuneracaoAnterior),
                      TValorSQL::ValorComPonto(r.RemuneracaoRescisao),
                      TValorSQL::ValorComPonto(r.ValorAvisoPrevio),
                      TValorSQL::ValorComPonto(r.SaldoRescisorio)};
  for (const TRescisao::TValoresCalculados* item : Itens(r))
    for (double valor : {item->Deposito, item->JAM, item->Multa, item->Contribuicao, item->MultaContribuicao})
      valores.push_back(TValorSQL::ValorComPonto(valor));
  // The four key values fill the four markers of condicao, both for the existence check and at the
  // end of the UPDATE.
  const TValoresSQL chave{TValorSQL::Texto(LinhaDigitavel), TValorSQL::Inteiro64(pis),
                          TValorSQL::Data(v.DataAdmissao, true), TValorSQL::Inteiro(v.Categoria)};
  static const QString condicao =
      QStringLiteral(" WHERE CO_BARRAS = ? AND NU_PIS_GUIA = ? AND DT_ADMISSAO_GUIA = ? AND NU_CATEGORIA_GUIA = ?");
  // The 39 column names and 39 markers come from the same array, so the statement and the bound
  // values stay in step.
  static const QString insercao = [] {
    QStringList colunas, marcas;
    for (const char* c : Colunas) {
      colunas << QLatin1String(c);
      marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO SFGTBG09_GUIA_INDIVIDUAL (") + colunas.join(QStringLiteral(", ")) +
           QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
  }();
  // Every column, key columns included, is set from the bound values. The key then follows in the
  // WHERE clause, so 43 values are bound in all.
  static const QString alteracao = [] {
    QStringList atribuicoes;
    for (const char* c : Colunas) atribuicoes << QLatin1String(c) + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET ") + atribuicoes.join(QStringLiteral(", ")) + condicao;
  }();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        // The existence check runs inside the same protected call as the write, so a failure there
        // is reported in the same way.
        const bool existe =
            !Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL") + condicao, chave)->IsEmpty();
        // The row is inserted only with a non-empty line and a new key. An empty line or an
        // existing key both take the UPDATE branch.
        if (!LinhaDigitavel.trimmed().isEmpty() && !existe) {
          Executar(insercao, valores);
        } else {
          TValoresSQL todos = valores;
          // Appends the four key values after the 39 column values, in the order of condicao's
          // markers.
          todos.insert(todos.end(), chave.begin(), chave.end());
          Executar(alteracao, todos);
        }
        return true;
      },
      &CodigoMensagem);
}
