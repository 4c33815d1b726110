/*
 * Cooks screen templates and the layouts file, then checks the table of screens written to the
 * package and the faults raised for wrong templates. The fixture supplies the layouts, Screen adds
 * a template with a given placement block, and CookScreens does the work. Cooked parses the
 * resulting table, so it has to come after CookScreens.
 */
#include "cook/frame/Cook.h"
#include "cook/screens/CookScreens.h"
#include "engine/base/Files.h"
#include "gamedata/DataTags.h"
#include "support/TestFolders.h"
#include "support/TestRuntime.h"
#include "ui/library/UIScreenTable.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using ui::UIScreenTable;

constexpr auto Layouts = R"({
  "MainMenu": {"view": "main", "weight": 100, "layers": [{"name": "back", "blocks": true}, {"name": "top"}]},
  "InRun": {"view": "in_game", "weight": 50, "layers": [{"name": "front", "blocks": true}]}
})";

class ScreensCook : public testing::Test {
protected:
    ScreensCook() { cook.Sources.Add("ui/Layouts.json", Layouts); }

    // The block is inserted as raw JSON, so it can be one placement or an array of several. The
    // name may contain a folder, which becomes part of the template's address.
    void Screen(const std::string& name, std::string_view block) {
        cook.Sources.Add("ui/screens/" + name + ".template.json",
                         fmt::format(R"({{"screen": {}, "components": {{"UIScreen": {{}}}}}})", block));
    }
    UIScreenTable Cooked() const {
        return FromJson<UIScreenTable>(Json::Parse(ReadFile(cook.Package() / "content/ui/Layouts.json")));
    }

    TestRuntime runtime;
    TempFolder sources, output;
    // Initialised from the two folders, so it has to stay declared after them.
    Cook cook{sources.Path(), output.Path() / "package"};
};

TEST_F(ScreensCook, GathersTheTemplatesIntoTheLayersTheyNameInTheOrderOfTheirFiles) {
    // Shop is added before Home on purpose: the table must follow the order of the paths, not the
    // order of adding.
    Screen("b/Shop", R"({"layout": "MainMenu", "layer": "back", "tag": "ScreenShop"})");
    Screen("a/Home", R"({"layout": "MainMenu", "layer": "back", "tag": "Main"})");
    Screen("Wait", R"([{"layout": "MainMenu", "layer": "top", "tag": "Spinner"},
                      {"layout": "InRun", "layer": "front", "tag": "Spinner"}])");
    Screen("Wipe", R"({"layout": "none", "tag": "NewWipe"})");
    // Outside the layouts a screen may go without a tag; inside one, a missing tag is a fault.
    Screen("First", R"({"layout": "none"})");
    CookScreens(cook);
    ASSERT_THAT(cook.Faults(), ElementsAre());

    const UIScreenTable table = Cooked();
    const ui::UILayouts::Configuration menu = table.Configuration(DataTags::Layouts::MainMenu);
    EXPECT_EQ(menu.Name, "main");
    EXPECT_EQ(menu.Weight, 100);
    ASSERT_EQ(menu.Layers.size(), 2u);
    EXPECT_TRUE(menu.Layers[0].Blockable);
    EXPECT_FALSE(menu.Layers[1].Blockable);
    ASSERT_EQ(menu.Layers[0].Screens.size(), 2u);
    EXPECT_EQ(menu.Layers[0].Screens[0].ID, DataTags::Screens::Main) << "a/ comes before b/";
    EXPECT_EQ(menu.Layers[0].Screens[1].Reference.Address, "ui/screens/b/Shop");
    EXPECT_EQ(table.Configuration(DataTags::Layouts::InRun).Layers[0].Screens[0].Reference.Address, "ui/screens/Wait");

    // A tag that the registry lacks gets the id that the code derives from its name.
    EXPECT_EQ(table.Template(ui::ScreenTag("NewWipe")).Address, "ui/screens/Wipe");
    // Wait stands in two layouts under one tag, which is no clash because both placements belong
    // to the same template.
    EXPECT_EQ(table.Template(DataTags::Screens::Spinner).Address, "ui/screens/Wait");
    // No template here carries this tag, and the lookup throws instead of returning an empty
    // reference.
    EXPECT_THROW((void)table.Template(DataTags::Screens::Revive), ContentException);
    // The match is case-sensitive, so the "UIScreen" component that remains in the template does
    // not trip it.
    EXPECT_THAT(ReadFile(cook.Package() / "content/ui/screens/Wipe.template.json"), testing::Not(HasSubstr("screen\"")))
        << "the game reads templates without the block";
}

TEST_F(ScreensCook, AWrongPlacementIsRefusedWithItsFileAndPlace) {
    // A fault names the key at which it arose. In an array the placement's index, counted from
    // zero, is added, so the second entry reads screen[1].
    const struct {
        std::string_view block, fault;
    } cases[] = {
        {R"({"layout": "Shop", "layer": "back", "tag": "Main"})", "screen.layout: \"Shop\" is no layout"},
        {R"({"layout": "MainMenu", "layer": "middle", "tag": "Main"})",
         "screen.layer: \"middle\" is no layer of MainMenu (layers: back, top)"},
        {R"({"layout": "MainMenu", "layer": "back"})", "screen.tag: missing"},
        {R"({"layer": "back", "tag": "Main"})", "screen.layout: missing"},
        {R"({"layout": "none", "layer": "back"})", "screen.layer: a screen outside the layouts has no layer"},
        {R"([{"layout": "none", "tag": "Main"}, {"layout": "InRun", "layer": "front", "tag": "Bad-Name"}])",
         "screen[1].tag: \"Bad-Name\" is not a name of a tag"},
        {R"({"layout": "none", "tga": "Main"})", "screen: tga"},
    };
    for (const auto& [block, fault] : cases) {
        // Each case gets its own sources and Cook, so the single expected fault cannot be mixed
        // with those of earlier cases.
        TempFolder otherSources;
        Cook other{otherSources.Path(), output.Path() / "other"};
        other.Sources.Add("ui/Layouts.json", Layouts);
        other.Sources.Add("ui/screens/Odd.template.json", fmt::format(R"({{"screen": {}}})", block));
        CookScreens(other);
        EXPECT_THAT(other.Faults(), ElementsAre(HasSubstr("ui/screens/Odd.template.json: " + std::string(fault))))
            << block;
    }
}

TEST_F(ScreensCook, TwoTemplatesMayNotShareATagAndEveryTemplateSaysWhereItStands) {
    Screen("One", R"({"layout": "MainMenu", "layer": "back", "tag": "Main"})");
    // Tags must be unique across layouts, not just within one. The fault is laid on Two and names
    // One as the other holder.
    Screen("Two", R"({"layout": "InRun", "layer": "front", "tag": "Main"})");
    cook.Sources.Add("ui/screens/Three.template.json", R"({"components": {"UIScreen": {}}})");
    // An abstract template needs no screen block, so Part must not appear among the faults,
    // whereas Three must.
    cook.Sources.Add("ui/screens/Part.template.json", R"({"abstract": true})");
    CookScreens(cook);
    EXPECT_THAT(cook.Faults(),
                ElementsAre(HasSubstr("Three.template.json: screen: missing"),
                            HasSubstr("Two.template.json: screen.tag: Main is also the tag of ui/screens/One")));
}

} // namespace
} // namespace kestrel::cook
