#pragma once

#include "net/content/ContentBundles.h"

#include <filesystem>

namespace kestrel::startup {

/// Proves a downloaded bundle before the game relies on it: in a game of its own on the calling thread, with the
/// package's content beneath it, every file of the bundle is read and checked as the cook checks a file of its kind.
/// Throws a ContentException or a JsonException whose message starts with the name of the first file at fault.
void ProveBundle(const std::filesystem::path& package, const net::BundleArchive::Files& files);

/// Has every bundle that the game downloads proven against the current game's package.
void RequireProof(net::ContentBundles& bundles);

} // namespace kestrel::startup
