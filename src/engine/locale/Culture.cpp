/*
 * Brings culture names to one spelling through ICU and answers questions about them from ICU's
 * data. The constructor settles the name once; it is the only state, and each query builds its ICU
 * locale from it again. Joining Arabic letters is a separate helper that keeps nothing.
 */
#include "engine/locale/Culture.h"

#include "engine/base/Strings.h"

#include <unicode/locid.h>
#include <unicode/ushape.h>

namespace kestrel::engine {
namespace {

icu::Locale LocaleOf(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = icu::Locale::forLanguageTag(name, status);
    if (U_FAILURE(status)) {
        locale.setToBogus();
    }
    return locale;
}

} // namespace

Culture::Culture(std::string_view name) {
    if (name.empty()) {
        return;
    }
    // Two names that are older than script subtags.
    for (const std::string_view legacy : {"zh-CHS", "zh-CHT"}) {
        if (Strings::EqualsIgnoreCase(name, legacy)) {
            _name = legacy;
            return;
        }
    }
    const icu::Locale locale = LocaleOf(Strings::Replace(name, "_", "-"));
    // A malformed tag comes back bogus; a well-formed one in an unknown language has no
    // three-letter code.
    if (locale.isBogus() || *locale.getISO3Language() == '\0') {
        throw CultureNotFoundException("Culture is not supported: " + std::string(name));
    }
    // ICU writes "pt_BR" where names here have "pt-BR"; the base name also leaves out keywords.
    _name = Strings::Replace(locale.getBaseName(), "_", "-");
}

std::string Culture::DisplayName() const {
    icu::UnicodeString text;
    std::string name;
    return LocaleOf(_name).getDisplayName(icu::Locale::getEnglish(), text).toUTF8String(name);
}

std::string Culture::ThreeLetterLanguageName() const {
    return LocaleOf(_name).getISO3Language();
}

std::string JoinArabicLetters(std::string_view text) {
    const std::u16string source = Strings::ToUtf16(text);
    std::u16string joined(source.size(), u'\0');
    const auto size = static_cast<int32_t>(source.size());
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_shapeArabic(source.data(), size, joined.data(), size,
                                         U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    // Lam and alef may join into one letter, so the result can be shorter than the source.
    joined.resize(static_cast<size_t>(length));
    // The vowel marks come back as forms that take room of their own; fonts place only the combining ones.
    for (char16_t& unit : joined) {
        if (unit >= 0xFE70 && unit <= 0xFE7F) {
            // Two neighbouring forms share a mark: 0xFE76 and 0xFE77 both give 0x064B + 3 =
            // 0x064E.
            unit = static_cast<char16_t>(0x064B + (unit - 0xFE70) / 2);
        }
    }
    return Strings::ToUtf8(joined);
}

} // namespace kestrel::engine
