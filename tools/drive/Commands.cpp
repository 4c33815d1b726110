/*
 * Turns one line of text into a call on the driver and the outcome into JSON. Execute splits off
 * the command's name, Perform checks the arguments, mostly through Words, and acts, and Execute
 * then reads the status, so that the answer describes the game after the command. A wrong argument
 * throws on the way, and Execute turns that exception into the answer.
 */
#include "drive/Commands.h"

#include "engine/base/Strings.h"
#include "engine/render/RenderWorld.h"

#include <sstream>

namespace kestrel::drive {
namespace {

/// The arguments of one command.
class Words {
public:
    // Splits at white space, and the count has to match exactly: "tap 10" and "tap 10 20 30" both
    // give the usage error.
    Words(std::string_view text, std::size_t count, std::string usage) : _usage(std::move(usage)) {
        std::istringstream stream{std::string(text)};
        _words.assign(std::istream_iterator<std::string>(stream), {});
        Require(_words.size() == count);
    }

    [[nodiscard]] const std::string& Text(int index) const { return _words[index]; }

    [[nodiscard]] int Count(int index) const {
        // Text that is no number becomes -1 and fails together with the negative ones; 0 passes.
        const int count = Strings::TryParseInt(Text(index)).value_or(-1);
        Require(count >= 0);
        return count;
    }

    [[nodiscard]] Vec2 Place(int index) const {
        // Infinity stands for text that is no number, so that one check refuses it together with
        // values that parse but are not finite.
        const Vec2 place(Strings::TryParseFloat(Text(index)).value_or(Infinity),
                         Strings::TryParseFloat(Text(index + 1)).value_or(Infinity));
        Require(std::isfinite(place.x) && std::isfinite(place.y));
        return place;
    }

    // Gives the first word's index in the list, which callers turn into a value, so the order of
    // their lists matters: with "off" before "on", "on" gives 1.
    [[nodiscard]] int Choice(std::initializer_list<std::string_view> choices) const {
        const auto chosen = std::ranges::find(choices, Text(0));
        Require(chosen != choices.end());
        return static_cast<int>(chosen - choices.begin());
    }

private:
    void Require(bool condition) const {
        if (!condition) {
            throw ArgumentException("usage: " + _usage);
        }
    }

    std::vector<std::string> _words;
    std::string _usage;
};

Json ElementsJson(const std::vector<VisibleElement>& elements) {
    Json::Array list;
    for (const VisibleElement& element : elements) {
        const Vec2 size = element.Bounds.Max - element.Bounds.Min;
        list.emplace_back(Json::Object{{"name", element.Name},
                                       {"kind", element.Kind},
                                       {"text", element.Text},
                                       {"x", RoundToInt(element.Bounds.Min.x)},
                                       {"y", RoundToInt(element.Bounds.Min.y)},
                                       {"w", RoundToInt(size.x)},
                                       {"h", RoundToInt(size.y)},
                                       {"enabled", element.Enabled}});
    }
    return list;
}

void AddAll(Json& answer, const Json::Object& members) {
    for (const auto& [key, value] : members) {
        answer[key] = value;
    }
}

} // namespace

// Commands that take no arguments test for an empty rest in their condition, so "quit now" falls
// through to the last error instead of quitting. Words parses its arguments before the driver is
// called, so a bad one changes nothing in the game.
Json::Object Commands::Perform(const std::string& command, std::string_view rest) {
    if (command == "step") {
        _driver.Step(Words(rest, 1, "step N").Count(0));
    } else if (command == "until") {
        const Words words(rest, 2, "until NAME N");
        return {{"reached", _driver.Until(words.Text(0), words.Count(1))}};
    } else if (command == "swipe") {
        // The index is cast, so this list must keep the order of SwipeDirection's values.
        _driver.Swipe(static_cast<SwipeDirection>(
            Words(rest, 1, "swipe left|right|up|down").Choice({"left", "right", "up", "down"})));
    } else if (command == "tap") {
        _driver.Tap(Words(rest, 2, "tap X Y").Place(0));
    } else if (command == "drag") {
        const Words words(rest, 4, "drag X1 Y1 X2 Y2");
        _driver.Drag(words.Place(0), words.Place(2));
    } else if (command == "key") {
        _driver.Key(rest);
    } else if (command == "type" && !rest.empty()) {
        // The text is passed on whole, so spaces inside it are typed; those at its ends were
        // trimmed by Execute.
        _driver.Type(rest);
    } else if (command == "focus") {
        _driver.Focus(Words(rest, 1, "focus on|off").Choice({"off", "on"}) == 1);
    } else if (command == "network") {
        // Long enough for the checks that run every few seconds while offline.
        constexpr int NoticeFrames = 600;
        const bool on = Words(rest, 1, "network on|off").Choice({"off", "on"}) == 1;
        return {{"online", _driver.SetNetwork(on, NoticeFrames)}};
    } else if (command == "autopilot") {
        _driver.SetAutopilot(Words(rest, 1, "autopilot on|off").Choice({"off", "on"}) == 1);
    } else if (command == "ui" && rest.empty()) {
        return {{"elements", ElementsJson(_driver.Elements())}};
    } else if (command == "loudness" && rest.empty()) {
        // Taking the loudness also starts the next measurement, so two of these commands in a row
        // measure different stretches of sound.
        const Loudness heard = _driver.TakeLoudness();
        const auto rounded = [](double value) { return std::round(value * 10) / 10; };
        // JSON has no minus infinity: silence has no loudness, and its peak is null.
        const double peak = heard.TruePeakDecibels();
        return {{"loudness", heard.Integrated ? Json(rounded(*heard.Integrated)) : Json(nullptr)},
                {"peak", std::isfinite(peak) ? Json(rounded(peak)) : Json(nullptr)}};
    } else if (command == "shot" && !rest.empty()) {
        _driver.Shot(rest);
    } else if (command == "quit" && rest.empty()) {
        _driver.Game().NotifyQuit();
        _quit = true;
    } else {
        throw ArgumentException(fmt::format("unknown command, or wrong arguments: {}", Strings::Quote(command)));
    }
    return {};
}

Json Commands::Execute(std::string_view line) try {
    line = Strings::Trim(line);
    // Without a blank the whole line is the name. An empty line gives an empty name, which ends as
    // an unknown command.
    const std::string command(line.substr(0, line.find_first_of(" \t")));
    const Json::Object extra = Perform(command, Strings::Trim(line.substr(command.size())));

    Json answer = ToJson(_driver.Status());
    if (const std::optional<RiderStatus> rider = _driver.Rider()) {
        AddAll(answer, ToJson(*rider).AsObject());
    }
    if (_driver.Renders()) {
        const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
        AddAll(answer, {{"triangles", drawn.Triangles}, {"draws", drawn.Draws}});
    }
    // TakeOpened empties the driver's list, so each opened address is taken for one answer only.
    if (std::vector<std::string> opened = _driver.TakeOpened(); !opened.empty()) {
        AddAll(answer, {{"opened", ToJson(opened)}});
    }
    // Added after the status, so that the command's own members win over status members with the
    // same key.
    AddAll(answer, extra);
    if (const Application& application = PerGame<Application>(); application.QuitRequested) {
        AddAll(answer, {{"quit", true}, {"exit", application.ExitStatus}});
    }
    return answer;
} catch (const std::exception& error) {
    // The message may quote the command, which need not be UTF-8.
    return Json::Object{{"error", Strings::ToUtf8(Strings::ToUtf32(error.what()))}};
}

} // namespace kestrel::drive
