// vorn-cli validar-cadastro: the restore's check of every link, as text and JSON, with its exit
// code, its findings of kind 3 and the flags it writes.
#include "apoio.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Two links of one company; the second (PIS 12345678919) has no sex when Falha.
void Preparar(TPastaTeste& p, bool falha) {
  // One company; every link key below uses its type 1 and number 11222333000181.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_INSS, NO_RAZAO_SOCIAL, "
                            "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, '507', 'ALFA COMERCIO LTDA', 'A')"));
  for (const char* pis : {"12061873512", "12345678919"}) {
    const QString chave = QStringLiteral("1, 11222333000181, %1, 1, '2010-01-10'").arg(QLatin1String(pis));
    // Only the second PIS loses its sex, and only when falha is set; the first worker is complete
    // in both cases.
    const bool semSexo = falha && QLatin1String(pis) == QLatin1String("12345678919");
    p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, "
                              "NU_SERIE_CTPS, IC_SEXO, DT_NASCIMENTO) VALUES (%1, 5, 'JOANA DA SILVA', '1234567', "
                              "'12345', %2, '1980-05-04')")
                   .arg(QLatin1String(pis), semSexo ? QStringLiteral("NULL") : QStringLiteral("2")));
    // Both links start in the movement (IC_ESTADO_MOVIMENTO 1) with IC_VALIDACAO_VINCULO 'N'; Json
    // reads these two columns again after the run.
    p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                              "IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, "
                              "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) "
                              "VALUES (%1, 'I1', '000101', '01', '2010-01-10', 1, 'N', 44, 1, '2020-03-16', 'N', 'N')")
                   .arg(chave));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                              "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                              "VR_REMUNERACAO_RESCISAO, IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO) "
                              "VALUES (%1, 1000, 1000, 'N', 'N')")
                   .arg(chave));
  }
  // Closed so vorn-cli can open the database; Json reopens it with Abrir to inspect what the run
  // wrote.
  p.Fechar();
}

} // namespace

class TesteCliValidarCadastro : public QObject {
  Q_OBJECT
private slots:
  void TudoValido() {
    TPastaTeste p;
    Preparar(p, false);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("validar-cadastro")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // With no findings stdout stays empty; the summary goes to stderr and the exit code is 0.
    QVERIFY(r.saida.isEmpty());
    QVERIFY2(r.erros.contains(QStringLiteral("2 vínculos verificados, 0 com inconsistências")), qPrintable(r.erros));
  }

  void Texto() {
    TPastaTeste p;
    Preparar(p, true);
    const TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("validar-cadastro")});
    // Exit code 1 marks a run with findings, against 0 when every link passes.
    QCOMPARE(r.codigo, 1);
    const QStringList linhas = r.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(linhas.size(), 1);
    // One line per finding: type, inscription, PIS, category, admission as dd/MM/yyyy, then the
    // four-digit code 0121 and its text.
    QVERIFY2(linhas[0].startsWith(QStringLiteral("1 11222333000181  PIS 12345678919  categoria 1  admissão 10/01/2010  0121 - ")),
             qPrintable(linhas[0]));
  }

  // JSON, and what the run leaves in the database: one finding of kind 3, the failing link out
  // of the movement with its flag set, the other still taking part.
  void Json() {
    TPastaTeste p;
    Preparar(p, true);
    const TSaidaCli r =
        RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("validar-cadastro"), QStringLiteral("--json")});
    QCOMPARE(r.codigo, 1);
    const QJsonArray lista = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    // Only the failing link is listed; valid links do not appear in JSON either.
    QCOMPARE(lista.size(), 1);
    const QJsonObject o = lista[0].toObject();
    QCOMPARE(o.value(QStringLiteral("pis")).toInteger(), Q_INT64_C(12345678919));
    QCOMPARE(o.value(QStringLiteral("inscricao")).toInteger(), Q_INT64_C(11222333000181));
    QCOMPARE(o.value(QStringLiteral("categoria")).toInt(), 1);
    QCOMPARE(o.value(QStringLiteral("admissao")).toString(), QStringLiteral("10/01/2010"));
    // The code is the zero-padded four-digit string, while the table below stores the plain number
    // 121.
    QCOMPARE(o.value(QStringLiteral("codigo")).toString(), QStringLiteral("0121"));
    QVERIFY(!o.value(QStringLiteral("texto")).toString().isEmpty());

    QVERIFY(p.Abrir());
    // NU_ARQUIVO = 3 picks the findings of kind 3, the kind this check writes.
    QCOMPARE(p.Valor(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")),
             QStringLiteral("121"));
    // Flag and state per link in PIS order: 12061873512 stays N1 (unchanged, still in the
    // movement), 12345678919 becomes S0 (flagged and taken out of the movement).
    QCOMPARE(p.Valor(QStringLiteral("SELECT LIST(IC_VALIDACAO_VINCULO || IC_ESTADO_MOVIMENTO, ',') FROM "
                                    "(SELECT IC_VALIDACAO_VINCULO, IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO "
                                    "ORDER BY NU_PIS)")),
             QStringLiteral("N1,S0"));
  }
};

QTEST_GUILESS_MAIN(TesteCliValidarCadastro)
#include "test_cli_validar_cadastro.moc"
