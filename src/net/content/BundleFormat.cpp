#include "net/content/BundleFormat.h"

#include "engine/base/Namespaces.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Gzip.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::net {
namespace {

constexpr std::string_view Signature = "kestrel-bundle 1";
constexpr std::size_t MaxUnpackedBytes = 512 << 20;

std::string_view Take(std::string_view& rest, std::size_t count) {
    if (count > rest.size()) {
        throw FormatException("The bundle is cut short");
    }
    const std::string_view taken = rest.substr(0, count);
    rest.remove_prefix(count);
    return taken;
}

std::string_view TakeLine(std::string_view& rest) {
    const std::string_view line = Take(rest, rest.find('\n'));
    rest.remove_prefix(1);
    return line;
}

} // namespace

std::string BundleLocation::Name() const {
    const std::string suffix = "_" + Hash + ".bundle";
    return Key.ends_with(suffix) ? Key.substr(0, Key.size() - suffix.size()) : Key;
}

ContentCatalog ContentCatalog::Parse(std::string_view bytes) {
    auto catalog = FromJson<ContentCatalog>(Json::Parse(bytes));
    for (const BundleLocation& bundle : catalog.Bundles) {
        // The hash names the cached file.
        if (bundle.Hash.size() != 40 || bundle.Hash.find_first_not_of("0123456789abcdef") != std::string::npos ||
            bundle.Size <= 0 || std::cmp_greater(bundle.Size, MaxUnpackedBytes)) {
            throw FormatException("The catalog's entry for " + bundle.Key + " has no usable hash or size");
        }
    }
    return catalog;
}

std::string BundleArchive::Pack(const Files& files) {
    std::string plain = std::string(Signature) + "\n";
    for (const auto& [name, bytes] : files) {
        plain += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    }
    return Gzip::Compress(plain);
}

BundleArchive::Files BundleArchive::Unpack(std::string_view bytes) {
    const std::string plain = Gzip::Decompress(bytes, MaxUnpackedBytes);
    std::string_view rest = plain;
    if (TakeLine(rest) != Signature) {
        throw FormatException("The file is not a content bundle");
    }
    Files files;
    while (!rest.empty()) {
        const std::string name(TakeLine(rest));
        // A size that is no number becomes one that no bundle can hold.
        const auto size = static_cast<std::size_t>(Strings::TryParseInt64(TakeLine(rest)).value_or(-1));
        files[name] = Take(rest, size);
    }
    return files;
}

} // namespace kestrel::net
