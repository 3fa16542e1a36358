-- The operator manual's own local database: pages of text by subject.

create table TUTORIAL (
  ASSUNTO varchar(60) not null,
  PAGINA integer not null,
  TEXTO varchar(1000),
  constraint PK_TUTORIAL primary key (ASSUNTO, PAGINA)
);
