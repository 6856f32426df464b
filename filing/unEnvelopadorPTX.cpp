/*
 * Drives the seal library, which is loaded with QLibrary and called through function pointers
 * resolved by name, to build, validate and open filing envelopes. TEnvelopadorPTX owns the loaded
 * library and one library handle. TArquivosPTX and TSeloPTX are created on demand and make their
 * calls through it with that handle. Each wrapper turns a nonzero library result into its own code
 * in Erro, and the operations check Erro after each step, keeping the order: start, create handle,
 * files and seal, then update. The last library failure text is kept per thread for FalhaEnvelope,
 * while LerConteudoEnvelope bypasses the library and reads the envelope's manifest with libzip.
 */
#include "unEnvelopadorPTX.h"
#include "unInicializacao.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <zip.h>

namespace {
using FnInicia = int (*)(int, const char*);
using FnCria = long (*)();
using FnInsere = int (*)(long, const char*, int, const char*);
using FnEscreve = int (*)(long, const char*, int, const char*);
using FnLe = int (*)(long, const char*, int, char*, int);
using FnAtualiza = int (*)(long, const char*, int, int, int);
using FnValida = int (*)(const char*);
using FnCarrega = int (*)(long, const char*);
using FnLibera = int (*)(long);

// Shared by a library that does not load, a function the library does not export and a zero
// handle.
const QString ErroBiblioteca = QStringLiteral("1147");

// Paths go to the library in the local 8-bit file-name encoding, whereas seal keys and values go
// as UTF-8.
QByteArray Caminho(const QString& caminho) { return QFile::encodeName(caminho); }

// thread_local, so envelope runs on different threads each keep their own failure text. Chamar
// sets it, and only Envelopar clears it.
thread_local QString FalhaEnvelopeAtual;
} // namespace

QString FalhaEnvelope() { return FalhaEnvelopeAtual; }

// The search order is the setting, then the executable's folder, then the template folder. When
// none exists, the executable-folder path is still returned, so load errors and messages name it.
QString CaminhoBibliotecaSelo() {
  if (!BibliotecaSelo.trimmed().isEmpty()) {
    const QString c = BibliotecaSelo.trimmed();
    return QFileInfo(c).isAbsolute() ? c : CaminhoPrograma(c);
  }
  // applicationDirPath needs an application object; without one, the current directory stands in.
  const QString pasta = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  const QString aoLado = QDir(pasta).filePath(QStringLiteral("libptxselo.so"));
  // Installed, the library lives with the template in ../lib/vorn.
  if (!QFileInfo::exists(aoLado) && QCoreApplication::instance()) {
    const QString instalada = QDir(PastaModelo()).filePath(QStringLiteral("libptxselo.so"));
    if (QFileInfo::exists(instalada)) return instalada;
  }
  return aoLado;
}

// ---------------------------------------------------------------- TEnvelopadorPTX

TEnvelopadorPTX::TEnvelopadorPTX() : FBiblioteca(std::make_unique<QLibrary>(CaminhoBibliotecaSelo())) {
  // Erro starts as "1147" when loading fails, and every later step guarded on an empty Erro is
  // then skipped.
  if (!FBiblioteca->load()) Erro = ErroBiblioteca;
}

// The order matters. The helper objects hold a reference to this object, so they go first. The
// handle is freed through the library while it is still loaded. Unloading comes last, since every
// resolved pointer is invalid after it. When the library is not loaded nothing resolves, and the
// handle is left as it is.
TEnvelopadorPTX::~TEnvelopadorPTX() {
  FSelo.reset();
  FArquivos.reset();
  if (Handle != 0)
    if (auto libera = Funcao<FnLibera>("LiberaEnvelopadorHandle")) libera(Handle);
  if (FBiblioteca->isLoaded()) FBiblioteca->unload();
}

bool TEnvelopadorPTX::BibliotecaCarregada() const { return FBiblioteca->isLoaded(); }

TArquivosPTX& TEnvelopadorPTX::Arquivos() {
  // Created once and kept; the object refers back to this envelope builder and must not outlive
  // it.
  if (!FArquivos) FArquivos = std::make_unique<TArquivosPTX>(*this);
  return *FArquivos;
}

TSeloPTX& TEnvelopadorPTX::Selo() {
  if (!FSelo) FSelo = std::make_unique<TSeloPTX>(*this);
  return *FSelo;
}

