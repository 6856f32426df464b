// The built database: every table and column the program's SQL names, every message code
// the program shows, the generators and the official lists.
#include "apoio.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {
QStringList Linhas(const QString& arquivo) {
  QFile f(QStringLiteral(VORN_DADOS_TESTE "/") + arquivo);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList r;
  for (const QString& l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
    if (!l.trimmed().isEmpty()) r << l.trimmed();
  return r;
}
} // namespace

class TesteEsquema : public QObject {
  Q_OBJECT
private slots:
  void init() { p = std::make_unique<TPastaTeste>(); }
  void cleanup() { p.reset(); }

  void ColunasReferenciadasExistem() {
    QSet<QString> existentes;
    auto ds = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME) || ' ' || TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (ds->First(); !ds->Eof(); ds->Next()) existentes.insert(ds->Fields(0).AsString());
    const QStringList pares = Linhas(QStringLiteral("colunas_referenciadas.txt"));
    QVERIFY(pares.size() > 100);
    QStringList faltando;
    for (const QString& par : pares)
      if (!existentes.contains(par)) faltando << par;
    QVERIFY2(faltando.isEmpty(), qPrintable(faltando.join(QStringLiteral(", "))));
  }

  void MensagensUsadasTemTexto() {
    const QStringList codigos = Linhas(QStringLiteral("mensagens_usadas.txt"));
    QVERIFY(codigos.size() > 300);
    QSet<int> existentes;
    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE DE_MENSAGEM IS NOT NULL"));
    for (ds->First(); !ds->Eof(); ds->Next()) existentes.insert(ds->Fields(0).AsInteger());
    QStringList faltando;
    for (const QString& c : codigos)
      if (!existentes.contains(c.toInt())) faltando << c;
    QVERIFY2(faltando.isEmpty(), qPrintable(faltando.join(QStringLiteral(", "))));
    QCOMPARE(p->Valor(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 209")),
             QStringLiteral("Não foi possível finalizar a validação do arquivo. Deseja visualizar/imprimir o relatório de inconsistência?"));
    // Messages that receive a value carry a place for it.
    for (int n : {201, 372, 485, 509, 510, 511})
      QVERIFY2(p->Valor(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = %1").arg(n)).contains(QLatin1Char('&')),
               qPrintable(QString::number(n)));
  }

  void GeradoresEListas() {
    for (const char* g : {"GEN_SFGTBG18_ARQUIVO_ID", "S_SFGTBG19_RESPONSAVEL_HMLGO"}) {
      const qint64 a = p->Valor(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(g))).toLongLong();
      const qint64 b = p->Valor(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(g))).toLongLong();
      QCOMPARE(b, a + 1);
    }
    QCOMPARE(p->Contar(QStringLiteral("SELECT SG_UF FROM SFGTBT08_UNIDADE_FEDERACAO")), 27);
    QCOMPARE(p->Contar(QStringLiteral("SELECT NU_SIMPLES FROM SFGTBT02_TIPO_OPCAO_SIMPLES")), 6);
    for (const char* m : {"I1", "I2", "I3", "I4", "I5", "I6", "L"})
      QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBT07_TIPO_MOVIMENTACAO WHERE CO_MOVIMENTACAO = '%1'").arg(QLatin1String(m))), 1);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBT05_OCUPACAO_NIVEL_4 WHERE CO_CBO = '005121'")), 1);
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBT01_FPAS WHERE NU_INSS IN (604, 868)")), 2);
    QCOMPARE(Utilitarios.VersaoSistema(false), QStringLiteral("3.3.9 "));
    // One version row.
    QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA")), 1);
  }

  void TextoComAcentoEAspa() {
    p->Executar(QStringLiteral("INSERT INTO SFGTBT13_MENSAGEM_SISTEMA VALUES (9999, %1)")
                    .arg(TUtilitarios::SQLTexto(QStringLiteral("Ação d'Água — São João"))));
    QCOMPARE(p->Valor(QStringLiteral("SELECT DE_MENSAGEM FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 9999")),
             QStringLiteral("Ação d'Água — São João"));
  }

private:
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteEsquema)
#include "test_esquema.moc"
