/*
 * Builds debug menu panels whose controls write straight into the state a run shares: the debug
 * settings, or the shared time scale. Building a panel reads the present values once to set up its
 * controls, then binds handlers that write each change back. The handlers capture the panel
 * itself, so a panel has to outlive the controls it made. They go through the shared settings
 * pointer at every change and do not keep the settings object, because a reset puts a new object
 * there.
 */
#include "debug/panels/OverlayPanels.h"

#include "core/features/DebugSettings.h"
#include "debug/systems/DebugTimeSystems.h"
#include "engine/base/Application.h"

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>
#include <fmt/format.h>

#include <cmath>

namespace kestrel::debug {
namespace {

using core::DebugStatId;

// Masks are worked out on plain unsigned values and cast back to the enum only when stored.
unsigned Bits(DebugStatId id) {
    return static_cast<unsigned>(id);
}

// Takes the names and values from the enum's Boost.Describe data, so a described enumerator gets
// its toggle, and its share in "TOGGLE ALL", without a list to maintain here.
std::vector<std::pair<DebugStatId, std::string>> Statistics() {
    std::vector<std::pair<DebugStatId, std::string>> flags;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<DebugStatId>>([&](auto flag) {
        std::string name(flag.name);
        // The parameter is unsigned char because std::toupper is undefined for negative values
        // other than EOF, which a plain char can hold.
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        flags.emplace_back(flag.value, std::move(name));
    });
    // Sorting by value makes the order of the toggles independent of the order of declaration.
    std::ranges::sort(flags, {}, [](const auto& flag) { return Bits(flag.first); });
    return flags;
}

// The union of the described flags; enumerators 1, 2 and 4 would give 7.
unsigned AllBits() {
    unsigned all = 0;
    for (const auto& [flag, name] : Statistics()) {
        all |= Bits(flag);
    }
    return all;
}

} // namespace

void DebugPanelStats::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("RUN STATS");
    group->Toggle("SHOW STATS", [this](IDebugToggle& toggle) {
        toggle.SetToggled(_shared.Debug->ShowStats);
        toggle.onChange().Bind([this](bool on) {
            _shared.Debug->ShowStats = on;
            return static_cast<bool>(_shared.Debug->ShowStats);
        });
    });
    const auto inner = group->Group();
    // Without this, a second build would leave the toggles of the earlier menu in the list, and
    // "TOGGLE ALL" would go on driving them.
    _toggles.clear();
    for (const auto& [flag, name] : Statistics()) {
        _toggles.push_back(inner->Toggle("ENABLE " + name, [this, flag](IDebugToggle& toggle) {
            toggle.SetToggled((Bits(_shared.Debug->StatsEnabled) & Bits(flag)) != 0);
            toggle.onChange().Bind([this, flag](bool on) {
                const unsigned bits = Bits(_shared.Debug->StatsEnabled);
                // Changes this flag's bit alone. With bits 5, switching flag 2 on gives 7, and
                // switching flag 4 off gives 1.
                _shared.Debug->StatsEnabled = DebugStatId(on ? bits | Bits(flag) : bits & ~Bits(flag));
                return on;
            });
        }));
    }
    inner->Button("TOGGLE ALL", [this](IDebugMenuButton& button) {
        button.onClick().Bind([this] {
            const unsigned all = AllBits();
            // A partly filled mask does not count as all, so the first press fills it and the next
            // one empties it.
            const bool wasAll = Bits(_shared.Debug->StatsEnabled) == all;
            _shared.Debug->StatsEnabled = DebugStatId(wasAll ? 0 : all);
            // The mask is stored before the toggles are brought into line. A toggle that called
            // its handler here would only set or clear a bit that already has that value.
            for (const Ref<IDebugToggle>& toggle : _toggles) {
                if (toggle) {
                    toggle->SetToggled(!wasAll);
                }
            }
        });
    });
}

