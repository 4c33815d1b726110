/*
 * Turns the steps of a ladder into widgets: a background band for each step, a button handed to
 * that band, and a tile in the button for each reward. Two separate decisions steer the work: the
 * number and kind of a step's rewards choose the button's layout, and the kind of a single reward
 * chooses its tile's template, text, picture and colours. Templates, sprites and names come from
 * the services given to the builder, and the finished rungs go back to the caller in step order.
 * Click bindings and reward states are not set here, so the caller has to add them.
 */
#include "ui/screens/ladders/trials/TrialLadderBuilder.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/riders/RiderRoster.h"
#include "engine/base/Format.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "run/track/themes/Districts.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {
namespace {

namespace Currencies = DataTags::Currencies;
using gamedata::Reward;
using RewardType = TrialLadderBuilder::RewardType;

// These kinds get the wide button even when they are a step's only reward.
bool IsUnlockOrBox(DataTag base) {
    return base == Currencies::MysteryBoxUnlock || base == Currencies::BoardUnlock ||
           base == Currencies::DistrictUnlock || base == Currencies::RiderUnlock;
}

// An empty key gives an empty text without a lookup.
std::string Localized(std::string_view key) {
    return key.empty() ? std::string() : Localization::GetString(key);
}

} // namespace

// Expects the lowest step first. Each new band goes to the front of its siblings, so steps A, B
// and C end up as C, B, A in the content, while the returned rungs stay A, B, C. Callers rely on
// that to match a rung with its step by index.
std::vector<LadderStepInstance> TrialLadderBuilder::CreateLadder(std::span<const trials::TrialLadderStep> steps,
                                                                 const Ref<SceneObject>& contentParent,
                                                                 LadderType type) const {
    std::vector<LadderStepInstance> rungs;
    rungs.reserve(steps.size());
    for (const trials::TrialLadderStep& step : steps) {
        rungs.push_back(CreateStep(step, contentParent, type));
    }
    return rungs;
}

// The button is made apart from the band and then handed over, and it is filled last. If one of
// the two could not be made, the handover is skipped; without a button the rung also has no tiles.
LadderStepInstance TrialLadderBuilder::CreateStep(const trials::TrialLadderStep& step,
                                                  const Ref<SceneObject>& contentParent, LadderType ladderType) const {
    const std::vector<RewardType> kinds = DetectRewardTypes(step);
    LadderStepInstance rung{.Step = step};
    rung.Background = CreateBackground(ladderType, contentParent);
    rung.Button = CreateButtonForLayout(DetectLayout(step), step.LadderStepId, step.Rewards);
    if (rung.Button && rung.Background) {
        rung.Background->ReceiveButton(Ref<SceneObject>(&rung.Button->Object()));
    }
    if (rung.Button) {
        rung.Content = FillButtonWithContent(step, kinds, *rung.Button);
    }
    return rung;
}

// Adds exactly one kind for each reward, whatever its type, because FillButtonWithContent pairs
// rewards and kinds by index. Leaving one out would give the later rewards the wrong tiles.
std::vector<RewardType> TrialLadderBuilder::DetectRewardTypes(const trials::TrialLadderStep& step) {
    std::vector<RewardType> kinds;
    for (const Reward& reward : step.Rewards) {
        // The base says what sort of reward it is, and the item says which one. Only mystery boxes
        // need both: the base MysteryBoxUnlock with the item MysteryBox_BoardToken becomes
        // BoardTokenBox.
        const auto [base, item] = gamedata::Currencies::GetCurrencyTypes(reward);
        // Coin is also the fallback, so a base that no branch below names is shown as coins with
        // the reward's value.
        RewardType kind = RewardType::Coin;
        if (base == Currencies::MysteryBoxUnlock) {
            if (item == DataTags::ShopProducts::MysteryBox_BoardToken) {
                kind = RewardType::BoardTokenBox;
            } else if (item == DataTags::ShopProducts::MysteryBox_RiderToken) {
                kind = RewardType::RiderTokenBox;
            } else {
                Logs::UI().Exception(UnhandledMysteryBoxException(
                    Format("No such mystery box defined for ladder layout: {0}", DataTags::NameOf(item))));
            }
        } else if (base == Currencies::BoardUnlock) {
            kind = RewardType::BoardUnlock;
        } else if (base == Currencies::DistrictUnlock) {
            kind = RewardType::District;
        } else if (base == Currencies::RiderUnlock) {
            kind = RewardType::RiderUnlock;
        } else if (base == Currencies::Key) {
            kind = RewardType::Key;
        } else if (base == Currencies::GlobalRunBonus) {
            kind = RewardType::GlobalRunBonus;
        } else if (base == Currencies::BoardToken) {
            kind = RewardType::BoardToken;
        } else if (base == Currencies::RiderToken) {
            kind = RewardType::RiderToken;
        }
        kinds.push_back(kind);
    }
    return kinds;
}

