/*
 * Inline helpers insert the fixture rows through TPastaTeste::Executar, building each statement by
 * putting values into SQL text with QString::arg. Montar inserts the companies and workers before
 * the links that name them. AbrirMovimento adds the collection opening for ALFA, and Conta adds a
 * bank account row for a link when a test asks. Chave and Onde render the same five-column link
 * key, so a test can insert with one and select or update with the other.
 */
#pragma once
// A small registration for the collection movement: ALFA (responsible party and company), BETA
// and GAMA, with links that pass every participation rule for a payment on 10/12/2026 (a day
// the sample index tables serve): category 1, "I1", terminated on 01/12/2026, bases 1000 / 500
// / 1000 and a balance of 10000 informed by nobody.
#include "apoio.h"
#include <QString>

namespace FixturaMovimento {

// These are used as NU_INSCRICAO for the companies and NU_PIS for the workers. They are qint64
// because they are larger than 32 bits.
inline const qint64 Alfa = 11222333000181, Beta = 22333444000100, Gama = 33444555000100;
inline const qint64 Ana = 10000000008, Bruno = 10000000016, Carla = 10000000024, Davi = 10000000032;

// Texts go between single quotes as given, so nome and estado must hold no apostrophe. The
// two-argument arg fills %2 and %3 in one pass.
inline void Empresa(TPastaTeste& p, qint64 numero, const QString& nome, const QString& estado) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, "
                            "NO_RAZAO_SOCIAL, IC_ESTADO_EMPRESA) VALUES (1, %1, 1, 507, '%2', '%3')")
                 .arg(numero)
                 .arg(nome, estado));
}

inline void Trabalhador(TPastaTeste& p, qint64 pis, const QString& nome) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (%1, '%2')").arg(pis).arg(nome));
}

// Values come in column order: type, company, worker, category, admission. For example,
// Chave(Alfa, Ana) gives 1, 11222333000181, 10000000008, 1, '2020-01-10'.
inline QString Chave(qint64 empresa, qint64 pis, const QString& admissao = QStringLiteral("2020-01-10")) {
  return QStringLiteral("1, %1, %2, 1, '%3'").arg(empresa).arg(pis).arg(admissao);
}
// Begins with a space so it can be appended to a statement. Its admission date must match the one
// the row was inserted with.
inline QString Onde(qint64 empresa, qint64 pis, const QString& admissao = QStringLiteral("2020-01-10")) {
  return QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = 1 AND NU_INSCRICAO = %1 AND NU_PIS = %2 AND NU_CATEGORIA = 1 "
                        "AND DT_ADMISSAO_VINCULO = '%3'")
      .arg(empresa)
      .arg(pis)
      .arg(admissao);
}

// movimentacao is inserted without quoting, which is why its default carries its own quotes; a
// caller can pass NULL instead.
inline void Vinculo(TPastaTeste& p, qint64 empresa, qint64 pis, int estado,
                    const QString& admissao = QStringLiteral("2020-01-10"),
                    const QString& movimentacao = QStringLiteral("'I1'")) {
  const QString chave = Chave(empresa, pis, admissao);
  // The first arg fills %1 to %3 at once, then estado fills %4. DT_OPCAO repeats the admission
  // date, and the movement date is fixed at 2026-12-01.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, "
                            "IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO) "
                            "VALUES (%1, %2, '411010', '01', '%3', 2, %4, '2026-12-01', 'N')")
                 .arg(chave, movimentacao, admissao)
                 .arg(estado));
  // Each link also gets its rescission information row, under the same key.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, "
                            "VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, IC_TIPO_PNSO_ALMNA, "
                            "IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) "
                            "VALUES (%1, 1000, 500, 1000, 'N', 'N', 10000)")
                 .arg(chave));
}

// An account row of the link at the bank.
inline void Conta(TPastaTeste& p, qint64 empresa, qint64 pis, int numero, int situacao, double saldo,
                  const QString& gravacao = QStringLiteral("2026-12-05"), int situacaoEmpresa = 1,
                  const QString& admissao = QStringLiteral("2020-01-10")) {
  // saldo is written with two decimals and no width, so 10000 becomes 10000.00. The admission
  // argument must match the link's for the keys to agree.
  p.Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                            "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NO_EMPREGADO, NU_EMPREGADO_VELSA, "
                            "NU_SITUACAO_CONTA_EMPREGADO, NU_SITUACAO_CONTA_EMPRESA, VR_SALDO_RESCISORIO, "
                            "DT_GRAVACAO_ARQUIVO) VALUES (%1, 'NOME', %2, %3, %4, %5, '%6')")
                 .arg(Chave(empresa, pis, admissao))
                 .arg(numero)
                 .arg(situacao)
                 .arg(situacaoEmpresa)
                 .arg(saldo, 0, 'f', 2)
                 .arg(gravacao));
}

// ALFA: ANA (out of the movement). BETA: BRUNO and CARLA (out). GAMA: DAVI (closed).
inline void Montar(TPastaTeste& p) {
  Empresa(p, Alfa, QStringLiteral("ALFA COMERCIO LTDA"), QStringLiteral("A"));
  Empresa(p, Beta, QStringLiteral("BETA SERVICOS SA"), QStringLiteral("E"));
  Empresa(p, Gama, QStringLiteral("GAMA OBRAS"), QStringLiteral("E"));
  Trabalhador(p, Ana, QStringLiteral("ANA SOUZA"));
  Trabalhador(p, Bruno, QStringLiteral("BRUNO LIMA"));
  Trabalhador(p, Carla, QStringLiteral("CARLA DIAS"));
  Trabalhador(p, Davi, QStringLiteral("DAVI ROCHA"));
  Vinculo(p, Alfa, Ana, 0);
  Vinculo(p, Beta, Bruno, 0);
  Vinculo(p, Beta, Carla, 0);
  Vinculo(p, Gama, Davi, 2);
}

// Only ALFA gets an opening row. The default date is the payment day the links are built to pass.
inline void AbrirMovimento(TPastaTeste& p, const QString& data = QStringLiteral("2026-12-10")) {
  p.Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (1, %1, '%2')")
                 .arg(Alfa)
                 .arg(data));
}

} // namespace FixturaMovimento
