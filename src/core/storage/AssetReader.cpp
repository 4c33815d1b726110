/*
 * Resolves a path in two steps before touching the disk: PathTo joins it to the reader's root,
 * then InPackage places the result under the package folder.
 */
#include "core/storage/AssetReader.h"

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"

namespace kestrel::core {

namespace {

/// Normalised as an absolute path first, which leaves ".." nothing to climb to.
std::filesystem::path InPackage(const std::string& path) {
    // "a/../../b" becomes "/a/../../b", then "/b", then "b". The leading slash has to go, since
    // appending an absolute path would replace PackageFolder.
    return PerGame<Application>().PackageFolder / std::filesystem::path("/" + path).lexically_normal().relative_path();
}

} // namespace

std::shared_ptr<AssetReader> AssetReader::MakeScoped(std::string path) {
    return std::make_shared<AssetReader>(std::move(path));
}

std::shared_ptr<AssetReader> AssetReader::ScopeTo(const std::string& path) const {
    return MakeScoped(PathTo(path));
}

std::string AssetReader::PathTo(const std::string& path) const {
    if (path.empty()) {
        return Root;
    }
    if (Root.empty() || path.starts_with('/')) {
        return path;
    }
    // Root "settings" and "ping.json" give "settings/ping.json"; a root that ends in a separator
    // gets no second one.
    return Root.ends_with('/') || Root.ends_with('\\') ? Root + path : Root + '/' + path;
}

bool AssetReader::FileExists(const std::string& path) const {
    std::error_code ignored;
    // The overload with an error code reports a failed lookup as false instead of throwing.
    return std::filesystem::is_regular_file(InPackage(PathTo(path)), ignored);
}

ByteStream AssetReader::ReadStream(const std::string& path) const {
    return Convert::ToStream(ReadFile(InPackage(PathTo(path))));
}

std::string AssetReader::ReadString(const std::string& path) const {
    return Strings::DecodeText(ReadFile(InPackage(PathTo(path))));
}

} // namespace kestrel::core
