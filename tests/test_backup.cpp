// Backup and restore: round trip of every kind of value, hostile archives, version paths,
// structure change, missing tables, generators, and vorn-cli backup / restaurar.
#include "apoio.h"
#include "unBackup.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include "unUtilitarios.h"
#include <QProcess>
#include <QtTest>
#include <zip.h>

namespace {

// Tests backup and restore through TBackup. Exportar writes one .txt file of INSERT lines per
// table, Compactar zips them under the backup password, and a restore runs Extrair into a folder,
// then VerificarVersao, then Restaurar; flags such as MesmaVersao, EstruturaAlterada,
// TabelasFaltando and InconsistenciasGravadas report the outcome. Dados seeds rows with accents,
// doubled quotes, SQL-looking text, extreme decimals and fractional timestamps. Exportados turns a
// database into a map of file name to bytes, GravarArquivo builds archives from such maps, and
// RestaurarEntradas runs the whole restore, so each test can alter the entries first.
const char* const Dados[] = {
    "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, DE_LOGRADOURO, SG_UF, "
    "IC_ESTADO_EMPRESA, NU_CEP) VALUES (1, 11222333000181, 'Ação D''Ávila & Cia', 'Rua São João, 10', 'SP', 'A', 1234000)",
    "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, SG_UF, IC_ESTADO_EMPRESA) "
    "VALUES (1, 22333444000105, 'Padaria ''); DROP TABLE SFGTBG03_EMPREGADO; --', 'RJ', 'E')",
    "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO) VALUES (12345678900, 'José Conceição', '1980-02-29')",
    "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
    "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, IC_ESTADO_MOVIMENTO, IC_VALIDACAO_VINCULO) "
    "VALUES (1, 11222333000181, 12345678900, 1, '2010-03-01', 'I1', 1, 'N')",
    "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
    "DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO, VR_DISSIDIO, VR_AVISO_PREVIO) "
    "VALUES (1, 11222333000181, 12345678900, 1, '2010-03-01', 1234567890123.45, -0.05, 0)",
    "INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, DT_ENVIO_PROTOCOLO, DT_GERACAO_ARQUIVO, NU_ARQUIVO, "
    "NM_ARQUIVO) VALUES ('000000000000000000000000000042', '2026-12-05 13:45:10.1234', '2026-12-05 00:00:00', 3, "
    "'C:\\Arquivos\\GuiaVORN.QEL')",
    "INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO, DE_CONTEUDO_CAMPO) "
    "VALUES (50, 27, 3, 'campo')",
    "INSERT INTO SFGTBG19_RESPONSAVEL_HMLGO (NU_IDENTIFICADOR_ARQUIVO, NO_RAZAO_SOCIAL) VALUES ('7', 'Resp')",
    "INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
    "VALUES (1, 11222333000181, '2026-12-15')",
};

void Popular(TPastaTeste& p) {
  // Runs each statement of Dados in order, decoded from UTF-8 so the accented literals arrive
  // intact.
  for (const char* sql : Dados) p.Executar(QString::fromUtf8(sql));
}

QString NovaPasta(TPastaTeste& p, const QString& nome) {
  // Creates the subfolder when needed and returns its full path; an existing folder is reused with
  // whatever it holds.
  QDir(p.Pasta()).mkpath(nome);
  return p.Caminho(nome);
}

QMap<QString, QByteArray> LerPasta(const QString& pasta) {
  QMap<QString, QByteArray> r;
  // Maps each *.txt file in the folder to its raw bytes; a file that fails to open maps to empty
  // bytes, since readAll on an unopened QFile returns nothing.
  for (const QString& nome : QDir(pasta).entryList({QStringLiteral("*.txt")}, QDir::Files)) {
    QFile f(QDir(pasta).filePath(nome));
    f.open(QIODevice::ReadOnly);
    r.insert(nome, f.readAll());
  }
  return r;
}

// An archive of the given entries under the backup password (or another).
void GravarArquivo(const QString& caminho, const QMap<QString, QByteArray>& entradas,
                   const QByteArray& senha = TBackup::SenhaBackup().toUtf8()) {
  QFile::remove(caminho);
  int erro = 0;
  zip_t* z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
  QVERIFY(z);
  for (auto it = entradas.cbegin(); it != entradas.cend(); ++it) {
    // With freep 0, libzip neither copies nor frees the buffer, so the map's bytes must stay alive
    // until zip_close writes them.
    zip_source_t* s = zip_source_buffer(z, it.value().constData(), it.value().size(), 0);
    const zip_int64_t i = zip_file_add(z, it.key().toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    QVERIFY(i >= 0);
    // Each entry is encrypted with traditional PKWARE under senha, so a different senha makes an
    // archive that the real password cannot open.
    zip_file_set_encryption(z, i, ZIP_EM_TRAD_PKWARE, senha.constData());
  }
  // zip_close writes the archive; 0 means it is on disk.
  QCOMPARE(zip_close(z), 0);
}

int Rodar(const QString& programa, const QStringList& args) {
  QProcess p;
  p.start(programa, args);
  // Waits up to 60 s; the exit code is read whether or not the program finished in time.
  p.waitForFinished(60000);
  return p.exitCode();
}

} // namespace

// Each test builds its own TPastaTeste databases, so the tests can run in any order.
class TesteBackup : public QObject {
  Q_OBJECT

