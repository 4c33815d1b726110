/*
 * Turns the outcome of a start-up into log lines and analytics events. The log reporter walks the
 * report tree depth first, a parent before its children. The analytics part notes the time of the
 * start in ReportBootstrapStarted, which has to come before the other calls because their totals
 * add that time.
 */
#include "startup/bootstrap/BootstrapReport.h"

#include "analytics/AnalyticsWrapper.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Math.h"

namespace kestrel::startup {
namespace {

std::string FormatElapsed(TimeSpan time) {
    return fmt::format("{:.1f} ms", time.TotalMilliseconds());
}

} // namespace

void BootstrapLogReporter::RecursiveReport(const BootstrapReport& report, const std::string& indent) const {
    _logger.Info(fmt::format("{} {} stage({}): ({}) ({} / {} / {})", indent,
                             report.IsParallel() ? "Parallel" : "Sequential", report.ID, report.State,
                             FormatElapsed(report.Elapsed), FormatElapsed(report.ElapsedStages),
                             FormatElapsed(report.ElapsedItems)));
    for (const BootstrapReport& child : report.Stages) {
        // An item ends the descent with its own line; any other node recurses with two more
        // dashes, so an item within a stage below the root starts with "----".
        if (child.Type == BootstrapNode::Kind::Item) {
            _logger.Info(fmt::format("{}-- {} ({}) ({}){}", indent, child.ID, child.State, FormatElapsed(child.Elapsed),
                                     child.Reason.empty() ? "" : ": " + child.Reason));
        } else {
            RecursiveReport(child, indent + "--");
        }
    }
}

int BootstrapAnalytics::GetTotalTimeMilliseconds(TimeSpan time) const {
    // Added first and truncated once: 1500.7 ms after a start at 3000 gives 4500.
    return TruncateToInt(time.TotalMilliseconds() + _bootstrapStartTimeMillis);
}

void BootstrapAnalytics::ReportBootstrapStarted(const std::string& rootId) {
    if (_analyticsLogsEnabled) {
        // Cut to whole seconds before the scaling: 3.9 s is noted as 3000 ms, not 3900.
        _bootstrapStartTimeMillis = TruncateToInt(std::trunc(PerGame<FrameTime>().UnscaledTotal) * 1000);
        analytics::AnalyticsWrapper::PostBootstrapStart(rootId, _bootstrapStartTimeMillis);
    }
}

void BootstrapAnalytics::ReportBootstrapStep(const BootstrapReport& item, bool waitedForUser,
                                             const BootstrapReport& parent, const std::string& rootId,
                                             TimeSpan totalBootstrapTimeNonUserInput) const {
    if (!_analyticsLogsEnabled) {
        return;
    }
    analytics::BootstrapStepData step;
    step.Id = rootId;
    (parent.IsParallel() ? step.Stage : step.Sequence) = parent.ID;
    step.Item = item.ID;
    step.Status = EnumName(item.State);
    if (!item.Reason.empty()) {
        step.Error = item.Reason;
    }
    step.TimeMS = TruncateToInt(item.Elapsed.TotalMilliseconds());
    // A step that waited for the player posts 0 as its total, while TimeMS still holds its full
    // elapsed time.
    step.TotalTimeMS = waitedForUser ? 0 : GetTotalTimeMilliseconds(totalBootstrapTimeNonUserInput);
    analytics::AnalyticsWrapper::PostBootstrapStep(step);
}

void BootstrapAnalytics::ReportBootstrapEnd(const std::string& rootId, TimeSpan time) const {
    if (_analyticsLogsEnabled) {
        analytics::AnalyticsWrapper::PostBootstrapEnd(rootId, GetTotalTimeMilliseconds(time));
    }
}

} // namespace kestrel::startup
