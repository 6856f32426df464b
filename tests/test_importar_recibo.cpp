// Filing receipts read into the sent-file registry: the values come from the signed content,
// a receipt signed under another certificate or whose footer disagrees is refused with 0491, a
// broken or incomplete receipt with 0385 (its cause in the error log), an unknown file with
// 0486/0487; nothing is stored unless the receipt is accepted. Receipts are signed here with the
// openssl command.
#include "apoio.h"
#include "unImportarRecibo.h"
#include "unProtocolo.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

namespace {

// The one registered file that holds a company guide; receipts in every case but sem_guias and
// avulso name it.
const QString Id = QStringLiteral("202612101430150000000000001234");
const QString SemGuia = QStringLiteral("202612101430150000000000009999");

// Runs openssl in the given folder and succeeds only if it ends normally with exit code 0 within
// 60 seconds; on failure the callers return false or an empty string.
bool Openssl(const QStringList& args, const QString& pasta) {
  QProcess p;
  p.setWorkingDirectory(pasta);
  p.start(QStringLiteral("openssl"), args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Writes a self-signed EC certificate nome.pem and an unencrypted key nome.key into the folder.
// The folder's two certificates share the curve and differ only in key and subject.
bool Certificado(const QString& pasta, const QString& nome) {
  return Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                  QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                  QStringLiteral("-keyout"), nome + QStringLiteral(".key"), QStringLiteral("-out"),
                  nome + QStringLiteral(".pem"), QStringLiteral("-subj"), QStringLiteral("/CN=") + nome,
                  QStringLiteral("-days"), QStringLiteral("2")},
                 pasta);
}

// Signs the content as a CMS structure with the content embedded (-nodetach), in DER form, and
// returns it in base64. An empty result means a step failed, which Casos checks before going on.
QString Assinar(const QString& pasta, const QString& nome, const QByteArray& conteudo) {
  QFile f(pasta + QStringLiteral("/conteudo.xml"));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
  f.write(conteudo);
  f.close();
  if (!Openssl({QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"), QStringLiteral("-nodetach"),
                QStringLiteral("-in"), QStringLiteral("conteudo.xml"), QStringLiteral("-signer"), nome + QStringLiteral(".pem"),
                QStringLiteral("-inkey"), nome + QStringLiteral(".key"), QStringLiteral("-outform"), QStringLiteral("DER"),
                QStringLiteral("-out"), QStringLiteral("assinatura.der")},
               pasta))
    return QString();
  QFile d(pasta + QStringLiteral("/assinatura.der"));
  if (!d.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(d.readAll().toBase64());
}

// Inner document covered by the signature. The footer of Recibo repeats these values in plain
// text, and a mismatch between the two gives 0491.
QByteArray Conteudo(const QString& id, const QString& protocolo, const QString& data) {
  return QStringLiteral("<recibo><content_id>%1</content_id><protocol_id>%2</protocol_id>"
                        "<protocol_date>%3</protocol_date></recibo>")
      .arg(id, protocolo, data)
      .toUtf8();
}

// The date is written only into the footer, not checked against the signed copy here; the signed
// copy is the one the "data" case makes invalid.
QByteArray Recibo(const QString& assinatura, const QString& id, const QString& protocolo, const QString& data) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><protocolo><header><sender>VELSA</sender></header>"
                        "<footer><signature>%1</signature><content_id>%2</content_id><protocol_id>%3</protocol_id>"
                        "<protocol_date>%4</protocol_date></footer></protocolo>")
      .arg(assinatura, id, protocolo, data)
      .toUtf8();
}

