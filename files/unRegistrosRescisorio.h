#pragma once
// Record builders of the termination collection file: from the business objects (responsible
// party, company, link with its worker and termination data, balance complement rows) to
// lines appended to a list, with the sequence numbers, the company and file counts and the
// company and file sums. Every position comes from the layout tables (unLayoutRescisorio.h).
//
// Sums are kept in integer cents of the amounts as the lines carry them, so a record 80 or 90
// always equals what a reader adds up from the records 40 and 42 of the same file.
//
// A record that does not come out as exactly 500 characters (a number or amount wider than
// its field, a negative amount, an "as is" field of the wrong width, an alimony kind other
// than N, P or V) is not appended: the builder answers false and leaves in Falha the code
// "0377", the record type and what went wrong, for the caller to register. Nothing is counted
// or summed for a record that was not appended.
//
// Order of calls for one file (the writer of the file drives it inside its transaction):
//   AdicionarCabecalho                                  record 00, IdentificadorArquivo
//   per company: AdicionarEmpresa                       record 10 (bar code as nines)
//     per link:  AdicionarTrabalhador                   record 40
//                AdicionarValoresCalculados             record 42
//                AdicionarComplementos(1, 2, 3, ...)    records 44, 45, 46
//     AdicionarTotaisEmpresa                            record 80
//     AplicarCodigoBarras(CodigoBarras(..., TotaisEmpresa.TotalGuia() / 100.0))
//     EncerrarEmpresa                                   company sums into the file sums
//   AdicionarTotaisArquivo                              record 90
#include "unDatas.h"
#include "unLayoutRescisorio.h"
#include <QString>
#include <QStringList>
#include <vector>

class TResponsavel;
class TEmpresa;
class TVinculo;
class TTrabalhador;
class TRescisao;

// One balance complement row: competence and the deposit computed for it.
struct TEntradaComplemento {
  int Ano = 0;
  int Mes = 0;
  double Deposito = 0;
};

// Counts of records and sums in cents, of one company or of the whole file.
struct TTotaisRescisorio {
  qint64 Remuneracoes = 0;       // positions 270-284 + 293-307 + 316-330 of the records 40
  qint64 Depositos = 0;          // the four deposits of the records 42
  qint64 JAM = 0;
  qint64 Multas = 0;
  qint64 Contribuicoes = 0;
  qint64 MultasContribuicao = 0;
  qint64 Saldos = 0;             // positions 339-353 of the records 40 (no file total is written)
  int Registros40 = 0;
  int Registros42 = 0;
  int Registros44 = 0;
  int Registros45 = 0;
  int Registros46 = 0;
  int Registros50 = 0;           // never written by this program
  int Registros51 = 0;

  // The guide's total: deposits, JAM, fines, contributions and fines on contributions.
  qint64 TotalGuia() const { return Depositos + JAM + Multas + Contribuicoes + MultasContribuicao; }
  void Somar(const TTotaisRescisorio& outro);
};

struct TFalhaRegistro {
  QString Codigo;   // "0377"
  QString Registro; // record type
  QString Detalhe;  // the fields that did not fit
};

class TMontadorRescisorio {
public:
  // Lines are appended to the given list (a file class's Linhas), which must outlive this.
  explicit TMontadorRescisorio(QStringList& linhas);

  // Record 00 from the responsible party (ConsultarResponsavel loaded), the system version
  // (VersaoSistema without date), the payment date, the local generation time and the
  // server's current time; fills IdentificadorArquivo.
  bool AdicionarCabecalho(TResponsavel& responsavel, const QString& versaoSistema, TDateTime dataPagamento,
                          TDateTime geracao, TDateTime instanteServidor);
  // Record 10 of a company, which becomes the current one (LinhaEmpresa).
  bool AdicionarEmpresa(TEmpresa& empresa);
  // Record 40 of a link: the link's fields, its worker's, its termination data's (as stored
  // by the calculation) and the engine's fine base (BaseMulta of parcel 400). alteracaoNome:
  // a change of the worker's name is pending for the link.
  bool AdicionarTrabalhador(const TVinculo& vinculo, const TTrabalhador& trabalhador, const TRescisao& rescisao,
                            bool alteracaoNome, double baseMulta);
  // Record 42: the twenty computed amounts of the link's termination data.
  bool AdicionarValoresCalculados(const TVinculo& vinculo, const TRescisao& rescisao);
  // The series of one complement kind (1 record 44, 2 record 45, 3 record 46): 21 entries per
  // record in the given order, and always one more record with what is left, filled with "0".
  // Answers the number of records appended: 0 without rows, -1 when a record failed.
  int AdicionarComplementos(int tipoComplemento, const TVinculo& vinculo, const std::vector<TEntradaComplemento>& linhas);
  // Record 80 from TotaisEmpresa.
  bool AdicionarTotaisEmpresa();
  // Writes the 44-digit bar code at 217-260 of the current company's record 10 and its
  // DigitosLinha at 285-288.
  bool AplicarCodigoBarras(const QString& codigoBarras);
  // The current company's totals go into TotaisArquivo, one more company, TotaisEmpresa cleared.
  void EncerrarEmpresa();
  // Record 90 from TotaisArquivo.
  bool AdicionarTotaisArquivo();

  // Values of the worker key of a link with the record type.
  static TValoresCampos ValoresChave(const QString& tipo, const TVinculo& vinculo);

  QString IdentificadorArquivo; // after AdicionarCabecalho
  int LinhaEmpresa = -1;        // index in the list of the current company's record 10
  int Empresas = 0;             // companies closed with EncerrarEmpresa
  TTotaisRescisorio TotaisEmpresa;
  TTotaisRescisorio TotaisArquivo;
  TFalhaRegistro Falha; // of the last call that answered false
  int ProximaSequencia() const { return static_cast<int>(FLinhas.size()) + 1; }

private:
  bool Adicionar(const QString& tipo, const TValoresCampos& valores, const QSet<QString>& omitidos = {},
                 const QString& detalhe = QString());
  bool Falhar(const QString& tipo, const QString& detalhe);

  QStringList& FLinhas;
  int FTipoEmpresa = 0;
  QString FInscricaoEmpresa;
};
