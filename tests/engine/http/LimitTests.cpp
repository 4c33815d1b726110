#include <gmock/gmock.h>

#include "FixedAnswerServer.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using namespace testing;
using namespace std::chrono_literals;

std::string Answer(const std::string& body, bool announced = true) {
    if (!announced) {
        return Format(
            "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n{0:x}\r\n{1}\r\n0\r\n\r\n",
            body.size(), body);
    }
    return Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n{1}", body.size(), body);
}

TEST(HttpClient, AnAnswerPastItsRequestsLimitOfBytesOrTimeFailsAsSoonAsItPassesIt) {
    const HttpLimits small{.Bytes = 100, .Deadline = TimeSpan::FromMilliseconds(300)};
    const struct {
        std::string name;
        std::string answer;
        std::chrono::milliseconds pace;
        HttpLimits limits;
        std::optional<HttpFailure> failure; ///< None for an answer that is taken.
        std::string text;
    } cases[] = {
        {"as long as the limit", Answer(std::string(100, 'a')), 0ms, small, {}, ""},
        {"one byte more, announced", Answer(std::string(101, 'a')), 0ms, small, HttpFailure::Other,
         "The answer is larger than the limit of 100 bytes"},
        {"one byte more, unannounced", Answer(std::string(101, 'a'), false), 0ms, small, HttpFailure::Other,
         "The answer is larger than the limit of 100 bytes"},
        {"50 MB, unannounced", Answer(std::string(50'000'000, 'a'), false), 0ms, small, HttpFailure::Other,
         "The answer is larger than the limit of 100 bytes"},
        {"past the default limit",
         Answer(std::string(HttpLimits::DefaultBytes + 1, 'a'), false),
         0ms,
         {},
         HttpFailure::Other,
         "The answer is larger than the limit of 1048576 bytes"},
        {"trickling for a minute", Answer(std::string(1200, 'a')), 50ms, small, HttpFailure::Timeout,
         "No whole answer within the deadline of 0.3 s"},
    };
    for (const auto& [name, answer, pace, limits, failure, text] : cases) {
        TestRuntime game;
        const FixedAnswerServer server("127.0.0.1", answer, pace);
        const auto start = std::chrono::steady_clock::now();
        const Task<HttpResponse> sent =
            PerGame<HttpClient>().Send(HttpRequest("GET", Uri(server.Address() + "/answer"), limits), {});
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000)) << name;
        if (!failure) {
            EXPECT_EQ(sent.Result().Body.size(), 100U) << name;
            continue;
        }
        EXPECT_THAT([&] { sent.Result(); },
                    Throws<HttpTransportException>(AllOf(Property(&HttpTransportException::Failure, *failure),
                                                         Property(&HttpTransportException::what, StrEq(text)))))
            << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << name;
    }
}

} // namespace
} // namespace kestrel
