/*
 * Splits one line of a model into its parts and later evaluates them. The constructor sorts the
 * words into kind, name, repeats, mirror images, assignments and the rest, and evaluates no
 * expression, so a line can be inspected without a scope. For each use the builder then calls
 * Repetitions once, and for each copy Assign followed by Evaluate, with the scope and dice of that
 * moment. WordReader walks over the stored words for these calls, and ReadPlacement and ReadStyle
 * share out the options between them.
 */
#include "cook/model/ModelLine.h"

#include "engine/base/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace kestrel::cook {
namespace {

// Holds the option words of ReadPlacement and ReadStyle. One missing here would be evaluated as an
// expression when it follows a list of numbers, and fail as an unknown name.
constexpr std::string_view Options[] = {"at",   "on",     "rot",   "scale", "top",  "bevel", "sides", "smooth",
                                        "flat", "crease", "taper", "skew",  "omit", "flip",  "if"};

std::optional<SurfaceFinish> FinishNamed(std::string_view word) {
    const auto* found = std::ranges::find(SurfaceFinishNames, word);
    if (found == SurfaceFinishNames.end()) {
        return std::nullopt;
    }
    // Relies on SurfaceFinishNames having the order of the enum.
    return static_cast<SurfaceFinish>(found - SurfaceFinishNames.begin());
}

bool IsAxis(std::string_view word) {
    return word == "x" || word == "y" || word == "z";
}

Vec3 Axis(char letter) {
    if (letter < 'x' || letter > 'z') {
        throw Exception(fmt::format("'{}' is no axis", letter));
    }
    Vec3 axis(0);
    axis[letter - 'x'] = 1;
    return axis;
}

// Consumes words from the front of a list it does not own. References from Word point into that
// list, so they outlast later reads.
class WordReader {
public:
    WordReader(std::span<const std::string> words, const ModelScope& scope, ModelDice& dice)
        : _words(words), _scope(scope), _dice(dice) {}

    [[nodiscard]] bool AtEnd() const { return _words.empty(); }

    const std::string& Word() {
        if (AtEnd()) {
            throw Exception("a value is missing");
        }
        const std::string& word = _words.front();
        _words = _words.subspan(1);
        return word;
    }

    float Number() { return As<float>(Word(), "number"); }
    Vec4 Paint(std::string_view word) { return As<Vec4>(word, "colour"); }

    Vec3 Vector() {
        const float x = Number();
        const float y = Number();
        return {x, y, Number()};
    }

    /// Up to the next option or colour.
    std::vector<float> Numbers() {
        std::vector<float> numbers;
        while (!AtEnd() && NextIsNumber()) {
            numbers.push_back(Number());
        }
        return numbers;
    }

    std::vector<Vec3> Directions() {
        std::vector<Vec3> directions;
        // Takes words of a sign and one letter, such as +y or -x, and stops at the first of
        // another form.
        while (!AtEnd() && _words[0].size() == 2 && (_words[0][0] == '-' || _words[0][0] == '+')) {
            const std::string& word = Word();
            directions.push_back(Axis(word[1]) * (word[0] == '-' ? -1.0F : 1.0F));
        }
        return directions;
    }

private:
    template <class T>
    T As(std::string_view word, std::string_view what) {
        const ModelValue value = EvaluateModelExpression(word, _scope, _dice);
        if (!std::holds_alternative<T>(value)) {
            throw Exception(fmt::format("'{}' is no {}", word, what));
        }
        return std::get<T>(value);
    }

    // Options, finishes and gradients are ruled out first, because evaluating them would throw.
    // The trial uses a copy of the dice, so the real read that follows makes the same throws and
    // they are spent once.
    [[nodiscard]] bool NextIsNumber() const {
        const std::string& word = _words.front();
        if (std::ranges::count(Options, word) > 0 || FinishNamed(word) || word.find("..") != std::string::npos) {
            return false;
        }
        ModelDice spare = _dice;
        return std::holds_alternative<float>(EvaluateModelExpression(word, _scope, spare));
    }

