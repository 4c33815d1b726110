#pragma once

#include "engine/base/Enum.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/input/Input.h"

namespace kestrel::ui {

/// What a text field lets in besides nothing: line breaks and other control characters never go in.
enum class TextFilter { Any, Digits };
BOOST_DESCRIBE_ENUM(TextFilter, Any, Digits)

/// One line of text that the player types. A touch starts editing, with the caret at the touched place, and shows a
/// phone's keyboard; touching anything else, Return or losing the window's focus ends it. The arrow keys, Home and
/// End move the caret, with Shift they select, and Control-A selects everything. Typing replaces the selection.
class TextField final : public Control {
public:
    Signal<const std::string&> Changed;
    /// Return was pressed.
    Signal<const std::string&> Submitted;
    /// Editing ended, in whichever way; with the text as it stands.
    Signal<const std::string&> EditEnded;

    Ref<Label> Text;
    Ref<SceneObject> Placeholder; ///< Shown while the field is empty.
    Ref<UIRect> Caret;            ///< Below `Text`; a `Graphic` on it blinks.
    Ref<UIRect> Selection;        ///< Below `Text`.
    TextFilter Filter = TextFilter::Any;
    int MaxLength = 0; ///< In characters; 0 for no limit.

    /// UTF-8.
    [[nodiscard]] std::string Value() const;
    /// Filters and cuts the text as typing does, puts the caret at its end and raises `Changed` if it changed.
    void SetValue(std::string_view text);

    [[nodiscard]] bool IsEditing() const { return _editing; }
    void BeginEditing();
    void EndEditing();

    /// In characters. The selection runs from the anchor to the caret.
    [[nodiscard]] int CaretIndex() const { return _caret; }
    [[nodiscard]] std::pair<int, int> SelectionRange() const;
    void Place(int caret, bool extendSelection = false);
    /// As typing does: replaces the selection with what the filter lets in, up to the length allowed.
    void Type(std::string_view text);
    /// An editing key, by its SDL name; false for one that does not edit.
    bool Press(const KeyPress& key);

    [[nodiscard]] std::string_view Kind() const override { return "input"; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnDeselect() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

    KESTREL_FIELDS_AFTER(Control, Text, Placeholder, Caret, Selection, Filter, MaxLength)

private:
    [[nodiscard]] bool Admits(char32_t letter) const;
    void Replace(int from, int to, std::u32string_view with);
    void Show();

    std::u32string _value;
    int _caret = 0;
    int _anchor = 0;
    bool _editing = false;
    float _blink = 0;
    Subscription _focus;
};

} // namespace kestrel::ui
