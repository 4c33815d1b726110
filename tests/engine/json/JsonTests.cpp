/*
 * Checks reading and writing records as JSON, in three degrees of strictness. ReadStoredJson mends
 * a damaged file value by value and reports what it replaced, FromJson throws at the first value
 * it cannot read, and with ContentDialect it also refuses unknown keys. The records below describe
 * their fields to the codec, which uses those descriptions in both directions. The other tests
 * cover the parser: what it rejects and the place that its errors name.
 */
#include "engine/json/JsonCodec.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

enum class Mood { Calm, Wild };
BOOST_DESCRIBE_ENUM(Mood, Calm, Wild)

struct Pet {
    Mood Temper{};
    float Weight = 0;
    KESTREL_FIELDS(Temper, Weight)
};

// Names its keys by hand, in lower case, where KESTREL_FIELDS uses the names of the members. The
// optional list keeps null apart from an empty list.
struct Owner {
    std::int64_t Ticks = 0;
    std::optional<std::vector<Pet>> Pets;
    OrderedMap<int, std::optional<std::string>> Notes;

    void Describe(auto& field) {
        field("ticks", Ticks);
        field("pets", Pets);
        field("notes", Notes);
    }
};

// Weight and Temper start with values other than zero and the first name, so a mended field shows
// whether it fell back to the default of its member or to that of its type.
struct Stock {
    int Count = 0;
    std::uint32_t Shelf = 0;
    float Weight = 2.5F;
    Mood Temper = Mood::Wild;
    std::vector<int> Sizes;
    OrderedMap<int, int> Prices;
    std::vector<std::optional<Pet>> Pets;
    KESTREL_FIELDS(Count, Shelf, Weight, Temper, Sizes, Prices, Pets)
};

} // namespace

TEST(Json, AStoredFileLosesOnlyTheValuesThatCannotBeRead) {
    // Has a value for each field, in the order of KESTREL_FIELDS, because the test compares whole
    // texts. A new field in Stock must be added here as well. The values differ from the defaults
    // where they can, so a field that was wrongly reset would show.
    const Json whole =
        Json::Parse(R"({"Count":9,"Shelf":3,"Weight":1,"Temper":"Calm","Sizes":[4],"Prices":{"1":2},"Pets":[]})");
    // A damaged field falls back to its default, a list element or map value to 0 or null, and a
    // map entry with an unreadable key is left out. Each case gives one line: several faults in
    // one list or map are reported as the first of them and a count. In the case of Prices, the
    // value "2" and the keys x and y make 3. The number 2147483648 is one more than an int holds.
    const struct {
        std::string damaged, mended, readAs;
    } cases[] = {
        {R"({"Count":"500"})", R"(kept: Count: "500" is not a whole number, read as 0)", R"({"Count":0})"},
        {R"({"Count":1e300})", "kept: Count: the number is out of range, read as 0", R"({"Count":0})"},
        {R"({"Count":2147483648})", "kept: Count: the number is out of range, read as 0", R"({"Count":0})"},
        {R"({"Count":500.0})", "kept: Count: 500.0 is not a whole number, read as 0", R"({"Count":0})"},
        {R"({"Count":null})", "kept: Count: null is not a whole number, read as 0", R"({"Count":0})"},
        {R"({"Count":[7]})", "kept: Count: a list is not a whole number, read as 0", R"({"Count":0})"},
        {R"({"Shelf":-1})", "kept: Shelf: the number is out of range, read as 0", R"({"Shelf":0})"},
        {R"({"Weight":"x"})", "kept: Weight: expected a number, found a text, read as 2.5", R"({"Weight":2.5})"},
        {R"({"Temper":"Sad"})", R"(kept: Temper: "Sad" is not one of Calm, Wild, read as "Wild")",
         R"({"Temper":"Wild"})"},
        {R"({"Sizes":[1,"x",3]})", R"(kept: Sizes[1]: "x" is not a whole number, read as 0)", R"({"Sizes":[1,0,3]})"},
        {R"({"Sizes":[1,"x",[],3,"z"]})",
         R"(kept: Sizes[1]: "x" is not a whole number, read as 0 (3 of Sizes[] in all))", R"({"Sizes":[1,0,0,3,0]})"},
        {R"({"Sizes":"x"})", "kept: Sizes: expected a list, found a text, read as its default", R"({"Sizes":[]})"},
        {R"({"Prices":{"1":2,"x":5}})", R"(kept: Prices.x: "x" is not a whole number, left out)",
         R"({"Prices":{"1":2}})"},
        {R"({"Prices":{"1":"2","x":5,"y":6}})",
         R"(kept: Prices.1: "2" is not a whole number, read as 0 (3 of Prices{} in all))", R"({"Prices":{"1":0}})"},
        {R"({"Pets":[5,{"Weight":0.5}]})", "kept: Pets[0]: expected an object, found an integer, read as null",
         R"({"Pets":[null,{"Temper":"Calm","Weight":0.5}]})"},
        // A value of any length is quoted only in part.
        {R"({"Temper":")" + std::string(70'000, 's') + R"("})",
         "kept: Temper: \"" + std::string(200, 's') +
             "\u2026\" (70000 characters) is not one of Calm, Wild, read as "
             "\"Wild\"",
         R"({"Temper":"Wild"})"},
        {R"({"Count":")" + std::string(70'000, '5') + R"("})",
         "kept: Count: \"" + std::string(200, '5') + "\u2026\" (70000 characters) is not a whole number, read as 0",
         R"({"Count":0})"},
    };
    for (const auto& [damaged, mended, readAs] : cases) {
        const Json change = Json::Parse(damaged);
        const Json changed = Json::Parse(readAs);
        Json file = whole;
        Json expected = whole;
        // Puts the damaged keys into a copy of the whole record, and the values they should be
        // read as into another. The remaining fields are equal in both, so the comparison also
        // proves that they survived.
        for (const auto& [key, value] : change.AsObject()) {
            file[key] = value;
        }
        for (const auto& [key, value] : changed.AsObject()) {
            expected[key] = value;
        }
        EXPECT_THROW((void)FromJson<Stock>(file), JsonException) << "strict where it is not kept: " << damaged;
        Stock stock;
        EXPECT_THAT(ReadStoredJson(file, stock, {}, "kept"), testing::ElementsAre(mended)) << damaged;
        EXPECT_EQ(ToJson(stock).Text(), expected.Text()) << damaged;
    }
}

