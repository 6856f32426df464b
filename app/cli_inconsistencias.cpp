// vorn-cli inconsistencias: the findings of the inconsistency registry;
// vorn-cli relatorio inconsistencias: the load or closing report of a kind, as a PDF.
#include "cli.h"
#include "uRelInconsistencia.h"
#include "unApresentador.h"
#include "unInconsistencia.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "--tipo N" taken out of the arguments: 1 to 5; 0 when absent; -1 when not a kind.
int LerTipo(QStringList& args) {
  // Only the first "--tipo" counts. Its value is removed together with it only when a value
  // follows. ["--tipo","7"] is removed and gives -1. ["--tipo","x"] fails toInt and gives -1. A
  // bare ["--tipo"] gives -1 and stays in the list.
  const qsizetype i = args.indexOf(QStringLiteral("--tipo"));
  if (i < 0) return 0;
  if (i + 1 >= args.size()) return -1;
  bool ok = false;
  const int tipo = args[i + 1].toInt(&ok);
  args.remove(i, 2);
  // Kinds outside 1..5 give -1, which callers treat as a usage error.
  return ok && tipo >= 1 && tipo <= 5 ? tipo : -1;
}

// Removes trailing spaces only. "AB  " gives "AB". Leading spaces and other whitespace stay.
QString SemBrancosFinais(const QString& t) {
  qsizetype n = t.size();
  while (n > 0 && t[n - 1] == QLatin1Char(' ')) --n;
  return t.left(n);
}

// An empty admission text becomes JSON null instead of "".
QJsonValue TextoOuNulo(const QString& t) { return t.isEmpty() ? QJsonValue() : QJsonValue(t); }

TRegistroComando cmdInconsistencias(
    QStringLiteral("inconsistencias"), QStringLiteral("inconsistencias [--tipo N] [--json]"), true, [](TContextoCli& ctx) {
      // Works on a copy, so ctx.argumentos stays as given.
      QStringList args = ctx.argumentos;
      const int tipo = LerTipo(args);
      if (tipo < 0 || !args.isEmpty()) {
        ctx.erros << "uso: vorn-cli inconsistencias [--tipo 1|2|3|4|5] [--json]\n";
        return 2;
      }
      TInconsistencia i;
      // Kind 0, meaning --tipo was absent, leaves the filter empty.
      i.FiltroArquivo = tipo > 0 ? QString::number(tipo) : QString();
      // The query's return value is not checked. The loop relies on the cursor alone.
      i.ConsultarInconsistencias();
      QJsonArray lista;
      for (i.Primeiro(); !i.Fim(); i.Proximo()) {
        // TextoAdmissao is called only when there is an admission. An empty admission stays empty.
        const QString admissao = i.DataAdmissao.isEmpty() ? QString() : TRelInconsistenciaBase::TextoAdmissao(i.DataAdmissao);
        if (ctx.json) {
          QJsonObject o;
          o[QStringLiteral("numero")] = i.NumeroInconsistencia;
          o[QStringLiteral("tipo")] = i.NumeroArquivo;
          o[QStringLiteral("registro")] = i.Registro;
          o[QStringLiteral("linha")] = i.LinhaErro ? QJsonValue(i.LinhaErro) : QJsonValue();
          o[QStringLiteral("mensagem")] = i.NumeroMensagem;
          o[QStringLiteral("texto")] = i.DescricaoMensagem;
          o[QStringLiteral("conteudo")] = SemBrancosFinais(i.ConteudoCampo);
          o[QStringLiteral("tipo_inscricao_responsavel")] = i.TipoInscricaoResponsavel;
          o[QStringLiteral("inscricao_responsavel")] = i.InscricaoResponsavel;
          o[QStringLiteral("responsavel")] = i.RazaoSocialResponsavel;
          o[QStringLiteral("tipo_inscricao_empresa")] = i.TipoInscricaoEmpresa;
          o[QStringLiteral("inscricao_empresa")] = i.InscricaoEmpresa;
          o[QStringLiteral("empresa")] = i.RazaoSocial;
          o[QStringLiteral("pis")] = i.PIS;
          o[QStringLiteral("admissao")] = TextoOuNulo(admissao);
          o[QStringLiteral("categoria")] = i.Categoria;
          o[QStringLiteral("trabalhador")] = i.NomeEmpregado;
          lista.append(o);
        } else {
          // Text mode writes twelve tab-separated columns. The responsible party's fields appear
          // only in JSON.
          ctx.saida << i.NumeroInconsistencia << "\t" << i.NumeroArquivo << "\t" << i.Registro << "\t"
                    << (i.LinhaErro ? QString::number(i.LinhaErro) : QString()) << "\t" << i.NumeroMensagem << " - "
                    << i.DescricaoMensagem << "\t" << SemBrancosFinais(i.ConteudoCampo) << "\t" << i.InscricaoEmpresa
                    << "\t" << i.RazaoSocial << "\t" << i.PIS << "\t" << admissao << "\t" << i.Categoria << "\t"
                    << i.NomeEmpregado << "\n";
        }
      }
      if (ctx.json) ctx.saida << QJsonDocument(lista).toJson(QJsonDocument::Indented);
      return 0;
    });

