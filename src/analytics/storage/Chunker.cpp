/*
 * Stores batches of events as numbered files and puts the numbering back in order after a crash.
 * The keeper functions frame and check the content of a file, ChunkLimits turns two sizes in KB
 * into limits of bytes and count, and Chunker creates, deletes and moves the files.
 * RecoverLostChunks has to run before chunks are added, since the list of sizes it fills supplies
 * the number of the next file.
 */
#include "analytics/storage/Chunker.h"

#include <numeric>

#include "core/storage/Paths.h"
#include "engine/json/Json.h"

namespace kestrel::analytics {

void AnalyticsEventLogKeeper::Write(IStorage& storage, const std::string& key, const std::string& data) {
    storage.WriteTransactional(key, Convert::ToStream(data + std::string(Marker)));
}

std::string AnalyticsEventLogKeeper::Read(IStorage& storage, const std::string& key) {
    if (!storage.Exists(key)) {
        return "";
    }
    std::string bytes = Convert::ToBytes(storage.ReadStream(key));
    // The last marker counts, since event text may contain the same bytes. A torn file with such
    // text is cut inside a JSON string, and the parse below refuses it.
    const std::size_t end = bytes.rfind(Marker);
    if (end == std::string::npos) {
        throw FormatException("the file was cut short");
    }
    bytes.resize(end);
    // Events that the server cannot read would hold back every chunk behind them.
    try {
        (void)Json::Parse("[" + bytes + "]");
    } catch (const JsonException& error) {
        throw FormatException(std::string("the events are no JSON: ") + error.what());
    }
    return bytes;
}

std::string AnalyticsEventLogKeeper::ReadOrDrop(IStorage& storage, const std::string& key, const Log& log) {
    try {
        return Read(storage, key);
    } catch (const Exception& error) {
        log.Warning(
            fmt::format("Analytics dropped the stored events of {}, which cannot be sent: {}", key, error.what()));
    }
    try {
        storage.Delete(key);
    } catch (const IOException&) {
        // Written over with the next events that it holds.
    }
    return "";
}

ChunkLimits::ChunkLimits(int storageLimitKB, int chunkSizeThresholdKB)
    : StorageBytes(std::int64_t{storageLimitKB} * 1024), ChunkBytes(std::int64_t{chunkSizeThresholdKB} * 1024) {
    if (chunkSizeThresholdKB < 1) {
        throw ArgumentException("Chunk size threshold must be >0");
    }
    if (storageLimitKB < 1) {
        throw ArgumentException("Storage limit must be >0");
    }
    // 100 KB of storage with chunks of 32 KB give 102400 / 32768 + 1 = 4 chunks. The added one
    // keeps the count at 1 when a chunk is larger than the storage, and the cap keeps the largest
    // storage limit with chunks of 1 KB within an int.
    MaxChunkCount =
        static_cast<int>(std::min<std::int64_t>(StorageBytes / ChunkBytes + 1, std::numeric_limits<int>::max()));
}

Chunker::Chunker(const std::string& storagePath, ChunkLimits limits, std::shared_ptr<IStorage> storage, Log log)
    : _chunkPathPrefix(Paths::Join({storagePath, "Vorn_Analytics_Chunk_"})),
      _limits(limits),
      _storage(std::move(storage)),
      _log(std::move(log)) {}

bool Chunker::IsFull() const {
    return _limits.AreReached(std::reduce(_fileSizes.begin(), _fileSizes.end()), ChunkCount());
}

std::string Chunker::GetChunkFilename(std::size_t chunkIndex) const {
    return _chunkPathPrefix + std::to_string(chunkIndex) + ".log";
}

std::vector<std::string> Chunker::RecoverLostChunks() {
    std::vector<std::string> chunks;
    std::size_t dropped = 0; ///< Damaged, and told of already.
    _fileSizes.clear();
    for (std::size_t index = 0; std::cmp_less(index, _limits.MaxChunkCount); ++index) {
        const std::string key = GetChunkFilename(index);
        const bool present = _storage->Exists(key);
        std::string data = AnalyticsEventLogKeeper::ReadOrDrop(*_storage, key, _log);
        // ReadOrDrop gives the same empty text for a missing and a damaged file, so one that was
        // there before the call and is gone after it counts as damaged.
        dropped += present && !_storage->Exists(key) ? 1 : 0;
        // Events have unique ids, so two equal chunks are one chunk caught in the middle of being renumbered.
        if (data.empty() || (!chunks.empty() && data == chunks.back())) {
            _storage->Delete(key);
            continue;
        }
        _fileSizes.push_back(_storage->Stat(key).Length);
        if (index != chunks.size()) {
            // If file 1 of 0, 1 and 2 was damaged, index 2 equals 1 + 1 and moves to 1 without a
            // second warning. If file 0 was simply absent, index 1 differs from 0 + 0 and is
            // reported.
            if (index != chunks.size() + dropped) {
                _log.Warning("Analytics recovering lost chunk left behind from crash.");
            }
            _storage->Move(key, GetChunkFilename(chunks.size()));
        }
        chunks.push_back(std::move(data));
    }
    return chunks;
}

void Chunker::CreateChunk(const std::string& data) {
    const std::string key = GetChunkFilename(ChunkCount());
    AnalyticsEventLogKeeper::Write(*_storage, key, data);
    // Reached only after the write succeeded, so a failed one leaves the count alone and the next
    // attempt uses the same name.
    _fileSizes.push_back(_storage->Stat(key).Length);
}

void Chunker::ConsumeChunk() {
    if (_fileSizes.empty()) {
        _log.Warning("Analytics Chunker - No chunks available to consume.");
        return;
    }
    _fileSizes.erase(_fileSizes.begin());
    _storage->Delete(GetChunkFilename(0));
    // Runs upwards so that each target name is already free: of three files, 0 is deleted, then 1
    // becomes 0 and 2 becomes 1.
    for (std::size_t index = 0; index < ChunkCount(); ++index) {
        _storage->Move(GetChunkFilename(index + 1), GetChunkFilename(index));
    }
}

} // namespace kestrel::analytics
