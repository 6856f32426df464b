/*
 * Backs up a fixed list of tables as one text file per table, each line an INSERT statement, plus
 * a version file, and packs them into a password-encrypted zip. Exportar reads each table's
 * columns and primary key from the catalog, selects the rows in key order inside one read
 * transaction and writes them through ValorArquivo. Restoring runs Extrair, then VerificarVersao,
 * then Restaurar, which reads the MesmaVersao flag set by VerificarVersao. Restaurar deletes the
 * tables in reverse list order, loads each file through CarregarArquivo, AnalisarInsert and the
 * prepared inserts of TInsercaoTabela, advances generators and then validates, all in one
 * transaction scope. Sessao, Erro and the result flags are the state these steps share.
 */
#include "unBackup.h"
#include "unDatas.h"
#include "unExcecoes.h"
#include "unFBUtils.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QDir>
#include <QFile>
#include <QDate>
#include <QLocale>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <zip.h>

// Name of the version file written beside the table files. Extrair accepts it as an entry name,
// and ApagarArquivosBackup removes it with the table files.
const QString TBackup::ArquivoVersao = QStringLiteral("VERSAO.txt");

namespace {

// A function-local static that holds the hook installed by DefinirValidacaoCadastro. It is shared
// by every TBackup object, and when it is empty Restaurar falls back to ValidarCadastroGeral.
TBackup::TValidacaoCadastro& Validacao() {
  static TBackup::TValidacaoCadastro v;
  return v;
}

// Strips single quotes and appends .txt, so SFGTBG02_EMPRESA maps to SFGTBG02_EMPRESA.txt. Export,
// restore, the Extrair name check and file removal all derive names here, so they must stay in
// step.
QString ArquivoTabela(const QString& tabela) {
  QString t = tabela;
  t.remove(QLatin1Char('\''));
  return t + QStringLiteral(".txt");
}

QString NaPasta(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

// A table name of our list: plain upper-case identifier, safe as SQL text.
bool IdentificadorSimples(const QString& nome) {
  // Accepts 1 to 63 characters drawn from A-Z, 0-9, _ and $. Lower-case letters are refused, so
  // "empresa" fails while "SFGTBG02_EMPRESA" passes.
  if (nome.isEmpty() || nome.size() > 63) return false;
  for (QChar c : nome)
    if (!((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
          c == QLatin1Char('_') || c == QLatin1Char('$')))
      return false;
  return true;
}

// Throws before any SQL is built. Every path that concatenates a table name into SQL text
// (Exportar, LimparTabelas, TInsercaoTabela, Importar) calls this first.
void ExigirIdentificador(const QString& tabela) {
  if (!IdentificadorSimples(tabela)) throw ENegocio(QStringLiteral("Nome de tabela inválido: ") + tabela);
}

// The table's columns in column order, without binary and array columns.
QStringList ColunasTabela(FB::TConexao& conexao, FB::TTransacao& tra, const QString& tabela) {
  // The table name goes in as a quoted literal through SQLTexto, and rows come back in
  // field-position order. TRIM removes trailing blanks so the names compare equal to those parsed
  // from the table files.
  auto ds = conexao.Consultar(
      tra, QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$FIELD_TYPE AS TIPO, "
                          "F.RDB$DIMENSIONS AS DIMENSOES FROM RDB$RELATION_FIELDS RF "
                          "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "WHERE RF.RDB$RELATION_NAME = ") +
               TUtilitarios::SQLTexto(tabela) + QStringLiteral(" ORDER BY RF.RDB$FIELD_POSITION"));
  QStringList colunas;
  for (ds->First(); !ds->Eof(); ds->Next()) {
    if (ds->FieldByName(QStringLiteral("TIPO")).AsInteger() == 261) continue; // BLOB
    if (!ds->FieldByName(QStringLiteral("DIMENSOES")).IsNull()) continue;       // array
    colunas << ds->FieldByName(QStringLiteral("COLUNA")).AsString();
  }
  // An empty result means the table is unknown or has only BLOB or array columns. The throw stops
  // the caller before a SELECT with no columns is built.
  if (colunas.isEmpty()) throw ENegocio(QStringLiteral("Tabela não encontrada: ") + tabela);
  return colunas;
}

QStringList ChavePrimaria(FB::TConexao& conexao, FB::TTransacao& tra, const QString& tabela) {
  // Returns the primary-key columns in segment order. The list is empty when the table has no
  // primary key, and Exportar then orders by all columns.
  auto ds = conexao.Consultar(
      tra, QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME) AS COLUNA FROM RDB$RELATION_CONSTRAINTS RC "
                          "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = RC.RDB$INDEX_NAME "
                          "WHERE RC.RDB$RELATION_NAME = ") +
               TUtilitarios::SQLTexto(tabela) +
               QStringLiteral(" AND RC.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' ORDER BY S.RDB$FIELD_POSITION"));
  QStringList chave;
  for (ds->First(); !ds->Eof(); ds->Next()) chave << ds->Fields(0).AsString();
  return chave;
}

// ---------------------------------------------------------------- values of the table files

QString TextoSQL(const QString& texto) {
  // Doubles each single quote and wraps the text in quotes, so O'Neil becomes 'O''Neil'. Tokenizar
  // undoes the doubling when the file is read back.
  QString t = texto;
  t.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Writes a scaled integer with a decimal point. For example, inteiro 12345 with escala 2 gives
// "123.45", and inteiro -5 with escala 2 gives "5", padded to "005", giving "-0.05". When escala
// is 0 or less, the plain integer is written.
QString Decimal(qint64 inteiro, int escala) {
  if (escala <= 0) return QString::number(inteiro);
  const bool negativo = inteiro < 0;
  QString digitos = QString::number(negativo ? -static_cast<quint64>(inteiro) : static_cast<quint64>(inteiro));
  if (negativo && inteiro == std::numeric_limits<qint64>::min()) digitos = QStringLiteral("9223372036854775808");
  digitos = digitos.rightJustified(escala + 1, QLatin1Char('0'));
  return (negativo ? QStringLiteral("-") : QString()) + digitos.left(digitos.size() - escala) + QLatin1Char('.') +
         digitos.right(escala);
}

// Day number and ten-thousandths of a second of the time of day.
void Partes(double valor, qint64& dia, qint64& fracao) {
  // floor gives negative values the earlier day with a non-negative fraction. 864000000 is 86400
  // seconds times 10000. When rounding reaches a whole day, for example when valor is just below
  // 2.0, the fraction is carried into the day: the result becomes day 2 with fraction 0.
  dia = static_cast<qint64>(std::floor(valor));
  fracao = std::llround((valor - static_cast<double>(dia)) * 864000000.0);
  if (fracao >= 864000000) {
    ++dia;
    fracao -= 864000000;
  }
}

QString DataMDY(qint64 dia) {
  int a, m, d;
  Datas::Decodificar(static_cast<double>(dia), a, m, d);
  // Pads month and day to 2 digits and the year to 4, in the month/day/year order that the comment
  // above ValorArquivo gives.
  return QStringLiteral("%1/%2/%3")
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(d, 2, 10, QLatin1Char('0'))
      .arg(a, 4, 10, QLatin1Char('0'));
}

QString Hora(qint64 fracao) {
  // Example: fracao 456789012 gives seg 45678. That splits into 12 hours, (761 % 60) = 41 minutes,
  // 18 seconds and 9012 ten-thousandths, giving "12:41:18.9012".
  const qint64 seg = fracao / 10000;
  return QStringLiteral("%1:%2:%3.%4")
      .arg(seg / 3600, 2, 10, QLatin1Char('0'))
      .arg((seg / 60) % 60, 2, 10, QLatin1Char('0'))
      .arg(seg % 60, 2, 10, QLatin1Char('0'))
      .arg(fracao % 10000, 4, 10, QLatin1Char('0'));
}

// A value as the table files carry it: NULL, a number with a decimal point, or quoted text
// (dates 'mm/dd/yyyy', time stamps 'mm/dd/yyyy hh:mm:ss.ffff', times 'hh:mm:ss.ffff').
QString ValorArquivo(const TValor& v) {
  qint64 dia, fracao;
  // Each value type maps to one token kind that Tokenizar accepts: NULL, a number token, or a
  // single-quoted text.
  switch (v.tipo) {
  case TValor::Nulo: return QStringLiteral("NULL");
  case TValor::Inteiro: return QString::number(v.inteiro);
  case TValor::Decimal: return Decimal(v.inteiro, v.escala);
  // Shortest form gives the fewest digits that read back to the same double, so 0.1 becomes "0.1".
  // Large values can use an exponent such as "1e+20", which the number rule in Tokenizar accepts.
  case TValor::Flutuante: return QString::number(v.real, 'g', QLocale::FloatingPointShortest);
  case TValor::Texto: return TextoSQL(v.texto);
  // Logical values are written as quoted texts, not keywords, so they reload as text values.
  case TValor::Logico: return v.inteiro ? QStringLiteral("'TRUE'") : QStringLiteral("'FALSE'");
  case TValor::Data:
    Partes(v.real, dia, fracao);
    return QLatin1Char('\'') + DataMDY(dia) + QLatin1Char('\'');
  case TValor::DataHora:
    Partes(v.real, dia, fracao);
    return QLatin1Char('\'') + DataMDY(dia) + QLatin1Char(' ') + Hora(fracao) + QLatin1Char('\'');
  case TValor::Hora:
    Partes(v.real, dia, fracao);
    return QLatin1Char('\'') + Hora(fracao) + QLatin1Char('\'');
  }
  // Reached only for a tipo value that none of the cases cover.
  return QStringLiteral("NULL");
}

// ---------------------------------------------------------------- parsing

struct TToken {
  // Fim is always appended last. The parser can therefore read t[p], and t[p+1] after a non-Fim
  // token, without running past the vector.
  enum Tipo { Identificador, IdentificadorAspas, Texto, Numero, Simbolo, Fim } tipo;
  QString texto;
};

// Scans the line once and fails with a reason on an unclosed quote, an exponent without digits, or
// any other character. A '\n' is not skipped as blank, so outside quotes it fails as unexpected;
// inside a quoted text it is kept.
bool Tokenizar(const QString& s, std::vector<TToken>& tokens, QString& motivo) {
  int i = 0;
  const int n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) {
      ++i;
    } else if (c.isLetter() && c.unicode() < 128) {
      int j = i;
      while (j < n && s[j].unicode() < 128 && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_') || s[j] == QLatin1Char('$'))) ++j;
      tokens.push_back({TToken::Identificador, s.mid(i, j - i)});
      i = j;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // A doubled quote character stands for one: 'O''Neil' gives O'Neil, and "A""B" gives A"B.
      // Double quotes make a quoted name, single quotes make a text.
      QString valor;
      int j = i + 1;
      bool fechado = false;
      while (j < n) {
        if (s[j] == c) {
          if (j + 1 < n && s[j + 1] == c) {
            valor += c;
            j += 2;
            continue;
          }
          fechado = true;
          ++j;
          break;
        }
        valor += s[j++];
      }
      if (!fechado) {
        motivo = QStringLiteral("texto sem aspas de fechamento");
        return false;
      }
      // For '' the value stays a null QString. AnalisarInsert turns that into an empty string so
      // it does not read as NULL.
      tokens.push_back({c == QLatin1Char('"') ? TToken::IdentificadorAspas : TToken::Texto, valor});
      i = j;
    } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i + 1 < n && s[i + 1].isDigit())) {
      int j = i + 1;
      auto digitos = [&] {
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) ++j;
      };
      digitos();
      if (j < n && s[j] == QLatin1Char('.')) {
        ++j;
        digitos();
      }
      if (j < n && (s[j] == QLatin1Char('e') || s[j] == QLatin1Char('E'))) {
        ++j;
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+'))) ++j;
        const int inicio = j;
        digitos();
        if (j == inicio) {
          motivo = QStringLiteral("número inválido");
          return false;
        }
      }
      tokens.push_back({TToken::Numero, s.mid(i, j - i)});
      i = j;
    } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c == QLatin1Char(';')) {
      // Each of the four punctuation marks becomes a one-character symbol token.
      tokens.push_back({TToken::Simbolo, QString(c)});
      ++i;
    } else {
      motivo = QStringLiteral("caractere inesperado '%1'").arg(c);
      return false;
    }
  }
  tokens.push_back({TToken::Fim, QString()});
  return true;
}

} // namespace

