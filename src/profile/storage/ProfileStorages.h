#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"
#include "profile/record/Profile.h"

namespace kestrel::profile {

KESTREL_EXCEPTION(ProfileNotFoundException, Exception);
/// The document as a whole cannot be read: it is no JSON, or no record. Its message says why.
KESTREL_EXCEPTION(ProfileCorruptedException, Exception);

/// A profile as it was read: a field that could not be used reads as its default and has one line in `Mended`.
struct StoredProfile {
    Profile Record;
    std::vector<std::string> Mended;
};

/// Keeps one profile. Writes and deletions take effect in the order of the calls, whichever form they use.
class IProfileStorage {
public:
    virtual ~IProfileStorage() = default;

    virtual Task<StoredProfile> Read(CancellationToken ct) = 0;
    virtual StoredProfile Read() = 0;
    virtual Task<> Write(Profile profile, CancellationToken ct) = 0;
    virtual void Write(const Profile& profile) = 0;
    virtual Task<> Delete(CancellationToken ct) = 0;
    virtual void Delete() = 0;
    /// Keeps the bytes of a profile that cannot be read, so that someone may yet mend them, beside those kept before
    /// and never over one of them. Gives the name that they are kept under, empty when there is no profile. Throws when
    /// they cannot be kept, and then leaves them where they are.
    virtual std::string SetAside() = 0;
    /// As SetAside, but leaves the profile in place: for one that was read with fields that it could not use.
    virtual std::string KeepCopyAside() = 0;
    /// Deletes every profile that was kept aside.
    virtual void DeleteSetAside() = 0;
};

class MemoryProfileStorage final : public IProfileStorage {
public:
    Task<StoredProfile> Read(CancellationToken) override { return TaskFromResult(StoredProfile{_profile}); }
    StoredProfile Read() override { return {_profile}; }
    Task<> Write(Profile profile, CancellationToken) override;
    void Write(const Profile& profile) override { _profile = profile; }
    Task<> Delete(CancellationToken ct) override { return Write(Profile::Empty(), ct); }
    void Delete() override { _profile = Profile::Empty(); }
    std::string SetAside() override { return {}; }
    std::string KeepCopyAside() override { return {}; }
    void DeleteSetAside() override {}

private:
    Profile _profile = Profile::Empty();
};

/// The profile as one JSON document in a store.
class PersistentProfileStorage final : public IProfileStorage {
public:
    static constexpr const char* Key = "profile";
    /// The first profile kept aside; the later ones add ".1", ".2", ...
    static constexpr const char* CorruptKey = "profile.corrupt";

    PersistentProfileStorage(Log logger, std::shared_ptr<IStorage> storage);

    Task<StoredProfile> Read(CancellationToken ct) override;
    StoredProfile Read() override;
    Task<> Write(Profile profile, CancellationToken ct) override;
    void Write(const Profile& profile) override;
    Task<> Delete(CancellationToken ct) override;
    void Delete() override;
    std::string SetAside() override;
    std::string KeepCopyAside() override;
    void DeleteSetAside() override;

private:
    struct File;
    [[nodiscard]] static std::string CorruptName(int copy);
    /// The first name of CorruptName that is free; for a caller that holds the file's mutex.
    [[nodiscard]] std::string FreeCorruptName() const;
    /// A change of the file that takes its place in line now, and may be carried out later on any thread.
    [[nodiscard]] std::function<void()> Change(std::optional<std::string> document);

    Log _logger;
    std::shared_ptr<File> _file;
};

/// An encrypted storage that takes over, once, the profile of an older plain one.
class MigratingProfileStorage final : public IProfileStorage {
public:
    MigratingProfileStorage(Log logger, std::shared_ptr<IProfileStorage> legacyStorage,
                            std::shared_ptr<IProfileStorage> encryptedStorage);

    Task<StoredProfile> Read(CancellationToken ct) override;
    StoredProfile Read() override;
    Task<> Write(Profile profile, CancellationToken ct) override {
        return _encryptedStorage->Write(std::move(profile), ct);
    }
    void Write(const Profile& profile) override { _encryptedStorage->Write(profile); }
    Task<> Delete(CancellationToken ct) override { return _encryptedStorage->Delete(ct); }
    void Delete() override { _encryptedStorage->Delete(); }
    std::string SetAside() override { return _encryptedStorage->SetAside(); }
    /// The plain file itself, when it was the one read with fields that it could not use.
    std::string KeepCopyAside() override;
    void DeleteSetAside() override { _encryptedStorage->DeleteSetAside(); }

private:
    StoredProfile Migrate();

    std::optional<std::string> _migratedAside;
    Log _logger;
    std::shared_ptr<IProfileStorage> _legacyStorage;
    std::shared_ptr<IProfileStorage> _encryptedStorage;
};

/// The storage in the player's data folder, encrypted on a phone. Made once, at start: it deletes the buffers that
/// writes cut short by a kill have left beside the profile.
[[nodiscard]] std::shared_ptr<IProfileStorage> MakeDeviceProfileStorage();

} // namespace kestrel::profile
