/*
 * Turns KESTREL_FAULT into the way one item is to fail: ForStep finds the item's entry, and Raise
 * makes an already failed task from the result. Raise tells only ThrowUnknown apart and gives the
 * std::exception for every other kind, so Kind has to be checked first.
 */
#include "startup/bootstrap/StepFault.h"

#include "engine/base/Strings.h"

#include <cstdlib>

namespace kestrel::startup {
namespace {

/// What a throw of no std::exception looks like.
struct ForeignFault {
    int Code = 52;
};

StepFault::Type TypeNamed(std::string_view name) {
    constexpr std::pair<std::string_view, StepFault::Type> names[] = {{"throw", StepFault::Type::Throw},
                                                                      {"throw-unknown", StepFault::Type::ThrowUnknown},
                                                                      {"hang", StepFault::Type::Hang},
                                                                      {"garbage", StepFault::Type::Garbage}};
    for (const auto& [known, type] : names) {
        if (name == known) {
            return type;
        }
    }
    return StepFault::Type::None;
}

} // namespace

StepFault StepFault::ForStep(std::string_view id) {
    const char* switched = std::getenv("KESTREL_FAULT");
    if (!switched) {
        return {};
    }
    for (const std::string& entry : Strings::Split(switched, ',')) {
        // Split at the last colon, so an id may hold colons itself: "a:b:hang" faults the item
        // "a:b".
        const std::size_t colon = entry.rfind(':');
        if (colon != std::string::npos && std::string_view(entry).substr(0, colon) == id) {
            // The first entry for the id decides, even when its fault word is unknown and gives
            // None.
            return {TypeNamed(std::string_view(entry).substr(colon + 1))};
        }
    }
    return {};
}

Task<> StepFault::Raise() const {
    try {
        if (Kind == Type::ThrowUnknown) {
            throw ForeignFault{};
        }
        throw std::runtime_error("a fault planted by KESTREL_FAULT");
    } catch (...) {
        return TaskFromException(std::current_exception());
    }
}

} // namespace kestrel::startup
