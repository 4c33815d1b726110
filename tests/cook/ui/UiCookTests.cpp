/*
 * Cooks small drawings, icon lists and font descriptions in temporary folders and reads the
 * results back from the package. The fixture gives each test one cook with its own source and
 * output folders; tests that need a second run make another Cook over the folders they want to
 * share. Sources are added first, then CookUi runs, and only then are faults and cooked files
 * looked at.
 */
#include "cook/ui/CookUi.h"
#include "engine/base/Files.h"
#include "engine/render/Bitmap.h"
#include "support/TestFolders.h"

namespace kestrel::cook {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class UiCook : public testing::Test {
protected:
    // Doubled braces are literal ones to fmt; the single pair takes the glyph's name. The key
    // "Halt" becomes the name of the sprite, while the glyph is looked up under the name passed
    // in.
    static std::string Icons(std::string_view glyph) {
        return fmt::format(R"({{"source": {{"package": "fonts-materialdesignicons-webfont",
            "file": "fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"}},
            "names": "fonts-materialdesignicons-webfont/css/materialdesignicons.css", "icons": {{"Halt": "{}"}}}})",
                           glyph);
    }
    std::string Cooked(const std::string& path) const { return ReadFile(cook.Package() / path); }

    TempFolder sources, output;
    Cook cook{sources.Path(), output.Path() / "package"};
};

TEST_F(UiCook, MakesSpritesOfDrawingsAndGlyphsAndShipsFontsWithTheirLicences) {
    // The red square covers the left 10 of 20 units, so a pixel a quarter of the way across is red
    // and one at three quarters is clear. No stroke colour is given, so the stroke width draws
    // nothing.
    cook.Sources.Add("ui/Half.svg", R"(<svg stroke-width="3" width="20" height="10" data-border="1 2 3 4">
                                       <rect width="10" height="10" fill="#FF0000"/></svg>)");
    cook.Sources.Add("ui/icons/All.icons.json", Icons("stop"));
    cook.Sources.Add(
        "ui/Bold.font.json",
        R"({"source": {"package": "fonts-quicksand", "file": "fonts/truetype/quicksand/Quicksand-Bold.ttf"}})");
    CookUi(cook);
    ASSERT_THAT(cook.Faults(), ElementsAre());

    const Bitmap half = Bitmap::DecodePng(Cooked("content/ui/Half.png"));
    // Only the proportions are checked, not the pixel size, so the drawing may be rasterised at
    // another scale; the size in its own units is in the JSON.
    EXPECT_EQ(half.Width, 2 * half.Height);
    EXPECT_THAT(std::span(half.At(half.Width / 4, half.Height / 2), 4), ElementsAre(255, 0, 0, 255));
    EXPECT_EQ(half.At(half.Width * 3 / 4, half.Height / 2)[3], 0);
    EXPECT_THAT(Cooked("content/ui/Half.json"), HasSubstr(R"("size":[20,10],"border":[1,2,3,4])"));
    const Bitmap icon = Bitmap::DecodePng(Cooked("content/ui/icons/Halt.png"));
    EXPECT_EQ(icon.At(icon.Width / 2, icon.Height / 2)[3], 255);
    EXPECT_EQ(icon.At(0, 0)[3], 0);
    EXPECT_FALSE(Cooked("fonts/Quicksand-Bold.ttf").empty());
    EXPECT_FALSE(Cooked("licences/fonts-quicksand.txt").empty());
    EXPECT_FALSE(Cooked("licences/fonts-materialdesignicons-webfont.txt").empty());
}

