/*
 * Keeps an in-memory tree of companies, their employment links and the links' pending registration
 * changes, built from one ordered query and shown through an observer. Records sit in a flat
 * vector in build order: the root, then each company followed by its links, with each link's
 * changes right after it. FPosicao maps node ids to vector positions and FFilhos maps each parent
 * id to its children in view order. LerArvore reads the database without touching shared state,
 * and Instalar swaps the result in on the GUI thread, where insertions, removals and reordering
 * also run with the observer told before and after. A current record (FIndice, with a copy in
 * FAtual) is moved by the Localizar methods and the record iterator, and a live TEscopoChaves
 * turns key lookups into hash lookups.
 */
#include "unArvore.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>

// The single tree instance the rest of the program works on.
TArvore Arvore;

namespace {

using U = TUtilitarios;

// Ids start at 1 and only grow, so 0 never names a node and is used as "no node" or "no parent"
// throughout.
std::atomic<TIdNo> ProximoId{1};
// Atomic so that trees built on a job thread and nodes added on the GUI thread never get the same
// id.
TIdNo NovoId() { return ProximoId.fetch_add(1); }

// The tree query. Rows come by company name, type and number, then worker name and the whole
// link key, so that every account row of one link follows the link's first row; within a link
// by the employee-account situation (and the bank's worker number, for a stable order).
const QString SqlArvore = QStringLiteral(
    "SELECT EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRIM(EMP.NO_RAZAO_SOCIAL) AS NO_RAZAO_SOCIAL, "
    "EMP.IC_ESTADO_EMPRESA, COALESCE(VIN.NU_PIS, 0) AS NU_PIS, TRIM(TRAB.NO_EMPREGADO) AS NO_EMPREGADO, "
    "VIN.IC_ESTADO_MOVIMENTO, VIN.NU_CATEGORIA, VIN.DT_ADMISSAO_VINCULO, VIN.IC_VALIDACAO_VINCULO, "
    "TRIM(CONTA.NO_EMPREGADO) AS NO_EMPREGADO_ALT_CAD, CONTA.NU_SITUACAO_CONTA_EMPRESA, "
    "CONTA.NU_SITUACAO_CONTA_EMPREGADO, "
    "CASE WHEN EXISTS (SELECT 1 FROM SFGTBG05_ALTERACAO_CADASTRAL ALT "
    "WHERE ALT.NU_TIPO_INSO_EMPRA = VIN.NU_TIPO_INSO_EMPRA AND ALT.NU_INSCRICAO = VIN.NU_INSCRICAO "
    "AND ALT.NU_PIS = VIN.NU_PIS AND ALT.NU_CATEGORIA = VIN.NU_CATEGORIA "
    "AND ALT.DT_ADMISSAO_VINCULO = VIN.DT_ADMISSAO_VINCULO AND ALT.NU_TIPO_ALTERACAO = 406 "
    "AND ALT.IC_CONFIRMACAO = 'N' AND ALT.NU_EMPREGADO_VELSA_ALT_CDSTL = CONTA.NU_EMPREGADO_VELSA) "
    "THEN 'N' ELSE 'S' END AS IC_CONFIRMACAO "
    "FROM SFGTBG02_EMPRESA EMP "
    "LEFT OUTER JOIN SFGTBG04_VINCULO_EMPREGATICIO VIN "
    "ON VIN.NU_TIPO_INSO_EMPRA = EMP.NU_TIPO_INSO_EMPRA AND VIN.NU_INSCRICAO = EMP.NU_INSCRICAO "
    "LEFT OUTER JOIN SFGTBG03_EMPREGADO TRAB ON TRAB.NU_PIS = VIN.NU_PIS "
    "LEFT OUTER JOIN SFGTBG10_CONTA_EMPREGADO_FGTS CONTA "
    "ON CONTA.NU_TIPO_INSO_EMPRA = VIN.NU_TIPO_INSO_EMPRA AND CONTA.NU_INSCRICAO = VIN.NU_INSCRICAO "
    "AND CONTA.NU_PIS = VIN.NU_PIS AND CONTA.NU_CATEGORIA = VIN.NU_CATEGORIA "
    "AND CONTA.DT_ADMISSAO_VINCULO = VIN.DT_ADMISSAO_VINCULO "
    "ORDER BY EMP.NO_RAZAO_SOCIAL, EMP.NU_TIPO_INSO_EMPRA, EMP.NU_INSCRICAO, TRAB.NO_EMPREGADO, "
    "VIN.NU_PIS, VIN.NU_CATEGORIA, VIN.DT_ADMISSAO_VINCULO, CONTA.NU_SITUACAO_CONTA_EMPREGADO, "
    "CONTA.NU_EMPREGADO_VELSA");

// Positions of the SqlArvore select list, in the same order; changing the query's columns means
// changing this list too.
enum Coluna {
  cTipo, cInscricao, cRazao, cEstadoEmpresa, cPis, cNome, cEstado, cCategoria, cAdmissao, cValidacao,
  cNomeAlt, cSitEmpresa, cSitEmpregado, cConfirmacao
};

// Reads any value as a whole number; nulls and other types give 0.
qint64 Inteiro(const TValor& v) {
  switch (v.tipo) {
  case TValor::Inteiro:
  case TValor::Logico: return v.inteiro;
  // A decimal is stored as an integer with a scale, so dropping one digit per scale step truncates
  // toward zero, e.g. 12345 with scale 2 gives 123.
  case TValor::Decimal: {
    qint64 r = v.inteiro;
    for (int i = 0; i < v.escala; ++i) r /= 10;
    return r;
  }
  // Truncates the fraction, so 3.9 becomes 3.
  case TValor::Flutuante: return static_cast<qint64>(v.real);
  // Numeric text such as " 42 " gives 42; text that is not a number gives 0.
  case TValor::Texto: return v.texto.trimmed().toLongLong();
  default: return 0;
  }
}

// Non-text values, including nulls, give an empty string.
QString Texto(const TValor& v) { return v.tipo == TValor::Texto ? v.texto : QString(); }

// Values that are not dates, including nulls, give DataNula, so a link with no admission still
// compares consistently.
TDateTime Data(const TValor& v) {
  return (v.tipo == TValor::Data || v.tipo == TValor::DataHora) ? v.real : DataNula;
}

// Dates are floating-point, so equality allows a difference below 1e-6 rather than requiring exact
// bits.
bool MesmaData(TDateTime a, TDateTime b) { return std::fabs(a - b) < 1e-6; }

// A link is identified by all five fields together: inscription type, inscription number, PIS,
// category and admission.
bool MesmaChave(const TRecArvore& r, int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  return r.TipoInscricao == tipo && r.Inscricao == inscricao && r.PIS == pis && r.Categoria == categoria &&
         MesmaData(r.Admissao, admissao);
}

// "F" records are links and "C" records are pending changes; both sit in the run of records that
// follows their company.
bool EhVinculoOuAlteracao(const TRecArvore& r) { return r.TipoNo == QLatin1String("F") || r.TipoNo == QLatin1String("C"); }
bool EhEmpresa(const TRecArvore& r) { return r.Nivel == 1; }

// Company situation from the states of its links: 1 when one takes part; else 0 when one is out
// of the movement (or there is none); else 2.
struct TApuracaoEmpresa {
  // em0 and em1 record whether any counted state was 0 or 1; algum records whether any state was
  // counted at all.
  bool algum = false, em0 = false, em1 = false;
  // States outside 0 to 3, such as an unexpected code, are ignored and do not make algum true.
  void Somar(int estado) {
    if (estado < 0 || estado > 3) return;
    algum = true;
    if (estado == 0) em0 = true;
    if (estado == 1) em1 = true;
  }
  // Example: states {2, 3, 0} give 0, {3, 1} give 1, {2, 3} give 2, and no counted state gives 0.
  int Situacao() const { return !algum ? 0 : em1 ? 1 : em0 ? 0 : 2; }
};

} // namespace

