#pragma once

// The two documents of downloadable content; docs/content/services.md describes them.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Fields.h"

namespace kestrel::net {

/// Where a catalogue says that a bundle is.
struct BundleLocation {
    std::string Key;     ///< "<name>_<hash>.bundle"
    std::string Address; ///< Before rewriting.
    std::string Hash;    ///< The SHA-1 of the bundle's bytes.
    std::int64_t Size = 0;
    std::vector<std::string> Labels;

    /// The key less its hash suffix, if it has one.
    [[nodiscard]] std::string Name() const;

    void Describe(auto& field) {
        field("key", Key);
        field("address", Address);
        field("hash", Hash);
        field("size", Size);
        field("labels", Labels);
    }
};

/// Lists the content that is not in the package, or newer than the package's. A label without a bundle is local.
struct ContentCatalog {
    std::string Id;
    std::string Address;     ///< Of the current catalogue on the server.
    std::string HashAddress; ///< Of a text that holds that catalogue's SHA-1.
    std::vector<BundleLocation> Bundles;

    /// Throws a JsonException or FormatException.
    [[nodiscard]] static ContentCatalog Parse(std::string_view bytes);

    void Describe(auto& field) {
        field("id", Id);
        field("address", Address);
        field("hashAddress", HashAddress);
        field("bundles", Bundles);
    }
};

/// Cooked content files by their names, as one compressed file.
struct BundleArchive {
    using Files = std::map<std::string, std::string>;

    [[nodiscard]] static std::string Pack(const Files& files);
    /// Throws for anything that Pack did not make.
    [[nodiscard]] static Files Unpack(std::string_view bytes);
};

} // namespace kestrel::net
