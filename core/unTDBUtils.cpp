#include "unTDBUtils.h"
#include "unApresentador.h"
#include "unExcecoes.h"
#include <QFile>
#include <QTextStream>

void TDBUtils::GravarLogSQL(const QString& sql, const QString* erro) {
  if (ArquivoLogSQL.isEmpty()) return;
  QFile arquivo(ArquivoLogSQL);
  // A log that cannot be written is passed over: it must never stop the statement.
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QTextStream s(&arquivo);
  s.setEncoding(QStringConverter::Utf8);
  const QString nl = QStringLiteral("\n");
  s << nl;
  s << ApresentadorAtual().CaptionJanelaAtiva() << nl;
  s << Datas::Formatar(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Datas::Agora()) << " ----------------------" << nl;
  s << sql << nl;
  if (erro) {
    s << "ERRO              ----------------------" << nl;
    QString linha = *erro;
    linha.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s << linha << nl;
  } else {
    s << "SUCESSO             ----------------------" << nl;
  }
  s << nl;
}

TIbxUtils::TIbxUtils() : FTransacao(FConexao, FB::TipoTransacao::Sessao) {}

TIbxUtils::~TIbxUtils() {
  try {
    if (FTransacao.Ativa()) FTransacao.Desfazer();
    FConexao.Fechar();
  } catch (...) {
  }
}

bool TIbxUtils::EmTransacao() const { return FTransacao.Ativa(); }

void TIbxUtils::PrepararConexao() {
  FParametros = FB::TParametrosConexao{};
  FParametros.Banco = NomeBanco;
  FParametros.Usuario = Usuario;
  FParametros.Senha = Senha;
}

void TIbxUtils::Conectar() {
  Conectado = false;
  PrepararConexao();
  FConexao.Abrir(FParametros);
  Conectado = true;
}

void TIbxUtils::Desconectar() {
  if (FTransacao.Ativa()) FTransacao.Desfazer();
  Conectado = false;
}

void TIbxUtils::IniciarTransacao() { FTransacao.Iniciar(); }
void TIbxUtils::ConfirmarTransacao() { FTransacao.Confirmar(); }
void TIbxUtils::DesfazerTransacao() { FTransacao.Desfazer(); }

std::unique_ptr<TComando> TIbxUtils::CriarComando() { return std::make_unique<TComando>(FConexao); }

qint64 TIbxUtils::ExecutarComando(const QString& sql, TComando* comando) {
  FConexao.VerificarDono(); // before the session's own state is read
  FB::TTransacao& tra = comando ? comando->Transacao() : FTransacao;
  const bool iniciou = !tra.Ativa();
  if (iniciou) tra.Iniciar();
  try {
    qint64 linhas = FConexao.Executar(tra, sql);
    if (LogSQL) GravarLogSQL(sql, nullptr);
    if (iniciou) tra.Confirmar();
    return linhas;
  } catch (const EVorn& e) {
    if (iniciou) {
      try {
        tra.Desfazer();
      } catch (...) {
      }
    }
    if (LogSQL) {
      QString msg = e.Mensagem();
      GravarLogSQL(sql, &msg);
    }
    throw;
  }
}

std::unique_ptr<TConjuntoDados> TIbxUtils::ExecutarConsulta(const QString& sql) {
  FConexao.VerificarDono();
  const bool ativa = FTransacao.Ativa();
  const QDateTime inicio = QDateTime::currentDateTime();
  try {
    if (!ativa) FTransacao.Iniciar();
    auto resultado = FConexao.Consultar(FTransacao, sql);
    const QDateTime fim = QDateTime::currentDateTime();
    if (LogSQL) {
      QTime dif = QTime(0, 0).addMSecs(static_cast<int>(inicio.msecsTo(fim)));
      QString texto = sql + QChar(13) + QStringLiteral("Tempo ") + inicio.toString(QStringLiteral("HH:mm:ss")) +
                      QStringLiteral(" a ") + fim.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Diferença ") +
                      dif.toString(QStringLiteral("HH:mm:ss"));
      GravarLogSQL(texto, nullptr);
    }
    if (!ativa) FTransacao.Confirmar();
    return resultado;
  } catch (const EVorn& e) {
    if (LogSQL) {
      QString msg = e.Mensagem();
      GravarLogSQL(sql, &msg);
    }
    if (!ativa) {
      try {
        FTransacao.Desfazer();
      } catch (...) {
      }
    }
    throw;
  }
}

TEscopoTransacao::TEscopoTransacao(TDBUtils& sessao) : FSessao(sessao) {
  if (!FSessao.EmTransacao()) {
    FSessao.IniciarTransacao();
    FIniciou = true;
  }
}

TEscopoTransacao::~TEscopoTransacao() {
  if (FIniciou && !FTerminou) {
    try {
      FSessao.DesfazerTransacao();
    } catch (...) {
    }
  }
}

void TEscopoTransacao::Confirmar() {
  if (!FIniciou || FTerminou) return;
  try {
    FSessao.ConfirmarTransacao();
  } catch (...) {
    // The commit failed: undo what is left of the transaction, so the session is clean for
    // the next command, and let the caller know.
    try {
      FSessao.DesfazerTransacao();
    } catch (...) {
    }
    FTerminou = true;
    throw;
  }
  FTerminou = true; // only a commit that went through finishes the scope
}

namespace {
// Savepoint names differ between the units open at once: a unit nested in another of the same
// kind must not replace the outer one's savepoint. The counter wraps so that the name stays a
// short identifier (open units are never a million deep).
QString NomePontoSalvamento(const QString& nome) {
  static quint32 contador = 0;
  contador = (contador + 1) % 1000000;
  return nome + QLatin1Char('_') + QString::number(contador);
}
} // namespace

TUnidadeGravacao::TUnidadeGravacao(TIbxUtils& sessao, const QString& nome)
    : FSessao(sessao), FEscopo(sessao), FNome(NomePontoSalvamento(nome)) {
  if (!FEscopo.Iniciou()) {
    FSessao.ExecutarComando(QStringLiteral("SAVEPOINT ") + FNome);
    FPontoSalvamento = true;
  }
}

TUnidadeGravacao::~TUnidadeGravacao() {
  if (FConfirmada || !FPontoSalvamento) return; // FEscopo rolls back what it started
  try {
    FSessao.ExecutarComando(QStringLiteral("ROLLBACK TO SAVEPOINT ") + FNome);
    FSessao.ExecutarComando(QStringLiteral("RELEASE SAVEPOINT ") + FNome);
  } catch (...) {
  }
}

void TUnidadeGravacao::Confirmar() {
  if (FConfirmada) return;
  if (FPontoSalvamento) {
    // Inside the caller's transaction: the unit is done once its savepoint is released; a
    // failure leaves it to the destructor, which undoes the unit.
    FSessao.ExecutarComando(QStringLiteral("RELEASE SAVEPOINT ") + FNome);
    FConfirmada = true;
    return;
  }
  // On its own transaction: done only once the commit went through (a failed commit is rolled
  // back by the scope and raised).
  FEscopo.Confirmar();
  FConfirmada = true;
}
