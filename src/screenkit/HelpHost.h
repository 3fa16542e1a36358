#pragma once

#include <QString>

// What the screens need of the window for the operator manual: the help
// subject AssuntoAjuda that controls name, and opening the manual on it.
class HelpHost {
public:
    virtual ~HelpHost() = default;
    // Names the subject the manual opens on (at most 60 characters are kept).
    virtual void setAssuntoAjuda(const QString& subject) = 0;
    // Opens the operator manual, modally, on the current subject.
    virtual void abreManual() = 0;
};
