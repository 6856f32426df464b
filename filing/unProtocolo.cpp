/*
 * Implements TProtocolo, the business object over the sent-file table SFGTBG13_ARQUIVO, joined to
 * the file-type table for its description, and over the tables that hang off a file: lines in G14,
 * company rows in G15 and worker rows in G16. Most methods run their SQL inside ExecutarNoChamador
 * on the shared Sessao. The SQL text is built by concatenating values quoted by TUtilitarios,
 * except for line and worker inserts, which bind them. Alterar writes every column of the file row
 * from the object, so a caller loads the row first, as RegistrarValidacao does. Excluir and
 * TotalizarEmpresasEnvio group their writes in a TUnidadeGravacao that is confirmed only after the
 * last one.
 */
#include "unProtocolo.h"
#include "unExcecoes.h"
#include "unFalhaBanco.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QStringList>

namespace {

using U = TUtilitarios;

// Dia and DiaHora differ only in SQLData's flag. Alterar writes the sending date through Dia and
// the generation date through DiaHora, while Incluir writes both through DiaHora.
QString Dia(TDateTime data) { return U::SQLData(data, true); }
QString DiaHora(TDateTime data) { return U::SQLData(data, false); }

} // namespace

// The qualified call runs this class's Inicializar itself, never an override.
TProtocolo::TProtocolo() { TProtocolo::Inicializar(); }

TProtocolo::~TProtocolo() = default;

// ====================================================================== TNegocio

void TProtocolo::Inicializar() {
  // Identificador starts as "1", not empty.
  Identificador = QStringLiteral("1");
  Protocolo.clear();
  DataEnvio = DataNula;
  TipoArquivo = 0;
  NomeArquivo.clear();
  DescricaoTipo.clear();
  ArquivoValido.clear();
  ArquivoAtendido.clear();
  DataGeracao = DataNula;
  // SQLSelect and SQLFrom each end in a space so a WHERE or ORDER BY can follow directly.
  // CarregarCampos reads the columns by name, so their order here does not matter.
  SQLSelect = QStringLiteral(
      "SELECT ARQ.CO_PROTOCOLO,        ARQ.DT_ENVIO_PROTOCOLO,        ARQ.NU_IDENTIFICADOR_ARQUIVO,        "
      "ARQ.NU_ARQUIVO,        ARQ.NM_ARQUIVO,        TIPARQ.DE_ARQUIVO,        ARQ.IC_ARQUIVO_VALIDO,        "
      "ARQ.IC_ARQUIVO_ATENDIDO,        ARQ.DT_GERACAO_ARQUIVO ");
  SQLFrom = QStringLiteral(
      "FROM SFGTBG13_ARQUIVO ARQ JOIN SFGTBT12_TIPO_ARQUIVO TIPARQ   ON ARQ.NU_ARQUIVO = TIPARQ.NU_ARQUIVO ");
}

void TProtocolo::LiberarAssociados() {}

void TProtocolo::CarregarCampos() {
  // Base fields are loaded first, then this class's columns.
  TNegocio::CarregarCampos();
  Protocolo = Campo(QStringLiteral("CO_PROTOCOLO")).AsString();
  DataEnvio = Campo(QStringLiteral("DT_ENVIO_PROTOCOLO")).AsDateTime();
  // The identifier and the two flags are trimmed, so comparisons with them ignore surrounding
  // blanks.
  Identificador = Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().trimmed();
  TipoArquivo = Campo(QStringLiteral("NU_ARQUIVO")).AsInteger();
  NomeArquivo = Campo(QStringLiteral("NM_ARQUIVO")).AsString();
  DescricaoTipo = Campo(QStringLiteral("DE_ARQUIVO")).AsString();
  ArquivoValido = Campo(QStringLiteral("IC_ARQUIVO_VALIDO")).AsString().trimmed();
  ArquivoAtendido = Campo(QStringLiteral("IC_ARQUIVO_ATENDIDO")).AsString().trimmed();
  DataGeracao = Campo(QStringLiteral("DT_GERACAO_ARQUIVO")).AsDateTime();
}

