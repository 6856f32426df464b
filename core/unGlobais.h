#pragma once
// Process-wide state: the session, the utilities object, the configuration values and
// the dates of the open movement and of the index tables.
#include "unDatas.h"
#include <QString>

class TIbxUtils;
class TUtilitarios;

extern TIbxUtils* Sessao;        // the database session, from start-up to exit
extern TUtilitarios Utilitarios; // the utilities object (no state of its own)
extern QString GravaArquivo;     // "S": some return-file importers also save the lines read
extern QString SelecionaArquivoTravessal;
extern QString BibliotecaSelo;   // setting SELO_BIBLIOTECA: path of the seal library (empty: default)
extern QString AncoraRecibo;     // setting ANCORA_RECIBO: PEM file of the receipt's trust anchor
extern TDateTime DataEdital;     // edital date of the pro-rata index table
extern TDateTime DataPagamento;  // payment date of the open collection movement

// The programme folder: the executable's folder, or the folder given with --pasta.
QString PastaPrograma();
void DefinirPastaPrograma(const QString& pasta);
// A fixed name such as "BD\VORN.FDB" resolved against the programme folder.
QString CaminhoPrograma(const QString& relativo);
