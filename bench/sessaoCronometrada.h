#pragma once
// A session that times and counts its queries and its statements apart, so that a benchmark can
// print the share of its time spent in SQL.
#include "unGlobais.h"
#include "unInicializacao.h"
#include "unNegocio.h"
#include "unTDBUtils.h"
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

class TSessaoCronometrada : public TIbxUtils {
private:
  void Contar(const QString& sql) {
    static const int largura = qEnvironmentVariableIntValue("VORN_FORMAS");
    if (largura <= 0) return;
    static const QRegularExpression digito(QStringLiteral("[0-9]"));
    QString forma = sql.simplified().left(largura);
    forma.replace(digito, QStringLiteral("9"));
    ++Formas[forma];
  }

public:
  std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql) override {
    QElapsedTimer t;
    t.start();
    auto r = TIbxUtils::ExecutarConsulta(sql);
    Nanossegundos += t.nsecsElapsed();
    ++Consultas;
    Contar(sql);
    return r;
  }
  qint64 ExecutarComando(const QString& sql, TComando* comando = nullptr) override {
    QElapsedTimer t;
    t.start();
    const qint64 r = TIbxUtils::ExecutarComando(sql, comando);
    NanossegundosComandos += t.nsecsElapsed();
    ++Comandos;
    Contar(sql);
    return r;
  }
  std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql, const TValoresSQL& valores) override {
    QElapsedTimer t;
    t.start();
    auto r = TIbxUtils::ExecutarConsulta(sql, valores);
    Nanossegundos += t.nsecsElapsed();
    ++Consultas;
    Contar(sql);
    return r;
  }
  qint64 ExecutarComando(const QString& sql, const TValoresSQL& valores, TComando* comando = nullptr) override {
    QElapsedTimer t;
    t.start();
    const qint64 r = TIbxUtils::ExecutarComando(sql, valores, comando);
    NanossegundosComandos += t.nsecsElapsed();
    ++Comandos;
    Contar(sql);
    return r;
  }
  // Queries and statements together.
  qint64 NanossegundosSql() const { return Nanossegundos + NanossegundosComandos; }
  qint64 ChamadasSql() const { return Consultas + Comandos; }
  void Zerar() {
    Nanossegundos = Consultas = NanossegundosComandos = Comandos = 0;
    Formas.clear();
  }

  // With VORN_FORMAS=N in the environment, every query and statement is counted by its form:
  // its first N characters with each digit written as 9. ImprimirFormas prints the forms seen
  // more than Minimo times, most frequent first: which questions a pass asks per link.
  QMap<QString, qint64> Formas;
  template <class Saida> void ImprimirFormas(Saida& out, qint64 Minimo = 0) const {
    QList<std::pair<qint64, QString>> lista;
    for (auto it = Formas.begin(); it != Formas.end(); ++it)
      if (it.value() > Minimo) lista.append({it.value(), it.key()});
    std::sort(lista.begin(), lista.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [n, forma] : lista) out << "    " << QString::number(n).rightJustified(7) << "  " << forma << "\n";
  }
  qint64 Nanossegundos = 0;         // in queries
  qint64 Consultas = 0;
  qint64 NanossegundosComandos = 0; // in statements
  qint64 Comandos = 0;
};

// A timed session on a database file, connected with the configured password (VORN_BD_SENHA or
// the default) and installed as the process session while it lives; closed when it goes.
class TSessaoCronometradaAberta {
public:
  explicit TSessaoCronometradaAberta(const QString& banco) : FSessao(std::make_unique<TSessaoCronometrada>()) {
    TConfiguracao configuracao;
    AplicarLinhasConfiguracao({}, configuracao);
    FSessao->NomeBanco = banco;
    FSessao->Senha = configuracao.Senha;
    FSessao->Conectar();
    Sessao = FSessao.get();
  }
  ~TSessaoCronometradaAberta() {
    Sessao = nullptr;
    try {
      FSessao->Desconectar();
    } catch (...) {
    }
  }
  TSessaoCronometradaAberta(const TSessaoCronometradaAberta&) = delete;
  TSessaoCronometradaAberta& operator=(const TSessaoCronometradaAberta&) = delete;
  TSessaoCronometrada* get() const { return FSessao.get(); }

private:
  std::unique_ptr<TSessaoCronometrada> FSessao;
};

