#include "cook/gamedata/CookGamedata.h"
#include "engine/base/Files.h"
#include "engine/base/Strings.h"
#include "engine/crypto/Digest.h"
#include "gamedata/Collection.h"
#include "gamedata/DataTags.h"
#include "gamedata/GamedataJson.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

TEST(CookGamedata, TheShippedDocumentsMatchTheirManifestAndRoundTrip) {
    const TempFolder folder;
    Cook cook(SourceFolder() / "content", folder.Path() / "package");
    CookGamedata(cook);
    ASSERT_THAT(cook.Faults(), testing::IsEmpty());

    const auto packaged = cook.Package() / "pylon/gamedata";
    const Json manifest = Json::Parse(ReadFile(packaged / "manifest.json"));
    std::vector<GamedataObject> documents;
    for (const auto& [name, object] : manifest["objects"].AsObject()) {
        documents.push_back({name, ReadFile(packaged / Strings::ToLower(object["filename"].AsString()))});
        EXPECT_EQ(Digest::Sha1Hex(documents.back().Bytes), object["key"].AsString()) << name;
    }
    const GamedataObjects set(documents);
    const auto data = Collection::FromGamedataObjects(set);
    data->ForEachDocument([&](std::string_view key, const auto& document) {
        EXPECT_EQ(GamedataJson::Serialize(document), set[key]->Bytes) << key;
    });

    EXPECT_EQ(data->Riders.Riders.size(), DataTags::Character::Tags.size());
    EXPECT_EQ(data->BoardCollection.Boards.size() + 1, DataTags::Boards::Tags.size());
    for (const Rider& rider : data->Riders.Riders) {
        EXPECT_EQ(rider.Perks.size(), 2u) << "no perk acts unless they fill the overview's slots";
    }
}

TEST(CookGamedata, AMistakeNamesItsFile) {
    const struct {
        std::string File, Text, Fault;
    } cases[] = {
        {"riders", R"({"riders": [{"dataTag": "Character.Ilko", "perk": []}]})", "riders[0].perk: unknown key"},
        {"riders", R"({"riders": [{"dataTag": "Character.Nobody"}]})", "is not a tag"},
        {"riders", R"({"riders": [{"dataTag": "Boards.Ilko"}]})", "wrong kind"},
        {"playerLadder", R"({"playerLadderSteps": [{"id": "a"}, {"id": "a"}]})", "used twice"},
        {"seasonPass", R"({"seasons": [{"startDate": "spring"}]})", "not a date"},
        {"pets", "{}", "no such document"},
    };
    for (const auto& [file, text, fault] : cases) {
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path() / "package");
        const std::string name = "gamedata/" + file + ".json";
        cook.Sources.Add(name, text);
        CookGamedata(cook);
        EXPECT_THAT(cook.Faults(),
                    testing::ElementsAre(testing::AllOf(testing::StartsWith(name), testing::HasSubstr(fault))));
    }
}

} // namespace
} // namespace kestrel::cook
