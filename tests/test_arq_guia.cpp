// The processed-guide import: the record checks on a table of small files (code, line and
// record of the finding each must leave), a clean import (guides stored, links 2 -> 3, sent
// file marked), a failed one (nothing stored, "N", earlier processing dates kept) and a cancel
// in the store pass.
#include "apoio.h"
#include "geradorGuia.h"
#include "unArqGuia.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unTGuiaEmpresa.h"
#include "unUtilitarios.h"
#include <QtTest>

namespace {

// Cancels once the named phase has started and n steps went by inside it.
class TProgressoTeste : public TProgressoArquivo {
public:
  // Name of the phase in which cancelling is allowed; while it is empty, Cancelado never returns
  // true.
  QString FaseCancelar;
  // Number of Avancar calls that must happen inside that phase before cancelling. For example,
  // with 5, Cancelado is false after four steps and true from the fifth step on.
  int PassosAntes = 0;
  // Every phase name, in the order IniciarFase received them, so a test can compare the whole
  // sequence.
  QStringList Fases;
  // Resetting the counter makes PassosAntes count only the steps of the phase that was started
  // last.
  void IniciarFase(const QString& fase) override { Fases << fase; FPassos = 0; }
  void Avancar() override { ++FPassos; }
  bool Cancelado() override {
    // All three conditions must hold: a phase was named, at least one phase has started, and the
    // latest phase is the named one with enough steps taken.
    return !FaseCancelar.isEmpty() && !Fases.isEmpty() && Fases.last() == FaseCancelar && FPassos >= PassosAntes;
  }

private:
  int FPassos = 0;
};

// Keeps every key handed to VinculoProcessado, so a test can count the links the importer
// reported.
class TObservadorTeste : public TObservadorVinculos {
public:
  QList<TChaveVinculoGuia> Chaves;
  void VinculoProcessado(const TChaveVinculoGuia& c) override { Chaves << c; }
};

// One stored finding, reduced to its message number, its line and the text of its record type.
struct TAchado {
  int codigo;
  int linha;
  QString registro;
};

// Reads the stored findings with FiltroArquivo "5", in the order the cursor returns them.
QList<TAchado> Achados(TPastaTeste& pasta) {
  QList<TAchado> r;
  TInconsistencia inc;
  inc.FiltroArquivo = QStringLiteral("5");
  inc.ConsultarInconsistencias();
  // On an empty result the cursor is never positioned, so no entries are added.
  if (inc.QuantidadeRegistros() > 0)
    for (inc.Primeiro(); !inc.Fim(); inc.Proximo()) r << TAchado{inc.NumeroMensagem, inc.LinhaErro, inc.Registro};
  Q_UNUSED(pasta);
  return r;
}

// Produces the same "codigo@linha/registro" text as the achados column of CasosDeBorda_data, for
// example "385@0/00". It is used as the failure message.
QString Listar(const QList<TAchado>& a) {
  QStringList s;
  for (const TAchado& x : a) s << QStringLiteral("%1@%2/%3").arg(x.codigo).arg(x.linha).arg(x.registro);
  return s.join(QLatin1Char(' '));
}

// Every call writes to the same guia.QEL, so a second import in one test reads the new bytes. The
// result is whatever Importar returned.
bool Importar(TPastaTeste& pasta, const QByteArray& bytes, TArqRetornoGuia& imp) {
  pasta.GravarArquivo(QStringLiteral("guia.QEL"), bytes);
  imp.NomeArquivo = pasta.Caminho(QStringLiteral("guia.QEL"));
  return imp.Importar();
}

// Edits of a clean two-company file (companies of 2 workers; the second company's first
// worker has one record 44), by name.
using TEdicao = std::function<void(QStringList&)>;

} // namespace

// The declaration lets QTest carry a std::function as the value of a data column.
Q_DECLARE_METATYPE(TEdicao)

class TesteArqGuia : public QObject {
  Q_OBJECT