// Runs trabalho on the application's main thread and returns only after it has finished, so
// callers may capture locals by reference.
void NaThreadGui(const std::function<void()>& trabalho) {
  QCoreApplication* app = QCoreApplication::instance();
  // Without an application object, or when already on the main thread, it runs inline; a blocking
  // queued call from the main thread to itself would never return.
  if (!app || QThread::currentThread() == app->thread()) {
    trabalho();
    return;
  }
  // The calling thread waits here until the main thread's event loop has run the job.
  QMetaObject::invokeMethod(app, trabalho, Qt::BlockingQueuedConnection);
}

// The records of links ("F") and of their pending changes (level-3 "C") by the key without the
// admission, in record order; the admission is compared as everywhere else (MesmaData).
struct TArvore::TIndiceChaves {
  // One record's admission date and node id; entries for the same key are kept in record order.
  struct TEntrada {
    TDateTime Admissao;
    TIdNo No;
  };
  // Vinculos indexes "F" records and Alteracoes indexes level-3 "C" records, each under the same
  // four-field key.
  QHash<QString, std::vector<TEntrada>> Vinculos, Alteracoes;
  // Example: type 1, number 123, PIS 456, category 101 give the key "1/123/456/101".
  static QString Chave(int tipo, qint64 inscricao, qint64 pis, int categoria) {
    return QStringLiteral("%1/%2/%3/%4").arg(tipo).arg(inscricao).arg(pis).arg(categoria);
  }
  // Returns the first entry under the key whose admission matches, or 0 when the key is absent or
  // no admission matches.
  static TIdNo Procurar(const QHash<QString, std::vector<TEntrada>>& mapa, const QString& chave, TDateTime admissao) {
    const auto it = mapa.constFind(chave);
    if (it != mapa.constEnd())
      for (const TEntrada& e : *it)
        if (MesmaData(e.Admissao, admissao)) return e.No;
    return 0;
  }
};

TArvore::TArvore() = default;
TArvore::~TArvore() = default;

// The index is built only if no other scope already holds one, so nested scopes share the outer
// one and only the builder sets FDono.
TArvore::TEscopoChaves::TEscopoChaves(TArvore& arvore) : FArvore(arvore) {
  Trava t(FArvore.FTrava);
  // An index already in place belongs to an enclosing scope; this scope leaves FDono unset and
  // will not drop it.
  if (FArvore.FChaves) return;
  auto indice = std::make_unique<TIndiceChaves>();
  for (const TRecArvore& r : FArvore.FRegistros) {
    const bool vinculo = r.TipoNo == QLatin1String("F");
    const bool alteracao = r.Nivel == 3 && r.TipoNo == QLatin1String("C");
    if (!vinculo && !alteracao) continue;
    auto& mapa = vinculo ? indice->Vinculos : indice->Alteracoes;
    mapa[TIndiceChaves::Chave(r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria)].push_back({r.Admissao, r.IdNo});
  }
  FArvore.FChaves = std::move(indice);
  // The index is a snapshot of the records at this moment; nodes added or removed while the scope
  // lives are not reflected in it.
  FDono = true;
}

// Only the scope that built the index removes it, so an inner scope ending leaves the outer
// scope's index intact.
TArvore::TEscopoChaves::~TEscopoChaves() {
  if (!FDono) return;
  Trava t(FArvore.FTrava);
  FArvore.FChaves.reset();
}

// Taken under the lock so a view swap cannot interleave with a notification that reads
// FObservador.
void TArvore::DefinirObservador(TObservadorArvore* observador) {
  Trava t(FTrava);
  FObservador = observador;
}

// ---------------------------------------------------------------- building

