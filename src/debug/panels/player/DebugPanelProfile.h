#pragma once

#include "ads/consent/ConsentService.h"
#include "core/container/DiContainer.h"
#include "debug/menu/IDebugMenuBuilder.h"
#include "economy/boards/BoardService.h"
#include "economy/riders/RiderRoster.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "profile/timers/TimerService.h"
#include "run/flow/IGameModeService.h"
#include "run/flow/SharedData.h"

namespace kestrel::debug {

/// Reads and changes the live profile: its counters, one rider's and one board's tokens, the tutorial step, the stored
/// consent, the cooldowns and the claimed ladder rewards; and resets or saves it. Each change is written at once, and
/// the fields show the profile again whenever its wallet changes, as when a preset takes its place.
/// Counts that the game never holds (a negative wallet or run count, a level outside the level table) are refused:
/// the field shows its last value again and the kit logs why.
class DebugPanelProfile final : public IDebugPanel,
                                public IDebugPanelUpdatable,
                                public IDebugPanelDestroyable,
                                public std::enable_shared_from_this<DebugPanelProfile> {
public:
    using Dependencies =
        Needs<run::SharedData&, std::shared_ptr<profile::IProfileService>, std::shared_ptr<run::IGameModeService>,
              std::shared_ptr<ads::ConsentService>, std::shared_ptr<const economy::CharactersDataConfig>,
              std::shared_ptr<profile::IPlayerLevelService>, std::shared_ptr<economy::IBoardService>,
              std::shared_ptr<profile::ITimerService>>;
    DebugPanelProfile(run::SharedData& shared, std::shared_ptr<profile::IProfileService> profileService,
                      std::shared_ptr<run::IGameModeService> gameModeService,
                      std::shared_ptr<ads::ConsentService> consent,
                      std::shared_ptr<const economy::CharactersDataConfig> configs,
                      std::shared_ptr<profile::IPlayerLevelService> levelService,
                      std::shared_ptr<economy::IBoardService> boardService,
                      std::shared_ptr<profile::ITimerService> timerService);

    void BuildPanel(IDebugMenuBuilder& root) override;
    void UpdatePanel() override;
    void DestroyPanel() override;

    /// Stores the step and enters an endless run with game time running; pauses it again afterwards only while this
    /// panel is still shown, so that a menu closed meanwhile leaves the game running.
    Task<> SetTutorialStep(int step);

    [[nodiscard]] DataTag SelectedCharacter() const { return _selectedCharacter; }
    [[nodiscard]] DataTag SelectedBoard() const { return _selectedBoard; }

private:
    using ModifyWithValue = std::function<void(profile::PlayerProfile&, int)>;
    using Modify = std::function<Task<>(profile::PlayerProfile&)>;

    /// Binds a typed field's end of edit: the change, a write and a refresh; the field keeps the entered value.
    [[nodiscard]] IDebugMenuBuilder::With<IDebugInputField<int>> ModifyProfile(ModifyWithValue callback);
    /// Binds a button: the change, a write and a refresh.
    [[nodiscard]] IDebugMenuBuilder::With<IDebugMenuButton> ModifyProfile(Modify callback);
    /// Binds a button to an action that needs no write of its own.
    [[nodiscard]] IDebugMenuBuilder::With<IDebugMenuButton> Act(std::function<void(DebugPanelProfile&)> action);
    Task<int> EditAndWrite(ModifyWithValue callback, int value, CancellationToken token);
    Task<> ClickAndWrite(Modify callback, CancellationToken token);
    Task<> ResetProfile(CancellationToken token);

    void BuildRiderTokens(IDebugMenuBuilder& builder);
    void BuildBoardTokens(IDebugMenuBuilder& builder);
    void ResetTimers();
    void ResetTimersNextMinute();
    void ResetClaims();
    [[nodiscard]] int TokensOf(DataTag item) const;
    void AddTokens(DataTag item, int count);

    run::SharedData& _shared;
    std::shared_ptr<profile::IProfileService> _profileService;
    std::shared_ptr<run::IGameModeService> _gameModeService;
    std::shared_ptr<ads::ConsentService> _consent;
    std::shared_ptr<const economy::CharactersDataConfig> _configs;
    std::shared_ptr<profile::IPlayerLevelService> _levelService;
    std::shared_ptr<economy::IBoardService> _boardService;
    std::shared_ptr<profile::ITimerService> _timerService;

    bool _refreshFields = false;
    bool _shown = false;
    Subscription _walletChanges;
    std::shared_ptr<IDebugInputField<int>> _runs, _coins, _keys, _score, _xp, _level, _globalRunBonus, _tutorialStep,
        _riderTokens, _boardTokens;
    Ref<IDebugField> _consentAge, _consentStatus;
    DataTag _selectedCharacter;
    DataTag _selectedBoard;
};

} // namespace kestrel::debug
