/*
 * Turns fields and samples into the text of one JSON document, sent to the stream a piece at a
 * time. The state tells each call which bracket, header or comma must come before its own text,
 * and it moves only forwards, though it may skip steps. Pieces are built in one buffer per thread,
 * so each must be sent before the next is begun.
 */
#include "debug/testlab/MetricTestlabWriter.h"

#include "engine/base/Exception.h"
#include "engine/json/Json.h"

#include <charconv>

namespace kestrel::debug {
namespace {

constexpr std::size_t ScratchBytes = 65536;

/// Every piece is made here, so that writing a sample allocates nothing once the buffer has grown.
std::string& Scratch() {
    // The returned reference is to the same string at every call on a thread, and the next call
    // clears it.
    thread_local std::string buffer = [] {
        std::string made;
        made.reserve(ScratchBytes);
        return made;
    }();
    buffer.clear();
    return buffer;
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
    char digits[32];
    // Without a format, to_chars gives the shortest text that reads back as the same number,
    // whatever the locale; a double needs at most 24 characters.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    out.append(digits, end);
}

void AppendIndent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

void AppendName(std::string& out, std::string_view name) {
    out += Json(name).Text();
    out += ':';
}

void AppendValue(std::string& out, const MetricFieldValue& value) {
    std::visit(
        [&]<class T>(const T& held) {
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>) {
                AppendNumber(out, held);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out += Json(held).Text();
            } else {
                out += "null";
            }
        },
        value);
}

void AppendField(std::string& out, std::string_view key, const MetricFieldValue& value) {
    out += '\n';
    AppendIndent(out, 1);
    AppendName(out, key);
    out += ' ';
    AppendValue(out, value);
}

void AppendDataHeader(std::string& out) {
    out += '\n';
    AppendIndent(out, 1);
    AppendName(out, "data");
    out += " [";
}

} // namespace

void MetricTestlabWriter::WriteField(std::string_view key, const MetricFieldValue& value) {
    if (_state == State::Samples || _state == State::Closed) {
        throw InvalidOperationException("Cannot write fields after samples");
    }
    std::string& piece = Scratch();
    // The separator goes before a field, as nobody knows yet whether another will follow.
    piece += _state == State::None ? '{' : ',';
    AppendField(piece, key, value);
    Send(piece, State::Fields);
}

void MetricTestlabWriter::WriteSample(std::int32_t timestamp, core::MetricKey key, float value) {
    if (_state == State::Closed) {
        throw InvalidOperationException("Cannot write samples after close");
    }
    std::string& piece = Scratch();
    // The first sample also opens the "data" array, and the document itself if there were no
    // fields; later samples need only a comma.
    if (_state == State::None) {
        piece += '{';
        AppendDataHeader(piece);
    } else if (_state == State::Fields) {
        piece += ',';
        AppendDataHeader(piece);
    } else {
        piece += ',';
    }
    piece += '\n';
    AppendIndent(piece, 2);
    piece += "{ \"timestamp\": ";
    AppendNumber(piece, timestamp);
    piece += ", \"key\": ";
    piece += core::MetricKey::AsJsonString(key);
    piece += ", \"value\": ";
    AppendNumber(piece, value);
    piece += " }";
    Send(piece, State::Samples);
}

void MetricTestlabWriter::Dispose() {
    std::string& piece = Scratch();
    switch (_state) {
    case State::None:
        // An empty document still gets its opening brace here. After fields alone there is no
        // "data" to close, so only the brace below is added.
        piece += "{\n";
        break;
    case State::Fields:
        break;
    case State::Samples:
        piece += '\n';
        AppendIndent(piece, 1);
        piece += ']';
        break;
    case State::Closed:
        return;
    }
    piece += "\n}\n";
    Send(piece, State::Closed);
}

void MetricTestlabWriter::Send(const std::string& piece, State next) {
    _stream->Write(std::as_bytes(std::span(piece.data(), piece.size())));
    // Reached only if the stream did not throw, so a failed write leaves the state as it was.
    _state = next;
}

} // namespace kestrel::debug