TConteudoArvore TArvore::LerArvore(bool ComProgresso) {
  // Builds the records into a local TConteudoArvore and leaves the installed tree untouched, so it
  // can run off the GUI thread; Montada stays false on any failure or empty result.
  Sessao = ::Sessao;
  TConteudoArvore c;
  TempoConsulta = TempoRegistros = 0;
  QElapsedTimer relogio;
  relogio.start();
  std::unique_ptr<TConjuntoDados> ds;
  int empresas = 0, alteracoes = 0;
  try {
    // Returns the first column of the first row as a number, or 0 when the query returns nothing.
    auto contar = [this](const QString& sql) {
      auto r = Sessao->ExecutarConsulta(sql);
      return r->IsEmpty() ? 0 : static_cast<int>(Inteiro(r->Valor(0, 0)));
    };
    // The counts of companies in state 'E' or 'A' and of registration changes only size the
    // reservation below; they do not limit the rows read.
    empresas = contar(QStringLiteral("SELECT COUNT(NU_INSCRICAO) AS TOTAL_EMPRESA FROM SFGTBG02_EMPRESA "
                                     "WHERE IC_ESTADO_EMPRESA IN (") +
                      U::SQLTexto(QStringLiteral("E")) + QLatin1Char(',') + U::SQLTexto(QStringLiteral("A")) +
                      QLatin1Char(')'));
    // Each of the three queries can throw; any failure returns an empty content with Montada
    // unset.
    alteracoes = contar(QStringLiteral("SELECT COUNT(NU_INSCRICAO) AS TOTAL_ALTCAD FROM SFGTBG05_ALTERACAO_CADASTRAL"));
    ds = Sessao->ExecutarConsulta(SqlArvore);
  } catch (const std::exception&) {
    // A failed query leaves the tree empty; nothing is shown.
    return c;
  }
  // Query time and record-building time are kept apart, in seconds.
  TempoConsulta = relogio.nsecsElapsed() / 1e9;
  relogio.restart();
  const int total = ds->RecordCount();
  // No rows at all means no root can be chosen.
  if (total == 0) return c;

  // The root: the first row in company state 'R', else the first in 'A'.
  int linhaRaiz = -1;
  // A company in state 'R' wins over one in 'A' even when the 'A' row comes first in the result.
  for (const char* estado : {"R", "A"}) {
    for (int i = 0; i < total && linhaRaiz < 0; ++i)
      if (Texto(ds->Valor(i, cEstadoEmpresa)).trimmed() == QLatin1String(estado)) linhaRaiz = i;
    if (linhaRaiz >= 0) break;
  }
  // Without an 'R' or 'A' company there is no root; the result stays unbuilt.
  if (linhaRaiz < 0) return c; // no responsible party

  TArrArvore& r = c.Registros;
  // Upper bound: root, one record per counted company, one per row and one per registration
  // change, so push_back does not reallocate in the usual case.
  r.reserve(static_cast<size_t>(1 + empresas + total + alteracoes));
  TRecArvore raiz;
  raiz.TipoInscricao = static_cast<qint16>(Inteiro(ds->Valor(linhaRaiz, cTipo)));
  raiz.Inscricao = Inteiro(ds->Valor(linhaRaiz, cInscricao));
  // The root's node type is the company state itself, 'R' or 'A'; an 'A' company chosen as root
  // also gets its own level-1 node below, which RenomearNo keeps in step.
  raiz.TipoNo = Texto(ds->Valor(linhaRaiz, cEstadoEmpresa)).trimmed();
  raiz.IdNo = NovoId();
  raiz.Nivel = 0;
  raiz.Imagem = 0;
  raiz.Texto = Texto(ds->Valor(linhaRaiz, cRazao));
  r.push_back(raiz);

  // tipoAtual and numeroAtual hold the key of the last company turned into a node; rows of skipped
  // companies never change them.
  int tipoAtual = -1;
  qint64 numeroAtual = -1;
  TIdNo empresaAtual = 0;
  size_t posEmpresa = 0;
  TApuracaoEmpresa apuracao;
  bool haVinculo = false;
  // Needed because pending-change rows copy the link's key and id from here, and further account
  // rows of the same link are detected against it.
  TRecArvore ultimo; // last link added
  // Writes the finished company's situation and image into its record, reached by position because
  // the record was pushed before its links were counted.
  auto fecharEmpresa = [&] {
    if (!empresaAtual) return;
    const int s = apuracao.Situacao();
    // posEmpresa stays valid because only push_back happens between the company being added and
    // being closed.
    r[posEmpresa].EstadoMovimento = static_cast<qint16>(s);
    r[posEmpresa].Imagem = ImagemEmpresa(s);
  };
  // A pending change is a level-3 child of the last link, carrying the link's key and the name
  // from the registration change.
  auto adicionarAlteracao = [&](int i) {
    TRecArvore a = ultimo;
    a.IdNo = NovoId();
    a.IdPai = ultimo.IdNo;
    a.Nivel = 3;
    a.TipoNo = QStringLiteral("C");
    // Changes always get image 16, state 0 and account situation -1, whatever the link's values
    // are.
    a.Imagem = 16;
    a.EstadoMovimento = 0;
    a.SituacaoConta = -1;
    a.VinculoInconsistente = false;
    a.Texto = Texto(ds->Valor(i, cNomeAlt));
    r.push_back(a);
  };
  // Turns row i into a level-2 link under the current company and counts its state toward the
  // company's situation.
  auto adicionarVinculo = [&](int i) {
    TRecArvore v;
    v.TipoInscricao = static_cast<qint16>(tipoAtual);
    v.Inscricao = numeroAtual;
    v.PIS = Inteiro(ds->Valor(i, cPis));
    v.Categoria = static_cast<qint16>(Inteiro(ds->Valor(i, cCategoria)));
    v.Admissao = Data(ds->Valor(i, cAdmissao));
    const TValor& estado = ds->Valor(i, cEstado);
    // A null state is shown as 0 but is not counted, so a company whose links all have null states
    // ends with situation 0 through the "no state" case.
    v.EstadoMovimento = static_cast<qint16>(estado.EhNulo() ? 0 : Inteiro(estado));
    if (!estado.EhNulo()) apuracao.Somar(static_cast<int>(Inteiro(estado)));
    v.IdNo = NovoId();
    v.IdPai = empresaAtual;
    const TValor& sitEmpregado = ds->Valor(i, cSitEmpregado);
    const TValor& sitEmpresa = ds->Valor(i, cSitEmpresa);
    // Prefers the employee account's situation, then the company account's, else -1 when both are
    // null.
    v.SituacaoConta = static_cast<qint16>(!sitEmpregado.EhNulo() ? Inteiro(sitEmpregado)
                                          : !sitEmpresa.EhNulo() ? Inteiro(sitEmpresa) : -1);
    v.TipoNo = QStringLiteral("F");
    // Only the exact text "S" marks the link as inconsistent.
    v.VinculoInconsistente = Texto(ds->Valor(i, cValidacao)).trimmed() == QLatin1String("S");
    v.Nivel = 2;
    v.Imagem = ImagemVinculo(v.EstadoMovimento);
    v.Texto = Texto(ds->Valor(i, cNome));
    r.push_back(v);
    ultimo = v;
    haVinculo = true;
    // 'N' means the query found an unconfirmed change of type 406 for this account's worker
    // number.
    if (Texto(ds->Valor(i, cConfirmacao)) == QLatin1String("N")) adicionarAlteracao(i);
  };

  // About 200 progress calls per build: for 1000 rows the step is 5, so calls happen at rows 0, 5,
  // ..., 995; below 200 rows every row reports.
  const int passo = std::max(1, total / 200);
  for (int i = 0; i < total; ++i) {
    const int tipo = static_cast<int>(Inteiro(ds->Valor(i, cTipo)));
    const qint64 numero = Inteiro(ds->Valor(i, cInscricao));
    const qint64 pis = Inteiro(ds->Valor(i, cPis));
    // Same company as the node just built: the row is either another account of the last link or a
    // new link.
    if (empresaAtual && tipo == tipoAtual && numero == numeroAtual) {
      if (haVinculo && MesmaChave(ultimo, tipo, numero, pis, static_cast<int>(Inteiro(ds->Valor(i, cCategoria))),
                                  Data(ds->Valor(i, cAdmissao)))) {
        // A further account of the link already shown: only its pending change.
        if (Texto(ds->Valor(i, cConfirmacao)) == QLatin1String("N")) adicionarAlteracao(i);
      } else if (pis > 0) {
        // Rows with PIS 0 come from companies with no link (the outer join fills PIS with 0) and
        // add nothing.
        adicionarVinculo(i);
      }
    } else {
      // A new company key; only companies in state 'E' or 'A' become nodes, and rows of others are
      // skipped one by one.
      const QString estadoEmpresa = Texto(ds->Valor(i, cEstadoEmpresa)).trimmed();
      if (estadoEmpresa == QLatin1String("E") || estadoEmpresa == QLatin1String("A")) {
        fecharEmpresa();
        // The situation count and the last-link marker start over so nothing from the previous
        // company leaks into this one.
        apuracao = TApuracaoEmpresa();
        haVinculo = false;
        TRecArvore e;
        e.TipoInscricao = static_cast<qint16>(tipo);
        e.Inscricao = numero;
        e.IdNo = NovoId();
        e.IdPai = r.front().IdNo;
        const TValor& sit = ds->Valor(i, cSitEmpresa);
        e.SituacaoConta = static_cast<qint16>(sit.EhNulo() ? -1 : Inteiro(sit));
        e.TipoNo = estadoEmpresa;
        e.Nivel = 1;
        e.Texto = Texto(ds->Valor(i, cRazao));
        posEmpresa = r.size();
        r.push_back(e);
        empresaAtual = e.IdNo;
        tipoAtual = tipo;
        numeroAtual = numero;
        // The company's first row may already carry its first link.
        if (pis > 0) adicionarVinculo(i);
      }
    }
    // Progresso is an optional callback and is called only when asked for and set.
    if (ComProgresso && Progresso && i % passo == 0) Progresso(i, total);
  }
  // Closes the last company, which no later company row closes.
  fecharEmpresa();
  if (ComProgresso && Progresso) Progresso(total, total);
  TempoRegistros = relogio.nsecsElapsed() / 1e9;
  // Only a full build sets Montada; MontarArvore installs nothing otherwise.
  c.Montada = true;
  return c;
}

