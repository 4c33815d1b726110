/*
 * Reads messages and causes out of exceptions, rethrowing an exception_ptr to reach the object
 * that it holds.
 */
#include "engine/base/Exception.h"

#include "engine/base/TypeName.h"

namespace kestrel::engine {
namespace {

template <class Read>
std::string Inspect(const std::exception_ptr& error, Read read) {
    // Rethrowing a null pointer is not allowed, hence the early return of an empty text.
    if (!error) {
        return {};
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return read(known);
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace

std::exception_ptr InnermostCause(std::exception_ptr error) {
    if (!error) {
        return error;
    }
    try {
        std::rethrow_exception(error);
    } catch (const Exception& known) {
        // A type not derived from Exception has no Cause to follow, so it ends the chain.
        return known.Cause() ? InnermostCause(known.Cause()) : error;
    } catch (...) {
        return error;
    }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    return Inspect(error, [](const std::exception& known) { return std::string(known.what()); });
}

std::string ExceptionText(const std::exception& error) {
    // typeid looks through the reference, so the name is that of the object's own type, not
    // std::exception.
    std::string text = TypeName(typeid(error)) + ": " + error.what();
    if (const auto* own = dynamic_cast<const Exception*>(&error); own && own->Cause()) {
        // The two overloads call each other down the chain, giving "A: x <- B: y".
        text += " <- " + ExceptionText(own->Cause());
    }
    return text;
}

std::string ExceptionText(const std::exception_ptr& error) {
    return Inspect(error, [](const std::exception& known) { return ExceptionText(known); });
}

} // namespace kestrel::engine
