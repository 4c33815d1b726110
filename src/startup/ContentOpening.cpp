/*
 * Prepares the content bundles and then initializes them, so that their hooks and identity are in
 * place before Initialize runs.
 */
#include "startup/ContentOpening.h"

#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "net/content/CDN.h"
#include "net/content/ContentBundles.h"
#include "startup/ContentProof.h"
#include "startup/LastGoodStart.h"
#include "startup/PackageIdentity.h"

namespace kestrel::startup {

void OpenBundles(net::ContentBundles& bundles, LastGoodStart* lastGood) {
    if (bundles.IsInitialized()) {
        return;
    }
    bundles.InternalIdTransformFunc = net::CDN::InternalIdTransformFunc;
    // Must come before RequireProof, which copies the identity for its records of proofs.
    bundles.PackageIdentity = GameIdentity();
    RequireProof(bundles);
    if (lastGood) {
        lastGood->OpenContent(bundles);
    }
    bundles.Initialize();
}

} // namespace kestrel::startup
