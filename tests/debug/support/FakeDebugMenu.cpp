/*
 * Records what a panel builds as a tree: a builder holds items and inner builders in one list, in
 * the order they were added. A factory method creates the item, stores it, fills in its starting
 * text and then hands it to the caller's action, so the action can overrule those values. Lookups
 * and the outline read the list in force, while cleared entries wait in a second list until
 * Release drops both.
 */
#include "debug/support/FakeDebugMenu.h"

namespace kestrel::debug {

template <class T>
Ref<T> FakeBuilder::Add(std::string kind, std::string_view label) {
    auto item = std::make_shared<T>();
    item->Kind = std::move(kind);
    item->Label = label;
    _items.emplace_back(item);
    // The entry in _items owns the item; the Ref is made from the bare pointer.
    return Ref<T>(item.get());
}

IDebugMenuBuilder& FakeBuilder::Clear() {
    // As in the kit, the cleared items go at the end of the frame: a handler may be running in one of them.
    _cleared.insert(_cleared.end(), _items.begin(), _items.end());
    _items.clear();
    return *this;
}

void FakeBuilder::Release() {
    // The entries move to a local first, so an inner builder stays alive while its own Release
    // runs, and whatever is destroyed at the end of this function finds both lists already empty.
    std::vector<Entry> entries = std::move(_items);
    entries.insert(entries.end(), _cleared.begin(), _cleared.end());
    _items.clear();
    _cleared.clear();
    for (const Entry& entry : entries) {
        if (const auto* inner = std::get_if<std::shared_ptr<FakeBuilder>>(&entry)) {
            (*inner)->Release();
        }
    }
}

std::shared_ptr<IDebugMenuBuilder> FakeBuilder::Group(const With<IDebugMenuBuilder>& withAction) {
    auto group = std::make_shared<FakeBuilder>("Group");
    // Stored before the action runs, so anything the action adds to this builder comes after the
    // group.
    _items.emplace_back(group);
    if (withAction) {
        withAction(*group);
    }
    return group;
}

std::shared_ptr<IDebugMenuBuilder> FakeBuilder::Foldout(std::string_view label,
                                                        const With<IDebugMenuBuilder>& withAction) {
    auto foldout = std::make_shared<FakeBuilder>("Foldout", std::string(label));
    _items.emplace_back(foldout);
    if (withAction) {
        withAction(*foldout);
    }
    return foldout;
}

namespace {

template <class T, class Interface>
Ref<Interface> With(Ref<T> item, const IDebugMenuBuilder::With<Interface>& withAction) {
    if (withAction) {
        withAction(*item);
    }
    return item;
}

} // namespace

Ref<IDebugMenuHeader> FakeBuilder::Header(std::string_view label, const With<IDebugMenuHeader>& withAction) {
    // The qualified name is needed: inside the class, With alone means the callback type inherited
    // from IDebugMenuBuilder.
    return debug::With(Add<FakeHeader>("Header", label), withAction);
}

Ref<IDebugMenuButton> FakeBuilder::Button(std::string_view label, const With<IDebugMenuButton>& withAction) {
    return debug::With(Add<FakeButton>("Button", label), withAction);
}

Ref<IDebugMenuSlider> FakeBuilder::Slider(std::string_view label, const With<IDebugMenuSlider>& withAction) {
    return debug::With(Add<FakeSlider>("Slider", label), withAction);
}

Ref<IDebugField> FakeBuilder::Field(std::string_view label, std::string_view value,
                                    const With<IDebugField>& withAction) {
    const Ref<FakeField> field = Add<FakeField>("Field", label);
    field->Shown = value;
    return debug::With(field, withAction);
}

Ref<IDebugInputField<>> FakeBuilder::InputField(std::string_view label, std::string_view value,
                                                const With<IDebugInputField<>>& withAction) {
    const Ref<FakeInputField> field = Add<FakeInputField>("InputField", label);
    // The starting text counts as accepted too, as if the program had set it.
    field->Text = field->Accepted = value;
    return debug::With(field, withAction);
}

Ref<IDebugToggle> FakeBuilder::Toggle(std::string_view label, const With<IDebugToggle>& withAction) {
    return debug::With(Add<FakeToggle>("Toggle", label), withAction);
}

Ref<IDebugDropdown> FakeBuilder::Dropdown(const With<IDebugDropdown>& withAction) {
    // First looks for an empty label, which is why choices are stored with one.
    return debug::With(Add<FakeDropdown>("Dropdown", ""), withAction);
}

Ref<IDebugRadios> FakeBuilder::Radios(const With<IDebugRadios>& withAction) {
    return debug::With(Add<FakeRadios>("Radios", ""), withAction);
}

std::vector<std::string> FakeBuilder::Outline() const {
    std::vector<std::string> outline;
    for (const auto& item : _items) {
        if (const auto* element = std::get_if<std::shared_ptr<FakeItem>>(&item)) {
            outline.push_back((*element)->Kind + ":" + (*element)->Label);
        } else {
            const FakeBuilder& inner = *std::get<std::shared_ptr<FakeBuilder>>(item);
            outline.push_back(inner.Kind + ":" + inner.Label);
            // Each level adds two spaces to lines that the inner builder has already indented, so
            // an item two groups down ends up with four.
            for (std::string& line : inner.Outline()) {
                outline.push_back("  " + line);
            }
        }
    }
    return outline;
}

} // namespace kestrel::debug
