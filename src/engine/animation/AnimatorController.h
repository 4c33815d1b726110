#pragma once

#include "engine/animation/AnimationClip.h"

namespace kestrel::engine {

class Animator;

/// The hash of the name of a parameter or a state; the same in every process, so it can be a constant.
class AnimatorId {
public:
    constexpr AnimatorId() = default;
    constexpr AnimatorId(int hash) : _hash(hash) {}
    constexpr AnimatorId(std::string_view name) {
        unsigned hash = 2166136261U;
        for (const char letter : name) {
            hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619U;
        }
        _hash = static_cast<int>(hash);
    }
    constexpr AnimatorId(const char* name) : AnimatorId(std::string_view(name)) {}
    AnimatorId(const std::string& name) : AnimatorId(std::string_view(name)) {}

    [[nodiscard]] constexpr int Hash() const { return _hash; }
    bool operator==(const AnimatorId&) const = default;

private:
    int _hash = 0;
};

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    AnimatorId Id;
    AnimatorParameterKind Kind = AnimatorParameterKind::Float;
    float Default = 0;
};

struct AnimatorStateInfo {
    std::string_view Name;
    int Layer = 0;
    float NormalizedTime = 0; ///< In lengths of the clip; it goes on past 1.
};

/// Code attached to a state. Each animator works with copies of its own, so a behaviour may keep state.
class AnimatorStateBehaviour : public Asset {
public:
    [[nodiscard]] virtual std::unique_ptr<AnimatorStateBehaviour> Clone() const = 0;
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

/// The base to derive a behaviour from.
template <class Self>
class StateBehaviour : public AnimatorStateBehaviour {
public:
    [[nodiscard]] std::unique_ptr<AnimatorStateBehaviour> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

/// Layers of states and the rules for going between them. See docs/content/animation.md.
/// Parameters and states refer to one another by index; -1 is none.
class AnimatorController : public Asset {
public:
    struct Condition {
        enum class Test { Equal, NotEqual, Greater, Less };
        int Parameter = -1;
        Test Comparison = Test::NotEqual;
        float Value = 0;
    };
    struct Transition {
        int To = -1;
        std::vector<Condition> Conditions;
        std::optional<float> ExitTime;
        float Fade = 0;
    };
    struct State {
        std::string Name;
        AnimatorId Id;
        std::vector<std::shared_ptr<AnimationClip>> Clips;
        std::vector<float> Thresholds; ///< One for each clip, rising.
        int VariantParameter = -1;
        float Speed = 1;
        int SpeedParameter = -1;
        int TimeParameter = -1;
        std::vector<std::shared_ptr<AnimatorStateBehaviour>> Behaviours;
        std::vector<Transition> Transitions; ///< In the order in which they are tried.
    };
    struct Layer {
        std::string Name;
        float Weight = 1;
        std::vector<State> States; ///< Never empty; the first is the start.
    };

    std::vector<AnimatorParameter> Parameters;
    std::vector<Layer> Layers;
    bool Hold = false; ///< What the current state does not key keeps its last value.

    /// Every clip once, in the order written.
    [[nodiscard]] std::vector<std::shared_ptr<AnimationClip>> AnimationClips() const;
    void Check() const override;
};

/// Replaces clips of a controller by their names.
class AnimatorOverrideController : public Asset {
public:
    std::string Name; ///< That of its file, unless it gives one.
    std::shared_ptr<AnimatorController> Controller;
    OrderedMap<std::string, std::shared_ptr<AnimationClip>> Clips;
    KESTREL_FIELDS(Name, Controller, Clips)

    /// The clip that plays in place of `base`; `base` itself when there is none.
    [[nodiscard]] std::shared_ptr<AnimationClip> Resolve(const std::shared_ptr<AnimationClip>& base) const;
    /// Animators that are playing this set take the clip up on their next frame.
    void Override(const std::string& baseName, std::shared_ptr<AnimationClip> clip);
    [[nodiscard]] int Revision() const { return _revision; }

    void OnLoaded() override;
    void Check() const override;

private:
    int _revision = 0;
};

template <>
struct JsonCodec<AnimatorController> {
    static void Read(JsonReader& reader, const Json& json, AnimatorController& controller);
};

} // namespace kestrel::engine
