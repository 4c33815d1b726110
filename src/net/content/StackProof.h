#pragma once

// The proof of a stack of bundles by halves: the whole stack first, and where it fails each half over what passed
// before it, down to the bundles that fail by themselves, all within one span of patience. For the content room's own
// files.

#include "net/content/ContentBundles.h"

namespace kestrel::net {

/// A bundle to lay over the content, and what kept it off: a ContentVerdictException refuses it for good, a
/// ProofCutShortException leaves it unproven, and any other fault refuses it for this game alone.
struct BundleCandidate {
    CheckedCatalogEntry Bundle;
    UnpackedBundle Unpacked;
    std::exception_ptr Fault;
};

/// Whether the fault leaves the bundle unproven rather than refused: a proof cut short, or given up on.
[[nodiscard]] bool LeavesUnproven(const std::exception_ptr& fault);

/// Gives each candidate that fails the proof its fault; without a proof every one passes. Every proof that passes is of
/// the whole stack as it then lies over `beneath`, so that what passed is a stack that passed as a whole. A stack whose
/// proof finds a fault of its content is proven again by halves; one whose proof is cut short or cannot be run leaves
/// each of its bundles so. The proofs share `patience` of wall time: each is told how much of it is its own, a stack of
/// several bundles no more than half of what is left, so that its halves still have time; what the patience does not
/// reach is cut short. `besidePlay` is the proofs' own: see BundleProof.
void ProveTogether(const std::function<void(const BundleProof&)>& proof, std::vector<BundleProof::Lying> beneath,
                   std::vector<BundleCandidate>& candidates, bool cached, TimeSpan patience,
                   const CancellationToken& stop = {}, bool besidePlay = false);

} // namespace kestrel::net
