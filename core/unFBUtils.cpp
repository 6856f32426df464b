#include "unFBUtils.h"
#include "unSinais.h"
#include "unExcecoes.h"
#include <firebird/Interface.h>
#include <ibase.h>
#include <QByteArray>
#include <QDir>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace Firebird;

namespace FB {

namespace {

IMaster* Mestre() {
  static IMaster* mestre = fb_get_master_interface();
  return mestre;
}

QString TextoStatus(const IStatus* status) {
  char buffer[2048];
  Mestre()->getUtilInterface()->formatStatus(buffer, sizeof(buffer), const_cast<IStatus*>(status));
  return QString::fromUtf8(buffer).trimmed();
}

[[noreturn]] void Lancar(const FbException& e) {
  const IStatus* s = e.getStatus();
  const intptr_t* erros = s->getErrors();
  long isc = (erros && erros[0] == isc_arg_gds) ? static_cast<long>(erros[1]) : 0;
  int sqlcode = static_cast<int>(isc_sqlcode(erros));
  throw EBancoDados(TextoStatus(s), sqlcode, isc);
}

// Holds a status and a ThrowStatusWrapper around it for one call sequence.
struct TStatus {
  IStatus* status = Mestre()->getStatus();
  ThrowStatusWrapper envelope{status};
  ~TStatus() { status->dispose(); }
};

constexpr unsigned Dialeto = SQL_DIALECT_V6;

QByteArray Tpb(TipoTransacao tipo) {
  QByteArray t;
  t.append(char(isc_tpb_version3));
  if (tipo == TipoTransacao::Leitura) {
    t.append(char(isc_tpb_read));
    t.append(char(isc_tpb_concurrency));
    t.append(char(isc_tpb_nowait));
    return t;
  }
  t.append(char(isc_tpb_write));
  t.append(char(isc_tpb_read_committed));
  t.append(char(isc_tpb_rec_version));
  if (tipo == TipoTransacao::Auxiliar) {
    t.append(char(isc_tpb_nowait));
  } else {
    t.append(char(isc_tpb_wait));
    t.append(char(isc_tpb_lock_timeout));
    t.append(char(1));
    t.append(char(10)); // seconds
  }
  return t;
}

QString DecodificarTexto(const char* dados, int tamanho, unsigned charset) {
  // 4 = UTF8, 3 = UNICODE_FSS, 1 = OCTETS, 0 = NONE (taken as UTF-8 too), 53 = WIN1252
  if (charset == 53) return QString::fromLatin1(dados, tamanho);
  return QString::fromUtf8(dados, tamanho);
}

TDateTime DataDeIsc(ISC_DATE d) { return static_cast<double>(d) - 15018.0; }
double HoraDeIsc(ISC_TIME t) { return static_cast<double>(t) / (86400.0 * 10000.0); }

// Owns one reference of an interface: released when the owner leaves scope, whatever ends it.
// A handle closed or freed on the normal path is let go of with Soltar.
template <class T> struct TLiberar {
  void operator()(T* p) const { p->release(); }
};
template <class T> using TRef = std::unique_ptr<T, TLiberar<T>>;

// Closes/frees a handle with the call given; the owner lets go of it only once that succeeded
// (a failed close leaves it owned, so the release on unwinding still ends it).
template <class T, class F> void Soltar(TRef<T>& ref, F&& fechar) {
  if (!ref) return;
  fechar(ref.get());
  (void)ref.release();
}

QString LerBlob(IAttachment* anexo, ITransaction* tra, ISC_QUAD* id, unsigned charset) {
  TStatus st;
  TRef<IBlob> blob(anexo->openBlob(&st.envelope, tra, id, 0, nullptr));
  QByteArray conteudo;
  char buffer[16384];
  for (;;) {
    unsigned lidos = 0;
    int r = blob->getSegment(&st.envelope, sizeof(buffer), buffer, &lidos);
    if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
      conteudo.append(buffer, static_cast<int>(lidos));
      continue;
    }
    break;
  }
  Soltar(blob, [&](IBlob* b) { b->close(&st.envelope); });
  return DecodificarTexto(conteudo.constData(), conteudo.size(), charset);
}

} // namespace

