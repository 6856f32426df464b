// The collection movement on the registration tree: the participation rules of a link, the
// warnings of a marking, marking and unmarking at the three levels, the closed state, and the
// two statements that write IC_ESTADO_MOVIMENTO.
#include "UnRescisao.h"
#include "unArvore.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unMemoriaReferencia.h"
#include "unResponsavel.h"
#include "unTContaSaldoTrabalhador.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QHash>
#include <cmath>

namespace {

using U = TUtilitarios;

// Link nodes carry node type "F" and company nodes sit at level 1; both helpers read only the
// cached tree record, never the database.
bool EhVinculo(const TRecArvore& r) { return r.TipoNo == QLatin1String("F"); }
bool EhEmpresa(const TRecArvore& r) { return r.Nivel == 1; }

// The balance rules (0142, 0454, 0435) apply only to a link without collective agreement value,
// not moved with "I3", whose termination balance came from the bank file or from nobody.
bool RegrasDeSaldo(TVinculo& v) {
  // The negated comparison lets a zero or negative collective agreement value count as none. The
  // origin is trimmed and upper-cased first, so " c" and "C" both select the rules.
  TRescisao& r = v.Rescisao();
  const QString origem = r.OrigemSaldo.trimmed().toUpper();
  return !(r.ValorDissidio > 0) && v.Movimentacao.trimmed().toUpper() != QLatin1String("I3") &&
         (origem.startsWith(QLatin1Char('C')) || origem.startsWith(QLatin1Char('N')));
}

// Copies the five key fields of the link into the account, so that its listing, balance check and
// sum all address this one link.
void ChaveConta(TContaSaldoTrabalhador& c, const TVinculo& v) {
  c.NU_TIPO_INSO_EMPRA = v.TipoInscricao;
  c.NU_INSCRICAO = v.Inscricao;
  c.NU_PIS = v.PIS;
  c.NU_CATEGORIA = static_cast<quint8>(v.Categoria);
  c.DT_ADMISSAO_VINCULO = v.DataAdmissao;
}

// Returns an empty string when no employee row has this PIS; otherwise the name trimmed and
// upper-cased, as the finding records it.
QString NomeEmpregado(qint64 pis) {
  auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ?"),
                                     {TValorSQL::Inteiro64(pis)});
  return ds->IsEmpty() ? QString() : ds->FieldByName(QStringLiteral("NO_EMPREGADO")).AsString().trimmed().toUpper();
}

} // namespace

// ---------------------------------------------------------------- loading a link

bool TArvore::CarregarVinculo(TVinculo& v, int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao) {
  v.TipoInscricao = static_cast<quint8>(Tipo);
  v.Inscricao = Inscricao;
  v.PIS = Pis;
  v.Categoria = static_cast<qint8>(Categoria);
  v.DataAdmissao = Admissao;
  // TratarFalhaParticipacao reads this flag later to decide whether the company name can be taken
  // from the link.
  v.CarregaAssociados = true;
  // On false the link stays filled only with its key and derived movement code, and the caller
  // treats it as failed. CodigoMensagem becomes 0338 when ValidarMovimentacao returns true.
  if (v.ConsultarVinculo()) return true;
  // The listing joins the movement table: a link with an empty or unknown code is not read.
  v.Movimentacao = v.CodigoMovimentacao(Tipo, Categoria, Admissao, Pis, Inscricao);
  if (v.ValidarMovimentacao()) v.CodigoMensagem = QStringLiteral("0338");
  return false;
}

// ---------------------------------------------------------------- the rules

