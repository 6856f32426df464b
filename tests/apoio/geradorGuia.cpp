/*
 * Builds processed-guide test files and the database rows that match them. PISValido and
 * CNPJValido append check digits computed by TUtilitarios::DigitoPesos, and Padrao uses them to
 * fill companies and workers. Linhas turns the model into sequence-numbered records through the
 * guide layout and computes the company totals (record 80) and the file totals (record 90) from
 * the amounts it writes. GravarBanco inserts companies, workers, links and termination data, and
 * optionally a protocol entry, all inside one transaction scope. AlterarCampoLayout and
 * AlterarCampo patch single fields of built lines.
 */
#include "geradorGuia.h"
#include "unArqGuia.h"
#include "unProtocolo.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unWin1252.h"
#include <QVariant>
#include <stdexcept>

namespace {

using U = TUtilitarios;

// Unlike the payroll builder, this takes the record's sequence number and validates through
// Correto(), throwing with the type and the joined problems.
QString Montar(const QString& tipo, const TValoresCampos& valores, int sequencia) {
  const TRegistroMontado m = LayoutRescisorio::MontarRegistro(*LayoutGuia::Layout(tipo), valores, sequencia);
  if (!m.Correto()) throw std::runtime_error(("registro " + tipo + ": " + m.Problemas.join(QStringLiteral("; "))).toStdString());
  return m.Linha;
}

QVariant Centavos(qint64 c) { return QVariant::fromValue(TCentavos{c}); }

TDateTime D(int a, int m, int d) { return Datas::Codificar(a, m, d); }

} // namespace

qint64 TArquivoGuiaTeste::PISValido(int i) {
  // The ten-digit base is 1200000000 + i, which stays ten digits for any non-negative int, so each
  // distinct i gives a distinct PIS once one weighted check digit is appended.
  const QString dez = QString::number(Q_INT64_C(1200000000) + i);
  return (dez + QString::number(U::DigitoPesos(dez, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2}))).toLongLong();
}