bool EhCaminhoServidor(const QString& banco) {
  // "host:/path" or "host/porta:/path"; a path starting with "/" or "." is local, and so is
  // a one-letter drive prefix.
  if (banco.startsWith(QLatin1Char('/')) || banco.startsWith(QLatin1Char('.'))) return false;
  return banco.indexOf(QLatin1Char(':')) > 1;
}

void PrepararAmbiente() {
  if (std::getenv("FIREBIRD_LOCK")) return;
  QByteArray pasta;
  if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg && QDir(QString::fromLocal8Bit(xdg)).exists())
    pasta = QByteArray(xdg) + "/vorn-firebird";
  else
    pasta = QByteArray("/tmp/vorn-firebird-") + QByteArray::number(static_cast<qulonglong>(getuid()));
  QDir().mkpath(QString::fromLocal8Bit(pasta));
  setenv("FIREBIRD_LOCK", pasta.constData(), 1);
}

// ---------- TTransacao

TTransacao::~TTransacao() {
  if (FTransacao) {
    try {
      Desfazer();
    } catch (...) {
    }
  }
}

void TTransacao::Iniciar() {
  FConexao.VerificarDono();
  if (FTransacao) return;
  if (!FConexao.Aberta()) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  TStatus st;
  QByteArray tpb = Tpb(FTipo);
  try {
    FTransacao = FConexao.Handle()->startTransaction(&st.envelope, static_cast<unsigned>(tpb.size()),
                                                     reinterpret_cast<const unsigned char*>(tpb.constData()));
  } catch (const FbException& e) {
    Lancar(e);
  }
}

void TTransacao::Confirmar() {
  if (!FTransacao) return;
  FConexao.VerificarDono();
  TStatus st;
  try {
    FTransacao->commit(&st.envelope);
    FTransacao = nullptr;
  } catch (const FbException& e) {
    // A commit that fails leaves the transaction open on the server: roll it back and let go
    // of the handle, so nothing later joins a transaction that will never be committed.
    ITransaction* t = FTransacao;
    FTransacao = nullptr;
    try {
      TStatus desfazer;
      t->rollback(&desfazer.envelope);
    } catch (const FbException&) {
      t->release();
    }
    Lancar(e);
  }
}

void TTransacao::Desfazer() {
  if (!FTransacao) return;
  FConexao.VerificarDono();
  TStatus st;
  ITransaction* t = FTransacao;
  FTransacao = nullptr;
  try {
    t->rollback(&st.envelope);
  } catch (const FbException& e) {
    t->release();
    Lancar(e);
  }
}

// ---------- TConexao

TConexao::~TConexao() {
  try {
    Fechar();
  } catch (...) {
  }
}

namespace {
struct TDescartar {
  void operator()(IXpbBuilder* p) const { p->dispose(); }
};
using TDpb = std::unique_ptr<IXpbBuilder, TDescartar>;

TDpb MontarDpb(TStatus& st, const TParametrosConexao& p, bool criar) {
  TDpb dpb(Mestre()->getUtilInterface()->getXpbBuilder(&st.envelope, IXpbBuilder::DPB, nullptr, 0));
  dpb->insertString(&st.envelope, isc_dpb_user_name, p.Usuario.toUtf8().constData());
  if (!p.Senha.isEmpty()) dpb->insertString(&st.envelope, isc_dpb_password, p.Senha.toUtf8().constData());
  dpb->insertString(&st.envelope, isc_dpb_lc_ctype, p.Charset.toUtf8().constData());
  if (!EhCaminhoServidor(p.Banco)) dpb->insertString(&st.envelope, isc_dpb_config, "Providers=Engine12");
  if (criar) {
    dpb->insertInt(&st.envelope, isc_dpb_page_size, 8192);
    dpb->insertString(&st.envelope, isc_dpb_set_db_charset, "UTF8");
    dpb->insertInt(&st.envelope, isc_dpb_sql_dialect, 3);
  }
  return dpb;
}
} // namespace