bool TArvore::VerificarParticipacao(int Modo, TVinculo& v, const QString& Operacao, TResponsavel* Responsavel) {
  // Cleared so that a code from an earlier check of the same object is not reported for this one.
  v.CodigoMensagem.clear();
  bool resultado = true;
  QString codigo;
  // Each failure overwrites CodigoMensagem and handles the finding at once. In mode 1 the lambda
  // returns true and the caller returns false. In the other mode it returns false, so the later
  // rules still run and each failure is recorded, while resultado stays false.
  auto falha = [&](const QString& c) {
    codigo = U::CodigoRegra(c);
    v.CodigoMensagem = codigo;
    resultado = false;
    TratarFalhaParticipacao(Modo, v, Responsavel);
    // Mode 1 stops at the first failure: the caller ends the action.
    return Modo == ModoMostrar;
  };

  // The registration check and the payment-date check return false in both modes, because the
  // rules after them cannot be judged without them.
  if (v.Inconsistente) {
    TRetValidaCadastro ret;
    ValidarCadastro(v, false, Responsavel, ret);
    if (!ret.Codigo.isEmpty()) {
      falha(ret.Codigo);
      return false;
    }
  }
  if (!(DataPagamento > 0)) {
    falha(QStringLiteral("0062"));
    return false;
  }

  // 3.1: a pending name change of this link.
  bool alteracao;
  {
    // Only the pending-change lookup runs under the tree's lock; the lock is released at the
    // closing brace, before the rules that reach the database.
    Trava t(FTrava);
    alteracao = AlteracaoPendente(v);
  }
  if (alteracao && falha(QStringLiteral("0139"))) return false;
  // 3.2
  TRescisao& rescisao = v.Rescisao();
  // On failure the closing-values check supplies its own message code, which becomes the rule
  // code.
  if (!rescisao.ValidarValoresFechamento() && falha(rescisao.CodigoMensagem)) return false;
  // 3.3
  if (DataPagamento < Datas::SomenteData(v.DataAdmissao) && falha(QStringLiteral("0141"))) return false;
  // 3.4
  if (RegrasDeSaldo(v)) {
    TContaSaldoTrabalhador conta;
    ChaveConta(conta, v);
    // linhas is true only when the listing of kinds 1, 2 and 3 read at least one row. For rule
    // 0142 the day gap is floored: a gap of 15.7 gives 15 and passes, while 16.0 fails.
    const bool linhas = conta.ListarPorVinculo({1, 2, 3}) && !conta.Fim();
    // An account without the date its file was written is no recent balance either.
    if (linhas && std::floor(std::fabs(DataPagamento - conta.DT_GRAVACAO_ARQUIVO)) > 15 && falha(QStringLiteral("0142")))
      return false;
    // Rule 0454 applies only to the two bulk operations, and only to a link not yet in movement
    // (state 0) that has a balance. Both sides are truncated to cents, so 100.129 and 100.121 both
    // become 100.12 and match.
    if ((Operacao == QLatin1String("PARTICIPAR_RESP") || Operacao == QLatin1String("PARTICIPAR_EMPRESA")) &&
        v.EstadoMovimento == 0 && conta.ExisteSaldo() &&
        U::Truncar(rescisao.SaldoRescisorio, 2) != U::Truncar(conta.SomaSaldo(), 2) && falha(QStringLiteral("0454")))
      return false;
  }
  // 3.5
  if (v.DataMovimentacao > 0 && Datas::SomenteData(v.DataMovimentacao) > DataPagamento + 30 &&
      falha(QStringLiteral("0223")))
    return false;
  // 3.6
  if (rescisao.DataDissidio > 0 && Datas::SomenteData(rescisao.DataDissidio) > DataPagamento &&
      falha(QStringLiteral("0420")))
    return false;
  // In mode 1 this is reached only when every rule passed. In the other mode it is also reached
  // after failures; resultado is then false and CodigoMensagem holds the last failing code.
  return resultado;
}

