#pragma once

#include "platform/MessageBoxes.h"

#include <QList>
#include <QStringList>

// The message boxes of a test: every text is recorded, questions take the
// answers queued beforehand, beeps are counted. Installed for its lifetime.
// A question nobody queued an answer for fails the test (and is answered
// Cancel / No), and so does an answer still queued when the recorder goes.
class RecordingMessageBoxes : public MessageBoxes {
public:
    RecordingMessageBoxes();
    ~RecordingMessageBoxes() override;

    struct Shown {
        enum Kind { Message, Confirm, Ask } kind;
        QString text;
        Icon icon;
    };

    void show(const QString& text, Icon icon) override;
    bool confirm(const QString& text) override;
    bool ask(const QString& text) override;
    void beep() override { ++m_beeps; }

    // The answer to the next question.
    void answer(bool yes) { m_answers.append(yes); }
    // True when every queued answer was used.
    bool answersUsed() const { return m_answers.isEmpty(); }
    // Drops the answers still queued (a test that expects them unused).
    void clearAnswers() { m_answers.clear(); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }
    int beeps() const { return m_beeps; }

private:
    bool nextAnswer(const QString& question);

    QList<Shown> m_shown;
    QList<bool> m_answers;
    int m_beeps = 0;
};
