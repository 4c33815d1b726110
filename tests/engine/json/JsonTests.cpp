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

} // namespace

TEST(Json, RecordsRoundTripExactly) {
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
    EXPECT_EQ(FromJson<Owner>(Json::Parse("\xEF\xBB\xBF{\"ticks\":1,\"x\":[{}],\"ticks\":2}")).Ticks, 2);
}

TEST(Json, HostileTextIsASyntaxError) {
    for (const std::string& text : {std::string(), std::string("{\"a\":"), std::string(100000, '['),
                                    std::string("1e999"), std::string("\"\xC3\x28\""), std::string("\"\\ud800\""),
                                    std::string("{}\0x", 4), std::string("{} {}"), std::string("//\n1")}) {
        EXPECT_THROW((void)Json::Parse(text), JsonSyntaxException) << text.substr(0, 20);
    }
}

TEST(Json, AnErrorNamesTheSourceAndThePlace) {
    const struct {
        std::string_view text, message;
    } cases[] = {
        {R"({"pets":[{},{"weight":"3"}]})", "a.json: pets[1].weight: expected a number, found a text"},
        {R"({"pets":[{"temper":"Sad"}]})", "a.json: pets[0].temper: \"Sad\" is not one of Calm, Wild"},
        {R"({"pets":[{"wieght":1}]})", "a.json: pets[0].wieght: unknown key"},
        {R"({"pets":[null]})", "a.json: pets[0]: expected an object"},
        {R"({"pets":[{"weight":1e60}]})", "out of range"},
        {R"({"ticks":1.5})", "a.json: ticks: expected an integer"},
        {R"({"notes":{"4000000000":""}})", "out of range"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_THAT([&] { (void)FromJson<Owner>(Json::Parse(text), ContentDialect, "a.json"); },
                    ThrowsMessage<JsonException>(HasSubstr(message)));
    }
}

} // namespace kestrel