// Rebuilds both maps from scratch; children are listed in record order until Reordenar sorts them.
void TArvore::Reindexar() {
  FPosicao.clear();
  FFilhos.clear();
  // Reserving ahead keeps the map from rehashing repeatedly while every record is inserted.
  FPosicao.reserve(FRegistros.size() * 2);
  for (size_t i = 0; i < FRegistros.size(); ++i) {
    FPosicao[FRegistros[i].IdNo] = static_cast<int>(i);
    FFilhos[FRegistros[i].IdPai].push_back(FRegistros[i].IdNo);
  }
}

// The swap runs on the GUI thread with the observer told before and after, so a view never reads
// half-replaced data; the current record is reset.
void TArvore::Instalar(TConteudoArvore conteudo) {
  NaThreadGui([&] {
    TObservadorArvore* obs = FObservador;
    // Observer calls happen outside the lock, so the view may call back into the tree while
    // reloading.
    if (obs) obs->AntesRecarregar();
    {
      Trava t(FTrava);
      FRegistros = std::move(conteudo.Registros);
      FIndice = -1;
      FAtual = TRecArvore();
      Reindexar();
    }
    if (obs) obs->DepoisRecarregar();
  });
}

// Clears first so the view empties before the slow read; returns false and leaves the tree empty
// when nothing could be built.
bool TArvore::MontarArvore(bool ComProgresso) {
  Limpar();
  TConteudoArvore c = LerArvore(ComProgresso);
  const bool montada = c.Montada;
  if (montada) Instalar(std::move(c));
  return montada;
}

void TArvore::Limpar() { Instalar(TConteudoArvore()); }

// ---------------------------------------------------------------- lookups

int TArvore::PosicaoDe(TIdNo no) const {
  // Gives -1 for an unknown id; takes no lock, so callers must already hold FTrava.
  const auto it = FPosicao.find(no);
  return it == FPosicao.end() ? -1 : it->second;
}

