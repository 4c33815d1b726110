/*
 * Declares a screen that receives its services through the constructor and its scene references
 * through the field list. Claims come in from the scroll view and return a LadderClaim, while a
 * private flag carries the tooltip request over to a later layout refresh.
 */
#pragma once

#include "engine/animation/Animation.h"
#include "engine/canvas/graphics/Label.h"
#include "gamedata/records/Ladders.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/ladders/LadderScrollView.h"
#include "ui/widgets/counts/PlayerLevelXPWidget.h"

namespace kestrel::economy {
// Forward declarations are enough here, since this header only refers to these types; the source
// file includes the headers it needs to call them.
class IRewardService;
}
namespace kestrel::profile {
class IPlayerLevelService;
}
namespace kestrel::run {
struct SharedData;
}

namespace kestrel::ui {

/// The player ladder, whose steps the player level reaches, with the level, its experience and the run bonus. The
/// first run-bonus reward explains the bonus in a tooltip once the screens that present it have closed.
class ScreenPlayerLadder final : public UIScreenOf<ScreenPlayerLadder>, public IWithRefreshOnLayoutChange {
public:
    using Dependencies =
        Needs<run::SharedData&, const gamedata::PlayerLadder&, profile::IPlayerLevelService&, economy::IRewardService&>;
    // The parameters follow the order of the Dependencies list, so change the two together.
    ScreenPlayerLadder(run::SharedData& shared, const gamedata::PlayerLadder& ladder,
                       profile::IPlayerLevelService& levels, economy::IRewardService& rewards)
        : _sharedData(shared), _playerLadder(ladder), _levelService(levels), _rewardService(rewards) {}
    /// The pattern in a template, which is only copied.
    ScreenPlayerLadder() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLayoutRefresh() override;

    void UpdateLadder();
    // The result holds two separate answers: Recorded is what the service returned, and Result is
    // what it filled in.
    [[nodiscard]] LadderClaim ClaimReward(const std::string& id, const gamedata::Reward& reward);
    void UpdateShowTooltipFlag(DataTag rewardType);
    void ShowGlobalBonusTooltip();
    void SetGlobalBonusTooltipActive(bool active);
    void OnClose();

    [[nodiscard]] const Ref<LadderScrollView>& Ladder() const { return _ladderScrollView; }
    [[nodiscard]] bool IsTooltipShown() const;

    // Only scene references are listed; the services, the tooltip flag and the subscriptions are
    // set at run time.
    KESTREL_FIELDS_AFTER(UIScreen, _close, _contentRoot, _ladderScrollView, _playerLevelXPWidget, _textGlobalRunBonus,
                         _globalRunBonusTooltipButton, _globalRunBonusTooltipAnimation)

private:
    Ref<Button> _close;
    Ref<UIRect> _contentRoot;
    Ref<LadderScrollView> _ladderScrollView;
    Ref<PlayerLevelXPWidget> _playerLevelXPWidget;
    Ref<Label> _textGlobalRunBonus;
    Ref<Button> _globalRunBonusTooltipButton;
    Ref<engine::Animation> _globalRunBonusTooltipAnimation;

    ServiceRef<run::SharedData> _sharedData;
    ServiceRef<const gamedata::PlayerLadder> _playerLadder;
    ServiceRef<profile::IPlayerLevelService> _levelService;
    ServiceRef<economy::IRewardService> _rewardService;

    // Set by a claim and cleared when the tooltip is shown. OnDisable leaves it alone, so a
    // pending request outlasts a disable.
    bool _showGlobalBonusTooltip = false;
    Subscription _closeClick;
    Subscription _tooltipClick;
};

} // namespace kestrel::ui
