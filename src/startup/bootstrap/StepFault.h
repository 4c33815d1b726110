#pragma once

#include "engine/tasks/Task.h"

#include <string_view>

namespace kestrel::startup {

/// A test switch, for proving that every optional step of a start is optional. The variable KESTREL_FAULT names one
/// or more items and how each is to fail, "<item>:<fault>" separated by commas, e.g. "remote-content-load:hang":
///
///     throw          the item fails at its first wait with a std::exception
///     throw-unknown  the same with a throw of a type that is no std::exception
///     hang           the item never ends, until the boundary's deadline sets it aside
///     garbage        every answer that arrives while the item runs has a body that makes no sense
///
/// Only optional items are faulted, at the boundary that they all pass.
struct StepFault {
    enum class Type { None, Throw, ThrowUnknown, Hang, Garbage };

    Type Kind = Type::None;

    /// The fault that KESTREL_FAULT names for the item of that id, read at each call.
    [[nodiscard]] static StepFault ForStep(std::string_view id);
    /// The failed task of a throw.
    [[nodiscard]] Task<> Raise() const;
};

} // namespace kestrel::startup