// ====================================================================== the file row

bool TProtocolo::Incluir() {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // A type number of zero or less is looked up by DescricaoTipo. When the description matches no
    // type, the value stays as it was and is inserted unchanged.
    if (!(TipoArquivo > 0)) {
      auto tipo = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_ARQUIVO FROM SFGTBT12_TIPO_ARQUIVO WHERE DE_ARQUIVO = ") +
                                           U::SQLTexto(DescricaoTipo));
      if (!tipo->IsEmpty()) {
        tipo->First();
        TipoArquivo = tipo->Fields(0).AsInteger();
      }
    }
    // The column and value lists are written in the same order; the two flags are not part of the
    // insert.
    Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO(   NU_IDENTIFICADOR_ARQUIVO,   CO_PROTOCOLO,   "
                            "DT_ENVIO_PROTOCOLO,   NU_ARQUIVO,   NM_ARQUIVO,   DT_GERACAO_ARQUIVO) VALUES(") +
             QStringList{U::SQLTexto(Identificador), U::SQLTextoVazio(Protocolo), DiaHora(DataEnvio),
                         U::SQLInteiro(TipoArquivo), U::SQLTexto(NomeArquivo), DiaHora(DataGeracao)}
                 .join(QStringLiteral(", ")) +
             QLatin1Char(')'));
    return true;
  });
}

bool TProtocolo::Alterar() {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // The row is chosen by Identificador and every other column is overwritten, flags included.
    // The count of changed rows is not read, so the lambda answers true even when no row matched.
    Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET CO_PROTOCOLO = ") + U::SQLTexto(Protocolo) +
             QStringLiteral(", DT_ENVIO_PROTOCOLO = ") + Dia(DataEnvio) + QStringLiteral(", NM_ARQUIVO = ") +
             U::SQLTexto(NomeArquivo) + QStringLiteral(", NU_ARQUIVO = ") + U::SQLInteiro(TipoArquivo) +
             QStringLiteral(", DT_GERACAO_ARQUIVO = ") + DiaHora(DataGeracao) +
             QStringLiteral(", IC_ARQUIVO_VALIDO = ") + U::SQLTexto(ArquivoValido) +
             QStringLiteral(", IC_ARQUIVO_ATENDIDO = ") + U::SQLTexto(ArquivoAtendido) +
             QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(Identificador));
    return true;
  });
}

bool TProtocolo::Excluir() {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // Child rows go first (lines, then workers, then companies) and the file row last. Confirmar
    // is reached only after every delete has run.
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_PROTOCOLO_EXCLUIR"));
    const QString onde = QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(Identificador);
    for (const char* tabela : {"SFGTBG14_OCORRENCIA_GUIA", "SFGTBG16_ENVIO_EMPREGADO", "SFGTBG15_ENVIO_EMPRESA"})
      Executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela) + onde);
    const qint64 linhas = Executar(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO") + onde);
    unidade.Confirmar();
    // True only when the file row itself was deleted, so deleting the child rows of an unknown
    // identifier answers false.
    return linhas > 0;
  });
}

bool TProtocolo::ConsultarArquivo() {
  return ExecutarNoChamador(*Sessao, false, [&] {
    return Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE ARQ.NU_IDENTIFICADOR_ARQUIVO = ") +
                     U::SQLTexto(Identificador));
  });
}

bool TProtocolo::ListarPorTipo(const QList<int>& tipos) {
  QStringList condicoes;
  // Types are joined with OR. Example: {1, 3} gives WHERE ARQ.NU_ARQUIVO = (1) OR ARQ.NU_ARQUIVO =
  // (3), each number as SQLInteiroComZero writes it. An empty list adds no WHERE and lists every
  // file.
  for (int tipo : tipos) condicoes << QStringLiteral(" ARQ.NU_ARQUIVO = ") + U::SQLInteiroComZero(tipo);
  const QString onde = condicoes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" OR "));
  return ExecutarNoChamador(*Sessao, false, [&] {
    return Consultar(SQLSelect + SQLFrom + onde +
                     QStringLiteral(" ORDER BY TIPARQ.DE_ARQUIVO, ARQ.DT_GERACAO_ARQUIVO, ARQ.NU_IDENTIFICADOR_ARQUIVO"));
  });
}

