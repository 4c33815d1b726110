#pragma once

#include "analytics/events/EventParameters.h"
#include "engine/base/DateTime.h"

namespace kestrel::analytics {

/// Reads the wall clock once and then follows monotonic time, so that time stamps never jump when the player sets
/// the clock: `PerGame<AnalyticsClock>()`.
class AnalyticsClock {
public:
    AnalyticsClock();
    [[nodiscard]] std::int64_t UnixMilliseconds() const;

private:
    DateTime _deviceStartupTime;
};

/// One event. Its id and time stamp are those of construction; the groups are filled in when it is posted.
struct AnalyticsEvent {
    AnalyticsEvent();
    explicit AnalyticsEvent(std::string name, Json::Object parameters = {});

    /// An event that also carries the device group.
    [[nodiscard]] static AnalyticsEvent WithDeviceData(std::string name, Json::Object parameters = {});

    /// One compact line, as it is stored and uploaded.
    [[nodiscard]] std::string ToJsonString() const;
    [[nodiscard]] std::string ToString() const;

    std::string EventID;
    std::int64_t EventTimestamp;
    std::string EventName;
    std::optional<Json::Object> DeviceFields; ///< Left out of the JSON when absent.
    Json::Object CoreFields;
    Json::Object CommonFields;
    Json::Object CustomParameters;

    void Describe(auto& field) {
        field("event_id", EventID);
        field("event_timestamp", EventTimestamp);
        field("event_name", EventName);
        field("device", DeviceFields);
        field("core", CoreFields);
        field("common", CommonFields);
        field("custom", CustomParameters);
    }
};

} // namespace kestrel::analytics
