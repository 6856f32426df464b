/*
 * Writes the collection file in one database transaction. It lists the links in movement state 1
 * and builds, through TMontadorRescisorio, the header, a record 10 and record 80 per company,
 * records 40, 42 and complements per link, and the file totals. After each write it parses the
 * line back with TArqGuia to fill and store the guides, and it records protocol rows. Links then
 * move to state 2 and the opening row is deleted. After the commit, SalvarArquivo seals the lines
 * and exported guides into an envelope, and the file row's pending marker "G" is cleared together
 * with its name; any later failure, or a marker left by a killed run, is undone by Compensar.
 */
#include "unArqRescisorio.h"
#include "UnRescisao.h"
#include "unArqGuia.h"
#include "unBackup.h"
#include "unComplementoSaldo.h"
#include "unEmpresa.h"
#include "unEndereco.h"
#include "unEnvelopadorPTX.h"
#include "unGlobais.h"
#include "unLayoutRescisorio.h"
#include "unMemoriaReferencia.h"
#include "unProtocolo.h"
#include "unRegistrosRescisorio.h"
#include "unResponsavel.h"
#include "unSinais.h"
#include "unTCalculo.h"
#include "unTDBUtils.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

using U = TUtilitarios;

namespace {

// A link's key as the database compares it (the admission by its day).
QString ChaveVinculo(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  // Builds "tipo|inscricao|pis|categoria|day", where the admission is cut to its day so a time
  // part cannot split a key; it keys FComplementosVinculo and FNomesAlterados, so rows read from
  // other tables find their link.
  return QStringLiteral("%1|%2|%3|%4|%5")
      .arg(tipo)
      .arg(inscricao)
      .arg(pis)
      .arg(categoria)
      .arg(static_cast<qint64>(Datas::SomenteData(admissao)));
}

} // namespace

namespace {

// Name of the lines file inside the envelope; the save dialog proposes it with "L" appended,
// "GuiaVORN.QEL", matching the "*.QEL" filter.
const QString NomeInterno = QStringLiteral("GuiaVORN.QE");
// The second name handed to Envelopar beside NomeInterno, for the guide rows exported from
// SFGTBG08_GUIA_TOTALIZADORA.
const QString ArquivoGuias = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt");
// IC_ARQUIVO_ATENDIDO of a collection file committed and not yet sealed. No other code writes
// this value, and no earlier version of the program wrote it.
const QString MarcaPendente = QStringLiteral("G");

// Raised to abort the generation transaction; the code is already in CodigoMensagem.
class EGeracaoAbortada : public std::runtime_error {
public:
  // Gerar catches this type before std::exception, rolls back, clears Linhas and returns false
  // instead of rethrowing.
  EGeracaoAbortada() : std::runtime_error("geração abortada") {}
};

// ddmmyyyy text of a date, the form the worker findings carry for the admission.
QString Ddmmaaaa(TDateTime d) { return Datas::Formatar(QStringLiteral("ddmmyyyy"), d); }

// Rounds to the nearest cent instead of truncating: 0.29 * 100 is 28.999999999999996 in double,
// which llround makes 29 where a cast would give 28.
qint64 Centavos(double v) { return std::llround(v * 100); }

} // namespace

// The guide parser gets the same file type as the writer, so its findings are filed as this
// file's; the responsible party is read once here and again at each Gerar.
TArqRescisorio::TArqRescisorio()
    : FResponsavel(std::make_unique<TResponsavel>()), FProtocolo(std::make_unique<TProtocolo>()),
      FComplemento(std::make_unique<TComplementoSaldo>()), FGuia(std::make_unique<TArqGuia>()) {
  TipoArquivo = ArquivoRescisorio;
  FGuia->TipoArquivo = ArquivoRescisorio;
  FProtocolo->TipoArquivo = TProtocolo::TipoRescisorio;
  FResponsavel->ConsultarResponsavel();
  FComplemento->CarregaAssociados = false;
}

TArqRescisorio::~TArqRescisorio() = default;

// Creates the statement object only on the first finding, and only when a session exists. Sets
// CodigoMensagem to the plain decimal code (377 gives "377"); a non-empty code is what stops the
// link loop in GerarNaTransacao.
int TArqRescisorio::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                            const QString& nomeTrabalhador, const QString& dataAdmissao,
                                            const QString& categoria, const QString& pis, const QString& razaoSocial,
                                            const QString& inscricao, const QString& tipoInscricao,
                                            const QString& razaoSocialResponsavel,
                                            const QString& inscricaoResponsavel,
                                            const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  // Each finding is committed on its own statement object, outside the generation transaction.
  if (!FComando && Sessao) FComando = Sessao->CriarComando();
  Comando = FComando.get();
  CodigoMensagem = QString::number(codigoMensagem);
  return TArquivo::RegistrarInconsistencia(conteudo, registro, nomeTrabalhador, dataAdmissao, categoria, pis,
                                           razaoSocial, inscricao, tipoInscricao, razaoSocialResponsavel,
                                           inscricaoResponsavel, tipoInscricaoResponsavel, codigoMensagem, linha);
}

