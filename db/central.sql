-- Central database of the pharmacy suite: the tables the raw-materials
-- register reads and writes. Created with DEFAULT CHARACTER SET WIN1252.
-- Statements are separated by ";" at the end of a line.

create table COMPONEN (
  CODIGO varchar(20) not null,
  COMPONENTE varchar(70),
  GRUPO varchar(5),
  FAMILIA varchar(30),
  UNID varchar(4),
  CONTROLADA varchar(3),
  CUSTOUNITUS numeric(15,8),
  CUSTOUNITR numeric(15,8),
  MULTIPLICADOR numeric(18,8),
  DIVISORUNID numeric(18,8),
  PRECOUS numeric(18,8),
  PRECOR numeric(18,8),
  QDEESTOQUE double precision,
  ESTOQUECRITICO double precision,
  ESTOQUEMAXIMO double precision,
  TRIBUTACAO varchar(3),
  ICMS numeric(18,8),
  FABRICANTE varchar(40),
  FORNECEDOR varchar(40),
  LOTE varchar(30),
  FATORCORRECAO numeric(18,8),
  DENSIDADE numeric(18,8),
  USAEXCIPIENTE varchar(1),
  DOSAGEMMIN numeric(18,8),
  DOSAGEMMAX numeric(18,8),
  DOSEMINPERC numeric(18,8),
  DOSEMAXPERC numeric(18,8),
  FICHATECNICA blob sub_type text,
  EXCIPIENTE varchar(40),
  VALIDADE timestamp,
  DCB varchar(15),
  LISTA varchar(2),
  USOCONTINUO varchar(1),
  VALIDADEPRODMANIP numeric(18,8),
  FATORDILUICAO numeric(18,8),
  CORCAPSULA varchar(25),
  COMISSAO numeric(18,8),
  MEQ numeric(18,8),
  GRUPOF varchar(1),
  TEMPOMANIP integer,
  BC numeric(18,8),
  UNID_VENDA varchar(4),
  CUSTOFIXO numeric(18,8),
  USAR_FORMPRECO varchar(1),
  GRUPOS varchar(12),
  TIPORECEITA varchar(5),
  REGMSMEDICAM varchar(15),
  EXCIPIENTE2 varchar(40),
  EXCIPIENTE3 varchar(40),
  EXCIPIENTE4 varchar(40),
  EXCIPIENTE5 varchar(40),
  CLASSE varchar(20),
  DESCONTO numeric(18,8),
  CONDARMAZENA varchar(240),
  ALIQIPI numeric(18,8),
  ALIQISS numeric(18,8),
  BASEICMS numeric(18,8),
  SUBSTRIB varchar(1),
  LUCROST numeric(18,8),
  ICMSECF numeric(18,8),
  CST numeric(18,8),
  NOMECIENTIFICO varchar(40),
  GRUPOPRECO varchar(60),
  constraint PK_COMPONEN primary key (CODIGO)
);
create index IX_COMPONEN_COMPONENTE on COMPONEN (COMPONENTE);
create index IX_COMPONEN_GRUPO on COMPONEN (GRUPO, COMPONENTE);

create table SINONIMO (
  APELIDO varchar(40) not null,
  CODIGO varchar(13),
  GRUPO varchar(5),
  constraint PK_SINONIMO primary key (APELIDO)
);
create index IX_SINONIMO_CODIGO on SINONIMO (CODIGO);

create table INCOMPAT (
  SUBSTANCIA varchar(40) not null,
  CODIGO varchar(13) not null,
  CODIGODOINCOMPAT varchar(13),
  constraint PK_INCOMPAT primary key (SUBSTANCIA, CODIGO)
);
create index IX_INCOMPAT_CODIGO on INCOMPAT (CODIGO);

create table ITENSASS (
  SUBSTANCIA varchar(40) not null,
  CODIGOCOMP varchar(13) not null,
  QUANTIDADE numeric(15,2),
  UNIDADE varchar(5),
  APLICARSOBRE varchar(10),
  CODIGODOITEMASS varchar(13),
  constraint PK_ITENSASS primary key (SUBSTANCIA, CODIGOCOMP)
);
create index IX_ITENSASS_CODIGOCOMP on ITENSASS (CODIGOCOMP);

create table CORCAP (
  COR varchar(25)
);
create index IX_CORCAP_COR on CORCAP (COR);

create table UNIDADES (
  UNIDADE varchar(4) not null
);
create index IX_UNIDADES_UNIDADE on UNIDADES (UNIDADE);