void TConexao::Criar(const TParametrosConexao& p) {
  PrepararAmbiente();
  Fechar();
  TStatus st;
  try {
    TDpb dpb = MontarDpb(st, p, true);
    TRef<IProvider> prov(Mestre()->getDispatcher());
    FAnexo = prov->createDatabase(&st.envelope, p.Banco.toUtf8().constData(), dpb->getBufferLength(&st.envelope),
                                  dpb->getBuffer(&st.envelope));
  } catch (const FbException& e) {
    Lancar(e);
  }
}

void TConexao::Abrir(const TParametrosConexao& p) {
  PrepararAmbiente();
  Fechar();
  TStatus st;
  try {
    TDpb dpb = MontarDpb(st, p, false);
    TRef<IProvider> prov(Mestre()->getDispatcher());
    FAnexo = prov->attachDatabase(&st.envelope, p.Banco.toUtf8().constData(), dpb->getBufferLength(&st.envelope),
                                  dpb->getBuffer(&st.envelope));
  } catch (const FbException& e) {
    Lancar(e);
  }
}

void TConexao::Fechar() {
  if (!FAnexo) return;
  TStatus st;
  IAttachment* a = FAnexo;
  FAnexo = nullptr;
  try {
    a->detach(&st.envelope);
  } catch (const FbException& e) {
    a->release();
    Lancar(e);
  }
}

void TConexao::VerificarDono() const {
  const std::thread::id dono = FDono.load();
  if (dono != std::thread::id() && dono != std::this_thread::get_id())
    throw EBancoDados(QStringLiteral("A conexão com o banco de dados pertence à tarefa em execução."));
}

qint64 TConexao::Executar(TTransacao& tra, const QString& sql) {
  Sinais::VerificarInterrupcao();
  VerificarDono();
  if (!FAnexo) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  tra.Iniciar();
  TStatus st;
  try {
    QByteArray texto = sql.toUtf8();
    TRef<IStatement> stmt(FAnexo->prepare(&st.envelope, tra.Handle(), 0, texto.constData(), Dialeto, 0));
    stmt->execute(&st.envelope, tra.Handle(), nullptr, nullptr, nullptr, nullptr);
    qint64 linhas = static_cast<qint64>(stmt->getAffectedRecords(&st.envelope));
    Soltar(stmt, [&](IStatement* s) { s->free(&st.envelope); });
    return linhas;
  } catch (const FbException& e) {
    Lancar(e);
  }
}

void TConexao::ExecutarIsolado(const QString& sql) {
  TTransacao t(*this, TipoTransacao::Auxiliar);
  Executar(t, sql);
  t.Confirmar();
}

// The columns of a result: names and where each value lies in the output message, and the
// decoding of one fetched message into a row.
class TColunasResultado {
public:
  TColunasResultado(TStatus& st, IMessageMetadata* meta) {
    const unsigned n = meta->getCount(&st.envelope);
    FCols.resize(n);
    for (unsigned i = 0; i < n; ++i) {
      const char* alias = meta->getAlias(&st.envelope, i);
      FNomes << QString::fromUtf8(alias && *alias ? alias : meta->getField(&st.envelope, i));
      FCols[i] = {meta->getType(&st.envelope, i) & ~1u, meta->getLength(&st.envelope, i),
                  meta->getOffset(&st.envelope, i), meta->getNullOffset(&st.envelope, i),
                  meta->getCharSet(&st.envelope, i), meta->getScale(&st.envelope, i)};
    }
    FTamanho = meta->getMessageLength(&st.envelope);
  }
  unsigned Quantidade() const { return static_cast<unsigned>(FCols.size()); }
  unsigned TamanhoMensagem() const { return FTamanho; }
  const QStringList& Nomes() const { return FNomes; }