// Two rewards of any kind give Wide, as does a lone board unlock. A lone reward of 500 coins gives
// Single, and so does a step without rewards.
LayoutType TrialLadderBuilder::DetectLayout(const trials::TrialLadderStep& step) {
    if (step.Rewards.size() > 1) {
        return LayoutType::Wide;
    }
    if (step.Rewards.size() == 1 && IsUnlockOrBox(gamedata::Currencies::GetBaseCurrencyOrDefault(step.Rewards[0]))) {
        return LayoutType::Wide;
    }
    return LayoutType::Single;
}

// Without a parent the object starts below the inactive parent, where it waits until a button or a
// band receives it. Scale and active flag are set here so that the result does not depend on how
// the template was saved.
Ref<SceneObject> TrialLadderBuilder::Make(const AssetRef& templateRef, const Ref<SceneObject>& parent) const {
    const Ref<SceneObject> made = DIHelpers::InstantiateWithContext(_contextObject, LoadTemplate(templateRef.Address),
                                                                    parent ? parent : GetOrCreateInactiveParent());
    made->SetLocalScale(Vec3(1));
    made->SetActive(true);
    return made;
}

Ref<TrialLadderBackgroundWidget> TrialLadderBuilder::CreateBackground(LadderType type,
                                                                      const Ref<SceneObject>& contentParent) const {
    const TrialLadderConfig::BackgroundTemplates& backgrounds = _s.Description.Backgrounds;
    // Stays null when the value matches none of the cases. The check after the switch then reports
    // it and returns an empty reference, which CreateStep and SetRungState both allow for. Leaving
    // out a default case lets compilers warn when a new ladder type is not handled.
    const AssetRef* templateRef = nullptr;
    switch (type) {
    case LadderType::Trials:
        templateRef = &backgrounds.Trial;
        break;
    case LadderType::Experience:
        templateRef = &backgrounds.Experience;
        break;
    case LadderType::Highscore:
        templateRef = &backgrounds.Highscore;
        break;
    }
    if (!templateRef) {
        Logs::Game().Exception(BackgroundNotSetupException(
            Format("LadderBackground could not be created for case: {0}", static_cast<int>(type))));
        return {};
    }
    const Ref<SceneObject> band = Make(*templateRef, contentParent);
    // Later steps stand above earlier ones.
    band->SetSiblingIndex(0);
    return band->GetComponent<TrialLadderBackgroundWidget>();
}

