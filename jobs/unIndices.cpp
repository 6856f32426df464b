/*
 * Reads the index package from a size-bounded file into memory, checks it, and loads it. An
 * archive is accepted only if its entries are exactly the four data files and their check files,
 * and each data file's stored time must match the first line of its check file.
 * TImportacaoIndices::Importar first parses every statement of all four files. Only then, in one
 * transaction, does it empty and refill the tables in ArquivosDados order, drop the opening of the
 * movement, reload the edital date, recompute complement deposits and commit. Cancellation is
 * polled through the Cancelar hook and leaves as an internal exception; progress goes out through
 * DefinirMaximo and Avancar.
 */
#include "unIndices.h"
#include "unArvore.h"
#include "unComplementoSaldo.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unSinais.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <memory>

namespace {

// The user stopped the import.
struct ECancelamento {};

// The eight names an entry may have, each data file followed by its check file, built once on
// first use; ArquivosDados therefore fixes both the accepted names and the entry count Ler
// expects.
const QStringList& NomesPacote() {
  static const QStringList nomes = [] {
    QStringList r;
    for (const QString& a : TPacoteIndices::ArquivosDados()) r << a << TPacoteIndices::ArquivoConferencia(a);
    return r;
  }();
  return nomes;
}

} // namespace

// ---------------------------------------------------------------- the package

const QStringList& TPacoteIndices::ArquivosDados() {
  static const QStringList arquivos{QStringLiteral("DIAUTIL"), QStringLiteral("GUIARESCISORIA"),
                                    QStringLiteral("SIMPLIFICADO"), QStringLiteral("PRORATA")};
  return arquivos;
}

QString TPacoteIndices::TabelaDoArquivo(const QString& arquivo) {
  static const QMap<QString, QString> tabelas{
      {QStringLiteral("DIAUTIL"), QStringLiteral("SFGTBT15_DIA_UTIL")},
      {QStringLiteral("GUIARESCISORIA"), QStringLiteral("SFGTBT16_INDICE_GUIA_RESCISORIA")},
      {QStringLiteral("SIMPLIFICADO"), QStringLiteral("SFGTBT17_INDICE_SIMPLIFICADO")},
      {QStringLiteral("PRORATA"), QStringLiteral("SFGTBT18_INDICE_PRORATA")},
  };
  // An unknown file name gives an empty table name, the default value QMap::value answers.
  return tabelas.value(arquivo);
}

QString TPacoteIndices::ArquivoConferencia(const QString& arquivo) { return arquivo + QStringLiteral(".001"); }

bool TPacoteIndices::NomeValido(const QString& caminho) {
  // Only the file name is compared, so the folder part of the path never matters.
  const QString nome = QFileInfo(caminho).fileName();
  return nome.compare(QLatin1String("IndicesVORN.zip"), Qt::CaseInsensitive) == 0 ||
         nome.compare(QLatin1String("IND_VORN.ZIP"), Qt::CaseInsensitive) == 0;
}

bool TPacoteIndices::Ler(const QByteArray& bytes) {
  // Both are cleared first, so a refused archive never leaves entries or a reason from an earlier
  // read.
  Motivo.clear();
  FEntradas.clear();
  const int esperadas = static_cast<int>(NomesPacote().size());
  std::vector<TEntradaZip> entradas;
  // The reader gets the expected count and the per-entry and total inflated bounds, and writes its
  // own reason into Motivo on failure.
  if (!LerZipMemoria(bytes, {esperadas, LimitesIndices::Entrada, LimitesIndices::Total}, entradas, Motivo))
    return false;
  // Eight entries, with duplicates refused below and only the eight package names allowed, means
  // each name appears exactly once.
  if (static_cast<int>(entradas.size()) != esperadas) {
    Motivo = QStringLiteral("o pacote tem %1 entradas, e não %2").arg(entradas.size()).arg(esperadas);
    return false;
  }
  QSet<QString> vistos;
  for (TEntradaZip& e : entradas) {
    // Names are compared and stored upper-cased, which is why Entrada must be asked with
    // upper-case names; "diautil.001" is accepted and kept as "DIAUTIL.001".
    const QString nome = e.Nome.toUpper();
    if (!NomesPacote().contains(nome) || vistos.contains(nome)) {
      Motivo = QStringLiteral("entrada inesperada no pacote: ") + e.Nome;
      return false;
    }
    vistos << nome;
    e.Nome = nome;
  }
  // Entries are kept only after every name passed.
  FEntradas = std::move(entradas);
  return true;
}

