/*
 * Cooks string sources of two languages into one file each, then checks the text written and the
 * faults collected. Each of the four expected faults comes from one slip planted in the sources.
 */
#include "cook/frame/Cook.h"
#include "cook/strings/CookStrings.h"
#include "engine/base/Files.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::cook {
namespace {

using testing::HasSubstr;

TEST(StringsCook, MergesALanguagesFilesAndNamesEveryFault) {
    TestRuntime runtime;
    TempFolder sources;
    TempFolder folder;
    Cook cook(sources.Path(), folder.Path() / "package");
    cook.Sources.Add("strings/en/a.json", R"({"play": "Play", "twice": "1"})");
    cook.Sources.Add("strings/en/b.json", R"({"score": "{0", "twice": "2"})");
    cook.Sources.Add("strings/pt-BR/a.json", R"({"play": "Jogar", "twice": "1", "extra": "?"})");
    CookStrings(cook);

    // The value from a.json stands where b.json repeats the key, and the unclosed "{0" is reported
    // yet still written.
    EXPECT_EQ(ReadFile(cook.Package() / "content/localization_strings_en.txt"),
              R"({"play":"Play","score":"{0","twice":"1"})");
    EXPECT_THAT(ReadFile(cook.Package() / "content/localization_strings_pt-br.txt"), HasSubstr("Jogar"));
    // Languages are compared both ways: pt-BR lacks score and en lacks extra.
    EXPECT_THAT(cook.Faults(), testing::UnorderedElementsAre(
                                   HasSubstr("b.json: twice: another file"), HasSubstr("Invalid format item"),
                                   HasSubstr("pt-BR: score: missing"), HasSubstr("en: extra: missing")));
}

} // namespace
} // namespace kestrel::cook