// Gives the button the step's id and rewards, which its click bindings later pass back to the
// presenter. The context is therefore set before the button is returned and bound.
Ref<TrialLadderButtonWidget> TrialLadderBuilder::CreateButtonForLayout(LayoutType type, const std::string& ladderStepId,
                                                                       std::span<const Reward> rewards) const {
    TrialLadderButtonWidget::WidgetContext context{
        .LadderStepId = ladderStepId, .ClaimedSprite = _s.Sprites.GetSprite(_s.Description.Sprites.ClaimedReward)};
    const AssetRef* templateRef = nullptr;
    switch (type) {
    case LayoutType::Single:
        templateRef = &_s.Description.Buttons.Single;
        // DetectLayout chooses Single for at most one reward, so taking only the first loses
        // nothing. A caller that passes Single with more rewards would have the rest left out of
        // the button.
        if (!rewards.empty()) {
            context.Rewards.push_back(rewards.front());
        }
        break;
    case LayoutType::Wide:
        templateRef = &_s.Description.Buttons.Wide;
        context.Rewards.assign(rewards.begin(), rewards.end());
        // The tooltip is meant for a step that holds one mystery box and nothing else. A box
        // together with coins shows none, and neither does a lone rider unlock.
        context.ShowTooltip = rewards.size() == 1 && gamedata::Currencies::GetBaseCurrencyOrDefault(rewards[0]) ==
                                                         Currencies::MysteryBoxUnlock;
        break;
    }
    if (!templateRef) {
        Logs::UI().Exception(UnhandledLadderButtonException(
            Format("Unhandled case for {0}. Can not produce button.", static_cast<int>(type))));
        return {};
    }
    // No parent is given here, since the band takes the button over in CreateStep.
    const Ref<TrialLadderButtonWidget> button = Make(*templateRef, {})->GetComponent<TrialLadderButtonWidget>();
    button->SetContext(std::move(context));
    return button;
}

