// The collection file writer: a whole closing of three companies checked line by line from the
// sealed envelope; the failures that end without a file and leave the database as it was; a
// closing interrupted after its commit undone at the next opening.
#include "apoio.h"
#include "unArqRescisorio.h"
#include "unGlobais.h"
#include "unMovimento.h"
#include "unTGuiaEmpresa.h"
#include "unLayoutRescisorio.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unWin1252.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace L = LayoutRescisorio;
using U = TUtilitarios;

namespace {

// Settings text for each test folder: SQL logging off and the seal library taken from the build
// tree.
const QString Ini = QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=" VORN_PROGRAMA_BUILD "/libptxselo.so\n");

struct TEmpresaTeste {
  const char* inscricao;
  const char* nome;
};
// Index 0 is the responsible party and the company that holds the open movement. Vinculo,
// Complementos and Movimento address companies by this index.
const TEmpresaTeste EmpresasTeste[] = {{"11222333000181", "PADARIA SÃO JOÃO"},
                                       {"11444777000161", "OFICINA BOA VISTA"},
                                       {"12345678000195", "MERCADO CENTRAL"}};

// One link of company e (0-based) with PIS n; origin "N" computes, "C" fails (no bank account).
void Vinculo(TPastaTeste& p, int e, qint64 pis, const char* origem = "N", const char* saldo = "10000") {
  // The employee is named after the PIS, so each worker's name is unique and predictable.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO) VALUES (%1, "
                            "'TRABALHADOR %1', '1980-05-03')")
                 .arg(pis));
  // Key columns shared by all three inserts: inscription type 1, category 1 and admission
  // 2000-01-10.
  const QString chave =
      QStringLiteral("1, %1, %2, 1, '2000-01-10'").arg(QLatin1String(EmpresasTeste[e].inscricao)).arg(pis);
  // The link is inserted in movement state 1. A successful closing leaves it in state 2.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) "
                            "VALUES (%1, 'I1', '411010', '01', '2000-01-10', 2, 1, '2005-03-01', 'N', 'N')")
                 .arg(chave));
  // The remunerations are fixed at 1000, 500 and 1000 with pension type N. The saldo text is
  // spliced in as a numeric literal, for example 10000.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                            "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, "
                            "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                            "VALUES (%1, 1000, 500, 1000, 'N', '%2', %3)")
                 .arg(chave, QLatin1String(origem), QLatin1String(saldo)));
}

// Every row gets NU_COMPLEMENTO = tipo and a monthly competence from January 2001. For example, i
// = 13 gives 2002/02 with a deposit of 8.13.
void Complementos(TPastaTeste& p, int e, qint64 pis, int tipo, int quantidade) {
  for (int i = 0; i < quantidade; ++i)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, "
                              "VR_REMUNERACAO, VR_DEPOSITO) VALUES (1, %1, %2, 1, '2000-01-10', %3, %4, %5, 100, 8.%6)")
                   .arg(QLatin1String(EmpresasTeste[e].inscricao))
                   .arg(pis)
                   .arg(tipo)
                   .arg(2001 + i / 12)
                   .arg(1 + i % 12)
                   .arg(i % 100, 2, 10, QLatin1Char('0')));
}

// The responsible party (also the first company), the three companies and the open movement.
void Movimento(TPastaTeste& p, int empresas = 3) {
  // The first company is inserted with state A and the others with state E.
  for (int e = 0; e < empresas; ++e)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                              "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, "
                              "NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 507, '%2', 'RUA A 1', 'CENTRO', "
                              "70000000, 'BRASILIA', 'DF', 61, 33334444, '%3')")
                   .arg(QLatin1String(EmpresasTeste[e].inscricao), QString::fromUtf8(EmpresasTeste[e].nome),
                        e == 0 ? QStringLiteral("A") : QStringLiteral("E")));
  // The opening row belongs to the first company. Setting DataPagamento to the same date makes the
  // global report the movement as open.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (1, 11222333000181, '2005-03-07')"));
  DataPagamento = Datas::Codificar(2005, 3, 7);
}

// Every row of every data table but the findings and the guide-identifier control, as text.
// The data tables without the clock control of the guide identifiers.
QStringList Dump() { return DumpDados({QStringLiteral("SFGTBG23")}); }

// Lines that vanished or appeared are logged before the comparison, which also fails on a change
// of order.
void CompararDumps(const QStringList& antes, const QStringList& depois) {
  for (const QString& l : antes)
    if (!depois.contains(l)) qWarning() << "sumiu:" << l;
  for (const QString& l : depois)
    if (!antes.contains(l)) qWarning() << "apareceu:" << l;
  QCOMPARE(depois, antes);
}

