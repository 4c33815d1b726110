/*
 * Plays a game device that starts again and again against a test server, and checks how game data
 * is fetched, stored, pinned and loaded. The usual path is to offer a set on the server, start the
 * device, run the update that pins the set, then start again, often offline, and see which set
 * plays. The text of the riders document tells the sets apart: "packaged riders" stands for the
 * package, other texts for offered sets. Each start builds a new service, while the data folder
 * lives on, so whatever a later start knows comes from disk, package or server.
 */
#include <gmock/gmock.h>

#include "core/logging/Logs.h"
#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "net/http/HttpRequester.h"
#include "net/pylon/DefaultPylonBuilder.h"
#include "net/pylon/PylonJson.h"
#include "net/pylon/PylonUpdateHelper.h"
#include "support/services/TestServices.h"

#include <fmt/format.h>

namespace kestrel::net {
namespace {

using namespace testing;
namespace fs = std::filesystem;

/// One device that starts again and again.
class Device {
public:
    // Drops the old service before the next game starts, then builds a new one over the same data
    // folder. Settings are read here alone, so a changed adjust has no effect until the next
    // Start.
    void Start(bool online = true) {
        pylon.reset();
        services.StartGame(online);
        DefaultPylonSettings settings;
        settings.Game = "kestrel";
        settings.Secret = TestServices::Secret;
        adjust(settings);
        // Both hooks capture this, so the Device must stay in place while the service lives. The
        // first records each pulled file by name. The second supplies the check of a set, which
        // can turn one down by throwing alone: riders that do not parse leave it by exception.
        const PylonHooks hooks{[this](const std::string& file, const std::string&) { pulled.push_back(file); },
                               [this](gamedata::GamedataOrigin) {
                                   return [this](const GamedataObjects& objects) {
                                       ++proofs;
                                       // Only whether the riders parse; the rules of the documents are the gate's own
                                       // tests.
                                       (void)Json::Parse(objects["riders"]->Bytes);
                                       return gamedata::GamedataGate::Nothing();
                                   };
                               }};
        pylon = std::make_shared<DefaultPylonServiceWrapper>(
            DefaultPylonBuilder::FromSettings(settings, Logs::Pylon(), std::make_shared<HttpRequester>(Log::Null),
                                              std::nullopt, GamedataSources::All, GamedataStorage::Persistent, hooks));
    }

    // The helper's own task is forgotten, and the outcome comes through gamedataReady. Callers can
    // therefore hold the task and step frames themselves, which the tests that interrupt an update
    // or load beside it rely on.
    Task<bool> BeginUpdate() const {
        const TaskCompletionSource<bool> gamedataReady;
        PylonUpdateHelper::UpdateClientManifestAndGamedata(Logs::Bootstrap(), pylon, {}, gamedataReady, {}).Forget();
        return gamedataReady.GetTask();
    }

    // Needs a Start first. True does not mean that a new set came: an update that finds nothing
    // new also gives true, while a set that is refused or cannot be fetched gives false.
    bool Update() { return services.Await(BeginUpdate()); }

    /// What start-up does after the update.
    LoadedGamedata Load() {
        services.Await(pylon->LoadManifest({}));
        return services.Await(pylon->LoadGamedataWithMetaInformation({}));
    }

    // Loads afresh on every call, so it shows the state of store and server at that moment, and it
    // runs the set's check again. A test that counts proofs calls Load once instead.
    std::string Riders() { return Json::Parse(Load().Objects["riders"]->Bytes).AsString(); }

    // Puts a set on the server and returns its key; the device learns of it no earlier than its
    // next update. The text serves both as the set's label and, as a JSON string, as its riders:
    // Offer("new") serves "new" with its quotes.
    std::string Offer(const std::string& riders) {
        std::string key;
        services.Change(
            [&](auto& server) { key = server.Content.OfferGamedata(riders, {{"riders", Json(riders).Text()}}); });
        return key;
    }

    // Leaves the device started online with the set pinned. A failed ASSERT returns from this
    // method alone, so the calling test carries on after it.
    void Pin(const std::string& riders) {
        Offer(riders);
        Start();
        ASSERT_TRUE(Update());
    }

