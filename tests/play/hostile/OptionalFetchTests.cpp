#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "standins/server/StandInServices.h"

#include <atomic>
#include <random>
#include <regex>

// Whatever a start fetches from outside is optional to it: a catalogue entry that makes no sense, a bundle or a server
// that fails or goes silent, ends that piece of work only. The same start reaches home and plays a run, says in a line
// what failed, never tells the player that they are offline while the server answers, and keeps what did arrive: the
// good bundles of the same catalogue, and the game data pinned before.

namespace kestrel::hostile {
namespace {

using standins::ServiceRequest;
using standins::ServiceResponse;

/// The district of the seeded veteran, under which the catalogue lists both bundles of a case.
constexpr const char* District = "district_brooklyn";

/// One way for something that a start fetches to fail. The catalogue of every case lists a good bundle, "city", and
/// "park", which the fault may spoil, for the player's district.
struct FetchFault {
    std::string Name;
    bool Quick = false;             ///< Played in the short form too.
    std::vector<std::string> Names; ///< A line of the start names one of these.
    /// Changes park's entry in the catalogue; it may make it something other than an object.
    std::function<void(Json& entry)> Entry;
    /// The requests whose answers `Answer` spoils, by a pattern for their path.
    std::string Target;
    std::function<void(ServiceResponse& response)> Answer;
    /// The catalogue is what fails, so no bundle of it can arrive.
    bool CatalogueFails = false;
    /// A set of game data newer than the pinned one is offered, so that the start fetches it.
    bool NewGamedata = false;
    /// More bundles, listed under this label; when `ManyStall`, the first never answers.
    int ManyBundles = 0;
    std::string ManyLabel = District;
    bool ManyStall = true;
    /// The first of the many arrives, and holds a font whose fallback is not there, in place of stalling.
    bool ManyHarm = false;
};

void Garbage(ServiceResponse& response) {
    std::mt19937 random(5);
    response.Body.assign(4096, ' ');
    std::ranges::generate(response.Body, [&] { return static_cast<char>(random()); });
}

void Stall(ServiceResponse& response) {
    response.Delay = TimeSpan::FromSeconds(90);
}

/// A byte every 50 ms from the first on, of an answer that would take seven minutes so; its entry lists it as large.
void TrickleFromTheFirstByte(ServiceResponse& response) {
    response.Body.append(8192, ' ');
    response.Trickle = TimeSpan::FromMilliseconds(50);
}

std::function<void(Json&)> Member(std::string key, Json value) {
    return [key = std::move(key), value = std::move(value)](Json& entry) { entry[key] = value; };
}

const std::string BundlePath = "/bundle/.*park_";
const std::string CataloguePath = "/catalog\\.json$";
const std::string LoginPath = "/v1\\.0/auth/";
const std::string ClientManifestPath = "/v1\\.0/[^/]+/[^/]+/[^/]+/[^/]+/manifest\\.json$";
const std::string GamedataManifestPath = "/v1\\.0/[^/]+/[0-9a-f]{40}/manifest\\.json$";
const std::string GamedataDocumentPath = "/v1\\.0/[^/]+/[0-9a-f]{40}/boards\\.json$";

std::vector<FetchFault> Faults() {
    const std::vector<std::string> park{"park"};
    std::vector<FetchFault> faults{
        // The entries that the issue names.
        {"address_up_two_folders", true, park, Member("address", "../../profile")},
        {"address_not_a_url", true, park, Member("address", "not a url at all")},
        {"address_encoded_up", false, park, Member("address", "%2e%2e/%2e%2e/profile")},
        {"address_host_not_allowed", false, park, Member("address", "http://127.0.0.2:9/park.bundle")},
        {"size_negative", true, park, Member("size", -1)},
        {"size_absurd", false, park, Member("size", std::numeric_limits<std::int64_t>::max())},
        {"size_not_a_number", true, park, Member("size", "many")},
        {"hash_wrong", false, park, Member("hash", std::string(40, '0'))},
        {"bundle_stalls", false, park, {}, BundlePath, Stall},
        {"bundle_trickles_from_its_first_byte", false, park, Member("size", 1 << 20), BundlePath,
         TrickleFromTheFirstByte},
        {"bundle_garbage", true, park, {}, BundlePath, Garbage},
        {"bundle_500", true, park, {}, BundlePath, [](ServiceResponse& response) { response.Status = 500; }},
        {"bundle_cut_off", false, park, {}, BundlePath, [](ServiceResponse& response) { response.CutOff = true; }},
        {"login_stalls", false, {"auth", "refresh", "login", "register"}, {}, LoginPath, Stall},
        {"login_garbage", true, {"auth", "refresh", "login", "register"}, {}, LoginPath, Garbage},
        {"client_manifest_stalls", false, {"manifest"}, {}, ClientManifestPath, Stall},
        {"client_manifest_garbage", false, {"manifest"}, {}, ClientManifestPath, Garbage},
        {"gamedata_manifest_stalls",
         false,
         {"manifest", "game-data", "gamedata"},
         {},
         GamedataManifestPath,
         Stall,
         false,
         true},
        {"gamedata_manifest_garbage",
         false,
         {"manifest", "game-data", "gamedata"},
         {},
         GamedataManifestPath,
         Garbage,
         false,
         true},
        {"gamedata_document_stalls", false, {"boards"}, {}, GamedataDocumentPath, Stall, false, true},
        {"gamedata_document_garbage", true, {"boards"}, {}, GamedataDocumentPath, Garbage, false, true},
        {"two_thousand_bundles_one_stalls", false, {"small0"}, {}, {}, {}, false, false, 2000},
        // Beyond the list: a catalogue of 2,000 small bundles, one of which breaks the text of the game, which its
        // proof
        // finds among the others.
        {"two_thousand_bundles_one_harmful", false, {"small0"}, {}, {}, {}, false, false, 2000, District, false, true},
        // Beyond the issue's list: a catalogue of ten thousand entries, all for another district, which a start reads
        // and need not fetch.
        {"ten_thousand_entries_for_another_district",
         false,
         {"catalog"},
         {},
         {},
         {},
         false,
         false,
         10'000,
         "district_harbor",
         false},
        // Other entries that make no sense.
        {"address_up_inside_the_scheme", false, park, Member("address", "vorn://kestrel/local/1.0.0/../../../profile")},
        {"address_encoded_up_inside_the_scheme", false, park,
         Member("address", "vorn://kestrel/local/1.0.0/%2e%2e/%2e%2e/profile")},
        {"address_file", true, park, Member("address", "file:///etc/passwd")},
        {"address_empty", false, park, Member("address", "")},
        {"address_not_text", false, park, Member("address", 12)},
        {"key_up_two_folders", true, {"park", "profile"}, Member("key", "../../profile")},
        {"key_absolute", false, {"park", "passwd"}, Member("key", "/etc/passwd")},
        {"size_zero", false, park, Member("size", 0)},
        {"size_fraction", false, park, Member("size", 0.5)},
        {"size_above_int64", false, park, Member("size", std::numeric_limits<std::uint64_t>::max())},
        {"hash_not_hex", false, park, Member("hash", "not a digest")},
        {"labels_not_a_list", false, park, Member("labels", District)},
        // An entry that is no object has no key to name it by: the line names its place in the list.
        {"entry_not_an_object", true, {"park", "the catalog's entry for number"}, [](Json& entry) { entry = Json(7); }},
        {"entry_without_key", false, {"park", "its key"}, [](Json& entry) { entry.AsObject().erase("key"); }},
        // Beyond the list: other answers of a bundle.
        {"bundle_404", false, park, {}, BundlePath, [](ServiceResponse& response) { response.Status = 404; }},
        {"bundle_empty", false, park, {}, BundlePath, [](ServiceResponse& response) { response.Body.clear(); }},
        {"bundle_html_error_page",
         false,
         park,
         {},
         BundlePath,
         [](ServiceResponse& response) {
             response.Body = "<html><body>Service unavailable</body></html>";
             response.ContentType = "text/html";
         }},
        {"bundle_answers_slower_than_its_patience",
         false,
         park,
         {},
         BundlePath,
         [](ServiceResponse& response) { response.Delay = TimeSpan::FromSeconds(17); }},
        // Beyond the list: the catalogue itself.
        {"catalogue_stalls", false, {"catalog"}, {}, CataloguePath, Stall, true},
        {"catalogue_garbage", true, {"catalog"}, {}, CataloguePath, Garbage, true},
        {"catalogue_500",
         false,
         {"catalog"},
         {},
         CataloguePath,
         [](ServiceResponse& response) { response.Status = 500; },
         true},
        {"catalogue_of_another_shape",
         false,
         {"catalog"},
         {},
         CataloguePath,
         [](ServiceResponse& response) { response.Body = "[1,2,3]"; },
         true},
        {"catalogue_hash_stalls", false, {"catalog"}, {}, "/catalog\\.hash$", Stall, true},
    };
    if (!FullForm()) {
        std::erase_if(faults, [](const FetchFault& fault) { return !fault.Quick; });
    }
    return faults;
}

void PrintTo(const FetchFault& fault, std::ostream* out) {
    *out << fault.Name;
}

/// The catalogue as the stand-in serves it now.
Json ServedCatalogue(standins::StandInServices& services) {
    const std::string answer =
        HostileServer::Forward(services.Server.Address().Port().value(),
                               {"GET", "", "GET /v1.0/p/b/catalog/v/catalog.json HTTP/1.1\r\nHost: x\r\n\r\n", ""});
    return Json::Parse(answer.substr(answer.find("\r\n\r\n") + 4));
}

class OptionalFetches : public testing::TestWithParam<FetchFault> {};

TEST_P(OptionalFetches, AFetchThatFailsEndsOnlyItselfAndTheStartGoesHome) {
    const FetchFault& fault = GetParam();
    Verdict verdict(fault.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const std::string boards = ReadFile(BinFolder() / "package/pylon/gamedata/boards.json");
    services.Server.Synchronized([&] { services.Content.OfferGamedata("2", {{"boards", boards + "\n"}}); });

    // A start that pins the served game data, and learns what a clean start logs.
    const SaveFolder saves;
    SeedVeteran(saves);
    const Start clean = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    const std::filesystem::path pin = saves.Path() / "pylon/configuration/pinned";
    ASSERT_TRUE(std::filesystem::is_regular_file(pin)) << "the clean start pinned no game data";
    const std::string pinned = ReadFile(pin);
    const profile::Profile before = saves.ReadProfile();

    net::BundleLocation good;
    services.Server.Synchronized([&] {
        good = services.Content.OfferBundle("city", District, {{"track/Greeting.txt", "downloaded"}});
        services.Content.OfferBundle("park", District, {{"track/Park.txt", "a park"}});
        if (fault.NewGamedata) {
            services.Content.OfferGamedata("3", {{"boards", boards + "\n\n"}});
        }
    });
    Json catalogue = ServedCatalogue(services);
    for (Json& entry : catalogue["bundles"].AsArray()) {
        if (fault.Entry && entry["key"].AsString().starts_with("park_")) {
            fault.Entry(entry);
        }
    }
    // Small bundles of their own bytes, served by their keys; the first of them never comes.
    auto small = std::make_shared<std::map<std::string, std::string>>();
    for (int bundle = 0; bundle < fault.ManyBundles; ++bundle) {
        net::BundleArchive::Files files{{fmt::format("track/small/{}.txt", bundle), "small"}};
        if (bundle == 0 && fault.ManyHarm) {
            files.emplace("ui/fonts/Body.json", R"({"type":"Font","file":"fonts/Quicksand-Bold.ttf","weight":0.005,)"
                                                R"("fallbacks":["ui/fonts/Nowhere"]})");
        }
        const std::string bytes = net::BundleArchive::Pack(files);
        const std::string key = fmt::format("small{}_{}.bundle", bundle, Digest::Sha1Hex(bytes));
        (*small)[key] = bytes;
        catalogue["bundles"].AsArray().push_back(Json::Object{{"key", key},
                                                              {"address", "vorn://kestrel/local/1.0.0/" + key},
                                                              {"hash", Digest::Sha1Hex(bytes)},
                                                              {"size", std::ssize(bytes)},
                                                              {"labels", Json::Array{fault.ManyLabel}}});
    }
    const std::string stalled = fault.ManyBundles > 0 && fault.ManyStall ? small->begin()->first : std::string();
    const std::string listed = catalogue.Text();
    auto goodFetches = std::make_shared<std::atomic<int>>(0);
    const std::regex target(fault.Target.empty() ? "(?!)" : fault.Target);
    services.Server.Intercept([=, &fault](const ServiceRequest& request, ServiceResponse& response) {
        if (request.Path.ends_with("catalog.json")) {
            response.Body = listed;
        } else if (request.Path.ends_with("catalog.hash")) {
            response.Body = Digest::Sha1Hex(listed);
        } else if (request.Path.ends_with(good.Key)) {
            ++*goodFetches;
        }
        for (const auto& [key, bytes] : *small) {
            if (request.Path.ends_with("/" + key)) {
                response.Status = 200;
                response.Body = bytes;
                if (key == stalled) {
                    Stall(response);
                }
            }
        }
        if (std::regex_search(request.Path, target)) {
            fault.Answer(response);
        }
    });

    Start faulty = PlayStart(DriveArguments(saves, address));
    // A set that shares objects with the stored one is told, one warning for each object that it need not fetch: the
    // update's own lines, which the clean start (whose set shared nothing stored) could not show.
    if (fault.NewGamedata) {
        std::erase_if(faulty.Lines, [](const std::string& line) {
            return line.find("[pylon] Object is already stored: ") != std::string::npos;
        });
    }
    verdict.Expect(faulty.Played(),
                   "the faulty start did not play: " + faulty.Trouble + "; first line: " + FirstLine(faulty.Lines));
    verdict.ExpectSound(faulty, "the faulty start", clean.End.PeakKiB);
    // Many bundles of which none stalls are no fault, only a load, and need no line.
    verdict.ExpectLogged(faulty, fault.Names, clean, fault.ManyBundles == 0 || fault.ManyStall);
    verdict.Expect(!faulty.Showed("You're offline"),
                   "the faulty start said \"You're offline\" to a server that answered");
    verdict.Expect(std::filesystem::is_regular_file(pin) && ReadFile(pin) == pinned,
                   "the faulty start dropped or changed the pinned game data");
    if (!fault.CatalogueFails) {
        verdict.Expect(std::filesystem::is_regular_file(saves.Path() / "cache/bundles" / good.Hash),
                       "the good bundle of the same catalogue was not kept");
    }

    const int fetched = *goodFetches;
    const Start next = PlayStart(DriveArguments(saves, address));
    verdict.Expect(next.Played(),
                   "the next start did not play: " + next.Trouble + "; first line: " + FirstLine(next.Lines));
    verdict.ExpectSound(next, "the next start", clean.End.PeakKiB);
    verdict.Expect(!next.Showed("You're offline"), "the next start said \"You're offline\" to a server that answered");
    if (!fault.CatalogueFails) {
        verdict.Expect(*goodFetches == fetched, "the next start fetched the good bundle again");
    }
    const Start offline = PlayStart(DriveArguments(saves, "none"));
    verdict.Expect(offline.Played(),
                   "a start offline did not play: " + offline.Trouble + "; first line: " + FirstLine(offline.Lines));
    verdict.ExpectSound(offline, "a start offline", clean.End.PeakKiB);
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, OptionalFetches, testing::ValuesIn(Faults()),
                         [](const testing::TestParamInfo<FetchFault>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