void DebugPanelFrameDelay::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("FRAME DELAY");
    group->Toggle("ENABLE", [this](IDebugToggle& toggle) {
        toggle.SetToggled(_shared.Debug->FrameDelayEnabled);
        toggle.onChange().Bind([this](bool on) {
            _shared.Debug->FrameDelayEnabled = on;
            return static_cast<bool>(_shared.Debug->FrameDelayEnabled);
        });
    });
    const auto label = [](int fps) { return fmt::format("TARGET ({} fps)", fps); };
    // Worked out once per build, so a later change of the application's target rate does not move
    // the slider's ends until the panel is built again.
    const DebugFrameDelaySystem::TargetRange range =
        DebugFrameDelaySystem::RangeFor(PerGame<Application>().TargetFrameRate);
    group->Slider(label(_shared.Debug->FrameDelayTargetFPS), [this, label, range](IDebugMenuSlider& slider) {
        slider.SetRange({static_cast<float>(range.Min), static_cast<float>(range.Max)});
        slider.SetValue(static_cast<float>(_shared.Debug->FrameDelayTargetFPS));
        // The slider is captured by reference in its own handler, so the handler must not be
        // called once the slider is gone.
        slider.onChange().Bind([this, label, &slider](float value) {
            // Rounds up to whole frames: 29.2 stores 30, the label becomes "TARGET (30 fps)", and
            // 30 is handed back in place of the raw position.
            _shared.Debug->FrameDelayTargetFPS = static_cast<int>(std::ceil(value));
            slider.SetLabel(label(_shared.Debug->FrameDelayTargetFPS));
            return static_cast<float>(_shared.Debug->FrameDelayTargetFPS);
        });
    });
}

void DebugPanelTimescale::BuildPanel(IDebugMenuBuilder& root) {
    const auto foldout = root.Foldout("TIME SCALE");
    foldout->Radios([this](IDebugRadios& radios) {
        std::vector<DebugItem> items;
        for (const Option& option : Options) {
            // Exact float comparison works here because this panel stores scales straight from the
            // same table. A scale set elsewhere to 0.75 would match no option and leave all radios
            // unselected.
            items.emplace_back(std::string(option.Id), fmt::format("{} ({:.1f})", option.Name, option.Scale),
                               _shared.Time.Scale == option.Scale);
        }
        radios.SetItems(std::move(items));
        radios.onChange().Bind([this](std::string id) {
            // An id that is not in the table leaves the time scale as it was.
            const auto* chosen = std::ranges::find(Options, id, &Option::Id);
            if (chosen != std::end(Options)) {
                _shared.Time.Scale = chosen->Scale;
            }
            return id;
        });
    });
}

void DebugSpawnPanel::BuildPanel(IDebugMenuBuilder& root) {
    const auto foldout = root.Foldout("SPAWNS");
    foldout->InputFieldTyped<int>("DISTANCE", 0, [this](IDebugInputField<int>& field) {
        field.SetValue(_shared.Debug->SpawnDistance);
        field.OnEndEdit().Bind([this](int distance) {
            _shared.Debug->SpawnDistance = distance;
            return distance;
        });
    });
    foldout->Radios([this](IDebugRadios& radios) {
        // "NONE" takes position 0, which shifts the spawns by one: item j stands for spawn j - 1.
        std::vector<DebugItem> items{{"NONE", "NONE", _shared.Debug->SpawnIndex == -1}};
        for (std::size_t i = 0; i < _spawns.size(); ++i) {
            items.emplace_back(_spawns[i].Name, _spawns[i].Name, static_cast<int>(i) == _shared.Debug->SpawnIndex);
        }
        radios.SetItems(items);
        // The handler keeps its own copy of the items, which is why the list is not moved into the
        // radios above.
        radios.onChange().Bind([this, items](std::string id) {
            // The later of two entries of one name wins; "NONE", the first item, gives -1.
            for (std::size_t j = 0; j < items.size(); ++j) {
                if (items[j].ID == id) {
                    // With spawns A and B, choosing B matches j = 2 and stores index 1.
                    _shared.Debug->SpawnIndex = static_cast<int>(j) - 1;
                }
            }
            return id;
        });
    });
}

} // namespace kestrel::debug
