#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// Byte strings travel as std::string throughout the crypto module.
namespace kestrel::engine {

enum class DigestKind { Sha1, Md5 };

/// A digest of bytes that arrive in pieces. It names and checks content; neither kind resists a forger.
class Digest {
public:
    explicit Digest(DigestKind kind);
    ~Digest();

    void Append(std::string_view bytes);
    /// The raw digest of everything appended so far; more may be appended afterwards.
    [[nodiscard]] std::string Result() const;

    /// The 20 raw bytes.
    [[nodiscard]] static std::string Sha1(std::string_view bytes);
    /// 40 lower-case hexadecimal digits.
    [[nodiscard]] static std::string Sha1Hex(std::string_view bytes);
    /// The 16 raw bytes.
    [[nodiscard]] static std::string Md5(std::string_view bytes);
    [[nodiscard]] static std::uint32_t XxHash32(std::span<const std::byte> bytes, std::uint32_t seed);

private:
    struct Context;
    std::unique_ptr<Context> _context;
};

} // namespace kestrel::engine
