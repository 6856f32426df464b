/*
 * Imports a filing receipt. ImportarRecibo parses the footer, verifies the signature and the
 * footer's agreement with the signed content, and converts the signed date. It then writes the
 * protocol number and date into the sent file's registry row. Refusals of the receipt itself
 * answer 0385 and append the reason to LogErro.log, signature failures answer the verification's
 * code, and registry failures answer their own codes. ImportarReciboArquivo only reads the file
 * first.
 */
#include "unImportarRecibo.h"
#include "unAssinaturaRecibo.h"
#include "unGlobais.h"
#include "unProtocolo.h"
#include "unTGuiaEmpresa.h"
#include "unUtilitarios.h"
#include <QFile>
#include <QTextStream>

namespace {

using U = TUtilitarios;

// The cause of a refused receipt goes to the error log; the user sees the catalog text only.
void RegistrarMotivo(const QString& motivo) {
  QFile arquivo(CaminhoPrograma(QStringLiteral("LogErro.log")));
  // A log that cannot be opened is skipped silently; the refusal still stands.
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  QTextStream s(&arquivo);
  s.setEncoding(QStringConverter::Utf8);
  const QString linha(68, QLatin1Char('-'));
  s << "\n" << linha << "\n";
  s << "Data e Hora: " << Datas::Formatar(QStringLiteral("dd/mm/yyyy hh:nn:ss"), Datas::Agora()) << "\n";
  s << "Erro: Recibo de protocolo recusado (FE0385)\n";
  s << "Erro Técnico: " << motivo << "\n";
  s << linha << "\n\n";
}

QString Recusar(TResultadoRecibo& r, const QString& motivo) {
  r.Motivo = motivo;
  RegistrarMotivo(motivo);
  // Stores the reason, logs it and answers 0385, the code that every receipt refusal shares.
  return QStringLiteral("0385");
}

// dd/mm/yyyy only.
TDateTime DataCurta(const QString& texto) {
  // Strict: an impossible day, such as the 31st of February, or any other layout gives
  // DataInvalida.
  const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
  return d.isValid() ? Datas::DeQDate(d) : DataInvalida;
}

} // namespace

QString ImportarRecibo(const QByteArray& xml, TResultadoRecibo& resultado) {
  resultado = TResultadoRecibo();
  TReciboProtocolo recibo;
  QString motivo;
  if (!LerReciboProtocolo(xml, recibo, &motivo)) return Recusar(resultado, motivo);
  if (recibo.Assinatura.isEmpty() || recibo.IdentificadorArquivo.isEmpty() || recibo.Protocolo.isEmpty())
    return Recusar(resultado, QStringLiteral("Recibo sem signature, content_id ou protocol_id."));
  // The three values come from what was signed; a footer that says otherwise is refused.
  TReciboProtocolo assinado;
  if (!ConferirRecibo(recibo, &assinado)) {
    resultado.Motivo = QStringLiteral("Assinatura do recibo não confirmada.");
    // Unlike the other refusals, this one is not logged; the code left in ErroConversao passes
    // through CodigoRegra.
    return U::ErroConversao.isEmpty() ? QStringLiteral("0491") : U::CodigoRegra(U::ErroConversao);
  }
  // Filled before the date check, so a refused date still reports which file and protocol the
  // receipt named.
  resultado.Identificador = assinado.IdentificadorArquivo;
  resultado.Protocolo = assinado.Protocolo;
  const TDateTime data = DataCurta(assinado.DataProtocolo);
  if (data == DataInvalida)
    return Recusar(resultado, QStringLiteral("protocol_date inválida: \"%1\"").arg(assinado.DataProtocolo));
  resultado.DataProtocolo = data;

  TGuiaEmpresa guias;
  guias.IdentificadorArquivo = resultado.Identificador;
  // Only checks that a company guide exists for the file; the result is not used further.
  if (!guias.ConsultarPorArquivo()) return QStringLiteral("0486");
  TProtocolo protocolo;
  protocolo.Identificador = resultado.Identificador;
  // Alterar rewrites every column of the row from the object's fields, and only Protocolo and
  // DataEnvio are set here, so the other fields must come from this lookup.
  if (!protocolo.ConsultarArquivo()) return QStringLiteral("0487");
  protocolo.Protocolo = resultado.Protocolo;
  protocolo.DataEnvio = data;
  // The registry's own message code takes precedence; 0144 is used only when it gives none.
  if (!protocolo.Alterar()) return protocolo.CodigoMensagem.isEmpty() ? QStringLiteral("0144") : protocolo.CodigoMensagem;
  return QString();
}

QString ImportarReciboArquivo(const QString& caminho, TResultadoRecibo& resultado) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) {
    resultado = TResultadoRecibo();
    return Recusar(resultado, QStringLiteral("Não foi possível ler %1: %2").arg(caminho, f.errorString()));
  }
  return ImportarRecibo(f.readAll(), resultado);
}
