#include "MessageBoxes.h"

#include "AppError.h"

#include <cstdio>

namespace {

// Used before the program installs its own implementation (tools, early start-up).
class ConsoleMessageBoxes : public MessageBoxes {
public:
    void show(const QString& text, Icon) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool confirm(const QString& text) override
    {
        show(text, Icon::None);
        return false;
    }
    bool ask(const QString& text) override
    {
        show(text, Icon::None);
        return false;
    }
    void beep() override {}
};

ConsoleMessageBoxes g_console;
MessageBoxes* g_current = &g_console;

} // namespace

MessageBoxes& MessageBoxes::current()
{
    return *g_current;
}

void MessageBoxes::install(MessageBoxes* boxes)
{
    g_current = boxes ? boxes : &g_console;
}

void ReportError(const std::exception& error)
{
    if (dynamic_cast<const AbortAction*>(&error))
        return;
    if (auto app = dynamic_cast<const AppError*>(&error)) {
        MessageBoxes::current().show(app->message(), MessageBoxes::Icon::Error);
        return;
    }
    MessageBoxes::current().show(QString::fromLocal8Bit(error.what()), MessageBoxes::Icon::Error);
}

void ReportCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        ReportError(e);
    } catch (...) {
        MessageBoxes::current().show(QStringLiteral("Erro desconhecido."), MessageBoxes::Icon::Error);
    }
}

bool Guarded(const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (...) {
        ReportCurrentException();
        return false;
    }
}
