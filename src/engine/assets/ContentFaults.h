#pragma once

#include "engine/base/Signal.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// A fault that one of the game's readers met in a file of the content.
struct ContentFault {
    std::string File;   ///< The file's name, "ui/strings/localization_strings_en.txt".
    std::string Origin; ///< What supplied the file, as it was mounted; empty for the package.
    std::string Why;
};

/// Where every reader of the game's content reports a fault that it meets in a file, whichever reader it is and
/// whenever it reads: a load that throws, a font whose fallback is missing, a key that a strings table lacks. Whoever
/// decides what a fault costs listens here, so that no reader has to know. `PerGame<ContentFaults>()`; main thread.
class ContentFaults {
public:
    /// Gives the fault as reported, with the origin of the file as the content files are mounted now.
    ContentFault Report(std::string_view file, std::string_view why);

    /// Raised once for each report, after it is kept.
    Signal<const ContentFault&> Faulted;
    /// Every report of this game, in order.
    [[nodiscard]] const std::vector<ContentFault>& Reported() const { return _reported; }

private:
    std::vector<ContentFault> _reported;
};

} // namespace kestrel::engine
