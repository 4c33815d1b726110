/*
 * Computes numbers and positions from blends that are moved elsewhere. The numbers go through
 * `BlendInteger` and are worked out again when the blend differs from the one last applied; that
 * memory starts at the largest float, so even a first blend of 0 counts as a change. The position
 * is instead set on each update.
 */
#include "ui/widgets/counts/Interpolators.h"

#include "engine/base/Format.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Random.h"
#include "engine/base/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::ui {
namespace {

// Draws each axis on its own: a largest x of 40 gives -40 to 40. The z is not used.
Vec2 DrawOffset(Vec3 largest) {
    Random& random = PerGame<Random>();
    const float x = random.Range(-1.0f, 1.0f);
    const float y = random.Range(-1.0f, 1.0f);
    return {largest.x * x, largest.y * y};
}

} // namespace

int BlendInteger(int begin, int end, float blend) {
    // Single precision cannot hold a large count exactly, and a counter must end on its true value.
    if (blend >= 1) {
        return end;
    }
    // The difference is taken in 64 bits, as that of two ints can overflow. From 0 to 10, a blend
    // of 0.01 already gives 1.
    return CeilToInt(Clamp01(blend) * static_cast<float>(int64_t{end} - begin) + static_cast<float>(begin));
}

int NumberInterpolator::Update() {
    if (HasChanged()) {
        _blend = Blend;
        _value = BlendInteger(Begin, End, Blend);
    }
    return _value;
}

ProgressionInterpolator::Output ProgressionInterpolator::Update(bool force) {
    // Without a level service the output keeps its level of -1.
    if ((force || !Approximately(Blend, _lastAppliedBlend)) && _progressive) {
        _lastAppliedBlend = Blend;
        // Level-ups are the level-up screen's to show: a bar that fills stands full at its level.
        const auto [level, value, target] = _progressive->HeldAtLevel(_currentLevel, BlendInteger(_begin, _end, Blend));
        _output = {level, value, target};
    }
    return _output;
}

void UIInterpolatedNumber::Update() {
    if (_text && !Approximately(Blend, _blend)) {
        _blend = Blend;
        _text->SetText(ToText(BlendInteger(Begin, End, Blend), _format == Format::Seperated ? "N0" : ""));
    }
}

void UILinearBlendApplier::Update() {
    if (_interpolator && !Approximately(_progress, _duration)) {
        _progress += PerGame<FrameTime>().Delta;
        _interpolator->Blend = _progress / _duration;
    }
}

void UIInterpolatedPosition::SetStaticStartPosition(Vec3 position) {
    if (!_startPosition) {
        _startPosition = Vec3(0, position.y, position.z);
    }
}

void UIInterpolatedPosition::OnEnable() {
    _startPosition.reset();
    _beginOffset = DrawOffset(beginOffsetRandom);
    _endOffset = DrawOffset(endOffsetRandom);
}

void UIInterpolatedPosition::Update() {
    if (!end || (!begin && !_startPosition)) {
        return;
    }
    const Vec3 start = _startPosition ? *_startPosition : begin->Position();
    const Vec2 from = Vec2(start) + _beginOffset;
    const Vec2 to = Vec2(end->Position()) + _endOffset;
    // Separate blends bend the path: with x at 1 and y at 0 the object is above or below its goal,
    // still at its starting height.
    Object().SetPosition(
        Vec3(from + (to - from) * Vec2(x_blend_value, y_blend_value), begin ? begin->Position().z : start.z));
}

void UIInterpolatedPosition::OnDisable() {
    Object().SetPosition(begin ? begin->Position() : Vec3(0));
    _startPosition.reset();
}

} // namespace kestrel::ui
