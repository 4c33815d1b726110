/*
 * Refuses game data that breaks a rule of use, by throwing a GamedataRuleException at the first
 * breach. CheckDocument picks a document by its key and hands it to the Check overload for its
 * type, whose rules look within that document; CheckReferences does the same with References,
 * whose rules look tags and ids up in other documents of the collection. Types without rules fall
 * to the empty catch-all overloads. The rules build a place such as `riders[2].perks[0]` as they
 * descend, and Fail puts it in front of the message.
 */
#include "gamedata/UsableRules.h"

#include "engine/base/Strings.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataRules.h"
#include "gamedata/Grants.h"
#include "gamedata/Queries.h"

namespace kestrel::gamedata::UsableRules {
namespace {

namespace Products = DataTags::ShopProducts;
namespace CostTypes = DataTags::CostTypes;

// Callers rely on this not returning: the lines after a failed test take the condition as met, and
// a later breach goes unreported until the first is mended.
[[noreturn]] void Fail(std::string_view place, std::string_view message) {
    throw GamedataRuleException(fmt::format("{}: {}", place, message));
}

std::string Indexed(std::string_view place, std::size_t index) {
    return fmt::format("{}[{}]", place, index);
}

void RequireKind(std::string_view place, DataTag tag, DataTagNamespace space) {
    if (!BelongsToNamespace(tag, space)) {
        Fail(place, DataTags::NameOf(tag) + " is a tag of the wrong kind for its place");
    }
}

/// `payer` names who pays in the message: "the season pass".
void RequireRewards(std::string_view place, std::span<const Reward> rewards, auto grants, std::string_view payer) {
    // `grants` is a type parameter because ClaimableOrBox passes a lambda that captures the
    // collection, which a plain function pointer could not hold. An empty list passes.
    for (std::size_t index = 0; index < rewards.size(); ++index) {
        if (!grants(rewards[index].RewardType)) {
            Fail(Indexed(place, index) + ".rewardType",
                 fmt::format("{} is nothing that {} can grant", DataTags::NameOf(rewards[index].RewardType), payer));
        }
    }
}

void RequirePrizes(std::string_view place, std::span<const WeightedReward> prizes, bool (*grants)(DataTag),
                   std::string_view payer) {
    for (std::size_t index = 0; index < prizes.size(); ++index) {
        if (!grants(prizes[index].RewardType)) {
            Fail(Indexed(place, index) + ".rewardType",
                 fmt::format("{} is nothing that {} can grant", DataTags::NameOf(prizes[index].RewardType), payer));
        }
    }
}

/// The shop sells at a price of one of these kinds; an unknown kind leaves the item without a price.
void RequireCostType(std::string_view place, const CostInfo& cost) {
    // None is refused as well, so an item must state its kind of price even when it is free; the
    // starter pack, which may go without a price, has a test of its own.
    if (cost.Type != CostTypes::SoftCurrency && cost.Type != CostTypes::Ad && cost.Type != CostTypes::Incremental &&
        cost.Type != CostTypes::Free) {
        Fail(fmt::format("{}.type", place), DataTags::NameOf(cost.Type) + " is no cost type");
    }
}

void CheckBoard(std::string_view place, const BoardData& board) {
    RequireKind(fmt::format("{}.dataTag", place), board.DataTag, DataTagNamespace::Boards);
    // A board may go without a perk, so None skips the kind test instead of having to pass it.
    if (board.Perk != DataTag::None) {
        RequireKind(fmt::format("{}.Perk", place), board.Perk, DataTagNamespace::BoardPerks);
    }
}

void RequireSpan(std::string_view place, const std::string& text) {
    if (!TimeSpan::TryParse(text)) {
        Fail(place, fmt::format("{} is no span of time", Strings::Quote(text)));
    }
}

// Overload resolution prefers a plain function to this template when both fit equally, so a
// document type gets rules by gaining its own overload. That overload must stand above
// CheckDocument, or the call there would not see it and this empty one would run without
// complaint.
void Check(const Collection&, const auto&) {}

void Check(const Collection&, const RiderCollection& document) {
    // Every start would fail on a set without anybody to run as.
    if (document.Riders.empty()) {
        Fail("riders", "the game data has no riders");
    }
    for (std::size_t index = 0; index < document.Riders.size(); ++index) {
        const Rider& rider = document.Riders[index];
        const std::string place = Indexed("riders", index);
        RequireKind(place + ".dataTag", rider.DataTag, DataTagNamespace::Character);
        for (std::size_t perk = 0; perk < rider.Perks.size(); ++perk) {
            RequireKind(Indexed(place + ".perks", perk), rider.Perks[perk], DataTagNamespace::RiderPerks);
        }
    }
}

void Check(const Collection&, const BoardCollection& document) {
    CheckBoard("defaultBoard", document.DefaultBoard);
    for (std::size_t index = 0; index < document.Boards.size(); ++index) {
        CheckBoard(Indexed("boards", index), document.Boards[index]);
    }
}

/// The game reads these names, in any case, and no other.
void Check(const Collection&, const FeatureData& document) {
    // Entries are lower-cased before the comparison and these lists are not, so a word added here
    // must be in lower case: `Enabled` in the data matches `enabled`, but an `Enabled` in the list
    // would match nothing.
    constexpr std::string_view Names[] = {"shop", "ads"};
    constexpr std::string_view States[] = {"", "true", "enabled", "false", "disabled"};
    for (std::size_t index = 0; index < document.Entries.size(); ++index) {
        const FeatureDataEntry& entry = document.Entries[index];
        const std::string place = Indexed("features", index);
        if (std::ranges::find(Names, engine::Strings::ToLower(entry.Feature)) == std::end(Names)) {
            Fail(place + ".feature",
                 fmt::format("{} is no feature that the game data switches", Strings::Quote(entry.Feature)));
        }
        if (std::ranges::find(States, engine::Strings::ToLower(entry.FeatureState)) == std::end(States)) {
            Fail(place + ".state", fmt::format("{} is no state of a feature", Strings::Quote(entry.FeatureState)));
        }
    }
}

/// A schedule that does not read would never run; the introduction trial's start is the player's own.
void Check(const Collection&, const TrialCollection& document) {
    for (std::size_t index = 0; index < document.Schedules.size(); ++index) {
        const TrialSchedule& schedule = document.Schedules[index];
        const std::string place = Indexed("schedules", index);
        RequireKind(place + ".typeTag", schedule.TypeTag, DataTagNamespace::Trials);
        // The right kind is not enough: the schedule holds just a tag, and the trial it names must
        // be one of this document's own.
        if (std::ranges::none_of(document.Trials,
                                 [&](const TrialGameData& trial) { return trial.TypeTag == schedule.TypeTag; })) {
            Fail(place + ".typeTag", DataTags::NameOf(schedule.TypeTag) + " is no trial of the trials");
        }
        // This is the parser of the queries rather than a plain date parse, so the 12-hour form
        // with AM or PM passes, while a time of 13:00 PM fails.
        if (!TrialExtensions::TryParseStartDate(schedule.StartDate)) {
            Fail(place + ".startDate", fmt::format("{} is no date", Strings::Quote(schedule.StartDate.Text())));
        }
        RequireSpan(place + ".duration", schedule.Duration);
    }
    RequireKind("introductionTrial.typeTag", document.IntroductionTrial.TypeTag, DataTagNamespace::Trials);
    RequireSpan("introductionTrial.duration", document.IntroductionTrial.Duration);
    RequireSpan("claimDelay", document.ClaimDelay);
}

void Check(const Collection&, const ShopCollection& document) {
    // A starter pack without a price of its own is not on offer.
    const CostInfo& pack = document.starterPackInfo.Cost;
    if (pack.Type != DataTag::None && pack.Type != CostTypes::SoftCurrency && pack.Type != CostTypes::Ad) {
        Fail("starterPack.cost.type", DataTags::NameOf(pack.Type) + " is no cost type of the starter pack");
    }
    // A collection without categories passes; a category, once listed, needs at least one item,
    // and each item at least one product. What the products name is left to References, as that
    // needs the mystery boxes.
    for (std::size_t category = 0; category < document.Categories.size(); ++category) {
        const std::vector<ShopItemInfo>& items = document.Categories[category].Items;
        if (items.empty()) {
            Fail(Indexed("categories", category) + ".items", "the category has no items");
        }
        for (std::size_t index = 0; index < items.size(); ++index) {
            const std::string place = fmt::format("categories[{}].items[{}]", category, index);
            if (items[index].Products.empty()) {
                Fail(place + ".products", "the item has no products");
            }
            RequireCostType(place + ".costInfo", items[index].CostInfo);
        }
    }
}

void Check(const Collection&, const ShopV2ProductsCollection& document) {
    for (std::size_t index = 0; index < document.ShopProducts.size(); ++index) {
        const ShopV2Product& product = document.ShopProducts[index];
        const std::string place = Indexed("Products", index);
        if (product.Items.empty()) {
            Fail(place + ".Product items", "the product holds nothing");
        }
        RequireCostType(place + ".costInfo", product.CostInfo);
    }
}

void Check(const Collection&, const MysteryBoxCollection& document) {
    for (std::size_t index = 0; index < document.MysteryBoxes.size(); ++index) {
        const MysteryBox& box = document.MysteryBoxes[index];
        const std::string place = Indexed("mysteryBoxes", index);
        // The daily shop's rule recognises its box keys by this same namespace and then looks for
        // a box with an equal tag, so a box of another kind could not be found there.
        RequireKind(place + ".dataTag", box.DataTag, DataTagNamespace::ShopProducts);
        RequirePrizes(place + ".rewards", box.Rewards, Grants::IsBoxPrize, "a box");
        RequirePrizes(place + ".jackpotRewards", box.JackpotRewards, Grants::IsBoxPrize, "a box");
    }
}

void Check(const Collection&, const DailyAdRewardData& document) {
    for (std::size_t index = 0; index < document.AdSlots.size(); ++index) {
        // The unlock of a rider passes as a box prize and fails here, since a gift has no box to
        // pick the rider from.
        RequirePrizes(Indexed("adSlots", index) + ".rewards", document.AdSlots[index].Rewards, Grants::IsGiftPrize,
                      "a daily gift");
    }
}

/// A mission pays into the wallet, which holds counts and unlocks nothing; a daily one pays season points too.
template <class Mission>
void CheckMissions(std::string_view place, const std::vector<Mission>& missions, bool (*grants)(DataTag)) {
    for (std::size_t index = 0; index < missions.size(); ++index) {
        RequireRewards(Indexed(place, index) + ".rewards", missions[index].Rewards, grants, "a mission");
    }
}

/// A meta mission of these kinds counts only what happens to the tag that it names.
void CheckMetaTags(std::string_view place, const std::vector<MetaMissionData>& missions) {
    for (std::size_t index = 0; index < missions.size(); ++index) {
        const MetaMissionData& mission = missions[index];
        const auto require = [&](std::string_view field, DataTag tag) {
            if (tag == DataTag::None) {
                Fail(fmt::format("{}.{}", Indexed(place, index), field),
                     fmt::format("a mission of the type {} counts nothing without it", EnumName(mission.Type)));
            }
        };
        // Each of these types is tested for the one tag that its counting depends on: a
        // Buy_Product mission passes without a rider and fails without a product. Other types pass
        // whatever their tags hold.
        switch (mission.Type) {
        case MetaMissionType::Use_Currency:
            require("currencyTag", mission.CurrencyTag);
            break;
        case MetaMissionType::Upgrade_ToLevel:
            require("rider", mission.RiderTag);
            break;
        case MetaMissionType::Buy_Product:
            require("productTag", mission.ProductTag);
            break;
        default:
            break;
        }
    }
}

void Check(const Collection&, const DailyMissionCollection& document) {
    CheckMissions("gameplayMissions", document.GameplayMissions, Grants::IsDailyMissionReward);
    CheckMissions("metaMissions", document.MetaMissions, Grants::IsDailyMissionReward);
    CheckMetaTags("metaMissions", document.MetaMissions);
}

void Check(const Collection&, const MainlineMissionsCollection& document) {
    for (std::size_t index = 0; index < document.MissionSets.size(); ++index) {
        const MainlineMissionSetData& set = document.MissionSets[index];
        const std::string place = Indexed("missionSets", index);
        // IsWalletCount leaves out season points, so a reward that a daily mission may pay fails
        // in a mission set, whose own rewards keep to the same limit.
        CheckMissions(place + ".gameplayMissions", set.GameplayMissions, Grants::IsWalletCount);
        CheckMissions(place + ".metaMissions", set.MetaMissions, Grants::IsWalletCount);
        CheckMetaTags(place + ".metaMissions", set.MetaMissions);
        RequireRewards(place + ".rewards", set.Rewards, Grants::IsWalletCount, "a mission set");
    }
}

/// What the reward service grants, or a box of the boxes, which the presentation opens.
auto ClaimableOrBox(const Collection& collection) {
    // The lambda keeps a reference, not a copy, so it must not outlive the collection; the boxes
    // are read anew when it is called.
    return [&collection](DataTag rewardType) {
        const DataTag box = Grants::BoxOfUnlock(rewardType);
        // For `Currencies.MysteryBoxUnlock^ShopProducts.NAME`, IsClaimable says no, BoxOfUnlock
        // gives `ShopProducts.NAME`, and the reward passes if a held box carries that tag. The
        // test for None keeps a reward that unlocks no box from being compared with the boxes at
        // all.
        return Grants::IsClaimable(rewardType) ||
               (box != DataTag::None &&
                std::ranges::any_of(collection.MysteryBoxCollection.MysteryBoxes,
                                    [box](const MysteryBox& held) { return held.DataTag == box; }));
    };
}

// Ladder steps are checked under References although their rewards sit in the ladder's own
// document, since a box unlock can be judged only against the mystery boxes.
void CheckSteps(const Collection& collection, std::string_view place, const std::vector<LadderStep>& steps,
                std::string_view payer) {
    for (std::size_t index = 0; index < steps.size(); ++index) {
        RequireRewards(Indexed(place, index) + ".rewards", steps[index].Rewards, ClaimableOrBox(collection), payer);
    }
}

/// The season pass shows the latest season to have begun, so it needs one.
void Check(const Collection&, const SeasonPassGameData& document) {
    if (document.Seasons.empty()) {
        Fail("seasons", "the season pass needs a season");
    }
}

// The counterpart of the empty Check, under the same condition: an overload with real work must
// stand above CheckReferences to be chosen.
void References(const Collection&, const auto&) {}

/// A shop shows the sections that its ids name.
void References(const Collection& collection, const ShopV2Collection& document) {
    const std::vector<ShopV2Section>& sections = collection.ShopSectionsCollection.ShopSections;
    for (std::size_t shop = 0; shop < document.Shops.size(); ++shop) {
        const std::vector<int>& ids = document.Shops[shop].ShopSectionIds;
        for (std::size_t index = 0; index < ids.size(); ++index) {
            // Sections are found by their Id member, not by their position: id 7 needs a section
            // whose Id is 7, however many sections there are. A shop without ids passes.
            if (std::ranges::find(sections, ids[index], &ShopV2Section::Id) == sections.end()) {
                Fail(fmt::format("Shops[{}].ShopSectionIds[{}]", shop, index),
                     fmt::format("{} is no section of the shop sections", ids[index]));
            }
        }
    }
}

void References(const Collection& collection, const LadderCollection& document) {
    for (std::size_t index = 0; index < document.RiderLadders.size(); ++index) {
        CheckSteps(collection, Indexed("ladderCollection", index) + ".riderLadderSteps",
                   document.RiderLadders[index].RiderLadderSteps, "a ladder");
    }
}

void References(const Collection& collection, const PlayerLadder& document) {
    CheckSteps(collection, "playerLadderSteps", document.PlayerLadderSteps, "the player ladder");
}

void References(const Collection& collection, const TrialCollection& document) {
    for (std::size_t index = 0; index < document.Trials.size(); ++index) {
        CheckSteps(collection, Indexed("trials", index) + ".ladderSteps", document.Trials[index].LadderSteps,
                   "a trial's ladder");
    }
}

void References(const Collection& collection, const SeasonPassGameData& document) {
    const auto grants = ClaimableOrBox(collection);
    for (std::size_t season = 0; season < document.Seasons.size(); ++season) {
        const std::vector<SeasonTierGameData>& tiers = document.Seasons[season].Tiers;
        for (std::size_t index = 0; index < tiers.size(); ++index) {
            const std::string place = fmt::format("seasons[{}].tiers[{}]", season, index);
            // Both rewards of a tier must be grantable, the free one being tested first. The
            // braces copy the two rewards into a temporary list that lives through the loop; the
            // field names decay to one pointer type, which gives the two pairs the same type, as
            // such a list needs.
            for (const auto& [field, reward] :
                 {std::pair{".freeReward.reward", tiers[index].FreeReward.Reward},
                  std::pair{".premiumReward.reward", tiers[index].PremiumReward.Reward}}) {
                if (!grants(reward.RewardType)) {
                    Fail(place + field + ".rewardType", fmt::format("{} is nothing that the season pass can grant",
                                                                    DataTags::NameOf(reward.RewardType)));
                }
            }
        }
    }
}

/// The shop grants the premium pass, the starter pack's fixed contents, a box of the boxes, and a currency product of
/// what the reward service grants.
void CheckProducts(const Collection& collection, std::string_view place, std::span<const ShopProductInfo> products) {
    for (std::size_t index = 0; index < products.size(); ++index) {
        const DataTag tag = products[index].ProductDataTag;
        const bool box = std::ranges::any_of(collection.MysteryBoxCollection.MysteryBoxes,
                                             [tag](const MysteryBox& held) { return held.DataTag == tag; });
        const DataTag currency = DataTag::Composite(tag, Products::Currency);
        // One match is enough, so the failure needs all four to miss. A currency has to pass both
        // of its tests: a box unlock, for instance, is not claimable by itself, and a box is sold
        // by its own tag instead.
        if (tag != Products::PremiumPass && tag != Products::StarterPack && !box &&
            !(Currencies::CurrencyExists(currency) && Grants::IsClaimable(currency))) {
            Fail(Indexed(place, index) + ".productDataTag",
                 DataTags::NameOf(tag) + " is nothing that the shop can grant");
        }
    }
}

void References(const Collection& collection, const ShopCollection& document) {
    // The pack's products are tested even when the pack has no price and so is not on offer.
    CheckProducts(collection, "starterPack.productInfos", document.starterPackInfo.Products);
    for (std::size_t category = 0; category < document.Categories.size(); ++category) {
        const std::vector<ShopItemInfo>& items = document.Categories[category].Items;
        for (std::size_t index = 0; index < items.size(); ++index) {
            CheckProducts(collection, fmt::format("categories[{}].items[{}].products", category, index),
                          items[index].Products);
        }
    }
}

void References(const Collection& collection, const ShopV2ProductsCollection& document) {
    // Rider and board tags are gathered because the shop's keys are made from them:
    // `rider_token_NAME` is known only while the collection lists that rider.
    std::vector<DataTag> riders;
    std::ranges::transform(collection.Riders.Riders, std::back_inserter(riders), &Rider::DataTag);
    std::vector<DataTag> boards;
    std::ranges::transform(collection.BoardCollection.Boards, std::back_inserter(boards), &BoardData::DataTag);
    const std::map<std::string, DataTag> keys = Grants::ShopItemKeys(riders, boards);
    for (std::size_t index = 0; index < document.ShopProducts.size(); ++index) {
        const std::vector<ShopV2Item>& items = document.ShopProducts[index].Items;
        for (std::size_t item = 0; item < items.size(); ++item) {
            const auto known = keys.find(engine::Strings::ToLower(items[item].Id));
            // The end test must come first, as `known` may be dereferenced only after a hit. Box
            // keys are made without regard to the boxes held, so they need a second look:
            // `box_super` passes only with a mystery box of its tag, `coins` at once.
            const bool box = known != keys.end() && BelongsToNamespace(known->second, DataTagNamespace::ShopProducts);
            if (known == keys.end() ||
                (box && std::ranges::none_of(collection.MysteryBoxCollection.MysteryBoxes,
                                             [&](const MysteryBox& held) { return held.DataTag == known->second; }))) {
                Fail(fmt::format("Products[{}].Product items[{}].Id", index, item),
                     fmt::format("{} is nothing that the daily shop can grant", Strings::Quote(items[item].Id.Text())));
            }
        }
    }
}

} // namespace

// A key that matches no document runs no rule and returns normally. The callback is instantiated
// for each document's type, so the Check overload is settled at compile time while the key is
// compared at run time. It takes documents as const, so the rules cannot write to them despite the
// cast.
void CheckDocument(const Collection& collection, std::string_view key) {
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view documentKey, const auto& document) {
        if (documentKey == key) {
            Check(collection, document);
        }
    });
}

// The key selects the document whose references are followed, while their targets come from the
// whole collection. Those other documents must therefore be filled in beforehand: a ladder that
// pays a box unlock is refused as long as the mystery boxes are empty.
void CheckReferences(const Collection& collection, std::string_view key) {
    const_cast<Collection&>(collection).ForEachDocument([&](std::string_view documentKey, const auto& document) {
        if (documentKey == key) {
            References(collection, document);
        }
    });
}

} // namespace kestrel::gamedata::UsableRules
