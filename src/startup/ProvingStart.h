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
    std::int64_t Frames = 0; ///< That the start ran, over all of its ways.
    /// The start's wall deadline came before its frames decided anything (or the device could not give a way the folder
    /// that it plays on): the verdict says nothing of the content, and the bundles stay unproven, to be proven again.
    /// What the content does is judged by frames alone.
    bool CutShort = false;
    KESTREL_FIELDS(HomeReached, RunDone, BackHome, Faults, Frames, CutShort)

    [[nodiscard]] bool Passed() const { return HomeReached && RunDone && BackHome && Faults.empty() && !CutShort; }
};

/// A start of the whole game that proves content laid over the package: headless, frames as fast as they go at the
/// game's fixed frame time, with the bundles laid over the package as the game lays them. It plays each way that a
/// player of the device can take with the content, one game after the other in this process, each through home, a run
/// and home again: the player's own start, on the data folder of the options, which must be a scratch copy; then a
/// newcomer's first start, on a folder made beside it, with every feature switch on, whose questions are answered,
/// every screen of the screen table is built by the UI's own loading, each shop is shown until it has made its
/// products, and the tutorial is played to its end, each part of it that a profile can take up. A run's rider crashes
/// and the revive is declined, or, past the tutorial, the run is ended from its pause screen. Nothing but the game's
/// own code reads the content, so the proof cannot disagree with the game. A way that does not come to its end within
/// so many frames is kept from it by the content, on any device alike; the wall's deadline only cuts the proof short. A
/// crash of its own is noted in the data folder of the options, as the game notes one; a quit signal ends it. It plays
/// without services.
struct ProvingStart {
    /// A file that lists the unpacked bundles, one a line, in the order in which they are laid over the package.
    std::filesystem::path Stack;
    /// Where the verdict is written, as JSON.
    std::filesystem::path Verdict;
    /// Of wall time; past it the start ends with a verdict cut short.
    double DeadlineSeconds = 60;

    /// Adds --prove-content, --verdict and --prove-deadline.
    void Declare(CLI::App& command);
    [[nodiscard]] bool Wanted() const { return !Stack.empty(); }
    /// Plays the start and writes its verdict; gives the exit code, 0 only when all went well.
    [[nodiscard]] int Play(GameOptions options) const;
};

} // namespace kestrel::startup