void TArvore::TratarFalhaParticipacao(int Modo, TVinculo& v, TResponsavel* Responsavel) {
  // Mode 1 shows the catalog message "FE" plus the code and records nothing.
  if (Modo == ModoMostrar) {
    Utilitarios.Mensagem(QStringLiteral("FE") + U::CodigoRegra(v.CodigoMensagem), TTipoDialogo::Informacao, mbOK);
    return;
  }
  LocalizarVinculo(v.TipoInscricao, v.Categoria, QStringLiteral("F"), v.DataAdmissao, v.PIS, v.Inscricao);
  // The responsible's type, name and inscription go into the finding only when a responsible is
  // given with a nonzero inscription type; otherwise those fields stay empty.
  const bool comResponsavel = Responsavel && Responsavel->TipoInscricao != 0;
  TInconsistencia registro;
  // The company name is read only when the link has a company or its associates were loaded;
  // otherwise it is recorded empty.
  const QString razao = v.PossuiEmpresa() || v.CarregaAssociados ? v.Empresa().RazaoSocial : QString();
  registro.RegistrarCadastro(
      U::CodigoRegra(v.CodigoMensagem), comResponsavel ? QString::number(Responsavel->TipoInscricao) : QString(),
      NomeEmpregado(v.PIS), Datas::Formatar(QStringLiteral("ddmmyyyy"), v.DataAdmissao),
      QString::number(v.Categoria), QString::number(v.PIS), razao, QString::number(v.Inscricao),
      QString::number(v.TipoInscricao), comResponsavel ? Responsavel->RazaoSocial : QString(),
      comResponsavel ? QString::number(U::TextoParaInteiro64(Responsavel->InscricaoFormatada())) : QString());
}

// ---------------------------------------------------------------- warnings

QString TArvore::AvisoParticipacao(TIdNo no, int Escopo) {
  // States 2 and 3 (closed or processed) never raise a warning. An empty result means there is
  // nothing to ask.
  const TArrArvore regs = Registros();
  auto ativo = [](const TRecArvore& r) { return r.EstadoMovimento != 2 && r.EstadoMovimento != 3; };
  if (Escopo == 0) {
    // Scope 0 (root) starts at index 1, skipping the first record. Any active company or link
    // whose account situation is 3 gives 0416.
    for (size_t i = 1; i < regs.size(); ++i) {
      const TRecArvore& r = regs[i];
      if ((r.TipoNo == QLatin1String("E") || r.TipoNo == QLatin1String("F")) && r.SituacaoConta == 3 && ativo(r))
        return QStringLiteral("0416");
    }
    return QString();
  }
  TRecArvore rec;
  if (!Registro(no, rec)) return QString();
  // Scope 1 (company) gives 0415 for the company itself. A company with any other nonzero
  // situation gives nothing; with situation 0 its active child links are checked for 0417.
  if (Escopo == 1) {
    if (rec.SituacaoConta == 3 && ativo(rec)) return QStringLiteral("0415");
    if (rec.SituacaoConta != 0) return QString();
    for (const TRecArvore& r : regs)
      if (r.IdPai == no && EhVinculo(r) && r.SituacaoConta == 3 && ativo(r)) return QStringLiteral("0417");
    return QString();
  }
  // Scope 2 (link) gives 0418 first. Otherwise it runs the same balance comparison as rule 0454,
  // without its operation and state conditions, and gives 0435. A link that cannot be loaded gives
  // no warning.
  if (!ativo(rec)) return QString();
  if (rec.SituacaoConta == 3) return QStringLiteral("0418");
  TVinculo v;
  if (!CarregarVinculo(v, rec.TipoInscricao, rec.Inscricao, rec.PIS, rec.Categoria, rec.Admissao)) return QString();
  if (!RegrasDeSaldo(v)) return QString();
  TContaSaldoTrabalhador conta;
  ChaveConta(conta, v);
  if (conta.ExisteSaldo() && U::Truncar(v.Rescisao().SaldoRescisorio, 2) != U::Truncar(conta.SomaSaldo(), 2))
    return QStringLiteral("0435");
  return QString();
}

// ---------------------------------------------------------------- marking

bool TArvore::MarcarVinculo(TIdNo no, bool Aceito) {
  // A declined warning or an unknown node refuses the marking before anything is read or written.
  if (!LocalizarNo(no) || !Aceito) return false;
  const TRecArvore rec = RegistroAtual();
  TVinculo v;
  if (!CarregarVinculo(v, rec.TipoInscricao, rec.Inscricao, rec.PIS, rec.Categoria, rec.Admissao)) {
    // The link holds only its key and perhaps 0338, and that message is shown.
    TratarFalhaParticipacao(ModoMostrar, v, nullptr);
    return false;
  }
  if (!VerificarParticipacao(ModoMostrar, v, QStringLiteral("PARTICIPAR"), nullptr)) return false;
  // The database state is written before the tree images, so a failing write leaves the tree
  // unchanged. The parent company is then shown as participating.
  GravarEstadoMovimento(rec.TipoInscricao, rec.Inscricao, rec.PIS, rec.Categoria, rec.Admissao, 1);
  AtualizarNo(no, ImagemVinculo(1), 1);
  if (rec.IdPai) AtualizarNo(rec.IdPai, ImagemEmpresa(1), 1);
  return true;
}