bool AnalisarInsert(const QString& linha, TInsertTabela& r, QString* motivo) {
  // Resets r so no field is left from an earlier call. After a failure, r may still hold part of
  // the parse.
  r = {};
  QString m;
  std::vector<TToken> t;
  // Stores the reason only when a motivo pointer was given. It returns false so each check can end
  // with return falhar(...).
  auto falhar = [&](const QString& porque) {
    if (motivo) *motivo = porque;
    return false;
  };
  if (!Tokenizar(linha, t, m)) return falhar(m);
  size_t p = 0;
  auto palavra = [&](const char* kw) {
    // Keywords match ignoring case and only as unquoted identifiers, so "INSERT" in double quotes
    // is not a keyword.
    if (t[p].tipo == TToken::Identificador && t[p].texto.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0) {
      ++p;
      return true;
    }
    return false;
  };
  auto simbolo = [&](char s) {
    if (t[p].tipo == TToken::Simbolo && t[p].texto == QLatin1Char(s)) {
      ++p;
      return true;
    }
    return false;
  };
  auto nome = [&](QString& saida) {
    // Accepts plain and double-quoted names but refuses an empty quoted name "". The text is kept
    // as written, with no case folding.
    if (t[p].tipo != TToken::Identificador && t[p].tipo != TToken::IdentificadorAspas) return false;
    saida = t[p++].texto;
    return !saida.isEmpty();
  };
  if (!palavra("INSERT") || !palavra("INTO")) return falhar(QStringLiteral("não começa com INSERT INTO"));
  if (!nome(r.Tabela)) return falhar(QStringLiteral("nome de tabela esperado"));
  if (!simbolo('(')) return falhar(QStringLiteral("lista de colunas esperada"));
  do {
    QString coluna;
    if (!nome(coluna)) return falhar(QStringLiteral("nome de coluna esperado"));
    // A repeated column such as (A, B, A) is refused, which keeps each column bound at most once.
    if (r.Colunas.contains(coluna)) return falhar(QStringLiteral("coluna repetida: ") + coluna);
    r.Colunas << coluna;
  } while (simbolo(','));
  if (!simbolo(')') || !palavra("VALUES") || !simbolo('('))
    return falhar(QStringLiteral("VALUES esperado após as colunas"));
  do {
    if (t[p].tipo == TToken::Identificador && t[p].texto.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
      // NULL becomes a null QString while texts become non-null strings, so Valores keeps the two
      // cases apart.
      r.Valores << QString();
    } else if (t[p].tipo == TToken::Numero) {
      r.Valores << t[p].texto;
    } else if (t[p].tipo == TToken::Texto) {
      // An empty text stays an empty (not null) value.
      r.Valores << (t[p].texto.isNull() ? QStringLiteral("") : t[p].texto);
    } else if (t[p].tipo == TToken::Identificador && t[p].texto.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 &&
               t[p + 1].tipo == TToken::Texto) {
      // A typed date literal, DATE 'yyyy-mm-dd': the date is bound as that text.
      ++p;
      const QDate d = QDate::fromString(t[p].texto, QStringLiteral("yyyy-MM-dd"));
      // Besides parsing, the text must be exactly 10 characters long in the yyyy-MM-dd form.
      if (!d.isValid() || t[p].texto.size() != 10) return falhar(QStringLiteral("data inválida: ") + t[p].texto);
      r.Valores << t[p].texto;
    } else {
      return falhar(QStringLiteral("valor esperado: NULL, número, texto entre aspas ou DATE 'aaaa-mm-dd'"));
    }
    // Steps past the value token; for DATE it steps past the text that followed the keyword.
    ++p;
  } while (simbolo(','));
  if (!simbolo(')') || !simbolo(';')) return falhar(QStringLiteral("fim do comando esperado"));
  // Any token after the ';', such as a second statement, is refused.
  if (t[p].tipo != TToken::Fim) return falhar(QStringLiteral("texto após o fim do comando"));
  // Three columns with two values fail here, after the full syntax has been checked.
  if (r.Valores.size() != r.Colunas.size()) return falhar(QStringLiteral("quantidade de valores difere da de colunas"));
  return true;
}