QString TArquivoGuiaTeste::CNPJValido(int i) {
  // Twelve digits from 112223330000 + i*10000 + 1: i = 0 gives 112223330001 and i = 1 gives
  // 112223340001. The step of 10000 changes the leading eight digits while the last four stay
  // 0001.
  const QString doze = QString::number(Q_INT64_C(112223330000) + i * 10000 + 1).rightJustified(12, QLatin1Char('0'));
  const int d1 = U::DigitoPesos(doze, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  const QString treze = doze + QString::number(d1);
  // The second check digit is computed over the twelve digits plus the first check digit, with one
  // more weight.
  const int d2 = U::DigitoPesos(treze, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
  return treze + QString::number(d2);
}

TArquivoGuiaTeste TArquivoGuiaTeste::Padrao(int empresas, int trabalhadores) {
  TArquivoGuiaTeste a;
  // w runs across companies, so the PIS numbers, admission offsets and Base values stay distinct
  // over the whole file.
  int w = 0;
  for (int e = 0; e < empresas; ++e) {
    TEmpresaGuiaTeste emp;
    emp.Inscricao = CNPJValido(e);
    for (int k = 0; k < trabalhadores; ++k, ++w) {
      TTrabalhadorGuiaTeste t;
      t.PIS = PISValido(w);
      // Admissions spread over at most 2000 days after the base date, and Base = 100 + w gives
      // each worker different amounts.
      t.Admissao = D(2010, 1, 4) + (w % 2000);
      t.Base = 100 + w;
      emp.Trabalhadores.push_back(t);
    }
    a.Empresas.push_back(emp);
  }
  // With no companies the responsible party falls back to CNPJValido(0).
  a.InscricaoResponsavel = a.Empresas.empty() ? CNPJValido(0) : a.Empresas.front().Inscricao;
  return a;
}

QStringList TArquivoGuiaTeste::Linhas() const {
  // The same payment date feeds the header and each company's generated barcode, so both agree.
  const TDateTime pagamento = Pagamento > 0 ? Pagamento : D(2020, 4, 15);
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
  h[QStringLiteral("Email")] = QStringLiteral("CONTATO@EMPRESA.COM.BR");
  h[QStringLiteral("Versao")] = QStringLiteral("00100");
  h[QStringLiteral("DataPagamento")] = pagamento;
  h[QStringLiteral("DataHoraGeracao")] = QStringLiteral("01042020120000");
  h[QStringLiteral("DataValidacao")] = QStringLiteral("02042020");
  h[QStringLiteral("IdentificadorArquivo")] = Identificador;
  // The header is sequence 1; every later record uses l.size() + 1, so its sequence equals its
  // 1-based line position.
  l << Montar(QStringLiteral("00"), h, 1);

  TLayoutRegistro dummy;
  // File accumulators: index 0 is remuneration and indices 1 to 5 are the five column sums of
  // record 42.
  qint64 arq[6] = {0, 0, 0, 0, 0, 0}; // remuneration, deposit, JAM, fine, contribution, fine on contribution
  // File counts of records 40, 42, 44, 45 and 46, in the same order as q.
  int arqQ[5] = {0, 0, 0, 0, 0};
  for (const TEmpresaGuiaTeste& e : Empresas) {
    qint64 soma[5] = {0, 0, 0, 0, 0};
    qint64 remuneracao = 0, saldo = 0;
    int q[5] = {0, 0, 0, 0, 0};
    qint64 totalGuia = 0;
    // The barcode in record 10 needs the company's total before its workers are written, so the 20
    // amounts per worker are summed here with the same formula used below. With Base 100 a worker
    // adds 2000 + 300 + 40 = 2340 cents.
    for (const TTrabalhadorGuiaTeste& t : e.Trabalhadores)
      for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 5; ++a) totalGuia += t.Base + p * 10 + a;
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
    c[QStringLiteral("Simples")] = 1;
    c[QStringLiteral("FPAS")] = 507;
    c[QStringLiteral("CNAE")] = 111301;
    // Unless the company supplies a barcode, one is generated from the inscription, the payment
    // date and the total in reais, e.g. 2340 cents as 23.40.
    c[QStringLiteral("CodigoBarras")] =
        e.CodigoBarras.isEmpty() ? U::CodigoBarras(e.Inscricao.toLongLong(), pagamento, totalGuia / 100.0) : e.CodigoBarras;
    c[QStringLiteral("Banco")] = e.Banco;
    c[QStringLiteral("Agencia")] = e.Agencia;
    c[QStringLiteral("DataRecolhimento")] = e.DataQuitacao;
    c[QStringLiteral("DataProcessamento")] = e.DataProcessamento;
    l << Montar(QStringLiteral("10"), c, static_cast<int>(l.size()) + 1);
    for (const TTrabalhadorGuiaTeste& t : e.Trabalhadores) {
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
      w[QStringLiteral("AlteracaoNome")] = QStringLiteral("N");
      w[QStringLiteral("CTPS")] = 1000;
      w[QStringLiteral("SerieCTPS")] = 123;
      w[QStringLiteral("DataOpcao")] = t.Admissao;
      w[QStringLiteral("DataNascimento")] = D(1980, 5, 4);
      // A nonzero Movimentacao replaces the fixed termination date, and the notice and due dates
      // below are derived from it by fixed day offsets.
      w[QStringLiteral("DataMovimentacao")] = t.Movimentacao > 0 ? t.Movimentacao : D(2020, 3, 16);
      w[QStringLiteral("Movimentacao")] = QStringLiteral("I1");
      w[QStringLiteral("TipoAviso")] = 1;
      w[QStringLiteral("CBO")] = QStringLiteral("000101");
      w[QStringLiteral("Sexo")] = 1;
      w[QStringLiteral("GrauInstrucao")] = 5;
      w[QStringLiteral("HorasSemanais")] = 44;
      w[QStringLiteral("CodigoSaque")] = QStringLiteral("01 ");
      w[QStringLiteral("DataInicioAviso")] = t.Movimentacao > 0 ? t.Movimentacao - 15 : D(2020, 2, 15);
      w[QStringLiteral("ReposicaoVagas")] = QStringLiteral("N");
      w[QStringLiteral("TipoPensao")] = QStringLiteral("N");
      w[QStringLiteral("DataDevidaAnterior")] = t.Movimentacao > 0 ? t.Movimentacao + 6 : D(2020, 3, 7);
      w[QStringLiteral("RemuneracaoAnterior")] = Centavos(t.Remuneracao);
      w[QStringLiteral("DataDevidaRescisao")] = t.Movimentacao > 0 ? t.Movimentacao + 10 : D(2020, 3, 26);
      w[QStringLiteral("RemuneracaoRescisao")] = Centavos(t.Remuneracao);
      w[QStringLiteral("ValorAvisoPrevio")] = Centavos(0);
      w[QStringLiteral("DataDevidaMulta")] = t.Movimentacao > 0 ? t.Movimentacao + 10 : D(2020, 3, 26);
      // The balance written is ten times the remuneration, the same product added to saldo for the
      // company's TotalSaldos.
      w[QStringLiteral("SaldoRescisorio")] = Centavos(t.Remuneracao * 10);
      w[QStringLiteral("Consignado")] = QStringLiteral("N");
      w[QStringLiteral("AppEnVelsa")] = QStringLiteral("N");
      w[QStringLiteral("VagaPNE")] = QStringLiteral("N");
      l << Montar(QStringLiteral("40"), w, static_cast<int>(l.size()) + 1);
      ++q[0];
      // Both remuneration fields hold Remuneracao, so the total counts it twice per worker.
      remuneracao += 2 * t.Remuneracao;
      saldo += t.Remuneracao * 10;
      TValoresCampos v = k;
      // Record 42 holds a 4 x 5 grid, 4 parcels of 5 amount columns; soma[a] sums column a across
      // all parcels and workers for record 80.
      for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 5; ++a) {
          const qint64 valor = t.Base + p * 10 + a;
          v[LayoutRescisorio::CampoValor42(p, a)] = Centavos(valor);
          soma[a] += valor;
        }
      l << Montar(QStringLiteral("42"), v, static_cast<int>(l.size()) + 1);
      ++q[1];
      // Complementos[tipo] copies of record 44 + tipo, each with entries 1 to 3 set to months 1 to
      // 3 of a fixed year and 1000, 2000 and 3000 cents, and the remaining entries empty; q[2 +
      // tipo] counts them.
      for (int tipo = 0; tipo < 3; ++tipo)
        for (int n = 0; n < t.Complementos[tipo]; ++n) {
          TValoresCampos m = k;
          for (int i = 1; i <= LayoutRescisorio::EntradasComplemento; ++i) {
            m[LayoutRescisorio::CampoAnoComplemento(i)] = i <= 3 ? 2019 : 0;
            m[LayoutRescisorio::CampoMesComplemento(i)] = i <= 3 ? i : 0;
            m[LayoutRescisorio::CampoValorComplemento(i)] = Centavos(i <= 3 ? 1000 * i : 0);
          }
          l << Montar(QString::number(44 + tipo), m, static_cast<int>(l.size()) + 1);
          ++q[2 + tipo];
        }
    }
    // Company totals: the five grid columns in the order deposits, JAM, fines, contributions,
    // fines on contributions, plus the remuneration and balance sums.
    TValoresCampos o;
    o[QStringLiteral("TipoInscricao")] = e.Tipo;
    o[QStringLiteral("Inscricao")] = e.Inscricao;
    o[QStringLiteral("TotalDepositos")] = Centavos(soma[0]);
    o[QStringLiteral("TotalJAM")] = Centavos(soma[1]);
    o[QStringLiteral("TotalMultas")] = Centavos(soma[2]);
    o[QStringLiteral("TotalContribuicoes")] = Centavos(soma[3]);
    o[QStringLiteral("TotalMultasContribuicao")] = Centavos(soma[4]);
    o[QStringLiteral("TotalRemuneracoes")] = Centavos(remuneracao);
    o[QStringLiteral("TotalSaldos")] = Centavos(saldo);
    const char* nomes[5] = {"40", "42", "44", "45", "46"};
    // The count fields are named by suffix: Quantidade40, Quantidade42, Quantidade44, Quantidade45
    // and Quantidade46.
    for (int i = 0; i < 5; ++i) o[QStringLiteral("Quantidade") + QLatin1String(nomes[i])] = q[i];
    l << Montar(QStringLiteral("80"), o, static_cast<int>(l.size()) + 1);
    // The company's sums are folded into the file accumulators only after its record 80 is
    // written.
    arq[0] += remuneracao;
    for (int a = 0; a < 5; ++a) arq[a + 1] += soma[a];
    for (int i = 0; i < 5; ++i) arqQ[i] += q[i];
  }
  // The trailer repeats the remuneration, the five column sums and the record counts over all
  // companies.
  TValoresCampos f;
  f[QStringLiteral("TotalRemuneracoes")] = Centavos(arq[0]);
  f[QStringLiteral("TotalDepositos")] = Centavos(arq[1]);
  f[QStringLiteral("TotalJAM")] = Centavos(arq[2]);
  f[QStringLiteral("TotalMultas")] = Centavos(arq[3]);
  f[QStringLiteral("TotalContribuicoes")] = Centavos(arq[4]);
  f[QStringLiteral("TotalMultasContribuicao")] = Centavos(arq[5]);
  const char* nomes[5] = {"40", "42", "44", "45", "46"};
  for (int i = 0; i < 5; ++i) f[QStringLiteral("Quantidade") + QLatin1String(nomes[i])] = arqQ[i];
  l << Montar(QStringLiteral("90"), f, static_cast<int>(l.size()) + 1);
  return l;
}

