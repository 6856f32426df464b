/*
 * Builds payroll test files as lists of fixed-width text lines by filling named field values and
 * running them through the payroll layout tables. Padrao fills the data model with generated CNPJs
 * and PIS numbers, and Complemento builds complement entries. Linhas walks the model in order: a
 * record 00 header, then for each company a record 10, for each worker a record 40 followed by its
 * complement records, and a closing record 90. Each record goes through Montar, which throws on
 * any layout problem, so a bad value fails the test at generation time. AlterarCampoFolha edits a
 * field of a line that is already built.
 */
#include "geradorFolha.h"
#include "geradorGuia.h"
#include "unLayoutFolha.h"
#include "unWin1252.h"
#include <QVariant>
#include <stdexcept>

namespace {

namespace L = LayoutFolha;

// Builds one record with sequence 0 and throws if the layout reported any problem or the line
// width differs from LayoutFolha::TamanhoLinha; the message carries the record type and the
// problems joined by semicolons.
QString Montar(const QString& tipo, const TValoresCampos& valores) {
  const TRegistroMontado m = LayoutRescisorio::MontarRegistro(*L::Layout(tipo), valores, 0);
  if (!m.Problemas.isEmpty() || m.Linha.size() != L::TamanhoLinha)
    throw std::runtime_error(("registro " + tipo + ": " + m.Problemas.join(QStringLiteral("; "))).toStdString());
  return m.Linha;
}

// Monetary fields are always given as a TCentavos inside a QVariant, built here from an amount in
// cents.
QVariant Centavos(qint64 c) { return QVariant::fromValue(TCentavos{c}); }
TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

} // namespace

TArquivoFolhaTeste TArquivoFolhaTeste::Padrao(int empresas, int trabalhadores) {
  TArquivoFolhaTeste a;
  // w counts workers across all companies, so PIS numbers and admission offsets keep growing
  // instead of restarting per company; with 2 companies of 2 workers, the second company gets
  // PISValido(2) and PISValido(3).
  int w = 0;
  for (int e = 0; e < empresas; ++e) {
    TEmpresaFolhaTeste emp;
    emp.Inscricao = TArquivoGuiaTeste::CNPJValido(e);
    emp.RazaoSocial = QStringLiteral("EMPRESA DE TESTE %1").arg(e + 1);
    for (int k = 0; k < trabalhadores; ++k, ++w) {
      TTrabalhadorFolhaTeste t;
      t.PIS = TArquivoGuiaTeste::PISValido(w);
      // Admission days are spread by w modulo 1500, so even large files keep admissions within
      // 1500 days after the base date.
      t.Admissao = D(2015, 1, 5) + (w % 1500);
      emp.Trabalhadores.push_back(t);
    }
    a.Empresas.push_back(emp);
  }
  // With zero companies the header still gets a valid inscription, CNPJValido(0).
  a.InscricaoResponsavel = a.Empresas.empty() ? TArquivoGuiaTeste::CNPJValido(0) : a.Empresas.front().Inscricao;
  return a;
}

TComplementoFolhaTeste TArquivoFolhaTeste::Complemento(int tipo, const std::vector<int>& meses) {
  TComplementoFolhaTeste c;
  c.Tipo = tipo;
  // A month above 0 becomes competence 202500 + m with 100000 cents, so 3 gives 202503; a month of
  // 0 or below gives the empty entry {0, 0}.
  for (int m : meses) c.Entradas.push_back({m > 0 ? 202500 + m : 0, m > 0 ? 100000 : 0});
  return c;
}

