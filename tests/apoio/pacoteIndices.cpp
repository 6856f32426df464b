/*
 * Builds index-table ZIP packages for the tests at run time. Amostra walks the data file names
 * that TPacoteIndices gives. For each one it takes the matching INSERT lines of the sample SQL
 * file, or, for GUIARESCISORIA, INSERT statements rebuilt from the open session's rows. It pairs
 * each data entry with its check file, which holds CodigoConferenciaIndice of the same time. A
 * test may change entries and then call AcertarConferencia, and Zip and Gravar serialize Entradas
 * in that order: in memory first, then to disk.
 */
#include "pacoteIndices.h"
#include "unGlobais.h"
#include "unIndices.h"
#include "unTDBUtils.h"
#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zip.h>

namespace {

// Keeps only whole lines that start with "INSERT INTO <tabela> (", up to maxLinhas of them. A
// negative maxLinhas means no limit.
QByteArray LinhasAmostra(const QString& tabela, int maxLinhas) {
  QFile f(QStringLiteral(VORN_FONTES "/db/exemplo/50_indices_exemplo.sql"));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("sample index set");
  const QByteArray inicio = ("INSERT INTO " + tabela + " (").toUtf8();
  QByteArray r;
  int n = 0;
  while (!f.atEnd() && (maxLinhas < 0 || n < maxLinhas)) {
    const QByteArray linha = f.readLine();
    if (!linha.startsWith(inicio)) continue;
    r += linha;
    ++n;
  }
  return r;
}

// The guide index of the sample set is computed by the sample SQL; the package carries its rows.
QByteArray LinhasGuia(int maxLinhas) {
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA "
      "FROM SFGTBT16_INDICE_GUIA_RESCISORIA ORDER BY 1, 2, 3"));
  QByteArray r;
  for (int i = 0; i < ds->RecordCount() && (maxLinhas < 0 || i < maxLinhas); ++i) {
    // Date columns arrive in .real as day counts from 30/12/1899. For example, 38418 becomes DATE
    // '2005-03-07'.
    auto data = [&](int c) { return "DATE '" + QDate(1899, 12, 30).addDays(static_cast<qint64>(ds->Valor(i, c).real)).toString(Qt::ISODate).toUtf8() + "'"; };
    // The 'g' format with 17 digits writes each double with enough digits to read back the same
    // value.
    r += "INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, DT_RCLTO_INDICE_RESCISORIA, "
         "VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES (" +
         data(0) + ", " + data(1) + ", " + data(2) + ", " + QByteArray::number(ds->Valor(i, 3).real, 'g', 17) + ", " +
         QByteArray::number(ds->Valor(i, 4).real, 'g', 17) + ");\n";
  }
  return r;
}

} // namespace

TPacoteTeste TPacoteTeste::Amostra(int maxLinhas, const QDateTime& hora) {
  TPacoteTeste p;
  for (const QString& arquivo : TPacoteIndices::ArquivosDados()) {
    const QString tabela = TPacoteIndices::TabelaDoArquivo(arquivo);
    const QByteArray dados =
        arquivo == QLatin1String("GUIARESCISORIA") ? LinhasGuia(maxLinhas) : LinhasAmostra(tabela, maxLinhas);
    // Each data entry is followed by its check entry, and both carry the same time.
    p.Entradas << TEntradaPacoteTeste{arquivo, dados, hora}
               << TEntradaPacoteTeste{TPacoteIndices::ArquivoConferencia(arquivo),
                                      QByteArray::number(CodigoConferenciaIndice(hora)) + "\r\n", hora};
  }
  return p;
}

TEntradaPacoteTeste* TPacoteTeste::Entrada(const QString& nome) {
  for (TEntradaPacoteTeste& e : Entradas)
    if (e.Nome == nome) return &e;
  return nullptr;
}

void TPacoteTeste::AcertarConferencia(const QString& dados) {
  // Both entries must exist, because neither Entrada result is checked for null.
  Entrada(TPacoteIndices::ArquivoConferencia(dados))->Conteudo =
      QByteArray::number(CodigoConferenciaIndice(Entrada(dados)->Hora)) + "\r\n";
}

QByteArray TPacoteTeste::Zip() const {
  zip_error_t erro;
  zip_error_init(&erro);
  // The archive is written into a growable memory buffer.
  zip_source_t* destino = zip_source_buffer_create(nullptr, 0, 0, &erro);
  zip_t* z = zip_open_from_source(destino, ZIP_TRUNCATE, &erro);
  if (!z) throw std::runtime_error("zip");
  // This keeps destino alive after zip_close, so the finished archive can still be read from it.
  zip_source_keep(destino);
  for (const TEntradaPacoteTeste& e : Entradas) {
    // libzip reads these bytes at zip_close without copying them, so Entradas must stay untouched
    // until then.
    zip_source_t* s = zip_source_buffer(z, e.Conteudo.constData(), static_cast<zip_uint64_t>(e.Conteudo.size()), 0);
    const zip_int64_t i = zip_file_add(z, e.Nome.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (i < 0) throw std::runtime_error("zip_file_add");
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(z, static_cast<zip_uint64_t>(i), static_cast<time_t>(e.Hora.toSecsSinceEpoch()), 0);
  }
  if (zip_close(z) != 0) throw std::runtime_error("zip_close");
  QByteArray r;
  zip_stat_t st;
  zip_stat_init(&st);
  // After zip_close the buffer source holds the complete archive, and its stat gives the byte
  // count to read.
  zip_source_stat(destino, &st);
  zip_source_open(destino);
  r.resize(static_cast<qsizetype>(st.size));
  zip_source_read(destino, r.data(), st.size);
  zip_source_close(destino);
  zip_source_free(destino);
  zip_error_fini(&erro);
  return r;
}

QString TPacoteTeste::Gravar(const QString& pasta, const QString& nome) const {
  const QString caminho = QDir(pasta).filePath(nome);
  QFile f(caminho);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("write package");
  f.write(Zip());
  return caminho;
}
