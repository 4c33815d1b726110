#pragma once

#include "engine/assets/Assets.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "profile/PlayerProfile.h"
#include "run/flow/SharedData.h"

namespace kestrel {

/// A veteran's game, a few frames into a run.
class HudPlay : public Play {
public:
    explicit HudPlay(const drive::DriverOptions& options, const std::function<void(startup::Game&)>& prepare = {})
        : Play(options, prepare) {
        StartRun();
        Step(10);
    }

    /// Empty for a label that is not shown.
    [[nodiscard]] std::string Text(std::string_view label) const {
        const std::optional<VisibleElement> element = Find(label);
        return element ? element->Text : "";
    }

    [[nodiscard]] bool ShowsText(std::string_view text) const {
        return std::ranges::any_of(Elements(), [&](const VisibleElement& element) { return element.Text == text; });
    }

    [[nodiscard]] bool Offers(std::string_view control) const {
        const std::optional<VisibleElement> element = Find(control);
        return element && element->Enabled;
    }

    /// A rider who is not steered runs into something.
    void Crash() {
        if (!Until([this] { return Rider()->Dying; }, 6000)) {
            throw Exception("The rider never crashed");
        }
    }

    /// Whether the rider gets ahead within a few seconds.
    bool RunsOn() {
        const float from = Rider()->Z;
        return Until([&] { return !Rider()->Dying && Rider()->Z > from + 5; }, 420);
    }
};

inline void WriteVeteranWithKeys(const SaveFolder& saves, int keys) {
    saves.WriteVeteran([&](profile::Profile& veteran) { veteran.Wallet = {{{DataTags::Currencies::Key, keys}}}; });
}

} // namespace kestrel
