#pragma once

#include "core/metrics/MetricSample.h"
#include "debug/testlab/ResultsStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace kestrel::debug {

/// A field's value. Only whole numbers of 32 bits, floats and texts have a form in the document; the others, and the
/// empty value, are written as null.
using MetricFieldValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string>;

/// Writes a test run's results as one JSON document, piece by piece while the run goes on: its fields, then its
/// samples, then the closing brackets. Each piece goes to the stream with one call, so a run cut short leaves every
/// sample so far on the stream. One thread at a time.
///
///     {
///       "name": "Timed run",
///       "data": [
///         { "timestamp": 16, "key": "frame_rate_ms", "value": 16.666666 },
///         { "timestamp": 33, "key": "frame_rate_ms", "value": 16.666666 }
///       ]
///     }
class MetricTestlabWriter {
public:
    enum class State : std::int32_t { None = 0, Fields = 1, Samples = 2, Closed = 3 };

    explicit MetricTestlabWriter(std::shared_ptr<IResultsStream> stream) : _stream(std::move(stream)) {}

    [[nodiscard]] State CurrentState() const { return _state; }

    void WriteName(const MetricFieldValue& name) { WriteField("name", name); }
    /// Throws InvalidOperationException "Cannot write fields after samples" once a sample was written or the document
    /// is closed; nothing is written then.
    void WriteField(std::string_view key, const MetricFieldValue& value);
    void WriteDeviceRating(std::int32_t deviceRating) { WriteField("deviceRating", deviceRating); }
    /// Throws InvalidOperationException "Cannot write samples after close" once the document is closed.
    void WriteSample(std::int32_t timestamp, core::MetricKey key, float value);
    /// Completes the document; a second call adds nothing.
    void Dispose();

private:
    void Send(const std::string& piece, State next);

    std::shared_ptr<IResultsStream> _stream;
    State _state = State::None;
};

} // namespace kestrel::debug
