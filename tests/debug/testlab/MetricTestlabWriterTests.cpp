/*
 * Pins down, byte for byte, the JSON document the metrics writer produces and how the descriptor
 * stream copes with a system call that writes little or fails. The writer moves from fields to
 * samples to closed, and hands each operation to its stream as one piece. A recording stream keeps
 * those pieces apart, while a scripted system call stands in for the descriptor stream's real one.
 * The two meet in the last tests, where a failed write must leave the writer able to repeat the
 * operation.
 */
#include "core/logging/Logs.h"
#include "debug/testlab/MetricTestlabWriter.h"
#include "debug/testlab/ResultsStream.h"
#include "engine/base/Exception.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <cstring>

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Keeps every call's bytes apart.
class RecordingStream final : public IResultsStream {
public:
    // The bytes are copied into a string of their own, because the span is only a view of memory
    // the caller owns.
    void Write(std::span<const std::byte> bytes) override {
        Calls.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    [[nodiscard]] std::string Text() const {
        std::string all;
        for (const std::string& call : Calls) {
            all += call;
        }
        return all;
    }

    std::vector<std::string> Calls;
};

/// A descriptor stream over a system call that takes at most `chunk` bytes, first failing as `failures` say.
struct ShortWrites {
    std::size_t Chunk = 3;
    std::vector<int> Failures; ///< errno values, in order, before any byte is taken.
    std::string Taken;
    int Calls = 0;

