#pragma once
// Error classes of the program. Every one carries its message and the class name
// that the error log records.
#include <QString>
#include <stdexcept>

class EVorn : public std::runtime_error {
public:
  explicit EVorn(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), FMensagem(mensagem) {}
  const QString& Mensagem() const { return FMensagem; }
  virtual QString Classe() const { return QStringLiteral("EVorn"); }

private:
  QString FMensagem;
};

// Misuse of the business layer and a few tree and worker failures.
class ENegocio : public EVorn {
public:
  using EVorn::EVorn;
  QString Classe() const override { return QStringLiteral("ENegocio"); }
};

// An error of the database client, with the client's own message.
class EBancoDados : public EVorn {
public:
  EBancoDados(const QString& mensagem, int codigoSql = 0, long codigoIsc = 0)
      : EVorn(mensagem), CodigoSql(codigoSql), CodigoIsc(codigoIsc) {}
  QString Classe() const override { return QStringLiteral("EBancoDados"); }
  int CodigoSql;
  long CodigoIsc;
};

// A value of a result set read as a type it cannot be converted to.
class EConversao : public EVorn {
public:
  using EVorn::EVorn;
  QString Classe() const override { return QStringLiteral("EConversao"); }
};
