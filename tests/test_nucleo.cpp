// SQL literals, configuration lines, start-up, error log.
#include "apoio.h"
#include "unExcecoes.h"
#include "unInicializacao.h"
#include "unUtilitarios.h"
#include <QtTest>

class TesteNucleo : public QObject {
  Q_OBJECT
private slots:
  void Literais_data() {
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("texto com aspa") << TUtilitarios::SQLTexto(QStringLiteral("O'Brien")) << QStringLiteral("'O''Brien'");
    QTest::newRow("texto em branco") << TUtilitarios::SQLTexto(QStringLiteral("   ")) << QStringLiteral("Null");
    QTest::newRow("texto vazio") << TUtilitarios::SQLTexto(QString()) << QStringLiteral("Null");
    QTest::newRow("texto sem aparar") << TUtilitarios::SQLTexto(QStringLiteral(" a ")) << QStringLiteral("' a '");
    QTest::newRow("logico S") << TUtilitarios::SQLLogico(true) << QStringLiteral("'S'");
    QTest::newRow("logico N") << TUtilitarios::SQLLogico(false) << QStringLiteral("'N'");
    QTest::newRow("inteiro 0") << TUtilitarios::SQLInteiro(0) << QStringLiteral("Null");
    QTest::newRow("inteiro negativo") << TUtilitarios::SQLInteiro(-42) << QStringLiteral("-42");
    QTest::newRow("inteiro64") << TUtilitarios::SQLInteiro64(Q_INT64_C(11222333000181)) << QStringLiteral("11222333000181");
    QTest::newRow("inteiro64 0") << TUtilitarios::SQLInteiro64(0) << QStringLiteral("Null");
    QTest::newRow("inteiro com zero") << TUtilitarios::SQLInteiroComZero(0) << QStringLiteral("0");
    QTest::newRow("decimal 12,5") << TUtilitarios::SQLDecimal(12.5) << QStringLiteral("12.5");
    QTest::newRow("decimal 0") << TUtilitarios::SQLDecimal(0) << QStringLiteral("Null");
    QTest::newRow("decimal centavos") << TUtilitarios::SQLDecimal(0.1 + 0.2) << QStringLiteral("0.3");
    QTest::newRow("decimal negativo") << TUtilitarios::SQLDecimal(-1234.56) << QStringLiteral("-1234.56");
    QTest::newRow("data somente") << TUtilitarios::SQLData(Datas::Codificar(2005, 1, 31), true) << QStringLiteral("'2005-01-31'");
    QTest::newRow("data nula") << TUtilitarios::SQLData(DataNula, true) << QStringLiteral("NULL");
    QTest::newRow("data e hora") << TUtilitarios::SQLData(Datas::Codificar(2005, 1, 31, 13, 5, 9)) << QStringLiteral("'2005-01-31 13:05:09'");
    QTest::newRow("milissegundos") << TUtilitarios::SQLData(Datas::Codificar(2005, 1, 31, 13, 5, 9, 250), false, true)
                                   << QStringLiteral("'2005-01-31 13:05:09.250'");
  }
  void Literais() {
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
  }