bool TPacoteIndices::LerArquivo(const QString& caminho) {
  Motivo.clear();
  FEntradas.clear();
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) {
    Motivo = QStringLiteral("não foi possível ler ") + caminho;
    return false;
  }
  // The size is checked twice: first as reported, then by reading at most one byte past the limit,
  // so a file whose reported size is too small is still caught by the bytes actually read.
  if (f.size() > LimitesIndices::Arquivo) {
    Motivo = QStringLiteral("arquivo maior que o permitido: ") + caminho;
    return false;
  }
  const QByteArray bytes = f.read(LimitesIndices::Arquivo + 1);
  if (bytes.size() > LimitesIndices::Arquivo) {
    Motivo = QStringLiteral("arquivo maior que o permitido: ") + caminho;
    return false;
  }
  return Ler(bytes);
}

const TEntradaZip* TPacoteIndices::Entrada(const QString& nome) const {
  for (const TEntradaZip& e : FEntradas)
    if (e.Nome == nome) return &e;
  return nullptr;
}

// ---------------------------------------------------------------- the check code

qint32 CodigoConferenciaIndice(const QDateTime& modificacao) {
  // D: day, month and two-digit year, digit by digit; P: hour and minute.
  const QString d = modificacao.toString(QStringLiteral("ddMMyy"));
  const QString p = modificacao.toString(QStringLiteral("hhmm"));
  // Position i counts from 1, and each character is a digit because both formats give zero-padded
  // fields.
  auto dig = [](const QString& s, int i) { return static_cast<double>(s.at(i - 1).digitValue()); };
  const double x = dig(d, 1) * dig(d, 3) * dig(d, 4) + std::pow(dig(d, 2), 2) * std::pow(dig(d, 5), 3) * std::pow(dig(d, 6), 5);
  // For a time "1234" this gives y = 4 + 3²·2³·3⁵ = 4 + 9·8·243 = 17500, which is added to x from
  // the six date digits.
  const double y = dig(p, 4) + std::pow(dig(p, 3), 2) * std::pow(dig(p, 2), 3) * std::pow(dig(p, 3), 5);
  // At most about 3.5e9: whole, exact in a double; its low 32 bits as a signed number.
  const qint64 soma = std::llround(x + y);
  return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(soma) & 0xFFFFFFFFu));
}

bool ConferirArquivoIndice(const TEntradaZip* dados, const TEntradaZip* conferencia) {
  // With no data entry, no check entry or no valid stored time, nothing can match.
  if (!dados || !conferencia || !dados->Modificacao.isValid()) return false;
  // Only the text before the first newline counts, and it is trimmed, so a trailing "\r" or spaces
  // do not matter.
  const qsizetype fim = conferencia->Conteudo.indexOf('\n');
  const QByteArray primeira = (fim < 0 ? conferencia->Conteudo : conferencia->Conteudo.left(fim)).trimmed();
  bool ok = false;
  qint64 esperado = primeira.toLongLong(&ok);
  // A first line that is not a number is compared as -1.
  if (!ok) esperado = -1;
  return esperado == CodigoConferenciaIndice(dados->Modificacao);
}

// ---------------------------------------------------------------- data files

