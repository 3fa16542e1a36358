#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class SqlConnection;

// The query of a dataset chain: a command text with its bound values, run on
// one connection. The text may be replaced only while the cached dataset
// that reads it is closed.
class SqlDataSet : public QObject {
    Q_OBJECT
public:
    SqlDataSet(const QString& objectName, SqlConnection* connection, const QString& commandText,
               QObject* parent = nullptr);

    SqlConnection* connection() const { return m_connection; }
    const QString& commandText() const { return m_commandText; }
    const QVariantList& params() const { return m_params; }

    // Replacing the text also drops values bound to the old one.
    void setCommandText(const QString& text, const QVariantList& params = {});
    void setParams(const QVariantList& params) { m_params = params; }

    // Set by the cached dataset while it holds rows of this query.
    void setLocked(bool locked) { m_locked = locked; }

private:
    SqlConnection* m_connection;
    QString m_commandText;
    QVariantList m_params;
    bool m_locked = false;
};
