#pragma once
// Base of every business object: owns its result set, its standard query text,
// the message code of its last failure and its link to the session.
#include "unConjuntoDados.h"
#include "unTDBUtils.h"
#include <QString>
#include <memory>

class TNegocio {
public:
  TNegocio();
  virtual ~TNegocio();
  TNegocio(const TNegocio&) = delete;
  TNegocio& operator=(const TNegocio&) = delete;

  // Clears the object's own fields and sets SQLSelect and SQLFrom.
  virtual void Inicializar() = 0;
  // Releases the related objects the object owns.
  virtual void LiberarAssociados() = 0;
  // Copies the current row into the fields; overrides call this first.
  virtual void CarregarCampos();

  void AtribuirDataSet(std::unique_ptr<TConjuntoDados> conjunto);
  TConjuntoDados* DataSet() const { return FDataSet.get(); }
  // The column of the current row; raises for a name that is not a column.
  TCampo Campo(const QString& nome) const;
  bool PossuiCampo(const QString& nome) const;
  void Primeiro();
  void Proximo();
  bool Fim() const;
  int QuantidadeRegistros() const;
  bool Localizar(const QString& coluna, const QString& texto);

  // The link key as '?' parameters ("A.NU_TIPO_INSO_EMPRA = ? AND ... A.DT_ADMISSAO_VINCULO = ?",
  // alias optional) and its values in that order, made as the literal key conditions make theirs.
  static QString CondicaoChaveVinculo(const QString& alias = QString());
  static TValoresSQL ValoresChaveVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao);

  QString CodigoMensagem;
  QString SQLSelect;
  QString SQLFrom;
  bool CarregaAssociados = true;
  TIbxUtils* Sessao; // not owned

protected:
  // Runs the SELECT and holds its result; loads the first row when there is one.
  // Answers whether any row came back.
  bool Consultar(const QString& sql);
  // The same with '?' parameters: prepared once per text on the session, values bound.
  bool Consultar(const QString& sql, const TValoresSQL& valores);
  // Runs a statement on the session (or on a statement object of its own).
  qint64 Executar(const QString& sql, TComando* comando = nullptr);
  qint64 Executar(const QString& sql, const TValoresSQL& valores, TComando* comando = nullptr);
  // The rule convention: empty the code, set it on failure, answer whether it stayed empty.
  bool Falhar(const QString& codigo) { CodigoMensagem = codigo; return false; }
  const TConjuntoDados& Exigir() const;

private:
  std::unique_ptr<TConjuntoDados> FDataSet;
};
