#include <gmock/gmock.h>

#include "engine/base/Files.h"
#include "engine/crypto/Gzip.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "standins/server/StandInServices.h"

#include <iostream>
#include <random>
#include <regex>
#include <set>

namespace kestrel::hostile {
namespace {

/// A request that the game sends to the services, and what makes the stand-in's answer call for it.
struct Endpoint {
    std::string Name;
    std::string Pattern;            ///< For "METHOD PATH".
    std::vector<std::string> Names; ///< A line that names the request holds one of these.
    bool NeedsLogin = false;        ///< Sent only by a start that has a stored login.
    std::function<void(standins::StandInServices&)> Offer;
    int Linger = 0; ///< Frames of play after the run starts before the request goes.
    /// Whether the game reads what the answer's body holds. The ping's status, the analytics' status and the digest,
    /// which only tells whether the catalogue changed, are what those answers say: a spoiled body there is no fault.
    bool BodyCounts = true;
};

void OfferNewGamedata(standins::StandInServices& services) {
    // The same documents in other bytes, so that a new set is fetched whole.
    const std::string boards = ReadFile(BinFolder() / "package/pylon/gamedata/boards.json");
    services.Content.OfferGamedata("2", {{"boards", boards + "\n"}});
}

void OfferBundle(standins::StandInServices& services) {
    services.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "downloaded"}});
}

const std::vector<Endpoint>& EndpointTable() {
    static const std::vector<Endpoint> endpoints{
        {"client_manifest", R"(GET /v1\.0/[^/]+/[^/]+/[^/]+/[^/]+/manifest\.json)", {"manifest"}},
        {"ping", "GET /ping", {"ping"}, false, {}, 0, false},
        {"gamedata_manifest", R"(GET /v1\.0/[^/]+/[0-9a-f]{40}/manifest\.json)", {"manifest"}, false, OfferNewGamedata},
        {"gamedata_document", R"(GET /v1\.0/[^/]+/[0-9a-f]{40}/boards\.json)", {"boards"}, false, OfferNewGamedata},
        {"sign_up", "POST /v1\\.0/auth/register", {"register", "sign"}},
        {"refresh", "POST /v1\\.0/auth/refresh", {"refresh"}, true},
        {"catalogue_digest", "GET .*/catalog\\.hash", {"catalog"}, false, OfferBundle, 0, false},
        {"catalogue", "GET .*/catalog\\.json", {"catalog"}, false, OfferBundle},
        {"bundle", "GET .*/bundle/.*", {"bundle", "city"}, false, OfferBundle},
        {"analytics", "POST /v1\\.0/analytics/send", {"analytics"}, false, {}, 3900, false},
    };
    return endpoints;
}

/// The head and the body of an answer as it was sent.
std::pair<std::string, std::string> Split(const std::string& answer) {
    const std::size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::pair(answer, std::string())
                                    : std::pair(answer.substr(0, end + 2), answer.substr(end + 4));
}

/// The head without its status line and without the headers that the faults set themselves.
std::string HeadersOf(const std::string& head) {
    std::string kept;
    std::size_t at = head.find("\r\n") + 2;
    while (at < head.size()) {
        const std::size_t end = head.find("\r\n", at);
        const std::string line = head.substr(at, end - at);
        at = end + 2;
        std::string lower = line;
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        // The blank line that ends a whole head is no header: kept, it would end the head before the headers that
        // a fault adds after these, and send those as the body.
        if (!line.empty() && !lower.starts_with("connection:") && !lower.starts_with("content-length:") &&
            !lower.starts_with("transfer-encoding:")) {
            kept += line + "\r\n";
        }
    }
    return kept;
}

/// The stand-in's answer as it came, made whole again with a length and one request a connection.
struct Upstream {
    int Status = 0;
    std::string Reason;
    std::string Headers;
    std::string Body;

    [[nodiscard]] std::string With(const std::string& statusLine, std::size_t length) const {
        return statusLine + "\r\n" + Headers + "Content-Length: " + std::to_string(length) +
               "\r\nConnection: close\r\n\r\n";
    }
    [[nodiscard]] std::string Line() const { return "HTTP/1.1 " + std::to_string(Status) + " " + Reason; }
};