// ====================================================================== lines

bool TProtocolo::GravarLinha(const QString& identificador, int numeroLinha, const QString& linha) {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // Values are bound to placeholders instead of being quoted into the text.
    Executar(QStringLiteral("INSERT INTO SFGTBG14_OCORRENCIA_GUIA(   NU_IDENTIFICADOR_ARQUIVO, NU_LINHA, "
                            "DE_LINHA_ARQUIVO) VALUES(?, ?, ?)"),
             {TValorSQL::Texto(identificador), TValorSQL::Inteiro(numeroLinha), TValorSQL::Texto(linha)});
    return true;
  });
}

bool TProtocolo::ConferirLinhas(const QString& identificador) {
  return ExecutarNoChamador(*Sessao, false, [&] {
    auto linhas = Sessao->ExecutarConsulta(
        QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO,NU_LINHA,DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA  "
                       "WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
        U::SQLTexto(identificador) + QStringLiteral(" ORDER BY NU_LINHA"));
    // A file with no lines fails the check.
    if (linhas->IsEmpty()) return false;
    linhas->First();
    // Lines come ordered by NU_LINHA, so the first must begin with 00 and the last with 90. A
    // one-line file would need that line to start with both, so it always fails.
    const bool cabecalho = linhas->Fields(2).AsString().startsWith(QLatin1String("00"));
    linhas->Last();
    const bool trailler = linhas->Fields(2).AsString().startsWith(QLatin1String("90"));
    return cabecalho && trailler;
  });
}

// ====================================================================== companies and workers

bool TProtocolo::IncluirEmpresaEnvio(const QString& identificador, int tipoInscricao, TDateTime dataRecolhimento,
                                     const QString& codigoBarras, double total, const QString& razaoSocial,
                                     const QString& inscricao) {
  // The three key columns are always written. The others are added only when given: a name that is
  // not blank, a total other than 0, a barcode that is not blank and a date other than 0. Each
  // column is appended together with its value, so positions match. Example: a total of 150.5
  // alone adds VR_TOTAL_RECOLHIDO with the value as ValorComPonto writes it.
  QString colunas = QStringLiteral("NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO");
  // The inscription type is stored as quoted text, QString::number of the integer.
  QString valores = U::SQLTexto(identificador) + QStringLiteral(", ") + U::SQLTexto(QString::number(tipoInscricao)) +
                    QStringLiteral(", ") + U::SQLTexto(inscricao);
  if (!razaoSocial.trimmed().isEmpty()) {
    colunas += QStringLiteral(",NO_RAZAO_SOCIAL ");
    valores += QStringLiteral(", ") + U::SQLTexto(razaoSocial);
  }
  if (total != 0) {
    colunas += QStringLiteral(",VR_TOTAL_RECOLHIDO ");
    valores += QStringLiteral(", ") + U::ValorComPonto(total);
  }
  if (!codigoBarras.trimmed().isEmpty()) {
    colunas += QStringLiteral(",CO_BARRAS_ENVIO_EMPRESA ");
    valores += QStringLiteral(", ") + U::SQLTexto(codigoBarras);
  }
  if (dataRecolhimento != 0) {
    colunas += QStringLiteral(",DT_RECOLHIMENTO_ENVIO_EMPRESA ");
    valores += QStringLiteral(", ") + Dia(dataRecolhimento);
  }
  return ExecutarNoChamador(*Sessao, false, [&] {
    Executar(QStringLiteral("INSERT INTO SFGTBG15_ENVIO_EMPRESA( ") + colunas + QStringLiteral(" )VALUES(") + valores +
             QLatin1Char(')'));
    return true;
  });
}