// Fills the whole context first and creates the object only after the switch, so a kind that is
// not handled returns an empty reference and leaves no stray object behind. The helpers below
// capture locals by reference and must not outlive the call.
Ref<TrialLadderButtonContentWidget> TrialLadderBuilder::MakeTile(const Reward& reward, RewardType kind,
                                                                 const Ref<SceneObject>& parent) const {
    const TrialLadderDescription& d = _s.Description;
    const DataTag item = gamedata::Currencies::GetCurrencyTypes(reward).Item;
    const auto sprite = [&](const SpriteReference& reference) { return _s.Sprites.GetSprite(reference); };
    // The icon lookups are lambdas so that they run only for the kinds that use them; the item
    // names a rider only for rider rewards.
    const auto riderIcon = [&] { return sprite(_s.Sprites.GetRiderSpriteReferences(item).Icon); };
    // Looked up by the reward's type and not by its item, so rewards of one type share an icon
    // whichever board they are for.
    const auto rewardIcon = [&] { return sprite(_s.RiderLadderRewards.GetRewardConfig(reward.RewardType).Icon); };
    const std::string amount = std::to_string(reward.Value);

    // The standard template and name hold unless a case replaces them, as the unlocks, boxes and
    // districts do.
    const AssetRef* templateRef = &d.ButtonContents.Standard;
    std::string name = "Single content";
    // Off by default; the two token kinds turn it on, because their tiles show a token sprite as
    // well as the portrait.
    TrialLadderButtonContentWidget::WidgetContext context{.ShowingCurrency = false};
    const auto colors = [&](const ColorPair& pair) {
        context.BackgroundColor = pair.Color;
        context.GlowColor = pair.Glow;
    };
    switch (kind) {
    case RewardType::Coin:
        context.RewardText = amount;
        context.Amount = reward.Value;
        context.PortraitSprite = sprite(d.Sprites.Coins);
        colors(d.Colors.Coin);
        break;
    case RewardType::Key:
        context.RewardText = amount;
        context.Amount = reward.Value;
        context.PortraitSprite = sprite(d.Sprites.Keys);
        colors(d.Colors.Key);
        break;
    case RewardType::RiderToken:
        context.RewardText = amount;
        context.Amount = reward.Value;
        context.CurrencySprite = sprite(d.Sprites.RiderToken);
        context.PortraitSprite = riderIcon();
        context.ShowingCurrency = true;
        colors(d.Colors.RiderToken);
        break;
    case RewardType::RiderUnlock: {
        templateRef = &d.ButtonContents.RiderUnlock;
        name = "Rider unlock content";
        // A rider without meta information gets an empty name, and the tile is still made.
        const economy::CharacterMetaInfo* meta = _s.Characters.GetCharacterMetaByTag(item);
        context.RewardText = meta ? Localized(meta->NameKey) : std::string();
        context.PortraitSprite = riderIcon();
        colors(d.Colors.Rider);
        break;
    }
    // Both boxes share the template, colours and way of finding the name; only the picture depends
    // on the kind.
    case RewardType::RiderTokenBox:
    case RewardType::BoardTokenBox:
        templateRef = &d.ButtonContents.MysteryBox;
        name = "MysteryBox content";
        context.RewardText = Localized(LocalizationHelper::MysteryBoxKeys::GetKeyFromDataTag(item));
        context.PortraitSprite =
            sprite(kind == RewardType::RiderTokenBox ? d.Sprites.RiderTokenBox : d.Sprites.BoardTokenBox);
        colors(d.Colors.MysteryBox);
        break;
    case RewardType::BoardToken:
        context.RewardText = amount;
        context.Amount = reward.Value;
        context.CurrencySprite = sprite(d.Sprites.BoardToken);
        context.PortraitSprite = rewardIcon();
        context.ShowingCurrency = true;
        colors(d.Colors.BoardToken);
        break;
    case RewardType::BoardUnlock:
        templateRef = &d.ButtonContents.BoardUnlock;
        name = "Board unlock content";
        // The name takes two steps: the board's own key is put into the pattern for board names,
        // and the resulting key is then localized.
        context.RewardText = Localized(
            Format(LocalizationHelper::BoardDetailKeys::BoardName, _s.Boards.GetBoardOrDefault(item).LocalizationKey));
        context.PortraitSprite = rewardIcon();
        colors(d.Colors.BoardUnlock);
        break;
    case RewardType::District: {
        templateRef = &d.ButtonContents.District;
        name = "District content";
        const std::optional<run::DistrictModel> district = _s.Districts.TryGetDistrict(item);
        context.RewardText = district ? Localized(district->NameKey) : std::string();
        context.PortraitSprite = sprite(d.Sprites.HarborDistrict);
        colors(d.Colors.District);
        break;
    }
    case RewardType::GlobalRunBonus:
        // The plus sign marks an addition, so a value of 5 reads "+5".
        context.RewardText = "+" + amount;
        context.CurrencySprite = sprite(d.Sprites.GlobalRunBonus);
        colors(d.Colors.GlobalRunBonus);
        break;
    // Reached only by a kind without a case above. The empty result is skipped by
    // FillButtonWithContent, so the step's other tiles still appear.
    default:
        Logs::UI().Exception(UnhandledLadderButtonContentException(
            Format("Unhandled case for {0}. Can not produce button content.", static_cast<int>(kind))));
        return {};
    }
    const Ref<SceneObject> tile = Make(*templateRef, parent);
    tile->SetName(name);
    const Ref<TrialLadderButtonContentWidget> widget = tile->GetComponent<TrialLadderButtonContentWidget>();
    widget->SetContext(context);
    return widget;
}

// Makes the tiles without a parent and hands them to the button in one call, in the order of the
// rewards. The returned list holds the same tiles, so that their state can be set later.
std::vector<Ref<TrialLadderButtonContentWidget>>
TrialLadderBuilder::FillButtonWithContent(const trials::TrialLadderStep& step, std::span<const RewardType> rewardTypes,
                                          TrialLadderButtonWidget& buttonWidget) const {
    std::vector<Ref<TrialLadderButtonContentWidget>> tiles;
    std::vector<Ref<SceneObject>> objects;
    // Bounded by both lists, so a shorter list of kinds cannot be read past its end.
    for (std::size_t i = 0; i < step.Rewards.size() && i < rewardTypes.size(); ++i) {
        // A reward without a tile leaves no gap: if the second of three fails, the third becomes
        // tile 1. A tile's index is therefore not always the index of its reward.
        if (const Ref<TrialLadderButtonContentWidget> tile = MakeTile(step.Rewards[i], rewardTypes[i], {})) {
            tiles.push_back(tile);
            objects.emplace_back(&tile->Object());
        }
    }
    buttonWidget.ReceiveButtonContent(objects);
    return tiles;
}

} // namespace kestrel::ui
