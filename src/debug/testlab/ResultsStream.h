#pragma once

#include "core/logging/Log.h"

#include <cstddef>
#include <functional>
#include <span>

namespace kestrel::debug {

/// Where a test run's results go: a byte sink that takes each piece with one call.
class IResultsStream {
public:
    virtual ~IResultsStream() = default;

    /// Throws IOException when the bytes could not all be written.
    virtual void Write(std::span<const std::byte> bytes) = 0;
    /// Asks the system to put what was written on storage.
    virtual void Flush() {}
    /// Whether a write has failed, which leaves the document damaged.
    [[nodiscard]] virtual bool Failed() const { return false; }
};

/// Takes what is written and drops it.
class NullResultsStream final : public IResultsStream {
public:
    void Write(std::span<const std::byte>) override {}
};

/// Writes to a file descriptor that it does not own: a short write is carried on until every byte is out, an
/// interrupted one is tried again, and a failure is logged as an error before it is thrown.
class DescriptorResultsStream final : public IResultsStream {
public:
    /// The system's `write`, or a stand-in of the same contract.
    using WriteCall = std::function<long(int descriptor, const void* bytes, std::size_t count)>;

    DescriptorResultsStream(int descriptor, core::Log log, WriteCall write = {});

    void Write(std::span<const std::byte> bytes) override;
    void Flush() override;
    [[nodiscard]] bool Failed() const override { return _failed; }

private:
    int _descriptor;
    bool _failed = false;
    core::Log _log;
    WriteCall _write;
};

} // namespace kestrel::debug
