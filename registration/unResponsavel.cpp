#include "unResponsavel.h"
#include "unExcecoes.h"
#include "unGlobais.h"
#include "unTDiaUtil.h"
#include "unUtilitarios.h"

namespace {

QString Texto(const QString& valor) { return TUtilitarios::SQLTexto(valor); }
QString Inteiro(const QString& valor) { return TUtilitarios::SQLInteiro(TUtilitarios::TextoParaInteiro(valor.trimmed())); }
QString Inteiro64(const QString& valor) {
  return TUtilitarios::SQLInteiro64(TUtilitarios::TextoParaInteiro64(valor.trimmed()));
}
// Contact and e-mail are kept as texts: an empty one is stored as an empty text, not NULL.
QString TextoSempre(const QString& valor) {
  return valor.trimmed().isEmpty() ? QStringLiteral("''") : TUtilitarios::SQLTexto(valor);
}

QString Chave(int tipo, qint64 numero) {
  return QStringLiteral("NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(tipo) + QStringLiteral(" AND NU_INSCRICAO = ") +
         TUtilitarios::SQLInteiro64(numero) + QLatin1Char(' ');
}

} // namespace

TResponsavel::TResponsavel() { TResponsavel::Inicializar(); }

void TResponsavel::Inicializar() {
  TEstabelecimento::Inicializar();
  CodigoMensagem.clear();
}

void TResponsavel::CarregarCampos() {
  TEstabelecimento::CarregarCampos();
  Contato = Campo(QStringLiteral("NO_CONTATO")).AsString();
  Email = Campo(QStringLiteral("CO_ENDERECO_VIRTUAL_CONTATO")).AsString();
}

bool TResponsavel::ConsultarResponsavel() {
  CodigoMensagem.clear();
  try {
    return TNegocio::Consultar(SQLSelect + SQLFrom + QStringLiteral("WHERE EMP.IC_ESTADO_EMPRESA IN ('R', 'A') "));
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
}

bool TResponsavel::ValidarContato() {
  CodigoMensagem.clear();
  if (!TUtilitarios::TextoValido(Contato) || !TUtilitarios::SomenteLetras(Contato)) return Falhar(QStringLiteral("0097"));
  Contato = Contato.trimmed();
  const QString t = Contato.toUpper();
  for (qsizetype i = 2; i < t.size(); ++i)
    if (t[i] == t[i - 1] && t[i] == t[i - 2]) return Falhar(QStringLiteral("0177"));
  if (t.contains(QLatin1String("  "))) return Falhar(QStringLiteral("0177"));
  return true;
}

bool TResponsavel::Incluir() {
  CodigoMensagem.clear();
  TEndereco* e = Endereco();
  try {
    Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, SG_UF, NO_RAZAO_SOCIAL, "
                            "DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, NU_DDD, NU_TELEFONE, NO_CONTATO, "
                            "CO_ENDERECO_VIRTUAL_CONTATO, IC_ESTADO_EMPRESA) VALUES (") +
             TUtilitarios::SQLInteiro(TipoInscricao) + QStringLiteral(", ") +
             TUtilitarios::SQLInteiro64(NumeroInscricao()) + QStringLiteral(", ") + Texto(e->UF) +
             QStringLiteral(", ") + Texto(RazaoSocial) + QStringLiteral(", ") + Texto(e->Logradouro) +
             QStringLiteral(", ") + Texto(e->Bairro) + QStringLiteral(", ") + Inteiro(e->CEP) + QStringLiteral(", ") +
             Texto(e->Cidade) + QStringLiteral(", ") + Inteiro(DDD) + QStringLiteral(", ") + Inteiro64(Telefone) +
             QStringLiteral(", ") + TextoSempre(Contato) + QStringLiteral(", ") + TextoSempre(Email) +
             QStringLiteral(", 'R')"));
  } catch (const EBancoDados&) {
    CodigoMensagem = QStringLiteral("0144");
    throw;
  }
  EstadoEmpresa = QStringLiteral("R");
  return true;
}

