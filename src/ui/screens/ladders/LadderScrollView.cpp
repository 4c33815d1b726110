/*
 * Builds a ladder's rows from its steps, marks them locked, available or claimed, and carries a
 * tap on an available row through to its rewards. UpdateLadder starts the list over: it clears,
 * instantiates, sets states and then places the scroller, in that order, as the later stages find
 * rows by step index. A tap reaches OnClaimReward, which grants at once or, for a district, goes
 * through the download in ClaimWithDistrict; both ways end in GrantAndPresent. These paths share
 * `_claimed` and `_claimInFlight`, which turn away repeated taps. Init must run before any claim.
 */
#include "ui/screens/ladders/LadderScrollView.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/boxes/MysteryBoxes.h"
#include "economy/rewards/CurrencyPresenter.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/rewards/RewardService.h"
#include "economy/riders/RiderRoster.h"
#include "engine/base/Format.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/layout/LayoutGroups.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "run/track/themes/Districts.h"
#include "ui/screens/ScreenDialogue.h"
#include "ui/screens/rewards/RewardContexts.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

namespace Currencies = DataTags::Currencies;
using gamedata::LadderStep;
using gamedata::Reward;

namespace {

// Picks the results that GrantAndPresent reports to the currency presenter as unclaimed.
bool IsCoinOrKey(const economy::ClaimResult& result) {
    return result.ClaimType == Currencies::Coin || result.ClaimType == Currencies::Key;
}

} // namespace

// The strategies are built once, from the same services. Their map holds unique pointers and
// cannot be copied, so a copy of the component shares it through the shared pointer.
LadderScrollView::LadderScrollView(const economy::CharactersDataConfig& characters,
                                   const economy::ICurrencyConfig& currencies,
                                   const economy::IRiderLadderRewardConfig& rewardConfig,
                                   const run::IDistrictDataProvider& districts, net::INetworkService& network,
                                   net::IRemoteContentService& content, const economy::IBoardService& boards,
                                   const IUISpritesProvider& sprites, const economy::IMysteryBoxProvider& boxes,
                                   RewardSequence& rewardSequence)
    : _characters(characters),
      _currencyConfig(currencies),
      _riderLadderRewardConfig(rewardConfig),
      _districtDataProvider(districts),
      _networkService(network),
      _contentService(content),
      _uiSpritesProvider(sprites),
      _strategies(std::make_shared<LadderRewardWidgetSetupStrategy>(characters, districts, boards, sprites, boxes)),
      _rewardSequence(rewardSequence),
      _boxes(boxes) {}

// With rows of 200, a view of 1000 and paddings of 40 and 40, half the view and the padding make
// (500 + 40 - 20) / 200 = 2.6 rows, rounded to 3. Row 4 of 10 then gives 4 + 1 + 3 = 8.
int ScrollElementForFocus(int focus, int count, float rowHeight, float viewHeight, float paddingTop,
                          float paddingBottom) {
    // An empty column has no row to centre, and a row height of zero, as before any layout, would
    // divide by zero.
    if (count <= 0 || rowHeight <= 0) {
        return 0;
    }
    const float above = (viewHeight / 2 + paddingBottom - (paddingTop + paddingBottom) / 4) / rowHeight;
    // Past the last row the scroller stops at the top of the column.
    return std::max(0, std::min(focus, count - 1) + 1 + static_cast<int>(std::lround(above)));
}

// Claims rely on both values set here: the layout on which rewards are presented, and the flow
// that downloads a district's content.
void LadderScrollView::Init(const UIScreenLayoutData& layout) {
    _layout = layout;
    _downloadContentFlow.emplace(*_contentService, _downloadContentPopupReference, _loadingBarReference,
                                 Logs::Addressables());
}

