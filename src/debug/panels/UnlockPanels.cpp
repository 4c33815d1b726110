/*
 * Builds the debug controls that switch riders, boards, features and the collider display. The
 * toggles and the slider bound here start from the shared debug settings or the feature flags, and
 * their handlers write a change back. For riders and boards the setting only records the switch;
 * the unlocking itself goes through the rider or board service, over the whole configured list.
 * The handlers hold a bare pointer to their panel, so a panel has to outlive the controls it
 * built.
 */
#include "debug/panels/UnlockPanels.h"

#include "core/features/FeatureService.h"
#include "debug/panels/DebugSwitches.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "economy/riders/RiderService.h"
#include "engine/base/Enum.h"

namespace kestrel::debug {

using core::DebugSettings;
using profile::ProfileDefaults;

DebugPanelCharacter::DebugPanelCharacter(std::shared_ptr<const economy::CharactersDataConfig> configs,
                                         run::SharedData& shared, economy::IRiderService& riderService)
    : _configs(std::move(configs)), _shared(shared), _riderService(riderService) {}

void DebugPanelCharacter::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("RIDERS");
    group->Toggle("UNLOCK ALL", [this](IDebugToggle& toggle) {
        // Set before the handler is bound, so showing the stored state cannot itself lock or
        // unlock riders.
        toggle.SetToggled(_shared.Debug->UnlockAllRiders);
        toggle.onChange().Bind([this](bool on) {
            _shared.Debug->UnlockAllRiders = on;
            SetAllUnlocked(on);
        });
    });
    group->Header("UNLOCK SPECIFIC RIDER");
    group->Dropdown([this](IDebugDropdown& dropdown) {
        std::vector<DebugItem> items;
        for (const auto& rider : _configs->CharactersDataConfigs) {
            items.emplace_back(rider.NameKey, rider.Name);
        }
        dropdown.SetItems(std::move(items));
        // Only a change records a choice; UnlockSelected ignores whatever the dropdown shows
        // before that.
        dropdown.onChange().Bind([this](const std::string& nameKey) { Choose(nameKey); });
    });
    group->Button("UNLOCK")->onClick().Bind([this] { UnlockSelected(); });
}

void DebugPanelCharacter::SetAllUnlocked(bool unlocked) const {
    for (const auto& rider : _configs->CharactersDataConfigs) {
        // With unlocked false, the default rider still gets true and every other rider gets false,
        // including those unlocked one by one.
        _riderService.SetRiderUnlocked(rider.DataTag, unlocked || rider.DataTag == ProfileDefaults::Rider);
    }
    // Checked after the loop, because the loop may just have locked the selected rider.
    if (!_riderService.IsRiderUnlocked(_riderService.GetSelectedRider())) {
        _riderService.SetSelectedRider(ProfileDefaults::Rider);
    }
}

void DebugPanelCharacter::UnlockSelected() const {
    if (!_selectedRiderNameKey) {
        return;
    }
    for (const auto& rider : _configs->CharactersDataConfigs) {
        // The loop goes on after a match, so riders that share a name key are all unlocked.
        // UnlockAllRiders stays as it is.
        if (rider.NameKey == *_selectedRiderNameKey) {
            _riderService.SetRiderUnlocked(rider.DataTag, true);
        }
    }
}

DebugPanelBoard::DebugPanelBoard(BoardCollection boardCollection, economy::IBoardService& boardService,
                                 run::SharedData& shared)
    : _boardCollection(std::move(boardCollection)), _boardService(boardService), _sharedData(shared) {}

void DebugPanelBoard::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("BOARDS");
    group->Toggle("UNLOCK ALL", [this](IDebugToggle& toggle) {
        toggle.SetToggled(_sharedData.Debug->UnlockAllBoards);
        toggle.onChange().Bind([this](bool on) {
            _sharedData.Debug->UnlockAllBoards = on;
            SetAllUnlocked(on);
        });
    });
}

void DebugPanelBoard::SetAllUnlocked(bool unlocked) const {
    for (const BoardData& board : _boardCollection.Boards) {
        _boardService.SetBoardUnlocked(board.DataTag, unlocked || board.DataTag == ProfileDefaults::Board);
    }
    // As with the riders, this has to follow the loop; the selected board is known by its
    // profile's Id.
    if (!_boardService.IsBoardUnlocked(_boardService.GetSelectedBoardProfile().Id)) {
        _boardService.SetSelected(ProfileDefaults::Board);
    }
}

void DebugPanelFeatures::BuildPanel(IDebugMenuBuilder& root) {
    const auto foldout = root.Foldout("FEATURES");
    std::vector<std::pair<core::Feature, std::string_view>> features;
    // Runs over the enumerators described for Feature, so a newly described one gets its toggle
    // without a change here.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<core::Feature>>(
        [&](auto described) { features.emplace_back(described.value, described.name); });
    for (const auto& [feature, name] : features) {
        if (feature == core::Feature::None) {
            continue;
        }
        // The feature is captured by value, since the handler can run long after the loop has
        // ended. The state shown comes from FeatureFlags, while a change goes through the feature
        // service.
        foldout->Toggle(name, [this, feature](IDebugToggle& toggle) {
            toggle.SetToggled(core::FeatureFlags::IsEnabled(feature));
            toggle.onChange().Bind([this, feature](bool on) { _featureService.SetDebugFeature(feature, on); });
        });
    }
}

void DebugPanelCollision::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("COLLISION");
    AddSwitch(*group, "SHOW COLLIDERS", _shared, &DebugSettings::ShowColliders);
    group->Header("EDGE FORGIVENESS");
    AddSwitch(*group, "SHOW JUMP INDICATORS", _shared, &DebugSettings::ShowEdgeForgivenessJumpIndicators);
    group->Slider("BOTTOM HEIGHT", [this](IDebugMenuSlider& slider) {
        slider.SetRange({0, 1.5f});
        slider.SetValue(_shared.Debug->EdgeForgivenessBottomHeight);
        // Written straight to the shared settings, with no service in between as riders and boards
        // have.
        slider.onChange().Bind([this](float value) { _shared.Debug->EdgeForgivenessBottomHeight = value; });
    });
}

} // namespace kestrel::debug
