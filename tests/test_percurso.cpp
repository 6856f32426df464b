// The whole path a user walks, headless, on a demonstration folder laid out by vorn-cli: every
// rule of the registration over the sample rows, a movement opened and marked, simulated,
// closed into a sealed file, its guides printed (each page decoding to its company's bar code),
// the bank's return of that very file (its lines with the bank's fields filled in) imported
// (links to state 3, the processed guides listed) and one company's guide deleted again (its
// links back to state 2, the other company's untouched).
#include "apoio.h"
#include "geradorGuia.h"
#include "unDatas.h"
#include "unEmpresa.h"
#include "unEndereco.h"
#include "unInicializacao.h"
#include "unResponsavel.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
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

// The session of this process on the folder, for what only the database shows; closed again
// before vorn-cli runs there.
class TSessaoNaPasta {
public:
  explicit TSessaoNaPasta(const QString& pasta) {
    DefinirApresentador(&FApresentador);
    DefinirPastaPrograma(pasta);
    Aberta = AbrirBanco();
  }
  ~TSessaoNaPasta() {
    FecharBanco();
    DefinirApresentador(nullptr);
  }
  bool Aberta = false;

private:
  TApresentadorRoteiro FApresentador;
};

// The rules of an establishment (company or responsible party) that fail, as "rule code".
QStringList FalhasEstabelecimento(TEstabelecimento& e, const QString& quem) {
  QStringList f;
  TEndereco* a = e.Endereco();
  const std::vector<std::pair<const char*, std::function<bool()>>> regras{
      {"TipoInscricao", [&] { return e.ValidarTipoInscricao(); }}, {"Inscricao", [&] { return e.ValidarInscricao(); }},
      {"RazaoSocial", [&] { return e.ValidarRazaoSocial(true); }}, {"DDD", [&] { return e.ValidarDDD(); }},
      {"Telefone", [&] { return e.ValidarTelefone(); }},           {"Email", [&] { return e.ValidarEmail(); }},
      {"Logradouro", [&] { return a->ValidarLogradouro(); }},      {"Bairro", [&] { return a->ValidarBairro(); }},
      {"Cidade", [&] { return a->ValidarCidade(); }},              {"CEP", [&] { return a->ValidarCEP(); }},
      {"UF", [&] { return a->ValidarUF(); }}};
  for (const auto& [nome, regra] : regras)
    if (!regra()) f << QStringLiteral("%1 %2 %3 %4").arg(quem, QLatin1String(nome), e.CodigoMensagem, a->CodigoMensagem);
  return f;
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

  // Every rule of the company, responsible-party, worker, link and termination data passes on
  // the sample rows: the bank's return of the folder's own file is then accepted too.
  void regrasDoCadastro() {
    TSessaoNaPasta sessao(FPasta);
    QVERIFY(sessao.Aberta);
    QStringList falhas;
    TEmpresa empresa;
    QVERIFY(empresa.ListarEmpresas());
    int empresas = 0;
    for (empresa.Primeiro(); !empresa.Fim(); empresa.Proximo(), ++empresas) {
      const QString quem = empresa.Inscricao;
      falhas << FalhasEstabelecimento(empresa, quem);
      for (const auto& [nome, regra] : std::vector<std::pair<const char*, std::function<bool()>>>{
               {"CNAE", [&] { return empresa.ValidarCNAE(); }},
               {"FPAS", [&] { return empresa.ValidarFPAS(); }},
               {"Simples", [&] { return empresa.ValidarSimples(); }}})
        if (!regra()) falhas << QStringLiteral("%1 %2 %3").arg(quem, QLatin1String(nome), empresa.CodigoMensagem);
    }
    QCOMPARE(empresas, 2);
    TResponsavel responsavel;
    QVERIFY(responsavel.ConsultarResponsavel());
    falhas << FalhasEstabelecimento(responsavel, QStringLiteral("responsável"));
    if (!responsavel.ValidarContato()) falhas << QStringLiteral("responsável Contato ") + responsavel.CodigoMensagem;
    int vinculos = 0;
    const TRetValidaCadastro r = ValidarCadastroGeral([&](const TVinculo& v, const QString& codigo) {
      ++vinculos;
      if (!codigo.isEmpty()) falhas << QStringLiteral("vínculo %1 %2").arg(v.PIS).arg(codigo);
    });
    QCOMPARE(vinculos, 3);
    QVERIFY(!r.Inconsistente);
    QCOMPARE(falhas, QStringList());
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

    // The bank's return of that very file: its lines as the closing stored them, with the date
    // the bank validated it (record 00) and each company's bank, agency, settlement and
    // processing dates (record 10, the rest of it blank).
    QStringList retorno;
    {
      TSessaoNaPasta sessao(FPasta);
      QVERIFY(sessao.Aberta);
      auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT DE_LINHA_ARQUIVO FROM SFGTBG14_OCORRENCIA_GUIA WHERE "
                                                        "NU_IDENTIFICADOR_ARQUIVO = ") +
                                         TUtilitarios::SQLTexto(id) + QStringLiteral(" ORDER BY NU_LINHA"));
      for (ds->First(); !ds->Eof(); ds->Next()) retorno << ds->Fields(0).AsString();
    }
    QVERIFY(retorno.size() > 5);
    QCOMPARE(retorno.first().mid(340, 30).trimmed(), id);
    AlterarCampo(retorno, 0, QStringLiteral("DataValidacao"), QStringLiteral("14122026"));
    int empresasNoRetorno = 0;
    for (int i = 0; i < retorno.size(); ++i) {
      QCOMPARE(retorno[i].size(), 500);
      if (!retorno[i].startsWith(QLatin1String("10"))) continue;
      ++empresasNoRetorno;
      AlterarCampo(retorno, i, QStringLiteral("Banco"), QStringLiteral("104"));
      AlterarCampo(retorno, i, QStringLiteral("Agencia"), QStringLiteral("01234"));
      AlterarCampo(retorno, i, QStringLiteral("DataRecolhimento"), QStringLiteral("20261214"));
      AlterarCampo(retorno, i, QStringLiteral("DataProcessamento"), QStringLiteral("20261215"));
      AlterarCampo(retorno, i, QStringLiteral("Brancos"), QString());
    }
    QCOMPARE(empresasNoRetorno, 2);
    const QString arquivoRetorno = FTemp.filePath(QStringLiteral("retorno.QEL"));
    {
      QFile f(arquivoRetorno);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(BytesArquivo(retorno));
    }
    r = Cli({QStringLiteral("importar-guias"), arquivoRetorno, QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.saida + r.erros));
    const QJsonObject importado = Objeto(r);
    QCOMPARE(importado.value(QStringLiteral("arquivo")).toString(), id);
    QCOMPARE(importado.value(QStringLiteral("arquivo_enviado_respondido")).toBool(), true);
    QCOMPARE(importado.value(QStringLiteral("vinculos_processados")).toInt(), 3);
    for (const auto& [pis, estado] : Estados(Estado())) QCOMPARE(estado, 3);

    // The guides: both companies' now processed, with the bank's data. Deleting the bakery's
    // puts its two links back to 2; ANA stays processed.
    const QString padaria = QStringLiteral("22333444000181");
    r = Cli({QStringLiteral("guias"), QStringLiteral("--tipo"), QStringLiteral("processadas"), QStringLiteral("--json")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    const QJsonArray processadas = QJsonDocument::fromJson(r.saida.toUtf8()).array();
    QCOMPARE(processadas.size(), 2);
    QString linhaProcessada;
    for (const QJsonValue& v : processadas) {
      QCOMPARE(v.toObject().value(QStringLiteral("linha_digitavel")).toString(),
               linhas.at(v.toObject().value(QStringLiteral("inscricao")).toString()));
      if (v.toObject().value(QStringLiteral("inscricao")).toString() == padaria)
        linhaProcessada = v.toObject().value(QStringLiteral("linha_digitavel")).toString();
    }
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
