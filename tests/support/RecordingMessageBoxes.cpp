#include "RecordingMessageBoxes.h"

RecordingMessageBoxes::RecordingMessageBoxes()
{
    MessageBoxes::install(this);
}

RecordingMessageBoxes::~RecordingMessageBoxes()
{
    MessageBoxes::install(nullptr);
}

void RecordingMessageBoxes::show(const QString& text, Icon icon)
{
    m_shown.append({Shown::Message, text, icon});
}

bool RecordingMessageBoxes::nextAnswer()
{
    return m_answers.isEmpty() ? true : m_answers.takeFirst();
}

bool RecordingMessageBoxes::confirm(const QString& text)
{
    m_shown.append({Shown::Confirm, text, Icon::None});
    return nextAnswer();
}

bool RecordingMessageBoxes::ask(const QString& text)
{
    m_shown.append({Shown::Ask, text, Icon::None});
    return nextAnswer();
}

QStringList RecordingMessageBoxes::texts() const
{
    QStringList list;
    for (const Shown& s : m_shown)
        list << s.text;
    return list;
}
