#include <gmock/gmock.h>

#include "core/container/DiContainer.h"
#include "engine/base/Application.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "gamedata/GamedataService.h"
#include "play/support/Play.h"
#include "standins/server/StandInServices.h"
#include "startup/Entrypoint.h"
#include "ui/library/UILayouts.h"

namespace kestrel {
namespace {

using namespace testing;
namespace Currencies = DataTags::Currencies;

std::string PackagedText(std::string_view key) {
    return ReadFile(PerGame<Application>().PackageFolder / "pylon/gamedata" /
                    Strings::ToLower(GamedataJson::DocumentName(key)));
}

/// The document of that key as the game holds it, written as the package writes it.
std::string Held(Play& game, std::string_view key) {
    std::string text;
    game.Game().Entry().Container().Get<IGamedataService>().Collection()->ForEachDocument(
        [&](std::string_view documentKey, const auto& document) {
            if (documentKey == key) {
                text = GamedataJson::Serialize(document);
            }
        });
    return text;
}

/// Offers the packaged set with one document changed, or replaced by `text` when it is given.
std::function<void(startup::Game&)> Offer(std::string key, std::function<void(Json&)> change, std::string text = {}) {
    return [=](startup::Game& game) {
        Json document = Json::Parse(PackagedText(key));
        change(document);
        game.BuiltinServices()->Content.OfferGamedata("update", {{key, text.empty() ? document.Text() : text}});
    };
}

/// The regular box's coins, which it always gives.
void NegativeCoins(Json& boxes) {
    Json& box = boxes["mysteryBoxes"].AsArray()[0];
    ASSERT_EQ(box["dataTag"].AsInt64(), DataTags::ShopProducts::MysteryBox_Regular.Id());
    box["jackpotPercentage"] = 0;
    Json& prize = box["rewards"].AsArray()[0];
    ASSERT_EQ(prize["rewardType"].AsInt64(), Currencies::Coin.Id());
    prize["amountMin"] = -100000;
    prize["amountMax"] = -50000;
    prize["probability"] = 100;
}

TEST(GamedataUpdate, AServedSetThatBreaksARuleIsRefusedInOneLineAndTheGamePlaysOnWhatItHad) {
    const struct {
        std::string Key;
        std::function<void(Json&)> Change;
        std::string Text, Fault;
    } cases[] = {
        {"mysteryBox", NegativeCoins, "",
         "mysteryBox.json: mysteryBoxes[0].rewards[0].amountMin: -100000 is a negative amount"},
        {"mainlineMissions",
         [](Json& missions) {
             Json& mission = missions["missionSets"].AsArray()[0]["gameplayMissions"].AsArray()[0];
             mission["rewards"].AsArray()[0]["rewardType"] = 12345;
         },
         "",
         "mainlineMissions.json: missionSets[0].gameplayMissions[0].rewards[0].rewardType: DataTag(12345) is no "
         "currency"},
        {"playerLadder", [](Json& ladder) { ladder["playerLadderSteps"].AsArray()[2]["rewards"] = Json::Array(); }, "",
         "playerLadder.json: playerLadderSteps[2].rewards: the step gives nothing"},
        {"playerLadder",
         [](Json& ladder) {
             ladder["playerLadderSteps"].AsArray()[0]["rewards"].AsArray()[0]["value"] = 2'147'425'147;
         },
         "",
         "playerLadder.json: playerLadderSteps[0].rewards[0].value: 2147425147 is above 1000000, the most that one "
         "amount or price may be"},
        {"shopInfo",
         [](Json& shop) {
             shop["categories"].AsArray()[1]["items"].AsArray()[0]["products"].AsArray()[0]["amount"] = 1LL << 40;
         },
         "", "shopInfo.json: categories[1].items[0].products[0].amount: the number is out of range"},
        {"riders", [](Json&) {}, R"({"riders": [{"dataTag": 1},)", "riders.json: parse error at line 1"},
    };
    for (const auto& [key, change, text, fault] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran();
        Play game(Play::Online(saves), Offer(key, change, text));
        game.ReachHome();
        EXPECT_THAT(game.Errors(), ElementsAre(AllOf(HasSubstr("is refused"), HasSubstr(": " + fault)))) << key;
        EXPECT_EQ(Held(game, key), PackagedText(key)) << key;
    }
}

/// The files of the game-data service's client in the data folder, by path, with their sizes.
std::map<std::string, std::uintmax_t> FilesOf(const SaveFolder& saves) {
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path() / "pylon")) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), saves.Path()).generic_string()] = entry.file_size();
        }
    }
    return files;
}

