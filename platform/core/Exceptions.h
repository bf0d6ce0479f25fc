#pragma once
// Error types raised by the platform layers. Every error the program shows
// carries its text in Message, as the user should read it.
#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    QString Message;

private:
    std::string utf8_;
};

// A text that is not a number or a date where one is read.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The user cancelled an operation that raised to end it quietly.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

// Raise the silent error that ends the current operation without a message.
[[noreturn]] void Abort();

// The text of any error, for display.
QString ErrorMessage(const std::exception& e);
QString ErrorMessage(std::exception_ptr e);
