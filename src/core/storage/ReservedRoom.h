#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"

#include <filesystem>

namespace kestrel::core {

/// Room on the disk kept for the game's own next save, so that a run that ended or waits for a revive is kept even when
/// the disk fills up: a small file of the game's in the data folder, written through the one writer of stored files,
/// that a save which finds no room gives up (RoomKeepingStorage). One per data folder; not for two threads at once.
class ReservedRoom {
public:
    /// A save of the profile with the snapshot of an unfinished run in it takes some kilobytes (a veteran's in a run,
    /// 1.5 KiB); the margin is for a profile grown over years of play and for the folder's blocks that a buffer needs.
    static constexpr std::size_t Bytes = std::size_t{64} << 10;
    static constexpr const char* FileName = ".reserve";

    ReservedRoom(std::filesystem::path folder, Log logger);

    /// Makes the reserve where it is not held, once the disk has room for it twice over, so that making it never
    /// takes the room that the save after it needs. Gives whether it is held; never throws, and tells a failure once.
    bool Make();
    /// Removes the reserve, and gives whether there was one to give up: whether a save that found no room is worth
    /// trying again.
    bool GiveUp();
    [[nodiscard]] bool IsHeld() const;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    Log _logger;
    bool _failureTold = false;
};

/// A store whose writes, when they find no room, give up the reserve and are tried once more at once; after a write
/// that went through, the reserve is made again where it is missing. Everything else passes to the store inside.
class RoomKeepingStorage final : public IStorage {
public:
    RoomKeepingStorage(std::shared_ptr<IStorage> inner, std::shared_ptr<ReservedRoom> room, Log logger);

    [[nodiscard]] bool Exists(const std::string& key) const override { return _inner->Exists(key); }
    Task<ByteStream> ReadStream(std::string key, CancellationToken ct) override {
        return _inner->ReadStream(std::move(key), std::move(ct));
    }
    ByteStream ReadStream(const std::string& key) override { return _inner->ReadStream(key); }
    Task<> Write(std::string key, ByteStream data, CancellationToken ct) override;
    void Write(const std::string& key, const ByteStream& data) override;
    Task<> WriteTransactional(std::string key, ByteStream data, CancellationToken ct) override;
    void WriteTransactional(const std::string& key, const ByteStream& data) override;
    Task<> Delete(std::string key, CancellationToken ct) override { return _inner->Delete(std::move(key), ct); }
    void Delete(const std::string& key) override { _inner->Delete(key); }
    Task<> Prune(std::vector<std::string> keysToKeep, CancellationToken ct) override;
    Task<> Clear(CancellationToken ct) override;
    void Move(const std::string& sourceKey, const std::string& destinationKey) override {
        _inner->Move(sourceKey, destinationKey);
    }
    [[nodiscard]] Info Stat(const std::string& key) const override { return _inner->Stat(key); }

private:
    enum class Kind { Plain, Transactional };
    void WriteKeepingRoom(const std::string& key, const std::string& bytes, Kind kind);

    std::shared_ptr<IStorage> _inner;
    std::shared_ptr<ReservedRoom> _room;
    Log _logger;
};

} // namespace kestrel::core