bool LinhasArquivoIndice(const QByteArray& bytes, const std::function<bool(int, const QString&, QString&)>& cada,
                         QString& motivo) {
  // Splits on '\n' by hand so that line numbers follow the file's lines. A '\r' stays in the line
  // handed to cada and counts toward the length limit.
  const QString texto = DecodificarArquivoTabela(bytes);
  int numero = 0;
  int comandos = 0;
  qsizetype inicio = 0;
  // The "<=" visits the empty piece after a final newline: for "a\n" the second pass sees inicio
  // == 2 == size, reads an empty line, skips it, and the loop ends at inicio 3.
  while (inicio <= texto.size()) {
    qsizetype fim = texto.indexOf(QLatin1Char('\n'), inicio);
    if (fim < 0) fim = texto.size();
    ++numero;
    const QStringView linha = QStringView(texto).mid(inicio, fim - inicio);
    inicio = fim + 1;
    if (linha.size() > LimitesIndices::Linha) {
      motivo = QStringLiteral("linha %1: mais de %2 caracteres").arg(numero).arg(LimitesIndices::Linha);
      return false;
    }
    if (linha.trimmed().isEmpty()) continue;
    ++comandos;
    // The callback's reason is wrapped with the line number, for example "linha 7: " followed by
    // what cada wrote.
    if (!cada(numero, linha.toString(), motivo)) {
      motivo = QStringLiteral("linha %1: %2").arg(numero).arg(motivo);
      return false;
    }
  }
  // A file made only of blank lines is refused as well.
  if (comandos == 0) {
    motivo = QStringLiteral("nenhum comando");
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- the import

bool TImportacaoIndices::Falhar(const QString& detalhe) {
  // Every refusal and failure answers the same code; only Detalhe tells them apart.
  CodigoMensagem = QStringLiteral("0192");
  Detalhe = detalhe;
  return false;
}

bool TImportacaoIndices::Importar(const QString& arquivo) {
  TPacoteIndices pacote;
  if (!pacote.LerArquivo(arquivo)) {
    // The other answers are reset here because the package overload, which resets them, is not
    // reached on a read failure.
    CodigoMensagem.clear();
    Cancelado = false;
    Linhas.clear();
    VinculosRecalculados = 0;
    return Falhar(pacote.Motivo);
  }
  return Importar(pacote);
}

bool TImportacaoIndices::Importar(const TPacoteIndices& pacote) {
  CodigoMensagem.clear();
  Detalhe.clear();
  Cancelado = false;
  Linhas.clear();
  VinculosRecalculados = 0;
  // All checks run before any database work, so a mismatch changes no table.
  for (const QString& arquivo : TPacoteIndices::ArquivosDados())
    if (!ConferirArquivoIndice(pacote.Entrada(arquivo), pacote.Entrada(TPacoteIndices::ArquivoConferencia(arquivo))))
      return Falhar(QStringLiteral("o código de conferência de %1 não confere").arg(arquivo));

  // Whether a caller's transaction was already open decides below whether a failure is raised to
  // the caller or answered with 0192.
  const bool daChamadora = Sessao->EmTransacao();
  // Cancellation is thrown rather than returned, so it leaves the nested line callbacks and the
  // unconfirmed transaction scope in one step.
  auto verificarCancelamento = [this] {
    if (Cancelar && Cancelar()) throw ECancelamento{};
  };
  try {
    // Only escopo.Confirmar at the end commits; every early exit below leaves by an exception
    // before reaching it.
    TEscopoTransacao escopo(*Sessao);
    // Every statement is parsed before anything changes.
    std::vector<std::unique_ptr<TInsercaoTabela>> insercoes;
    // Statements of all four files are counted into one maximum: files of 100, 20, 5 and 5 lines
    // give 130, followed by 130 Avancar calls.
    int total = 0;
    for (const QString& arquivo : TPacoteIndices::ArquivosDados()) {
      // One inserter per data file, kept for the second pass; index i of the vector matches index
      // i of ArquivosDados.
      insercoes.push_back(std::make_unique<TInsercaoTabela>(TPacoteIndices::TabelaDoArquivo(arquivo)));
      const TInsercaoTabela& insercao = *insercoes.back();
      QString motivo;
      const bool ok = LinhasArquivoIndice(
          pacote.Entrada(arquivo)->Conteudo,
          [&](int, const QString& linha, QString& porque) {
            try {
              insercao.Analisar(linha);
            } catch (const EVorn& e) {
              porque = e.Mensagem();
              return false;
            }
            ++total;
            return true;
          },
          motivo);
      // A parse error stops here, before any DELETE, with the file name in front of the line
      // reason.
      if (!ok) throw ENegocio(arquivo + QStringLiteral(", ") + motivo);
      verificarCancelamento();
    }
    if (DefinirMaximo) DefinirMaximo(total);

    // All four tables are emptied before any is loaded.
    for (const QString& arquivo : TPacoteIndices::ArquivosDados())
      Sessao->ExecutarComando(QStringLiteral("DELETE FROM ") + TPacoteIndices::TabelaDoArquivo(arquivo));
    for (int i = 0; i < TPacoteIndices::ArquivosDados().size(); ++i) {
      const QString& arquivo = TPacoteIndices::ArquivosDados().at(i);
      TInsercaoTabela& insercao = *insercoes[static_cast<size_t>(i)];
      QString motivo;
      const bool ok = LinhasArquivoIndice(
          pacote.Entrada(arquivo)->Conteudo,
          [&](int, const QString& linha, QString& porque) {
            try {
              // Each line is parsed again and inserted. EInterrompido passes through untouched;
              // any other EVorn error becomes a line failure.
              insercao.Inserir(insercao.Analisar(linha));
            } catch (const EInterrompido&) {
              throw;
            } catch (const EVorn& e) {
              porque = e.Mensagem();
              return false;
            }
            if (Avancar) Avancar();
            verificarCancelamento();
            return true;
          },
          motivo);
      if (!ok) throw ENegocio(arquivo + QStringLiteral(", ") + motivo);
      // The row count per table is taken from its inserter once its file is done.
      Linhas.insert(TPacoteIndices::TabelaDoArquivo(arquivo), insercao.Linhas());
    }

    // The payment date must be entered again against the new tables.
    TArvore::ExcluirAbertura();
    // The recomputation reads the new edital, calendar and index rows.
    CarregarDataEdital();
    // Counted before the recomputation: distinct links, by their five key columns, that have
    // complement rows and a movement state of 0 or 1.
    auto vinculos = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT COUNT(*) AS QUANTIDADE FROM (SELECT DISTINCT C.NU_TIPO_INSO_EMPRA, C.NU_INSCRICAO, C.NU_PIS, "
        "C.NU_CATEGORIA, C.DT_ADMISSAO_VINCULO FROM SFGTBG07_COMPLEMENTO_SALDO C "
        "JOIN SFGTBG04_VINCULO_EMPREGATICIO V ON V.NU_TIPO_INSO_EMPRA = C.NU_TIPO_INSO_EMPRA "
        "AND V.NU_INSCRICAO = C.NU_INSCRICAO AND V.NU_PIS = C.NU_PIS AND V.NU_CATEGORIA = C.NU_CATEGORIA "
        "AND V.DT_ADMISSAO_VINCULO = C.DT_ADMISSAO_VINCULO WHERE V.IC_ESTADO_MOVIMENTO IN (0, 1))"));
    VinculosRecalculados = vinculos->IsEmpty() ? 0 : vinculos->Fields(0).AsInteger();
    TComplementoSaldo complemento;
    // A refused recomputation becomes a failure carrying the recomputation's message code.
    if (!complemento.RecalcularDepositos(-1, -1, -1))
      throw ENegocio(QStringLiteral("depósitos de complemento não recalculados (%1)").arg(complemento.CodigoMensagem));
    complemento.AtualizarTotais(-1, -1, DataNula, -1, -1);
    verificarCancelamento();
    Sinais::PausaDeTeste("indices-transacao");
    escopo.Confirmar();
    return true;
  } catch (const EInterrompido&) {
    throw;
  } catch (const ECancelamento&) {
    // A cancel answers false with Cancelado set and no 0192, and the edital date is read again
    // from the tables as they now stand.
    Cancelado = true;
    CarregarDataEdital();
    return false;
  } catch (const std::exception& e) {
    // Inside a caller's transaction the error goes to the caller, with no reload here.
    if (daChamadora) throw;
    // Rolled back: what was read of the new tables is dropped.
    CarregarDataEdital();
    return Falhar(QString::fromUtf8(e.what()));
  }
}

// Meant for the caller after Importar, committed or not; Importar itself reloads only the edital
// date, never the payment date.
void RecarregarAposIndices() {
  CarregarDataPagamento();
  CarregarDataEdital();
}
