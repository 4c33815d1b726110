/*
 * Turns a count of Unix seconds into the build's date, marked as UTC.
 */
#include "net/connection/ServerTimeWindow.h"

namespace kestrel::net {

DateTime ServerTimeWindow::BuildDate() {
    return DateTime::FromUnixSeconds(KESTREL_BUILD_UNIX_SECONDS).WithKind(DateTimeKind::Utc);
}

} // namespace kestrel::net
