/*
 * Runs jobs 1, 2, 4 and 6 on the worker thread. Each job builds its importer or writer and
 * connects an adapter that turns its phases and advances into channel calls. It then runs the
 * importer or writer and copies the result and the return code into the job state. A job counts as
 * a success only when the channel was not cancelled as well. Two observers carry link and account
 * changes back to the registration tree: one posts the repaint to the GUI thread, the other calls
 * the tree directly. When the job raises, the code is still recorded and the exception is rethrown
 * to the worker.
 */
#include "unTarefa.h"
#include "unArvore.h"
#include "unUtilitarios.h"

std::function<void()> AntesDeTarefa;

// An empty code stays empty (no error). A code MesmoCodigo matches to "0396" comes out as exactly
// "0396". Every other code, for example "0501", becomes "0209".
QString CodigoRetornoImportacao(const QString& codigo) {
  if (codigo.isEmpty()) return codigo;
  return TUtilitarios::MesmoCodigo(codigo, QStringLiteral("0396")) ? QStringLiteral("0396") : QStringLiteral("0209");
}

void TProgressoGeracaoCanal::MarcarEtapa(int etapa) { FCanal.MarcarEtapa(etapa); }

// A phase whose name is step i (counting from 0) starts step i+1. Only the first four step texts
// count, so an unknown phase is ignored. Example: "Validando Informações" is index 1 in
// EtapasRetornoGuia, which gives MarcarEtapa(2).
void TProgressoArquivoCanal::IniciarFase(const QString& fase) {
  const int i = FEtapas.indexOf(fase);
  if (i >= 0 && i < 4) FCanal.MarcarEtapa(i + 1);
}

// Ending step i marks i+5, which falls in the done range 5 to 8. For example, index 2 gives 7.
void TProgressoArquivoCanal::EncerrarFase(const QString& fase) {
  const int i = FEtapas.indexOf(fase);
  if (i >= 0 && i < 4) FCanal.MarcarEtapa(i + 5);
}

QStringList EtapasRetornoGuia() {
  return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
          QStringLiteral("Incluindo informações na base")};
}

QStringList EtapasFolha() {
  return {QStringLiteral("Validando arquivo"), QStringLiteral("Validando informações"),
          QStringLiteral("Incluindo informações na base"), QStringLiteral("Preparando visualização da tela")};
}

QStringList EtapasCargaSaldo() { return TArqCargaSaldo::Fases(); }

namespace {

// The account situations of the balance load, recorded on the tree's company and link entries
// (a repaint, which the tree takes from any thread). The link nodes are found through an index
// of their keys built at the first account: the tree keeps its shape while the load walks.
class TObservadorSaldoArvore : public TObservadorCargaSaldo {
public:
  // Scans the whole tree for the level-1 node with this type and inscription. Only the first match
  // is marked. When no company matches, nothing happens.
  void SituacaoEmpresa(int tipo, qint64 inscricao, int situacao) override {
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 1 && r.TipoInscricao == tipo && r.Inscricao == inscricao) {
        Arvore.DefinirSituacaoConta(r.IdNo, situacao);
        return;
      }
  }
  void SituacaoVinculo(const TChaveVinculoGuia& c, int situacao) override {
    // The key index of level-2 nodes is built once, at the first link. It relies on the tree
    // keeping its shape during the load. When two nodes share a key, the one inserted last wins.
    if (!FIndexado) {
      for (const TRecArvore& r : Arvore.Registros())
        if (r.Nivel == 2) FNos.insert(TChaveVinculoGuia{r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao}, r.IdNo);
      FIndexado = true;
    }
    // A key missing from the index gives 0, which is taken as "no node", so nothing is marked.
    if (const TIdNo no = FNos.value(c, 0)) Arvore.DefinirSituacaoConta(no, situacao);
  }

private:
  QHash<TChaveVinculoGuia, TIdNo> FNos;
  bool FIndexado = false;
};

// The links the importer moved to state 3: their nodes (and companies) are repainted on the GUI
// thread, in order with the progress.
class TObservadorCanal : public TObservadorVinculos {
public:
  explicit TObservadorCanal(TCanalTarefa& canal) : FCanal(canal) {}
  // The count is kept on the worker. The search runs later on the GUI thread, so the key is
  // captured by value. Only the first matching link node is repainted, and then its company's
  // situation is recomputed when the node has a parent.
  void VinculoProcessado(const TChaveVinculoGuia& c) override {
    ++Quantidade;
    FCanal.Postar([c] {
      for (const TRecArvore& r : Arvore.Registros()) {
        if (r.Nivel != 2 || r.TipoInscricao != c.TipoInscricao || r.Inscricao != c.Inscricao || r.PIS != c.PIS ||
            r.Categoria != c.Categoria || r.Admissao != c.DataAdmissao)
          continue;
        Arvore.AtualizarNo(r.IdNo, TArvore::ImagemVinculo(3), 3);
        if (r.IdPai) Arvore.AtualizarSituacaoEmpresa(r.IdPai);
        break;
      }
    });
  }
  int Quantidade = 0;

private:
  TCanalTarefa& FCanal;
};

} // namespace

