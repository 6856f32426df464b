// The filing envelope through the seal library, hostile envelopes, and the receipt signature
// verified against a trust anchor made at run time.
#include "apoio.h"
#include "unAssinaturaRecibo.h"
#include "unEnvelopadorPTX.h"
#include "unGlobais.h"
#include "unUtilitarios.h"
#include <QProcess>
#include <QtTest>
#include <zip.h>

namespace {

const QString Biblioteca = QStringLiteral(VORN_PROGRAMA_BUILD "/libptxselo.so");

QString IniCom(const QString& extra = QString()) {
  return QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=") + Biblioteca + QStringLiteral("\n") + extra;
}

TListaBussinessInfo SetePares() {
  return {{QStringLiteral("tparquivo"), QStringLiteral("3")},     {QStringLiteral("nra"), QStringLiteral("123456789012345678901234567890")},
          {QStringLiteral("tpinscricao"), QStringLiteral("1")},   {QStringLiteral("inscricao"), QStringLiteral("11222333000181")},
          {QStringLiteral("nome"), QStringLiteral("Ação & Cia\tLtda")}, {QStringLiteral("qtdguias"), QStringLiteral("2")},
          {QStringLiteral("valor"), QStringLiteral("1234,56")}};
}

// Entries of a ZIP archive, read whole.
QList<QPair<QByteArray, QByteArray>> LerZip(const QString& caminho) {
  QList<QPair<QByteArray, QByteArray>> r;
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &erro);
  if (!z) return r;
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, i, 0, &st);
    QByteArray dados(static_cast<int>(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, i, 0);
    zip_fread(f, dados.data(), st.size);
    zip_fclose(f);
    r.append({QByteArray(st.name), dados});
  }
  zip_discard(z);
  return r;
}

void GravarZip(const QString& caminho, const QList<QPair<QByteArray, QByteArray>>& entradas) {
  QFile::remove(caminho);
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  QVERIFY(z);
  std::vector<QByteArray> guardados;
  guardados.reserve(entradas.size());
  for (const auto& [nome, dados] : entradas) {
    guardados.push_back(dados);
    zip_source_t* s = zip_source_buffer(z, guardados.back().constData(), guardados.back().size(), 0);
    QVERIFY(zip_file_add(z, nome.constData(), s, ZIP_FL_ENC_UTF_8) >= 0);
  }
  QCOMPARE(zip_close(z), 0);
}

bool Openssl(const QStringList& args, const QString& pasta) {
  QProcess p;
  p.setWorkingDirectory(pasta);
  p.start(QStringLiteral("openssl"), args);
  return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A self-signed certificate and its key, made now.
void Certificado(const QString& pasta, const QString& nome) {
  QVERIFY(Openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), nome + QStringLiteral(".key"), QStringLiteral("-out"),
                   nome + QStringLiteral(".pem"), QStringLiteral("-subj"), QStringLiteral("/CN=") + nome,
                   QStringLiteral("-days"), QStringLiteral("2")},
                  pasta));
}

// Signs the content with the named certificate: base64 of DER CMS, content attached unless detached.
QString Assinar(const QString& pasta, const QString& nome, const QByteArray& conteudo, bool separado = false) {
  QFile f(pasta + QStringLiteral("/conteudo.xml"));
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write(conteudo);
  f.close();
  QStringList args{QStringLiteral("cms"), QStringLiteral("-sign"), QStringLiteral("-binary"), QStringLiteral("-in"),
                   QStringLiteral("conteudo.xml"), QStringLiteral("-signer"), nome + QStringLiteral(".pem"),
                   QStringLiteral("-inkey"), nome + QStringLiteral(".key"), QStringLiteral("-outform"),
                   QStringLiteral("DER"), QStringLiteral("-out"), QStringLiteral("assinatura.der")};
  if (!separado) args << QStringLiteral("-nodetach");
  if (!Openssl(args, pasta)) return QString();
  QFile d(pasta + QStringLiteral("/assinatura.der"));
  d.open(QIODevice::ReadOnly);
  return QString::fromLatin1(d.readAll().toBase64(QByteArray::Base64Encoding));
}

