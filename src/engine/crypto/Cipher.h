#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace kestrel::engine {

/// AES-128 encryption of single blocks; modes of operation are built on top of it.
class Aes128 {
public:
    static constexpr std::size_t BlockSize = 16;
    using Block = std::array<std::uint8_t, BlockSize>;

    explicit Aes128(const Block& key);
    ~Aes128();

    [[nodiscard]] Block Encrypt(const Block& block);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

/// The system's cryptographic random source. Never seeded, so nothing that must repeat may depend on it.
struct SecureRandom {
    static void Fill(std::span<std::uint8_t> bytes);
};

} // namespace kestrel::engine
