/*
 * Computes SHA-1 and MD5 over bytes that arrive in pieces, and xxHash over a whole buffer. The
 * constructor picks the hash state, and `Append` and `Result` then choose the matching Nettle
 * calls by the type held in the variant. The one-shot functions run through the same steps.
 */
#include "engine/crypto/Digest.h"

#include "engine/crypto/ByteText.h"

#include <nettle/md5.h>
#include <nettle/sha1.h>
#include <variant>
#include <xxhash.h>

namespace kestrel::engine {

namespace {

std::string DigestOf(DigestKind kind, std::string_view bytes) {
    Digest digest(kind);
    digest.Append(bytes);
    return digest.Result();
}

} // namespace

struct Digest::Context {
    std::variant<sha1_ctx, md5_ctx> State;
};

Digest::Digest(DigestKind kind) : _context(std::make_unique<Context>()) {
    // Whatever is not `Sha1` becomes MD5, and the visitors below split the same way, so a third
    // kind needs a branch in each of them.
    if (kind == DigestKind::Sha1) {
        sha1_init(&_context->State.emplace<sha1_ctx>());
    } else {
        md5_init(&_context->State.emplace<md5_ctx>());
    }
}

// Defined here because destroying the `unique_ptr` needs the complete `Context`, which the header
// only declares.
Digest::~Digest() = default;

void Digest::Append(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::visit(
        [&]<class State>(State& state) {
            if constexpr (std::is_same_v<State, sha1_ctx>) {
                sha1_update(&state, bytes.size(), data);
            } else {
                md5_update(&state, bytes.size(), data);
            }
        },
        _context->State);
}

std::string Digest::Result() const {
    // Taken from a copy, as taking it starts the state afresh.
    return std::visit(
        []<class State>(State state) {
            std::string digest;
            if constexpr (std::is_same_v<State, sha1_ctx>) {
                // Sized first, since Nettle writes straight into the string. The raw bytes may
                // include zeros, so only the string's length marks their end.
                digest.resize(SHA1_DIGEST_SIZE);
                sha1_digest(&state, digest.size(), reinterpret_cast<std::uint8_t*>(digest.data()));
            } else {
                digest.resize(MD5_DIGEST_SIZE);
                md5_digest(&state, digest.size(), reinterpret_cast<std::uint8_t*>(digest.data()));
            }
            return digest;
        },
        _context->State);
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