create table USUARIOS (
  USUARIO varchar(30) not null,
  CODIGO varchar(10),
  SENHA varchar(12),
  ACESSO varchar(100),
  ARQUIVO varchar(8),
  LOGADO varchar(1),
  ESTACAO varchar(15),
  CONSIST_INICIAL varchar(1),
  DEFVIDEOZENIQ integer,
  constraint PK_USUARIOS primary key (USUARIO)
);

create table ESTACOES (
  ESTACAO varchar(3) not null,
  DATBASNAM varchar(60),
  TIPO varchar(16),
  ATCAIXA varchar(60),
  ESVAZIAR varchar(3),
  EMUSO varchar(3),
  CAMINHOREQUISICAO varchar(80),
  CAMINHOOM varchar(80),
  CAMINHOECF varchar(80),
  CAMINHOSEQUENCIAL1 varchar(80),
  CAMINHO2 varchar(80),
  ROTULO1 varchar(80),
  ROTULO2 varchar(80),
  ROTULO3 varchar(80),
  ROTULO4 varchar(80),
  ROTULO5 varchar(80),
  ROTULO6 varchar(80),
  USUARIO varchar(60),
  constraint PK_ESTACOES primary key (ESTACAO)
);
create index IX_ESTACOES_USUARIO on ESTACOES computed by (upper(USUARIO));

create table TIPOREC (
  CODIGO integer not null,
  DESCRICAO varchar(80),
  constraint PK_TIPOREC primary key (CODIGO)
);
create index IX_TIPOREC_DESCRICAO on TIPOREC (DESCRICAO);

create table ESPECIFICACOES (
  CODIGOESPEC integer not null,
  ENSAIO varchar(100),
  ESPECIFICACAO varchar(250),
  constraint PK_ESPECIFICACOES primary key (CODIGOESPEC)
);

create table ENSAIOS (
  CODIGOCOMP varchar(10) not null,
  CODIGOESPEC integer not null,
  constraint PK_ENSAIOS primary key (CODIGOCOMP, CODIGOESPEC)
);

create table LISTAS (
  LISTA varchar(5) not null,
  REGULAMENTACAO varchar(250),
  constraint PK_LISTAS primary key (LISTA)
);

create table DCB (
  DCB varchar(10) not null,
  DESCRICAO varchar(60),
  CONTROLADA varchar(1),
  LISTA varchar(5),
  GRUPO varchar(50),
  UNIDADE varchar(4),
  DOSEMIN numeric(15,6),
  DOSEMAX numeric(15,6),
  DENSIDADE numeric(15,2),
  FC numeric(15,2),
  CODIGO integer,
  constraint PK_DCB primary key (DCB)
);
create index IX_DCB_DESCRICAO on DCB (DESCRICAO);

create table FORNECED (
  CODIGO integer not null,
  NOMEFANTASIA varchar(40),
  RAZAOSOCIAL varchar(60),
  CNPJ varchar(18),
  TEL varchar(20),
  CIDADE varchar(40),
  UF varchar(2),
  constraint PK_FORNECED primary key (CODIGO)
);
create index IX_FORNECED_NOMEFANTASIA on FORNECED computed by (upper(NOMEFANTASIA));

create table FABRIC (
  CODIGO integer not null,
  NOME varchar(60),
  constraint PK_FABRIC primary key (CODIGO)
);

create table COTDOLAR (
  DATA date not null,
  VALOR numeric(15,4),
  constraint PK_COTDOLAR primary key (DATA)
);

create table NFISCAL (
  DATA date not null,
  NOTAFISCAL varchar(15) not null,
  FORNECEDOR varchar(40) not null,
  LABORATORIO varchar(30),
  VALORTOTAL numeric(15,2),
  constraint PK_NFISCAL primary key (DATA, NOTAFISCAL, FORNECEDOR)
);
create index IX_NFISCAL_NOTAFISCAL on NFISCAL (NOTAFISCAL);

create table COMPRAS (
  ID integer not null,
  LABORATORIO varchar(30),
  NOTAFISCAL varchar(15),
  FORNECEDOR varchar(40),
  DATA date,
  COMPONENTE varchar(70),
  QUANTIDADE numeric(15,4),
  UNIDADE varchar(5),
  PRECOUNITR numeric(15,8),
  SALDO numeric(15,2),
  constraint PK_COMPRAS primary key (ID)
);
create index IX_COMPRAS_COMPONENTE on COMPRAS (COMPONENTE);
create index IX_COMPRAS_COMPONENTE_UPPER on COMPRAS computed by (upper(COMPONENTE));
create index IX_COMPRAS_NOTA on COMPRAS (DATA, NOTAFISCAL, FORNECEDOR);

