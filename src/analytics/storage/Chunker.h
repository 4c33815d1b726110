#pragma once

#include "core/logging/Log.h"
#include "core/storage/IStorage.h"

namespace kestrel::analytics {

/// Ends every stored file with a marker, by which a complete file is told from a torn one.
struct AnalyticsEventLogKeeper {
    static constexpr std::string_view Marker = "\xC2\xAC";

    static void Write(IStorage& storage, const std::string& key, const std::string& data);
    /// What stands before the file's last marker; empty when the file is missing. Throws FormatException when the
    /// marker is missing or what stands before it is not a list of JSON values, and IOException when it cannot be read.
    [[nodiscard]] static std::string Read(IStorage& storage, const std::string& key);
    /// As Read, but a damaged file is deleted with one warning in `log` and reads as empty.
    [[nodiscard]] static std::string ReadOrDrop(IStorage& storage, const std::string& key, const Log& log);
};

struct ChunkLimits {
    /// Throws ArgumentException unless both are positive.
    ChunkLimits(int storageLimitKB, int chunkSizeThresholdKB);

    [[nodiscard]] bool AreReached(std::int64_t bytes, std::size_t chunks) const {
        return bytes >= StorageBytes || std::cmp_greater_equal(chunks, MaxChunkCount);
    }

    std::int64_t StorageBytes;
    std::int64_t ChunkBytes;
    int MaxChunkCount = 0;
};

/// The chunk files of one storage, numbered from 0 (the oldest) without gaps. Its owner does the locking.
class Chunker {
public:
    Chunker(const std::string& storagePath, ChunkLimits limits, std::shared_ptr<IStorage> storage, Log log);

    [[nodiscard]] std::size_t ChunkCount() const { return _fileSizes.size(); }
    [[nodiscard]] bool IsFull() const;
    [[nodiscard]] std::string GetChunkFilename(std::size_t chunkIndex) const;

    /// Once at start: deletes the files that hold nothing, closes the gaps, and gives the chunks in order.
    [[nodiscard]] std::vector<std::string> RecoverLostChunks();
    void CreateChunk(const std::string& data);
    /// Deletes chunk 0 and renumbers the rest.
    void ConsumeChunk();

private:
    std::string _chunkPathPrefix;
    ChunkLimits _limits;
    std::shared_ptr<IStorage> _storage;
    Log _log;
    std::vector<std::int64_t> _fileSizes;
};

} // namespace kestrel::analytics