QString DecodificarArquivoTabela(const QByteArray& bytes) {
  // Stateless strict UTF-8 first: any invalid byte sequence sends the whole buffer down the
  // single-byte path below. The BOM is stripped only on the UTF-8 path.
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString texto = utf8.decode(bytes);
  if (!utf8.hasError()) {
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
  }
  // Windows-1252: Latin-1 but for 0x80..0x9F.
  static const char16_t alto[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  QString r;
  r.reserve(bytes.size());
  // Each byte becomes exactly one character. Bytes from 0x80 to 0x9F go through the table, and
  // every other byte keeps its own code point.
  for (char ch : bytes) {
    const unsigned char b = static_cast<unsigned char>(ch);
    r += (b >= 0x80 && b <= 0x9F) ? QChar(alto[b - 0x80]) : QChar(b);
  }
  return r;
}

// ---------------------------------------------------------------- TBackup

const QStringList& TBackup::TabelasBackup() {
  // Export writes the tables in this order and restore loads them in this order, while
  // LimparTabelas deletes in reverse. Moving an entry changes both orders.
  static const QStringList lista{
      QStringLiteral("SFGTBG02_EMPRESA"),
      QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO"),
      QStringLiteral("SFGTBG03_EMPREGADO"),
      QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO"),
      QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO"),
      QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"),
      QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO"),
      QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS"),
      QStringLiteral("SFGTBG13_ARQUIVO"),
      QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
      QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL"),
      QStringLiteral("SFGTBG15_ENVIO_EMPRESA"),
      QStringLiteral("SFGTBG16_ENVIO_EMPREGADO"),
      QStringLiteral("SFGTBG14_OCORRENCIA_GUIA"),
      QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"),
      QStringLiteral("SFGTBT15_DIA_UTIL"),
      QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA"),
      QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO"),
      QStringLiteral("SFGTBT18_INDICE_PRORATA"),
      QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA"),
      QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO"),
      QStringLiteral("SFGTBG20_EMPRESA_HMLGO"),
      QStringLiteral("SFGTBG21_EMPREGADO_HMLGO"),
  };
  return lista;
}

// Uses the full table list with no row condition.
TBackup::TBackup() : ListaTabelas(TabelasBackup()) {}

// A single table with an optional condition that Exportar appends verbatim after WHERE. Importar
// requires exactly this one-table form.
TBackup::TBackup(const QString& tabela, const QString& condicao) : ListaTabelas{tabela}, Condicao(condicao) {}

QString TBackup::SenhaBackup() {
  // The environment variable overrides the built-in password. Compactar and Extrair both call
  // this, so writer and reader must see the same environment.
  const QByteArray senha = qgetenv("VORN_BACKUP_SENHA");
  return senha.isEmpty() ? QStringLiteral("tavo8152") : QString::fromUtf8(senha);
}

QString TBackup::NomeProposto() {
  // The proposed archive name is stamped with the server's date and time in the pattern passed to
  // Datas::Formatar.
  return QStringLiteral("VORN_db_") + Datas::Formatar(QStringLiteral("yyyymmddhhnn"), Utilitarios.DataServidor(true)) +
         QStringLiteral(".zip");
}

// Moves the hook into the shared static. Passing an empty function brings back the
// ValidarCadastroGeral fallback in Restaurar.
void TBackup::DefinirValidacaoCadastro(TValidacaoCadastro validacao) { Validacao() = std::move(validacao); }

bool TBackup::GravarVersao(const QString& pasta) {
  // QSaveFile makes the version file appear only on commit. The file holds the system version
  // followed by a newline.
  QSaveFile f(NaPasta(pasta, ArquivoVersao));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(Utilitarios.VersaoSistema(true).toUtf8() + "\n");
  return f.commit();
}

bool TBackup::Exportar(const QString& pasta) {
  // Clears the previous error and counts so a failed run does not report old results.
  Erro.clear();
  RegistrosExportados.clear();
  if (!QDir(pasta).exists()) {
    Erro = QStringLiteral("Diretório não exite.");
    return false;
  }
  if (!Sessao) {
    Erro = QStringLiteral("Banco de dados não conectado");
    return false;
  }
  try {
    if (!GravarVersao(pasta)) {
      Erro = QStringLiteral("Erro ao criar arquivo de versão");
      return false;
    }
    FB::TConexao& conexao = Sessao->Conexao();
    // Every table is read through this one read transaction, which is confirmed only after the
    // last file is committed.
    FB::TTransacao tra(conexao, FB::TipoTransacao::Leitura);
    tra.Iniciar();
    for (const QString& tabela : ListaTabelas) {
      ExigirIdentificador(tabela);
      const QStringList colunas = ColunasTabela(conexao, tra, tabela);
      QStringList ordem = ChavePrimaria(conexao, tra, tabela);
      // With no primary key, ordering by every column keeps the file order repeatable across runs.
      if (ordem.isEmpty()) ordem = colunas;
      QString sql = QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela;
      // The condition is applied to every table in ListaTabelas, so its columns must exist in each
      // one.
      if (!Condicao.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + Condicao;
      sql += QStringLiteral(" ORDER BY ") + ordem.join(QStringLiteral(", "));
      auto ds = conexao.Consultar(tra, sql);
      if (Sessao->LogSQL) Sessao->GravarLogSQL(sql, nullptr);
      // Each table file is committed on its own. A throw for a later table leaves the earlier
      // tables' files already written.
      QSaveFile f(NaPasta(pasta, ArquivoTabela(tabela)));
      if (!f.open(QIODevice::WriteOnly)) throw ENegocio(QStringLiteral("Não foi possível gravar ") + f.fileName());
      const QString inicio = QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") +
                             colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (");
      for (int l = 0; l < ds->RecordCount(); ++l) {
        QStringList valores;
        for (int c = 0; c < colunas.size(); ++c) valores << ValorArquivo(ds->Valor(l, c));
        // One line per row in UTF-8, for example INSERT INTO T (A, B) VALUES (1, 'x');, which is
        // the exact shape AnalisarInsert reads back.
        f.write((inicio + valores.join(QStringLiteral(", ")) + QStringLiteral(");\n")).toUtf8());
      }
      if (!f.commit()) throw ENegocio(QStringLiteral("Não foi possível gravar ") + f.fileName());
      RegistrosExportados.append({tabela, ds->RecordCount()});
    }
    tra.Confirmar();
    return true;
  } catch (const std::exception& e) {
    Erro = QString::fromUtf8(e.what());
    return false;
  }
}

QStringList TBackup::TabelasAusentes(const QString& pasta) const {
  // Lists each table of ListaTabelas whose .txt file is absent from the folder.
  QStringList r;
  for (const QString& tabela : ListaTabelas)
    if (!QFileInfo::exists(NaPasta(pasta, ArquivoTabela(tabela)))) r << tabela;
  return r;
}

bool TBackup::ApagarArquivosBackup(const QString& pasta) {
  bool ok = true;
  QStringList nomes{ArquivoVersao};
  // Uses the full backup list, not ListaTabelas, so a single-table TBackup also removes every
  // table file. Only files that exist are removed.
  for (const QString& tabela : TabelasBackup()) nomes << ArquivoTabela(tabela);
  for (const QString& nome : nomes) {
    const QString caminho = NaPasta(pasta, nome);
    if (QFileInfo::exists(caminho)) ok = QFile::remove(caminho);
  }
  return ok;
}

void TBackup::LimparTabelas() {
  // Deletes in reverse list order, the mirror of the load order in Restaurar. It runs inside the
  // caller's transaction scope.
  for (auto it = ListaTabelas.crbegin(); it != ListaTabelas.crend(); ++it) {
    ExigirIdentificador(*it);
    Sessao->ExecutarComando(QStringLiteral("DELETE FROM ") + *it);
  }
}

bool TBackup::VerificarVersao(const QString& pasta, int modo) {
  Q_UNUSED(modo);
  // Clears both results first, so a missing version file leaves MesmaVersao false and Versao
  // empty.
  MesmaVersao = false;
  Versao.clear();
  QFile f(NaPasta(pasta, ArquivoVersao));
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString linha = DecodificarArquivoTabela(f.readLine()).trimmed();
  Versao = linha.left(5);
  // MesmaVersao is true only when the first five characters equal "3.3.9" and the whole trimmed
  // line equals the running system version.
  MesmaVersao = Versao == QLatin1String("3.3.9") && linha == Utilitarios.VersaoSistema(true).trimmed();
  return MesmaVersao;
}

// ---------------------------------------------------------------- bound inserts of one table

TInsercaoTabela::TInsercaoTabela(const QString& tabela) : FTabela(tabela) {
  // Checks the name, then reads the columns inside the session transaction. FConjunto copies them
  // into a set so Analisar can look each one up.
  ExigirIdentificador(tabela);
  FColunas = ColunasTabela(Sessao->Conexao(), Sessao->TransacaoSessao(), tabela);
  FConjunto = QSet<QString>(FColunas.cbegin(), FColunas.cend());
}

TInsercaoTabela::~TInsercaoTabela() = default;

TInsertTabela TInsercaoTabela::Analisar(const QString& comando) const {
  TInsertTabela ins;
  QString motivo;
  if (!AnalisarInsert(comando, ins, &motivo)) throw ENegocio(motivo);
  // The table name must match exactly, so a differently cased or quoted name is refused. Columns
  // left out of the statement are not checked here.
  if (ins.Tabela != FTabela) throw ENegocio(QStringLiteral("comando de outra tabela (%1)").arg(ins.Tabela));
  for (const QString& c : ins.Colunas)
    if (!FConjunto.contains(c)) throw ENegocio(QStringLiteral("coluna desconhecida %1").arg(c));
  return ins;
}

void TInsercaoTabela::Inserir(const TInsertTabela& ins) {
  // Caches one prepared statement per column list, keyed like "A,B". Files from Exportar repeat
  // one list on every line, so each table is prepared only once.
  const QString chave = ins.Colunas.join(QLatin1Char(','));
  auto it = FComandos.find(chave);
  if (it == FComandos.end()) {
    QStringList marcas;
    for (int i = 0; i < ins.Colunas.size(); ++i) marcas << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO ") + FTabela + QStringLiteral(" (") +
                        ins.Colunas.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
    // The prepared statement runs on the session connection and transaction, the same ones that
    // read the columns in the constructor.
    it = FComandos.emplace(chave, std::make_unique<FB::TComandoPreparado>(Sessao->Conexao(), Sessao->TransacaoSessao(), sql))
             .first;
    if (Sessao->LogSQL) Sessao->GravarLogSQL(sql, nullptr);
  }
  try {
    it->second->Executar(ins.Valores);
  } catch (const EVorn& e) {
    // Database errors are rethrown as ENegocio with the same message, so CarregarArquivo can
    // prefix the file and line.
    throw ENegocio(e.Mensagem());
  }
  // FLinhas counts only the rows that ran without error.
  ++FLinhas;
}

// Reads a table file and runs each statement as a bound insert of the table's own columns.
void TBackup::CarregarArquivo(const QString& arquivo, const QString& tabela, bool verificarEstrutura) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly)) throw ENegocio(QStringLiteral("Não foi possível ler ") + arquivo);
  // The whole file is read and decoded before any row is inserted, so an unreadable file fails
  // before TInsercaoTabela is built.
  const QString texto = DecodificarArquivoTabela(f.readAll());
  TInsercaoTabela insercao(tabela);
  const QStringList& colunas = insercao.Colunas();
  // A statement is one line; a line break inside a quoted text continues it on the next line.
  const QStringList fisicas = texto.split(QLatin1Char('\n'));
  QString linha;
  int numero = 0;
  bool primeira = true;
  for (const QString& fisica : fisicas) {
    ++numero;
    // Joins physical lines until the count of single quotes is even. "... 'a" followed by "b');"
    // is joined with '\n' into one statement, and a doubled quote adds 2, which leaves the parity
    // unchanged.
    linha = linha.isNull() ? fisica : linha + QLatin1Char('\n') + fisica;
    if (linha.count(QLatin1Char('\'')) % 2 != 0) continue;
    const QString comando = linha;
    linha = QString();
    // Skips blank lines, including the empty piece after the file's final newline.
    if (comando.trimmed().isEmpty()) continue;
    try {
      const TInsertTabela ins = insercao.Analisar(comando);
      // Only the first statement is checked, and only when the backup is complete: every current
      // column must appear in it. Extra file columns have already failed in Analisar as unknown.
      if (primeira && verificarEstrutura) {
        // The table gained a column the archive does not know: the archive is from another layout.
        for (const QString& c : colunas)
          if (!ins.Colunas.contains(c)) {
            EstruturaAlterada = true;
            throw ENegocio(QStringLiteral("Estrutura da tabela alterada."));
          }
      }
      primeira = false;
      insercao.Inserir(ins);
    } catch (const EVorn& e) {
      // The structure error is rethrown unchanged. Other errors are prefixed with the file name
      // and the number of the physical line where the statement ended, as in "X.txt, linha 12:
      // coluna desconhecida Y".
      if (EstruturaAlterada) throw;
      throw ENegocio(QStringLiteral("%1, linha %2: %3").arg(QFileInfo(arquivo).fileName()).arg(numero).arg(e.Mensagem()));
    }
  }
  // A quote still open at the end of the file leaves text in linha; this reports it instead of
  // dropping it.
  if (!linha.isNull() && !linha.trimmed().isEmpty())
    throw ENegocio(QStringLiteral("%1: texto sem aspas de fechamento no fim do arquivo").arg(QFileInfo(arquivo).fileName()));
}

void TBackup::AvancarGeradores() {
  struct TGerador {
    const char* gerador;
    const char* maximo;
  };
  // The second query keeps only texts of 1 to 18 digits, so the cast to BIGINT cannot overflow or
  // fail on other text.
  static const TGerador geradores[] = {
      {"GEN_SFGTBG18_ARQUIVO_ID", "SELECT MAX(NU_INCONSISTENCIA) AS MAXIMO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"},
      // Import numbers are written as decimal text.
      {"S_SFGTBG19_RESPONSAVEL_HMLGO",
       "SELECT MAX(CAST(TRIM(NU_IDENTIFICADOR_ARQUIVO) AS BIGINT)) AS MAXIMO FROM SFGTBG19_RESPONSAVEL_HMLGO "
       "WHERE CHAR_LENGTH(TRIM(NU_IDENTIFICADOR_ARQUIVO)) BETWEEN 1 AND 18 "
       "AND TRIM(NU_IDENTIFICADOR_ARQUIVO) SIMILAR TO '[0-9]+'"},
  };
  for (const TGerador& g : geradores) {
    const QString nome = QString::fromLatin1(g.gerador);
    auto ds = Sessao->ExecutarConsulta(QString::fromLatin1(g.maximo));
    // An empty table or a NULL maximum leaves the generator as it was.
    if (ds->IsEmpty() || ds->Fields(0).IsNull()) continue;
    const qint64 maximo = ds->Fields(0).AsInt64();
    auto atual = Sessao->ExecutarConsulta(QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", 0) AS ATUAL FROM RDB$DATABASE"));
    const qint64 valor = atual->Fields(0).AsInt64();
    // Raises the generator by exactly the gap and never lowers it. For example, with maximum 120
    // and current value 100, GEN_ID(g, 20) brings it to 120.
    if (valor < maximo)
      Sessao->ExecutarConsulta(QStringLiteral("SELECT GEN_ID(") + nome + QStringLiteral(", ") +
                               TUtilitarios::SQLInteiro64(maximo - valor) + QStringLiteral(") AS NOVO FROM RDB$DATABASE"));
  }
}