void TArqRescisorio::Inconsistencia(TVinculo* v, int codigo) {
  const TResponsavel& r = *FResponsavel;
  if (!v) {
    RegistrarInconsistencia(QString(), QStringLiteral("00"), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), r.RazaoSocial, r.Inscricao, QString::number(r.TipoInscricao), codigo,
                            0);
    return;
  }
  TEmpresa& e = v->Empresa();
  TTrabalhador& t = v->Trabalhador();
  RegistrarInconsistencia(QString(), QStringLiteral("40"), t.Nome.trimmed().toUpper(), Ddmmaaaa(v->DataAdmissao),
                          QString::number(v->Categoria), QString::number(v->PIS).rightJustified(11, QLatin1Char('0')),
                          e.RazaoSocial, QString::number(v->Inscricao), QString::number(v->TipoInscricao),
                          r.RazaoSocial, r.Inscricao, QString::number(r.TipoInscricao), codigo, 0);
}

// A line of any length other than exactly 500 is not appended and gives header finding 377.
bool TArqRescisorio::AdicionarLinha(const QString& linha) {
  if (linha.size() != 500) {
    Inconsistencia(nullptr, 377);
    return false;
  }
  Linhas << linha;
  return true;
}

// Checks that the line just written parses with the guide parser and has the expected type ("40"
// must parse as 40). With no lines, indice is -1 and the check fails. On failure it names the
// 1-based line and never returns, because Falha377 throws.
void TArqRescisorio::LerUltimaLinha(TMontadorRescisorio& m, const QString& tipo, TRegLinhaGuia& registro,
                                    TVinculo* v) {
  const int indice = static_cast<int>(Linhas.size()) - 1;
  if (indice >= 0 && FGuia->SepararCampos(Linhas.at(indice), registro, indice) &&
      registro.Tipo == tipo.toInt())
    return;
  m.Falha = {QStringLiteral("0377"), tipo,
             QStringLiteral("linha %1 não lida de volta pelo leitor de guias").arg(indice + 1)};
  Falha377(m, v);
}

// Joins the record and the detail into DetalheFalha, e.g. "registro 10: …", files finding 377 and
// always throws.
void TArqRescisorio::Falha377(TMontadorRescisorio& m, TVinculo* v) {
  DetalheFalha = QStringLiteral("registro ") + m.Falha.Registro + QStringLiteral(": ") + m.Falha.Detalhe;
  // A worker's record names its link, so the user knows which one to correct.
  Inconsistencia(v, 377);
  throw EGeracaoAbortada();
}

// ====================================================================== Gerar

