/*
 * Turns pointer notices into clicks, touches, switches and values while the control is usable.
 * `Click` and `Touch` are the path that a finger takes too, so code that calls them meets the same
 * check and sound. A button's press amount is a spring that `Update` moves on its own, apart from
 * the click. A slider's setters clamp its value at once, while its fill and handle follow when
 * `ShowValue` runs.
 */
#include "engine/canvas/controls/Controls.h"

#include "engine/base/FrameLoop.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"

namespace kestrel::engine {

bool Control::IsUsable() const {
    if (!Interactable || !IsActiveAndEnabled()) {
        return false;
    }
    // Starts at the control's own object, so a group beside it counts too. One enabled group that
    // is not interactable is enough to refuse; a disabled group is passed over.
    for (const SceneObject* object = &Object(); object; object = object->Parent()) {
        if (const auto group = object->GetComponent<CanvasGroup>(); group && group->Enabled() && !group->Interactable) {
            return false;
        }
    }
    return true;
}

void Control::PlaySound() const {
    if (Sound) {
        PerGame<CanvasSystem>().SoundRequested.Raise(Sound);
    }
}

void Button::Click() {
    if (IsUsable()) {
        PlaySound();
        Clicked.Raise();
    }
}

void Button::OnPointerDown(const PointerEvent&) {
    _held = IsUsable();
    // At once, so that even a tap inside one frame is seen to press.
    if (_held) {
        _press = 1;
        _pressSpeed = 0;
    }
}

void Button::OnPointerUp(const PointerEvent&) {
    _held = false;
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

void Button::OnPointerEnter(const PointerEvent&) {
    _inside = true;
}

void Button::OnPointerExit(const PointerEvent&) {
    _inside = false;
}

void Button::Update() {
    constexpr float Stiffness = 900;
    constexpr float Damping = 20;
    constexpr float Step = 1.0f / 240;
    // A finger that slides off lets the button spring back though it is still held, and sliding on
    // again presses it.
    const float target = _held && _inside ? 1 : 0;
    if (std::abs(_press - target) < 0.02f && std::abs(_pressSpeed) < 0.5f) {
        _press = target;
        _pressSpeed = 0;
        return;
    }
    for (float left = std::min(PerGame<FrameTime>().UnscaledDelta, FrameTime::MaxDelta); left > 0; left -= Step) {
        const float delta = std::min(left, Step);
        // The speed is updated before the position, in steps of at most 1/240 s, which keeps so
        // stiff a spring stable in long frames. Released from 1, the first full step gives a speed
        // of -900/240 = -3.75 and a press of about 0.984.
        _pressSpeed += ((target - _press) * Stiffness - _pressSpeed * Damping) * delta;
        _press += _pressSpeed * delta;
    }
}

void Button::OnDisable() {
    _held = _inside = false;
    _press = _pressSpeed = 0;
}

void TouchArea::OnPointerDown(const PointerEvent&) {
    Touch();
}

void TouchArea::Touch() {
    if (IsUsable()) {
        PlaySound();
        Touched.Raise();
    }
}

void Toggle::SetIsOn(bool isOn) {
    if (isOn != _isOn) {
        // The state and the shown objects change before the signal, so listeners find them up to
        // date.
        SetIsOnWithoutNotify(isOn);
        ValueChanged.Raise(isOn);
    }
}

void Toggle::SetIsOnWithoutNotify(bool isOn) {
    _isOn = isOn;
    if (ShownWhenOn) {
        ShownWhenOn->SetActive(isOn);
    }
    if (ShownWhenOff) {
        ShownWhenOff->SetActive(!isOn);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsUsable()) {
        PlaySound();
        SetIsOn(!_isOn);
    }
}

void Toggle::OnEnable() {
    SetIsOnWithoutNotify(_isOn);
}

void Slider::SetValue(float value) {
    const float before = _value;
    SetValueWithoutNotify(value);
    if (_value != before) {
        ValueChanged.Raise(_value);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    // Written so that what is not a number becomes the minimum.
    _value = std::max(_minValue, std::min(WholeNumbers ? std::nearbyint(value) : value, _maxValue));
}

void Slider::SetMinValue(float value) {
    _minValue = value;
    SetValue(_value);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    SetValue(_value);
}

float Slider::NormalizedValue() const {
    return InverseLerp(_minValue, _maxValue, _value);
}

void Slider::ShowValue() {
    const int axis = Vertical ? 1 : 0;
    if (Fill) {
        Vec2 end(1);
        end[axis] = NormalizedValue();
        Fill->SetAnchors(Vec2(0), end);
    }
    if (Handle) {
        Vec2 place(0.5f);
        place[axis] = NormalizedValue();
        Handle->SetAnchors(place, place);
    }
}

void Slider::OnPointerDown(const PointerEvent& event) {
    OnDrag(event);
}

bool Slider::AcceptsDrag(Vec2) const {
    return IsUsable();
}

void Slider::OnDrag(const PointerEvent& event) {
    if (!IsUsable()) {
        return;
    }
    // Anchors are fractions of the parent's rectangle, so the finger is measured there. On a track
    // from -100 to 100, a finger at 50 is 0.75 of the way, or 7.5 in a range of 0 to 10.
    const Ref<UIRect>& moved = Handle ? Handle : Fill;
    const SceneObject& track = moved ? *moved->Object().Parent() : Object();
    const Box2 rect = LocalRectOf(track);
    const int axis = Vertical ? 1 : 0;
    const float at = ToScreenOf(track).Unmap(event.Position)[axis];
    SetValue(Lerp(_minValue, _maxValue, InverseLerp(rect.Min[axis], rect.Max[axis], at)));
}

} // namespace kestrel::engine
