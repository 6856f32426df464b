// The seal library of the filing envelope. See ptxselo.h for the container and the calls.
#include "ptxselo.h"
#include <openssl/evp.h>
#include <zip.h>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Name of the manifest entry. NomeSimples refuses this name for data files, so it cannot clash
// with one.
const char* const Manifesto = "PTXSELO.MF";
// The manifest's first line must equal this text exactly.
const char* const CabecalhoManifesto = "PTXSELO 1";
// AtualizaMudancasEmEnvelope with terceira == 1 writes only when a field with this key exists.
const char* const ChaveNivel = "PTXStamp.envelope.requiredlevel";
// Bounds no honest envelope comes near: the manifest, and the data files together. Data files
// are never held whole when an envelope is read: they are hashed as they are inflated.
constexpr zip_uint64_t TamanhoMaximoManifesto = 1024ull * 1024ull;
// Checked against the sizes declared in the zip directory and in the manifest. PercorrerEntrada
// stops any entry that inflates past its declared size.
constexpr zip_uint64_t TamanhoMaximoConteudo = 256ull * 1024ull * 1024ull;

// A key may appear many times with different indices. The pair of key and index identifies a
// field.
struct TCampo {
  std::string chave;
  int indice;
  std::string valor;
};

struct TArquivo {
  std::string nome;
  std::string hash; // SHA-256, 64 lowercase hex digits
  // dados is filled only for files inserted with mode 3. Files listed from a loaded envelope keep
  // it empty.
  std::string dados;
};

struct TEnvelope {
  std::vector<TArquivo> arquivos; // built (mode 3) or listed (loaded)
  std::vector<TCampo> campos;
  // A non-empty path makes the handle read-only: mode 3 inserts, field writes and envelope writes
  // then answer PTX_ERRO_ESTADO.
  std::string carregado;          // path of the loaded envelope, empty when building
};

// Each thread keeps its own message. Only failures that go through Falhar set it; other failures
// return a code and leave the earlier text.
thread_local std::string UltimoErro;

int Falhar(int codigo, const std::string& texto) {
  UltimoErro = texto;
  return codigo;
}

// Trava guards Iniciado, ProximoHandle and Handles. Achar must be called with it held.
std::mutex Trava;
bool Iniciado = false;
// Handles start at 1 and are never reused, so 0 can mean failure in CriaEnvelopadorHandle.
long ProximoHandle = 1;
std::map<long, std::unique_ptr<TEnvelope>> Handles;

TEnvelope* Achar(long handle) {
  auto it = Handles.find(handle);
  return it == Handles.end() ? nullptr : it->second.get();
}

// A plain file name: no folder part, no "..", no control character, not the manifest.
bool NomeSimples(const std::string& nome) {
  // A name must be 1 to 255 bytes long. ".." is refused anywhere in the name, even in "a..b".
  if (nome.empty() || nome.size() > 255 || nome == "." || nome == Manifesto) return false;
  if (nome.find("..") != std::string::npos) return false;
  for (unsigned char c : nome)
    if (c == '/' || c == '\\' || c == ':' || c < 0x20 || c == 0x7f) return false;
  return true;
}

std::string Sha256(const std::string& dados) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  // A failed digest answers an empty string, which InsereArquivo treats as a failure.
  if (!EVP_Digest(dados.data(), dados.size(), md, &n, EVP_sha256(), nullptr)) return {};
  static const char* hex = "0123456789abcdef";
  std::string r;
  // Each byte gives two lowercase hex digits, so 32 bytes give the 64 characters that LerManifesto
  // demands.
  for (unsigned i = 0; i < n; ++i) {
    r += hex[md[i] >> 4];
    r += hex[md[i] & 15];
  }
  return r;
}

// Escaping backslash, tab, CR and LF keeps a key or value from breaking the tab-separated manifest
// line. For example, a value holding a tab is written as "\t".
std::string Escapar(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
    case '\\': r += "\\\\"; break;
    case '\t': r += "\\t"; break;
    case '\n': r += "\\n"; break;
    case '\r': r += "\\r"; break;
    default: r += c;
    }
  }
  return r;
}

