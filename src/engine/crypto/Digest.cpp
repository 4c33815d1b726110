#include "engine/crypto/Digest.h"

#include "engine/base/Exception.h"
#include "engine/crypto/ByteText.h"

#include <openssl/evp.h>
#include <xxhash.h>

namespace kestrel::engine {

namespace {

void Require(bool succeeded) {
    if (!succeeded) {
        throw Exception("The digest library failed");
    }
}

std::string DigestOf(DigestKind kind, std::string_view bytes) {
    Digest digest(kind);
    digest.Append(bytes);
    return digest.Result();
}

} // namespace

struct Digest::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> Handle{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

Digest::Digest(DigestKind kind) : _context(std::make_unique<Context>()) {
    const EVP_MD* algorithm = kind == DigestKind::Sha1 ? EVP_sha1() : EVP_md5();
    Require(_context->Handle && EVP_DigestInit_ex(_context->Handle.get(), algorithm, nullptr) == 1);
}

Digest::~Digest() = default;

void Digest::Append(std::string_view bytes) {
    Require(EVP_DigestUpdate(_context->Handle.get(), bytes.data(), bytes.size()) == 1);
}

std::string Digest::Result() const {
    const Context copy;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    Require(copy.Handle && EVP_MD_CTX_copy_ex(copy.Handle.get(), _context->Handle.get()) == 1);
    Require(EVP_DigestFinal_ex(copy.Handle.get(), digest, &length) == 1);
    return {reinterpret_cast<const char*>(digest), length};
}

std::string Digest::Sha1(std::string_view bytes) {
    return DigestOf(DigestKind::Sha1, bytes);
}

std::string Digest::Sha1Hex(std::string_view bytes) {
    return Hex::Encode(Sha1(bytes));
}

std::string Digest::Md5(std::string_view bytes) {
    return DigestOf(DigestKind::Md5, bytes);
}

std::uint32_t Digest::XxHash32(std::span<const std::byte> bytes, std::uint32_t seed) {
    return XXH32(bytes.data(), bytes.size(), seed);
}

} // namespace kestrel::engine