    // The order of the files is unspecified, so tests compare them unordered or take the first of
    // a folder that holds one. A folder that does not exist makes the iterator throw.
    [[nodiscard]] std::vector<fs::path> Stored(const std::string& folder) const {
        return {fs::directory_iterator(services.DataFolder() / "pylon" / folder), {}};
    }

    TestServices services;
    // Runs at each Start after the defaults are filled in, so it can override any of them.
    std::function<void(DefaultPylonSettings&)> adjust = [](auto&) {};
    // Grows across starts, since Start does not empty it; tests that care about one update clear
    // it first.
    std::vector<std::string> pulled;
    /// How often the check has run; it runs on the worker thread.
    std::atomic<int> proofs = 0;
    // Declared last and so destroyed first, while the services and the members that its hooks
    // write to still exist.
    std::shared_ptr<IPylonService> pylon;
};

TEST(Pylon, AnUpdateFetchesOnlyWhatChangedAndIsStillPlayedOffline) {
    for (const bool encrypted : {false, true}) {
        Device device;
        device.adjust = [=](DefaultPylonSettings& settings) { settings.UseEncryption = encrypted; };
        device.Start();
        EXPECT_TRUE(device.Update());
        EXPECT_EQ(device.Load().Origin, GamedataOrigin::Static);
        // With nothing new on the server, the update and the load together cost a single request.
        EXPECT_THAT(device.services.TakePaths(), SizeIs(1));

        device.Pin("first");
        device.Pin("second");
        EXPECT_EQ(device.Riders(), "second");
        // One entry for each of the two pins. The boards are the same in both sets, so they are
        // not requested at all.
        EXPECT_THAT(device.pulled, ElementsAre("riders.json", "riders.json"));
        EXPECT_THAT(device.services.TakePaths(), Not(Contains(EndsWith("boards.json"))));
        // Pinning the second set removes the manifest of the first. The two objects are the
        // current riders and the boards, which are stored although they were never downloaded.
        // Encryption moves the objects to a folder of their own but leaves the manifest where it
        // was.
        EXPECT_THAT(device.Stored("gamedata/manifest"), SizeIs(1));
        EXPECT_THAT(device.Stored(encrypted ? "enc/gamedata/objects" : "gamedata/objects"), SizeIs(2));

        device.Start(false);
        EXPECT_EQ(device.Load().Origin, GamedataOrigin::Pinned);
        EXPECT_EQ(device.Riders(), "second");
        EXPECT_THAT(device.services.Game().Errors(), IsEmpty());
    }
}

TEST(Pylon, ALoadHandsOnTheSetThatItsCheckProvedOnce) {
    Device device;
    device.Pin("first");
    for (const bool online : {false, true}) {
        device.Start(online);
        // Pin and Start may already have run the check, so the count begins here and covers the
        // load alone.
        device.proofs = 0;
        const LoadedGamedata loaded = device.Load();
        EXPECT_EQ(loaded.Origin, GamedataOrigin::Pinned) << online;
        EXPECT_TRUE(loaded.Usable) << online;
        EXPECT_EQ(device.proofs, 1) << online;
    }
}

TEST(Pylon, WhateverTheServerDoesTheLastGoodSetStaysAndTheSecretIsNeverLogged) {
    const std::string secret = TestServices::Secret;
    // The last two bodies echo the secret, once in JSON that breaks off and once in well-formed
    // JSON with the wrong content. A log line that quoted the answer would therefore be caught
    // below.
    const std::pair<std::string, TestServices::Fault> faults[] = {
        {"403", TestServices::Status(403)},
        {"500", TestServices::Status(500)},
        {"503", TestServices::Status(503)},
        {"stall", TestServices::Stall()},
        {"cut off", TestServices::CutOff()},
        {"null", TestServices::Body("null")},
        {"garbage", TestServices::Body(R"({"secret": ")" + secret)},
        {"invalid", TestServices::Body(R"({"secret": ")" + secret + R"(", "game": ")" + secret + R"("})")},
    };
    for (const auto& [name, fault] : faults) {
        Device device;
        device.Pin("good");
        const std::string key = device.Offer("new");
        for (const std::string& path : {secret, key + "/manifest.json", key + "/riders.json"}) {
            SCOPED_TRACE(name + " at " + path);
            device.services.Spoil(path, fault);
            device.Start();
            EXPECT_FALSE(device.Update());
            EXPECT_EQ(device.Riders(), "good");
            EXPECT_THAT(device.services.Game().Lines(), Each(Not(HasSubstr(secret))));
            device.Start(false);
            EXPECT_EQ(device.Riders(), "good");
        }
        // Nothing is offered again after the faults are lifted: the set that failed before must
        // now arrive, so a failed attempt may not leave anything behind that blocks a later one.
        device.services.Mend();
        device.Start();
        EXPECT_TRUE(device.Update());
        EXPECT_EQ(device.Riders(), "new");
    }
}

TEST(Pylon, AnUpdateThatDoesNotArriveIsOneLineNamingTheDocumentAndWhy) {
    // The body "{}" is valid JSON, so the third case is caught by the digest and not by the
    // parser, for the manifest as well as for the riders.
    const struct {
        std::string_view name;
        TestServices::Fault fault;
        std::string_view why;
    } faults[] = {
        // Frames pass faster than the transfer's own deadline here, so the requester's time-out ends it.
        {"stall", TestServices::Stall(), "Request timed out"},
        {"500", TestServices::Status(500), "status: InternalServerError"},
        {"garbage", TestServices::Body("{}"), "invalid hash"},
    };
    for (const auto& [name, fault, why] : faults) {
        Device device;
        device.Pin("good");
        const std::string key = device.Offer("new");
        for (const std::string document : {"manifest.json", "riders.json"}) {
            SCOPED_TRACE(fmt::format("{} at {}", name, document));
            device.services.Spoil(key + "/" + document, fault);
            device.Start();
            EXPECT_FALSE(device.Update());
            std::vector<std::string> said;
            for (const std::string& line : device.services.Game().Lines()) {
                // The lines of a clean update aside, which say that the set is not stored yet.
                if (line.find(document) != std::string::npos && !line.starts_with("No stored gamedata")) {
                    said.push_back(line);
                }
            }
            // ElementsAre with one matcher also demands that there is exactly one such line; a
            // second report of the same failure would break the test.
            EXPECT_THAT(said, ElementsAre(AllOf(HasSubstr("The game-data update " + key + " did not arrive"),
                                                HasSubstr(document), HasSubstr(std::string(why)))));
            EXPECT_EQ(device.Riders(), "good");
            // Needed inside the loop: a manifest that stayed spoiled would stop the next round
            // before it ever asked for the riders.
            device.services.Mend();
        }
    }
}

TEST(Pylon, ASetWithRightDigestsButUnusableDataIsNeverPinned) {
    Device device;
    device.Pin("good");
    // The server computes the digests from the broken text itself, so the download passes the hash
    // comparison and fails later, when the check in Device parses the riders.
    device.services.Change([](auto& server) { server.Content.OfferGamedata("bad", {{"riders", "{not json"}}); });
    device.Start();
    EXPECT_FALSE(device.Update());
    EXPECT_EQ(device.Riders(), "good");
}

TEST(Pylon, NamesFromTheServerNeverLeadOutOfTheStore) {
    Device device;
    const std::string riders = R"("escaped")";
    GamedataManifest manifest{.Game = "kestrel", .Version = "2"};
    // The digest is right on purpose. With the hash satisfied, the name with its climbing dots is
    // the one thing left that could go wrong.
    manifest.Objects["riders"] = {"x/../../../../package/catalog.json", Digest::Sha1Hex(riders)};
    device.services.Change([&](auto& server) {
        server.Content.OfferRawGamedata(ToJson(manifest).Text(), {{"x/../../../../package/catalog.json", riders}});
    });
    // Answers any path that ends in this name, so the fetch succeeds however the dots are resolved
    // on the way to the server.
    device.services.Spoil("catalog.json", TestServices::Body(riders));
    const auto before = device.services.FilesOutsideDataFolder();

    device.Start();
    EXPECT_TRUE(device.Update());
    // The update is accepted and the document lands inside the store. One object, because this
    // manifest lists the riders and nothing else.
    EXPECT_THAT(device.Stored("gamedata/objects"), SizeIs(1));
    EXPECT_EQ(device.services.FilesOutsideDataFolder(), before);
}

TEST(Pylon, ASetThatListsADocumentThatTheGameDoesNotReadIsRefusedInOneLineBeforeAnyIsFetched) {
    Device device;
    device.Pin("good");
    const std::string riders = R"("more")";
    GamedataManifest manifest{.Game = "kestrel", .Version = "2"};
    manifest.Objects["riders"] = {"riders.json", Digest::Sha1Hex(riders)};
    std::map<std::string, std::string> files{{"riders.json", riders}};
    // A thousand documents that nothing reads, each of which would be a request, a file and memory at every start.
    for (int extra = 0; extra < 1000; ++extra) {
        manifest.Objects[fmt::format("extra{}", extra)] = {fmt::format("extra{}.json", extra), Digest::Sha1Hex("{}")};
        files[fmt::format("extra{}.json", extra)] = "{}";
    }
    // Offered raw so that the manifest goes out as built here, with the documents that the game
    // does not know.
    device.services.Change([&](auto& server) { server.Content.OfferRawGamedata(ToJson(manifest).Text(), files); });
    // Pin has already pulled riders.json, which would hide whether this update fetches anything.
    device.pulled.clear();
    const std::vector<fs::path> kept = device.Stored("gamedata/objects");

    device.Start();
    EXPECT_FALSE(device.Update());
    EXPECT_THAT(device.pulled, IsEmpty());
    // Of the 1000 unknown documents the message names the first and counts the other 999, so the
    // log does not grow with the manifest.
    EXPECT_THAT(device.services.Game().Errors(),
                ElementsAre(HasSubstr(R"(is refused, and the game plays on the data that it had: manifest.json: )"
                                      R"(objects: "extra0" is no document of this game, nor are 999 more)")));
    EXPECT_EQ(device.Riders(), "good");
    EXPECT_THAT(device.Stored("gamedata/objects"), UnorderedElementsAreArray(kept));
}

TEST(Pylon, ASetWhoseDocumentsHoldMoreThanASetMayIsRefusedInOneLine) {
    Device device;
    device.Pin("good");
    // Two documents within their own limits, which together pass what a set may hold.
    const std::string padding = std::string(IGamedataManager::MaxSetBytes / 2, ' ');
    device.services.Change([&](auto& server) {
        server.Content.OfferGamedata("dense", {{"riders", R"("dense")" + padding}, {"boards", "{}" + padding}});
    });
    device.Start();
    EXPECT_FALSE(device.Update());
    EXPECT_THAT(device.services.Game().Errors(),
                ElementsAre(HasSubstr("the set's documents hold more than the 8388608 bytes that a set may hold")));
    EXPECT_EQ(device.Riders(), "good");
}

TEST(Pylon, AnUpdateKilledInAnyFrameLeavesTheOldSetOrTheNewOne) {
    std::set<std::string> outcomes;
    // Round n lets the update run for n frames and then kills it, beginning with none at all. The
    // first round in which the update finishes is still checked before the loop ends.
    for (int frames = 0, finished = 0; !finished; ++frames) {
        Device device;
        device.Pin("old");
        device.Offer("new");
        device.Start();
        const Task<bool> update = device.BeginUpdate();
        // Frames spent waiting for the socket are all alike, so they do not count.
        for (int frame = 0; frame < frames; ++frame) {
            device.services.Step();
            device.services.StepUntil([] { return PerGame<HttpClient>().RequestsInFlight() == 0; });
        }
        finished = update.IsDone();

        // Replaces the service while the update may be half done, which is the kill. Being
        // offline, the new start has to make do with what is on disk.
        device.Start(false);
        outcomes.insert(device.Riders());
        EXPECT_THAT(device.services.Game().Errors(), IsEmpty()) << frames;
    }
    // A std::set is sorted, hence "new" before "old". Both must occur, which proves that the
    // rounds reached either side of the switch.
    EXPECT_THAT(outcomes, ElementsAre("new", "old"));
}

TEST(Pylon, LoadsWhileAnUpdateRunsGetTheOldSetOrTheNewOne) {
    Device device;
    device.Pin("old");
    device.Offer("new");
    device.Start();
    const Task<bool> update = device.BeginUpdate();
    std::set<std::string> seen;
    while (!update.IsDone()) {
        // The load itself waits on frames, so the update can move on in the middle of it as well
        // as in the Step below.
        seen.insert(device.Riders());
        device.services.Step();
    }
    EXPECT_TRUE(update.Result());
    EXPECT_EQ(device.Riders(), "new");
    // "old" must have been seen, but "new" need not be: the update may finish right after the last
    // load in the loop.
    EXPECT_THAT(seen, AllOf(Contains("old"), IsSubsetOf({"old", "new"})));
    EXPECT_THAT(device.services.Game().Errors(), IsEmpty());
}

TEST(Pylon, DamagedStoredFilesFallBackOnThePackageAndTheNextUpdateRepairsThem) {
    for (const std::string folder : {"gamedata/manifest", "gamedata/objects", "configuration"}) {
        for (const bool removed : {false, true}) {
            SCOPED_TRACE(folder);
            Device device;
            device.Pin("pinned");
            for (const fs::path& file : device.Stored(folder)) {
                // The cast gives both branches the type void, which the conditional operator
                // requires here.
                removed ? (void)fs::remove(file) : WriteFile(file, "{damaged");
            }
            // The client manifest is damaged in every round too: well formed but empty when files
            // are removed, unreadable otherwise.
            WriteFile(device.Stored("client/manifest").at(0), removed ? "{}" : "{damaged");

            device.Start(false);
            EXPECT_EQ(device.Riders(), "packaged riders");
            // Nothing new is offered, so this update must notice that the set it once pinned is no
            // longer intact and restore it.
            device.Start();
            EXPECT_TRUE(device.Update());
            EXPECT_EQ(device.Riders(), "pinned");
        }
    }
}

/// The stored copy of the pinned set's document of that name.
fs::path StoredObject(const Device& device, const std::string& name) {
    for (const fs::path& file : device.Stored("gamedata/objects")) {
        // A stored name ends in a dash and the object's name, without ".json". The dash keeps
        // "riders" from matching a longer name such as "outriders".
        if (file.filename().string().ends_with("-" + name)) {
            return file;
        }
    }
    // Throwing stops the test at the lookup, before it writes to an empty path.
    throw FileNotFoundException(name + " is not stored");
}

TEST(Pylon, AStoredSetThatNoLongerMatchesItsDigestsIsRefusedInOneLineAndThePackagePlays) {
    const auto riders = [](const Device& device) { return StoredObject(device, "riders"); };
    const auto manifest = [](const Device& device) { return device.Stored("gamedata/manifest").at(0); };
    // File picks the file to tamper with, Change makes its new text from the old, and Document is
    // the name that the log must give. For example, "cut short" turns the stored "pinned" into an
    // opening quote and pin, a string that never closes, while "swapped" puts intact boards in the
    // place of the riders.
    const struct {
        std::string Name;
        std::function<fs::path(const Device&)> File;
        std::function<std::string(const Device&, const std::string& stored)> Change;
        std::string Document;
    } cases[] = {
        // The check lets every one of these through but the cut.
        {"edited", riders, [](auto&, auto&) { return Json("pinned, and 500 coins more").Text(); }, "riders.json"},
        {"cut short", riders, [](auto&, const std::string& stored) { return stored.substr(0, 4); }, "riders.json"},
        {"swapped", riders, [](const Device& device, auto&) { return ReadFile(StoredObject(device, "boards")); },
         "riders.json"},
        {"manifest edited", manifest,
         [](auto&, const std::string& stored) {
             Json edited = Json::Parse(stored);
             edited["version"] = "edited";
             return edited.Text();
         },
         "manifest.json"},
    };
    for (const auto& [name, file, change, document] : cases) {
        SCOPED_TRACE(name);
        Device device;
        device.Pin("pinned");
        // Looked up after Pin, since the file does not exist before.
        const fs::path stored = file(device);
        WriteFile(stored, change(device, ReadFile(stored)));

        device.Start(false);
        EXPECT_EQ(device.Riders(), "packaged riders");
        EXPECT_THAT(device.services.Game().Errors(),
                    ElementsAre(AllOf(HasSubstr("that the last update pinned is refused"),
                                      HasSubstr(": " + document + ": the stored copy does not match its digest"))));
        // The refusal also deletes the pin, so later starts do not find the refused set again.
        EXPECT_FALSE(fs::exists(device.services.DataFolder() / "pylon/configuration/pinned"));
    }
}

TEST(Pylon, ADownloadFetchesAgainAStoredDocumentThatNoLongerMatchesItsDigest) {
    Device device;
    device.Pin("pinned");
    // Kept as a path because the repaired document must come back at this same place, which the
    // ReadFile below confirms.
    const fs::path riders = StoredObject(device, "riders");
    WriteFile(riders, Json("edited").Text());
    // The next set keeps the riders and changes the boards.
    device.services.Change(
        [](auto& server) { server.Content.OfferGamedata("next", {{"boards", Json("next boards").Text()}}); });
    device.pulled.clear();

    device.Start();
    EXPECT_TRUE(device.Update());
    // The boards are fetched because they changed, the riders because the stored copy fails its
    // digest although the set did not change them. An intact copy would have been reused.
    EXPECT_THAT(device.pulled, UnorderedElementsAre("riders.json", "boards.json"));
    EXPECT_EQ(ReadFile(riders), Json("pinned").Text());
    EXPECT_EQ(device.Riders(), "pinned");
    EXPECT_THAT(device.services.Game().Errors(), IsEmpty());
}

TEST(Pylon, AStoredPinWithAFieldThatCannotBeReadKeepsTheRestOnce) {
    // Riders is what must play after Field of the stored pin is replaced by Value. The first two
    // cases break the experiment, as a whole and in its variant, and the set still plays; without
    // a usable key the package does.
    const struct {
        std::string Field;
        Json Value;
        std::string Riders;
    } cases[] = {
        {"experiment", 5, "pinned"},
        {"experiment", Json::Parse(R"({"variant":[]})"), "pinned"},
        // Without its key the pin names no set.
        {"key", Json::Object(), "packaged riders"},
    };
    for (const auto& [field, value, riders] : cases) {
        SCOPED_TRACE(field + " " + value.Text());
        Device device;
        device.Pin("pinned");
        const fs::path file = device.services.DataFolder() / "pylon/configuration/pinned";
        Json pin = Json::Parse(ReadFile(file));
        pin[field] = value;
        WriteFile(file, pin.Text());

        device.Start(false);
        EXPECT_EQ(device.Riders(), riders);
        EXPECT_THAT(device.services.Game().Lines(),
                    Contains(HasSubstr("Stored configuration pinned: " + field)).Times(1));
        // The second start must be silent and still give the same riders, so the first may not
        // trade the warning for the loss of a readable pin.
        device.Start(false);
        EXPECT_EQ(device.Riders(), riders);
        EXPECT_THAT(device.services.Game().Lines(), Not(Contains(HasSubstr("Stored configuration")))) << "told once";
    }
}

TEST(Pylon, ACancelledLoadKeepsThePinAndANewVersionIgnoresIt) {
    Device device;
    device.Pin("pinned");
    const CancellationSource cancellation;
    const auto load = device.pylon->LoadGamedataWithMetaInformation(cancellation.Token());
    // Cancelled before a single frame has passed. Giving up a load says nothing about the set, so
    // the pin must not be dropped as it is after a refusal.
    cancellation.Cancel();
    EXPECT_ANY_THROW(device.services.Await(load));
    EXPECT_EQ(device.Riders(), "pinned");

    // A pin belongs to the version that stored it; under another version the device plays the
    // package until an update.
    device.adjust = [](DefaultPylonSettings& settings) { settings.Version = "2.0.0"; };
    device.Start(false);
    EXPECT_EQ(device.Riders(), "packaged riders");
}

TEST(Pylon, AForcedSetWinsOverAnOverrideAndAnOverrideOverThePin) {
    Device device;
    // Taken for its key alone: the Pin that follows offers another set, so the override has to
    // reach back to one that is no longer the latest offer.
    const std::string overriding = device.Offer("overriding");
    device.Pin("pinned");
    device.services.Await(device.pylon->SetOverride(GamedataReference{overriding}, {}));
    EXPECT_EQ(device.Riders(), "overriding");

    // The digest is taken out of whatever surrounds it in the answer.
    device.services.Spoil("latest", TestServices::Body("key: " + device.Offer("forced") + "\n"));
    // This reference is a name and not a key, so the load must first ask the server which set it
    // means.
    device.adjust = [](DefaultPylonSettings& settings) { settings.ForcedGamedataReference = "latest"; };
    device.Start();
    // Empties the record of requests, so that the count below covers the load and not the start.
    device.services.TakePaths();
    EXPECT_EQ(device.Riders(), "forced");
    EXPECT_THAT(device.services.TakePaths(), Contains(EndsWith("latest")).Times(1));

    // Clears more than the override: neither the forced set nor the earlier pin plays afterwards,
    // even without a new start.
    device.services.Await(device.pylon->ClearOverride({}));
    EXPECT_EQ(device.Riders(), "packaged riders");
}

TEST(Pylon, AVariantThatTheServerLacksFallsBackOnThePlainManifest) {
    Device device;
    device.Offer("new");
    device.Start();
    // The set is offered but no update has run, so nothing is staged and applying must throw.
    EXPECT_THAT([&] { device.services.Await(device.pylon->ApplyGamedataUpdate({})); },
                ThrowsMessage<PylonException>("No staged gamedata update"));
    device.services.Await(device.pylon->SetExperiment({"speed", "fast"}, {}));
    device.Start();
    EXPECT_TRUE(device.Update());
    // The variant is asked for first and the plain manifest after it fails. The load then reports
    // "default" in place of "fast", so the experiment shows what really plays.
    EXPECT_THAT(device.services.TakePaths().at(0), EndsWith("/fast/manifest.json"));
    EXPECT_EQ(device.Load().Experiment.ToString(), "speed/default");
}

TEST(Pylon, PruneDeletesNothingWhenTheStoreMerelyFailsToAnswer) {
    // Fails with an I/O error, which is not the same as a manifest that is absent. If Prune took
    // it for absence, it would see no documents in use and could delete them all.
    struct UnreadableStore : StoredGamedataReadWriter {
        using StoredGamedataReadWriter::StoredGamedataReadWriter;
        Task<SourcedBytes> ReadManifest(GamedataIdentifier, CancellationToken) override {
            return TaskFromException<SourcedBytes>(IOException("busy"));
        }
    };
    Device device;
    const GamedataIdentifier set{"kestrel", device.Offer("pinned")};
    device.Pin("pinned");
    // Opens the device's own store folder, so a wrong deletion by this manager would show up in
    // the Riders call at the end.
    const FileStorageFactory folders({}, device.services.DataFolder() / "pylon/gamedata", StoredFileBound::Cache);
    const auto packaged = std::make_shared<PackagedGamedataReader>(Log(), AssetReader::MakeScoped("pylon/gamedata"));
    DefaultGamedataManager manager(
        {}, std::make_shared<ReferenceGamedataResolver>(Log(), nullptr, ""),
        std::make_shared<UnreadableStore>(folders.Create({"manifest"}), folders.Create({"objects"})), packaged,
        packaged, {});
    EXPECT_THROW(device.services.Await(manager.Prune(set, {})), IOException);
    EXPECT_EQ(device.Riders(), "pinned");
}

TEST(Pylon, ReadersThatStartTogetherLookForThePackagedManifestOnce) {
    TestServices services;
    services.StartGame();
    const auto reader = std::make_shared<PackagedGamedataReader>(Logs::Pylon(), AssetReader::MakeScoped("nowhere"));
    // All three reads need the packaged manifest and start before any of them has finished. They
    // must share one search, since a search by each would log the error three times.
    EXPECT_THROW(
        services.Await(WhenAll(reader->ReadManifestKey({}), reader->ReadObject({}, {}), reader->ReadManifest({}, {}))),
        NotfoundException);
    EXPECT_THAT(services.Game().Errors(), ElementsAre(HasSubstr("No gamedata manifest available")));
}

} // namespace
} // namespace kestrel::net
