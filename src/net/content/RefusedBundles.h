#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/storage/FileStorage.h"
#include "engine/base/Fields.h"
#include "net/content/BundleFormat.h"

namespace kestrel::net {

/// The bundles refused for good: those whose bytes were not the ones listed, those that failed their proof or whose
/// proof did not end in time, and those distrusted for a fault in play. Kept in the cache, one record for the package
/// and program that refused them, so that none is downloaded or proven again until either changes. For the main thread.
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
    /// for this game. Before Open, it is recorded as Open reads the record.
    void Remember(const std::string& hash, const std::string& name, std::string why);

private:
    struct Record {
        std::string Package;
        std::vector<Refusal> Bundles;
        KESTREL_FIELDS(Package, Bundles)
    };
    [[nodiscard]] std::string Key() const;

    FileStorage _store;
    Record _record;
    std::set<std::string> _hashes;
    bool _opened = false;
    std::vector<Refusal> _early; ///< Remembered before Open.
};

} // namespace kestrel::net