template <class F> F TEnvelopadorPTX::Funcao(const char* nome) const {
  if (!FBiblioteca->isLoaded()) return nullptr;
  // resolve gives null for a name the library does not export. The alias must match the exported
  // signature, since the cast cannot check it.
  return reinterpret_cast<F>(FBiblioteca->resolve(nome));
}

template <class F, class... A>
void TEnvelopadorPTX::Chamar(QString& erro, const char* nome, const char* codigo, A... args) {
  F f = Funcao<F>(nome);
  if (!f) {
    erro = ErroBiblioteca;
    return;
  }
  const int r = f(args...);
  // Any nonzero result is a failure. A success clears the code but leaves the last failure text in
  // place.
  erro = r == 0 ? QString() : QString::fromLatin1(codigo);
  if (r != 0) {
    // The library's own account of the failure (the system's reason), when it gives one.
    using FnDescricao = const char* (*)();
    const FnDescricao descricao = Funcao<FnDescricao>("DescricaoUltimoErro");
    const char* texto = descricao ? descricao() : nullptr;
    // Example: ValidaEnvelope returning -3 with no description gives "erro -3 da biblioteca de
    // selo em ValidaEnvelope".
    FalhaEnvelopeAtual = texto && *texto ? QString::fromUtf8(texto) : QStringLiteral("erro %1 da biblioteca de selo em %2").arg(r).arg(QString::fromLatin1(nome));
  }
}

void TEnvelopadorPTX::IniciaEnvelopador() {
  const QByteArray pasta = Caminho(PastaTrabalho);
  // The QByteArray keeps the encoded path alive for the duration of the call.
  Chamar<FnInicia>(Erro, "IniciaEnvelopador", "1147", OpcaoInicio, pasta.constData());
}

void TEnvelopadorPTX::CriaEnvelopadorHandle() {
  auto f = Funcao<FnCria>("CriaEnvelopadorHandle");
  // A zero handle counts as a failure, including when the creating function is missing.
  Handle = f ? f() : 0;
  Erro = Handle == 0 ? ErroBiblioteca : QString();
}

void TEnvelopadorPTX::AtualizaMudancasEmEnvelope(const QString& envelope) {
  const QByteArray caminho = Caminho(envelope);
  // The three options are whatever the caller set: Envelopar passes 0, 1, 1 and AbrirEnvelope
  // passes 0, 0, 0.
  Chamar<FnAtualiza>(Erro, "AtualizaMudancasEmEnvelope", "1108", Handle, caminho.constData(), PrimeiraOpcaoAtualizacao,
                     SegundaOpcaoAtualizacao, TerceiraOpcaoAtualizacao);
}

void TEnvelopadorPTX::ValidaEnvelope(const QString& envelope) {
  const QByteArray caminho = Caminho(envelope);
  Chamar<FnValida>(Erro, "ValidaEnvelope", "1117", caminho.constData());
}

// ---------------------------------------------------------------- TSeloPTX

void TSeloPTX::EscreveSeloDeEnvio(const QString& chave, int indice, const QString& valor) {
  const QByteArray c = chave.toUtf8(), v = valor.toUtf8();
  Envelopador.Chamar<FnEscreve>(Erro, "EscreveSeloDeEnvio", "1146", Envelopador.Handle, c.constData(), indice,
                                v.constData());
}

QString TSeloPTX::LeSeloDeEnvio(const QString& chave, int indice) {
  const QByteArray c = chave.toUtf8();
  // The library writes into a zeroed 4096-byte buffer. fromUtf8 on constData stops at the first
  // zero byte, so the value ends where the library's text ends.
  QByteArray resultado(4096, '\0');
  Envelopador.Chamar<FnLe>(Erro, "LeSeloDeEnvio", "1146", Envelopador.Handle, c.constData(), indice, resultado.data(),
                           static_cast<int>(resultado.size()));
  // A failed read answers an empty string, which the nra checks treat as a mismatch.
  return Erro.isEmpty() ? QString::fromUtf8(resultado.constData()) : QString();
}

void TSeloPTX::CarregaDadosSelo(const QString& envelope) {
  const QByteArray caminho = Caminho(envelope);
  Envelopador.Chamar<FnCarrega>(Erro, "CarregaDadosSelo", "1146", Envelopador.Handle, caminho.constData());
}

// ---------------------------------------------------------------- TArquivosPTX

