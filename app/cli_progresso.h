#pragma once
// The progress of a file import on the command line, shared by the import commands.
#include "unArqGuia.h"
#include <QTextStream>

// Phases and a progress line every tenth of the way, on stderr.
class TProgressoImportacaoCli : public TProgressoArquivo {
public:
  explicit TProgressoImportacaoCli(QTextStream& erros) : FErros(erros) {}
  void IniciarFase(const QString& fase) override {
    FErros << fase << "...\n";
    FErros.flush();
  }
  void DefinirMaximo(int maximo) override {
    FMaximo = maximo;
    FPosicao = 0;
    FUltimo = -1;
  }
  void Avancar() override {
    ++FPosicao;
    if (FMaximo <= 0) return;
    const int decimo = static_cast<int>(10LL * FPosicao / FMaximo);
    if (decimo != FUltimo) {
      FUltimo = decimo;
      FErros << "  " << FPosicao << "/" << FMaximo << "\n";
      FErros.flush();
    }
  }

private:
  QTextStream& FErros;
  int FMaximo = 0;
  int FPosicao = 0;
  int FUltimo = -1;
};
