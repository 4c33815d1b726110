/*
 * Turns what the device reports about its language into a culture that the content offers, and
 * derives plural family and text transformer from a culture. Device ids pass through Sanitize
 * first, which gives Chinese ids a short lower-case form; the lookup then tries them against the
 * offered cultures. An unknown name becomes an empty optional on the way, so GetDeviceCulture can
 * go on to its next candidate.
 */
#include "ui/localization/Cultures.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Format.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/locale/DeviceLocale.h"

#include <algorithm>
#include <array>
#include <map>

namespace kestrel::ui {
namespace {

using ChineseIds = std::array<std::string_view, 5>;
constexpr ChineseIds SimplifiedChineseIds{"zh", "zh-CHS", "zh-Hans", "zh-CN", "zh-SG"};
// The order is the order of preference: ChineseCultureName takes the first entry that is offered.
constexpr ChineseIds TraditionalChineseIds{"zh-CHT", "zh-Hant", "zh-HK", "zh-MO", "zh-TW"};

bool HasAvailableCulture(std::string_view languageId, std::span<const Culture> availableCultures) {
    return std::ranges::any_of(availableCultures, [&](const Culture& culture) {
        return Strings::EqualsIgnoreCase(culture.Name(), languageId);
    });
}

// An id that is offered comes back as it is. Otherwise the script decides: "zh-sg" is listed as
// simplified, so "zh", "zh-CHS", "zh-Hans" and so on are tried in turn. An id outside the
// simplified list is treated as traditional. The result is empty when nothing of that script is
// offered.
std::string ChineseCultureName(const std::string& languageId, std::span<const Culture> availableCultures) {
    if (HasAvailableCulture(languageId, availableCultures)) {
        return languageId;
    }
    const std::string id = Strings::Replace(languageId, "_", "-");
    const bool simplified = std::ranges::any_of(
        SimplifiedChineseIds, [&](std::string_view listed) { return Strings::EqualsIgnoreCase(listed, id); });
    for (const std::string_view candidate : simplified ? SimplifiedChineseIds : TraditionalChineseIds) {
        if (HasAvailableCulture(candidate, availableCultures)) {
            return std::string(candidate);
        }
    }
    return {};
}

std::string SanitizeChinese(const std::string& baseValue) {
    const std::vector<std::string> parts = Strings::Split(baseValue, Strings::Contains(baseValue, "_") ? '_' : '-');
    // Three parts keep the first two, which drops the region and keeps the script: "zh-hant-tw"
    // gives "zh_hant". Two parts stay a pair, "zh-tw" giving "zh_tw". Sanitize turns the
    // underscore into a hyphen afterwards.
    return parts.size() < 2 ? baseValue : parts[0] + "_" + parts[parts.size() == 2 ? 1 : parts.size() - 2];
}

std::optional<std::string> GetPlatformLanguage() {
    // Old two-letter codes that devices may still report, mapped to their present ones. The lookup
    // follows Sanitize, so its keys must have the form that Sanitize gives.
    static const std::map<std::string, std::string> DeprecatedCodes{{"iw", "he"}, {"in", "id"}, {"ji", "yi"}};
    const std::optional<std::string> language = CultureHelper::Sanitize(PerGame<DeviceLocale>().Language);
    return language && DeprecatedCodes.contains(*language) ? DeprecatedCodes.at(*language) : language;
}

} // namespace

Culture CultureHelper::GetDeviceCulture(std::span<const Culture> availableCultures) {
    const std::optional<std::string> id = Sanitize(PerGame<DeviceLocale>().LanguageId);
    const std::optional<std::string> language = GetPlatformLanguage();
    // The id goes first because it is more exact. With only "fr" offered, the id "fr-CA" fails the
    // check and the language "fr" is taken. The second call has no list, so it makes no search by
    // Chinese script.
    for (const auto& culture : {GetCultureForLanguage(id, availableCultures), GetCultureForLanguage(language)}) {
        if (IsValidCulture(culture, availableCultures)) {
            return *culture;
        }
    }
    EngineLog::Error({}, Format("Language from device {0}/{1} is invalid. Using fallback language: en.", language, id));
    return Culture("en");
}

bool CultureHelper::IsValidCulture(const std::optional<Culture>& culture, std::span<const Culture> availableCultures) {
    return culture && std::ranges::find(availableCultures, *culture) != availableCultures.end();
}

std::optional<Culture> CultureHelper::GetCultureForLanguage(const std::optional<std::string>& language) {
    try {
        return language ? std::optional(Culture(*language)) : std::nullopt;
    } catch (const CultureNotFoundException&) {
        return std::nullopt;
    }
}

std::optional<Culture> CultureHelper::GetCultureForLanguage(const std::optional<std::string>& languageId,
                                                            std::span<const Culture> availableCultures) {
    // The test is for lower case, which Sanitize ensures for Chinese ids. An absent id passes
    // through and gives none.
    const bool chinese = languageId && languageId->starts_with("zh");
    return GetCultureForLanguage(chinese ? ChineseCultureName(*languageId, availableCultures) : languageId);
}

std::optional<std::string> CultureHelper::Sanitize(std::string_view baseValue) {
    if (baseValue.empty()) {
        return std::nullopt;
    }
    const std::string lower = Strings::ToLower(baseValue);
    // Only Chinese ids are lowered; others keep their case, so "en_US" becomes "en-US".
    const std::string value = lower.starts_with("zh") ? SanitizeChinese(lower) : std::string(baseValue);
    return value == "zh" ? "zh-CN" : Strings::Replace(value, "_", "-");
}

Pluralization PluralizationHelper::Get(const Culture& culture) {
    static const std::map<std::string, int> Families{
        {"fas", 0},  {"jpn", 0},  {"kor", 0},  {"lao", 0},  {"tha", 0},  {"tur", 0},  {"zho", 0},
        {"fra", 2},  {"lin", 2},  {"lav", 3},  {"ltg", 3},  {"gla", 4},  {"ron", 5},  {"lit", 6},
        {"bel", 7},  {"rus", 7},  {"ukr", 7},  {"ces", 8},  {"slk", 8},  {"pol", 9},  {"slv", 10},
        {"wen", 10}, {"gle", 11}, {"ara", 12}, {"mlt", 13}, {"isl", 15}, {"mkd", 15}, {"bre", 16},
        {"jiv", 17}, {"cym", 18}, {"bos", 19}, {"hrv", 19}, {"srp", 19},
    };
    // Checked before the table because the three-letter name is the same for all Portuguese, and
    // European Portuguese takes the default family.
    if (Strings::EqualsIgnoreCase(culture.Name(), "pt-BR")) {
        return {2};
    }
    const auto found = Families.find(culture.ThreeLetterLanguageName());
    // A language that is not listed belongs to family 1.
    return {found == Families.end() ? 1 : found->second};
}

std::unique_ptr<ITransformer> TransformerHelper::Get(const Culture& culture) {
    const std::string language = culture.ThreeLetterLanguageName();
    // Without a transformer the provider hands texts out unchanged and reports left-to-right text.
    return language == "ara" || language == "jrb" ? std::make_unique<ArabicTransformer>() : nullptr;
}

// Given as stored, without the clean-up that GetPlatformLanguage does: a stored "iw" stays "iw".
std::string DeviceLocaleServices::GetLanguage() const {
    return PerGame<DeviceLocale>().Language;
}

std::string DeviceLocaleServices::GetRegion(std::string_view fallback) const {
    const std::string_view region = PerGame<DeviceLocale>().Region;
    // The fallback is lowered as well: an empty region with the fallback "US" gives "us".
    return Strings::ToLower(region.empty() ? fallback : region);
}

std::string DeviceLocaleServices::GetCurrencyCode() const {
    return PerGame<DeviceLocale>().CurrencyCode;
}

std::string DeviceLocaleServices::GetCurrencySymbol() const {
    return PerGame<DeviceLocale>().CurrencySymbol;
}

std::string DeviceLocaleServices::GetLanguageID() const {
    return PerGame<DeviceLocale>().LanguageId;
}

} // namespace kestrel::ui