-- Tables of the suite that keep a raw material's description as text; the
-- register renames a material in all of them.
create table CONDESP (
  ID integer not null,
  SUBSTANCIA varchar(40),
  CONDICAO varchar(120),
  constraint PK_CONDESP primary key (ID)
);
create index IX_CONDESP_SUBSTANCIA on CONDESP (SUBSTANCIA);

create table EXCIPCOR (
  ID integer not null,
  EXCIPIENTECORR varchar(40),
  COR varchar(25),
  constraint PK_EXCIPCOR primary key (ID)
);
create index IX_EXCIPCOR_EXCIPIENTECORR on EXCIPCOR (EXCIPIENTECORR);

create table EXCIPIEN (
  ID integer not null,
  EXCIPIENTE varchar(40),
  FORMAFARMACEUTICA varchar(30),
  constraint PK_EXCIPIEN primary key (ID)
);
create index IX_EXCIPIEN_EXCIPIENTE on EXCIPIEN (EXCIPIENTE);

create table HCH (
  ID integer not null,
  COMPONENTE varchar(40),
  POTENCIA varchar(10),
  constraint PK_HCH primary key (ID)
);
create index IX_HCH_COMPONENTE on HCH (COMPONENTE);

create table HDH (
  ID integer not null,
  COMPONENTE varchar(40),
  POTENCIA varchar(10),
  constraint PK_HDH primary key (ID)
);
create index IX_HDH_COMPONENTE on HDH (COMPONENTE);

create table HLM (
  ID integer not null,
  COMPONENTE varchar(40),
  POTENCIA varchar(10),
  constraint PK_HLM primary key (ID)
);
create index IX_HLM_COMPONENTE on HLM (COMPONENTE);

create table HFC (
  ID integer not null,
  COMPONENTE varchar(40),
  POTENCIA varchar(10),
  constraint PK_HFC primary key (ID)
);
create index IX_HFC_COMPONENTE on HFC (COMPONENTE);

create table MOVEST (
  ID integer not null,
  DATA date,
  DESCRICAO varchar(70),
  QUANTIDADE numeric(15,4),
  constraint PK_MOVEST primary key (ID)
);
create index IX_MOVEST_DESCRICAO on MOVEST (DESCRICAO);

create table ESTLOTE (
  ID integer not null,
  DESCRICAO varchar(70),
  LOTE varchar(30),
  QUANTIDADE numeric(15,4),
  constraint PK_ESTLOTE primary key (ID)
);
create index IX_ESTLOTE_DESCRICAO on ESTLOTE (DESCRICAO);

create table ITENS (
  ID integer not null,
  DESCRICAO varchar(70),
  QUANTIDADE numeric(15,4),
  constraint PK_ITENS primary key (ID)
);
create index IX_ITENS_DESCRICAO on ITENS (DESCRICAO);

create table COMPFORM (
  ID integer not null,
  FORMULA varchar(40),
  COMPONENTE varchar(40),
  QUANTIDADE numeric(15,4),
  constraint PK_COMPFORM primary key (ID)
);
create index IX_COMPFORM_COMPONENTE on COMPFORM (COMPONENTE);

create table COMPEDID (
  ID integer not null,
  PEDIDO integer,
  COMPONENTE varchar(70),
  QUANTIDADE numeric(15,4),
  constraint PK_COMPEDID primary key (ID)
);
create index IX_COMPEDID_COMPONENTE on COMPEDID (COMPONENTE);

create table PERDAS (
  ID integer not null,
  DATA date,
  COMPONENTE varchar(70),
  QUANTIDADE numeric(15,4),
  constraint PK_PERDAS primary key (ID)
);
create index IX_PERDAS_COMPONENTE on PERDAS (COMPONENTE);

-- The chemical products under the Federal Police's control (Siproquim) with
-- the code the register keeps in COMPONEN.FORNECEDOR ("Cod Siproquim 2");
-- consulted by the code tool.
create table SIPROQUIM (
  CODIGO varchar(20) not null,
  DESCRICAO varchar(120) not null,
  constraint PK_SIPROQUIM primary key (CODIGO)
);
create index IX_SIPROQUIM_DESCRICAO on SIPROQUIM (DESCRICAO);