// The layout is chosen by the line's first two characters. Text that is not a number yields 0.
qint64 N(const QString& linha, const QString& campo) {
  return L::Layout(linha.left(2))->Extrair(linha, campo).toLongLong();
}

// A text field as the guides keep it: the line's characters, trailing blanks removed.
QString Texto(const QString& linha, const QString& campo) {
  QString t = L::Layout(linha.left(2))->Extrair(linha, campo);
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t;
}

// The guides stored by a generation are what its lines say: one company guide per record 10
// under the typeable line of the bar code at 217-260, one worker guide per record 40 and 42
// under its company's line.
void GuiasComoAsLinhas(TPastaTeste& p, const QStringList& linhas) {
  // The header's identifier must reach every company guide, trimmed.
  const QString id = L::Layout(QStringLiteral("00"))->Extrair(linhas.at(0), QStringLiteral("IdentificadorArquivo"));
  QString empresa, trabalhador;
  int guias = 0;
  for (const QString& l : linhas) {
    const QString t = l.left(2);
    if (t == QLatin1String("10")) {
      const QString barras = L::Layout(t)->Extrair(l, QStringLiteral("CodigoBarras"));
      // Holds the FROM and WHERE text of the current company's guide. The following 40s reuse it.
      empresa = QStringLiteral(" FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '%1'").arg(U::LinhaDigitavel(barras));
      QCOMPARE(p.Valor(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO") + empresa), id.trimmed());
      QCOMPARE(p.Valor(QStringLiteral("SELECT NU_INSCRICAO_GUIA") + empresa), QString::number(N(l, QStringLiteral("Inscricao"))));
      QCOMPARE(p.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL") + empresa), Texto(l, QStringLiteral("RazaoSocial")));
      QCOMPARE(p.Valor(QStringLiteral("SELECT DE_LOGRADOURO") + empresa), Texto(l, QStringLiteral("Logradouro")));
      QCOMPARE(p.Valor(QStringLiteral("SELECT NU_CEP") + empresa), QString::number(N(l, QStringLiteral("CEP"))));
      // The total is stored in reais and compared in cents with the 11 digits at positions 4 to 14
      // of the bar code.
      QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_TOTAL_RECOLHIDO * 100 AS BIGINT)") + empresa),
               QString::number(barras.mid(4, 11).toLongLong()));
      // Generation leaves the processing date empty.
      QCOMPARE(p.Valor(QStringLiteral("SELECT COALESCE(CAST(DT_PROCESSAMENTO AS VARCHAR(10)), '-')") + empresa),
               QStringLiteral("-"));
    } else if (t == QLatin1String("40")) {
      // The company's typeable line is taken back from between the quotes of the company clause.
      trabalhador = QStringLiteral(" FROM SFGTBG09_GUIA_INDIVIDUAL WHERE CO_BARRAS = '%1' AND NU_PIS_GUIA = %2")
                        .arg(empresa.section(QLatin1Char('\''), 1, 1))
                        .arg(N(l, QStringLiteral("PIS")));
      QCOMPARE(p.Contar(QStringLiteral("SELECT 1") + trabalhador), 1);
      QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO") + trabalhador), Texto(l, QStringLiteral("NomeTrabalhador")));
      // A CTPS of zeros is kept empty; any other as the line carries it.
      QCOMPARE(p.Valor(QStringLiteral("SELECT COALESCE(NU_CTPS, '-')") + trabalhador),
               N(l, QStringLiteral("CTPS")) == 0 ? QStringLiteral("-") : Texto(l, QStringLiteral("CTPS")));
      QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_MULTA_RESCISORIA * 100 AS BIGINT)") + trabalhador),
               QString::number(N(l, QStringLiteral("SaldoRescisorio"))));
    } else if (t == QLatin1String("42")) {
      // The 20 columns come out in the order of CampoValor42(parcela, v), so field parcela*5+v
      // matches each value.
      QStringList colunas;
      for (const char* parcela : {"ANTERIOR_RESCISAO", "RESCISAO", "AVISO_PREVIO", "MULTA_RESCISORIA"})
        for (const char* valor : {"DEPOSITO", "JAM", "MULTA", "CNTRO", "MULTA_CNTRO"})
          colunas << QStringLiteral("CAST(VR_%1_%2 * 100 AS BIGINT)").arg(QLatin1String(valor), QLatin1String(parcela));
      // One name is shortened in the table.
      colunas.replaceInStrings(QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RESCISAO"), QStringLiteral("VR_MULTA_CNTRO_ANTERIOR_RSCSO"));
      auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + trabalhador);
      QVERIFY(!ds->IsEmpty());
      qint64 soma = 0;
      for (int parcela = 0; parcela < 4; ++parcela)
        for (int v = 0; v < 5; ++v) {
          const qint64 n = N(l, L::CampoValor42(parcela, v));
          QCOMPARE(ds->Fields(parcela * 5 + v).AsString(), QString::number(n));
          soma += n;
        }
      // Every 42 must carry at least one non-zero value.
      QVERIFY(soma > 0);
      ++guias;
    }
  }
  // Each 42 counted must match one worker guide, with no extra rows.
  QCOMPARE(guias, p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL")));
}

