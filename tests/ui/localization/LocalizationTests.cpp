/*
 * Checks the way from string tables in the content files to the text on a label: files are laid,
 * the localization is initialized over them, a culture is loaded, and then labels, lookups, fonts
 * and reported faults are looked at. The fixture, the content and the settings live in per-game
 * state, so each test sets that up anew before it loads anything. The last tests need no string
 * table: they cover the choice of a culture for the device, plural families, and the texts of
 * countdowns and counts.
 */
#include "core/logging/Logs.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Application.h"
#include "engine/base/Strings.h"
#include "engine/device/Preferences.h"
#include "engine/host/EngineTypes.h"
#include "engine/locale/DeviceLocale.h"
#include "support/TestRuntime.h"
#include "ui/localization/CountFormat.h"
#include "ui/localization/CountdownFormat.h"
#include "ui/localization/DefaultLocalizationSystem.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/localization/Localize.h"

#include <gmock/gmock.h>

#include <sstream>

namespace kestrel::ui {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

// Starts each test with a label that is bound to the key "play" while no language is loaded yet.
// Tests choose the language with Load.
class Languages : public testing::Test {
protected:
    Languages() {
        // The font files below name their class in "type", so the types are registered before a
        // load can reach those files.
        RegisterEngineTypes(PerGame<TypeRegistry>());
        RegisterLocalizationTypes(PerGame<TypeRegistry>());
        ContentFiles& files = PerGame<Assets>().Files;
        files.Mount(PerGame<Application>().PackageFolder / "content");
        // The available cultures come from these keys. "fr" is offered here but gets no strings
        // file, which gives the tests a load that fails.
        files.Add(
            "localization_strings_manifest.txt",
            R"({"LanguageCodeToHash": {"pt-BR": "", "de": "", "en": "", "not a language": "", "ar": "", "fr": ""}})");
        files.Add("localization_strings_en.txt", R"({"play": "Play"})");
        files.Add("localization_strings_de.txt", R"({"play": "Spielen"})");
        // The file name is in lower case although the manifest spells the culture "pt-BR"; the
        // tests load it under both spellings.
        files.Add("localization_strings_pt-br.txt", R"({"play": "Jogar", "coins": "{0} moeda;{0} moedas"})");
        files.Add("localization_strings_ar.txt", R"({"play": "لَعب", "speed": "سرعة {0:0.##} <sprite name=\"coin\">"})");
        files.Add("fonts/ar.json",
                  R"({"type": "LocalizationGlobalCultureFontFallbacks", "fontAssets": ["ui/fonts/Arabic"]})");
        files.Add("fonts/pt.json", R"({"type": "LocalizationCultureFontFallbacks",
                                       "cultureFonts": [{"baseFont": "ui/fonts/Sans", "fallbackFonts": ["ui/fonts/Arabic"]}]})");

        LocalizationRuntimeSettings settings;
        // "AR" checks that the case of a language code does not matter. "de" points at a file that
        // does not exist, so its strings load while its fonts fail.
        settings.GlobalFontFallbacksByLanguage =
            std::map<std::string, std::string>{{"AR", "Fonts/AR"}, {"de", "fonts/missing"}};
        settings.FontFallbacksByLanguage = std::map<std::string, std::string>{{"pt-br", "fonts/pt"}};
        Localization::Initialize(DefaultLocalizationSystem::FromSettings(Logs::Localization(), settings));

        const Ref<SceneObject> object = SceneObject::Create("Label");
        _label = object->AddComponent<Label>();
        object->AddComponent<LocalizeLabel>()->SetKey("play");
    }

    // Steps the game until the load has ended, well or badly, so callers can read Succeeded or
    // Error from the returned task without waiting.
    Task<> Load(std::string_view name) {
        const Task<> load = Localization::LoadAsync(Culture(name));
        _runtime.StepUntil([&] { return load.IsDone(); });
        // One more frame, so that work left for the step after the load is done before a test
        // looks at the label.
        _runtime.Step();
        return load;
    }

    TestRuntime _runtime;
    Ref<Label> _label;
};

TEST_F(Languages, LabelsFollowTheLanguageAndItIsNoted) {
    EXPECT_EQ(_label->Text(), "null");
    // The cultures are unknown, not empty, until a load has read the manifest.
    EXPECT_EQ(Localization::AvailableCultures(), std::nullopt);

    ASSERT_TRUE(Load("pt-br").Succeeded());
    EXPECT_EQ(_label->Text(), "Jogar");
    EXPECT_EQ(Localization::GetString("coins"), "{0} moeda;{0} moedas") << "plural forms are served whole";
    EXPECT_EQ(Localization::GetString("nope"), "Missing key: nope");
    EXPECT_EQ(PerGame<Preferences>().GetString("vorn_localization_language"), "pt-br");
    // The order is neither the manifest's nor that of the codes, where "de" would precede "en". It
    // fits the English names: Arabic, English, French, German, Portuguese. The entry that is no
    // language is left out.
    EXPECT_THAT(*Localization::AvailableCultures(),
                ElementsAre(Culture("ar"), Culture("en"), Culture("fr"), Culture("de"), Culture("pt-BR")));
    EXPECT_THAT(_runtime.Lines(), ElementsAre(StartsWith("Could not parse language 'not a language'")));
}

TEST_F(Languages, AFailedLoadFailsAndKeepsThePreviousTexts) {
    ASSERT_TRUE(Load("en").Succeeded());
    // Overwritten by hand, so that "Play" after the failed load can only come from the label being
    // told again, with the English table still in place.
    _label->SetText("stale");

    EXPECT_NE(Load("fr").Error(), nullptr);
    EXPECT_EQ(_label->Text(), "Play") << "the listeners are told all the same";
    EXPECT_THAT(_runtime.Errors(), Contains(testing::HasSubstr("in addressable assets: localization_strings_fr")));
}

/// Lays a file over the content as a downloaded bundle lays its files.
void LayFromBundle(const std::string& name, const std::string& bytes, const std::string& bundle) {
    // The stream holds this one file, so the entry starts at 0 and spans all its bytes. The
    // bundle's name is the handle by which Withdraw takes the file off again.
    PerGame<Assets>().Files.Add(name, std::make_shared<std::istringstream>(bytes), 0, bytes.size(), bundle);
}

TEST_F(Languages, TheTextsAreThoseOfTheContentAsItLiesNow) {
    ASSERT_TRUE(Load("en").Succeeded());
    EXPECT_EQ(_label->Text(), "Play");

    // A download lays its stack after the table was read: a home that names a new key finds it at once.
    LayFromBundle("localization_strings_en.txt", R"({"play": "Go", "tap": "Tap to go"})", "download");
    EXPECT_EQ(Localization::GetString("tap"), "Tap to go");
    // The lookup above already reads the new table, but a label that is on show follows only with
    // a step.
    _runtime.Step();
    EXPECT_EQ(_label->Text(), "Go") << "what was shown is told";
    EXPECT_THAT(PerGame<ContentFaults>().Reported(), IsEmpty()) << "the bundle lacks nothing";

    // Other files laid, or none, leave the table as it was read.
    LayFromBundle("ui/Other.txt", "other", "download");
    // Set by hand as a probe: if the unrelated file caused the table to be read again, the label
    // would go back to "Go".
    _label->SetText("kept");
    _runtime.Step();
    EXPECT_EQ(_label->Text(), "kept");

    // No step is needed here, since lookups notice the withdrawn file by themselves. "tap" was
    // only in the bundle's table and goes with it.
    PerGame<Assets>().Withdraw("download");
    EXPECT_EQ(Localization::GetString("play"), "Play") << "taken off, the package's texts come back";
    EXPECT_EQ(Localization::GetString("tap"), "Missing key: tap");
}

TEST_F(Languages, AReplacementTableIsTakenOnlyWhereItFormatsAsThePackagesDoes) {
    // Replaces the fixture's English file as the package's own table. It sets the measure for the
    // cases: "play" takes no values, "level" takes one and "pair" takes two.
    PerGame<Assets>().Files.Add("localization_strings_en.txt",
                                R"({"play": "Play", "level": "Level {0}", "pair": "{0} of {1:N0}"})");
    ASSERT_TRUE(Load("en").Succeeded());
    // A replacement may reorder the items and change their width or number format, as the first
    // two cases do. It may not use an item the package's text lacks, break the syntax or drop an
    // item. In "{0} of {{1}}" the doubled braces are literal text, so the {1} counts as left out.
    const struct {
        std::string_view play, level, pair;
        std::string fault; ///< How the fault goes on after the file's name; empty for a table that is taken.
    } cases[] = {
        {"Los", "Stufe {0}", "{1:N0} von {0}", ""},
        {"Los", "{0,3}. Stufe", "{0}/{1:0.0}", ""},
        {"Los", "Level {0} {9}", "{0} of {1}", R"(its "level" is "Level {0} {9}", which does not format)"},
        {"Los", "Level {0", "{0} of {1}", R"(its "level" is "Level {0", which does not format)"},
        {"Los", "Level {x}", "{0} of {1}", R"(its "level" is "Level {x}", which does not format)"},
        {"Los", "Level", "{0} of {1}", R"(its "level" is "Level", which leaves out the {0})"},
        {"Los", "Level {0}", "{0} of {{1}}", R"(its "pair" is "{0} of {{1}}", which leaves out the {1})"},
        {"Los {0}", "Level {0}", "{0} of {1}", R"(its "play" is "Los {0}", which does not format)"},
    };
    int bundle = 0;
    for (const auto& [play, level, pair, fault] : cases) {
        // A fresh origin for each round ties the reported fault to the bundle of that round and
        // lets Withdraw remove just that one.
        const std::string origin = fmt::format("bundle{}", ++bundle);
        // In this format string doubled braces yield the single ones of the JSON object. Braces
        // inside the inserted values are copied as they are, so "{{1}}" reaches the file
        // unchanged.
        LayFromBundle("localization_strings_en.txt",
                      fmt::format(R"({{"play": "{}", "level": "{}", "pair": "{}"}})", play, level, pair), origin);
        // Counted after the file is laid and before the lookup, because it is the lookup that
        // reads the table and reports the fault. Faults pile up over the rounds, so only the
        // difference counts.
        const std::size_t reported = PerGame<ContentFaults>().Reported().size();
        const std::string shown = Localization::GetString("level");
        if (fault.empty()) {
            EXPECT_EQ(shown, level);
            EXPECT_EQ(PerGame<ContentFaults>().Reported().size(), reported) << level;
        } else {
            EXPECT_EQ(shown, "Level {0}") << "the package's table stands in for it: " << level;
            ASSERT_EQ(PerGame<ContentFaults>().Reported().size(), reported + 1) << level;
            const ContentFault& last = PerGame<ContentFaults>().Reported().back();
            EXPECT_EQ(last.File, "localization_strings_en.txt");
            EXPECT_EQ(last.Origin, origin);
            EXPECT_THAT(last.Why, StartsWith(fault));
        }
        // Taken off so that the next table lies directly over the package's one.
        PerGame<Assets>().Withdraw(origin);
    }
}

TEST_F(Languages, ArabicIsJoinedAndRunsRightToLeftWithItsItemsIntact) {
    ASSERT_TRUE(Load("ar").Succeeded());
    // The letters become their joined forms: lam as an initial, ain as a medial, beh as a final,
    // with the vowel mark kept after the lam. They stay in reading order; the direction is left to
    // the label's flag.
    EXPECT_EQ(Strings::ToUtf16(_label->Text()), u"\uFEDF\u064E\uFECC\uFE90");
    EXPECT_TRUE(_label->RightToLeft);
    // The sprite tag must come out letter for letter, neither joined nor reversed, and 1.5 in
    // "0.##" shows no padding zero.
    EXPECT_THAT(LocalizationHelper::GetStringFormat("speed", 1.5f), testing::EndsWith(" 1.5 <sprite name=\"coin\">"));

    ASSERT_TRUE(Load("en").Succeeded());
    EXPECT_FALSE(_label->RightToLeft);
}

TEST_F(Languages, CultureFontsComeAndGoWithTheirCulture) {
    // References, not copies: the same two lists are looked at again after each change of
    // language.
    const auto& global = PerGame<FontLibrary>().GlobalFallbacks;
    const auto& own = PerGame<Assets>().Load<Font>("ui/fonts/Sans")->Fallbacks;

    ASSERT_TRUE(Load("ar").Succeeded());
    EXPECT_THAT(global, ElementsAre(PerGame<Assets>().Load<Font>("ui/fonts/Arabic")));

    // The load succeeds although the fonts fail, and the Arabic fallback is still in the global
    // list.
    ASSERT_TRUE(Load("de").Succeeded());
    EXPECT_EQ(global.size(), 1u) << "fonts that fail to load leave the previous ones";
    EXPECT_THAT(_runtime.Errors(), Contains("Error while loading fonts for: de"));

    // Portuguese has fallbacks for one base font only, so the global list is emptied and the list
    // of Sans is filled.
    ASSERT_TRUE(Load("pt-BR").Succeeded());
    EXPECT_THAT(global, IsEmpty());
    EXPECT_EQ(own.size(), 1u);

    // English has no fallback fonts in the settings, so both lists end empty and each font handle
    // must have been given back.
    ASSERT_TRUE(Load("en").Succeeded());
    EXPECT_THAT(own, IsEmpty());
    EXPECT_EQ(PerGame<Assets>().OpenHandles(), 0);
}

// Reads the shipped content without the fixture, whose English table holds little more than
// "play".
TEST(English, HasATextForEveryKeyThatTheCodeNames) {
    TestRuntime runtime;
    RegisterEngineTypes(PerGame<TypeRegistry>());
    RegisterLocalizationTypes(PerGame<TypeRegistry>());
    PerGame<Assets>().Files.Mount(PerGame<Application>().PackageFolder / "content");
    Localization::Initialize(DefaultLocalizationSystem::FromSettings(Logs::Localization(), {}));
    const Task<> load = Localization::LoadAsync(Culture("en"));
    runtime.StepUntil([&] { return load.IsDone(); });
    ASSERT_TRUE(load.Succeeded());

    using namespace LocalizationHelper;
    const std::string_view keys[] = {CommonKeys::Claim,
                                     CommonKeys::Continue,
                                     CommonKeys::MaxLavel,
                                     SeasonPassKeys::MaxProgress,
                                     RiderDetailsKeys::UnlockedByXP,
                                     RiderDetailsKeys::UnlockedByMysteryBox,
                                     RiderDetailsKeys::UnlockedByAdsBox,
                                     RiderDetailsKeys::UnlockedBySeasonPass,
                                     BoardDetailKeys::UnlockedByXP,
                                     BoardDetailKeys::UnlockedByMysteryBox,
                                     BoardDetailKeys::UnlockedByAdsBox,
                                     BoardDetailKeys::UnlockedBySeasonPass,
                                     MysteryBoxKeys::Chance,
                                     MysteryBoxKeys::AndSeparator,
                                     MysteryBoxKeys::OrSeparator,
                                     MysteryBoxKeys::SuperBox,
                                     MysteryBoxKeys::Regular,
                                     MysteryBoxKeys::Adbox,
                                     MysteryBoxKeys::RiderTokenBox,
                                     MysteryBoxKeys::BoardTokenBox};
    for (const std::string_view key : keys) {
        // A missing key is no error: the lookup answers with a text that starts with "Missing
        // key", so that start is what gives it away.
        EXPECT_THAT(Localization::GetString(key), testing::Not(StartsWith("Missing key"))) << key;
    }
}

TEST(Cultures, TheDevicesLanguageIsMatchedToWhatIsOffered) {
    // An exact region wins over the bare language, even if that is listed first: pt_BR takes
    // "pt-BR" over "pt". For Chinese the script decides when the region is not offered: zh_CN
    // takes Hans, and Hant in Hong Kong takes "zh-TW". "iw" is the old code for "he". With no
    // device language the answer is "en", even though only "de" is offered.
    const struct {
        std::string id, language;
        std::vector<std::string> offered;
        std::string chosen;
    } cases[] = {
        {"de_AT", "de", {"en", "de"}, "de"},
        {"pt_BR", "pt", {"pt", "pt-BR"}, "pt-BR"},
        {"zh_CN", "zh", {"zh-Hant", "zh-Hans"}, "zh-Hans"},
        {"zh_TW_#Hant", "zh", {"zh-Hant", "zh-TW"}, "zh-TW"},
        {"zh-Hant-HK", "zh", {"zh-Hans", "zh-TW"}, "zh-TW"},
        {"iw_IL", "iw", {"he"}, "he"},
        {"", "", {"de"}, "en"},
    };
    for (const auto& [id, language, offered, chosen] : cases) {
        // A new runtime for each case keeps the error count to that case alone; only the empty id
        // logs an error.
        TestRuntime runtime;
        PerGame<DeviceLocale>().LanguageId = id;
        PerGame<DeviceLocale>().Language = language;
        const std::vector<Culture> cultures(offered.begin(), offered.end());
        EXPECT_EQ(CultureHelper::GetDeviceCulture(cultures).Name(), chosen);
        EXPECT_EQ(runtime.Errors().size(), id.empty() ? 1u : 0u) << id;
    }
}

TEST(Cultures, PluralFamiliesGoByLanguageExceptInBrazil) {
    // Portugal and Brazil share a language but not a family, while Canadian French lands in the
    // same family as Brazil.
    for (const auto& [name, family] : {std::pair{"pt-BR", 2}, {"pt-PT", 1}, {"fr-CA", 2}, {"ar", 12}, {"zh-Hans", 0}}) {
        EXPECT_EQ(PluralizationHelper::Get(Culture(name)).Family, family) << name;
    }
}

TEST(Countdowns, ShowTheirTwoLargestUnits) {
    // The second unit is the one right below the first and is dropped when it is zero: a day and
    // 30 minutes has 0 hours, so it shows "1d" and the minutes do not move up.
    const std::pair<int, std::string_view> cases[] = {
        {26 * 3600, "1d 2h"}, {24 * 3600 + 1800, "1d"}, {5400, "1h 30m"}, {3600, "1h"}, {61, "1m 1s"}, {0, "0s"},
        {-65, "-5s"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(ShowFormat(TimeSpan::FromSeconds(seconds)), text);
    }
}

TEST(Counts, ReadTightOrSpacedWithGroupedThousands) {
    using enum CountSpacing;
    // A count past its goal is shown as it is, 61/60, and a goal of 0 is written out like any
    // other.
    const struct {
        std::int64_t count, goal;
        CountSpacing spacing;
        std::string_view text;
    } cases[] = {
        {1, 100, Tight, "1/100"},
        {61, 60, Tight, "61/60"},
        {0, 0, Tight, "0/0"},
        {2500, 10000, Tight, "2,500/10,000"},
        {1, 100, Spaced, "1 / 100"},
        {0, 0, Spaced, "0 / 0"},
        {2500, 10000, Spaced, "2,500 / 10,000"},
    };
    for (const auto& [count, goal, spacing, text] : cases) {
        EXPECT_EQ(CountFormat(count, goal, spacing), text);
    }
}

} // namespace
} // namespace kestrel::ui
