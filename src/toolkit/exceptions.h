#pragma once

#include <QString>
#include <exception>
#include <string>

// The errors the toolkit and the code above it raise. Every one carries a
// text that the unhandled-exception handler can show.
class RuntimeException : public std::exception
{
public:
    explicit RuntimeException(QString message = QString());
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// Raised when an object that must be there is missing.
class NilObjectException : public RuntimeException
{
public:
    explicit NilObjectException(const QString &message = QStringLiteral("NilObjectException"))
        : RuntimeException(message)
    {}
};

// Raised by the settings store for a key that has no row and no default.
class KeyNotFoundException : public RuntimeException
{
public:
    explicit KeyNotFoundException(const QString &message = QStringLiteral("KeyNotFoundException"))
        : RuntimeException(message)
    {}
};

// Raised when a text can't be read as a date-time or a number.
class UnsupportedFormatException : public RuntimeException
{
public:
    explicit UnsupportedFormatException(const QString &message = QStringLiteral("UnsupportedFormatException"))
        : RuntimeException(message)
    {}
};
