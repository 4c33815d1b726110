#include "engine/base/Format.h"
#include "engine/locale/DeviceLocale.h"

#include <gmock/gmock.h>

namespace kestrel::engine {
namespace {

TEST(DeviceLocale, TakesSeparatorsAndCurrencyFromTheLocaleOrTheParentThatItsDataNames) {
    const struct {
        std::string Id, Grouped, Code, Symbol;
    } cases[] = {
        {"en_US", "1,234,567.50", "USD", "$"},
        {"de_DE", "1.234.567,50", "EUR", "\u20ac"},
        {"fr_FR", "1\u202f234\u202f567,50", "EUR", "\u20ac"},
        {"de_CH", "1\u2019234\u2019567.50", "CHF", "CHF"},
        // Their own records lack the separators, which come from a parent other than the language ("es_419",
        // "no", "pt_PT").
        {"es_MX", "1,234,567.50", "MXN", "$"},
        {"nn_NO", "1\u00a0234\u00a0567,50", "NOK", "kr"},
        {"pt_AO", "1\u00a0234\u00a0567,50", "AOA", "Kz"},
        // Western digits, and their separators, even where the language has digits of its own.
        {"ar_EG", "1,234,567.50", "EGP", "\u062c.\u0645.\u200f"},
    };
    for (const auto& [id, grouped, code, symbol] : cases) {
        const DeviceLocale locale(id);
        locale.UseForNumbers();
        EXPECT_EQ(ToText(1234567.5, "N2"), grouped) << id;
        EXPECT_EQ(locale.CurrencyCode, code) << id;
        EXPECT_EQ(locale.CurrencySymbol, symbol) << id;
    }
    SetNumberSeparators(",", ".");
}

TEST(DeviceLocale, ALocaleWithoutARegionHasNoCurrency) {
    const DeviceLocale locale("de");
    EXPECT_EQ(locale.Language, "de");
    EXPECT_EQ(locale.Region, "");
    EXPECT_EQ(locale.CurrencyCode, "");
}

} // namespace
} // namespace kestrel::engine
