/*
 * Maps the rows of the company-guide table to the object and back. The Colunas array fixes one
 * column order shared by the SELECT list, the full INSERT and the enum lookups through Col.
 * Inicializar builds SQLSelect and SQLFrom, which every query reuses, and CarregarCampos turns the
 * current row into the object's fields. Each database call runs inside ExecutarNoChamador, whose
 * second argument is the answer on failure. Writes of more than one statement open a
 * TUnidadeGravacao and confirm it only at the end, so an early return or an exception leaves the
 * unit unconfirmed.
 */
#include "unTGuiaEmpresa.h"
#include "unEndereco.h"
#include "unExcecoes.h"
#include "unFalhaBanco.h"
#include "unUtilitarios.h"
#include <array>

namespace {

using U = TUtilitarios;

// The columns of the table in the order of the full INSERT; TColunaGuiaEmpresa indexes it.
const std::array<const char*, 21> Colunas = {
    "CO_BARRAS",        "NU_IDENTIFICADOR_ARQUIVO", "NU_TIPO_INSCRICAO_GUIA", "NU_INSCRICAO_GUIA",
    "NO_RAZAO_SOCIAL",  "DE_LOGRADOURO",            "NU_DDD",                 "NU_TELEFONE",
    "NU_CEP",           "NO_BAIRRO",                "NO_LOCALIDADE",          "SG_UF_GUIA_TOTALIZADORA",
    "NU_FPAS_GUIA",     "NU_SIMPLES_GUIA",          "NU_CNAE_GUIA",           "NU_BANCO",
    "NU_AGENCIA",       "DT_RECOLHIMENTO",          "DT_QUITACAO",            "DT_PROCESSAMENTO",
    "VR_TOTAL_RECOLHIDO"};

// The enum value is used as the array index, so the enum and Colunas must keep the same 21 entries
// in the same order.
QString Col(TColunaGuiaEmpresa c) { return QLatin1String(Colunas[static_cast<size_t>(c)]); }

// Numeric columns held as text in the company object are written as integers.
QString Inteiro(const QString& texto) { return U::SQLInteiro64(U::TextoParaInteiro64(U::SomenteDigitos(texto))); }
QString Dia(TDateTime data) { return U::SQLData(data, true); }

} // namespace

// Calls this class's own Inicializar, so SQLSelect and SQLFrom are ready before any query.
TGuiaEmpresa::TGuiaEmpresa() : FEmpresa(std::make_unique<TEmpresa>()) {
  FEmpresa->CarregaAssociados = false;
  TGuiaEmpresa::Inicializar();
}

TGuiaEmpresa::~TGuiaEmpresa() = default;

QString TGuiaEmpresa::NomeColuna(TColunaGuiaEmpresa coluna) { return Col(coluna); }

// The 44 nines go through the same conversion as a real bar code, so the placeholder has the form
// of any typeable line stored in CO_BARRAS.
QString TGuiaEmpresa::LinhaProvisoria() { return U::LinhaDigitavel(QString(44, QLatin1Char('9'))); }

// ====================================================================== TNegocio

void TGuiaEmpresa::Inicializar() {
  LinhaDigitavel.clear();
  IdentificadorArquivo.clear();
  FEmpresa->Inicializar();
  FEmpresa->Endereco()->LiberarAssociados();
  Banco = 0;
  Agencia = 0;
  DataRecolhimento = DataNula;
  DataQuitacao = DataNula;
  DataProcessamento = DataNula;
  Total = 0;
  QStringList colunas;
  // Each column carries the GUIAEMP alias of SQLFrom. The trailing spaces of both strings let
  // callers append WHERE or ORDER BY directly.
  for (const char* c : Colunas) colunas << QStringLiteral("GUIAEMP.") + QLatin1String(c);
  SQLSelect = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QLatin1Char(' ');
  SQLFrom = QStringLiteral("FROM SFGTBG08_GUIA_TOTALIZADORA GUIAEMP ");
}

void TGuiaEmpresa::LiberarAssociados() {}

