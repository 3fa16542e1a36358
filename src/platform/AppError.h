#pragma once

#include <QString>
#include <stdexcept>

// An error the program reports to the user: the general error report shows
// message() in a message box and the action that raised it stops.
class AppError : public std::runtime_error {
public:
    AppError(const QString& message, const QString& className = QStringLiteral("Exception"))
        : std::runtime_error(message.toStdString()), m_message(message), m_className(className)
    {
    }
    const QString& message() const { return m_message; }
    // Name of the error's kind, as the layer that raised it calls it.
    const QString& className() const { return m_className; }

private:
    QString m_message;
    QString m_className;
};

// A failure reported by the database client layer.
class DatabaseError : public AppError {
public:
    using AppError::AppError;
};

// A failure of a cached dataset operation (empty dataset, required column, ...).
class DataSetError : public AppError {
public:
    explicit DataSetError(const QString& message) : AppError(message, QStringLiteral("EDatabaseError")) {}
};

// A text that is not a number where one is needed.
class ConversionError : public AppError {
public:
    explicit ConversionError(const QString& message) : AppError(message, QStringLiteral("EConvertError")) {}
};

// Silent stop of the current action: the general error report shows nothing.
class AbortAction : public std::exception {
public:
    const char* what() const noexcept override { return "aborted"; }
};
