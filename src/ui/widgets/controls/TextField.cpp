/*
 * Holds a line of text as UTF-32 with a caret and an anchor, both counted in characters, and edits
 * it from key presses and typed text. Typed text, SetValue and the deleting keys all end in
 * Replace, which changes the text, places the caret, updates the label and raises Changed. Update
 * takes the frame's input while editing is on, and LateUpdate lays out the caret and selection
 * from the label's caret stops. Editing starts with a touch or a call to BeginEditing and stops
 * through EndEditing.
 */
#include "ui/widgets/controls/TextField.h"

#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/Strings.h"
#include "engine/canvas/graphics/Graphic.h"

namespace kestrel::ui {
namespace {

constexpr float BlinkSeconds = 0.53f;

void SetShown(const Ref<UIRect>& rect, bool shown) {
    if (rect && rect->Object().ActiveSelf() != shown) {
        rect->Object().SetActive(shown);
    }
}

} // namespace

std::string TextField::Value() const {
    return Strings::ToUtf8(_value);
}

void TextField::SetValue(std::string_view text) {
    // Selects the whole old text, so that Type replaces all of it and the length limit counts only
    // the new text.
    _anchor = 0;
    _caret = static_cast<int>(_value.size());
    Type(text);
    _anchor = _caret;
}

std::pair<int, int> TextField::SelectionRange() const {
    return std::minmax(_anchor, _caret);
}

void TextField::Place(int caret, bool extendSelection) {
    _caret = std::clamp(caret, 0, static_cast<int>(_value.size()));
    _anchor = extendSelection ? _anchor : _caret;
    _blink = 0;
}

bool TextField::Admits(char32_t letter) const {
    if (letter < 0x20 || letter == 0x7F) {
        return false;
    }
    // Only the ASCII digits pass; digits of other scripts do not.
    return Filter == TextFilter::Any || (letter >= '0' && letter <= '9');
}

void TextField::Type(std::string_view text) {
    const auto [from, to] = SelectionRange();
    std::u32string admitted;
    std::ranges::copy_if(Strings::ToUtf32(text), std::back_inserter(admitted),
                         [this](char32_t c) { return Admits(c); });
    if (MaxLength > 0) {
        // The selected letters are about to go, so they count as room: with a limit of 10, 8
        // letters and 3 of them selected, 5 more fit. Text already over the limit can make this
        // negative, hence the max below.
        const int room = MaxLength - static_cast<int>(_value.size()) + (to - from);
        admitted.resize(std::min(admitted.size(), static_cast<std::size_t>(std::max(room, 0))));
    }
    Replace(from, to, admitted);
}

void TextField::Replace(int from, int to, std::u32string_view with) {
    const std::u32string before = _value;
    _value.replace(from, to - from, with);
    Place(from + static_cast<int>(with.size()));
    Show();
    // Replacing text with the same text raises nothing. Listeners run last, when caret and label
    // already match the new value.
    if (_value != before) {
        Changed.Raise(Value());
    }
}

bool TextField::Press(const KeyPress& key) {
    const auto [from, to] = SelectionRange();
    const int end = static_cast<int>(_value.size());
    const std::string_view name = key.Name;
    if (name == "Backspace" || name == "Delete") {
        if (from != to) {
            Replace(from, to, {});
        } else if (name == "Backspace" && _caret > 0) {
            Replace(_caret - 1, _caret, {});
        } else if (name == "Delete" && _caret < end) {
            Replace(_caret, _caret + 1, {});
        }
    } else if (name == "Left" || name == "Right") {
        const bool left = name == "Left";
        // Without Shift, an arrow only drops the selection: with 2 to 5 selected, Left goes to 2
        // and Right to 5, not a letter further.
        const bool collapse = from != to && !key.Shift;
        Place(collapse ? (left ? from : to) : _caret + (left ? -1 : 1), key.Shift);
    } else if (name == "Home" || name == "End") {
        Place(name == "Home" ? 0 : end, key.Shift);
    } else if (name == "A" && key.Control) {
        _anchor = 0;
        _caret = end;
    } else if (name == "Return" || name == "Keypad Enter") {
        // Submitted comes before the EditEnded that EndEditing raises.
        Submitted.Raise(Value());
        EndEditing();
    } else if (name == "Escape") {
        EndEditing();
    } else {
        return false;
    }
    return true;
}

void TextField::BeginEditing() {
    if (!IsUsable()) {
        return;
    }
    _editing = true;
    _blink = 0;
    const Box2 area = ToScreenOf(Object()).BoundsOf(LocalRectOf(Object()));
    PerGame<Input>().BeginTextInput(area.Min, area.Max);
}

void TextField::EndEditing() {
    // Touches elsewhere, Return, a lost focus and disabling all lead here; the exchange makes a
    // second call do nothing.
    if (std::exchange(_editing, false)) {
        _anchor = _caret;
        PerGame<Input>().EndTextInput();
        SetShown(Caret, false);
        SetShown(Selection, false);
        EditEnded.Raise(Value());
    }
}

void TextField::OnPointerDown(const PointerEvent& event) {
    if (!IsUsable()) {
        return;
    }
    BeginEditing();
    if (!Text) {
        Place(static_cast<int>(_value.size()));
        return;
    }
    const float x = ToScreenOf(Text->Object()).Unmap(event.Position).x;
    const std::vector<float> stops = Text->CaretStops();
    // The index of the nearest stop is the caret index: with stops at 0, 10 and 22, a touch at 14
    // gives 1.
    const auto nearest = std::ranges::min_element(stops, {}, [x](float stop) { return std::abs(stop - x); });
    Place(static_cast<int>(nearest - stops.begin()));
}

void TextField::OnDeselect() {
    EndEditing();
}

void TextField::Awake() {
    Show();
}

void TextField::OnEnable() {
    _focus = PerGame<Application>().FocusChanged.Subscribe([this](bool focused) {
        // A phone hides its keyboard when the game goes to the background, and the field stops taking text.
        if (!focused) {
            EndEditing();
        }
    });
}

void TextField::OnDisable() {
    _focus.Reset();
    EndEditing();
}

void TextField::Update() {
    if (!_editing) {
        return;
    }
    if (!IsUsable()) {
        EndEditing();
        return;
    }
    const Input& input = PerGame<Input>();
    for (const KeyPress& key : input.KeyPresses()) {
        // A key such as Return may end editing midway; the frame's later keys and typed text are
        // then dropped.
        if (_editing) {
            Press(key);
        }
    }
    if (_editing && !input.TypedText().empty()) {
        Type(input.TypedText());
    }
    _blink += PerGame<FrameTime>().UnscaledDelta;
}

void TextField::LateUpdate() {
    if (!_editing || !Text) {
        return;
    }
    const std::vector<float> stops = Text->CaretStops();
    // An index past the last stop uses the last one; there has to be at least one stop.
    const auto stopAt = [&](int index) { return stops[std::min<std::size_t>(index, stops.size() - 1)]; };
    const float left = LocalRectOf(Text->Object()).Min.x;
    const auto [from, to] = SelectionRange();
    SetShown(Caret, true);
    SetShown(Selection, from != to);
    if (Caret) {
        // Anchored to the left edge, so the position is the stop's distance from the left of the
        // label.
        Caret->SetAnchors({0, 0.5f}, {0, 0.5f});
        Caret->SetAnchoredPosition({stopAt(_caret) - left, 0});
        if (const Ref<Graphic> look = Caret->Object().GetComponent<Graphic>()) {
            // Steady while the player types or moves it, then on and off.
            look->Tint.A = std::fmod(_blink, 2 * BlinkSeconds) < BlinkSeconds ? 1.0f : 0.0f;
        }
    }
    if (Selection && from != to) {
        Selection->SetAnchors({0, 0.5f}, {0, 0.5f});
        Selection->SetPivot({0, 0.5f});
        Selection->SetAnchoredPosition({stopAt(from) - left, 0});
        Selection->SetSizeDelta({stopAt(to) - stopAt(from), Selection->SizeDelta().y});
    }
}

void TextField::Show() {
    if (Text) {
        Text->SetText(Strings::ToUtf8(_value));
    }
    if (Placeholder) {
        Placeholder->SetActive(_value.empty());
    }
}

} // namespace kestrel::ui
