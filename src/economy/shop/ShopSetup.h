#pragma once
// Turns the shop document of the game data into the catalogue. A document from the servers may be damaged; what is
// unsound is logged as a warning and left out of sale, so that a bad update never blocks the start.

#include "core/logging/Log.h"
#include "economy/shop/ShopCatalogue.h"
#include "gamedata/records/Shops.h"

namespace kestrel::economy::ShopSetup {

/// A category without items, or an item without products, is read as empty. A negative soft-currency amount or an
/// incremental price without steps gives the item no price. `Free` and unknown cost types give no price either.
[[nodiscard]] std::vector<Category> GenerateCategories(const gamedata::ShopCollection& shopCollection, const Log& log);
/// Only a soft-currency or an advert price is carried over.
[[nodiscard]] StarterPack GenerateStarterPack(const gamedata::ShopCollection& shopCollection, const Log& log);
[[nodiscard]] Shop GenerateShop(const gamedata::ShopCollection& shopCollection, const Log& log);

} // namespace kestrel::economy::ShopSetup
