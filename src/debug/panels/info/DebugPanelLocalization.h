#pragma once

#include "debug/menu/IDebugMenuBuilder.h"
#include "ui/localization/Cultures.h"

namespace kestrel::debug {

/// The language of the game's texts, which can be switched among those available, and what the device's locale says.
class DebugPanelLocalization final : public IDebugPanel {
public:
    explicit DebugPanelLocalization(std::shared_ptr<ui::ILocaleServices> localeServices)
        : _localeServices(std::move(localeServices)) {}

    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    static Task<std::string> LoadCulture(std::string languageName, CancellationToken token);

    std::shared_ptr<ui::ILocaleServices> _localeServices;
};

} // namespace kestrel::debug
