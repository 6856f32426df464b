#pragma once
// The two reports of the inconsistency registry, on the landscape frame:
// TRelInconsistencia lists the findings of a loaded file (payroll, balance, identification-key
// and processed-guide files); TRelInconsistenciaFechamento those of the closing (kind 3).
// Each entry operation loads the rows of its kind, shows "RE0086" when there are none, and
// otherwise prepares the pages and shows them through the presenter; it answers whether the
// report was shown.
#include "URel_Padrao.h"
#include "unInconsistencia.h"
#include "unResponsavel.h"

class TRelInconsistenciaBase : public TRelPadraoPaisagem {
public:
  ~TRelInconsistenciaBase() override;
  TInconsistencia& Inconsistencia() { return FInconsistencia; }
  // "RESPONSÁVEL: " and the responsible party the report names.
  QString LinhaCabecalho;
  // Whether the columns "REGISTRO" and "LINHA DO ERRO" are printed (not for kind 3).
  bool ColunasRegistro = true;

  // Number forms by inscription type: of the responsible party (header line) and of the
  // company (company band).
  static QString NumeroResponsavel(const QString& tipo, const QString& numero);
  static QString NumeroEmpresa(const QString& tipo, const QString& numero);
  // Detail fields as printed.
  static QString TextoConteudo(const QString& conteudo);
  static QString TextoLinha(int linha);
  static QString TextoPIS(const QString& pis);
  static QString TextoAdmissao(const QString& anoPrimeiro);
  // The message line of the loaded row, with the additions of messages 201 and 372.
  QString LinhaMensagem() const;

protected:
  explicit TRelInconsistenciaBase(bool fechamento);
  // Steps shared by the entry operations, after the rows were loaded.
  bool Mostrar();
  void CabecalhoPagina() override;
  void MontarDetalhe() override;

  TInconsistencia FInconsistencia;
  TResponsavel FResponsavel;
  const bool FFechamento;

private:
  struct TColuna {
    QString titulo;
    double largura;
    int alinhamento;
  };
  std::vector<TColuna> Colunas() const;
  QStringList CamposLinha() const;
  void FaixaEmpresa();
  bool FEmpresaNaPagina = false;
};

class TRelInconsistencia : public TRelInconsistenciaBase {
public:
  TRelInconsistencia() : TRelInconsistenciaBase(false) {}
  bool ImprimirFolha();
  bool ImprimirCargaSaldo();
  bool ImprimirChaveIdentificacao();
  bool ImprimirGuiasProcessadas();

private:
  bool Imprimir(const QString& rotulo);
};

class TRelInconsistenciaFechamento : public TRelInconsistenciaBase {
public:
  TRelInconsistenciaFechamento() : TRelInconsistenciaBase(true) {}
  // Loads the closing findings (once per instance) and answers whether there is any.
  bool ExisteInconsistencia();
  bool ImprimirFechamento();

private:
  bool FCarregado = false;
};
