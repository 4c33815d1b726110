/*
 * Multiplies by 33 and adds each UTF-16 unit, wrapping at 32 bits; UTF-8 text is converted first
 * so both overloads agree.
 */
#include "core/random/Djb2.h"

#include "engine/base/Strings.h"

namespace kestrel::core {

std::uint32_t Djb2::Hash(std::u16string_view input) {
    std::uint32_t hash = 5381;
    for (const char16_t unit : input) {
        hash = hash * 33 + unit;
    }
    return hash;
}

std::uint32_t Djb2::Hash(std::string_view utf8) {
    return Hash(engine::Strings::ToUtf16(utf8));
}

} // namespace kestrel::core
