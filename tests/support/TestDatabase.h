#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <vector>

class SqlConnection;

// A fresh copy of the template database on the test run's private server,
// removed again when the test is done. While it lives, the program's central
// connections attach to it, and the installation folder is a temporary one.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    // "127.0.0.1/<port>": what TORVANEX.INI names as the server.
    static QString serverAddress();
    static QString fbRoot();
    QString path() const { return m_path; }
    QString connectionString() const { return serverAddress() + QLatin1Char(':') + m_path; }
    // The temporary installation folder ("c:\torvanex").
    QString folder() const { return m_folder.path(); }

    // A connection of the program's kind, open on this database.
    std::unique_ptr<SqlConnection> connect(const QString& name = QStringLiteral("sqlcon1")) const;

    // A separate connection for reading back what the program wrote.
    SqlConnection& check();
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    int execute(const QString& sql, const QVariantList& values = {});
    std::vector<QVariantList> rows(const QString& sql, const QVariantList& values = {});
    // A column of the raw material (COMPONEN) of that code, as text; empty
    // when there is no such material.
    QString material(const char* column, const QString& code);

private:
    QString m_path;
    QTemporaryDir m_folder;
    std::unique_ptr<SqlConnection> m_check;
};
