#include <gtest/gtest.h>

#include "engine/crypto/Digest.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "standins/server/StandInServices.h"

#include <chrono>

// A catalogue of many entries is read, checked and kept by a start for little more than one of none: what it costs is
// its entries, never a copy of the content that they name.

namespace kestrel::hostile {
namespace {

/// The most that 10,000 entries may add to a start's peak.
[[maybe_unused]] constexpr long EntriesMarginKiB = 50 * 1024;
constexpr int Entries = 10'000;

/// The catalogue that the stand-in serves, with `entries` more for a district that the player is not in, so that the
/// start reads, checks and stores them all and downloads none.
std::string CatalogueWith(standins::StandInServices& services, int entries) {
    const std::string answer =
        HostileServer::Forward(services.Server.Address().Port().value(),
                               {"GET", "", "GET /v1.0/p/b/catalog/v/catalog.json HTTP/1.1\r\nHost: x\r\n\r\n", ""});
    Json catalogue = Json::Parse(answer.substr(answer.find("\r\n\r\n") + 4));
    for (int entry = 0; entry < entries; ++entry) {
        const std::string hash = Digest::Sha1Hex(std::to_string(entry));
        const std::string key = fmt::format("far{}_{}.bundle", entry, hash);
        catalogue["bundles"].AsArray().push_back(Json::Object{{"key", key},
                                                              {"address", "vorn://kestrel/local/1.0.0/" + key},
                                                              {"hash", hash},
                                                              {"size", 4096 + entry},
                                                              {"labels", Json::Array{"district_far_away"}}});
    }
    return catalogue.Text();
}

/// Two starts on a data folder of their own against a catalogue of `entries` more: the one that fetches and stores
/// it, and the one that reads it back.
std::array<Start, 2> StartsWith(int entries, std::array<double, 2>& seconds) {
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string listed = CatalogueWith(services, entries);
    services.Server.Intercept([listed](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
        if (request.Path.ends_with("catalog.json")) {
            response.Body = listed;
        } else if (request.Path.ends_with("catalog.hash")) {
            response.Body = Digest::Sha1Hex(listed);
        }
    });
    const SaveFolder saves;
    SeedVeteran(saves);
    std::array<Start, 2> starts;
    for (std::size_t start = 0; start < starts.size(); ++start) {
        const auto began = std::chrono::steady_clock::now();
        starts[start] = PlayStart(DriveArguments(saves, services.Server.Address().ToString()));
        seconds[start] = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    }
    return starts;
}

TEST(LargeCatalogue, TenThousandEntriesCostAStartLittleMemory) {
    std::array<double, 2> noneSeconds{};
    std::array<double, 2> manySeconds{};
    const std::array<Start, 2> none = StartsWith(0, noneSeconds);
    const std::array<Start, 2> many = StartsWith(Entries, manySeconds);
    for (std::size_t start = 0; start < none.size(); ++start) {
        const char* which = start == 0 ? "the start that fetched the catalogue" : "the start that read it back";
        ASSERT_TRUE(none[start].Played()) << which << " without entries: " << none[start].Trouble;
        ASSERT_TRUE(many[start].Played()) << which << " with " << Entries << " entries: " << many[start].Trouble;
        // Reported, not judged: a time bound would fail on a loaded machine.
        fmt::print("{}: peak {} KiB with {} entries, {} KiB without; {:.2f} s, {:.2f} s\n", which,
                   many[start].End.PeakKiB, Entries, none[start].End.PeakKiB, manySeconds[start], noneSeconds[start]);
#if !__has_feature(address_sanitizer)
        // The address sanitizer keeps freed blocks aside and pads every allocation, so only a plain build of the game
        // can be weighed.
        EXPECT_LE(many[start].End.PeakKiB, none[start].End.PeakKiB + EntriesMarginKiB) << which;
#endif
        std::vector<std::string> added;
        std::ranges::copy_if(many[start].Lines, std::back_inserter(added), [&](const std::string& line) {
            return std::ranges::find(none[start].Lines, line) == none[start].Lines.end();
        });
        EXPECT_TRUE(added.empty()) << which << " logged beyond a start without entries: " << FirstLine(added);
    }
}

} // namespace
} // namespace kestrel::hostile
