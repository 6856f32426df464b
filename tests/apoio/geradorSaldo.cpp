/*
 * Builds balance test files. De copies the companies and links of a guide test file into accounts
 * with distinct numbers and balances, and SemConta makes an account in situation 3 with its bank
 * fields empty. Linhas writes a header record 0, then for each company a record 1, its records 2
 * and a record 8, then a record 9, all through LayoutSaldo::MontarLinha. The totals in records 8
 * and 9 are summed from the accounts actually written. AlterarCampoSaldo picks the layout by a
 * one-character record type and hands the edit to AlterarCampoLayout.
 */
#include "geradorSaldo.h"
#include "unLayoutRescisorio.h"
#include <QVariant>
#include <stdexcept>

namespace {

TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }
QVariant Centavos(qint64 c) { return QVariant::fromValue(TCentavos{c}); }
// Returns the text built by MontarLinha for the record type's layout; no problem list is read
// here.
QString Linha(const QString& tipo, const TValoresCampos& v, int sequencia) {
  return LayoutSaldo::MontarLinha(*LayoutSaldo::Layout(tipo), v, sequencia);
}

} // namespace

TContaSaldoTeste TContaSaldoTeste::SemConta(qint64 pis, TDateTime admissao, int categoria) {
  TContaSaldoTeste c;
  c.PIS = pis;
  c.Admissao = admissao;
  c.Categoria = categoria;
  // Clears every field that situation 3 leaves empty: name, account number, balance, PIS situation
  // and competence.
  c.Nome.clear();
  c.Numero = 0;
  c.Saldo = 0;
  c.SituacaoPIS = 0;
  c.SituacaoConta = 3;
  c.Ano = c.Mes = 0;
  return c;
}

TArquivoSaldoTeste TArquivoSaldoTeste::De(const TArquivoGuiaTeste& guias) {
  TArquivoSaldoTeste a;
  a.InscricaoResponsavel = guias.InscricaoResponsavel;
  int n = 0;
  for (const TEmpresaGuiaTeste& e : guias.Empresas) {
    TEmpresaSaldoTeste emp;
    emp.Tipo = e.Tipo;
    emp.Inscricao = e.Inscricao;
    emp.RazaoSocial = e.RazaoSocial;
    for (const TTrabalhadorGuiaTeste& w : e.Trabalhadores) {
      TContaSaldoTeste c;
      c.PIS = w.PIS;
      c.Admissao = w.Admissao;
      c.Categoria = w.Categoria;
      c.Nome = w.Nome;
      c.Numero = 1000 + n;
      // For the third link overall (n = 2) the account is 1002 with 10200 cents, i.e. 102.00.
      c.Saldo = 10000 + 100 * n++;
      emp.Contas.push_back(c);
    }
    a.Empresas.push_back(emp);
  }
  return a;
}

QStringList TArquivoSaldoTeste::Linhas() const {
  QStringList l;
  TValoresCampos h;
  h[QStringLiteral("TipoRemessa")] = 3;
  h[QStringLiteral("CodigoServico")] = 2;
  h[QStringLiteral("TipoInscricaoResponsavel")] = 1;
  h[QStringLiteral("InscricaoResponsavel")] = InscricaoResponsavel.toLongLong();
  h[QStringLiteral("RazaoSocialResponsavel")] = QStringLiteral("EMPRESA RESPONSAVEL");
  h[QStringLiteral("DataGravacao")] = D(2024, 11, 5);
  h[QStringLiteral("IdentificadorArquivo")] = Identificador;
  l << Linha(QStringLiteral("0"), h, 1);
  int contas = 0;
  qint64 soma = 0;
  for (const TEmpresaSaldoTeste& e : Empresas) {
    TValoresCampos v;
    v[QStringLiteral("TipoInscricao")] = e.Tipo;
    v[QStringLiteral("Inscricao")] = e.Inscricao.toLongLong();
    v[QStringLiteral("SituacaoEmpresa")] = e.Situacao;
    // For a company situation other than 0, the employer number is 0, the name is empty and both
    // dates are DataNula.
    v[QStringLiteral("EmpresaVelsa")] = e.Situacao == 0 ? e.EmpresaVelsa : 0;
    v[QStringLiteral("RazaoSocial")] = e.Situacao == 0 ? e.RazaoSocial : QString();
    v[QStringLiteral("DataCreditoJuros")] = e.Situacao == 0 ? D(2024, 10, 1) : DataNula;
    v[QStringLiteral("DataContabil")] = e.Situacao == 0 ? D(2024, 10, 31) : DataNula;
    // Records 0 to 2 carry their 1-based line position as sequence.
    l << Linha(QStringLiteral("1"), v, static_cast<int>(l.size()) + 1);
    qint64 somaEmpresa = 0;
    for (const TContaSaldoTeste& c : e.Contas) {
      TValoresCampos w;
      w[QStringLiteral("EmpresaVelsa")] = c.EmpresaVelsa;
      w[QStringLiteral("EmpregadoVelsa")] = c.Numero;
      w[QStringLiteral("NomeTrabalhador")] = c.Nome;
      w[QStringLiteral("DataAdmissao")] = c.Admissao;
      w[QStringLiteral("Saldo")] = Centavos(c.Saldo);
      w[QStringLiteral("Categoria")] = c.Categoria;
      w[QStringLiteral("TipoInscricao")] = e.Tipo;
      w[QStringLiteral("Inscricao")] = e.Inscricao.toLongLong();
      w[QStringLiteral("PIS")] = c.PIS;
      w[QStringLiteral("SituacaoPIS")] = c.SituacaoPIS;
      w[QStringLiteral("SituacaoConta")] = c.SituacaoConta;
      w[QStringLiteral("AnoCompetencia")] = c.Ano;
      w[QStringLiteral("MesCompetencia")] = c.Mes;
      l << Linha(QStringLiteral("2"), w, static_cast<int>(l.size()) + 1);
      somaEmpresa += c.Saldo;
    }
    TValoresCampos t;
    t[QStringLiteral("QuantidadeContas")] = static_cast<qint64>(e.Contas.size());
    t[QStringLiteral("TotalSaldos")] = somaEmpresa;
    // Records 8 and 9 are built with sequence 0.
    l << Linha(QStringLiteral("8"), t, 0);
    contas += static_cast<int>(e.Contas.size());
    soma += somaEmpresa;
  }
  TValoresCampos f;
  f[QStringLiteral("QuantidadeEmpresas")] = static_cast<qint64>(Empresas.size());
  f[QStringLiteral("QuantidadeContas")] = contas;
  // Each company gets exactly one record 8, so the number of totals equals the number of
  // companies.
  f[QStringLiteral("QuantidadeTotais")] = static_cast<qint64>(Empresas.size());
  f[QStringLiteral("TotalSaldos")] = soma;
  l << Linha(QStringLiteral("9"), f, 0);
  return l;
}

void AlterarCampoSaldo(QStringList& linhas, int indice, const QString& campo, const QString& texto) {
  // The balance layout is chosen from the line's first character alone.
  AlterarCampoLayout(linhas[indice], LayoutSaldo::Layout(linhas[indice].left(1)), campo, texto);
}