namespace {
// Marks the links of the records in mode 2; answers whether some check failed and counts the
// marked links per company (by the company node).
struct TMarcacao {
  bool Falhou = false;
  std::vector<TIdNo> EmpresasMarcadas;
};
} // namespace

// The marking of many links is one unit of work: every state written and every finding recorded
// is committed together (joining the caller's transaction when one is open), and the tree shows
// the marked links only once that went through.

static TMarcacao MarcarRegistros(TArvore& arvore, const TArrArvore& regs, bool Aceito, const QString& Operacao) {
  // Company groups are found by a change of IdPai between consecutive links. Each run of links
  // under one parent is therefore one group, counted in EmpresasMarcadas when at least one of its
  // links was marked.
  TMarcacao m;
  std::vector<TIdNo> marcadosNaArvore;
  TEscopoTransacao transacao(*Sessao);
  TMemoriaReferencia memoria;
  TArvore::TEscopoChaves chaves(arvore);
  TIdNo empresaAtual = 0;
  int marcados = 0;
  auto fecharEmpresa = [&] {
    if (empresaAtual && marcados > 0) m.EmpresasMarcadas.push_back(empresaAtual);
  };
  for (const TRecArvore& r : regs) {
    if (!EhVinculo(r)) continue;
    if (r.IdPai != empresaAtual) {
      fecharEmpresa();
      empresaAtual = r.IdPai;
      marcados = 0;
    }
    // Closed or processed links are skipped but still open their company's group.
    if (r.EstadoMovimento == 2 || r.EstadoMovimento == 3) continue;
    // When the warning was declined, links whose account situation is 3 are left out without a
    // finding.
    if (!Aceito && r.SituacaoConta == 3) continue;
    TVinculo v;
    arvore.LocalizarNo(r.IdNo);
    if (!TArvore::CarregarVinculo(v, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao)) {
      arvore.TratarFalhaParticipacao(TArvore::ModoRegistrar, v, nullptr);
      m.Falhou = true;
      continue;
    }
    if (!arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, Operacao, nullptr)) {
      m.Falhou = true;
      continue;
    }
    // The state is written inside the transaction. The node image waits for the loop after
    // Confirmar, so a failed commit never shows marks that were not stored.
    arvore.GravarEstadoMovimento(r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao, 1);
    marcadosNaArvore.push_back(r.IdNo);
    ++marcados;
  }
  fecharEmpresa();
  transacao.Confirmar();
  for (TIdNo no : marcadosNaArvore) arvore.AtualizarNo(no, TArvore::ImagemVinculo(1), 1);
  return m;
}

// Only direct children of the company are marked. This returns true when no check failed, the
// opposite of MarcarTodos.
bool TArvore::MarcarEmpresa(TIdNo no, bool Aceito) {
  TArrArvore regs;
  for (const TRecArvore& r : Registros())
    if (r.IdPai == no) regs.push_back(r);
  const TMarcacao m = MarcarRegistros(*this, regs, Aceito, QStringLiteral("PARTICIPAR_EMPRESA"));
  if (!m.EmpresasMarcadas.empty()) AtualizarNo(no, ImagemEmpresa(1), 1);
  return !m.Falhou;
}

bool TArvore::MarcarTodos(bool Aceito) {
  const TArrArvore regs = Registros();
  // An empty tree throws instead of returning. The result is true when some check failed;
  // Participar relies on this inverse convention.
  if (regs.empty()) throw ENegocio(QStringLiteral("Árvore vazia."));
  const TMarcacao m = MarcarRegistros(*this, regs, Aceito, QStringLiteral("PARTICIPAR_RESP"));
  for (TIdNo e : m.EmpresasMarcadas) AtualizarNo(e, ImagemEmpresa(1), 1);
  return m.Falhou;
}

