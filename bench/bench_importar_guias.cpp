// Processed-guide import throughput: a generated file of N links (1,000 and 10,000 by default,
// or the counts given as arguments; 50 links per company, bank fields filled) over a database
// holding the matching companies, workers and links in state 2 and the sent file. Imports it
// once and prints, per pass, the lines per second and the share of the time spent in SQL
// (queries and statements, each timed inside the session). The whole import is printed beside its
// floor on the same links (the link with its worker, the termination data and the company read,
// the link's state written, prepared once, in one transaction with the commit), and the per-link
// times of the two sizes are compared. VORN_FORMAS=N adds the queries and statements by form and
// count (bench/sessaoCronometrada.h).
#include "sessaoCronometrada.h"
#include "apoio.h"
#include "geradorGuia.h"
#include "unArqGuia.h"
#include "unGlobais.h"
#include "unTDBUtils.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <map>

namespace {

// Time and SQL time of every phase, and of the structure/identification passes inside the
// first phase (told apart by the progress steps: one per line each).
class TCronometroFases : public TProgressoArquivo {
public:
  explicit TCronometroFases(TSessaoCronometrada& s) : FSessao(s) {}
  struct TFase {
    double segundos = 0, sql = 0;
    qint64 comandos = 0;
  };
  std::vector<std::pair<QString, TFase>> Fases;
  int Linhas = 0;

  void IniciarFase(const QString& fase) override { Marcar(fase); }
  void EncerrarFase(const QString&) override { Marcar(QString()); }
  void Avancar() override {
    // The first phase holds two passes of one step per line: split it at the end of the first.
    if (++FPassos == Linhas && FAtual == QLatin1String("Validando arquivo")) Marcar(QStringLiteral("Validando arquivo (identificação)"));
  }

private:
  void Marcar(const QString& proxima) {
    if (!FAtual.isEmpty()) {
      TFase f;
      f.segundos = FRelogio.nsecsElapsed() / 1e9;
      f.sql = (FSessao.NanossegundosSql() - FSql) / 1e9;
      f.comandos = FSessao.ChamadasSql() - FComandos;
      Fases.emplace_back(FAtual == QLatin1String("Validando arquivo") ? QStringLiteral("Validando arquivo (estrutura)") : FAtual, f);
    }
    FAtual = proxima;
    FPassos = proxima.startsWith(QLatin1String("Validando arquivo (")) ? FPassos : 0;
    FRelogio.start();
    FSql = FSessao.NanossegundosSql();
    FComandos = FSessao.ChamadasSql();
  }
  TSessaoCronometrada& FSessao;
  QString FAtual;
  QElapsedTimer FRelogio;
  qint64 FSql = 0, FComandos = 0;
  int FPassos = 0;
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QList<int> tamanhos;
  for (const QString& a : app.arguments().mid(1)) tamanhos << a.toInt();
  if (tamanhos.isEmpty()) tamanhos = {1000, 10000};
  QList<double> importacoes;

  for (int n : tamanhos) {
    TPastaTeste pasta(QStringLiteral("LOGSQL=N\n"), false);
    TSessaoCronometradaAberta aberta(pasta.Caminho(QStringLiteral("BD/VORN.FDB")));
    TSessaoCronometrada* sessao = aberta.get();

    const int porEmpresa = 50;
    TArquivoGuiaTeste a = TArquivoGuiaTeste::Padrao((n + porEmpresa - 1) / porEmpresa, porEmpresa);
    a.Empresas.back().Trabalhadores.resize(static_cast<size_t>(n - porEmpresa * (static_cast<int>(a.Empresas.size()) - 1)));
    QElapsedTimer geracao;
    geracao.start();
    a.GravarBanco(*sessao);
    const QStringList linhas = a.Linhas();
    pasta.GravarArquivo(QStringLiteral("guias.QEL"), BytesArquivo(linhas));
    out << "links: " << n << ", companies: " << a.Empresas.size() << ", lines: " << linhas.size() << " (generated in "
        << QString::number(geracao.elapsed() / 1000.0, 'f', 2) << " s)\n";

    TArqRetornoGuia imp(ArquivoRetornoGuia);
    imp.NomeArquivo = pasta.Caminho(QStringLiteral("guias.QEL"));
    TCronometroFases fases(*sessao);
    fases.Linhas = static_cast<int>(linhas.size());
    imp.Progresso = &fases;
    QElapsedTimer total;
    total.start();
    const qint64 sqlAntes = sessao->NanossegundosSql();
    const bool ok = imp.Importar();
    const double segundos = total.nsecsElapsed() / 1e9;
    const double sql = (sessao->NanossegundosSql() - sqlAntes) / 1e9;
    if (!ok) out << "  IMPORT FAILED: " << imp.CodigoMensagem << "\n";
    for (const auto& [nome, f] : fases.Fases)
      out << "  " << nome.leftJustified(40) << QString::number(f.segundos, 'f', 2) << " s, "
          << QString::number(linhas.size() / f.segundos, 'f', 0) << " lines/s, SQL "
          << QString::number(f.segundos > 0 ? 100.0 * f.sql / f.segundos : 0, 'f', 1) << " % (" << f.comandos
          << " statements)\n";
    out << "  whole import: " << QString::number(segundos, 'f', 2) << " s, "
        << QString::number(linhas.size() / segundos, 'f', 0) << " lines/s, SQL "
        << QString::number(100.0 * sql / segundos, 'f', 1) << " %; guides " << imp.GuiasEmpresa << " + "
        << imp.GuiasTrabalhador << ", links moved " << imp.VinculosProcessados.size() << "\n";
    const QString estado = QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = IC_ESTADO_MOVIMENTO WHERE ") +
                           TNegocio::CondicaoChaveVinculo();
    ImprimirPiso(out, "whole import: ", n, segundos, MedirPiso(*sessao, ChavesVinculos, LeiturasVinculo, {estado}));
    importacoes << segundos;
    sessao->ImprimirFormas(out, n / 100);
    out.flush();
  }
  if (tamanhos.size() >= 2) ImprimirEscala(out, "whole import: ", tamanhos[0], importacoes[0], tamanhos[1], importacoes[1]);
  return 0;
}
