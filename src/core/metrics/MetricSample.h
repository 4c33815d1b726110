#pragma once

#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel::core {

enum class MetricUnit : std::int16_t { Count, Milliseconds, Seconds, FPS, Bytes, Kilobytes, Megabytes };
BOOST_DESCRIBE_ENUM(MetricUnit, Count, Milliseconds, Seconds, FPS, Bytes, Kilobytes, Megabytes)

enum class MetricConversion : std::int16_t {
    Undefined,
    Unchanged,
    NanosecondsToMilliseconds,
    NanosecondsToSeconds,
    NanosecondsToFPS,
    MillisecondsToFPS,
    BytesToKilobytes,
    BytesToMegabytes,
};

struct MetricConversionExtensions {
    /// A time of 0 converts to 0 frames a second.
    [[nodiscard]] static float Convert(MetricConversion conversion, float value);
    [[nodiscard]] static MetricConversion GetConversion(MetricUnit input, MetricUnit output);
};

/// A metric's name as a small number, given in order of first use. Main thread only.
struct MetricKey {
    std::int16_t ID = 0;

    static const MetricKey Invalid;

    [[nodiscard]] static MetricKey Make(std::string_view name);
    /// "invalid" for a key that was never made.
    [[nodiscard]] static const std::string& AsName(MetricKey key);
    /// The name as a JSON string token, quotation marks included.
    [[nodiscard]] static const std::string& AsJsonString(MetricKey key);

    bool operator==(const MetricKey&) const = default;
};

inline constexpr MetricKey MetricKey::Invalid{};

struct MetricSample {
    MetricKey Key;
    MetricUnit Unit = MetricUnit::Count;
    float Value = 0;
};

} // namespace kestrel::core
