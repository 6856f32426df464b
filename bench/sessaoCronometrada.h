#pragma once
// A session that times and counts its queries and its statements apart, so that a benchmark can
// print the share of its time spent in SQL.
#include "unTDBUtils.h"
#include <QElapsedTimer>

class TSessaoCronometrada : public TIbxUtils {
public:
  std::unique_ptr<TConjuntoDados> ExecutarConsulta(const QString& sql) override {
    QElapsedTimer t;
    t.start();
    auto r = TIbxUtils::ExecutarConsulta(sql);
    Nanossegundos += t.nsecsElapsed();
    ++Consultas;
    return r;
  }
  qint64 ExecutarComando(const QString& sql, TComando* comando = nullptr) override {
    QElapsedTimer t;
    t.start();
    const qint64 r = TIbxUtils::ExecutarComando(sql, comando);
    NanossegundosComandos += t.nsecsElapsed();
    ++Comandos;
    return r;
  }
  // Queries and statements together.
  qint64 NanossegundosSql() const { return Nanossegundos + NanossegundosComandos; }
  qint64 ChamadasSql() const { return Consultas + Comandos; }
  void Zerar() { Nanossegundos = Consultas = NanossegundosComandos = Comandos = 0; }

  qint64 Nanossegundos = 0;         // in queries
  qint64 Consultas = 0;
  qint64 NanossegundosComandos = 0; // in statements
  qint64 Comandos = 0;
};