bool TArqRescisorio::Gerar() {
  // Every result of a previous run is reset, so a failed or cancelled run leaves no stale
  // identifier, total or company list.
  CodigoMensagem.clear();
  DetalheFalha.clear();
  DestinoRecusado = false;
  Linhas.clear();
  Empresas.clear();
  Identificador.clear();
  QuantidadeVinculos = 0;
  Total = 0;
  FEmpresasTotal = 0;
  FHaEmpresa = false;
  FEmpresasNumero = 0;
  // A fresh statement object per run; the parser's findings are routed to it too.
  FComando = Sessao->CriarComando();
  Comando = FComando.get();
  TipoArquivo = ArquivoRescisorio;
  // The parser's own findings, if any, go where the writer's go.
  FGuia->Inicializar();
  FGuia->Comando = FComando.get();
  FGuia->TipoArquivo = ArquivoRescisorio;

  // A closing killed after its commit is undone before anything else reads the movement.
  RecuperarPendentes();
  LimparInconsistencias();
  // The payment date is read once; it is cleared in memory only after a complete success.
  const TDateTime dataPagamento = DataPagamento;
  FResponsavel->ConsultarResponsavel();

  // The writer appends to Linhas directly, so LerUltimaLinha always sees the line just written.
  TMontadorRescisorio m(Linhas);
  TMemoriaReferencia memoria;
  try {
    if (Progresso) {
      const QString n = Sessao->ExecutarConsulta(QStringLiteral("SELECT COUNT(*) FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                                               "WHERE IC_ESTADO_MOVIMENTO = 1"))
                            ->Fields(0)
                            .AsString();
      // The maximum is the number of state-1 links plus 4: GerarNaTransacao advances once per link
      // and four more times (after the link checks, the header, the protocol row and the stored
      // lines).
      Progresso->DefinirMaximo(n.toInt() + 4);
      Progresso->MarcarEtapa(1);
    }
    Sessao->IniciarTransacao();
    GerarNaTransacao(m, dataPagamento);
    Sessao->ConfirmarTransacao();
  } catch (const EInterrompido&) {
    if (Sessao->EmTransacao()) Sessao->DesfazerTransacao();
    Linhas.clear();
    throw;
  } catch (const EGeracaoAbortada&) {
    if (Sessao->EmTransacao()) Sessao->DesfazerTransacao();
    Linhas.clear();
    return false;
  } catch (const std::exception&) {
    if (Sessao->EmTransacao()) Sessao->DesfazerTransacao();
    Linhas.clear();
    throw;
  }
  if (Progresso) Progresso->Confirmado();
  Sinais::PausaDeTeste("fechar-confirmado");

  // Committed: from here on a failure is undone by the compensating transaction.
  const QString id = m.IdentificadorArquivo;
  // From this point on the transaction is committed, so the database already holds the file; every
  // failure path below must run Compensar.
  bool salvo = false;
  try {
    if (Progresso) Progresso->MarcarEtapa(6);
    salvo = SalvarArquivo(Linhas, id, dataPagamento);
    if (salvo) {
      // The file name arrives and the pending marker goes in one statement.
      try {
        salvo = Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET NM_ARQUIVO = ") +
                                        U::SQLTexto(NomeArquivo) +
                                        QStringLiteral(", IC_ARQUIVO_ATENDIDO = NULL WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
                                        U::SQLTexto(id)) == 1;
      } catch (...) {
        // If the name update throws, the sealed file already moved into place is removed, so no
        // file exists whose row was never finished.
        QFile::remove(NomeArquivo);
        throw;
      }
      // An update that touches a number of rows other than exactly one also counts as failure and
      // removes the file.
      if (!salvo) QFile::remove(NomeArquivo);
    }
  } catch (...) {
    Compensar(id);
    throw;
  }
  // The code set by SalvarArquivo is saved around Compensar, so the caller sees why the save
  // failed.
  if (!salvo) {
    const QString codigo = CodigoMensagem;
    Compensar(id);
    CodigoMensagem = codigo;
    return false;
  }
  // Only a complete success publishes the identifier and clears the in-memory payment date; a
  // failure keeps the date for a retry.
  Identificador = id;
  DataPagamentoGerada = dataPagamento;
  DataPagamento = DataNula;
  return true;
}

// Runs inside the caller's transaction; it throws on every failure, so the caller decides between
// rollback and return.
void TArqRescisorio::GerarNaTransacao(TMontadorRescisorio& m, TDateTime dataPagamento) {
  TVinculo v;
  const bool ha = v.ListarParticipantes(true);
  // Links taking part whose movement code cannot be listed would be left out of the file.
  {
    TVinculo sem;
    // Each link taking part with no listable movement gets a finding, using its own code or "0027"
    // when the code is empty. The run then aborts even when other links are fine.
    if (sem.ListarParticipantesSemMovimentacao(true)) {
      for (sem.Primeiro(); !sem.Fim(); sem.Proximo()) {
        sem.ValidarMovimentacao();
        Inconsistencia(&sem, U::NumeroMensagem(sem.CodigoMensagem.isEmpty() ? QStringLiteral("0027")
                                                                            : sem.CodigoMensagem));
      }
      throw EGeracaoAbortada();
    }
  }
  // No participating link aborts without any finding.
  if (!ha) throw EGeracaoAbortada();
  if (Progresso) Progresso->AvancarProgresso();
  // Distinct companies in state 1, used only as the denominator of IniciarEmpresa's progress.
  FEmpresasTotal = Sessao->ExecutarConsulta(QStringLiteral("SELECT COUNT(DISTINCT NU_TIPO_INSO_EMPRA || '-' || NU_INSCRICAO) "
                                                           "FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1"))
                       ->Fields(0)
                       .AsInteger();

  // Record 00.
  const QDateTime agora = QDateTime::currentDateTime();
  const TDateTime geracao = Datas::DeQDateTime(agora);
  // The header needs the system version, the payment date, the local generation time and the
  // server date.
  if (!m.AdicionarCabecalho(*FResponsavel, Utilitarios.VersaoSistema(false), dataPagamento, geracao,
                            Utilitarios.DataServidor(true)))
    Falha377(m);
  // The parser takes the file identifier and the payment date of the company guides from here.
  TRegLinhaGuia cabecalho;
  LerUltimaLinha(m, QStringLiteral("00"), cabecalho);
  FGuia->PreencherResponsavel(cabecalho);
  if (Progresso) Progresso->AvancarProgresso();

  // The protocol file row, with the pending marker.
  TProtocolo& p = *FProtocolo;
  // The file row is inserted with marker "G" inside this transaction. If the process dies after
  // the commit and before the name update, the next Gerar finds the marker and undoes the file.
  p.Inicializar();
  p.TipoArquivo = TProtocolo::TipoRescisorio;
  p.DataGeracao = Datas::SomenteData(Utilitarios.DataServidor(false));
  p.Identificador = m.IdentificadorArquivo;
  if (!p.Incluir()) throw std::runtime_error("protocolo não incluído");
  Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET IC_ARQUIVO_ATENDIDO = ") +
                          U::SQLTexto(MarcaPendente) + QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
                          U::SQLTexto(m.IdentificadorArquivo));
  if (Progresso) Progresso->AvancarProgresso();

  // A new engine for every file: it keeps index rows and company data between links.
  FCalculo = std::make_unique<TCalculo>();
  FCalculo->AnteciparParticipantes();
  FMinimos.clear();
  LerDadosParticipantes();
  // A company is opened whenever the (TipoInscricao, Inscricao) pair changes. A company's links
  // must therefore come one after another in the listing, or the company would appear twice.
  int tipoAtual = -1;
  qint64 inscricaoAtual = -1;
  for (v.Primeiro(); !v.Fim(); v.Proximo()) {
    // A cancel clears the code, so Gerar returns false with no finding to show.
    if (Progresso && Progresso->Cancelado()) {
      CodigoMensagem.clear();
      throw EGeracaoAbortada();
    }
    if (v.TipoInscricao != tipoAtual || v.Inscricao != inscricaoAtual) {
      if (FHaEmpresa) FecharEmpresa(m, dataPagamento, false);
      tipoAtual = v.TipoInscricao;
      inscricaoAtual = v.Inscricao;
      AbrirEmpresa(m, v, dataPagamento);
    }
    EscreverVinculo(m, v);
    if (Progresso) Progresso->AvancarProgresso();
    // EscreverVinculo's own result is not checked; its findings 422 and 449 set CodigoMensagem
    // through RegistrarInconsistencia, and this check ends the run after that link.
    if (!CodigoMensagem.isEmpty()) throw EGeracaoAbortada();
  }
  // At least one link was written, so a company is always open here; it closes as the last one,
  // with its record 80 after the bar code.
  FecharEmpresa(m, dataPagamento, true);
  if (!m.AdicionarTotaisArquivo()) Falha377(m);

  // Each company of the protocol gets the sum of its workers; no company updated aborts.
  if (!p.TotalizarEmpresasEnvio()) throw std::runtime_error("totalização das empresas do arquivo falhou");
  // Lines are numbered from 1, the number under which Compensar later looks up the header.
  for (int i = 0; i < Linhas.size(); ++i)
    if (!p.GravarLinha(m.IdentificadorArquivo, i + 1, Linhas[i])) throw std::runtime_error("linha não gravada");
  if (Progresso) {
    Progresso->MarcarEtapa(5);
    if (Progresso->Cancelado()) {
      CodigoMensagem.clear();
      throw EGeracaoAbortada();
    }
    Progresso->AvancarProgresso();
  }
  // The stored lines must match the identifier's lines before the movement is closed.
  if (!p.ConferirLinhas(m.IdentificadorArquivo)) throw std::runtime_error("linhas gravadas não conferem");

  // The movement ends in the same unit: the links written are closed and the opening goes.
  Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                         "WHERE IC_ESTADO_MOVIMENTO = 1"));
  Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
}