bool Desescapar(const std::string& s, std::string& r) {
  r.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      r += s[i];
      continue;
    }
    // A trailing backslash, or an escape other than \\, \t, \n or \r, makes the whole line
    // invalid.
    if (++i >= s.size()) return false;
    switch (s[i]) {
    case '\\': r += '\\'; break;
    case 't': r += '\t'; break;
    case 'n': r += '\n'; break;
    case 'r': r += '\r'; break;
    default: return false;
    }
  }
  return true;
}

std::vector<std::string> Dividir(const std::string& linha) {
  std::vector<std::string> partes;
  size_t ini = 0;
  for (;;) {
    size_t p = linha.find('\t', ini);
    // Splitting happens at every tab and keeps empty parts: "a\t\tb" gives three parts, and a line
    // with no tab gives one.
    partes.push_back(linha.substr(ini, p == std::string::npos ? std::string::npos : p - ini));
    if (p == std::string::npos) break;
    ini = p + 1;
  }
  return partes;
}

bool Inteiro(const std::string& s, long long& v) {
  // Only 1 to 18 decimal digits are accepted, with no sign or blanks. The largest such value is
  // below the long long maximum, so stoll cannot overflow.
  if (s.empty() || s.size() > 18) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  v = std::stoll(s);
  return true;
}

// Manifest: the header line, then "C\tkey\tindex\tvalue" per seal field and
// "F\tname\tsha256\tsize" per data file, each line ended by "\n".
std::string MontarManifesto(const TEnvelope& e) {
  // C lines escape key and value. F lines do not need escaping, since NomeSimples excludes control
  // characters and the hash and size are plain text.
  std::string m = std::string(CabecalhoManifesto) + "\n";
  for (const TCampo& c : e.campos)
    m += "C\t" + Escapar(c.chave) + "\t" + std::to_string(c.indice) + "\t" + Escapar(c.valor) + "\n";
  for (const TArquivo& a : e.arquivos)
    m += "F\t" + a.nome + "\t" + a.hash + "\t" + std::to_string(a.dados.size()) + "\n";
  return m;
}

struct TListado {
  std::string hash;
  long long tamanho;
};

bool LerManifesto(const std::string& texto, std::vector<TCampo>& campos, std::map<std::string, TListado>& arquivos,
                  std::vector<std::string>& ordem) {
  // The text must end with "\n", so a cut-off last line is refused. A blank line splits into one
  // part and is refused too.
  if (texto.empty() || texto.back() != '\n') return false;
  std::istringstream in(texto);
  std::string linha;
  if (!std::getline(in, linha) || linha != CabecalhoManifesto) return false;
  while (std::getline(in, linha)) {
    std::vector<std::string> p = Dividir(linha);
    if (p.size() != 4) return false;
    long long n = 0;
    if (p[0] == "C") {
      TCampo c;
      // The index is at most 1,000,000, so it fits in an int. Repeated C lines are accepted as
      // they are.
      if (!Desescapar(p[1], c.chave) || c.chave.empty() || !Inteiro(p[2], n) || n > 1000000 ||
          !Desescapar(p[3], c.valor))
        return false;
      c.indice = static_cast<int>(n);
      campos.push_back(c);
    } else if (p[0] == "F") {
      // The hash must be 64 lowercase hex digits and a name may be listed only once. ordem keeps
      // the manifest order for checking and reporting.
      if (!NomeSimples(p[1]) || p[2].size() != 64 || p[2].find_first_not_of("0123456789abcdef") != std::string::npos ||
          !Inteiro(p[3], n) || arquivos.count(p[1]))
        return false;
      arquivos[p[1]] = {p[2], n};
      ordem.push_back(p[1]);
    } else {
      return false;
    }
  }
  return true;
}