void TArquivosPTX::InsereArquivo(const QString& arquivo, int modo, const QString& texto) {
  const QByteArray a = Caminho(arquivo);
  // In mode 5 the text is a path and is encoded like one; in any other mode it goes as UTF-8.
  const QByteArray t = modo == 5 ? Caminho(texto) : texto.toUtf8();
  Envelopador.Chamar<FnInsere>(Erro, "InsereArquivo", "1108", Envelopador.Handle, a.constData(), modo, t.constData());
}

void TArquivosPTX::CarregaListaDeArquivos(const QString& envelope) {
  const QByteArray caminho = Caminho(envelope);
  Envelopador.Chamar<FnCarrega>(Erro, "CarregaListaDeArquivos", "1146", Envelopador.Handle, caminho.constData());
}

// ---------------------------------------------------------------- operations

namespace {
// A path that is no readable file is said as such (0151), not taken for a corrupt envelope.
bool ArquivoLegivel(const QString& caminho) {
  // isFile is false for folders and missing paths; the open then checks that the file can actually
  // be read.
  const QFileInfo f(caminho);
  if (!f.isFile()) return false;
  QFile arquivo(caminho);
  return arquivo.open(QIODevice::ReadOnly);
}
} // namespace


namespace {
QString ComSeparador(const QString& pasta) {
  // Example: "saida" becomes "saida/", while "saida/" and "saida\\" stay as they are. An empty
  // folder stays empty, so file names resolve against the current directory.
  if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) return pasta;
  return pasta + QLatin1Char('/');
}

// Deletes the input files of an envelope however the run ends (an exception included).
struct TApagarEntradas {
  QString pasta;
  const QStringList& arquivos;
  // QFile::remove answers false for a file already gone, and that answer is ignored.
  ~TApagarEntradas() {
    for (const QString& nome : arquivos) QFile::remove(pasta + nome);
  }
};

const QString ChaveNivel = QStringLiteral("PTXStamp.envelope.requiredlevel");
const QString ChaveArquivo = QStringLiteral("PTXStamp.content.file.name");
// Ends with a dot because the field name is appended: "nra" is read and written under this prefix
// plus "nra".
const QString ChaveInfo = QStringLiteral("PTXStamp.bussinessinfo.field.");
} // namespace

bool TUtilitarios::Envelopar(const QString& Pasta, const QString& NomeEnvelope, const TListaBussinessInfo& Info,
                             const QStringList& Arquivos) {
  ErroConversao.clear();
  FalhaEnvelopeAtual.clear();
  const QString pasta = ComSeparador(Pasta);
  // Declared before env, so it is destroyed after it: the input files are removed only once the
  // handle is freed and the library unloaded. They are removed whether the run succeeds or fails.
  // It holds a reference, so Arquivos must outlive it, as the caller's list does.
  TApagarEntradas apagar{pasta, Arquivos};
  TEnvelopadorPTX env;
  env.CaminhoEnvelope = pasta;
  env.NomeSaida = NomeEnvelope;
  env.OpcaoInicio = 1;
  env.PastaTrabalho = pasta;
  env.SegundaOpcaoAtualizacao = 1;
  env.TerceiraOpcaoAtualizacao = 1;
  env.PrimeiraOpcaoAtualizacao = 0;

  // A failed start, like a missing library, means no file can go into the envelope.
  if (env.Erro.isEmpty()) env.IniciaEnvelopador();
  if (env.Erro.isEmpty()) env.CriaEnvelopadorHandle();
  // env.Erro may already hold "1147" from the constructor; each step runs only while no earlier
  // one has failed.
  if (!env.Erro.isEmpty()) {
    ErroConversao = QStringLiteral("0489");
    // A load failure or a missing function sets no failure text, so the library path is given
    // instead.
    if (FalhaEnvelopeAtual.isEmpty()) FalhaEnvelopeAtual = QStringLiteral("biblioteca de selo indisponível: ") + CaminhoBibliotecaSelo();
    return false;
  }

  TArquivosPTX& lista = env.Arquivos();
  lista.Pasta = pasta;
  for (const QString& nome : Arquivos) {
    lista.NomeArquivo = nome;
    // Each file goes in by its full path. NomeArquivo ends as the last name, which is what the
    // seal records below; with no files it stays empty.
    lista.InsereArquivo(pasta + nome, 3, QStringLiteral(" "));
    // Every insertion counts: an envelope missing one of its files must not pass as sealed.
    if (!lista.Erro.isEmpty()) {
      ErroConversao = QStringLiteral("0489");
      return false;
    }
  }

  TSeloPTX& selo = env.Selo();
  selo.NivelRequerido = QStringLiteral("2");
  auto escrever = [&](const QString& chave, int indice, const QString& valor) {
    selo.EscreveSeloDeEnvio(chave, indice, valor);
    return selo.Erro.isEmpty();
  };
  // The level and the file name take index 0, and business fields start at 1. Example: Info {nra,
  // tparquivo} writes the prefix plus nra at 1 and the prefix plus tparquivo at 2. The && stops at
  // the first failed write.
  bool seloGravado = escrever(ChaveNivel, 0, selo.NivelRequerido) && escrever(ChaveArquivo, 0, lista.NomeArquivo);
  for (size_t n = 0; seloGravado && n < Info.size(); ++n)
    seloGravado = escrever(ChaveInfo + Info[n].Campo, static_cast<int>(n + 1), Info[n].Valor);
  if (!seloGravado) {
    ErroConversao = QStringLiteral("0490");
    return false;
  }

  // The sealed envelope is written to pasta + NomeEnvelope, with the options 0, 1, 1 set above.
  env.AtualizaMudancasEmEnvelope(pasta + NomeEnvelope);
  if (!env.Erro.isEmpty()) {
    ErroConversao = QStringLiteral("0491");
    return false;
  }
  return true;
}