void LadderScrollView::UpdateLadder(std::span<const LadderStep> steps, std::span<const std::string> claimedRewards,
                                    int highScore, LadderClaimFunc claimFunc) {
    ClearLadder();
    // Replaces the whole set, so a step recorded since the last update stays claimed only if the
    // caller's list has it.
    _claimed = {claimedRewards.begin(), claimedRewards.end()};
    InstantiateRewards(steps);
    _focus = SetRewardsState(steps, claimedRewards, highScore, claimFunc);
    // With no rows there is no row to measure, and Update must not drive the scroller. The focus
    // is -1 in this case.
    if (_rows.empty()) {
        _isScrollerReady = false;
        return;
    }
    // The layout has to be rebuilt before the row's height is read below, since the rows were only
    // just added.
    _scroller->Content->RebuildLayout();
    const Ref<UIRect> row = _rows.front()->Object().GetComponent<UIRect>();
    _autoScroller.Init(_scroller, _sCurve, row, _scrollStep, static_cast<int>(_rows.size()));
    _autoScroller.Reset();
    // Stays zero when the content has no vertical layout; otherwise elements 1 and 3 are passed on
    // as the top and bottom padding.
    Vec4 padding{0};
    if (const Ref<VerticalLayout> column = _scroller->Content->Object().GetComponent<VerticalLayout>()) {
        padding = column->Padding;
    }
    _autoScroller.ResetScrollerTo(ScrollElementForFocus(_focus, static_cast<int>(_rows.size()), row->SizeDelta().y,
                                                        _scroller->Viewport().Size().y, padding[1], padding[3]));
    _isScrollerReady = true;
}

void LadderScrollView::Update() {
    if (_isScrollerReady) {
        _autoScroller.Update(PerGame<FrameTime>().UnscaledDelta, true);
    }
}

// Only UpdateLadder sets the ready flag again, so a list that is enabled once more stands still
// until its owner updates it.
void LadderScrollView::OnDisable() {
    _autoScroller.Reset();
    _isScrollerReady = false;
}

// A district download may outlast the component. Cancelling makes ClaimWithDistrict return after
// its wait without touching any member.
void LadderScrollView::OnDestroy() {
    if (_claimCancellation) {
        _claimCancellation->Cancel();
    }
}

// Drops the click subscriptions along with the rows they were made on. Everything under the
// content goes, not just what `_rows` knows, and each child is deactivated first so that it no
// longer counts as active whenever the destruction takes place.
void LadderScrollView::ClearLadder() {
    _rowClicks.clear();
    _rows.clear();
    for (const Ref<SceneObject>& child : _scroller->Content->Object().Children()) {
        child->SetActive(false);
        Destroy(child);
    }
}

void LadderScrollView::InstantiateRewards(std::span<const LadderStep> steps) {
    for (const LadderStep& step : steps) {
        const Ref<LadderRewardsContentWidget> row = Instantiate(_rowTemplate, _scroller->Content->Object());
        row->Object().SetActive(true);
        row->Object().SetLocalScale(Vec3(1));
        row->Object().SetLocalPosition(Vec3(0));
        // The last step stands at the top of the list.
        row->Object().SetSiblingIndex(0);
        _rows.push_back(row);
        // The row is kept even without rewards: SetRewardsState pairs row i with step i, and
        // skipping one would shift all the rows after it.
        if (step.Rewards.empty()) {
            continue;
        }
        row->SetRewardWidgetType(static_cast<int>(step.Rewards.size()));
        for (const Reward& reward : step.Rewards) {
            // The reward's tag is split in two: the base currency chooses the strategy, and the
            // item is what the strategy is asked about.
            const auto [base, item] = gamedata::Currencies::GetCurrencyTypes(reward);
            const ILadderRewardWidgetSetupStrategy* strategy = _strategies->TryGetScoreTierWidgetContext(base);
            if (!strategy) {
                SetReward(step, reward, *row);
                continue;
            }
            const LadderInfoPopup info = strategy->GetInfoPopupContext(item);
            row->SetContext({.Score = step.ScoreText,
                             .RewardWidgetContext = {.RewardCurrencyType = reward.RewardType,
                                                     .LocalizationKey = strategy->GetRewardLocalizationKey(item),
                                                     .ShowInfoButton = info.Screen != DataTag::None}});
            // The handler holds its own copy of the popup, as `info` ends with this pass of the
            // loop. The subscription is kept in `_rowClicks` until the next ClearLadder.
            if (info.Screen != DataTag::None) {
                _rowClicks.push_back(row->OnInfoButtonClickEvent.Subscribe([this, info] { OnInfoButtonClick(info); }));
            }
            row->SetPortrait(reward.RewardType, _uiSpritesProvider->GetSprite(strategy->GetSpriteReference(item)));
        }
    }
}

