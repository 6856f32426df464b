// vorn-cli movimento estado|abrir|participar|desmarcar|retirar|simular|verificar|fechar: the
// collection movement run headless through the same controller as the main window. ALVO is
// nothing (the root), --empresa TIPO NUMERO or --vinculo TIPO NUMERO PIS CATEGORIA DD/MM/AAAA.
//
// movimento fechar --saida FILE.QEL [--substituir] [--json] [--progresso]: the closing. Every
// participant is checked again (the failed ones leave the movement, their findings on stderr),
// then the collection file of the links taking part is generated, stored, sealed into FILE.QEL
// and registered; --saida answers the save dialog and the command is the confirmation. Exit 0
// sealed and registered; 1 failed, the database as it was before (findings of kind 3 and the
// failed links' withdrawal from the movement aside); 2 wrong usage.
#include "cli.h"
#include "unArqRescisorio.h"
#include "unArvore.h"
#include "unDatas.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unInconsistencia.h"
#include "unMovimento.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using U = TUtilitarios;

const QString uso = QStringLiteral(
    "movimento estado [--json] | abrir DD/MM/AAAA | participar [ALVO] [--aceitar-aviso] | desmarcar [ALVO] | "
    "retirar [ALVO] | simular [ALVO] [--json] | verificar [--json] | "
    "fechar --saida ARQUIVO.QEL [--substituir] [--json] [--progresso]   "
    "(ALVO: --empresa TIPO NUMERO | --vinculo TIPO NUMERO PIS CATEGORIA DD/MM/AAAA)");

QString DataTexto(TDateTime d) { return d > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), d) : QString(); }
QJsonValue DataJson(TDateTime d) { return d > 0 ? QJsonValue(DataTexto(d)) : QJsonValue(); }
QJsonValue Valor(double v) { return U::ValorComPonto(v).toDouble(); }

// The target as given: nothing (the root), a company or a link.
struct TAlvo {
  // Set to false when both target options are given or a target option lacks its values.
  bool Valido = true;
  // 0 is the root, 1 a company and 2 a link, matching the level numbers NoDoAlvo compares against
  // the tree.
  int Nivel = 0;
  int Tipo = 0, Categoria = 0;
  qint64 Inscricao = 0, Pis = 0;
  TDateTime Admissao = DataNula;
};

// Reads the target from the arguments (removed from them).
TAlvo LerAlvo(QStringList& args) {
  // When both --empresa and --vinculo are present, the target is invalid and nothing is removed.
  TAlvo a;
  const qsizetype e = args.indexOf(QStringLiteral("--empresa"));
  const qsizetype v = args.indexOf(QStringLiteral("--vinculo"));
  if (e >= 0 && v >= 0) a.Valido = false;
  else if (e >= 0) {
    // A company target needs two values. [--empresa, 1] has size 2 with e = 0, so 2 >= 2 and the
    // target is invalid.
    if (e + 2 >= args.size()) {
      a.Valido = false;
      return a;
    }
    a.Nivel = 1;
    // A non-numeric type gives 0 from toInt. The inscription keeps only what SomenteDigitos
    // returns.
    a.Tipo = args[e + 1].toInt();
    a.Inscricao = U::SomenteDigitos(args[e + 2]).toLongLong();
    args.remove(e, 3);
  } else if (v >= 0) {
    // A link target needs five values after the flag.
    if (v + 5 >= args.size()) {
      a.Valido = false;
      return a;
    }
    a.Nivel = 2;
    a.Tipo = args[v + 1].toInt();
    a.Inscricao = U::SomenteDigitos(args[v + 2]).toLongLong();
    a.Pis = U::SomenteDigitos(args[v + 3]).toLongLong();
    a.Categoria = args[v + 4].toInt();
    a.Admissao = U::TextoParaData(args[v + 5]);
    args.remove(v, 6);
    // The arguments are removed first. A date that does not convert to a positive value then marks
    // the target invalid.
    if (!(a.Admissao > 0)) a.Valido = false;
  }
  return a;
}

