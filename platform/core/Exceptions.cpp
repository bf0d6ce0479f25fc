/*
 * Raises the silent abort and turns errors into display text: an Exception gives its Message,
 * another standard exception its what() read as UTF-8.
 */
#include "platform/core/Exceptions.h"

void Abort() { throw EAbort(); }

QString ErrorMessage(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e))
        return ex->Message;
    return QString::fromUtf8(e.what());
}

QString ErrorMessage(std::exception_ptr e)
{
    try {
        // A null pointer holds no error and gives an empty text.
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ErrorMessage(ex);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
    return {};
}
