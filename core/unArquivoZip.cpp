#include "unArquivoZip.h"
#include <ctime>
#include <zip.h>

namespace {

struct TZip {
  zip_t* z = nullptr;
  ~TZip() {
    if (z) zip_discard(z);
  }
};

struct TArquivoEntrada {
  zip_file_t* f = nullptr;
  ~TArquivoEntrada() {
    if (f) zip_fclose(f);
  }
};

QDateTime HoraGravada(time_t t) {
  // libzip turned the stored DOS wall-clock time into a time_t through the local zone; the way
  // back gives the fields as stored.
  struct tm partes {};
  localtime_r(&t, &partes);
  return QDateTime(QDate(partes.tm_year + 1900, partes.tm_mon + 1, partes.tm_mday),
                   QTime(partes.tm_hour, partes.tm_min, partes.tm_sec));
}

} // namespace

bool LerZipMemoria(const QByteArray& bytes, const TLimitesZip& limites, std::vector<TEntradaZip>& entradas,
                   QString& motivo) {
  entradas.clear();
  zip_error_t erro;
  zip_error_init(&erro);
  zip_source_t* fonte = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &erro);
  if (!fonte) {
    zip_error_fini(&erro);
    motivo = QStringLiteral("arquivo compactado ilegível");
    return false;
  }
  TZip zip;
  zip.z = zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro);
  if (!zip.z) {
    zip_source_free(fonte);
    zip_error_fini(&erro);
    motivo = QStringLiteral("arquivo compactado danificado ou ilegível");
    return false;
  }
  zip_error_fini(&erro);
  const zip_int64_t n = zip_get_num_entries(zip.z, 0);
  if (n < 0 || n > limites.Entradas) {
    motivo = QStringLiteral("%1 entradas no arquivo compactado (no máximo %2)").arg(n).arg(limites.Entradas);
    return false;
  }
  qint64 total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    const auto indice = static_cast<zip_uint64_t>(i);
    TEntradaZip e;
    const char* bruto = zip_get_name(zip.z, indice, ZIP_FL_ENC_GUESS);
    e.Nome = bruto ? QString::fromUtf8(bruto) : QString();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.z, indice, 0, &st) != 0) {
      motivo = QStringLiteral("entrada ilegível: ") + e.Nome;
      return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
      motivo = QStringLiteral("entrada protegida por senha: ") + e.Nome;
      return false;
    }
    if (st.valid & ZIP_STAT_MTIME) e.Modificacao = HoraGravada(st.mtime);
    TArquivoEntrada f;
    f.f = zip_fopen_index(zip.z, indice, 0);
    if (!f.f) {
      motivo = QStringLiteral("entrada ilegível: ") + e.Nome;
      return false;
    }
    char bloco[16384];
    for (;;) {
      const zip_int64_t lidos = zip_fread(f.f, bloco, sizeof bloco);
      if (lidos < 0) {
        motivo = QStringLiteral("entrada danificada: ") + e.Nome;
        return false;
      }
      if (lidos == 0) break;
      total += lidos;
      if (e.Conteudo.size() + lidos > limites.TamanhoEntrada || total > limites.TamanhoTotal) {
        motivo = QStringLiteral("entrada maior que o permitido: ") + e.Nome;
        return false;
      }
      e.Conteudo.append(bloco, static_cast<qsizetype>(lidos));
    }
    const int fechou = zip_fclose(f.f);
    f.f = nullptr;
    if (fechou != 0) {
      motivo = QStringLiteral("entrada danificada: ") + e.Nome;
      return false;
    }
    entradas.push_back(std::move(e));
  }
  return true;
}