/// The warning and error lines of the game-data service's client, less those of a download that looks for stored
/// copies first.
class ServiceLines {
public:
    ServiceLines()
        : _hook(PerGame<EngineLog>().AddHook([this](LogType type, std::string_view, std::string_view text) {
              if (type >= LogType::Warning && !text.starts_with("No stored gamedata") &&
                  (text.find("gamedata") != std::string_view::npos ||
                   text.find("game-data") != std::string_view::npos || text.starts_with(" - "))) {
                  const std::lock_guard lock(_mutex);
                  _lines.emplace_back(text);
              }
          })) {}
    ~ServiceLines() { PerGame<EngineLog>().RemoveHook(_hook); }
    std::vector<std::string> Lines() const {
        const std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    std::uint64_t _hook;
};

/// The packaged set with its manifest naming another game.
void OfferAnotherGame(startup::Game& game) {
    Json manifest = Json::Parse(PackagedText("manifest"));
    manifest["game"] = "another";
    std::map<std::string, std::string> files;
    for (const auto& [name, object] : manifest["objects"].AsObject()) {
        files[object["filename"].AsString()] = PackagedText(name);
    }
    game.BuiltinServices()->Content.OfferRawGamedata(manifest.Text(), files);
}

TEST(GamedataUpdate, ASetThatTheGameCannotUseIsRefusedInOneLineAndLeavesNoFiles) {
    const std::int64_t rider = DataTags::Character::Tags[1].Id();
    const auto product = [](Json& shop, std::size_t index) -> Json& {
        return shop["categories"].AsArray()[1]["items"].AsArray()[0]["products"].AsArray()[index];
    };
    const struct {
        std::string Key;
        std::function<void(startup::Game&)> Prepare;
        std::string Fault;
    } cases[] = {
        {"shopInfo",
         Offer("shopInfo",
               [&](Json& shop) { shop["starterPack"]["productInfos"].AsArray()[0]["productDataTag"] = rider; }),
         "shopInfo.json: starterPack.productInfos[0].productDataTag: " + DataTags::NameOf(rider) +
             " is nothing that the shop can grant"},
        {"shopInfo",
         Offer("shopInfo",
               [&](Json& shop) {
                   Json second = product(shop, 0);
                   second["productDataTag"] = rider;
                   shop["categories"].AsArray()[1]["items"].AsArray()[0]["products"].AsArray().push_back(second);
               }),
         "shopInfo.json: categories[1].items[0].products[1].productDataTag: " + DataTags::NameOf(rider) +
             " is nothing that the shop can grant"},
        {"shopInfo",
         Offer("shopInfo",
               [](Json& shop) { shop["categories"].AsArray()[1]["items"].AsArray()[0]["products"] = Json::Array(); }),
         "shopInfo.json: categories[1].items[0].products: the item has no products"},
        {"shopInfo",
         Offer("shopInfo",
               [](Json& shop) { shop["categories"].AsArray()[1]["items"].AsArray()[0]["costInfo"]["type"] = 12345; }),
         "shopInfo.json: categories[1].items[0].costInfo.type: DataTag(12345) is no cost type"},
        {"trials", Offer("trials", [](Json& trials) { trials["schedules"].AsArray()[0]["startDate"] = "soon"; }),
         R"(trials.json: schedules[0].startDate: "soon" is no date)"},
        {"featureData",
         Offer("featureData", [](Json& features) { features["features"].AsArray()[0]["feature"] = "shop_unknown"; }),
         R"(featureData.json: features[0].feature: "shop_unknown" is no feature that the game data switches)"},
        {"boards", Offer("boards", [&](Json& boards) { boards["boards"].AsArray()[0]["dataTag"] = rider; }),
         "boards.json: boards[0].dataTag: " + DataTags::NameOf(rider) + " is a tag of the wrong kind for its place"},
        {"manifest", OfferAnotherGame, R"(manifest.json: game: "another" is not this game, "kestrel")"},
    };
    std::map<std::string, std::uintmax_t> usual;
    {
        const SaveFolder saves;
        saves.WriteVeteran();
        Play(Play::Online(saves)).ReachHome();
        usual = FilesOf(saves);
    }
    for (const auto& [key, prepare, fault] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran();
        Play game(Play::Online(saves), prepare);
        const ServiceLines lines;
        game.ReachHome();
        EXPECT_THAT(lines.Lines(), ElementsAre(AllOf(HasSubstr("is refused"), EndsWith(": " + fault)))) << key;
        EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("is refused"))) << key;
        if (key != "manifest") {
            EXPECT_EQ(Held(game, key), PackagedText(key)) << key;
        }
        EXPECT_EQ(FilesOf(saves), usual) << key;
    }
}

