/*
 * Checks which redirects the client follows: those that stay with the scheme, host and port of the
 * request. One server stands for the foreign host through the whole test, while each case starts a
 * second one that answers with that case's location. The paths that the two servers noted show
 * where requests went, and the exception shows how the client gave up.
 */
#include <gmock/gmock.h>

#include "FixedAnswerServer.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using namespace testing;

std::string RedirectTo(const std::string& location) {
    return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

TEST(HttpClient, ARedirectIsFollowedOnlyWithinTheHostSchemeAndPortOfTheRequest) {
    const FixedAnswerServer other("127.0.0.2", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    // Keeps the colon, as in ":40000", so that it can follow a host directly.
    const std::string otherPort = other.Address().substr(other.Address().rfind(':'));
    // The refused locations include one without a scheme and one with a user name before the host.
    // The relative "next" resolves against /code/manifest.json to /code/next, and from there to
    // itself.
    const struct {
        std::string location;
        bool followed;
    } cases[] = {
        {other.Address() + "/code/manifest.json", false},
        {"https://127.0.0.1" + otherPort + "/code/manifest.json", false},
        {"http://127.0.0.1" + otherPort + "/code/manifest.json", false},
        {"//127.0.0.2" + otherPort + "/code/manifest.json", false},
        {"http://user@127.0.0.2" + otherPort + "/", false},
        {"/code/next", true},
        {"next", true},
    };
    for (const auto& [location, followed] : cases) {
        TestRuntime game;
        const FixedAnswerServer server("127.0.0.1", RedirectTo(location));
        const std::string self = server.Address();
        const Task<HttpResponse> sent =
            PerGame<HttpClient>().Send(HttpRequest("GET", Uri(self + "/code/manifest.json")), {});
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000)) << location;
        if (followed) {
            // The server redirects to itself for ever, and the request gives up after ten.
            EXPECT_THROW(sent.Result(), HttpTransportException) << location;
            // The first path is the request itself, so a second one proves that the redirect was
            // followed.
            EXPECT_GT(server.Paths().size(), 1U) << location;
        } else {
            // As a refused connection fails, naming both servers but never the path; yet a server answered.
            EXPECT_THAT([&] { sent.Result(); },
                        Throws<HttpTransportException>(
                            AllOf(Property(&HttpTransportException::Failure, HttpFailure::ConnectFailure),
                                  Property(&HttpTransportException::Answered, true),
                                  Property(&HttpTransportException::what,
                                           AllOf(StartsWith("Refused to follow a redirect from " + self + "/ to "),
                                                 Not(HasSubstr("code")))))))
                << location;
            // The server notes a request before it answers, so the list is complete once the task
            // is done.
            EXPECT_THAT(server.Paths(), ElementsAre("/code/manifest.json")) << location;
        }
        // The one line is the caller's, who knows what the request was for.
        EXPECT_THAT(game.Lines(), IsEmpty()) << location;
    }
    // Checked after the loop because this server outlives the cases: none of them may have reached
    // it.
    EXPECT_THAT(other.Paths(), IsEmpty());
}

} // namespace
} // namespace kestrel
