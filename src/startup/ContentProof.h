#pragma once

#include "net/content/ContentBundles.h"

#include <filesystem>

namespace kestrel::startup {

/// The game that proves a bundle by a start of its own (see ProvingStart): the game's executable, found beside the
/// package as the build lays them out unless KESTREL_PROVING_GAME names another, and how long its start may take.
struct ProvingGame {
    std::filesystem::path Executable;
    /// Of wall time, for the whole proof, at most: a proof may be given less (BundleProof::Patience). The proving start
    /// is told to end `EndingSeconds` sooner, with a verdict that says how far it came; one that has not ended by the
    /// deadline is killed.
    double DeadlineSeconds = 60;
    static constexpr double EndingSeconds = 1;

    [[nodiscard]] static ProvingGame Beside(const std::filesystem::path& package);
};

/// Proves bundles before the game relies on them, by the code that will read them, laid together in their order over
/// those beneath them. First the cook's check of each of their files, the game's loader with checking on, in a game of
/// its own on the calling thread with the package beneath; then a start of the whole game in a process of its own, on a
/// scratch copy of the player's data folder (the player's files themselves are only read), with the whole stack laid
/// over the package, through home and a run. Throws what it decided, in one line:
/// - net::ContentVerdictException "FILE: WHY" for the first fault that the check of the files or the start's frames
///   found, or for a crash that the proving start noted of itself as it died (CrashWatch);
/// - net::ProofCutShortException where the wall time or the system decided, not the content: the check took the whole
///   patience, the start outlived its deadline and was killed, its own wall deadline came first (its verdict's
///   CutShort), or a signal that it did not raise itself ended it;
/// - OperationCanceledException as `proof.Stop` is cancelled;
/// - a ContentException that says so where the proof could not be run: the proving game cannot be started, or ends
///   without a verdict or crash of its own.
/// Bundles that are not proven are not laid over the content. Blocks for as long as the start takes; call it off the
/// main thread. A proof beside play (BundleProof::BesidePlay) lowers the calling thread's priority, which the proving
/// start inherits: call it on a thread of its own.
void ProveBundles(const std::filesystem::path& package, const std::filesystem::path& dataFolder,
                  const net::BundleProof& proof, const ProvingGame& game);

/// Has the bundles that the game downloads proven against the current game's package, and cached ones again as they
/// are mounted whenever their proof could have changed: another package, or another stack of bundles. Each stack that
/// was proven, at a start or beside play, is recorded in the cache (`cache/proofs`); one whose record cannot be written
/// stands all the same, in one warning.
/// Goes by `bundles.PackageIdentity`.
void RequireProof(net::ContentBundles& bundles);

} // namespace kestrel::startup
