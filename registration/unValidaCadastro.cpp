/*
 * Runs the registration rules over employment links and returns or records the first failure of
 * each. ValidarVinculoCadastro prepares one link in memory: it pads the work-card fields, turns a
 * notice start of 0 into the null date and copies the bank columns from the worker's link. It then
 * returns the message code of the first failing rule in a fixed list covering the worker, the link
 * and its termination data. ValidarCadastro walks the link object's rows from the current one to
 * the last, recording failures when asked, writing each link's validation flag and calling the
 * callback, all inside one transaction confirmed after the last row. ValidarCadastroGeral clears
 * the closing-file findings and runs that walk over every link.
 */
#include "unValidaCadastro.h"
#include "UnRescisao.h"
#include "unDatas.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unMemoriaReferencia.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"
#include <memory>

namespace {

// A rule of the check: run it, and on failure the code of the object that owns it.
struct TRegra {
  // Called in list order; the first one to return false ends the scan.
  std::function<bool()> Validar;
  // Read only after Validar returns false, so it holds the code that rule has just set on its
  // object.
  const QString* Codigo;
};

// Evaluates the rules strictly in order and returns at the first failure, so no later rule runs
// for that link.
QString Primeira(std::initializer_list<TRegra> regras) {
  for (const TRegra& r : regras)
    if (!r.Validar()) return *r.Codigo;
  // Empty means every rule passed; an empty list also gives empty.
  return QString();
}

// The worker's work-card number padded with zeros to 7 characters and its series to 5; both
// emptied for category 5. An empty text stays empty (it is missing, not zero).
void PrepararCTPS(TTrabalhador& t, int categoria) {
  // Category 5 keeps neither field, so the work-card rules see empty text for it.
  if (categoria == 5) {
    t.CTPS.clear();
    t.SerieCTPS.clear();
    return;
  }
  const QString numero = t.CTPS.trimmed();
  const QString serie = t.SerieCTPS.trimmed();
  // Example: " 123 " trims to "123" and pads to "0000123"; a value longer than 7 characters is
  // kept whole, because rightJustified does not truncate by default.
  t.CTPS = numero.isEmpty() ? numero : numero.rightJustified(7, QLatin1Char('0'));
  t.SerieCTPS = serie.isEmpty() ? serie : serie.rightJustified(5, QLatin1Char('0'));
}

} // namespace

// The worker, the link copy inside it and the termination object are reached through the link's
// lazy accessors, so they are read from the database on first use when CarregaAssociados is on.
QString ValidarVinculoCadastro(TVinculo& v) {
  TTrabalhador& t = v.Trabalhador();
  TVinculo& vt = t.Vinculo(); // the same link as read with its worker: it carries the bank columns
  // What the rules read, prepared in memory only.
  PrepararCTPS(t, v.Categoria);
  // The notice-date rule accepts DataNula as "no notice" and does no other check, so a stored day
  // 0 must become DataNula first. Both copies are changed because either may be read.
  if (v.DataInicioAviso == 0) v.DataInicioAviso = DataNula;
  if (vt.DataInicioAviso == 0) vt.DataInicioAviso = DataNula;
  // The link's own SELECT leaves out the bank columns, so without this copy ValidarBanco,
  // ValidarAgencia and ValidarConta would see empty text on v.
  v.Banco = vt.Banco;
  v.Agencia = vt.Agencia;
  v.Conta = vt.Conta;
  // Reaching the termination object here loads it before any rule runs, so its read status can be
  // checked before the rules.
  TRescisao& r = v.Rescisao();
  // The termination data answers a failed reading with 0144: never check an empty row instead.
  if (r.CodigoMensagem == QLatin1String("0144"))
    throw EBancoDados(QStringLiteral("Não foi possível ler os dados da rescisão do vínculo."));

  // Each rule's code is read through one of these pointers, so each pointer must name the same
  // object its lambdas call.
  const QString* ct = &t.CodigoMensagem;
  const QString* cv = &v.CodigoMensagem;
  const QString* cr = &r.CodigoMensagem;
  // The first failure wins. For example, a link that fails both ValidarCBO and ValidarMovimentacao
  // reports the CBO code. The wage-agreement date is checked only when it is not DataNula.
  const QString codigo = Primeira({
      {[&] { return t.ValidarPIS(); }, ct},
      {[&] { return t.ValidarCPF(); }, ct},
      {[&] { return v.ValidarCategoria(false); }, cv},
      {[&] { return t.ValidarNome(); }, ct},
      {[&] { return t.ValidarSexo(); }, ct},
      {[&] { return t.ValidarGrauInstrucao(); }, ct},
      {[&] { return v.ValidarCBO(); }, cv},
      {[&] { return t.ValidarCTPS(true); }, ct},
      {[&] { return t.ValidarSerieCTPS(true); }, ct},
      {[&] { return t.ValidarDataNascimento(); }, ct},
      {[&] { return v.ValidarAdmissao(true); }, cv},
      {[&] { return v.ValidarDataOpcao(); }, cv},
      {[&] { return v.ValidarDataMovimentacao(); }, cv},
      {[&] { return v.ValidarMovimentacao(); }, cv},
      {[&] { return v.ValidarTipoAviso(); }, cv},
      {[&] { return v.ValidarDataAviso(); }, cv},
      {[&] { return v.ValidarHorasSemanais(); }, cv},
      {[&] { return v.ValidarReposicaoVagas(); }, cv},
      {[&] { return v.ValidarCodigoSaque(); }, cv},
      {[&] { return v.ValidarTipoTomador(); }, cv},
      {[&] { return v.ValidarInscricaoTomador(); }, cv},
      {[&] { return v.ValidarBanco(); }, cv},
      {[&] { return v.ValidarAgencia(); }, cv},
      {[&] { return v.ValidarConta(); }, cv},
      // The termination data.
      {[&] { return r.DataDissidio == DataNula || r.ValidarDataDissidio(); }, cr},
      {[&] { return r.ValidarDissidio(); }, cr},
      {[&] { return r.ValidarRemuneracoesI3(false); }, cr},
      {[&] { return r.ValidarRemuneracaoAnterior(); }, cr},
      {[&] { return r.ValidarRemuneracaoRescisao(); }, cr},
      {[&] { return r.ValidarValorAviso(); }, cr},
      {[&] { return r.ValidarTipoPensao(); }, cr},
      {[&] { return r.ValidarPercentualPensao(); }, cr},
      {[&] { return r.ValidarValorPensao(); }, cr},
  });
  // Likewise the company, read by the category's cross-checks.
  if (v.PossuiEmpresa() && v.Empresa().CodigoMensagem == QLatin1String("0144"))
    throw EBancoDados(QStringLiteral("Não foi possível ler a empresa do vínculo."));
  // A company read failure raises even when a rule has already failed, so the returned code never
  // hides it.
  return codigo;
}

