#pragma once

#include "gamedata/Collection.h"

namespace kestrel::gamedata {

/// The rules by which a set of game data can be used as the game reads it: every reward, prize and product is one that
/// its payer grants (the shop, the daily shop, the boxes, the daily gifts, the ladders, the trials, the missions and
/// the season pass), every tag is of its kind, every date, span and feature name reads, and every shop item holds
/// something and has a price of a kind that the shop knows. Each throws GamedataRuleException naming the field:
/// "categories[1].items[0].products[1].productDataTag: Character.Ilko is nothing that the shop can grant".
namespace UsableRules {

/// What holds within the document under `key`.
void CheckDocument(const Collection& collection, std::string_view key);

/// What the document under `key` names in the others: boxes in the boxes, riders and boards in theirs.
void CheckReferences(const Collection& collection, std::string_view key);

} // namespace UsableRules

} // namespace kestrel::gamedata
