/*
 * Parses marked-up strings and lays them out with two packaged fonts, then checks the plain text,
 * line breaks, sizes, caret stops and glyph order that come out. The layout tests go through one
 * fixture, whose helper parses the text and hands it to a layout with the same faces. Expected
 * widths are mostly measured by laying out a simpler string, so few font metrics are written into
 * the tests.
 */
#include "engine/base/Files.h"
#include "engine/text/TextLayout.h"
#include "support/TestFolders.h"

namespace kestrel {
namespace {

WeightedFace PackagedFace(const std::string& file) {
    return {std::make_shared<FontFace>(ReadFile(BinFolder() / "package/fonts" / file), file)};
}

class TextLayoutTest : public testing::Test {
protected:
    TextLayout Layout(std::string_view text, bool rightToLeft = false) const {
        // Whatever its name, a sprite gets 2 from this callback; at the default size of 56 it must
        // therefore be wider than 112.
        return {RichText::Parse(text), faces, rightToLeft, [](const std::string&) { return 2.0f; }};
    }
    float WidthOf(std::string_view text) const { return Layout(text).Arrange({}).Size.x; }

    // The order matters: digits come from the first face, and Arabic letters fall back to the
    // second.
    std::vector<WeightedFace> faces{PackagedFace("Quicksand-Bold.ttf"), PackagedFace("NotoSansArabic-Bold.ttf")};
};

TEST(RichText, KeepsWhatIsNoTagAsItIsWritten) {
    const struct {
        std::string_view text, plain;
    } cases[] = {
        {"<b>a</b><color=#FF000080>b</color><size=50%>c</size>", "abc"},
        {"<available> 1 < 2 <color=nonsense>", "<available> 1 < 2 <color=nonsense>"},
        {"<size=1e30><size=nan%><pos=-1em>", "<size=1e30><size=nan%><pos=-1em>"},
        {"a</b></link><br>b<", "a\nb<"},
        {"<sprite name=\"coin\"> 5", " 5"},
        {"a\xFF", "a\xEF\xBF\xBD"},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(RichText::Parse(text).Plain(), plain);
    }
    // With false as second argument, even a valid tag stays text.
    EXPECT_EQ(RichText::Parse("<b>", false).Plain(), "<b>");
}

TEST(RichText, OverlappingTagsEachEndOnTheirOwn) {
    // The atoms are a, b, c and d, numbered from 0. The link covers a and b, the tint b and c, so
    // b has both and d is back to the plain style.
    const RichText text = RichText::Parse("<link=\"terms\">a<color=yellow>b</link>c</color>d");
    const auto style = [&](int atom) { return text.Styles[text.Atoms[atom].Style]; };
    EXPECT_TRUE(style(1).Link == 0 && style(1).Tint);
    EXPECT_TRUE(style(2).Link == -1 && style(2).Tint);
    EXPECT_EQ(style(3), TextStyle());
    EXPECT_EQ(text.Links.at(0).Id, "terms");
    EXPECT_EQ(text.Links.at(0).Text, "ab");
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndInsideOneOnlyWhenItMust) {
    // The extra 1 keeps rounding from breaking a line that just fits. The text below then gives
    // "run run", "run" and, after its own line break, "run".
    const TextFormat format{.Width = WidthOf("run run") + 1, .Wrap = true, .Align = 1};
    const TextBlock words = Layout("run run run\nrun").Arrange(format);
    EXPECT_EQ(words.Lines, 3);
    EXPECT_FALSE(words.BrokeWord);
    EXPECT_NEAR(words.Glyphs.back().Pen.x + words.Glyphs.back().Advance, format.Width, 0.01);
    EXPECT_TRUE(Layout("runrunrunrun").Arrange(format).BrokeWord);
    // Even with no width a line takes one character, so the layout ends with three lines.
    EXPECT_EQ(Layout("abc").Arrange({.Width = 0, .Wrap = true}).Lines, 3);
}

TEST_F(TextLayoutTest, BestFitFindsTheLargestSizeWithinItsLimits) {
    const TextLayout text = Layout("High score");
    const float width = WidthOf("High score");
    // Room to spare gives 56, not 100: the format's own size is a limit too.
    EXPECT_EQ(text.BestFit({.Width = width * 2}, 100, 10), 56);
    EXPECT_NEAR(text.BestFit({.Width = width / 2}, 100, 10), 28, 1);
    EXPECT_EQ(text.BestFit({.Width = 1}, 100, 10), 10);
    EXPECT_NEAR(text.BestFit({.Width = width * 2}, 20, 10), 20, 1);
}

TEST_F(TextLayoutTest, CaretsStandBetweenCharactersAndAfterTrailingSpaces) {
    // Five characters have six stops, the one at index n standing after n characters.
    const std::vector<float> stops = Layout("ab 1 ").CaretStops({});
    ASSERT_EQ(stops.size(), 6u);
    EXPECT_EQ(stops[0], 0);
    EXPECT_NEAR(stops[2], WidthOf("ab"), 0.01);
    EXPECT_NEAR(stops[4], WidthOf("ab 1"), 0.01);
    EXPECT_GT(stops[5], stops[4]);
    EXPECT_TRUE(std::ranges::is_sorted(stops));
    EXPECT_THAT(Layout("").CaretStops({}), testing::ElementsAre(0));
}

TEST_F(TextLayoutTest, SpritesSizesAndJumpsTakeTheirRoom) {
    EXPECT_GT(WidthOf("<sprite name=\"wide\">"), 2 * 56);
    EXPECT_NEAR(WidthOf("<size=50%>score"), WidthOf("score") / 2, 0.01);
    EXPECT_NEAR(WidthOf("a<pos=10em>b"), 560 + WidthOf("b"), 0.01);
}

TEST_F(TextLayoutTest, ArabicTakesItsFallbackFontAndRunsLeftwardsAroundItsDigits) {
    // Glyphs are in order from left to right: 1, 2, the space, then the second letter and, at
    // index 4, the first.
    const TextBlock block = Layout("\u0628\u0627 12", true).Arrange({});
    ASSERT_EQ(block.Glyphs.size(), 5u);
    EXPECT_EQ(block.Glyphs[0].Glyph, Layout("1").Arrange({}).Glyphs[0].Glyph);
    EXPECT_EQ(block.Glyphs[1].Glyph, Layout("2").Arrange({}).Glyphs[0].Glyph);
    EXPECT_EQ(block.Glyphs[4].Face, faces[1].Face.get());
    EXPECT_NE(block.Glyphs[4].Glyph, Layout("\u0628").Arrange({}).Glyphs[0].Glyph) << "the joined form";
}

} // namespace
} // namespace kestrel
