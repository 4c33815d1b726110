#pragma once

#include "engine/json/Json.h"

#include <filesystem>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <unordered_map>

namespace kestrel::engine {

/// Folders of content laid over one another, and the expansion of their JSON documents (see docs/content.md).
/// A file's name is its path within its folder, "ui/kit/Button.template.json"; its address ends before the first dot.
class ContentFiles {
public:
    /// Bytes within an open file.
    struct Slice {
        std::shared_ptr<std::istream> File;
        std::uint64_t Offset = 0;
        std::uint64_t Length = 0;
    };

    /// Its files hide earlier ones of the same name. Such a file may extend the one that it hides.
    void Mount(const std::filesystem::path& folder);
    /// Mounts one file from memory.
    void Add(const std::string& name, std::string bytes);
    /// Mounts one file whose bytes lie within an open file, read each time they are wanted. The caller keeps to one
    /// thread for all the files of one `source`. `origin` names what supplied it, such as a downloaded bundle.
    void Add(const std::string& name, std::shared_ptr<std::istream> source, std::uint64_t offset, std::uint64_t length,
             std::string origin = {});

    /// What supplied the version of the file that is read now: the `origin` that it was added with, empty for the
    /// package's folders and for a name that no file has.
    [[nodiscard]] std::string OriginOf(std::string_view name) const;

    /// Takes every file that `origin` supplied off the content, so that what it hid is read again from here on; a
    /// name that only it supplied is gone. Assets loaded from its files stay as they were loaded.
    void Withdraw(std::string_view origin);
    /// The bytes of the package's version of the file, beneath whatever was laid over it; nothing when the package has
    /// no file of the name. Throws ContentException when it cannot be read.
    [[nodiscard]] std::optional<std::string> PackageBytes(std::string_view name) const;

    /// Changes whenever a file is laid over the content or taken off it.
    [[nodiscard]] std::uint64_t Generation() const { return _generation; }
    /// The generation at which the version of the file that is read now was laid; 0 for a name that no file has. A
    /// reader that keeps what it read of a file reads it again once this has changed.
    [[nodiscard]] std::uint64_t LaidAt(std::string_view name) const;

    [[nodiscard]] bool Contains(std::string_view name) const { return _files.contains(name); }
    /// Sorted.
    [[nodiscard]] std::vector<std::string> Names(std::string_view prefix = {}) const;
    /// These throw ContentException, or a JsonException, naming the file.
    [[nodiscard]] std::string Bytes(std::string_view name) const;
    [[nodiscard]] Json Document(std::string_view name);
    /// The document as it is written.
    [[nodiscard]] const Json& RawDocument(std::string_view name);

    /// When set, told the name of each document that an expansion reads, the expanded one and every one that it
    /// extends or takes constants from, each time it is read.
    std::function<void(std::string_view name)> Reading;

    [[nodiscard]] static std::string_view AddressOf(std::string_view name);
    [[nodiscard]] static std::string_view SuffixOf(std::string_view name) {
        return name.substr(AddressOf(name).size());
    }

private:
    class Expansion;
    struct Version {
        std::variant<std::filesystem::path, std::string, Slice> Source;
        std::optional<Json> Parsed;
        std::string Origin;
        std::uint64_t Laid = 0;
    };
    using Versions = std::vector<Version>;

    [[nodiscard]] const Versions& VersionsOf(std::string_view name) const;
    const Json& Parsed(std::string_view name, std::size_t version);
    Json Expand(std::string_view name, std::size_t version, const Json& arguments);

    std::map<std::string, Versions, std::less<>> _files;
    std::unordered_map<std::string, Json> _constants;
    int _depth = 0;
    std::uint64_t _generation = 0;
};

} // namespace kestrel::engine
