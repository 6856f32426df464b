// Payroll import against its floor. A generated clean file of 10,000 records (100 companies,
// 8,000 workers, 1,898 complement records; or the record count given as the argument) is
// imported into a fresh folder; then the same rows are inserted into another fresh copy with
// one prepared statement per table, in one transaction: the floor, what storing those rows
// costs at the least. Prints, best of 3, both times and their ratio, per pass the lines per
// second and the share of the time spent in SQL. With VORN_FORMAS=N, the statement forms of the
// last import, most frequent first.
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "geradorFolha.h"
#include "unArqFolha.h"
#include "unFBUtils.h"
#include "unGlobais.h"
#include "unLayoutFolha.h"
#include "unTDBUtils.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>
#include <map>

namespace {

// Time and SQL time of every phase.
class TCronometroFases : public TProgressoArquivo {
public:
  explicit TCronometroFases(TSessaoCronometrada& s) : FSessao(s) {}
  struct TFase {
    double segundos = 0, sql = 0;
  };
  std::vector<std::pair<QString, TFase>> Fases;
  void IniciarFase(const QString& fase) override { Marcar(fase); }
  void EncerrarFase(const QString&) override { Marcar(QString()); }

private:
  // Closes the running phase, if there is one, and stores its wall time and the session's SQL time
  // since it began. It then starts timing the phase named next. An empty name, as EncerrarFase
  // passes, only closes. A phase opened while another runs still records the earlier one.
  void Marcar(const QString& proxima) {
    if (!FAtual.isEmpty())
      Fases.emplace_back(FAtual, TFase{FRelogio.nsecsElapsed() / 1e9, (FSessao.NanossegundosSql() - FSql) / 1e9});
    FAtual = proxima;
    FRelogio.start();
    FSql = FSessao.NanossegundosSql();
  }
  TSessaoCronometrada& FSessao;
  QString FAtual;
  QElapsedTimer FRelogio;
  // The session's SQL nanoseconds when the current phase started; subtracting it later gives that
  // phase's own SQL time.
  qint64 FSql = 0;
};

// companies x workers, and complement records spread over the first workers, to n records.
TArquivoFolhaTeste Gerar(int registros) {
  // With 10,000 records this gives 100 companies, 8,000 workers and 10,000 - 2 - 100 - 8,000 =
  // 1,898 complements. A zero or negative count still yields one company and one worker.
  const int empresas = std::max(1, registros / 100);
  const int trabalhadores = std::max(1, registros * 8 / 10);
  const int complementos = std::max(0, registros - 2 - empresas - trabalhadores);
  // Workers per company is an integer division, so any remainder is dropped. For example, 1,050
  // records give 10 companies and 840 workers, which is 84 per company.
  TArquivoFolhaTeste a = TArquivoFolhaTeste::Padrao(empresas, trabalhadores / empresas);
  int resto = complementos;
  // Each worker gets at most one complement, in company order. If there are more complements than
  // workers, the surplus is never generated. Once resto reaches zero, the break ends only the
  // inner loop, but every later inner loop breaks at once.
  for (auto& e : a.Empresas)
    for (auto& t : e.Trabalhadores) {
      if (resto <= 0) break;
      // Piso stores the type minus 42, so type 43 is written as complement number 1.
      t.Complementos.push_back(TArquivoFolhaTeste::Complemento(43, {1, 2, 3}));
      --resto;
    }
  return a;
}

// Formats a date as ISO yyyy-MM-dd, the form the floor's date parameters use.
QString Iso(TDateTime d) { return Datas::ParaQDate(d).toString(Qt::ISODate); }

// The rows the import stores, inserted with one prepared statement per table.
double Piso(const TArquivoFolhaTeste& a, TIbxUtils& sessao) {
  QElapsedTimer t;
  t.start();
  // Every insert runs in one session transaction that is committed at the end. The measured time
  // therefore includes preparing the five statements and the commit.
  sessao.IniciarTransacao();
  FB::TConexao& c = sessao.Conexao();
  FB::TTransacao& tr = sessao.TransacaoSessao();
  FB::TComandoPreparado empresa(c, tr, QStringLiteral(
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, SG_UF, NU_IBGE, NU_INSS, "
      "NO_RAZAO_SOCIAL, DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  FB::TComandoPreparado empregado(c, tr, QStringLiteral(
      "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NU_GRAU_INSTRUCAO, NO_EMPREGADO, NU_CTPS, NU_SERIE_CTPS, IC_SEXO, "
      "DT_NASCIMENTO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  FB::TComandoPreparado vinculo(c, tr, QStringLiteral(
      "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, IC_REPOSICAO_VAGAS, "
      "QT_HORAS_TRBS_SMNA, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_CONSIGNADO) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  FB::TComandoPreparado rescisao(c, tr, QStringLiteral(
      "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
      "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  FB::TComandoPreparado complemento(c, tr, QStringLiteral(
      "INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA, VR_REMUNERACAO, VR_DEPOSITO) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  // Only the first company is stored with state 'A'; every later one gets 'E'.
  bool primeira = true;
  for (const auto& e : a.Empresas) {
    empresa.Executar({QString::number(e.Tipo), e.Inscricao, QStringLiteral("1"), QStringLiteral("DF"),
                      QStringLiteral("1091102"), QStringLiteral("507"), e.RazaoSocial,
                      QStringLiteral("AVENIDA CENTRAL 200"), QStringLiteral("ASA SUL"), QStringLiteral("70040010"),
                      QStringLiteral("BRASILIA"), QStringLiteral("61"), QStringLiteral("32221111"),
                      primeira ? QStringLiteral("A") : QStringLiteral("E")});
    primeira = false;
    for (const auto& w : e.Trabalhadores) {
      // The worker's PIS and admission date are formatted once. They are reused in the link,
      // termination and complement rows, which are all keyed by type, inscription, PIS, category
      // and admission.
      const QString pis = QString::number(w.PIS), adm = Iso(w.Admissao);
      empregado.Executar({pis, QStringLiteral("7"), w.Nome, QStringLiteral("4512378"), QStringLiteral("00215"),
                          QStringLiteral("1"), QStringLiteral("1985-04-12")});
      vinculo.Executar({QString::number(e.Tipo), e.Inscricao, pis, QString::number(w.Categoria), adm,
                        QStringLiteral("I1"), QStringLiteral("004110"), QStringLiteral("01"), adm, QStringLiteral("2"),
                        QStringLiteral("N"), QStringLiteral("44"), QStringLiteral("0"), QStringLiteral("2026-12-01"),
                        QStringLiteral("N")});
      // Remuneracao is taken as cents. For example, 300000 is written as 3000.00. The termination
      // value divides by 30 in integers before the cents conversion, so 300000 becomes 10000 and
      // is written as 100.00. The final empty QString fills VR_SALDO_RESCISORIO.
      rescisao.Executar({QString::number(e.Tipo), e.Inscricao, pis, QString::number(w.Categoria), adm,
                         QString::number(w.Remuneracao / 100.0, 'f', 2),
                         QString::number(w.Remuneracao / 30 / 100.0, 'f', 2),
                         QString::number(w.Remuneracao / 100.0, 'f', 2), w.TipoPensao, QStringLiteral("N"),
                         QString()});
      // Only entries with a positive competence are inserted. The competence is split into year
      // and month by dividing by 100: 202612 gives 2026 and 12.
      for (const auto& m : w.Complementos)
        for (const auto& [competencia, valor] : m.Entradas)
          if (competencia > 0)
            complemento.Executar({QString::number(e.Tipo), e.Inscricao, pis, QString::number(w.Categoria), adm,
                                  QString::number(m.Tipo - 42), QString::number(competencia / 100),
                                  QString::number(competencia % 100), QString::number(valor / 100.0, 'f', 2),
                                  QStringLiteral("80.00")});
    }
  }
  sessao.ConfirmarTransacao();
  return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  // A non-numeric argument parses to 0. Gerar then still produces one company, one worker and no
  // complements.
  const int registros = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
  const TArquivoFolhaTeste a = Gerar(registros);
  const QStringList linhas = a.Linhas();
  out << "records: " << linhas.size() << ", companies: " << a.Empresas.size() << "\n";

  // The 1e30 starting values make the first round's times win the comparisons.
  double melhorImportacao = 1e30, melhorPiso = 1e30, sqlImportacao = 0;
  std::vector<std::pair<QString, TCronometroFases::TFase>> fases;
  // Each round imports into one fresh folder and runs the floor in another, so neither run sees
  // rows from the other.
  for (int rodada = 0; rodada < 3; ++rodada) {
    {
      // The block scope disconnects the session and drops the folder before the floor opens its
      // own.
      TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
      TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
      TSessaoCronometrada* sessao = aberta.get();
      LerConfiguracao({}); // the edital date the complement deposits need
      pasta.GravarArquivo(QStringLiteral("VORN.RE"), BytesFolha(linhas));
      TArqFolha imp;
      imp.NomeArquivo = pasta.Caminho(QStringLiteral("VORN.RE"));
      TCronometroFases cronometro(*sessao);
      imp.Progresso = &cronometro;
      QElapsedTimer t;
      t.start();
      const bool ok = imp.Importar();
      const double s = t.nsecsElapsed() / 1e9;
      if (!ok) {
        out << "IMPORT FAILED: " << imp.CodigoMensagem << "\n";
        // A failed import ends the program with status 1 and skips any remaining rounds.
        return 1;
      }
      // The SQL time and the phase list are taken from the fastest import only, so the printed
      // shares all describe one run.
      if (s < melhorImportacao) {
        melhorImportacao = s;
        sqlImportacao = sessao->NanossegundosSql() / 1e9;
        fases = cronometro.Fases;
      }
      // The forms come from the last round whether or not it was the fastest. Only forms seen more
      // than 100 times are printed.
      if (rodada == 2 && qEnvironmentVariableIntValue("VORN_FORMAS") > 0) sessao->ImprimirFormas(out, 100);
    }
    {
      TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
      TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
      // The floor inserts the same generated rows that the import read from the file.
      melhorPiso = std::min(melhorPiso, Piso(a, *aberta.get()));
    }
  }
  // Each phase's lines per second divides the whole file's line count by that phase's time. The
  // 1e-9 floor keeps a zero-length phase from dividing by zero.
  for (const auto& [nome, f] : fases)
    out << "  " << nome.leftJustified(36) << QString::number(f.segundos, 'f', 2) << " s, "
        << QString::number(linhas.size() / std::max(f.segundos, 1e-9), 'f', 0) << " lines/s, SQL "
        << QString::number(f.segundos > 0 ? 100.0 * f.sql / f.segundos : 0, 'f', 1) << " %\n";
  out << "import: " << QString::number(melhorImportacao, 'f', 2) << " s (SQL "
      << QString::number(100.0 * sqlImportacao / melhorImportacao, 'f', 1) << " %)\n";
  out << "floor (prepared inserts, one transaction): " << QString::number(melhorPiso, 'f', 2) << " s\n";
  // Both times are best-of-3 but can come from different rounds. The import's SQL share, printed
  // above, uses the fastest import's own SQL total.
  out << "ratio import / floor: " << QString::number(melhorImportacao / melhorPiso, 'f', 1) << " (goal: at most 2)\n";
  return 0;
}
