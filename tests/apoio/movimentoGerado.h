#pragma once
// A generated movement for closings of some size: companies 11222333000100 + e × 10000 ("EMPRESA e",
// the first also the responsible party), each with its links (PIS 20000000000 + e × 1000 + i,
// category 1, "I1", terminated on 01/03/2005, bases 1000 + i / 500 / 1000, balance 10000 + i), all
// taking part in the movement paid on 07/03/2005, a date the reference index tables serve.
#include "unDatas.h"
#include "unGlobais.h"
#include "unTDBUtils.h"

inline void GerarMovimento(int empresas, int vinculos) {
  TEscopoTransacao t(*Sessao);
  Sessao->ExecutarComando(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE E INTEGER = 0; DECLARE I INTEGER; DECLARE INSC BIGINT; DECLARE PIS BIGINT; "
      "BEGIN WHILE (E < %1) DO BEGIN INSC = 11222333000100 + E * 10000; "
      "INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_SIMPLES, NU_INSS, NO_RAZAO_SOCIAL, "
      "DE_LOGRADOURO, NO_BAIRRO, NU_CEP, NO_LOCALIDADE, SG_UF, NU_DDD, NU_TELEFONE, IC_ESTADO_EMPRESA) VALUES "
      "(1, :INSC, 1, 507, 'EMPRESA ' || :E, 'RUA A', 'CENTRO', 70000000, 'BRASILIA', 'DF', 61, 33334444, "
      "IIF(:E = 0, 'A', 'E')); I = 0; WHILE (I < %2) DO BEGIN PIS = 20000000000 + E * 1000 + I; "
      "INSERT INTO SFGTBG03_EMPREGADO (NU_PIS, NO_EMPREGADO) VALUES (:PIS, 'TRABALHADOR ' || :I); "
      "INSERT INTO SFGTBG04_VINCULO_EMPREGATICIO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, CO_MOVIMENTACAO, CO_CBO, CO_SAQUE, DT_OPCAO, IC_AVISO_PREVIO, IC_ESTADO_MOVIMENTO, "
      "DT_MOVIMENTACAO_VINCULO, IC_VALIDACAO_VINCULO, IC_CONSIGNADO) VALUES (1, :INSC, :PIS, 1, DATE '2000-01-10', "
      "'I1', '411010', '01', DATE '2000-01-10', 2, 1, DATE '2005-03-01', 'N', 'N'); "
      "INSERT INTO SFGTBG06_INFORMACAO_RESCISAO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
      "DT_ADMISSAO_VINCULO, VR_REMUNERACAO_ANTERIOR_RSCSO, VR_REMUNERACAO_RESCISAO, VR_AVISO_PREVIO, "
      "IC_TIPO_PNSO_ALMNA, IC_ORIGEM_SALDO_RESCISORIO, VR_SALDO_RESCISORIO) VALUES (1, :INSC, :PIS, 1, "
      "DATE '2000-01-10', 1000 + :I, 500, 1000, 'N', 'N', 10000 + :I); I = I + 1; END E = E + 1; END END")
                              .arg(empresas)
                              .arg(vinculos));
  Sessao->ExecutarComando(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, "
                                         "NU_INSCRICAO, DT_PAGAMENTO) VALUES (1, 11222333000100, '2005-03-07')"));
  t.Confirmar();
  DataPagamento = Datas::Codificar(2005, 3, 7);
}
