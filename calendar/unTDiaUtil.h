#pragma once
// Business-day calendar, due-date rules, the process-wide dates of the movement and of the
// index tables, and the index lookups of the calculation.
//
// The calendar (SFGTBT15_DIA_UTIL) is read once and shared: Calendario() hands out the
// process calendar as a shared pointer, loading it on first use; every calculation engine
// keeps the pointer it got for its whole life, so freeing one engine never frees what another
// one (or the free functions below) is using. RecarregarCalendario() drops the process
// calendar after the index tables changed (index import, restore: CarregarDataEdital calls it);
// the next Calendario() reads the table again, while holders keep the calendar they started
// with until they let it go.
#include "unDatas.h"
#include "unNegocio.h"
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TConjuntoDados;

class TDiaUtil : public TNegocio {
public:
  // Carregar: read the whole calendar ("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL ").
  explicit TDiaUtil(bool Carregar = true);

  // No fields of its own and no related objects.
  void Inicializar() override {}
  void LiberarAssociados() override {}

  // The latest business day among Data-7 .. Data; DataNula when there is none.
  TDateTime DiaUtilAnterior(TDateTime Data) const;
  // The earliest business day among Data .. Data+7; DataNula when there is none.
  TDateTime DiaUtilPosterior(TDateTime Data) const;
  // DiaUtilPosterior (Posterior) or DiaUtilAnterior of Data; Data itself when none is found.
  TDateTime AjustarDiaUtil(bool Posterior, TDateTime Data) const;
  // Day 7 of the month after the competence, or the last business day before it.
  TDateTime VencimentoCompetencia(TDateTime Competencia) const;
  // Whether the loaded calendar holds the day.
  bool EhDiaUtil(TDateTime Data) const;
  int QuantidadeDias() const { return static_cast<int>(FDias.size()); }

private:
  // Day numbers of the loaded rows, sorted: the searches run on this, never on the database.
  std::vector<qint64> FDias;
};

// ---------------------------------------------------------------- the shared calendar
// The process calendar, loaded on first use (and again after RecarregarCalendario or when the
// session now open is another database). Safe to call from the worker thread of a job.
std::shared_ptr<const TDiaUtil> Calendario();
// The index tables changed: the next Calendario() reads SFGTBT15_DIA_UTIL again.
void RecarregarCalendario();

// ---------------------------------------------------------------- what a calculation may keep
// A number that changes whenever what an engine may keep between links stops being valid: the
// index tables were reloaded (RecarregarCalendario), the payment date of the movement was read
// or written again (CarregarDataPagamento, DadosCalculoAlterados). An engine drops what it keeps
// when the number it saw is no longer the current one.
quint64 GeracaoDadosCalculo();
void DadosCalculoAlterados();

// Answers of the index tables already read, by the text of the query that read them. An engine
// asks the same few questions for every link (the same edital, payment date and competences);
// with a memory each is put to the database once. Empty answers are kept too. Not shared
// between threads: each engine has its own.
class TMemoriaIndices {
public:
  // The answer to sql, positioned on its first row: read from the database the first time.
  const TConjuntoDados& Consultar(const QString& sql);
  void Limpar() { FRespostas.clear(); }
  int Quantidade() const { return static_cast<int>(FRespostas.size()); }

private:
  QHash<QString, std::shared_ptr<const TConjuntoDados>> FRespostas;
};

// ---------------------------------------------------------------- date rules
// On the process calendar.
TDateTime AjustarDiaUtil(bool Posterior, TDateTime Data);
TDateTime VencimentoCompetencia(TDateTime Competencia);
// Edital month whose tables serve a payment on P: the first day of P's month from day 10
// on, otherwise the first day of the month before.
TDateTime EditalReferencia(TDateTime P);

// ---------------------------------------------------------------- process-wide dates
// DataEdital: the edital of the loaded pro-rata table (also drops the shared calendar, since
// every caller runs it right after the index tables may have changed).
void CarregarDataEdital();
// DataPagamento: the payment date of the open collection movement.
void CarregarDataPagamento();
// CarregarDataPagamento, then the registration tree is rebuilt with Opcao (0 or 1) through the
// hook the main window installs (DefinirRecargaArvore); without a hook only the date reloads.
void RecarregarMovimento(int Opcao);
void DefinirRecargaArvore(std::function<void(int)> recarga);
// Deletes every finding of the inconsistency registry of that file number.
void LimparInconsistenciasArquivo(int NuArquivo);

// ---------------------------------------------------------------- index lookups
// JAM factor of the simplified table for the competence and the option group; -1 when the
// table has no row (the finding 372 is registered under file number 3) or the option date
// is before 1967 (nothing registered). Category 2 always reads the group after 09/1971.
// Each lookup takes an optional memory of answers already read (an engine passes its own).
double IndiceJAM(int Categoria, TDateTime Competencia, TDateTime DataOpcao, TDateTime Edital,
                 TMemoriaIndices* Memoria = nullptr);
// Pro-rata late-payment factor, truncated to nine decimals; 0 when the pro-rata table has no
// row for the payment date P.
double IndiceProRata(TDateTime CompetenciaReferencia, TDateTime P, TDateTime Competencia, TDateTime DataOpcao,
                     TDateTime Edital, TMemoriaIndices* Memoria = nullptr);

// Row of the termination-guide index for (edital, due date adjusted to the business day on or
// before it, payment date).
struct TIndiceGuia {
  bool Encontrado = false;
  double Indice = 0;      // VR_INDICE: monthly deposit paid late
  double IndiceMulta = 0; // VR_INDICE_MULTA_RESCISORIA: termination fine paid late
};
// The due date is adjusted on the given calendar (an engine passes its own), or on the process
// calendar when none is given.
TIndiceGuia IndiceGuia(TDateTime Edital, TDateTime DataDevida, TDateTime P, const TDiaUtil* Calendario = nullptr,
                       TMemoriaIndices* Memoria = nullptr);
