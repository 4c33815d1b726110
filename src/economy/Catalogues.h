#pragma once
// The rules that riders and boards share. A catalogue is a list of records with a `DataTag` and an `UnlockType`.

#include "gamedata/DataTag.h"
#include "gamedata/records/Upgrades.h"

#include <array>

namespace kestrel::economy::catalogue {

template <class Record>
[[nodiscard]] const Record* Find(const std::vector<Record>& records, DataTag tag) {
    const auto found = std::ranges::find(records, tag, &Record::DataTag);
    return found == records.end() ? nullptr : &*found;
}

template <class Record>
void Add(std::vector<Record>& records, Record record) {
    if (Find(records, record.DataTag)) {
        throw ArgumentException(fmt::format("The game data lists {} twice", record.DataTag));
    }
    records.push_back(std::move(record));
}

template <class Record>
[[nodiscard]] std::vector<DataTag> OfUnlockType(const std::vector<Record>& records, std::optional<UnlockType> type) {
    std::vector<DataTag> tags;
    for (const Record& record : records) {
        if (record.UnlockType == type) {
            tags.push_back(record.DataTag);
        }
    }
    return tags;
}

/// Only the super box and the advert box unlock anything.
[[nodiscard]] std::optional<UnlockType> UnlockTypeOfBox(DataTag mysteryBox);
/// The keys of the texts that say how to unlock, one for each `UnlockType` in its order.
using UnlockKeys = std::array<std::string_view, 4>;
/// The text of the key for `type`.
[[nodiscard]] std::string UnlockMessage(const UnlockKeys& keys, UnlockType type);
[[nodiscard]] int MaxLevel(std::span<const UpgradeStep> steps);
/// The price in tokens of every upgrade from `level` to the last.
[[nodiscard]] int TokensToMaxLevel(std::span<const UpgradeStep> steps, int level);
/// Five free levels, for an item that has art but no game data yet.
[[nodiscard]] std::vector<UpgradeStep> PlaceholderSteps();

} // namespace kestrel::economy::catalogue
