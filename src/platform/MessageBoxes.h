#pragma once

#include <QString>
#include <exception>
#include <functional>

// Every message the program shows goes through this interface, so tests can
// read the exact texts and answer questions without a modal loop.
class MessageBoxes {
public:
    enum class Icon { None, Information, Warning, Error };

    virtual ~MessageBoxes() = default;

    // A message with one OK button.
    virtual void show(const QString& text, Icon icon = Icon::None) = 0;
    // "OK" / "Cancel"; true on OK.
    virtual bool confirm(const QString& text) = 0;
    // "Yes" / "No"; true on Yes.
    virtual bool ask(const QString& text) = 0;
    // The system beep.
    virtual void beep() = 0;

    static MessageBoxes& current();
    // Installs the implementation used from now on (not owned).
    static void install(MessageBoxes* boxes);
};

inline void ShowMessage(const QString& text)
{
    MessageBoxes::current().show(text);
}

// The general error report: the error's own text in an error box. A silent
// abort shows nothing.
void ReportError(const std::exception& error);
void ReportCurrentException();

// Runs one user action; an error stops the action and is reported, the
// program goes on.
bool Guarded(const std::function<void()>& action);
