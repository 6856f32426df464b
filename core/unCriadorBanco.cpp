#include "unCriadorBanco.h"
#include "unExcecoes.h"
#include "unFBUtils.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QStringList DividirComandosSQL(const QString& script) {
  QStringList comandos;
  QString atual;
  bool aspas = false;
  const int n = static_cast<int>(script.size());
  for (int i = 0; i < n; ++i) {
    const QChar c = script[i];
    if (aspas) {
      atual += c;
      if (c == QLatin1Char('\'')) aspas = false; // a doubled quote reopens on the next char
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
      while (i < n && script[i] != QLatin1Char('\n')) ++i;
      atual += QLatin1Char('\n');
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
      int fim = script.indexOf(QLatin1String("*/"), i + 2);
      i = fim < 0 ? n : fim + 1;
      continue;
    }
    if (c == QLatin1Char('\'')) {
      aspas = true;
      atual += c;
      continue;
    }
    if (c == QLatin1Char(';')) {
      const QString t = atual.trimmed();
      if (!t.isEmpty()) comandos << t;
      atual.clear();
      continue;
    }
    atual += c;
  }
  const QString t = atual.trimmed();
  if (!t.isEmpty()) comandos << t;
  return comandos;
}

namespace {
bool EhDDL(const QString& comando) {
  static const QRegularExpression re(QStringLiteral("^\\s*(CREATE|ALTER|DROP|RECREATE|COMMENT|GRANT|REVOKE|DECLARE)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(comando).hasMatch();
}
} // namespace

void CriarBancoDeScripts(const QString& arquivo, const std::vector<TScriptSQL>& scripts) {
  QFileInfo info(arquivo);
  QDir().mkpath(info.absolutePath());
  if (info.exists() && !QFile::remove(info.absoluteFilePath()))
    throw EBancoDados(QStringLiteral("Não foi possível substituir %1").arg(info.absoluteFilePath()));
  FB::TConexao conexao;
  FB::TParametrosConexao p;
  p.Banco = info.absoluteFilePath();
  conexao.Criar(p);
  for (const TScriptSQL& script : scripts) {
    FB::TTransacao dados(conexao, FB::TipoTransacao::Auxiliar);
    for (const QString& comando : DividirComandosSQL(script.texto)) {
      try {
        if (EhDDL(comando)) {
          dados.Confirmar();
          conexao.ExecutarIsolado(comando);
        } else {
          conexao.Executar(dados, comando);
        }
      } catch (const EBancoDados& e) {
        throw EBancoDados(QStringLiteral("%1: %2\n%3").arg(script.nome, e.Mensagem(), comando.left(400)));
      }
    }
    dados.Confirmar();
  }
  conexao.Fechar();
}
