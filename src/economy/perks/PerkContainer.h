#pragma once

#include "gamedata/records/Perks.h"
#include "gamedata/records/Riders.h"

#include <map>

namespace kestrel::economy {

/// A passive bonus of a rider or a board, as screens and services see it. Perks have no state: their values are in the
/// game data, and what they do in a run is in run/perks.
class IPerk {
public:
    virtual ~IPerk() = default;

    [[nodiscard]] virtual std::string Title() const = 0;
    [[nodiscard]] virtual std::string Description() const = 0;
    /// The name of the value that upgrades change, for perks that have one.
    [[nodiscard]] virtual std::optional<std::string> UpgradeElement() const = 0;
    /// That value at one of the upgrades, in the order of `GetUpgrades`. Nothing for a perk without upgrades; throws
    /// for an index outside them.
    [[nodiscard]] virtual std::optional<std::string> GetUpgradeChange(const PerksCollection& perks,
                                                                      int index) const = 0;
    [[nodiscard]] virtual gamedata::DataTag DataTag() const = 0;
    /// The levels of the upgrades, as stored; empty for a perk without upgrades.
    [[nodiscard]] virtual std::vector<int> GetUpgrades(const PerksCollection& perks) const = 0;
    /// -1 for a perk whose upgrades are missing.
    [[nodiscard]] virtual int UnlockLevel(const PerksCollection& perks) const = 0;

    [[nodiscard]] bool IsUnlocked(const PerksCollection& perks, int level) const { return level >= UnlockLevel(perks); }
};

namespace PerkContainer {

/// Every rider perk and board perk, by its tag.
[[nodiscard]] const std::map<DataTag, std::shared_ptr<const IPerk>>& Perks();
/// Null for a tag that names no perk.
[[nodiscard]] const IPerk* TryGetPerk(DataTag tag);
/// Throws KeyNotFoundException for a tag that names no perk.
[[nodiscard]] const IPerk& GetPerk(DataTag tag);

/// The tags by rising unlock level.
[[nodiscard]] std::vector<DataTag> GetSortedPerks(std::span<const DataTag> tags, const PerksCollection& perks);
[[nodiscard]] bool HasPerk(const gamedata::Rider& rider, DataTag perk);

} // namespace PerkContainer

} // namespace kestrel::economy