struct TZip {
  zip_t* z = nullptr;
  ~TZip() {
    // zip_discard closes the archive without writing anything, which suits an archive opened
    // read-only.
    if (z) zip_discard(z);
  }
};

struct TEntrada {
  zip_file_t* f = nullptr;
  ~TEntrada() {
    if (f) zip_fclose(f);
  }
};

struct THash {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  ~THash() { EVP_MD_CTX_free(ctx); }
};

// Inflates one entry a piece at a time: hashes it, counts it against the size its directory
// declares, and hands each piece to the sink (none: only hashed). False on a damaged entry, on
// data past the declared size or when the sink fails.
template <class TDestino>
bool PercorrerEntrada(zip_t* z, zip_int64_t indice, zip_uint64_t declarado, std::string& hash, TDestino&& destino) {
  TEntrada e;
  e.f = zip_fopen_index(z, static_cast<zip_uint64_t>(indice), 0);
  THash h;
  // The entry is opened and the hash context started before any read. A null context from
  // EVP_MD_CTX_new also fails here.
  if (!e.f || !h.ctx || !EVP_DigestInit_ex(h.ctx, EVP_sha256(), nullptr)) return false;
  std::vector<char> bloco(256 * 1024);
  zip_uint64_t total = 0;
  for (;;) {
    const zip_int64_t lidos = zip_fread(e.f, bloco.data(), bloco.size());
    if (lidos < 0) return false;
    if (lidos == 0) break;
    total += static_cast<zip_uint64_t>(lidos);
    // Reading stops as soon as the inflated data passes the declared size, before that piece is
    // hashed or handed on.
    if (total > declarado) return false;
    if (!EVP_DigestUpdate(h.ctx, bloco.data(), static_cast<size_t>(lidos))) return false;
    if (!destino(bloco.data(), static_cast<size_t>(lidos))) return false;
  }
  const int fechou = zip_fclose(e.f);
  // The entry is closed here to get the result, and the pointer is cleared so the destructor does
  // not close it again.
  e.f = nullptr;
  // Data shorter than declared is refused too: the total must equal the declared size exactly.
  if (fechou != 0 || total != declarado) return false;
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (!EVP_DigestFinal_ex(h.ctx, md, &n)) return false;
  static const char* hex = "0123456789abcdef";
  hash.clear();
  for (unsigned i = 0; i < n; ++i) {
    hash += hex[md[i] >> 4];
    hash += hex[md[i] & 15];
  }
  return true;
}

