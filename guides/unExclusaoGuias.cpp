/*
 * Deletes a set of company guides and, in the same unit of work, returns to state 2 the state-3
 * links of the affected companies that have no settled guide left, then reports those links to the
 * registered observers. The observer list is one process-wide vector guarded by one mutex. Excluir
 * gathers its results in locals and copies them to its public fields only when the whole unit
 * succeeded. NotificarDevolvidos reads VinculosDevolvidos, so it only has something to tell after
 * a successful Excluir.
 */
#include "unExclusaoGuias.h"
#include "unFalhaBanco.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <algorithm>
#include <mutex>
#include <set>

namespace {

using U = TUtilitarios;

// Guards every read and write of the observer list below.
std::mutex mutexObservadores;
// The list is a function-local static, built on its first use.
std::vector<IObservadorVinculos*>& Observadores() {
  static std::vector<IObservadorVinculos*> lista;
  return lista;
}

} // namespace

// A null pointer and one already listed are ignored, so each observer is told once per change.
void AdicionarObservadorVinculos(IObservadorVinculos* observador) {
  const std::lock_guard trava(mutexObservadores);
  if (observador && std::find(Observadores().begin(), Observadores().end(), observador) == Observadores().end())
    Observadores().push_back(observador);
}

// Removes every occurrence of the pointer; one not listed leaves the list as it was.
void RemoverObservadorVinculos(IObservadorVinculos* observador) {
  const std::lock_guard trava(mutexObservadores);
  std::erase(Observadores(), observador);
}

bool TExclusaoGuias::Excluir(const QStringList& linhas) {
  // The result fields are cleared first, so a failed call leaves them all empty.
  CodigoMensagem.clear();
  LinhaAusente.clear();
  GuiasExcluidas.clear();
  VinculosDevolvidos.clear();
  QStringList excluidas;
  std::vector<TChaveVinculo> devolvidos;
  const bool feito = ExecutarNoChamador(
      *Sessao, false,
      [&] {
        TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_EXCLUIR_GUIAS"));
        std::set<std::pair<int, qint64>> empresas;
        for (const QString& linha : linhas) {
          // A line repeated in the input is deleted once; its later occurrences are skipped
          // instead of failing with "0092".
          if (excluidas.contains(linha)) continue;
          TGuiaEmpresa guia;
          guia.LinhaDigitavel = linha;
          if (!guia.ConsultarGuia()) {
            LinhaAusente = linha;
            CodigoMensagem = QStringLiteral("0092");
            return false; // the unit undoes what was deleted before
          }
          // The set keeps one pair per company, so three lines of the same company lead to a
          // single link query below.
          empresas.emplace(guia.Empresa().TipoInscricao, U::TextoParaInteiro64(guia.Empresa().Inscricao));
          if (!guia.ExcluirGuia()) {
            LinhaAusente = linha;
            CodigoMensagem = guia.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : guia.CodigoMensagem;
            return false; // the unit undoes what was deleted before
          }
          excluidas << linha;
        }
        // Runs only after every deletion of the unit, so the settled-guide check sees just the
        // guides that remain.
        for (const auto& [tipo, inscricao] : empresas) {
          const auto estado3 = Sessao->ExecutarConsulta(
              QStringLiteral("SELECT NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO "
                             "WHERE NU_TIPO_INSO_EMPRA = ") +
              U::SQLInteiro(tipo) + QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiro64(inscricao) +
              QStringLiteral(" AND IC_ESTADO_MOVIMENTO = 3 ORDER BY NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO"));
          for (estado3->First(); !estado3->Eof(); estado3->Next()) {
            TChaveVinculo chave;
            chave.TipoInscricao = static_cast<quint8>(tipo);
            chave.Inscricao = inscricao;
            chave.PIS = estado3->FieldByName(QStringLiteral("NU_PIS")).AsInt64();
            chave.Categoria = estado3->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger();
            chave.DataAdmissao = estado3->FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime();
            TGuiaTrabalhador quitada;
            TVinculo& v = quitada.Vinculo();
            v.TipoInscricao = chave.TipoInscricao;
            v.Inscricao = chave.Inscricao;
            v.PIS = chave.PIS;
            v.Categoria = static_cast<qint8>(chave.Categoria);
            v.DataAdmissao = chave.DataAdmissao;
            // A link that still has a settled guide keeps state 3.
            if (quitada.ConsultarGuiaQuitada()) continue;
            // Only links whose new state was written are reported.
            if (v.GravarEstadoMovimento(2)) devolvidos.push_back(chave);
          }
        }
        unidade.Confirmar();
        return true;
      },
      &CodigoMensagem);
  // On failure the result fields keep the empty values set at the start.
  if (!feito) return false;
  GuiasExcluidas = excluidas;
  VinculosDevolvidos = devolvidos;
  // Inside a caller's transaction the states are final only at its commit; the caller tells
  // the observers then. Alone, the unit has just committed.
  if (!Sessao->EmTransacao()) NotificarDevolvidos();
  return true;
}

void TExclusaoGuias::NotificarDevolvidos() const {
  std::vector<IObservadorVinculos*> copia;
  {
    const std::lock_guard trava(mutexObservadores);
    // The list is copied under the lock and the observers are called after it is released, so an
    // observer may add or remove observers from its callback without blocking on the mutex this
    // thread would otherwise still hold.
    copia = Observadores();
  }
  for (const TChaveVinculo& c : VinculosDevolvidos)
    for (IObservadorVinculos* o : copia) o->EstadoMovimentoAlterado(c, 2, ImagemEstadoFechado);
}
