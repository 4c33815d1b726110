// Any text given to the date and time-span readers gives a value or none. A value that is read is written in the
// stored form, which reads back to the same value.
#include "engine/base/DateTime.h"
#include "engine/json/DateTimeJson.h"

#include <cstdio>
#include <cstdlib>

using namespace kestrel;

namespace {

[[noreturn]] void Fault(std::string_view what, const std::string& written) {
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(what.size()), what.data(), written.c_str());
    std::abort();
}

void CheckDate(std::optional<DateTime> date) {
    if (!date) {
        return;
    }
    (void)date->ToString();
    (void)date->ToHttpString();
    (void)date->ToString("yyyy-MM-dd HH:mm:ss.fffffff tt");
    const std::string iso = date->ToIsoString();
    const std::optional<DateTime> back = DateTime::TryParseIso(iso);
    if (!back || back->Ticks() != date->Ticks() || back->Kind() != date->Kind()) {
        Fault("an ISO date does not read back", iso);
    }
    const std::string json = ToJson(*date).Text();
    if (FromJson<DateTime>(Json::Parse(json)) != *date) {
        Fault("a stored date does not read back", json);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckDate(DateTime::TryParseIso(text));
    CheckDate(DateTime::TryParseDayFirst(text));
    CheckDate(DateTime::TryParseHttp(text));
    if (const std::optional<TimeSpan> span = TimeSpan::TryParse(text)) {
        const std::string written = span->ToString();
        const std::optional<TimeSpan> back = TimeSpan::TryParse(written);
        if (!back || *back != *span) {
            Fault("a time span does not read back", written);
        }
    }
    return 0;
}