bool TamanhoDeclarado(zip_t* z, zip_int64_t indice, zip_uint64_t& tamanho) {
  zip_stat_t st;
  zip_stat_init(&st);
  // The size comes from the zip directory. An entry whose size is not valid there is refused.
  if (zip_stat_index(z, static_cast<zip_uint64_t>(indice), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return false;
  tamanho = st.size;
  return true;
}

bool LerManifestoInteiro(zip_t* z, zip_int64_t indice, std::string& texto) {
  zip_uint64_t tamanho = 0;
  // The manifest is held whole, so its declared size is capped at 1 MiB, and PercorrerEntrada
  // reads no further than that.
  if (!TamanhoDeclarado(z, indice, tamanho) || tamanho > TamanhoMaximoManifesto) return false;
  texto.clear();
  std::string hash;
  return PercorrerEntrada(z, indice, tamanho, hash, [&texto](const char* d, size_t n) {
    texto.append(d, n);
    return true;
  });
}

// Opens and checks a sealed file; on success fills the fields and the listed files. The entry
// named `extrair` (when given) is also written, as it is checked, to `destino`.
int Abrir(const std::string& caminho, std::vector<TCampo>& campos, std::vector<TArquivo>& arquivos,
          const std::string* extrair = nullptr, const fs::path* destino = nullptr) {
  int erro = 0;
  std::error_code ec;
  // A missing path or a folder answers PTX_ERRO_ARQUIVO before libzip is called.
  if (!fs::is_regular_file(fs::path(caminho), ec)) return PTX_ERRO_ARQUIVO;
  TZip zip;
  zip.z = zip_open(caminho.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &erro);
  // Not-found, open and read errors count as file errors. Any other libzip error, such as an
  // inconsistent archive found by ZIP_CHECKCONS, counts as an envelope error.
  if (!zip.z) return erro == ZIP_ER_NOENT || erro == ZIP_ER_OPEN || erro == ZIP_ER_READ ? PTX_ERRO_ARQUIVO : PTX_ERRO_ENVELOPE;
  const zip_int64_t n = zip_get_num_entries(zip.z, 0);
  zip_int64_t indiceManifesto = -1;
  std::map<std::string, zip_int64_t> entradas;
  zip_uint64_t total = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    // Raw names are compared byte for byte with the manifest's names.
    const char* nome = zip_get_name(zip.z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!nome) return PTX_ERRO_ENVELOPE;
    const std::string s(nome);
    if (s == Manifesto) {
      if (indiceManifesto >= 0) return PTX_ERRO_MANIFESTO;
      indiceManifesto = i;
      continue;
    }
    if (!NomeSimples(s)) return PTX_ERRO_NOME;
    if (entradas.count(s)) return PTX_ERRO_NOME;
    entradas[s] = i;
    zip_uint64_t tamanho = 0;
    if (!TamanhoDeclarado(zip.z, i, tamanho)) return PTX_ERRO_CONTEUDO;
    // The declared sizes are added up as the entries are scanned. Two 200 MiB entries stop at the
    // second one, since 400 MiB is over 256 MiB.
    total += tamanho;
    if (total > TamanhoMaximoConteudo) return PTX_ERRO_LIMITE;
  }
  if (indiceManifesto < 0) return PTX_ERRO_MANIFESTO;
  std::string texto;
  if (!LerManifestoInteiro(zip.z, indiceManifesto, texto)) return PTX_ERRO_MANIFESTO;
  std::map<std::string, TListado> listados;
  std::vector<std::string> ordem;
  campos.clear();
  if (!LerManifesto(texto, campos, listados, ordem)) return PTX_ERRO_MANIFESTO;
  // Equal counts, together with the lookup of each listed name below, make the entries and the
  // listed files match one to one.
  if (listados.size() != entradas.size()) return PTX_ERRO_CONTEUDO;
  long long listado = 0;
  for (const auto& [nome, l] : listados) {
    // The manifest's sizes are bounded on their own as well, before any data is inflated.
    if (l.tamanho < 0 || l.tamanho > static_cast<long long>(TamanhoMaximoConteudo)) return PTX_ERRO_LIMITE;
    listado += l.tamanho;
    if (listado > static_cast<long long>(TamanhoMaximoConteudo)) return PTX_ERRO_LIMITE;
  }
  arquivos.clear();
  for (const std::string& nome : ordem) {
    auto it = entradas.find(nome);
    if (it == entradas.end()) return PTX_ERRO_CONTEUDO;
    const TListado& l = listados[nome];
    zip_uint64_t declarado = 0;
    // The directory size must equal the manifest size before the entry is inflated.
    if (!TamanhoDeclarado(zip.z, it->second, declarado) || static_cast<long long>(declarado) != l.tamanho)
      return PTX_ERRO_CONTEUDO;
    std::string hash;
    bool ok;
    // Only the entry named extrair is written to destino. Every other entry is still inflated and
    // hashed, so the whole envelope is checked.
    if (extrair && destino && *extrair == nome) {
      std::ofstream saida(*destino, std::ios::binary | std::ios::trunc);
      if (!saida) return PTX_ERRO_ARQUIVO;
      ok = PercorrerEntrada(zip.z, it->second, declarado, hash, [&saida](const char* d, size_t k) {
        saida.write(d, static_cast<std::streamsize>(k));
        return static_cast<bool>(saida);
      });
      saida.flush();
      if (!saida) return PTX_ERRO_ARQUIVO;
    } else {
      ok = PercorrerEntrada(zip.z, it->second, declarado, hash, [](const char*, size_t) { return true; });
    }
    // The hash of the inflated data must match the manifest. When extraction fails here, destino
    // still holds partial data for the caller to remove.
    if (!ok || hash != l.hash) return PTX_ERRO_CONTEUDO;
    // Loaded entries carry no data, only their name and hash.
    arquivos.push_back(TArquivo{nome, l.hash, {}});
  }
  return PTX_OK;
}

// Extracts the listed file beside the target under a temporary name, checking it as it goes,
// and renames it over the target only when the whole envelope checked.
int ExtrairArquivo(const std::string& envelope, const std::string& nome, const fs::path& destino) {
  // The temporary file sits in the target's folder, so the final rename stays within one
  // directory.
  std::string modelo = destino.string() + ".XXXXXX";
  std::vector<char> temporario(modelo.begin(), modelo.end());
  temporario.push_back('\0');
  int fd = mkstemp(temporario.data());
  if (fd < 0) return PTX_ERRO_ARQUIVO;
  // Only the name is needed; Abrir opens the file again through ofstream.
  close(fd);
  std::vector<TCampo> campos;
  std::vector<TArquivo> arquivos;
  const fs::path caminhoTemporario(temporario.data());
  int r = Abrir(envelope, campos, arquivos, &nome, &caminhoTemporario);
  bool achado = false;
  for (const TArquivo& a : arquivos) achado = achado || a.nome == nome;
  // The envelope may check fine and still not list the name. The empty temporary file is then
  // removed.
  if (r == PTX_OK && !achado) r = PTX_ERRO_NAO_ENCONTRADO;
  if (r == PTX_OK) {
    fd = open(temporario.data(), O_RDONLY);
    // fsync before the rename makes the data reach the disk before the target name points to it.
    const bool sincronizado = fd >= 0 && fsync(fd) == 0;
    if (fd >= 0) close(fd);
    if (!sincronizado || std::rename(temporario.data(), destino.c_str()) != 0) r = PTX_ERRO_ARQUIVO;
  }
  // On any failure the temporary file is removed and the target is left untouched.
  if (r != PTX_OK) std::remove(temporario.data());
  return r;
}

int Escrever(const TEnvelope& e, const std::string& caminho) {
  std::error_code ec;
  const fs::path destino(caminho);
  // A bare file name is written in the current folder.
  const fs::path pasta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
  if (!fs::is_directory(pasta, ec)) return Falhar(PTX_ERRO_PASTA, "pasta inexistente: " + pasta.string());
  // libzip writes to a temporary file beside the target and renames it when complete.
  int erro = 0;
  zip_t* z = zip_open(caminho.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, erro);
    const std::string texto = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return Falhar(PTX_ERRO_ENVELOPE, texto);
  }
  const std::string manifesto = MontarManifesto(e);
  auto adicionar = [z](const std::string& nome, const std::string& dados) {
    // With freep 0 the buffer is used in place. manifesto and each a.dados must therefore live
    // until zip_close, which runs in this function.
    zip_source_t* fonte = zip_source_buffer(z, dados.data(), dados.size(), 0);
    if (!fonte) return false;
    zip_int64_t i = zip_file_add(z, nome.c_str(), fonte, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      // A source that was not added still belongs to the caller and is freed here. Once added, the
      // archive owns it.
      zip_source_free(fonte);
      return false;
    }
    return zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) == 0;
  };
  // The manifest is added first, ahead of every data file.
  bool ok = adicionar(Manifesto, manifesto);
  for (const TArquivo& a : e.arquivos) ok = ok && adicionar(a.nome, a.dados);
  // zip_close does the actual writing. If it fails, zip_discard frees the archive.
  if (!ok || zip_close(z) != 0) {
    const std::string texto = zip_error_strerror(zip_get_error(z));
    zip_discard(z);
    return Falhar(PTX_ERRO_ENVELOPE, texto);
  }
  return PTX_OK;
}

} // namespace