// Opens a company: record 10 is written and read back, and the company guide is stored under the
// provisional line. The protocol company row gets an empty line and zero value. The Empresas entry
// is completed by FecharEmpresa.
void TArqRescisorio::AbrirEmpresa(TMontadorRescisorio& m, TVinculo& v, TDateTime dataPagamento) {
  TEmpresa& e = v.Empresa();
  ++FEmpresasNumero;
  if (Progresso) Progresso->IniciarEmpresa(FEmpresasNumero, FEmpresasTotal);
  Sinais::PausaDeTeste(QStringLiteral("empresa-%1").arg(FEmpresasNumero).toLatin1().constData());
  if (!m.AdicionarEmpresa(e)) Falha377(m);
  FHaEmpresa = true;
  FTotalGuiaEmpresa = 0;
  FVinculosEmpresa = 0;

  // The company guide as the record 10 states it; the nines where the bar code goes give the
  // placeholder line it is stored under until the company closes.
  TRegLinhaGuia registro;
  LerUltimaLinha(m, QStringLiteral("10"), registro);
  FGuia->PreencherEmpresa(registro);
  TGuiaEmpresa& g = FGuia->GuiaEmpresa();
  if (!g.GravarValidada()) throw std::runtime_error("guia da empresa não gravada");
  if (!FProtocolo->IncluirEmpresaEnvio(m.IdentificadorArquivo, e.TipoInscricao, dataPagamento, QString(), 0,
                                       e.RazaoSocial, e.Inscricao))
    throw std::runtime_error("empresa do arquivo não incluída");
  TEmpresaGerada ger;
  ger.TipoInscricao = e.TipoInscricao;
  ger.Inscricao = e.Inscricao;
  ger.RazaoSocial = e.RazaoSocial;
  Empresas.push_back(ger);
}

