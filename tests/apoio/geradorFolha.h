#pragma once
// Payroll files ("VORN.RE") for tests, fuzz corpus and benchmarks, built from the layout tables
// (LayoutFolha / MontarRegistro): a header, companies in ascending order, each with workers in
// ascending PIS order and their complement records. The default values pass every check of the
// import on a database with the sample index tables (payment date 10/12/2026).
#include "unDatas.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TComplementoFolhaTeste {
  int Tipo = 43;                                  // 43, 44 or 45
  std::vector<std::pair<int, qint64>> Entradas;   // competence yyyymm (0: empty), amount in cents
};

struct TTrabalhadorFolhaTeste {
  qint64 PIS = 0;
  QString Nome = QStringLiteral("TRABALHADOR DE TESTE");
  TDateTime Admissao = 0;
  int Categoria = 1;
  qint64 Remuneracao = 200000; // cents, month before the termination
  QString TipoPensao = QStringLiteral("N");
  qint64 PercentualPensao = 0; // hundredths of a percent
  qint64 ValorPensao = 0;      // cents
  qint64 Saldo = 0;            // cents; above 0: informed by the employer
  std::vector<TComplementoFolhaTeste> Complementos;
};

struct TEmpresaFolhaTeste {
  int Tipo = 1;
  QString Inscricao;
  QString RazaoSocial = QStringLiteral("EMPRESA DE TESTE");
  std::vector<TTrabalhadorFolhaTeste> Trabalhadores;
};

struct TArquivoFolhaTeste {
  TDateTime Pagamento = 0; // 10/12/2026 when 0
  QString InscricaoResponsavel;
  std::vector<TEmpresaFolhaTeste> Empresas;

  // n companies (valid CNPJs, ascending) with w workers each (valid PIS, ascending); the
  // responsible party is the first company.
  static TArquivoFolhaTeste Padrao(int empresas = 1, int trabalhadores = 2);
  // A complement record of kind tipo with entries for the months of 2025 given (amount 1000.00).
  static TComplementoFolhaTeste Complemento(int tipo, const std::vector<int>& meses);

  QStringList Linhas() const;
};

// Replaces the named field of a line by the text (padded or cut to the field's width).
void AlterarCampoFolha(QStringList& linhas, int indice, const QString& campo, const QString& texto);
// The file as Windows-1252 bytes with CR LF.
QByteArray BytesFolha(const QStringList& linhas);
