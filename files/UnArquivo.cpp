#include "UnArquivo.h"
#include "unInconsistencia.h"
#include "unWin1252.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TArquivo::TArquivo() : FInconsistencia(std::make_unique<TInconsistencia>()) {}

TArquivo::~TArquivo() {
  Linhas.clear();
  if (FArquivo) FArquivo->close();
}

bool TArquivo::ValidarCaminho(bool paraAbrir) const {
  if (NomeArquivo.isEmpty()) return false;
  if (!QFileInfo(NomeArquivo).absoluteDir().exists()) return false;
  if (paraAbrir && Aberto) return false;
  return true;
}

bool TArquivo::Abrir() {
  if (!ValidarCaminho(true)) return false;
  auto arquivo = std::make_unique<QFile>(NomeArquivo);
  if (!arquivo->open(QIODevice::ReadOnly)) return false;
  FArquivo = std::move(arquivo);
  Modo = QLatin1Char('L');
  Aberto = true;
  Linhas.clear();
  if (!CarregarLinhas()) {
    FArquivo->close();
    FArquivo.reset();
    Aberto = false;
    Modo = QChar();
    return false;
  }
  return true;
}

bool TArquivo::CarregarLinhas() {
  if (!Aberto || !FArquivo) throw ENegocio(QStringLiteral("Arquivo não aberto para Leitura."));
  if (Modo != QLatin1Char('L'))
    throw ENegocio(QStringLiteral("Execução não permitida pois o Arquivo não está aberto para Leitura."));
  FArquivo->seek(0);
  const QByteArray conteudo = FArquivo->readAll();
  if (FArquivo->error() != QFileDevice::NoError) return false;
  Linhas = Win1252::LerLinhas(conteudo);
  return true;
}

void TArquivo::Fechar() {
  if (!Aberto || !FArquivo) return;
  FArquivo->close();
  if (FArquivo->isOpen()) return;
  FArquivo.reset();
  Aberto = false;
  Modo = QChar();
}

bool TArquivo::ExcluirArquivo() {
  if (NomeArquivo.isEmpty() || !QFile::exists(NomeArquivo)) return false;
  return QFile::remove(NomeArquivo);
}

bool TArquivo::SalvarLinhas(const QString& caminho) {
  ErroGravacao.clear();
  QSaveFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly)) {
    ErroGravacao = arquivo.errorString();
    return false;
  }
  const QByteArray conteudo = Win1252::JuntarLinhas(Linhas);
  if (arquivo.write(conteudo) != conteudo.size() || !arquivo.commit()) {
    ErroGravacao = arquivo.errorString();
    return false;
  }
  return true;
}

bool TArquivo::LimparInconsistencias() {
  FInconsistencia->NumeroArquivo = TipoArquivo;
  return FInconsistencia->Limpar();
}

int TArquivo::RegistrarInconsistencia(const QString& conteudo, const QString& registro,
                                      const QString& nomeTrabalhador, const QString& dataAdmissao,
                                      const QString& categoria, const QString& pis, const QString& razaoSocial,
                                      const QString& inscricao, const QString& tipoInscricao,
                                      const QString& razaoSocialResponsavel, const QString& inscricaoResponsavel,
                                      const QString& tipoInscricaoResponsavel, int codigoMensagem, int linha) {
  TInconsistencia& i = *FInconsistencia;
  i.LiberarAssociados();
  i.NumeroMensagem = codigoMensagem;
  i.NumeroArquivo = TipoArquivo;
  i.Registro = registro;
  i.LinhaErro = linha;
  i.ConteudoCampo = conteudo;
  i.TipoInscricaoResponsavel = tipoInscricaoResponsavel;
  i.InscricaoResponsavel = inscricaoResponsavel;
  i.RazaoSocialResponsavel = razaoSocialResponsavel;
  i.TipoInscricaoEmpresa = tipoInscricao;
  i.InscricaoEmpresa = inscricao;
  i.RazaoSocial = razaoSocial;
  i.PIS = pis;
  i.DataAdmissao = dataAdmissao;
  i.Categoria = categoria;
  i.NomeEmpregado = nomeTrabalhador;
  const int resultado = i.Registrar(Comando);
  CodigoMensagem = QString::number(codigoMensagem).rightJustified(4, QLatin1Char('0'));
  if (resultado == TInconsistencia::MensagemNaoCadastrada) {
    CodigoMensagem = QStringLiteral("0396");
    throw EInconsistenciaNaoCadastrada();
  }
  return resultado;
}