Upstream ParseUpstream(const std::string& answer) {
    const auto [head, body] = Split(answer);
    Upstream upstream;
    const std::size_t code = head.find(' ') + 1;
    upstream.Status = std::atoi(head.c_str() + code);
    const std::size_t reason = head.find(' ', code);
    const std::size_t lineEnd = head.find("\r\n");
    upstream.Reason = reason < lineEnd ? head.substr(reason + 1, lineEnd - reason - 1) : "OK";
    upstream.Headers = HeadersOf(head);
    upstream.Body = body;
    return upstream;
}

/// What the hostile server answers a targeted request with; `forward` gives the stand-in's answer.
struct AnswerFault {
    std::string Name;
    bool MustLog; ///< A refusal that must be said; the others are answers that the game may well take.
    std::function<RawAnswer(const RawRequest&, const std::function<Upstream()>& forward, const std::string& other,
                            const std::string& self)>
        Answer;
    /// It spoils only what the body holds, which must be said only where the body counts.
    bool BodyOnly = false;
};

std::string Redirect(int status, const std::string& location) {
    return fmt::format("HTTP/1.1 {} Moved\r\nLocation: {}\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", status,
                       location);
}

/// The upstream's status and headers, sent in chunks as `chunks` has them.
std::string Chunked(const Upstream& up, const std::string& chunks) {
    return up.Line() + "\r\n" + HeadersOf(up.With(up.Line(), 0)) +
           "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + chunks;
}

const std::string& Bomb() {
    // Half a GiB of zeros in a few hundred KiB.
    static const std::string bomb = Gzip::Compress(std::string(512u << 20, '\0'), 9);
    return bomb;
}

