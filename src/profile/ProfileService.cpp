#include "profile/ProfileService.h"

#include "engine/base/FrameLoop.h"
#include "profile/storage/ProfileStorages.h"

namespace kestrel::profile {

ProfileService::ProfileService(Log logger, std::shared_ptr<IProfileStorage> storage,
                               std::shared_ptr<profile::PlayerProfile> playerProfile,
                               std::shared_ptr<IInitialRiders> riderService)
    : _logger(std::move(logger)),
      _storage(std::move(storage)),
      _playerProfile(std::move(playerProfile)),
      _riderService(std::move(riderService)) {}

Task<ProfileInitialization> ProfileService::LoadOrInitialize(CancellationToken ct) {
    bool corrupt = false;
    try {
        _playerProfile->Replace(co_await _storage->Read(ct));
        co_return ProfileInitialization::Loaded;
    } catch (const ProfileNotFoundException&) {
    } catch (const ProfileCorruptedException& error) {
        _logger.Warning("Stored profile was invalid, deleting and initializing with empty profile.");
        _logger.Warning("Error was: " + error.Message());
        corrupt = true;
    }
    if (corrupt) {
        _storage->SetAside();
        co_await _storage->Delete(ct);
    }
    CreateNewProfile();
    co_return ProfileInitialization::Created;
}

void ProfileService::CreateNewProfile() {
    _playerProfile->Replace(Profile::Empty());
    _riderService->UnlockInitialRiders();
}

Task<> ProfileService::WriteAsync(CancellationToken ct) {
    _logger.Info("About to write PlayerProfile to disk");
    // Cleared now, so that what changes during the wait stays marked.
    _playerProfile->ResetDirtyFlags();
    try {
        co_await _storage->Write(_playerProfile->AsProfile(), ct);
        OnWritten();
    } catch (const std::exception& error) {
        OnWriteFailed(error);
    }
}

void ProfileService::Write() {
    try {
        _storage->Write(_playerProfile->AsProfile());
        _playerProfile->ResetDirtyFlags();
        OnWritten();
    } catch (const std::exception& error) {
        OnWriteFailed(error);
    }
}

void ProfileService::WriteIfDirty() {
    if (_playerProfile->IsDirty() && PerGame<FrameTime>().UnscaledTotal >= _retryTime) {
        Write();
    }
}

void ProfileService::OnWritten() {
    _retryTime = 0;
    _logger.Info("PlayerProfile written to disk.");
}

void ProfileService::OnWriteFailed(const std::exception& error) {
    constexpr double RetrySeconds = 1;
    _logger.Error("Failed writing profile to storage");
    _logger.Exception(error);
    _playerProfile->MarkDirty();
    _retryTime = PerGame<FrameTime>().UnscaledTotal + RetrySeconds;
}

void ProfileService::Reset() {
    _storage->Delete();
    _storage->DeleteSetAside();
    CreateNewProfile();
}

Task<> ProfileService::Reset(CancellationToken ct) {
    co_await _storage->Delete(ct);
    _storage->DeleteSetAside();
    CreateNewProfile();
}

} // namespace kestrel::profile
