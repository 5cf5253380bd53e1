#pragma once
// The program's error types: an exception carries the message text the user
// sees (usually a localised text formatted with a file or item name).
#include <QString>
#include <stdexcept>

class ERavelinError : public std::runtime_error {
public:
    explicit ERavelinError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &Message() const { return m_message; }

private:
    QString m_message;
};

// Reading past the end of data, a length or count that cannot be right, a
// value that is not allowed: the input is damaged.
class EReadError : public ERavelinError {
public:
    using ERavelinError::ERavelinError;
};

// A typed field whose tag is not the expected one (strict readers only).
class ETagMismatch : public EReadError {
public:
    using EReadError::EReadError;
};

class EWriteError : public ERavelinError {
public:
    using ERavelinError::ERavelinError;
};
