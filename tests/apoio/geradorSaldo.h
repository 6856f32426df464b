#pragma once
// Balance files for tests and the fuzz corpus, built from the layout tables (LayoutSaldo): a
// header, companies each with their accounts (records 2) and totals (record 8), the file totals
// (record 9), every total computed from what was written. De() takes the companies and links of
// a processed-guide test file, whose GravarBanco stores the matching registration.
#include "geradorGuia.h"
#include "unDatas.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct TContaSaldoTeste {
  qint64 PIS = 0;
  TDateTime Admissao = 0;
  int Categoria = 1;
  QString Nome = QStringLiteral("TRABALHADOR DE TESTE"); // the bank's name
  qint64 Numero = 1;       // the bank's account number
  qint64 Saldo = 10000;    // cents
  int SituacaoPIS = 1;
  int SituacaoConta = 0;
  int Ano = 2024, Mes = 10;
  qint64 EmpresaVelsa = 0; // record 2's employer number
  // Situation 3 (no account at the bank): number, name, PIS situation, competence, balance empty.
  static TContaSaldoTeste SemConta(qint64 pis, TDateTime admissao, int categoria = 1);
};

struct TEmpresaSaldoTeste {
  int Tipo = 1;
  QString Inscricao;
  QString RazaoSocial = QStringLiteral("EMPRESA DE TESTE");
  int Situacao = 0;              // 1 to 3: name, employer number and dates left empty
  qint64 EmpresaVelsa = 4321;
  std::vector<TContaSaldoTeste> Contas;
};

struct TArquivoSaldoTeste {
  QString Identificador = QStringLiteral("202411010900000000000000054321");
  QString InscricaoResponsavel = QStringLiteral("11222333000181");
  std::vector<TEmpresaSaldoTeste> Empresas;

  // One account per link of the guide file's companies (balance 100.00 + 1.00 per link, PIS
  // situation 1, the registered name).
  static TArquivoSaldoTeste De(const TArquivoGuiaTeste& guias);

  QStringList Linhas() const;
};

// Replaces the named field of a line by the text (padded or cut to the field's width). The file
// as bytes: BytesArquivo (geradorGuia.h).
void AlterarCampoSaldo(QStringList& linhas, int indice, const QString& campo, const QString& texto);