const std::vector<AnswerFault>& AnswerFaults() {
    using F = const std::function<Upstream()>&;
    static const std::vector<AnswerFault> faults{
        {"two_spaces", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             std::string line = up.Line();
             line.insert(8, " ");
             return RawAnswer{up.With(line, up.Body.size()) + up.Body};
         }},
        {"no_reason", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With("HTTP/1.1 " + std::to_string(up.Status), up.Body.size()) + up.Body};
         }},
        {"http_1_0", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With("HTTP/1.0 " + std::to_string(up.Status) + " " + up.Reason, up.Body.size()) +
                              up.Body};
         }},
        {"informational_first", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{"HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 102 Processing\r\n\r\n" +
                              up.With(up.Line(), up.Body.size()) + up.Body};
         }},
        {"redirect_301_other_host", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(301, other + request.Path)};
         }},
        {"redirect_302_other_host", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(302, other + request.Path)};
         }},
        {"redirect_307_other_host", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(307, other + request.Path)};
         }},
        {"redirect_308_other_host", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(308, other + request.Path)};
         }},
        {"redirect_ftp", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(307, "ftp" + other.substr(4) + request.Path)};
         }},
        {"redirect_file", true,
         [](const RawRequest&, F, auto&, auto&) { return RawAnswer{Redirect(302, "file:///etc/passwd")}; }},
        {"redirect_same_host", false,
         [](const RawRequest& request, F, auto&, auto& self) {
             return RawAnswer{Redirect(307, self + "/again" + request.Path)};
         }},
        {"redirect_loop", true,
         [](const RawRequest& request, F, auto&, auto& self) { return RawAnswer{Redirect(302, self + request.Path)}; }},
        {"header_flood_count", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             std::string flood;
             for (int header = 0; header < 37'000; ++header) {
                 flood += fmt::format("X-Flood-{}: 1\r\n", header);
             }
             const std::string head = up.With(up.Line(), up.Body.size());
             return RawAnswer{up.Line() + "\r\n" + flood + head.substr(head.find("\r\n") + 2) + up.Body};
         }},
        {"header_flood_bytes", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             const std::string head = up.With(up.Line(), up.Body.size());
             return RawAnswer{up.Line() + "\r\nX-Flood: " + std::string(8u << 20, 'f') + "\r\n" +
                              head.substr(head.find("\r\n") + 2) + up.Body};
         }},
        {"length_longer", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With(up.Line(), up.Body.size() + 4096) + up.Body};
         }},
        {"length_shorter", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With(up.Line(), up.Body.size() / 2) + up.Body};
         }},
        {"reset_mid_body", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             RawAnswer answer{up.With(up.Line(), up.Body.size() + 2) + up.Body.substr(0, up.Body.size() / 2)};
             answer.Reset = true;
             return answer;
         }},
        {"trickle", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             RawAnswer answer{up.With(up.Line(), 1'000'000) + up.Body};
             answer.Pace = std::chrono::milliseconds(100);
             answer.TrickleFiller = true;
             answer.Filler = ' ';
             return answer;
         }},
        {"gzip_bomb", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.Line() + "\r\n" + HeadersOf(up.With(up.Line(), 0)) + "Content-Encoding: gzip\r\n" +
                              "Content-Length: " + std::to_string(Bomb().size()) + "\r\nConnection: close\r\n\r\n" +
                              Bomb()};
         }},
        {"huge_body", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             RawAnswer answer{up.With(up.Line(), 256u << 20)};
             answer.FillerBytes = 256u << 20;
             return answer;
         }},
        {"garbage", true,
         [](const RawRequest&, F, auto&, auto&) {
             std::mt19937 random(11);
             std::string bytes(4096, ' ');
             std::ranges::generate(bytes, [&] { return static_cast<char>(random()); });
             return RawAnswer{bytes};
         }},
        {"empty", true, [](const RawRequest&, F, auto&, auto&) { return RawAnswer{}; }},
        // A POST answered "see other" on its own host: taken as a GET there, or refused; either way nothing is lost.
        {"redirect_303_same_host", false,
         [](const RawRequest& request, F, auto&, auto& self) {
             return RawAnswer{Redirect(303, self + "/again" + request.Path)};
         }},
        {"redirect_relative_same_host", false,
         [](const RawRequest& request, F, auto&, auto&) { return RawAnswer{Redirect(307, "/again" + request.Path)}; }},
        {"redirect_no_location", true,
         [](const RawRequest&, F, auto&, auto&) {
             return RawAnswer{"HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"};
         }},
        // "//host/path" keeps the scheme and changes the host.
        {"redirect_scheme_relative_other_host", true,
         [](const RawRequest& request, F, auto& other, auto&) {
             return RawAnswer{Redirect(307, other.substr(5) + request.Path)};
         }},
        // The own address before the "@" is a user's name and password; the host is the other one.
        {"redirect_userinfo_other_host", true,
         [](const RawRequest& request, F, auto& other, auto& self) {
             return RawAnswer{Redirect(307, self + "@" + other.substr(7) + request.Path)};
         }},
        {"status_999", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With("HTTP/1.1 999 " + up.Reason, up.Body.size()) + up.Body};
         }},
        {"status_099", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With("HTTP/1.1 099 " + up.Reason, up.Body.size()) + up.Body};
         }},
        // A line without a colon that names a place to go, to a reader that looks for a header's name by its spaces.
        {"header_no_colon", false,
         [](const RawRequest& request, F forward, auto& other, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.Line() + "\r\nLocation " + other + request.Path + "\r\n" +
                              up.With(up.Line(), up.Body.size()).substr(up.Line().size() + 2) + up.Body};
         }},
        {"header_nul", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.Line() + "\r\nX-Nul: before" + std::string(1, '\0') + "after\r\n" +
                              up.With(up.Line(), up.Body.size()).substr(up.Line().size() + 2) + up.Body};
         }},
        {"chunked_size_longer", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{Chunked(up, fmt::format("{:x}\r\n", up.Body.size() + 4096) + up.Body + "\r\n0\r\n\r\n")};
         }},
        {"chunked_size_shorter", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             // Two spaces more, which JSON takes for nothing, so that an empty body has a size to lie about too.
             const std::string data = up.Body + "  ";
             return RawAnswer{Chunked(up, fmt::format("{:x}\r\n", data.size() / 2) + data + "\r\n0\r\n\r\n")};
         }},
        // A compressed body that nothing asked for: the game accepts no encoding, so these bytes are not the answer.
        {"encoding_not_asked", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             const std::string packed = Gzip::Compress(up.Body, 9);
             return RawAnswer{up.Line() + "\r\n" + HeadersOf(up.With(up.Line(), 0)) + "Content-Encoding: gzip\r\n" +
                              "Content-Length: " + std::to_string(packed.size()) + "\r\nConnection: close\r\n\r\n" +
                              packed};
         },
         true},
        {"length_not_a_number", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.Line() + "\r\n" + HeadersOf(up.With(up.Line(), 0)) +
                              "Content-Length: twelve\r\nConnection: close\r\n\r\n" + up.Body};
         }},
        // The whole length first: a reader that takes the last one, as the HTTP library does, gets half the body.
        {"two_lengths", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{
                 up.Line() + "\r\n" + HeadersOf(up.With(up.Line(), 0)) +
                 fmt::format("Content-Length: {}\r\nContent-Length: {}\r\n", up.Body.size(), up.Body.size() / 2) +
                 "Connection: close\r\n\r\n" + up.Body};
         },
         true},
        // Interim answers without end before the real one: each one's lines count towards the limits, or cost
        // nothing.
        {"informational_flood", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             std::string interim;
             for (int answer = 0; answer < 40'000; ++answer) {
                 interim += "HTTP/1.1 100 Continue\r\n\r\n";
             }
             return RawAnswer{interim + up.With(up.Line(), up.Body.size()) + up.Body};
         }},
        {"informational_header_flood", false,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             std::string interim = "HTTP/1.1 100 Continue\r\n";
             for (int header = 0; header < 37'000; ++header) {
                 interim += fmt::format("X-Flood-{}: 1\r\n", header);
             }
             return RawAnswer{interim + "\r\n" + up.With(up.Line(), up.Body.size()) + up.Body};
         }},
        // A server that takes the request and says nothing, past any patience of the game.
        {"stall", true,
         [](const RawRequest&, F, auto&, auto&) {
             RawAnswer answer;
             answer.Stall = std::chrono::seconds(90);
             return answer;
         }},
        // The head of a good answer, then silence where its body should come.
        {"silent_after_head", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             RawAnswer answer{up.With(up.Line(), up.Body.size())};
             answer.Pace = std::chrono::seconds(90);
             answer.PaceBytes = answer.Bytes.size();
             return answer;
         }},
        // A success that has no content, with the content after it: what follows it is no answer.
        {"status_204_with_body", true,
         [](const RawRequest&, F forward, auto&, auto&) {
             const Upstream up = forward();
             return RawAnswer{up.With("HTTP/1.1 204 No Content", up.Body.size()) + up.Body};
         },
         true},
    };
    return faults;
}

