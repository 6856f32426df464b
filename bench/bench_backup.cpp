// Backup and restore of N generated links (10,000 by default, or the count given as argument)
// on a fresh copy of the test database: seconds for the export of the table files, the
// archive, the extraction and the restore (one transaction, bound inserts).
#include "apoio.h"
#include "unBackup.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {
// N links of one company, each with its worker and its termination data.
void Gerar(int n) {
  // The company and all generated rows are written in one session transaction, committed by
  // Confirmar below.
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral(
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
      "IC_ESTADO_EMPRESA) VALUES (1, 11222333000181, 1, 507, 'EMPRESA DE TESTE AÇÃO', 'E')"));
  // One EXECUTE BLOCK runs n iterations on the server. Each iteration inserts a worker, a link and
  // its termination data keyed by PIS 20000000000 + I. For example, I = 3 gives PIS 20000000003
  // and a movement date of 2024-01-18. The names give the exported text accented characters and an
  // apostrophe.
  Sessao->ExecutarComando(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE PIS BIGINT; "
      "BEGIN WHILE (I < %1) DO BEGIN PIS = 20000000000 + I; "
      "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO, DT_NASCIMENTO) VALUES (:PIS, 'JOSÉ D''ÁVILA ' || :I, DATE '1980-01-01' + MOD(:I, 5000)); "
      "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, "
      "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) VALUES (1, 11222333000181, :PIS, 1, DATE '2020-01-10', 'I1', "
      "'411010', '01', DATE '2020-01-10', 1, 1, DATE '2024-01-15' + MOD(:I, 1000), 'N'); "
      "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_SALDO_RESCISORIO) "
      "VALUES (1, 11222333000181, :PIS, 1, DATE '2020-01-10', 1000 + MOD(:I, 500) / 100.0, 800, 5000 + :I); "
      "I = I + 1; END END")
                              .arg(n));
  t.Confirmar();
}
} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // A non-numeric argument becomes 0 through toInt, so no links are generated.
  const int n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
  TPastaTeste pasta;
  Gerar(n);
  const QString temp = pasta.Caminho(QStringLiteral("TEMP"));
  QDir().mkpath(temp);
  const QString zip = pasta.Caminho(QStringLiteral("bench.zip"));
  QElapsedTimer t;
  // Prints the time since the last restart, left-justified in 12 columns, and Erro on failure. It
  // then restarts the timer so each phase is timed alone. Returning ok lets main stop with exit
  // code 1.
  auto fase = [&](const char* nome, bool ok, const TBackup& b) {
    out << QStringLiteral("%1  %2 s").arg(QString::fromUtf8(nome), -12).arg(t.nsecsElapsed() / 1e9, 0, 'f', 3)
        << (ok ? QString() : QStringLiteral("  FALHOU: ") + b.Erro) << "\n";
    out.flush();
    t.restart();
    return ok;
  };
  out << n << " vínculos\n";
  TBackup backup;
  t.start();
  if (!fase("exportação", backup.Exportar(temp), backup)) return 1;
  if (!fase("compactação", backup.Compactar(temp, zip), backup)) return 1;
  out << "arquivo: " << QFileInfo(zip).size() / 1024 << " KiB\n";
  // Deletes the table files so the extraction writes into a folder without them. The result is not
  // checked.
  backup.ApagarArquivosBackup(temp);
  // A separate TBackup restores the data, so its Erro and version flags start fresh.
  TBackup restauracao;
  // Restarted so that printing the archive size and deleting the files are not counted in the
  // extraction.
  t.restart();
  if (!fase("extração", restauracao.Extrair(zip, temp), restauracao)) return 1;
  // Fills Versao and MesmaVersao from the extracted "VERSAO.txt" before the restore. Its answer is
  // ignored here.
  restauracao.VerificarVersao(temp, 0);
  if (!fase("restauração", restauracao.Restaurar(temp), restauracao)) return 1;
  return 0;
}
