/*
 * Encrypts and decrypts a stream by XOR with a key stream whose bytes depend on their position in
 * the content. Buffer sits between the iostream and the wrapped stream: its constructor reads or
 * writes the head, reads fill a block of plain text, and writes encrypt a copy and pass it on at
 * once. Content must go through the transform in file order, each byte once, or what follows
 * decrypts wrongly.
 */
#include "core/storage/EncryptedCTRStream.h"

#include <optional>

#include "engine/base/Exception.h"

namespace kestrel::core {

CounterModeCryptoTransform::CounterModeCryptoTransform(const Aes128::Block& key, const Aes128::Block& counter)
    : _cipher(key), _counter(counter) {}

void CounterModeCryptoTransform::Transform(std::span<char> bytes) {
    for (char& byte : bytes) {
        byte = static_cast<char>(byte ^ NextMaskByte());
    }
}

void CounterModeCryptoTransform::Seek(std::int64_t distance) {
    for (; distance > 0; --distance) {
        NextMaskByte();
    }
}

// _maskUsed starts at the block size, so the first call encrypts the initial counter itself; the
// counter moves on afterwards.
std::uint8_t CounterModeCryptoTransform::NextMaskByte() {
    if (_maskUsed == _mask.size()) {
        _mask = _cipher.Encrypt(_counter);
        _maskUsed = 0;
        // Adds one from the last byte, going on only while a byte wraps to zero: 00 FF becomes 01
        // 00.
        for (auto byte = _counter.rbegin(); byte != _counter.rend(); ++byte) {
            if (++*byte != 0) {
                break;
            }
        }
    }
    return _mask[_maskUsed++];
}

class EncryptedCTRStream::Buffer : public std::streambuf {
public:
    Buffer(ByteStream stream, std::ios::openmode mode) : _stream(std::move(stream)), _mode(mode) {
        Aes128::Block counter{};
        Aes128::Block key{};
        // An empty stream has a length of 0 - 32 = -32 and gets a new head; one with a head alone
        // has 0 and is appended to.
        const bool startsFile = _mode == std::ios::out && Length() < 0;
        for (Aes128::Block* block : {&counter, &key}) {
            char* bytes = reinterpret_cast<char*>(block->data());
            if (startsFile) {
                SecureRandom::Fill(*block);
                Put({bytes, block->size()});
            } else {
                // A short head is no error when reading: it uses up the file, and underflow then
                // meets the end.
                File().sgetn(bytes, Aes128::BlockSize);
            }
        }
        _transform.emplace(key, counter);
        if (_mode == std::ios::out) {
            File().pubseekoff(0, std::ios::end, _mode);
            // A file of 52 bytes holds 20 of content, so 20 mask bytes are discarded and the next
            // byte written gets the 21st.
            _transform->Seek(Position());
        }
    }

    std::int64_t Length() {
        const pos_type position = File().pubseekoff(0, std::ios::cur, _mode);
        const std::int64_t length = File().pubseekoff(0, std::ios::end, _mode);
        File().pubseekpos(position, _mode);
        return length - HeadSize;
    }

    std::int64_t Position() {
        // Bytes decrypted ahead but not yet taken are subtracted: with 100 bytes read in and 10
        // taken, 132 - 32 - 90 = 10.
        return std::int64_t{File().pubseekoff(0, std::ios::cur, _mode)} - HeadSize - (egptr() - gptr());
    }

protected:
    int_type underflow() override {
        const std::streamsize count = _mode == std::ios::in ? File().sgetn(_plain.data(), std::ssize(_plain)) : 0;
        if (count <= 0) {
            return traits_type::eof();
        }
        _transform->Transform(std::span(_plain).first(count));
        setg(_plain.data(), _plain.data(), _plain.data() + count);
        return traits_type::to_int_type(_plain.front());
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (_mode != std::ios::out) {
            // The short count makes the ostream set badbit, which the exception mask of
            // EncryptedCTRStream turns into a throw.
            return 0;
        }
        std::string encrypted(bytes, count);
        _transform->Transform(encrypted);
        Put(encrypted);
        return count;
    }

    int_type overflow(int_type value) override {
        if (traits_type::eq_int_type(value, traits_type::eof())) {
            return traits_type::not_eof(value);
        }
        const char byte = traits_type::to_char_type(value);
        return xsputn(&byte, 1) == 1 ? value : traits_type::eof();
    }

    int sync() override { return File().pubsync(); }

private:
    std::streambuf& File() { return *_stream->rdbuf(); }

    void Put(std::string_view bytes) {
        if (File().sputn(bytes.data(), std::ssize(bytes)) != std::ssize(bytes)) {
            throw IOException("Could not write the encrypted stream");
        }
    }

    ByteStream _stream;
    std::ios::openmode _mode;
    std::optional<CounterModeCryptoTransform> _transform;
    std::array<char, 4096> _plain{};
};

EncryptedCTRStream::EncryptedCTRStream(std::unique_ptr<Buffer> buffer)
    : std::iostream(buffer.get()), _buffer(std::move(buffer)) {
    // Without this, the stream would swallow an IOException thrown by Put and just set badbit.
    exceptions(std::ios::badbit);
}

EncryptedCTRStream::~EncryptedCTRStream() = default;

std::shared_ptr<EncryptedCTRStream> EncryptedCTRStream::ReadStream(ByteStream stream) {
    return std::shared_ptr<EncryptedCTRStream>(
        new EncryptedCTRStream(std::make_unique<Buffer>(std::move(stream), std::ios::in)));
}

std::shared_ptr<EncryptedCTRStream> EncryptedCTRStream::WriteStream(std::shared_ptr<std::iostream> stream) {
    return std::shared_ptr<EncryptedCTRStream>(
        new EncryptedCTRStream(std::make_unique<Buffer>(std::move(stream), std::ios::out)));
}

std::int64_t EncryptedCTRStream::Length() const {
    return _buffer->Length();
}

std::int64_t EncryptedCTRStream::Position() const {
    return _buffer->Position();
}

} // namespace kestrel::core