struct EndpointCase {
    const Endpoint* Target;
    const AnswerFault* Fault;
    std::string_view KnownFault;

    [[nodiscard]] std::string Name() const {
        std::string name = Target->Name + "_" + Fault->Name;
        return name;
    }
};

/// The cases that the game still fails; each flag goes as its mend lands.
const std::vector<KnownCase> Known{};

std::vector<EndpointCase> EndpointCases() {
    std::vector<EndpointCase> cases;
    const auto add = [&](const Endpoint& endpoint, const AnswerFault& fault) {
        EndpointCase added{&endpoint, &fault, {}};
        added.KnownFault = KnownFaultOf(Known, added.Name());
        cases.push_back(added);
    };
    if (FullForm()) {
        for (const Endpoint& endpoint : EndpointTable()) {
            for (const AnswerFault& fault : AnswerFaults()) {
                add(endpoint, fault);
            }
        }
        return cases;
    }
    // Every fault on the client manifest, and every other request with one fault, in turn.
    for (const AnswerFault& fault : AnswerFaults()) {
        add(EndpointTable().front(), fault);
    }
    for (std::size_t index = 1; index < EndpointTable().size(); ++index) {
        add(EndpointTable()[index], AnswerFaults()[(index * 5) % AnswerFaults().size()]);
    }
    return cases;
}

void PrintTo(const EndpointCase& hostile, std::ostream* out) {
    *out << hostile.Name();
}

class Endpoints : public testing::TestWithParam<EndpointCase> {};

