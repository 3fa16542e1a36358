#include "RecordingMessageBoxes.h"

#include <QtTest>

RecordingMessageBoxes::RecordingMessageBoxes()
{
    MessageBoxes::install(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes()
{
    MessageBoxes::install(nullptr);
    // A test that stopped at a failure of its own leaves its answers behind.
    if (!m_answers.isEmpty() && !QTest::currentTestFailed())
        QTest::qFail(qPrintable(QStringLiteral("%1 queued answer(s) never asked for").arg(m_answers.size())),
                     __FILE__, __LINE__);
}

void RecordingMessageBoxes::show(const QString& text, Icon icon)
{
    m_shown.append({Shown::Message, text, icon});
}

bool RecordingMessageBoxes::nextAnswer(const QString& question)
{
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected question: \"%1\"").arg(question)), __FILE__,
                     __LINE__);
        return false;
    }
    return m_answers.takeFirst();
}

bool RecordingMessageBoxes::confirm(const QString& text)
{
    m_shown.append({Shown::Confirm, text, Icon::None});
    return nextAnswer(text);
}

bool RecordingMessageBoxes::ask(const QString& text)
{
    m_shown.append({Shown::Ask, text, Icon::None});
    return nextAnswer(text);
}

QStringList RecordingMessageBoxes::texts() const
{
    QStringList list;
    for (const Shown& s : m_shown)
        list << s.text;
    return list;
}
