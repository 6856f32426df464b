#pragma once
// The utilities object: SQL literals, the message catalog and the error handler, and the
// small rules every other unit applies the same way (identifiers, masks, conversions,
// bar codes, dates).
#include "unApresentador.h"
#include "unConjuntoDados.h"
#include "unDatas.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

struct TBussinessInfo;

enum class TDirecaoSubstituicao { Todos, Primeiro };

class TIbxUtils;

class TUtilitarios {
public:
  // ---------------------------------------------------------------- SQL literals
  // The only way values enter SQL text. 0, a blank text and the null date become NULL.
  static QString SQLTexto(const QString& texto);
  // A text kept as it is, quoted: an empty text is written as '' and never as NULL.
  static QString SQLTextoVazio(const QString& texto);
  static QString SQLLogico(bool valor);
  static QString SQLInteiro(int valor);
  static QString SQLInteiro64(qint64 valor);
  static QString SQLDecimal(double valor);
  // An integer where 0 is a real value (a state, a count), written as 0 and never as NULL.
  static QString SQLInteiroComZero(qint64 valor);
  // The null date (or below) is NULL; an invalid date or one out of years 1 to 9999 raises
  // EConversao.
  static QString SQLData(TDateTime data, bool somenteData = false, bool comMilissegundos = false);

  // ---------------------------------------------------------------- messages
  // Rule codes have one form, four digits: every rule answers it, and every consumer (message
  // lookup, a screen's prefix, the number of a finding, comparisons) goes through these, so a
  // code written "94" still denotes message 0094.
  static QString CodigoRegra(const QString& codigo);                        // "94" -> "0094"; "" stays ""
  static QString CodigoTela(const QString& prefixo, const QString& codigo); // "00" + "0094"
  static int NumeroMensagem(const QString& codigo);                         // "0094" -> 94; 0 when not a code
  static bool MesmoCodigo(const QString& a, const QString& b);
  // Shows the catalog text of a code ("0144" or "FE0144") and answers the button pressed.
  int MensagemParametros(const QString& codigo, TTipoDialogo tipo, TBotoes botoes, const QStringList& valores,
                         TBotao padrao = mbOK);
  int Mensagem(const QString& codigo, TTipoDialogo tipo, TBotoes botoes, TBotao padrao = mbOK,
               const QString& valor = QString());
  // 0 inclusion, 1 alteration, 2 exclusion.
  void MensagemOperacao(const QString& prefixo, int operacao);
  // The text a code shows (with its replacements), and whether the catalog held it.
  QString TextoMensagem(const QString& codigo, const QStringList& valores, TTipoDialogo* tipo = nullptr);
  // Appends the entry to "LogErro.log" and shows the fixed message.
  void TratarExcecao(const QString& remetente, const std::exception& erro);
  // Appends the entry to "LogErro.log" without showing anything (an error that ended a job).
  void RegistrarErro(const QString& remetente, const std::exception& erro);

  // ---------------------------------------------------------------- text checks
  static bool SomenteNumeros(const QString& texto);
  static bool SomenteLetras(const QString& texto);
  static bool TodosZeros(const QString& texto, int n);
  static bool TodosNoves(const QString& texto, int n);
  static bool SemBrancosDuplos(const QString& texto);
  static bool CaracteresVariados(const QString& texto);
  static bool CaracteresIguais(const QString& texto);
  static bool TextoValido(const QString& texto);
  static bool NomeCompleto(const QString& texto);
  static bool ContemApos(const QString& parte, const QString& texto);
  static bool Vazio(const QString& texto);
  static bool EhDigito(QChar c);
  static bool EhMaiusculaAZ(QChar c);
  // Upper-cases a to z only; accented letters stay as they are.
  static QString MaiusculasAscii(const QString& texto);

  // ---------------------------------------------------------------- numbers and texts
  static QString SomenteDigitos(const QString& texto);
  static QString SemPontos(const QString& texto);
  static double TextoParaNumero(const QString& texto);
  static int TextoParaInteiro(const QString& texto);
  static qint64 TextoParaInteiro64(const QString& texto);
  static QString NumeroPositivoOuVazio(const QString& texto);
  static QString InteiroOuTexto(const QString& padrao, qint64 valor);
  static QString ListaInteiros(const std::vector<qint64>& valores);
  static double Truncar(double valor, int casas);
  static QString FormatarValor(double valor);
  static QString ValorComPonto(double valor);
  static QString Numero12Digitos(qint64 valor);
  static QString CompletarBrancos(const QString& texto, int tamanho, bool aEsquerda);
  static QString Completar(const QString& texto, QChar caractere, int tamanho, bool aEsquerda);
  static QString PrimeiroCaractere(const QString& texto);
  static QString SubstituirTextos(const QString& texto, const QString& substituto, const QStringList& textos,
                                  TDirecaoSubstituicao direcao);
  static quint16 SomaCaracteres(const QString& texto);

