#pragma once

#include "engine/base/Exception.h"

#include <string>
#include <string_view>

namespace kestrel::engine {

KESTREL_EXCEPTION(CultureNotFoundException, ArgumentException);

/// A language, perhaps with a script and a region: "en", "pt-BR", "zh-Hans".
class Culture {
public:
    /// Letter case is ignored. Throws CultureNotFoundException for an unknown name; "" is the invariant culture.
    explicit Culture(std::string_view name);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] const std::string& ToString() const { return _name; }
    /// In English.
    [[nodiscard]] std::string DisplayName() const;
    /// The ISO 639-2 code: "eng".
    [[nodiscard]] std::string ThreeLetterLanguageName() const;

    bool operator==(const Culture&) const = default;

private:
    std::string _name;
};

/// Replaces Arabic letters by their joined forms. The order of the text, its vowel marks and its digits stay.
[[nodiscard]] std::string JoinArabicLetters(std::string_view text);

} // namespace kestrel::engine
