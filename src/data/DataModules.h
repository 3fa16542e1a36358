#pragma once

#include "ClientDataSet.h"
#include "ScratchQuery.h"
#include "SqlConnection.h"

#include <QObject>

// One dataset chain: query, provider, cached dataset and data source.
struct Chain {
    SqlDataSet* query = nullptr;
    DataSetProvider* provider = nullptr;
    ClientDataSet* dataSet = nullptr;
    DataSource* source = nullptr;
};

// The main data module: the central connection sqlcon1 with its datasets,
// the manual's local connection with the page list, and the scratch queries.
class TDM : public QObject {
    Q_OBJECT
public:
    // DataModuleCreate: sets up and opens sqlcon1 (throws StartupFailure).
    // The manual's connection is only configured; it opens on first use.
    explicit TDM(const QString& ipServidorCentral, QObject* parent = nullptr);

    SqlConnection* sqlcon1;
    SqlConnection* tutorialConnection; // objectName "SQLConnection1"

    ClientDataSet* Componentes;
    ClientDataSet* CompNome;
    ClientDataSet* Sinonimos;
    ClientDataSet* SinoNome;
    ClientDataSet* Incompat;
    ClientDataSet* ItensAss;
    ClientDataSet* CorCap;
    ClientDataSet* Unidades;
    ClientDataSet* Usuarios;
    ClientDataSet* Estacoes;
    ClientDataSet* TipoRec;
    ClientDataSet* CDS_SQLDataSet1;
    ClientDataSet* Ensaios;
    ClientDataSet* Tutorial;

    DataSource* DS_Componentes;
    DataSource* DS_CompNome;
    DataSource* DS_Sinonimos;
    DataSource* DS_SinoNome;
    DataSource* DS_Incompat;
    DataSource* DS_ItensAss;
    DataSource* DS_CorCap;
    DataSource* DS_Unidades;
    DataSource* DS_Usuarios;
    DataSource* DS_TiposReceita;
    DataSource* DS_SQLDataSet1;
    DataSource* DS_Ensaios;
    DataSource* DS_Tutorial;

    ScratchQuery* SQLQuery1;
    ScratchQuery* SQLQueryTutorial;

    // A direct statement on sqlcon1, committed at once.
    int execute(const QString& sql, const QVariantList& values = {}) { return sqlcon1->execute(sql, values); }

    static const QString ComponentesSql;
    // The workstation columns every reader of ESTACOES asks for.
    static const QString EstacoesSelect;

private:
    Chain chain(SqlConnection* connection, const QString& queryName, const QString& providerName,
                const QString& dataSetName, const QString& sourceName, const QString& sql,
                DataSetProvider::UpdateMode mode, const QStringList& keys);
};

// The second data module: its own attachment to the central database with
// the regulatory lists and the DCB reference.
class TDM2 : public QObject {
    Q_OBJECT
public:
    explicit TDM2(const QString& ipServidorCentral, QObject* parent = nullptr);

    SqlConnection* SQLConnection1;
    ClientDataSet* Listas;
    ClientDataSet* DCB;
    DataSource* DS_DCB;

    static const QString DcbSql;
};