  static TArquivoGuiaTeste Base() {
    // Two companies with two workers each, written as lines by Linhas().
    TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao(2, 2);
    // Setting each complement of that worker to 1 produces the 44, 45 and 46 lines at list
    // positions 10 to 12 in the layout below.
    for (int& c : a.Empresas[1].Trabalhadores[0].Complementos) c = 1;
    return a;
  }
  // Lines of Base(): 0 00 | 1 10, 2 40, 3 42, 4 40, 5 42, 6 80 | 7 10, 8 40, 9 42, 10 44, 11 45,
  // 12 46, 13 40, 14 42, 15 80 | 16 90.

private slots:
  // A file with no edits must pass all three phases and leave guides, moved links and the sent
  // file's marks behind.
  void ArquivoLimpo() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    TArqRetornoGuia imp(5);
    TObservadorTeste obs;
    imp.Observador = &obs;
    TProgressoTeste prog;
    imp.Progresso = &prog;
    // The observer and the progress sink are attached before Importar, because both are read
    // during the run.
    const bool ok = Importar(pasta, BytesArquivo(a.Linhas()), imp);
    // If the import fails, the findings it stored are printed.
    QVERIFY2(ok, qPrintable(Listar(Achados(pasta))));
    QVERIFY(imp.CodigoMensagem.isEmpty());
    // The phases must be started exactly in this order and no others.
    QCOMPARE(prog.Fases, (QStringList{QStringLiteral("Validando arquivo"), QStringLiteral("Validando Informações"),
                                      QStringLiteral("Incluindo informações na base")}));
    QCOMPARE(imp.GuiasEmpresa, 2);
    QCOMPARE(imp.GuiasTrabalhador, 4);
    // Both company guides must carry the header's processing and settlement dates, bank 104,
    // agency 1234 and the file's identifier.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA WHERE DT_PROCESSAMENTO = '2020-04-16' "
                                         "AND DT_QUITACAO = '2020-04-15' AND NU_BANCO = 104 AND NU_AGENCIA = 1234 "
                                         "AND NU_IDENTIFICADOR_ARQUIVO = '") + a.Identificador + QStringLiteral("'")),
             2);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG09_GUIA_INDIVIDUAL")), 4);
    // All four links of the file move from state 2 to state 3. The observer and
    // VinculosProcessados each see the same four.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 4);
    QCOMPARE(obs.Chaves.size(), 4);
    QCOMPARE(imp.VinculosProcessados.size(), 4);
    QVERIFY(imp.ArquivoRegistrado);
    // The sent file's row is marked valid, and its two company rows receive the processing date.
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_ARQUIVO")), QStringLiteral("S"));
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2020-04-16'")), 2);
    QVERIFY(Achados(pasta).isEmpty());
  }

  // A damaged copy of an imported file (refused before its header parsed) stores nothing and
  // leaves the sent file as the first import marked it, with its processing dates and guides.
  void CopiaDanificadaDepoisDeImportado() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    {
      TArqRetornoGuia imp(5);
      QVERIFY(Importar(pasta, BytesArquivo(a.Linhas()), imp));
    }
    // Only the header, the first 10 and its first 40 are kept. This is the same cut as the "3
    // linhas" row, which expects finding 385.
    const QStringList danificada = a.Linhas().mid(0, 3);
    TArqRetornoGuia imp(5);
    QVERIFY(!Importar(pasta, BytesArquivo(danificada), imp));
    QCOMPARE(imp.CodigoMensagem, QStringLiteral("0385"));
    QVERIFY(!imp.ArquivoRegistrado);
    // The second, refused import does not change the mark, the dates or the two guides that the
    // first import stored.
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_ARQUIVO")), QStringLiteral("S"));
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG15_ENVIO_EMPRESA WHERE DT_PROCESSAMENTO = '2020-04-16'")), 2);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA")), 2);
  }

  // A failed file on a fresh registry: nothing stored, links still 2, the sent file "N" and the
  // processing date of the last record 10 read recorded (dates of the file itself).
  void ArquivoComFalha() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    QStringList linhas = a.Linhas();
    AlterarCampo(linhas, 6, QStringLiteral("TotalJAM"), QStringLiteral("000000000000001"));
    TArqRetornoGuia imp(5);
    QVERIFY(!Importar(pasta, BytesArquivo(linhas), imp));
    QCOMPARE(imp.CodigoMensagem, QStringLiteral("0316"));
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG09_GUIA_INDIVIDUAL")), 0);
    // All four links are still in state 2, because none was moved to 3.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 2")), 4);
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_ARQUIVO")), QStringLiteral("N"));
  }

  void CancelarNaGravacao() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    TArqRetornoGuia imp(5);
    TProgressoTeste prog;
    prog.FaseCancelar = QStringLiteral("Incluindo informações na base");
    // Five steps into the store phase, so the cancel arrives after part of the data was already
    // written.
    prog.PassosAntes = 5; // after the first company and its first worker were stored
    imp.Progresso = &prog;
    TObservadorTeste obs;
    imp.Observador = &obs;
    QVERIFY(!Importar(pasta, BytesArquivo(a.Linhas()), imp));
    // Nothing stored before the cancel remains: no guides, no moved links and no observer calls.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG09_GUIA_INDIVIDUAL")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 0);
    QVERIFY(obs.Chaves.isEmpty());
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT IC_ARQUIVO_VALIDO FROM SFGTBG13_ARQUIVO")), QStringLiteral("N"));
    const QList<TAchado> lista = Achados(pasta);
    QCOMPARE(lista.size(), 1);
    QCOMPARE(lista[0].codigo, 442);
    QCOMPARE(lista[0].linha, 0);
  }

  // Only the file's links in state 2 move to 3.
  void SomenteVinculosFechados() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    // The first company's second worker is placed in state 1, so the importer must skip that link.
    pasta.Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE NU_PIS = ") +
                   QString::number(a.Empresas[0].Trabalhadores[1].PIS));
    TArqRetornoGuia imp(5);
    QVERIFY(Importar(pasta, BytesArquivo(a.Linhas()), imp));
    QCOMPARE(imp.VinculosProcessados.size(), 3);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 3);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 1")), 1);
  }

  // A processed guide over a validated guide of the same bar code: only bank, agency and dates change.
  void CodigoDeBarrasExistente() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    const QStringList linhas = a.Linhas();
    // Characters 216 to 259 of the first record 10 hold the 44-digit bar code. Its typeable line
    // is the CO_BARRAS key of the guide.
    const QString linhaDigitavel = TUtilitarios::LinhaDigitavel(linhas[1].mid(216, 44));
    // A guide already exists under that key, with its own name, total, payment date and
    // identifier.
    pasta.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                                  "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, DT_RECOLHIMENTO, "
                                  "VR_TOTAL_RECOLHIDO) VALUES ('%1', 'ANTERIOR', 1, 1, 'NOME ANTIGO', '2020-04-10', 12.34)")
                       .arg(linhaDigitavel));
    TArqRetornoGuia imp(5);
    QVERIFY(Importar(pasta, BytesArquivo(linhas), imp));
    // Name, total and identifier keep their old values. Bank, agency and the payment, settlement
    // and processing dates take the file's values.
    QCOMPARE(pasta.Valor(QStringLiteral("SELECT NO_RAZAO_SOCIAL || '|' || VR_TOTAL_RECOLHIDO || '|' || NU_BANCO || '|' || "
                                        "NU_AGENCIA || '|' || DT_RECOLHIMENTO || '|' || DT_QUITACAO || '|' || "
                                        "DT_PROCESSAMENTO || '|' || NU_IDENTIFICADOR_ARQUIVO FROM "
                                        "SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS = '") + linhaDigitavel + "'"),
             QStringLiteral("NOME ANTIGO|12.34|104|1234|2020-04-15|2020-04-15|2020-04-16|ANTERIOR"));
    QVERIFY(pasta.Valor(QStringLiteral("SELECT VR_TOTAL_RECOLHIDO FROM SFGTBG08_GUIA_TOTALIZADORA WHERE CO_BARRAS <> '") +
                        linhaDigitavel + "'").isEmpty());
  }

  // An identifier that names no registered sent file: imported, nothing in the registry changes.
  void IdentificadorDesconhecido() {
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao, 2, false);
    TArqRetornoGuia imp(5);
    QVERIFY(Importar(pasta, BytesArquivo(a.Linhas()), imp));
    QVERIFY(!imp.ArquivoRegistrado);
    // Without a registered sent file no SFGTBG13 row appears, yet both company guides are stored.
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG13_ARQUIVO")), 0);
    QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA")), 2);
  }

  void ArquivoInexistente() {
    TPastaTeste pasta;
    TArqRetornoGuia imp(5);
    imp.NomeArquivo = pasta.Caminho(QStringLiteral("nao-existe.QEL"));
    // A missing file makes Importar return false with 0151 instead of throwing.
    QVERIFY(!imp.Importar());
    QCOMPARE(imp.CodigoMensagem, QStringLiteral("0151"));
  }

  void TipoNaoDefinido() {
    // Type 0 is refused in the constructor. Type 5 gives the letter P.
    QVERIFY_THROWS_EXCEPTION(ENegocio, TArqRetornoGuia(0));
    QCOMPARE(TArqRetornoGuia(5).LetraTipo, QStringLiteral("P"));
  }

  // A finding whose code the catalog lacks stops the import with 0396.
  void MensagemNaoCadastrada() {
    TPastaTeste pasta;
    // Removing catalog entry 385 means the 3-line file below raises a finding that has no message.
    pasta.Executar(QStringLiteral("DELETE FROM SFGTBT13_MENSAGEM_SISTEMA WHERE NU_MENSAGEM = 385"));
    TArqRetornoGuia imp(5);
    pasta.GravarArquivo(QStringLiteral("guia.QEL"), BytesArquivo(Base().Linhas().mid(0, 3)));
    imp.NomeArquivo = pasta.Caminho(QStringLiteral("guia.QEL"));
    // Importar throws, and CodigoMensagem is still set to 0396 before the exception leaves.
    QVERIFY_THROWS_EXCEPTION(EInconsistenciaNaoCadastrada, imp.Importar());
    QCOMPARE(imp.CodigoMensagem, QStringLiteral("0396"));
  }

  // The parser on its own: fields by name, trailing blanks ignored.
  void SepararCampos() {
    TPastaTeste pasta;
    const QStringList linhas = Base().Linhas();
    TArqRetornoGuia arq(5);
    TRegLinhaGuia r;
    // Four blanks after the 500th character are accepted.
    QVERIFY(arq.SepararCampos(linhas[1] + QStringLiteral("    "), r, 1));
    QCOMPARE(r.Tipo, 10);
    QCOMPARE(r.Campo(QStringLiteral("Banco")), QStringLiteral("104"));
    QCOMPARE(r.Campo(QStringLiteral("DataProcessamento")), QStringLiteral("20200416"));
    // The Brancos field of a record 10 is 210 characters long.
    QCOMPARE(r.Campo(QStringLiteral("Brancos")).size(), 210);
    // PreencherEmpresa fills GuiaEmpresa from the parsed fields. The 44-digit bar code becomes a
    // 48-character typeable line, and the date text 20200416 becomes an encoded date.
    arq.PreencherEmpresa(r);
    QCOMPARE(arq.GuiaEmpresa().Banco, 104);
    QCOMPARE(arq.GuiaEmpresa().LinhaDigitavel.size(), 48);
    QCOMPARE(arq.GuiaEmpresa().DataProcessamento, Datas::Codificar(2020, 4, 16));
    // A line of 499 characters is refused.
    QVERIFY(!arq.SepararCampos(linhas[1].left(499), r, 1));
  }

  void CasosDeBorda_data() {
    QTest::addColumn<TEdicao>("edicao");
    QTest::addColumn<bool>("importa");
    QTest::addColumn<QString>("achados"); // "codigo@linha/registro ...", each must be registered
    // Builds an edit that sets one named field on the line at list position i.
    const auto campo = [](int i, const char* nome, const char* texto) {
      return TEdicao([=](QStringList& l) { AlterarCampo(l, i, QLatin1String(nome), QString::fromUtf8(texto)); });
    };
    QTest::newRow("limpo") << TEdicao([](QStringList&) {}) << true << QString();
    QTest::newRow("3 linhas") << TEdicao([](QStringList& l) { l = l.mid(0, 3); }) << false << "385@0/00";
    QTest::newRow("sem 90 no fim") << TEdicao([](QStringList& l) { l.removeLast(); }) << false << "385@0/00";
    QTest::newRow("cabeçalho em branco do 91: reenvio") << TEdicao([](QStringList& l) {
      l[0] = l[0].left(90).leftJustified(500, QLatin1Char(' '));
    }) << false << "385@0/00";
    QTest::newRow("499 caracteres") << TEdicao([](QStringList& l) { l[3].chop(1); }) << false << "410@4/00";
    QTest::newRow("501 caracteres") << TEdicao([](QStringList& l) { l[1] += QLatin1Char('X'); }) << false << "410@2/00";
    QTest::newRow("brancos depois do 500") << TEdicao([](QStringList& l) { l[1] += QStringLiteral("   "); }) << true
                                           << QString();
    QTest::newRow("tipo desconhecido") << TEdicao([](QStringList& l) { l[6].replace(0, 2, QStringLiteral("77")); })
                                       << false << "113@7/77";
    QTest::newRow("90 no meio") << TEdicao([](QStringList& l) { l.insert(7, l.last()); }) << false << "135@8/90";
    QTest::newRow("42 depois do 44")
        << TEdicao([](QStringList& l) { l.swapItemsAt(9, 10); }) << false << "135@10/44";
    QTest::newRow("44 45 46 em qualquer ordem")
        << TEdicao([](QStringList& l) { l.swapItemsAt(10, 12); l.swapItemsAt(11, 12); }) << true << QString();
    QTest::newRow("42 com falha: totais no 80")
        << campo(3, "DepositoAnterior", "00000000001X0") << false
        << "11@4/42 315@7/80 316@7/80 317@7/80 318@7/80 319@7/80";
    QTest::newRow("mesmo PIS, admissão posterior") << TEdicao([](QStringList& l) {
      const QString pis = l[2].mid(32, 11);
      AlterarCampo(l, 4, QStringLiteral("PIS"), pis);
      AlterarCampo(l, 5, QStringLiteral("PIS"), pis);
    }) << false << "359@5/40";
    QTest::newRow("mesmo PIS, admissão anterior") << TEdicao([](QStringList& l) {
      const QString pis = l[2].mid(32, 11);
      // With the same PIS and the earlier admission date on the second link, a different code,
      // 232, is expected.
      for (int i : {4, 5}) {
        AlterarCampo(l, i, QStringLiteral("PIS"), pis);
        AlterarCampo(l, i, QStringLiteral("DataAdmissao"), QStringLiteral("01012009"));
      }
    }) << false << "232@5/40";
    QTest::newRow("42 de outro trabalhador")
        << TEdicao([](QStringList& l) {
             // The first worker's 42 carries another valid PIS, so it no longer matches its 40.
             AlterarCampo(l, 3, QStringLiteral("PIS"), QString::number(TArquivoGuiaTeste::PISValido(50)));
           }) << false << "349@4/42";
    QTest::newRow("código de barras repetido") << TEdicao([](QStringList& l) {
      AlterarCampo(l, 7, QStringLiteral("CodigoBarras"), l[1].mid(216, 44));
    }) << false << "386@8/10";
    QTest::newRow("identificador zerado") << campo(0, "IdentificadorArquivo", "000000000000000000000000000000")
                                          << false << "451@1/00";
    QTest::newRow("FGTS") << campo(0, "Servico", "FGTX") << false << "247@1/00";
    QTest::newRow("tipo de remessa") << campo(0, "TipoRemessa", "2") << false << "131@1/00";
    QTest::newRow("data de pagamento vazia") << campo(0, "DataPagamento", "00000000") << false << "62@1/00";
    QTest::newRow("data de pagamento inválida") << campo(0, "DataPagamento", "31022020") << false << "63@1/00";
    QTest::newRow("zeros do 10") << campo(1, "Zeros1", "1") << false << "13@2/10";
    QTest::newRow("brancos do 10") << campo(1, "Brancos", "X") << false << "9@2/10";
    QTest::newRow("processamento vazio") << campo(7, "DataProcessamento", "00000000") << false << "212@8/10";
    QTest::newRow("quitação inválida") << campo(1, "DataRecolhimento", "20201340") << false << "212@2/10";
    QTest::newRow("total do 80") << campo(6, "TotalJAM", "000000000000001") << false << "316@7/80";
    QTest::newRow("contagem do 90") << campo(16, "Quantidade44", "000009") << false << "324@17/90";
    QTest::newRow("registros 50 no 80") << campo(15, "Quantidade50", "000001") << false << "327@16/80";
    QTest::newRow("noves do 90") << campo(16, "Noves", "8") << false << "9@17/90";
    QTest::newRow("sequência") << campo(2, "Sequencia", "00000A") << false << "11@3/40";
    QTest::newRow("pensão P com valor") << TEdicao([](QStringList& l) {
      AlterarCampo(l, 2, QStringLiteral("TipoPensao"), QStringLiteral("P"));
      AlterarCampo(l, 2, QStringLiteral("ValorPensao"), QStringLiteral("000000000001000"));
    }) << false << "334@3/40";
    const auto pensao = [](const char* percentual) {
      return TEdicao([=](QStringList& l) {
        AlterarCampo(l, 2, QStringLiteral("TipoPensao"), QStringLiteral("P"));
        AlterarCampo(l, 2, QStringLiteral("PercentualPensao"), QLatin1String(percentual));
      });
    };
    // The percentage is accepted at 10000 and refused at 00000 (183), at 10001 and at 99999 (378).
    QTest::newRow("pensão P 00000") << pensao("00000") << false << "183@3/40";
    QTest::newRow("pensão P 10000") << pensao("10000") << true << QString();
    QTest::newRow("pensão P 10001") << pensao("10001") << false << "378@3/40";
    QTest::newRow("pensão P 99999") << pensao("99999") << false << "378@3/40";
    // The payment window is the one of the loaded index tables (10/12/2026 to 09/01/2027).
    QTest::newRow("sábado na vigência") << campo(0, "DataPagamento", "19122026") << false << "397@1/00";
    QTest::newRow("sábado depois da vigência") << campo(0, "DataPagamento", "16012027") << true << QString();
    QTest::newRow("PIS inválido") << TEdicao([](QStringList& l) {
      // The same invalid PIS on the 40 and the 42 gives one finding on each line.
      for (int i : {2, 3}) AlterarCampo(l, i, QStringLiteral("PIS"), QStringLiteral("12000000010"));
    }) << false << "109@3/40 109@4/42";
    QTest::newRow("admissão antes de 1900") << TEdicao([](QStringList& l) {
      // Only the 40 is required to report 43. Further findings would not fail the row.
      for (int i : {2, 3}) AlterarCampo(l, i, QStringLiteral("DataAdmissao"), QStringLiteral("01011899"));
    }) << false << "43@3/40";
  }

  void CasosDeBorda() {
    QFETCH(TEdicao, edicao);
    QFETCH(bool, importa);
    QFETCH(QString, achados);
    TPastaTeste pasta;
    const TArquivoGuiaTeste a = Base();
    a.GravarBanco(*Sessao);
    QStringList linhas = a.Linhas();
    // The edit is applied to the clean lines before they are written.
    edicao(linhas);
    TArqRetornoGuia imp(5);
    const bool ok = Importar(pasta, BytesArquivo(linhas), imp);
    const QList<TAchado> lista = Achados(pasta);
    // Whatever the outcome, the stored findings are listed in the message.
    QVERIFY2(ok == importa, qPrintable(Listar(lista)));
    QStringList registrados;
    for (const TAchado& x : lista) registrados << QStringLiteral("%1@%2/%3").arg(x.codigo).arg(x.linha).arg(x.registro);
    // Each expected entry must be among the stored findings. Extra findings do not fail the row.
    for (const QString& esperado : achados.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      QVERIFY2(registrados.contains(esperado), qPrintable(esperado + QStringLiteral(" não está em: ") + registrados.join(QLatin1Char(' '))));
    if (importa) {
      QVERIFY(imp.CodigoMensagem.isEmpty());
      QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG09_GUIA_INDIVIDUAL")), 4);
    } else {
      QVERIFY(!imp.CodigoMensagem.isEmpty());
      // A refused file stores no company guide and moves no link to state 3.
      QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG08_GUIA_TOTALIZADORA")), 0);
      QCOMPARE(pasta.Contar(QStringLiteral("SELECT * FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 0);
    }
  }
};

QTEST_GUILESS_MAIN(TesteArqGuia)
#include "test_arq_guia.moc"
