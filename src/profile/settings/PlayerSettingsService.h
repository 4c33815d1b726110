#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "profile/settings/PlayerSettings.h"

namespace kestrel::profile {

KESTREL_EXCEPTION(PlayerSettingsNotFoundException, Exception);
KESTREL_EXCEPTION(PlayerSettingsCorruptedException, Exception);

class IGameSettingsStorage {
public:
    virtual ~IGameSettingsStorage() = default;
    virtual Task<> WriteAsync(GameSettings settings, CancellationToken ct) = 0;
    virtual Task<> DeleteAsync(CancellationToken ct) = 0;
    virtual Task<GameSettings> ReadAsync(CancellationToken ct) = 0;
};

class PersistentGameSettingsStorage final : public IGameSettingsStorage {
public:
    static constexpr const char* KEY = "playerSettings";

    /// A field of the file that cannot be read reads as a missing one does, with one warning in `logger`, and the file
    /// is written again as it was read.
    explicit PersistentGameSettingsStorage(std::shared_ptr<IStorage> storage, Log logger = Log::Null)
        : _storage(std::move(storage)), _logger(std::move(logger)) {}
    Task<> WriteAsync(GameSettings settings, CancellationToken ct) override;
    Task<> DeleteAsync(CancellationToken ct) override { return _storage->Delete(KEY, ct); }
    Task<GameSettings> ReadAsync(CancellationToken ct) override;

private:
    std::shared_ptr<IStorage> _storage;
    Log _logger;
};

class MemoryGameSettingsStorage final : public IGameSettingsStorage {
public:
    Task<> WriteAsync(GameSettings settings, CancellationToken) override {
        _settings = settings;
        return CompletedTask();
    }
    Task<> DeleteAsync(CancellationToken ct) override { return WriteAsync(GameSettings::Default(), ct); }
    Task<GameSettings> ReadAsync(CancellationToken) override { return TaskFromResult(_settings); }

private:
    GameSettings _settings;
};

/// Owns the live settings and their file.
class PlayerSettingsService : public std::enable_shared_from_this<PlayerSettingsService> {
public:
    /// Without `playerSettings` it starts from the defaults.
    PlayerSettingsService(std::shared_ptr<IGameSettingsStorage> gameSettingsStorage,
                          std::shared_ptr<profile::PlayerSettings> playerSettings, Log logger);

    [[nodiscard]] profile::PlayerSettings& PlayerSettings() const { return *_playerSettings; }
    /// A missing or undecodable file is replaced by the live settings.
    Task<> LoadOrInitializeAsync(CancellationToken ct);
    /// A failure is logged, and not tried again before the next change.
    Task<> WriteIfDirtyAsync(CancellationToken ct);
    Task<> DeleteAsync(CancellationToken ct) { return _gameSettingsStorage->DeleteAsync(ct); }

private:
    Task<> WriteOrLog(CancellationToken ct);

    std::shared_ptr<IGameSettingsStorage> _gameSettingsStorage;
    std::shared_ptr<profile::PlayerSettings> _playerSettings;
    Log _logger;
};

} // namespace kestrel::profile
