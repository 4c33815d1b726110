#pragma once

// What a start plays on beyond the package (the cached content bundles and the pinned set of game data) is trusted
// only once a start with it has reached home. The record of the last such start decides what a start tries, what it
// drops when it fails, and what a start that was killed or crashed was trying. The package is always trusted.

#include <optional>
#include <string>
#include <vector>

namespace kestrel::startup {

/// A content bundle as the cache holds it.
struct BundleIdentity {
    std::string Name;
    std::string Hash; ///< The SHA-1 of its bytes.

    bool operator==(const BundleIdentity&) const = default;
    /// "the content bundle city (3f2a9c1d)"
    [[nodiscard]] std::string Text() const;
    void Describe(auto& field) {
        field("name", Name);
        field("hash", Hash);
    }
};

/// A set of game data as its pin names it.
struct GamedataIdentity {
    std::string Version; ///< The set's own.
    std::string Key;     ///< The SHA-1 of its manifest.

    bool operator==(const GamedataIdentity&) const = default;
    /// "the pinned game data 1.2 (ab12cd34)"
    [[nodiscard]] std::string Text() const;
    void Describe(auto& field) {
        field("version", Version);
        field("key", Key);
    }
};

/// What a start plays on beyond the package.
struct PlayedOn {
    std::vector<BundleIdentity> Bundles;
    std::optional<GamedataIdentity> Gamedata; ///< None for the package's own set.

    bool operator==(const PlayedOn&) const = default;
    [[nodiscard]] bool Empty() const { return Bundles.empty() && !Gamedata; }
    /// What this holds that `trusted` does not.
    [[nodiscard]] PlayedOn Beyond(const PlayedOn& trusted) const;
    /// Adds what `other` holds that this does not; its game data replaces this one's.
    void Merge(const PlayedOn& other);
    /// "the content bundle city (3f2a9c1d) and the pinned game data 1.2 (ab12cd34)"
    [[nodiscard]] std::string Text() const;

    void Describe(auto& field) {
        field("bundles", Bundles);
        field("gamedata", Gamedata);
    }
};

/// The stored record of the last start that reached home, and of what later starts tried and dropped. The rules are
/// its methods; storing it is its owner's.
struct StartRecord {
    /// How many dropped identities of each kind it remembers, the latest.
    static constexpr std::size_t DroppedKept = 16;

    /// The build of the game that the last start that reached home ran: what it played on is trusted with it alone.
    std::string Package;
    /// What the last start that reached home played on.
    PlayedOn Trusted;
    /// What the current start is trying: stored before it is loaded, cleared once that start has reached home or has
    /// dropped it. Found at a start, it is what a start that failed, was killed or crashed was trying.
    std::optional<PlayedOn> Trial;
    /// Dropped after a start with them failed: never played on again, though a server offers them again.
    std::vector<BundleIdentity> DroppedBundles;
    std::vector<GamedataIdentity> DroppedGamedata;
    /// Dropped once after a start that tried them ended unseen, killed or crashed, which says little against them: a
    /// server may offer them again, and a second such start drops them for good.
    std::vector<BundleIdentity> UnfinishedBundles;
    std::vector<GamedataIdentity> UnfinishedGamedata;

    /// A start of this build begins: under another build than the trusted start's, nothing beyond the package is
    /// trusted any longer.
    void Open(const std::string& package);
    /// Takes what the last start was trying and never reached home with, to be dropped before anything is loaded.
    [[nodiscard]] PlayedOn TakeUnfinished();
    /// What of `now` is new since the last start that reached home is on trial from here on, beside what already is.
    /// Call it before what it names is loaded, and store the record.
    void Try(const PlayedOn& now);
    /// The start did not reach home: gives what it was trying, which is dropped for good.
    [[nodiscard]] PlayedOn Fail();
    /// The start could not load the game data on trial: gives it, dropped for good. The rest stays on trial.
    [[nodiscard]] PlayedOn FailGamedata();
    /// The start has reached home playing on `now`, which is trusted from here on.
    void Reach(const PlayedOn& now);

    [[nodiscard]] bool OnTrial() const { return Trial && !Trial->Empty(); }
    /// Whether it says anything beyond the package.
    [[nodiscard]] bool Empty() const {
        return Trusted.Empty() && !Trial && DroppedBundles.empty() && DroppedGamedata.empty() &&
               UnfinishedBundles.empty() && UnfinishedGamedata.empty();
    }
    [[nodiscard]] bool IsDropped(const BundleIdentity& bundle) const;
    [[nodiscard]] bool IsDropped(const GamedataIdentity& gamedata) const;

    bool operator==(const StartRecord&) const = default;
    void Describe(auto& field) {
        field("package", Package);
        field("trusted", Trusted);
        field("trial", Trial);
        field("droppedBundles", DroppedBundles);
        field("droppedGamedata", DroppedGamedata);
        field("unfinishedBundles", UnfinishedBundles);
        field("unfinishedGamedata", UnfinishedGamedata);
    }

private:
    void Drop(const PlayedOn& dropped);
    void Strike(const PlayedOn& unfinished);
};

} // namespace kestrel::startup