TEST(GamedataUpdate, ABoxServedWithNegativePrizesPaysAsThePackagedOne) {
    const SaveFolder saves;
    saves.WriteVeteran(
        [](profile::Profile& veteran) { veteran.Wallet = {{{Currencies::Coin, 60000}, {Currencies::Key, 0}}}; });
    Play game(Play::Online(saves), Offer("mysteryBox", NegativeCoins));
    game.ReachHome();
    game.Press("btnShop");
    game.Reach("ScreenShop", 120);
    game.Step(240);
    const std::vector<VisibleElement> elements = game.Elements();
    const auto cell = std::ranges::find_if(elements, [](const VisibleElement& element) {
        return element.Kind == "button" && element.Text == "Mystery box";
    });
    ASSERT_NE(cell, elements.end());
    game.Tap(cell->Bounds.Center());
    ASSERT_TRUE(game.Until(
        [] { return ui::UILayouts::Get(DataTags::Layouts::MainMenu).IsShowing(DataTags::Screens::MysteryBoxRewards); },
        180));
    // The price, and what the packaged box draws: up to 500 coins, or tokens or keys.
    const int coins = game.Shared().Profile->ShopProfile().GetOrAddCurrency(Currencies::Coin).Count;
    EXPECT_GE(coins, 60000 - 1500);
    EXPECT_LE(coins, 60000 - 1500 + 500);
    EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("is refused")));
}

/// Claims the player ladder's first step, 300 coins in the package, as a player taps it. The step is picked by what it
/// reads: at level 3 the first step that can be tapped is the district of level 4, which pays no coins.
void ClaimTheFirstStep(Play& game) {
    game.ReachHome();
    game.Press("btnPlayerScoreLadder");
    game.Reach("ScreenPlayerLadder", 120);
    game.Step(180);
    std::optional<Vec2> where;
    for (const VisibleElement& element : game.Elements()) {
        if (element.Name == "ClaimRewardButton" && element.Text == "300" && element.Enabled) {
            where = element.Bounds.Center();
        }
    }
    ASSERT_TRUE(where) << "the packaged first step waits to be claimed";
    for (const int frames : {1, 30, 30}) {
        game.Tap(*where);
        game.Step(frames);
    }
}

int StoredCoins(const SaveFolder& saves) {
    for (const profile::CurrencyPair& pair :
         saves.ReadProfile().Wallet.value_or(std::vector<profile::CurrencyPair>{})) {
        if (pair.DataTag == Currencies::Coin) {
            return pair.Count;
        }
    }
    return 0;
}

/// The packaged player ladder with a first step of 999,999,999 coins.
std::string RichLadder(const std::string& packaged) {
    Json ladder = Json::Parse(packaged);
    ladder["playerLadderSteps"].AsArray()[0]["rewards"].AsArray()[0]["value"] = 999'999'999;
    return ladder.Text();
}

const std::string RichFault = "playerLadder.json: playerLadderSteps[0].rewards[0].value: 999999999 is above 1000000, "
                              "the most that one amount or price may be";

using Spoil = std::function<void(const std::filesystem::path& pylon, const std::string& ladder)>;

