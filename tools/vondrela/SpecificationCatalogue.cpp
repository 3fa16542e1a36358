#include "SpecificationCatalogue.h"

#include "SearchText.h"
#include "data/SqlConnection.h"
#include "platform/AppError.h"

#include <QSqlQuery>

#include <algorithm>

std::optional<QString> SpecificationCatalogue::materialName(const QString& material)
{
    std::optional<QString> name;
    m_connection.inTransaction([&] {
        QSqlQuery q =
            m_connection.prepare(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"));
        SqlConnection::exec(q, {material});
        if (q.next())
            name = q.value(0).toString();
    });
    return name;
}

QList<SpecificationCatalogue::Entry> SpecificationCatalogue::entries()
{
    QList<Entry> list;
    m_connection.inTransaction([&] {
        QSqlQuery q = m_connection.prepare(QStringLiteral(
            "select CODIGOESPEC, ENSAIO, ESPECIFICACAO from ESPECIFICACOES order by ENSAIO, CODIGOESPEC"));
        SqlConnection::exec(q);
        while (q.next())
            list.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    });
    // By name as a reader expects it: "pH" among the P's, "Éster" among the E's.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return SearchText::fold(a.test) < SearchText::fold(b.test);
    });
    return list;
}

QSet<int> SpecificationCatalogue::attachedTo(const QString& material)
{
    QSet<int> codes;
    m_connection.inTransaction([&] {
        QSqlQuery q =
            m_connection.prepare(QStringLiteral("select CODIGOESPEC from ENSAIOS where CODIGOCOMP = ?"));
        SqlConnection::exec(q, {material});
        while (q.next())
            codes.insert(q.value(0).toInt());
    });
    return codes;
}

int SpecificationCatalogue::attach(const QString& material, const QList<int>& codes)
{
    int added = 0;
    m_connection.inTransaction([&] {
        // A pair the material already has, or one chosen twice, is not added again.
        QSqlQuery q = m_connection.prepare(QStringLiteral(
            "insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) select cast(? as varchar(10)), cast(? as integer) "
            "from RDB$DATABASE where not exists (select 1 from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC "
            "= ?)"));
        for (int code : codes) {
            SqlConnection::exec(q, {material, code, material, code});
            added += q.numRowsAffected();
        }
    });
    return added;
}

int SpecificationCatalogue::create(const QString& test, const QString& specification)
{
    const QString t = test.trimmed();
    const QString s = specification.trimmed();
    if (t.isEmpty())
        throw AppError(QStringLiteral("Informe o nome do ensaio."));
    if (t.size() > TestLength)
        throw AppError(QStringLiteral("O nome do ensaio tem no máximo %1 caracteres.").arg(TestLength));
    if (s.size() > SpecificationLength)
        throw AppError(
            QStringLiteral("A especificação tem no máximo %1 caracteres.").arg(SpecificationLength));
    int code = 0;
    m_connection.inTransaction([&] {
        QSqlQuery same = m_connection.prepare(
            QStringLiteral("select first 1 CODIGOESPEC from ESPECIFICACOES where ENSAIO = ? and "
                           "coalesce(ESPECIFICACAO, '') = ? order by CODIGOESPEC"));
        SqlConnection::exec(same, {t, s});
        if (same.next()) {
            code = same.value(0).toInt();
            return;
        }
        QSqlQuery next = m_connection.prepare(
            QStringLiteral("select coalesce(max(CODIGOESPEC), 0) + 1 from ESPECIFICACOES"));
        SqlConnection::exec(next);
        next.next();
        code = next.value(0).toInt();
        QSqlQuery insert = m_connection.prepare(QStringLiteral(
            "insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (?, ?, ?)"));
        SqlConnection::exec(insert, {code, t, s.isEmpty() ? QVariant() : QVariant(s)});
    });
    return code;
}

QList<SpecificationCatalogue::Entry> SpecificationCatalogue::search(const QList<Entry>& entries,
                                                                    const QString& typed)
{
    QList<Entry> found;
    for (const Entry& e : entries)
        if (SearchText::matches(e.test, typed))
            found.append(e);
    return found;
}
