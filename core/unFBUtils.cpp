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

QString LerBlob(IAttachment* anexo, ITransaction* tra, ISC_QUAD* id, unsigned charset) {
  TStatus st;
  IBlob* blob = anexo->openBlob(&st.envelope, tra, id, 0, nullptr);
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
  blob->close(&st.envelope);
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
  TStatus st;
  try {
    FTransacao->commit(&st.envelope);
    FTransacao = nullptr;
  } catch (const FbException& e) {
    Lancar(e);
  }
}

void TTransacao::Desfazer() {
  if (!FTransacao) return;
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
IXpbBuilder* MontarDpb(TStatus& st, const TParametrosConexao& p, bool criar) {
  IXpbBuilder* dpb = Mestre()->getUtilInterface()->getXpbBuilder(&st.envelope, IXpbBuilder::DPB, nullptr, 0);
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
  IXpbBuilder* dpb = nullptr;
  try {
    dpb = MontarDpb(st, p, true);
    FAnexo = Mestre()->getDispatcher()->createDatabase(&st.envelope, p.Banco.toUtf8().constData(),
                                                      dpb->getBufferLength(&st.envelope), dpb->getBuffer(&st.envelope));
    dpb->dispose();
  } catch (const FbException& e) {
    if (dpb) dpb->dispose();
    Lancar(e);
  }
}

void TConexao::Abrir(const TParametrosConexao& p) {
  PrepararAmbiente();
  Fechar();
  TStatus st;
  IXpbBuilder* dpb = nullptr;
  try {
    dpb = MontarDpb(st, p, false);
    IProvider* prov = Mestre()->getDispatcher();
    FAnexo = prov->attachDatabase(&st.envelope, p.Banco.toUtf8().constData(), dpb->getBufferLength(&st.envelope),
                                  dpb->getBuffer(&st.envelope));
    prov->release();
    dpb->dispose();
  } catch (const FbException& e) {
    if (dpb) dpb->dispose();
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

qint64 TConexao::Executar(TTransacao& tra, const QString& sql) {
  Sinais::VerificarInterrupcao();
  if (!FAnexo) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  tra.Iniciar();
  TStatus st;
  IStatement* stmt = nullptr;
  try {
    QByteArray texto = sql.toUtf8();
    stmt = FAnexo->prepare(&st.envelope, tra.Handle(), 0, texto.constData(), Dialeto, 0);
    stmt->execute(&st.envelope, tra.Handle(), nullptr, nullptr, nullptr, nullptr);
    qint64 linhas = static_cast<qint64>(stmt->getAffectedRecords(&st.envelope));
    stmt->free(&st.envelope);
    return linhas;
  } catch (const FbException& e) {
    if (stmt) stmt->release();
    Lancar(e);
  }
}

void TConexao::ExecutarIsolado(const QString& sql) {
  TTransacao t(*this, TipoTransacao::Auxiliar);
  Executar(t, sql);
  t.Confirmar();
}

std::unique_ptr<TConjuntoDados> TConexao::Consultar(TTransacao& tra, const QString& sql) {
  Sinais::VerificarInterrupcao();
  if (!FAnexo) throw EBancoDados(QStringLiteral("Banco de dados não conectado"));
  tra.Iniciar();
  TStatus st;
  IStatement* stmt = nullptr;
  IMessageMetadata* meta = nullptr;
  IResultSet* cursor = nullptr;
  try {
    QByteArray texto = sql.toUtf8();
    stmt = FAnexo->prepare(&st.envelope, tra.Handle(), 0, texto.constData(), Dialeto,
                           IStatement::PREPARE_PREFETCH_METADATA);
    meta = stmt->getOutputMetadata(&st.envelope);
    const unsigned n = meta->getCount(&st.envelope);
    QStringList colunas;
    struct Col {
      unsigned tipo, tamanho, offset, nulo, charset;
      int escala;
    };
    std::vector<Col> cols(n);
    for (unsigned i = 0; i < n; ++i) {
      const char* alias = meta->getAlias(&st.envelope, i);
      colunas << QString::fromUtf8(alias && *alias ? alias : meta->getField(&st.envelope, i));
      cols[i] = {meta->getType(&st.envelope, i) & ~1u, meta->getLength(&st.envelope, i),
                 meta->getOffset(&st.envelope, i), meta->getNullOffset(&st.envelope, i),
                 meta->getCharSet(&st.envelope, i), meta->getScale(&st.envelope, i)};
    }
    std::vector<std::vector<TValor>> linhas;
    if (n > 0) {
      cursor = stmt->openCursor(&st.envelope, tra.Handle(), nullptr, nullptr, meta, 0);
      std::vector<unsigned char> buffer(meta->getMessageLength(&st.envelope));
      while (cursor->fetchNext(&st.envelope, buffer.data()) == IStatus::RESULT_OK) {
        std::vector<TValor> linha(n);
        for (unsigned i = 0; i < n; ++i) {
          const Col& c = cols[i];
          TValor& v = linha[i];
          if (*reinterpret_cast<short*>(&buffer[c.nulo])) continue;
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
            v.texto = LerBlob(FAnexo, tra.Handle(), &id, c.charset);
            break;
          }
          default:
            throw EBancoDados(QStringLiteral("Tipo de coluna não suportado (%1) em %2").arg(c.tipo).arg(colunas[i]));
          }
        }
        linhas.push_back(std::move(linha));
      }
      cursor->close(&st.envelope);
      cursor = nullptr;
    }
    meta->release();
    meta = nullptr;
    stmt->free(&st.envelope);
    stmt = nullptr;
    return std::make_unique<TConjuntoDados>(colunas, std::move(linhas));
  } catch (const FbException& e) {
    if (cursor) cursor->release();
    if (meta) meta->release();
    if (stmt) stmt->release();
    Lancar(e);
  }
}

} // namespace FB
