#pragma once

#include "core/bootstrap/IBootstrapWatcher.h"
#include "startup/bootstrap/BootstrapReport.h"

namespace kestrel::startup {

/// Runs start-up trees on the main thread, and tells of their progress, failures and times.
class Bootstrapper {
public:
    /// The watcher and the reporter may be null.
    explicit Bootstrapper(Log logger, std::shared_ptr<IBootstrapWatcher> watcher = {},
                          std::shared_ptr<IBootstrapReporter> reporter = {}, bool analyticsLogEnabled = true)
        : _logger(std::move(logger)),
          _watcher(std::move(watcher)),
          _reporter(std::move(reporter)),
          _analyticsLogEnabled(analyticsLogEnabled) {}

    /// Ends with the first failure. Steps that are still running then go on by themselves, with a cancelled token.
    /// The report and the end are told once no optional item that has ended can still be set aside (within its
    /// deadline), so that each item is told once, as it finally went; a cancelled start tells them at once, with an
    /// item still unsettled as Pending.
    Task<> Execute(BootstrapNode tree, CancellationToken ct) const;

private:
    class Run;

    Log _logger;
    std::shared_ptr<IBootstrapWatcher> _watcher;
    std::shared_ptr<IBootstrapReporter> _reporter;
    bool _analyticsLogEnabled;
};

} // namespace kestrel::startup
