#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/storage/FileStorage.h"
#include "engine/base/Exception.h"
#include "engine/base/Fields.h"
#include "net/content/BundleFormat.h"

namespace kestrel::net {

/// What a bundle's content alone decides, the same on any device: its bytes are not the ones listed or are no bundle, a
/// reader found a fault in one of its files, the frames of its proving start found one, the proving start crashed of
/// its own accord, or the game met a fault in it in play. The one fault that refuses a bundle for good, and thrown for
/// nothing else: a proof that time or the system cut short, or that could not be run, decides nothing of the content.
KESTREL_EXCEPTION(ContentVerdictException, ContentException);

/// The bundles refused for good, each for a verdict on its content (ContentVerdictException), which is all that the
/// record takes. Kept in the cache, one record for the package and program that refused them, so that none is
/// downloaded or proven again until either changes. For the main thread.
class RefusedBundles {
public:
    struct Refusal {
        std::string Hash;
        std::string Name;
        std::string Why;
        KESTREL_FIELDS(Hash, Name, Why)
    };

    /// A record holds no more than this many, the latest; a line of why no more than `WhyBound` characters.
    static constexpr std::size_t Kept = 4096;
    static constexpr std::size_t WhyBound = 240;

    explicit RefusedBundles(const std::filesystem::path& folder);

    /// Reads the record of `package` (the identity of the package and program), and deletes the records of any other.
    /// One that cannot be read counts as none, in one warning.
    void Open(const std::string& package);
    [[nodiscard]] bool Contains(const std::string& hash) const { return _hashes.contains(hash); }
    /// Records it and stores the record; one that cannot be stored says so in one warning, and the bundle stays refused
    /// for this game. Before Open, it is kept, and recorded as Open reads the record.
    void Remember(const std::string& hash, const std::string& name, const ContentVerdictException& verdict);

private:
    struct Record {
        std::string Package;
        std::vector<Refusal> Bundles;
        KESTREL_FIELDS(Package, Bundles)
    };
    [[nodiscard]] std::string Key() const;
    void Add(const std::string& hash, const std::string& name, std::string why);

    FileStorage _store;
    Record _record;
    std::set<std::string> _hashes;
    bool _opened = false;
    std::vector<Refusal> _early; ///< Remembered before Open.
};

} // namespace kestrel::net