/// Lets the game download and pin a served set, one that passes, whose stored player ladder `spoil` then replaces by
/// the rich one in the data folder.
void PinAndSpoil(const SaveFolder& saves, const Spoil& spoil) {
    std::string rich;
    {
        Play game(Play::Online(saves), Offer("playerLadder", [](Json& ladder) {
                      ladder["playerLadderSteps"].AsArray()[0]["rewards"].AsArray()[0]["value"] = 400;
                  }));
        game.ReachHome();
        ASSERT_THAT(game.Errors(), IsEmpty());
        rich = RichLadder(PackagedText("playerLadder"));
    }
    ASSERT_TRUE(std::filesystem::exists(saves.Path() / "pylon/configuration/pinned"));
    spoil(saves.Path() / "pylon", rich);
}

/// The stored document of that name, of the one stored set.
std::filesystem::path StoredObject(const std::filesystem::path& pylon, std::string_view name) {
    for (const auto& entry : std::filesystem::directory_iterator(pylon / "gamedata/objects")) {
        if (entry.path().filename().string().ends_with("-" + std::string(name))) {
            return entry.path();
        }
    }
    throw FileNotFoundException(std::string(name) + " is not stored");
}

/// The stored ladder rewritten where it lies: its digest no longer matches its bytes.
void SpoilInPlace(const std::filesystem::path& pylon, const std::string& ladder) {
    WriteFile(StoredObject(pylon, "playerLadder"), ladder);
}

/// The stored ladder rewritten where it lies with a first step of 500 coins, which the rules allow: only its digest
/// tells it from the downloaded one.
void SpoilWithinTheRules(const std::filesystem::path& pylon, const std::string&) {
    Json ladder = Json::Parse(ReadFile(StoredObject(pylon, "playerLadder")));
    ladder["playerLadderSteps"].AsArray()[0]["rewards"].AsArray()[0]["value"] = 500;
    WriteFile(StoredObject(pylon, "playerLadder"), ladder.Text());
}

/// A whole stored set rewritten as a download would store it: the rich ladder under its own digest, a manifest that
/// lists it under the manifest's own digest, and the pin to that.
void SpoilWithDigests(const std::filesystem::path& pylon, const std::string& ladder) {
    const std::string ladderDigest = Digest::Sha1Hex(ladder);
    std::filesystem::remove(StoredObject(pylon, "playerLadder"));
    WriteFile(pylon / "gamedata/objects" / (ladderDigest + "-playerLadder"), ladder);
    Json pin = Json::Parse(ReadFile(pylon / "configuration/pinned"));
    const std::filesystem::path stored = pylon / "gamedata/manifest" / pin["key"].AsString();
    Json manifest = Json::Parse(ReadFile(stored));
    manifest["objects"]["playerLadder"]["key"] = ladderDigest;
    const std::string text = manifest.Text();
    std::filesystem::remove(stored);
    pin["key"] = Digest::Sha1Hex(text);
    WriteFile(pylon / "gamedata/manifest" / pin["key"].AsString(), text);
    WriteFile(pylon / "configuration/pinned", pin.Text());
}