  // The table files of a populated database.
  QMap<QString, QByteArray> Exportados(TPastaTeste& p) {
    // Exports into a cleared exp folder and returns its files; a failed export is only warned
    // about, so the caller sees whatever files were written.
    TBackup b;
    const QString pasta = NovaPasta(p, QStringLiteral("exp"));
    b.ApagarArquivosBackup(pasta);
    if (!b.Exportar(pasta)) qWarning() << b.Erro;
    return LerPasta(pasta);
  }

  // Restores the entries into the database of p; answers Restaurar's result (false also when
  // the extraction refused the archive).
  bool RestaurarEntradas(TPastaTeste& p, const QMap<QString, QByteArray>& entradas, TBackup& b,
                         const QByteArray& senha = TBackup::SenhaBackup().toUtf8()) {
    const QString zip = p.Caminho(QStringLiteral("entrada.zip"));
    GravarArquivo(zip, entradas, senha);
    const QString temp = NovaPasta(p, QStringLiteral("TEMP"));
    b.ApagarArquivosBackup(temp);
    if (!b.Extrair(zip, temp)) return false;
    // The result is ignored here; the version check shows in MesmaVersao and in how Restaurar
    // treats links (see Versoes).
    b.VerificarVersao(temp, 0);
    return b.Restaurar(temp);
  }

private slots:
  void IdaEVolta() {
    TPastaTeste origem;
    Popular(origem);
    TBackup b;
    const QString exp = NovaPasta(origem, QStringLiteral("TEMP"));
    QVERIFY2(b.Exportar(exp), qPrintable(b.Erro));
    const auto arquivos = LerPasta(exp);
    // 24 table files, empty tables included.
    QCOMPARE(arquivos.size(), 24);
    QCOMPARE(arquivos.value(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL.txt")), QByteArray()); // an empty table
    const QString empresa = QString::fromUtf8(arquivos.value(QStringLiteral("SFGTBG02_EMPRESA.txt")));
    QVERIFY2(empresa.startsWith(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, ")), qPrintable(empresa));
    QVERIFY(empresa.contains(QStringLiteral("'Ação D''Ávila & Cia'")));
    // A column left unset in Dados is exported as NULL.
    QVERIFY(empresa.contains(QStringLiteral(", NULL, ")));
    const QString arquivo = QString::fromUtf8(arquivos.value(QStringLiteral("SFGTBG13_ARQUIVO.txt")));
    // Timestamps export month first and keep the fraction: '2026-12-05 13:45:10.1234' becomes
    // '12/05/2026 13:45:10.1234'.
    QVERIFY2(arquivo.contains(QStringLiteral("'12/05/2026 13:45:10.1234'")), qPrintable(arquivo));
    const QString rescisao = QString::fromUtf8(arquivos.value(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO.txt")));
    QVERIFY(rescisao.contains(QStringLiteral("'03/01/2010'")));
    // Decimals keep all their digits and their sign.
    QVERIFY(rescisao.contains(QStringLiteral("1234567890123.45")));
    QVERIFY(rescisao.contains(QStringLiteral("-0.05")));

    const QString zip = origem.Caminho(QStringLiteral("Backup.zip"));
    QVERIFY2(b.Compactar(exp, zip), qPrintable(b.Erro));
    // Info-ZIP reads it with the password and finds nothing wrong.
    QCOMPARE(Rodar(QStringLiteral("unzip"), {QStringLiteral("-tqq"), QStringLiteral("-P"), TBackup::SenhaBackup(), zip}), 0);
    QVERIFY(Rodar(QStringLiteral("unzip"), {QStringLiteral("-tqq"), QStringLiteral("-P"), QStringLiteral("errada"), zip}) != 0);

    // Restored into a fresh folder (same version: nothing asked, flags as they were) and backed
    // up again, the table files are the same bytes.
    TPastaTeste destino;
    TBackup r;
    const QString temp = NovaPasta(destino, QStringLiteral("TEMP"));
    QVERIFY2(r.Extrair(zip, temp), qPrintable(r.Erro));
    // The archive's version matches the program's, so MesmaVersao is set and the link flag stays
    // 'N'.
    QVERIFY(r.VerificarVersao(temp, 0));
    QVERIFY(r.MesmaVersao);
    QVERIFY2(r.Restaurar(temp), qPrintable(r.Erro));
    QCOMPARE(destino.Valor(QStringLiteral("SELECT IC_VALIDACAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO")), QStringLiteral("N"));
    const auto novamente = Exportados(destino);
    QCOMPARE(novamente.keys(), arquivos.keys());
    // Comparing as strings gives a readable diff when bytes differ.
    for (const QString& nome : arquivos.keys()) QCOMPARE(QString::fromUtf8(novamente[nome]), QString::fromUtf8(arquivos[nome]));

    // New findings are stored after the restored ones; the next import number follows '7'.
    destino.Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, NU_ARQUIVO) "
                                    "VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 27, 3)"));
    // 2: the restored finding 50 plus the one just numbered by the generator.
    QCOMPARE(destino.Contar(QStringLiteral("SELECT 1 FROM SFGTBG18_INCONSISTENCIA_ARQUIVO")), 2);
    QCOMPARE(destino.Valor(QStringLiteral("SELECT GEN_ID(S_SFGTBG19_RESPONSAVEL_HMLGO, 1) FROM RDB$DATABASE")), QStringLiteral("8"));
  }

  void ArquivosHostis_data() {
    // Each case alters one part of an exported backup; every one must be refused without changing
    // the database.
    QTest::addColumn<QString>("caso");
    QTest::newRow("UPDATE") << "update";
    QTest::newRow("linha de outra tabela") << "outra";
    QTest::newRow("'); DROP") << "drop";
    QTest::newRow("coluna desconhecida") << "coluna";
    QTest::newRow("valor que não é literal") << "expressao";
    QTest::newRow("tipo errado") << "tipo";
    QTest::newRow("entrada ../x.txt") << "pai";
    QTest::newRow("entrada desconhecida") << "extra";
    QTest::newRow("senha errada") << "senha";
    QTest::newRow("truncado") << "truncado";
  }

  void ArquivosHostis() {
    QFETCH(QString, caso);
    TPastaTeste p;
    Popular(p);
    auto entradas = Exportados(p);
    const QByteArray empresas = entradas.value(QStringLiteral("SFGTBG02_EMPRESA.txt"));
    // The first line of the company file, used to put a row of another table into the worker file.
    const QByteArray umaEmpresa = empresas.left(empresas.indexOf('\n') + 1);
    QByteArray senha = TBackup::SenhaBackup().toUtf8();
    // Each case adds or replaces one entry, or changes the password; "truncado" is left as is here
    // and damaged below.
    if (caso == QLatin1String("update"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] += "UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'x';\n";
    else if (caso == QLatin1String("outra"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] += umaEmpresa;
    else if (caso == QLatin1String("drop"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] +=
          "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (1, 'a'); DROP TABLE SFGTBG22_EMPREGADO_CNSGTRA; --');\n";
    else if (caso == QLatin1String("coluna"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] += "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, RDB$DB_KEY) VALUES (1, 2);\n";
    else if (caso == QLatin1String("expressao"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] +=
          "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (1, (SELECT FIRST 1 NO_RAZAO_SOCIAL FROM SFGTBG02_EMPRESA));\n";
    else if (caso == QLatin1String("tipo"))
      entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] += "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, DT_NASCIMENTO) VALUES ('abc', 'ontem');\n";
    else if (caso == QLatin1String("pai"))
      entradas[QStringLiteral("../x.txt")] = "x";
    else if (caso == QLatin1String("extra"))
      entradas[QStringLiteral("LEIAME.txt")] = "x";
    else if (caso == QLatin1String("senha"))
      senha = "outra";
    // Counts and bytes are taken before the restore so the checks below can show that nothing
    // changed.
    const int antes = p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA"));
    const QByteArray exportadoAntes = entradas.value(QStringLiteral("SFGTBG02_EMPRESA.txt"));
    TBackup b;
    bool ok;
    // The archive is cut to two thirds of its size (e.g. 900 bytes to 600) and only extraction is
    // tried; the other cases go through the full restore.
    if (caso == QLatin1String("truncado")) {
      const QString zip = p.Caminho(QStringLiteral("entrada.zip"));
      GravarArquivo(zip, entradas);
      QFile f(zip);
      f.open(QIODevice::ReadWrite);
      f.resize(f.size() * 2 / 3);
      f.close();
      ok = b.Extrair(zip, NovaPasta(p, QStringLiteral("TEMP")));
    } else {
      ok = RestaurarEntradas(p, entradas, b, senha);
    }
    QVERIFY(!ok);
    // None of these cases counts as a structure change.
    QVERIFY(!b.EstruturaAlterada);
    // Nothing changed: the rows are there, every table is there, nothing landed outside TEMP.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), antes);
    // The DROP text did not run: SFGTBG22_EMPREGADO_CNSGTRA still exists and can be counted.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG22_EMPREGADO_CNSGTRA")), 0);
    QCOMPARE(Exportados(p).value(QStringLiteral("SFGTBG02_EMPRESA.txt")), exportadoAntes);
    // An entry named ../x.txt did not land beside TEMP in the test folder.
    QVERIFY(!QFile::exists(p.Caminho(QStringLiteral("x.txt"))));
  }

  void Versoes_data() {
    // mesma keeps the archive's own version entry, otherwise an older one is written; validar is
    // copied into ValidarAgora.
    QTest::addColumn<bool>("mesma");
    QTest::addColumn<bool>("validar");
    QTest::newRow("mesma versão") << true << false;
    QTest::newRow("outra versão, Não") << false << false;
    QTest::newRow("outra versão, Sim") << false << true;
  }

  void Versoes() {
    QFETCH(bool, mesma);
    QFETCH(bool, validar);
    TPastaTeste p;
    Popular(p);
    auto entradas = Exportados(p);
    // A different version string makes MesmaVersao false.
    if (!mesma) entradas[TBackup::ArquivoVersao] = "3.3.8  - 01/01/2020\n";
    int chamadas = 0;
    // Counts the calls to the registration check, which always answers true; it captures chamadas
    // by reference, so it is removed right after the restore.
    TBackup::DefinirValidacaoCadastro([&] {
      ++chamadas;
      return true;
    });
    TBackup b;
    b.ValidarAgora = validar;
    QVERIFY2(RestaurarEntradas(p, entradas, b), qPrintable(b.Erro));
    TBackup::DefinirValidacaoCadastro(nullptr);
    QCOMPARE(b.MesmaVersao, mesma);
    const QString flag = p.Valor(QStringLiteral("SELECT IC_VALIDACAO_VINCULO FROM SFGTBG04_VINCULO_EMPREGATICIO"));
    const QString estado = p.Valor(QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO"));
    // Findings of file 3, the one restored from Dados.
    const int achados = p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_ARQUIVO = 3"));
    if (mesma) {
      QCOMPARE(flag, QStringLiteral("N"));
      QCOMPARE(estado, QStringLiteral("1"));
      QCOMPARE(chamadas, 0);
      QCOMPARE(achados, 1);
    } else if (!validar) {
      // Every link inconsistent and out of the movement.
      QCOMPARE(flag, QStringLiteral("S"));
      QCOMPARE(estado, QStringLiteral("0"));
      QCOMPARE(chamadas, 0);
    } else {
      // The check runs on fresh findings of kind 3.
      QCOMPARE(chamadas, 1);
      QVERIFY(b.InconsistenciasGravadas);
      QCOMPARE(achados, 0);
      QCOMPARE(flag, QStringLiteral("N"));
    }
  }

  void EstruturaAlterada() {
    TPastaTeste p;
    Popular(p);
    auto entradas = Exportados(p);
    // An archive made before SFGTBG03_EMPREGADO gained NU_TEL_CELULAR.
    QByteArray emp = entradas.value(QStringLiteral("SFGTBG03_EMPREGADO.txt"));
    // Removing the column name and one trailing NULL keeps the INSERT well formed, but with one
    // column fewer than the table has.
    emp.replace(", NU_TEL_CELULAR", "");
    emp.replace(", NULL);", ");");
    entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] = emp;
    TBackup b;
    QVERIFY(!RestaurarEntradas(p, entradas, b));
    QVERIFY(b.EstruturaAlterada);
    // The refused restore left the one worker row from Dados in place.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG03_EMPREGADO")), 1);
  }

  void TabelasAusentes() {
    TPastaTeste p;
    Popular(p);
    auto entradas = Exportados(p);
    entradas.remove(QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA.txt"));
    entradas.remove(QStringLiteral("SFGTBG13_ARQUIVO.txt"));
    TBackup b;
    QVERIFY2(RestaurarEntradas(p, entradas, b), qPrintable(b.Erro));
    // The missing tables are listed as SFGTBG13 then SFGTBG22, whatever order they were removed
    // in, and the rest is restored.
    QCOMPARE(b.TabelasFaltando, (QStringList{QStringLiteral("SFGTBG13_ARQUIVO"), QStringLiteral("SFGTBG22_EMPREGADO_CNSGTRA")}));
    // SFGTBG13_ARQUIVO had a row from Dados and is now empty.
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO")), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG02_EMPRESA")), 2);
  }

  void Analise_data() {
    // Rows for AnalisarInsert alone: a line passes only as one INSERT with a column list, as many
    // literal values as columns, and a closing semicolon. SQL NULL parses to a null QString (n),
    // and '' to an empty but non-null one.
    QTest::addColumn<QString>("linha");
    QTest::addColumn<bool>("valida");
    QTest::addColumn<QStringList>("valores");
    const QString n;
    QTest::newRow("textos, NULL e números") << "INSERT INTO T (A, B, C, D) VALUES ('it''s', NULL, -1.5, 2e3);" << true
                                            << QStringList{QStringLiteral("it's"), n, QStringLiteral("-1.5"), QStringLiteral("2e3")};
    QTest::newRow("texto vazio não é NULL") << "INSERT INTO T (A) VALUES ('');" << true << QStringList{QStringLiteral("")};
    QTest::newRow("nomes entre aspas duplas") << "INSERT INTO \"T\" (\"A\") VALUES (1);" << true << QStringList{QStringLiteral("1")};
    QTest::newRow("dois comandos") << "INSERT INTO T (A) VALUES (1); INSERT INTO T (A) VALUES (2);" << false << QStringList{};
    QTest::newRow("sem ponto e vírgula") << "INSERT INTO T (A) VALUES (1)" << false << QStringList{};
    QTest::newRow("coluna repetida") << "INSERT INTO T (A, A) VALUES (1, 2);" << false << QStringList{};
    QTest::newRow("valores a menos") << "INSERT INTO T (A, B) VALUES (1);" << false << QStringList{};
    QTest::newRow("função") << "INSERT INTO T (A) VALUES (GEN_ID(G, 1));" << false << QStringList{};
    QTest::newRow("comentário") << "INSERT INTO T (A) VALUES (1); -- x" << false << QStringList{};
    QTest::newRow("aspas abertas") << "INSERT INTO T (A) VALUES ('x);" << false << QStringList{};
    QTest::newRow("DELETE") << "DELETE FROM T;" << false << QStringList{};
  }

  void Analise() {
    QFETCH(QString, linha);
    QFETCH(bool, valida);
    QFETCH(QStringList, valores);
    TInsertTabela ins;
    QCOMPARE(AnalisarInsert(linha, ins), valida);
    if (valida) {
      QCOMPARE(ins.Valores, valores);
      // QCOMPARE on string lists treats null and empty as equal, so nullness is checked value by
      // value.
      for (int i = 0; i < valores.size(); ++i) QCOMPARE(ins.Valores[i].isNull(), valores[i].isNull());
    }
  }

  void Windows1252() {
    // A Windows-1252 byte string decodes to the accented text shown, and text already in UTF-8
    // comes back unchanged.
    QCOMPARE(DecodificarArquivoTabela("S\xe3o Jo\xe3o \x93x\x94 \x80"), QStringLiteral("São João “x” €"));
    QCOMPARE(DecodificarArquivoTabela("São João"), QStringLiteral("São João"));
    // A table file written by an older system in Windows-1252 restores its accents.
    TPastaTeste p;
    auto entradas = Exportados(p);
    // The replacement line ends in CRLF and writes the date month first, 02/29/1980.
    entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] =
        "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, "
        "DT_NASCIMENTO, NU_INSCRICAO_CPF, NU_DDD_CELULAR, NU_TEL_CELULAR) VALUES (1, NULL, 'Jos\xe9', NULL, NULL, NULL, "
        "'02/29/1980', NULL, NULL, NULL);\r\n";
    TBackup b;
    QVERIFY2(RestaurarEntradas(p, entradas, b), qPrintable(b.Erro));
    QCOMPARE(p.Valor(QStringLiteral("SELECT NO_EMPREGADO FROM SFGTBG03_EMPREGADO")), QStringLiteral("José"));
    // Read back through Valor, the date shows day first.
    QCOMPARE(p.Valor(QStringLiteral("SELECT DT_NASCIMENTO FROM SFGTBG03_EMPREGADO")), QStringLiteral("29/02/1980"));
  }

  void GuiasDeUmArquivo() {
    // The envelope export of one file's company guides, and the same loader reading them back.
    TPastaTeste p;
    p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, VR_TOTAL_RECOLHIDO) "
                              "VALUES ('111', 'A', 10.5)"));
    p.Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO) VALUES ('222', 'B')"));
    // A TBackup limited to one table and a WHERE condition, so only the guides of file 'A' are
    // exported.
    TBackup guias(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA"),
                  QStringLiteral("NU_IDENTIFICADOR_ARQUIVO = ") + TUtilitarios::SQLTexto(QStringLiteral("A")));
    const QString pasta = NovaPasta(p, QStringLiteral("env"));
    QVERIFY(guias.Exportar(pasta));
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA.txt"));
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    f.close();
    // One line: the guide of file 'B' was left out.
    QCOMPARE(texto.count('\n'), 1);
    QVERIFY(texto.contains("'111'"));
    p.Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
    QVERIFY2(guias.Importar(arquivo), qPrintable(guias.Erro));
    // Valor shows the decimal with a comma, 10,5, so the value came back.
    QCOMPARE(p.Valor(QStringLiteral("SELECT VR_TOTAL_RECOLHIDO FROM SFGTBG08_GUIA_TOTALIZADORA")), QStringLiteral("10,5"));
    // Limited to that table: a line of another table is refused and nothing is added.
    QFile g(arquivo);
    QVERIFY(g.open(QIODevice::Append));
    // Adds a SFGTBG13_ARQUIVO line to the guide file.
    g.write("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO) VALUES ('X');\n");
    g.close();
    p.Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA"));
    // The whole import is refused: neither the guide line nor the other table's line is kept.
    QVERIFY(!guias.Importar(arquivo));
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG08_GUIA_TOTALIZADORA")), 0);
    QCOMPARE(p.Contar(QStringLiteral("SELECT 1 FROM SFGTBG13_ARQUIVO")), 0);
  }