bool TProtocolo::AlterarEmpresaEnvio(const QString& identificador, int tipoInscricao, TDateTime dataRecolhimento,
                                     const QString& linhaDigitavel, const QString& inscricao) {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // Only the barcode and the collection date change, for the company row keyed by file,
    // inscription type and inscription.
    Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET  CO_BARRAS_ENVIO_EMPRESA = ") + U::SQLTexto(linhaDigitavel) +
             QStringLiteral(", DT_RECOLHIMENTO_ENVIO_EMPRESA = ") + Dia(dataRecolhimento) +
             QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO    = ") + U::SQLTexto(identificador) +
             QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO = ") + U::SQLTexto(QString::number(tipoInscricao)) +
             QStringLiteral(" AND NU_INSCRICAO_ENVIO      = ") + U::SQLTexto(inscricao));
    return true;
  });
}

bool TProtocolo::IncluirTrabalhadorEnvio(const QString& identificador, int tipoInscricao, double total,
                                         const QString& movimentacao, TDateTime dataMovimentacao, const QString& nome,
                                         const QString& pis, const QString& inscricao, int categoria,
                                         TDateTime admissao) {
  QString colunas = QStringLiteral("NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
                                   "NU_PIS_ENVIO, NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO");
  // One row per link: the text depends only on which columns are filled, so it is prepared once
  // per shape and the values are bound.
  TValoresSQL valores{TValorSQL::Texto(identificador), TValorSQL::Texto(QString::number(tipoInscricao)),
                      TValorSQL::Texto(inscricao), TValorSQL::Texto(pis), TValorSQL::Inteiro(categoria),
                      TValorSQL::Data(admissao, true)};
  if (!nome.trimmed().isEmpty()) {
    colunas += QStringLiteral(",NO_EMPREGADO ");
    valores.push_back(TValorSQL::Texto(nome));
  }
  if (total != 0) {
    colunas += QStringLiteral(",VR_TOTAL_RECOLHIDO ");
    valores.push_back(TValorSQL::ValorComPonto(total));
  }
  if (!movimentacao.trimmed().isEmpty()) {
    colunas += QStringLiteral(",CO_MOVIMENTACAO ");
    valores.push_back(TValorSQL::Texto(movimentacao));
  }
  if (dataMovimentacao != 0) {
    colunas += QStringLiteral(",DT_MOVIMENTACAO ");
    valores.push_back(TValorSQL::Data(dataMovimentacao, true));
  }
  QStringList marcas;
  // One placeholder per value, from 6 to 10. Example: a name and a total give 8.
  for (size_t i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
  return ExecutarNoChamador(*Sessao, false, [&] {
    Executar(QStringLiteral("INSERT INTO SFGTBG16_ENVIO_EMPREGADO( ") + colunas + QStringLiteral(" ) VALUES(") +
                 marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
             valores);
    return true;
  });
}

bool TProtocolo::TotalizarEmpresasEnvio() {
  // Company and worker rows meet on the file and the company's inscription only:
  // NU_ENVIO_EMPRESA is never written and takes no part.
  const QString id = U::SQLTexto(Identificador);
  // Worker totals are summed per inscription type and inscription for this file. Only workers
  // whose company row exists take part, and SUM skips null totals.
  auto somas = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT   TRAB.NU_TIPO_INSCRICAO_ENVIO,   TRAB.NU_INSCRICAO_ENVIO,    "
                     "SUM(TRAB.VR_TOTAL_RECOLHIDO) AS TOT_RECOLHIDO_EMP FROM SFGTBG16_ENVIO_EMPREGADO TRAB "
                     "JOIN SFGTBG15_ENVIO_EMPRESA EMP ON TRAB.NU_IDENTIFICADOR_ARQUIVO = EMP.NU_IDENTIFICADOR_ARQUIVO "
                     "AND TRAB.NU_TIPO_INSCRICAO_ENVIO = EMP.NU_TIPO_INSCRICAO_ENVIO "
                     "AND TRAB.NU_INSCRICAO_ENVIO = EMP.NU_INSCRICAO_ENVIO "
                     "WHERE EMP.NU_IDENTIFICADOR_ARQUIVO = ") +
      id +
      QStringLiteral(" GROUP BY TRAB.NU_IDENTIFICADOR_ARQUIVO, TRAB.NU_TIPO_INSCRICAO_ENVIO, TRAB.NU_INSCRICAO_ENVIO"));
  // When no worker matches there is nothing to total: the answer is false and no unit is opened.
  if (somas->IsEmpty()) return false;
  TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_PROTOCOLO_TOTALIZAR"));
  int atualizadas = 0;
  // Each sum is written into its company row, and the unit is confirmed after the last update.
  for (somas->First(); !somas->Eof(); somas->Next()) {
    Executar(QStringLiteral(" UPDATE SFGTBG15_ENVIO_EMPRESA  SET VR_TOTAL_RECOLHIDO = ") +
             U::SQLDecimal(somas->Fields(2).AsFloat()) + QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + id +
             QStringLiteral(" AND NU_TIPO_INSCRICAO_ENVIO  = ") + U::SQLTexto(somas->Fields(0).AsString()) +
             QStringLiteral(" AND NU_INSCRICAO_ENVIO       = ") + U::SQLTexto(somas->Fields(1).AsString()));
    ++atualizadas;
  }
  unidade.Confirmar();
  // True when at least one company row received a sum.
  return atualizadas > 0;
}