void TArqRescisorio::FecharEmpresa(TMontadorRescisorio& m, TDateTime dataPagamento, bool ultima) {
  // Record 80 before the bar code for a company followed by another, after it for the last;
  // neither depends on the other.
  if (!ultima && !m.AdicionarTotaisEmpresa()) Falha377(m);
  // The total comes from the writer's company accumulators, in cents.
  const qint64 centavos = m.TotaisEmpresa.TotalGuia();
  // The bar code carries the amount in eleven digits: 1 000 000 000,00 or more does not fit.
  if (centavos >= Q_INT64_C(100000000000)) {
    m.Falha = {QStringLiteral("0377"), QStringLiteral("10"),
               QStringLiteral("total da empresa %1 não cabe no código de barras").arg(U::FormatarValor(centavos / 100.0))};
    Falha377(m);
  }
  const TEmpresaGerada& atual = Empresas.back();
  // The bar code is derived from the company's inscription, the payment date and the amount in
  // reais.
  const QString barras = U::CodigoBarras(atual.Inscricao.toLongLong(), dataPagamento, centavos / 100.0);
  // Putting the bar code into the stored record 10 must leave it at 500 characters.
  if (!m.AplicarCodigoBarras(barras) || Linhas.at(m.LinhaEmpresa).size() != 500) Falha377(m);
  const QString linha = U::LinhaDigitavel(barras);
  // The guide stored under the provisional line gets the real typeable line and amount, so no
  // placeholder survives the commit.
  if (!FGuia->GuiaEmpresa().AtualizarCodigoBarras(TGuiaEmpresa::LinhaProvisoria(), linha, centavos / 100.0))
    throw std::runtime_error("código de barras da guia da empresa não atualizado");
  if (!FProtocolo->AlterarEmpresaEnvio(m.IdentificadorArquivo, atual.TipoInscricao, dataPagamento, linha,
                                       atual.Inscricao))
    throw std::runtime_error("empresa do arquivo não alterada");
  if (ultima && !m.AdicionarTotaisEmpresa()) Falha377(m);
  m.EncerrarEmpresa();
  TEmpresaGerada& g = Empresas.back();
  g.Vinculos = FVinculosEmpresa;
  // Total adds up the company amounts in reais, each taken from the cent total.
  g.Valor = centavos / 100.0;
  g.LinhaDigitavel = linha;
  Total += g.Valor;
  FHaEmpresa = false;
  FTotalGuiaEmpresa = 0;
}

// Loads per-run lookups once. Complements are grouped by link key and kind 1 to 3, as (year,
// month, deposit), and other kinds are skipped. The set holds the keys of links with a type-406
// change.
void TArqRescisorio::LerDadosParticipantes() {
  FComplementosVinculo.clear();
  FNomesAlterados.clear();
  TComplementoSaldo& c = *FComplemento;
  if (c.ListarComplementosParticipantes())
    for (c.Primeiro(); !c.Fim(); c.Proximo()) {
      const int tipo = c.Complemento.trimmed().toInt();
      if (tipo < 1 || tipo > 3) continue;
      FComplementosVinculo[ChaveVinculo(c.TipoInscricao, c.Inscricao, c.PIS, c.Categoria, c.DataAdmissao)][tipo - 1]
          .push_back({c.Ano.toInt(), c.Mes.toInt(), c.Deposito});
    }
  auto ds = Sessao->ExecutarConsulta(
      QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO "
                     "FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_TIPO_ALTERACAO = 406"));
  for (int i = 0; i < ds->RecordCount(); ++i) {
    ds->SetRecNo(i);
    FNomesAlterados.insert(ChaveVinculo(ds->Fields(0).AsInteger(), ds->Fields(1).AsInt64(), ds->Fields(2).AsInt64(),
                                        ds->Fields(3).AsInteger(), ds->Fields(4).AsDateTime()));
  }
}

