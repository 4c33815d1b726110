#pragma once

#include "core/logging/Log.h"
#include "engine/base/Enum.h"
#include "engine/base/TimeSpan.h"
#include "startup/bootstrap/BootstrapTree.h"

namespace kestrel::startup {

enum class BootstrapState { Pending, Completed, Failed };
BOOST_DESCRIBE_ENUM(BootstrapState, Pending, Completed, Failed)

/// How one node of a start-up went, with those below it.
struct BootstrapReport {
    std::string ID;
    BootstrapNode::Kind Type{};
    BootstrapState State{};
    TimeSpan Elapsed;
    TimeSpan ElapsedStages; ///< The sum over the children.
    TimeSpan ElapsedItems;  ///< The sum over all items below; more than `Elapsed` where they overlapped.
    TimeSpan ElapsedWithoutUserInput;
    std::vector<BootstrapReport> Stages;
    /// Why an item failed: for an optional one, why it was set aside while the start went on.
    std::string Reason;

    [[nodiscard]] bool IsParallel() const { return Type == BootstrapNode::Kind::Stage; }
};

class IBootstrapReporter {
public:
    virtual ~IBootstrapReporter() = default;
    virtual void OnBootstrapReport(const BootstrapReport& report) = 0;
};

/// Writes one line for each node.
class BootstrapLogReporter final : public IBootstrapReporter {
public:
    explicit BootstrapLogReporter(Log logger) : _logger(std::move(logger)) {}
    void OnBootstrapReport(const BootstrapReport& report) override { RecursiveReport(report, ""); }

private:
    void RecursiveReport(const BootstrapReport& report, const std::string& indent) const;

    Log _logger;
};

/// Posts the start, each step and the end. Total times count from the launch and leave out the waits for the player.
class BootstrapAnalytics {
public:
    explicit BootstrapAnalytics(bool logsEnabled) : _analyticsLogsEnabled(logsEnabled) {}

    void ReportBootstrapStarted(const std::string& rootId);
    void ReportBootstrapStep(const BootstrapReport& item, bool waitedForUser, const BootstrapReport& parent,
                             const std::string& rootId, TimeSpan totalBootstrapTimeNonUserInput) const;
    void ReportBootstrapEnd(const std::string& rootId, TimeSpan time) const;

private:
    [[nodiscard]] int GetTotalTimeMilliseconds(TimeSpan time) const;

    bool _analyticsLogsEnabled;
    int _bootstrapStartTimeMillis = 0;
};

} // namespace kestrel::startup