void TGuiaEmpresa::CarregarCampos() {
  // The base class loads first; the fields below are then filled from the current row.
  TNegocio::CarregarCampos();
  auto texto = [&](TColunaGuiaEmpresa c) { return Campo(Col(c)).AsString().trimmed(); };
  // A NULL column gives an empty text rather than "0". A positive width restores the leading zeros
  // the numeric column drops: an inscription stored as 1234567000190 reads back as
  // "01234567000190" (14 digits), and a CEP of 1310100 reads back as "01310100".
  auto numero = [&](TColunaGuiaEmpresa c, int digitos) {
    const TCampo campo = Campo(Col(c));
    if (campo.IsNull()) return QString();
    const QString n = QString::number(campo.AsInt64());
    return digitos > 0 ? n.rightJustified(digitos, QLatin1Char('0')) : n;
  };
  using C = TColunaGuiaEmpresa;
  LinhaDigitavel = texto(C::CodigoBarras);
  IdentificadorArquivo = texto(C::IdentificadorArquivo);
  TEmpresa& e = *FEmpresa;
  e.TipoInscricao = static_cast<quint8>(Campo(Col(C::TipoInscricao)).AsInteger());
  e.Inscricao = numero(C::Inscricao, 14);
  e.RazaoSocial = texto(C::RazaoSocial);
  e.DDD = numero(C::DDD, 0);
  e.Telefone = numero(C::Telefone, 0);
  e.FPAS = numero(C::FPAS, 0);
  e.Simples = static_cast<qint16>(Campo(Col(C::Simples)).AsInteger());
  e.CNAE = numero(C::CNAE, 0);
  TEndereco* endereco = e.Endereco();
  endereco->Logradouro = texto(C::Logradouro);
  endereco->CEP = numero(C::CEP, 8);
  endereco->Bairro = texto(C::Bairro);
  endereco->Cidade = texto(C::Localidade);
  endereco->UF = texto(C::UF);
  Banco = Campo(Col(C::Banco)).AsInteger();
  Agencia = Campo(Col(C::Agencia)).AsInteger();
  DataRecolhimento = Campo(Col(C::DataRecolhimento)).AsDateTime();
  DataQuitacao = Campo(Col(C::DataQuitacao)).AsDateTime();
  DataProcessamento = Campo(Col(C::DataProcessamento)).AsDateTime();
  Total = Campo(Col(C::TotalRecolhido)).AsFloat();
}

// ====================================================================== queries

bool TGuiaEmpresa::ConsultarGuia() {
  // Looks for an exact match of the object's typeable line in CO_BARRAS; the found row becomes the
  // object's fields.
  return ExecutarNoChamador(
      *Sessao, false,
      [&] { return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE GUIAEMP.CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel)); },
      &CodigoMensagem);
}

bool TGuiaEmpresa::ConsultarGuias(const TListaDadoEmpresa& selecao, std::optional<TOrdemGuiaEmpresa> ordem) {
  CodigoMensagem.clear();
  // An empty data set is attached so the object holds no row left over from an earlier query.
  if (selecao.empty()) {
    AtribuirDataSet(std::make_unique<TConjuntoDados>());
    return false;
  }
  QStringList termos;
  // One equality per element of the selection, joined with OR. For two lines the query reads
  // "WHERE GUIAEMP.CO_BARRAS = 'a' OR GUIAEMP.CO_BARRAS = 'b'". A line repeated in the selection
  // still yields its guide once.
  for (const TDadoEmpresa& d : selecao) termos << QStringLiteral("GUIAEMP.CO_BARRAS = ") + U::SQLTexto(d.LinhaDigitavel);
  QString sql = SQLSelect + SQLFrom + QStringLiteral("WHERE ") + termos.join(QStringLiteral(" OR "));
  // Without an order the rows come in whatever order the database returns them.
  if (ordem)
    sql += QStringLiteral(" ORDER BY GUIAEMP.") + Col(ordem->Coluna) +
           (ordem->Sentido == TSentidoOrdem::Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  return ExecutarNoChamador(*Sessao, false, [&] { return Consultar(sql); }, &CodigoMensagem);
}

bool TGuiaEmpresa::ConsultarPorArquivo() {
  CodigoMensagem.clear();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        // Sorting by typeable line after the name gives guides of the same company a fixed order.
        return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ") +
                         U::SQLTexto(IdentificadorArquivo) +
                         QStringLiteral(" ORDER BY GUIAEMP.NO_RAZAO_SOCIAL, GUIAEMP.CO_BARRAS"));
      },
      &CodigoMensagem);
}

