#pragma once

#include "SqlConnection.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <vector>

// A plain query without cache or provider (SQLQuery1, SQLQueryTutorial): the
// caller closes it, gives it a new text, opens it, reads columns of the rows
// by name and closes it again.
class ScratchQuery : public QObject {
    Q_OBJECT
public:
    ScratchQuery(const QString& objectName, SqlConnection* connection, QObject* parent = nullptr);

    void close();
    void setSql(const QString& sql, const QVariantList& params = {});
    const QString& sql() const { return m_sql; }
    // Runs the text in a read-only transaction of its own (or the
    // connection's current one) and reads every row. The statement is
    // prepared once and kept.
    void open();
    bool active() const { return m_active; }

    bool isEmpty() const { return m_rows.empty(); }
    bool eof() const { return m_current >= int(m_rows.size()); }
    void next() { ++m_current; }
    int recordCount() const { return int(m_rows.size()); }

    // A column of the current row, found by name regardless of case; null
    // past the end. Numbers come in their natural types (an exact decimal as
    // a Decimal), text blobs as text.
    QVariant value(const QString& column) const;
    // The value as text; an exact decimal with a point and without trailing
    // zeros ("2.5").
    QString asString(const QString& column) const;
    // The text as a decimal integer; fails when it is not one.
    int asInteger(const QString& column) const;

private:
    SqlConnection* m_connection;
    QString m_sql;
    QVariantList m_params;
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = 0;
    bool m_active = false;
};
