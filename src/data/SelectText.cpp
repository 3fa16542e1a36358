#include "SelectText.h"

#include <QRegularExpression>

namespace {

// Index of a keyword at parenthesis depth 0 and outside quotes, or -1.
int findTopLevel(const QString& sql, const QString& keyword, int from)
{
    int depth = 0;
    QChar quote;
    for (int i = from; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && sql.mid(i, keyword.size()).compare(keyword, Qt::CaseInsensitive) == 0) {
            const bool startOk = i == 0 || !sql.at(i - 1).isLetterOrNumber();
            const int end = i + int(keyword.size());
            const bool endOk =
                end >= sql.size() || !(sql.at(end).isLetterOrNumber() || sql.at(end) == QLatin1Char('_'));
            if (startOk && endOk)
                return i;
        }
    }
    return -1;
}

QStringList splitTopLevel(const QString& list)
{
    QStringList parts;
    int depth = 0;
    QChar quote;
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            parts << list.mid(start, i - start);
            start = i + 1;
        }
    }
    parts << list.mid(start);
    return parts;
}

QString outputName(const QString& expression)
{
    const QString e = expression.trimmed();
    static const QRegularExpression alias(
        QStringLiteral("(?:\\s+as)?\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_$]*)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(
        QStringLiteral("^(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*)$"));
    auto m = column.match(e);
    if (m.hasMatch())
        return m.captured(1).toUpper();
    m = alias.match(e);
    if (m.hasMatch()) {
        const QString a = m.captured(1);
        if (a.startsWith(QLatin1Char('"')))
            return a.mid(1, a.size() - 2);
        return a.toUpper();
    }
    return e.toUpper();
}

} // namespace

SelectText SelectText::parse(const QString& sql)
{
    SelectText s;
    static const QRegularExpression select(QStringLiteral("^\\s*select\\s+"),
                                           QRegularExpression::CaseInsensitiveOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return s;
    const int listStart = int(m.capturedEnd());
    const int from = findTopLevel(sql, QStringLiteral("from"), listStart);
    if (from < 0)
        return s;
    s.head = sql.left(listStart);
    for (const QString& item : splitTopLevel(sql.mid(listStart, from - listStart)))
        s.items.append({item.trimmed(), outputName(item)});
    s.rest = QLatin1Char(' ') + sql.mid(from);

    static const QRegularExpression table(QStringLiteral("^\\s*from\\s+([A-Za-z_][A-Za-z0-9_$]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto t = table.match(sql.mid(from));
    if (t.hasMatch())
        s.table = t.captured(1).toUpper();

    const int order = findTopLevel(sql, QStringLiteral("order"), from);
    if (order >= 0) {
        static const QRegularExpression by(
            QStringLiteral("^order\\s+by\\s+(?:[A-Za-z_][A-Za-z0-9_$]*\\.)?([A-Za-z_][A-Za-z0-9_$]*)"),
            QRegularExpression::CaseInsensitiveOption);
        const auto b = by.match(sql.mid(order));
        if (b.hasMatch())
            s.orderBy = b.captured(1).toUpper();
    }
    s.valid = true;
    return s;
}

QString SelectText::build(const QStringList& expressions) const
{
    return head + expressions.join(QStringLiteral(", ")) + rest;
}
