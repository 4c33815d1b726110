#pragma once

#include "engine/base/Exception.h"

#include <atomic>
#include <bit>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace kestrel::ads {

struct ConcurrentRingBufferException : Exception {
    explicit ConcurrentRingBufferException(const std::string& owner)
        : Exception(owner + " queue is at capacity and can not handle any more enqueues. This should not happen!") {}
};

/// A bounded queue without locks, for one producer and one consumer at a time.
template <class T>
class ConcurrentRingBuffer {
public:
    explicit ConcurrentRingBuffer(int capacity) : _entries(NextPowerOfTwo(capacity)), _modMask(Capacity() - 1) {}

    [[nodiscard]] static int NextPowerOfTwo(int x) {
        return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(2, x))));
    }

    [[nodiscard]] int Capacity() const { return static_cast<int>(_entries.size()); }
    [[nodiscard]] int Count() const { return static_cast<int>(_producerCursor - _consumerCursor); }
    /// The slot of a sequence number; the first item has number 1.
    T& operator[](std::int64_t index) { return _entries[index & _modMask]; }

    /// Spins while the ring is full.
    void Enqueue(T item) {
        const std::int64_t next = _producerCursor + 1;
        while (next - Capacity() > _consumerCursor) {
        }
        (*this)[next] = std::move(item);
        _producerCursor = next;
    }

    /// Spins while the ring is empty.
    T Dequeue() {
        const std::int64_t next = _consumerCursor + 1;
        while (_producerCursor < next) {
        }
        T item = std::move((*this)[next]);
        _consumerCursor = next;
        return item;
    }

    std::optional<T> TryDequeue() {
        return _producerCursor > _consumerCursor ? std::optional(Dequeue()) : std::nullopt;
    }

private:
    static constexpr std::size_t CacheLineSize = 64;

    std::vector<T> _entries;
    int _modMask;
    alignas(CacheLineSize) std::atomic<std::int64_t> _consumerCursor = 0;
    alignas(CacheLineSize) std::atomic<std::int64_t> _producerCursor = 0;
};

/// Hands calls from any thread to the main thread, which runs one of them each frame.
class AdDispatcher {
public:
    /// Throws, and drops the action, when four are waiting.
    void Enqueue(std::function<void()> action) {
        const std::lock_guard oneProducer(_producing);
        if (_executionQueue.Count() == _executionQueue.Capacity()) {
            throw ConcurrentRingBufferException("AdDispatcher");
        }
        _executionQueue.Enqueue(std::move(action));
    }

    void Update() {
        if (const auto action = _executionQueue.TryDequeue()) {
            (*action)();
        }
    }

private:
    ConcurrentRingBuffer<std::function<void()>> _executionQueue{4};
    std::mutex _producing;
};

} // namespace kestrel::ads
