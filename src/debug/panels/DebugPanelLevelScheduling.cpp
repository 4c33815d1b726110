/*
 * Edits the scheduling override held in the debug settings and starts the infinite mode on
 * request. RebuildPanel draws the whole foldout from those settings, and the handlers write a
 * setting first and then, where the layout depends on it, call RebuildPanel again. Below the
 * scheduler choice comes a district section whose form follows the kind of scheduler: independent
 * toggles for an infinite one, a single choice for a chunk set. Both store their result in the
 * same district list.
 */
#include "debug/panels/DebugPanelLevelScheduling.h"

#include "core/features/DebugSettings.h"
#include "debug/menu/DebugMenu.h"
#include "engine/base/Strings.h"
#include "run/flow/IGameModeService.h"
#include "run/track/scheduling/SchedulersProvider.h"

namespace kestrel::debug {

using run::SchedulerDebug;
using run::SchedulerDebugEntry;

DebugPanelLevelScheduling::DebugPanelLevelScheduling(run::SharedData& shared, run::IGameModeService& gamemode,
                                                     const run::ISchedulersProvider& schedulers)
    : _shared(shared), _debug(shared.Debug), _gamemode(gamemode), _schedulers(schedulers) {}

std::string DebugPanelLevelScheduling::PresentSeedFromString(const std::optional<std::string>& input) {
    const std::optional<std::uint32_t> seed = run::DebugSeed::TryParse(input.value_or(""));
    return seed ? std::to_string(*seed) : "random";
}

DataTag DebugPanelLevelScheduling::Unwrap(std::string_view text) {
    // Reverses Wrap: a tag with id 12 becomes "12" and comes back as 12.
    return Strings::TryParseInt(text).value_or(DataTag::None);
}

void DebugPanelLevelScheduling::BuildPanel(IDebugMenuBuilder& root) {
    // Kept as a member because the handlers hold the builder by reference and use it long after
    // this method has returned.
    _content = root.Foldout("LEVEL SCHEDULING");
    RebuildPanel(*_content);
}

void DebugPanelLevelScheduling::RebuildPanel(IDebugMenuBuilder& builder) {
    // Emptying first makes a redraw replace the old items instead of adding a second set below
    // them.
    builder.Clear();
    builder.Toggle("ENABLE OVERRIDE", [this, &builder](IDebugToggle& toggle) {
        toggle.SetToggled(_debug->SchedulingOverrideEnable);
        toggle.onChange().Bind([this, &builder](bool on) {
            // Stored before the redraw, which reads this setting to decide whether the seed and
            // scheduler sections appear.
            _debug->SchedulingOverrideEnable = on;
            RebuildPanel(builder);
        });
    });
    if (_debug->SchedulingOverrideEnable) {
        builder.Header("SEED");
        const auto input = builder.InputField("SEED", _debug->SchedulingSeed.value_or(""));
        const auto presented = builder.Field("#", PresentSeedFromString(_debug->SchedulingSeed));
        input->OnEndEdit().Bind([this, presented](const std::string& text) {
            // The text is stored as typed, even when no seed can be read from it; the field beside
            // it then shows "random".
            _debug->SchedulingSeed = text;
            if (presented) {
                presented->SetValue(PresentSeedFromString(text));
            }
        });

        builder.Header("SCHEDULER");
        builder.Radios([this, &builder](IDebugRadios& radios) {
            std::vector<DebugItem> items;
            for (const SchedulerDebugEntry& entry : _schedulers.GetDebugSchedulers()) {
                items.emplace_back(entry.ID, entry.Label, _debug->SchedulerID == entry.ID);
            }
            radios.SetItems(std::move(items));
            radios.onChange().Bind([this, &builder](const std::string& id) {
                _debug->SchedulerID = id;
                // The districts belong to the scheduler chosen before. Dropping them lets the
                // redraw fill in the new scheduler's defaults.
                _debug->SchedulerDistricts.reset();
                RebuildPanel(builder);
            });
        });
        // An id that matches no scheduler gives null, and the district section is left out.
        if (const SchedulerDebugEntry* entry = _schedulers.TryGetDebugSchedulerByID(_debug->SchedulerID.value_or(""))) {
            if (std::holds_alternative<SchedulerDebug::EntryInfinite>(entry->Source)) {
                BuildInfinitePanel(builder, *entry);
            } else {
                // Any source that is not infinite is taken to be a chunk set; std::get in
                // BuildChunksetPanel throws for another alternative.
                BuildChunksetPanel(builder, *entry);
            }
        }
    }
    // Stands outside the condition, so the mode can be entered anew with the override switched off
    // as well.
    builder.Button("APPLY NOW")->onClick().Bind([this] {
        _shared.Events.Push(HideDebugMenuEvent{});
        _gamemode.EnterInfiniteGameMode();
    });
}

void DebugPanelLevelScheduling::BuildInfinitePanel(IDebugMenuBuilder& panel, const SchedulerDebugEntry& entry) {
    const auto& rulesets = std::get<SchedulerDebug::EntryInfinite>(entry.Source).Config->Rulesets;
    panel.Header("ENABLED DISTRICTS");
    // An absent list means nothing has been chosen yet, so every district starts enabled. An empty
    // list is a choice of its own and stays empty. With districts 3 and 7 the list starts as {3,
    // 7}; switching 3 off leaves {7}, and switching it on again gives {7, 3}.
    if (!_debug->SchedulerDistricts) {
        std::vector<int> all;
        for (const auto& ruleset : rulesets) {
            all.push_back(ruleset->District->Tag);
        }
        _debug->SchedulerDistricts = std::move(all);
    }
    for (const auto& ruleset : rulesets) {
        const DataTag tag = ruleset->District->Tag;
        panel.Toggle(ruleset->District->AssetName(), [this, tag](IDebugToggle& toggle) {
            toggle.SetToggled(std::ranges::count(*_debug->SchedulerDistricts, tag.Id()) > 0);
            toggle.onChange().Bind([this, tag](bool on) {
                if (!_debug->SchedulerDistricts) {
                    _debug->SchedulerDistricts.emplace();
                }
                std::vector<int>& districts = *_debug->SchedulerDistricts;
                if (on) {
                    districts.push_back(tag);
                } else if (const auto found = std::ranges::find(districts, tag.Id()); found != districts.end()) {
                    districts.erase(found);
                }
            });
        });
    }
}

void DebugPanelLevelScheduling::BuildChunksetPanel(IDebugMenuBuilder& panel, const SchedulerDebugEntry& entry) {
    const auto& chunkset = std::get<SchedulerDebug::EntryChunkset>(entry.Source);
    panel.Header("SELECTED DISTRICT");
    // A chunk set runs in exactly one district.
    if (!_debug->SchedulerDistricts || _debug->SchedulerDistricts->size() > 1) {
        _debug->SchedulerDistricts = std::vector<int>{chunkset.DefaultDistrictTag()};
    }
    panel.Radios([this, &chunkset](IDebugRadios& radios) {
        std::vector<DebugItem> items;
        for (const auto& district : chunkset.Districts) {
            // Radio items are identified by text, so the tag travels as its decimal id and the
            // handler unwraps it.
            items.emplace_back(Wrap(district->Tag), district->AssetName(),
                               std::ranges::count(*_debug->SchedulerDistricts, district->Tag.Id()) > 0);
        }
        radios.SetItems(std::move(items));
        radios.onChange().Bind(
            [this](const std::string& text) { _debug->SchedulerDistricts = std::vector<int>{Unwrap(text)}; });
    });
}

} // namespace kestrel::debug