class TProgressoTeste : public TProgressoGeracao {
public:
  // Cancels as soon as IniciarEmpresa has reported company 2 or a later one.
  bool CancelarNaEmpresa2 = false;
  bool FalharAoConfirmar = false;
  int EmpresaAtual = 0;
  void IniciarEmpresa(int n, int) override { EmpresaAtual = n; }
  bool Cancelado() override { return CancelarNaEmpresa2 && EmpresaAtual >= 2; }
  // Throwing here, after the commit, stands for a process that dies with the closing committed but
  // not yet finished.
  void Confirmado() override {
    if (FalharAoConfirmar) throw std::runtime_error("processo morto depois da confirmação");
  }
};

} // namespace

class TesteArqRescisorio : public QObject {
  Q_OBJECT

private slots:
  // Three companies (an accented name; links with 21 and 22 complement rows): the sealed file
  // is checked line by line, and the database holds the closed movement.
  void TresEmpresas() {
    TPastaTeste p(Ini);
    Movimento(p);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    Vinculo(p, 0, Q_INT64_C(10000000016));
    Vinculo(p, 1, Q_INT64_C(10000000024));
    Vinculo(p, 2, Q_INT64_C(10000000032));
    Complementos(p, 0, Q_INT64_C(10000000016), 1, 21);
    Complementos(p, 1, Q_INT64_C(10000000024), 2, 22);
    // The guides keep what the lines say: a CTPS padded with zeros, an address in capitals.
    p.Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = '12345', NU_SERIE_CTPS = '12' "
                              "WHERE NU_PIS = 10000000016"));
    p.Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET DE_LOGRADOURO = 'Rua das Flores 20' "
                              "WHERE NU_INSCRICAO = 12345678000195"));
    // A pending name change marks its link's record 40; a change of another kind does not.
    const auto alteracao = [&](const char* inscricao, qint64 pis, int tipo) {
      p.Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, NU_EMPREGADO_VELSA_ALT_CDSTL) "
                                "VALUES (1, %1, %2, 1, '2000-01-10', %3, 1)")
                     .arg(QLatin1String(inscricao))
                     .arg(pis)
                     .arg(tipo));
    };
    // Going by the expected values below, kind 406 marks the 40 of 10000000024 with S, and kind
    // 401 leaves the 40 of 10000000032 with N.
    alteracao(EmpresasTeste[1].inscricao, Q_INT64_C(10000000024), 406);
    alteracao(EmpresasTeste[2].inscricao, Q_INT64_C(10000000032), 401);
    const QString destino = p.Caminho(QStringLiteral("saida/GuiaVORN.QEL"));
    QDir().mkpath(QFileInfo(destino).path());
    // Files of the same names in the chosen folder stay untouched.
    QFile f(QFileInfo(destino).path() + QStringLiteral("/GuiaVORN.QE"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("do usuario");
    f.close();

    TArqRescisorio arq;
    arq.EscolherArquivo = [&](const QString&, const QString& nome, const QString&) {
      // QCOMPARE returns from the enclosing function, so it runs inside a void lambda instead of
      // the callback that returns a QString.
      [&] { QCOMPARE(nome, QStringLiteral("GuiaVORN.QEL")); }();
      return destino;
    };
    QVERIFY2(arq.Gerar(), qPrintable(arq.CodigoMensagem + QLatin1Char(' ') + arq.DetalheFalha));
    QCOMPARE(arq.CodigoMensagem, QString());
    QCOMPARE(p.LerArquivo(QStringLiteral("saida/GuiaVORN.QE")), QStringLiteral("do usuario"));
    // Hidden entries are counted too. Only the user's file and the generated .QEL may remain.
    QCOMPARE(QDir(QFileInfo(destino).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 2);

    // The inner file, out of the envelope.
    const QString pastaAberta = p.Caminho(QStringLiteral("aberto/"));
    QDir().mkpath(pastaAberta);
    // The envelope is opened from a copy in another folder, so the destination stays as generated.
    QVERIFY(QFile::copy(destino, pastaAberta + QStringLiteral("GuiaVORN.QEL")));
    QVERIFY(U::AbrirEnvelope(pastaAberta, QStringLiteral("GuiaVORN.QEL"), arq.Identificador,
                             QStringLiteral("GuiaVORN.QE")));
    QFile interno(pastaAberta + QStringLiteral("GuiaVORN.QE"));
    QVERIFY(interno.open(QIODevice::ReadOnly));
    const QByteArray bytes = interno.readAll();
    // Each line is 500 characters followed by CR LF, 502 bytes in all.
    QCOMPARE(bytes.size() % 502, 0);
    QStringList linhas;
    for (int i = 0; i < bytes.size(); i += 502) {
      QCOMPARE(bytes.mid(i + 500, 2), QByteArray("\r\n"));
      linhas << Win1252::Decodificar(bytes.mid(i, 500));
      QCOMPARE(linhas.last().size(), 500);
    }
    // The accented name: one byte per letter.
    QVERIFY(bytes.contains(QByteArray("PADARIA S\xC3O JO\xC3O")));

    QStringList tipos;
    QStringList alteracoesNome;
    for (int i = 0; i < linhas.size(); ++i) {
      tipos << linhas[i].left(2);
      // The last six characters number the lines from 1. For example, the first line ends in
      // 000001.
      QCOMPARE(linhas[i].right(6), QString::number(i + 1).rightJustified(6, QLatin1Char('0')));
      if (tipos.last() == QLatin1String("40"))
        alteracoesNome << QString::number(N(linhas[i], QStringLiteral("PIS"))) + QLatin1Char(' ') +
                              L::Layout(QStringLiteral("40"))->Extrair(linhas[i], QStringLiteral("AlteracaoNome"));
    }
    QCOMPARE(alteracoesNome,
             QStringList({"10000000008 N", "10000000016 N", "10000000024 S", "10000000032 N"}));
    // 21 rows make one full record 44 and one of zeros; 22 rows two records 45.
    QCOMPARE(tipos, QStringList({"00", "10", "40", "42", "40", "42", "44", "44", "80", "10", "40", "42", "45", "45",
                                 "80", "10", "40", "42", "80", "90"}));

    // Each 80 sums its 42s; 90 totals its 80s; each bar code carries its 80's total, the
    // protocol's company total and passes the check digits.
    qint64 soma42 = 0, soma80 = 0;
    // Index into arq.Empresas, advanced at each 80, so companies follow file order.
    int empresa = 0;
    QString barras;
    for (const QString& l : linhas) {
      const QString t = l.left(2);
      if (t == QLatin1String("10")) {
        // Each record 10 starts its company's sum again.
        soma42 = 0;
        barras = L::Layout(QStringLiteral("10"))->Extrair(l, QStringLiteral("CodigoBarras"));
        QCOMPARE(barras.size(), 44);
        // Position 3 is the module 11 check digit of the other 43 digits.
        QCOMPARE(QString::number(U::DigitoModulo11(barras.left(3) + barras.mid(4))), barras.mid(3, 1));
        QCOMPARE(L::Layout(QStringLiteral("10"))->Extrair(l, QStringLiteral("DigitosLinha")), U::DigitosLinha(barras));
        QVERIFY(U::ValidarLinhaDigitavel(U::LinhaDigitavel(barras)));
      } else if (t == QLatin1String("42")) {
        for (int parcela = 0; parcela < 4; ++parcela)
          for (int v = 0; v < 5; ++v) soma42 += N(l, L::CampoValor42(parcela, v));
      } else if (t == QLatin1String("80")) {
        const qint64 total = N(l, QStringLiteral("TotalDepositos")) + N(l, QStringLiteral("TotalJAM")) +
                             N(l, QStringLiteral("TotalMultas")) + N(l, QStringLiteral("TotalContribuicoes")) +
                             N(l, QStringLiteral("TotalMultasContribuicao"));
        QCOMPARE(total, soma42);
        // Digits 4 to 14 of the bar code must equal the company total in cents.
        QCOMPARE(barras.mid(4, 11).toLongLong(), total);
        const TEmpresaGerada& g = arq.Empresas.at(static_cast<size_t>(empresa));
        QCOMPARE(g.LinhaDigitavel, U::LinhaDigitavel(barras));
        // The send row of that company stores the same total and the same typeable line.
        QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_TOTAL_RECOLHIDO * 100 AS BIGINT) FROM SFGTBG15_ENVIO_EMPRESA "
                                        "WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' AND NU_INSCRICAO_ENVIO = %2")
                             .arg(arq.Identificador, g.Inscricao)),
                 QString::number(total));
        QCOMPARE(p.Valor(QStringLiteral("SELECT CO_BARRAS_ENVIO_EMPRESA FROM SFGTBG15_ENVIO_EMPRESA "
                                        "WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' AND NU_INSCRICAO_ENVIO = %2")
                             .arg(arq.Identificador, g.Inscricao)),
                 g.LinhaDigitavel);
        soma80 += total;
        ++empresa;
      } else if (t == QLatin1String("90")) {
        QCOMPARE(N(l, QStringLiteral("TotalDepositos")) + N(l, QStringLiteral("TotalJAM")) +
                     N(l, QStringLiteral("TotalMultas")) + N(l, QStringLiteral("TotalContribuicoes")) +
                     N(l, QStringLiteral("TotalMultasContribuicao")),
                 soma80);
      }
    }
    QCOMPARE(empresa, 3);

    // The movement is closed, every row of the file registered, the guides under their lines.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    QVERIFY(!(DataPagamento > 0));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 4);
    // The stored name is the absolute path of the chosen file, and IC_ARQUIVO_ATENDIDO stays null.
    QCOMPARE(p.Valor(QStringLiteral("SELECT NM_ARQUIVO FROM SFGTBG13_ARQUIVO")), QFileInfo(destino).absoluteFilePath());
    QCOMPARE(p.Valor(QStringLiteral("SELECT COALESCE(IC_ARQUIVO_ATENDIDO, '-') FROM SFGTBG13_ARQUIVO")), QStringLiteral("-"));
    // There is one occurrence row per written line, 20 in all.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG14_OCORRENCIA_GUIA")), linhas.size());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG16_ENVIO_EMPREGADO")), 4);
    // The provisional line is excluded. Three company guides remain, one per company.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS <> '%1'")
                          .arg(TGuiaEmpresa::LinhaProvisoria())),
             3);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG09_GUIA_INDIVIDUAL")), 4);
    GuiasComoAsLinhas(p, linhas);
  }

  // Failures end without a file and leave the database as it was (findings aside).
  void FalhasSemArquivo_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("aviso"); // what the closing tells the user (empty: nothing; findings go to the report)
    // Codes keep four digits. An empty code means the run was cancelled.
    QTest::newRow("calculo 422") << "422" << "0422" << "";
    QTest::newRow("saldo minimo 449") << "449" << "0449" << "";
    QTest::newRow("total de um bilhao 377") << "377" << "0377" << "";
    QTest::newRow("cancelado na segunda empresa") << "cancelar" << "" << "";
    // The callback returns an empty path, which counts as no file chosen.
    QTest::newRow("salvar cancelado") << "salvar" << "" << "O arquivo não foi gerado: nenhum arquivo foi escolhido";
    QTest::newRow("sem biblioteca do selo") << "selo" << "0489"
                                            << "a biblioteca do selo não foi encontrada (/nao/existe/libptxselo.so)";
    QTest::newRow("morto depois da confirmacao") << "morto" << "" << "";
  }
  void FalhasSemArquivo() {
    QFETCH(QString, caso);
    QFETCH(QString, codigo);
    QFETCH(QString, aviso);
    TPastaTeste p(Ini);
    Movimento(p);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    Vinculo(p, 1, Q_INT64_C(10000000024));
    Complementos(p, 0, Q_INT64_C(10000000008), 3, 2);
    // The second company gets a link with origin C, which fails the calculation.
    if (caso == QLatin1String("422")) Vinculo(p, 1, Q_INT64_C(10000000016), "C");
    if (caso == QLatin1String("449")) {
      // Fine base 100.00 against a minimum of 150.00.
      Vinculo(p, 1, Q_INT64_C(10000000016), "N", "100");
      // With the remunerations zeroed, only the saldo of 100 remains, against the minimum of 150
      // inserted below.
      p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = 0, "
                                "VR_REMUNERACAO_RESCISAO = 0, VR_AVISO_PREVIO = 0 WHERE NU_PIS = 10000000016"));
      p.Executar(QStringLiteral("INSERT INTO SFGTBT14_ALIQUOTA_CALCULO_DPSTO (NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, "
                                "MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, VR_REMUNERACAO_MINIMA, "
                                "VR_SALDO_RESCISORIO_MINIMO) VALUES (1, 2005, 3, 8, 0.13, 150)"));
    }
    // A saldo of 2500000000 makes the company total too big for the bar code, as DetalheFalha then
    // says.
    if (caso == QLatin1String("377")) Vinculo(p, 2 - 1, Q_INT64_C(10000000016), "N", "2500000000");
    // The global seal library path is saved so it can be restored after the generation.
    const QString biblioteca = BibliotecaSelo;
    if (caso == QLatin1String("selo")) BibliotecaSelo = QStringLiteral("/nao/existe/libptxselo.so");
    // Snapshot taken before any generation runs.
    const QStringList antes = Dump();

    const QString destino = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    TProgressoTeste prog;
    prog.CancelarNaEmpresa2 = caso == QLatin1String("cancelar");
    prog.FalharAoConfirmar = caso == QLatin1String("morto");
    TArqRescisorio arq;
    arq.Progresso = &prog;
    arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) {
      return caso == QLatin1String("salvar") ? QString() : destino;
    };
    bool ok = true;
    if (caso == QLatin1String("morto")) {
      QVERIFY_THROWS_EXCEPTION(std::runtime_error, arq.Gerar());
      // The generation was committed and carries the pending marker until the next opening.
      QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ARQUIVO_ATENDIDO FROM SFGTBG13_ARQUIVO")), QStringLiteral("G"));
      p.Fechar();
      QVERIFY(p.Abrir());
      ok = false;
    } else {
      // TGeracaoRescisoria runs arq and reports whether the run was cancelled. The row sets
      // cancelado exactly when no code is expected.
      TGeracaoRescisoria geracao(arq);
      bool cancelado = false;
      ok = geracao.Gerar(cancelado);
      QCOMPARE(cancelado, codigo.isEmpty());
      if (aviso.isEmpty()) {
        // The failures that carry a code tell the user nothing directly. Their text goes to the
        // report.
        QVERIFY(p.Apresentador.Mostrados.empty());
      } else {
        QVERIFY(p.Apresentador.Ultimo());
        QVERIFY2(p.Apresentador.Ultimo()->texto.contains(aviso), qPrintable(p.Apresentador.Ultimo()->texto));
        QVERIFY(!p.Apresentador.Ultimo()->texto.contains(QStringLiteral("complemento")));
      }
    }
    BibliotecaSelo = biblioteca;
    QVERIFY(!ok);
    QCOMPARE(arq.CodigoMensagem, codigo);
    if (caso == QLatin1String("377")) QVERIFY2(arq.DetalheFalha.contains(QStringLiteral("código de barras")), qPrintable(arq.DetalheFalha));
    QVERIFY(!QFileInfo::exists(destino));
    // No hidden .vorn-* working file is left in the folder.
    QCOMPARE(QDir(p.Pasta()).entryList({QStringLiteral(".vorn-*")}, QDir::AllEntries | QDir::Hidden).size(), 0);
    CompararDumps(antes, Dump());
    // The movement is still open after the failure.
    QVERIFY(DataPagamento > 0);
    // Findings of the generation (the seal's code is no finding) survive its rollback.
    if (!codigo.isEmpty() && codigo != QLatin1String("0489"))
      QCOMPARE(p.Valor(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")),
               QString::number(codigo.toInt()));

    // A second closing, with the cause removed, succeeds.
    if (caso == QLatin1String("422") || caso == QLatin1String("449") || caso == QLatin1String("377"))
      p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 0 WHERE NU_PIS = 10000000016"));
    // A new writer with the same destination must now succeed, including after the cancelled,
    // refused and killed runs.
    TArqRescisorio outro;
    outro.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino; };
    QVERIFY2(outro.Gerar(), qPrintable(outro.CodigoMensagem + QLatin1Char(' ') + outro.DetalheFalha));
    QVERIFY(QFileInfo::exists(destino));
  }

  // The step that gives each protocol company the sum of its workers fails (a statement refused by
  // the database) or updates no company: the generation stops, nothing is written, no file.
  void TotaisFalham_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("atualizacao recusada") << "erro";
    QTest::newRow("nenhuma empresa totalizada") << "vazio";
  }
  void TotaisFalham() {
    QFETCH(QString, caso);
    TPastaTeste p(Ini);
    Movimento(p, 2);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    Vinculo(p, 1, Q_INT64_C(10000000024));
    if (caso == QLatin1String("erro")) {
      // Any update of a company send row raises an exception whose text must appear in the caught
      // error.
      p.Executar(QStringLiteral("CREATE EXCEPTION E_TOTAIS_TESTE 'totais recusados'"));
      p.Executar(QStringLiteral("CREATE TRIGGER T_TOTAIS_TESTE FOR SFGTBG15_ENVIO_EMPRESA BEFORE UPDATE AS "
                                "BEGIN EXCEPTION E_TOTAIS_TESTE; END"));
    } else {
      // Worker rows that meet no company row of the file.
      p.Executar(QStringLiteral("CREATE TRIGGER T_TOTAIS_TESTE FOR SFGTBG16_ENVIO_EMPREGADO BEFORE INSERT AS "
                                "BEGIN NEW.NU_INSCRICAO_ENVIO = 1; END"));
    }
    const QStringList antes = Dump();
    const QString destino = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    TArqRescisorio arq;
    arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino; };
    QString erro;
    try {
      // Gerar is expected to throw. Its message is kept for the check below.
      arq.Gerar();
    } catch (const std::exception& e) {
      erro = QString::fromUtf8(e.what());
    }
    QVERIFY2(erro.contains(caso == QLatin1String("erro") ? QStringLiteral("totais recusados")
                                                           : QStringLiteral("totalização das empresas")),
             qPrintable(erro));
    QVERIFY(!QFileInfo::exists(destino));
    QCOMPARE(QDir(p.Pasta()).entryList({QStringLiteral(".vorn-*")}, QDir::AllEntries | QDir::Hidden).size(), 0);
    // The database is unchanged and the movement still open.
    CompararDumps(antes, Dump());
    QVERIFY(DataPagamento > 0);

    // Without the trigger, the same data closes normally.
    p.Executar(QStringLiteral("DROP TRIGGER T_TOTAIS_TESTE"));
    TArqRescisorio outro;
    outro.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino; };
    QVERIFY2(outro.Gerar(), qPrintable(outro.CodigoMensagem + QLatin1Char(' ') + outro.DetalheFalha));
    QVERIFY(QFileInfo::exists(destino));
  }

  // A worker's record that cannot be written (a link stored without its payroll-loan flag, a
  // contact area code of three digits) ends the generation with 377 naming that link.
  void VinculoQueNaoCabe_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("campo");
    QTest::newRow("consignado nulo") << "nulo" << "Consignado";
    QTest::newRow("DDD de tres digitos") << "ddd" << "DDDContato";
  }
  void VinculoQueNaoCabe() {
    QFETCH(QString, caso);
    QFETCH(QString, campo);
    TPastaTeste p(Ini);
    Movimento(p, 1);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    // Every link loses its IC_CONSIGNADO value.
    if (caso == QLatin1String("nulo"))
      p.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_CONSIGNADO = NULL"));
    else
      p.Executar(QStringLiteral("INSERT INTO SFGTBG22_EMPREGADO_CNSGTRA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NU_DDD_TEL_RCTDOR, NU_TEL_RCTDOR) VALUES (1, %1, "
                                "10000000008, '2000-01-10', 1, 123, 33334444)")
                     .arg(QLatin1String(EmpresasTeste[0].inscricao)));
    const QString destino = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    TArqRescisorio arq;
    arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino; };
    QVERIFY(!arq.Gerar());
    QCOMPARE(arq.CodigoMensagem, QStringLiteral("0377"));
    QVERIFY2(arq.DetalheFalha.contains(campo), qPrintable(arq.DetalheFalha));
    // The finding names record 40 and the link's PIS and worker name, both trimmed.
    QCOMPARE(p.Valor(QStringLiteral("SELECT CO_REGISTRO || '|' || TRIM(CO_PIS_INCONSISTENCIA) || '|' || "
                                    "TRIM(NO_EMPREGADO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 "
                                    "AND NU_MENSAGEM = 377")),
             QStringLiteral("40|10000000008|TRABALHADOR 10000000008"));
    QVERIFY(!QFileInfo::exists(destino));
  }

  // vorn-cli movimento fechar: usage errors, then a closing with its JSON.
  void Cli() {
    TPastaTeste p(Ini);
    Movimento(p, 2);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    Vinculo(p, 1, Q_INT64_C(10000000024));
    // The test's connection is released before the CLI runs on the same folder.
    p.Fechar();
    const QString destino = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    // Without --saida the exit code is 2, and a --saida in a folder that does not exist also gives
    // 2.
    QCOMPARE(RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("movimento"), QStringLiteral("fechar")}).codigo, 2);
    QCOMPARE(RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("movimento"), QStringLiteral("fechar"),
                       QStringLiteral("--saida"), p.Caminho(QStringLiteral("nao/existe/x.QEL"))})
                 .codigo,
             2);
    // The JSON goes to standard output and the progress lines to standard error.
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("--json"), QStringLiteral("movimento"),
                                  QStringLiteral("fechar"), QStringLiteral("--saida"), destino, QStringLiteral("--progresso")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(r.erros.contains(QStringLiteral("empresa 1/2")));
    QVERIFY(r.erros.contains(QStringLiteral("empresa 2/2")));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o.value(QStringLiteral("vinculos")).toInt(), 2);
    // The payment date is written as dd/MM/yyyy.
    QCOMPARE(o.value(QStringLiteral("data_pagamento")).toString(), QStringLiteral("07/03/2005"));
    QCOMPARE(o.value(QStringLiteral("empresas")).toArray().size(), 2);
    QCOMPARE(o.value(QStringLiteral("empresas")).toArray().at(0).toObject().value(QStringLiteral("razao_social")).toString(),
             QStringLiteral("PADARIA SÃO JOÃO"));
    QVERIFY(QFileInfo::exists(destino));
    // The file exists now: without --substituir it is a usage error.
    QCOMPARE(RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("movimento"), QStringLiteral("fechar"),
                       QStringLiteral("--saida"), destino})
                 .codigo,
             2);
  }

  // Killed at "empresa 1/3" and right after its commit: after the next opening the database
  // equals the one before, and a second closing succeeds.
  void Morto_data() {
    QTest::addColumn<QString>("ponto");
    QTest::newRow("empresa 1") << "empresa-1";
    QTest::newRow("depois da confirmacao") << "fechar-confirmado";
  }
  void Morto() {
    QFETCH(QString, ponto);
    TPastaTeste p(Ini);
    Movimento(p);
    Vinculo(p, 0, Q_INT64_C(10000000008));
    Vinculo(p, 1, Q_INT64_C(10000000024));
    Vinculo(p, 2, Q_INT64_C(10000000032));
    // Snapshot taken before the connection is closed and the CLI starts.
    const QStringList antes = Dump();
    p.Fechar();
    const QString destino = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    QProcess proc;
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    // VORN_TESTE_PAUSA names the point where the CLI writes "pausa: <ponto>" to standard error and
    // waits.
    amb.insert(QStringLiteral("VORN_TESTE_PAUSA"), ponto);
    proc.setProcessEnvironment(amb);
    proc.start(QStringLiteral(VORN_PROGRAMA_BUILD "/vorn-cli"),
               {QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("movimento"), QStringLiteral("fechar"),
                QStringLiteral("--saida"), destino, QStringLiteral("--progresso")});
    QVERIFY(proc.waitForStarted());
    QByteArray lido;
    // Standard error is read in waits of 200 ms until the pause line appears, 60 seconds pass or
    // the process exits.
    QDeadlineTimer prazo(60000);
    while (!QString::fromUtf8(lido).contains(QStringLiteral("pausa: ") + ponto) && !prazo.hasExpired() &&
           proc.state() == QProcess::Running) {
      proc.waitForReadyRead(200);
      lido += proc.readAllStandardError();
    }
    QVERIFY2(QString::fromUtf8(lido).contains(QStringLiteral("pausa: ") + ponto), lido.constData());
    if (ponto == QLatin1String("empresa-1")) QVERIFY(QString::fromUtf8(lido).contains(QStringLiteral("empresa 1/3")));
    ::kill(static_cast<pid_t>(proc.processId()), SIGKILL);
    QVERIFY(proc.waitForFinished());
    // No output file may be left by the killed run.
    QVERIFY(!QFileInfo::exists(destino));

    // Reopening must bring back exactly the rows of the snapshot, and a fresh closing then
    // succeeds.
    QVERIFY(p.Abrir());
    CompararDumps(antes, Dump());
    TArqRescisorio arq;
    arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino; };
    QVERIFY2(arq.Gerar(), qPrintable(arq.CodigoMensagem + QLatin1Char(' ') + arq.DetalheFalha));
    QVERIFY(QFileInfo::exists(destino));
  }
};

QTEST_GUILESS_MAIN(TesteArqRescisorio)
#include "test_arq_rescisorio.moc"