void TArvore::LocalizarIndice(int i) {
  // No range check: callers pass a valid position while holding the lock. FAtual is a copy, so
  // later record changes must refresh it.
  FIndice = i;
  FAtual = FRegistros[static_cast<size_t>(i)];
}

bool TArvore::LocalizarNo(TIdNo no) {
  // Moves the current record to the node; on an unknown id the current record is left as it was.
  Trava t(FTrava);
  const int i = PosicaoDe(no);
  if (i < 0) return false;
  LocalizarIndice(i);
  return true;
}

bool TArvore::LocalizarEmpresaDe(int inicio, qint64 Inscricao) {
  // Matches company nodes ('E' or 'A', PIS 0) by inscription number alone, ignoring the
  // inscription type.
  for (int i = inicio; i < static_cast<int>(FRegistros.size()); ++i) {
    const TRecArvore& r = FRegistros[static_cast<size_t>(i)];
    if ((r.TipoNo == QLatin1String("E") || r.TipoNo == QLatin1String("A")) && r.PIS == 0 && r.Inscricao == Inscricao) {
      LocalizarIndice(i);
      return true;
    }
  }
  return false;
}

bool TArvore::LocalizarEmpresa(qint64 Inscricao) {
  Trava t(FTrava);
  // Starting at 1 skips the root, which for an 'A' root carries the same number as its company
  // node.
  return LocalizarEmpresaDe(1, Inscricao);
}

