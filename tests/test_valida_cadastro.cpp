// The registration check of the links: the order of the rules and the stop at a link's first
// failure, the in-memory preparation of a link, the findings of kind 3, the validation flag and
// the movement state, the transaction, and the restore's run over every link.
#include "apoio.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QtTest>

namespace {

using U = TUtilitarios;

constexpr qint64 Cnpj = Q_INT64_C(11222333000181);
// Valid PIS numbers.
constexpr qint64 Pis1 = Q_INT64_C(12061873512);
constexpr qint64 Pis2 = Q_INT64_C(12345678919);
constexpr qint64 Pis3 = Q_INT64_C(17033259504);

struct TLink {
  qint64 pis = Pis1;
  int categoria = 1;
  QString admissao = QStringLiteral("2010-01-10");
  int estado = 0;
};

QString Chave(const TLink& l) {
  return QStringLiteral("1, %1, %2, %3, '%4'").arg(Cnpj).arg(l.pis).arg(l.categoria).arg(l.admissao);
}

QString Onde(const TLink& l) {
  return QStringLiteral(" WHERE NU_PIS = %1 AND NU_CATEGORIA = %2 AND DT_ADMISSAO_VINCULO = '%3'")
      .arg(l.pis)
      .arg(l.categoria)
      .arg(l.admissao);
}

// The company, which is also the responsible party.
void Empresa(TPastaTeste& p) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, %1, '507', 'ALFA COMERCIO LTDA', 'A')")
                 .arg(Cnpj));
}

// A worker and a link that pass every rule: category 1 (5: a director without work card, notice
// 3), movement I1 on 16/03/2020, worked notice, termination data with two remunerations.
void Vinculo(TPastaTeste& p, const TLink& l) {
  if (p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(l.pis)) == 0)
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, "
                              "NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (%1, 5, 'JOANA DA SILVA', %2, %3, 2, "
                              "'1980-05-04')")
                   .arg(l.pis)
                   .arg(l.categoria == 5 ? QStringLiteral("NULL") : QStringLiteral("'1234567'"),
                        l.categoria == 5 ? QStringLiteral("NULL") : QStringLiteral("'12345'")));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                            "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) "
                            "VALUES (%1, 'I1', '000101', '01', '%2', %3, 'N', 44, %4, '2020-03-16', 'N', 'N')")
                 .arg(Chave(l), l.admissao)
                 .arg(l.categoria == 5 ? 3 : 1)
                 .arg(l.estado));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, "
                            "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO) VALUES (%1, 1000, 1000, 'N', 'N')")
                 .arg(Chave(l)));
}

// Every link, checked from the first.
TRetValidaCadastro Validar(bool registrar, QStringList* codigos = nullptr) {
  TVinculo v;
  TRetValidaCadastro r;
  if (!v.ListarVinculos()) return r;
  ValidarCadastro(v, registrar, nullptr, r, [codigos](const TVinculo&, const QString& codigo) {
    if (codigos) *codigos << codigo;
  });
  return r;
}

QString Flag(TPastaTeste& p, const TLink& l) {
  return p.Valor(QStringLiteral("SELECT IC_VALIDACAO_VINCULO || IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") +
                 Onde(l));
}

QStringList Achados(TPastaTeste&) {
  QStringList r;
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT NU_MENSAGEM, CO_PIS_INCONSISTENCIA FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 "
      "ORDER BY NU_INCONSISTENCIA"));
  for (ds->First(); !ds->IsEmpty() && !ds->Eof(); ds->Next())
    r << ds->Fields(0).AsString() + QLatin1Char(':') + ds->Fields(1).AsString().trimmed();
  return r;
}

} // namespace

class TesteValidaCadastro : public QObject {
  Q_OBJECT
private slots:
  void init() {
    FPasta = std::make_unique<TPastaTeste>();
    Empresa(*FPasta);
  }
  void cleanup() { FPasta.reset(); }

