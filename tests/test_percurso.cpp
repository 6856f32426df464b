// The whole path a user walks, headless, on a demonstration folder laid out by vorn-cli: the
// sample registration checked, a movement opened and marked, simulated, closed into a sealed
// file, its guides printed (each page decoding to its company's bar code), the bank's return of
// processed guides imported (links to state 3) and one company's guide deleted again (its links
// back to state 2, the other company's untouched).
#include "apoio.h"
#include "geradorGuia.h"
#include "unDatas.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

namespace {

QString Rodar(const QString& programa, const QStringList& argumentos) {
  QProcess pr;
  pr.start(programa, argumentos);
  pr.waitForFinished(120000);
  return QString::fromUtf8(pr.readAllStandardOutput());
}

// The 44 digits of a bar code from its typeable line (the check digit of each block dropped).
QString CodigoDaLinha(const QString& linha) {
  QString c;
  for (int b = 0; b < 4; ++b) c += linha.mid(b * 12, 11);
  return c;
}

// Movement state of every link, by PIS.
std::map<QString, int> Estados(const QJsonObject& estado) {
  std::map<QString, int> r;
  for (const QJsonValue& v : estado.value(QStringLiteral("vinculos")).toArray())
    r[v.toObject().value(QStringLiteral("pis")).toString()] = v.toObject().value(QStringLiteral("estado")).toInt();
  return r;
}

} // namespace

class TestePercurso : public QObject {
  Q_OBJECT

  QTemporaryDir FTemp;
  QString FPasta;

  TSaidaCli Cli(QStringList argumentos) {
    argumentos.prepend(FPasta);
    argumentos.prepend(QStringLiteral("--pasta"));
    return RodarCli(argumentos);
  }
  QJsonObject Objeto(const TSaidaCli& r) { return QJsonDocument::fromJson(r.saida.toUtf8()).object(); }
  QJsonObject Estado() {
    const TSaidaCli r = Cli({QStringLiteral("movimento"), QStringLiteral("estado"), QStringLiteral("--json")});
    if (r.codigo != 0) qWarning("%s", qPrintable(r.erros));
    return Objeto(r);
  }

private slots:
  void initTestCase() {
    for (const char* ferramenta : {"pdfinfo", "pdftoppm", "zbarimg"})
      QVERIFY2(!QStandardPaths::findExecutable(QLatin1String(ferramenta)).isEmpty(),
               qPrintable(QStringLiteral("%1 ausente (scripts/instalar-dependencias.sh)").arg(QLatin1String(ferramenta))));
    QVERIFY(FTemp.isValid());
    FPasta = FTemp.filePath(QStringLiteral("demo"));
    const TSaidaCli r = RodarCli({QStringLiteral("criar-pasta"), QStringLiteral("--demonstracao"), FPasta});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
  }

