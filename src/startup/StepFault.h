#pragma once

#include "startup/bootstrap/BootstrapStep.h"

#include <string_view>

namespace kestrel::startup {

/// A test switch, for proving that every optional step of a start is optional and that what a step set aside began
/// ends with it. The variable KESTREL_FAULT names one or more items and how each is to fail, "<item>:<fault>" separated
/// by commas, e.g. "remote-content-load:after-question":
///
///     throw           the item fails at its first wait with a std::exception
///     throw-unknown   the same with a throw of a type that is no std::exception
///     hang            the item never ends, until the boundary's deadline sets it aside
///     garbage         every answer that arrives while the item runs has a body that makes no sense
///     after-question  the item fails once it has shown its question to the player
///     after-download  the item fails once its first download has begun
///     while-writing   the item's first write of a file fails halfway, its buffer left behind, and so does the item
///     unanswered      the item's question is left unanswered until its deadline has passed well over, as by a player
///                     who walks away, and is then answered
///
/// A fault of a step's middle that the step never reaches leaves it to run as it would. The tree applies the switch
/// when it is built, around each optional item's step.
enum class StepFault {
    None,
    Throw,
    ThrowUnknown,
    Hang,
    Garbage,
    AfterQuestion,
    AfterDownload,
    WhileWriting,
    Unanswered
};

/// The fault that KESTREL_FAULT names for the item of that id, read at each call.
[[nodiscard]] StepFault PlantedFault(std::string_view id);

/// The step in the fault that KESTREL_FAULT names for the item, or the step itself when it names none. `deadline` is
/// the item's.
[[nodiscard]] std::shared_ptr<IBootstrapExecutable> WithPlantedFault(std::string_view id, TimeSpan deadline,
                                                                     std::shared_ptr<IBootstrapExecutable> step);

} // namespace kestrel::startup
