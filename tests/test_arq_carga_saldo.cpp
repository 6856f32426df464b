// The balance file load: the layout tables, a table of small files with the findings and
// accounts each must give, the replacement of a link's accounts (A, B, A), the registration
// changes of PIS situation 2, the protocol row of the answered request, and the confirmation of
// held-back accounts (stored whole or not at all).
#include "apoio.h"
#include "geradorSaldo.h"
#include "unArqCargaSaldo.h"
#include "unGlobais.h"
#include "unProtocolo.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QtTest>
#include <functional>

namespace {

using TAlteracao = std::function<void(TArquivoSaldoTeste&, QStringList&)>;

// The registration of a processed-guide file (links in state 'estado'), without its sent file.
TArquivoGuiaTeste Cadastro(TPastaTeste& p, int empresas = 1, int trabalhadores = 2, int estado = 0) {
  TArquivoGuiaTeste g = TArquivoGuiaTeste::Padrao(empresas, trabalhadores);
  g.GravarBanco(*Sessao, estado, false);
  Q_UNUSED(p);
  return g;
}

bool Carregar(TPastaTeste& p, const QStringList& linhas, TArqCargaSaldo& carga) {
  p.GravarArquivo(QStringLiteral("saldo.QEL"), BytesArquivo(linhas));
  carga.NomeArquivo = p.Caminho(QStringLiteral("saldo.QEL"));
  carga.DataImportacao = Datas::Codificar(2024, 11, 6) + 0.5;
  return carga.Importar();
}

QList<int> Codigos(TPastaTeste& p) {
  QList<int> r;
  auto ds = Sessao->ExecutarConsulta(QStringLiteral(
      "SELECT NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 2 ORDER BY NU_INCONSISTENCIA"));
  for (int i = 0; i < ds->RecordCount(); ++i) r << static_cast<int>(ds->Valor(i, 0).inteiro);
  Q_UNUSED(p);
  return r;
}

QString Key(qint64 pis) { return QStringLiteral(" WHERE NU_PIS = ") + QString::number(pis); }

// An account of a link as it stands before the load.
void ContaAntiga(TPastaTeste& p, const TEmpresaGuiaTeste& e, const TTrabalhadorGuiaTeste& w, qint64 numero,
                 const QString& saldo) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "DT_ADMISSAO_VINCULO, NU_CATEGORIA, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_PIS, VR_SALDO_RESCISORIO) VALUES (1, ") +
             e.Inscricao + QStringLiteral(", ") + QString::number(w.PIS) + QStringLiteral(", ") +
             TUtilitarios::SQLData(w.Admissao, true) + QStringLiteral(", 1, 'ANTIGO', ") +
             QString::number(numero) + QStringLiteral(", 0, 1, ") + saldo + QStringLiteral(")"));
}

struct TCaso {
  const char* nome;
  TAlteracao alterar;
  QList<int> codigos; // the findings, in order
  bool limpo;
  QString codigo;     // CodigoMensagem afterwards
  int contas;         // rows in the account table afterwards
};

