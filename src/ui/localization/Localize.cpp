/*
 * Finds the text for a key or a function and presents it again after each change of language.
 * SetKey, SetFunc, Awake and the listener call all end in OnLocalizationChanged, which picks the
 * text and hands it to Present. The codec at the end reads and writes keys in content, and can
 * refuse one that English lacks.
 */
#include "ui/localization/Localize.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/scene/SceneObject.h"
#include "ui/localization/FontLoaders.h"
#include "ui/localization/LocalizationLoader.h"

namespace kestrel::ui {
namespace {

/// For the cook's check of keys.
struct EnglishStrings {
    // The address comes out as "localization_strings_en".
    Json Table =
        Json::Parse(PerGame<Assets>().Load<TextAsset>(std::string(LanguageManifest::TablePrefix) + "en")->Text);
};

} // namespace

void Localize::SetKey(std::string_view key) {
    // While a function is set, the new key is kept but the function still supplies the text.
    _key = key;
    OnLocalizationChanged();
}

void Localize::SetFunc(std::function<std::string()> func) {
    _func = std::move(func);
    OnLocalizationChanged();
}

void Localize::Awake() {
    // Registered by reference, so OnDestroy must take it off the list again.
    Localization::RegisterListener(*this);
    OnLocalizationChanged();
}

void Localize::OnDestroy() {
    Localization::UnregisterListener(*this);
}

void Localize::OnLocalizationChanged() {
    // An empty key is never looked up.
    const std::string text = _func ? _func() : (_key.empty() ? "" : Localization::GetString(_key));
    if (!text.empty()) {
        Present(text);
    }
}

void LocalizeLabel::Present(const std::string& text) {
    if (const Ref<Label> label = Object().GetComponent<Label>()) {
        label->SetText(text);
        if (AllowRLT) {
            label->RightToLeft = Localization::IsRightToLeftText();
        }
    }
}

void RegisterLocalizationTypes(TypeRegistry& types) {
    types.Add<LocalizeLabel, LocalizationGlobalCultureFontFallbacks, LocalizationCultureFontFallbacks>();
}

} // namespace kestrel::ui

namespace kestrel::engine {

void JsonCodec<ui::LocalizationKey>::Read(JsonReader&, const Json& json, ui::LocalizationKey& value) {
    value = json.AsString();
    // The table is consulted only while checking, and an empty key passes as "no text".
    if (PerGame<Assets>().Checking && !value.empty() && !PerGame<ui::EnglishStrings>().Table.Find(value)) {
        throw JsonValueException("strings/en has no text for \"" + value + "\"");
    }
}

Json JsonCodec<ui::LocalizationKey>::Write(const ui::LocalizationKey& value, JsonDialect) {
    return value.c_str();
}

} // namespace kestrel::engine