// Draws a reward that has no strategy, with its amount. Rider and board tokens also get the icon
// of their base currency; for others that icon stays null. The portrait is found by the full
// reward type, not by the base.
void LadderScrollView::SetReward(const LadderStep& step, const Reward& reward, LadderRewardsContentWidget& row) const {
    const DataTag base = gamedata::Currencies::GetBaseCurrencyOrDefault(reward);
    std::shared_ptr<Sprite> currencyIcon;
    if (base == Currencies::RiderToken || base == Currencies::BoardToken) {
        currencyIcon = _uiSpritesProvider->GetSprite(_currencyConfig->GetCurrencyConfig(base).Icon);
    }
    const AssetRef portrait = _riderLadderRewardConfig->GetRewardConfig(reward.RewardType).Icon;
    row.SetContext({.Score = step.ScoreText,
                    .RewardWidgetContext = {.RewardCurrencyType = reward.RewardType,
                                            .Amount = reward.Value,
                                            .CurrencyIcon = currencyIcon,
                                            .PortraitIcon = _uiSpritesProvider->GetSprite(portrait)}});
}

// True for a tag that joins the district unlock currency with one of the known district tags. Such
// a reward sends the claim through the connection check and the download.
bool LadderScrollView::IsDistrictReward(const Reward& reward) const {
    return DataTag::IsComposite(DataTags::Districts::Tags, reward.RewardType, Currencies::DistrictUnlock);
}

// Returns the lowest step that is locked or still to be claimed, or the last step when all are
// claimed. With scores 100, 200 and 300, a high score of 250 and the first step claimed, step 1 is
// available and step 2 locked, so the focus is 1. An empty ladder gives -1.
int LadderScrollView::SetRewardsState(std::span<const LadderStep> steps, std::span<const std::string> claimedRewards,
                                      int highScore, const LadderClaimFunc& claimFunc) {
    const int count = static_cast<int>(steps.size());
    int focus = count - 1;
    for (int i = 0; i < count; ++i) {
        const LadderStep& step = steps[i];
        LadderRewardsContentWidget& row = *_rows[i];
        row.Reset();
        if (step.Score > highScore) {
            row.SetState(RewardState::Locked);
            focus = std::min(focus, i);
            continue;
        }
        // The latest step is the reached one just before the first that is out of reach: with
        // scores 100, 200 and 300 and a high score of 250, it is the step at 200. The ladder's
        // last step has no successor and so is not marked.
        const bool latest = i + 1 < count && steps[i + 1].Score > highScore;
        if (std::ranges::find(claimedRewards, step.Id) != claimedRewards.end()) {
            row.SetState(latest ? RewardState::ClaimedLatest : RewardState::Claimed);
            continue;
        }
        // Only a reached and unclaimed row gets a claim handler. It captures the step and the
        // claim function by value, because the caller's span need not live until the tap.
        _rowClicks.push_back(
            row.OnClaimButtonClickEvent.Subscribe([this, step, claimFunc] { OnClaimReward(step, claimFunc); }));
        row.SetState(latest ? RewardState::AvailableLatest : RewardState::Available);
        const bool hasDistrict =
            std::ranges::any_of(step.Rewards, [this](const Reward& reward) { return IsDistrictReward(reward); });
        // The connection is read here once, when the list is built; ClaimWithDistrict asks again
        // at the time of the tap.
        row.SetOfflineIconEnabled(hasDistrict && !_networkService->IsOnline());
        focus = std::min(focus, i);
    }
    return focus;
}