  std::vector<TValor> Linha(const unsigned char* buffer, IAttachment* anexo, ITransaction* tra) const {
    const unsigned n = Quantidade();
    std::vector<TValor> linha(n);
    for (unsigned i = 0; i < n; ++i) {
      const Col& c = FCols[i];
      TValor& v = linha[i];
      if (*reinterpret_cast<const short*>(&buffer[c.nulo])) continue;
      const unsigned char* p = &buffer[c.offset];
      auto inteiro = [&](qint64 valor) {
        if (c.escala < 0) {
          v.tipo = TValor::Decimal;
          v.escala = -c.escala;
        } else {
          v.tipo = TValor::Inteiro;
          for (int k = 0; k < c.escala; ++k) valor *= 10;
        }
        v.inteiro = valor;
      };
      switch (c.tipo) {
      case SQL_TEXT: {
        v.tipo = TValor::Texto;
        v.texto = DecodificarTexto(reinterpret_cast<const char*>(p), static_cast<int>(c.tamanho), c.charset);
        // CHAR columns come padded with blanks: keep the value without its padding.
        while (v.texto.endsWith(QLatin1Char(' '))) v.texto.chop(1);
        break;
      }
      case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, sizeof(len));
        v.tipo = TValor::Texto;
        v.texto = DecodificarTexto(reinterpret_cast<const char*>(p + 2), len, c.charset);
        break;
      }
      case SQL_SHORT: { short x; std::memcpy(&x, p, sizeof(x)); inteiro(x); break; }
      case SQL_LONG: { ISC_LONG x; std::memcpy(&x, p, sizeof(x)); inteiro(x); break; }
      case SQL_INT64: { ISC_INT64 x; std::memcpy(&x, p, sizeof(x)); inteiro(x); break; }
      case SQL_FLOAT: { float x; std::memcpy(&x, p, sizeof(x)); v.tipo = TValor::Flutuante; v.real = x; break; }
      case SQL_DOUBLE:
      case SQL_D_FLOAT: { double x; std::memcpy(&x, p, sizeof(x)); v.tipo = TValor::Flutuante; v.real = x; break; }
      case SQL_TYPE_DATE: { ISC_DATE x; std::memcpy(&x, p, sizeof(x)); v.tipo = TValor::Data; v.real = DataDeIsc(x); break; }
      case SQL_TYPE_TIME: { ISC_TIME x; std::memcpy(&x, p, sizeof(x)); v.tipo = TValor::Hora; v.real = HoraDeIsc(x); break; }
      case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof(x));
        v.tipo = TValor::DataHora;
        double d = DataDeIsc(x.timestamp_date);
        double h = HoraDeIsc(x.timestamp_time);
        v.real = d >= 0 ? d + h : d - h;
        break;
      }
      case SQL_BOOLEAN: { v.tipo = TValor::Logico; v.inteiro = *p ? 1 : 0; break; }
      case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof(id));
        v.tipo = TValor::Texto;
        v.texto = LerBlob(anexo, tra, &id, c.charset);
        break;
      }
      default:
        throw EBancoDados(QStringLiteral("Tipo de coluna não suportado (%1) em %2").arg(c.tipo).arg(FNomes[i]));
      }
    }
    return linha;
  }

private:
  struct Col {
    unsigned tipo, tamanho, offset, nulo, charset;
    int escala;
  };
  std::vector<Col> FCols;
  QStringList FNomes;
  unsigned FTamanho = 0;
};

namespace {

// Fetches every row of an open cursor and closes it.
std::unique_ptr<TConjuntoDados> LerCursor(TStatus& st, IResultSet* aberto, const TColunasResultado& colunas,
                                          IAttachment* anexo, ITransaction* tra) {
  TRef<IResultSet> cursor(aberto);
  std::vector<std::vector<TValor>> linhas;
  std::vector<unsigned char> buffer(colunas.TamanhoMensagem());
  while (cursor->fetchNext(&st.envelope, buffer.data()) == IStatus::RESULT_OK)
    linhas.push_back(colunas.Linha(buffer.data(), anexo, tra));
  Soltar(cursor, [&](IResultSet* c) { c->close(&st.envelope); });
  return std::make_unique<TConjuntoDados>(colunas.Nomes(), std::move(linhas));
}

} // namespace