bool TArvore::LocalizarPrimeiroVinculo(int Tipo, qint64 Inscricao) {
  Trava t(FTrava);
  for (size_t i = 0; i < FRegistros.size(); ++i) {
    const TRecArvore& r = FRegistros[i];
    // The first link or pending change of the company in record order; PIS > 0 excludes company
    // records.
    if (EhVinculoOuAlteracao(r) && r.TipoInscricao == Tipo && r.Inscricao == Inscricao && r.PIS > 0) {
      LocalizarIndice(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

bool TArvore::LocalizarVinculo(int Tipo, int Categoria, const QString& TipoNo, TDateTime Admissao, qint64 Pis,
                               qint64 Inscricao) {
  Trava t(FTrava);
  for (size_t i = 0; i < FRegistros.size(); ++i) {
    const TRecArvore& r = FRegistros[i];
    // The node type must match exactly, so an "F" search does not stop at the link's "C" change.
    if (r.TipoNo == TipoNo && MesmaChave(r, Tipo, Inscricao, Pis, Categoria, Admissao)) {
      LocalizarIndice(static_cast<int>(i));
      return true;
    }
  }
  return false;
}

TIdNo TArvore::NoDoVinculo(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao) const {
  Trava t(FTrava);
  // With a key scope active the lookup is a hash probe; otherwise a scan of all records. Both
  // return 0 when no link matches.
  if (FChaves)
    return TIndiceChaves::Procurar(FChaves->Vinculos, TIndiceChaves::Chave(Tipo, Inscricao, Pis, Categoria), Admissao);
  for (const TRecArvore& r : FRegistros)
    if (r.TipoNo == QLatin1String("F") && MesmaChave(r, Tipo, Inscricao, Pis, Categoria, Admissao)) return r.IdNo;
  return 0;
}

bool TArvore::AlteracaoPendente(const TVinculo& v) const {
  // Same index or scan as NoDoVinculo, looking for a level-3 change with the link's key.
  if (FChaves)
    return TIndiceChaves::Procurar(FChaves->Alteracoes, TIndiceChaves::Chave(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria),
                                   v.DataAdmissao) != 0;
  for (const TRecArvore& r : FRegistros)
    if (r.Nivel == 3 && r.TipoNo == QLatin1String("C") &&
        MesmaChave(r, v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao))
      return true;
  return false;
}

void TArvore::PrimeiroRegistro() {
  Trava t(FTrava);
  // Throws ENegocio on an empty tree instead of leaving no current record.
  if (FRegistros.empty()) throw ENegocio(QStringLiteral("Árvore vazia."));
  LocalizarIndice(0);
}

bool TArvore::ProximoRegistro() {
  Trava t(FTrava);
  if (FRegistros.empty()) throw ENegocio(QStringLiteral("Árvore vazia."));
  // At the last record it returns false and the current record stays there; with no current record
  // (-1) it moves to the first.
  if (FIndice + 1 >= static_cast<int>(FRegistros.size())) return false;
  LocalizarIndice(FIndice + 1);
  return true;
}

// ---------------------------------------------------------------- counts

int TArvore::ContarVinculos(TIdNo empresa) {
  // Counts the run of link and change records right after the company, so pending changes count as
  // well; it relies on links following their company in record order.
  Trava t(FTrava);
  const int p = PosicaoDe(empresa);
  if (p < 0) return 0;
  const qint64 numero = FRegistros[static_cast<size_t>(p)].Inscricao;
  int n = 0;
  for (size_t i = static_cast<size_t>(p) + 1; i < FRegistros.size(); ++i) {
    const TRecArvore& r = FRegistros[i];
    if (!EhVinculoOuAlteracao(r) || r.Inscricao != numero) break;
    ++n;
  }
  return n;
}

// With PararNoPrimeiro the result is 0 or 1, an existence test; pending changes carry state 0 from
// the build and count for 0.
int TArvore::ContarEstados(const QList<int>& Estados, bool PararNoPrimeiro) {
  Trava t(FTrava);
  int n = 0;
  for (const TRecArvore& r : FRegistros) {
    if (EhVinculoOuAlteracao(r) && Estados.contains(r.EstadoMovimento)) {
      ++n;
      if (PararNoPrimeiro) break;
    }
  }
  return n;
}

int TArvore::ContarEstadosEmpresa(TIdNo empresa, const QList<int>& Estados) {
  Trava t(FTrava);
  // An unknown company gives 0; otherwise the same contiguous walk as ContarVinculos, counting
  // only matching states.
  const int p = PosicaoDe(empresa);
  if (p < 0) return 0;
  const qint64 numero = FRegistros[static_cast<size_t>(p)].Inscricao;
  int n = 0;
  for (size_t i = static_cast<size_t>(p) + 1; i < FRegistros.size(); ++i) {
    const TRecArvore& r = FRegistros[i];
    if (!EhVinculoOuAlteracao(r) || r.Inscricao != numero) break;
    if (Estados.contains(r.EstadoMovimento)) ++n;
  }
  return n;
}

int TArvore::TotalRegistros() const {
  Trava t(FTrava);
  return static_cast<int>(FRegistros.size());
}

// ---------------------------------------------------------------- shape and text

void TArvore::NotificarAlteracao(TIdNo no) {
  // On the GUI thread the observer hears at once; elsewhere the call is queued, not blocking, so a
  // caller holding FTrava never waits on the GUI thread.
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    if (FObservador) FObservador->NoAlterado(no);
    return;
  }
  // From a job: the record has changed already; the view hears of it on its own thread.
  QMetaObject::invokeMethod(
      app,
      [this, no] {
        // FObservador is read when the queued call runs, so a view replaced in the meantime gets
        // the notice.
        if (FObservador) FObservador->NoAlterado(no);
      },
      Qt::QueuedConnection);
}

// Inserts one record on the GUI thread and returns its new id; an unknown or zero parent makes it
// a level-0 node with parent 0.
TIdNo TArvore::AdicionarNo(int Tipo, int Estado, int Imagem, TIdNo Pai, bool Inconsistente, int SituacaoConta,
                           const QString& TipoNo, const QString& NomeTrabalhador, const QString& NomeEmpresa,
                           TDateTime Admissao, int Categoria, qint64 Pis, qint64 Inscricao) {
  TIdNo novo = 0;
  NaThreadGui([&] {
    Trava t(FTrava);
    TRecArvore r;
    r.TipoInscricao = static_cast<qint16>(Tipo);
    r.Inscricao = Inscricao;
    r.PIS = Pis;
    r.Categoria = static_cast<qint16>(Categoria);
    r.Admissao = Admissao;
    r.EstadoMovimento = static_cast<qint16>(Estado);
    r.SituacaoConta = static_cast<qint16>(SituacaoConta);
    r.TipoNo = TipoNo;
    r.VinculoInconsistente = Inconsistente;
    r.Imagem = Imagem;
    r.IdNo = NovoId();
    const int posPai = Pai ? PosicaoDe(Pai) : -1;
    r.IdPai = posPai >= 0 ? Pai : 0;
    // The level is one below the parent's, so a link under a company gets 2 and a change under a
    // link gets 3.
    r.Nivel = posPai >= 0 ? FRegistros[static_cast<size_t>(posPai)].Nivel + 1 : 0;
    const bool vinculo = TipoNo == QLatin1String("F") || TipoNo == QLatin1String("C");
    // Links and changes show the worker's name; every other node shows the company's name.
    r.Texto = vinculo ? NomeTrabalhador : NomeEmpresa;

    // Where the record goes: last, or a link right after the last record of its company.
    size_t pos = FRegistros.size();
    // LocalizarEmpresaDe moves the current record to the company; it is moved again to the new
    // record below.
    if (TipoNo == QLatin1String("F") && LocalizarEmpresaDe(1, Inscricao)) {
      size_t i = static_cast<size_t>(FIndice) + 1;
      while (i < FRegistros.size() && EhVinculoOuAlteracao(FRegistros[i]) && FRegistros[i].Inscricao == Inscricao) ++i;
      pos = i;
    }
    // The new node is appended as its parent's last child, so that is the row announced to the
    // view.
    const int linha = static_cast<int>(FFilhos[r.IdPai].size());
    if (FObservador) FObservador->AntesInserir(r.IdPai, linha);
    FRegistros.insert(FRegistros.begin() + static_cast<std::ptrdiff_t>(pos), r);
    // Insertion shifts every later record by one, so their positions are rewritten from pos
    // onward.
    for (size_t i = pos; i < FRegistros.size(); ++i) FPosicao[FRegistros[i].IdNo] = static_cast<int>(i);
    FFilhos[r.IdPai].push_back(r.IdNo);
    LocalizarIndice(static_cast<int>(pos));
    if (FObservador) FObservador->DepoisInserir();
    novo = r.IdNo;

    // One worker shows one name in every company.
    if (TipoNo == QLatin1String("F")) {
      // Every other link with the same PIS takes the new name, and each changed one is announced.
      for (TRecArvore& o : FRegistros)
        if (o.TipoNo == QLatin1String("F") && o.PIS == Pis && o.IdNo != novo && o.Texto != NomeTrabalhador) {
          o.Texto = NomeTrabalhador;
          NotificarAlteracao(o.IdNo);
        }
    }
  });
  return novo;
}

// Renames a node and keeps copies of the same name in step: the root and its 'A' company node, and
// every link of the same worker.
void TArvore::RenomearNo(const QString& Texto, const QString& TipoNo, TIdNo no) {
  Trava t(FTrava);
  // LocalizarNo takes FTrava again while it is held here, so the lock must be re-entrant.
  if (!LocalizarNo(no)) return;
  TRecArvore& rec = FRegistros[static_cast<size_t>(FIndice)];
  rec.Texto = Texto;
  FAtual.Texto = Texto;
  NotificarAlteracao(no);
  if (TipoNo == QLatin1String("A")) {
    int outro = -1;
    // A level-1 'A' node's twin is the root at position 0; a renamed root looks for the level-1
    // company with its number.
    if (rec.Nivel == 1 && !FRegistros.empty()) {
      outro = 0;
    } else if (rec.Nivel == 0) {
      for (size_t i = 1; i < FRegistros.size(); ++i)
        if (EhEmpresa(FRegistros[i]) && FRegistros[i].Inscricao == rec.Inscricao && FRegistros[i].PIS == 0) {
          outro = static_cast<int>(i);
          break;
        }
    }
    if (outro >= 0) {
      FRegistros[static_cast<size_t>(outro)].Texto = Texto;
      NotificarAlteracao(FRegistros[static_cast<size_t>(outro)].IdNo);
    }
  }
  if ((TipoNo == QLatin1String("A") || TipoNo == QLatin1String("E")) && rec.Nivel == 1) {
    // The company's links follow a change of its key.
    const size_t p = static_cast<size_t>(FIndice);
    // The walk stops at the first record that is not a link or change rather than comparing
    // numbers, since the numbers are what changed.
    for (size_t i = p + 1; i < FRegistros.size() && EhVinculoOuAlteracao(FRegistros[i]); ++i) {
      FRegistros[i].TipoInscricao = FRegistros[p].TipoInscricao;
      FRegistros[i].Inscricao = FRegistros[p].Inscricao;
    }
  }
  // Only other "F" records of the same PIS are renamed; the worker's pending changes keep their
  // own names.
  if (TipoNo == QLatin1String("F")) {
    const qint64 pis = rec.PIS;
    for (TRecArvore& o : FRegistros)
      if (o.TipoNo == QLatin1String("F") && o.PIS == pis && o.IdNo != no) {
        o.Texto = Texto;
        NotificarAlteracao(o.IdNo);
      }
  }
}

// Caller holds FTrava and runs on the GUI thread; removes the node with every descendant and tells
// the observer the parent and row.
void TArvore::RemoverInterno(TIdNo no) {
  const int p = PosicaoDe(no);
  if (p < 0) return;
  // The node goes with every node under it (a company with its links and their changes).
  std::vector<TIdNo> removidos{no};
  // Breadth-first over FFilhos: the list grows while it is walked, so a company pulls in its links
  // and then their changes.
  for (size_t k = 0; k < removidos.size(); ++k) {
    const auto it = FFilhos.find(removidos[k]);
    if (it != FFilhos.end()) removidos.insert(removidos.end(), it->second.begin(), it->second.end());
  }
  const TIdNo pai = FRegistros[static_cast<size_t>(p)].IdPai;
  std::vector<TIdNo>& irmaos = FFilhos[pai];
  const int linha = static_cast<int>(std::find(irmaos.begin(), irmaos.end(), no) - irmaos.begin());
  if (FObservador) FObservador->AntesRemover(pai, linha);
  irmaos.erase(irmaos.begin() + linha);
  // Sorted so each record can be tested with a binary search during the single pass below.
  std::sort(removidos.begin(), removidos.end());
  // remove_if keeps the survivors in their previous order, so the company-then-links layout is
  // preserved.
  FRegistros.erase(std::remove_if(FRegistros.begin(), FRegistros.end(),
                                  [&](const TRecArvore& r) { return std::binary_search(removidos.begin(), removidos.end(), r.IdNo); }),
                   FRegistros.end());
  for (TIdNo id : removidos) {
    FFilhos.erase(id);
    FPosicao.erase(id);
  }
  // Every surviving position may have shifted, so the whole position map is rewritten.
  for (size_t i = 0; i < FRegistros.size(); ++i) FPosicao[FRegistros[i].IdNo] = static_cast<int>(i);
  // The current record survives if it was not removed; otherwise there is no current record.
  const int atual = PosicaoDe(FAtual.IdNo);
  if (atual >= 0) FIndice = atual;
  else {
    FIndice = -1;
    FAtual = TRecArvore();
  }
  if (FObservador) FObservador->DepoisRemover();
}

void TArvore::RemoverNo(TIdNo no) {
  // A removed link changes its company's situation, so the company is recounted afterwards.
  NaThreadGui([&] {
    Trava t(FTrava);
    if (!LocalizarNo(no)) return;
    // A copy, since the record is gone after RemoverInterno and its parent and type are still
    // needed.
    const TRecArvore rec = FAtual;
    RemoverInterno(no);
    // LocalizarNo leaves the company as the current record before its situation is refreshed.
    if (rec.TipoNo == QLatin1String("F") && rec.IdPai && LocalizarNo(rec.IdPai)) AtualizarSituacaoEmpresa(rec.IdPai);
  });
}

void TArvore::Reordenar() {
  // Sorts each parent's children by displayed text using the locale's collation; FRegistros keeps
  // its build order, so record-order walks are unaffected.
  NaThreadGui([&] {
    Trava t(FTrava);
    if (FObservador) FObservador->AntesReordenar();
    for (auto& [pai, filhos] : FFilhos) {
      // stable_sort keeps records with equal names in their previous relative order.
      std::stable_sort(filhos.begin(), filhos.end(), [this](TIdNo a, TIdNo b) {
        return QString::localeAwareCompare(FRegistros[static_cast<size_t>(PosicaoDe(a))].Texto,
                                           FRegistros[static_cast<size_t>(PosicaoDe(b))].Texto) < 0;
      });
    }
    if (FObservador) FObservador->DepoisReordenar();
  });
}

// Applies a change to one record under the lock, refreshes the FAtual copy if it is that record,
// and announces it after releasing the lock.
void TArvore::AlterarRegistro(TIdNo no, const std::function<void(TRecArvore&)>& alteracao) {
  {
    Trava t(FTrava);
    const int p = PosicaoDe(no);
    // Unknown ids are ignored and nothing is announced.
    if (p < 0) return;
    TRecArvore& r = FRegistros[static_cast<size_t>(p)];
    alteracao(r);
    if (FAtual.IdNo == no) FAtual = r;
  }
  NotificarAlteracao(no);
}

void TArvore::AtualizarNo(TIdNo no, int Imagem, int Estado) {
  AlterarRegistro(no, [&](TRecArvore& r) {
    r.Imagem = Imagem;
    r.EstadoMovimento = static_cast<qint16>(Estado);
  });
}

void TArvore::DefinirSituacaoConta(TIdNo no, int Situacao) {
  AlterarRegistro(no, [&](TRecArvore& r) { r.SituacaoConta = static_cast<qint16>(Situacao); });
}

// The id is read under the lock and the lock released before updating; with no current record (id
// 0) nothing happens.
void TArvore::DefinirEstadoAtual(int Estado, int Imagem) {
  TIdNo no;
  {
    Trava t(FTrava);
    no = FAtual.IdNo;
  }
  if (no) AtualizarNo(no, Imagem, Estado);
}

// ---------------------------------------------------------------- company state

int TArvore::SituacaoEmpresa(const QString& Tipo, const QString& Inscricao) {
  // Counts the company's link states straight from the database, by the same rule as the in-memory
  // count.
  Sessao = ::Sessao;
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_TIPO_INSO_EMPRA = ? AND "
                     "NU_INSCRICAO = ? AND IC_ESTADO_MOVIMENTO IN (0, 1, 2, 3)"),
      {TValorSQL::Inteiro(Tipo.trimmed().toInt()), TValorSQL::Inteiro64(Inscricao.trimmed().toLongLong())});
  TApuracaoEmpresa a;
  for (int i = 0; i < ds->RecordCount(); ++i) a.Somar(static_cast<int>(Inteiro(ds->Valor(i, 0))));
  return a.Situacao();
}

// The caller holds the lock and passes a valid company position. Pending changes count as state 0,
// so links all in state 2 plus one change give 0, not 2.
int TArvore::SituacaoEmpresaRegistros(int posicaoEmpresa) const {
  const qint64 numero = FRegistros[static_cast<size_t>(posicaoEmpresa)].Inscricao;
  TApuracaoEmpresa a;
  for (size_t i = static_cast<size_t>(posicaoEmpresa) + 1; i < FRegistros.size(); ++i) {
    const TRecArvore& r = FRegistros[i];
    if (!EhVinculoOuAlteracao(r) || r.Inscricao != numero) break;
    a.Somar(r.TipoNo == QLatin1String("C") ? 0 : r.EstadoMovimento);
  }
  return a.Situacao();
}

// The situation is computed under the lock, then written and announced through AtualizarNo with
// the image that matches it.
void TArvore::AtualizarSituacaoEmpresa(TIdNo empresa) {
  int situacao;
  {
    Trava t(FTrava);
    const int p = PosicaoDe(empresa);
    if (p < 0) return;
    situacao = SituacaoEmpresaRegistros(p);
  }
  AtualizarNo(empresa, ImagemEmpresa(situacao), situacao);
}

// ---------------------------------------------------------------- the current record

QString TArvore::NomeEmpresa() {
  // Reads the current record's company name from the database, trimmed and uppercased; empty when
  // the record has no inscription or no row is found.
  Sessao = ::Sessao;
  const TRecArvore r = RegistroAtual();
  if (r.Inscricao == 0) return QString();
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = ") +
                                     U::SQLInteiro(r.TipoInscricao) + QStringLiteral(" AND NU_INSCRICAO = ") +
                                     U::SQLInteiro64(r.Inscricao));
  return ds->IsEmpty() ? QString() : Texto(ds->Valor(0, 0)).trimmed().toUpper();
}