bool TBackup::Restaurar(const QString& pasta) {
  Erro.clear();
  // Resets the result flags so the caller reads only this run's outcome.
  EstruturaAlterada = false;
  InconsistenciasGravadas = false;
  if (!QDir(pasta).exists()) {
    Erro = QStringLiteral("Diretório não exite.");
    return false;
  }
  TabelasFaltando = TabelasAusentes(pasta);
  // When any file is missing, the structure check in CarregarArquivo is turned off for every
  // table.
  ArquivoFaltando = !TabelasFaltando.isEmpty();
  if (!Sessao) {
    Erro = QStringLiteral("Banco de dados não conectado");
    return false;
  }
  try {
    // Deletion, loading, generators and validation share one scope. Confirmar is reached only when
    // every step succeeded.
    TEscopoTransacao escopo(*Sessao);
    LimparTabelas();
    for (const QString& tabela : ListaTabelas) {
      const QString arquivo = NaPasta(pasta, ArquivoTabela(tabela));
      // A table without a file is skipped, so after LimparTabelas it stays empty.
      if (QFileInfo::exists(arquivo)) CarregarArquivo(arquivo, tabela, !ArquivoFaltando);
    }
    AvancarGeradores();
    // Validation runs only when VerificarVersao found a different version. ValidarAgora chooses
    // between validating now, after deleting the earlier findings with NU_ARQUIVO = 3, and marking
    // the vínculos through GravarValidacao.
    if (!MesmaVersao) {
      if (ValidarAgora) {
        Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"));
        if (Validacao())
          InconsistenciasGravadas = Validacao()();
        else
          InconsistenciasGravadas = ValidarCadastroGeral().Inconsistente;
      } else {
        TVinculo vinculos;
        if (!vinculos.GravarValidacao(true, true))
          throw ENegocio(QStringLiteral("Não foi possível marcar os vínculos como inconsistentes (") +
                         vinculos.CodigoMensagem + QStringLiteral(")"));
      }
    }
    escopo.Confirmar();
    return true;
  } catch (const std::exception& e) {
    Erro = QString::fromUtf8(e.what());
    return false;
  }
}

