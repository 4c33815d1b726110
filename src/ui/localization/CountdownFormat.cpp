/*
 * Finds the largest unit that is at least one and adds the next smaller unless it is zero, so 1d
 * 0h 59m gives "1d" and drops the minutes.
 */
#include "ui/localization/CountdownFormat.h"

#include "engine/base/Format.h"

namespace kestrel::ui {

std::string ShowFormat(TimeSpan span) {
    if (span.Days() >= 1) {
        return Format(span.Hours() > 0 ? "{0}d {1}h" : "{0}d", span.Days(), span.Hours());
    }
    if (span.Hours() >= 1) {
        return Format(span.Minutes() > 0 ? "{0}h {1}m" : "{0}h", span.Hours(), span.Minutes());
    }
    if (span.Minutes() >= 1) {
        return Format(span.Seconds() > 0 ? "{0}m {1}s" : "{0}m", span.Minutes(), span.Seconds());
    }
    return Format("{0}s", span.Seconds());
}

} // namespace kestrel::ui