// The popup opens on the main menu's layout, whichever layout the ladder itself stands on.
void LadderScrollView::OnInfoButtonClick(const LadderInfoPopup& popup) const {
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(popup.Screen, popup.Context);
}

void LadderScrollView::OnClaimReward(LadderStep step, LadderClaimFunc claimFunc) {
    // A second tap, or a tap on a row left from before the list was rebuilt, claims nothing.
    if (_claimInFlight || _claimed.contains(step.Id)) {
        return;
    }
    // Made sure of whole before anything is granted or recorded: a step that cannot pay all it shows is not claimed.
    if (const auto refused = std::ranges::find_if_not(
            step.Rewards, [this](const Reward& reward) { return economy::CanGrant(reward, *_boxes); });
        refused != step.Rewards.end()) {
        Logs::Game().ErrorFormat("The ladder's step {0} is not claimed: {1} is nothing that it can grant", step.Id,
                                 DataTags::NameOf(refused->RewardType));
        return;
    }
    const bool hasDistrict =
        std::ranges::any_of(step.Rewards, [this](const Reward& reward) { return IsDistrictReward(reward); });
    // Without a district nothing has to be waited for, so the claim is finished within the tap.
    if (!hasDistrict) {
        GrantAndPresent(step.Id, step.Rewards, claimFunc);
        return;
    }
    // The earlier source is cancelled before it is replaced, so that a task still holding its
    // token cannot carry on beside the new one.
    if (_claimCancellation) {
        _claimCancellation->Cancel();
    }
    _claimCancellation.emplace();
    ClaimWithDistrict(step.Id, step.Rewards, claimFunc, _claimCancellation->Token()).Forget();
}

// Takes its arguments by value, since the coroutine goes on after the caller has returned and
// references could dangle across the wait. Nothing is granted until the download has succeeded.
Task<> LadderScrollView::ClaimWithDistrict(std::string id, std::vector<Reward> rewards, LadderClaimFunc claimFunc,
                                           CancellationToken token) {
    // Turns away further taps on any step while the claim waits. Every exit clears it again except
    // the one for a cancelled token.
    _claimInFlight = true;
    std::vector<DataTag> content;
    std::string failing;
    // Collects all districts of the step first, so that one unknown district stops the claim
    // before anything is downloaded.
    for (const Reward& reward : rewards) {
        if (!IsDistrictReward(reward)) {
            continue;
        }
        const DataTag district = DataTag::Composite(reward.RewardType, Currencies::DistrictUnlock);
        const std::optional<run::DistrictModel> model = _districtDataProvider->TryGetDistrict(district);
        if (!model) {
            failing = Format("The District with DataTag: {0} is not available", district.Id());
            break;
        }
        content.push_back(model->DataTag);
    }
    if (!failing.empty()) {
        _claimInFlight = false;
        ShowOfflinePopup();
        Logs::Game().Error(Format("Error while claiming District reward: {0}: {1}", id, failing));
        co_return;
    }
    if (!_networkService->IsOnline()) {
        _claimInFlight = false;
        ShowOfflinePopup();
        co_return;
    }
    const Task<> download = _downloadContentFlow->DownloadContent(true, content);
    co_await download.Done();
    // This has to come before any member is used: OnDestroy cancels the token, and the component
    // may be gone by now.
    if (token.IsCancellationRequested()) {
        co_return;
    }
    _claimInFlight = false;
    if (download.IsFaulted() || download.IsCanceled()) {
        // Rethrown only to tell the outcomes apart by type: a declined download stays silent,
        // while other errors show the popup and are logged.
        try {
            std::rethrow_exception(download.Error());
        } catch (const CancelDownloadContentException&) {
            // The player declined: nothing is claimed, and the step stays available.
        } catch (const std::exception& error) {
            ShowOfflinePopup();
            Logs::Game().Error(Format("Error while claiming District reward: {0}: {1}", id, ExceptionText(error)));
        }
        co_return;
    }
    // Checked again because UpdateLadder may have run during the download and brought a list in
    // which the step is already claimed.
    if (!_claimed.contains(id)) {
        GrantAndPresent(id, rewards, claimFunc);
    }
}

