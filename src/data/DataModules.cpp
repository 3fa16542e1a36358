#include "DataModules.h"

#include "CentralConnection.h"
#include "platform/SystemFolder.h"

using Mode = DataSetProvider::UpdateMode;

const QString TDM::ComponentesSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, "
    "MULTIPLICADOR, DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, "
    "TRIBUTACAO, ICMS, FABRICANTE, FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, "
    "DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, DOSEMAXPERC, FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, "
    "LISTA, USOCONTINUO, VALIDADEPRODMANIP, FATORDILUICAO, CORCAPSULA, COMISSAO, MEQ, GRUPOF, "
    "TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, GRUPOS, TIPORECEITA, REGMSMEDICAM, "
    "EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, CONDARMAZENA, ALIQIPI, "
    "ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO from COMPONEN "
    "where GRUPO = 'MP' order by COMPONENTE");

const QString TDM::EstacoesSelect = QStringLiteral(
    "select ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO "
    "from ESTACOES");

const QString TDM2::DcbSql = QStringLiteral(
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, "
    "CODIGO from DCB order by DESCRICAO");

Chain TDM::chain(SqlConnection* connection, const QString& queryName, const QString& providerName,
                 const QString& dataSetName, const QString& sourceName, const QString& sql, Mode mode,
                 const QStringList& keys)
{
    Chain c;
    c.query = new SqlDataSet(queryName, connection, sql, this);
    c.provider = new DataSetProvider(providerName, c.query, mode, keys, this);
    c.dataSet = new ClientDataSet(dataSetName, c.provider, this);
    if (!sourceName.isEmpty())
        c.source = new DataSource(sourceName, c.dataSet, this);
    return c;
}

