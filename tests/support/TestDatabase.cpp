#include "TestDatabase.h"

#include "data/CentralConnection.h"
#include "data/SqlConnection.h"
#include "platform/SystemFolder.h"

#include <QFile>
#include <QProcessEnvironment>
#include <QUuid>
#include <QtTest>

QString TestDatabase::fbRoot()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("TORVANEX_TEST_FBROOT"),
                                                          QStringLiteral(TVX_TEST_FBROOT));
}

QString TestDatabase::serverAddress()
{
    const QString port = QProcessEnvironment::systemEnvironment().value(QStringLiteral("TORVANEX_TEST_PORT"),
                                                                        QString::number(TVX_TEST_PORT));
    return QStringLiteral("127.0.0.1/") + port;
}

TestDatabase::TestDatabase()
{
    const QString root = fbRoot();
    m_path = root + QStringLiteral("/work/") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
             QStringLiteral(".fdb");
    if (!QFile::copy(root + QStringLiteral("/template.fdb"), m_path))
        qFatal("cannot copy the template database from %s", qPrintable(root));
    QFile::setPermissions(m_path,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    CentralConnection::setPathOverride(m_path);
    SystemFolder::setRoot(m_folder.path());
}

TestDatabase::~TestDatabase()
{
    m_check.reset();
    CentralConnection::setPathOverride(QString());
    SystemFolder::setRoot(QString());
    QFile::remove(m_path);
}

std::unique_ptr<SqlConnection> TestDatabase::connect(const QString& name) const
{
    auto connection = std::make_unique<SqlConnection>(name);
    connection->setDatabase(connectionString());
    connection->open();
    return connection;
}

SqlConnection& TestDatabase::check()
{
    if (!m_check)
        m_check = connect(QStringLiteral("check"));
    return *m_check;
}

QVariant TestDatabase::scalar(const QString& sql, const QVariantList& values)
{
    return check().scalar(sql, values);
}

int TestDatabase::execute(const QString& sql, const QVariantList& values)
{
    return check().execute(sql, values);
}

std::vector<QVariantList> TestDatabase::rows(const QString& sql, const QVariantList& values)
{
    return check().rows(sql, values);
}

QString TestDatabase::material(const char* column, const QString& code)
{
    return scalar(QStringLiteral("select %1 from COMPONEN where CODIGO = ?").arg(QString::fromLatin1(column)),
                  {code})
        .toString();
}
