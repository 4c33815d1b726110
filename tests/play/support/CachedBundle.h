#pragma once

#include "net/content/BundleFormat.h"
#include "play/support/Play.h"

namespace kestrel {

/// Lays a bundle straight into the data folder's cache, listed by the stored catalogue, as an earlier start that
/// downloaded it would have left it, beside those laid so before. Gives its hash.
std::string CacheBundle(const SaveFolder& saves, const std::string& name, const net::BundleArchive::Files& files);

/// Lays `file` over the content as a part of the cached bundle `hash`, with a fault that no proof knows: what a bundle
/// that its proof passed brings into play. Within a game's `prepare`.
void LayFromBundle(const std::string& hash, const std::string& file, std::string bytes);

} // namespace kestrel
