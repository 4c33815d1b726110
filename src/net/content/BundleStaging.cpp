/*
 * Stage unpacks a bundle under a bound derived from its listed size, and Commit moves that file to
 * its hash.
 */
#include "net/content/BundleStaging.h"

#include "engine/base/Files.h"

namespace kestrel::net {

UnpackedBundle Stage(const BundleLocation& bundle, std::string_view packed, const std::filesystem::path& folder) {
    return UnpackedBundle::Unpack(packed, bundle.UnpackedBound(), folder);
}

UnpackedBundle Commit(FileStorage& cache, const UnpackedBundle& staged, const BundleLocation& bundle) {
    try {
        cache.Move(staged.File().filename().string(), bundle.Hash);
    } catch (...) {
        RemoveStoredFile(staged.File());
        throw;
    }
    // Expects `cache` to keep its files in the staged file's folder; `staged` itself still holds
    // the old path.
    return UnpackedBundle::Open(staged.File().parent_path() / bundle.Hash, bundle.UnpackedBound());
}

} // namespace kestrel::net
