// The session: transaction rule, failures, the side transaction, result sets, SQL log.
#include "apoio.h"
#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unMemoriaReferencia.h"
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

  // The same value written by a literal operation and bound to a prepared statement gives the
  // same stored row, is found by a bound comparison when not NULL, and the log shows the literal.
  void PreparadoIgualAoLiteral_data() {
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("valor");
    const QList<std::tuple<const char*, const char*, const char*, QString>> linhas = {
        {"texto vazio", "TX", "texto", QString()},
        {"texto em branco", "TX", "texto", QStringLiteral("   ")},
        {"texto com aspas", "TX", "texto", QStringLiteral("O'Brien ''x''")},
        {"texto acentuado", "TX", "texto", QStringLiteral("Ação, São João ç ü")},
        {"texto com brancos à direita em CHAR", "CH", "texto", QStringLiteral("ab  ")},
        {"texto vazio mantido", "TX", "textoVazio", QString()},
        {"texto vazio com aspas", "CH", "textoVazio", QStringLiteral("'")},
        {"lógico", "CH", "logico", QStringLiteral("S")},
        {"inteiro zero", "NI", "inteiro", QStringLiteral("0")},
        {"inteiro negativo", "NI", "inteiro", QStringLiteral("-7")},
        {"inteiro em texto", "TX", "inteiro", QStringLiteral("42")},
        {"inteiro 64 zero", "NB", "inteiro64", QStringLiteral("0")},
        {"inteiro 64", "NB", "inteiro64", QStringLiteral("12345678901")},
        {"inteiro com zero", "NI", "comZero", QStringLiteral("0")},
        {"decimal zero", "NU", "decimal", QStringLiteral("0")},
        {"decimal meio centavo", "NU", "decimal", QStringLiteral("2.675")},
        {"decimal negativo", "NU", "decimal", QStringLiteral("-0.05")},
        {"decimal soma inexata", "NU", "decimal", QStringLiteral("soma")},
        {"decimal em flutuante", "DB", "decimal", QStringLiteral("soma")},
        {"decimal grande em flutuante", "DB", "decimal", QStringLiteral("1234567890123.45")},
        {"data nula", "DT", "data", QString()},
        {"data", "DT", "data", QStringLiteral("29/02/2024")},
        {"data e hora", "TS", "dataHora", QStringLiteral("29/02/2024 13:45:10")},
        {"meia-noite", "TS", "dataHora", QStringLiteral("01/01/2000 00:00:00")},
    };
    for (const auto& [nome, coluna, tipo, valor] : linhas)
      QTest::newRow(nome) << QString::fromLatin1(coluna) << QString::fromLatin1(tipo) << valor;
  }

  void PreparadoIgualAoLiteral() {
    QFETCH(QString, coluna);
    QFETCH(QString, tipo);
    QFETCH(QString, valor);
    TPastaTeste p;
    Sessao->Conexao().ExecutarIsolado(QStringLiteral(
        "CREATE TABLE T_VALOR (ID INTEGER NOT NULL PRIMARY KEY, TX VARCHAR(40), CH CHAR(6), NI INTEGER, NB BIGINT, "
        "NU NUMERIC(15,2), DB DOUBLE PRECISION, DT DATE, TS TIMESTAMP)"));
    QString literal;
    TValorSQL bound = TValorSQL::Nulo();
    const double numero = valor == QLatin1String("soma") ? 0.1 + 0.2 : valor.toDouble();
    const TDateTime data = valor.isEmpty() ? DataNula
                           : tipo == QLatin1String("data")
                               ? Datas::Codificar(valor.mid(6, 4).toInt(), valor.mid(3, 2).toInt(), valor.left(2).toInt())
                               : Datas::Codificar(valor.mid(6, 4).toInt(), valor.mid(3, 2).toInt(), valor.left(2).toInt(),
                                                  valor.mid(11, 2).toInt(), valor.mid(14, 2).toInt(), valor.mid(17, 2).toInt());
    if (tipo == QLatin1String("texto")) literal = TUtilitarios::SQLTexto(valor), bound = TValorSQL::Texto(valor);
    if (tipo == QLatin1String("textoVazio")) literal = TUtilitarios::SQLTextoVazio(valor), bound = TValorSQL::TextoVazio(valor);
    if (tipo == QLatin1String("logico")) literal = TUtilitarios::SQLLogico(true), bound = TValorSQL::Logico(true);
    if (tipo == QLatin1String("inteiro")) literal = TUtilitarios::SQLInteiro(valor.toInt()), bound = TValorSQL::Inteiro(valor.toInt());
    if (tipo == QLatin1String("inteiro64"))
      literal = TUtilitarios::SQLInteiro64(valor.toLongLong()), bound = TValorSQL::Inteiro64(valor.toLongLong());
    if (tipo == QLatin1String("comZero"))
      literal = TUtilitarios::SQLInteiroComZero(valor.toLongLong()), bound = TValorSQL::InteiroComZero(valor.toLongLong());
    if (tipo == QLatin1String("decimal")) literal = TUtilitarios::SQLDecimal(numero), bound = TValorSQL::Decimal(numero);
    if (tipo == QLatin1String("data")) literal = TUtilitarios::SQLData(data, true), bound = TValorSQL::Data(data, true);
    if (tipo == QLatin1String("dataHora")) literal = TUtilitarios::SQLData(data), bound = TValorSQL::Data(data);
    QVERIFY(!literal.isEmpty());

    const QString insercao = QStringLiteral("INSERT INTO T_VALOR (ID, %1) VALUES (%2, ?)").arg(coluna);
    Sessao->ExecutarComando(insercao.arg(1).replace(QLatin1Char('?'), literal));
    Sessao->ExecutarComando(insercao.arg(2), {bound});
    // What the log writes of the bound statement is the literal statement.
    QCOMPARE(SQLComValores(insercao.arg(2), {bound}), insercao.arg(2).replace(QLatin1Char('?'), literal));

    auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT * FROM T_VALOR ORDER BY ID"));
    QCOMPARE(ds->RecordCount(), 2);
    for (int c = 1; c < ds->FieldCount(); ++c) {
      const TValor &a = ds->Valor(0, c), &b = ds->Valor(1, c);
      QCOMPARE(b.tipo, a.tipo);
      QCOMPARE(b.inteiro, a.inteiro);
      QCOMPARE(b.escala, a.escala);
      QCOMPARE(b.real, a.real);
      QCOMPARE(b.texto, a.texto);
    }
    // A bound comparison finds both rows, through the cached statement, exactly when the value
    // is not NULL.
    const QString busca = QStringLiteral("SELECT ID FROM T_VALOR WHERE %1 = ? ORDER BY ID").arg(coluna);
    for (int vez = 0; vez < 2; ++vez)
      QCOMPARE(Sessao->ExecutarConsulta(busca, {bound})->RecordCount(), bound.EhNulo() ? 0 : 2);
    // A bound decimal takes the column's scale before the comparison (2.675 finds the 2.68 stored)
    // where a literal is compared as written: the per-link statements compare integers, dates and
    // texts only.
    if (coluna != QLatin1String("NU"))
      QCOMPARE(Sessao->ExecutarConsulta(QString(busca).replace(QLatin1Char('?'), literal))->RecordCount(),
               bound.EhNulo() ? 0 : 2);
  }

  // A failed execution of a kept statement undoes only itself: the caller's transaction keeps
  // what it did and goes on, the same statement runs again, and without a transaction the
  // failure leaves none open, as with a literal statement.
  void FalhaEmPreparadoDeixaTransacaoUsavel() {
    TPastaTeste p;
    const QString insercao = QStringLiteral(
        "INSERT INTO SFGTBT22_PARAMETRO_SISTEMA (CO_VERSAO_SISTEMA, DT_VERSAO_SISTEMA) VALUES (?, ?)");
    const TValorSQL data = TValorSQL::Data(Datas::Codificar(2030, 1, 1), true);
    Sessao->IniciarTransacao();
    QCOMPARE(Sessao->ExecutarComando(insercao, {TValorSQL::Texto(QStringLiteral("9.9.9")), data}), 1);
    const int guardados = Sessao->QuantidadePreparados();
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insercao, {TValorSQL::Texto(QStringLiteral("9.9.9")), data}));
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insercao, {TValorSQL::Texto(QStringLiteral("7.7.7")),
                                                                             TValorSQL::Texto(QStringLiteral("não é data"))}));
    QVERIFY(Sessao->EmTransacao());
    QCOMPARE(Sessao->ExecutarComando(insercao, {TValorSQL::Texto(QStringLiteral("8.8.8")), data}), 1);
    QCOMPARE(Sessao->QuantidadePreparados(), guardados);
    QCOMPARE(Sessao->ExecutarConsulta(QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA WHERE "
                                                     "CO_VERSAO_SISTEMA IN (?, ?, ?)"),
                                      {TValorSQL::Texto(QStringLiteral("9.9.9")), TValorSQL::Texto(QStringLiteral("8.8.8")),
                                       TValorSQL::Texto(QStringLiteral("7.7.7"))})
                 ->RecordCount(),
             2);
    Sessao->ConfirmarTransacao();
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA IN ('9.9.9', '8.8.8')")), 2);

    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insercao, {TValorSQL::Texto(QStringLiteral("8.8.8")), data}));
    QVERIFY(!Sessao->EmTransacao());
    // A wrong count of values is refused before anything runs.
    QVERIFY_THROWS_EXCEPTION(EBancoDados, Sessao->ExecutarComando(insercao, {data}));
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA IN ('9.9.9', '8.8.8')")), 2);
  }

  // A reference lookup answers from the job's memory while one is open on the thread, and from
  // the database otherwise: a question is its statement with every value (NULL, '' and a text
  // differ); an inner scope keeps the outer one's answers.
  void MemoriaDeReferencia() {
    TPastaTeste p;
    const QString sql = QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA WHERE CO_VERSAO_SISTEMA = ?");
    const auto linhas = [&](const TValorSQL& v) { return ConsultarReferencia(*Sessao, sql, {v})->RecordCount(); };
    const TValorSQL versao = TValorSQL::Texto(QStringLiteral("9.9.9"));
    QCOMPARE(linhas(versao), 0);
    {
      TMemoriaReferencia memoria;
      QCOMPARE(linhas(versao), 0);
      QCOMPARE(linhas(TValorSQL::TextoVazio(QString())), 0);
      Sessao->ExecutarComando(insere);
      QCOMPARE(linhas(versao), 0); // asked before: the job's answer
      QCOMPARE(linhas(TValorSQL::Texto(QStringLiteral("9.9.9 "))), 1); // another question
      {
        TMemoriaReferencia interna;
      }
      QCOMPARE(linhas(versao), 0); // the inner scope left the outer memory alone
      auto ds = ConsultarReferencia(*Sessao, QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA "
                                                            "ORDER BY CO_VERSAO_SISTEMA"), {});
      ds->Last(); // a caller moving its copy does not move the kept answer
      auto de_novo = ConsultarReferencia(*Sessao, QStringLiteral("SELECT CO_VERSAO_SISTEMA FROM SFGTBT22_PARAMETRO_SISTEMA "
                                                                 "ORDER BY CO_VERSAO_SISTEMA"), {});
      QCOMPARE(de_novo->RecNo(), 0);
    }
    QCOMPARE(linhas(versao), 1);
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
