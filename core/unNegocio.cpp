/*
 * Implements the cursor and query plumbing shared by business objects. Each move over the owned
 * result set clears the related data through LiberarAssociados and, when there is a row, loads the
 * fields through the overridable CarregarCampos. Consultar replaces the result set through
 * AtribuirDataSet and loads its first row.
 */
#include "unNegocio.h"
#include "unExcecoes.h"
#include "unGlobais.h"

// The global session pointer current at construction is captured; the object never owns it.
TNegocio::TNegocio() : Sessao(::Sessao) {}

TNegocio::~TNegocio() = default;

// The base load only clears; overrides call it first and then copy the columns.
void TNegocio::CarregarCampos() { LiberarAssociados(); }

const TConjuntoDados& TNegocio::Exigir() const {
  if (!FDataSet) throw ENegocio(QStringLiteral("DataSet não inicializado"));
  return *FDataSet;
}

void TNegocio::AtribuirDataSet(std::unique_ptr<TConjuntoDados> conjunto) {
  // The related data of the old set is released before that set is dropped; with no earlier set,
  // nothing is released.
  if (FDataSet) {
    LiberarAssociados();
    FDataSet.reset();
  }
  FDataSet = std::move(conjunto);
}

TCampo TNegocio::Campo(const QString& nome) const { return Exigir().FieldByName(nome); }

bool TNegocio::PossuiCampo(const QString& nome) const {
  const TConjuntoDados& ds = Exigir();
  return ds.Colunas().contains(nome, Qt::CaseSensitive);
}

// The fields are always cleared, but they are loaded again only when the set has rows.
void TNegocio::Primeiro() {
  Exigir();
  FDataSet->First();
  LiberarAssociados();
  if (!FDataSet->IsEmpty()) CarregarCampos();
}

void TNegocio::Proximo() {
  Exigir();
  FDataSet->Next();
  LiberarAssociados();
  if (!FDataSet->IsEmpty()) CarregarCampos();
}

bool TNegocio::Fim() const { return Exigir().Eof(); }

int TNegocio::QuantidadeRegistros() const { return Exigir().RecordCount(); }

bool TNegocio::Localizar(const QString& coluna, const QString& texto) {
  Exigir();
  const int c = FDataSet->IndiceColuna(coluna);
  // A missing column is reported through FieldByName's own error rather than a new one.
  if (c < 0) FDataSet->FieldByName(coluna); // raises the result set's own error
  const int anterior = FDataSet->RecNo();
  const bool fimAnterior = FDataSet->Eof();
  for (int i = 0; i < FDataSet->RecordCount(); ++i) {
    FDataSet->SetRecNo(i);
    // The first exact, case-sensitive match wins, and the cursor stays on it.
    if (FDataSet->Fields(c).AsString() == texto) {
      CarregarCampos();
      return true;
    }
  }
  // Not found: the current row stays where it was.
  FDataSet->SetRecNo(anterior);
  // Restoring the row number alone would not put the cursor past the end, so Next is called again
  // when it was there.
  if (fimAnterior) FDataSet->Next();
  return false;
}

bool TNegocio::Consultar(const QString& sql) {
  AtribuirDataSet(Sessao->ExecutarConsulta(sql));
  // The new set is kept even when it has no rows, so the earlier rows are gone either way.
  if (!FDataSet->IsEmpty()) {
    FDataSet->First();
    CarregarCampos();
    return true;
  }
  return false;
}

bool TNegocio::Consultar(const QString& sql, const TValoresSQL& valores) {
  AtribuirDataSet(Sessao->ExecutarConsulta(sql, valores));
  if (!FDataSet->IsEmpty()) {
    FDataSet->First();
    CarregarCampos();
    return true;
  }
  return false;
}

qint64 TNegocio::Executar(const QString& sql, TComando* comando) { return Sessao->ExecutarComando(sql, comando); }

qint64 TNegocio::Executar(const QString& sql, const TValoresSQL& valores, TComando* comando) {
  return Sessao->ExecutarComando(sql, valores, comando);
}

QString TNegocio::CondicaoChaveVinculo(const QString& alias) {
  const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
  // Example: alias "A" gives "A.NU_TIPO_INSO_EMPRA = ? AND A.NU_INSCRICAO = ? AND …
  // A.DT_ADMISSAO_VINCULO = ? ". The trailing blank lets a caller append text directly.
  return a + QStringLiteral("NU_TIPO_INSO_EMPRA = ? AND ") + a + QStringLiteral("NU_INSCRICAO = ? AND ") + a +
         QStringLiteral("NU_PIS = ? AND ") + a + QStringLiteral("NU_CATEGORIA = ? AND ") + a +
         QStringLiteral("DT_ADMISSAO_VINCULO = ? ");
}

TValoresSQL TNegocio::ValoresChaveVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  // The values are in the order of the placeholders of CondicaoChaveVinculo: type, registration,
  // PIS, category, admission date.
  return {TValorSQL::Inteiro(tipo), TValorSQL::Inteiro64(inscricao), TValorSQL::Inteiro64(pis),
          TValorSQL::Inteiro(categoria), TValorSQL::Data(admissao, true)};
}