bool TGuiaEmpresa::ListarGuias() {
  CodigoMensagem.clear();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] { return Consultar(SQLSelect + SQLFrom + QStringLiteral("ORDER BY GUIAEMP.NO_RAZAO_SOCIAL, GUIAEMP.CO_BARRAS")); },
      &CodigoMensagem);
}

QString TGuiaEmpresa::SQLEmpresas(const TFiltroGuias& filtro) {
  // The processed condition stands alone. The validated condition gains the sent-file test when
  // only sent files are wanted.
  const QString processada = QStringLiteral("GUIAEMP.DT_PROCESSAMENTO IS NOT NULL");
  QString informativa = QStringLiteral("GUIAEMP.DT_PROCESSAMENTO IS NULL");
  if (filtro.SomenteEnviadas)
    informativa += QStringLiteral(" AND EXISTS (SELECT 1 FROM SFGTBG13_ARQUIVO ARQ WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = "
                                  "GUIAEMP.NU_IDENTIFICADOR_ARQUIVO AND ARQ.CO_PROTOCOLO IS NOT NULL AND "
                                  "ARQ.CO_PROTOCOLO <> '')");
  QStringList condicoes;
  switch (filtro.Tipo) {
  case TTipoGuias::Processadas: condicoes << processada; break;
  case TTipoGuias::Informativas: condicoes << informativa; break;
  // Todas adds no condition unless only sent files are wanted. In that case it keeps every
  // processed guide plus the validated guides of sent files.
  case TTipoGuias::Todas:
    if (filtro.SomenteEnviadas) condicoes << QStringLiteral("(") + processada + QStringLiteral(" OR (") + informativa + QStringLiteral("))");
    break;
  }
  // The identifier is trimmed before both the test and the comparison, so a blank value means
  // every file.
  if (!filtro.Arquivo.trimmed().isEmpty())
    condicoes << QStringLiteral("GUIAEMP.NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(filtro.Arquivo.trimmed());
  if (!filtro.PIS.trimmed().isEmpty())
    // The PIS is a number in the table: "01234567890" and "1234567890" are the same worker.
    condicoes << QStringLiteral("EXISTS (SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL GI WHERE GI.CO_BARRAS = GUIAEMP.CO_BARRAS "
                                "AND GI.NU_PIS_GUIA = ") +
                     U::SQLInteiro64(U::TextoParaInteiro64(U::SomenteDigitos(filtro.PIS))) + QLatin1Char(')');
  // The SQL text is built in a static method, so a temporary object supplies the SELECT and FROM
  // strings its constructor built.
  const TGuiaEmpresa modelo;
  QString sql = modelo.SQLSelect + modelo.SQLFrom;
  if (!condicoes.isEmpty()) sql += QStringLiteral("WHERE ") + condicoes.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
  // Ending with CO_BARRAS gives rows tied on the chosen column a fixed order.
  sql += QStringLiteral("ORDER BY GUIAEMP.") + Col(filtro.Ordem.Coluna) +
         (filtro.Ordem.Sentido == TSentidoOrdem::Decrescente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
         QStringLiteral(", GUIAEMP.CO_BARRAS");
  return sql;
}

bool TGuiaEmpresa::ConsultarEmpresas(const TFiltroGuias& filtro) {
  CodigoMensagem.clear();
  return ExecutarNoChamador(*Sessao, false, [&] { return Consultar(SQLEmpresas(filtro)); }, &CodigoMensagem);
}

std::unique_ptr<TConjuntoDados> TGuiaEmpresa::LinhasArquivo(const QString& identificador) {
  CodigoMensagem.clear();
  // A blank identifier gives an empty set without a query. A failing query gives a null pointer,
  // the failure answer passed below, so the caller has to tell the two apart.
  if (identificador.trimmed().isEmpty()) return std::make_unique<TConjuntoDados>();
  return ExecutarNoChamador(
      *Sessao, std::unique_ptr<TConjuntoDados>(),
      [&] {
        return Sessao->ExecutarConsulta(
            QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
            U::SQLTexto(identificador) + QStringLiteral(" ORDER BY NU_LINHA"));
      },
      &CodigoMensagem);
}

// ====================================================================== store operations

bool TGuiaEmpresa::Existe(const QString& linha) {
  // A line of any length is looked for as it is: one longer than the column is simply not found.
  return !Sessao
              ->ExecutarConsulta(
                  QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = CAST(? AS VARCHAR(1000))"),
                  {TValorSQL::Texto(linha)})
              ->IsEmpty();
}

// A blank line makes the lambda answer true without writing anything, so the call succeeds while
// storing nothing.
bool TGuiaEmpresa::GravarValidada() {
  CodigoMensagem.clear();
  TEmpresa& e = *FEmpresa;
  TEndereco* end = e.Endereco();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        const bool vazia = LinhaDigitavel.trimmed().isEmpty();
        // The existence test and the write run in the same call, so both see the caller's
        // transaction.
        if (!vazia && !Existe(LinhaDigitavel)) {
          // The values follow Colunas position by position (21 of them). Bank and agency are
          // written as NULL because a validated guide has not yet been through the bank.
          Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (") +
                   [] {
                     QStringList c;
                     for (const char* n : Colunas) c << QLatin1String(n);
                     return c.join(QStringLiteral(", "));
                   }() +
                   QStringLiteral(") VALUES (") +
                   QStringList{U::SQLTexto(LinhaDigitavel), U::SQLTexto(IdentificadorArquivo),
                               U::SQLInteiro(e.TipoInscricao), Inteiro(e.Inscricao), U::SQLTexto(e.RazaoSocial),
                               U::SQLTexto(end->Logradouro), Inteiro(e.DDD), Inteiro(e.Telefone), Inteiro(end->CEP),
                               U::SQLTexto(end->Bairro), U::SQLTexto(end->Cidade), U::SQLTexto(end->UF),
                               Inteiro(e.FPAS), U::SQLInteiro(e.Simples), Inteiro(e.CNAE), QStringLiteral("NULL"),
                               QStringLiteral("NULL"), Dia(DataRecolhimento), Dia(DataQuitacao),
                               Dia(DataProcessamento), U::ValorComPonto(Total)}
                       .join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
        } else if (!vazia) {
          // Rewrites every column except CO_BARRAS and NU_IDENTIFICADOR_ARQUIVO; bank and agency
          // go back to NULL.
          Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET NU_TIPO_INSCRICAO_GUIA = ") +
                   U::SQLInteiro(e.TipoInscricao) + QStringLiteral(", NU_INSCRICAO_GUIA = ") + Inteiro(e.Inscricao) +
                   QStringLiteral(", NO_RAZAO_SOCIAL = ") + U::SQLTexto(e.RazaoSocial) +
                   QStringLiteral(", DE_LOGRADOURO = ") + U::SQLTexto(end->Logradouro) +
                   QStringLiteral(", NU_DDD = ") + Inteiro(e.DDD) + QStringLiteral(", NU_TELEFONE = ") +
                   Inteiro(e.Telefone) + QStringLiteral(", NU_CEP = ") + Inteiro(end->CEP) +
                   QStringLiteral(", NO_BAIRRO = ") + U::SQLTexto(end->Bairro) +
                   QStringLiteral(", NO_LOCALIDADE = ") + U::SQLTexto(end->Cidade) +
                   QStringLiteral(", SG_UF_GUIA_TOTALIZADORA = ") + U::SQLTexto(end->UF) +
                   QStringLiteral(", NU_FPAS_GUIA = ") + Inteiro(e.FPAS) + QStringLiteral(", NU_SIMPLES_GUIA = ") +
                   U::SQLInteiro(e.Simples) + QStringLiteral(", NU_CNAE_GUIA = ") + Inteiro(e.CNAE) +
                   QStringLiteral(", NU_BANCO = NULL, NU_AGENCIA = NULL, DT_RECOLHIMENTO = ") + Dia(DataRecolhimento) +
                   QStringLiteral(", DT_QUITACAO = ") + Dia(DataQuitacao) + QStringLiteral(", DT_PROCESSAMENTO = ") +
                   Dia(DataProcessamento) + QStringLiteral(", VR_TOTAL_RECOLHIDO = ") + U::ValorComPonto(Total) +
                   QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel));
        }
        return true;
      },
      &CodigoMensagem);
}

