/*
 * Loads the stored profile into the live one, or makes a new one, and later writes the live one
 * back through the storage. Loading and writing share _damagedProfileInPlace: loading sets it when
 * a damaged file could not be kept aside, and both write paths must clear it through
 * KeepDamagedProfileAside before they touch the storage. Both also take the dirty marks first and
 * end in OnWritten or OnWriteFailed, which keep the state that WriteIfDirty uses to decide on a
 * retry.
 */
#include "profile/ProfileService.h"

#include "engine/base/FrameLoop.h"
#include "profile/record/ProfileChecks.h"
#include "profile/storage/ProfileStorages.h"

namespace kestrel::profile {

ProfileService::ProfileService(Log logger, std::shared_ptr<IProfileStorage> storage,
                               std::shared_ptr<profile::PlayerProfile> playerProfile,
                               std::shared_ptr<IInitialRiders> riderService)
    : _logger(std::move(logger)),
      _storage(std::move(storage)),
      _playerProfile(std::move(playerProfile)),
      _riderService(std::move(riderService)) {}

// A missing profile and an undecodable one both fall out of the try to CreateNewProfile; only the
// second is set aside first. Other exceptions from the read, such as one for a cancelled token, go
// to the awaiter, and no new profile is made over a file that may be intact.
Task<ProfileInitialization> ProfileService::LoadOrInitialize(CancellationToken ct) {
    try {
        StoredProfile stored = co_await _storage->Read(ct);
        if (!stored.Mended.empty()) {
            KeepCopyOfDamagedProfile(stored.Mended);
        }
        // Runs before Replace, so that the live profile starts from the mended amounts.
        MendImpossibleAmounts(stored.Record, _logger);
        _playerProfile->Replace(std::move(stored.Record));
        co_return ProfileInitialization::Loaded;
    } catch (const ProfileNotFoundException&) {
    } catch (const ProfileCorruptedException& error) {
        SetAsideDamagedProfile(error.Message());
    }
    CreateNewProfile();
    co_return ProfileInitialization::Created;
}

void ProfileService::SetAsideDamagedProfile(const std::string& reason) {
    try {
        const std::string keptAs = _storage->SetAside();
        _logger.Warning(keptAs.empty()
                            ? fmt::format("Stored profile could not be read ({}); a new profile is made", reason)
                            : fmt::format("Stored profile could not be read ({}); it is kept as {}, and a "
                                          "new profile is made",
                                          reason, keptAs));
    } catch (const std::exception& error) {
        // Makes the next Write or WriteAsync try SetAside again before it writes.
        _damagedProfileInPlace = true;
        _logger.Warning(
            fmt::format("Stored profile could not be read ({}), nor kept aside ({}); a new profile is made, "
                        "which is not saved over it until it can be",
                        reason, error.what()));
    }
}

// `mended` must not be empty, since back() is used; LoadOrInitialize checks that. With three
// entries the loop logs the first two, and the third is logged together with the name of the copy.
void ProfileService::KeepCopyOfDamagedProfile(const std::vector<std::string>& mended) {
    // One line for each field; the last also says where the file as it was is kept.
    for (std::size_t i = 0; i + 1 < mended.size(); ++i) {
        _logger.Warning(mended[i]);
    }
    try {
        const std::string keptAs = _storage->KeepCopyAside();
        _logger.Warning(keptAs.empty() ? mended.back()
                                       : fmt::format("{}; the file as it was is kept as {}", mended.back(), keptAs));
    } catch (const std::exception& error) {
        _damagedProfileInPlace = true;
        _logger.Warning(fmt::format("{}; the file as it was cannot be kept aside ({}), so nothing is saved over it "
                                    "until it can be",
                                    mended.back(), error.what()));
    }
}

// Must be called inside the try of a write: the exception skips the storage write that would
// follow, and is then handled like any other failed write.
void ProfileService::KeepDamagedProfileAside() {
    if (!_damagedProfileInPlace) {
        return;
    }
    try {
        const std::string keptAs = _storage->SetAside();
        // Cleared only once SetAside has returned, so a failure leaves the flag set and the next
        // write tries again.
        _damagedProfileInPlace = false;
        _logger.Warning("The stored profile that could not be read is now kept as " + keptAs);
    } catch (const std::exception&) {
        throw IOException(
            "The stored profile that could not be read cannot be kept aside, so nothing is written over it",
            std::current_exception());
    }
}

// The order matters: the riders are unlocked in the live profile, and a Replace after that would
// drop them.
void ProfileService::CreateNewProfile() {
    _playerProfile->Replace(Profile::Empty());
    _riderService->UnlockInitialRiders();
}

bool ProfileService::TakeChanges() {
    // Cleared as the write begins, so that what changes meanwhile, or after a failure, stays marked as new.
    const bool changed = _playerProfile->IsDirty();
    _playerProfile->ResetDirtyFlags();
    return changed;
}

Task<> ProfileService::WriteAsync(CancellationToken ct) {
    _logger.Info("About to write PlayerProfile to disk");
    // The result goes to OnWriteFailed, which by then could no longer learn it from the flags.
    // Changes made during the co_await below set the flags again, and OnWritten leaves those
    // alone.
    const bool changed = TakeChanges();
    try {
        KeepDamagedProfileAside();
        co_await _storage->Write(_playerProfile->AsProfile(), ct);
        OnWritten();
    } catch (const std::exception& error) {
        OnWriteFailed(error, changed);
    }
}

void ProfileService::Write() {
    const bool changed = TakeChanges();
    try {
        KeepDamagedProfileAside();
        _storage->Write(_playerProfile->AsProfile());
        OnWritten();
    } catch (const std::exception& error) {
        OnWriteFailed(error, changed);
    }
}

void ProfileService::WriteIfDirty() {
    // _unsaved is needed because a failed write has already cleared the dirty marks. A failure at
    // 12.5 sets _retryTime to 13.5, so a call at 13.4 does nothing and one at 13.5 writes. Write
    // and WriteAsync called directly do not wait for _retryTime.
    if ((_playerProfile->IsDirty() || _unsaved) && PerGame<FrameTime>().UnscaledTotal >= _retryTime) {
        Write();
    }
}

void ProfileService::OnWritten() {
    _retryTime = 0;
    _unsaved = false;
    // Ends the run of failures, so that the same cause counts as new if it comes back.
    _writeFailure.Succeeded();
    _logger.Info("PlayerProfile written to disk.");
}

// For example, a write fails at 10.0 with a new cause: it is logged and kept for the player. The
// retry at 11.0 fails alike with nothing changed and stays silent. If the profile changes before
// the retry at 12.0, that failure is told to the player again but not logged again.
void ProfileService::OnWriteFailed(const std::exception& error, bool changed) {
    constexpr double RetrySeconds = 1;
    if (_writeFailure.IsNew(error)) {
        _logger.Error("Failed writing profile to storage");
        _logger.Exception(error);
        _untoldFailure = FailureReason(error);
    } else if (changed) {
        // Something newly earned or bought is lost unless the player hears of it; the retries alone say nothing.
        _untoldFailure = FailureReason(error);
    }
    _unsaved = true;
    _retryTime = PerGame<FrameTime>().UnscaledTotal + RetrySeconds;
}

// The flag is cleared only after both deletions, when no damaged file is left to protect. An
// exception from a deletion goes to the caller, with the live profile still the old one. The new
// profile exists only in memory until a later write.
void ProfileService::Reset() {
    _storage->Delete();
    _storage->DeleteSetAside();
    _damagedProfileInPlace = false;
    CreateNewProfile();
}

Task<> ProfileService::Reset(CancellationToken ct) {
    co_await _storage->Delete(ct);
    _storage->DeleteSetAside();
    _damagedProfileInPlace = false;
    CreateNewProfile();
}

} // namespace kestrel::profile
