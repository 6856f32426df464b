/*
 * Reads an index package from raw bytes and reports how far it got, without a database. After the
 * archive opens, each data file named by ArquivosDados has its check code compared with its check
 * entry, and every line is parsed as an INSERT that must name that file's table, each accepted
 * line adding to Comandos. Valido is true only when every file passed both steps.
 */
#include "entradaIndices.h"
#include "unIndices.h"
#include "unInstituicoes.h"

TExameIndices ExaminarPacoteIndices(const QByteArray& bytes) {
  TExameIndices r;
  TPacoteIndices pacote;
  if (!pacote.Ler(bytes)) {
    r.Motivo = pacote.Motivo;
    return r;
  }
  r.Lido = true;
  bool valido = true;
  for (const QString& arquivo : TPacoteIndices::ArquivosDados()) {
    const TEntradaZip* dados = pacote.Entrada(arquivo);
    if (ConferirArquivoIndice(dados, pacote.Entrada(TPacoteIndices::ArquivoConferencia(arquivo)))) {
      r.Conferidos << arquivo;
    } else {
      valido = false;
      // Only the first refusal is kept; later failures still clear valido but leave Motivo as it
      // was.
      if (r.Motivo.isEmpty()) r.Motivo = arquivo + QStringLiteral(": código de conferência");
    }
    const QString tabela = TPacoteIndices::TabelaDoArquivo(arquivo);
    QString motivo;
    const bool linhas = LinhasArquivoIndice(
        dados->Conteudo,
        [&](int, const QString& linha, QString& porque) {
          TInsertTabela ins;
          if (!AnalisarInsert(linha, ins, &porque)) return false;
          // A well-formed INSERT into any table other than the one tied to this file is refused
          // too.
          if (ins.Tabela != tabela) {
            porque = QStringLiteral("outra tabela");
            return false;
          }
          ++r.Comandos;
          return true;
        },
        motivo);
    if (!linhas) {
      valido = false;
      if (r.Motivo.isEmpty()) r.Motivo = arquivo + QStringLiteral(", ") + motivo;
    }
  }
  r.Valido = valido;
  return r;
}

int ExaminarListaInstituicoes(const QByteArray& bytes) { return static_cast<int>(LerListaInstituicoes(bytes).size()); }