  void ExportacaoQueFalha() {
    TPastaTeste p;
    TBackup b;
    // A table that does not exist makes Exportar fail and fill Erro.
    b.ListaTabelas << QStringLiteral("SFGTBG99_INEXISTENTE");
    const QString pasta = NovaPasta(p, QStringLiteral("TEMP"));
    QVERIFY(!b.Exportar(pasta));
    QVERIFY(!b.Erro.isEmpty());
  }

  void Cli() {
    TPastaTeste p(QStringLiteral("LOGSQL=N\n"));
    Popular(p);
    p.Fechar();
    const QString zip = p.Caminho(QStringLiteral("Backup/copia.zip"));
    QDir(p.Pasta()).mkpath(QStringLiteral("Backup"));
    TSaidaCli r = RodarCli({QStringLiteral("--pasta"), p.Pasta(), QStringLiteral("backup"), zip});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    // backup prints each table with its row count, separated by two spaces.
    QVERIFY(r.saida.contains(QStringLiteral("SFGTBG02_EMPRESA  2\n")));
    QVERIFY(r.saida.contains(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL  0\n")));
    QVERIFY(QFile::exists(zip));
    // backup leaves TEMP empty.
    QVERIFY(QDir(p.Caminho(QStringLiteral("TEMP"))).entryList(QDir::Files).isEmpty());

    // Another version: without --validar every link becomes inconsistent.
    TPastaTeste q(QStringLiteral("LOGSQL=N\n"), false);
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("restaurar"), zip});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(r.saida.contains(QStringLiteral("990255 - Backup restaurado com sucesso.")));
    QVERIFY(r.saida.contains(QStringLiteral("SFGTBG02_EMPRESA  2\n")));

    // An archive lacking a table is refused unless accepted.
    QMap<QString, QByteArray> entradas;
    {
      TBackup b;
      // The archive is unpacked and zipped again without SFGTBG13_ARQUIVO.
      QVERIFY(b.Extrair(zip, NovaPasta(q, QStringLiteral("x"))));
      entradas = LerPasta(q.Caminho(QStringLiteral("x")));
      entradas.remove(QStringLiteral("SFGTBG13_ARQUIVO.txt"));
      GravarArquivo(q.Caminho(QStringLiteral("incompleto.zip")), entradas);
    }
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("restaurar"), q.Caminho(QStringLiteral("incompleto.zip"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("SFGTBG13_ARQUIVO")), qPrintable(r.erros));
    // --aceitar-incompleto restores anyway and lists the missing table with 0 rows.
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("restaurar"), q.Caminho(QStringLiteral("incompleto.zip")),
                  QStringLiteral("--aceitar-incompleto")});
    QVERIFY2(r.codigo == 0, qPrintable(r.erros));
    QVERIFY(r.saida.contains(QStringLiteral("SFGTBG13_ARQUIVO  0\n")));