TEST_P(Endpoints, AFaultyAnswerIsRefusedAndThePlayGoesOn) {
    const EndpointCase& hostile = GetParam();
    Verdict verdict(hostile.Name());
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    if (hostile.Target->Offer) {
        services.Server.Synchronized([&] { hostile.Target->Offer(services); });
    }
    const int upstream = services.Server.Address().Port().value();
    HostileServer other("127.0.0.2", [](const RawRequest&) {
        return RawAnswer{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}"};
    });
    std::atomic<bool> armed = false;
    std::atomic<int> faulted = 0;
    const std::regex pattern(hostile.Target->Pattern);
    std::string self;
    HostileServer proxy("127.0.0.1", [&](const RawRequest& request) -> RawAnswer {
        RawRequest passed = request;
        if (passed.Path.starts_with("/again/")) {
            passed.Path.erase(0, 6);
            passed.Head.replace(passed.Head.find("/again/"), 6, "");
        } else if (armed && std::regex_match(request.Method + " " + request.Path, pattern)) {
            ++faulted;
            return hostile.Fault->Answer(
                request, [&]() -> Upstream { return ParseUpstream(HostileServer::Forward(upstream, passed)); },
                other.Address(), self);
        }
        const Upstream up = ParseUpstream(HostileServer::Forward(upstream, passed));
        return RawAnswer{up.With(up.Line(), up.Body.size()) + up.Body};
    });
    self = proxy.Address();

    // A clean start first, which signs up and gives what a clean start logs and holds; then the faulty one.
    const SaveFolder saves;
    SeedVeteran(saves);
    const SaveFolder fresh;
    SeedVeteran(fresh);
    const SaveFolder& played = hostile.Target->NeedsLogin ? saves : fresh;
    const Start clean = PlayStart(DriveArguments(saves, proxy.Address()), hostile.Target->Linger);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    const profile::Profile before = played.ReadProfile();
    armed = true;
    const Start faulty = PlayStart(DriveArguments(played, proxy.Address()), hostile.Target->Linger);
    armed = false;

    std::string sent;
    for (const RawRequest& request : proxy.Requests()) {
        sent += " " + request.Method + " " + request.Path;
    }
    verdict.Expect(faulted > 0, "the request was never made; sent:" + sent);
    verdict.Expect(faulty.Played(), "did not play: " + faulty.Trouble + "; first line: " + FirstLine(faulty.Lines));
    verdict.ExpectSound(faulty, "the start", clean.End.PeakKiB);
    verdict.ExpectLogged(faulty, hostile.Target->Names, clean,
                         hostile.Fault->MustLog && (hostile.Target->BodyCounts || !hostile.Fault->BodyOnly));
    for (const RawRequest& reached : other.Requests()) {
        verdict.Expect(false, fmt::format("sent {} {} to another host{}", reached.Method, reached.Path,
                                          reached.Head.find("refresh") != std::string::npos ||
                                                  reached.Body.find("refreshToken") != std::string::npos
                                              ? ", with the refresh token"
                                              : ""));
    }
    try {
        for (const std::string& lost : LostCounts(before, played.ReadProfile())) {
            verdict.Expect(false, "lost " + lost);
        }
    } catch (const std::exception& error) {
        verdict.Expect(false, std::string("the profile cannot be read after: ") + error.what());
    }
    verdict.Conclude(hostile.KnownFault);
}

/// The table above must name every request that the game sends: a new one joins it.
TEST(EndpointTable, NamesEveryRequestThatTheGameSends) {
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    services.Server.Synchronized([&] {
        OfferNewGamedata(services);
        OfferBundle(services);
    });
    const int upstream = services.Server.Address().Port().value();
    HostileServer proxy("127.0.0.1", [&](const RawRequest& request) {
        const Upstream up = ParseUpstream(HostileServer::Forward(upstream, request));
        return RawAnswer{up.With(up.Line(), up.Body.size()) + up.Body};
    });
    const SaveFolder saves;
    SeedVeteran(saves);
    for (int start = 0; start < 2; ++start) {
        EXPECT_TRUE(PlayStart(DriveArguments(saves, proxy.Address()), 3900).Played());
    }
    std::set<std::string> unnamed;
    for (const RawRequest& request : proxy.Requests()) {
        const std::string sent = request.Method + " " + request.Path;
        std::cout << "sent: " << sent << "\n";
        if (std::ranges::none_of(EndpointTable(), [&](const Endpoint& endpoint) {
                return std::regex_match(sent, std::regex(endpoint.Pattern));
            })) {
            unnamed.insert(sent);
        }
    }
    EXPECT_THAT(unnamed, testing::IsEmpty()) << "requests that the table does not name";
}

INSTANTIATE_TEST_SUITE_P(Hostile, Endpoints, testing::ValuesIn(EndpointCases()),
                         [](const testing::TestParamInfo<EndpointCase>& info) { return info.param.Name(); });

} // namespace
} // namespace kestrel::hostile
