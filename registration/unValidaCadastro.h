#pragma once
// The registration check of employment links: every rule of the worker, of the link and of its
// termination data, in one fixed order, link by link. Run before a link may be closed into a
// collection file and after a database restore.
//
// How to call it inside your own transaction (a restore, a closing):
//
//   TVinculo vinculos;
//   vinculos.ListarVinculos();                 // or any listing; the walk starts at the current row
//   TRetValidaCadastro ret;
//   ValidarCadastro(vinculos, true, nullptr, ret);   // true: findings go to the registry (kind 3)
//   if (!ret.Codigo.isEmpty()) ...                   // the last link failed
//
// The run joins the session transaction when one is open and otherwise opens one for the whole
// run (committed at its end). A database failure raises (EBancoDados) out of the run, so that
// the caller's transaction is rolled back; a failing rule never raises. ValidarCadastroGeral is
// what the restore runs: every link, kind 3 cleared first, findings recorded.
#include <QString>
#include <functional>

class TVinculo;
class TResponsavel;

struct TRetValidaCadastro {
  QString Codigo;             // message code of the last link checked; empty when it passed
  bool Inconsistente = false; // at least one finding was recorded during the run
};

// Told after each link is checked, with its code (empty when it passed).
using TAoValidarVinculo = std::function<void(const TVinculo& Vinculo, const QString& Codigo)>;

// Checks every row of the link object's result set from the current row to the end, leaving the
// object on its last row. For each link: the worker's work-card number is padded with zeros to
// 7 characters and its series to 5 (both emptied for category 5) and a notice start of day 0
// reads as no date, in memory only; the rules run in order and stop at the first failure; with
// Registrar on the failure is recorded in the registry (kind 3) and Inconsistente is set; the
// link's validation flag is written (GravarValidacao), a participating link found inconsistent
// leaving the movement. Responsavel: the responsible party to record with; read when null.
void ValidarCadastro(TVinculo& Vinculo, bool Registrar, TResponsavel* Responsavel, TRetValidaCadastro& Retorno,
                     const TAoValidarVinculo& AoValidar = {});

// The code of the first rule one link fails, empty when it passes every rule (the rules only:
// nothing is recorded or written). The link object must have its related objects loaded on
// access (CarregaAssociados).
QString ValidarVinculoCadastro(TVinculo& Vinculo);

// What the restore runs: in one transaction (joined when one is open), clears the findings of
// kind 3, lists every link and checks them all with recording on.
TRetValidaCadastro ValidarCadastroGeral(const TAoValidarVinculo& AoValidar = {});
