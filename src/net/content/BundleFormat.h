#pragma once

// The two documents of downloadable content; docs/content/services.md describes them.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/Fields.h"

namespace kestrel::engine {
class ContentFiles;
}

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
    /// The most bytes that the bundle may unpack to: `UnpackedFactor` times its size, and never more than
    /// `MaxUnpackedBytes`. Each of its files counts `FileCharge` bytes more than it holds.
    [[nodiscard]] std::int64_t UnpackedBound() const;

    static constexpr std::int64_t UnpackedFactor = 32;
    static constexpr std::int64_t MaxUnpackedBytes = std::int64_t{32} << 20;
    /// What a file costs beyond its bytes, where it is listed, mounted and proven, so that a bundle of many files holds
    /// no more memory than one of their bytes does.
    static constexpr std::int64_t FileCharge = 1024;

    void Describe(auto& field) {
        field("key", Key);
        field("address", Address);
        field("hash", Hash);
        field("size", Size);
        field("labels", Labels);
    }
};

/// A catalogue's entry that has passed the check of where it is read: a key and an address without "..", plain or
/// percent-decoded, an address that is absolute and that the content's hosts allow, a SHA-1 and a size within bounds.
/// Only the check makes one, and everything that fetches, caches or mounts a bundle takes one.
class CheckedCatalogEntry : public BundleLocation {
public:
    /// Why the address, as it will be fetched, may not be: empty when it may. May throw for one that is no address.
    using AddressCheck = std::function<std::string(const BundleLocation&)>;

    /// The checked entry, or the reason that it is none.
    [[nodiscard]] static std::variant<CheckedCatalogEntry, std::string> Check(BundleLocation entry,
                                                                              const AddressCheck& address);

private:
    explicit CheckedCatalogEntry(BundleLocation entry) : BundleLocation(std::move(entry)) {}
};

/// Lists the content that is not in the package, or newer than the package's. A label without a bundle is local.
/// The document as it is written; it is read through CheckedCatalog.
struct ContentCatalog {
    std::string Id;
    std::string Address;     ///< Of the current catalogue on the server.
    std::string HashAddress; ///< Of a text that holds that catalogue's SHA-1.
    std::vector<BundleLocation> Bundles;

    /// The document as it stands, its entries unchecked. Throws a JsonException or FormatException.
    [[nodiscard]] static ContentCatalog Parse(std::string_view bytes);
    /// The document that Parse reads.
    [[nodiscard]] std::string Text() const;

    void Describe(auto& field) {
        field("id", Id);
        field("address", Address);
        field("hashAddress", HashAddress);
        field("bundles", Bundles);
    }
};

/// A catalogue as the game uses it: its entries checked, and one line for each that was dropped.
struct CheckedCatalog {
    std::string Id;
    std::string Address;
    std::string HashAddress;
    std::vector<CheckedCatalogEntry> Bundles;
    std::vector<std::string> Dropped;

    /// Throws a JsonException or FormatException for a document that is no catalogue; a bad entry only drops itself.
    [[nodiscard]] static CheckedCatalog Read(std::string_view bytes, const CheckedCatalogEntry::AddressCheck& address);
};

/// Cooked content files by their names, as one compressed file.
struct BundleArchive {
    using Files = std::map<std::string, std::string>;

    [[nodiscard]] static std::string Pack(const Files& files);
};

/// A bundle unpacked into one file on disk, as Pack laid it out before compressing: the signature line, then for each
/// file its name, its length and its bytes. Its files are read from there as they are wanted, so that no bundle is ever
/// held whole in memory, and their names never reach the file system.
class UnpackedBundle {
public:
    /// Where one file lies.
    struct Entry {
        std::string Name;
        std::uint64_t Offset = 0;
        std::uint64_t Length = 0;
    };

    UnpackedBundle() = default;

    /// Unpacks what Pack made into a file of its own in `folder`, written through the one writer of stored files
    /// under a fresh, unpredictable name that no key of a cache has, a piece at a time, and stops as soon as it would
    /// pass `bound` bytes. Throws a FormatException for anything that Pack did not make, and leaves no file then; the
    /// caller moves or removes the file that it gives.
    [[nodiscard]] static UnpackedBundle Unpack(std::string_view packed, std::int64_t bound,
                                               const std::filesystem::path& folder);
    /// Reads where the files lie in what Unpack wrote. Throws a FormatException for a file that it did not write whole,
    /// or that is larger than `bound` with each of its files counted as `BundleLocation::FileCharge` bytes more.
    [[nodiscard]] static UnpackedBundle Open(const std::filesystem::path& file, std::int64_t bound);
    /// Whether these bytes begin as Pack's do.
    [[nodiscard]] static bool IsPacked(std::string_view start);

    [[nodiscard]] const std::filesystem::path& File() const { return _file; }
    /// By name; of two files of one name, the later.
    [[nodiscard]] const std::vector<Entry>& Entries() const { return _entries; }
    [[nodiscard]] bool Contains(std::string_view name) const;
    /// Lays every file over the earlier ones of its name, each with `origin` as what supplied it. The file stays open
    /// for them, so that their bytes can still be read once it has gone from its folder.
    void MountInto(engine::ContentFiles& files, const std::string& origin = {}) const;

private:
    std::filesystem::path _file;
    std::vector<Entry> _entries;
};

} // namespace kestrel::net