const std::vector<TCaso>& Casos() {
  static const std::vector<TCaso> casos{
      {"limpo", [](TArquivoSaldoTeste&, QStringList&) {}, {}, true, QStringLiteral("0402"), 2},
      {"duas linhas", [](TArquivoSaldoTeste&, QStringList& l) { l = l.mid(0, 2); }, {401}, false,
       QStringLiteral("0402"), 0},
      {"situacao 1 sem contas",
       [](TArquivoSaldoTeste& a, QStringList& l) {
         a.Empresas[0].Situacao = 1;
         a.Empresas[0].Contas.clear();
         l = a.Linhas();
       },
       {439}, false, QStringLiteral("0402"), 0},
      {"saldo em centavos",
       [](TArquivoSaldoTeste& a, QStringList& l) {
         a.Empresas[0].Contas[0].Saldo = 12345;
         l = a.Linhas();
         QVERIFY(l[2].mid(74, 13) == QLatin1String("0000000012345"));
       },
       {}, true, QStringLiteral("0402"), 2},
      {"contagem do registro 8",
       [](TArquivoSaldoTeste&, QStringList& l) { AlterarCampoSaldo(l, 4, QStringLiteral("QuantidadeContas"), QStringLiteral("0000003")); },
       {357}, false, QStringLiteral("0253"), 2},
      {"soma do arquivo",
       [](TArquivoSaldoTeste&, QStringList& l) { AlterarCampoSaldo(l, 5, QStringLiteral("TotalSaldos"), QStringLiteral("0000000000000001")); },
       {330}, false, QStringLiteral("0253"), 2},
      {"saldo com letra",
       [](TArquivoSaldoTeste&, QStringList& l) { AlterarCampoSaldo(l, 3, QStringLiteral("Saldo"), QStringLiteral("00000000001A0")); },
       {11, 358, 330}, false, QStringLiteral("0253"), 2},
      {"zeros da empresa com qualquer sequencia",
       [](TArquivoSaldoTeste&, QStringList& l) { AlterarCampoSaldo(l, 1, QStringLiteral("Sequencia"), QStringLiteral("999999")); },
       {}, true, QStringLiteral("0402"), 2},
      {"data contabil em branco",
       [](TArquivoSaldoTeste&, QStringList& l) { AlterarCampoSaldo(l, 1, QStringLiteral("DataContabil"), QString()); },
       {370}, false, QStringLiteral("0402"), 0},
      {"vinculo nao cadastrado",
       [](TArquivoSaldoTeste& a, QStringList& l) {
         a.Empresas[0].Contas[1].PIS = TArquivoGuiaTeste::PISValido(77);
         l = a.Linhas();
       },
       {289}, false, QStringLiteral("0253"), 1},
      {"vinculo nao cadastrado com campo errado",
       [](TArquivoSaldoTeste& a, QStringList& l) {
         a.Empresas[0].Contas[1].PIS = TArquivoGuiaTeste::PISValido(77);
         a.Empresas[0].Contas[1].Mes = 13;
         l = a.Linhas();
       },
       {34}, false, QStringLiteral("0253"), 1},
      {"linha de 40 caracteres",
       [](TArquivoSaldoTeste&, QStringList& l) { l[3] = l[3].left(40); },
       // Empty fields are digits of nothing: the rules speak, and the zeros filler is short.
       {358, 330, 129, 15, 109, 285, 13}, false, QStringLiteral("0253"), 1},
      {"tipo desconhecido", [](TArquivoSaldoTeste&, QStringList& l) { l[3][0] = QLatin1Char('5'); }, {113}, false,
       QStringLiteral("0402"), 0},
      {"registro fora de sequencia", [](TArquivoSaldoTeste&, QStringList& l) { l.move(4, 3); }, {135}, false,
       QStringLiteral("0402"), 0},
  };
  return casos;
}

} // namespace

class TesteArqCargaSaldo : public QObject {
  Q_OBJECT
private slots:
  // Records 0, 1 and 2 cover positions 1 to 160 without a gap; the read fields of 8 and 9 stay
  // inside the line.
  void Layout_data() {
    QTest::addColumn<QString>("tipo");
    for (const QString& t : LayoutSaldo::TiposRegistro()) QTest::newRow(qPrintable(t)) << t;
  }
  void Layout() {
    QFETCH(QString, tipo);
    const TLayoutRegistro* l = LayoutSaldo::Layout(tipo);
    QVERIFY(l);
    int proxima = 1;
    for (const TCampoLayout& c : l->Campos) {
      QVERIFY2(c.Inicio >= proxima, qPrintable(c.Nome));
      if (tipo.toInt() <= 2) QCOMPARE(c.Inicio, proxima);
      proxima = c.Fim() + 1;
    }
    if (tipo.toInt() <= 2) QCOMPARE(proxima, LayoutSaldo::TamanhoLinha + 1);
    else QVERIFY(proxima <= LayoutSaldo::TamanhoLinha + 1);
    // A short line reads its fields empty or cut, never fails.
    TRegLinhaSaldo r;
    QVERIFY(TArqCargaSaldo::SepararCampos(tipo, r));
    QCOMPARE(r.Campo(QStringLiteral("Sequencia")), QString());
  }