void ExecutarRetornoGuia(TEstadoTarefa& estado, TCanalTarefa& canal) {
  TArqRetornoGuia importador(ArquivoRetornoGuia);
  importador.NomeArquivo = estado.ArquivoImportacao;
  TProgressoArquivoCanal progresso(canal, EtapasRetornoGuia());
  importador.Progresso = &progresso;
  TObservadorCanal observador(canal);
  importador.Observador = &observador;
  try {
    const bool ok = importador.Importar();
    // A cancel during an import that succeeded still turns the job into a failure. The return code
    // comes from the importer either way.
    estado.Sucesso = ok && !canal.Cancelado();
    estado.CodigoRetorno = CodigoRetornoImportacao(importador.CodigoMensagem);
    estado.VinculosProcessados = observador.Quantidade;
  } catch (...) {
    // The code the importer left before it raised ("0396" for a finding the catalog lacks).
    estado.CodigoRetorno = CodigoRetornoImportacao(importador.CodigoMensagem);
    // An exception that leaves no code behind is reported as "0209". The exception then goes on to
    // the worker.
    if (estado.CodigoRetorno.isEmpty()) estado.CodigoRetorno = QStringLiteral("0209");
    throw;
  }
}

void ExecutarGeracaoRescisorio(TEstadoTarefa& estado, TCanalTarefa& canal) {
  TArqRescisorio arq;
  TProgressoGeracaoCanal progresso(canal);
  arq.Progresso = &progresso;
  arq.EscolherArquivo = [&canal](const QString& pasta, const QString& nome, const QString& filtro) {
    return canal.EscolherArquivoSalvar(pasta, nome, filtro);
  };
  estado.Sucesso = arq.Gerar();
  if (!estado.Sucesso) estado.CodigoRetorno = arq.CodigoMensagem;
}

void ExecutarFolha(TEstadoTarefa& estado, TCanalTarefa& canal) {
  TArqFolha importador;
  importador.NomeArquivo = estado.ArquivoImportacao;
  TProgressoArquivoCanal progresso(canal, EtapasFolha());
  importador.Progresso = &progresso;
  int vinculos = 0;
  // NaGui blocks until the GUI thread has counted, so vinculos is filled before it reaches the
  // importer.
  canal.NaGui([&vinculos] {
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 2) ++vinculos;
  });
  importador.VinculosArvore = vinculos;
  try {
    const bool ok = importador.Importar();
    estado.Sucesso = ok && !canal.Cancelado();
    // A failure keeps the importer's raw code, not the mapped one. A failure with no code and no
    // cancel becomes "0209". A cancelled failure with no code stays empty.
    estado.CodigoRetorno = ok ? QString() : importador.CodigoMensagem;
    if (!ok && estado.CodigoRetorno.isEmpty() && !canal.Cancelado()) estado.CodigoRetorno = QStringLiteral("0209");
    if (estado.Sucesso) estado.RegistrosFolha = importador.Registros40;
  } catch (...) {
    estado.CodigoRetorno = CodigoRetornoImportacao(importador.CodigoMensagem);
    if (estado.CodigoRetorno.isEmpty()) estado.CodigoRetorno = QStringLiteral("0209");
    throw;
  }
}

void ExecutarCargaSaldo(TEstadoTarefa& estado, TCanalTarefa& canal) {
  // The loader is shared and placed in the state before the import, so the after-job step has it
  // even when the import raises.
  auto carga = std::make_shared<TArqCargaSaldo>();
  carga->NomeArquivo = estado.ArquivoImportacao;
  carga->DataImportacao = Datas::Agora();
  TProgressoArquivoCanal progresso(canal, EtapasCargaSaldo());
  carga->Progresso = &progresso;
  TObservadorSaldoArvore observador;
  carga->Observador = &observador;
  estado.CargaSaldo = carga;
  try {
    const bool ok = carga->Importar();
    estado.Sucesso = ok && !canal.Cancelado();
    estado.CodigoRetorno = ok ? QString() : carga->CodigoMensagem;
  } catch (...) {
    // The progress adapter and the observer are locals of this function, so the loader's pointers
    // to them are cleared on both paths before they go out of scope. The loader itself lives on in
    // estado.CargaSaldo.
    estado.CodigoRetorno = carga->CodigoMensagem;
    carga->Progresso = nullptr;
    carga->Observador = nullptr;
    throw;
  }
  carga->Progresso = nullptr;
  carga->Observador = nullptr;
  // The lines are dropped. The loader kept in the state holds only what it has besides them.
  carga->Linhas.clear();
}