TDM::TDM(const QString& ip, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM"));
    sqlcon1 = new SqlConnection(QStringLiteral("sqlcon1"), this);
    tutorialConnection = new SqlConnection(QStringLiteral("SQLConnection1"), this);
    tutorialConnection->setDatabase(SystemFolder::localPath(ManualDatabasePath));

    auto c = chain(sqlcon1, "SQLDS_Componen", "DSP_Componen", "Componentes", "DS_Componentes", ComponentesSql,
                   Mode::KeyOnly, {"CODIGO"});
    Componentes = c.dataSet;
    DS_Componentes = c.source;
    for (const char* f : {"CUSTOUNITUS", "CUSTOUNITR", "PRECOUS", "DENSIDADE"})
        Componentes->setDisplayFormat(QString::fromLatin1(f), QStringLiteral("0.00"));
    for (const char* f : {"PRECOR", "QDEESTOQUE", "ESTOQUECRITICO", "ESTOQUEMAXIMO", "DOSAGEMMIN",
                          "DOSAGEMMAX", "DOSEMINPERC", "DOSEMAXPERC"})
        Componentes->setDisplayFormat(QString::fromLatin1(f), QStringLiteral("0.0000"));

    c = chain(sqlcon1, "SQLDS_CompNome", "DSP_CompNome", "CompNome", "DS_CompNome",
              "select CODIGO, COMPONENTE, GRUPO, UNID from COMPONEN order by COMPONENTE", Mode::KeyOnly,
              {"CODIGO"});
    CompNome = c.dataSet;
    DS_CompNome = c.source;

    c = chain(sqlcon1, "SQLDS_Sinonimos", "DSP_Sinonimos", "Sinonimos", "DS_Sinonimos",
              "select APELIDO, CODIGO, GRUPO from SINONIMO", Mode::KeyOnly, {"APELIDO"});
    Sinonimos = c.dataSet;
    DS_Sinonimos = c.source;

    c = chain(sqlcon1, "SQLDS_SinoNome", "DSP_SinoNome", "SinoNome", "DS_SinoNome",
              "select APELIDO, CODIGO, GRUPO from SINONIMO", Mode::KeyOnly, {"APELIDO"});
    SinoNome = c.dataSet;
    DS_SinoNome = c.source;

    c = chain(sqlcon1, "SQLDS_Incompat", "DSP_Incompat", "Incompat", "DS_Incompat",
              "select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT", Mode::KeyOnly,
              {"SUBSTANCIA", "CODIGO"});
    Incompat = c.dataSet;
    DS_Incompat = c.source;

    c = chain(sqlcon1, "SQLDS_ItensAss", "DSP_ItensAss", "ItensAss", "DS_ItensAss",
              "select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS from "
              "ITENSASS",
              Mode::KeyOnly, {"SUBSTANCIA", "CODIGOCOMP"});
    ItensAss = c.dataSet;
    DS_ItensAss = c.source;

    c = chain(sqlcon1, "SQLDS_CorCap", "DSP_CorCap", "CorCap", "DS_CorCap",
              "select COR from CORCAP order by COR", Mode::AllColumns, {});
    CorCap = c.dataSet;
    DS_CorCap = c.source;

    c = chain(sqlcon1, "SQLDS_Unid", "DSP_Unid", "Unidades", "DS_Unidades",
              "select UNIDADE from UNIDADES order by UNIDADE", Mode::AllColumns, {});
    Unidades = c.dataSet;
    DS_Unidades = c.source;

    c = chain(sqlcon1, "SQLDS_Usuarios", "DSP_Usuarios", "Usuarios", "DS_Usuarios",
              "select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, "
              "DEFVIDEOZENIQ from USUARIOS order by USUARIO",
              Mode::KeyOnly, {"USUARIO"});
    Usuarios = c.dataSet;
    DS_Usuarios = c.source;

    c = chain(sqlcon1, "SQLDS_Estacoes", "DSP_Estacoes", "Estacoes", QString(),
              EstacoesSelect + QStringLiteral(" order by ESTACAO"), Mode::KeyOnly, {"ESTACAO"});
    Estacoes = c.dataSet;

    c = chain(sqlcon1, "SQLDS_TipoRec", "DSP_TipoRec", "TipoRec", "DS_TiposReceita",
              "select CODIGO, DESCRICAO from TIPOREC order by DESCRICAO", Mode::AllColumns, {});
    TipoRec = c.dataSet;
    DS_TiposReceita = c.source;

    c = chain(sqlcon1, "SQLDataSet1", "DSP_SQLDataSet1", "CDS_SQLDataSet1", "DS_SQLDataSet1", QString(),
              Mode::AllColumns, {});
    CDS_SQLDataSet1 = c.dataSet;
    DS_SQLDataSet1 = c.source;

    c = chain(sqlcon1, "SQLDS_Ensaios", "DSP_Ensaios", "Ensaios", "DS_Ensaios",
              "select A.CODIGOCOMP, A.CODIGOESPEC, B.ENSAIO, B.ESPECIFICACAO from ENSAIOS A, "
              "ESPECIFICACOES B WHERE (A.CODIGOCOMP = '000005') AND (A.CODIGOESPEC=B.CODIGOESPEC) "
              "ORDER BY B.ENSAIO",
              Mode::AllColumns, {});
    Ensaios = c.dataSet;
    DS_Ensaios = c.source;

    c = chain(tutorialConnection, "SQLDS_Tutorial", "DSP_Tutorial", "Tutorial", "DS_Tutorial",
              "select ASSUNTO, PAGINA, TEXTO from TUTORIAL", Mode::KeyOnly, {"ASSUNTO", "PAGINA"});
    Tutorial = c.dataSet;
    DS_Tutorial = c.source;

    SQLQuery1 = new ScratchQuery(QStringLiteral("SQLQuery1"), sqlcon1, this);
    SQLQueryTutorial = new ScratchQuery(QStringLiteral("SQLQueryTutorial"), tutorialConnection, this);

    // DataModuleCreate
    CentralConnection::setUp(*sqlcon1, ip);
}

TDM2::TDM2(const QString& ip, QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("DM2"));
    SQLConnection1 = new SqlConnection(QStringLiteral("SQLConnection1"), this);

    auto* q = new SqlDataSet(QStringLiteral("SQLDS_Listas"), SQLConnection1,
                             QStringLiteral("select LISTA, REGULAMENTACAO from LISTAS order by LISTA"), this);
    auto* p =
        new DataSetProvider(QStringLiteral("DSP_Listas"), q, Mode::KeyOnly, {QStringLiteral("LISTA")}, this);
    Listas = new ClientDataSet(QStringLiteral("Listas"), p, this);

    q = new SqlDataSet(QStringLiteral("SQLDS_DCB"), SQLConnection1, DcbSql, this);
    p = new DataSetProvider(QStringLiteral("DSP_DCB"), q, Mode::KeyOnly, {QStringLiteral("DCB")}, this);
    DCB = new ClientDataSet(QStringLiteral("DCB"), p, this);
    DS_DCB = new DataSource(QStringLiteral("DS_DCB"), DCB, this);

    CentralConnection::setUp(*SQLConnection1, ip);
}
