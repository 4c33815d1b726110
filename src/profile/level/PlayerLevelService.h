#pragma once

#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "gamedata/records/Progression.h"
#include "profile/ProfileService.h"

namespace kestrel::profile {

/// The player's experience and level. Adding experience never changes the level: a pending level-up is taken one level
/// at a time, so that a screen can show each. Levels here are indices from 0.
class IPlayerLevelService {
public:
    struct NextLevel {
        int Level = 0;
        int ConsumedXp = 0;
        bool operator==(const NextLevel&) const = default;
    };
    /// A level and the experience within it, beside what that level needs; the need is 0 at the last level.
    struct LevelProgress {
        int Level = 0;
        int XP = 0;
        int Required = 0;
        bool operator==(const LevelProgress&) const = default;
    };

    virtual ~IPlayerLevelService() = default;

    Signal<int, XpSource> OnAddXpEvent;
    Signal<> OnLevelUpEvent;

    [[nodiscard]] virtual int XP() const = 0;
    [[nodiscard]] virtual int LevelIndex() const = 0;
    [[nodiscard]] virtual int MaxProgression() const = 0;
    virtual void SetXp(int value) = 0;
    virtual void AddXp(int value, XpSource source) = 0;
    virtual void SetLevel(int value) = 0;
    virtual void LevelUp(int consumedXp) = 0;
    /// Takes one level if the experience suffices.
    virtual void UpdateLevel() = 0;
    /// Negative while a level-up is pending.
    [[nodiscard]] virtual int GetXpRemainingToNextLevel() const = 0;
    [[nodiscard]] virtual int GetXpRequirementForNextLevel() const = 0;
    [[nodiscard]] virtual bool HasPendingLevelUp() const = 0;
    /// What it takes to reach `level` from the one below; 0 outside the table.
    [[nodiscard]] virtual int GetProgressRequiredFor(int level) const = 0;
    [[nodiscard]] virtual NextLevel CalculateNextLevel(int currentLevel, int currentPoints) const = 0;
    /// How a bar shows `xp` at `level`: a level that it suffices for is not yet taken, so the bar stands full at
    /// `level` until the level-up screen takes it, rather than count past its end or show the next level early.
    [[nodiscard]] LevelProgress HeldAtLevel(int level, int xp) const;
};

class PlayerLevelService final : public IPlayerLevelService {
public:
    using Dependencies = Needs<ProfileService&, LevelProgression, IMetaEventBus&>;
    PlayerLevelService(IProfileService& profileService, LevelProgression progressConfig, IMetaEventBus& eventBus);

    [[nodiscard]] int XP() const override { return _progression.XP(); }
    [[nodiscard]] int LevelIndex() const override { return _progression.Level(); }
    [[nodiscard]] int MaxProgression() const override { return static_cast<int>(_progressConfig.LevelSteps.size()); }
    void SetXp(int value) override { _progression.SetXp(value); }
    void AddXp(int value, XpSource source) override;
    void SetLevel(int value) override;
    void LevelUp(int consumedXp) override;
    void UpdateLevel() override;
    [[nodiscard]] int GetXpRemainingToNextLevel() const override;
    [[nodiscard]] int GetXpRequirementForNextLevel() const override;
    [[nodiscard]] bool HasPendingLevelUp() const override;
    [[nodiscard]] int GetProgressRequiredFor(int level) const override;
    [[nodiscard]] NextLevel CalculateNextLevel(int currentLevel, int currentPoints) const override;

private:
    void AnnounceLevel();

    PlayerProgressionProfile& _progression;
    LevelProgression _progressConfig;
    IMetaEventBus& _eventBus;
};

class NullPlayerLevelService final : public IPlayerLevelService {
public:
    [[nodiscard]] int XP() const override { return 0; }
    [[nodiscard]] int LevelIndex() const override { return 0; }
    [[nodiscard]] int MaxProgression() const override { return 0; }
    void SetXp(int) override {}
    void AddXp(int, XpSource) override {}
    void SetLevel(int) override {}
    void LevelUp(int) override {}
    void UpdateLevel() override {}
    [[nodiscard]] int GetXpRemainingToNextLevel() const override { return 0; }
    [[nodiscard]] int GetXpRequirementForNextLevel() const override { return 0; }
    [[nodiscard]] bool HasPendingLevelUp() const override { return false; }
    [[nodiscard]] int GetProgressRequiredFor(int) const override { return 0; }
    [[nodiscard]] NextLevel CalculateNextLevel(int, int) const override { return {}; }
};

} // namespace kestrel::profile
