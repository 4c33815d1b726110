/*
 * Reduces an exception to its innermost cause and the last part of that message, then compares the
 * result with the previous one to tell new failures from repeats.
 */
#include "core/logging/RepeatedFailure.h"

#include "engine/base/Exception.h"
#include "engine/base/TypeName.h"

namespace kestrel::core {
namespace {

struct Described {
    std::string Type, Message;
};

Described Describe(const std::exception& error) {
    return {TypeName(typeid(error)), error.what()};
}

Described Innermost(const std::exception& error) {
    const auto* own = dynamic_cast<const Exception*>(&error);
    if (!own || !own->Cause()) {
        return Describe(error);
    }
    try {
        std::rethrow_exception(InnermostCause(own->Cause()));
    } catch (const std::exception& cause) {
        return Describe(cause);
    } catch (...) {
        // A cause that isn't a std::exception has no message to read, so the outer error speaks
        // for it.
        return Describe(error);
    }
}

std::string ReasonIn(const std::string& message) {
    // "A: B: C" gives "C". A message that ends in ": " is kept whole, since the rest would be
    // empty.
    const std::size_t end = message.rfind(": ");
    return end == std::string::npos || end + 2 == message.size() ? message : message.substr(end + 2);
}

} // namespace

std::string FailureReason(const std::exception& error) {
    return ReasonIn(Innermost(error).Message);
}

bool RepeatedFailure::IsNew(const std::exception& error) {
    const Described innermost = Innermost(error);
    // Dropping the front of the message lets the same failure on two different paths count as one
    // cause.
    std::string cause = innermost.Type + ": " + ReasonIn(innermost.Message);
    if (_cause == cause) {
        return false;
    }
    _cause = std::move(cause);
    return true;
}

} // namespace kestrel::core