// ---------------------------------------------------------------- unmarking

void TArvore::DesmarcarVinculo(TIdNo no, TAlteracoesArvore* Depois) {
  TRecArvore rec;
  if (!Registro(no, rec)) return;
  LocalizarNo(no);
  // The state is written at once. Only the tree images wait when Depois is given.
  GravarEstadoMovimento(rec.TipoInscricao, rec.Inscricao, rec.PIS, rec.Categoria, rec.Admissao, 0);
  // The inscription is zero-padded to 14 digits for SituacaoEmpresa, e.g. 123 becomes
  // "00000000000123".
  const QString numero = QStringLiteral("%1").arg(rec.Inscricao, 14, 10, QLatin1Char('0'));
  // The company situation is queried after the state-0 write, so it is taken with this link
  // already unmarked.
  const int situacao = rec.IdPai ? SituacaoEmpresa(QString::number(rec.TipoInscricao), numero) : 0;
  // The lambda captures copies, so it can still run from Depois after rec and this call are gone,
  // e.g. after a commit.
  auto aplicar = [this, no, pai = rec.IdPai, situacao] {
    AtualizarNo(no, ImagemVinculo(0), 0);
    if (pai) AtualizarNo(pai, ImagemEmpresa(situacao), situacao);
  };
  if (Depois) Depois->push_back(aplicar);
  else aplicar();
}

void TArvore::DesmarcarEmpresa(TIdNo no, const QList<int>& Estados, TAlteracoesArvore* Depois) {
  TRecArvore rec;
  if (!Registro(no, rec)) return;
  // One statement resets every link of the company whose state is in Estados.
  AtualizarEstadosEmpresa(rec.TipoInscricao, 0, Estados, rec.Inscricao);
  std::vector<TIdNo> vinculos;
  const TArrArvore regs = Registros();
  // Only records after the company node, with the same inscription and type, are collected. Their
  // cached states still hold the old values, which is what the Estados filter needs.
  bool depois = false;
  for (const TRecArvore& r : regs) {
    if (r.IdNo == no) {
      depois = true;
      continue;
    }
    if (depois && EhVinculo(r) && r.Inscricao == rec.Inscricao && r.TipoInscricao == rec.TipoInscricao &&
        Estados.contains(r.EstadoMovimento))
      vinculos.push_back(r.IdNo);
  }
  auto aplicar = [this, no, vinculos] {
    AtualizarNo(no, ImagemEmpresa(0), 0);
    for (TIdNo v : vinculos) AtualizarNo(v, ImagemVinculo(0), 0);
  };
  if (Depois) Depois->push_back(aplicar);
  else aplicar();
}

void TArvore::DesmarcarTodos(const QList<int>& Estados, TAlteracoesArvore* Depois) {
  const TArrArvore regs = Registros();
  // Children of a company already unmarked as a whole are remembered, so they are not unmarked a
  // second time one by one.
  QHash<TIdNo, bool> feitos; // links already unmarked with their company
  for (const TRecArvore& r : regs) {
    if (!Estados.contains(r.EstadoMovimento) || feitos.contains(r.IdNo)) continue;
    // Level-1 nodes of type "E" or "A" are unmarked with their links. Other records in Estados are
    // handled individually only when they are link nodes.
    if (EhEmpresa(r) && (r.TipoNo == QLatin1String("E") || r.TipoNo == QLatin1String("A"))) {
      DesmarcarEmpresa(r.IdNo, Estados, Depois);
      for (const TRecArvore& f : regs)
        if (f.IdPai == r.IdNo) feitos.insert(f.IdNo, true);
    } else if (EhVinculo(r)) {
      DesmarcarVinculo(r.IdNo, Depois);
    }
  }
}

void TArvore::MarcarEncerrado(TIdNo no) {
  TRecArvore rec;
  if (!Registro(no, rec)) return;
  GravarEstadoMovimento(rec.TipoInscricao, rec.Inscricao, rec.PIS, rec.Categoria, rec.Admissao, 2);
  AtualizarNo(no, ImagemVinculo(2), 2);
}

