/*
 * Looks up capping rules and adapters in lists loaded as assets. A cap check joins the placement's
 * own rule with the rules of its ad unit, and a rule left null in either place caps nothing.
 * Adapters are found by identifier or index in the list that Instance loads, and are returned as
 * copies.
 */
#include "ads/library/AdConfiguration.h"

#include "ads/library/AdSystemConstants.h"
#include "engine/assets/Assets.h"
#include "engine/base/Format.h"
#include "engine/base/TypeName.h"

namespace kestrel::ads {

bool ClientCappingConditionalList::IsPlacementCapped(AdUnit adUnit, std::string_view placementName) const {
    const ClientCappingConditional* own = ConditionalForPlacement(placementName);
    return (own && own->IsPlacementCapped()) || std::ranges::any_of(ConditionalsOf(adUnit), [](const auto& rule) {
               return rule && rule->IsPlacementCapped();
           });
}

bool ClientCappingConditionalList::ContainsEntryForPlacement(std::string_view placementName) const {
    return ConditionalForPlacement(placementName) != nullptr;
}

bool ClientCappingConditionalList::ContainsEntryForAdUnit(AdUnit unit, std::string_view conditionalTypeName) const {
    return std::ranges::any_of(ConditionalsOf(unit), [&](const auto& held) {
        const ClientCappingConditional* rule = held.get();
        // Dereferencing gives typeid the rule's dynamic type, so the name must be that of the
        // exact class; a base class's name doesn't match.
        return rule && TypeName(typeid(*rule)) == conditionalTypeName;
    });
}

const ClientCappingConditional*
ClientCappingConditionalList::ConditionalForPlacement(std::string_view placement) const {
    // The first entry with the name wins and later duplicates are ignored. An entry whose rule is
    // null gives the same result as no entry.
    const auto entry = std::ranges::find(PlacementConditionals, placement, &PlacementConditionalEntry::PlacementName);
    return entry == PlacementConditionals.end() ? nullptr : entry->Conditional.get();
}

const ClientCappingConditionalList::Conditionals& ClientCappingConditionalList::ConditionalsOf(AdUnit unit) const {
    return unit == AdUnit::RewardedAd ? RewardedAdConditionals : InterstitialConditionals;
}

AdAdapter AdAdapter::FromId(std::string_view id) {
    return AdAdapterList::Instance()->AdapterWithId(id);
}

AdAdapter AdAdapter::FromIndex(int index) {
    const auto list = AdAdapterList::Instance();
    // Index returns the list's length for an unlisted adapter, and that value is refused here:
    // with three adapters, 0 to 2 pass and 3 throws.
    if (index < 0 || index >= std::ssize(list->Adapters)) {
        throw ArgumentOutOfRangeException(Format("Invalid cast from index {0} to AdAdapter", index));
    }
    return list->Adapters[index];
}

int AdAdapter::Index() const {
    // Held in a local so that the list outlives the search and both iterators belong to the same
    // vector.
    const auto list = AdAdapterList::Instance();
    return static_cast<int>(std::ranges::find(list->Adapters, *this) - list->Adapters.begin());
}

std::shared_ptr<AdAdapterList> AdAdapterList::Instance() {
    return PerGame<Assets>().Load<AdAdapterList>(AdSystemConstants::AdAdapterListResourcesPath);
}

AdAdapter AdAdapterList::AdapterWithId(std::string_view id) const {
    const auto found = std::ranges::find(Adapters, id, &AdAdapter::Id);
    return found == Adapters.end() ? AdAdapter::Empty() : *found;
}

} // namespace kestrel::ads
