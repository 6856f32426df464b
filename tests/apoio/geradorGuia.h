#pragma once
// Processed-guide files for tests, fuzz corpus and benchmarks, built from the layout tables
// (LayoutGuia / MontarRegistro): a header, companies with their workers (records 40, 42 and
// optional 44 to 46), the company and file totals computed from what was written, and the bank's
// fields of record 10 filled. GravarBanco stores the matching registration data: the
// responsible party, the companies, workers, links in movement state 2 with their termination
// data, and the sent file in the protocol registry with its company rows.
#include "unDatas.h"
#include "unLayoutRescisorio.h"
#include <QString>
#include <QStringList>
#include <vector>

class TIbxUtils;

struct TTrabalhadorGuiaTeste {
  qint64 PIS = 0;
  QString Nome = QStringLiteral("TRABALHADOR DE TESTE");
  TDateTime Admissao = 0;
  int Categoria = 1;
  qint64 Remuneracao = 100000; // cents, each of the two months
  qint64 Base = 100;           // cents: the 20 amounts are Base + parcel*10 + amount
  int Complementos[3] = {0, 0, 0}; // records 44, 45, 46
  // Termination date; 0 keeps 16/03/2020 with the fixed dates around it, otherwise the notice
  // starts 15 days before it and the amounts fall due 6 and 10 days after it.
  TDateTime Movimentacao = 0;
};

struct TEmpresaGuiaTeste {
  int Tipo = 1;
  QString Inscricao;
  QString RazaoSocial = QStringLiteral("EMPRESA DE TESTE");
  QString CodigoBarras; // 44 digits; generated when empty
  int Banco = 104;
  int Agencia = 1234;
  QString DataQuitacao = QStringLiteral("20200415");      // yyyymmdd
  QString DataProcessamento = QStringLiteral("20200416"); // yyyymmdd
  std::vector<TTrabalhadorGuiaTeste> Trabalhadores;
};

struct TArquivoGuiaTeste {
  QString Identificador = QStringLiteral("202004011200000000000000012345");
  TDateTime Pagamento = 0; // 15/04/2020 when 0
  QString InscricaoResponsavel = QStringLiteral("11222333000181");
  std::vector<TEmpresaGuiaTeste> Empresas;

  // A file of n companies (valid CNPJs) with w workers each (valid PIS, distinct).
  static TArquivoGuiaTeste Padrao(int empresas = 1, int trabalhadores = 2);
  static qint64 PISValido(int i);
  static QString CNPJValido(int i);

  // The lines of the file (Windows-1252 characters, 500 each).
  QStringList Linhas() const;
  // The registration data and the sent file; every link in movement state 'estado'.
  void GravarBanco(TIbxUtils& sessao, int estado = 2, bool comProtocolo = true) const;
};

// Replaces the named field of a line of that layout by the text (padded or cut to the field's width).
void AlterarCampoLayout(QString& linha, const TLayoutRegistro* layout, const QString& campo, const QString& texto);
// Replaces the named field of a line by the text (padded or cut to the field's width).
void AlterarCampo(QStringList& linhas, int indice, const QString& campo, const QString& texto);
// The file as Windows-1252 bytes with CR LF.
QByteArray BytesArquivo(const QStringList& linhas);