bool TResponsavel::Gravar() {
  CodigoMensagem.clear();
  try {
    TUnidadeGravacao unidade(*Sessao, QStringLiteral("SP_RESPONSAVEL_GRAVAR"));
    // The current responsible party: the row in 'R', else the one in 'A'.
    int tipoAntigo = 0;
    qint64 numeroAntigo = 0;
    QString estadoAntigo;
    {
      auto ds = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_TIPO_INSO_EMPRA, NU_INSCRICAO, IC_ESTADO_EMPRESA "
                                                        "FROM SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA IN ('R', 'A') "
                                                        "ORDER BY IC_ESTADO_EMPRESA DESC"));
      if (!ds->IsEmpty()) {
        ds->First();
        tipoAntigo = ds->FieldByName(QStringLiteral("NU_TIPO_INSO_EMPRA")).AsInteger();
        numeroAntigo = ds->FieldByName(QStringLiteral("NU_INSCRICAO")).AsInt64();
        estadoAntigo = ds->FieldByName(QStringLiteral("IC_ESTADO_EMPRESA")).AsString().trimmed();
      }
    }
    const qint64 numero = NumeroInscricao();
    const QString chaveAbertura = QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET NU_TIPO_INSO_EMPRA = ") +
                                  TUtilitarios::SQLInteiro(TipoInscricao) + QStringLiteral(", NU_INSCRICAO = ") +
                                  TUtilitarios::SQLInteiro64(numero);
    // The old responsible party stays as a company only, or goes when it was responsible only.
    auto deixarAntigo = [&](const QString& estadoEsperado) {
      if (estadoAntigo.isEmpty()) return;
      if (estadoAntigo != QLatin1String("R"))
        Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'E' WHERE ") +
                 Chave(tipoAntigo, numeroAntigo) + QStringLiteral("AND IC_ESTADO_EMPRESA = ") + Texto(estadoEsperado));
      else
        Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA WHERE ") + Chave(tipoAntigo, numeroAntigo) +
                 QStringLiteral("AND IC_ESTADO_EMPRESA = 'R'"));
    };

    const bool existe = !Sessao->ExecutarConsulta(QStringLiteral("SELECT IC_ESTADO_EMPRESA FROM SFGTBG02_EMPRESA WHERE ") +
                                                  Chave(TipoInscricao, numero))
                             ->IsEmpty();
    if (!existe) {
      Incluir();
      Executar(chaveAbertura);
      deixarAntigo(estadoAntigo);
    } else {
      if (numero != numeroAntigo) {
        Executar(chaveAbertura);
        deixarAntigo(QStringLiteral("A"));
        Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET IC_ESTADO_EMPRESA = 'A' WHERE ") + Chave(TipoInscricao, numero) +
                 QStringLiteral("AND IC_ESTADO_EMPRESA = 'E'"));
      }
      TEndereco* e = Endereco();
      Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SQLInteiro(TipoInscricao) +
               QStringLiteral(", NU_INSCRICAO = ") + TUtilitarios::SQLInteiro64(numero) + QStringLiteral(", SG_UF = ") +
               Texto(e->UF) + QStringLiteral(", NO_RAZAO_SOCIAL = ") + Texto(RazaoSocial) +
               QStringLiteral(", DE_LOGRADOURO = ") + Texto(e->Logradouro) + QStringLiteral(", NO_BAIRRO = ") +
               Texto(e->Bairro) + QStringLiteral(", NU_CEP = ") + Inteiro(e->CEP) + QStringLiteral(", NO_LOCALIDADE = ") +
               Texto(e->Cidade) + QStringLiteral(", NU_DDD = ") + Inteiro(DDD) + QStringLiteral(", NU_TELEFONE = ") +
               Inteiro64(Telefone) + QStringLiteral(", NO_CONTATO = ") + TextoSempre(Contato) +
               QStringLiteral(", CO_ENDERECO_VIRTUAL_CONTATO = ") + TextoSempre(Email) + QStringLiteral(" WHERE ") +
               Chave(TipoInscricao, numero));
    }
    unidade.Confirmar();
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  return true;
}

bool TResponsavel::GravarDataPagamento() {
  CodigoMensagem.clear();
  try {
    const bool vazia = Sessao->ExecutarConsulta(QStringLiteral("SELECT NU_INSCRICAO FROM SFGTBG01_ABERTURA_RECOLHIMENTO"))->IsEmpty();
    if (vazia)
      Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, DT_PAGAMENTO) "
                              "VALUES (") +
               TUtilitarios::SQLInteiro(TipoInscricao) + QStringLiteral(", ") +
               TUtilitarios::SQLInteiro64(NumeroInscricao()) + QStringLiteral(", ") +
               TUtilitarios::SQLData(DataPagamento, true) + QLatin1Char(')'));
    else
      Executar(QStringLiteral("UPDATE SFGTBG01_ABERTURA_RECOLHIMENTO SET DT_PAGAMENTO = ") +
               TUtilitarios::SQLData(DataPagamento, true) + QStringLiteral(", NU_TIPO_INSO_EMPRA = ") +
               TUtilitarios::SQLInteiro(TipoInscricao) + QStringLiteral(", NU_INSCRICAO = ") +
               TUtilitarios::SQLInteiro64(NumeroInscricao()));
  } catch (const EBancoDados&) {
    return Falhar(QStringLiteral("0144"));
  }
  // Engines drop the payment date they kept.
  DadosCalculoAlterados();
  return true;
}