  void Arquivos_data() {
    QTest::addColumn<int>("caso");
    for (size_t i = 0; i < Casos().size(); ++i) QTest::newRow(Casos()[i].nome) << static_cast<int>(i);
  }
  void Arquivos() {
    QFETCH(int, caso);
    const TCaso& c = Casos()[static_cast<size_t>(caso)];
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p);
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    QStringList l = a.Linhas();
    c.alterar(a, l);
    TArqCargaSaldo carga;
    QCOMPARE(Carregar(p, l, carga), c.limpo);
    QCOMPARE(Codigos(p), c.codigos);
    QCOMPARE(carga.CodigoMensagem, c.codigo);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), c.contas);
    if (c.codigos == QList<int>{439})
      QCOMPARE(p.Valor(QStringLiteral("SELECT TRIM(DE_CONTEUDO_CAMPO) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")),
               QStringLiteral("Ocorrência:"));
    if (c.codigos == QList<int>{401})
      QCOMPARE(p.Valor(QStringLiteral("SELECT COALESCE(NU_LINHA_ERRO, 0) FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")),
               QStringLiteral("0"));
    if (QByteArray(c.nome) == "saldo em centavos")
      QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_SALDO_RESCISORIO AS VARCHAR(20)) FROM SFGTBG10_CONTA_EMPREGADO_FGTS") +
                       Key(g.Empresas[0].Trabalhadores[0].PIS)),
               QStringLiteral("123.45"));
  }

  // Two records 2 of one link, apart (A, B, A): the link's old accounts go once, both new ones
  // stay, and its termination balance is the sum of its PIS-situation-1 accounts.
  void ContasDeUmVinculo() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p);
    const TTrabalhadorGuiaTeste& wa = g.Empresas[0].Trabalhadores[0];
    ContaAntiga(p, g.Empresas[0], wa, 9, QStringLiteral("999.00"));
    ContaAntiga(p, g.Empresas[0], wa, 8, QStringLiteral("1.00"));
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    TContaSaldoTeste segunda = a.Empresas[0].Contas[0];
    segunda.Numero = 5555;
    segunda.Saldo = 2500;
    a.Empresas[0].Contas.push_back(segunda); // A, B, A
    TArqCargaSaldo carga;
    QVERIFY(Carregar(p, a.Linhas(), carga));
    QCOMPARE(carga.ContasGravadas, 3);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS") + Key(wa.PIS)), 2);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = 'ANTIGO'")), 0);
    QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_SALDO_RESCISORIO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO") +
                     Key(wa.PIS)),
             QStringLiteral("125.00"));
    // An account of PIS situation 2 (another name: a change) stays out of the balance.
    p.Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET NU_SITUACAO_PIS = 1"));
    a.Empresas[0].Contas[2].SituacaoPIS = 2;
    a.Empresas[0].Contas[2].Nome = QStringLiteral("OUTRO NOME");
    TArqCargaSaldo outra;
    QVERIFY(Carregar(p, a.Linhas(), outra));
    QCOMPARE(p.Valor(QStringLiteral("SELECT CAST(VR_SALDO_RESCISORIO AS VARCHAR(20)) FROM SFGTBG06_INFORMACAO_RESCISAO") +
                     Key(wa.PIS)),
             QStringLiteral("100.00"));
  }

  // A company of situation 3: its earlier accounts go, the new rows (no account at the bank)
  // are stored at 0; the load is not clean.
  void EmpresaSemConta() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p);
    ContaAntiga(p, g.Empresas[0], g.Empresas[0].Trabalhadores[1], 9, QStringLiteral("50.00"));
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    a.Empresas[0].Situacao = 3;
    for (TContaSaldoTeste& c : a.Empresas[0].Contas) c = TContaSaldoTeste::SemConta(c.PIS, c.Admissao);
    TArqCargaSaldo carga;
    QVERIFY(!Carregar(p, a.Linhas(), carga));
    QCOMPARE(Codigos(p), QList<int>());
    QCOMPARE(carga.CodigoMensagem, QStringLiteral("0253"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE VR_SALDO_RESCISORIO = 0 AND "
                                     "NU_EMPREGADO_VELSA = 0 AND NU_SITUACAO_CONTA_EMPREGADO = 3")),
             2);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS")), 2);
  }

  // PIS situation 2: the bank's name equal to the registered one (case aside) opens no change
  // and the load is not clean; another name opens a pending change of that account and the load
  // stays clean. A second load rewrites the change instead of adding one.
  void SituacaoPIS2_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("limpo");
    QTest::addColumn<int>("alteracoes");
    QTest::newRow("mesmo nome") << QStringLiteral("trabalhador de teste") << false << 0;
    QTest::newRow("outro nome") << QStringLiteral("TRABALHADORA DE TESTE") << true << 1;
  }
  void SituacaoPIS2() {
    QFETCH(QString, nome);
    QFETCH(bool, limpo);
    QFETCH(int, alteracoes);
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p);
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    a.Empresas[0].Contas[0].SituacaoPIS = 2;
    a.Empresas[0].Contas[0].Nome = nome;
    for (int vez = 0; vez < 2; ++vez) {
      TArqCargaSaldo carga;
      QCOMPARE(Carregar(p, a.Linhas(), carga), limpo);
      QCOMPARE(carga.Alterou, alteracoes > 0);
      QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG05_ALTERACAO_CADASTRAL WHERE NU_TIPO_ALTERACAO = 406 AND "
                                       "IC_CONFIRMACAO = 'N' AND NU_EMPREGADO_VELSA_ALT_CDSTL = 1000 AND "
                                       "NU_EMPRESA_VELSA_ALT_CADASTRAL = 4321 AND DE_CONTEUDO_ANTERIOR = 'TRABALHADORA DE TESTE'")),
               alteracoes);
      QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG05_ALTERACAO_CADASTRAL")), alteracoes);
    }
  }

  // The header's identifier names the request this file answers: a kind-7 sent file becomes
  // valid with the import time; a sent file of another kind with that identifier keeps its
  // flag and date.
  void Protocolo_data() {
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("marcado");
    QTest::newRow("solicitacao de saldo") << TProtocolo::TipoSolicitacaoSaldo << true;
    QTest::newRow("arquivo rescisorio") << TProtocolo::TipoRescisorio << false;
  }
  void Protocolo() {
    QFETCH(int, tipo);
    QFETCH(bool, marcado);
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p);
    const TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    TProtocolo protocolo;
    protocolo.Identificador = a.Identificador;
    protocolo.TipoArquivo = tipo;
    protocolo.NomeArquivo = QStringLiteral("pedido.QEL");
    protocolo.ArquivoValido = QStringLiteral("N");
    protocolo.DataGeracao = Datas::Codificar(2020, 4, 1);
    QVERIFY(protocolo.Incluir());
    const QString sql = QStringLiteral(
        "SELECT COALESCE(IC_ARQUIVO_VALIDO, '-') || ' ' || CAST(DT_GERACAO_ARQUIVO AS VARCHAR(30)) FROM SFGTBG13_ARQUIVO");
    const QString antes = p.Valor(sql);
    TArqCargaSaldo carga;
    QVERIFY(Carregar(p, a.Linhas(), carga));
    if (marcado) QVERIFY2(p.Valor(sql).startsWith(QLatin1String("S 2024-11-06 12:00:00")), qPrintable(p.Valor(sql)));
    else QCOMPARE(p.Valor(sql), antes);
  }

  // Accounts of a closed link are held back; confirming the link clears its calculation,
  // stores its accounts under the registered name and puts it back to state 0.
  void Confirmacao() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p, 1, 2, 2);
    const TTrabalhadorGuiaTeste& w = g.Empresas[0].Trabalhadores[0];
    ContaAntiga(p, g.Empresas[0], w, 9, QStringLiteral("7.00"));
    p.Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DEPOSITO_RESCISAO = 10"));
    TArquivoSaldoTeste a = TArquivoSaldoTeste::De(g);
    a.Empresas[0].Contas[0].Nome = QStringLiteral("NOME NO BANCO");
    TArqCargaSaldo carga;
    Carregar(p, a.Linhas(), carga);
    QVERIFY(carga.Reteve);
    QVERIFY(!carga.Gravou);
    QCOMPARE(carga.Retidas.size(), 2);
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = 'ANTIGO'")), 1);

    TConfirmacaoSaldo c;
    QVERIFY(c.Carregar(carga.Retidas));
    QCOMPARE(c.Linhas.size(), 2);
    QCOMPARE(c.Linhas[0].Nome, QStringLiteral("TRABALHADOR DE TESTE"));
    QCOMPARE(c.Linhas[0].EstadoMovimento, 2);
    c.Linhas[0].Marcada = true;
    QVERIFY(c.Salvar());
    QVERIFY(c.Tratado);
    QVERIFY(!c.TodasLimpas); // the bank's name differs from the registered one
    QCOMPARE(c.Confirmados.size(), 1);
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG10_CONTA_EMPREGADO_FGTS") + Key(w.PIS)),
             QStringLiteral("TRABALHADOR DE TESTE"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") + Key(w.PIS)),
             QStringLiteral("0"));
    QCOMPARE(p.Valor(QStringLiteral("SELECT VR_DEPOSITO_RESCISAO FROM SFGTBG06_INFORMACAO_RESCISAO") + Key(w.PIS)),
             QString());
    // The unmarked link is untouched.
    const qint64 outro = g.Empresas[0].Trabalhadores[1].PIS;
    QCOMPARE(p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO") + Key(outro)),
             QStringLiteral("2"));
    QCOMPARE(p.Contar(QStringLiteral("SELECT * FROM SFGTBG10_CONTA_EMPREGADO_FGTS") + Key(outro)), 0);
  }

  // An insert that fails in the middle of the confirmation leaves everything as it was: the
  // first link keeps its old account and its state.
  void ConfirmacaoFalhaInteira() {
    TPastaTeste p;
    const TArquivoGuiaTeste g = Cadastro(p, 1, 2, 2);
    ContaAntiga(p, g.Empresas[0], g.Empresas[0].Trabalhadores[0], 9, QStringLiteral("7.00"));
    TArqCargaSaldo carga;
    Carregar(p, TArquivoSaldoTeste::De(g).Linhas(), carga);
    const QStringList antes = DumpDados();
    TConfirmacaoSaldo c;
    QVERIFY(c.Carregar(carga.Retidas));
    for (TConfirmacaoSaldo::TLinha& l : c.Linhas) l.Marcada = true;
    const qint64 segundo = g.Empresas[0].Trabalhadores[1].PIS;
    c.AntesDeIncluir = [segundo](const TContaRetida& r) { return r.Chave.PIS != segundo; };
    QVERIFY(!c.Salvar());
    QCOMPARE(c.CodigoMensagem, QStringLiteral("0144"));
    QVERIFY(!c.Tratado);
    QVERIFY(c.Confirmados.isEmpty());
    QVERIFY(!Sessao->EmTransacao());
    QCOMPARE(DumpDados(), antes);
  }
};

QTEST_GUILESS_MAIN(TesteArqCargaSaldo)
#include "test_arq_carga_saldo.moc"