/// However a set comes to be chosen, it passes the same gate before anything plays on it: one that the settings force,
/// that the stored override names or that a stored pin names, with a step of 999,999,999 coins, is refused in one line,
/// and the game plays on the next set in order, here the package, whose step of 300 coins is paid once. So is a pin
/// whose stored ladder was edited within the rules.
TEST(GamedataUpdate, ASetChosenByAnyPathIsHeldToTheRulesAndGivesWayToTheNext) {
    const struct {
        std::string Path;
        /// Whether the start that is looked at is online, with the rich set served.
        bool Online;
        std::function<void(const SaveFolder&)> Before;
        /// The end of the refusal's line; empty where the line need only say which set gave way.
        std::string Fault;
    } cases[] = {
        {"forced", true, {}, RichFault},
        {"override", true, {}, RichFault},
        {"pin edited in place", false, [](const SaveFolder& saves) { PinAndSpoil(saves, SpoilInPlace); }, ""},
        {"pin edited in place within the rules", false,
         [](const SaveFolder& saves) { PinAndSpoil(saves, SpoilWithinTheRules); }, ""},
        {"pin rewritten with digests", false, [](const SaveFolder& saves) { PinAndSpoil(saves, SpoilWithDigests); },
         RichFault},
    };
    for (const auto& [path, online, before, fault] : cases) {
        const SaveFolder saves;
        saves.WriteVeteran([](profile::Profile& veteran) {
            veteran.Level = 3;
            veteran.Wallet = {{{Currencies::Coin, 60000}, {Currencies::Key, 0}}};
        });
        if (before) {
            before(saves);
        }
        {
            const auto serve = [&](startup::Game& started) {
                if (!online) {
                    return;
                }
                const std::string key = started.BuiltinServices()->Content.OfferGamedata(
                    "rich", {{"playerLadder", RichLadder(PackagedText("playerLadder"))}});
                if (path == "override") {
                    WriteFile(saves.Path() / "pylon/configuration/override",
                              Json(Json::Object{{"reference", key}}).Text());
                } else {
                    WriteFile(saves.Path() / "settings/vorn.pylon.default.json",
                              Json(Json::Object{{"ForcedGamedataReference", key}}).Text());
                }
            };
            Play game(online ? Play::Online(saves) : Play::Options(saves), serve);
            const ServiceLines lines;
            ClaimTheFirstStep(game);
            const auto refusal = fault.empty()
                                     ? Matcher<std::string>(HasSubstr("that the last update pinned is refused"))
                                     : Matcher<std::string>(AllOf(HasSubstr("is refused"), EndsWith(": " + fault)));
            EXPECT_THAT(lines.Lines(), Contains(refusal)) << path;
            EXPECT_THAT(game.Errors(), ElementsAre(HasSubstr("is refused"))) << path;
            EXPECT_EQ(Held(game, "playerLadder"), PackagedText("playerLadder")) << path;
        }
        EXPECT_EQ(StoredCoins(saves), 60300) << path << ": the packaged step, once";
        if (!online) {
            EXPECT_FALSE(std::filesystem::exists(saves.Path() / "pylon/configuration/pinned")) << path;
        }
    }
}

/// The package is the game's own install, and nothing comes after it to give way to: one whose documents were edited
/// after its cook and break a rule stops the start, which ends at once with one line that names the document and the
/// field, as the program says it when it closes. Playing on it would pay what the rules forbid.
TEST(GamedataUpdate, APackageEditedAfterItsCookStopsTheStartInOneLineThatNamesTheField) {
    const std::filesystem::path shipped = BinFolder() / "package";
    // The shipped package, linked file by file, with the ladder and the manifest that lists it rewritten.
    const TempFolder package;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
        const std::filesystem::path place = package.Path() / relative(entry.path(), shipped);
        if (entry.is_directory()) {
            create_directory(place);
        } else {
            create_symlink(entry.path(), place);
        }
    }
    const std::filesystem::path gamedata = package.Path() / "pylon/gamedata";
    const std::string ladder = RichLadder(ReadFile(gamedata / "playerladder.json"));
    Json manifest = Json::Parse(ReadFile(gamedata / "manifest.json"));
    manifest["objects"]["playerLadder"]["key"] = Digest::Sha1Hex(ladder);
    for (const auto& [name, text] : {std::pair{"playerladder.json", ladder}, {"manifest.json", manifest.Text()}}) {
        std::filesystem::remove(gamedata / name);
        WriteFile(gamedata / name, text);
    }

    const SaveFolder saves;
    saves.WriteVeteran();
    drive::DriverOptions options = Play::Options(saves);
    options.PackageFolder = package.Path();
    Play game(options);
    ASSERT_TRUE(game.Until([&] { return game.Status().Entry == startup::EntryPointState::Error; }, 600));
    EXPECT_EQ(game.Game().Entry().Failure(), RichFault);
    // The start-up's own report of the step that failed, and nothing else.
    EXPECT_THAT(game.Errors(), AllOf(Not(IsEmpty()), Each(EndsWith(": " + RichFault))));
}

} // namespace
} // namespace kestrel
