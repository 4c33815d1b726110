#pragma once

// What a start plays on beyond the package (the cached content bundles and the pinned set of game data) is trusted
// only once a start with it has reached home, and only until a fault is met with it: a start that fails drops
// everything beyond the package that it played on, and so does the start after one that crashed. A kill is no fault.
// The package is always trusted.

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
/// its methods; storing it is its owner's. A record of an earlier build, which counted kills against what a start
/// tried, reads the same: what it counted is no longer kept.
struct StartRecord {
    /// How many dropped identities of each kind it remembers, the latest.
    static constexpr std::size_t DroppedKept = 16;

    /// The build of the game that the last start that reached home ran: what it played on is trusted with it alone.
    std::string Package;
    /// What the last start that reached home played on, less what a fault has taken back since.
    PlayedOn Trusted;
    /// What the current start is trying: stored before it is loaded, cleared once that start has reached home or has
    /// dropped it. Found at a start, it is what a start that was killed or crashed before home was trying.
    std::optional<PlayedOn> Trial;
    /// Dropped after a fault was met with them: never played on again, though a server offers them again.
    std::vector<BundleIdentity> DroppedBundles;
    std::vector<GamedataIdentity> DroppedGamedata;

    /// A start of this build begins: under another build than the trusted start's, nothing beyond the package is
    /// trusted any longer.
    void Open(const std::string& package);
    /// Takes what the last start was trying and never reached home with. Without a note of a crash that start was
    /// killed, which is no fault: what it tried is tried again as this start lays it.
    [[nodiscard]] PlayedOn TakeUnfinished();
    /// What of `now` is new since the last start that reached home is on trial from here on, beside what already is.
    /// Call it before what it names is loaded, and store the record.
    void Try(const PlayedOn& now);
    /// The start failed, or crashed, playing on `now`: everything beyond the package that it played on or tried,
    /// trusted before or not, is dropped for good and given, and the next start plays on the package.
    [[nodiscard]] PlayedOn Fail(const PlayedOn& now);
    /// The start could not load this set of game data, on trial or trusted: it is dropped for good.
    void FailGamedata(const GamedataIdentity& gamedata);
    /// A file of the bundle has failed: it is dropped for good, and the rest stays as it was.
    void Distrust(const BundleIdentity& bundle);
    /// The start has reached home playing on `now`, which is trusted from here on.
    void Reach(const PlayedOn& now);

    [[nodiscard]] bool OnTrial() const { return Trial && !Trial->Empty(); }
    /// Whether it says anything beyond the package.
    [[nodiscard]] bool Empty() const {
        return Trusted.Empty() && !Trial && DroppedBundles.empty() && DroppedGamedata.empty();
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
    }

private:
    void Drop(const PlayedOn& dropped);
};

} // namespace kestrel::startup
