/*
 * Builds a dropdown that switches the language of the texts, and rows of what the locale services
 * report. The three-letter language name links the two methods: BuildPanel makes it each item's
 * name, and the change handler passes the chosen one to LoadCulture, which looks the culture up
 * again and loads it.
 */
#include "debug/panels/info/DebugPanelLocalization.h"

#include "ui/localization/Localization.h"

namespace kestrel::debug {

void DebugPanelLocalization::BuildPanel(IDebugMenuBuilder& root) {
    const std::shared_ptr<IDebugMenuBuilder> group = root.Group();
    group->Header("LOCALIZATION");
    group->Field("INITIALIZED", ui::Localization::IsInitialized() ? "True" : "False");
    group->Dropdown([](IDebugDropdown& dropdown) {
        const std::optional<Culture> current = ui::Localization::CurrentCulture();
        // Without a current culture this is empty, so no named culture is marked as selected.
        const std::string currentName = current ? current->ThreeLetterLanguageName() : std::string();
        std::vector<DebugItem> items;
        for (const Culture& culture : ui::Localization::AvailableCultures().value_or(std::vector<Culture>())) {
            const std::string name = culture.ThreeLetterLanguageName();
            items.emplace_back(name, culture.DisplayName(), name == currentName);
        }
        dropdown.SetItems(std::move(items));
        dropdown.onChange().Bind(
            [](std::string name, CancellationToken token) { return LoadCulture(std::move(name), std::move(token)); });
    });
    group->Header("PRECISE LOCALE SETTINGS");
    group->Field("Language", _localeServices->GetLanguage());
    group->Field("Region", _localeServices->GetRegion("us"));
    group->Field("Currency Code", _localeServices->GetCurrencyCode());
    group->Field("Currency Symbol", _localeServices->GetCurrencySymbol());
    group->Field("Language ID", _localeServices->GetLanguageID());
}

// A coroutine, so the name and token are taken by value to stay valid across the await. The name
// is returned even if no culture matches and nothing was loaded.
Task<std::string> DebugPanelLocalization::LoadCulture(std::string languageName, CancellationToken token) {
    for (const Culture& culture : ui::Localization::AvailableCultures().value_or(std::vector<Culture>())) {
        if (culture.ThreeLetterLanguageName() == languageName) {
            co_await ui::Localization::LoadAsync(culture, token);
            break;
        }
    }
    co_return languageName;
}

} // namespace kestrel::debug