bool TGuiaEmpresa::GravarProcessada() {
  CodigoMensagem.clear();
  // Unlike GravarValidada, a blank line answers false before the database is touched.
  if (LinhaDigitavel.trimmed().isEmpty()) return false;
  TEmpresa& e = *FEmpresa;
  TEndereco* end = e.Endereco();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        // Over an existing guide the company data and the total stay as the validated guide stored
        // them.
        if (Existe(LinhaDigitavel)) {
          Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET NU_BANCO = ") + U::SQLInteiro(Banco) +
                   QStringLiteral(", NU_AGENCIA = ") + U::SQLInteiro(Agencia) +
                   QStringLiteral(", DT_RECOLHIMENTO = ") + Dia(DataRecolhimento) +
                   QStringLiteral(", DT_QUITACAO = ") + Dia(DataQuitacao) + QStringLiteral(", DT_PROCESSAMENTO = ") +
                   Dia(DataProcessamento) + QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel));
        } else {
          QStringList c;
          // Stops one short of the end, so the last column, VR_TOTAL_RECOLHIDO, is left out. With
          // 21 columns, i runs from 0 to 19, the 20 values below fill the 20 listed columns, and
          // the total stays NULL.
          for (size_t i = 0; i + 1 < Colunas.size(); ++i) c << QLatin1String(Colunas[i]);
          Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (") + c.join(QStringLiteral(", ")) +
                   QStringLiteral(") VALUES (") +
                   QStringList{U::SQLTexto(LinhaDigitavel), U::SQLTexto(IdentificadorArquivo),
                               U::SQLInteiro(e.TipoInscricao), Inteiro(e.Inscricao), U::SQLTexto(e.RazaoSocial),
                               U::SQLTexto(end->Logradouro), Inteiro(e.DDD), Inteiro(e.Telefone), Inteiro(end->CEP),
                               U::SQLTexto(end->Bairro), U::SQLTexto(end->Cidade), U::SQLTexto(end->UF),
                               Inteiro(e.FPAS), U::SQLInteiro(e.Simples), Inteiro(e.CNAE), U::SQLInteiro(Banco),
                               U::SQLInteiro(Agencia), Dia(DataRecolhimento), Dia(DataQuitacao),
                               Dia(DataProcessamento)}
                       .join(QStringLiteral(", ")) +
                   QLatin1Char(')'));
        }
        return true;
      },
      &CodigoMensagem);
}