QString TArvore::NomeTrabalhador() {
  Sessao = ::Sessao;
  // Works from a copy of the current record; empty when it has no PIS or no worker row exists.
  const TRecArvore r = RegistroAtual();
  if (r.PIS == 0) return QString();
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") +
                                     U::SQLInteiro64(r.PIS));
  return ds->IsEmpty() ? QString() : Texto(ds->Valor(0, 0)).trimmed().toUpper();
}

TRecArvore TArvore::RegistroAtual() const {
  Trava t(FTrava);
  return FAtual;
}

int TArvore::Indice() const {
  Trava t(FTrava);
  return FIndice;
}

// ---------------------------------------------------------------- reading

TArrArvore TArvore::Registros() const {
  // Returns a copy of every record, so callers may walk it without holding the lock.
  Trava t(FTrava);
  return FRegistros;
}

bool TArvore::Registro(TIdNo no, TRecArvore& rec) const {
  Trava t(FTrava);
  // Fills rec only for a known id and returns whether it did.
  const int p = PosicaoDe(no);
  if (p < 0) return false;
  rec = FRegistros[static_cast<size_t>(p)];
  return true;
}

TIdNo TArvore::Raiz() const {
  Trava t(FTrava);
  // The root is the first record, or 0 for an empty tree.
  return FRegistros.empty() ? 0 : FRegistros.front().IdNo;
}