TEST(Json, AStoredFileThatIsNoRecordIsRefusedWhole) {
    for (const char* text : {"5", "null", "[]", R"("x")"}) {
        Stock stock;
        // Mending needs an object whose fields can fall back one by one; without one there is
        // nothing to keep, so this throws even in the lenient reader.
        EXPECT_THROW((void)ReadStoredJson(Json::Parse(text), stock, {}, "kept"), JsonException) << text;
    }
}

TEST(Json, RecordsRoundTripExactly) {
    // The texts must come back byte for byte. The first number is too large for a double to hold
    // exactly, 0.1 must not gain the digits of a widened float, and the notes keep their order, 7
    // before -2. A Mood without a name is written as its number in quotes, "7", and read back from
    // it.
    for (const std::string_view text : {
             R"({"ticks":3155378975999999999,"pets":null,"notes":{}})",
             R"({"ticks":-1,"pets":[],"notes":{"7":null,"-2":"é\"\n\u0001"}})",
             R"({"ticks":0,"pets":[{"Temper":"Wild","Weight":0.1},{"Temper":"Calm","Weight":100000}],"notes":{}})",
             R"({"ticks":0,"pets":[{"Temper":"7","Weight":1}],"notes":{}})",
         }) {
        EXPECT_EQ(ToJson(FromJson<Owner>(Json::Parse(text))).Text(), text);
    }
}

TEST(Json, SkipsTheMarkAndUnknownKeysAndTakesTheLastDuplicate) {
    // The three bytes in front are the UTF-8 byte order mark. Without ContentDialect the unknown x
    // is skipped, not refused.
    EXPECT_EQ(FromJson<Owner>(Json::Parse("\xEF\xBB\xBF{\"ticks\":1,\"x\":[{}],\"ticks\":2}")).Ticks, 2);
}

TEST(Json, HostileTextIsASyntaxError) {
    for (const std::string& text : {std::string(), std::string("{\"a\":"), std::string(100000, '['),
                                    std::string("1e999"), std::string("\"\xC3\x28\""), std::string("\"\\ud800\""),
                                    std::string("{}\0x", 4), std::string("{} {}"), std::string("//\n1")}) {
        EXPECT_THROW((void)Json::Parse(text), JsonSyntaxException) << text.substr(0, 20);
    }
}

TEST(Json, EverySyntaxErrorNamesItsPlace) {
    // In the second line the first bracket stands at column 6, so column 133 is the 128th, which
    // is level 129 with the object around it. The two brackets inside the text on the first line
    // must not count, or the error would come two columns earlier.
    const struct {
        std::string text, message;
    } cases[] = {
        {"{\"a\":", "parse error at line 1, column 6"},
        {"{\"a\":\"[[\",\n \"b\":" + std::string(200, '['),
         "parse error at line 2, column 133: values are nested too deeply"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { (void)Json::Parse(text); }, ThrowsMessage<JsonSyntaxException>(HasSubstr(message)));
    }
}

TEST(Json, AnErrorNamesTheSourceAndThePlace) {
    // The place is a path of keys and indexes from the root, after the name of the source. 1e60
    // fits a double but not the float of weight, and 4000000000 is a map key too large for an int.
    const struct {
        std::string_view text, message;
    } cases[] = {
        {R"({"pets":[{},{"weight":"3"}]})", "a.json: pets[1].weight: expected a number, found a text"},
        {R"({"pets":[{"temper":"Sad"}]})", "a.json: pets[0].temper: \"Sad\" is not one of Calm, Wild"},
        {R"({"pets":[{"wieght":1}]})", "a.json: pets[0].wieght: unknown key"},
        {R"({"pets":[null]})", "a.json: pets[0]: expected an object"},
        {R"({"pets":[{"weight":1e60}]})", "out of range"},
        {R"({"ticks":1.5})", "a.json: ticks: 1.5 is not a whole number"},
        {R"({"ticks":1e300})", "a.json: ticks: the number is out of range"},
        {R"({"notes":{"4000000000":""}})", "out of range"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { (void)FromJson<Owner>(Json::Parse(text), ContentDialect, "a.json"); },
                    ThrowsMessage<JsonException>(HasSubstr(message)));
    }
}

} // namespace kestrel
