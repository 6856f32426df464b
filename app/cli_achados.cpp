/*
 * Turns the inconsistency registry's findings for one file kind into JSON objects, and prints such
 * an array one line per finding. AchadosArquivo sets the key names that ImprimirAchados reads
 * back.
 */
#include "cli_achados.h"
#include "unInconsistencia.h"
#include <QJsonObject>

QJsonArray AchadosArquivo(int tipoArquivo) {
  QJsonArray achados;
  TInconsistencia inc;
  inc.FiltroArquivo = QString::number(tipoArquivo);
  inc.ConsultarInconsistencias();
  // The cursor is walked only when the filtered query returned rows, so no findings gives an empty
  // array.
  if (inc.QuantidadeRegistros() > 0)
    for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) {
      QJsonObject a;
      a.insert(QStringLiteral("linha"), inc.LinhaErro);
      a.insert(QStringLiteral("registro"), inc.Registro);
      // The message number is padded to four digits, so 7 becomes "0007".
      a.insert(QStringLiteral("codigo"), QString::number(inc.NumeroMensagem).rightJustified(4, QLatin1Char('0')));
      a.insert(QStringLiteral("texto"), inc.DescricaoMensagem);
      a.insert(QStringLiteral("conteudo"), inc.ConteudoCampo.trimmed());
      achados.append(a);
    }
  return achados;
}

void ImprimirAchados(QTextStream& saida, const QJsonArray& achados) {
  for (const QJsonValue& v : achados) {
    const QJsonObject a = v.toObject();
    saida << "linha " << a.value(QStringLiteral("linha")).toInt() << "  registro "
          << a.value(QStringLiteral("registro")).toString() << "  " << a.value(QStringLiteral("codigo")).toString()
          << " - " << a.value(QStringLiteral("texto")).toString() << "  ["
          << a.value(QStringLiteral("conteudo")).toString() << "]\n";
  }
}
