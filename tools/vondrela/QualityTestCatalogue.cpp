#include "QualityTestCatalogue.h"

#include "SearchText.h"
#include "data/SqlConnection.h"
#include "platform/AppError.h"

#include <algorithm>

std::optional<QString> QualityTestCatalogue::materialName(const QString& material)
{
    std::optional<QString> name;
    const auto rows =
        m_connection.rows(QStringLiteral("select COMPONENTE from COMPONEN where CODIGO = ?"), {material});
    if (!rows.empty())
        name = rows.front().at(0).toString();
    return name;
}

QList<QualityTestCatalogue::Entry> QualityTestCatalogue::entries()
{
    QList<Entry> list;
    for (const QVariantList& row : m_connection.rows(QStringLiteral(
             "select CODIGOESPEC, ENSAIO, ESPECIFICACAO from ESPECIFICACOES order by ENSAIO, CODIGOESPEC")))
        list.append({row.at(0).toInt(), row.at(1).toString(), row.at(2).toString()});
    // By name as a reader expects it: "pH" among the P's, "Éster" among the E's.
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return SearchText::fold(a.test) < SearchText::fold(b.test);
    });
    return list;
}

QSet<int> QualityTestCatalogue::attachedTo(const QString& material)
{
    QSet<int> codes;
    for (const QVariantList& row : m_connection.rows(
             QStringLiteral("select CODIGOESPEC from ENSAIOS where CODIGOCOMP = ?"), {material}))
        codes.insert(row.at(0).toInt());
    return codes;
}

int QualityTestCatalogue::attach(const QString& material, const QList<int>& codes)
{
    int added = 0;
    m_connection.inTransaction([&] {
        // A pair the material already has, or one chosen twice, is not added again.
        const QString insert = QStringLiteral(
            "insert into ENSAIOS (CODIGOCOMP, CODIGOESPEC) select cast(? as varchar(10)), cast(? as integer) "
            "from RDB$DATABASE where not exists (select 1 from ENSAIOS where CODIGOCOMP = ? and CODIGOESPEC "
            "= ?)");
        for (int code : codes)
            added += m_connection.execute(insert, {material, code, material, code});
    });
    return added;
}

int QualityTestCatalogue::create(const QString& test, const QString& criterion)
{
    const QString t = test.trimmed();
    const QString s = criterion.trimmed();
    if (t.isEmpty())
        throw AppError(QStringLiteral("Informe o nome do ensaio."));
    if (t.size() > TestLength)
        throw AppError(QStringLiteral("O nome do ensaio tem no máximo %1 caracteres.").arg(TestLength));
    if (s.size() > CriterionLength)
        throw AppError(QStringLiteral("A especificação tem no máximo %1 caracteres.").arg(CriterionLength));
    int code = 0;
    m_connection.inTransaction([&] {
        const QVariant same = m_connection.scalar(
            QStringLiteral("select first 1 CODIGOESPEC from ESPECIFICACOES where ENSAIO = ? "
                           "and coalesce(ESPECIFICACAO, '') = ? order by CODIGOESPEC"),
            {t, s});
        if (!same.isNull()) {
            code = same.toInt();
            return;
        }
        code = m_connection
                   .scalar(QStringLiteral("select coalesce(max(CODIGOESPEC), 0) + 1 from ESPECIFICACOES"))
                   .toInt();
        m_connection.run(
            QStringLiteral(
                "insert into ESPECIFICACOES (CODIGOESPEC, ENSAIO, ESPECIFICACAO) values (?, ?, ?)"),
            {code, t, s.isEmpty() ? QVariant() : QVariant(s)});
    });
    return code;
}

QList<QualityTestCatalogue::Entry> QualityTestCatalogue::search(const QList<Entry>& entries,
                                                                const QString& typed)
{
    QList<Entry> found;
    for (const Entry& e : entries)
        if (SearchText::matches(e.test, typed))
            found.append(e);
    return found;
}
