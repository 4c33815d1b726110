#include "profile/storage/ProfileStorages.h"

#include "core/logging/Logs.h"
#include "core/storage/EncryptedFileStorage.h"
#include "core/storage/FileStorage.h"
#include "core/storage/ReservedRoom.h"
#include "engine/base/Application.h"

namespace kestrel::profile {

Task<> MemoryProfileStorage::Write(Profile profile, CancellationToken) {
    _profile = std::move(profile);
    return CompletedTask();
}

struct PersistentProfileStorage::File {
    std::shared_ptr<IStorage> Storage;
    std::mutex Mutex;
    std::uint64_t LastOrdered = 0;
    std::uint64_t LastDone = 0;
};

PersistentProfileStorage::PersistentProfileStorage(Log logger, std::shared_ptr<IStorage> storage)
    : _logger(std::move(logger)), _file(std::make_shared<File>()) {
    _file->Storage = std::move(storage);
}

Task<StoredProfile> PersistentProfileStorage::Read(CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    co_return Read();
}

StoredProfile PersistentProfileStorage::Read() {
    std::string document;
    try {
        document = Convert::ToBytes(_file->Storage->ReadStream(Key));
    } catch (const FileNotFoundException&) {
        throw ProfileNotFoundException("Profile not found");
    } catch (const UnreadableFileException& error) {
        // What was no file is already set aside; a file too large to read goes aside as a damaged one.
        throw ProfileCorruptedException(error.Message(), std::current_exception());
    }
    try {
        StoredProfile stored;
        stored.Record = Profile::FromStoredText(document, stored.Mended);
        return stored;
    } catch (const Exception& error) {
        // The caller tells what becomes of the file, in the one line of the event.
        throw ProfileCorruptedException(error.Message(), std::current_exception());
    }
}

std::function<void()> PersistentProfileStorage::Change(std::optional<std::string> document) {
    return [file = _file, place = ++_file->LastOrdered, document = std::move(document)] {
        const std::lock_guard lock(file->Mutex);
        // A later change that got there first holds all that this one does.
        if (place < file->LastDone) {
            return;
        }
        if (document) {
            file->Storage->WriteTransactional(Key, Convert::ToStream(*document));
        } else {
            file->Storage->Delete(Key);
        }
        file->LastDone = place;
    };
}

Task<> PersistentProfileStorage::Write(Profile profile, CancellationToken ct) {
    return RunOnWorker(Change(profile.ToText()), ct);
}

void PersistentProfileStorage::Write(const Profile& profile) {
    Change(profile.ToText())();
}

Task<> PersistentProfileStorage::Delete(CancellationToken ct) {
    return RunOnWorker(Change(std::nullopt), ct);
}

void PersistentProfileStorage::Delete() {
    Change(std::nullopt)();
}

std::string PersistentProfileStorage::CorruptName(int copy) {
    return copy == 0 ? std::string(CorruptKey) : fmt::format("{}.{}", CorruptKey, copy);
}

std::string PersistentProfileStorage::FreeCorruptName() const {
    int copy = 0;
    while (_file->Storage->Exists(CorruptName(copy))) {
        ++copy;
    }
    return CorruptName(copy);
}

std::string PersistentProfileStorage::SetAside() {
    const std::lock_guard lock(_file->Mutex);
    if (!_file->Storage->Exists(Key)) {
        return {};
    }
    // Anything but a file that stands on the name, a folder say, makes the move fail rather than go over it.
    const std::string name = FreeCorruptName();
    _file->Storage->Move(Key, name);
    return name;
}

std::string PersistentProfileStorage::KeepCopyAside() {
    const std::lock_guard lock(_file->Mutex);
    if (!_file->Storage->Exists(Key)) {
        return {};
    }
    const std::string name = FreeCorruptName();
    _file->Storage->WriteTransactional(name, _file->Storage->ReadStream(Key));
    return name;
}

void PersistentProfileStorage::DeleteSetAside() {
    const std::lock_guard lock(_file->Mutex);
    for (int copy = 0; _file->Storage->Exists(CorruptName(copy)); ++copy) {
        _file->Storage->Delete(CorruptName(copy));
    }
}

MigratingProfileStorage::MigratingProfileStorage(Log logger, std::shared_ptr<IProfileStorage> legacyStorage,
                                                 std::shared_ptr<IProfileStorage> encryptedStorage)
    : _logger(std::move(logger)),
      _legacyStorage(std::move(legacyStorage)),
      _encryptedStorage(std::move(encryptedStorage)) {}

Task<StoredProfile> MigratingProfileStorage::Read(CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    co_return Read();
}

StoredProfile MigratingProfileStorage::Read() {
    try {
        return _encryptedStorage->Read();
    } catch (const ProfileNotFoundException&) {
        return Migrate();
    }
}

StoredProfile MigratingProfileStorage::Migrate() {
    try {
        StoredProfile profile = _legacyStorage->Read();
        _encryptedStorage->Write(profile.Record);
        // The bytes as they were stay where they were, beside the damaged profiles kept before.
        if (profile.Mended.empty()) {
            _legacyStorage->Delete();
        } else {
            _migratedAside = _legacyStorage->SetAside();
        }
        return profile;
    } catch (const ProfileNotFoundException&) {
        throw;
    } catch (const ProfileCorruptedException&) {
        // The profile service says what becomes of it.
        throw;
    } catch (const std::exception& error) {
        _logger.Error("Profile migration failed");
        _logger.Exception(error);
        throw;
    }
}

std::string MigratingProfileStorage::KeepCopyAside() {
    if (_migratedAside) {
        return *std::exchange(_migratedAside, std::nullopt);
    }
    return _encryptedStorage->KeepCopyAside();
}

std::shared_ptr<IProfileStorage> MakeDeviceProfileStorage() {
    const Application& application = PerGame<Application>();
    // No buffer here can still be needed: the data folder is locked to this game, whose other writes there finish
    // inside their calls on this thread, and this profile has not been written yet.
    FileStorage(application.DataFolder, Logs::Storage(), StoredFileBound::Profile).RemoveStaleBuffers();
    // Made now, while there is room, and given up by the profile's first save that finds none.
    const auto room = std::make_shared<ReservedRoom>(application.DataFolder, Logs::Storage());
    room->Make();
    auto plain = std::make_shared<PersistentProfileStorage>(
        Logs::Profile(),
        std::make_shared<RoomKeepingStorage>(
            std::make_shared<FileStorage>(application.DataFolder, Logs::Storage(), StoredFileBound::Profile), room,
            Logs::Storage()));
    if (application.Platform != Platform::Android) {
        return plain;
    }
    FileStorage(application.DataFolder / "enc", Logs::Storage(), StoredFileBound::Profile).RemoveStaleBuffers();
    auto encrypted = std::make_shared<PersistentProfileStorage>(
        Logs::Profile(), std::make_shared<RoomKeepingStorage>(
                             std::make_shared<EncryptedFileStorage>(application.DataFolder / "enc", Logs::Storage(),
                                                                    StoredFileBound::Profile),
                             room, Logs::Storage()));
    return std::make_shared<MigratingProfileStorage>(Logs::Profile(), std::move(plain), std::move(encrypted));
}

} // namespace kestrel::profile
