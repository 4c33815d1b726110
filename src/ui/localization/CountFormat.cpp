/*
 * Prints both numbers through one format string, grouped and without decimals; the spacing only
 * changes the separator around the slash.
 */
#include "ui/localization/CountFormat.h"

#include "engine/base/Format.h"
#include "engine/base/Namespaces.h"

namespace kestrel::ui {

std::string CountFormat(std::int64_t count, std::int64_t goal, CountSpacing spacing) {
    return Format(spacing == CountSpacing::Spaced ? "{0:N0} / {1:N0}" : "{0:N0}/{1:N0}", count, goal);
}

} // namespace kestrel::ui