std::unique_ptr<TConjuntoDados> TProtocolo::ConsultarEmpresasEnvio(const QString& identificador) {
  // The caller owns the returned data set, whose rows are ordered by inscription type and
  // inscription.
  return Sessao->ExecutarConsulta(
      QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NO_RAZAO_SOCIAL,        VR_TOTAL_RECOLHIDO, "
                     "CO_BARRAS_ENVIO_EMPRESA,        DT_RECOLHIMENTO_ENVIO_EMPRESA, DT_PROCESSAMENTO "
                     "FROM SFGTBG15_ENVIO_EMPRESA  WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
      U::SQLTexto(identificador) + QStringLiteral(" ORDER BY NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO"));
}

std::unique_ptr<TConjuntoDados> TProtocolo::ConsultarTrabalhadoresEnvio(const QString& identificador,
                                                                       const QString& inscricao) {
  // Filtered by file and inscription. DISTINCT collapses identical rows, and the order is by name,
  // then PIS, then admission.
  return Sessao->ExecutarConsulta(
      QStringLiteral("SELECT DISTINCT NU_PIS_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO,   VR_TOTAL_RECOLHIDO, "
                     "NU_TIPO_INSCRICAO_ENVIO,   NU_INSCRICAO_ENVIO  FROM SFGTBG16_ENVIO_EMPREGADO  "
                     "WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
      U::SQLTexto(identificador) + QStringLiteral(" AND   NU_INSCRICAO_ENVIO       = ") + U::SQLTexto(inscricao) +
      QStringLiteral(" ORDER BY NO_EMPREGADO, NU_PIS_ENVIO, DT_ADMISSAO_ENVIO"));
}

// ====================================================================== answers of the bank

bool TProtocolo::RegistrarValidacao(bool valido, TDateTime data) {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // The row is loaded first, since Alterar rewrites every column from the object's fields.
    if (!ConsultarArquivo()) return false;
    ArquivoValido = valido ? QStringLiteral("S") : QStringLiteral("N");
    // A date of 0 or less takes the server's date instead.
    DataGeracao = data > 0 ? data : Utilitarios.DataServidor(false);
    return Alterar();
  });
}

bool TProtocolo::RegistrarProcessamento(TDateTime data) {
  return ExecutarNoChamador(*Sessao, false, [&] {
    // Sets the processing date on every company row of the file named by the Identificador member,
    // not by a parameter.
    Executar(QStringLiteral("UPDATE SFGTBG15_ENVIO_EMPRESA SET   DT_PROCESSAMENTO = ") + Dia(data) +
             QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(Identificador));
    return true;
  });
}
