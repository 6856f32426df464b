#pragma once
// Answers of lookups in the reference tables (categories, occupations, movement and withdrawal
// codes, schooling levels, contribution rates), kept while one job runs over many links: those
// tables do not change during such a job, and it asks the same few questions for every link.
//
// A job opens a TMemoriaReferencia on its thread for its length; ConsultarReferencia then answers
// a question already asked (same statement, same values, same session) from memory. With no memory
// open, or from another thread, every lookup goes to the database as ExecutarConsulta does. Jobs
// that write the reference tables (index packages, institutions) never open one.
#include "unConjuntoDados.h"
#include "unTDBUtils.h"
#include <QHash>
#include <QString>
#include <memory>

class TMemoriaReferencia {
public:
  TMemoriaReferencia();
  ~TMemoriaReferencia();
  TMemoriaReferencia(const TMemoriaReferencia&) = delete;
  TMemoriaReferencia& operator=(const TMemoriaReferencia&) = delete;

  // Answers kept at most; past it the memory starts again (a job's questions are a few hundred).
  static constexpr int Limite = 4096;

private:
  friend std::unique_ptr<TConjuntoDados> ConsultarReferencia(TIbxUtils&, const QString&, const TValoresSQL&);
  QHash<QString, TConjuntoDados> FRespostas;
  TMemoriaReferencia* FExterna; // the memory already open on this thread, if any: it keeps the answers
};

// A lookup in a reference table through the session's prepared path; from memory when one is open.
std::unique_ptr<TConjuntoDados> ConsultarReferencia(TIbxUtils& sessao, const QString& sql, const TValoresSQL& valores);
