/*
 * Sends requests to small local servers with fixed answers and checks how HttpClient reads heads
 * and follows redirects. A server gets the path and returns the raw bytes of its answer, while
 * recording each request, so a test can compare both the outcome and what was asked on the way. A
 * redirect is followed only within the same scheme, host and port, and ten times at most. Send
 * gives a task that finishes while the game is stepped; its result is the response or an
 * HttpTransportException.
 */
#include <gmock/gmock.h>

#include <future>

#include "FixedAnswerServer.h"
#include "engine/base/Strings.h"
#include "engine/http/HttpClient.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using namespace testing;

// The length is counted from the body, so that the client can tell a complete answer from a broken
// one.
std::string Ok(const std::string& body) {
    return Format("HTTP/1.1 200 OK\r\nContent-Length: {0}\r\nConnection: close\r\n\r\n{1}", body.size(), body);
}

/// A head as it stands, with an empty body after it.
std::string Head(const std::string& lines) {
    // The given lines must end with a line break, since the length follows directly and the blank
    // line after it closes the head.
    return lines + "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

/// "/hop/0" redirects to "/hop/1" and so on; "/hop/<last>" and every other path answer "final".
FixedAnswerServer::Answers Chain(int last) {
    return [last](const std::string& path) {
        // The number starts after the five characters of "/hop/". For a last of 10, "/hop/9"
        // redirects to "/hop/10", which answers.
        if (!path.starts_with("/hop/") || std::stoi(path.substr(5)) == last) {
            return Ok("final");
        }
        return Head(Format("HTTP/1.1 302 Found\r\nLocation: /hop/{0}\r\n", std::stoi(path.substr(5)) + 1));
    };
}

/// The status line and head variants that a server may send. Whatever decides where the request goes next, and what
/// its status is, is the HTTP library's reading of them; nothing reaches the other host.
TEST(HttpClient, AnswersAreTakenAsTheHttpLibraryReadsThem) {
    // Another loopback address counts as another host. This server outlives all cases, so the
    // check at the end covers every one of them.
    const FixedAnswerServer other("127.0.0.2", Ok("elsewhere"));
    const std::string elsewhere = other.Address() + "/elsewhere";
    // The port with its colon, ready to be put after this server's host to make an address that
    // differs in port alone.
    const std::string otherPort = other.Address().substr(other.Address().rfind(':'));
    // The defaults describe a redirect to "/final" that is followed, so such rows need only a name
    // and a head. An empty header name means that no header is checked.
    struct Case {
        std::string name;
        std::function<std::string(const std::string& self)> head; ///< The answer to "/hop/0"; "/final" is Ok.
        std::string method = "GET";
        std::string status = "200 final"; ///< Or the failure's text.
        std::vector<std::string> requests = {"GET /hop/0", "GET /final"};
        std::pair<std::string, std::string> header = {};
    };
    // For answers that do not depend on the server's own address.
    const auto fixed = [](std::string head) { return [head](const std::string&) { return head; }; };
    // Of two locations the first decides, whereas for an ordinary repeated header the last value
    // is kept. Only a 303 turns a POST into a GET; 302 and 307 repeat method and body. A 300, or a
    // redirect without a location, is handed to the caller as it is. Refusals name both servers
    // without their paths.
    const std::vector<Case> cases = {
        {"two spaces, to another host",
         fixed(Head("HTTP/1.1  307 Temporary Redirect\r\nLocation: " + elsewhere + "\r\n")),
         "GET",
         "Refused to follow a redirect from {self}/ to " + other.Address() + "/",
         {"GET /hop/0"}},
        {"two spaces, within the server", fixed(Head("HTTP/1.1  307 Temporary Redirect\r\nLocation: /final\r\n"))},
        {"no reason phrase",
         fixed("HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok"),
         "GET",
         "200 ok",
         {"GET /hop/0"},
         {"Content-Length", "2"}},
        {"HTTP/1.0, to the end of the connection",
         fixed("HTTP/1.0 200 OK\r\nX-Kind: old\r\n\r\nold"),
         "GET",
         "200 old",
         {"GET /hop/0"},
         {"X-Kind", "old"}},
        {"an interim answer first",
         fixed("HTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
         "GET",
         "200 ok",
         {"GET /hop/0"},
         {"Link", ""}},
        {"a lower-case location", fixed(Head("HTTP/1.1 302 Found\r\nlocation: /final\r\n"))},
        {"two locations, this server's first",
         fixed(Head("HTTP/1.1 302 Found\r\nLocation: /final\r\nLocation: " + elsewhere + "\r\n"))},
        {"two locations, another host's first",
         fixed(Head("HTTP/1.1 302 Found\r\nLocation: " + elsewhere + "\r\nLocation: /final\r\n")),
         "GET",
         "Refused to follow a redirect from {self}/ to " + other.Address() + "/",
         {"GET /hop/0"}},
        {"a relative location", fixed(Head("HTTP/1.1 301 Moved Permanently\r\nLocation: ../final\r\n"))},
        {"another port",
         fixed(Head("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1" + otherPort + "/elsewhere\r\n")),
         "GET",
         "Refused to follow a redirect from {self}/ to http://127.0.0.1" + otherPort + "/",
         {"GET /hop/0"}},
        {"another scheme",
         [](const std::string& self) {
             // Dropping the four characters of "http" leaves "://" and the rest, so this is the
             // same host and port under https.
             return Head("HTTP/1.1 308 Permanent Redirect\r\nLocation: https" + self.substr(4) + "/final\r\n");
         },
         "GET",
         "Refused to follow a redirect from {self}/ to https{self:4}/",
         {"GET /hop/0"}},
        {"a loop", fixed(Head("HTTP/1.1 302 Found\r\nLocation: /hop/0\r\n")), "GET",
         "Refused to follow more than 10 redirects", std::vector<std::string>(11, "GET /hop/0")},
        {"a 303 after a POST asks with GET",
         fixed(Head("HTTP/1.1 303 See Other\r\nLocation: /final\r\n")),
         "POST",
         "200 final",
         {"POST /hop/0 form", "GET /final"}},
        {"a 302 after a POST asks with POST, body and all",
         fixed(Head("HTTP/1.1 302 Found\r\nLocation: /final\r\n")),
         "POST",
         "200 final",
         {"POST /hop/0 form", "POST /final form"}},
        {"a 307 after a POST asks with POST",
         fixed(Head("HTTP/1.1 307 Temporary Redirect\r\nLocation: /final\r\n")),
         "POST",
         "200 final",
         {"POST /hop/0 form", "POST /final form"}},
        {"a 300 is the caller's",
         fixed(Head("HTTP/1.1 300 Multiple Choices\r\nLocation: /final\r\n")),
         "GET",
         "300 ",
         {"GET /hop/0"},
         {"Location", "/final"}},
        {"a redirect without a location is the caller's",
         fixed(Head("HTTP/1.1 302 Found\r\n")),
         "GET",
         "302 ",
         {"GET /hop/0"}},
        {"a line without a colon",
         fixed("HTTP/1.1 200 OK\r\nno colon\r\nContent-Length: 2\r\n\r\nok"),
         "GET",
         "Weird server reply",
         {"GET /hop/0"}},
        {"a folded line",
         fixed("HTTP/1.1 200 OK\r\nX-Folded: a\r\n b\r\nContent-Length: 2\r\n\r\nok"),
         "GET",
         "200 ok",
         {"GET /hop/0"},
         {"X-Folded", "a b"}},
        {"an empty value and a repeated name",
         fixed("HTTP/1.1 200 OK\r\nX-Empty:\r\nX-Twice: 1\r\nX-Twice: 2\r\nContent-Length: 2\r\n\r\nok"),
         "GET",
         "200 ok",
         {"GET /hop/0"},
         {"X-Twice", "2"}},
    };
    for (const Case& row : cases) {
        TestRuntime game;
        std::promise<std::string> address;
        // The answer may need the server's address, which exists only once the server is built.
        // The handler therefore waits on a shared future, which can be read again for each
        // request, and the address is set straight after construction.
        const FixedAnswerServer server("127.0.0.1", [&, known = address.get_future().share()](const std::string& path) {
            return path == "/final" ? Ok("final") : row.head(known.get());
        });
        address.set_value(server.Address());
        const std::string& self = server.Address();
        HttpRequest request(row.method, Uri(self + "/hop/0"));
        if (row.method == "POST") {
            request.Body = "form";
        }
        const Task<HttpResponse> sent = PerGame<HttpClient>().Send(request, {});
        // The task must be done before its result is read, and the row's name says which case ran
        // out of time.
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000)) << row.name;
        // Holds either status and body or the failure's text, so one comparison serves both
        // outcomes.
        std::string seen;
        try {
            const HttpResponse response = sent.Result();
            seen = Format("{0} {1}", response.Status, response.Body);
            // The answer says which request it answers, so that a caller can tell the answer to its own.
            EXPECT_EQ(response.Method, row.requests.empty() ? row.method : Strings::Split(row.requests.back(), ' ')[0])
                << row.name;
            if (!row.header.first.empty()) {
                // A header that is missing reads as empty, which is how the interim answer's Link
                // is shown not to reach the response.
                EXPECT_EQ(response.Headers.Find(row.header.first).value_or(""), row.header.second) << row.name;
            }
        } catch (const HttpTransportException& error) {
            seen = error.what();
        }
        // "{self:4}" stands for the address without its first four characters, matching how the
        // https location was built. The address is filled in here because each case has a new
        // server.
        const std::string expected =
            Strings::Replace(Strings::Replace(row.status, "{self}", self), "{self:4}", self.substr(4));
        EXPECT_EQ(seen, expected) << row.name;
        EXPECT_EQ(server.Requests(), row.requests) << row.name;
        // The one line is the caller's, who knows what the request was for.
        EXPECT_THAT(game.Lines(), IsEmpty()) << row.name;
    }
    EXPECT_THAT(other.Requests(), IsEmpty());
}

TEST(HttpClient, RedirectsAreFollowedTenTimesAtMost) {
    // One first request and ten redirects make 11 requests. With 10 hops the last of them is
    // answered; with 11 it brings another redirect, which is refused without being sent, so both
    // cases count 11.
    for (const int hops : {10, 11}) {
        TestRuntime game;
        const FixedAnswerServer server("127.0.0.1", Chain(hops));
        const Task<HttpResponse> sent =
            PerGame<HttpClient>().Send(HttpRequest("GET", Uri(server.Address() + "/hop/0")), {});
        ASSERT_TRUE(game.StepUntil([&] { return sent.IsDone(); }, 10'000'000));
        if (hops == 10) {
            EXPECT_EQ(sent.Result().Body, "final");
        } else {
            // Reading the result is what throws; sending and stepping finish normally even for a
            // refused request.
            EXPECT_THAT([&] { sent.Result(); },
                        Throws<HttpTransportException>(Property(&HttpTransportException::what,
                                                                StrEq("Refused to follow more than 10 redirects"))));
        }
        EXPECT_EQ(server.Requests().size(), 11U) << hops;
    }
}

} // namespace
} // namespace kestrel