bool TBackup::Importar(const QString& arquivo) {
  Erro.clear();
  // Only a one-table TBackup can import. Rows are added without deleting the existing ones, and
  // the structure check is off.
  if (ListaTabelas.size() != 1) {
    Erro = QStringLiteral("Importar carrega uma única tabela");
    return false;
  }
  try {
    ExigirIdentificador(ListaTabelas.first());
    TEscopoTransacao escopo(*Sessao);
    CarregarArquivo(arquivo, ListaTabelas.first(), false);
    escopo.Confirmar();
    return true;
  } catch (const std::exception& e) {
    Erro = QString::fromUtf8(e.what());
    return false;
  }
}

// ---------------------------------------------------------------- the archive

namespace {
// Scope guards: the archive is discarded and the entry closed on every return path of Extrair.
struct TZipLeitura {
  zip_t* z = nullptr;
  ~TZipLeitura() {
    if (z) zip_discard(z);
  }
};
struct TEntradaZip {
  zip_file_t* f = nullptr;
  ~TEntradaZip() {
    if (f) zip_fclose(f);
  }
};

// Integer division rounds down, so 1572864 bytes gives "1".
QString MiB(quint64 bytes) { return QString::number(bytes / (1024 * 1024)); }
} // namespace

bool TBackup::Compactar(const QString& pasta, const QString& arquivoZip) {
  Erro.clear();
  // Every .txt in the folder is packed, in name order. Extrair refuses an archive holding any name
  // other than the version file and the list's table files.
  const QStringList nomes = QDir(pasta).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
  if (nomes.isEmpty()) {
    Erro = QStringLiteral("Nenhum arquivo a compactar");
    return false;
  }
  // The archive is written in the working folder first (libzip's own temporary file too, so a
  // killed backup leaves nothing beside the target) and moved to its place only when complete.
  const QString parcial = NaPasta(pasta, QStringLiteral(".backup.zip"));
  // Removes a partial archive left by an earlier run before a new one is created.
  QFile::remove(parcial);
  int codigo = 0;
  zip_t* z = zip_open(QFile::encodeName(parcial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (!z) {
    Erro = QStringLiteral("Não foi possível criar ") + arquivoZip;
    return false;
  }
  const QByteArray senha = SenhaBackup().toUtf8();
  bool ok = true;
  for (const QString& nome : nomes) {
    const QByteArray caminho = QFile::encodeName(NaPasta(pasta, nome));
    // libzip reads the source files when zip_close runs, so they must still exist until then.
    zip_source_t* fonte = zip_source_file(z, caminho.constData(), 0, -1);
    const QByteArray entrada = nome.toUtf8();
    zip_int64_t i = fonte ? zip_file_add(z, entrada.constData(), fonte, ZIP_FL_ENC_UTF_8) : -1;
    if (i < 0) {
      if (fonte) zip_source_free(fonte);
      ok = false;
      break;
    }
    // Each entry gets deflate at level 9 and traditional PKWARE encryption with the password.
    if (zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_encryption(z, static_cast<zip_uint64_t>(i), ZIP_EM_TRAD_PKWARE, senha.constData()) != 0) {
      ok = false;
      break;
    }
  }
  if (!ok || zip_close(z) != 0) {
    // zip_strerror is read before zip_discard frees the archive handle.
    Erro = QStringLiteral("Não foi possível gravar o arquivo compactado: ") + QString::fromUtf8(zip_strerror(z));
    zip_discard(z);
    QFile::remove(parcial);
    return false;
  }
  // On one file system the archive takes its place at once; elsewhere it is copied through a
  // save file, so the target is either the old file or the whole new one.
  if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(arquivoZip).constData()) != 0) {
    QFile origem(parcial);
    QSaveFile destino(arquivoZip);
    bool copiado = origem.open(QIODevice::ReadOnly) && destino.open(QIODevice::WriteOnly);
    while (copiado && !origem.atEnd()) {
      const QByteArray bloco = origem.read(1024 * 1024);
      copiado = !bloco.isEmpty() && destino.write(bloco) == bloco.size();
    }
    if (!copiado || !destino.commit()) {
      Erro = QStringLiteral("Não foi possível gravar ") + arquivoZip + QStringLiteral(": ") +
             (destino.error() != QFileDevice::NoError ? destino.errorString() : origem.errorString());
      destino.cancelWriting();
      QFile::remove(parcial);
      return false;
    }
    QFile::remove(parcial);
  }
  return true;
}

