-- Catálogo de mensagens do sistema (SFGTBT13_MENSAGEM_SISTEMA).
-- Cada "&" no texto é substituído por um valor informado no momento da exibição.
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (1, 'Alteração efetuada com sucesso.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (2, 'A empresa possui trabalhadores cadastrados, que também serão excluídos. Confirma a exclusão?');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (7, 'Inconsistência encontrada no registro do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (9, 'Campo de preenchimento fixo (brancos ou noves) com conteúdo inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (10, 'Campo do registro totalizador que deve conter noves com conteúdo inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (11, 'Campo numérico com conteúdo inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (13, 'Campo que deve conter zeros com conteúdo inválido.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (14, 'Informe a categoria do trabalhador.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (15, 'Categoria do trabalhador inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (16, 'Para trabalhador da categoria 6, o CBO deve ser 005121.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (17, 'Informe o CBO.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (18, 'CEI inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (19, 'Informe o código CNAE.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (21, 'CNPJ inválido.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (22, 'Banco ou conta informados sem a agência. Informe a agência.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (23, 'Agência inválida ou não informada.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (24, 'DDD inválido.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (27, 'Informe o código de movimentação.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (29, 'Informe o código de saque.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (30, 'Código de saque não cadastrado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (31, 'Agência ou conta informadas sem o banco. Informe o banco.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (32, 'Banco inválido ou não informado.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (34, 'Competência inválida.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (35, 'Confirma a gravação dos dados?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (36, 'Confirma a exclusão?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (38, 'CPF inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (39, 'Informe a data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (40, 'Para a categoria 7, a data de admissão não pode ser anterior a 20/12/2000.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (41, 'Para a categoria 4, a data de admissão não pode ser anterior a 22/01/1998.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (43, 'A data de admissão (ou de movimentação) deve ser posterior a 01/01/1900.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (44, 'A data de nascimento deve ser anterior à data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (46, 'Data de admissão inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (47, 'A data do dissídio não pode ser anterior à data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (48, 'Data do dissídio inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (50, 'Informe a data de movimentação.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (51, 'Data de movimentação inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (53, 'A data de nascimento deve ser posterior a 01/01/1900.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (54, 'CEI do tomador de serviço inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (55, 'Data de nascimento inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (56, 'Para as categorias 1, 3, 4 e 7 com admissão a partir de 05/10/1988, a data de opção deve ser igual à data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (57, 'Informe a data de opção.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (58, 'Para as categorias 1 e 3 com admissão anterior a 05/10/1988, a data de opção não pode ser posterior a 05/10/1988.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (59, 'A data de opção não pode ser anterior à data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (60, 'Data de opção inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (61, 'Para as categorias 1 e 3, a data de opção não pode ser anterior a 01/01/1967.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (62, 'Data de recolhimento não informada.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (63, 'Data de recolhimento (pagamento) inválida ou não informada.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (65, 'E-mail inválido.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (68, 'Exclusão efetuada com sucesso.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (69, 'CNPJ do tomador de serviço inválido.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (70, 'Informe o código FPAS.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (71, 'Informe o grau de instrução.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (72, 'Grau de instrução inválido.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (74, 'Importação concluída com sucesso.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (75, 'Deseja gerar agora o arquivo de solicitação de saldo rescisório dos trabalhadores importados?');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (76, 'Carga do arquivo de saldo rescisório concluída com sucesso. Deseja consultar os saldos carregados?');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (78, 'Inclusão efetuada com sucesso.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (80, 'Tipo de aviso prévio inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (81, 'Informe o tipo de pensão alimentícia.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (82, 'Tipo de pensão alimentícia inválido.');
-- relatórios
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (86, 'Não há dados para a emissão do relatório.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (87, 'Não há informações para consulta.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (88, 'Não há dados para gerar a solicitação.');
-- pesquisa
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (92, 'Registro não encontrado.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (93, 'Nome do trabalhador inválido.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (94, 'Cidade inválida ou não informada.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (95, 'Bairro inválido ou não informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (96, 'Logradouro inválido ou não informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (97, 'Nome do contato inválido: informe apenas letras e espaços.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (98, 'Informe o número da CTPS.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (99, 'Número da CTPS inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (100, 'Trabalhador da categoria 5 não possui CTPS: não informe o número.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (101, 'CEP inválido.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (102, 'O ano da competência não pode ser anterior a 1967.');
-- backup e restauração
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (104, 'Não foi possível restaurar o backup.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (107, 'Não foi possível gerar o backup.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (108, 'Não há vínculos participando do movimento.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (109, 'PIS/PASEP inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (111, 'Informe a quantidade de horas trabalhadas por semana.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (113, 'Tipo de registro inválido.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (114, 'Informe se há reposição de vaga.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (115, 'Indicador de reposição de vaga inválido.');
-- solicitação de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (116, 'Selecione uma empresa.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (118, 'Informe a série da CTPS.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (119, 'Série da CTPS inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (120, 'Trabalhador da categoria 5 não possui CTPS: não informe a série.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (121, 'Informe o sexo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (122, 'Sexo inválido.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (123, 'Para o FPAS 868, a opção pelo SIMPLES deve ser 1.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (124, 'Para o FPAS 582 ou 639, a opção pelo SIMPLES deve ser 1 ou 5.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (125, 'Informe a opção pelo SIMPLES.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (126, 'A opção 4 do SIMPLES só é permitida para o FPAS 604 com inscrição CEI.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (128, 'Telefone inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (129, 'Tipo de inscrição inválido.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (131, 'Tipo de remessa inválido.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (132, 'Informe a UF.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (133, 'UF inválida.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (135, 'Registro fora de sequência.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (136, 'Informe o valor do dissídio para a data de dissídio informada.');
-- backup e restauração
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (137, 'Não foi possível criar a pasta Backup.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (139, 'Existe alteração cadastral de nome pendente de decisão para este vínculo.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (140, 'Código CNAE inválido.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (141, 'A data de recolhimento é anterior à data de admissão.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (142, 'O saldo para fins rescisórios foi gravado pela VELSA há mais de 15 dias da data de recolhimento. Solicite um novo saldo.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (144, 'Não foi possível acessar a base de dados.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (145, 'Para aviso prévio indenizado, não informe a data de início do aviso.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (146, 'Confirma a inclusão do trabalhador?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (147, 'Confirma a alteração dos dados do trabalhador?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (148, 'Tipo de inscrição do tomador de serviço inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (150, 'Conta corrente inválida ou não informada.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (151, 'Não foi possível abrir o arquivo.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (175, 'A data de movimentação não pode ser anterior à data de admissão.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (177, 'Razão social ou nome inválido: use somente letras sem acento, números e espaços simples, sem repetir o mesmo caractere três vezes seguidas.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (178, 'Não há saldos rescisórios carregados para consulta.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (180, 'Para a categoria 4, a data de opção não pode ser anterior a 22/01/1998.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (181, 'Para a categoria 7, a data de opção não pode ser anterior a 20/12/2000.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (182, 'Para a categoria 6, a data de opção não pode ser anterior a 01/03/2000.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (183, 'Informe o percentual da pensão alimentícia.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (186, 'Remuneração do mês anterior à rescisão não permitida quando há data de dissídio.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (187, 'Remuneração do mês da rescisão não permitida quando há data de dissídio.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (191, 'Informe a data do dissídio para o valor de dissídio informado.');
-- índices do FGTS
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (192, 'Arquivo de índices do FGTS inválido. A importação não foi realizada.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (201, 'Data de recolhimento fora do período de vigência da tabela de índices do FGTS: &.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (207, 'Empresa já cadastrada.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (208, 'Vínculo já cadastrado para este trabalhador.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (209, 'Não foi possível finalizar a validação do arquivo. Deseja visualizar/imprimir o relatório de inconsistência?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (210, 'Informe o valor da pensão alimentícia.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (211, 'Registro sem o caractere * na posição 360.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (212, 'Data inválida ou não informada.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (213, 'Opção pelo SIMPLES inválida.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (215, 'Número da empresa na VELSA não permitido para conta do trabalhador em situação 3.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (216, 'Situação da conta do trabalhador inválida.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (223, 'A data de movimentação é posterior em mais de 30 dias à data de recolhimento.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (224, 'Existem vínculos com inconsistências que não foram marcados para participação. Deseja visualizar/imprimir o relatório de inconsistências?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (225, 'Não há valores informados para o cálculo do recolhimento deste vínculo. Informe as remunerações ou os valores rescisórios.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (226, 'O FPAS 868 só é permitido para inscrição do tipo CEI.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (227, 'Não foi possível criar a pasta de trabalho TEMP.');
-- solicitação de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (228, 'Selecione ao menos um trabalhador para cada empresa escolhida.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (229, 'Selecione um único registro para prosseguir.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (230, 'Selecione ao menos um trabalhador.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (231, 'O saldo não pode ser excluído: o vínculo está com movimento fechado ou guia processada.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (232, 'Registro fora da ordem crescente de empresa ou de trabalhador.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (233, 'Nome do trabalhador na VELSA diferente do nome cadastrado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (234, 'Situação do PIS/PASEP igual a 2 na VELSA, com nome do trabalhador igual ao cadastrado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (235, 'Conta do trabalhador na VELSA em situação 1.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (236, 'Conta do trabalhador na VELSA em situação 2.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (237, 'Conta do trabalhador não localizada na VELSA (situação 3).');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (238, 'Não há vínculos para a simulação.');
-- solicitação de reenvio
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (239, 'Informe o tipo de inscrição.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (240, 'Informe o número de inscrição.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (241, 'Informe o código de barras completo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (242, 'Código de barras inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (243, 'Solicitação de reenvio de guias processadas registrada.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (244, 'Código FPAS inválido.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (245, 'Arquivo de recolhimento rescisório gerado com sucesso.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (246, 'Código de serviço inválido.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (247, 'Identificação FGTS inválida no registro de cabeçalho.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (248, 'Situação da conta da empresa inválida.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (250, 'Não foi possível gravar as informações do arquivo na base de dados.');
-- backup e restauração
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (251, 'Arquivo de backup não encontrado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (252, 'Backup gerado com sucesso.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (253, 'Saldos carregados com ocorrências ou inconsistências. Consulte os relatórios de ocorrência e de inconsistência do arquivo de saldo rescisório.');
-- backup e restauração
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (255, 'Backup restaurado com sucesso.');
-- arquivos enviados
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (258, 'Não foi possível excluir o arquivo.');
-- consulta de guias
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (264, 'Selecione uma opção de consulta.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (274, 'Informe a remuneração.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (278, 'Informe o mês da competência.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (279, 'Informe o ano da competência.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (280, 'Número da empresa na VELSA não permitido para a situação da conta da empresa.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (281, 'Razão social não permitida para a situação da conta da empresa.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (282, 'Número da conta do trabalhador não permitido para conta em situação 3.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (283, 'Nome do trabalhador não permitido para conta em situação 3.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (285, 'Situação do PIS/PASEP inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (286, 'Competência não permitida para conta em situação 3.');
-- solicitação de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (287, 'As contas batidas (SIM) já estão incluídas no total. Selecione somente contas não batidas (NÃO).');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (289, 'Vínculo não cadastrado no sistema.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (290, 'Nenhum registro selecionado.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (292, 'Competência já informada.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (295, 'Quantidade de registros de empresa diverge do total informado no arquivo.');
-- reenvio rejeitado pela VELSA
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (296, 'Reenvio de guia rejeitado pela VELSA: motivo 10.');
-- arquivos enviados
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (299, 'Selecione um arquivo.');
-- alteração cadastral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (301, 'O nome do trabalhador na VELSA difere do nome cadastrado. Deseja manter o nome cadastrado e informar a alteração à VELSA? (Não: o cadastro passará a usar o nome informado pela VELSA.)');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (302, 'A alteração cadastral do nome será informada à VELSA no arquivo de recolhimento rescisório.');
-- arquivos enviados
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (306, 'Não há registros armazenados para este arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (310, 'Não há arquivos gerados para consulta.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (315, 'Total de depósito do FGTS diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (316, 'Total de JAM diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (317, 'Total de multa diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (318, 'Total de contribuição social diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (319, 'Total de multa sobre a contribuição social diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (320, 'Total de remuneração diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (321, 'Total de saldo para fins rescisórios diverge da soma dos registros.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (322, 'Quantidade de registros tipo 40 diverge da contagem do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (323, 'Quantidade de registros tipo 42 diverge da contagem do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (324, 'Quantidade de registros tipo 44 diverge da contagem do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (325, 'Quantidade de registros tipo 45 diverge da contagem do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (326, 'Quantidade de registros tipo 46 diverge da contagem do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (327, 'A quantidade de registros tipo 50 deve ser zero.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (328, 'A quantidade de registros tipo 51 deve ser zero.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (329, 'Informe a data de nascimento.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (330, 'Soma dos saldos do arquivo diverge do total informado.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (331, 'Data de início do aviso prévio inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (334, 'Valor da pensão alimentícia não permitido para o tipo de pensão informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (335, 'Percentual da pensão alimentícia não permitido para o tipo de pensão informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (336, 'Categoria do trabalhador não cadastrada.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (337, 'CBO não cadastrado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (338, 'Código de movimentação não cadastrado.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (343, 'Quantidade de registros de trabalhador diverge do total informado no arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (344, 'Quantidade de registros totalizadores de empresa diverge do total informado no arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (345, 'Para conta em situação 3, a situação do PIS/PASEP deve ser zero.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (346, 'Data de crédito de juros não permitida para a situação da conta da empresa.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (347, 'Data contábil não permitida para a situação da conta da empresa.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (349, 'Registro não pertence à empresa ou ao trabalhador do registro anterior.');
-- solicitação de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (350, 'Não foi possível listar os trabalhadores da empresa selecionada.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (355, 'Remuneração informada sem competência.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (356, 'Informe a remuneração da competência.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (357, 'Quantidade de registros de trabalhador da empresa diverge do total informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (358, 'Soma dos saldos da empresa diverge do total informado.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (359, 'Trabalhador repetido no arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (360, 'Registro de complemento de saldo sem competência informada.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (361, 'Competência informada após competência em branco.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (362, 'Os saldos dos vínculos com movimento fechado ou guia processada foram mantidos.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (367, 'Não foi possível gerar o arquivo de recolhimento rescisório. Deseja visualizar/imprimir o relatório de inconsistências?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (368, 'Existem vínculos com inconsistências, que foram retirados do movimento. Consulte o relatório de inconsistências de fechamento.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (369, 'Data de crédito de juros não informada ou anterior a 01/01/1967.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (370, 'Data contábil não informada ou anterior a 01/01/1967.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (371, 'Com a data de dissídio informada, os complementos de saldo deste vínculo serão excluídos. Confirma a alteração?');
-- cálculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (372, 'Não foi possível calcular o valor devido: índice não encontrado ou inválido na tabela de índices do FGTS (competência &, edital &).');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (377, 'Registro gerado com tamanho diferente de 500 caracteres.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (378, 'O percentual da pensão alimentícia não pode ser superior a 100.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (379, 'Saldo não permitido para a situação da conta do trabalhador.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (381, 'Não foi possível excluir os saldos da empresa. Os saldos dos vínculos com movimento fechado ou guia processada foram mantidos.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (382, 'A data de opção deve ser posterior a 01/01/1900.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (383, 'A data de movimentação deve ser posterior a 01/01/1900.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (384, 'A data de início do aviso prévio deve ser posterior a 01/01/1900.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (385, 'Arquivo inválido: estrutura ou conteúdo em desacordo com o layout esperado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (386, 'Empresa repetida em sequência no arquivo (mesma inscrição ou mesmo código de barras).');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (390, 'O CBO 005121 só é permitido para a categoria 6.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (391, 'Informe o valor do aviso prévio indenizado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (392, 'Valor de aviso prévio indenizado permitido somente para aviso do tipo 2 - Indenizado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (393, 'A data de movimentação não pode ser anterior a 16/02/1998.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (394, 'Para a categoria 5, a data de opção não pode ser anterior a 02/06/1981.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (395, 'A competência não pode ser anterior ao mês da data de opção.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (396, 'Código de inconsistência não cadastrado na tabela de mensagens do sistema. O processamento foi interrompido.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (397, 'A data de recolhimento não é dia útil.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (399, 'A data de início do aviso prévio deve estar entre a data de admissão e a data de movimentação.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (400, 'Os vínculos com inconsistências não foram marcados para participação no movimento.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (401, 'Estrutura do arquivo de saldo rescisório inválida.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (402, 'Não foi possível carregar o arquivo de saldo rescisório. Consulte o relatório de inconsistências.');
-- solicitação de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (403, 'Selecione apenas uma empresa.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (404, 'Confirma o fechamento do movimento e a geração do arquivo de recolhimento rescisório?');
-- pesquisa
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (405, 'Informe o conteúdo da pesquisa.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (406, 'A movimentação I4 só é permitida para a categoria 6.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (408, 'Não há saldo a selecionar para este vínculo: nenhuma conta com saldo está com situação do PIS/PASEP 2 (não batida).');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (409, 'A data do dissídio deve ser posterior à data de movimentação.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (410, 'Registro com tamanho diferente de 500 caracteres.');
-- complemento de saldo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (411, 'A competência não pode ser posterior ao mês da movimentação.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (412, 'Trabalhador da categoria 6 (doméstico) não permitido para empregador inscrito com CNPJ.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (414, 'O saldo para fins rescisórios informado difere da soma dos saldos das contas do trabalhador. Deseja revisar o saldo?');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (415, 'A conta da empresa na VELSA está em situação 3. Deseja incluir no movimento os trabalhadores nesta situação?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (416, 'Existem empresas ou trabalhadores com conta em situação 3 na VELSA. Deseja incluí-los no movimento?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (417, 'Existem trabalhadores desta empresa com conta em situação 3 na VELSA. Deseja incluí-los no movimento?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (418, 'O trabalhador está com conta em situação 3 na VELSA. Deseja incluí-lo no movimento?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (419, 'Não há ocorrências de saldo para este vínculo.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (420, 'A data do dissídio é posterior à data de recolhimento.');
-- cálculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (422, 'Não foi possível calcular os valores de recolhimento do trabalhador.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (423, 'A movimentação I3 não permite aviso prévio indenizado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (424, 'Trabalhador da categoria 6 exige empresa com FPAS 868.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (425, 'Não há mês anterior à rescisão: a admissão e a movimentação ocorreram no mesmo mês.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (426, 'A data de movimentação não pode ser anterior à data de opção.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (428, 'Valor de aviso prévio indenizado não permitido para a movimentação I3.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (429, 'A empresa possui trabalhador da categoria 6: o FPAS deve ser 868.');
-- consulta de guias
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (430, 'Confirma a exclusão das guias selecionadas?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (431, 'Empresa com FPAS 868 só admite trabalhadores da categoria 6.');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (432, 'Empresa com FPAS 868 não pode ter trabalhadores de categoria diferente de 6.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (433, 'A movimentação I1 não é permitida para trabalhador da categoria 6 em empresa com FPAS 868.');
-- consulta de guias
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (434, 'Não há guia processada e quitada para este trabalhador.');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (435, 'O saldo para fins rescisórios informado difere da soma dos saldos carregados da VELSA. Deseja incluir o trabalhador no movimento?');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (439, 'Ocorrência: conta da empresa na VELSA em situação 1.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (440, 'Ocorrência: conta da empresa na VELSA em situação 2.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (441, 'Existe competência de complemento de saldo posterior ao mês da movimentação.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (442, 'Não foi possível gravar as guias na base de dados.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (443, 'A data de admissão é anterior à data de nascimento do trabalhador.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (444, 'Valor de dissídio não permitido para a movimentação I3.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (445, 'Este vínculo já foi incluído em arquivo de recolhimento gerado (movimento fechado ou guia processada). Confirma a exclusão?');
-- empresa e responsável
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (446, 'A empresa possui vínculos com movimento fechado ou guia processada. Confirma a exclusão da empresa e de todos os seus trabalhadores?');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (447, 'Remuneração inferior à remuneração mínima da categoria (alíquota de 2%).');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (448, 'Remuneração inferior à remuneração mínima da categoria (alíquota de 8%).');
-- cálculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (449, 'A base da multa rescisória é inferior ao saldo mínimo para fins rescisórios da categoria.');
-- saldo rescisório
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (450, 'Identificador do arquivo de solicitação de saldo não informado.');
-- arquivos (estrutura e campos)
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (451, 'Identificador do arquivo de recolhimento não informado.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (453, 'Trabalhador já cadastrado com este PIS/PASEP. Deseja substituir os dados informados pelos dados do cadastro?');
-- movimento de recolhimento
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (454, 'O saldo para fins rescisórios informado difere da soma dos saldos carregados da VELSA.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (455, 'Para a movimentação I3, informe ao menos uma remuneração (mês anterior, mês da rescisão ou aviso prévio indenizado).');
-- reenvio rejeitado pela VELSA
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (456, 'Reenvio de guia rejeitado pela VELSA: motivo 01.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (457, 'Reenvio de guia rejeitado pela VELSA: motivo 02.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (458, 'Reenvio de guia rejeitado pela VELSA: motivo 03.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (459, 'Reenvio de guia rejeitado pela VELSA: motivo 04.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (460, 'Reenvio de guia rejeitado pela VELSA: motivo 05.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (461, 'Reenvio de guia rejeitado pela VELSA: motivo 06.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (462, 'Reenvio de guia rejeitado pela VELSA: motivo 07.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (463, 'Reenvio de guia rejeitado pela VELSA: motivo 08.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (464, 'Reenvio de guia rejeitado pela VELSA: motivo 09.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (465, 'Reenvio de guia rejeitado pela VELSA: motivo 11.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (466, 'Reenvio de guia rejeitado pela VELSA: motivo 12.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (467, 'Reenvio de guia rejeitado pela VELSA: motivo 13.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (468, 'Reenvio de guia rejeitado pela VELSA: motivo 14.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (469, 'Reenvio de guia rejeitado pela VELSA: motivo 15.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (470, 'Reenvio de guia rejeitado pela VELSA: motivo 16.');
-- solicitação de reenvio
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (471, 'Guia já incluída na lista.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (472, 'A data do dissídio deve ser posterior a 01/01/1900.');
-- cálculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (475, 'Valor negativo obtido no cálculo do recolhimento.');
-- geral
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (476, 'O relatório de inconsistências pode ser consultado no menu Relatórios > Inconsistência.');
-- backup e restauração
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (477, 'O backup foi gerado por outra versão do sistema. Deseja validar os dados cadastrais agora? (Não: todos os vínculos ficarão marcados como inconsistentes.)');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (478, 'Backup restaurado com sucesso, mas foram encontradas inconsistências nos dados cadastrais. Deseja visualizar/imprimir o relatório de inconsistências?');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (479, 'Não foi possível restaurar o backup: a estrutura das tabelas foi alterada.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (480, 'Código de saque incompatível com a movimentação e a categoria informadas.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (482, 'Valor de dissídio não permitido quando há saldo para fins rescisórios carregado da VELSA ou informado pela empresa.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (483, 'A movimentação I3 não é permitida quando há saldo para fins rescisórios.');
-- arquivos enviados
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (485, 'Arquivo &: operação concluída com sucesso ou, em caso de exclusão, aguardando sua confirmação.');
-- envelope e protocolo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (486, 'Não foram encontradas guias do arquivo informado no recibo de protocolo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (487, 'O arquivo informado no recibo de protocolo não está registrado entre os arquivos gerados.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (488, 'Arquivo lacrado inválido ou não corresponde ao arquivo esperado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (489, 'Não foi possível incluir: complemento de saldo não é permitido para vínculo com data de dissídio ou movimentação I3, ou o arquivo não pôde ser incluído no envelope ou extraído dele.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (490, 'Número do contrato inválido (todos os caracteres iguais), ou não foi possível gravar o selo ou atualizar o envelope do arquivo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (491, 'Instituição consignatária não cadastrada, ou não foi possível gravar o envelope do arquivo ou confirmar a assinatura do recibo de protocolo.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (493, 'Informe o CBO da vaga de reposição.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (494, 'Informe o número do contrato.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (495, 'Informe a instituição consignatária.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (496, 'Informe se a vaga é destinada a pessoa com deficiência (PNE).');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (497, 'Informe se a vaga deve ser disponibilizada no aplicativo.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (498, 'Informe o e-mail de contato.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (499, 'Para trabalhador com consignado, informe o CPF.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (500, 'DDD do telefone de contato inválido ou não informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (501, 'Telefone de contato inválido ou não informado.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (502, 'Celular inválido: informe o DDD com 2 dígitos e o número com pelo menos 8 dígitos.');
-- instituições consignatárias
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (504, 'Não foi possível atualizar a lista de instituições consignatárias na tela.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (505, 'Não há conexão com a internet.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (506, 'Não foi possível atualizar as instituições consignatárias.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (507, 'Não foi possível obter o arquivo de instituições consignatárias do servidor da VELSA.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (508, 'Não há instituições consignatárias cadastradas. Atualize a lista pelo menu Ferramentas > Carga > Instituição Consignatária.');
-- trabalhador e vínculo
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (509, 'As movimentações I5 e I6 só são permitidas a partir de 11/11/2017: &.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (510, 'A movimentação I6 só é permitida para a categoria 4: &.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (511, 'Para as categorias 1 e 3 a 7, as movimentações I5 e I6 exigem o código de saque 07: &.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (512, 'Para a categoria 5, o tipo de aviso prévio deve ser 3 - Ausência/Dispensa.');
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (513, 'Valor de aviso prévio indenizado não permitido para a categoria 5.');
-- backup
INSERT INTO SFGTBT13_MENSAGEM_SISTEMA (NU_MENSAGEM, DE_MENSAGEM) VALUES (530, 'O backup não contém as tabelas: &. Elas ficarão vazias. Deseja restaurar assim mesmo?');
