#include "unTDBUtils.h"
#include "unApresentador.h"
#include "unExcecoes.h"
#include "unUtilitarios.h"
#include <QFile>
#include <QTextStream>

// ---------- TValorSQL

namespace {
// The literal without its quotes: the text the engine reads as it reads the literal.
QString SemAspas(const QString& literal) { return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'")); }
} // namespace

TValorSQL TValorSQL::Texto(const QString& texto) {
  if (texto.trimmed().isEmpty()) return Nulo();
  return TValorSQL(texto.isNull() ? QString(QLatin1String("")) : texto, TForma::Citado);
}

TValorSQL TValorSQL::TextoVazio(const QString& texto) {
  return TValorSQL(texto.isNull() ? QString(QLatin1String("")) : texto, TForma::Citado);
}

TValorSQL TValorSQL::Logico(bool valor) { return TValorSQL(valor ? QStringLiteral("S") : QStringLiteral("N"), TForma::Citado); }

TValorSQL TValorSQL::Inteiro(int valor) { return valor == 0 ? Nulo() : TValorSQL(QString::number(valor), TForma::Numero); }

TValorSQL TValorSQL::Inteiro64(qint64 valor) {
  return valor == 0 ? Nulo() : TValorSQL(QString::number(valor), TForma::Numero);
}

TValorSQL TValorSQL::InteiroComZero(qint64 valor) { return TValorSQL(QString::number(valor), TForma::Numero); }

TValorSQL TValorSQL::Decimal(double valor) {
  const QString literal = TUtilitarios::SQLDecimal(valor);
  return valor == 0 ? Nulo() : TValorSQL(literal, TForma::Numero);
}

TValorSQL TValorSQL::ValorComPonto(double valor) { return TValorSQL(TUtilitarios::ValorComPonto(valor), TForma::Numero); }

TValorSQL TValorSQL::Data(TDateTime data, bool somenteData, bool comMilissegundos) {
  const QString literal = TUtilitarios::SQLData(data, somenteData, comMilissegundos); // raises as it does
  if (!literal.startsWith(QLatin1Char('\''))) return TValorSQL(QString(), TForma::NuloData);
  return TValorSQL(SemAspas(literal), TForma::Citado);
}

TValorSQL TValorSQL::Nulo() { return TValorSQL(QString(), TForma::Nulo); }

QString TValorSQL::Literal() const {
  switch (FForma) {
  case TForma::Nulo: return QStringLiteral("Null");
  case TForma::NuloData: return QStringLiteral("NULL");
  case TForma::Numero: return FValor;
  case TForma::Citado: break;
  }
  QString t = FValor;
  t.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString SQLComValores(const QString& sql, const TValoresSQL& valores) {
  QString r;
  r.reserve(sql.size() + 16 * static_cast<int>(valores.size()));
  size_t proximo = 0;
  QChar aspas; // inside a quoted text or name: the quote that ends it
  for (const QChar c : sql) {
    if (!aspas.isNull()) {
      if (c == aspas) aspas = QChar();
      r += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      aspas = c;
      r += c;
    } else if (c == QLatin1Char('?') && proximo < valores.size()) {
      r += valores[proximo++].Literal();
    } else {
      r += c;
    }
  }
  return r;
}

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
    LiberarPreparados();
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
  LiberarPreparados();
  PrepararConexao();
  FConexao.Abrir(FParametros);
  Conectado = true;
}

void TIbxUtils::Desconectar() {
  LiberarPreparados();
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

void TIbxUtils::LiberarPreparados() { FPreparados.clear(); }

FB::TComandoPreparado& TIbxUtils::Preparado(const QString& sql, FB::TTransacao& transacao) {
  auto it = FPreparados.find(sql);
  if (it != FPreparados.end()) return *it->second;
  // The shapes are the program's own texts; a caller building texts by the value would only
  // fill the cache, which then starts again.
  if (FPreparados.size() >= 512) FPreparados.clear();
  auto comando = std::make_unique<FB::TComandoPreparado>(FConexao, transacao, sql);
  return *FPreparados.emplace(sql, std::move(comando)).first->second;
}

namespace {
QStringList Textos(const TValoresSQL& valores) {
  QStringList t;
  t.reserve(static_cast<qsizetype>(valores.size()));
  for (const TValorSQL& v : valores) t << v.Valor();
  return t;
}
} // namespace

qint64 TIbxUtils::ExecutarComando(const QString& sql, const TValoresSQL& valores, TComando* comando) {
  FConexao.VerificarDono(); // before the session's own state is read
  FB::TTransacao& tra = comando ? comando->Transacao() : FTransacao;
  const bool iniciou = !tra.Ativa();
  if (iniciou) tra.Iniciar();
  try {
    const qint64 linhas = Preparado(sql, tra).Executar(tra, Textos(valores));
    if (LogSQL) GravarLogSQL(SQLComValores(sql, valores), nullptr);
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
      GravarLogSQL(SQLComValores(sql, valores), &msg);
    }
    throw;
  }
}

std::unique_ptr<TConjuntoDados> TIbxUtils::ExecutarConsulta(const QString& sql, const TValoresSQL& valores) {
  FConexao.VerificarDono();
  const bool ativa = FTransacao.Ativa();
  const QDateTime inicio = LogSQL ? QDateTime::currentDateTime() : QDateTime();
  try {
    if (!ativa) FTransacao.Iniciar();
    auto resultado = Preparado(sql, FTransacao).Consultar(FTransacao, Textos(valores));
    if (LogSQL) {
      const QDateTime fim = QDateTime::currentDateTime();
      QTime dif = QTime(0, 0).addMSecs(static_cast<int>(inicio.msecsTo(fim)));
      QString texto = SQLComValores(sql, valores) + QChar(13) + QStringLiteral("Tempo ") +
                      inicio.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" a ") +
                      fim.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Diferença ") +
                      dif.toString(QStringLiteral("HH:mm:ss"));
      GravarLogSQL(texto, nullptr);
    }
    if (!ativa) FTransacao.Confirmar();
    return resultado;
  } catch (const EVorn& e) {
    if (LogSQL) {
      QString msg = e.Mensagem();
      GravarLogSQL(SQLComValores(sql, valores), &msg);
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
// Savepoint names differ between the units open at once: a unit nested in another must not
// replace the outer one's savepoint. Units nest as scopes, so the depth tells them apart, and
// the same few names come back: their statements are kept prepared like any per-link statement.
thread_local int ProfundidadeUnidades = 0;
QString NomePontoSalvamento(const QString& nome) {
  return nome + QLatin1Char('_') + QString::number(ProfundidadeUnidades);
}
} // namespace

TUnidadeGravacao::TUnidadeGravacao(TIbxUtils& sessao, const QString& nome)
    : FSessao(sessao), FEscopo(sessao), FNome(NomePontoSalvamento(nome)) {
  if (!FEscopo.Iniciou()) {
    FSessao.ExecutarComando(QStringLiteral("SAVEPOINT ") + FNome, TValoresSQL{});
    FPontoSalvamento = true;
  }
  ++ProfundidadeUnidades;
}

TUnidadeGravacao::~TUnidadeGravacao() {
  --ProfundidadeUnidades;
  if (FConfirmada || !FPontoSalvamento) return; // FEscopo rolls back what it started
  try {
    FSessao.ExecutarComando(QStringLiteral("ROLLBACK TO SAVEPOINT ") + FNome, TValoresSQL{});
    FSessao.ExecutarComando(QStringLiteral("RELEASE SAVEPOINT ") + FNome, TValoresSQL{});
  } catch (...) {
  }
}

void TUnidadeGravacao::Confirmar() {
  if (FConfirmada) return;
  if (FPontoSalvamento) {
    // Inside the caller's transaction: the unit is done once its savepoint is released; a
    // failure leaves it to the destructor, which undoes the unit.
    FSessao.ExecutarComando(QStringLiteral("RELEASE SAVEPOINT ") + FNome, TValoresSQL{});
    FConfirmada = true;
    return;
  }
  // On its own transaction: done only once the commit went through (a failed commit is rolled
  // back by the scope and raised).
  FEscopo.Confirmar();
  FConfirmada = true;
}