QByteArray Fragmento(const QString& id, const QString& protocolo, const QString& data) {
  return QStringLiteral("<recibo><content_id>%1</content_id><protocol_id>%2</protocol_id>"
                        "<protocol_date>%3</protocol_date></recibo>")
      .arg(id, protocolo, data)
      .toUtf8();
}

} // namespace

class TesteEnvelope : public QObject {
  Q_OBJECT

  // Two input files and a sealed envelope "GuiaVORN.QEL" in the folder's "env".
  QString MontarEnvelope(TPastaTeste& p, const TListaBussinessInfo& info = SetePares()) {
    QDir(p.Pasta()).mkpath(QStringLiteral("env"));
    const QString pasta = p.Caminho(QStringLiteral("env/"));
    p.GravarArquivo(QStringLiteral("env/SFGTBG08_GUIA_TOTALIZADORA.txt"), "INSERT INTO X (A) VALUES ('São');\n");
    p.GravarArquivo(QStringLiteral("env/GuiaVORN.QE"), QByteArray(500, '0') + "\r\n");
    const bool ok = TUtilitarios::Envelopar(
        pasta, QStringLiteral("GuiaVORN.QEL"), info,
        {QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt"), QStringLiteral("GuiaVORN.QE")});
    return ok ? pasta : QString();
  }

private slots:
  void SeloComSetePares() {
    TPastaTeste p(IniCom());
    const QString pasta = MontarEnvelope(p);
    QVERIFY2(!pasta.isEmpty(), qPrintable(TUtilitarios::ErroConversao));
    QVERIFY(TUtilitarios::ErroConversao.isEmpty());
    // The inputs are gone; the envelope holds them.
    QVERIFY(!QFile::exists(pasta + QStringLiteral("GuiaVORN.QE")));
    QVERIFY(!QFile::exists(pasta + QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt")));
    TConteudoEnvelope c;
    QVERIFY(LerConteudoEnvelope(pasta + QStringLiteral("GuiaVORN.QEL"), c));
    QList<int> indices;
    QStringList chaves;
    for (const auto& campo : c.Campos) {
      indices << campo.Indice;
      chaves << campo.Chave;
    }
    QCOMPARE(indices, (QList<int>{0, 0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(chaves.mid(0, 3), (QStringList{QStringLiteral("PTXStamp.envelope.requiredlevel"),
                                            QStringLiteral("PTXStamp.content.file.name"),
                                            QStringLiteral("PTXStamp.bussinessinfo.field.tparquivo")}));
    QCOMPARE(c.Campos[0].Valor, QStringLiteral("2"));
    QCOMPARE(c.Campos[1].Valor, QStringLiteral("GuiaVORN.QE")); // the last file inserted
    QCOMPARE(c.Campos[6].Valor, QStringLiteral("Ação & Cia\tLtda"));
    QCOMPARE(c.Arquivos.size(), size_t(2));

    // Opened with its identifier, the guide file comes back byte for byte.
    QVERIFY(TUtilitarios::AbrirEnvelope(pasta, QStringLiteral("GuiaVORN.QEL"),
                                        QStringLiteral("123456789012345678901234567890"),
                                        QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt")));
    QCOMPARE(p.LerArquivo(QStringLiteral("env/SFGTBG08_GUIA_TOTALIZADORA.txt")),
             QStringLiteral("INSERT INTO X (A) VALUES ('São');\n"));
    QVERIFY(ConferirEnvelope(pasta + QStringLiteral("GuiaVORN.QEL"), QString()));
  }

  void FalhasDeEnvelopar() {
    // Missing library: nothing can go in, and the inputs are gone all the same.
    {
      TPastaTeste p(QStringLiteral("LOGSQL=N\nSELO_BIBLIOTECA=/nao/existe/libptxselo.so\n"));
      QVERIFY(MontarEnvelope(p).isEmpty());
      QCOMPARE(TUtilitarios::ErroConversao, QStringLiteral("0489"));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/GuiaVORN.QE"))));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/SFGTBG08_GUIA_TOTALIZADORA.txt"))));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/GuiaVORN.QEL"))));
    }
    // One input missing among others: no envelope at all, even though the last insertion worked.
    {
      TPastaTeste p(IniCom());
      QDir(p.Pasta()).mkpath(QStringLiteral("env"));
      p.GravarArquivo(QStringLiteral("env/GuiaVORN.QE"), "x");
      QVERIFY(!TUtilitarios::Envelopar(p.Caminho(QStringLiteral("env/")), QStringLiteral("GuiaVORN.QEL"), SetePares(),
                                       {QStringLiteral("falta.txt"), QStringLiteral("GuiaVORN.QE")}));
      QCOMPARE(TUtilitarios::ErroConversao, QStringLiteral("0489"));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/GuiaVORN.QEL"))));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/GuiaVORN.QE"))));
    }
    // The envelope cannot be written (its name is a folder): 0491, the inputs gone.
    {
      TPastaTeste p(IniCom());
      QDir(p.Pasta()).mkpath(QStringLiteral("env/A.QEL"));
      p.GravarArquivo(QStringLiteral("env/A.txt"), "a");
      QVERIFY(!TUtilitarios::Envelopar(p.Caminho(QStringLiteral("env/")), QStringLiteral("A.QEL"), SetePares(),
                                       {QStringLiteral("A.txt")}));
      QCOMPARE(TUtilitarios::ErroConversao, QStringLiteral("0491"));
      QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("env/A.txt"))));
    }
  }

  void EnvelopesHostis_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("codigo");
    QTest::newRow("um byte alterado") << "byte" << "0488";
    QTest::newRow("nra de outro arquivo") << "nra" << "0488";
    QTest::newRow("entrada não listada") << "extra" << "0488";
    QTest::newRow("entrada listada ausente") << "ausente" << "0488";
    QTest::newRow("nome com ..") << "pai" << "0488";
    QTest::newRow("nome com pasta") << "pasta" << "0488";
    QTest::newRow("manifesto malformado") << "manifesto" << "0488";
    QTest::newRow("sem manifesto") << "semmanifesto" << "0488";
    QTest::newRow("truncado") << "truncado" << "0488";
    QTest::newRow("não é zip") << "lixo" << "0488";
    QTest::newRow("arquivo fora da lista") << "naolistado" << "0489";
  }

  void EnvelopesHostis() {
    QFETCH(QString, caso);
    QFETCH(QString, codigo);
    TPastaTeste p(IniCom());
    const QString pasta = MontarEnvelope(p);
    QVERIFY(!pasta.isEmpty());
    const QString env = pasta + QStringLiteral("GuiaVORN.QEL");
    auto entradas = LerZip(env);
    QCOMPARE(entradas.size(), 3);
    const int iGuia = entradas[1].first == "SFGTBG08_GUIA_TOTALIZADORA.txt" ? 1 : 2;
    QString nra = QStringLiteral("123456789012345678901234567890");
    QString extrair = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt");
    if (caso == QLatin1String("byte")) {
      entradas[iGuia].second[3] = 'X';
      GravarZip(env, entradas);
    } else if (caso == QLatin1String("nra")) {
      nra = QStringLiteral("999999999999999999999999999999");
    } else if (caso == QLatin1String("extra")) {
      entradas.append(qMakePair(QByteArray("outro.txt"), QByteArray("x")));
      GravarZip(env, entradas);
    } else if (caso == QLatin1String("ausente")) {
      entradas.removeAt(iGuia);
      GravarZip(env, entradas);
    } else if (caso == QLatin1String("pai") || caso == QLatin1String("pasta")) {
      const QByteArray nome = caso == QLatin1String("pai") ? "../x.txt" : "sub/x.txt";
      entradas[iGuia].first = nome;
      entradas[0].second.replace("SFGTBG08_GUIA_TOTALIZADORA.txt", nome);
      GravarZip(env, entradas);
      extrair = QString::fromLatin1(nome);
    } else if (caso == QLatin1String("manifesto")) {
      entradas[0].second.replace("\tC", "\t");
      entradas[0].second.append("X\tlixo\n");
      GravarZip(env, entradas);
    } else if (caso == QLatin1String("semmanifesto")) {
      entradas.removeAt(0);
      GravarZip(env, entradas);
    } else if (caso == QLatin1String("truncado")) {
      QFile f(env);
      f.open(QIODevice::ReadWrite);
      f.resize(f.size() / 2);
    } else if (caso == QLatin1String("lixo")) {
      p.GravarArquivo(QStringLiteral("env/GuiaVORN.QEL"), "PK\x03\x04 não é um envelope");
    } else if (caso == QLatin1String("naolistado")) {
      extrair = QStringLiteral("outro.txt");
    }
    QVERIFY(!TUtilitarios::AbrirEnvelope(pasta, QStringLiteral("GuiaVORN.QEL"), nra, extrair));
    QCOMPARE(TUtilitarios::ErroConversao, codigo);
    // Nothing was extracted, here or above the folder.
    QCOMPARE(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("GuiaVORN.QEL")});
    QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("x.txt"))));
  }

  void Recibo_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("valido");
    QTest::newRow("assinado pela âncora") << "ancora" << true;
    QTest::newRow("outro certificado") << "outro" << false;
    QTest::newRow("sem âncora configurada") << "semancora" << false;
    QTest::newRow("assinatura separada") << "separada" << false;
    QTest::newRow("um byte alterado") << "byte" << false;
    QTest::newRow("texto vazio") << "vazio" << false;
    QTest::newRow("texto corrompido") << "lixo" << false;
    QTest::newRow("rodapé diverge do assinado") << "rodape" << false;
  }

  void Recibo() {
    QFETCH(QString, caso);
    QFETCH(bool, valido);
    QTemporaryDir certs;
    Certificado(certs.path(), QStringLiteral("banco"));
    const QString ancora = certs.path() + QStringLiteral("/banco.pem");
    TPastaTeste p(caso == QLatin1String("semancora") ? QStringLiteral("LOGSQL=N\n")
                                                     : QStringLiteral("LOGSQL=N\nANCORA_RECIBO=") + ancora + "\n");
    const QByteArray conteudo = Fragmento(QStringLiteral("000000000000000000000000000042"), QStringLiteral("PROT-77"),
                                          QStringLiteral("05/12/2026"));
    QString assinatura;
    if (caso == QLatin1String("outro")) {
      Certificado(certs.path(), QStringLiteral("intruso"));
      assinatura = Assinar(certs.path(), QStringLiteral("intruso"), conteudo);
    } else if (caso == QLatin1String("separada")) {
      assinatura = Assinar(certs.path(), QStringLiteral("banco"), conteudo, true);
    } else if (caso == QLatin1String("vazio")) {
    } else if (caso == QLatin1String("lixo")) {
      assinatura = QStringLiteral("MIIB!!nao-e-base64");
    } else {
      assinatura = Assinar(certs.path(), QStringLiteral("banco"), conteudo);
      QVERIFY(!assinatura.isEmpty());
      if (caso == QLatin1String("byte")) {
        QByteArray der = QByteArray::fromBase64(assinatura.toLatin1());
        const int i = der.indexOf("PROT-77");
        QVERIFY(i > 0);
        der[i] = 'Q';
        assinatura = QString::fromLatin1(der.toBase64());
      }
    }
    TReciboProtocolo recibo{assinatura, QStringLiteral("000000000000000000000000000042"), QStringLiteral("PROT-77"),
                            QStringLiteral("05/12/2026")};
    if (caso == QLatin1String("rodape")) recibo.Protocolo = QStringLiteral("PROT-78");
    TReciboProtocolo assinado;
    QCOMPARE(ConferirRecibo(recibo, &assinado), valido);
    if (valido) {
      QVERIFY(TUtilitarios::ErroConversao.isEmpty());
      QCOMPARE(assinado.IdentificadorArquivo, QStringLiteral("000000000000000000000000000042"));
      QCOMPARE(assinado.DataProtocolo, QStringLiteral("05/12/2026"));
      QByteArray lido;
      QVERIFY(TUtilitarios::VerificarAssinatura(assinatura, &lido));
      QCOMPARE(lido, conteudo);
    } else {
      QCOMPARE(TUtilitarios::ErroConversao, QStringLiteral("0491"));
    }
  }

  void LeituraDoRecibo() {
    TReciboProtocolo r;
    QVERIFY(LerReciboProtocolo("<recibo><header/><footer><signature> QUJD\n </signature><content_id>1</content_id>"
                               "<protocol_id>P</protocol_id><protocol_date>01/02/2026</protocol_date></footer></recibo>",
                               r));
    QCOMPARE(r.Assinatura, QStringLiteral("QUJD"));
    QCOMPARE(r.IdentificadorArquivo, QStringLiteral("1"));
    QCOMPARE(r.Protocolo, QStringLiteral("P"));
    QString motivo;
    QVERIFY(!LerReciboProtocolo("<recibo><footer>", r, &motivo));
    QVERIFY(motivo.startsWith(QStringLiteral("XML inválido")));
    QVERIFY(!LerReciboProtocolo("<recibo/>", r, &motivo));
  }

  void Cli() {
    QTemporaryDir certs;
    Certificado(certs.path(), QStringLiteral("banco"));
    TPastaTeste p(QStringLiteral("LOGSQL=N\nANCORA_RECIBO=") + certs.path() + QStringLiteral("/banco.pem\n"), false);
    // The library comes from vorn-cli's own folder by default.
    {
      TPastaTeste montar(IniCom());
      const QString pasta = MontarEnvelope(montar);
      QVERIFY(!pasta.isEmpty());
      QVERIFY(QFile::copy(pasta + QStringLiteral("GuiaVORN.QEL"), p.Caminho(QStringLiteral("GuiaVORN.QEL"))));
    }
    const QString env = p.Caminho(QStringLiteral("GuiaVORN.QEL"));
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("envelope"), env, QStringLiteral("--nra"),
                            QStringLiteral("123456789012345678901234567890")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(r.saida.contains(QStringLiteral("GuiaVORN.QE  502 bytes")));
    QVERIFY(r.saida.contains(QStringLiteral("PTXStamp.bussinessinfo.field.nra [2] = 123456789012345678901234567890")));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("envelope"), env, QStringLiteral("--nra"),
                  QStringLiteral("1")});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("FE0488 - Arquivo lacrado inválido")), qPrintable(r.erros));

    const QByteArray conteudo = Fragmento(QStringLiteral("42"), QStringLiteral("PROT-1"), QStringLiteral("05/12/2026"));
    const QString assinatura = Assinar(certs.path(), QStringLiteral("banco"), conteudo);
    auto recibo = [&](const QString& protocolo) {
      return QStringLiteral("<?xml version=\"1.0\"?><recibo><footer><signature>%1</signature><content_id>42</content_id>"
                            "<protocol_id>%2</protocol_id><protocol_date>05/12/2026</protocol_date></footer></recibo>")
          .arg(assinatura, protocolo)
          .toUtf8();
    };
    p.GravarArquivo(QStringLiteral("recibo.xml"), recibo(QStringLiteral("PROT-1")));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("verificar-recibo"), p.Caminho(QStringLiteral("recibo.xml"))});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(r.saida.contains(QStringLiteral("protocol_id: PROT-1")));
    p.GravarArquivo(QStringLiteral("recibo.xml"), recibo(QStringLiteral("PROT-2")));
    r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("verificar-recibo"), p.Caminho(QStringLiteral("recibo.xml"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("FE0491 - ")));
  }
};

QTEST_GUILESS_MAIN(TesteEnvelope)
#include "test_envelope.moc"
