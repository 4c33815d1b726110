#pragma once

#include "engine/canvas/graphics/Label.h"
#include "ui/localization/Localization.h"

namespace kestrel::engine {
class TypeRegistry;
}

namespace kestrel::ui {

/// A key of the string tables, as content writes it. The cook checks that English has it.
struct LocalizationKey : std::string {
    using std::string::string;
    using std::string::operator=;
};

/// Shows the text of a key, or of a function, from the moment it wakes and again after every change of language.
/// An empty text leaves what is shown.
class Localize : public Component, public ILocalizationListener {
public:
    /// Whether the text's direction follows the language.
    bool AllowRLT = true;

    [[nodiscard]] const std::string& Key() const { return _key; }
    void SetKey(std::string_view key);
    /// Takes the place of the key.
    void SetFunc(std::function<std::string()> func);

    void Awake() override;
    void OnDestroy() override;
    void OnLocalizationChanged() override;

    KESTREL_FIELDS(_key, AllowRLT)

protected:
    virtual void Present(const std::string& text) = 0;

private:
    LocalizationKey _key;
    std::function<std::string()> _func;
};

/// Localizes the label on its object.
class LocalizeLabel final : public Localize {
protected:
    void Present(const std::string& text) override;
};

void RegisterLocalizationTypes(TypeRegistry& types);

} // namespace kestrel::ui

namespace kestrel::engine {
KESTREL_JSON_CODEC(ui::LocalizationKey);
}
