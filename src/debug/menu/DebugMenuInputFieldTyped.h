#pragma once

#include <stdexcept>

#include "debug/menu/DebugValueText.h"
#include "debug/menu/IDebugMenuBuilder.h"

namespace kestrel::debug {

/// Thrown for typed text that is not a value of the field's type.
class DebugValueFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// A typed face of a text input field: the field's end of edit reads its text as a T, hands that to this handler,
/// and shows the text of what it returns. Text that is not a T fails the edit before the handler is called.
template <class T>
class DebugMenuInputFieldTyped final : public IDebugInputField<T>,
                                       public std::enable_shared_from_this<DebugMenuInputFieldTyped<T>> {
public:
    /// Binds the field's end of edit; the field then keeps this wrapper alive.
    static std::shared_ptr<DebugMenuInputFieldTyped> Wrap(const Ref<IDebugInputField<>>& field) {
        auto typed = std::shared_ptr<DebugMenuInputFieldTyped>(new DebugMenuInputFieldTyped(field));
        field->OnEndEdit().Bind([typed](std::string text, CancellationToken token) {
            return EndEdit(typed, std::move(text), std::move(token));
        });
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>) {
            field->SetContent(FieldContentType::Integer);
        } else if constexpr (std::is_floating_point_v<T>) {
            field->SetContent(FieldContentType::Decimal);
        } else {
            field->SetContent(FieldContentType::Any);
        }
        return typed;
    }

    [[nodiscard]] Ref<SceneObject> sceneObject() const override { return _field->sceneObject(); }
    void SetLabel(std::string_view label) override { _field->SetLabel(label); }
    [[nodiscard]] T Value() const override { return Parse(_field->Value()); }
    void SetValue(const T& value) override { _field->SetValue(DebugValueText<T>::Format(value)); }
    void SetContent(FieldContentType content) override { _field->SetContent(content); }
    [[nodiscard]] core::ValueHandler<T>& OnEndEdit() override { return _handler; }

    static T Parse(std::string_view text) {
        std::optional<T> value = DebugValueText<T>::Parse(text);
        if (!value) {
            throw DebugValueFormatException("\"" + std::string(text) + "\" is not a valid value");
        }
        return std::move(*value);
    }

private:
    explicit DebugMenuInputFieldTyped(Ref<IDebugInputField<>> field) : _field(std::move(field)) {}

    static Task<std::string> EndEdit(std::shared_ptr<DebugMenuInputFieldTyped> self, std::string,
                                     CancellationToken token) {
        const T value = Parse(self->_field->Value());
        const T accepted = co_await self->_handler.Handler(value, token);
        co_return DebugValueText<T>::Format(accepted);
    }

    Ref<IDebugInputField<>> _field;
    core::ValueHandler<T> _handler;
};

template <class T>
std::shared_ptr<IDebugInputField<T>> IDebugMenuBuilder::InputFieldTyped(std::string_view label, const T& value,
                                                                        const With<IDebugInputField<T>>& withAction) {
    auto typed = DebugMenuInputFieldTyped<T>::Wrap(TypedInputField());
    typed->SetLabel(label);
    typed->SetValue(value);
    if (withAction) {
        withAction(*typed);
    }
    return typed;
}

} // namespace kestrel::debug
