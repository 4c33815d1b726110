#pragma once

#include "core/logging/Log.h"
#include "core/logging/RepeatedFailure.h"
#include "engine/tasks/Task.h"
#include "profile/PlayerProfile.h"

namespace kestrel::profile {

class IProfileStorage;

enum class ProfileInitialization { Created, Loaded };

/// Gives a new profile the riders that every player starts with.
class IInitialRiders {
public:
    virtual ~IInitialRiders() = default;
    virtual void UnlockInitialRiders() = 0;
};

/// Owns the live profile and its storage. Nothing is saved by a timer: whoever changes the profile decides when.
/// No write fails for its caller. A failure is logged once for each cause, and the profile stays dirty so that it is
/// tried again.
class IProfileService {
public:
    virtual ~IProfileService() = default;

    [[nodiscard]] virtual profile::PlayerProfile& PlayerProfile() const = 0;
    /// A missing or undecodable profile gives a new one; an undecodable one is kept aside first. One with fields that
    /// it cannot use plays on with each of them at its default, and a copy of it as it was is kept aside. Where the
    /// file cannot be kept aside, no write goes over it until a later write has kept it aside. Writes nothing else.
    virtual Task<ProfileInitialization> LoadOrInitialize(CancellationToken ct) = 0;
    virtual Task<> WriteAsync(CancellationToken ct) = 0;
    virtual void Write() = 0;
    /// After a failed write it tries at most once a second.
    virtual void WriteIfDirty() = 0;
    virtual void Reset() = 0;
    virtual Task<> Reset(CancellationToken ct) = 0;
};

class ProfileService final : public IProfileService, public std::enable_shared_from_this<ProfileService> {
public:
    ProfileService(Log logger, std::shared_ptr<IProfileStorage> storage,
                   std::shared_ptr<profile::PlayerProfile> playerProfile, std::shared_ptr<IInitialRiders> riderService);

    [[nodiscard]] profile::PlayerProfile& PlayerProfile() const override { return *_playerProfile; }
    Task<ProfileInitialization> LoadOrInitialize(CancellationToken ct) override;
    Task<> WriteAsync(CancellationToken ct) override;
    void Write() override;
    void WriteIfDirty() override;
    void Reset() override;
    Task<> Reset(CancellationToken ct) override;

    /// Why the profile could not be saved, so that the player can be told: when a write meets another cause than the
    /// one before, fails again after one that worked, or fails to save changes made since the last try; a retry of
    /// what was already told gives none.
    [[nodiscard]] std::optional<std::string> TakeSaveFailure() { return std::exchange(_untoldFailure, std::nullopt); }

private:
    void CreateNewProfile();
    void SetAsideDamagedProfile(const std::string& reason);
    void KeepCopyOfDamagedProfile(const std::vector<std::string>& mended);
    void KeepDamagedProfileAside();
    /// Whether the profile changed since the last write began; clears its marks.
    [[nodiscard]] bool TakeChanges();
    void OnWritten();
    void OnWriteFailed(const std::exception& error, bool changed);

    Log _logger;
    std::shared_ptr<IProfileStorage> _storage;
    std::shared_ptr<profile::PlayerProfile> _playerProfile;
    std::shared_ptr<IInitialRiders> _riderService;
    double _retryTime = 0;
    core::RepeatedFailure _writeFailure;
    std::optional<std::string> _untoldFailure;
    bool _unsaved = false; ///< The last write failed: it is tried again, changed or not.
    /// Undecodable, or read with fields that it could not use, and not yet kept aside: nothing may be written over it.
    bool _damagedProfileInPlace = false;
};

} // namespace kestrel::profile