extern "C" {

// The pointer stays valid until the next failure on the same thread changes the text.
const char* DescricaoUltimoErro(void) { return UltimoErro.c_str(); }

int IniciaEnvelopador(int opcao, const char* pastaTrabalho) {
  // Only option 1 is accepted, and the folder must exist. The folder is checked but not stored.
  if (opcao != 1 || !pastaTrabalho) return PTX_ERRO_PARAMETRO;
  std::error_code ec;
  if (!fs::is_directory(fs::path(pastaTrabalho), ec)) return PTX_ERRO_PASTA;
  std::lock_guard<std::mutex> g(Trava);
  // Iniciado is never reset. Handles can be created only after one successful call.
  Iniciado = true;
  return PTX_OK;
}

long CriaEnvelopadorHandle(void) {
  std::lock_guard<std::mutex> g(Trava);
  // 0 means the library was not started.
  if (!Iniciado) return 0;
  const long h = ProximoHandle++;
  Handles[h] = std::make_unique<TEnvelope>();
  return h;
}

int LiberaEnvelopadorHandle(long handle) {
  std::lock_guard<std::mutex> g(Trava);
  // An unknown handle is a parameter error. Erasing a known one destroys its envelope data.
  return Handles.erase(handle) ? PTX_OK : PTX_ERRO_PARAMETRO;
}

int InsereArquivo(long handle, const char* arquivo, int modo, const char* texto) {
  if (!arquivo) return PTX_ERRO_PARAMETRO;
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  // Mode 3 adds a file from disk to an envelope being built, under the last part of its path.
  // Duplicate names are refused.
  if (modo == 3) {
    if (!e->carregado.empty()) return PTX_ERRO_ESTADO;
    const fs::path caminho(arquivo);
    const std::string nome = caminho.filename().string();
    if (!NomeSimples(nome)) return PTX_ERRO_NOME;
    for (const TArquivo& a : e->arquivos)
      if (a.nome == nome) return PTX_ERRO_NOME;
    std::error_code ec;
    if (!fs::is_regular_file(caminho, ec)) return PTX_ERRO_ARQUIVO;
    std::ifstream in(caminho, std::ios::binary);
    if (!in) return Falhar(PTX_ERRO_ARQUIVO, caminho.string() + ": " + std::strerror(errno));
    std::ostringstream dados;
    // The whole file is read into memory and hashed once, when it is inserted.
    dados << in.rdbuf();
    if (in.bad()) return PTX_ERRO_ARQUIVO;
    TArquivo a{nome, {}, dados.str()};
    a.hash = Sha256(a.dados);
    if (a.hash.empty()) return PTX_ERRO_ARQUIVO;
    e->arquivos.push_back(std::move(a));
    return PTX_OK;
  }
  if (modo == 5) {
    // Mode 5 needs a loaded envelope and a target folder in texto. A name appears in arquivos only
    // after CarregaListaDeArquivos; after CarregaDadosSelo alone it is not found.
    if (e->carregado.empty() || !texto) return PTX_ERRO_ESTADO;
    const std::string nome(arquivo);
    if (!NomeSimples(nome)) return PTX_ERRO_NOME;
    std::error_code ec;
    const fs::path pasta(texto);
    if (!fs::is_directory(pasta, ec)) return PTX_ERRO_PASTA;
    bool listado = false;
    for (const TArquivo& a : e->arquivos) listado = listado || a.nome == nome;
    if (!listado) return PTX_ERRO_NAO_ENCONTRADO;
    // Read again and check again: the file on disk may have changed since it was loaded.
    return ExtrairArquivo(e->carregado, nome, pasta / nome);
  }
  return PTX_ERRO_PARAMETRO;
}

int EscreveSeloDeEnvio(long handle, const char* chave, int indice, const char* valor) {
  // An empty key or a negative index is refused.
  if (!chave || !*chave || !valor || indice < 0) return PTX_ERRO_PARAMETRO;
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  if (!e->carregado.empty()) return PTX_ERRO_ESTADO;
  // Writing a key and index already present replaces the value. A new pair is appended, and the
  // manifest keeps that order.
  for (TCampo& c : e->campos)
    if (c.chave == chave && c.indice == indice) {
      c.valor = valor;
      return PTX_OK;
    }
  e->campos.push_back({chave, indice, valor});
  return PTX_OK;
}

int LeSeloDeEnvio(long handle, const char* chave, int indice, char* resultado, int tamanho) {
  if (!chave || !resultado || tamanho <= 0 || indice < 0) return PTX_ERRO_PARAMETRO;
  // The buffer is emptied first, so every later failure leaves an empty string.
  resultado[0] = '\0';
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  for (const TCampo& c : e->campos) {
    // Index 0 matches the first field with the key whatever its index. With fields ("k", 2) and
    // ("k", 5), index 0 answers the value of ("k", 2).
    if (c.chave != chave || (indice != 0 && c.indice != indice)) continue;
    // The terminator needs room too: a 9-character value needs tamanho of at least 10.
    if (c.valor.size() + 1 > static_cast<size_t>(tamanho)) return PTX_ERRO_TAMANHO;
    std::memcpy(resultado, c.valor.c_str(), c.valor.size() + 1);
    return PTX_OK;
  }
  return PTX_ERRO_NAO_ENCONTRADO;
}

int AtualizaMudancasEmEnvelope(long handle, const char* envelope, int primeira, int segunda, int terceira) {
  if (!envelope || primeira != 0) return PTX_ERRO_PARAMETRO;
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  // segunda == 0 writes nothing and answers PTX_OK. Only a non-zero segunda goes on to the state
  // checks and the write.
  if (segunda == 0) return PTX_OK;
  if (!e->carregado.empty()) return PTX_ERRO_ESTADO;
  if (terceira == 1) {
    bool nivel = false;
    for (const TCampo& c : e->campos) nivel = nivel || c.chave == ChaveNivel;
    if (e->arquivos.empty() || !nivel) return PTX_ERRO_ESTADO;
  }
  // The envelope is written while the lock is held.
  return Escrever(*e, envelope);
}

int ValidaEnvelope(const char* envelope) {
  if (!envelope) return PTX_ERRO_PARAMETRO;
  std::vector<TCampo> campos;
  std::vector<TArquivo> arquivos;
  // The checks are the same as for loading, without a handle: the zip structure, names, sizes,
  // manifest and every hash.
  return Abrir(envelope, campos, arquivos);
}

int CarregaListaDeArquivos(long handle, const char* envelope) {
  if (!envelope) return PTX_ERRO_PARAMETRO;
  std::vector<TCampo> campos;
  std::vector<TArquivo> arquivos;
  // Abrir runs without the lock, so a large envelope does not block other calls. A handle freed in
  // the meantime then gets a parameter error.
  if (int r = Abrir(envelope, campos, arquivos); r != PTX_OK) return r;
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  // Only the file list is replaced and the fields stay as they were; CarregaDadosSelo does the
  // opposite. Either call makes the handle read-only.
  e->arquivos = std::move(arquivos);
  e->carregado = envelope;
  return PTX_OK;
}

int CarregaDadosSelo(long handle, const char* envelope) {
  if (!envelope) return PTX_ERRO_PARAMETRO;
  std::vector<TCampo> campos;
  std::vector<TArquivo> arquivos;
  if (int r = Abrir(envelope, campos, arquivos); r != PTX_OK) return r;
  std::lock_guard<std::mutex> g(Trava);
  TEnvelope* e = Achar(handle);
  if (!e) return PTX_ERRO_PARAMETRO;
  e->campos = std::move(campos);
  e->carregado = envelope;
  return PTX_OK;
}

} // extern "C"
