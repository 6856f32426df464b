#pragma once
// The findings an import left in the inconsistency registry, as the import commands print them.
#include <QJsonArray>
#include <QTextStream>

// The findings of one file kind (NU_ARQUIVO), in recording order: line, record, code (four
// digits), catalog text and content.
QJsonArray AchadosArquivo(int tipoArquivo);
// One line per finding: "linha N  registro R  CODE - text  [content]".
void ImprimirAchados(QTextStream& saida, const QJsonArray& achados);
