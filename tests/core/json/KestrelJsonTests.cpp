/*
 * Tests a JSON serializer on a small record with an enum and a date: the exact text, the round
 * trip through a stream, and which exception a bad input raises.
 */
#include "core/json/KestrelJson.h"

namespace kestrel {
namespace {

enum class Mood { Calm, Wild };
BOOST_DESCRIBE_ENUM(Mood, Calm, Wild)

struct Note {
    Mood Feeling = Mood::Calm;
    DateTime When;
    KESTREL_FIELDS(Feeling, When)
};

TEST(KestrelJson, WritesCompactlyToAStreamThatCanBeReadBack) {
    const Note note{Mood::Wild, DateTime(1)};
    EXPECT_EQ(KestrelJson::Serialize(note), R"({"Feeling":"Wild","When":"0001-01-01T00:00:00.0000001"})");
    const auto stream = KestrelJson::Serialize(note, std::make_shared<std::stringstream>(), true);
    EXPECT_EQ(KestrelJson::Deserialize<Note>(stream).When, note.When);
    // Enumerators are written by name but also read by number, here 1 for Wild.
    EXPECT_EQ(KestrelJson::Deserialize<Note>(R"({"Feeling":1})").Feeling, Mood::Wild);
}

TEST(KestrelJson, OnlyMalformedDocumentsAreParseErrors) {
    // The last two are valid JSON, but a wrong shape or a number for a date counts as malformed
    // too.
    for (const std::string_view text : {"", R"({"Feeling":)", "[]", R"({"When":4})"}) {
        EXPECT_THROW((void)KestrelJson::Deserialize<Note>(text), ParseException) << text;
    }
    EXPECT_THROW((void)KestrelJson::Deserialize<Note>(R"({"Feeling":"Odd"})"), JsonValueException);
}

} // namespace
} // namespace kestrel
