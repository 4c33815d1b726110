#pragma once

#include "support/TestFolders.h"

#include <optional>
#include <sys/types.h>

namespace kestrel {

/// A program that a test has started. One that still runs when this goes is ended.
class ChildProcess {
public:
    /// `environment` holds "NAME=value" to set and "NAME" to unset. Throws when the program cannot be started.
    explicit ChildProcess(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
                          const std::string& input = {});
    ~ChildProcess();

    [[nodiscard]] pid_t Id() const { return _id; }
    void Signal(int number) const;
    [[nodiscard]] bool IsRunning();
    /// The exit code; 128 and the number of a signal that ended it.
    int Wait();
    /// What it has written so far.
    [[nodiscard]] std::string Output() const;
    [[nodiscard]] std::string ErrorOutput() const;

private:
    void Reap(int options);

    TempFolder _streams;
    pid_t _id = 0;
    std::optional<int> _exitCode;
};

} // namespace kestrel
