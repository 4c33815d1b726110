#pragma once

#include <cstdint>
#include <iostream>
#include <memory>
#include <span>

#include "core/storage/Streams.h"
#include "engine/crypto/Cipher.h"

namespace kestrel::core {

/// AES-128 in counter mode with the whole block as a big-endian counter. Encrypting and decrypting are the same.
class CounterModeCryptoTransform {
public:
    CounterModeCryptoTransform(const Aes128::Block& key, const Aes128::Block& counter);

    /// In place; the key stream goes on where the last call left it.
    void Transform(std::span<char> bytes);
    /// Discards that many bytes of key stream.
    void Seek(std::int64_t distance);

private:
    std::uint8_t NextMaskByte();

    Aes128 _cipher;
    Aes128::Block _counter;
    Aes128::Block _mask{};
    std::size_t _maskUsed = Aes128::BlockSize;
};

/// Reads or writes the encrypted file format: 16 bytes of initial counter, 16 bytes of key, then the content in
/// counter mode. The key travels with the file and there is no checksum, so this deters casual editing and no more;
/// damage shows only to whoever parses the content. It cannot seek.
class EncryptedCTRStream : public std::iostream {
public:
    static constexpr std::int64_t HeadSize = 2 * Aes128::BlockSize;

    /// A file shorter than the head reads as empty.
    [[nodiscard]] static std::shared_ptr<EncryptedCTRStream> ReadStream(ByteStream stream);
    /// Appends when `stream` holds an encrypted file already, else starts one under a new random counter and key.
    [[nodiscard]] static std::shared_ptr<EncryptedCTRStream> WriteStream(std::shared_ptr<std::iostream> stream);

    ~EncryptedCTRStream() override;

    /// Of the content, without the head.
    [[nodiscard]] std::int64_t Length() const;
    [[nodiscard]] std::int64_t Position() const;

private:
    class Buffer;

    explicit EncryptedCTRStream(std::unique_ptr<Buffer> buffer);

    std::unique_ptr<Buffer> _buffer;
};

} // namespace kestrel::core
