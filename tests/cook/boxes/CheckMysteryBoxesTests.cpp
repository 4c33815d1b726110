/*
 * Checks that CheckMysteryBoxes reports a box whose sprite entry, drawn picture or screen model is
 * missing, and stays silent on the shipped content. Each case alters one shipped file, lays it
 * over the mounted package content and compares the cook's full list of faults.
 */
#include "cook/boxes/CheckMysteryBoxes.h"
#include "engine/assets/Assets.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "startup/ContentTypes.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

/// `text` with its first `from` replaced by `to`.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    // A `from` that is not found fails the test, but the text comes back unchanged and the case
    // runs on, so a reworded content file is named here and not only by a puzzling list of faults.
    // An empty `from` is found at 0 and changes nothing.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(CheckMysteryBoxes, EveryBoxNeedsItsSpritesAndItsModel) {
    const std::string sprites = "config/UISpritesConfig.json";
    const std::string screen = "ui/screens/rewards/MysteryBoxRewards.template.json";
    const std::string entry =
        R"({"dataTag": "ShopProducts.MysteryBox_Regular", "sprite": "ui/sprites/BoxRegular", "banner": "ui/sprites/BoxRegular"},)";
    const std::string model =
        R"({"dataTag": "ShopProducts.MysteryBox_Regular", "mysteryBoxWidgetTemplate": "ui/boxes/Regular"},)";
    const struct {
        std::string File, From, To, Fault;
    } cases[] = {
        {sprites, "", "", ""},
        {sprites, entry, "", sprites + ": the box ShopProducts.MysteryBox_Regular has no entry"},
        {sprites, R"("banner": "ui/sprites/BoxRegular")", R"("banner": "ui/sprites/Nothing")",
         sprites + ": the sprite or banner of the box ShopProducts.MysteryBox_Regular is not drawn"},
        {screen, model, "", screen + ": the box ShopProducts.MysteryBox_Regular has no model"},
    };
    for (const auto& [file, from, to, fault] : cases) {
        // A fresh runtime for each case, so that a file added for one is not seen by the next.
        const TestRuntime runtime;
        startup::RegisterContentTypes();
        const TempFolder folder;
        Cook cook(SourceFolder() / "content", folder.Path());
        ContentFiles& files = PerGame<Assets>().Files;
        files.Mount(PerGame<Application>().PackageFolder / "content");
        std::string written = Replaced(ReadFile(SourceFolder() / "content" / file), from, to);
        if (file == screen) {
            // The package keeps no template's block of where it stands.
            written = Replaced(
                written, R"("screen": {"layout": "MainMenu", "layer": "rewards", "tag": "MysteryBoxRewards"},)", "");
        }
        // The added text has to win over the mounted file of the same name, or no case would show
        // its fault.
        files.Add(file, written);
        CheckMysteryBoxes(cook);
        if (fault.empty()) {
            EXPECT_THAT(cook.Faults(), testing::IsEmpty());
        } else {
            EXPECT_THAT(cook.Faults(), testing::ElementsAre(fault));
        }
    }
}

} // namespace
} // namespace kestrel::cook