bool TBackup::Extrair(const QString& arquivoZip, const QString& pasta) {
  Erro.clear();
  int codigo = 0;
  TZipLeitura zip;
  // ZIP_CHECKCONS makes the open fail on an inconsistent archive before any entry is read.
  zip.z = zip_open(QFile::encodeName(arquivoZip).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
  if (!zip.z) {
    Erro = QStringLiteral("Arquivo compactado danificado ou ilegível");
    return false;
  }
  QSet<QString> permitidos{ArquivoVersao};
  for (const QString& tabela : TabelasBackup()) permitidos << ArquivoTabela(tabela);
  const QByteArray senha = SenhaBackup().toUtf8();
  // One default password covers every entry, matching the single password used by Compactar.
  zip_set_default_password(zip.z, senha.constData());
  const zip_int64_t n = zip_get_num_entries(zip.z, 0);
  // The names and the sizes the directory declares are checked before anything is written.
  QSet<QString> vistos;
  quint64 total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* bruto = zip_get_name(zip.z, static_cast<zip_uint64_t>(i), 0);
    const QString nome = bruto ? QString::fromUtf8(bruto) : QString();
    // Only known file names, each at most once, are accepted. A path or a duplicate name stops the
    // extraction before anything is written.
    if (!permitidos.contains(nome) || vistos.contains(nome)) {
      Erro = QStringLiteral("Entrada não permitida no arquivo compactado: ") + nome;
      return false;
    }
    vistos << nome;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE)) {
      Erro = QStringLiteral("Entrada ilegível: ") + nome;
      return false;
    }
    // Refused only when the ratio bound and the absolute limit are both exceeded. A comp_size of 0
    // counts as 1 so the product stays defined.
    if (st.size > MaximoRazaoCompressao * std::max<zip_uint64_t>(st.comp_size, 1) && st.size > LimiteRazaoCompressao) {
      Erro = QStringLiteral("Entrada %1: %2 MiB descompactados de %3 bytes, acima da razão de compressão de %4 para 1 "
                            "que um backup alcança")
                 .arg(nome, MiB(st.size))
                 .arg(st.comp_size)
                 .arg(MaximoRazaoCompressao);
      return false;
    }
    // Declared sizes are summed over all entries and checked against the total bound in this first
    // pass.
    total += st.size;
    if (total > MaximoTamanhoExtraido) {
      Erro = QStringLiteral("O conteúdo descompactado passa de %1 MiB, o limite de um backup").arg(MiB(MaximoTamanhoExtraido));
      return false;
    }
  }
  // Each entry goes to its file a piece at a time; nothing stays when one fails.
  QStringList gravados;
  // Removes only the files already committed. The entry being written is dropped uncommitted with
  // its QSaveFile.
  const auto desfazer = [&] {
    for (const QString& g : gravados) QFile::remove(NaPasta(pasta, g));
    return false;
  };
  total = 0;
  // A single 256 KiB buffer is reused for every read.
  QByteArray bloco(256 * 1024, Qt::Uninitialized);
  for (zip_int64_t i = 0; i < n; ++i) {
    const QString nome = QString::fromUtf8(zip_get_name(zip.z, static_cast<zip_uint64_t>(i), 0));
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(zip.z, static_cast<zip_uint64_t>(i), 0, &st);
    TEntradaZip entrada;
    entrada.f = zip_fopen_index(zip.z, static_cast<zip_uint64_t>(i), 0);
    if (!entrada.f) {
      Erro = QStringLiteral("Senha incorreta ou arquivo danificado");
      return desfazer();
    }
    QSaveFile f(NaPasta(pasta, nome));
    if (!f.open(QIODevice::WriteOnly)) {
      Erro = QStringLiteral("Não foi possível gravar ") + nome + QStringLiteral(": ") + f.errorString();
      return desfazer();
    }
    quint64 lidosEntrada = 0;
    for (;;) {
      const zip_int64_t lidos = zip_fread(entrada.f, bloco.data(), static_cast<zip_uint64_t>(bloco.size()));
      if (lidos < 0) {
        Erro = QStringLiteral("Senha incorreta ou arquivo danificado");
        return desfazer();
      }
      if (lidos == 0) break;
      lidosEntrada += static_cast<quint64>(lidos);
      total += static_cast<quint64>(lidos);
      // The data must not run past what the directory declared, nor past the bound.
      if (lidosEntrada > st.size || total > MaximoTamanhoExtraido) {
        Erro = QStringLiteral("Entrada %1 maior que o declarado no arquivo compactado").arg(nome);
        return desfazer();
      }
      if (f.write(bloco.constData(), lidos) != lidos) {
        Erro = QStringLiteral("Não foi possível gravar ") + nome + QStringLiteral(": ") + f.errorString();
        return desfazer();
      }
    }
    const int fechou = zip_fclose(entrada.f);
    entrada.f = nullptr;
    // A short entry, or a nonzero result from zip_fclose, fails the whole extraction.
    if (lidosEntrada != st.size || fechou != 0) {
      Erro = QStringLiteral("Senha incorreta ou arquivo danificado");
      return desfazer();
    }
    if (!f.commit()) {
      Erro = QStringLiteral("Não foi possível gravar ") + nome + QStringLiteral(": ") + f.errorString();
      return desfazer();
    }
    // A file is recorded only after its commit, so desfazer never removes a file this run did not
    // write.
    gravados << nome;
  }
  return true;
}

// Calls RecarregarMovimento with 0 and then CarregarDataEdital, in that order.
void RecarregarAposRestauracao() {
  RecarregarMovimento(0);
  CarregarDataEdital();
}