bool TArqRescisorio::MinimoSaldo(TRescisao& r, int categoria, TDateTime movimentacao, double& minimo) {
  // The rate table is read by category and compared by month: the links of a file share few
  // such pairs.
  const QString chave =
      QStringLiteral("%1/%2/%3").arg(categoria).arg(Datas::Ano(movimentacao)).arg(Datas::Mes(movimentacao));
  // The cache key is "category/year/month". The found flag is cached with the value, so a missing
  // rate is queried once per pair, not once per link.
  auto it = FMinimos.constFind(chave);
  if (it == FMinimos.constEnd()) {
    double valor = 0, aliquota = 0;
    const bool achou = r.ConsultarAliquotaCategoria(categoria, false, movimentacao, valor, aliquota);
    it = FMinimos.insert(chave, {achou, valor});
  }
  minimo = it->second;
  return it->first;
}

// Writes one link's records. Findings 422 and 449 leave the link out and return false; writer or
// read-back failures throw through Falha377.
bool TArqRescisorio::EscreverVinculo(TMontadorRescisorio& m, TVinculo& v) {
  TTrabalhador& t = v.Trabalhador();
  // Record 40: calculation first, then the checks that keep the link out of the file.
  const double total = FCalculo->CalcularEGravar(&v);
  // A negative calculated total gives finding 422.
  if (total < 0) {
    Inconsistencia(&v, 422);
    return false;
  }
  const double baseMulta = FCalculo->Parcelas[TCalculo::Parcela400].BaseMulta;
  TRescisao& r = v.Rescisao();
  // The minimum is checked only when the fine base is positive, and finding 449 is raised only
  // when a rate was found and exceeds that base.
  if (baseMulta > 0) {
    double minimo = 0;
    if (MinimoSaldo(r, v.Categoria, v.DataMovimentacao, minimo) && minimo > baseMulta) {
      Inconsistencia(&v, 449);
      return false;
    }
  }
  const QString chave = ChaveVinculo(v.TipoInscricao, v.Inscricao, v.PIS, v.Categoria, v.DataAdmissao);
  const bool alteracaoNome = FNomesAlterados.contains(chave);
  if (!m.AdicionarTrabalhador(v, t, r, alteracaoNome, baseMulta)) Falha377(m, &v);
  TRegLinhaGuia registro;
  // The same registro is parsed again for the record 42 below; each parse refills it for its own
  // type.
  LerUltimaLinha(m, QStringLiteral("40"), registro, &v);
  FGuia->PreencherTrabalhador(registro);
  const QString& id = m.IdentificadorArquivo;
  if (!FProtocolo->IncluirTrabalhadorEnvio(id, v.TipoInscricao, total, v.Movimentacao, v.DataMovimentacao, t.Nome,
                                           QString::number(v.PIS), QString::number(v.Inscricao), v.Categoria,
                                           v.DataAdmissao))
    throw std::runtime_error("trabalhador do arquivo não incluído");

  // Record 42 and the worker guide, filled from the records 40 and 42 as written.
  if (!m.AdicionarValoresCalculados(v, r)) Falha377(m, &v);
  LerUltimaLinha(m, QStringLiteral("42"), registro, &v);
  FGuia->PreencherValoresCalculados(registro);
  TGuiaTrabalhador& gt = FGuia->GuiaTrabalhador();
  if (!gt.Gravar()) throw std::runtime_error("guia do trabalhador não gravada");

  // Every complement kind with rows gets its series.
  static const std::array<std::vector<TEntradaComplemento>, 3> semComplementos{};
  const auto complementos = FComplementosVinculo.constFind(chave);
  const auto& entradas = complementos != FComplementosVinculo.constEnd() ? *complementos : semComplementos;
  for (int tipo = 1; tipo <= 3; ++tipo)
    if (m.AdicionarComplementos(tipo, v, entradas[tipo - 1]) < 0) Falha377(m, &v);
  // The worker guide's total, amounts as the record 42 carries them.
  FTotalGuiaEmpresa += Centavos(gt.Total()) / 100.0;
  ++FVinculosEmpresa;
  ++QuantidadeVinculos;
  return true;
}

// ====================================================================== SalvarArquivo