  // One change to a valid link per row, and the code the check stops at. The preparation in
  // memory makes a work card "11" (padded to 0000011) and a notice start of day 0 pass.
  void UmaFalha_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("valid") << "" << "";
    QTest::newRow("name with a digit") << "UPDATE SFGTBG03_EMPREGADO SET NO_EMPREGADO = 'JOANA 2'" << "0093";
    QTest::newRow("no sex") << "UPDATE SFGTBG03_EMPREGADO SET IC_SEXO = NULL" << "0121";
    QTest::newRow("unknown CBO") << "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999'" << "0337";
    QTest::newRow("no work card") << "UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = NULL" << "0098";
    QTest::newRow("short work card padded") << "UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = '11'" << "";
    QTest::newRow("series zero") << "UPDATE SFGTBG03_EMPREGADO SET NU_SERIE_CTPS = '0'" << "0118";
    QTest::newRow("notice start day 0 is no date")
        << "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_INICIO_AVISO_PRVO = '1899-12-30'"
        << "";
    QTest::newRow("no weekly hours") << "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET QT_HORAS_TRBS_SMNA = NULL" << "0111";
    // The bank columns come with the worker's reading of the link.
    QTest::newRow("bank without branch") << "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = '104'" << "0022";
    QTest::newRow("full bank account")
        << "UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = '104', NU_AGENCIA_CONTA = '1234', "
           "NU_CONTA_BANCARIA = '5678'"
        << "";
    QTest::newRow("no alimony kind") << "UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = NULL" << "0081";
    QTest::newRow("alimony percentage missing")
        << "UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = 'P'" << "0183";
  }
  void UmaFalha() {
    QFETCH(QString, sql);
    QFETCH(QString, codigo);
    const TLink l;
    Vinculo(*FPasta, l);
    if (!sql.isEmpty()) FPasta->Executar(sql);
    const TRetValidaCadastro r = Validar(true);
    QCOMPARE(r.Codigo, codigo);
    QCOMPARE(r.Inconsistente, !codigo.isEmpty());
    QCOMPARE(Flag(*FPasta, l), codigo.isEmpty() ? QStringLiteral("N0") : QStringLiteral("S0"));
    QCOMPARE(Achados(*FPasta).size(), codigo.isEmpty() ? 0 : 1);
  }

  // A link failing the PIS rule and a termination rule is recorded with the PIS code only.
  void ParaNaPrimeiraFalha() {
    TLink l;
    l.pis = Q_INT64_C(12061873513); // wrong check digit
    Vinculo(*FPasta, l);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET IC_TIPO_PNSO_ALMNA = NULL"));
    const TRetValidaCadastro r = Validar(true);
    QCOMPARE(r.Codigo, QStringLiteral("0109"));
    QCOMPARE(Achados(*FPasta), QStringList{QStringLiteral("109:12061873513")});
  }

  // Three links of which only the first fails: Codigo is the last link's (empty), Inconsistente
  // is set, one finding, each link's flag by its own outcome.
  void TresVinculosSoOPrimeiroFalha() {
    const TLink a{Pis1, 1, QStringLiteral("2010-01-10"), 0};
    const TLink b{Pis2, 1, QStringLiteral("2011-02-01"), 0};
    const TLink c{Pis3, 1, QStringLiteral("2012-03-01"), 0};
    for (const TLink& l : {a, b, c}) Vinculo(*FPasta, l);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET IC_SEXO = 7 WHERE NU_PIS = %1").arg(Pis1));
    QStringList codigos;
    const TRetValidaCadastro r = Validar(true, &codigos);
    QCOMPARE(codigos, (QStringList{"0122", "", ""}));
    QVERIFY(r.Codigo.isEmpty());
    QVERIFY(r.Inconsistente);
    QCOMPARE(Achados(*FPasta), QStringList{QStringLiteral("122:") + QString::number(Pis1)});
    QCOMPARE(Flag(*FPasta, a), QStringLiteral("S0"));
    QCOMPARE(Flag(*FPasta, b), QStringLiteral("N0"));
    QCOMPARE(Flag(*FPasta, c), QStringLiteral("N0"));
  }

  // With the record switch off nothing is recorded and Inconsistente stays off; the flags are
  // still written, and a participating inconsistent link leaves the movement.
  void SemRegistroEEstadoDoMovimento() {
    const TLink a{Pis1, 1, QStringLiteral("2010-01-10"), 1};
    const TLink b{Pis2, 1, QStringLiteral("2011-02-01"), 1};
    Vinculo(*FPasta, a);
    Vinculo(*FPasta, b);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_CBO = '999999'") + Onde(b));
    const TRetValidaCadastro r = Validar(false);
    QCOMPARE(r.Codigo, QStringLiteral("0337"));
    QVERIFY(!r.Inconsistente);
    QVERIFY(Achados(*FPasta).isEmpty());
    QCOMPARE(Flag(*FPasta, a), QStringLiteral("N1"));
    QCOMPARE(Flag(*FPasta, b), QStringLiteral("S0"));
  }

  // A director (category 5) has no work card: the rules see it empty, also when one is stored.
  void Categoria5SemCarteira_data() {
    QTest::addColumn<QString>("ctps");
    QTest::newRow("empty") << "NULL";
    QTest::newRow("stored anyway") << "'7654321'";
  }
  void Categoria5SemCarteira() {
    QFETCH(QString, ctps);
    const TLink l{Pis1, 5, QStringLiteral("2010-01-10"), 0};
    Vinculo(*FPasta, l);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_CTPS = %1, NU_SERIE_CTPS = %1").arg(ctps));
    const TRetValidaCadastro r = Validar(true);
    QCOMPARE(r.Codigo, QString());
    QVERIFY(!r.Inconsistente);
  }

  // The finding carries the responsible party, the company, the link and the worker's name.
  void ConteudoDoAchado() {
    TLink l;
    Vinculo(*FPasta, l);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET IC_SEXO = NULL"));
    Validar(true);
    auto ds = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT NU_MENSAGEM, NU_TIPO_INSCRICAO_RSPNL_INCNA, NU_INSCRICAO_RSPNL_INCNA, NO_RAZAO_SOCIAL_RSPNL_INCNA, "
        "NU_TIPO_INSCRICAO_EMPRESA, NU_INSCRICAO_EMPRESA, NO_RAZAO_SOCIAL, CO_PIS_INCONSISTENCIA, "
        "CAST(DT_ADMISSAO_INCONSISTENCIA AS VARCHAR(10)), CO_CATEGORIA_INCONSISTENCIA, NO_EMPREGADO "
        "FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"));
    QCOMPARE(ds->RecordCount(), 1);
    ds->First();
    QStringList valores;
    for (int i = 0; i < ds->FieldCount(); ++i) valores << ds->Fields(i).AsString().trimmed();
    QCOMPARE(valores, (QStringList{"121", "1", QString::number(Cnpj), "ALFA COMERCIO LTDA", "1", QString::number(Cnpj),
                                   "ALFA COMERCIO LTDA", QString::number(Pis1), "2010-01-10", "1", "JOANA DA SILVA"}));
  }

  // Inside the caller's transaction the run is the caller's: its rollback undoes flags and
  // findings. Without one, the run commits its own.
  void TransacaoDoChamador() {
    const TLink l{Pis1, 1, QStringLiteral("2010-01-10"), 1};
    Vinculo(*FPasta, l);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET IC_SEXO = NULL"));
    Sessao->IniciarTransacao();
    Validar(true);
    QVERIFY(Sessao->EmTransacao());
    QCOMPARE(Flag(*FPasta, l), QStringLiteral("S0"));
    Sessao->DesfazerTransacao();
    QCOMPARE(Flag(*FPasta, l), QStringLiteral("N1"));
    QVERIFY(Achados(*FPasta).isEmpty());

    Validar(true);
    QVERIFY(!Sessao->EmTransacao());
    FPasta->Fechar();
    QVERIFY(FPasta->Abrir());
    QCOMPARE(Flag(*FPasta, l), QStringLiteral("S0"));
    QCOMPARE(Achados(*FPasta).size(), 1);
  }

  // What the restore runs: the findings of kind 3 of an earlier run go, other kinds stay.
  void ValidacaoGeral() {
    const TLink a{Pis1, 1, QStringLiteral("2010-01-10"), 0};
    const TLink b{Pis2, 1, QStringLiteral("2011-02-01"), 0};
    Vinculo(*FPasta, a);
    Vinculo(*FPasta, b);
    FPasta->Executar(QStringLiteral("UPDATE SFGTBG03_EMPREGADO SET NU_GRAU_INSTRUCAO = 99 WHERE NU_PIS = %1").arg(Pis2));
    for (int tipo : {1, 3})
      FPasta->Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                      "NU_ARQUIVO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 372, %1)")
                           .arg(tipo));
    QStringList codigos;
    const TRetValidaCadastro r = ValidarCadastroGeral([&](const TVinculo&, const QString& c) { codigos << c; });
    QCOMPARE(codigos, (QStringList{"", "0072"}));
    QCOMPARE(r.Codigo, QStringLiteral("0072"));
    QVERIFY(r.Inconsistente);
    QCOMPARE(Achados(*FPasta), QStringList{QStringLiteral("72:") + QString::number(Pis2)});
    QCOMPARE(FPasta->Contar(QStringLiteral("SELECT 1 FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 1")), 1);
  }

private:
  std::unique_ptr<TPastaTeste> FPasta;
};

QTEST_GUILESS_MAIN(TesteValidaCadastro)
#include "test_valida_cadastro.moc"
