#include "unLocalizarCadastro.h"
#include "unEmpresa.h"
#include "unTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

namespace {
using U = TUtilitarios;

QString InscricaoMascarada(int tipo, const QString& numero) {
  const QString digitos = U::SomenteDigitos(numero);
  if (tipo == 1) return U::FormatarCNPJ(digitos.right(14).rightJustified(14, QLatin1Char('0')));
  return digitos.right(12).rightJustified(12, QLatin1Char('0'));
}

void LinhaEmpresa(const TEmpresa& e, std::vector<TLinhaBusca>& linhas) {
  TLinhaBusca l;
  l.Colunas << e.RazaoSocial.trimmed() << InscricaoMascarada(e.TipoInscricao, e.Inscricao);
  l.Resultado.TipoBusca = 0;
  l.Resultado.TipoInscricao = e.TipoInscricao;
  l.Resultado.Inscricao = U::TextoParaInteiro64(e.Inscricao);
  linhas.push_back(l);
}

void LinhaTrabalhador(TTrabalhador& t, std::vector<TLinhaBusca>& linhas) {
  TVinculo& v = t.Vinculo();
  TLinhaBusca l;
  l.Colunas << t.Nome.trimmed() << U::FormatarPIS(t.PIS)
            << (v.DataAdmissao > 0 ? Datas::Formatar(QStringLiteral("dd/mm/yyyy"), v.DataAdmissao) : QString());
  l.Resultado.TipoBusca = 1;
  l.Resultado.TipoInscricao = v.TipoInscricao;
  l.Resultado.Inscricao = v.Inscricao;
  l.Resultado.PIS = v.PIS;
  l.Resultado.Categoria = v.Categoria;
  l.Resultado.Admissao = v.DataAdmissao;
  linhas.push_back(l);
}
} // namespace

TProcurarPor ProcurarPorDaChave(TProcurarPor escolhido, TChavePesquisa chave) {
  switch (chave) {
  case TChavePesquisa::CNPJ:
  case TChavePesquisa::CEI: return TProcurarPor::Empresa;
  case TChavePesquisa::PIS: return TProcurarPor::Trabalhador;
  default: return escolhido;
  }
}

int TamanhoConteudo(TProcurarPor procurar, TChavePesquisa chave) {
  switch (chave) {
  case TChavePesquisa::CNPJ: return 14;
  case TChavePesquisa::CEI: return 12;
  case TChavePesquisa::PIS: return 11;
  default: return procurar == TProcurarPor::Empresa ? 115 : 70;
  }
}

QStringList TitulosBusca(TProcurarPor procurar) {
  if (procurar == TProcurarPor::Empresa) return {QStringLiteral("Razão Social"), QStringLiteral("Inscrição")};
  return {QStringLiteral("Nome"), QStringLiteral("PIS/PASEP"), QStringLiteral("Data Admissão")};
}

QString PesquisarCadastro(TProcurarPor procurar, TChavePesquisa chave, const QString& texto,
                          std::vector<TLinhaBusca>& linhas) {
  linhas.clear();
  const QString conteudo = texto.trimmed();
  if (conteudo.isEmpty()) return QStringLiteral("0405");
  procurar = ProcurarPorDaChave(procurar, chave);
  if (procurar == TProcurarPor::Empresa) {
    TEmpresa e;
    bool achou;
    if (chave == TChavePesquisa::Nome)
      achou = e.PesquisarRazaoSocial(conteudo.toUpper());
    else
      achou = U::SomenteNumeros(conteudo) &&
              e.ConsultarEmpresa(chave == TChavePesquisa::CEI ? 2 : 1, U::TextoParaInteiro64(conteudo));
    if (achou)
      for (e.Primeiro(); !e.Fim(); e.Proximo()) LinhaEmpresa(e, linhas);
  } else {
    TTrabalhador t;
    bool achou;
    if (chave == TChavePesquisa::PIS)
      achou = U::SomenteNumeros(conteudo) && t.ConsultarPIS(conteudo);
    else
      achou = t.PesquisarNome(conteudo);
    if (achou)
      for (t.Primeiro(); !t.Fim(); t.Proximo()) LinhaTrabalhador(t, linhas);
  }
  return linhas.empty() ? QStringLiteral("0092") : QString();
}

TRegLocalizar RegLocalizar(const QString& tipo, const QString& chave, const QString& valor) {
  TRegLocalizar r;
  r.Localizado = true;
  r.Tipo = tipo;
  r.Chave = chave + QLatin1Char('-') + valor;
  r.Valor = r.Chave.mid(r.Chave.indexOf(QLatin1Char('-')) + 1);
  return r;
}