// Grants the rewards one by one, then chooses a single way to present them. A coin beside a
// district shows only the district screen; a box beside a district goes to the reward sequence
// without the district; coins alone go to the sequence as a list.
void LadderScrollView::GrantAndPresent(const std::string& id, std::span<const Reward> rewards,
                                       const LadderClaimFunc& claimFunc) {
    std::vector<economy::ClaimResult> results;
    bool recorded = false;
    for (const Reward& reward : rewards) {
        const LadderClaim claim = claimFunc(id, reward);
        // One recorded reward is enough to count the step as claimed. If no call recorded it,
        // nothing is presented.
        recorded = recorded || claim.Recorded;
        if (claim.Result.ClaimType != DataTag::None) {
            results.push_back(claim.Result);
        }
    }
    if (!recorded) {
        return;
    }
    // Noted before anything is presented, so that a further tap is refused even if the owner has
    // not updated the list yet.
    _claimed.insert(id);
    const auto district = std::ranges::find(results, Currencies::DistrictUnlock, &economy::ClaimResult::ClaimType);
    // A rider, board or box beside a district is presented instead of it, so that a box is always opened and paid; the
    // district is the player's either way.
    const bool otherUnlock = std::ranges::any_of(results, [](const economy::ClaimResult& result) {
        return result.ClaimType == Currencies::RiderUnlock || result.ClaimType == Currencies::BoardUnlock ||
               result.ClaimType == Currencies::MysteryBoxUnlock;
    });
    const bool districtShown = district != results.end() && !otherUnlock;
    // A coin or key waits for its widget only where a screen will show it: the sequence takes out again those beside
    // an unlock, and without the list screen nothing would ever count them into the bar.
    const bool listShown =
        !otherUnlock && district == results.end() && OwnLayout().Contains(DataTags::Screens::MysteryBoxRewards);
    if (listShown || otherUnlock) {
        for (const economy::ClaimResult& result : results) {
            if (IsCoinOrKey(result)) {
                economy::CurrencyPresenter::AddUnclaimedCurrency(result);
            }
        }
    }
    // Erasing may invalidate the `district` iterator, so this branch has to return without using
    // it again.
    if (!districtShown) {
        std::erase_if(
            results, [](const economy::ClaimResult& result) { return result.ClaimType == Currencies::DistrictUnlock; });
        // Can be empty when no reward gave a result with a claim type; then there is nothing to
        // present.
        if (!results.empty()) {
            _rewardSequence->PresentReward(results, _layout.LayoutID);
        }
        return;
    }
    // The district is what the player sees; nothing else of the step is presented.
    const DataTag unlocked = DataTag::Composite(district->ClaimedReward.RewardType, Currencies::DistrictUnlock);
    // The screen is not opened a second time over itself. The rewards have been granted by now
    // either way.
    if (OwnLayout().IsShowing(DataTags::Screens::DistrictUnlockReward)) {
        return;
    }
    auto context = std::make_shared<DistrictUnlockContext>();
    context->Value = unlocked;
    OwnLayout().Show(DataTags::Screens::DistrictUnlockReward, std::move(context));
}

// Shown for a lost connection, and equally for a district without a model or a download that
// failed. It opens on the main menu's layout, not on the ladder's own.
void LadderScrollView::ShowOfflinePopup() const {
    auto context = std::make_shared<ScreenDialogue::Context>();
    context->DialogueType = ScreenDialogue::DialogueType::Ok;
    context->TitleLocalizedKey = "ui.screen_popup_offline.server_offline_title";
    context->BodyLocalizedKey = "ui.screen_popup_offline.server_offline_message";
    UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::OfflinePopup, std::move(context));
}

} // namespace kestrel::ui