    std::span<const std::string> _words;
    const ModelScope& _scope;
    ModelDice& _dice;
};

// Returns false, with nothing more consumed, when the word is not about placement; the caller then
// tries it as style.
bool ReadPlacement(const std::string& word, WordReader& reader, ModelPlacement& placement) {
    if (word == "at" || word == "on") {
        placement.Position = reader.Vector();
        placement.Standing = word == "on";
    } else if (word == "rot") {
        placement.Angles = reader.Vector();
    } else if (word == "scale") {
        const std::vector<float> by = reader.Numbers();
        if (by.size() != 1 && by.size() != 3) {
            throw Exception("scale takes one number or three");
        }
        placement.Scale = by.size() == 1 ? Vec3(by[0]) : Vec3(by[0], by[1], by[2]);
    } else if (word == "taper") {
        const std::vector<float> by = reader.Numbers();
        if (by.size() != 1 && by.size() != 2) {
            throw Exception("taper takes one number or two");
        }
        // With one number, front and back are the same element, so it applies to both directions.
        placement.Taper = {by.front(), by.back()};
    } else if (word == "skew") {
        placement.Skew.x = reader.Number();
        placement.Skew.y = reader.Number();
    } else if (word == "omit") {
        std::ranges::copy(reader.Directions(), std::back_inserter(placement.Omitted));
    } else if (word == "flip") {
        for (const char letter : reader.Word()) {
            // The letter x gives the factors -1, 1, 1. The same letter twice cancels out.
            placement.Flip *= 1.0F - 2.0F * Axis(letter);
        }
    } else if (word == "if") {
        // Several conditions must all hold. The number is read first, so that it is consumed even
        // when an earlier condition has already failed.
        placement.Shown = reader.Number() > 0 && placement.Shown;
    } else {
        return false;
    }
    return true;
}

// Changes just what the word names, so the rest of the style stays as inherited.
void ReadStyle(const std::string& word, WordReader& reader, ModelStyle& style) {
    if (word == "top") {
        style.Roof = reader.Paint(reader.Word());
    } else if (word == "bevel") {
        style.Detail.Bevel = reader.Number();
    } else if (word == "sides") {
        // The fraction is dropped before the clamp: 5.9 gives 5 sides, and 2 gives 3.
        style.Detail.Sides = std::clamp(static_cast<int>(reader.Number()), 3, 64);
    } else if (word == "smooth" || word == "flat") {
        style.Smooth = word == "smooth";
    } else if (word == "crease") {
        style.Smooth = true;
        style.Crease = std::clamp(reader.Number(), 1.0F, 179.0F);
    } else if (const auto finish = FinishNamed(word)) {
        style.Finish = *finish;
    } else if (const std::size_t dots = word.find(".."); dots != std::string::npos) {
        style.Bottom = reader.Paint(word.substr(0, dots));
        style.Top = reader.Paint(word.substr(dots + 2));
    } else {
        // Whatever nothing else has claimed must be a colour, so a misspelt option ends here with
        // an error.
        style.Bottom = style.Top = reader.Paint(word);
    }
}

} // namespace

ModelLine::ModelLine(std::string_view text) {
    std::istringstream stream{std::string(text)};
    // Splits at white space, so an expression has to be written without blanks.
    const std::vector<std::string> words{std::istream_iterator<std::string>(stream), {}};
    std::size_t at = 0;
    const auto take = [&]() -> const std::string& {
        if (at == words.size()) {
            throw Exception("the line ends too early");
        }
        return words[at++];
    };
    _kind = take();
    if (_kind == "joint" || _kind == "use") {
        _name = take();
    } else if (_kind != "group" && !IsShapeName(_kind)) {
        throw Exception(fmt::format("unknown shape '{}'", _kind));
    }
    while (at < words.size()) {
        const std::string& word = take();
        if (word == "repeat") {
            // The braces guarantee that the calls run from left to right: the count, then the step
            // along x, y and z.
            _repetitions.push_back({take(), take(), take(), take()});
        } else if (word == "ring") {
            const std::string& count = take();
            // Two entries mark a ring and four a repeat; Repetitions tells them apart by that
            // size. Without an axis the ring turns about y.
            _repetitions.push_back({count, at < words.size() && IsAxis(words[at]) ? take() : "y"});
        } else if (word == "mirror") {
            for (const char letter : take()) {
                // Each letter doubles the images, so "xz" makes four of one. The loop runs over a
                // copy, since push_back may move the vector it adds to.
                for (const Vec3 image : std::vector(_images)) {
                    _images.push_back(image * (1.0F - 2.0F * Axis(letter)));
                }
            }
        } else if (const std::size_t sign = word.find('='); sign != std::string::npos) {
            // Splits at the first '='. Assignments are kept apart from the other words, so they
            // take effect before the options wherever they stand in the line.
            _assignments.emplace_back(word.substr(0, sign), word.substr(sign + 1));
        } else {
            _words.push_back(word);
        }
    }
    // The builder has three index names to give out, i, j and k.
    if (_repetitions.size() > 3) {
        throw Exception("more than three repeats");
    }
}

std::array<ModelRepetition, 3> ModelLine::Repetitions(const ModelScope& scope, ModelDice& dice) const {
    std::array<ModelRepetition, 3> result;
    for (std::size_t i = 0; i < _repetitions.size(); ++i) {
        WordReader reader(_repetitions[i], scope, dice);
        // Nudged, so that a count such as 0.9/0.3 is 3.
        result[i].Count = static_cast<int>(std::clamp(reader.Number() + 0.001F, 0.0F, 1000.0F));
        if (_repetitions[i].size() == 2) {
            result[i].RingAxis = Axis(reader.Word()[0]);
        } else {
            result[i].Step = reader.Vector();
        }
    }
    return result;
}

// Each value goes into the scope at once, so later ones can use it: "w=2 h=w*2" gives h = 4. The
// returned scope holds this line's assignments alone.
ModelScope ModelLine::Assign(ModelScope& scope, ModelDice& dice) const {
    ModelScope assigned;
    for (const auto& [name, expression] : _assignments) {
        const ModelValue value = EvaluateModelExpression(expression, scope, dice);
        assigned[name] = scope[name] = value;
    }
    return assigned;
}

// The placement starts afresh for each call, whereas the style is changed in the caller's copy and
// so reaches the children.
ModelPlacement ModelLine::Evaluate(const ModelScope& scope, ModelDice& dice, ModelStyle& style) const {
    WordReader reader(_words, scope, dice);
    ModelPlacement placement;
    if (IsShapeName(_kind)) {
        // Sizes are the numbers straight after a shape's name. On other kinds of line a number
        // there is taken for a colour and fails.
        placement.Sizes = reader.Numbers();
    }
    while (!reader.AtEnd()) {
        const std::string& word = reader.Word();
        if (!ReadPlacement(word, reader, placement)) {
            ReadStyle(word, reader, style);
        }
    }
    return placement;
}

} // namespace kestrel::cook
