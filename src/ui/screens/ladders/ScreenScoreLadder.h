#pragma once

#include "engine/assets/Assets.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/canvas/layout/LayoutGroups.h"
#include "gamedata/records/Ladders.h"
#include "gamedata/records/Riders.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/screens/ladders/LadderScrollView.h"
#include "ui/screens/ladders/RiderPortraitElementMinimal.h"

#include <map>

namespace kestrel::economy {
class CharactersDataConfig;
class IRewardService;
} // namespace kestrel::economy
namespace kestrel::run {
class IGameModeService;
struct SharedData;
} // namespace kestrel::run

namespace kestrel::ui {

/// One rider's score ladder: a row of rider portraits, the large portrait and high score of the rider shown, and the
/// steps of that rider's ladder. A tap on the portrait of another unlocked rider shows that rider's ladder.
class ScreenScoreLadder final : public UIScreenOf<ScreenScoreLadder> {
public:
    using Dependencies =
        Needs<run::SharedData&, economy::IRewardService&, const gamedata::LadderCollection&,
              const economy::CharactersDataConfig&, const gamedata::RiderCollection&, run::IGameModeService&>;
    ScreenScoreLadder(run::SharedData& shared, economy::IRewardService& rewards,
                      const gamedata::LadderCollection& ladders, const economy::CharactersDataConfig& characters,
                      const gamedata::RiderCollection& riders, run::IGameModeService& gameMode)
        : _sharedData(shared),
          _rewardService(rewards),
          _ladderCollection(ladders),
          _charactersDataConfig(characters),
          _riderCollection(riders),
          _gameModeService(gameMode) {}
    /// The pattern in a template, which is only copied.
    ScreenScoreLadder() = default;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void UpdateLadder(DataTag rider);
    void UpdatePortraits();
    void OnRider(DataTag rider);
    [[nodiscard]] LadderClaim ClaimReward(const std::string& id, const gamedata::Reward& reward);
    void OnClose();

    [[nodiscard]] DataTag ShownRider() const { return _currentShowingRider; }
    /// The portrait of a rider, or null.
    [[nodiscard]] Ref<RiderPortraitElementMinimal> PortraitOf(DataTag rider) const;
    [[nodiscard]] const Ref<LadderScrollView>& Ladder() const { return _ladderScrollView; }
    /// The small portraits loaded and still held.
    [[nodiscard]] int HeldPortraitSprites() const {
        return static_cast<int>(std::ranges::count_if(_spriteHandles, &AssetHandle::IsValid));
    }
    [[nodiscard]] int PortraitCount() const { return static_cast<int>(_portraits.size()); }

    KESTREL_FIELDS_AFTER(UIScreen, _close, _riderIcon, _highscore, _portraitTemplate, _contentRoot, _ridersContent,
                         _horizontalLayoutGroup, _riderScrollRect, _ladderScrollView)

private:
    void SpawnPortraits();
    Task<> LoadPortraitSprites();
    Task<> LoadLargePortrait(DataTag rider);
    Task<> PositionPortraitRow();
    [[nodiscard]] bool HasPendingStep(DataTag rider) const;

    Ref<Button> _close;
    Ref<Image> _riderIcon;
    Ref<Label> _highscore;
    Ref<RiderPortraitElementMinimal> _portraitTemplate;
    Ref<UIRect> _contentRoot;
    Ref<UIRect> _ridersContent;
    Ref<HorizontalLayout> _horizontalLayoutGroup;
    Ref<ScrollView> _riderScrollRect;
    Ref<LadderScrollView> _ladderScrollView;

    ServiceRef<run::SharedData> _sharedData;
    ServiceRef<economy::IRewardService> _rewardService;
    ServiceRef<const gamedata::LadderCollection> _ladderCollection;
    ServiceRef<const economy::CharactersDataConfig> _charactersDataConfig;
    ServiceRef<const gamedata::RiderCollection> _riderCollection;
    ServiceRef<run::IGameModeService> _gameModeService;

    DataTag _currentShowingRider;
    std::map<DataTag, Ref<RiderPortraitElementMinimal>> _portraits;
    std::vector<AssetHandle> _spriteHandles; ///< The small portraits, kept for as long as the screen object.
    AssetHandle _loadHandle;                 ///< The large portrait.
    Subscription _closeClick;
    std::optional<CancellationSource> _loading;
};

/// Where the row of portraits moves its content for the portrait at `index` to stand in the middle of the view,
/// without passing the end; it may be negative for the first portraits.
[[nodiscard]] float PortraitRowScroll(int index, float spacing, float portraitWidth, float viewWidth,
                                      float contentWidth);

} // namespace kestrel::ui
