#pragma once

#include "startup/bootstrap/BootstrapStep.h"
#include "ui/localization/Cultures.h"

namespace kestrel::startup {

/// Installs the localization system and loads the English texts, whatever the device's language.
class LocalizationBootstrapper final : public IBootstrapExecutable {
public:
    explicit LocalizationBootstrapper(std::shared_ptr<ui::ILocaleServices> locale) : _locale(std::move(locale)) {}

    Task<> Execute(BootstrapContext context) override;

private:
    std::shared_ptr<ui::ILocaleServices> _locale;
};

} // namespace kestrel::startup