std::unique_ptr<TConjuntoDados> TConexao::Consultar(TTransacao& tra, const QString& sql) {
  Sinais::VerificarInterrupcao();
  VerificarDono();
  if (!FAnexo) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  tra.Iniciar();
  TStatus st;
  try {
    QByteArray texto = sql.toUtf8();
    TRef<IStatement> stmt(FAnexo->prepare(&st.envelope, tra.Handle(), 0, texto.constData(), Dialeto,
                                          IStatement::PREPARE_PREFETCH_METADATA));
    TRef<IMessageMetadata> meta(stmt->getOutputMetadata(&st.envelope));
    const TColunasResultado colunas(st, meta.get());
    std::unique_ptr<TConjuntoDados> resultado;
    if (colunas.Quantidade() > 0)
      resultado = LerCursor(st, stmt->openCursor(&st.envelope, tra.Handle(), nullptr, nullptr, meta.get(), 0), colunas,
                            FAnexo, tra.Handle());
    else
      resultado = std::make_unique<TConjuntoDados>(colunas.Nomes(), std::vector<std::vector<TValor>>{});
    meta.reset();
    Soltar(stmt, [&](IStatement* s) { s->free(&st.envelope); });
    return resultado;
  } catch (const FbException& e) {
    Lancar(e);
  }
}

// ---------- TComandoPreparado

namespace {
// Bytes of one text parameter: a column of 1000 characters in UTF-8 with room to spare.
constexpr unsigned TamanhoParametro = 8000;
} // namespace

TComandoPreparado::TComandoPreparado(TConexao& conexao, TTransacao& transacao, const QString& sql)
    : FConexao(conexao), FTransacao(transacao), FSql(sql) {
  FConexao.VerificarDono();
  if (!FConexao.Handle()) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  FTransacao.Iniciar();
  TStatus st;
  IMessageMetadata* entrada = nullptr;
  IMetadataBuilder* construtor = nullptr;
  try {
    const QByteArray texto = sql.toUtf8();
    FComando = FConexao.Handle()->prepare(&st.envelope, FTransacao.Handle(), 0, texto.constData(), Dialeto,
                                          IStatement::PREPARE_PREFETCH_METADATA);
    const unsigned tipo = FComando->getType(&st.envelope);
    FCursor = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
    FSaida = FComando->getOutputMetadata(&st.envelope);
    FColunas = std::make_shared<const TColunasResultado>(st, FSaida);
    if (FColunas->Quantidade() == 0) {
      FSaida->release();
      FSaida = nullptr;
    } else {
      FBufferSaida.assign(FColunas->TamanhoMensagem(), 0);
    }
    entrada = FComando->getInputMetadata(&st.envelope);
    FQuantidade = static_cast<int>(entrada->getCount(&st.envelope));
    construtor = entrada->getBuilder(&st.envelope);
    for (unsigned i = 0; i < static_cast<unsigned>(FQuantidade); ++i) {
      const unsigned tipoParametro = entrada->getType(&st.envelope, i) & ~1u;
      FFlutuante.push_back(tipoParametro == SQL_DOUBLE || tipoParametro == SQL_FLOAT || tipoParametro == SQL_D_FLOAT);
      if (FFlutuante.back()) {
        construtor->setType(&st.envelope, i, SQL_DOUBLE + 1);
        construtor->setLength(&st.envelope, i, sizeof(double));
        construtor->setScale(&st.envelope, i, 0);
        continue;
      }
      construtor->setType(&st.envelope, i, SQL_VARYING + 1);
      construtor->setLength(&st.envelope, i, TamanhoParametro);
      construtor->setCharSet(&st.envelope, i, 4); // UTF8
      construtor->setSubType(&st.envelope, i, 0);
      construtor->setScale(&st.envelope, i, 0);
    }
    FMetadados = construtor->getMetadata(&st.envelope);
    construtor->release();
    construtor = nullptr;
    entrada->release();
    entrada = nullptr;
    FBuffer.assign(FMetadados->getMessageLength(&st.envelope), 0);
    for (unsigned i = 0; i < static_cast<unsigned>(FQuantidade); ++i) {
      FDeslocamentos.push_back(FMetadados->getOffset(&st.envelope, i));
      FNulos.push_back(FMetadados->getNullOffset(&st.envelope, i));
    }
  } catch (const FbException& e) {
    if (construtor) construtor->release();
    if (entrada) entrada->release();
    if (FMetadados) FMetadados->release();
    if (FSaida) FSaida->release();
    if (FComando) FComando->release();
    FMetadados = nullptr;
    FSaida = nullptr;
    FComando = nullptr;
    Lancar(e);
  }
}

