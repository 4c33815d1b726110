/*
 * Connects menu fields and buttons to the live profile and the services around it. BuildPanel
 * creates the fields with placeholder values and raises _refreshFields; UpdatePanel sees the flag,
 * copies the current values into the fields and lowers it. Edits go through ModifyProfile, which
 * applies the change, awaits a write and raises the flag again, while Act runs an action directly.
 * BuildPanel must come before UpdatePanel, which uses the fields it creates, and DestroyPanel ends
 * the wallet subscription that BuildPanel began.
 */
#include "debug/panels/player/DebugPanelProfile.h"

#include <fmt/format.h>

#include "gamedata/Currencies.h"
#include "ui/localization/Localization.h"

namespace kestrel::debug {
namespace {

/// Refuses what the profile never holds; the kit then shows the field's last value again and logs the message.
int NotNegative(std::string_view what, int value) {
    if (value < 0) {
        throw ArgumentOutOfRangeException(fmt::format("{} cannot be negative: {}", what, value));
    }
    return value;
}

// Writes each tag's number as the item's id, the form that ParseTag reads back. The selected
// callback is asked once per entry, so the caller decides which item is marked.
std::vector<DebugItem> TagItems(const std::vector<std::pair<DataTag, std::string>>& entries,
                                const std::function<bool(DataTag)>& selected) {
    std::vector<DebugItem> items;
    for (const auto& [tag, label] : entries) {
        items.emplace_back(std::to_string(tag.Id()), label, selected(tag));
    }
    return items;
}

// Undoes the id made by TagItems: a tag numbered 12 is listed as "12" and comes back as tag 12.
DataTag ParseTag(std::string_view id) {
    return DataTag(DebugMenuInputFieldTyped<int>::Parse(id));
}

} // namespace

// The selected board is read through the _boardService member, because the parameter of nearly the
// same name has already been moved from. This relies on _boardService being declared before
// _selectedBoard in the class, as members are initialised in declaration order. The board service
// must therefore not be null.
DebugPanelProfile::DebugPanelProfile(run::SharedData& shared, std::shared_ptr<profile::IProfileService> profileService,
                                     std::shared_ptr<run::IGameModeService> gameModeService,
                                     std::shared_ptr<ads::ConsentService> consent,
                                     std::shared_ptr<const economy::CharactersDataConfig> configs,
                                     std::shared_ptr<profile::IPlayerLevelService> levelService,
                                     std::shared_ptr<economy::IBoardService> boardService,
                                     std::shared_ptr<profile::ITimerService> timerService)
    : _shared(shared),
      _profileService(std::move(profileService)),
      _gameModeService(std::move(gameModeService)),
      _consent(std::move(consent)),
      _configs(std::move(configs)),
      _levelService(std::move(levelService)),
      _boardService(std::move(boardService)),
      _timerService(std::move(timerService)),
      _selectedCharacter(profile::ProfileDefaults::Rider),
      // The board whose tokens are shown is the one that the dropdown marks.
      _selectedBoard(_boardService->GetSelectedBoardProfile().Id) {}

void DebugPanelProfile::BuildPanel(IDebugMenuBuilder& root) {
    // SetTutorialStep reads this after its wait to learn whether the panel is still shown;
    // DestroyPanel clears it.
    _shown = true;
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    IDebugMenuBuilder& b = *group;
    b.Header("PROFILE");
    // The zeros here and in the fields below are placeholders until the first UpdatePanel.
    // NotNegative throws before the setter is called, so entering -5 leaves the profile as it was
    // and skips the write.
    _runs = b.InputFieldTyped<int>("RUNS", 0, ModifyProfile([](profile::PlayerProfile& p, int v) {
                                       p.ProgressionProfile().SetRuns(NotNegative("RUNS", v));
                                   }));
    _coins = b.InputFieldTyped<int>("COINS", 0, ModifyProfile([](profile::PlayerProfile& p, int v) {
                                        p.CurrencyProfile().SetCoins(NotNegative("COINS", v));
                                    }));
    _keys = b.InputFieldTyped<int>("KEYS", 0, ModifyProfile([](profile::PlayerProfile& p, int v) {
                                       p.CurrencyProfile().SetKeys(NotNegative("KEYS", v));
                                   }));
    _score = b.InputFieldTyped<int>("HIGHSCORE", 0, ModifyProfile([](profile::PlayerProfile& p, int v) {
                                        p.ProgressionProfile().SetCurrentCharacterHighscore(v);
                                    }));
    // Goes through the level service and ignores the profile argument, though the refresh reads XP
    // back from the profile.
    _xp = b.InputFieldTyped<int>("XP", 0,
                                 ModifyProfile([this](profile::PlayerProfile&, int v) { _levelService->SetXp(v); }));
    // Levels are shown from 1 but stored from 0. With a MaxProgression of 10, entries 1 to 10 are
    // accepted and stored as 0 to 9; 0 and 11 throw before anything is set.
    _level = b.InputFieldTyped<int>("Level", 0, ModifyProfile([this](profile::PlayerProfile&, int v) {
                                        const int levels = _levelService->MaxProgression();
                                        if (v < 1 || v > levels) {
                                            throw ArgumentOutOfRangeException(
                                                fmt::format("Level must be between 1 and {}: {}", levels, v));
                                        }
                                        _levelService->SetLevel(v - 1);
                                    }));
    _globalRunBonus = b.InputFieldTyped<int>("GLOBAL BONUS", 0, ModifyProfile([](profile::PlayerProfile& p, int v) {
                                                 p.ProgressionProfile().SetGlobalRunBonus(v);
                                             }));
    BuildRiderTokens(*b.Foldout("RIDER TOKENS"));
    BuildBoardTokens(*b.Foldout("BOARD TOKENS"));

    b.Header("TUTORIAL");
    // This callback returns nothing, so the task is let go and the write does not wait for the run
    // to be entered. The two buttons below return the task instead, and ClickAndWrite awaits it
    // before writing.
    _tutorialStep = b.InputFieldTyped<int>(
        "STEP", 0, ModifyProfile([this](profile::PlayerProfile&, int v) { SetTutorialStep(v).Forget(); }));
    b.Button("RESET", ModifyProfile([this](profile::PlayerProfile&) { return SetTutorialStep(0); }));
    // The largest int is at or beyond any step number, so no step can come after it.
    b.Button("SKIP", ModifyProfile(
                         [this](profile::PlayerProfile&) { return SetTutorialStep(std::numeric_limits<int>::max()); }));

    b.Header("CONSENT");
    _consentAge = b.Field("AGE", "");
    _consentStatus = b.Field("STATUS", "");
    // Consent lies outside the wallet, whose event would raise the flag, so the refresh of age and
    // status is asked for here.
    b.Button("RESET", Act([](DebugPanelProfile& self) {
                 self._consent->Reset();
                 self._refreshFields = true;
             }));

    b.Header("DELETE");
    b.Button("RESET PROFILE", [this](IDebugMenuButton& button) {
        // Bound by hand because Act takes only actions that return nothing, whereas this one hands
        // back a task. If the panel is gone, the click finishes at once and resets nothing.
        button.onClick().Bind([weak = weak_from_this()](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->ResetProfile(std::move(token)) : CompletedTask();
        });
    });
    b.Button("RESET TIMERS", Act([](DebugPanelProfile& self) { self.ResetTimers(); }));
    b.Button("RESET TIMERS NEXT MINUTE", Act([](DebugPanelProfile& self) { self.ResetTimersNextMinute(); }));
    b.Button("RESET CLAIMS", Act([](DebugPanelProfile& self) { self.ResetClaims(); }));

    b.Header("SAVE");
    b.Button("SAVE", Act([](DebugPanelProfile& self) { self._profileService->Write(); }));
    b.Button("SAVE IF DIRTY", Act([](DebugPanelProfile& self) { self._profileService->WriteIfDirty(); }));
    // The wallet tells of every change to it, and of a whole profile put in place, as a preset is.
    _walletChanges = _profileService->PlayerProfile().CurrencyProfile().OnCurrencyUpdatedEvent.Subscribe(
        [this] { _refreshFields = true; });
    // Makes the next UpdatePanel replace the placeholders with the profile's values.
    _refreshFields = true;
}

void DebugPanelProfile::BuildRiderTokens(IDebugMenuBuilder& builder) {
    std::vector<std::pair<DataTag, std::string>> riders;
    for (const economy::CharacterMetaInfo& rider : _configs->CharactersDataConfigs) {
        riders.emplace_back(rider.DataTag, ui::Localization::GetString(rider.NameKey));
    }
    // The change handler uses _riderTokens, which is assigned only after this dropdown is built,
    // so no change may be raised during the build. Picking a rider alters only whose tokens are
    // shown and edited, not the profile's current rider.
    builder.Dropdown([&](IDebugDropdown& dropdown) {
        dropdown.SetItems(TagItems(riders, [this](DataTag tag) { return tag == _selectedCharacter; }));
        dropdown.onChange().Bind([this](std::string id) {
            _selectedCharacter = ParseTag(id);
            _riderTokens->SetValue(TokensOf(_selectedCharacter));
        });
    });
    // The entered number is passed on as an amount to add, unlike the counters above, which are
    // set. The refresh after the write then replaces it with the resulting count.
    _riderTokens = builder.InputFieldTyped<int>(
        "TOKENS", 0, ModifyProfile([this](profile::PlayerProfile&, int v) { AddTokens(_selectedCharacter, v); }));
}

// Works as the rider list does, except that the marked entry is the one the board service reports
// as selected. Choosing another entry changes _selectedBoard and leaves the service's own
// selection alone.
void DebugPanelProfile::BuildBoardTokens(IDebugMenuBuilder& builder) {
    std::vector<std::pair<DataTag, std::string>> boards;
    for (const auto& board : _boardService->GetAllBoardAssets()) {
        boards.emplace_back(board.DataTag, _boardService->GetBoardOrDefaultName(board.DataTag));
    }
    builder.Dropdown([&](IDebugDropdown& dropdown) {
        dropdown.SetItems(TagItems(boards, [this](DataTag tag) { return _boardService->IsSelected(tag); }));
        dropdown.onChange().Bind([this](std::string id) {
            _selectedBoard = ParseTag(id);
            _boardTokens->SetValue(TokensOf(_selectedBoard));
        });
    });
    _boardTokens = builder.InputFieldTyped<int>(
        "TOKENS", 0, ModifyProfile([this](profile::PlayerProfile&, int v) { AddTokens(_selectedBoard, v); }));
}

// The handler holds the panel weakly, so the menu does not keep it alive. Once the panel is gone,
// an edit returns the entered value and changes nothing.
IDebugMenuBuilder::With<IDebugInputField<int>> DebugPanelProfile::ModifyProfile(ModifyWithValue callback) {
    return [weak = weak_from_this(), callback = std::move(callback)](IDebugInputField<int>& field) {
        field.OnEndEdit().Bind([weak, callback](int value, CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->EditAndWrite(callback, value, std::move(token)) : TaskFromResult(value);
        });
    };
}

// The locked pointer keeps the panel alive until the action returns. Nothing is written or
// refreshed here, so an action that needs either does it itself.
IDebugMenuBuilder::With<IDebugMenuButton> DebugPanelProfile::Act(std::function<void(DebugPanelProfile&)> action) {
    return [weak = weak_from_this(), action = std::move(action)](IDebugMenuButton& button) {
        button.onClick().Bind([weak, action] {
            if (const auto self = weak.lock()) {
                action(*self);
            }
        });
    };
}

IDebugMenuBuilder::With<IDebugMenuButton> DebugPanelProfile::ModifyProfile(Modify callback) {
    return [weak = weak_from_this(), callback = std::move(callback)](IDebugMenuButton& button) {
        button.onClick().Bind([weak, callback](CancellationToken token) {
            const auto self = weak.lock();
            return self ? self->ClickAndWrite(callback, std::move(token)) : CompletedTask();
        });
    };
}

// The callback is taken by value so that the coroutine owns its copy across the wait. If it
// throws, neither the write nor the refresh is reached, which is how a refused number stays out of
// the saved profile.
Task<int> DebugPanelProfile::EditAndWrite(ModifyWithValue callback, int value, CancellationToken token) {
    callback(_profileService->PlayerProfile(), value);
    co_await _profileService->WriteAsync(token);
    _refreshFields = true;
    co_return value;
}

// The change is awaited in full before the write, so whatever it does to the profile on the way is
// part of what gets saved.
Task<> DebugPanelProfile::ClickAndWrite(Modify callback, CancellationToken token) {
    co_await callback(_profileService->PlayerProfile());
    co_await _profileService->WriteAsync(token);
    _refreshFields = true;
}

Task<> DebugPanelProfile::SetTutorialStep(int step) {
    _profileService->PlayerProfile().ProgressionProfile().SetTutorialStep(step);
    _shared.Time.Paused = false;
    co_await _gameModeService->EnterInfiniteGameModeAsync();
    // The menu pauses game time while it is open and lets it run when it closes; pausing again after it has closed
    // would freeze the game for good.
    if (_shown) {
        _shared.Time.Paused = true;
    }
}

Task<> DebugPanelProfile::ResetProfile(CancellationToken token) {
    co_await _profileService->Reset(std::move(token));
    _refreshFields = true;
}

// Removes every timer and puts none in its place, unlike ResetTimersNextMinute. No field shows a
// timer, so no refresh is asked for.
void DebugPanelProfile::ResetTimers() {
    profile::PlayerTimersProfile& timers = _profileService->PlayerProfile().TimersProfile();
    // The identifiers are gathered first because removing a timer while walking the collection
    // could invalidate the iterator in use.
    std::vector<int> identifiers;
    for (const auto& [identifier, timer] : timers.Timers()) {
        identifiers.push_back(identifier);
    }
    for (const int identifier : identifiers) {
        timers.RemoveTimer(identifier);
    }
    _profileService->Write();
}

// Walks the timers that the service knows, not those stored in the profile, and restarts each at
// one minute. The old timer is removed first so that the new one is registered under a free
// identifier.
void DebugPanelProfile::ResetTimersNextMinute() {
    profile::PlayerTimersProfile& timers = _profileService->PlayerProfile().TimersProfile();
    for (const profile::Timer& timer : _timerService->GetAllTimers()) {
        timers.RemoveTimer(timer.Identifier);
        _timerService->RegisterNewTimer(timer.Identifier, TimeSpan::FromMinutes(1));
    }
    _profileService->Write();
}

void DebugPanelProfile::ResetClaims() {
    profile::PlayerProgressionProfile& progression = _profileService->PlayerProfile().ProgressionProfile();
    progression.ClearPlayerLadderClaims();
    // Only the current rider's ladder is cleared; claims on other riders' ladders stay.
    progression.ClearRiderLadderClaims(progression.Character());
    _refreshFields = true;
}

// An item without a token currency counts as 0, so choosing it in a dropdown still shows a number.
// The check comes first so that the shop profile is never asked for the None currency.
int DebugPanelProfile::TokensOf(DataTag item) const {
    const DataTag currency = gamedata::Currencies::GetTokenCurrencyOrDefault(item);
    return currency == DataTag::None
               ? 0
               : _profileService->PlayerProfile().ShopProfile().GetOrAddCurrency(currency).Count.Value();
}

// Where TokensOf answers 0 for an item without a token currency, adding throws, since there is
// nothing to add to. The throw ends EditAndWrite before its write.
void DebugPanelProfile::AddTokens(DataTag item, int count) {
    const DataTag currency = gamedata::Currencies::GetTokenCurrencyOrDefault(item);
    if (currency == DataTag::None) {
        throw ArgumentException(fmt::format("{} has no token currency", item.Id()));
    }
    _profileService->PlayerProfile().ShopProfile().AddCurrency(currency, count);
}

// Does nothing until the flag is raised, so text being typed is not overwritten on each update.
// Several changes between two updates cost one refresh: three wallet events raise the same flag,
// and the next call fills the fields once.
void DebugPanelProfile::UpdatePanel() {
    if (!_refreshFields) {
        return;
    }
    profile::PlayerProfile& profile = _profileService->PlayerProfile();
    profile::PlayerProgressionProfile& progression = profile.ProgressionProfile();
    _runs->SetValue(progression.Runs());
    _coins->SetValue(profile.CurrencyProfile().Coins());
    _keys->SetValue(profile.CurrencyProfile().Keys());
    _score->SetValue(progression.CurrentCharacterHighscore());
    _xp->SetValue(progression.XP());
    // Turns the stored level into the shown one, so 0 appears as 1, the reverse of the subtraction
    // made on entry. The sum saturates, so the largest int stays as it is instead of overflowing.
    _level->SetValue(SaturatingSum(progression.Level(), 1));
    _tutorialStep->SetValue(progression.TutorialStep());
    _consentAge->SetValue(std::to_string(_consent->Age()));
    _consentStatus->SetValue(_consent->ConsentGiven() ? "True" : "False");
    _globalRunBonus->SetValue(progression.GlobalRunBonus());
    // Both token fields follow the dropdowns' choices, which may differ from the rider and board
    // in use.
    _riderTokens->SetValue(TokensOf(_selectedCharacter));
    _boardTokens->SetValue(TokensOf(_selectedBoard));
    // Lowered last, so if a read above throws, the flag stays up and the next update tries again.
    _refreshFields = false;
}

// Clearing _shown makes a tutorial step still waiting on its run leave game time running. The
// subscription's handler captures this panel by plain pointer, so it is dropped here before the
// panel can go away.
void DebugPanelProfile::DestroyPanel() {
    _shown = false;
    _walletChanges.Reset();
}

} // namespace kestrel::debug
