#pragma once

#include "gamedata/Collection.h"
#include "gamedata/ContentNames.h"

namespace kestrel::gamedata {

/// A value of the game data that parses but would cost the player, or could never be granted.
KESTREL_EXCEPTION(GamedataRuleException, Exception);

/// What every set of game data must keep, whether the package holds it or a server sends it: a reward list (of a box,
/// a gift, a ladder, a mission, a season tier, a shop product) grants no negative amount, draws between bounds in
/// order with chances from 0 to 100, and names a currency; no amount, price or prize is above `MostGranted`; a ladder
/// step gives something; a mission counts at least one kind of progress, and only kinds that exist; and whatever a
/// field names of the content (its type says what, ContentNames.h) is in the content that the set is shown with.
namespace GamedataRules {

/// The most that one amount, price or prize may be: a reward, a drawn amount, a shop product or price, an upgrade's
/// costs and experience, a mission's experience. A stored count holds more than two thousand of the largest before it
/// stops at its own largest value, so no single grant comes near that.
inline constexpr int MostGranted = 1'000'000;

/// Throws GamedataRuleException for the first rule that the document under `key` breaks, naming the field:
/// "mysteryBoxes[0].rewards[1].amountMin: -5 is a negative amount".
void CheckDocument(const Collection& collection, std::string_view key);

/// Every tag that the document under `key` names is defined where its kind is: a rider in riders.json, a board in
/// boards.json, a box in mysteryBox.json, a product in shopInfo.json; so the whole set must have been read. With
/// `content`, every text, picture, rider, board and district that the document names is in it too:
/// "missionSets[0].gameplayMissions[0].localizationId: "x" names the text "missions.x.description", which the strings
/// of the game lack". Without it, as in the cook before the package is laid, the content goes unlooked-up. `Check`
/// holds this too.
void CheckReferences(const Collection& collection, std::string_view key, const ShownContent* content = nullptr);

/// Every document; the message starts with the document's name, "mysteryBox.json: ...".
void Check(const Collection& collection, const ShownContent* content);

} // namespace GamedataRules

} // namespace kestrel::gamedata
