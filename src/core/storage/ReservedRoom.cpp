/*
 * Holds disk space in a file of its own and trades it for a save that finds none. A write through
 * RoomKeepingStorage goes to the inner store first; on NoRoomException the reserve is removed and
 * the same bytes are written once more. A write that succeeds at the first try calls Make, which
 * restores a missing reserve. ReservedRoom remembers whether a loss was already logged, so
 * repeated failures stay quiet.
 */
#include "core/storage/ReservedRoom.h"

#include "engine/base/Files.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

namespace kestrel::core {

namespace {

/// Bytes that no file system can store in less room than they take, as it would a run of zeros.
std::string Incompressible(std::size_t size) {
    std::string bytes(size, '\0');
    // Must not start at zero: the shifts and XORs below would keep it there and yield only zeros.
    std::uint64_t state = 0x9e3779b97f4a7c15;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        byte = static_cast<char>(state >> 56);
    }
    return bytes;
}

} // namespace

ReservedRoom::ReservedRoom(std::filesystem::path folder, Log logger)
    : _path(std::move(folder) / FileName), _logger(std::move(logger)) {}

bool ReservedRoom::IsHeld() const {
    struct stat status{};
    // lstat does not follow links, so a link at this name does not count as the reserve; nor does
    // a file that is too short.
    return ::lstat(_path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           static_cast<std::size_t>(status.st_size) >= Bytes;
}

bool ReservedRoom::Make() {
    if (IsHeld()) {
        return true;
    }
    // With blocks of 4096 bytes, 31 free ones (126976 bytes) fall below 131072 and refuse, while
    // 32 pass. If statvfs fails, the write is tried anyway.
    if (struct statvfs disk{}; ::statvfs(_path.parent_path().c_str(), &disk) == 0 &&
                               static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize < 2 * Bytes) {
        return false;
    }
    try {
        WriteStoredFile(_path, Incompressible(Bytes), true);
        if (std::exchange(_failureTold, false)) {
            _logger.Info("Room for the next save is kept again in " + _path.string());
        }
        return true;
    } catch (const std::exception& error) {
        if (!std::exchange(_failureTold, true)) {
            _logger.Warning(fmt::format("No room is kept for the next save: {}", error.what()));
        }
        return false;
    }
}

bool ReservedRoom::GiveUp() {
    if (!IsHeld()) {
        return false;
    }
    if (!RemoveStoredFile(_path)) {
        _logger.Warning(fmt::format("The room kept for the next save cannot be given up: {} cannot be removed: {}",
                                    _path.string(), std::generic_category().message(errno)));
        return false;
    }
    // Marks the loss as told, since the caller logs it: a failing Make then stays silent, and the
    // next one to write the reserve reports it.
    _failureTold = true;
    return true;
}

RoomKeepingStorage::RoomKeepingStorage(std::shared_ptr<IStorage> inner, std::shared_ptr<ReservedRoom> room, Log logger)
    : _inner(std::move(inner)), _room(std::move(room)), _logger(std::move(logger)) {}

void RoomKeepingStorage::WriteKeepingRoom(const std::string& key, const std::string& bytes, Kind kind) {
    // Each try makes a new stream, because the first may already have been read part way.
    const auto write = [&] {
        if (kind == Kind::Transactional) {
            _inner->WriteTransactional(key, Convert::ToStream(bytes));
        } else {
            _inner->Write(key, Convert::ToStream(bytes));
        }
    };
    try {
        write();
    } catch (const NoRoomException& error) {
        if (!_room->GiveUp()) {
            throw;
        }
        _logger.Warning(
            fmt::format("The disk is full: the room kept for saves is given up to save {} ({})", key, error.what()));
        // Outside the try block, so a second failure reaches the caller. Make is skipped here, as
        // it could take back the room just freed; a later write calls it.
        write();
        return;
    }
    _room->Make();
}

// The stores that keep room are those of small files whose writes finish inside the call, so the asynchronous forms
// do too, and the bytes are held whole to be written a second time.
Task<> RoomKeepingStorage::Write(std::string key, ByteStream data, CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    WriteKeepingRoom(key, Convert::ToBytes(data), Kind::Plain);
    co_return;
}

void RoomKeepingStorage::Write(const std::string& key, const ByteStream& data) {
    WriteKeepingRoom(key, Convert::ToBytes(data), Kind::Plain);
}

Task<> RoomKeepingStorage::WriteTransactional(std::string key, ByteStream data, CancellationToken ct) {
    ct.ThrowIfCancellationRequested();
    WriteKeepingRoom(key, Convert::ToBytes(data), Kind::Transactional);
    co_return;
}

void RoomKeepingStorage::WriteTransactional(const std::string& key, const ByteStream& data) {
    WriteKeepingRoom(key, Convert::ToBytes(data), Kind::Transactional);
}

// The reserve lies among the files of the store, and is none of them.
Task<> RoomKeepingStorage::Prune(std::vector<std::string> keysToKeep, CancellationToken ct) {
    keysToKeep.emplace_back(ReservedRoom::FileName);
    return _inner->Prune(std::move(keysToKeep), std::move(ct));
}

Task<> RoomKeepingStorage::Clear(CancellationToken ct) {
    // Goes through this class's Prune, which adds the reserve's name to the keys kept.
    return Prune({}, std::move(ct));
}

} // namespace kestrel::core
