#pragma once
// The presenter of the GUI: real dialogs, always shown on the GUI thread.
#include "unApresentador.h"

class TApresentadorGui : public TApresentador {
public:
  int Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) override;
  void CaixaErro(const QString& texto, const QString& titulo) override;
  QString CaptionJanelaAtiva() override;
  QString NomeJanelaAtiva() override;
  QString NomeControleFocado() override;
  // The preview window (TQReportPreview), modal, on the GUI thread.
  void MostrarRelatorio(TRelatorio& relatorio) override;
};
