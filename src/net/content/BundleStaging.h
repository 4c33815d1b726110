#pragma once

// A bundle on its way into the cache: unpacked under a name of its own until it is proven, then moved to its hash. For
// the content room's own files.

#include "core/storage/FileStorage.h"
#include "net/content/BundleFormat.h"

namespace kestrel::net {

/// Unpacks a bundle into the cache's folder under a name of its own, which no key of the cache has, until it is
/// proven. Leaves nothing behind when it fails.
[[nodiscard]] UnpackedBundle Stage(const BundleLocation& bundle, std::string_view packed,
                                   const std::filesystem::path& folder);

/// A proven bundle takes its place in the cache; the staged file goes when it cannot.
[[nodiscard]] UnpackedBundle Commit(FileStorage& cache, const UnpackedBundle& staged, const BundleLocation& bundle);

} // namespace kestrel::net