// A registered collection file with one company guide, and a registered file without guides.
void Fixture(TPastaTeste& p) {
  // Both files start with an empty CO_PROTOCOLO and no send date, which the failure branch of
  // Casos counts on.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO, "
                            "DT_GERACAO_ARQUIVO) VALUES ('%1', '', 3, '2026-12-10 14:30:15')").arg(Id));
  p.Executar(QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO, "
                            "DT_GERACAO_ARQUIVO) VALUES ('%1', '', 3, '2026-12-10 14:30:15')").arg(SemGuia));
  // The one guide of Id; the command-line JSON lists it as its only guide.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) "
                            "VALUES ('858000000012345023920040101001400005234560011', '%1', 1, 11222333000181, "
                            "'ALFA', 30.5)").arg(Id));
  // A guide of a file that is not registered.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                            "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL) "
                            "VALUES ('858000000012345023920040101001400005234560022', 'AVULSO', 1, 11222333000181, 'ALFA')"));
}

} // namespace

class TesteImportarRecibo : public QObject {
  Q_OBJECT
private slots:
  // The certificates are made once for the whole class in a QTemporaryDir that lives as long as
  // the test object.
  void initTestCase() {
    QVERIFY(certs.isValid());
    QVERIFY(Certificado(certs.path(), QStringLiteral("banco")));
    QVERIFY(Certificado(certs.path(), QStringLiteral("intruso")));
  }

  void init() {
    // Points ANCORA_RECIBO at the bank certificate, so a receipt signed with the intruso key is
    // refused with 0491.
    p = std::make_unique<TPastaTeste>(QStringLiteral("LOGSQL=N\nANCORA_RECIBO=") + certs.path() +
                                      QStringLiteral("/banco.pem\n"));
    Fixture(*p);
  }
  void cleanup() { p.reset(); }

