#pragma once

#include "engine/base/DateTime.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::engine {

/// As `DateTime::ToIsoString` writes it; any ISO 8601 text is read.
KESTREL_JSON_CODEC(DateTime);
/// "3.00:00:00"
KESTREL_JSON_CODEC(TimeSpan);

} // namespace kestrel::engine
