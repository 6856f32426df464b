/*
 * Draws the shared header band of the report frames and numbers their pages. Montar starts each
 * print run by taking a new clock reading, clearing the recorded page-number items and rereading
 * the versions when a session exists, then opens the first page and lets the concrete report draw
 * its bands. Every NovaPagina draws the band and records where its "PAG:" text sits; Concluir
 * rewrites those texts once the total page count is known.
 */
#include "URel_Padrao.h"
#include "unGlobais.h"
#include "unUtilitarios.h"

std::function<QDateTime()> TRelPadrao::Relogio = [] { return QDateTime::currentDateTime(); };

TRelPadrao::TRelPadrao(QPageLayout::Orientation orientacao, const QPageSize& tamanho) : TRelatorio(tamanho, orientacao) {}

QString TRelPadrao::TextoPagina(int pagina, int total) {
  return QString::number(pagina).rightJustified(3, QLatin1Char('0')) + QLatin1Char('/') +
         QString::number(total).rightJustified(3, QLatin1Char('0'));
}

void TRelPadrao::Montar() {
  // Each preparation is a print run of its own: clock, versions and page numbers start anew.
  FMomento = Relogio();
  FItensPagina.clear();
  if (Sessao) {
    // A failed version read is ignored, so the header keeps whatever version texts it already had.
    try {
      VersaoPrincipal = Utilitarios.VersaoSistema(false);
      VersaoAplicativo = Utilitarios.VersaoSistema(true);
    } catch (const std::exception&) {
    }
  }
  // The first page is opened before MontarDetalhe so it gets the band and Y starts below it.
  NovaPagina();
  MontarDetalhe();
}

void TRelPadrao::Concluir() {
  const int total = QuantidadePaginas();
  // Page indices are zero-based, so index 2 of a five-page report becomes "PAG: 003/005".
  for (const auto& [pagina, item] : FItensPagina)
    Pagina(pagina).itens[static_cast<size_t>(item)].texto =
        QStringLiteral("PAG: ") + TextoPagina(pagina + 1, total);
}

void TRelPadrao::NovaPagina() {
  TRelatorio::NovaPagina();
  const double t = Margem, l = Esquerda(), w = Largura();
  const QFont titulo = Fonte(11, true), normal = Fonte(8), pequena = Fonte(7);
  const double hn = AlturaLinha(normal);
  Imagem(QRectF(l, t, 300, 120), Logo());
  const double larguraDireita = 420;
  Texto(QRectF(l + 320, t, w - 320 - larguraDireita - 20, 60), Titulo, titulo, Qt::AlignCenter);
  if (!Subtitulo.isEmpty())
    Texto(QRectF(l + 320, t + 60, w - 320 - larguraDireita - 20, 50), Subtitulo, Fonte(9, true), Qt::AlignCenter);
  const double xd = Direita() - larguraDireita;
  Texto(QRectF(xd, t, larguraDireita, hn), QStringLiteral("DATA: ") + FMomento.date().toString(QStringLiteral("dd/MM/yyyy")),
        normal);
  Texto(QRectF(xd, t + hn, larguraDireita, hn), QStringLiteral("HORA: ") + FMomento.time().toString(QStringLiteral("HH:mm:ss")),
        normal);
  // The page just opened is the last one; its index and the item index returned by Texto are kept
  // so Concluir can fill the text in later.
  FItensPagina.emplace_back(QuantidadePaginas() - 1,
                            Texto(QRectF(xd, t + 2 * hn, larguraDireita, hn), QStringLiteral("PAG: "), normal));
  const double yv = t + 130;
  const double hp = AlturaLinha(pequena);
  Texto(QRectF(l, yv, w / 2, hp), QStringLiteral("VORN ELETRÔNICA ") + VersaoPrincipal, pequena);
  Texto(QRectF(l + w / 2, yv, w / 2, hp), QStringLiteral("Versão do Aplicativo: ") + VersaoAplicativo, pequena,
        Qt::AlignRight | Qt::AlignVCenter);
  Linha(l, yv + hp + 10, Direita(), yv + hp + 10, 4);
  // The next band, and CabecalhoPagina, start 25 units below the rule.
  Y = yv + hp + 25;
  CabecalhoPagina();
}

void TRelPadrao::Reservar(double altura) {
  // For example, with Y at 900, a band of 200 and Base at 1000, the band moves to a new page.
  if (Y + altura > Base()) NovaPagina();
}
