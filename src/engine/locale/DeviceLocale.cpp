#include "engine/locale/DeviceLocale.h"

#include "engine/base/Application.h"
#include "engine/base/Format.h"

#include <unicode/locid.h>
#include <unicode/ucurr.h>
#include <unicode/ures.h>

namespace kestrel::engine {
namespace {

// The locale data is read through the common library alone: the one of formatting, which would read the same
// records, is some megabytes of code and data that a game of a few numbers does not need.

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

constexpr const char* NoCurrencyCode = "\u00a4\u00a4";
constexpr const char* NoCurrencySymbol = "\u00a4";
/// Far more than any chain of parents in the data.
constexpr int MostParents = 8;

std::string EnvironmentLocale() {
    const icu::Locale& locale = icu::Locale::getDefault();
    const bool unset = std::string_view(locale.getVariant()) == "POSIX" || *locale.getISO3Language() == '\0';
    return unset || PerGame<Application>().Deterministic ? "en_US" : locale.getBaseName();
}

std::string Utf8(const UChar* text, std::int32_t length) {
    std::string utf8;
    return icu::UnicodeString(text, length).toUTF8String(utf8);
}

/// The locale whose records a locale's own lack fall back to: named in the data where it is not the one with the last
/// part cut off ("es_419" for "es_MX").
std::string ParentOf(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    const Bundle own(ures_openDirect(nullptr, locale.c_str(), &status), &ures_close);
    std::int32_t length = 0;
    const UChar* named = ures_getStringByKey(own.get(), "%%Parent", &length, &status);
    if (U_SUCCESS(status)) {
        return Utf8(named, length);
    }
    std::array<char, ULOC_FULLNAME_CAPACITY> cut{};
    status = U_ZERO_ERROR;
    uloc_getParent(locale.c_str(), cut.data(), cut.size(), &status);
    return U_SUCCESS(status) ? cut.data() : "";
}

/// A separator that goes with Western digits ("group", "decimal"), which are used everywhere. Empty when the data
/// has none.
std::string NumberSymbol(const std::string& id, const char* key) {
    std::string locale = id;
    for (int parents = 0; parents < MostParents; ++parents) {
        UErrorCode status = U_ZERO_ERROR;
        const Bundle bundle(ures_open(nullptr, locale.c_str(), &status), &ures_close);
        const Bundle elements(ures_getByKey(bundle.get(), "NumberElements", nullptr, &status), &ures_close);
        const Bundle latin(ures_getByKey(elements.get(), "latn", nullptr, &status), &ures_close);
        const Bundle symbols(ures_getByKey(latin.get(), "symbols", nullptr, &status), &ures_close);
        std::int32_t length = 0;
        const UChar* text = ures_getStringByKey(symbols.get(), key, &length, &status);
        if (U_SUCCESS(status)) {
            return Utf8(text, length);
        }
        // The records came from the nearest locale that has any; what they lack is looked for in its parent.
        UErrorCode found = U_ZERO_ERROR;
        const char* actual = elements ? ures_getLocaleByType(elements.get(), ULOC_ACTUAL_LOCALE, &found) : nullptr;
        const std::string from = actual && U_SUCCESS(found) ? actual : locale;
        if (from.empty() || from == "root") {
            break;
        }
        locale = ParentOf(from);
    }
    return {};
}

/// The region's currency, as ISO letters, with a null after them; empty when the region has none.
std::array<UChar, 4> CurrencyOf(const std::string& id) {
    std::array<UChar, 4> code{};
    UErrorCode status = U_ZERO_ERROR;
    ucurr_forLocale(id.c_str(), code.data(), code.size(), &status);
    return U_SUCCESS(status) ? code : std::array<UChar, 4>{};
}

std::string CurrencySymbol(const std::string& id, const std::array<UChar, 4>& code) {
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = 0;
    const UChar* symbol = ucurr_getName(code.data(), id.c_str(), UCURR_SYMBOL_NAME, nullptr, &length, &status);
    return U_SUCCESS(status) ? Utf8(symbol, length) : NoCurrencySymbol;
}

} // namespace

DeviceLocale::DeviceLocale() : DeviceLocale(EnvironmentLocale()) {}

DeviceLocale::DeviceLocale(const std::string& id) : LanguageId(id) {
    const icu::Locale locale(id.c_str());
    Language = locale.getLanguage();
    Region = locale.getCountry();
    if (!Region.empty()) {
        const std::array<UChar, 4> code = CurrencyOf(id);
        CurrencyCode = code[0] ? Utf8(code.data(), 3) : NoCurrencyCode;
        CurrencySymbol = code[0] ? engine::CurrencySymbol(id, code) : NoCurrencySymbol;
    }
}

void DeviceLocale::UseForNumbers() const {
    SetNumberSeparators(NumberSymbol(LanguageId, "group"), NumberSymbol(LanguageId, "decimal"));
}

} // namespace kestrel::engine