// The floor of a per-link job on the same data: for every link the listing answers (its five key
// columns first, in key order), the keyed reads and writes given, each text prepared once
// (statements with the link key as the five '?' parameters, see TNegocio::CondicaoChaveVinculo),
// in one transaction, with the commit. Writes should leave the rows as they are (SET C = C), so
// that the job's own result is not touched. Answers seconds.
inline double MedirPiso(TIbxUtils& sessao, const QString& listagem, const QStringList& leituras,
                        const QStringList& escritas) {
  QElapsedTimer relogio;
  relogio.start();
  FB::TTransacao transacao(sessao.Conexao(), FB::TipoTransacao::Sessao);
  transacao.Iniciar();
  std::vector<std::unique_ptr<FB::TComandoPreparado>> ler, escrever;
  for (const QString& sql : leituras) ler.push_back(std::make_unique<FB::TComandoPreparado>(sessao.Conexao(), transacao, sql));
  for (const QString& sql : escritas)
    escrever.push_back(std::make_unique<FB::TComandoPreparado>(sessao.Conexao(), transacao, sql));
  auto chaves = FB::TComandoPreparado(sessao.Conexao(), transacao, listagem).Consultar(QStringList());
  for (int i = 0; i < chaves->RecordCount(); ++i) {
    QStringList chave;
    for (int c = 0; c < 5; ++c) {
      const TValor& v = chaves->Valor(i, c);
      chave << (v.tipo == TValor::Data ? Datas::Formatar(QStringLiteral("yyyy-mm-dd"), v.real) : QString::number(v.inteiro));
    }
    for (auto& c : ler) c->Consultar(chave);
    for (auto& c : escrever) c->Executar(chave);
  }
  ler.clear();
  escrever.clear();
  transacao.Confirmar();
  return relogio.nsecsElapsed() / 1e9;
}

// The job beside its floor: "job 1.23 s, floor 0.45 s, ratio 2.7x, 0.123 ms per link".
template <class Saida> void ImprimirPiso(Saida& out, const char* nome, int links, double job, double piso) {
  out << "  " << nome << "job " << QString::number(job, 'f', 3) << " s, floor " << QString::number(piso, 'f', 3)
      << " s, ratio " << QString::number(piso > 0 ? job / piso : 0, 'f', 2) << "x, "
      << QString::number(1000.0 * job / links, 'f', 3) << " ms per link\n";
}

// Per-link times of the job at two sizes and their ratio (flat = 1.0).
template <class Saida> void ImprimirEscala(Saida& out, const char* nome, int n1, double s1, int n2, double s2) {
  const double a = s1 / n1, b = s2 / n2;
  out << "  " << nome << "per link " << QString::number(1000.0 * a, 'f', 3) << " ms at " << n1 << ", "
      << QString::number(1000.0 * b, 'f', 3) << " ms at " << n2 << ", ratio " << QString::number(a > 0 ? b / a : 0, 'f', 2)
      << "\n";
}

// The link keys of the links taking part, and of every link.
inline const QString ChavesParticipantes = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO "
    "WHERE IC_ESTADO_MOVIMENTO = 1 ORDER BY 1, 2, 3, 5, 4");
inline const QString ChavesVinculos = QStringLiteral(
    "SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO "
    "ORDER BY 1, 2, 3, 5, 4");
// A link's reads: the link with its worker, its termination data, its company.
inline const QStringList LeiturasVinculo = {
    QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO V JOIN SFGTBG03_EMPREGADO E ON E.NU_PIS = V.NU_PIS WHERE ") +
        TNegocio::CondicaoChaveVinculo(QStringLiteral("V")),
    QStringLiteral("SELECT * FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") + TNegocio::CondicaoChaveVinculo(),
    QStringLiteral("SELECT * FROM SFGTBG02_EMPRESA WHERE NU_TIPO_INSO_EMPRA = ? AND NU_INSCRICAO = ? AND "
                   "CAST(? AS BIGINT) IS NOT NULL AND CAST(? AS INTEGER) IS NOT NULL AND CAST(? AS DATE) IS NOT NULL")};
