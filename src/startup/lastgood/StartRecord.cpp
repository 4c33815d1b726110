/*
 * Keeps the history by which a bad update is taken back: a list of updates, oldest first, each on
 * trial or trusted, and lists of what was dropped. Begin settles how the last start went, Lay and
 * Play add what is new, and Reach trusts what the game got home on. A failure or crash goes
 * through Fault, which drops what is on trial or, with nothing on trial, rolls trusted updates
 * back one at a time from the second fault in a row. Lay and Play refuse what is still remembered
 * as dropped.
 */
#include "startup/lastgood/StartRecord.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace kestrel::startup {
namespace {

std::string Short(const std::string& digest) {
    return digest.substr(0, 8);
}

// A repeat keeps its old place, and past DroppedKept the oldest entries go, so an identity dropped
// long ago can be accepted again.
template <class T>
void Remember(std::vector<T>& kept, const T& identity) {
    if (std::ranges::find(kept, identity) == kept.end()) {
        kept.push_back(identity);
    }
    if (kept.size() > StartRecord::DroppedKept) {
        kept.erase(kept.begin(), kept.end() - StartRecord::DroppedKept);
    }
}

bool Holds(const Update& update, const BundleIdentity& bundle) {
    return std::ranges::find(update.Bundles, bundle) != update.Bundles.end();
}

} // namespace

std::string BundleIdentity::Text() const {
    return "the content bundle " + Name + " (" + Short(Hash) + ")";
}

std::string GamedataIdentity::Text() const {
    return "the pinned game data " + Version + " (" + Short(Key) + ")";
}

void PlayedOn::Merge(const PlayedOn& other) {
    for (const BundleIdentity& bundle : other.Bundles) {
        if (std::ranges::find(Bundles, bundle) == Bundles.end()) {
            Bundles.push_back(bundle);
        }
    }
    // The argument's game data replaces this one's, so merging from oldest to newest, as Held
    // does, ends on the newest.
    if (other.Gamedata) {
        Gamedata = other.Gamedata;
    }
}