QStringList TArquivoFolhaTeste::Linhas() const {
  QStringList l;
  TValoresCampos h;
  h[QStringLiteral("TipoInscricaoResponsavel")] = 1;
  h[QStringLiteral("InscricaoResponsavel")] = InscricaoResponsavel;
  h[QStringLiteral("RazaoSocialResponsavel")] = QStringLiteral("EMPRESA RESPONSAVEL");
  h[QStringLiteral("Contato")] = QStringLiteral("JOAO DA SILVA");
  h[QStringLiteral("Logradouro")] = QStringLiteral("RUA DAS FLORES 100");
  h[QStringLiteral("Bairro")] = QStringLiteral("CENTRO");
  h[QStringLiteral("CEP")] = QStringLiteral("70040010");
  h[QStringLiteral("Cidade")] = QStringLiteral("BRASILIA");
  h[QStringLiteral("UF")] = QStringLiteral("DF");
  h[QStringLiteral("DDD")] = 61;
  h[QStringLiteral("Telefone")] = 33334444;
  h[QStringLiteral("Email")] = QStringLiteral("contato@empresa.com.br");
  // A Pagamento of 0 selects the fixed default payment date.
  h[QStringLiteral("DataPagamento")] = Pagamento > 0 ? Pagamento : D(2026, 12, 10);
  l << Montar(QStringLiteral("00"), h);
  for (const TEmpresaFolhaTeste& e : Empresas) {
    TValoresCampos c;
    c[QStringLiteral("TipoInscricao")] = e.Tipo;
    c[QStringLiteral("Inscricao")] = e.Inscricao;
    c[QStringLiteral("RazaoSocial")] = e.RazaoSocial;
    c[QStringLiteral("Logradouro")] = QStringLiteral("AVENIDA CENTRAL 200");
    c[QStringLiteral("Bairro")] = QStringLiteral("ASA SUL");
    c[QStringLiteral("CEP")] = QStringLiteral("70040010");
    c[QStringLiteral("Cidade")] = QStringLiteral("BRASILIA");
    c[QStringLiteral("UF")] = QStringLiteral("DF");
    c[QStringLiteral("DDD")] = 61;
    c[QStringLiteral("Telefone")] = 32221111;
    c[QStringLiteral("CNAE")] = 1091102;
    c[QStringLiteral("Simples")] = 1;
    c[QStringLiteral("FPAS")] = 507;
    l << Montar(QStringLiteral("10"), c);
    for (const TTrabalhadorFolhaTeste& t : e.Trabalhadores) {
      // k holds the link key fields shared by record 40 and the complement records; w and v start
      // as copies of it so every record of a worker repeats the same key.
      TValoresCampos k;
      k[QStringLiteral("TipoInscricao")] = e.Tipo;
      k[QStringLiteral("Inscricao")] = e.Inscricao;
      k[QStringLiteral("TipoInscricaoTomador")] = 0;
      k[QStringLiteral("InscricaoTomador")] = 0;
      k[QStringLiteral("PIS")] = t.PIS;
      k[QStringLiteral("DataAdmissao")] = t.Admissao;
      k[QStringLiteral("Categoria")] = t.Categoria;
      TValoresCampos w = k;
      w[QStringLiteral("NomeTrabalhador")] = t.Nome;
      w[QStringLiteral("CTPS")] = 4512378;
      w[QStringLiteral("SerieCTPS")] = 215;
      w[QStringLiteral("Sexo")] = 1;
      w[QStringLiteral("GrauInstrucao")] = 7;
      w[QStringLiteral("DataNascimento")] = D(1985, 4, 12);
      w[QStringLiteral("HorasSemanais")] = 44;
      w[QStringLiteral("CBO")] = QStringLiteral("004110");
      w[QStringLiteral("DataOpcao")] = t.Admissao;
      w[QStringLiteral("Movimentacao")] = QStringLiteral("I1");
      w[QStringLiteral("DataMovimentacao")] = D(2026, 12, 1);
      w[QStringLiteral("CodigoSaque")] = QStringLiteral("01");
      w[QStringLiteral("TipoAviso")] = 2;
      w[QStringLiteral("ReposicaoVagas")] = QStringLiteral("N");
      w[QStringLiteral("ValorDissidio")] = Centavos(0);
      w[QStringLiteral("RemuneracaoAnterior")] = Centavos(t.Remuneracao);
      // Integer division in cents: a remuneration of 200000 gives 6666 here.
      w[QStringLiteral("RemuneracaoRescisao")] = Centavos(t.Remuneracao / 30);
      w[QStringLiteral("ValorAvisoPrevio")] = Centavos(t.Remuneracao);
      w[QStringLiteral("TipoPensao")] = t.TipoPensao;
      w[QStringLiteral("PercentualPensao")] = Centavos(t.PercentualPensao);
      w[QStringLiteral("ValorPensao")] = Centavos(t.ValorPensao);
      w[QStringLiteral("CPF")] = 0;
      w[QStringLiteral("Banco")] = 0;
      w[QStringLiteral("Agencia")] = 0;
      w[QStringLiteral("Conta")] = 0;
      w[QStringLiteral("SaldoRescisorio")] = Centavos(t.Saldo);
      l << Montar(QStringLiteral("40"), w);
      for (const TComplementoFolhaTeste& m : t.Complementos) {
        TValoresCampos v = k;
        // Missing entries are padded with {0, 0}; entries beyond EntradasComplemento are never
        // written.
        for (int i = 1; i <= L::EntradasComplemento; ++i) {
          const auto e = i <= static_cast<int>(m.Entradas.size()) ? m.Entradas[static_cast<size_t>(i - 1)]
                                                                  : std::pair<int, qint64>{0, 0};
          // The yyyymm competence is split by 100: 202503 gives year 2025 and month 3, and an
          // empty 0 gives 0 and 0.
          v[L::CampoAnoComplemento(i)] = e.first / 100;
          v[L::CampoMesComplemento(i)] = e.first % 100;
          v[L::CampoValorComplemento(i)] = Centavos(e.second);
        }
        // The record type is the complement's Tipo written as a number, so a Tipo with no layout
        // reaches Montar unchanged.
        l << Montar(QString::number(m.Tipo), v);
      }
    }
  }
  // The trailer is built from no field values at all.
  l << Montar(QStringLiteral("90"), {});
  return l;
}

// The layout is chosen from the line's first two characters, so the line must already start with a
// known record type. Inicio is 1-based, and the text is padded with spaces or cut to Tamanho, so
// the line's width never changes.
void AlterarCampoFolha(QStringList& linhas, int indice, const QString& campo, const QString& texto) {
  QString& l = linhas[indice];
  const TLayoutRegistro* layout = L::Layout(l.left(2));
  if (!layout) throw std::runtime_error("tipo de registro desconhecido");
  const TCampoLayout& c = layout->Exigir(campo);
  l.replace(c.Inicio - 1, c.Tamanho, texto.leftJustified(c.Tamanho, QLatin1Char(' '), true));
}

// Payroll lines are encoded exactly like guide lines.
QByteArray BytesFolha(const QStringList& linhas) { return BytesArquivo(linhas); }
