#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class SqlConnection;

// The quality-test catalogue (ESPECIFICACOES) and the tests each material
// must pass (ENSAIOS), as the quality-test tool reads and writes them.
class QualityTestCatalogue {
public:
    struct Entry {
        int code = 0;
        QString test;      // ENSAIO
        QString criterion; // ESPECIFICACAO: what the result must meet
    };

    static constexpr int TestLength = 100;
    static constexpr int CriterionLength = 250;

    explicit QualityTestCatalogue(SqlConnection& connection) : m_connection(connection) {}

    // The name of the material with that code; none when there is no such material.
    std::optional<QString> materialName(const QString& material);
    // The whole catalogue, by test name (ignoring case and accents).
    QList<Entry> entries();
    // The catalogue codes the material already has.
    QSet<int> attachedTo(const QString& material);
    // Gives the material the tests it does not have yet, in one transaction.
    // Returns how many were added.
    int attach(const QString& material, const QList<int>& codes);
    // A catalogue entry with this test and criterion: the existing one,
    // or a new one under the next code. Throws AppError on a blank test or
    // a text longer than its column.
    int create(const QString& test, const QString& criterion);

    // The entries whose test name holds every word typed, ignoring case and accents.
    static QList<Entry> search(const QList<Entry>& entries, const QString& typed);

private:
    SqlConnection& m_connection;
};
