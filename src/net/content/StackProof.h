#pragma once

// The proof of a stack of bundles by halves: the whole stack first, and where it fails each half over what passed
// before it, down to the bundles that fail by themselves, all within one span of patience. For the content room's own
// files.

#include "net/content/ContentBundles.h"

namespace kestrel::net {

/// A bundle to lay over the content, and what kept it off.
struct BundleCandidate {
    CheckedCatalogEntry Bundle;
    UnpackedBundle Unpacked;
    std::exception_ptr Fault;
    /// Whether the fault is the bundle's own, found by its hash or its proof: it is refused for good, not only for this
    /// game.
    bool ForGood = false;
};

/// The patience of the proof ran out before it came to this bundle, which is neither laid nor at fault: a later start
/// proves it again.
KESTREL_EXCEPTION(ProofCutShortException, Exception);

/// Gives each candidate that fails the proof its fault; without a proof every one passes. Every proof that passes is of
/// the whole stack as it then lies over `beneath`, so that what passed is a stack that passed as a whole. The proofs
/// share `patience` of wall time: each is told how much of it is its own, a stack of several bundles no more than half
/// of what is left, so that its halves still have time; what the patience does not reach is cut short.
void ProveTogether(const std::function<void(const BundleProof&)>& proof, std::vector<BundleProof::Lying> beneath,
                   std::vector<BundleCandidate>& candidates, bool cached, TimeSpan patience,
                   const CancellationToken& stop = {});

} // namespace kestrel::net
