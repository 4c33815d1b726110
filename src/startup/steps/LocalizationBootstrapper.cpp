/*
 * Sets number formatting from the device's locale, installs the localization system and waits for
 * its texts, then tags crash reports with the region and language that the locale service gives,
 * which need not be the language of the texts.
 */
#include "startup/steps/LocalizationBootstrapper.h"

#include "analytics/crash/FirebaseCrashlytics.h"
#include "core/logging/Logs.h"
#include "engine/locale/DeviceLocale.h"
#include "ui/localization/DefaultLocalizationSystem.h"

namespace kestrel::startup {

Task<> LocalizationBootstrapper::Execute(BootstrapContext context) {
    PerGame<DeviceLocale>().UseForNumbers();
    ui::Localization::Initialize(ui::DefaultLocalizationSystem::LoadFromSettings(Logs::Localization(), true));
    co_await ui::Localization::LoadAsync(ui::CultureHelper::GetCultureForLanguage("en"), context.Token());
    analytics::FirebaseCrashlytics::SetCustomKey("region_code", _locale->GetRegion("us"));
    analytics::FirebaseCrashlytics::SetCustomKey("language_code", _locale->GetLanguage());
}

} // namespace kestrel::startup
