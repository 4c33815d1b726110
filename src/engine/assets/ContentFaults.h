#pragma once

#include "engine/base/Signal.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// A fault that one of the game's readers met in a file of the content.
struct ContentFault {
    std::string File;   ///< The file's name, "ui/strings/localization_strings_en.txt".
    std::string Origin; ///< What supplied the file, as it was mounted; empty for the package.
    std::string Why;

    bool operator==(const ContentFault&) const = default;
};

/// Where every reader of the game's content reports a fault that it meets in a file, whichever reader it is and
/// whenever it reads: a load that throws, a font whose fallback is missing, a key that a strings table lacks. Whoever
/// decides what a fault costs listens here, so that no reader has to know. `PerGame<ContentFaults>()`; main thread.
class ContentFaults {
public:
    /// Gives the fault as reported, with the origin of the file as the content files are mounted now. The same fault
    /// of the same file, reported again, is kept and raised once.
    ContentFault Report(std::string_view file, std::string_view why);
    /// Reports an error that escaped the game's code, when it or one of its causes is a reader's that names a file
    /// that a bundle supplied (the readers begin their messages with the file's name); gives whether it did. An error
    /// that names no such file is no fault of the content's.
    bool Blame(const std::exception& error);

    /// Raised once for each report, after it is kept.
    Signal<const ContentFault&> Faulted;
    /// Every report of this game, in order.
    [[nodiscard]] const std::vector<ContentFault>& Reported() const { return _reported; }

private:
    std::vector<ContentFault> _reported;
};

} // namespace kestrel::engine
