/*
 * Turns the JSON of a controller into layers of states that refer to one another and to parameters
 * by index. The JSON is first read into structs that still hold names; the parameter list is then
 * completed, and only after that does one LayerBuilder for each layer turn names into indices. The
 * shorthands On and Next are rewritten as transition text, so they pass through the same parser as
 * written transitions. A name that cannot be found ends the read with an exception.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Notation.h"
#include "engine/base/Strings.h"

namespace kestrel::engine {
namespace {

using Controller = AnimatorController;

/// A state as it is written, before names are resolved.
struct StateText {
    std::shared_ptr<AnimationClip> Clip;
    std::vector<std::shared_ptr<AnimationClip>> Variants;
    std::vector<float> Thresholds;
    std::string By, On, Next, SpeedBy, TimeBy;
    std::optional<float> Fade;
    float Speed = 1;
    std::vector<std::shared_ptr<AnimatorStateBehaviour>> Behaviours;
    KESTREL_FIELDS(Clip, Variants, Thresholds, By, On, Next, SpeedBy, TimeBy, Fade, Speed, Behaviours)
};

struct LayerText {
    std::string Name;
    float Weight = 1;
    float Fade = 0;
    OrderedMap<std::string, StateText> States;
    std::vector<std::string> Transitions;
    KESTREL_FIELDS(Name, Weight, Fade, States, Transitions)
};

struct ControllerText : LayerText {
    OrderedMap<std::string, Json> Parameters;
    bool Hold = false;
    std::vector<LayerText> Layers;
    KESTREL_FIELDS_AFTER(LayerText, Parameters, Hold, Layers)
};

// The value picks the kind: true gives a Bool that starts at 1, a number such as 3 gives a Float
// even though it is whole, and a string names the kind and leaves the default at 0.
AnimatorParameter ReadParameter(const std::string& name, const Json& json) {
    using enum AnimatorParameterKind;
    if (json.IsBool()) {
        return {name, name, Bool, json.AsBool() ? 1.0f : 0.0f};
    }
    if (json.IsNumber()) {
        return {name, name, Float, json.AsFloat()};
    }
    // In the order of AnimatorParameterKind, because the position found is cast to it: "trigger"
    // at 3 becomes Trigger.
    constexpr std::string_view Kinds[] = {"float", "int", "bool", "trigger"};
    const auto kind = std::ranges::find(Kinds, json.AsString());
    if (kind == std::end(Kinds)) {
        throw ContentException(fmt::format("the parameter {} must be a float, int, bool or trigger", name));
    }
    return {name, name, static_cast<AnimatorParameterKind>(kind - std::begin(Kinds))};
}

// Keeps references to the parameters and the text, so both must outlive it. Build moves the layer
// out and can run once only.
class LayerBuilder {
public:
    LayerBuilder(const std::vector<AnimatorParameter>& parameters, const LayerText& text)
        : _parameters(parameters), _text(text), _layer{text.Name, text.Weight, {}} {}

    // All states come first, since transitions find them by name. Transitions are tried in the
    // order they are added: those from On, then the written ones, and those from Next last.
    Controller::Layer Build() {
        for (const auto& [name, state] : _text.States) {
            _layer.States.push_back(BuildState(name, state));
            _fades.push_back(state.Fade.value_or(_text.Fade));
        }
        if (_layer.States.empty()) {
            throw ContentException("a layer needs a state");
        }
        for (const auto& [name, state] : _text.States) {
            if (!state.On.empty()) {
                AddTransition(fmt::format("* -> {} if {}", name, state.On));
            }
        }
        for (const std::string& transition : _text.Transitions) {
            AddTransition(transition);
        }
        for (const auto& [name, state] : _text.States) {
            if (!state.Next.empty()) {
                AddTransition(fmt::format("{} -> {} at 1", name, state.Next));
            }
        }
        return std::move(_layer);
    }

private:
    Controller::State BuildState(const std::string& name, const StateText& text) const {
        Controller::State state;
        state.Name = name;
        state.Id = name;
        // A lone clip is handled as a single variant. With neither, the state has no clips and no
        // thresholds, which is accepted.
        state.Clips = text.Clip ? std::vector{text.Clip} : text.Variants;
        state.Thresholds = text.Thresholds;
        for (std::size_t i = 0; i < state.Clips.size(); ++i) {
            if (!state.Clips[i]) {
                throw ContentException(fmt::format("a variant of {} is empty", name));
            }
            if (state.Clips[i]->Name.empty()) {
                // Overrides find clips by name, so an unnamed one gets the state's, or for
                // variants the state's and its index: the second of Walk becomes Walk.1. This
                // writes to the clip object itself.
                state.Clips[i]->Name = text.Clip ? name : fmt::format("{}.{}", name, i);
            }
            if (text.Thresholds.empty()) {
                state.Thresholds.push_back(static_cast<float>(i));
            }
        }
        if (state.Thresholds.size() != state.Clips.size() || !std::ranges::is_sorted(state.Thresholds)) {
            throw ContentException(fmt::format("{} needs one rising threshold for each variant", name));
        }
        state.VariantParameter = text.By.empty() ? -1 : ParameterNamed(text.By);
        state.SpeedParameter = text.SpeedBy.empty() ? -1 : ParameterNamed(text.SpeedBy);
        state.TimeParameter = text.TimeBy.empty() ? -1 : ParameterNamed(text.TimeBy);
        state.Speed = text.Speed;
        state.Behaviours = text.Behaviours;
        return state;
    }

    // Words after the target may come in any order, and "if" is only filler. "Idle,Walk -> Jump if
    // ready fade 0.2" gives Idle and Walk each a copy with one condition and a fade of 0.2.
    void AddTransition(std::string_view text) {
        const std::vector<std::string_view> words = notation::Split(text, ' ');
        if (words.size() < 3 || words[1] != "->") {
            throw ContentException(fmt::format("expected \"FROM -> TO ...\", not {}", Strings::Quote(text)));
        }
        Controller::Transition transition;
        transition.To = StateNamed(words[2]);
        // The target's fade is the default; a "fade" word below replaces it.
        transition.Fade = _fades[transition.To];
        for (std::size_t i = 3; i < words.size(); ++i) {
            if (words[i] == "at" && i + 1 < words.size()) {
                transition.ExitTime = notation::Number(words[++i]);
            } else if (words[i] == "fade" && i + 1 < words.size()) {
                transition.Fade = notation::Number(words[++i]);
            } else if (words[i] != "if") {
                transition.Conditions.push_back(ParseCondition(words[i]));
            }
        }
        for (const int source : Sources(words[0], transition)) {
            _layer.States[source].Transitions.push_back(transition);
        }
    }

    // A leading star inverts the list: the names after it are left out. With states A, B and C,
    // "*-A -> B" yields only C when no trigger is tested, and B and C when one is.
    std::vector<int> Sources(std::string_view text, const Controller::Transition& transition) const {
        const bool fromAny = text.starts_with('*');
        std::vector<int> named;
        // Skips the star and the character after it; the limit keeps a lone star from running past
        // its end, which would throw.
        for (const std::string_view name :
             notation::Split(text.substr(fromAny ? std::min(2ul, text.size()) : 0), ',')) {
            named.push_back(StateNamed(name));
        }
        if (!fromAny) {
            return named;
        }
        // Without a trigger to use up, a state would restart itself on every frame.
        const auto usesTrigger = [this](const Controller::Condition& condition) {
            return _parameters[condition.Parameter].Kind == AnimatorParameterKind::Trigger &&
                   condition.Comparison == Controller::Condition::Test::NotEqual;
        };
        if (std::ranges::none_of(transition.Conditions, usesTrigger)) {
            named.push_back(transition.To);
        }
        std::vector<int> others;
        for (int state = 0; state < std::ssize(_layer.States); ++state) {
            if (std::ranges::find(named, state) == named.end()) {
                others.push_back(state);
            }
        }
        return others;
    }

    Controller::Condition ParseCondition(std::string_view text) const {
        using enum Controller::Condition::Test;
        // "!ready" holds while the value is 0; a bare "ready", handled at the end, holds while it
        // is not.
        if (text.starts_with('!')) {
            return {ParameterNamed(text.substr(1)), Equal, 0};
        }
        // "!=" must be tried before "=", or "mode!=2" would split into a parameter "mode!" and 2.
        constexpr std::pair<std::string_view, Controller::Condition::Test> Signs[] = {
            {"!=", NotEqual}, {"=", Equal}, {">", Greater}, {"<", Less}};
        for (const auto& [sign, test] : Signs) {
            if (const std::size_t at = text.find(sign); at != std::string_view::npos) {
                return {ParameterNamed(text.substr(0, at)), test, notation::Number(text.substr(at + sign.size()))};
            }
        }
        return {ParameterNamed(text), NotEqual, 0};
    }

    // Never gives -1: a missing name throws, so callers may index with the result unchecked.
    static int IndexOf(const auto& list, std::string_view name, std::string_view kind) {
        const auto found = std::ranges::find_if(list, [&](const auto& item) { return item.Name == name; });
        if (found == list.end()) {
            throw ContentException(fmt::format("there is no {} {}", kind, Strings::Quote(name)));
        }
        return static_cast<int>(found - list.begin());
    }
    int StateNamed(std::string_view name) const { return IndexOf(_layer.States, name, "state"); }
    int ParameterNamed(std::string_view name) const { return IndexOf(_parameters, name, "parameter"); }

    const std::vector<AnimatorParameter>& _parameters;
    const LayerText& _text;
    Controller::Layer _layer;
    std::vector<float> _fades;
};

} // namespace

/// The keys of a clip may stand among those of its state.
template <>
struct JsonCodec<StateText> {
    static void Read(JsonReader& reader, const Json& json, StateText& state) {
        // The clip's Read is handed the state's own fields and fills both from one JSON object, so
        // state.Clip and Variants are known only after it.
        detail::SlotCollector fields;
        state.Describe(fields);
        auto own = std::make_shared<AnimationClip>();
        own->Read(reader, json, std::move(fields));
        if (own->Tracks.empty() && own->Events.empty() && own->Length == 0) {
            return;
        }
        if (state.Clip || !state.Variants.empty()) {
            throw ContentException("a state has a clip, or variants, or tracks and events of its own");
        }
        state.Clip = std::move(own);
    }
};

void JsonCodec<AnimatorController>::Read(JsonReader& reader, const Json& json, AnimatorController& controller) {
    ControllerText text;
    reader.Read(json, text);
    std::vector<LayerText>& layers = text.Layers;
    // Copies just the LayerText part of the top level and puts it first, so layer 0 is the top
    // level and must have a state, while the listed layers start at 1.
    layers.insert(layers.begin(), LayerText(text));

    controller.Hold = text.Hold;
    for (const auto& [name, written] : text.Parameters) {
        controller.Parameters.push_back(ReadParameter(name, written));
    }
    for (const LayerText& layer : layers) {
        for (const auto& [name, state] : layer.States) {
            const auto& known = controller.Parameters;
            // An On that names no parameter declares a trigger. The list is searched as it grows,
            // so two states with the same On share one trigger, and a declared parameter keeps its
            // kind.
            if (!state.On.empty() && std::ranges::find(known, state.On, &AnimatorParameter::Name) == known.end()) {
                controller.Parameters.push_back({state.On, state.On, AnimatorParameterKind::Trigger});
            }
        }
    }
    for (const LayerText& layer : layers) {
        controller.Layers.push_back(LayerBuilder(controller.Parameters, layer).Build());
    }
}

} // namespace kestrel::engine
