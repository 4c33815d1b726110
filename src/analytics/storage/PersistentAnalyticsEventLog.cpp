/*
 * Queues event texts in memory and repeats the queue on disk for the next run to pick up. Append
 * extends a comma-separated buffer and rewrites its file; a buffer that is cut becomes a chunk
 * file and joins the deque. A consumer takes the front chunk, uploads it and confirms with
 * ConsumeChunk. The deque and the Chunker's files must keep the same order and count, so the steps
 * that change them run under the mutex, except Restore, which runs before the log is shared.
 */
#include "analytics/storage/PersistentAnalyticsEventLog.h"

#include "engine/base/Strings.h"
#include "engine/crypto/ByteText.h"
#include "engine/crypto/Digest.h"

namespace kestrel::analytics {

std::shared_ptr<PersistentAnalyticsEventLog>
PersistentAnalyticsEventLog::CreateAnalyticsEventLog(const std::string& storagePath, int chunkSizeThresholdKB,
                                                     int storageLimitKB, std::shared_ptr<IStorage> storage,
                                                     Log logger) {
    auto log = std::make_shared<PersistentAnalyticsEventLog>(
        storagePath, ChunkLimits(storageLimitKB, chunkSizeThresholdKB), std::move(storage), std::move(logger));
    log->Restore();
    return log;
}

// The chunker is given the members, not the parameters, which have been moved from by then. This
// needs _storage and _logger to be declared before _chunker.
PersistentAnalyticsEventLog::PersistentAnalyticsEventLog(const std::string& storagePath, ChunkLimits limits,
                                                         std::shared_ptr<IStorage> storage, Log logger)
    : _limits(limits),
      _storage(std::move(storage)),
      _logger(std::move(logger)),
      _chunker(storagePath, limits, _storage, _logger) {}

void PersistentAnalyticsEventLog::Restore() {
    for (std::string& chunk : _chunker.RecoverLostChunks()) {
        _bytesHeld += std::ssize(chunk);
        _chunks.push_back(std::move(chunk));
    }
    _buffer = AnalyticsEventLogKeeper::ReadOrDrop(*_storage, BufferFilePath, _logger);
    // A kill between writing a chunk and deleting the buffer it was cut from leaves those events in both.
    if (!_chunks.empty() && _chunks.back().starts_with(_buffer)) {
        // The file may be older than the chunk, as a skipped or failed StoreBuffer leaves its
        // earlier text, so a matching beginning is enough: a stored {"a":1} is dropped when the
        // chunk is {"a":1},{"b":2}.
        _buffer.clear();
        _storage->Delete(BufferFilePath);
    }
    _bytesHeld += std::ssize(_buffer);
}

void PersistentAnalyticsEventLog::Append(const std::string& json) {
    if (json.empty()) {
        return;
    }
    RefuseOversized(json);
    const std::lock_guard lock(_mutex);
    // Measures the chunks alone, without the buffer. Both limits are above zero, so they cannot be
    // reached without a chunk to drop.
    if (_limits.AreReached(_bytesHeld - std::ssize(_buffer), _chunks.size())) {
        _logger.Warning("Analytics cache reached max limit. Discarding a chunk so we can add more data");
        DropOldestChunk();
    }
    // The comma is counted too: {"a":1} followed by {"b":2} makes 7 + 8 = 15 bytes, which later
    // fit between the brackets of the upload as they are.
    const std::string entry = _buffer.empty() ? json : "," + json;
    _buffer += entry;
    _bytesHeld += std::ssize(entry);
    StoreBuffer();
    if (std::ssize(_buffer) >= _limits.ChunkBytes) {
        CreateEventChunk();
    }
}

std::optional<DecoratedChunk> PersistentAnalyticsEventLog::GetDecoratedChunkForSending() {
    const std::lock_guard lock(_mutex);
    if (_chunks.empty()) {
        CreateEventChunk();
    }
    // Still empty when the buffer held nothing or its chunk could not be written; in the second
    // case the events stay for a later call.
    if (_chunks.empty()) {
        return std::nullopt;
    }
    _oldestIsHandedOut = true;
    const std::string data = R"({"events":[)" + _chunks.front() + "]}";
    return DecoratedChunk{data, Base64::Encode(Digest::Md5(data))};
}

void PersistentAnalyticsEventLog::ConsumeChunk() {
    const std::lock_guard lock(_mutex);
    // Once a full log has dropped the chunk during its upload, the front is one that was not
    // handed out yet and must stay.
    if (_oldestIsHandedOut) {
        DropOldestChunk();
    }
}

void PersistentAnalyticsEventLog::RefuseOversized(const std::string& json) const {
    // Checked before the lock and before any change, so a refused event leaves the log as it was.
    // A length of exactly ChunkBytes passes.
    const std::size_t length = Strings::Utf16Length(json);
    if (std::cmp_greater(length, _limits.ChunkBytes)) {
        const std::string message = Format("Trying to add supersized analytics event to log! Event data is ~{0} bytes, "
                                           "max chunk size {2}, content:\n{1}",
                                           length, json, _limits.ChunkBytes);
        _logger.Error(message);
        throw ArgumentException(message);
    }
}

void PersistentAnalyticsEventLog::StoreBuffer() {
    if (_chunker.IsFull()) {
        return;
    }
    try {
        AnalyticsEventLogKeeper::Write(*_storage, BufferFilePath, _buffer);
        _bufferFailure.Succeeded();
    } catch (const std::exception& error) {
        if (_bufferFailure.IsNew(error)) {
            _logger.ErrorFormat("Error appending data to chunk storage: {0}", ExceptionText(error));
        }
        // Told of each failure, even one whose cause is already in the log.
        if (OnChunkStorageFailed) {
            OnChunkStorageFailed(std::current_exception());
        }
    }
}

void PersistentAnalyticsEventLog::CreateEventChunk() {
    if (_buffer.empty()) {
        return;
    }
    // First, so that a failed write leaves the events in the buffer and nowhere else.
    try {
        _chunker.CreateChunk(_buffer);
        _chunkFailure.Succeeded();
    } catch (const std::exception& error) {
        if (_chunkFailure.IsNew(error)) {
            _logger.ErrorFormat("Error writing a chunk of analytics events, which wait in memory: {0}",
                                ExceptionText(error));
        }
        return;
    }
    // The bytes only change places, so _bytesHeld stays as it is.
    _chunks.push_back(std::exchange(_buffer, {}));
    _storage->Delete(BufferFilePath);
    if (OnNewChunkCreated) {
        OnNewChunkCreated();
    }
}

void PersistentAnalyticsEventLog::DropOldestChunk() {
    _bytesHeld -= std::ssize(_chunks.front());
    _chunks.pop_front();
    _oldestIsHandedOut = false;
    _chunker.ConsumeChunk();
}

} // namespace kestrel::analytics
