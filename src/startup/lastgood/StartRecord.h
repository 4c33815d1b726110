#pragma once

// What a start plays on beyond the package (the cached content bundles and the pinned set of game data) comes in
// updates: the bundles that one mount lays over the content together, and a set of game data as it is pinned. An update
// is on trial from the start that lays it until a start reaches home with it, and trusted from then on. A start that
// crashes or fails takes back what it had on trial, and only that; one with nothing on trial takes nothing, unless the
// start before it crashed or failed too: then the newest update goes, and the next newest at each further one in a row.
// A kill is no fault. The package is always trusted.

#include <boost/describe/enum.hpp>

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

/// What a start plays on beyond the package, or a part of it.
struct PlayedOn {
    std::vector<BundleIdentity> Bundles;
    std::optional<GamedataIdentity> Gamedata; ///< None for the package's own set.

    bool operator==(const PlayedOn&) const = default;
    [[nodiscard]] bool Empty() const { return Bundles.empty() && !Gamedata; }
    /// Adds what `other` holds that this does not; its game data replaces this one's.
    void Merge(const PlayedOn& other);
    /// "the content bundle city (3f2a9c1d) and the pinned game data 1.2 (ab12cd34)"
    [[nodiscard]] std::string Text() const;
};

/// What one update brought: bundles laid over the content together, or a set of game data pinned.
struct Update {
    std::vector<BundleIdentity> Bundles;
    std::optional<GamedataIdentity> Gamedata;
    bool Trusted = false; ///< A start has reached home with it.

    bool operator==(const Update&) const = default;
    [[nodiscard]] PlayedOn Brought() const { return {Bundles, Gamedata}; }
    [[nodiscard]] bool Empty() const { return Bundles.empty() && !Gamedata; }
    void Describe(auto& field) {
        field("bundles", Bundles);
        field("gamedata", Gamedata);
        field("trusted", Trusted);
    }
};

/// How far the latest start has got.
enum class StartProgress { Begun, Home, Failed };
BOOST_DESCRIBE_ENUM(StartProgress, Begun, Home, Failed)

/// What a fault of a start takes back.
struct TakenBack {
    PlayedOn Dropped; ///< Dropped for good; empty when the fault takes nothing.
    /// Starts in a row that crashed or failed with nothing on trial, this one among them; 0 when it had something.
    int InARow = 0;
};

/// How the last start ended, as the next one begins.
struct LastStart {
    TakenBack Crash;  ///< What its crash takes back.
    PlayedOn Retried; ///< What it was trying when it was killed before home: tried again as this start lays it.
};

/// The stored record of the updates that starts play on, in the order in which they were laid or pinned, and of what
/// starts dropped. The rules are its methods; storing it is its owner's. A record of an earlier build reads, though it
/// trusts nothing under this one: the fields that this build no longer has are left aside, and those that it lacks read
/// as their defaults.
struct StartRecord {
    /// How many dropped identities of each kind it remembers, the latest.
    static constexpr std::size_t DroppedKept = 16;

    /// The build of the game that wrote the record: what it trusts, it trusts with that build alone.
    std::string Package;
    /// Oldest first. A bundle or a set is in one update at most, and only while a start plays on it.
    std::vector<Update> Updates;
    StartProgress Latest = StartProgress::Home;
    /// Starts in a row that crashed or failed with nothing on trial since the last that reached home and ended well.
    int FaultsInARow = 0;
    /// Dropped after a fault was met with them: never played on again, though a server offers them again.
    std::vector<BundleIdentity> DroppedBundles;
    std::vector<GamedataIdentity> DroppedGamedata;

    /// A start of `package` (the build's identity) begins, after the last one, which noted its crash (`crashed`) or
    /// ended without a note: killed, or quit. What a crash takes back is dropped for good, by the rules of the build
    /// that crashed; what a start killed before home was trying is tried again. Then, under another build than the
    /// record's, nothing beyond the package is trusted any longer.
    [[nodiscard]] LastStart Begin(const std::string& package, bool crashed);
    /// Bundles laid over the content together, before their files are read: those that no update holds are a new
    /// update, on trial, laid after every other.
    void Lay(const std::vector<BundleIdentity>& bundles);
    /// The start plays on this set of game data, or on one that is not pinned: a pinned set that no update holds is a
    /// new update, on trial, and any other set is no longer played on.
    void Play(const std::optional<GamedataIdentity>& gamedata);
    /// The start failed, in a step or by not reaching home in time: what it takes back, as a crash would.
    [[nodiscard]] TakenBack Fail();
    /// The start could not load this set of game data, on trial or trusted: it is dropped for good.
    void FailGamedata(const GamedataIdentity& gamedata);
    /// A file of the bundle has failed: it is dropped for good, and the rest stays as it was.
    void Distrust(const BundleIdentity& bundle);
    /// The start has reached home playing on `now`: every update of it is trusted, and what it no longer plays on is
    /// forgotten.
    void Reach(const PlayedOn& now);

    /// Everything that the updates on trial, or those trusted, hold.
    [[nodiscard]] PlayedOn Trial() const { return Held(false); }
    [[nodiscard]] PlayedOn Trusted() const { return Held(true); }
    [[nodiscard]] bool OnTrial() const { return !Trial().Empty(); }
    /// Whether a trusted update holds the bundle of this hash.
    [[nodiscard]] bool Trusts(const std::string& hash) const;
    /// The newest update that holds a bundle of one of these hashes; null when none does.
    [[nodiscard]] const Update* NewestOf(const std::vector<std::string>& hashes) const;
    /// Whether it says anything beyond the package.
    [[nodiscard]] bool Empty() const {
        return Updates.empty() && FaultsInARow == 0 && DroppedBundles.empty() && DroppedGamedata.empty();
    }
    [[nodiscard]] bool IsDropped(const BundleIdentity& bundle) const;
    [[nodiscard]] bool IsDropped(const GamedataIdentity& gamedata) const;

    bool operator==(const StartRecord&) const = default;
    void Describe(auto& field) {
        field("package", Package);
        field("updates", Updates);
        field("latest", Latest);
        field("faultsInARow", FaultsInARow);
        field("droppedBundles", DroppedBundles);
        field("droppedGamedata", DroppedGamedata);
    }

private:
    [[nodiscard]] PlayedOn Held(bool trusted) const;
    /// A crash or a failure of the latest start: takes back what is on trial, or else counts it and, from the second
    /// in a row, takes back the newest update.
    [[nodiscard]] TakenBack Fault();
    /// Takes what the updates on trial hold out of the record.
    PlayedOn TakeTrial();
    void Drop(const PlayedOn& dropped);
};

} // namespace kestrel::startup