bool TUtilitarios::AbrirEnvelope(const QString& Pasta, const QString& NomeEnvelope, const QString& Identificador,
                                 const QString& Arquivo) {
  const QString pasta = ComSeparador(Pasta);
  TEnvelopadorPTX env;
  // Unlike in Envelopar, CaminhoEnvelope here is the full path of the envelope.
  env.CaminhoEnvelope = pasta + NomeEnvelope;
  env.TerceiraOpcaoAtualizacao = 0;
  env.SegundaOpcaoAtualizacao = 0;
  env.PastaTrabalho = pasta;
  env.PrimeiraOpcaoAtualizacao = 0;
  env.OpcaoInicio = 1;
  auto falhar = [](const char* codigo) {
    ErroConversao = QString::fromLatin1(codigo);
    return false;
  };
  if (!ArquivoLegivel(env.CaminhoEnvelope)) return falhar("0151");

  if (env.Erro.isEmpty()) env.IniciaEnvelopador();
  if (env.Erro.isEmpty()) env.CriaEnvelopadorHandle();
  if (env.Erro.isEmpty()) env.ValidaEnvelope(env.CaminhoEnvelope);
  // Start, handle and validation failures all answer 0488, the same code as a bad file list or
  // seal.
  if (!env.Erro.isEmpty()) return falhar("0488");

  TArquivosPTX& lista = env.Arquivos();
  lista.CarregaListaDeArquivos(env.CaminhoEnvelope);
  if (!lista.Erro.isEmpty()) return falhar("0488");

  TSeloPTX& selo = env.Selo();
  selo.CaminhoEnvelope = env.CaminhoEnvelope;
  selo.CarregaDadosSelo(env.CaminhoEnvelope);
  if (!selo.Erro.isEmpty()) return falhar("0488");

  // The nra check runs only when an identifier is given, and an empty stored nra never matches.
  if (!Identificador.isEmpty()) {
    const QString nra = selo.LeSeloDeEnvio(ChaveInfo + QStringLiteral("nra"), 0);
    if (nra.isEmpty() || nra != Identificador) return falhar("0488");
  }

  // Mode 5 with the folder as text is the step that ConferirEnvelope leaves out.
  lista.InsereArquivo(Arquivo, 5, pasta);
  if (!lista.Erro.isEmpty()) return falhar("0489");

  env.AtualizaMudancasEmEnvelope(env.CaminhoEnvelope);
  if (!env.Erro.isEmpty()) return falhar("0490");
  return true;
}

