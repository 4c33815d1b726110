#include "engine/locale/DeviceLocale.h"

#include "engine/base/Application.h"
#include "engine/base/Format.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>

namespace kestrel::engine {
namespace {

std::string EnvironmentLocale() {
    const icu::Locale& locale = icu::Locale::getDefault();
    const bool unset = std::string_view(locale.getVariant()) == "POSIX" || *locale.getISO3Language() == '\0';
    return unset || PerGame<Application>().Deterministic ? "en_US" : locale.getBaseName();
}

std::string Symbol(const std::string& id, icu::DecimalFormatSymbols::ENumberFormatSymbol which) {
    UErrorCode status = U_ZERO_ERROR;
    // Western digits are used everywhere, so take the separators that go with them.
    const icu::DecimalFormatSymbols symbols(icu::Locale((id + "@numbers=latn").c_str()), status);
    std::string text;
    return U_FAILURE(status) ? text : symbols.getSymbol(which).toUTF8String(text);
}

} // namespace

DeviceLocale::DeviceLocale() : DeviceLocale(EnvironmentLocale()) {}

DeviceLocale::DeviceLocale(const std::string& id) : LanguageId(id) {
    const icu::Locale locale(id.c_str());
    Language = locale.getLanguage();
    Region = locale.getCountry();
    if (!Region.empty()) {
        CurrencyCode = Symbol(id, icu::DecimalFormatSymbols::kIntlCurrencySymbol);
        CurrencySymbol = Symbol(id, icu::DecimalFormatSymbols::kCurrencySymbol);
    }
}

void DeviceLocale::UseForNumbers() const {
    SetNumberSeparators(Symbol(LanguageId, icu::DecimalFormatSymbols::kGroupingSeparatorSymbol),
                        Symbol(LanguageId, icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
}

} // namespace kestrel::engine
