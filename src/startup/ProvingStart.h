#pragma once

#include "engine/base/Fields.h"
#include "startup/Game.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel::startup {

/// What a proving start found: how far it came, and every fault that it met on the way, each as one line.
struct ProvingVerdict {
    bool HomeReached = false;
    bool RunDone = false;
    bool BackHome = false;
    /// "FILE: WHY" for a fault that a reader met in a file of a bundle; the start's failure, a step that failed or an
    /// exception in the game's systems as the log gives it.
    std::vector<std::string> Faults;
    std::int64_t Frames = 0; ///< That the start ran.
    /// The start's wall deadline came before its frames decided anything: the verdict says nothing of the content, and
    /// the bundles stay unproven, to be proven again. What the content does is judged by frames alone.
    bool CutShort = false;
    KESTREL_FIELDS(HomeReached, RunDone, BackHome, Faults, Frames, CutShort)

    [[nodiscard]] bool Passed() const { return HomeReached && RunDone && BackHome && Faults.empty(); }
};

/// A start of the whole game that proves content laid over the package: headless, frames as fast as they go at the
/// game's fixed frame time, with the bundles laid over the package as the game lays them. Every screen of the screen
/// table is built by the UI's own loading once home is up; then a run is started, the rider crashes, the revive is
/// declined and home comes again. Nothing but the game's own code reads the content, so the proof cannot disagree with
/// the game. It plays on the data folder of the options, which must be a scratch copy, and without services.
struct ProvingStart {
    /// A file that lists the unpacked bundles, one a line, in the order in which they are laid over the package.
    std::filesystem::path Stack;
    /// Where the verdict is written, as JSON.
    std::filesystem::path Verdict;
    /// Of wall time; past it the start ends as a failure.
    double DeadlineSeconds = 60;

    /// Adds --prove-content, --verdict and --prove-deadline.
    void Declare(CLI::App& command);
    [[nodiscard]] bool Wanted() const { return !Stack.empty(); }
    /// Plays the start and writes its verdict; gives the exit code, 0 only when all went well.
    [[nodiscard]] int Play(GameOptions options) const;
};

} // namespace kestrel::startup
