/*
 * Reads the catalogue of downloadable bundles and the bundles themselves. CheckedCatalog::Read
 * passes each entry that it can read to CheckedCatalogEntry::Check, and keeps either the entry or
 * a line that says why it was dropped. Unpack writes the plain form of what Pack compressed to
 * disk, and Open then walks that file once to record where each content file lies. Contains and
 * MountInto work from that index alone.
 */
#include "net/content/BundleFormat.h"

#include "engine/assets/ContentFiles.h"
#include "engine/base/Files.h"
#include "engine/base/Format.h"
#include "engine/base/Namespaces.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Gzip.h"
#include "engine/json/JsonCodec.h"

#include <fstream>
#include <limits>

namespace kestrel::net {
namespace {

// Pack writes this line and Open compares the whole of it, so changing it makes Open refuse every
// bundle packed before.
constexpr std::string_view Signature = "kestrel-bundle 1";
/// A catalogue that lists more than this for one bundle is no catalogue of this game.
constexpr std::int64_t MaxListedBytes = std::int64_t{512} << 20;
/// Longer than any name of the package, and short enough that a line without an end is soon found out.
constexpr std::size_t MaxLine = 4096;

/// The next line of an unpacked bundle, without its end.
std::string TakeLine(std::istream& in) {
    std::string line;
    for (char letter = 0; in.get(letter);) {
        if (letter == '\n') {
            return line;
        }
        // A line of exactly 4096 letters still passes; one letter more throws, as does input that
        // ends before its newline.
        if (line.size() == MaxLine) {
            break;
        }
        line += letter;
    }
    throw FormatException("The bundle is cut short");
}

} // namespace

// With the hash "ab12", the key "ui_ab12.bundle" gives "ui", while "ui_ff.bundle" comes back
// whole.
std::string BundleLocation::Name() const {
    const std::string suffix = "_" + Hash + ".bundle";
    return Key.ends_with(suffix) ? Key.substr(0, Key.size() - suffix.size()) : Key;
}

// Compares by division, so that a huge Size cannot overflow the product. The cap is reached at a
// Size of 1 MiB (32 MiB / 32); a Size of 1000 gives 32000, and a negative one gives 0.
std::int64_t BundleLocation::UnpackedBound() const {
    return Size >= MaxUnpackedBytes / UnpackedFactor ? MaxUnpackedBytes
                                                     : std::max<std::int64_t>(Size, 0) * UnpackedFactor;
}

// Converts the entries along with the rest, so one misshapen entry fails the whole document,
// unlike in CheckedCatalog::Read.
ContentCatalog ContentCatalog::Parse(std::string_view bytes) {
    return FromJson<ContentCatalog>(Json::Parse(bytes));
}

std::string ContentCatalog::Text() const {
    return ToJson(*this).Text();
}

namespace {

int HexDigit(char letter) {
    const auto found = std::string_view("0123456789abcdef").find(static_cast<char>(std::tolower(letter)));
    return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

// Turns "%2e%2E" into "..". A percent sign without two hex digits behind it, as in "%zz" or a
// final "%2", stays as it is.
std::string PercentDecoded(std::string_view text) {
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const int high = text[at] == '%' && at + 2 < text.size() ? HexDigit(text[at + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[at + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

/// Whether a path, as it stands or decoded, climbs with "..".
bool Climbs(std::string_view text) {
    for (const std::string& form : {std::string(text), PercentDecoded(text)}) {
        std::string segment;
        // The added slash closes the last segment, so that a trailing ".." is compared too. "a..b"
        // is one segment and passes; "..%2fx" shows its ".." only in the decoded form.
        for (const char letter : form + "/") {
            if (letter == '/' || letter == '\\' || letter == '?' || letter == '#') {
                if (segment == "..") {
                    return true;
                }
                segment.clear();
            } else {
                segment += letter;
            }
        }
    }
    return false;
}

} // namespace

std::variant<CheckedCatalogEntry, std::string> CheckedCatalogEntry::Check(BundleLocation entry,
                                                                          const AddressCheck& address) {
    // The hash names the cached file.
    if (entry.Hash.size() != 40 || entry.Hash.find_first_not_of("0123456789abcdef") != std::string::npos) {
        return std::string("it has no usable hash");
    }
    if (entry.Size <= 0 || entry.Size > MaxListedBytes) {
        return Format("its size {0} is not from 1 to {1} bytes", entry.Size, MaxListedBytes);
    }
    // Stricter than Climbs: a key is a single name, so ".." is refused anywhere in it, even in
    // "a..b".
    if (entry.Key.empty() || entry.Key.find("..") != std::string::npos ||
        PercentDecoded(entry.Key).find("..") != std::string::npos ||
        entry.Key.find_first_of("/\\") != std::string::npos) {
        return std::string("its key is no name of a bundle");
    }
    if (Climbs(entry.Address)) {
        return std::string("its address climbs with \"..\"");
    }
    // An empty `address` function skips this check. An exception from it becomes this entry's
    // reason, so the rest of the catalogue is still read.
    try {
        if (std::string why = address ? address(entry) : std::string(); !why.empty()) {
            return why;
        }
    } catch (const std::exception& error) {
        return Format("its address is unusable: {0}", error.what());
    }
    return CheckedCatalogEntry(std::move(entry));
}

namespace {

/// The entry as it stands, or why it is none: each is read alone, so that one of the wrong shape drops only itself.
std::variant<BundleLocation, std::string> ReadEntry(const Json& entry) {
    try {
        return FromJson<BundleLocation>(entry);
    } catch (const std::exception& error) {
        return Format("it is no entry of a bundle: {0}", error.what());
    }
}

/// What names an entry in its line: its key where it has one.
std::string EntryName(const Json& entry, std::size_t index) {
    const Json* key = entry.IsObject() ? entry.Find("key") : nullptr;
    return key != nullptr && key->IsString() ? key->AsString().substr(0, 120) : Format("number {0}", index + 1);
}

} // namespace

CheckedCatalog CheckedCatalog::Read(std::string_view bytes, const CheckedCatalogEntry::AddressCheck& address) {
    Json document = Json::Parse(bytes);
    Json entries;
    if (Json* bundles = document.IsObject() ? document.Find("bundles") : nullptr; bundles != nullptr) {
        // Takes the list out and leaves an empty one in its place, so that the conversion of the
        // document below never meets the entries and a misshapen one cannot fail it.
        entries = std::exchange(*bundles, Json::Array{});
    }
    ContentCatalog head = FromJson<ContentCatalog>(document);
    CheckedCatalog catalog{std::move(head.Id), std::move(head.Address), std::move(head.HashAddress)};
    // A missing or null list counts as an empty one; any other value refuses the whole catalogue.
    if (!entries.IsNull() && !entries.IsArray()) {
        throw FormatException("The catalog's bundles are no list");
    }
    for (std::size_t index = 0; !entries.IsNull() && index < entries.AsArray().size(); ++index) {
        const Json& entry = entries.AsArray()[index];
        auto read = ReadEntry(entry);
        auto checked = std::holds_alternative<BundleLocation>(read)
                           ? CheckedCatalogEntry::Check(std::get<BundleLocation>(std::move(read)), address)
                           : std::variant<CheckedCatalogEntry, std::string>(std::get<std::string>(std::move(read)));
        if (auto* usable = std::get_if<CheckedCatalogEntry>(&checked)) {
            catalog.Bundles.push_back(std::move(*usable));
        } else {
            catalog.Dropped.push_back(Format("Dropped the catalog's entry for {0}: {1}", EntryName(entry, index),
                                             std::get<std::string>(checked)));
        }
    }
    return catalog;
}

std::string BundleArchive::Pack(const Files& files) {
    std::string plain = std::string(Signature) + "\n";
    for (const auto& [name, bytes] : files) {
        // Nothing follows a file's bytes: "a" holding "hi" becomes "a", newline, "2", newline,
        // "hi", with the next name right behind. Open finds the end by the length, so the bytes
        // may hold newlines.
        plain += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    }
    return Gzip::Compress(plain);
}

UnpackedBundle UnpackedBundle::Unpack(std::string_view packed, std::int64_t bound,
                                      const std::filesystem::path& folder) {
    // Named as no bundle is, until it is proven: the buffer's own name, which a kill leaves for the next start to
    // remove.
    StoredFileWriter out(folder / "unproven");
    std::int64_t written = 0;
    try {
        Gzip::Decompress(packed, [&](std::string_view piece) {
            written += static_cast<std::int64_t>(piece.size());
            if (written > bound) {
                throw FormatException(Format("The bundle unpacks to more than {0} bytes, {1} times its size", bound,
                                             BundleLocation::UnpackedFactor));
            }
            out.Write(piece);
        });
    } catch (const FormatException&) {
        throw;
    } catch (const IOException&) {
        // The device's fault, such as a full disk, not the bytes': a later start unpacks them again.
        throw;
    } catch (const std::exception& error) {
        // Other faults of decompression are blamed on the bytes. The handlers above must come
        // first, or a full disk would be reported as a bad bundle.
        throw FormatException(error.what());
    }
    const std::filesystem::path file = out.Keep();
    try {
        // Bytes that decompress well may still be no bundle, so they are indexed at once, and the
        // kept file is removed if that fails.
        return Open(file, bound);
    } catch (...) {
        RemoveStoredFile(file);
        throw;
    }
}

UnpackedBundle UnpackedBundle::Open(const std::filesystem::path& file, std::int64_t bound) {
    StoredStream opened = OpenStoredFile(file, std::numeric_limits<std::size_t>::max());
    const std::uintmax_t size = opened.Size();
    const std::shared_ptr<std::istream> stream = std::move(opened).TakeStream();
    std::istream& in = *stream;
    if (std::cmp_greater(size, bound)) {
        throw FormatException(Format("The bundle unpacks to more than {0} bytes, {1} times its size", bound,
                                     BundleLocation::UnpackedFactor));
    }
    if (TakeLine(in) != Signature) {
        throw FormatException("The file is not a content bundle");
    }
    std::map<std::string, Entry> entries;
    // Starts at the whole file's size, and each file listed adds its charge. With a bound of 32000
    // and 30000 bytes on disk, the first file brings the count to 31024 and a second to 32048,
    // which is refused.
    auto counted = static_cast<std::int64_t>(size);
    while (in.peek() != std::istream::traits_type::eof()) {
        counted += BundleLocation::FileCharge;
        if (counted > bound) {
            throw FormatException(Format("The bundle unpacks to more than {0} bytes, {1} times its size, with {2} "
                                         "bytes counted for each of its files",
                                         bound, BundleLocation::UnpackedFactor, BundleLocation::FileCharge));
        }
        std::string name = TakeLine(in);
        const std::optional<std::int64_t> length = Strings::TryParseInt64(TakeLine(in));
        const auto offset = static_cast<std::uint64_t>(in.tellg());
        // Both lines have been read by now, so `offset` is at most `size` and the subtraction
        // cannot wrap. The check precedes the seek because a file stream can move past its end
        // without failing.
        if (!length || *length < 0 || std::cmp_greater(*length, size - offset)) {
            throw FormatException("The bundle is cut short");
        }
        in.seekg(*length, std::ios::cur);
        // A repeated name replaces the earlier entry, though both were charged. The map also
        // yields the names in sorted order, which Contains needs.
        entries[name] = {name, offset, static_cast<std::uint64_t>(*length)};
    }
    UnpackedBundle unpacked;
    unpacked._file = file;
    for (auto& [name, entry] : entries) {
        unpacked._entries.push_back(std::move(entry));
    }
    return unpacked;
}

bool UnpackedBundle::IsPacked(std::string_view start) {
    // Looks only at the two bytes that begin gzip data, so a match does not prove that Unpack will
    // accept the rest.
    return start.starts_with("\x1f\x8b");
}

bool UnpackedBundle::Contains(std::string_view name) const {
    // The binary search is right only while `_entries` stays sorted by name, as Open leaves it.
    return std::ranges::binary_search(_entries, name, {}, &Entry::Name);
}

void UnpackedBundle::MountInto(engine::ContentFiles& files, const std::string& origin) const {
    // One stream is opened and shared by all the entries, each of which gets its own offset and
    // length.
    const std::shared_ptr<std::istream> in =
        OpenStoredFile(_file, std::numeric_limits<std::size_t>::max()).TakeStream();
    for (const Entry& entry : _entries) {
        files.Add(entry.Name, in, entry.Offset, entry.Length, origin);
    }
}

} // namespace kestrel::net
