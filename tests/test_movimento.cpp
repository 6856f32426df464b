// The collection movement on the registration tree and its controller, driven through the
// scripted presenter: the participation rules as a table, warnings, marking and unmarking at the
// three levels, links that cannot be loaded, the withdrawal's order (question, database, tree),
// the opening's checks, the simulation and the closing driver with a stand-in generation.
#include "apoio.h"
#include "fixturamovimento.h"
#include "unArvore.h"
#include "unDatas.h"
#include "unGlobais.h"
#include "unMovimento.h"
#include "unTDBUtils.h"
#include "unTDiaUtil.h"
#include "unInconsistencia.h"
#include "unUtilitarios.h"
#include "unValidaCadastro.h"
#include "unVinculo.h"
#include <QtTest>

using namespace FixturaMovimento;

namespace {

const TDateTime P = Datas::Codificar(2026, 12, 10);

TDateTime DataIso(const QString& texto) {
  const QDate d = QDate::fromString(texto, Qt::ISODate);
  return Datas::Codificar(d.year(), d.month(), d.day());
}

TIdNo No(int nivel, qint64 inscricao, qint64 pis = 0) {
  for (const TRecArvore& r : Arvore.Registros())
    if (r.Nivel == nivel && r.Inscricao == inscricao && (nivel < 2 || r.PIS == pis)) return r.IdNo;
  return 0;
}
TRecArvore Rec(TIdNo no) {
  TRecArvore r;
  Arvore.Registro(no, r);
  return r;
}
QStringList Textos(const TApresentadorRoteiro& a) {
  QStringList l;
  for (const auto& d : a.Mostrados) l << d.texto.left(6);
  return l;
}

// A generation that moves every participant to state 2, or fails after recording a finding.
class TGeracaoTeste : public TGeracaoMovimento {
public:
  bool Sucesso = true;
  int Chamadas = 0;
  bool Gerar(bool& Cancelado) override {
    ++Chamadas;
    Cancelado = false;
    if (Sucesso) {
      Sessao->ExecutarComando(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 2 "
                                             "WHERE IC_ESTADO_MOVIMENTO = 1"));
      return true;
    }
    TInconsistencia i;
    i.NumeroArquivo = TInconsistencia::ArquivoFechamento;
    i.NumeroMensagem = 225;
    i.Registrar();
    return false;
  }
};

// Answers every dialog by the script and notes whether a transaction was open at that moment.
class TApresentadorTransacao : public TApresentadorRoteiro {
public:
  std::vector<bool> EmTransacao;
  int Dialogo(const QString& texto, TTipoDialogo tipo, TBotoes botoes, TBotao padrao) override {
    EmTransacao.push_back(Sessao->EmTransacao());
    return TApresentadorRoteiro::Dialogo(texto, tipo, botoes, padrao);
  }
};

} // namespace

class TesteMovimento : public QObject {
  Q_OBJECT
  std::unique_ptr<TPastaTeste> p;

  int Estado(qint64 empresa, qint64 pis) {
    return p->Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") + Onde(empresa, pis))
        .toInt();
  }
  int Achados() { return p->Contar(QStringLiteral("SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3")); }
  QStringList CodigosAchados() {
    QStringList l;
    auto ds = Sessao->ExecutarConsulta(QStringLiteral(
        "SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3 ORDER BY NU_INCONSISTENCIA"));
    for (ds->First(); !ds->Eof(); ds->Next()) l << ds->Fields(0).AsString().trimmed();
    return l;
  }

private slots:
  void init() {
    p = std::make_unique<TPastaTeste>();
    Montar(*p);
    DataPagamento = P;
  }
  void cleanup() {
    Arvore.Limpar();
    DataPagamento = DataNula;
    p.reset();
  }

