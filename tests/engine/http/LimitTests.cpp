/*
 * Checks that a request gives up on an answer that passes a limit of bytes, header lines, header
 * bytes or time, and still takes one that just meets the limits of size. The helpers build raw
 * answers, which a FixedAnswerServer on loopback sends to the HttpClient. A table pairs them with
 * a pace and limits, and one loop runs the cases, each with a game and a server of its own. The
 * game must be stepped until the task is done, and only then is its result or exception read.
 */
#include <gmock/gmock.h>

#include "FixedAnswerServer.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using namespace testing;
using namespace std::chrono_literals;

// The unannounced form sends the body as one chunk with its size in hexadecimal, so 101 bytes
// start with 65. No Content-Length gives the size in the head, and the chunk of size 0 ends the
// body.
std::string Answer(const std::string& body, bool announced = true) {
    if (!announced) {
        return Format(
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n{0:x}\r\n{1}\r\n0\r\n\r\n",
            body.size(), body);
    }
    // With a body of 100 bytes the head takes 17 + 21 + 19 = 57 bytes before the blank line, which
    // the cases with HeaderBytes rely on. The case of 40 KB inserts its header after the 17 bytes
    // of the status line.
    return Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n{1}", body.size(), body);
}

/// 37,000 header lines of eight bytes each, under the HTTP library's own limit of bytes.
std::string HeaderFlood() {
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n";
    for (int line = 0; line < 37'000; ++line) {
        // Four hexadecimal digits hold the last number, 36,999 or 9087, so the names differ and a
        // line stays at eight bytes. A hundred such lines are only 800 bytes, so the limit of
        // lines is passed long before that of 32768 bytes.
        answer += Format("h{0:04x}:\r\n", line);
    }
    return answer + "\r\nok";
}

// The location is the path that the test asks for, so the client meets the same redirect again.
// Bodies of 60 bytes pass a limit of 100 at the second answer. With an empty body the answer has
// 79 bytes, so at 1 ms each the fourth one passes 300 ms.
std::string RedirectToItself(const std::string& body) {
    return Format("HTTP/1.1 302 Found\r\nLocation: /answer\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n{1}",
                  body.size(), body);
}

TEST(HttpClient, AnAnswerPastItsRequestsLimitOfBytesOrTimeFailsAsSoonAsItPassesIt) {
    const HttpLimits small{.Bytes = 100, .Deadline = TimeSpan::FromMilliseconds(300)};
    const struct {
        std::string name;
        std::string answer;
        // At 50 ms a byte, about six bytes arrive in 300 ms, so the trickling case runs out of
        // time before its Content-Length of 1200 could count as too large.
        std::chrono::milliseconds pace;
        // Empty braces in this column mean the default limits; in the next they mean that no
        // failure is expected.
        HttpLimits limits;
        std::optional<HttpFailure> failure; ///< None for an answer that is taken.
        std::string text;
    } cases[] = {
        {"as long as the limit", Answer(std::string(100, 'a')), 0ms, small, {}, ""},
        {"one byte more, announced", Answer(std::string(101, 'a')), 0ms, small, HttpFailure::TooLarge,
         "The answer is larger than the limit of 100 bytes"},
        {"one byte more, unannounced", Answer(std::string(101, 'a'), false), 0ms, small, HttpFailure::TooLarge,
         "The answer is larger than the limit of 100 bytes"},
        {"50 MB, unannounced", Answer(std::string(50'000'000, 'a'), false), 0ms, small, HttpFailure::TooLarge,
         "The answer is larger than the limit of 100 bytes"},
        {"past the default limit",
         Answer(std::string(HttpLimits::DefaultBytes + 1, 'a'), false),
         0ms,
         {},
         HttpFailure::TooLarge,
         "The answer is larger than the limit of 1048576 bytes"},
        {"trickling for a minute", Answer(std::string(1200, 'a')), 50ms, small, HttpFailure::Timeout,
         "No whole answer within the deadline of 0.3 s"},
        {"redirects whose bodies pass the limit together", RedirectToItself(std::string(60, 'a')), 0ms, small,
         HttpFailure::TooLarge, "The answer is larger than the limit of 100 bytes"},
        // Each answer is whole within the deadline, but not the chain of them.
        {"redirects that pass the deadline together", RedirectToItself(""), 1ms, small, HttpFailure::Timeout,
         "No whole answer within the deadline of 0.3 s"},
        {"37,000 header lines",
         HeaderFlood(),
         0ms,
         {},
         HttpFailure::Other,
         "The answer has more than 100 header lines"},
        {"header lines of 40 KB",
         Answer("ok").insert(17, std::string(40'000, 'a').insert(0, "X-Large: ") + "\r\n"),
         0ms,
         {},
         HttpFailure::Other,
         "The answer's headers are larger than the limit of 32768 bytes"},
        // The status line and two more, of 57 bytes in all.
        {"as many header lines and bytes as the limits",
         Answer(std::string(100, 'a')),
         0ms,
         HttpLimits{.Bytes = 100, .HeaderLines = 3, .HeaderBytes = 57},
         {},
         ""},
        {"a header line more than the limit", Answer(std::string(100, 'a')), 0ms,
         HttpLimits{.Bytes = 100, .HeaderLines = 2}, HttpFailure::Other, "The answer has more than 2 header lines"},
        {"a header byte more than the limit", Answer(std::string(100, 'a')), 0ms,
         HttpLimits{.Bytes = 100, .HeaderBytes = 56}, HttpFailure::Other,
         "The answer's headers are larger than the limit of 56 bytes"},
    };
    for (const auto& [name, answer, pace, limits, failure, text] : cases) {
        TestRuntime game;
        const FixedAnswerServer server("127.0.0.1", answer, pace);
        const auto start = std::chrono::steady_clock::now();
        const Task<HttpResponse> sent =
            PerGame<HttpClient>().Send(HttpRequest("GET", Uri(server.Address() + "/answer"), limits), {});
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000)) << name;
        if (!failure) {
            // A new case without a failure needs a body of 100 bytes too.
            EXPECT_EQ(sent.Result().Body.size(), 100U) << name;
            continue;
        }
        EXPECT_THAT([&] { sent.Result(); },
                    Throws<HttpTransportException>(AllOf(Property(&HttpTransportException::Failure, *failure),
                                                         Property(&HttpTransportException::what, StrEq(text)))))
            << name;
        // The trickling answer would need over 60 s to arrive, so ending within 5 s shows that the
        // client did not wait for its end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << name;
    }
}

} // namespace
} // namespace kestrel
