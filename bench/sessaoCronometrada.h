#pragma once
// A session that times and counts its queries and its statements apart, so that a benchmark can
// print the share of its time spent in SQL.
#include "unGlobais.h"
#include "unInicializacao.h"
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
