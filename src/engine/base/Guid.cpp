/*
 * Formats four random words as GUID text.
 */
#include "engine/base/Guid.h"

#include <fmt/format.h>

#include <random>

namespace kestrel::engine {

std::string NewGuidText() {
    std::random_device entropy;
    const uint32_t words[] = {entropy(), entropy(), entropy(), entropy()};
    // The literal 4 is the version; `words[2] >> 18` leaves 14 bits, so 0x8000 fixes the top two
    // as the variant.
    return fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:04x}{:08x}", words[0], words[1] >> 16, words[1] & 0xFFF,
                       0x8000 | words[2] >> 18, words[2] & 0xFFFF, words[3]);
}

} // namespace kestrel::engine