    // A structure change: 990479.
    QByteArray emp = entradas.value(QStringLiteral("SFGTBG03_EMPREGADO.txt"));
    emp.replace(", NU_TEL_CELULAR", "");
    emp.replace(", NULL);", ");");
    entradas[QStringLiteral("SFGTBG03_EMPREGADO.txt")] = emp;
    // The missing table comes back as an empty file, so the structure change is the only problem
    // left.
    entradas[QStringLiteral("SFGTBG13_ARQUIVO.txt")] = QByteArray();
    GravarArquivo(q.Caminho(QStringLiteral("antigo.zip")), entradas);
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("restaurar"), q.Caminho(QStringLiteral("antigo.zip"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY2(r.erros.contains(QStringLiteral("990479 - ")), qPrintable(r.erros));

    // A damaged archive: 990104.
    q.GravarArquivo(QStringLiteral("ruim.zip"), "PK\x03\x04 lixo");
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("restaurar"), q.Caminho(QStringLiteral("ruim.zip"))});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("990104 - Não foi possível restaurar o backup.")));

    // A table that cannot be exported: 990107 and no archive.
    QVERIFY(q.Abrir());
    // Dropping a table that the export reads makes backup exit with 1 and leaves no archive.
    q.Executar(QStringLiteral("DROP TABLE SFGTBG21_EMPREGADO_HMLGO"));
    q.Fechar();
    const QString falho = q.Caminho(QStringLiteral("falho.zip"));
    r = RodarCli({QStringLiteral("--pasta"), q.Pasta(), QStringLiteral("backup"), falho});
    QCOMPARE(r.codigo, 1);
    QVERIFY(r.erros.contains(QStringLiteral("990107 - Não foi possível gerar o backup.")));
    QVERIFY(!QFile::exists(falho));
  }
};

QTEST_GUILESS_MAIN(TesteBackup)
#include "test_backup.moc"
