#pragma once
// Commands of vorn-cli. Each app/cli_*.cpp registers its commands with a static
// TRegistroComando; vorn-cli.cpp dispatches by name.
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

struct TContextoCli {
  QStringList argumentos; // after the command name
  bool json = false;
  QTextStream& saida;     // results (stdout)
  QTextStream& erros;     // progress and errors (stderr)
};

using TFuncaoComando = std::function<int(TContextoCli&)>;

struct TComandoCli {
  QString nome;
  QString uso;       // e.g. "validar cnpj|cei|pis|cpf NUMERO"
  bool precisaBanco; // the programme folder's database is opened before the command runs
  TFuncaoComando funcao;
  bool precisaGui = false; // draws (reports, PDFs): runs in a GUI application on the offscreen platform
};

struct TRegistroComando {
  TRegistroComando(const QString& nome, const QString& uso, bool precisaBanco, TFuncaoComando funcao,
                   bool precisaGui = false);
};

const std::vector<TComandoCli>& ComandosCli();
