#pragma once

namespace kestrel::net {
class ContentBundles;
}

namespace kestrel::startup {

class LastGoodStart;

/// Opens the game's content bundles, once a game: the catalogue's addresses lead to the content server, what is refused
/// for good and what was proven go by the identity of the package and the program (PackageIdentity), and every bundle
/// is proven before it is laid (RequireProof). With `lastGood`, what earlier starts dropped is refused and what is laid
/// is on trial (LastGoodStart::OpenContent); then the cached bundles are mounted. Later calls do nothing.
void OpenBundles(net::ContentBundles& bundles, LastGoodStart* lastGood = nullptr);

} // namespace kestrel::startup
