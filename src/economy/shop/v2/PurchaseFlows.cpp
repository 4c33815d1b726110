/*
 * Works out when a claimed product comes back.
 */
#include "economy/shop/v2/PurchaseFlows.h"

#include <fmt/format.h>

namespace kestrel::economy::shopv2 {

DateTime GetRefreshDateTime(int refreshHour, DateTime now) {
    if (refreshHour < 0 || refreshHour > 23) {
        throw ArgumentOutOfRangeException(fmt::format("No hour of the day is {0}", refreshHour));
    }
    const DateTime today = now.Date().AddHours(refreshHour);
    // With hour 6, 05:59 gives 06:00 today, but 06:00 itself gives tomorrow, so the result is
    // always later than `now`.
    return now.Hour() < refreshHour ? today : today.AddDays(1);
}

} // namespace kestrel::economy::shopv2
