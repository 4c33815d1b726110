#pragma once

#include <deque>
#include <mutex>

#include "analytics/storage/Chunker.h"
#include "analytics/storage/IEventLog.h"
#include "core/logging/RepeatedFailure.h"

namespace kestrel::analytics {

/// The queue of events waiting for upload, mirrored on disk so that a kill loses nothing. New events gather in a
/// buffer, which is cut into a chunk when it is large enough or a backend asks for data. A full log drops its oldest
/// chunk. A write that fails keeps the events in memory and is logged once for each cause, not for each event.
class PersistentAnalyticsEventLog : public IEventLog {
public:
    static constexpr const char* BufferFilePath = "Vorn_Analytics_Buffer.log";

    /// Restores what the last run left. `storagePath` goes into the names of the chunk files.
    [[nodiscard]] static std::shared_ptr<PersistentAnalyticsEventLog>
    CreateAnalyticsEventLog(const std::string& storagePath, int chunkSizeThresholdKB, int storageLimitKB,
                            std::shared_ptr<IStorage> storage, Log logger);

    PersistentAnalyticsEventLog(const std::string& storagePath, ChunkLimits limits, std::shared_ptr<IStorage> storage,
                                Log logger);

    void Append(const std::string& json) override;
    [[nodiscard]] bool HasData() const override { return _bytesHeld > 0; }
    [[nodiscard]] std::optional<DecoratedChunk> GetDecoratedChunkForSending() override;
    void ConsumeChunk() override;

private:
    void Restore();
    void RefuseOversized(const std::string& json) const;
    void StoreBuffer();
    void CreateEventChunk();
    void DropOldestChunk();

    const ChunkLimits _limits;
    const std::shared_ptr<IStorage> _storage;
    const Log _logger;

    std::mutex _mutex;
    Chunker _chunker;
    std::deque<std::string> _chunks;
    std::string _buffer;
    bool _oldestIsHandedOut = false;
    std::atomic<std::int64_t> _bytesHeld = 0; ///< In the chunks and the buffer.
    core::RepeatedFailure _bufferFailure;
    core::RepeatedFailure _chunkFailure;
};

} // namespace kestrel::analytics
