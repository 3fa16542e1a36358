#include "AccessRights.h"

#include "platform/Win1252.h"

namespace AccessRights {

namespace {

QChar rightCharacter(QChar initial, int offset)
{
    const int code = Win1252::code(initial);
    return Win1252::character(((code < 0 ? '?' : code) + offset) & 0xFF);
}

} // namespace

bool has(const QString& acesso, QChar initial, int position, int offset)
{
    if (acesso.size() < position)
        return false;
    const int stored = Win1252::code(acesso.at(position - 1));
    const int code = Win1252::code(initial);
    if (stored < 0 || code < 0)
        return false;
    return ((stored - offset) & 0xFF) == code;
}

bool programa(const QString& acesso, QChar initial)
{
    return has(acesso, initial, ProgramPosition, ProgramOffset);
}

bool financeiro(const QString& acesso, QChar initial)
{
    return has(acesso, initial, FinancialPosition, FinancialOffset);
}

QString build(QChar initial, bool program, bool financial)
{
    QString text(Width, QLatin1Char(' '));
    if (program)
        text[ProgramPosition - 1] = rightCharacter(initial, ProgramOffset);
    if (financial)
        text[FinancialPosition - 1] = rightCharacter(initial, FinancialOffset);
    return text;
}

QString upper(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(char16_t(c.unicode() - 32));
    return result;
}

} // namespace AccessRights