// The node of the target; 0, with the reason, when the tree has none.
TIdNo NoDoAlvo(const TAlvo& a, QString& erro) {
  // A company is found by a linear scan of the level-1 records, matching type and inscription.
  if (a.Nivel == 1) {
    for (const TRecArvore& r : Arvore.Registros())
      if (r.Nivel == 1 && r.TipoInscricao == a.Tipo && r.Inscricao == a.Inscricao) return r.IdNo;
    erro = QStringLiteral("Empresa não encontrada na árvore de cadastro.");
    return 0;
  }
  if (a.Nivel == 2) {
    // The link lookup uses the "F" node type. On success, the found node is read from the tree's
    // current record.
    if (Arvore.LocalizarVinculo(a.Tipo, a.Categoria, QStringLiteral("F"), a.Admissao, a.Pis, a.Inscricao))
      return Arvore.RegistroAtual().IdNo;
    erro = QStringLiteral("Vínculo não encontrado na árvore de cadastro.");
    return 0;
  }
  // With no target, the node is the tree root.
  return Arvore.Raiz();
}

// Inscription and PIS are written as decimal text. Type and category are written as numbers.
void ChaveJson(QJsonObject& o, int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao) {
  o.insert(QStringLiteral("tipo_inscricao"), tipo);
  o.insert(QStringLiteral("inscricao"), QString::number(inscricao));
  o.insert(QStringLiteral("pis"), QString::number(pis));
  o.insert(QStringLiteral("categoria"), categoria);
  o.insert(QStringLiteral("admissao"), DataJson(admissao));
}

// The findings of kind 3 (the closing inconsistency report), one line each, on stderr.
QJsonArray Achados(TContextoCli& ctx, bool imprimir) {
  // Returns an empty array when the closing query fails. The array is built even when nothing is
  // printed.
  QJsonArray lista;
  TInconsistencia i;
  if (!i.ConsultarFechamento()) return lista;
  for (i.Primeiro(); !i.Fim(); i.Proximo()) {
    const QString codigo = U::CodigoRegra(QString::number(i.NumeroMensagem));
    QJsonObject o;
    o.insert(QStringLiteral("tipo_inscricao"), i.TipoInscricaoEmpresa.trimmed().toInt());
    o.insert(QStringLiteral("inscricao"), i.InscricaoEmpresa.trimmed());
    o.insert(QStringLiteral("pis"), i.PIS.trimmed());
    o.insert(QStringLiteral("categoria"), i.Categoria.trimmed().toInt());
    // A 10-character date is reordered before DataDoTexto. "2020-03-15" becomes "15" + "03" +
    // "2020", giving "15032020". Other lengths are passed unchanged.
    o.insert(QStringLiteral("admissao"), DataJson(TInconsistencia::DataDoTexto(
                                             i.DataAdmissao.size() == 10 ? i.DataAdmissao.mid(8, 2) + i.DataAdmissao.mid(5, 2) + i.DataAdmissao.left(4)
                                                                         : i.DataAdmissao)));
    o.insert(QStringLiteral("nome"), i.NomeEmpregado.trimmed());
    o.insert(QStringLiteral("codigo"), codigo);
    o.insert(QStringLiteral("texto"), i.DescricaoMensagem.trimmed());
    lista.append(o);
    if (imprimir)
      ctx.erros << "inconsistência " << codigo << " - " << i.DescricaoMensagem.trimmed() << "  (" << i.InscricaoEmpresa.trimmed()
                << " PIS " << i.PIS.trimmed() << " " << i.NomeEmpregado.trimmed() << ")\n";
  }
  return lista;
}

