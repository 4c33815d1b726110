#pragma once

#include "net/content/ContentBundles.h"

#include <filesystem>

namespace kestrel::startup {

/// Proves a downloaded bundle before the game relies on it: in a game of its own on the calling thread, with the
/// package's content beneath it, every file of the bundle is read and checked as the cook checks a file of its kind,
/// and then read by what the game reads it with: a file that replaces one of the package's as what the package's is (an
/// asset of the same class or a document that does not stand alone, a template with every class of component on its
/// root that the package's has there; a file of the package whose kind the proof cannot tell is not replaced; and
/// every file of the package that extends it or takes constants from it proven over the bundle), a strings file by the
/// localization's loader, a font by the text engine, a picture decoded, a sound's event found in the package's banks,
/// and a template of the package's screens taken by the UI's screen loading for the class of screen that the package's
/// template of that name holds. Throws a ContentException or a JsonException whose message starts with the name of the
/// first file at fault.
void ProveBundle(const std::filesystem::path& package, const net::UnpackedBundle& bundle);

/// Has every bundle that the game downloads proven against the current game's package.
void RequireProof(net::ContentBundles& bundles);

} // namespace kestrel::startup
