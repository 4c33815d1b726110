#pragma once

#include "engine/base/Signal.h"
#include "engine/canvas/controls/Pointer.h"
#include "engine/canvas/layout/UIRect.h"

namespace kestrel::engine {

/// Something that the player operates by touching its object's rectangle.
class Control : public Component, public IPointerHandler {
public:
    /// A control that is not interactable still stops touches.
    bool Interactable = true;
    float TouchMargin = 0; ///< Canvas units by which the touchable area exceeds the rectangle.
    AssetRef Sound;        ///< The sound event for a click.

    /// Enabled, active, interactable, and in no canvas group that is not.
    [[nodiscard]] bool IsUsable() const;
    [[nodiscard]] virtual std::string_view Kind() const = 0;

    KESTREL_FIELDS(Interactable, TouchMargin, Sound)

protected:
    void PlaySound() const;
};

/// Shrinks and sinks while it is held, springs back, and is drawn grey while it is not interactable.
class Button : public Control {
public:
    Signal<> Clicked;
    float PressScale = 0.95f;
    bool GrayWhenDisabled = true;

    /// As a tap does; nothing happens unless the button is usable.
    void Click();
    /// 0 at rest and 1 when held; it swings below 0 on release.
    [[nodiscard]] float PressAmount() const { return _press; }

    [[nodiscard]] std::string_view Kind() const override { return "button"; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void Update() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(Control, PressScale, GrayWhenDisabled)

private:
    bool _held = false;
    bool _inside = false;
    float _press = 0;
    float _pressSpeed = 0;
};

/// An invisible area that answers as soon as a finger goes down on it. Disable it to let touches through.
class TouchArea : public Control {
public:
    Signal<> Touched;

    /// As a finger does; nothing happens unless the area is usable.
    void Touch();

    [[nodiscard]] std::string_view Kind() const override { return "touch"; }
    void OnPointerDown(const PointerEvent& event) override;
};

class Toggle : public Control {
public:
    Signal<bool> ValueChanged;
    Ref<SceneObject> ShownWhenOn;
    Ref<SceneObject> ShownWhenOff;

    [[nodiscard]] bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

    [[nodiscard]] std::string_view Kind() const override { return "toggle"; }
    void OnPointerClick(const PointerEvent& event) override;
    void OnEnable() override;

    KESTREL_FIELDS_AFTER(Control, _isOn, ShownWhenOn, ShownWhenOff)
    KESTREL_OPTIONAL(ShownWhenOn, ShownWhenOff)

private:
    bool _isOn = false;
};

/// A value in a range, shown by stretching a fill and moving a handle inside their parents.
/// One that is not interactable is a progress bar and takes no touches.
class Slider : public Control, public IDragHandler {
public:
    Signal<float> ValueChanged;
    Ref<UIRect> Fill;
    Ref<UIRect> Handle;
    bool WholeNumbers = false;
    bool Vertical = false;

    [[nodiscard]] float Value() const { return _value; }
    /// Clamps; raises `ValueChanged` when the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    [[nodiscard]] float MinValue() const { return _minValue; }
    [[nodiscard]] float MaxValue() const { return _maxValue; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    /// 0..1.
    [[nodiscard]] float NormalizedValue() const;

    /// Puts the fill and the handle in place; the canvas calls it before layout, so clips may write the value.
    void ShowValue();

    [[nodiscard]] std::string_view Kind() const override { return "slider"; }
    void OnPointerDown(const PointerEvent& event) override;
    [[nodiscard]] bool AcceptsDrag(Vec2 movement) const override;
    void OnDrag(const PointerEvent& event) override;

    KESTREL_FIELDS_AFTER(Control, _value, _minValue, _maxValue, Fill, Handle, WholeNumbers, Vertical)
    KESTREL_OPTIONAL(Fill, Handle)

private:
    float _value = 0;
    float _minValue = 0;
    float _maxValue = 1;
};

} // namespace kestrel::engine