void TArquivoGuiaTeste::GravarBanco(TIbxUtils& sessao, int estado, bool comProtocolo) const {
  // Every insert runs inside this scope and is confirmed only by Confirmar at the end; an
  // exception skips that call.
  TEscopoTransacao t(sessao);
  const QStringList linhas = Linhas();
  for (const TEmpresaGuiaTeste& e : Empresas) {
    // The company whose inscription matches the responsible party is stored with state A, every
    // other one with E.
    const bool responsavel = e.Inscricao == InscricaoResponsavel;
    sessao.ExecutarComando(
        QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NU_SIMPLES, NU_IBGE, "
                       "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (") +
        U::SQLInteiro(e.Tipo) + QStringLiteral(", ") + U::SQLInteiro64(e.Inscricao.toLongLong()) +
        QStringLiteral(", 507, 1, 111301, ") + U::SQLTexto(e.RazaoSocial) + QStringLiteral(", ") +
        U::SQLTexto(responsavel ? QStringLiteral("A") : QStringLiteral("E")) + QStringLiteral(")"));
    for (const TTrabalhadorGuiaTeste& w : e.Trabalhadores) {
      // Link key in column order: type, inscription, PIS, category and admission date, shared by
      // the link and termination inserts.
      const QString chave = U::SQLInteiro(e.Tipo) + QStringLiteral(", ") + U::SQLInteiro64(e.Inscricao.toLongLong()) +
                            QStringLiteral(", ") + U::SQLInteiro64(w.PIS) + QStringLiteral(", ") +
                            U::SQLInteiro(w.Categoria) + QStringLiteral(", ") + U::SQLData(w.Admissao, true);
      // A worker row is inserted only when no row with that PIS exists yet, so a PIS already
      // stored is not inserted twice.
      if (sessao.ExecutarConsulta(QStringLiteral("SELECT NU_PIS FROM SFGTBG03_EMPREGADO WHERE NU_PIS = ") +
                                  U::SQLInteiro64(w.PIS))
              ->IsEmpty())
        sessao.ExecutarComando(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, "
                                              "NU_CTPS, NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (") +
                               U::SQLInteiro64(w.PIS) + QStringLiteral(", 5, ") + U::SQLTexto(w.Nome) +
                               QStringLiteral(", '1000', '123', 1, '1980-05-04')"));
      // The link carries the same movement code, CBO, withdrawal code and option date as record
      // 40, with the caller's state in IC_ESTADO_MOVIMENTO.
      sessao.ExecutarComando(
          QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                         "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                         "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                         "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) VALUES (") +
          chave + QStringLiteral(", 'I1', '000101', '01', ") + U::SQLData(w.Admissao, true) +
          QStringLiteral(", 1, 'N', 44, ") + U::SQLInteiroComZero(estado) + QStringLiteral(", '2020-03-16', 'N', 'N')"));
      // Remunerations go from cents to decimal reais: 100000 is stored as 1000.00.
      sessao.ExecutarComando(
          QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                         "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                         "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO) VALUES (") +
          chave + QStringLiteral(", ") + U::SQLDecimal(w.Remuneracao / 100.0) + QStringLiteral(", ") +
          U::SQLDecimal(w.Remuneracao / 100.0) + QStringLiteral(", 'N', 'N')"));
    }
  }
  // The protocol entry is keyed by Identificador and gets one company row per company, with the
  // same default payment date as Linhas; a failed insert of either throws.
  if (comProtocolo) {
    TProtocolo p;
    p.Identificador = Identificador;
    p.TipoArquivo = TProtocolo::TipoRescisorio;
    p.NomeArquivo = QStringLiteral("GuiaVORN.QEL");
    p.ArquivoValido = QStringLiteral("S");
    p.DataGeracao = Datas::Codificar(2020, 4, 1);
    if (!p.Incluir()) throw std::runtime_error("protocolo");
    for (const TEmpresaGuiaTeste& e : Empresas)
      if (!p.IncluirEmpresaEnvio(Identificador, e.Tipo, Pagamento > 0 ? Pagamento : D(2020, 4, 15), QString(), 0,
                                 e.RazaoSocial, e.Inscricao))
        throw std::runtime_error("empresa do protocolo");
  }
  t.Confirmar();
}

// A null layout throws first. Inicio is 1-based, and the text is padded with spaces or cut to
// Tamanho, so the line keeps its width.
void AlterarCampoLayout(QString& linha, const TLayoutRegistro* layout, const QString& campo, const QString& texto) {
  if (!layout) throw std::runtime_error("tipo desconhecido");
  const TCampoLayout& c = layout->Exigir(campo);
  linha.replace(c.Inicio - 1, c.Tamanho, texto.leftJustified(c.Tamanho, QLatin1Char(' '), true));
}

void AlterarCampo(QStringList& linhas, int indice, const QString& campo, const QString& texto) {
  // The guide layout is chosen from the line's first two characters.
  AlterarCampoLayout(linhas[indice], LayoutGuia::Layout(linhas[indice].left(2)), campo, texto);
}

// Lines are joined by Win1252::JuntarLinhas.
QByteArray BytesArquivo(const QStringList& linhas) { return Win1252::JuntarLinhas(linhas); }