  // ---------------------------------------------------------------- file-field conversions
  // Each empties ErroConversao first and leaves 0011 (number) or 0212 (date) on failure.
  static int LerInteiroArquivo(const QString& texto);
  static double LerNumeroArquivo(const QString& texto);
  static double LerValorArquivo(const QString& texto);
  static QString DataArquivo(const QString& texto, bool anoPrimeiro);
  // Outcome of the last file-field conversion on this thread (one value per thread, so a
  // job on the worker thread and the screens never see each other's outcome).
  static thread_local QString ErroConversao;
  static thread_local QString ValorErroConversao;

  // ---------------------------------------------------------------- identifiers and masks
  static bool ValidarCNPJ(qint64 numero);
  static bool ValidarCEI(qint64 numero);
  // Check digit of the modulo 11 rule used by CNPJ, PIS/PASEP and CPF: remainder 0 or 1 gives 0.
  static int DigitoPesos(const QString& digitos, const std::vector<int>& pesos);
  static bool ValidarDigitoPIS(const QString& pis11);
  static bool ValidarDigitoCPF(const QString& cpf11);
  static QString FormatarCNPJ(const QString& texto);
  static QString FormatarPIS(const QString& texto);
  static QString AplicarMascara(const QString& digitos, const QString& tipo);

  // ---------------------------------------------------------------- bar code of the guide
  static int DigitoModulo11(const QString& digitos);
  // The 17-digit identifier of a new guide, strictly later than every one issued before: the
  // later of now and the last one issued plus one second. With the session open the last one
  // issued is kept in the database (EmitirIdentificadorGuia); without it, in the process.
  static QString IdentificadorGuia(qint64 inscricao);
  // Issues the identifier on the session: reads the last instant issued from
  // SFGTBG23_CONTROLE_GUIA with a row lock and advances it inside the caller's transaction,
  // the one that stores the guide, so the guide and the advanced control are committed (or
  // undone) together; with no transaction open it runs in one of its own. Another process on
  // the same database waits for that transaction. Raises on a database failure.
  static QString EmitirIdentificadorGuia(TIbxUtils& sessao, qint64 inscricao);
  // The identifier's digits for an instant (its second) and an inscription.
  static QString IdentificadorGuiaDoInstante(const QDateTime& instante, qint64 inscricao);
  static QString CodigoBarras(qint64 inscricao, TDateTime dataPagamento, double valor);
  static QString LinhaDigitavel(const QString& codigoBarras);
  static QString DigitosLinha(const QString& codigoBarras);
  static bool ValidarLinhaDigitavel(const QString& linha);
  static QString CodigoBarrasDaLinha(const QString& linha);
  QString IdentificadorArquivo(const QString& texto);
  // Clock of IdentificadorGuia; tests replace it.
  static std::function<QDateTime()> Relogio;

  // ---------------------------------------------------------------- dates
  static int SituacaoData(TDateTime data);
  static QString DataTexto(TDateTime data);
  static TDateTime TextoParaData(const QString& texto, bool anoPrimeiro = false);
  static QString DigitosParaDataTexto(const QString& texto, bool anoPrimeiro);
  static QString FormatarDataArquivo(const QString& formato, bool vazioSemData, TDateTime data);
  static int DiferencaMeses(TDateTime a, TDateTime b);
  static QString TextoVigenciaIndices(bool curta);
  bool DataNaVigenciaIndices(TDateTime dataPagamento);
  bool EhDiaUtil(TDateTime data);
  TDateTime DataServidor(bool comHora);
  bool ValidarCampoData(const QString& texto, const QString& prefixo, const QString& codigoVazio,
                        const QString& codigoInvalido);

  // ---------------------------------------------------------------- filing envelope
  // (filing/unEnvelopadorPTX.cpp, filing/unAssinaturaRecibo.cpp) Each answers whether it
  // succeeded and leaves the catalog code of a failure in ErroConversao (0488 to 0491).
  // Seals the files of the folder into the envelope NomeEnvelope in the same folder; the input
  // files are deleted whatever the outcome.
  static bool Envelopar(const QString& Pasta, const QString& NomeEnvelope, const std::vector<TBussinessInfo>& Info,
                        const QStringList& Arquivos);
  // Checks the sealed file Pasta + NomeEnvelope (and, when Identificador is given, its "nra" seal
  // field) and extracts the listed file Arquivo into Pasta.
  static bool AbrirEnvelope(const QString& Pasta, const QString& NomeEnvelope, const QString& Identificador,
                            const QString& Arquivo);
  // Verifies a base64 CMS signature with attached content against the trust anchor; the signed
  // content is returned in Conteudo.
  static bool VerificarAssinatura(const QString& TextoAssinado, QByteArray* Conteudo = nullptr);

  // ---------------------------------------------------------------- system
  QString VersaoSistema(bool comData);
  static int FiltrarTeclaNumerica(int tecla);
  static void ApagarArquivosPasta(const QString& pasta);
};
