/*
 * Encrypts single blocks with Nettle's AES and draws random bytes from the kernel.
 */
#include "engine/crypto/Cipher.h"

#include "engine/base/Exception.h"

#include <cerrno>
#include <nettle/aes.h>
#include <sys/random.h>

namespace kestrel::engine {

struct Aes128::Context {
    aes128_ctx Key{};
};

Aes128::Aes128(const Block& key) : _context(std::make_unique<Context>()) {
    // The round keys are expanded once here and reused by each `Encrypt`.
    aes128_set_encrypt_key(&_context->Key, key.data());
}

Aes128::~Aes128() = default;

Aes128::Block Aes128::Encrypt(const Block& block) {
    Block encrypted{};
    aes128_encrypt(&_context->Key, BlockSize, encrypted.data(), block.data());
    return encrypted;
}

void SecureRandom::Fill(std::span<std::uint8_t> bytes) {
    // The kernel's generator: it blocks only until it has been seeded once after boot.
    for (std::size_t filled = 0; filled < bytes.size();) {
        // One call may deliver fewer bytes than asked for, so the loop continues behind those
        // already filled. An interrupted call adds nothing and is repeated; other errors throw.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno != EINTR) {
            throw Exception("No secure random bytes are available");
        }
        filled += got > 0 ? static_cast<std::size_t>(got) : 0;
    }
}

} // namespace kestrel::engine
