#pragma once

#include "core/container/DiContainer.h"
#include "engine/canvas/graphics/Label.h"

// Numbers and positions that follow a blend from 0 to 1, which a clip animates.

namespace kestrel::profile {
class IPlayerLevelService;
}

namespace kestrel::ui {

/// Rounded up; the blend is clamped.
[[nodiscard]] int BlendInteger(int begin, int end, float blend);

struct NumberInterpolator {
    int Begin = 0;
    int End = 0;
    float Blend = 0;
    KESTREL_FIELDS(Begin, End, Blend)

    NumberInterpolator() = default;
    NumberInterpolator(int begin, int end) : Begin(begin), End(end) {}

    /// Computed anew only when the blend has changed.
    int Update();
    [[nodiscard]] bool HasChanged() const { return !Approximately(Blend, _blend); }
    [[nodiscard]] bool IsFinished() const { return Approximately(Blend, 1); }

private:
    int _value = std::numeric_limits<int>::max();
    float _blend = std::numeric_limits<float>::max();
};

/// Counts experience within one level.
struct ProgressionInterpolator {
    struct Output {
        int Level = -1; ///< -1 until it has been computed.
        int Value = 0;
        int Target = 0;
    };

    float Blend = 0;
    KESTREL_FIELDS(Blend)

    ProgressionInterpolator() = default;
    ProgressionInterpolator(int begin, int end, int currentLevel, const profile::IPlayerLevelService* progressive)
        : _begin(begin), _end(end), _progressive(progressive), _currentLevel(currentLevel) {}

    Output Update(bool force);

private:
    int _begin = 0;
    int _end = 0;
    const profile::IPlayerLevelService* _progressive = nullptr;
    float _lastAppliedBlend = std::numeric_limits<float>::max();
    int _currentLevel = 0;
    Output _output;
};

class NumberInterpolatorWidget final : public Component {
public:
    NumberInterpolator Interpolator;
    KESTREL_FIELDS(Interpolator)
};

/// A label that counts from `Begin` to `End`. It changes only when the blend does.
class UIInterpolatedNumber final : public Component {
public:
    enum class Format { Default, Seperated };
    BOOST_DESCRIBE_NESTED_ENUM(Format, Default, Seperated)

    int Begin = 0;
    int End = 0;
    float Blend = 0;

    void Update() override;

    KESTREL_FIELDS(_text, _format, Begin, End, Blend)

private:
    Ref<Label> _text;
    Format _format = Format::Default;
    float _blend = std::numeric_limits<float>::max();
};

/// Moves a number's blend evenly, in game time.
class UILinearBlendApplier final : public Component {
public:
    void Update() override;

    KESTREL_FIELDS(_duration, _interpolator)

private:
    float _duration = 0;
    Ref<UIInterpolatedNumber> _interpolator;
    float _progress = 0;
};

/// Flies its object from one object to another, with a blend for each axis.
class UIInterpolatedPosition final : public Component {
public:
    Ref<SceneObject> begin;
    Ref<SceneObject> end;
    /// The largest offsets; they are drawn whenever the component is enabled.
    Vec3 beginOffsetRandom{0};
    Vec3 endOffsetRandom{0};
    float x_blend_value = 0;
    float y_blend_value = 0;

    /// Starts from the middle of the screen at this height. The first call holds until the component is disabled.
    void SetStaticStartPosition(Vec3 position);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    KESTREL_FIELDS(begin, end, beginOffsetRandom, endOffsetRandom, x_blend_value, y_blend_value)
    KESTREL_OPTIONAL(begin, end)

private:
    Vec2 _beginOffset{0};
    Vec2 _endOffset{0};
    std::optional<Vec3> _startPosition;
};

} // namespace kestrel::ui
