/*
 * Builds events stamped with an id and a monotonic-based time, and writes them out as JSON.
 */
#include "analytics/events/AnalyticsEvent.h"

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/Runtime.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::analytics {

// Gives the moment at which the monotonic clock read zero. At 10:00:00 with 600 seconds on that
// clock it is 09:50:00; five seconds later UnixMilliseconds adds 605 seconds and gets 10:00:05,
// whatever the wall clock then says.
AnalyticsClock::AnalyticsClock() : _deviceStartupTime(Clock::Current().UtcNow() - Clock::Current().Monotonic()) {}

std::int64_t AnalyticsClock::UnixMilliseconds() const {
    return (_deviceStartupTime + Clock::Current().Monotonic()).ToUnixMilliseconds();
}

AnalyticsEvent::AnalyticsEvent() : AnalyticsEvent(std::string()) {}

AnalyticsEvent::AnalyticsEvent(std::string name, Json::Object parameters)
    : EventID(NewGuidText()),
      EventTimestamp(PerGame<AnalyticsClock>().UnixMilliseconds()),
      EventName(std::move(name)),
      CustomParameters(std::move(parameters)) {}

AnalyticsEvent AnalyticsEvent::WithDeviceData(std::string name, Json::Object parameters) {
    AnalyticsEvent event(std::move(name), std::move(parameters));
    // Makes the group present but empty; presence alone keeps "device" in the JSON.
    event.DeviceFields.emplace();
    return event;
}

std::string AnalyticsEvent::ToJsonString() const {
    Json json = ToJson(*this);
    // Describe names the device field even when it is absent, so its key is removed here.
    if (!DeviceFields) {
        json.AsObject().erase("device");
    }
    return json.Text();
}

std::string AnalyticsEvent::ToString() const {
    return Format("{0} at time {1}", EventName, EventTimestamp);
}

} // namespace kestrel::analytics
