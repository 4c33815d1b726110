// The real program, killed at moments of its start while it updates its game data and uploads analytics.
#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "core/container/DiContainer.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "gamedata/records/Boards.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"
#include "startup/LastGoodStart.h"
#include "support/ChildProcess.h"

namespace kestrel {
namespace {

using namespace testing;

/// Whether a connection to this port of loopback is still open on the server's side: one that it has not yet read,
/// answered and closed, as it does after each request.
bool ServerHoldsConnections(int port) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        constexpr std::string_view Listening = "0A";
        constexpr std::string_view TimeWait = "06";
        if (std::stoi(local.substr(local.find(':') + 1), nullptr, 16) == port && state != Listening &&
            state != TimeWait) {
            return true;
        }
    }
    return false;
}

TEST(KilledGame, ComesBackOnItsLastGoodDataAndKeepsEveryStoredEventWholeAndInOrder) {
    const SaveFolder saves;
    saves.WriteVeteran();
    const TempFolder serverState;
    // The events of each upload, with the number of games killed before it arrived. Declared before the server, which
    // fills them from its threads.
    struct Upload {
        std::vector<std::string> Ids;
        int Kills = 0;
    };
    std::mutex uploadsMutex;
    std::vector<Upload> uploads;
    std::atomic<int> kills = 0;
    const std::filesystem::path package = BinFolder() / "package";
    // The wall clock itself: no game is running to give its time to the server's threads.
    const auto now = [] {
        using namespace std::chrono;
        return DateTime::FromUnixMilliseconds(
            duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    };
    standins::StandInServices server(serverState.Path(), package, now);
    Json boards = Json::Parse(ReadFile(package / "pylon/gamedata/boards.json"));
    const Json packaged = boards["defaultBoard"]["energyDrainPerSecond"];
    boards["defaultBoard"]["energyDrainPerSecond"] = 3;
    server.Server.Synchronized([&] { server.Content.OfferGamedata("update", {{"boards", boards.Text()}}); });
    const std::string address = server.Server.Address().ToString();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    server.Server.Intercept([&](const standins::ServiceRequest& request, standins::ServiceResponse&) {
        if (request.Path.ends_with("/analytics/send")) {
            Upload upload{.Kills = kills};
            const Json body = Json::Parse(request.Body);
            for (const Json& event : body["events"].AsArray()) {
                upload.Ids.push_back(event["event_id"].AsString());
            }
            const std::lock_guard lock(uploadsMutex);
            uploads.push_back(std::move(upload));
        }
    });

    const auto drainRate = [](Play& game) {
        return game.Game().Entry().Container().Get<BoardCollection>().DefaultBoard.EnergyDrainPerSecond;
    };
    // Ever later kills, from the start through the update and the uploads: from 20 ms, before a quick machine has the
    // update, to past 1.5 s, and until a start offline plays the new set. Each killed game is followed by an offline
    // start.
    std::vector<float> played;
    for (int milliseconds = 20; milliseconds < 1'500 || played.back() != 3; milliseconds = milliseconds * 3 / 2) {
        ASSERT_LT(milliseconds, 30'000) << "The update never got through";
        ChildProcess game({BinFolder() / "kestrel-drive", "--data-dir", saves.Path(), "--services", address}, {},
                          "step 1000000\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        game.Signal(SIGKILL);
        ASSERT_EQ(game.Wait(), 128 + SIGKILL) << game.ErrorOutput();
        // What the killed game had sent before it died may still wait for a thread of the server, however long a busy
        // machine keeps it waiting: each upload must count among those of the game that sent it.
        const auto waited = std::chrono::steady_clock::now();
        while (ServerHoldsConnections(port)) {
            ASSERT_LT(std::chrono::steady_clock::now() - waited, std::chrono::seconds(30))
                << "The server never closed the killed game's connections";
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ++kills;
        // A kill between the update's arrival and home would have the next start drop the update as untried content,
        // and a second one refuse it for good; this test is about what the kills leave of the stored files, so each
        // start after a kill goes as a first start does.
        std::filesystem::remove(saves.Path() / startup::LastGoodStart::Key);

        Play offline(saves);
        offline.StartRun();
        played.push_back(drainRate(offline));
        EXPECT_THAT(offline.Errors(), IsEmpty()) << milliseconds;
    }
    EXPECT_EQ(played.front(), packaged.AsFloat());
    {
        drive::DriverOptions online = Play::Options(saves);
        online.Services = address;
        Play game(online);
        game.StartRun();
        EXPECT_EQ(drainRate(game), 3);
        game.AwaitUpload();
        EXPECT_THAT(game.Errors(), IsEmpty());
    }

    // Only the upload under way when a game was killed may come again, whole, after the restart.
    std::map<std::string, std::size_t> firstUpload;
    int sentAgain = 0;
    const std::lock_guard lock(uploadsMutex);
    for (std::size_t index = 0; index < uploads.size(); ++index) {
        const auto known = firstUpload.find(uploads[index].Ids.front());
        if (known == firstUpload.end()) {
            for (const std::string& id : uploads[index].Ids) {
                EXPECT_TRUE(firstUpload.emplace(id, index).second) << "part of an upload came again";
            }
            continue;
        }
        const Upload& earlier = uploads[known->second];
        EXPECT_EQ(uploads[index].Ids, earlier.Ids);
        const bool lastBeforeAKill =
            known->second + 1 == uploads.size() || uploads[known->second + 1].Kills > earlier.Kills;
        EXPECT_TRUE(lastBeforeAKill && earlier.Kills < kills) << "an upload came again after its acceptance";
        sentAgain += static_cast<int>(earlier.Ids.size());
    }

    // Each event is whole, and those of one session come in the order in which they were posted.
    std::map<std::int64_t, std::vector<std::int64_t>> timesBySession;
    std::set<std::string> seen;
    for (const std::string& line : Strings::Split(ReadFile(serverState.Path() / "analytics.log"), '\n')) {
        if (line.empty()) {
            continue;
        }
        const Json event = Json::Parse(line);
        // Only the main thread posts these, so their order is that of their times.
        if (seen.insert(event["event_id"].AsString()).second && event["event_name"] != Json("user_engagement")) {
            timesBySession[event["core"]["session_no"].AsInt64()].push_back(event["event_timestamp"].AsInt64());
        }
    }
    EXPECT_EQ(seen.size(), firstUpload.size());
    for (const auto& [session, times] : timesBySession) {
        EXPECT_TRUE(std::ranges::is_sorted(times)) << session;
    }
    RecordProperty("kills", kills);
    RecordProperty("events", static_cast<int>(seen.size()));
    RecordProperty("sent again", sentAgain);
}

} // namespace
} // namespace kestrel
