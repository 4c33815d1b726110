#include "startup/lastgood/StartRecord.h"

#include <algorithm>
#include <utility>

namespace kestrel::startup {
namespace {

std::string Short(const std::string& digest) {
    return digest.substr(0, 8);
}

template <class T>
bool Forget(std::vector<T>& kept, const T& identity) {
    return std::erase(kept, identity) > 0;
}

template <class T>
void Remember(std::vector<T>& kept, const T& identity) {
    if (std::ranges::find(kept, identity) == kept.end()) {
        kept.push_back(identity);
    }
    if (kept.size() > StartRecord::DroppedKept) {
        kept.erase(kept.begin(), kept.end() - StartRecord::DroppedKept);
    }
}

} // namespace

std::string BundleIdentity::Text() const {
    return "the content bundle " + Name + " (" + Short(Hash) + ")";
}

std::string GamedataIdentity::Text() const {
    return "the pinned game data " + Version + " (" + Short(Key) + ")";
}

PlayedOn PlayedOn::Beyond(const PlayedOn& trusted) const {
    PlayedOn beyond;
    std::ranges::copy_if(Bundles, std::back_inserter(beyond.Bundles), [&](const BundleIdentity& bundle) {
        return std::ranges::find(trusted.Bundles, bundle) == trusted.Bundles.end();
    });
    if (Gamedata != trusted.Gamedata) {
        beyond.Gamedata = Gamedata;
    }
    return beyond;
}

void PlayedOn::Merge(const PlayedOn& other) {
    for (const BundleIdentity& bundle : other.Bundles) {
        if (std::ranges::find(Bundles, bundle) == Bundles.end()) {
            Bundles.push_back(bundle);
        }
    }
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
        text += i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

void StartRecord::Open(const std::string& package) {
    if (Package != package) {
        Package = package;
        Trusted = {};
    }
}

PlayedOn StartRecord::TakeUnfinished() {
    return std::exchange(Trial, std::nullopt).value_or(PlayedOn{});
}

void StartRecord::Try(const PlayedOn& now) {
    PlayedOn trial = Trial.value_or(PlayedOn{});
    trial.Merge(now.Beyond(Trusted));
    if (trial.Empty()) {
        Trial.reset();
    } else {
        Trial = std::move(trial);
    }
}

PlayedOn StartRecord::Fail(const PlayedOn& now) {
    PlayedOn failed = std::exchange(Trial, std::nullopt).value_or(PlayedOn{});
    failed.Merge(now);
    Trusted = {};
    Drop(failed);
    return failed;
}

void StartRecord::FailGamedata(const GamedataIdentity& gamedata) {
    if (Trusted.Gamedata == gamedata) {
        Trusted.Gamedata.reset();
    }
    if (Trial && Trial->Gamedata == gamedata) {
        Trial->Gamedata.reset();
        if (Trial->Empty()) {
            Trial.reset();
        }
    }
    Drop({{}, gamedata});
}

void StartRecord::Distrust(const BundleIdentity& bundle) {
    Forget(Trusted.Bundles, bundle);
    if (Trial) {
        Forget(Trial->Bundles, bundle);
        if (Trial->Empty()) {
            Trial.reset();
        }
    }
    Drop({{bundle}, std::nullopt});
}

void StartRecord::Reach(const PlayedOn& now) {
    Trusted = now;
    Trial.reset();
}

bool StartRecord::IsDropped(const BundleIdentity& bundle) const {
    return std::ranges::find(DroppedBundles, bundle) != DroppedBundles.end();
}

bool StartRecord::IsDropped(const GamedataIdentity& gamedata) const {
    return std::ranges::find(DroppedGamedata, gamedata) != DroppedGamedata.end();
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
