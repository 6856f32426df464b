/* The seal library of the filing envelope (libptxselo.so), loaded at run time by the program.
 *
 * An envelope is a ZIP archive holding the data files at its top level and the manifest
 * "PTXSELO.MF": the seal fields (key, index, value) and the SHA-256 of every data file.
 * Texts are UTF-8. Every function answers 0 on success and a positive error number otherwise,
 * except CriaEnvelopadorHandle, which answers the new handle or 0 on failure.
 *
 * Calling order when building: IniciaEnvelopador, CriaEnvelopadorHandle, InsereArquivo (mode 3)
 * for each file, EscreveSeloDeEnvio for each field, AtualizaMudancasEmEnvelope with the second
 * option 1 (the envelope is written whole to a temporary file and renamed over the target).
 * When opening: IniciaEnvelopador, CriaEnvelopadorHandle, ValidaEnvelope, CarregaListaDeArquivos,
 * CarregaDadosSelo, LeSeloDeEnvio, InsereArquivo (mode 5: extract one listed file into a folder),
 * AtualizaMudancasEmEnvelope with the options 0, 0, 0 (nothing is written).
 * LiberaEnvelopadorHandle releases a handle; a handle not released lives until the process ends.
 */
#ifndef PTXSELO_H
#define PTXSELO_H

#ifdef __cplusplus
extern "C" {
#endif

#define PTXSELO_API __attribute__((visibility("default")))

enum {
  PTX_OK = 0,
  PTX_ERRO_PARAMETRO = 1,   /* a null or malformed argument, an unknown handle or mode */
  PTX_ERRO_PASTA = 2,       /* the working or target folder does not exist */
  PTX_ERRO_ARQUIVO = 3,     /* a file cannot be read or written */
  PTX_ERRO_NOME = 4,        /* a file name with a folder, "..", or a duplicate */
  PTX_ERRO_ENVELOPE = 5,    /* not a ZIP archive, or it cannot be written */
  PTX_ERRO_MANIFESTO = 6,   /* the manifest is missing or malformed */
  PTX_ERRO_CONTEUDO = 7,    /* a listed entry is missing, an entry is not listed, a hash differs */
  PTX_ERRO_NAO_ENCONTRADO = 8, /* no such seal field or file */
  PTX_ERRO_TAMANHO = 9,     /* the result buffer is too small */
  PTX_ERRO_ESTADO = 10,     /* the call does not fit the handle's state */
  PTX_ERRO_LIMITE = 11      /* the manifest or the data files together are past the bounds */
};

/* Starts the library for a working folder; option 1 is the only one known. */
PTXSELO_API int IniciaEnvelopador(int opcao, const char* pastaTrabalho);
/* A new envelope handle; 0 when the library was not started. */
PTXSELO_API long CriaEnvelopadorHandle(void);
/* Mode 3: reads the file at the path and puts it into the envelope under its plain name (the
 * text is ignored). Mode 5: extracts the listed file of that name from the loaded envelope into
 * the folder given as the text, checking its hash. */
PTXSELO_API int InsereArquivo(long handle, const char* arquivo, int modo, const char* texto);
/* Writes one seal field; a field with the same key and index is replaced. */
PTXSELO_API int EscreveSeloDeEnvio(long handle, const char* chave, int indice, const char* valor);
/* Reads one seal field into the buffer (NUL-terminated). Index 0 reads the first field of the
 * key whatever its index; another index reads exactly that one. */
PTXSELO_API int LeSeloDeEnvio(long handle, const char* chave, int indice, char* resultado, int tamanho);
/* Second option 1: writes the envelope at the path with the files and fields of the handle; the
 * third option 1 also requires at least one file and the field "PTXStamp.envelope.requiredlevel".
 * The first option must be 0 (an envelope is always written whole, never appended to).
 * Second option 0: nothing to write. */
PTXSELO_API int AtualizaMudancasEmEnvelope(long handle, const char* envelope, int primeira, int segunda, int terceira);
/* Checks a sealed file: a readable archive, a well-formed manifest, every entry listed and every
 * listed entry present, plain names only, every hash equal. Data files are hashed as they are
 * inflated, never held whole; a manifest above 1 MiB, or data files that together declare or
 * inflate to more than 256 MiB, are refused (PTX_ERRO_LIMITE, PTX_ERRO_MANIFESTO). */
PTXSELO_API int ValidaEnvelope(const char* envelope);
/* Loads the file list / the seal fields of a valid sealed file into the handle. */
PTXSELO_API int CarregaListaDeArquivos(long handle, const char* envelope);
PTXSELO_API int CarregaDadosSelo(long handle, const char* envelope);
/* Releases a handle. */
PTXSELO_API int LiberaEnvelopadorHandle(long handle);
/* The text of the last failure on the calling thread that has one (writing the envelope: the
 * system's reason, as "Write error: No space left on device"); "" when none. Optional: a caller
 * looks it up by name. */
PTXSELO_API const char* DescricaoUltimoErro(void);

#ifdef __cplusplus
}
#endif

#endif