bool TGuiaEmpresa::AtualizarCodigoBarras(const QString& linhaAntiga, const QString& linhaNova, double total) {
  CodigoMensagem.clear();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        // Both updates share one unit, so neither rename is kept without the other.
        TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_GUIA_CODIGO_BARRAS"));
        // The worker guides go first: they stay under their company guide's line.
        Executar(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = ") + U::SQLTexto(linhaNova) +
                 QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(linhaAntiga));
        // The same statement that moves the line also writes the new total.
        Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET  CO_BARRAS          = ") + U::SQLTexto(linhaNova) +
                 QStringLiteral(", VR_TOTAL_RECOLHIDO = ") + U::ValorComPonto(total) +
                 QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(linhaAntiga));
        // Confirmed only after both updates ran; an exception before this point leaves the unit
        // unconfirmed.
        unidade.Confirmar();
        return true;
      },
      &CodigoMensagem);
}

bool TGuiaEmpresa::ExcluirGuia() {
  CodigoMensagem.clear();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_GUIA_EXCLUIR"));
        const QString onde = QStringLiteral(" WHERE CO_BARRAS = ") + U::SQLTexto(LinhaDigitavel);
        // The worker rows go before their company row, both selected by the same typeable line.
        Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL") + onde);
        // A guide that is no longer there was not deleted by this call: the unit undoes the rest.
        if (Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA ") + onde) == 0) {
          CodigoMensagem = QStringLiteral("0092");
          return false;
        }
        // Reached only when the company row was deleted.
        unidade.Confirmar();
        return true;
      },
      &CodigoMensagem);
}

bool TGuiaEmpresa::ExcluirPorArquivo(const QString& identificador) {
  CodigoMensagem.clear();
  return ExecutarNoChamador(
      *Sessao, false,
      [&] {
        TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_GUIA_EXCLUIR_ARQUIVO"));
        const QString onde = QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(identificador);
        // The worker rows are found through the company rows of the file. Deleting the company
        // rows first would leave this subquery empty and the worker rows in place.
        Executar(QStringLiteral("DELETE FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS IN (SELECT CO_BARRAS FROM "
                                "SFGTBG08_GUIA_TOTALIZADORA") +
                 onde + QLatin1Char(')'));
        // A file with no guides deletes nothing and still answers true, unlike the "0092" of
        // ExcluirGuia.
        Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA ") + onde);
        unidade.Confirmar();
        return true;
      },
      &CodigoMensagem);
}