// ---------------------------------------------------------------- statements

void TArvore::GravarEstadoMovimento(int Tipo, qint64 Inscricao, qint64 Pis, int Categoria, TDateTime Admissao,
                                    int Estado) {
  // The state value comes first, followed by the key values in the order of the placeholders of
  // CondicaoChaveVinculo.
  TValoresSQL valores{TValorSQL::InteiroComZero(Estado)};
  for (TValorSQL& v : TNegocio::ValoresChaveVinculo(Tipo, Inscricao, Pis, Categoria, Admissao)) valores.push_back(v);
  ::Sessao->ExecutarComando(
      QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = ? WHERE ") +
          TNegocio::CondicaoChaveVinculo(),
      valores);
}

void TArvore::AtualizarEstadosEmpresa(int Tipo, int Estado, const QList<int>& Estados, qint64 Inscricao) {
  QStringList lista;
  // The states are written as literal numbers and joined with commas inside IN (...); this
  // statement builds its SQL text instead of binding parameters.
  for (int e : Estados) lista << U::SQLInteiroComZero(e);
  ::Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET   IC_ESTADO_MOVIMENTO = ") +
                            U::SQLInteiroComZero(Estado) + QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA  =  ") +
                            U::SQLInteiro(Tipo) + QStringLiteral(" AND   NU_INSCRICAO        =  ") +
                            U::SQLInteiro64(Inscricao) + QStringLiteral(" AND   IC_ESTADO_MOVIMENTO IN (") +
                            lista.join(QLatin1Char(',')) + QStringLiteral(")"));
}

void TArvore::ExcluirAbertura() { ::Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO")); }

void TArvore::EncerrarMovimento() {
  // With the opening rows deleted and DataPagamento null, every later DataPagamento > 0 check
  // refuses until a new opening is saved.
  ExcluirAbertura();
  DataPagamento = DataNula;
}

int TArvore::ContarParticipantes() const {
  Trava t(FTrava);
  int n = 0;
  // Any record above the root in state 1 counts, so a company in state 1 counts as well as each of
  // its links.
  for (const TRecArvore& r : FRegistros)
    if (r.Nivel > 0 && r.EstadoMovimento == 1) ++n;
  return n;
}

void TArvore::RepintarDoBanco() {
  auto ds = ::Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, IC_ESTADO_MOVIMENTO "
      "FROM SFGTBG04_VINCULO_EMPREGATICIO"));
  // Keys join type, inscription, PIS, category and the admission day. The date is cut to its day,
  // so a time part does not split one link into two keys.
  QHash<QString, int> estados;
  auto chave = [](int tipo, qint64 insc, qint64 pis, int cat, TDateTime adm) {
    return QStringLiteral("%1/%2/%3/%4/%5").arg(tipo).arg(insc).arg(pis).arg(cat).arg(static_cast<qint64>(Datas::SomenteData(adm)));
  };
  for (ds->First(); !ds->Eof(); ds->Next())
    estados.insert(chave(ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger(),
                         ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64(),
                         ds->FieldByName(QStringLiteral("NU_PIS")).AsInt64(),
                         ds->FieldByName(QStringLiteral("NU_CATEGORIA")).AsInteger(),
                         ds->FieldByName(QStringLiteral("DT_ADMISSAO_VINCULO")).AsDateTime()),
                   ds->FieldByName(QStringLiteral("IC_ESTADO_MOVIMENTO")).AsInteger());
  const TArrArvore regs = Registros();
  for (const TRecArvore& r : regs) {
    if (!EhVinculo(r)) continue;
    // A link with no row in the table keeps its tree state, and only changed links are repainted.
    const int e = estados.value(chave(r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao), r.EstadoMovimento);
    if (e != r.EstadoMovimento) AtualizarNo(r.IdNo, ImagemVinculo(e), e);
  }
  // Company situations are refreshed after all links, so each one sees its links' new images.
  for (const TRecArvore& r : regs)
    if (EhEmpresa(r)) AtualizarSituacaoEmpresa(r.IdNo);
}
