// The session: transaction rule, failures, the side transaction, result sets, SQL log.
#include "apoio.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QtTest>

class TesteSessao : public QObject {
  Q_OBJECT
  const QString insere = QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES ('9.9.9', '2030-01-01')");
  const QString conta = QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '9.9.9'");

private slots:
  void ComandoSemTransacaoConfirmaSozinho() {
    TPastaTeste p;
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(Sessao->ExecutarComando(insere), 1);
    QVERIFY(!Sessao->EmTransacao());
    Sessao->DesfazerTransacao(); // nothing to undo
    QCOMPARE(p.Contar(conta), 1);
  }

  void ComandoNaTransacaoDoChamadorNaoConfirma() {
    TPastaTeste p;
    Sessao->IniciarTransacao();
    Sessao->ExecutarComando(insere);
    QVERIFY(Sessao->EmTransacao());
    QCOMPARE(p.Contar(conta), 1); // seen inside the transaction
    QVERIFY(Sessao->EmTransacao());
    Sessao->DesfazerTransacao();
    QCOMPARE(p.Contar(conta), 0);
  }

  void FalhaNaTransacaoDoChamadorDeixaElaAtiva() {
    TPastaTeste p;
    Sessao->IniciarTransacao();
    Sessao->ExecutarComando(insere);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insere)); // duplicate key
    QVERIFY(Sessao->EmTransacao());
    Sessao->ConfirmarTransacao();
    QCOMPARE(p.Contar(conta), 1);
  }

  void FalhaSemTransacaoDesfazERelanca() {
    TPastaTeste p;
    try {
      Sessao->ExecutarConsulta(QStringLiteral("SELECT NADA FROM TABELA_INEXISTENTE"));
      QFAIL("expected an error");
    } catch (const EBancoDados& e) {
      QVERIFY(e.Mensagem().contains(QStringLiteral("TABELA_INEXISTENTE")));
    }
    QVERIFY(!Sessao->EmTransacao());
  }

  void ComandoAuxiliarSobreviveAoDesfazer() {
    TPastaTeste p;
    auto comando = Sessao->CriarComando();
    Sessao->IniciarTransacao();
    Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA) VALUES ('8.8.8')"));
    Sessao->ExecutarComando(insere, comando.get());
    Sessao->DesfazerTransacao();
    QCOMPARE(p.Contar(conta), 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '8.8.8'")), 0);
  }

  void ComandoAuxiliarNaoEsperaPorBloqueio() {
    // A row changed by the open session transaction: the side statement fails at once.
    TPastaTeste p;
    Sessao->ExecutarComando(insere);
    auto comando = Sessao->CriarComando();
    Sessao->IniciarTransacao();
    Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBT22_PARAMETRO_SISTEMA SET DT_VERSAO_SISTEMA = '2031-01-01' WHERE CO_VERSAO_SISTEMA = '9.9.9'"));
    QElapsedTimer t;
    t.start();
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(QStringLiteral("DELETE FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '9.9.9'"), comando.get()));
    QVERIFY(!comando->Transacao().Ativa());
    Sessao->DesfazerTransacao();
  }

  void EscopoJuntaOuIniciaETermina() {
    TPastaTeste p;
    {
      TEscopoTransacao escopo(*Sessao);
      QVERIFY(escopo.Iniciou());
      Sessao->ExecutarComando(insere);
    } // left without Confirmar: rolled back
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(p.Contar(conta), 0);
    Sessao->IniciarTransacao();
    {
      TEscopoTransacao escopo(*Sessao);
      QVERIFY(!escopo.Iniciou());
      Sessao->ExecutarComando(insere);
      escopo.Confirmar(); // joined: the caller decides
    }
    QVERIFY(Sessao->EmTransacao());
    Sessao->ConfirmarTransacao();
    QCOMPARE(p.Contar(conta), 1);
  }

  // A commit the database refuses (a trigger checked at commit): whatever ran the commit raises,
  // the session holds no transaction afterwards, and the next statements are really committed.
  void CommitRecusado() {
    TPastaTeste p;
    p.Executar(QStringLiteral("CREATE EXCEPTION E_COMMIT_RECUSADO 'commit recusado'"));
    p.Executar(QStringLiteral(
        "CREATE TRIGGER T_COMMIT_RECUSADO ON TRANSACTION COMMIT AS BEGIN "
        "IF (EXISTS(SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '6.6.6') OR "
        "EXISTS(SELECT 1 FROM SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'RECUSADA')) THEN EXCEPTION E_COMMIT_RECUSADO; END"));
    const QString recusada = QStringLiteral("INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA) VALUES ('6.6.6')");
    {
      TEscopoTransacao escopo(*Sessao);
      Sessao->ExecutarComando(recusada);
      QVERIFY_THROWS_EXCEPTION(EBancoDados, escopo.Confirmar());
      QVERIFY(!Sessao->EmTransacao());
    }
    QVERIFY(!Sessao->EmTransacao());
    {
      TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_TESTE"));
      Sessao->ExecutarComando(recusada);
      QVERIFY_THROWS_EXCEPTION(EBancoDados, unidade.Confirmar());
    }
    QVERIFY(!Sessao->EmTransacao());
    // A statement committing on its own, and a business object's unit: false with 0144.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(recusada));
    QVERIFY(!Sessao->EmTransacao());
    auto empresa = [](const QString& numero, const QString& nome) {
      auto e = std::make_unique<TEmpresa>();
      e->TipoInscricao = 1;
      e->Inscricao = numero;
      e->RazaoSocial = nome;
      e->Endereco()->UF = QStringLiteral("SP");
      return e;
    };
    auto ruim = empresa(QStringLiteral("11222333000181"), QStringLiteral("RECUSADA"));
    QVERIFY(!ruim->Incluir());
    QCOMPARE(ruim->CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(!Sessao->EmTransacao());

    // The session is clean: what follows is durable.
    QCOMPARE(Sessao->ExecutarComando(insere), 1);
    auto boa = empresa(QStringLiteral("11444777000161"), QStringLiteral("ACEITA"));
    QVERIFY2(boa->Incluir(), qPrintable(boa->CodigoMensagem));
    QVERIFY(!Sessao->EmTransacao());
    p.Fechar();
    QVERIFY(p.Abrir());
    QCOMPARE(p.Contar(conta), 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'ACEITA'")), 1);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'RECUSADA'")), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = '6.6.6'")), 0);
  }

  // A query that fails in the middle of its rows leaves no statement, cursor or blob open on
  // the attachment, and the session goes on.
  void ConsultaComErroNaoDeixaNadaAberto() {
    TPastaTeste p;
    const QString abertos = QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const QString antes = p.Valor(abertos);
    const QString falha = QStringLiteral(
        "SELECT CAST('texto longo' AS BLOB SUB_TYPE TEXT) AS B, CAST(X AS INTEGER) AS N FROM "
        "(SELECT '1' AS X FROM RDB$DATABASE UNION ALL SELECT 'um' FROM RDB$DATABASE)");
    for (int i = 0; i < 3; ++i) QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarConsulta(falha));
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(p.Valor(abertos), antes);
    QCOMPARE(Sessao->ExecutarComando(insere), 1);
  }

  void ConjuntoDeResultados() {
    TPastaTeste p;
    auto vazio = Sessao->ExecutarConsulta(conta);
    QVERIFY(vazio->IsEmpty());
    QVERIFY(vazio->Eof());
    auto ds = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT CAST('Ação, São João' AS VARCHAR(40)) AS TEXTO, CAST(1234.56 AS NUMERIC(15,2)) AS VALOR, "
        "CAST(-0.05 AS NUMERIC(15,2)) AS NEG, CAST('2024-02-29' AS DATE) AS DATA, "
        "CAST('2024-02-29 13:45:10' AS TIMESTAMP) AS MOMENTO, CAST(NULL AS DATE) AS NULA, "
        "CAST(12345678901 AS BIGINT) AS GRANDE, CAST('S' AS CHAR(3)) AS IND, "
        "CAST(1.123456789 AS NUMERIC(18,9)) AS INDICE FROM RDB$DATABASE"));
    QCOMPARE(ds->RecordCount(), 1);
    QCOMPARE(ds->FieldByName(QStringLiteral("TEXTO")).AsString(), QStringLiteral("Ação, São João"));
    QCOMPARE(ds->FieldByName(QStringLiteral("VALOR")).AsFloat(), 1234.56);
    QCOMPARE(ds->FieldByName(QStringLiteral("VALOR")).AsString(), QStringLiteral("1234,56"));
    QCOMPARE(ds->FieldByName(QStringLiteral("NEG")).AsFloat(), -0.05);
    QCOMPARE(ds->FieldByName(QStringLiteral("DATA")).AsDateTime(), Datas::Codificar(2024, 2, 29));
    QCOMPARE(ds->FieldByName(QStringLiteral("DATA")).AsString(), QStringLiteral("29/02/2024"));
    QCOMPARE(ds->FieldByName(QStringLiteral("MOMENTO")).AsString(), QStringLiteral("29/02/2024 13:45:10"));
    QCOMPARE(ds->FieldByName(QStringLiteral("NULA")).AsDateTime(), DataNula);
    QVERIFY(ds->FieldByName(QStringLiteral("NULA")).IsNull());
    QCOMPARE(ds->FieldByName(QStringLiteral("GRANDE")).AsInt64(), Q_INT64_C(12345678901));
    QCOMPARE(ds->Fields(7).AsString(), QStringLiteral("S"));
    QCOMPARE(ds->FieldByName(QStringLiteral("INDICE")).AsFloat(), 1.123456789);
    QVERIFY_THROWS_EXCEPTION(EConversao, ds->FieldByName(QStringLiteral("NAO_EXISTE")));
  }

  void LogSQL() {
    TPastaTeste p(QStringLiteral("LOGSQL=S\n"));
    QVERIFY(Sessao->LogSQL);
    p.Apresentador.Caption = QStringLiteral("Janela de Teste");
    Sessao->ExecutarComando(insere);
    Sessao->ExecutarConsulta(conta);
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insere));
    const QString log = p.LerArquivo(QStringLiteral("QELMBD.log"));
    const QStringList linhas = log.split(QLatin1Char('\n'));
    // The command entry: empty line, caption, date line, statement, outcome, empty line.
    const int i = linhas.indexOf(insere);
    QVERIFY(i >= 3);
    QCOMPARE(linhas[i - 2], QStringLiteral("Janela de Teste"));
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d -{22}$")).match(linhas[i - 1]).hasMatch());
    QVERIFY(linhas[i - 1].endsWith(QStringLiteral(" ----------------------")));
    QCOMPARE(linhas[i - 3], QString());
    QCOMPARE(linhas[i + 1], QStringLiteral("SUCESSO             ----------------------"));
    QCOMPARE(linhas[i + 2], QString());
    // The query entry: statement, CR, timing, all on one line.
    const QRegularExpression consulta(QRegularExpression::escape(conta) +
                                      QStringLiteral("\\rTempo \\d\\d:\\d\\d:\\d\\d a \\d\\d:\\d\\d:\\d\\d Diferença \\d\\d:\\d\\d:\\d\\d"));
    QVERIFY(consulta.match(log).hasMatch());
    // The failure: ERRO line, then the client's message.
    const int j = linhas.lastIndexOf(insere);
    QVERIFY(j > i);
    QCOMPARE(linhas[j + 1], QStringLiteral("ERRO              ----------------------"));
    QVERIFY(linhas[j + 2].contains(QStringLiteral("PRIMARY")) || linhas[j + 2].contains(QStringLiteral("unique")) ||
            linhas[j + 2].contains(QStringLiteral("violation")));
    // Never the password.
    QVERIFY(!log.contains(QStringLiteral("vantorlid")));
  }
};

QTEST_GUILESS_MAIN(TesteSessao)
#include "test_sessao.moc"