TComandoPreparado::~TComandoPreparado() {
  if (FMetadados) FMetadados->release();
  if (FSaida) FSaida->release();
  if (FComando) {
    TStatus st;
    try {
      FComando->free(&st.envelope);
    } catch (...) {
      FComando->release();
    }
  }
}

void TComandoPreparado::Preencher(const QStringList& valores) {
  if (valores.size() != FQuantidade)
    throw EBancoDados(QStringLiteral("Quantidade de valores (%1) diferente da de parâmetros (%2)")
                          .arg(valores.size())
                          .arg(FQuantidade));
  for (int i = 0; i < FQuantidade; ++i) {
    short* nulo = reinterpret_cast<short*>(&FBuffer[FNulos[i]]);
    if (valores[i].isNull()) {
      *nulo = -1;
      continue;
    }
    if (FFlutuante[i]) {
      bool ok = false;
      const double d = valores[i].trimmed().toDouble(&ok);
      if (!ok) throw EBancoDados(QStringLiteral("Número inválido para o parâmetro %1: %2").arg(i + 1).arg(valores[i]));
      *nulo = 0;
      std::memcpy(&FBuffer[FDeslocamentos[i]], &d, sizeof(d));
      continue;
    }
    const QByteArray t = valores[i].toUtf8();
    if (static_cast<unsigned>(t.size()) > TamanhoParametro)
      throw EBancoDados(QStringLiteral("Valor longo demais para o parâmetro %1").arg(i + 1));
    *nulo = 0;
    const unsigned short n = static_cast<unsigned short>(t.size());
    std::memcpy(&FBuffer[FDeslocamentos[i]], &n, sizeof(n));
    std::memcpy(&FBuffer[FDeslocamentos[i] + sizeof(n)], t.constData(), n);
  }
}

qint64 TComandoPreparado::Executar(const QStringList& valores) { return Executar(FTransacao, valores); }

qint64 TComandoPreparado::Executar(TTransacao& transacao, const QStringList& valores) {
  Sinais::VerificarInterrupcao();
  FConexao.VerificarDono();
  Preencher(valores);
  transacao.Iniciar();
  TStatus st;
  try {
    if (FCursor) {
      // A query run as a statement: its rows are read and counted.
      return static_cast<qint64>(
          LerCursor(st, FComando->openCursor(&st.envelope, transacao.Handle(), FMetadados, FBuffer.data(), FSaida, 0),
                    *FColunas, FConexao.Handle(), transacao.Handle())
              ->RecordCount());
    }
    FComando->execute(&st.envelope, transacao.Handle(), FMetadados, FBuffer.data(), FSaida,
                      FSaida ? FBufferSaida.data() : nullptr);
    return static_cast<qint64>(FComando->getAffectedRecords(&st.envelope));
  } catch (const FbException& e) {
    Lancar(e);
  }
}

std::unique_ptr<TConjuntoDados> TComandoPreparado::Consultar(const QStringList& valores) {
  return Consultar(FTransacao, valores);
}

std::unique_ptr<TConjuntoDados> TComandoPreparado::Consultar(TTransacao& transacao, const QStringList& valores) {
  Sinais::VerificarInterrupcao();
  FConexao.VerificarDono();
  Preencher(valores);
  transacao.Iniciar();
  TStatus st;
  try {
    if (FCursor)
      return LerCursor(st, FComando->openCursor(&st.envelope, transacao.Handle(), FMetadados, FBuffer.data(), FSaida, 0),
                       *FColunas, FConexao.Handle(), transacao.Handle());
    // A statement with output values (RETURNING, a procedure): one row.
    FComando->execute(&st.envelope, transacao.Handle(), FMetadados, FBuffer.data(), FSaida,
                      FSaida ? FBufferSaida.data() : nullptr);
    std::vector<std::vector<TValor>> linhas;
    if (FSaida) linhas.push_back(FColunas->Linha(FBufferSaida.data(), FConexao.Handle(), transacao.Handle()));
    return std::make_unique<TConjuntoDados>(FColunas->Nomes(), std::move(linhas));
  } catch (const FbException& e) {
    Lancar(e);
  }
}

} // namespace FB
