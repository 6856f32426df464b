#pragma once
// The two report frames: TRelPadrao (letter, portrait) and TRelPadraoPaisagem (letter,
// landscape). Both draw the same header band at the top of every page: the logo, the title
// (and a subtitle under it when set), "DATA:", "HORA:", "PAG: 001/005", the line
// "VORN ELETRÔNICA " with the version, and "Versão do Aplicativo: ". A concrete report adds its
// own header lines in CabecalhoPagina and draws its bands in MontarDetalhe, moving Y down and
// calling Reservar before each band so that a band that does not fit starts a new page.
#include "uRelatorio.h"
#include <QDateTime>

class TRelPadrao : public TRelatorio {
public:
  explicit TRelPadrao(QPageLayout::Orientation orientacao = QPageLayout::Portrait,
                      const QPageSize& tamanho = QPageSize(QPageSize::Letter));

  // A line under the title (the file label of a load report, for instance).
  QString Subtitulo;
  // Version texts of the header; read from the database at each preparation.
  QString VersaoPrincipal, VersaoAplicativo;
  // Clock of "DATA:" and "HORA:"; tests replace it.
  static std::function<QDateTime()> Relogio;
  // "003/005": each number with three digits at least.
  static QString TextoPagina(int pagina, int total);

protected:
  void Montar() final;
  void Concluir() override;
  void NovaPagina() override;
  // The report's own header lines under the band (column titles...), from Y on.
  virtual void CabecalhoPagina() {}
  // The bands of the report.
  virtual void MontarDetalhe() = 0;
  // Starts a new page unless `altura` still fits above the bottom margin.
  void Reservar(double altura);

  double Margem = 80; // 8 mm
  double Esquerda() const { return Margem; }
  double Direita() const { return TamanhoPagina().width() - Margem; }
  double Largura() const { return Direita() - Esquerda(); }
  double Base() const { return TamanhoPagina().height() - Margem; }
  double Y = 0; // where the next band starts

private:
  QDateTime FMomento;
  std::vector<std::pair<int, int>> FItensPagina; // (page, item) of each "PAG:"
};

class TRelPadraoPaisagem : public TRelPadrao {
public:
  TRelPadraoPaisagem() : TRelPadrao(QPageLayout::Landscape) {}
};