  void LinhasConfiguracao_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("logSql");
    QTest::addColumn<QString>("grava");
    QTest::addColumn<QString>("seleciona");
    QTest::newRow("vazio") << "" << false << "N" << "S";
    QTest::newRow("s minusculo") << "LOGSQL=s" << true << "N" << "S";
    QTest::newRow("branco antes do S") << "LOGSQL= S" << false << "N" << "S";
    QTest::newRow("chave dentro de palavra") << "XLOGSQLX=S" << true << "N" << "S";
    QTest::newRow("chave minuscula") << "logsql=S" << false << "N" << "S";
    QTest::newRow("depois nao desliga") << "LOGSQL=S\nLOGSQL=N" << true << "N" << "S";
    QTest::newRow("grava s") << "GRAVA_ARQUIVO=s" << false << "S" << "S";
    QTest::newRow("grava S") << "GRAVA_ARQUIVO=S\r\n" << false << "S" << "S";
    QTest::newRow("seleciona N") << "SELECIONA_ARQUIVO_TRAVESSAL=n" << false << "N" << "N";
    QTest::newRow("valor apos o primeiro igual") << "LOGSQL=S=S" << false << "N" << "S";
    QTest::newRow("sem igual") << "LOGSQL S" << false << "N" << "S";
  }
  void LinhasConfiguracao() {
    QFETCH(QString, texto);
    QFETCH(bool, logSql);
    QFETCH(QString, grava);
    QFETCH(QString, seleciona);
    TPastaTeste p(texto);
    QCOMPARE(Sessao->LogSQL, logSql);
    QCOMPARE(GravaArquivo, grava);
    QCOMPARE(SelecionaArquivoTravessal, seleciona);
  }

  void SemQelmIni() {
    TPastaTeste p(QString(), false);
    QVERIFY(!AbrirBanco());
    const TDialogoRegistrado* d = p.Apresentador.Ultimo();
    QVERIFY(d);
    QCOMPARE(d->texto, QStringLiteral("Arquivo QELM.ini não existente."));
    QCOMPARE(d->titulo, QStringLiteral("VORN Eletrônica - Arquivo não encontrado"));
    QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("LogErro.log"))));
    QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("QELM.ini"))));
    QVERIFY(!QDir(p.Caminho(QStringLiteral("Arquivos"))).exists());
  }

  void DatasDoBanco() {
    TPastaTeste p;
    p.Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    QVERIFY(p.Abrir());
    QCOMPARE(DataEdital, DataNula);
    QCOMPARE(DataPagamento, DataNula);
    p.Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA) VALUES ('2010-03-01', '2010-03-10')"));
    QVERIFY(p.Abrir());
    QCOMPARE(DataEdital, Datas::Codificar(2010, 3, 1));
  }

  void ConsultaDeInicioNoLogSemJanela() {
    TPastaTeste p(QStringLiteral("LOGSQL=S\n"));
    QVERIFY(!ExisteEmpresa());
    const QStringList linhas = p.LerArquivo(QStringLiteral("QELMBD.log")).split(QLatin1Char('\n'));
    int i = -1;
    for (int k = 0; k < linhas.size(); ++k)
      if (linhas[k].startsWith(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG02_EMPRESA\rTempo "))) i = k;
    QVERIFY(i >= 3);
    QCOMPARE(linhas[i - 3], QString()); // empty line
    QCOMPARE(linhas[i - 2], QString()); // no active window: empty caption
    QVERIFY(linhas[i - 1].endsWith(QStringLiteral(" ----------------------")));
    QCOMPARE(linhas[i + 1], QStringLiteral("SUCESSO             ----------------------"));
  }

  void PastasDeTrabalho() {
    TPastaTeste p;
    QDir(p.Pasta()).mkpath(QStringLiteral("Arquivos/Guia Processada"));
    p.GravarArquivo(QStringLiteral("Arquivos/Guia Processada/manter.txt"), "x");
    CriarPastasTrabalho();
    for (const QString& pasta : PastasTrabalho())
      QVERIFY2(QDir(CaminhoPrograma(pasta)).exists(), qPrintable(pasta));
    QCOMPARE(p.LerArquivo(QStringLiteral("Arquivos/Guia Processada/manter.txt")), QStringLiteral("x"));
  }

  void BancoInacessivelVaiParaLogDeErro() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"), false);
    QFile::remove(p.Caminho(QStringLiteral("BD/VORN.FDB")));
    QVERIFY(!AbrirBanco());
    QCOMPARE(p.Apresentador.Ultimo()->texto, QStringLiteral("Ocorreu um erro ao tentar acessar o banco de dados."));
    QCOMPARE(p.Apresentador.Ultimo()->titulo, QStringLiteral("VORN Eletrônica"));
    const QStringList linhas = p.LerArquivo(QStringLiteral("LogErro.log")).split(QLatin1Char('\n'));
    // empty, 68 hyphens, date, user text, technical text, class, (no Form, no Controle), hyphens, empty
    QCOMPARE(linhas.value(0), QString());
    QCOMPARE(linhas.value(1), QString(68, QLatin1Char('-')));
    QVERIFY(linhas.value(2).startsWith(QStringLiteral("Data e Hora: ")));
    QCOMPARE(linhas.value(3), QStringLiteral("Erro: Ocorreu um erro ao tentar acessar o banco de dados."));
    QVERIFY(linhas.value(4).startsWith(QStringLiteral("Erro Técnico: ")));
    QVERIFY(linhas.value(4).contains(QStringLiteral("VORN.FDB")));
    QCOMPARE(linhas.value(5), QStringLiteral("Tipo de Erro: EBancoDados"));
    QCOMPARE(linhas.value(6), QString(68, QLatin1Char('-')));
    QCOMPARE(linhas.value(7), QString());
  }

  void LogDeErroComJanelaEControle() {
    TPastaTeste p;
    p.Apresentador.Janela = QStringLiteral("frmEmpresa");
    p.Apresentador.Controle = QStringLiteral("edtCNPJ");
    Utilitarios.TratarExcecao(QString(), ENegocio(QStringLiteral("DataSet não inicializado")));
    const QString log = p.LerArquivo(QStringLiteral("LogErro.log"));
    QVERIFY(log.contains(QStringLiteral("Erro Técnico: DataSet não inicializado\nTipo de Erro: ENegocio\nForm: frmEmpresa\nControle: edtCNPJ\n")));
  }

  void ServidorNoCaminho() {
    QVERIFY(FB::EhCaminhoServidor(QStringLiteral("servidor:/dados/VORN.FDB")));
    QVERIFY(FB::EhCaminhoServidor(QStringLiteral("192.168.0.5/3051:/dados/VORN.FDB")));
    QVERIFY(!FB::EhCaminhoServidor(QStringLiteral("/home/u/BD/VORN.FDB")));
    QVERIFY(!FB::EhCaminhoServidor(QStringLiteral("C:/BD/VORN.FDB")));
    QVERIFY(!FB::EhCaminhoServidor(QStringLiteral("/dados/a:b/VORN.FDB")));
  }
};

QTEST_GUILESS_MAIN(TesteNucleo)
#include "test_nucleo.moc"
