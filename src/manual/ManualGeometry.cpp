#include "ManualGeometry.h"

#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

const char* const kTitle = "POSICAO E FORMATO DO TUTORIAL";
const char* const kRule = "=============================";
const char* const kTop = "MARGEM SUPERIOR.......:";
const char* const kLeft = "MARGEM ESQUERDA.......:";
const char* const kHeight = "ALTURA................:";
const char* const kWidth = "LARGURA...............:";

} // namespace

namespace ManualGeometry {

std::optional<int> parseValue(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        negative = t.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QString formatValue(int value)
{
    const QString digits = QString::number(qAbs(qint64(value))).rightJustified(3, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

Values parse(const QByteArray& text)
{
    Values v;
    const struct {
        const char* key;
        int Values::*value;
    } keys[] = {
        {kTop, &Values::top}, {kLeft, &Values::left}, {kHeight, &Values::height}, {kWidth, &Values::width}};
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString l = QString::fromLatin1(line);
        for (const auto& k : keys) {
            if (l.left(KeyLength) != QLatin1String(k.key))
                continue;
            if (const std::optional<int> n = parseValue(l.mid(KeyLength + 1)))
                v.*k.value = *n;
        }
    }
    return v;
}

QByteArray format(const Values& v)
{
    const auto line = [](const char* key, int value) {
        return QByteArray(key) + ' ' + formatValue(value).toLatin1() + "\r\n";
    };
    return QByteArray(kTitle) + "\r\n" + kRule + "\r\n" + line(kTop, v.top) + line(kLeft, v.left) +
           line(kHeight, v.height) + line(kWidth, v.width);
}

Values load(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        try {
            save(path, Values());
        } catch (const AppError&) {
            // reported by the closing, which writes the file again
        }
        return Values();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Values();
    return parse(file.readAll());
}

void save(const QString& path, const Values& values)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(format(values));
        if (file.commit())
            return;
    }
    throw AppError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                       .arg(QFileInfo(path).absoluteFilePath(), file.errorString()));
}

Values fit(const Values& v, const QRect& available, const QSize& minimum)
{
    const auto within = [](qint64 value, qint64 low, qint64 high) {
        return int(std::max(low, std::min(value, high)));
    };
    Values f;
    f.width = within(std::max(v.width, minimum.width()), 1, available.width());
    f.height = within(std::max(v.height, minimum.height()), 1, available.height());
    f.left = within(v.left, available.left(), qint64(available.left()) + available.width() - f.width);
    f.top = within(v.top, available.top(), qint64(available.top()) + available.height() - f.height);
    return f;
}

int half(int width)
{
    int h = width / 2;
    if (width % 2 != 0) {
        // an exact half: go to the even neighbour (toward the sign of width
        // when h itself is odd)
        if (h % 2 != 0)
            h += width > 0 ? 1 : -1;
    }
    return h;
}

} // namespace ManualGeometry
