#pragma once
// The printed payment guide. One page of 210 x 320 mm per company guide, holding two copies of
// it: the company's ("Via Empresa") in the upper half and the bank's ("Via Banco") in the lower
// half, each with the title, the logo, the guide's fields, the typeable line in four groups of
// 12 digits, the mechanical authentication box, the notice and the application version.
//
// The bank copy carries the Interleaved 2 of 5 bar code of the guide's 44 digits, drawn as
// filled rectangles (libzint's vector output) so that preview, printer and PDF show exact bars.
// Units of the bar code: the narrow module is one hundredth of an inch (0.254 mm), a wide
// element three modules; the 44 digits make 405 modules inside an area of 407 x 49 hundredths
// (103.4 x 12.4 mm) and nothing else is drawn within ten modules of it. The company copy's
// bar-code area stays empty. A stored key that is not a valid typeable line prints its page
// without any bar code (never a wrong one) and is listed in LinhasSemCodigo.
#include "URel_Padrao.h"
#include "unDatas.h"
#include "unTGuiaEmpresa.h"
#include <QRectF>
#include <vector>

// The data of one printed guide.
struct TGuiaImpressa {
  QString LinhaDigitavel;
  quint8 TipoInscricao = 0;
  QString Inscricao; // digits
  QString RazaoSocial, Logradouro, DDD, Telefone, CEP, Bairro, Cidade, UF, FPAS;
  int Simples = 0;
  TDateTime DataRecolhimento = DataNula;
  double Total = 0;
  int QuantidadeTrabalhadores = 0;

  // The printed texts of the fields.
  QString TextoInscricao() const;          // CNPJ mask for type 1, digits otherwise
  QString TextoCEP() const;                // "00.000-000"
  QString TextoContato() const;            // DDD "-" telephone
  QString TextoTotal() const;              // "#,##0.00"
  QString TextoValidade() const;           // "dd/mm/yyyy", blank when not positive
  QString TextoLinha() const;              // four groups of 12 digits
  QString CodigoBarras() const;            // the 44 digits; empty when the key is not valid
  QString Identificador() const;           // bar-code positions 28-44
};

class TRelGuiaPadrao : public TRelatorio {
public:
  TRelGuiaPadrao();

  // Page geometry in tenths of a millimetre.
  static constexpr double MargemEsquerda = 100, MargemOutras = 50;
  // Bar-code units: hundredths of an inch.
  static constexpr double MmPorCentesimo = 0.254;
  static constexpr double LarguraAreaBarras = 407, AlturaAreaBarras = 49; // hundredths
  static constexpr int ModulosSilencio = 10;

  // The bars of the Interleaved 2 of 5 symbol of the digits, as rectangles in page units
  // (tenths of a millimetre) inside the area that starts at `origem` (its top-left corner);
  // empty when the digits cannot be encoded.
  static std::vector<QRectF> BarrasI25(const QString& digitos, const QPointF& origem);

  // The guides to print, one page each, in this order.
  std::vector<TGuiaImpressa> Guias;
  // The keys printed without a bar code because they are not valid typeable lines.
  QStringList LinhasSemCodigo;
  // The logo of both copies: the programme's own picture, replaced by "_img/FGTS.bmp" under the
  // programme folder when that file loads.
  static QImage LogoGuia();

protected:
  void Montar() override;
  // One copy of the guide from `topo` down.
  virtual void DesenharVia(const TGuiaImpressa& g, double topo, bool viaBanco, const QString& codigoBarras);

private:
  QString FVersao;
  QImage FLogo;
};

// The guides of a selection of the query screen.
class TRelGuiaTotalizadora : public TRelGuiaPadrao {
public:
  // Loads the selected guides in the given order (the screen's order column) and shows the
  // print preview; the total and the number of workers of each page come from the selection
  // (total 0 for a line the selection does not hold). False, with nothing shown, when none of
  // them is stored.
  bool ImprimirGuias(const TListaDadoEmpresa& selecao, const TOrdemGuiaEmpresa& ordem);
  // Loads and prepares without showing (the command line writes the PDF itself).
  bool Carregar(const TListaDadoEmpresa& selecao, const TOrdemGuiaEmpresa& ordem);
  // The printed data of the guide on the row of the query.
  static TGuiaImpressa DadosGuia(TGuiaEmpresa& guia);
};
