#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/base/Exception.h"
#include "engine/base/TimeSpan.h"

namespace kestrel::engine {

class CancellationState;

/// Thrown inside a task, it ends the task as cancelled, not as faulted.
class OperationCanceledException : public Exception {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : Exception(message) {}
};

/// Keeps a callback registered with a token. Once it is gone the callback no longer starts.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<CancellationState> state, std::uint64_t id);
    CancellationRegistration(CancellationRegistration&& other) noexcept = default;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration();

    void Release();

private:
    std::weak_ptr<CancellationState> _state;
    std::uint64_t _id = 0;
};

/// The listening side of a cancellation. A cheap value, usable on any thread; the default one is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    [[nodiscard]] bool IsCancellationRequested() const;

    /// Throws OperationCanceledException, which ends a task as cancelled.
    void ThrowIfCancellationRequested() const;

    /// The callback runs on the thread that cancels, or at once if that has already happened.
    CancellationRegistration Register(std::function<void()> callback) const;

private:
    friend class CancellationSource;
    std::shared_ptr<CancellationState> _state;
};

/// The deciding side of a cancellation. Copies share one state, which lives as long as any copy or token does.
/// Destroying a source does not cancel it.
class CancellationSource {
public:
    CancellationSource();

    /// A source that is also cancelled when any of the tokens is.
    [[nodiscard]] static CancellationSource Linked(std::initializer_list<CancellationToken> tokens);

    [[nodiscard]] CancellationToken Token() const;
    [[nodiscard]] bool IsCancellationRequested() const;

    /// Runs the registered callbacks, newest first. Later calls do nothing.
    void Cancel() const;

    /// Cancels on the main thread after this much real time. A later call replaces the deadline.
    void CancelAfter(TimeSpan delay) const;

private:
    std::shared_ptr<CancellationState> _state;
};

} // namespace kestrel::engine
