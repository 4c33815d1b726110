#pragma once

#include "engine/assets/ContentUse.h"
#include "engine/base/Signal.h"

#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Asset;

/// A fault that the game met in its content.
struct ContentFault {
    std::string File;   ///< The file that the failing code was using, "ui/strings/localization_strings_en.txt".
    std::string Origin; ///< The bundle to blame, as its files were mounted; empty for the package, or for several.
    std::string Why;
    /// When the fault can name no one bundle: every bundle whose content the failing code was using, first used first.
    std::vector<std::string> Suspects;

    bool operator==(const ContentFault&) const = default;
};

/// Where the game reports a fault that it meets in its content, whichever code meets it and whenever: a reader whose
/// file fails it, a lookup that finds nothing and falls back on a default, an error that escapes code that runs within
/// a `ContentUse`. A fault is known by where the content that the code was using came from (`Asset::Origin`), never
/// by the words of an error. Whoever decides what a fault costs listens here, so that no reader has to know.
/// `PerGame<ContentFaults>()`; main thread.
class ContentFaults {
public:
    /// A reader failed on a file: the fault is that of whatever supplies the file as the content is mounted now. The
    /// same fault, reported again, is kept and raised once.
    ContentFault Report(std::string_view file, std::string_view why);
    /// A lookup in `asset` found nothing, or nothing that it could use, and the game does without or with a default:
    /// the fault of the asset's origin.
    ContentFault Lacks(const Asset& asset, std::string_view why);
    /// ... or in the file `file` that `origin` supplied, for content held other than as an asset.
    ContentFault Lacks(std::string_view origin, std::string_view file, std::string_view why);
    /// Code that used the content of `trails` failed: the nearest trail, first, that names any bundle decides. One
    /// bundle is the fault's; several are the fault's suspects; none is a fault of the package's code or content, not
    /// of an update's, and nothing is reported. Gives whether a bundle was blamed.
    bool Blame(std::initializer_list<const ContentTrail*> trails, std::string_view why);
    bool Blame(std::initializer_list<const ContentTrail*> trails, const std::exception& error);

    /// The code within the open uses holds or reads `asset`. Off the main thread, nothing.
    void Using(const Asset& asset);
    /// ... or the file `file` that `origin` supplied.
    void Using(std::string_view origin, std::string_view file);
    /// ... or everything of `trail`, such as what an asset of its own was made from.
    void Using(const ContentTrail& trail);

    /// Raised once for each report, after it is kept.
    Signal<const ContentFault&> Faulted;
    /// Every report of this game, in order.
    [[nodiscard]] const std::vector<ContentFault>& Reported() const { return _reported; }

private:
    friend class ContentUse;
    ContentFault Keep(ContentFault fault);

    std::vector<ContentFault> _reported;
    std::vector<ContentTrail*> _uses; ///< The open uses, innermost last.
};

} // namespace kestrel::engine
