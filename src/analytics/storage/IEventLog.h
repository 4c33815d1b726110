#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace kestrel::analytics {

/// A chunk as it is uploaded.
struct DecoratedChunk {
    std::string Data;   ///< {"events":[...]}
    std::string Digest; ///< Base64 of the MD5 of `Data`.
};

/// The side of the event log that a backend drains.
class IChunkConsumer {
public:
    virtual ~IChunkConsumer() = default;

    /// Never waits for the disk.
    [[nodiscard]] virtual bool HasData() const = 0;
    /// The oldest chunk, which stays queued. Without one, the buffer is cut into a chunk first.
    [[nodiscard]] virtual std::optional<DecoratedChunk> GetDecoratedChunkForSending() = 0;
    /// Removes the chunk that was last handed out, unless a full log has dropped it since.
    virtual void ConsumeChunk() = 0;
};

/// Events waiting for upload, oldest first. Usable from any thread.
class IEventLog : public IChunkConsumer {
public:
    /// Throws ArgumentException for a text that is longer than a chunk.
    virtual void Append(const std::string& json) = 0;

    // Set before the log is used. Called on the thread that caused them, with the log's lock held.
    std::function<void()> OnNewChunkCreated;
    std::function<void(std::exception_ptr)> OnChunkStorageFailed;
};

} // namespace kestrel::analytics