  // ------------------------------------------------------------ the rules
  void Regras_data() {
    QTest::addColumn<QStringList>("sql");
    QTest::addColumn<QString>("operacao");
    QTest::addColumn<QString>("pagamento"); // "" none
    QTest::addColumn<QStringList>("codigos");
    const QString vinc = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET %1") + Onde(Alfa, Ana);
    const QString resc = QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET %1") + Onde(Alfa, Ana);
    const QString conta = QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                         "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_EMPREGADO_VELSA, "
                                         "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA, VR_SALDO_RESCISORIO, "
                                         "DT_GRAVACAO_ARQUIVO) VALUES (") +
                          Chave(Alfa, Ana) + QStringLiteral(", 1, 1, 1, %1, '%2')");
    const QString part = QStringLiteral("PARTICIPAR");
    QTest::newRow("passa") << QStringList{} << part << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("0062 sem data") << QStringList{} << part << QString() << QStringList{"62"};
    QTest::newRow("0139 alteração pendente")
        << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-12-05")),
                       QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                      "NU_PIS, NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                                      "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (") +
                           Chave(Alfa, Ana) + QStringLiteral(", 406, 'N', 1)")}
        << part << QStringLiteral("2026-12-10") << QStringList{"139"};
    QTest::newRow("0225 sem valores")
        << QStringList{resc.arg(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO = 0, VR_REMUNERACAO_RESCISAO = 0, "
                                               "VR_AVISO_PREVIO = 0, VR_SALDO_RESCISORIO = 0"))}
        << part << QStringLiteral("2026-12-10") << QStringList{"225"};
    QTest::newRow("0141 pagamento antes da admissão (e 0223)")
        << QStringList{} << part << QStringLiteral("2019-12-31") << QStringList{"141", "223"};
    QTest::newRow("0142 aos 16 dias") << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-11-24"))} << part
                                     << QStringLiteral("2026-12-10") << QStringList{"142"};
    QTest::newRow("0142 sem data de gravação")
        << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-12-05")),
                       QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_GRAVACAO_ARQUIVO = NULL")}
        << part << QStringLiteral("2026-12-10") << QStringList{"142"};
    QTest::newRow("15 dias passa") << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-11-25"))} << part
                                  << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("0142 só com origem C ou N")
        << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-11-01")),
                       resc.arg(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'E'"))}
        << part << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("0454 empresa") << QStringList{conta.arg(QStringLiteral("500"), QStringLiteral("2026-12-05"))}
                                  << QStringLiteral("PARTICIPAR_EMPRESA") << QStringLiteral("2026-12-10") << QStringList{"454"};
    QTest::newRow("0454 responsável") << QStringList{conta.arg(QStringLiteral("500"), QStringLiteral("2026-12-05"))}
                                      << QStringLiteral("PARTICIPAR_RESP") << QStringLiteral("2026-12-10") << QStringList{"454"};
    QTest::newRow("0454 não no vínculo") << QStringList{conta.arg(QStringLiteral("500"), QStringLiteral("2026-12-05"))}
                                         << part << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("0454 não no estado 1")
        << QStringList{conta.arg(QStringLiteral("500"), QStringLiteral("2026-12-05")),
                       vinc.arg(QStringLiteral("IC_ESTADO_MOVIMENTO = 1"))}
        << QStringLiteral("PARTICIPAR_EMPRESA") << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("saldo igual passa") << QStringList{conta.arg(QStringLiteral("10000"), QStringLiteral("2026-12-05"))}
                                       << QStringLiteral("PARTICIPAR_EMPRESA") << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("+30 passa") << QStringList{vinc.arg(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2027-01-09'"))} << part
                              << QStringLiteral("2026-12-10") << QStringList{};
    QTest::newRow("0223 aos +31") << QStringList{vinc.arg(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2027-01-10'"))}
                                  << part << QStringLiteral("2026-12-10") << QStringList{"223"};
    QTest::newRow("0420 dissídio depois") << QStringList{resc.arg(QStringLiteral("DT_DISSIDIO = '2026-12-11'"))} << part
                                          << QStringLiteral("2026-12-10") << QStringList{"420"};
    QTest::newRow("dissídio no dia passa") << QStringList{resc.arg(QStringLiteral("DT_DISSIDIO = '2026-12-10'"))} << part
                                           << QStringLiteral("2026-12-10") << QStringList{};
  }
  void Regras() {
    QFETCH(QStringList, sql);
    QFETCH(QString, operacao);
    QFETCH(QString, pagamento);
    QFETCH(QStringList, codigos);
    for (const QString& s : sql) p->Executar(s);
    DataPagamento = pagamento.isEmpty() ? DataNula : DataIso(pagamento);
    QVERIFY(Arvore.MontarArvore());
    TVinculo v;
    QVERIFY(TArvore::CarregarVinculo(v, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    const bool passou = Arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, operacao, nullptr);
    QCOMPARE(passou, codigos.isEmpty());
    QCOMPARE(v.CodigoMensagem, codigos.isEmpty() ? QString() : TUtilitarios::CodigoRegra(codigos.last()));
    QCOMPARE(CodigosAchados(), codigos);
    QVERIFY(p->Apresentador.Mostrados.empty());

    // A job over many links finds nodes and pending changes through the key index: same answers.
    const TIdNo no = Arvore.NoDoVinculo(1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10));
    QVERIFY(no != 0);
    TArvore::TEscopoChaves indice(Arvore);
    QCOMPARE(Arvore.NoDoVinculo(1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)), no);
    QCOMPARE(Arvore.NoDoVinculo(1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 11)), TIdNo(0));
    TVinculo w;
    QVERIFY(TArvore::CarregarVinculo(w, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    QCOMPARE(Arvore.VerificarParticipacao(TArvore::ModoRegistrar, w, operacao, nullptr), passou);
    QCOMPARE(w.CodigoMensagem, v.CodigoMensagem);
  }

  // Mode 2 records every failing rule; mode 1 shows the first and stops.
  void ModosDeVerificacao() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2027-02-01'") + Onde(Alfa, Ana));
    p->Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET DT_DISSIDIO = '2027-01-01'") + Onde(Alfa, Ana));
    QVERIFY(Arvore.MontarArvore());
    TVinculo v;
    QVERIFY(TArvore::CarregarVinculo(v, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    QVERIFY(!Arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, QStringLiteral("FECHAMENTO"), nullptr));
    QCOMPARE(CodigosAchados(), (QStringList{"223", "420"}));
    TVinculo w;
    QVERIFY(TArvore::CarregarVinculo(w, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    QVERIFY(!Arvore.VerificarParticipacao(TArvore::ModoMostrar, w, QStringLiteral("PARTICIPAR"), nullptr));
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0223"});
    QCOMPARE(Achados(), 2);
  }

  // A flagged link runs the registration check first and fails with its code.
  void VinculoInconsistente() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S', CO_CBO = '999999'") +
                Onde(Alfa, Ana));
    QVERIFY(Arvore.MontarArvore());
    TVinculo v;
    QVERIFY(TArvore::CarregarVinculo(v, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    TVinculo conferencia;
    QVERIFY(TArvore::CarregarVinculo(conferencia, 1, Alfa, Ana, 1, Datas::Codificar(2020, 1, 10)));
    const QString esperado = ValidarVinculoCadastro(conferencia);
    QVERIFY(!esperado.isEmpty());
    QVERIFY(!Arvore.VerificarParticipacao(TArvore::ModoRegistrar, v, QStringLiteral("PARTICIPAR"), nullptr));
    QCOMPARE(v.CodigoMensagem, esperado);
  }

  // ------------------------------------------------------------ warnings
  void Avisos() {
    Conta(*p, Beta, Bruno, 1, 3, 0, QStringLiteral("2026-12-05"), 0); // company situation 0, link situation 3
    Conta(*p, Alfa, Ana, 2, 1, 500, QStringLiteral("2026-12-05"));    // balance differs from the informed one
    QVERIFY(Arvore.MontarArvore());
    QCOMPARE(Arvore.AvisoParticipacao(Arvore.Raiz(), 0), QStringLiteral("0416"));
    QCOMPARE(Arvore.AvisoParticipacao(No(1, Beta), 1), QStringLiteral("0417"));
    QCOMPARE(Arvore.AvisoParticipacao(No(2, Beta, Bruno), 2), QStringLiteral("0418"));
    QCOMPARE(Arvore.AvisoParticipacao(No(2, Alfa, Ana), 2), QStringLiteral("0435"));
    QCOMPARE(Arvore.AvisoParticipacao(No(2, Beta, Carla), 2), QString());
    QCOMPARE(Arvore.AvisoParticipacao(No(1, Alfa), 1), QString());
  }

  // Declining 0417 marks the company's other links and skips those in account situation 3.
  void RecusarAviso0417() {
    Conta(*p, Beta, Bruno, 1, 3, 0, QStringLiteral("2026-12-05"), 0);
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    p->Apresentador.Responder(mrNo);
    QCOMPARE(c.Participar(No(1, Beta)), TResultadoMovimento::Feito);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0417"});
    QCOMPARE(Estado(Beta, Bruno), 0);
    QCOMPARE(Estado(Beta, Carla), 1);
    QCOMPARE(Rec(No(1, Beta)).Imagem, 9);
    QCOMPARE(Rec(No(2, Beta, Carla)).Imagem, 11);
    QCOMPARE(Rec(No(2, Beta, Bruno)).Imagem, 3);
  }

  // ------------------------------------------------------------ marking
  void MarcarTodosEDesmarcar() {
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    QCOMPARE(c.Participar(Arvore.Raiz()), TResultadoMovimento::Feito);
    QVERIFY(p->Apresentador.Mostrados.empty());
    QCOMPARE(Estado(Alfa, Ana), 1);
    QCOMPARE(Estado(Beta, Bruno), 1);
    QCOMPARE(Estado(Gama, Davi), 2); // closed links are not marked
    QCOMPARE(Arvore.ContarParticipantes(), 5); // two companies and three links
    QCOMPARE(Rec(No(1, Gama)).Imagem, 24);

    QCOMPARE(c.Desmarcar(No(2, Beta, Bruno)), TResultadoMovimento::Feito);
    QCOMPARE(Estado(Beta, Bruno), 0);
    QCOMPARE(Rec(No(2, Beta, Bruno)).Imagem, 3);
    QCOMPARE(Rec(No(1, Beta)).Imagem, 9); // CARLA still takes part
    QCOMPARE(c.Desmarcar(No(1, Beta)), TResultadoMovimento::Feito);
    QCOMPARE(Estado(Beta, Carla), 0);
    QCOMPARE(Rec(No(1, Beta)).Imagem, 1);
    QCOMPARE(c.Desmarcar(Arvore.Raiz()), TResultadoMovimento::Feito);
    QCOMPARE(Estado(Alfa, Ana), 0);
    QCOMPARE(Estado(Gama, Davi), 2);
    QCOMPARE(Arvore.ContarParticipantes(), 0);
  }

  // A company all of whose links fail marks nothing and asks FE0224: Yes prints, No says FE0400.
  void EmpresaSemVinculoValido_data() {
    QTest::addColumn<int>("resposta");
    QTest::addColumn<QStringList>("mostrados");
    QTest::addColumn<int>("impressos");
    QTest::newRow("imprime") << int(mrYes) << QStringList{"FE0224"} << 1;
    QTest::newRow("não imprime") << int(mrNo) << QStringList{"FE0224", "FE0400"} << 0;
  }
  void EmpresaSemVinculoValido() {
    QFETCH(int, resposta);
    QFETCH(QStringList, mostrados);
    QFETCH(int, impressos);
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2027-02-01' "
                               "WHERE NU_INSCRICAO = %1").arg(Beta));
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    int impressoes = 0;
    c.ImprimirFechamento = [&] { ++impressoes; };
    p->Apresentador.Responder(resposta);
    QCOMPARE(c.Participar(No(1, Beta)), TResultadoMovimento::Falhas);
    QCOMPARE(Textos(p->Apresentador), mostrados);
    QCOMPARE(impressoes, impressos);
    QCOMPARE(Rec(No(1, Beta)).Imagem, 1);
    QCOMPARE(Estado(Beta, Bruno), 0);
    QCOMPARE(Estado(Beta, Carla), 0);
    QCOMPARE(Achados(), 2);
  }

  // Without a payment date: an error for a company or link, information for the root.
  void SemDataDePagamento_data() {
    QTest::addColumn<int>("nivel");
    QTest::addColumn<int>("tipo");
    QTest::newRow("raiz") << 0 << int(TTipoDialogo::Informacao);
    QTest::newRow("empresa") << 1 << int(TTipoDialogo::Erro);
    QTest::newRow("vínculo") << 2 << int(TTipoDialogo::Erro);
  }
  void SemDataDePagamento() {
    QFETCH(int, nivel);
    QFETCH(int, tipo);
    DataPagamento = DataNula;
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    const TIdNo no = nivel == 0 ? Arvore.Raiz() : nivel == 1 ? No(1, Alfa) : No(2, Alfa, Ana);
    QCOMPARE(c.Participar(no), TResultadoMovimento::Recusado);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0062"});
    QCOMPARE(int(p->Apresentador.Ultimo()->tipo), tipo);
    QCOMPARE(Estado(Alfa, Ana), 0);
  }

  void NoBloqueado() {
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    for (TIdNo no : {No(1, Gama), No(2, Gama, Davi)}) {
      p->Apresentador.Limpar();
      QCOMPARE(c.Participar(no), TResultadoMovimento::Recusado);
      QCOMPARE(c.Desmarcar(no), TResultadoMovimento::Recusado);
      QCOMPARE(p->Apresentador.Mostrados.size(), size_t(2));
      QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("O item selecionado não pode ser modificado."));
    }
    QCOMPARE(Estado(Gama, Davi), 2);
  }

  // A link whose movement code cannot be read: marking it fails with the code (silently ending
  // the action), the closing check records it and takes it out of the movement.
  void CodigoDeMovimentacaoDesconhecido() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'X9'") + Onde(Beta, Bruno));
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    QCOMPARE(c.Participar(No(2, Beta, Bruno)), TResultadoMovimento::Abortado);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0338"});
    QCOMPARE(Estado(Beta, Bruno), 0);

    // Taking part anyway (as an older version could leave it).
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1"));
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL") + Onde(Beta, Carla));
    QVERIFY(Arvore.MontarArvore());
    p->Apresentador.Limpar();
    QCOMPARE(c.VerificarFechamento(), TResultadoMovimento::Falhas);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0368"});
    QCOMPARE(CodigosAchados(), (QStringList{"338", "27"}));
    QCOMPARE(Estado(Beta, Bruno), 0);
    QCOMPARE(Estado(Beta, Carla), 0);
    QCOMPARE(Rec(No(2, Beta, Bruno)).Imagem, 3);
    QCOMPARE(Estado(Alfa, Ana), 1);
    QCOMPARE(Estado(Gama, Davi), 1);
  }

  // ------------------------------------------------------------ withdrawal
  void RetiradaPerguntaAntesDaTransacao_data() {
    QTest::addColumn<int>("resposta");
    QTest::newRow("sim") << int(mrYes);
    QTest::newRow("não") << int(mrNo);
  }
  void RetiradaPerguntaAntesDaTransacao() {
    QFETCH(int, resposta);
    QVERIFY(Arvore.MontarArvore());
    TApresentadorTransacao a;
    DefinirApresentador(&a);
    a.Responder(resposta);
    TControleMovimento c;
    const TResultadoMovimento r = c.Retirar(No(2, Gama, Davi));
    DefinirApresentador(&p->Apresentador);
    QCOMPARE(a.EmTransacao, std::vector<bool>{false});
    QCOMPARE(r, resposta == mrYes ? TResultadoMovimento::Feito : TResultadoMovimento::Cancelado);
    QCOMPARE(Estado(Gama, Davi), resposta == mrYes ? 0 : 2);
    QCOMPARE(Rec(No(2, Gama, Davi)).Imagem, resposta == mrYes ? 3 : 23);
    QCOMPARE(Rec(No(1, Gama)).Imagem, resposta == mrYes ? 1 : 24);
    QVERIFY(!Sessao->EmTransacao());
  }

  // A statement that fails inside the withdrawal: everything stays as it was, nothing is shown.
  void RetiradaDesfeita() {
    Conta(*p, Gama, Davi, 1, 1, 10000);
    p->Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                               "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (") +
                Chave(Gama, Davi) + QStringLiteral(", 406, 'N', 1)"));
    p->Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_RETIRADA 'retirada recusada'"));
    p->Executar(QStringLiteral("CREATE TRIGGER T_TESTE_RETIRADA FOR SFGTBG05_ALTERACAO_CADASTRAL BEFORE DELETE AS "
                               "BEGIN EXCEPTION E_TESTE_RETIRADA; END"));
    QVERIFY(Arvore.MontarArvore());
    const TArrArvore antes = Arvore.Registros();
    TControleMovimento c;
    for (TIdNo no : {No(2, Gama, Davi), No(1, Gama), Arvore.Raiz()}) {
      p->Apresentador.Limpar();
      p->Apresentador.Responder(mrYes);
      QCOMPARE(c.Retirar(no), TResultadoMovimento::Abortado);
      QVERIFY2(c.ErroRetirada.contains(QStringLiteral("retirada recusada")), qPrintable(c.ErroRetirada));
      QCOMPARE(p->Apresentador.Mostrados.size(), size_t(1)); // only the question
      QCOMPARE(Estado(Gama, Davi), 2);
      QCOMPARE(p->Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG05_ALTERACAO_CADASTRAL")), 1);
      const TArrArvore depois = Arvore.Registros();
      QCOMPARE(depois.size(), antes.size());
      for (size_t i = 0; i < antes.size(); ++i) {
        QCOMPARE(depois[i].Imagem, antes[i].Imagem);
        QCOMPARE(depois[i].EstadoMovimento, antes[i].EstadoMovimento);
      }
      QVERIFY(!Sessao->EmTransacao());
    }
    QVERIFY(p->LerArquivo(QStringLiteral("LogErro.log")).contains(QStringLiteral("retirada recusada")));
  }

  // The root withdrawal with no closed link still deletes every change and recomputes.
  void RetiradaDaRaizSemEncerrados() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1") + Onde(Gama, Davi));
    Conta(*p, Alfa, Ana, 1, 1, 10000);
    p->Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                               "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, IC_CONFIRMACAO, "
                               "NU_EMPREGADO_VELSA_ALT_CDSTL) VALUES (") +
                Chave(Alfa, Ana) + QStringLiteral(", 406, 'N', 1)"));
    QVERIFY(Arvore.MontarArvore());
    QCOMPARE(p->Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG05_ALTERACAO_CADASTRAL")), 1);
    TControleMovimento c;
    TIdNo mostrado = 0;
    c.MostrarFrameNo = [&](TIdNo no) { mostrado = no; };
    p->Apresentador.Responder(mrYes);
    QCOMPARE(c.Retirar(Arvore.Raiz()), TResultadoMovimento::Feito);
    QCOMPARE(p->Contar(QStringLiteral("SELECT NU_PIS FROM SFGTBG05_ALTERACAO_CADASTRAL")), 0);
    QCOMPARE(Estado(Gama, Davi), 1); // state 1 is not withdrawn
    QCOMPARE(mostrado, Arvore.Raiz());
    for (const TRecArvore& r : Arvore.Registros()) QVERIFY(r.TipoNo != QLatin1String("C"));
  }

  // ------------------------------------------------------------ opening
  void Abertura_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<bool>("salva");
    QTest::newRow("com índice") << QStringLiteral("14/12/2026") << QString() << true;
    QTest::newRow("inválida") << QStringLiteral("31/02/2026") << QStringLiteral("FE0063") << false;
    QTest::newRow("vazia") << QString() << QStringLiteral("FE0062") << false;
    QTest::newRow("fora da vigência") << QStringLiteral("10/02/2027") << QStringLiteral("FE0201") << false;
    QTest::newRow("sábado da vigência") << QStringLiteral("12/12/2026") << QStringLiteral("FE0397") << false;
  }
  void Abertura() {
    QFETCH(QString, data);
    QFETCH(QString, mensagem);
    QFETCH(bool, salva);
    QVERIFY(Arvore.MontarArvore());
    const TDateTime d = data.isEmpty() ? DataNula : TUtilitarios::TextoParaData(data);
    TControleMovimento c;
    const TAbertura a = c.SalvarAbertura(d);
    QCOMPARE(a.Salva, salva);
    QCOMPARE(Textos(p->Apresentador), mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
    QCOMPARE(DataPagamento, salva ? d : P);
    if (salva) {
      QCOMPARE(p->Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), QStringLiteral("14/12/2026"));
      QCOMPARE(a.VinculoComplemento, No(2, Alfa, Ana));
    }
  }

  // A business day of the period without its pro-rata row keeps the edit open silently.
  void AberturaDiaUtilSemIndice() {
    QVERIFY(Arvore.MontarArvore());
    p->Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA WHERE DT_RECOLHIMENTO_PRORATA = '2026-12-15'"));
    TControleMovimento c;
    QVERIFY(!c.SalvarAbertura(Datas::Codificar(2026, 12, 15)).Salva);
    QVERIFY(p->Apresentador.Mostrados.empty());
    QCOMPARE(DataPagamento, P);
  }

  // A failed store keeps the old date and says FE0144.
  void AberturaGravacaoFalha() {
    AbrirMovimento(*p);
    p->Executar(QStringLiteral("CREATE EXCEPTION E_TESTE_ABERTURA 'abertura recusada'"));
    p->Executar(QStringLiteral("CREATE TRIGGER T_TESTE_ABERTURA FOR SFGTBG01_ABERTURA_RECOLHIMENTO BEFORE UPDATE AS "
                               "BEGIN EXCEPTION E_TESTE_ABERTURA; END"));
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    QVERIFY(!c.SalvarAbertura(Datas::Codificar(2026, 12, 14)).Salva);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0144"});
    QCOMPARE(DataPagamento, P);
    QCOMPARE(p->Valor(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), QStringLiteral("10/12/2026"));
  }

  void PerguntaComplemento() {
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    TIdNo selecionado = 0;
    c.SelecionarNo = [&](TIdNo no) { selecionado = no; };
    const TAbertura a = c.SalvarAbertura(Datas::Codificar(2026, 12, 14));
    p->Apresentador.Responder(mrYes);
    c.PerguntarComplemento(a);
    QCOMPARE(p->Apresentador.Ultimo()->texto, QStringLiteral("Deseja Incluir Complemento Saldo?"));
    QCOMPARE(selecionado, No(2, Alfa, Ana));
  }

  // ------------------------------------------------------------ simulation
  void Simulacao() {
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    QCOMPARE(c.Participar(Arvore.Raiz()), TResultadoMovimento::Feito);
    int mostradas = 0;
    c.MostrarSimulacao = [&](const TSimulacao&) { ++mostradas; };
    TSimulacao s;
    QCOMPARE(c.Simular(0, s), TResultadoMovimento::Feito);
    QCOMPARE(mostradas, 1);
    QCOMPARE(s.Empresas.size(), size_t(2));
    QCOMPARE(s.Trabalhadores.size(), size_t(3));
    double soma = 0;
    for (const auto& t : s.Trabalhadores) {
      QVERIFY(t.Val_Tot_Rec > 0);
      QCOMPARE(t.Remu406, 1000.0);
      QCOMPARE(t.Remu407, 500.0);
      soma += t.Val_Tot_Rec;
    }
    QCOMPARE(s.Empresas[0].Subtotal + s.Empresas[1].Subtotal, soma);
    QCOMPARE(s.Empresas[1].RazaoSocial, QStringLiteral("BETA SERVICOS SA"));

    // Company and link scopes.
    QCOMPARE(c.Simular(No(1, Beta), s), TResultadoMovimento::Feito);
    QCOMPARE(s.Trabalhadores.size(), size_t(2));
    QCOMPARE(c.Simular(No(2, Alfa, Ana), s), TResultadoMovimento::Feito);
    QCOMPARE(s.Trabalhadores.size(), size_t(1));
    QCOMPARE(s.Empresas.size(), size_t(1));
    // Out of the movement: FE0108.
    QCOMPARE(c.Simular(No(1, Gama), s), TResultadoMovimento::Recusado);
    QCOMPARE(p->Apresentador.Ultimo()->texto.left(6), QStringLiteral("FE0108"));
    QCOMPARE(Achados(), 0);
  }

  // A negative total ends the simulation with FE0372 and no screen; a failed check before it
  // has already taken its link out.
  void SimulacaoNegativa() {
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0"));
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET DT_MOVIMENTACAO_VINCULO = '2027-02-01'") + Onde(Alfa, Ana));
    p->Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_REMUNERACAO_ANTERIOR_RSCSO = -90000, "
                               "VR_SALDO_RESCISORIO = 0") + Onde(Beta, Bruno));
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    int mostradas = 0;
    c.MostrarSimulacao = [&](const TSimulacao&) { ++mostradas; };
    TSimulacao s;
    QCOMPARE(c.Simular(0, s), TResultadoMovimento::Recusado);
    QCOMPARE(Textos(p->Apresentador), QStringList{"FE0372"});
    QVERIFY2(p->Apresentador.Ultimo()->texto.contains(QStringLiteral("12/2026")), qPrintable(p->Apresentador.Ultimo()->texto));
    QCOMPARE(mostradas, 0);
    QCOMPARE(Estado(Alfa, Ana), 0);
    QCOMPARE(Estado(Beta, Bruno), 1);
  }

  // ------------------------------------------------------------ closing driver
  void Fechamento() {
    AbrirMovimento(*p);
    p->Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE IC_ESTADO_MOVIMENTO = 0"));
    QVERIFY(Arvore.MontarArvore());
    TControleMovimento c;
    TGeracaoTeste g;
    c.Geracao = &g;
    QList<bool> habilitacoes;
    c.HabilitarMovimento = [&](bool h) { habilitacoes << h; };
    p->Apresentador.Responder(mrNo);
    QCOMPARE(c.Fechar(), TResultadoMovimento::Cancelado);
    QCOMPARE(g.Chamadas, 0);
    QCOMPARE(Textos(p->Apresentador), QStringList{"990404"});

    g.Sucesso = false;
    p->Apresentador.Limpar();
    p->Apresentador.Responder(mrYes);
    p->Apresentador.Responder(mrNo);
    QCOMPARE(c.Fechar(), TResultadoMovimento::Falhas);
    QCOMPARE(Textos(p->Apresentador), (QStringList{"990404", "FE0367", "990476"}));
    QCOMPARE(DataPagamento, P);
    QCOMPARE(Estado(Alfa, Ana), 1);

    g.Sucesso = true;
    p->Apresentador.Limpar();
    p->Apresentador.Responder(mrYes);
    QCOMPARE(c.Fechar(), TResultadoMovimento::Feito);
    QCOMPARE(Textos(p->Apresentador), (QStringList{"990404", "990245"}));
    QCOMPARE(habilitacoes, (QList<bool>{false, true, false, true}));
    QCOMPARE(DataPagamento, DataNula);
    QCOMPARE(p->Contar(QStringLiteral("SELECT DT_PAGAMENTO FROM SFGTBG01_ABERTURA_RECOLHIMENTO")), 0);
    for (const TRecArvore& r : Arvore.Registros())
      if (r.TipoNo == QLatin1String("F")) QCOMPARE(r.Imagem, 23);
    QCOMPARE(Rec(No(1, Beta)).Imagem, 24);
  }
};

QTEST_GUILESS_MAIN(TesteMovimento)
#include "test_movimento.moc"