void ValidarCadastro(TVinculo& Vinculo, bool Registrar, TResponsavel* Responsavel, TRetValidaCadastro& Retorno,
                     const TAoValidarVinculo& AoValidar) {
  // Reset first so that a reused Retorno carries no earlier code or flag, also when the function
  // returns at once below.
  Retorno = TRetValidaCadastro{};
  // Without a result set, or with no rows, nothing is checked and no transaction is opened.
  if (!Vinculo.DataSet() || Vinculo.DataSet()->IsEmpty()) return;

  // Holds the responsible party only when it is read here; it is freed when the function returns.
  std::unique_ptr<TResponsavel> proprio;
  if (!Responsavel) {
    proprio = std::make_unique<TResponsavel>();
    proprio->ConsultarResponsavel();
    if (proprio->CodigoMensagem == QLatin1String("0144"))
      throw EBancoDados(QStringLiteral("Não foi possível ler o responsável."));
    // From here on Responsavel is never null.
    Responsavel = proprio.get();
  }
  TInconsistencia registro;
  // The related objects are read by the link key as the rules reach them.
  const bool carregaAssociados = Vinculo.CarregaAssociados;
  // The rules need the related objects loaded, so loading is forced for the run. TRestaurar puts
  // back the caller's setting on every exit, exceptions included.
  Vinculo.CarregaAssociados = true;
  struct TRestaurar {
    TVinculo& v;
    bool valor;
    ~TRestaurar() { v.CarregaAssociados = valor; }
  } restaurar{Vinculo, carregaAssociados};

  // If an exception leaves the loop, Confirmar below is skipped for this scope.
  TEscopoTransacao transacao(*Sessao);
  TMemoriaReferencia memoria;
  while (true) {
    const QString codigo = ValidarVinculoCadastro(Vinculo);
    const bool falhou = !codigo.isEmpty();
    if (falhou && Registrar) {
      const TTrabalhador& t = Vinculo.Trabalhador();
      // A responsible party with TipoInscricao 0 is recorded with empty type and inscription
      // fields.
      const bool comResponsavel = Responsavel->TipoInscricao != 0;
      registro.RegistrarCadastro(codigo, comResponsavel ? QString::number(Responsavel->TipoInscricao) : QString(), t.Nome,
                                 Datas::Formatar(QStringLiteral("ddmmyyyy"), Vinculo.DataAdmissao),
                                 QString::number(Vinculo.Categoria), QString::number(Vinculo.PIS),
                                 Vinculo.Empresa().RazaoSocial, QString::number(Vinculo.Inscricao),
                                 QString::number(Vinculo.TipoInscricao), Responsavel->RazaoSocial,
                                 comResponsavel ? QString::number(TUtilitarios::TextoParaInteiro64(Responsavel->InscricaoFormatada())) : QString());
      // Once set, this stays true for the rest of the run, whatever later links give.
      Retorno.Inconsistente = true;
    }
    // The flag goes with the run: a failure to write it rolls the run (and the caller) back.
    if (!Vinculo.GravarValidacao(false, falhou))
      throw EBancoDados(QStringLiteral("Não foi possível gravar a validação do vínculo."));
    // Overwritten on each row, so after the loop it holds only the last link's code.
    Retorno.Codigo = codigo;
    if (AoValidar) AoValidar(Vinculo, codigo);
    // RecNo is compared with count − 1. With 3 rows the loop stops after the row at index 2,
    // leaving the object on its last row.
    if (Vinculo.DataSet()->RecNo() >= Vinculo.QuantidadeRegistros() - 1) break;
    Vinculo.Proximo();
  }
  // Reached only when every row was flagged without error.
  transacao.Confirmar();
}

TRetValidaCadastro ValidarCadastroGeral(const TAoValidarVinculo& AoValidar) {
  TRetValidaCadastro retorno;
  TEscopoTransacao transacao(*Sessao);
  TInconsistencia registro;
  // Limpar clears only findings of the closing-file kind, which is the kind this run records.
  registro.NumeroArquivo = TInconsistencia::ArquivoFechamento;
  if (!registro.Limpar()) throw EBancoDados(QStringLiteral("Não foi possível limpar as inconsistências do cadastro."));
  TVinculo vinculos;
  // When ListarVinculos returns false, no link is checked, but the clearing is still confirmed and
  // retorno stays empty.
  if (vinculos.ListarVinculos()) ValidarCadastro(vinculos, true, nullptr, retorno, AoValidar);
  transacao.Confirmar();
  return retorno;
}