TEST_F(UiCook, ABrokenDrawingIsRefusedAtItsPlace) {
    const struct {
        std::string_view svg, fault;
    } cases[] = {
        {"<svg width=\"8\" height=\"8\">\n<rect width=\"8\"/>", "line 1, column 1: <svg> is never closed"},
        {"<svg width=\"8\" height=\"8\">\n  <path d=\"M0 0\">\n</svg>",
         "line 2, column 3: <path> is never closed: </svg> at line 3, column 1 comes first"},
        {"<svg width=\"8\" height=\"8\">\n<g>\n<rect/></h></svg>", "line 3, column 8: </h> where </g> was due"},
        {"<svg width=\"8\" height=\"8\">\n<rect y=8/></svg>", "line 2, column 7: the value of y needs quotes"},
        {"<svg width=\"8\" height=\"8\">\n<rect x=\"1\" y=\"", "line 2, column 13: the value of y needs quotes"},
        {"<svg width=\"8\" height=\"8\">\n<rect fill=\"#fff\"</svg>", "line 2, column 18: <rect> has something other"},
        {"<svg width=\"8\" height=\"8\">\n<!-- a note </svg>", "line 2, column 1: \"<!--\" without its \"-->\""},
        {"<svg width=\"8\" height=\"8\"></svg>\n</svg>", "line 2, column 1: </svg> ends no element"},
    };
    for (const auto& [svg, fault] : cases) {
        // Fresh sources for each case keep an earlier broken drawing from adding its fault to the
        // single one expected.
        TempFolder otherSources;
        Cook other{otherSources.Path(), output.Path() / "other"};
        other.Sources.Add("ui/Broken.svg", std::string(svg));
        CookUi(other);
        EXPECT_THAT(other.Faults(), ElementsAre(HasSubstr("ui/Broken.svg: " + std::string(fault)))) << svg;
    }
}

// A broken drawing must not take its sprite away: the size from the svg element and the atlas
// entry remain, also after Sweep, with a picture one pixel wide in place of the drawing.
TEST_F(UiCook, ABrokenDrawingIsAnEmptySpriteUntilItIsMended) {
    std::string broken = "<svg width=\"8\" height=\"6\">\n<path d=\"M0 0 H8 V6 Z\" fill=\"red\">\n</svg>";
    cook.Sources.Add("ui/Arrow.svg", broken);
    CookUi(cook);
    cook.Sweep();
    EXPECT_THAT(cook.Faults(), ElementsAre(HasSubstr("ui/Arrow.svg: line 2, column 1: <path> is never closed")));
    EXPECT_THAT(Cooked("content/ui/Arrow.json"), HasSubstr(R"("size":[8,6])"));
    EXPECT_THAT(Cooked("content/ui/Atlas.json"), HasSubstr(R"("Arrow":"ui/Arrow")"));
    EXPECT_EQ(Bitmap::DecodePng(Cooked("content/ui/Arrow.png")).Width, 1);

    // The second cook writes to the same package, so the placeholder has to give way to the real
    // picture.
    Cook again{sources.Path(), output.Path() / "package"};
    // Turns the path's closing "> into "/>, which closes the element and leaves the rest of the
    // text as it was.
    again.Sources.Add("ui/Arrow.svg", broken.replace(broken.find("\">\n</svg>"), 2, "\"/>"));
    CookUi(again);
    EXPECT_THAT(again.Faults(), ElementsAre());
    EXPECT_GT(Bitmap::DecodePng(Cooked("content/ui/Arrow.png")).Width, 1);
}

// These sources lie outside ui/ and are still cooked. One faulty source does not stop the others,
// and the faults come in the order listed here; the misspelt key in the last one is meant to be
// refused by name.
TEST_F(UiCook, AFaultNamesItsFile) {
    cook.Sources.Add("a.svg", "<svg/>");
    cook.Sources.Add("b.svg", "no drawing");
    cook.Sources.Add("c.icons.json", Icons("no-such-glyph"));
    cook.Sources.Add("d.font.json", R"({"wieght": 1})");
    CookUi(cook);
    EXPECT_THAT(cook.Faults(),
                ElementsAre(HasSubstr("a.svg: the svg element needs a width"), HasSubstr("b.svg"),
                            HasSubstr("c.icons.json: icons: the font has no glyph"), HasSubstr("d.font.json: wieght")));
}

} // namespace
} // namespace kestrel::cook