// Counts the links in each state 0..3. A state outside that range is still listed but not counted.
// Company nodes never count.
int Estado(TContextoCli& ctx) {
  const TArrArvore regs = Arvore.Registros();
  int estados[4] = {0, 0, 0, 0};
  QJsonArray empresas, vinculos;
  for (const TRecArvore& r : regs) {
    if (r.Nivel == 1) {
      QJsonObject o;
      o.insert(QStringLiteral("tipo_inscricao"), r.TipoInscricao);
      o.insert(QStringLiteral("inscricao"), QString::number(r.Inscricao));
      o.insert(QStringLiteral("razao_social"), r.Texto);
      o.insert(QStringLiteral("estado"), r.EstadoMovimento);
      empresas.append(o);
    } else if (r.TipoNo == QLatin1String("F")) {
      if (r.EstadoMovimento >= 0 && r.EstadoMovimento <= 3) ++estados[r.EstadoMovimento];
      QJsonObject o;
      ChaveJson(o, r.TipoInscricao, r.Inscricao, r.PIS, r.Categoria, r.Admissao);
      o.insert(QStringLiteral("trabalhador"), r.Texto);
      o.insert(QStringLiteral("estado"), r.EstadoMovimento);
      o.insert(QStringLiteral("situacao_conta"), r.SituacaoConta);
      o.insert(QStringLiteral("inconsistente"), r.VinculoInconsistente);
      vinculos.append(o);
    }
  }
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("data_pagamento"), DataJson(DataPagamento));
    o.insert(QStringLiteral("participantes"), estados[1]); // links only, never their company nodes
    QJsonObject e;
    for (int i = 0; i < 4; ++i) e.insert(QString::number(i), estados[i]);
    o.insert(QStringLiteral("estados"), e);
    o.insert(QStringLiteral("empresas"), empresas);
    o.insert(QStringLiteral("vinculos"), vinculos);
    ctx.saida << QJsonDocument(o).toJson(QJsonDocument::Indented);
    return 0;
  }
  // Text mode shows a placeholder instead of a date when no movement is open.
  ctx.saida << "Data de recolhimento: " << (DataPagamento > 0 ? DataTexto(DataPagamento) : QStringLiteral("(sem movimento aberto)"))
            << "\nParticipantes: " << estados[1] << "\nVínculos por estado: 0=" << estados[0]
            << " 1=" << estados[1] << " 2=" << estados[2] << " 3=" << estados[3] << "\n";
  for (const TRecArvore& r : regs) {
    if (r.Nivel == 1)
      ctx.saida << r.TipoInscricao << " " << r.Inscricao << "  " << r.Texto << "  [estado " << r.EstadoMovimento << "]\n";
    else if (r.TipoNo == QLatin1String("F"))
      ctx.saida << "  " << r.PIS << " cat " << r.Categoria << " adm " << DataTexto(r.Admissao) << "  " << r.Texto
                << "  [estado " << r.EstadoMovimento << "]\n";
  }
  return 0;
}

// With Falhas, the findings are printed to stderr. Any other result that is not Feito exits 1 with
// no message.
int Simular(TContextoCli& ctx, TControleMovimento& controle, TIdNo no) {
  TSimulacao s;
  const TResultadoMovimento r = controle.Simular(no, s);
  if (r != TResultadoMovimento::Feito) {
    if (r == TResultadoMovimento::Falhas) Achados(ctx, true);
    return 1;
  }
  if (ctx.json) {
    QJsonArray empresas, trabalhadores;
    for (const TEmpresaSimulada& e : s.Empresas) {
      QJsonObject o;
      o.insert(QStringLiteral("tipo_inscricao"), e.TipoInscricao);
      o.insert(QStringLiteral("inscricao"), QString::number(e.Inscricao));
      o.insert(QStringLiteral("razao_social"), e.RazaoSocial);
      // Every company uses the simulation's single payment date.
      o.insert(QStringLiteral("data_prevista"), DataJson(s.DataPagamento));
      o.insert(QStringLiteral("valor"), Valor(e.Subtotal));
      empresas.append(o);
    }
    for (const TTrabalhadorSimulado& t : s.Trabalhadores) {
      QJsonObject o;
      ChaveJson(o, t.Tipo_Inscricao, t.Nu_inscricao, t.Nu_pis, t.Nu_categoria, t.Dt_admissao);
      o.insert(QStringLiteral("nome"), t.NomeTrabalhador);
      o.insert(QStringLiteral("data_movimentacao"), DataJson(t.Dt_movimentacao));
      o.insert(QStringLiteral("base_406"), Valor(t.Remu406));
      o.insert(QStringLiteral("base_407"), Valor(t.Remu407));
      o.insert(QStringLiteral("base_408"), Valor(t.Remu408));
      o.insert(QStringLiteral("base_400"), Valor(t.Remu400));
      o.insert(QStringLiteral("valor"), Valor(t.Val_Tot_Rec));
      trabalhadores.append(o);
    }
    QJsonObject o;
    o.insert(QStringLiteral("empresas"), empresas);
    o.insert(QStringLiteral("trabalhadores"), trabalhadores);
    ctx.saida << QJsonDocument(o).toJson(QJsonDocument::Indented);
    return 0;
  }
  // Workers are grouped under their company by matching type and inscription. This rescans all
  // workers for each company.
  for (const TEmpresaSimulada& e : s.Empresas) {
    ctx.saida << e.TipoInscricao << " " << e.Inscricao << "  " << e.RazaoSocial << "  " << DataTexto(s.DataPagamento)
              << "  " << U::FormatarValor(e.Subtotal) << "\n";
    for (const TTrabalhadorSimulado& t : s.Trabalhadores)
      if (t.Tipo_Inscricao == e.TipoInscricao && t.Nu_inscricao == e.Inscricao)
        ctx.saida << "  " << t.Nu_pis << "  " << t.NomeTrabalhador << "  " << DataTexto(t.Dt_admissao) << "  "
                  << U::FormatarValor(t.Val_Tot_Rec) << "\n";
  }
  return 0;
}