bool TArqRescisorio::SalvarArquivo(const QStringList& linhas, const QString& identificador, TDateTime dataPagamento) {
  CodigoMensagem.clear();
  // The guard clears Linhas on every return, success included; the caller passes its lines in by
  // value through linhas.
  struct TLimpar {
    QStringList& l;
    ~TLimpar() { l.clear(); }
  } limpar{Linhas};
  const QString pastaInicial = CaminhoPrograma(QStringLiteral("Arquivos\\Guia Rescisoria"));
  const QString escolhido =
      EscolherArquivo ? EscolherArquivo(pastaInicial, NomeInterno + QStringLiteral("L"),
                                        QStringLiteral("Arquivo Rescisório (*.QEL)"))
                      : QString();
  // A cancelled or blank choice sets DestinoRecusado and leaves no message code.
  if (escolhido.trimmed().isEmpty()) {
    DestinoRecusado = true;
    return false;
  }
  const QFileInfo destino(escolhido);
  NomeArquivo = destino.absoluteFilePath();
  // The inner files live in a private folder beside the destination, so that nothing of the
  // user's folder is overwritten and the sealed file moves into place in one rename.
  QTemporaryDir tmp(destino.absolutePath() + QStringLiteral("/.vorn-fechamento-XXXXXX"));
  // The temporary folder is removed with all it holds when tmp goes out of scope, on success and
  // failure alike.
  if (!tmp.isValid()) {
    DetalheFalha = QStringLiteral("A pasta temporária do arquivo lacrado não pôde ser criada em %1: %2")
                       .arg(QDir::toNativeSeparators(destino.absolutePath()), tmp.errorString());
    CodigoMensagem = QStringLiteral("0489");
    return false;
  }
  const QString pasta = tmp.path() + QLatin1Char('/');
  // SalvarLinhas writes from Linhas, so the lines are put back there before writing.
  Linhas = linhas;
  if (!SalvarLinhas(pasta + NomeInterno)) {
    DetalheFalha = QStringLiteral("O arquivo rescisório não pôde ser gravado para o envelope: ") + ErroGravacao;
    CodigoMensagem = QStringLiteral("0489");
    return false;
  }

  TResponsavel& r = *FResponsavel;
  // Envelope metadata; the company type and inscription are added only when the file holds a
  // single company.
  TListaBussinessInfo info{
      {QStringLiteral("tparquivo"), QStringLiteral("3")},
      {QStringLiteral("tpresponsavel"), QString::number(r.TipoInscricao)},
      {QStringLiteral("inscresponsavel"), r.Inscricao.rightJustified(14, QLatin1Char('0'))},
      {QStringLiteral("nomeresponsavel"), r.RazaoSocial},
      {QStringLiteral("datarecolhimento"), U::DataTexto(dataPagamento)},
      {QStringLiteral("nra"), identificador},
      {QStringLiteral("versaovorn"), Utilitarios.VersaoSistema(false)},
      {QStringLiteral("qtdempresas"), QString::number(Empresas.size())},
  };
  if (Empresas.size() == 1) {
    info.push_back({QStringLiteral("tpinscempresa"), QString::number(Empresas.back().TipoInscricao)});
    info.push_back({QStringLiteral("inscempresa"), Empresas.back().Inscricao});
  }
  // Exports only this file's guide rows, selected by its identifier.
  TBackup exportacao(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
                     QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = ") + U::SQLTexto(identificador));
  if (!exportacao.Exportar(pasta)) {
    DetalheFalha = QStringLiteral("As guias não puderam ser gravadas para o envelope: ") + exportacao.Erro;
    CodigoMensagem = QStringLiteral("0489");
    return false;
  }
  QFile::remove(pasta + TBackup::ArquivoVersao);
  const QString nomeSaida = destino.fileName();
  const bool selado = U::Envelopar(pasta, nomeSaida, info, {ArquivoGuias, NomeInterno});
  // CodigoMensagem takes the envelope's conversion error whether or not sealing succeeded.
  CodigoMensagem = U::ErroConversao;
  if (!selado) {
    DetalheFalha = QStringLiteral("O envelope %1 não pôde ser gravado: %2").arg(nomeSaida, FalhaEnvelope());
    return false;
  }
  // The sealed file replaces the destination in one step.
  if (std::rename(QFile::encodeName(pasta + nomeSaida).constData(), QFile::encodeName(NomeArquivo).constData()) != 0) {
    DetalheFalha = QStringLiteral("O envelope não pôde ser levado a %1: %2")
                       .arg(QDir::toNativeSeparators(NomeArquivo), QString::fromLocal8Bit(std::strerror(errno)));
    CodigoMensagem = QStringLiteral("0489");
    return false;
  }
  return true;
}

// ====================================================================== compensation

void TArqRescisorio::Compensar(const QString& identificador) {
  using L = QStringList;
  // Undoes a committed file in a transaction of its own and confirms only when every step passed.
  TEscopoTransacao escopo(*::Sessao);
  const QString id = U::SQLTexto(identificador);
  // The opening row, from the header the file carried.
  auto cab = ::Sessao->ExecutarConsulta(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA WHERE "
                                                     "NU_IDENTIFICADOR_ARQUIVO = ") +
                                      id + QStringLiteral(" AND NU_LINHA = 1"));
  QString cabecalho;
  // The header line is read before the file rows are deleted, because the opening row is rebuilt
  // from it.
  if (!cab->IsEmpty()) {
    cab->First();
    cabecalho = cab->Fields(0).AsString();
  }
  // The links of the file: computed columns cleared and back in the movement.
  auto vinc = ::Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, "
                                                      "NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO FROM SFGTBG16_ENVIO_EMPREGADO "
                                                      "WHERE NU_IDENTIFICADOR_ARQUIVO = ") +
                                       id);
  TRescisao rescisao;
  // Each link of the file loses its computed columns and returns to state 1, so it can be written
  // again.
  for (int i = 0; i < vinc->RecordCount(); ++i) {
    const int tipo = static_cast<int>(vinc->Valor(i, 0).inteiro);
    const qint64 inscricao = vinc->Valor(i, 1).inteiro;
    const qint64 pis = vinc->Valor(i, 2).inteiro;
    const int categoria = static_cast<int>(vinc->Valor(i, 3).inteiro);
    const TDateTime admissao = Datas::SomenteData(vinc->Valor(i, 4).real);
    const QString chave = QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ") + U::SQLInteiro(tipo) +
                          QStringLiteral(" AND NU_INSCRICAO = ") + U::SQLInteiro64(inscricao) +
                          QStringLiteral(" AND NU_PIS = ") + U::SQLInteiro64(pis) + QStringLiteral(" AND NU_CATEGORIA = ") +
                          U::SQLInteiro(categoria) + QStringLiteral(" AND DT_ADMISSAO_VINCULO = ") +
                          U::SQLData(admissao, true);
    if (!rescisao.LimparCalculo(tipo, categoria, admissao, pis, inscricao))
      throw std::runtime_error("cálculo do vínculo não limpo");
    ::Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1") + chave);
  }
  TGuiaEmpresa guias;
  if (!guias.ExcluirPorArquivo(identificador)) throw std::runtime_error("guias do arquivo não excluídas");
  ::Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG14_OCORRENCIA_GUIA WHERE NU_IDENTIFICADOR_ARQUIVO = ") + id);
  ::Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG16_ENVIO_EMPREGADO WHERE NU_IDENTIFICADOR_ARQUIVO = ") + id);
  ::Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG15_ENVIO_EMPRESA WHERE NU_IDENTIFICADOR_ARQUIVO = ") + id);
  ::Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = ") + id);
  // The opening row comes back when no other movement was opened meanwhile.
  TDateTime data = DataNula;
  // The opening row returns only when the header was found, its payment date parses to a positive
  // value and no opening exists.
  if (!cabecalho.isEmpty()) {
    const TLayoutRegistro* l00 = LayoutRescisorio::Layout(QStringLiteral("00"));
    const QString d = l00->Exigir(QStringLiteral("DataPagamento")).Extrair(cabecalho);
    data = U::TextoParaData(U::DigitosParaDataTexto(d, false));
    const bool aberta = !::Sessao->ExecutarConsulta(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO"))->IsEmpty();
    if (!aberta && data > 0)
      ::Sessao->ExecutarComando(
          QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                         "VALUES (") +
          L{U::SQLInteiro(l00->Exigir(QStringLiteral("TipoInscricaoResponsavel")).Extrair(cabecalho).toInt()),
            U::SQLInteiro64(l00->Exigir(QStringLiteral("InscricaoResponsavel")).Extrair(cabecalho).toLongLong()),
            U::SQLData(data, true)}
              .join(QStringLiteral(", ")) +
          QStringLiteral(")"));
  }
  escopo.Confirmar();
  // Restores the in-memory payment date only when none is set, so a date entered since is kept.
  if (data > 0 && !(DataPagamento > 0)) DataPagamento = data;
}

// Compensates every collection file row still marked "G", i.e. committed but never completed with
// its name, and returns how many there were.
int TArqRescisorio::RecuperarPendentes() {
  if (!::Sessao) return 0;
  auto ds = ::Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG13_ARQUIVO WHERE "
                                                    "IC_ARQUIVO_ATENDIDO = ") +
                                     U::SQLTexto(MarcaPendente) + QStringLiteral(" AND NU_ARQUIVO = ") +
                                     U::SQLInteiro(TProtocolo::TipoRescisorio));
  QStringList ids;
  // The ids are copied out before any compensation, since each Compensar deletes the SFGTBG13 row
  // it came from.
  for (int i = 0; i < ds->RecordCount(); ++i) ids << ds->Valor(i, 0).texto.trimmed();
  for (const QString& id : ids) Compensar(id);
  return static_cast<int>(ids.size());
}
