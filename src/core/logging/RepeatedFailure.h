#pragma once

#include <exception>
#include <optional>
#include <string>

namespace kestrel::core {

/// Why an operation failed, in the words that end the message of its innermost cause: "No space left on device" of
/// "Could not write /data/1f.tmp: No space left on device". The whole message when it has no such ending.
[[nodiscard]] std::string FailureReason(const std::exception& error);

/// Remembers the cause of the last failure reported, so that an operation that fails at every attempt, as each write
/// to a full disk does, is reported once for each cause rather than once for each attempt. Not for two threads at once.
class RepeatedFailure {
public:
    /// Whether the failure has another cause than the last one reported; from now on it is the last one.
    [[nodiscard]] bool IsNew(const std::exception& error);
    /// The operation worked: the next failure is new, whatever its cause.
    void Succeeded() { _cause.reset(); }
    [[nodiscard]] bool IsFailing() const { return _cause.has_value(); }

private:
    std::optional<std::string> _cause;
};

} // namespace kestrel::core