class TProgressoCli : public TProgressoGeracao {
public:
  explicit TProgressoCli(QTextStream& erros) : FErros(erros) {}
  void MarcarEtapa(int etapa) override {
    // Stages 2 to 4 have empty names and print nothing. Only 1, 5 and 6 are announced, which is
    // why the bound below is 7.
    static const char* nomes[] = {"", "calculando", "", "", "", "linhas gravadas", "selando"};
    if (etapa > 0 && etapa < 7 && *nomes[etapa]) {
      FErros << "fase: " << nomes[etapa] << "\n";
      FErros.flush();
    }
  }
  void IniciarEmpresa(int n, int total) override {
    FErros << "empresa " << n << "/" << total << "\n";
    FErros.flush();
  }
  void Confirmado() override {
    FErros << "fase: confirmado\n";
    FErros.flush();
  }

private:
  QTextStream& FErros;
};

int Fechar(TContextoCli& ctx, QStringList args) {
  QString saida;
  bool substituir = false, progresso = false;
  // Options are read in order. A "--saida" with no value falls to the last branch and is a usage
  // error.
  while (!args.isEmpty()) {
    const QString a = args.takeFirst();
    if (a == QLatin1String("--saida") && !args.isEmpty())
      saida = args.takeFirst();
    else if (a == QLatin1String("--substituir"))
      substituir = true;
    else if (a == QLatin1String("--progresso"))
      progresso = true;
    else if (a == QLatin1String("--json"))
      ctx.json = true;
    else {
      ctx.erros << "uso: vorn-cli " << uso << "\n";
      return 2;
    }
  }
  if (saida.isEmpty()) {
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  }
  // The destination is checked before any database work. A missing folder, or an existing file
  // without --substituir, exits 2.
  const QFileInfo destino(saida);
  if (!destino.absoluteDir().exists()) {
    ctx.erros << "A pasta " << QDir::toNativeSeparators(destino.absolutePath()) << " não existe.\n";
    return 2;
  }
  if (destino.exists() && !substituir) {
    ctx.erros << "O arquivo " << QDir::toNativeSeparators(destino.absoluteFilePath())
              << " já existe; use --substituir para substituí-lo.\n";
    return 2;
  }
  // A payment date that is not positive means no movement is open, and the closing stops there.
  CarregarDataPagamento();
  if (!(DataPagamento > 0)) {
    ctx.erros << Utilitarios.TextoMensagem(QStringLiteral("0062"), {}) << "\n";
    return 1;
  }
  if (!Arvore.MontarArvore()) {
    ctx.erros << "Não existe responsável cadastrado.\n";
    return 1;
  }
  TArqRescisorio arq;
  TProgressoCli prog(ctx.erros);
  // Stage and company progress go to stderr only when --progresso is given.
  if (progresso) arq.Progresso = &prog;
  // Returns the chosen destination and ignores its three arguments, in place of the save dialog.
  arq.EscolherArquivo = [&](const QString&, const QString&, const QString&) { return destino.absoluteFilePath(); };
  // The controller closes the movement through this generation, which writes into arq.
  TGeracaoRescisoria geracao(arq);
  TControleMovimento controle;
  controle.Geracao = &geracao;
  // The command is the confirmation of the closing; the question of printing the findings is
  // answered No: they are printed below.
  auto& apresentador = static_cast<TApresentadorRoteiro&>(ApresentadorAtual());
  apresentador.Responder(mrYes);
  apresentador.Responder(mrNo);
  const TResultadoMovimento r = controle.Fechar();
  // On failure, the generation detail comes first, then the closing findings and a final line.
  if (r != TResultadoMovimento::Feito) {
    if (!arq.DetalheFalha.isEmpty()) ctx.erros << arq.DetalheFalha << "\n";
    Achados(ctx, true);
    ctx.erros << "Fechamento não concluído; nenhum arquivo foi gravado.\n";
    return 1;
  }
  // The date printed is the one the generation wrote, read from arq.
  const QString data = Datas::Formatar(QStringLiteral("dd/mm/yyyy"), arq.DataPagamentoGerada);
  if (ctx.json) {
    QJsonObject o;
    o.insert(QStringLiteral("identificador"), arq.Identificador);
    o.insert(QStringLiteral("arquivo"), arq.NomeArquivo);
    o.insert(QStringLiteral("data_pagamento"), data);
    o.insert(QStringLiteral("vinculos"), arq.QuantidadeVinculos);
    o.insert(QStringLiteral("total"), TUtilitarios::ValorComPonto(arq.Total).toDouble());
    QJsonArray empresas;
    for (const TEmpresaGerada& e : arq.Empresas) {
      QJsonObject x;
      x.insert(QStringLiteral("tipo_inscricao"), e.TipoInscricao);
      x.insert(QStringLiteral("inscricao"), e.Inscricao);
      x.insert(QStringLiteral("razao_social"), e.RazaoSocial);
      x.insert(QStringLiteral("vinculos"), e.Vinculos);
      x.insert(QStringLiteral("valor"), TUtilitarios::ValorComPonto(e.Valor).toDouble());
      x.insert(QStringLiteral("linha_digitavel"), e.LinhaDigitavel);
      empresas.append(x);
    }
    o.insert(QStringLiteral("empresas"), empresas);
    ctx.saida << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)) << "\n";
  } else {
    ctx.saida << "identificador " << arq.Identificador << "\n"
              << "arquivo " << QDir::toNativeSeparators(arq.NomeArquivo) << "\n"
              << "recolhimento " << data << "  vínculos " << arq.QuantidadeVinculos << "  total "
              << TUtilitarios::FormatarValor(arq.Total) << "\n";
    for (const TEmpresaGerada& e : arq.Empresas)
      ctx.saida << e.TipoInscricao << " " << e.Inscricao << "  " << e.RazaoSocial << "  vínculos " << e.Vinculos
                << "  " << TUtilitarios::FormatarValor(e.Valor) << "  " << e.LinhaDigitavel << "\n";
  }
  return 0;
}