TRegistroComando cmdRelatorio(
    QStringLiteral("relatorio"), QStringLiteral("relatorio inconsistencias --tipo 1|2|3|4|5 --pdf ARQUIVO"), true,
    [](TContextoCli& ctx) {
      QStringList args = ctx.argumentos;
      const int tipo = LerTipo(args);
      QString pdf;
      // A "--pdf" with no value after it stays in args, which makes the check below fail.
      if (const qsizetype i = args.indexOf(QStringLiteral("--pdf")); i >= 0 && i + 1 < args.size()) {
        pdf = args[i + 1];
        args.remove(i, 2);
      }
      // What is left must be exactly ["inconsistencias"]. tipo <= 0 covers both an absent kind (0)
      // and an invalid one (-1).
      if (args != QStringList{QStringLiteral("inconsistencias")} || tipo <= 0 || pdf.trimmed().isEmpty()) {
        ctx.erros << "uso: vorn-cli relatorio inconsistencias --tipo 1|2|3|4|5 --pdf ARQUIVO\n";
        return 2;
      }
      CarregarDataEdital(); // the payment window of message 201 and the edital of 372
      // The report is "shown" by writing it to the file.
      bool gravado = false;
      int paginas = 0;
      // The report is captured only through the script presenter. Any other presenter exits 1
      // without a message.
      auto* roteiro = dynamic_cast<TApresentadorRoteiro*>(&ApresentadorAtual());
      if (!roteiro) return 1;
      // The callback captures locals by reference. It is cleared again after printing, before
      // those locals go out of scope.
      roteiro->AoMostrarRelatorio = [&](TRelatorio& r) {
        QString erro;
        gravado = r.GravarPdf(pdf, &erro);
        paginas = r.QuantidadePaginas();
        if (!gravado) ctx.erros << "Não foi possível gravar " << pdf << ": " << erro << "\n";
      };
      bool mostrado = false;
      // Kind 3 uses the closing report. Kinds 1, 2 and 4 have their own printer, and every other
      // kind (here only 5) prints the processed guides.
      if (tipo == 3) {
        TRelInconsistenciaFechamento r;
        mostrado = r.ImprimirFechamento();
      } else {
        TRelInconsistencia r;
        switch (tipo) {
        case 1: mostrado = r.ImprimirFolha(); break;
        case 2: mostrado = r.ImprimirCargaSaldo(); break;
        case 4: mostrado = r.ImprimirChaveIdentificacao(); break;
        default: mostrado = r.ImprimirGuiasProcessadas(); break;
        }
      }
      roteiro->AoMostrarRelatorio = nullptr;
      // A report that was never shown leaves gravado false, so both failures exit 1.
      if (!mostrado || !gravado) return 1;
      ctx.saida << pdf << "\n";
      ctx.erros << paginas << (paginas == 1 ? " página\n" : " páginas\n");
      return 0;
    },
    true);

} // namespace