  void percurso() {
    // The sample registration is complete: no finding.
    TSaidaCli r = Cli({QStringLiteral("validar-cadastro")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));

    r = Cli({QStringLiteral("movimento"), QStringLiteral("abrir"), QStringLiteral("14/12/2026")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    r = Cli({QStringLiteral("movimento"), QStringLiteral("participar")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    for (const auto& [pis, estado] : Estados(Estado())) QCOMPARE(estado, 1);

    r = Cli({QStringLiteral("movimento"), QStringLiteral("simular"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    std::map<QString, double> simulado;
    for (const QJsonValue& v : Objeto(r).value(QStringLiteral("empresas")).toArray())
      simulado[v.toObject().value(QStringLiteral("inscricao")).toString()] = v.toObject().value(QStringLiteral("valor")).toDouble();
    QCOMPARE(simulado.size(), size_t(2));

    // The closing: every participant checked again, then the sealed file.
    const QString qel = FTemp.filePath(QStringLiteral("recolhimento.QEL"));
    r = Cli({QStringLiteral("--json"), QStringLiteral("movimento"), QStringLiteral("fechar"), QStringLiteral("--saida"), qel});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonObject fechamento = Objeto(r);
    const QString id = fechamento.value(QStringLiteral("identificador")).toString();
    QCOMPARE(fechamento.value(QStringLiteral("vinculos")).toInt(), 3);
    QVERIFY(QFileInfo(qel).size() > 0);
    QVERIFY2(r.erros.contains(QStringLiteral("990245")), qPrintable(r.erros));
    // What was simulated is what the file collects, company by company.
    std::map<QString, QString> linhas; // inscription -> typeable line
    for (const QJsonValue& v : fechamento.value(QStringLiteral("empresas")).toArray()) {
      const QJsonObject e = v.toObject();
      const QString inscricao = e.value(QStringLiteral("inscricao")).toString();
      QCOMPARE(e.value(QStringLiteral("valor")).toDouble(), simulado.at(inscricao));
      linhas[inscricao] = e.value(QStringLiteral("linha_digitavel")).toString();
    }
    const QJsonObject fechado = Estado();
    QVERIFY(fechado.value(QStringLiteral("data_pagamento")).isNull());
    for (const auto& [pis, estado] : Estados(fechado)) QCOMPARE(estado, 2);

    // The printed guides: one page per company, each decoding to its own bar code, whose amount
    // (digits 5 to 15, in cents) is the company's total.
    const QString pdf = FTemp.filePath(QStringLiteral("guias.pdf"));
    r = Cli({QStringLiteral("guias"), QStringLiteral("--arquivo"), id, QStringLiteral("--pdf"), pdf});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(Rodar(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf,
                                       FTemp.filePath(QStringLiteral("pagina"))});
    QStringList lidos;
    for (const QString& png : QDir(FTemp.path()).entryList({QStringLiteral("pagina*.png")}, QDir::Files, QDir::Name))
      lidos << Rodar(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                                 QStringLiteral("-Si25.enable"), FTemp.filePath(png)})
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList esperados;
    for (const auto& [inscricao, linha] : linhas) {
      esperados << CodigoDaLinha(linha);
      QCOMPARE(CodigoDaLinha(linha).mid(4, 11).toLongLong(), qRound64(simulado.at(inscricao) * 100));
    }
    lidos.sort();
    esperados.sort();
    QCOMPARE(lidos, esperados);

    // The bank's return of the file: every company's guide paid on the payment date.
    TArquivoGuiaTeste retorno;
    retorno.Identificador = id;
    retorno.Pagamento = Datas::Codificar(2026, 12, 14);
    retorno.InscricaoResponsavel = QStringLiteral("11222333000181");
    for (const auto& [inscricao, linha] : linhas) {
      TEmpresaGuiaTeste e;
      e.Inscricao = inscricao;
      e.CodigoBarras = CodigoDaLinha(linha);
      e.DataQuitacao = QStringLiteral("20261214");
      e.DataProcessamento = QStringLiteral("20261215");
      for (const QJsonValue& v : fechado.value(QStringLiteral("vinculos")).toArray()) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("inscricao")).toString() != inscricao) continue;
        TTrabalhadorGuiaTeste t;
        t.PIS = o.value(QStringLiteral("pis")).toString().toLongLong();
        t.Nome = o.value(QStringLiteral("trabalhador")).toString();
        t.Categoria = o.value(QStringLiteral("categoria")).toInt();
        const QStringList d = o.value(QStringLiteral("admissao")).toString().split(QLatin1Char('/'));
        t.Admissao = Datas::Codificar(d[2].toInt(), d[1].toInt(), d[0].toInt());
        t.Movimentacao = Datas::Codificar(2026, 12, 1);
        e.Trabalhadores.push_back(t);
      }
      retorno.Empresas.push_back(e);
    }
    const QString arquivoRetorno = FTemp.filePath(QStringLiteral("retorno.QEL"));
    {
      QFile f(arquivoRetorno);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(BytesArquivo(retorno.Linhas()));
    }
    r = Cli({QStringLiteral("importar-guias"), arquivoRetorno, QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const QJsonObject importado = Objeto(r);
    QCOMPARE(importado.value(QStringLiteral("arquivo")).toString(), id);
    QCOMPARE(importado.value(QStringLiteral("arquivo_enviado_respondido")).toBool(), true);
    QCOMPARE(importado.value(QStringLiteral("vinculos_processados")).toInt(), 3);
    for (const auto& [pis, estado] : Estados(Estado())) QCOMPARE(estado, 3);

    // Deleting the bakery's processed guide puts its two links back to 2; ANA stays processed.
    const QString padaria = QStringLiteral("22333444000181");
    r = Cli({QStringLiteral("guias"), QStringLiteral("--tipo"), QStringLiteral("processadas"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QString linhaProcessada;
    for (const QJsonValue& v : QJsonDocument::fromJson(r.saida.toUtf8()).array())
      if (v.toObject().value(QStringLiteral("inscricao")).toString() == padaria)
        linhaProcessada = v.toObject().value(QStringLiteral("linha_digitavel")).toString();
    QVERIFY(!linhaProcessada.isEmpty());
    r = Cli({QStringLiteral("excluir-guias"), linhaProcessada});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const auto depois = Estados(Estado());
    QCOMPARE(depois.at(QStringLiteral("12045678905")), 3);
    QCOMPARE(depois.at(QStringLiteral("13076543210")), 2);
    QCOMPARE(depois.at(QStringLiteral("12589631474")), 2);
  }
};

QTEST_GUILESS_MAIN(TestePercurso)
#include "test_percurso.moc"