// "fechar" is handed to Fechar before the common checks, so --aceitar-aviso and a target are usage
// errors there.
TRegistroComando cmdMovimento(QStringLiteral("movimento"), uso, true, [](TContextoCli& ctx) {
  QStringList args = ctx.argumentos;
  auto usar = [&] {
    ctx.erros << "uso: vorn-cli " << uso << "\n";
    return 2;
  };
  if (args.isEmpty()) return usar();
  const QString sub = args.takeFirst();
  if (sub == QLatin1String("fechar")) return Fechar(ctx, args);
  static const QStringList subs{"estado", "abrir", "participar", "desmarcar", "retirar", "simular", "verificar"};
  if (!subs.contains(sub)) return usar();
  // removeAll drops every occurrence of --aceitar-aviso. The flag is valid only with participar.
  const bool aceitar = args.removeAll(QStringLiteral("--aceitar-aviso")) > 0;
  if (aceitar && sub != QLatin1String("participar")) return usar();
  const bool comAlvo = sub == QLatin1String("participar") || sub == QLatin1String("desmarcar") ||
                       sub == QLatin1String("retirar") || sub == QLatin1String("simular");
  // The target is read only for the four target-taking subcommands. For the others, target options
  // stay in args and fail the check below.
  const TAlvo alvo = comAlvo ? LerAlvo(args) : TAlvo{};
  if (!alvo.Valido) return usar();
  // abrir needs exactly one remaining argument, the date. Every other subcommand needs none.
  if (sub == QLatin1String("abrir") ? args.size() != 1 : !args.isEmpty()) return usar();

  // The payment date and the tree are loaded before any subcommand, estado included.
  CarregarDataPagamento();
  if (!Arvore.MontarArvore()) {
    ctx.erros << "Não existe responsável cadastrado.\n";
    return 1;
  }
  TControleMovimento controle;
  auto& apresentador = static_cast<TApresentadorRoteiro&>(ApresentadorAtual());

  if (sub == QLatin1String("estado")) return Estado(ctx);
  if (sub == QLatin1String("abrir")) {
    const TDateTime d = U::TextoParaData(args[0]);
    const TDateTime anterior = DataPagamento;
    // A save that fails restores the previous global date.
    const TAbertura a = controle.SalvarAbertura(d);
    if (!a.Salva) {
      // The command prints its own explanation only when the controller showed no message itself.
      if (apresentador.Mostrados.empty())
        ctx.erros << "A data " << args[0] << " é dia útil da vigência das tabelas de índices, mas não há índice pro rata "
                  << "para ela; o movimento não foi aberto.\n";
      DataPagamento = anterior;
      return 1;
    }
    ctx.erros << "Movimento aberto com recolhimento em " << DataTexto(DataPagamento) << "\n";
    return 0;
  }
  if (sub == QLatin1String("verificar")) {
    const TResultadoMovimento r = controle.VerificarFechamento();
    // Findings are printed to stderr only in text mode. JSON embeds them instead.
    const QJsonArray achados = Achados(ctx, !ctx.json);
    if (ctx.json) {
      QJsonObject o;
      o.insert(QStringLiteral("resultado"), r == TResultadoMovimento::Feito ? QStringLiteral("ok") : QStringLiteral("falhas"));
      // Counts the links in state 1 only.
      o.insert(QStringLiteral("participantes"), Arvore.ContarEstados({1}, false));
      o.insert(QStringLiteral("inconsistencias"), achados);
      ctx.saida << QJsonDocument(o).toJson(QJsonDocument::Indented);
    }
    return r == TResultadoMovimento::Feito ? 0 : 1;
  }

  QString erro;
  // The node is resolved only for target-taking subcommands. Without a target it is the root.
  const TIdNo no = NoDoAlvo(alvo, erro);
  if (!no) {
    ctx.erros << erro << "\n";
    return 1;
  }
  if (sub == QLatin1String("simular")) return Simular(ctx, controle, no);

  TResultadoMovimento r;
  if (sub == QLatin1String("participar")) {
    // Warnings are answered No unless accepted; the report question after failures is
    // answered No (the findings are printed below).
    TRecArvore rec;
    Arvore.Registro(no, rec);
    // The scope is 0 for the root, 1 for a company and 2 for anything deeper.
    const int escopo = rec.Nivel == 0 ? 0 : rec.Nivel == 1 ? 1 : 2;
    // Yes is given only when a warning is non-empty for this node and scope. Otherwise no answer
    // is supplied.
    if (aceitar && !Arvore.AvisoParticipacao(no, escopo).isEmpty()) apresentador.Responder(mrYes);
    r = controle.Participar(no);
    if (r == TResultadoMovimento::Falhas) Achados(ctx, true);
  } else if (sub == QLatin1String("desmarcar")) {
    r = controle.Desmarcar(no);
  } else {
    apresentador.Responder(mrYes); // the command is the confirmation
    r = controle.Retirar(no);
    // Abortado means the withdrawal was undone. The controller's reason is printed.
    if (r == TResultadoMovimento::Abortado) ctx.erros << "A retirada foi desfeita: " << controle.ErroRetirada << "\n";
  }
  // Every result other than Feito exits 1.
  return r == TResultadoMovimento::Feito ? 0 : 1;
});

} // namespace