std::vector<TIdNo> TArvore::Filhos(TIdNo pai) const {
  Trava t(FTrava);
  const auto it = FFilhos.find(pai);
  // A copy of the child list in view order; an unknown parent gives an empty list.
  return it == FFilhos.end() ? std::vector<TIdNo>() : it->second;
}

int TArvore::QuantidadeFilhos(TIdNo pai) const {
  Trava t(FTrava);
  // Parent 0 asks for the top-level nodes; any other id not in the tree has no children.
  if (pai && PosicaoDe(pai) < 0) return 0;
  const auto it = FFilhos.find(pai);
  return it == FFilhos.end() ? 0 : static_cast<int>(it->second.size());
}

TIdNo TArvore::Filho(TIdNo pai, int linha) const {
  Trava t(FTrava);
  const auto it = FFilhos.find(pai);
  // An out-of-range row or unknown parent gives 0.
  if (it == FFilhos.end() || linha < 0 || linha >= static_cast<int>(it->second.size())) return 0;
  return it->second[static_cast<size_t>(linha)];
}

TIdNo TArvore::Pai(TIdNo no) const {
  Trava t(FTrava);
  const int p = PosicaoDe(no);
  // Gives 0 both for an unknown id and for a top-level node.
  return p < 0 ? 0 : FRegistros[static_cast<size_t>(p)].IdPai;
}

int TArvore::Linha(TIdNo no) const {
  Trava t(FTrava);
  const int p = PosicaoDe(no);
  if (p < 0) return -1;
  // The node's row among its siblings in view order, or -1 when the node or its parent's list is
  // not found.
  const auto it = FFilhos.find(FRegistros[static_cast<size_t>(p)].IdPai);
  if (it == FFilhos.end()) return -1;
  const auto f = std::find(it->second.begin(), it->second.end(), no);
  return f == it->second.end() ? -1 : static_cast<int>(f - it->second.begin());
}
