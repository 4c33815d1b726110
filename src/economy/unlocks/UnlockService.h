/*
 * Describes feature locks as data: a config asset lists named entries, and the conditions of an
 * entry test a player profile. The static helper works on whatever config and profile it is given,
 * while the service binds both, so that its callers need only a tag. Whether a feature is open is
 * worked out from the profile on each call, but whether it was seen is a mark that the profile
 * keeps.
 */
#pragma once
// Features of the meta-game open as the player's level and number of runs grow.

#include "core/container/DiContainer.h"
#include "engine/assets/Asset.h"
#include "profile/ProfileService.h"

namespace kestrel::economy {

class UnlockCondition : public Asset {
public:
    [[nodiscard]] virtual bool Evaluate(profile::PlayerProfile& playerProfile) const = 0;
    [[nodiscard]] virtual std::string GetText() const = 0;
};

class PlayerLevelUnlockCondition final : public UnlockCondition {
public:
    KESTREL_FIELDS(_level)
    bool Evaluate(profile::PlayerProfile& playerProfile) const override {
        // The stored level counts from 0 and `_level` from 1, hence the offset: a `_level` of 5 is
        // met once `Level()` is 4.
        return playerProfile.ProgressionProfile().Level() >= _level - 1;
    }
    std::string GetText() const override { return std::to_string(_level); }

private:
    int _level = 0; ///< As the player sees it, from 1.
};

class PlayerRunUnlockCondition final : public UnlockCondition {
public:
    KESTREL_FIELDS(_run)
    bool Evaluate(profile::PlayerProfile& playerProfile) const override {
        // Runs need no offset: a `_run` of 3 is met once `Runs()` is 3, and 0 is met from the
        // start.
        return playerProfile.ProgressionProfile().Runs() >= _run;
    }
    std::string GetText() const override { return std::to_string(_run); }

private:
    int _run = 0;
};

// All conditions must hold together for the feature to open.
struct UnlockEntry {
    DataTag Name;
    std::vector<std::shared_ptr<UnlockCondition>> Conditions;
    KESTREL_FIELDS(Name, Conditions)
};

struct UnlocksCollectionConfig : Asset {
    std::vector<UnlockEntry> UnlockEntries;
    KESTREL_FIELDS(UnlockEntries)
    void Check() const override;
};

struct UnlocksCollectionHelper {
    /// The first entry of that name decides; without one the feature is locked.
    [[nodiscard]] static bool IsUnlocked(const UnlocksCollectionConfig& config, DataTag unlock,
                                         profile::PlayerProfile& playerProfile);
    [[nodiscard]] static bool WasUnlockSeen(DataTag unlock, profile::PlayerProfile& playerProfile) {
        return playerProfile.ProgressionProfile().WasUnlockSeen(unlock);
    }
    static void SetUnlockSeen(DataTag unlock, profile::PlayerProfile& playerProfile) {
        playerProfile.ProgressionProfile().AddUnlockSeen(unlock);
    }
    [[nodiscard]] static bool WasUnlockedAndSeen(const UnlocksCollectionConfig& config, DataTag unlock,
                                                 profile::PlayerProfile& playerProfile) {
        // The seen mark alone is not enough: after a change of the config, a feature that was once
        // seen may be locked again.
        return WasUnlockSeen(unlock, playerProfile) && IsUnlocked(config, unlock, playerProfile);
    }
    /// The texts of all conditions of all entries of that name, joined.
    [[nodiscard]] static std::string GetUnlockText(DataTag unlock, const UnlocksCollectionConfig& config);
};

class IUnlockService {
public:
    virtual ~IUnlockService() = default;
    [[nodiscard]] virtual bool IsUnlocked(DataTag unlock) const = 0;
};

// Holds references only, so the profile service and the config must outlive it.
class UnlockService final : public IUnlockService {
public:
    using Dependencies = Needs<profile::IProfileService&, UnlocksCollectionConfig&>;
    UnlockService(profile::IProfileService& profileService, const UnlocksCollectionConfig& config)
        : _profileService(profileService), _config(config) {}

    bool IsUnlocked(DataTag unlock) const override {
        // The profile is asked for on each call instead of being kept, so the answer follows the
        // one that the profile service currently gives.
        return UnlocksCollectionHelper::IsUnlocked(_config, unlock, _profileService.PlayerProfile());
    }

private:
    profile::IProfileService& _profileService;
    const UnlocksCollectionConfig& _config;
};

} // namespace kestrel::economy