bool ConferirEnvelope(const QString& Envelope, const QString& Identificador) {
  TUtilitarios::ErroConversao.clear();
  if (!ArquivoLegivel(Envelope)) {
    TUtilitarios::ErroConversao = QStringLiteral("0151");
    return false;
  }
  TEnvelopadorPTX env;
  env.CaminhoEnvelope = Envelope;
  // The envelope's own folder serves as the working folder.
  env.PastaTrabalho = QFileInfo(Envelope).absolutePath();
  env.OpcaoInicio = 1;
  if (env.Erro.isEmpty()) env.IniciaEnvelopador();
  if (env.Erro.isEmpty()) env.CriaEnvelopadorHandle();
  if (env.Erro.isEmpty()) env.ValidaEnvelope(Envelope);
  if (env.Erro.isEmpty()) env.Arquivos().CarregaListaDeArquivos(Envelope);
  // Arquivos() creates the file-list object on first use; the seal loads only when the list did.
  if (env.Erro.isEmpty() && env.Arquivos().Erro.isEmpty()) env.Selo().CarregaDadosSelo(Envelope);
  // Arquivos() and Selo() may create fresh objects with an empty Erro here, so an earlier failure
  // is still caught through env.Erro.
  bool ok = env.Erro.isEmpty() && env.Arquivos().Erro.isEmpty() && env.Selo().Erro.isEmpty();
  if (ok && !Identificador.isEmpty()) {
    const QString nra = env.Selo().LeSeloDeEnvio(ChaveInfo + QStringLiteral("nra"), 0);
    ok = !nra.isEmpty() && nra == Identificador;
  }
  // Every failure past the readability check answers 0488.
  if (!ok) TUtilitarios::ErroConversao = QStringLiteral("0488");
  return ok;
}

// ---------------------------------------------------------------- manifest for display

bool LerConteudoEnvelope(const QString& envelope, TConteudoEnvelope& conteudo) {
  conteudo = {};
  int erro = 0;
  // Opened read-only and closed with zip_discard, so the archive is never rewritten.
  zip_t* z = zip_open(QFile::encodeName(envelope).constData(), ZIP_RDONLY, &erro);
  if (!z) return false;
  QByteArray texto;
  bool ok = false;
  // Only the manifest entry is read; when it is missing, ok stays false.
  if (zip_file_t* f = zip_fopen(z, "PTXSELO.MF", 0)) {
    char buffer[8192];
    zip_int64_t n;
    // The seal library refuses a manifest above 1 MiB; nothing larger is read here either.
    while ((n = zip_fread(f, buffer, sizeof(buffer))) > 0 && texto.size() <= 1024 * 1024)
      texto.append(buffer, static_cast<int>(n));
    // The size test comes after the read, so one chunk past 1 MiB is taken before the loop stops.
    // Example: a 1048577-byte manifest reaches 1048576 after 128 chunks, reads 1 more byte, then
    // gets n of 0 but fails the size check. A read error leaves n negative. In both cases ok is
    // false.
    ok = n == 0 && texto.size() <= 1024 * 1024;
    zip_fclose(f);
  }
  zip_discard(z);
  if (!ok) return false;
  // Backslash plus t, n or r gives tab, newline or carriage return. Backslash plus any other
  // character gives that character, so a doubled backslash gives one, and a final lone backslash
  // stays. Example: a, backslash, t, b gives a, tab, b.
  auto desescapar = [](const QString& s) {
    QString r;
    for (int i = 0; i < s.size(); ++i) {
      if (s[i] != QLatin1Char('\\') || i + 1 >= s.size()) {
        r += s[i];
        continue;
      }
      const QChar c = s[++i];
      r += c == QLatin1Char('t') ? QChar('\t') : c == QLatin1Char('n') ? QChar('\n') : c == QLatin1Char('r') ? QChar('\r') : c;
    }
    return r;
  };
  // Blank lines are dropped, so a trailing newline does no harm. The first line must be exactly
  // the header.
  const QStringList linhas = QString::fromUtf8(texto).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (linhas.isEmpty() || linhas[0] != QLatin1String("PTXSELO 1")) return false;
  for (int i = 1; i < linhas.size(); ++i) {
    // Lines are split on raw tabs before unescaping, so a tab written as backslash-t inside a key
    // or value does not split the line.
    const QStringList p = linhas[i].split(QLatin1Char('\t'));
    // Each line needs exactly four fields. Any other count, or a kind other than C (key, index,
    // value) or F (name, hash, size), fails the whole read. A non-numeric index or size reads as
    // 0.
    if (p.size() != 4) return false;
    if (p[0] == QLatin1String("C"))
      conteudo.Campos.push_back({desescapar(p[1]), p[2].toInt(), desescapar(p[3])});
    else if (p[0] == QLatin1String("F"))
      conteudo.Arquivos.push_back({p[1], p[2], p[3].toLongLong()});
    else
      return false;
  }
  return true;
}