  void Casos_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("aceito") << "aceito" << "";
    QTest::newRow("outro certificado") << "intruso" << "0491";
    QTest::newRow("content_id do rodapé diverge") << "rodape_id" << "0491";
    QTest::newRow("protocol_id do rodapé diverge") << "rodape_protocolo" << "0491";
    QTest::newRow("sem protocol_id") << "sem_protocolo" << "0385";
    QTest::newRow("sem footer") << "sem_footer" << "0385";
    QTest::newRow("XML quebrado") << "quebrado" << "0385";
    QTest::newRow("data inválida") << "data" << "0385";
    QTest::newRow("arquivo sem guias") << "sem_guias" << "0486";
    QTest::newRow("arquivo não registrado") << "avulso" << "0487";
  }
  void Casos() {
    QFETCH(QString, caso);
    QFETCH(QString, codigo);
    // Each case changes at most one thing from an accepted receipt: the id, the date, the signer,
    // a footer value, the footer tag or the end of the text.
    QString id = Id, data = QStringLiteral("05/12/2026"), assinante = QStringLiteral("banco");
    if (caso == QLatin1String("sem_guias")) id = SemGuia;
    if (caso == QLatin1String("avulso")) id = QStringLiteral("AVULSO");
    if (caso == QLatin1String("data")) data = QStringLiteral("31/02/2026");
    if (caso == QLatin1String("intruso")) assinante = QStringLiteral("intruso");
    // The signed content always carries PROT-77, so the rodape_protocolo and sem_protocolo cases
    // differ from the signature only in their footer.
    const QString assinatura = Assinar(certs.path(), assinante, Conteudo(id, QStringLiteral("PROT-77"), data));
    QVERIFY(!assinatura.isEmpty());
    QByteArray xml = Recibo(assinatura, caso == QLatin1String("rodape_id") ? SemGuia : id,
                            caso == QLatin1String("rodape_protocolo") ? QStringLiteral("PROT-78")
                            : caso == QLatin1String("sem_protocolo")  ? QString()
                                                                      : QStringLiteral("PROT-77"),
                            data);
    // Replaces both the opening and the closing footer tags, so the XML stays well formed but
    // lacks a footer.
    if (caso == QLatin1String("sem_footer")) xml.replace("footer>", "rodape>");
    // Cuts the end of the closing tag, so the XML no longer parses.
    if (caso == QLatin1String("quebrado")) xml.chop(5);
    TResultadoRecibo r;
    QCOMPARE(ImportarRecibo(xml, r), codigo);
    // Read on every run but compared only when the receipt is accepted.
    const QString gravado = p->Valor(QStringLiteral("SELECT CO_PROTOCOLO FROM SFGTBG13_ARQUIVO WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(Id));
    if (codigo.isEmpty()) {
      QCOMPARE(r.Identificador, Id);
      QCOMPARE(r.Protocolo, QStringLiteral("PROT-77"));
      QCOMPARE(r.DataProtocolo, Datas::Codificar(2026, 12, 5));
      QCOMPARE(gravado, QStringLiteral("PROT-77"));
    } else {
      // On any refusal no registered file gains a protocol or a send date, including the one the
      // receipt named.
      QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO WHERE CO_PROTOCOLO <> ''")), 0);
      QCOMPARE(p->Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO WHERE DT_ENVIO_PROTOCOLO IS NOT NULL")), 0);
    }
    // The cause of a 0385 is in the error log.
    if (codigo == QLatin1String("0385")) {
      QVERIFY(!r.Motivo.isEmpty());
      QVERIFY(p->LerArquivo(QStringLiteral("LogErro.log")).contains(r.Motivo));
    }
  }

  // vorn-cli importar-recibo, then protocolos shows the number and the date.
  void Cli() {
    // The session is closed before separate command-line runs open the same folder.
    p->Fechar();
    const QString assinatura = Assinar(certs.path(), QStringLiteral("banco"), Conteudo(Id, QStringLiteral("PROT-77"), QStringLiteral("05/12/2026")));
    p->GravarArquivo(QStringLiteral("recibo.xml"), Recibo(assinatura, Id, QStringLiteral("PROT-77"), QStringLiteral("05/12/2026")));
    // The footer names SemGuia while the signature covers Id, so this file must be refused with
    // FE0491 and exit code 1.
    p->GravarArquivo(QStringLiteral("errado.xml"), Recibo(assinatura, SemGuia, QStringLiteral("PROT-77"), QStringLiteral("05/12/2026")));
    TSaidaCli r = Rodar({QStringLiteral("importar-recibo"), p->Caminho(QStringLiteral("errado.xml"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("FE0491")), qPrintable(r.erros));
    r = Rodar({QStringLiteral("--json"), QStringLiteral("importar-recibo"), p->Caminho(QStringLiteral("recibo.xml"))});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject o = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    QCOMPARE(o[QStringLiteral("identificador")].toString(), Id);
    QCOMPARE(o[QStringLiteral("protocolo")].toString(), QStringLiteral("PROT-77"));
    QCOMPARE(o[QStringLiteral("data_protocolo")].toString(), QStringLiteral("05/12/2026"));
    // One guide, the single one Fixture stores under Id.
    QCOMPARE(o[QStringLiteral("guias")].toArray().size(), 1);
    r = Rodar({QStringLiteral("--json"), QStringLiteral("protocolos")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    bool achou = false;
    // Goes through every registered file and checks only Id; achou proves it was listed.
    for (const auto& v : QJsonDocument::fromJson(r.saida.toUtf8()).array()) {
      const QJsonObject a = v.toObject();
      if (a[QStringLiteral("identificador")].toString() != Id) continue;
      achou = true;
      QVERIFY2(QJsonDocument(a).toJson().contains("PROT-77"), QJsonDocument(a).toJson().constData());
      QVERIFY2(QJsonDocument(a).toJson().contains("05/12/2026"), QJsonDocument(a).toJson().constData());
    }
    QVERIFY(achou);
  }

private:
  // Prepends "--pasta" and the folder, in that order, so every command runs against this test's
  // folder.
  TSaidaCli Rodar(QStringList argumentos) {
    argumentos.prepend(p->Pasta());
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }
  QTemporaryDir certs;
  std::unique_ptr<TPastaTeste> p;
};

QTEST_GUILESS_MAIN(TesteImportarRecibo)
#include "test_importar_recibo.moc"