std::string PlayedOn::Text() const {
    std::vector<std::string> parts;
    for (const BundleIdentity& bundle : Bundles) {
        parts.push_back(bundle.Text());
    }
    if (Gamedata) {
        parts.push_back(Gamedata->Text());
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Three parts read "a, b and c", two read "a and b", and none gives an empty text.
        text += i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

// Judges the last start by Latest, so it has to run before Lay, Play, Fail or Reach change the
// record for the new one. The fault is counted before the package is compared: a crash under the
// old package is still reported, though its updates are then cleared.
LastStart StartRecord::Begin(const std::string& package, bool crashed) {
    LastStart last;
    if (crashed && Latest != StartProgress::Failed) {
        last.Crash = Fault();
    } else if (crashed) {
        // Its failure was counted as it failed: only what it laid since goes.
        last.Crash.Dropped = TakeTrial();
        Drop(last.Crash.Dropped);
    } else {
        if (Latest == StartProgress::Home) {
            // It reached home and ended well, whether quit or killed: the row of faults is broken.
            FaultsInARow = 0;
        }
        // Taken out but not dropped, so Lay accepts the same bundles again and they get another
        // try.
        PlayedOn unfinished = TakeTrial();
        if (Latest == StartProgress::Begun) {
            last.Retried = std::move(unfinished);
        }
    }
    Latest = StartProgress::Begun;
    // Another package starts with no updates and no faults, while the dropped lists stay.
    if (Package != package) {
        Package = package;
        Updates.clear();
        FaultsInARow = 0;
    }
    return last;
}

// A bundle that is already held stays with its update. The new ones of one call form a single
// update, so they are later rolled back together.
void StartRecord::Lay(const std::vector<BundleIdentity>& bundles) {
    Update laid;
    for (const BundleIdentity& bundle : bundles) {
        if (!IsDropped(bundle) &&
            std::ranges::none_of(Updates, [&](const Update& held) { return Holds(held, bundle); }) &&
            !Holds(laid, bundle)) {
            laid.Bundles.push_back(bundle);
        }
    }
    if (!laid.Empty()) {
        Updates.push_back(std::move(laid));
    }
}

void StartRecord::Play(const std::optional<GamedataIdentity>& gamedata) {
    bool held = false;
    for (Update& update : Updates) {
        // The first test keeps a missing set from matching a missing argument, so `held` means
        // that a real set was found.
        if (update.Gamedata && update.Gamedata == gamedata) {
            held = true;
        } else {
            // The game plays on one set at a time.
            update.Gamedata.reset();
        }
    }
    std::erase_if(Updates, &Update::Empty);
    if (gamedata && !held && !IsDropped(*gamedata)) {
        Updates.push_back({{}, gamedata, false});
    }
}

TakenBack StartRecord::Fail() {
    // A start counts as one fault: a second Fail in it takes back nothing and leaves the row as it
    // is.
    TakenBack taken = Latest == StartProgress::Failed ? TakenBack{} : Fault();
    Latest = StartProgress::Failed;
    return taken;
}

TakenBack StartRecord::Fault() {
    TakenBack taken;
    taken.Dropped = TakeTrial();
    if (!taken.Dropped.Empty()) {
        // What was new is what the fault is laid to.
        FaultsInARow = 0;
    } else if (!Updates.empty()) {
        // With trusted updates A and then B and nothing on trial, the first fault gives InARow 1
        // and drops nothing, the second gives 2 and drops B, and the third gives 3 and drops A,
        // since a rollback does not reset the row.
        taken.InARow = ++FaultsInARow;
        if (FaultsInARow >= 2) {
            // As an A/B update rolls back: the newest update goes first, then the next newest.
            taken.Dropped = Updates.back().Brought();
            Updates.pop_back();
        }
    }
    Drop(taken.Dropped);
    return taken;
}

PlayedOn StartRecord::TakeTrial() {
    PlayedOn trial = Held(false);
    std::erase_if(Updates, [](const Update& update) { return !update.Trusted; });
    return trial;
}

// Takes the set even from a trusted update, whose bundles stay, and remembers it as dropped even
// if no update held it.
void StartRecord::FailGamedata(const GamedataIdentity& gamedata) {
    for (Update& update : Updates) {
        if (update.Gamedata == gamedata) {
            update.Gamedata.reset();
        }
    }
    std::erase_if(Updates, &Update::Empty);
    Drop({{}, gamedata});
}

void StartRecord::Distrust(const BundleIdentity& bundle) {
    for (Update& update : Updates) {
        std::erase(update.Bundles, bundle);
    }
    std::erase_if(Updates, &Update::Empty);
    Drop({{bundle}, std::nullopt});
}

// Updates [A, B] and [C], with the game now on A and D, become [A] and [D], both trusted; B and C
// are let go without being remembered as dropped.
void StartRecord::Reach(const PlayedOn& now) {
    for (Update& update : Updates) {
        std::erase_if(update.Bundles, [&](const BundleIdentity& bundle) {
            return std::ranges::find(now.Bundles, bundle) == now.Bundles.end();
        });
        if (update.Gamedata != now.Gamedata) {
            update.Gamedata.reset();
        }
        update.Trusted = true;
    }
    std::erase_if(Updates, &Update::Empty);
    // What no update brought, which the game plays on all the same, is trusted with it.
    Update rest{{}, std::nullopt, true};
    for (const BundleIdentity& bundle : now.Bundles) {
        if (std::ranges::none_of(Updates, [&](const Update& held) { return Holds(held, bundle); })) {
            rest.Bundles.push_back(bundle);
        }
    }
    if (now.Gamedata &&
        std::ranges::none_of(Updates, [&](const Update& held) { return held.Gamedata == now.Gamedata; })) {
        rest.Gamedata = now.Gamedata;
    }
    // Appended last, so it counts as the newest and is the first that a rollback takes.
    if (!rest.Empty()) {
        Updates.push_back(std::move(rest));
    }
    Latest = StartProgress::Home;
}

const Update* StartRecord::NewestOf(const std::vector<std::string>& hashes) const {
    for (const Update& update : std::views::reverse(Updates)) {
        if (std::ranges::any_of(update.Bundles, [&](const BundleIdentity& bundle) {
                return std::ranges::count(hashes, bundle.Hash) > 0;
            })) {
            // Points into Updates, so a later change to the record can leave it dangling.
            return &update;
        }
    }
    return nullptr;
}

bool StartRecord::Trusts(const std::string& hash) const {
    return std::ranges::any_of(Updates, [&](const Update& update) {
        return update.Trusted && std::ranges::count(update.Bundles, hash, &BundleIdentity::Hash) > 0;
    });
}

bool StartRecord::IsDropped(const BundleIdentity& bundle) const {
    return std::ranges::find(DroppedBundles, bundle) != DroppedBundles.end();
}

bool StartRecord::IsDropped(const GamedataIdentity& gamedata) const {
    return std::ranges::find(DroppedGamedata, gamedata) != DroppedGamedata.end();
}

PlayedOn StartRecord::Held(bool trusted) const {
    PlayedOn held;
    for (const Update& update : Updates) {
        if (update.Trusted == trusted) {
            held.Merge(update.Brought());
        }
    }
    return held;
}

void StartRecord::Drop(const PlayedOn& dropped) {
    for (const BundleIdentity& bundle : dropped.Bundles) {
        Remember(DroppedBundles, bundle);
    }
    if (dropped.Gamedata) {
        Remember(DroppedGamedata, *dropped.Gamedata);
    }
}

} // namespace kestrel::startup
