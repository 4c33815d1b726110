/*
 * Loads the device settings at start and saves them after changes, as one JSON document under a
 * single key. The storage reports an absent document and an unreadable one by two different
 * exceptions, and the service chooses its recovery by them. Either way the live settings are
 * written out, after a deletion if the old document was unreadable. Later saves hang on the dirty
 * flag that the setters raise.
 */
#include "profile/settings/PlayerSettingsService.h"

#include "core/json/KestrelJson.h"

namespace kestrel::profile {

Task<> PersistentGameSettingsStorage::WriteAsync(GameSettings settings, CancellationToken ct) {
    return _storage->WriteTransactional(KEY, Convert::ToStream(KestrelJson::Serialize(settings)), ct);
}

Task<GameSettings> PersistentGameSettingsStorage::ReadAsync(CancellationToken ct) {
    std::string document;
    try {
        document = Convert::ToBytes(co_await _storage->ReadStream(KEY, ct));
    } catch (const FileNotFoundException&) {
        throw PlayerSettingsNotFoundException("PlayerSettings not found.", std::current_exception());
    } catch (const UnreadableFileException& error) {
        throw PlayerSettingsCorruptedException(error.Message(), std::current_exception());
    }
    try {
        std::vector<std::string> mended;
        // A field that cannot be used does not fail the read: with "music" damaged, IsMusicEnabled
        // comes back false, not the true of GameSettings::Default(), and `mended` gains a line.
        GameSettings settings = KestrelJson::DeserializeStored<GameSettings>(document, "Stored settings", mended);
        for (const std::string& line : mended) {
            _logger.Warning(line);
        }
        if (!mended.empty()) {
            // Written again as read, so that the damage is told of once; a full disk leaves it for the next change.
            try {
                co_await WriteAsync(settings, ct);
            } catch (const IOException&) {
            }
        }
        co_return settings;
    } catch (const Exception& error) {
        throw PlayerSettingsCorruptedException(error.Message(), std::current_exception());
    }
}

PlayerSettingsService::PlayerSettingsService(std::shared_ptr<IGameSettingsStorage> gameSettingsStorage,
                                             std::shared_ptr<profile::PlayerSettings> playerSettings, Log logger)
    : _gameSettingsStorage(std::move(gameSettingsStorage)),
      _playerSettings(playerSettings ? std::move(playerSettings) : std::make_shared<profile::PlayerSettings>()),
      _logger(std::move(logger)) {}

Task<> PlayerSettingsService::LoadOrInitializeAsync(CancellationToken ct) {
    bool corrupt = false;
    try {
        // Fills the shared object in place, so references handed out by PlayerSettings() see the
        // loaded values. Replace leaves IsDirty alone, so loading alone asks for no save.
        _playerSettings->Replace(co_await _gameSettingsStorage->ReadAsync(ct));
        co_return;
    } catch (const PlayerSettingsNotFoundException&) {
    } catch (const PlayerSettingsCorruptedException& error) {
        _logger.Warning(fmt::format("Stored settings ({}) could not be read ({}); the defaults replace them",
                                    PersistentGameSettingsStorage::KEY, error.what()));
        // Only noted here, because C++ allows no co_await inside a catch handler.
        corrupt = true;
    }
    if (corrupt) {
        co_await DeleteAsync(ct);
    }
    // A full disk must not keep the game from starting on the defaults.
    co_await WriteOrLog(ct);
    // WriteOrLog swallows every std::exception, so a cancellation during the write has to be
    // raised again here.
    ct.ThrowIfCancellationRequested();
}

Task<> PlayerSettingsService::WriteIfDirtyAsync(CancellationToken ct) {
    // Cleared before the wait, so that a change made meanwhile is not taken for saved.
    return std::exchange(_playerSettings->IsDirty, false) ? WriteOrLog(ct) : CompletedTask();
}

Task<> PlayerSettingsService::WriteOrLog(CancellationToken ct) {
    try {
        // AsGameSettings gives a copy, so a setter called during the write cannot alter what is
        // being written.
        co_await _gameSettingsStorage->WriteAsync(_playerSettings->AsGameSettings(), ct);
    } catch (const std::exception& error) {
        _logger.Error(std::string("Error while trying to write game settings: ") + error.what());
    }
}

} // namespace kestrel::profile
