#include "engine/crypto/Cipher.h"

#include "engine/base/Exception.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

namespace kestrel::engine {

struct Aes128::Context {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> Handle{EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free};
};

Aes128::Aes128(const Block& key) : _context(std::make_unique<Context>()) {
    EVP_CIPHER_CTX* handle = _context->Handle.get();
    if (!handle || EVP_EncryptInit_ex(handle, EVP_aes_128_ecb(), nullptr, key.data(), nullptr) != 1) {
        throw Exception("The cipher could not be set up");
    }
    EVP_CIPHER_CTX_set_padding(handle, 0);
}

Aes128::~Aes128() = default;

Aes128::Block Aes128::Encrypt(const Block& block) {
    Block encrypted{};
    int length = 0;
    if (EVP_EncryptUpdate(_context->Handle.get(), encrypted.data(), &length, block.data(), BlockSize) != 1) {
        throw Exception("The cipher failed");
    }
    return encrypted;
}

void SecureRandom::Fill(std::span<std::uint8_t> bytes) {
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw Exception("No secure random bytes are available");
    }
}

} // namespace kestrel::engine
