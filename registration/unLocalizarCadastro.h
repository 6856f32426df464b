#pragma once
// The search of the main window's "Localizar Empresa/Trabalhador" dialog: companies by name or
// by CNPJ/CEI, workers by name or by PIS/PASEP, as the rows of its result grid. Each row keeps
// what the main window needs to find its node in the registration tree.
#include "unDatas.h"
#include <QString>
#include <QStringList>
#include <vector>

enum class TProcurarPor { Empresa, Trabalhador };
enum class TChavePesquisa { Nome, CNPJ, CEI, PIS };

struct TResultadoBusca {
  int TipoBusca = 0; // 0 company, 1 worker
  int TipoInscricao = 0;
  qint64 Inscricao = 0;
  qint64 PIS = 0;           // worker only
  int Categoria = 0;        // worker only
  TDateTime Admissao = DataNula; // worker only
};

struct TLinhaBusca {
  QStringList Colunas; // as shown: "Razão Social", "Inscrição" or "Nome", "PIS/PASEP", "Data Admissão"
  TResultadoBusca Resultado;
};

// A key of digits decides what is searched: CNPJ and CEI companies, PIS/PASEP workers.
TProcurarPor ProcurarPorDaChave(TProcurarPor escolhido, TChavePesquisa chave);
// Longest text the key accepts: a name 115 (company) or 70 (worker), CNPJ 14, CEI 12, PIS 11.
int TamanhoConteudo(TProcurarPor procurar, TChavePesquisa chave);
QStringList TitulosBusca(TProcurarPor procurar);

// Fills the rows; answers "" when some row was found, "0405" for an empty text and "0092" when
// nothing was found. Database errors pass to the caller.
QString PesquisarCadastro(TProcurarPor procurar, TChavePesquisa chave, const QString& texto,
                          std::vector<TLinhaBusca>& linhas);

// What a search dialog of the query screens answers: the key chosen and its value.
struct TRegLocalizar {
  bool Localizado = false;
  QString Tipo;  // "E" company search, "F" worker search, "P" protocol search
  QString Chave; // the whole text: key, "-" and the value (e.g. "PIS/PASEP-12345678901")
  QString Valor; // the part after the first "-"
};
// Builds the answer from a key ("INSCRICAO", "RAZAO", "NOME", "PIS/PASEP", "PROTOCOLO") and a value.
TRegLocalizar RegLocalizar(const QString& tipo, const QString& chave, const QString& valor);