    // The returned function holds `this`, so the struct has to outlive the stream it is given to;
    // the tests declare it before the stream and the writer. It ignores the descriptor argument,
    // which is why they can pass -1.
    DescriptorResultsStream::WriteCall Call() {
        return [this](int, const void* bytes, std::size_t count) -> long {
            ++Calls;
            // Follows the convention of POSIX `write`: -1 with the reason in `errno`. A failing
            // call uses up one entry and takes no bytes, so the caller can offer the same bytes
            // again.
            if (!Failures.empty()) {
                errno = Failures.front();
                Failures.erase(Failures.begin());
                return -1;
            }
            // Returning fewer bytes than offered is a success, and the caller has to come back
            // with the rest: 8 bytes at a chunk of 3 take calls of 3, 3 and 2.
            const std::size_t taken = std::min(Chunk, count);
            Taken.append(static_cast<const char*>(bytes), taken);
            return static_cast<long>(taken);
        };
    }
};

// The whole output of `WriteTwoSamples`. The last sample has no comma after it, and the text ends
// in a line break.
constexpr std::string_view TwoSamples = "{\n"
                                        "  \"name\": \"R\",\n"
                                        "  \"data\": [\n"
                                        "    { \"timestamp\": 2000, \"key\": \"frame_rate_fps\", \"value\": 60 },\n"
                                        "    { \"timestamp\": 2000, \"key\": \"memory_gc_mb\", \"value\": 12.5 }\n"
                                        "  ]\n"
                                        "}\n";

// Name, samples, then `Dispose` is the one order the writer accepts, and the closing brackets
// appear only with the `Dispose`.
void WriteTwoSamples(MetricTestlabWriter& writer) {
    writer.WriteName(std::string("R"));
    writer.WriteSample(2000, core::MetricKey::Make("frame_rate_fps"), 60);
    writer.WriteSample(2000, core::MetricKey::Make("memory_gc_mb"), 12.5f);
    writer.Dispose();
}

TEST(MetricTestlabWriter, WritesTheDocumentPieceByPiece) {
    TestRuntime game;
    const auto stream = std::make_shared<RecordingStream>();
    MetricTestlabWriter writer(stream);
    WriteTwoSamples(writer);
    EXPECT_EQ(stream->Text(), TwoSamples);
    // One call per operation, so that a run cut short leaves every sample on the stream.
    EXPECT_THAT(stream->Calls, ElementsAre("{\n  \"name\": \"R\"",
                                           ",\n  \"data\": [\n    { \"timestamp\": 2000, \"key\": \"frame_rate_fps\", "
                                           "\"value\": 60 }",
                                           ",\n    { \"timestamp\": 2000, \"key\": \"memory_gc_mb\", \"value\": 12.5 }",
                                           "\n  ]\n}\n"));
}

TEST(MetricTestlabWriter, SmallDocuments) {
    TestRuntime game;
    // Each row gets a fresh writer, and `Dispose` is called by the loop, so the lambdas hold only
    // the operations between opening and closing. The first row shows that `Dispose` alone still
    // gives a complete object.
    const struct {
        std::string_view name;
        std::function<void(MetricTestlabWriter&)> write;
        std::string_view bytes;
    } cases[] = {
        {"nothing", [](MetricTestlabWriter&) {}, "{\n\n}\n"},
        {"a name", [](MetricTestlabWriter& w) { w.WriteName(std::string("Timed run")); },
         "{\n  \"name\": \"Timed run\"\n}\n"},
        {"samples only",
         [](MetricTestlabWriter& w) { w.WriteSample(16, core::MetricKey::Make("frame_rate_ms"), 16.5f); },
         "{\n  \"data\": [\n    { \"timestamp\": 16, \"key\": \"frame_rate_ms\", \"value\": 16.5 }\n  ]\n}\n"},
        {"a key never made", [](MetricTestlabWriter& w) { w.WriteSample(0, core::MetricKey{999}, 0); },
         "{\n  \"data\": [\n    { \"timestamp\": 0, \"key\": \"invalid\", \"value\": 0 }\n  ]\n}\n"},
        {"values",
         [](MetricTestlabWriter& w) {
             // Booleans, 64-bit integers and the empty alternative come out as null, while int,
             // double, float and text keep their values. A whole float loses its fraction, 60.0
             // becoming 60, and quotes and line breaks in text are escaped.
             w.WriteField("flag", true);
             w.WriteField("big", std::int64_t(5));
             w.WriteField("none", std::monostate());
             w.WriteDeviceRating(3);
             w.WriteField("double", 2.5);
             w.WriteField("float", 60.0f);
             w.WriteField("text", std::string("a \"b\"\n"));
         },
         "{\n  \"flag\": null,\n  \"big\": null,\n  \"none\": null,\n  \"deviceRating\": 3,\n  \"double\": 2.5,\n"
         "  \"float\": 60,\n  \"text\": \"a \\\"b\\\"\\n\"\n}\n"},
    };
    for (const auto& [name, write, bytes] : cases) {
        const auto stream = std::make_shared<RecordingStream>();
        MetricTestlabWriter writer(stream);
        write(writer);
        writer.Dispose();
        EXPECT_EQ(stream->Text(), bytes) << name;
    }
}

TEST(MetricTestlabWriter, RefusedOperationsWriteNothing) {
    TestRuntime game;
    const auto stream = std::make_shared<RecordingStream>();
    MetricTestlabWriter writer(stream);
    writer.WriteSample(1, core::MetricKey::Make("frame_rate_fps"), 60);
    // Taken after the sample, so that the refused calls below can be shown to add nothing.
    const std::size_t calls = stream->Calls.size();

    // Fields belong before the `data` array, so the first sample ends the time in which they are
    // allowed.
    EXPECT_THAT([&] { writer.WriteName(std::string("late")); },
                testing::ThrowsMessage<InvalidOperationException>("Cannot write fields after samples"));
    writer.Dispose();
    // A second `Dispose` has no effect; otherwise the closing brackets would be written twice.
    writer.Dispose();
    EXPECT_THAT([&] { writer.WriteSample(2, core::MetricKey::Make("frame_rate_fps"), 60); },
                testing::ThrowsMessage<InvalidOperationException>("Cannot write samples after close"));
    EXPECT_THAT([&] { writer.WriteField("late", 1); },
                testing::ThrowsMessage<InvalidOperationException>("Cannot write fields after samples"));
    // The one extra call is the first `Dispose`.
    EXPECT_EQ(stream->Calls.size(), calls + 1);
    EXPECT_EQ(stream->Text(), "{\n  \"data\": [\n    { \"timestamp\": 1, \"key\": \"frame_rate_fps\", \"value\": 60 }"
                              "\n  ]\n}\n");
}

TEST(DescriptorResultsStream, WritesEveryByteThroughShortAndInterruptedWrites) {
    TestRuntime game;
    // EINTR means that a signal interrupted the call before it wrote anything, so the write is to
    // be repeated, not reported. Two in a row show that one retry is not the limit.
    ShortWrites system{.Failures = {EINTR, EINTR}};
    MetricTestlabWriter writer(std::make_shared<DescriptorResultsStream>(-1, Log::Null, system.Call()));
    WriteTwoSamples(writer);
    EXPECT_EQ(system.Taken, TwoSamples);
    // At 3 bytes a call the document needs at least a third of its size in calls, and the two
    // interrupted ones come on top. A smaller count would mean the short writes never took place.
    EXPECT_GT(system.Calls, static_cast<int>(TwoSamples.size() / 3));
    EXPECT_THAT(game.Errors(), IsEmpty());
}

TEST(DescriptorResultsStream, AFailedWriteIsAnErrorAndLeavesTheWriterWhereItWas) {
    TestRuntime game;
    // A full disk, unlike an interruption, is not retried by the stream: the single failure
    // reaches the caller as an exception.
    ShortWrites system{.Failures = {ENOSPC}};
    const auto stream = std::make_shared<DescriptorResultsStream>(-1, Logs::Default(), system.Call());
    MetricTestlabWriter writer(stream);
    EXPECT_FALSE(stream->Failed());
    EXPECT_THROW(writer.WriteName(std::string("R")), IOException);
    EXPECT_TRUE(stream->Failed()) << "the document is damaged, and the scenario must say so";
    // The state changes only after a successful write, so the name can be written again as if for
    // the first time.
    EXPECT_EQ(writer.CurrentState(), MetricTestlabWriter::State::None);
    EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr(std::strerror(ENOSPC))));

    writer.WriteName(std::string("R"));
    writer.Dispose();
    // The failed call took no bytes, so the repeated name starts the document cleanly, with one
    // opening brace.
    EXPECT_EQ(system.Taken, "{\n  \"name\": \"R\"\n}\n");
}

} // namespace
} // namespace kestrel::debug
