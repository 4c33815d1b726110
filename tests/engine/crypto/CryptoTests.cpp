/*
 * Checks digests, AES-128, Base64 and gzip against known results, round trips and malformed input.
 * Bad Base64 text gives an empty optional, while bad gzip data throws.
 */
#include "engine/base/Exception.h"
#include "engine/crypto/ByteText.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/Digest.h"
#include "engine/crypto/Gzip.h"

namespace kestrel {

TEST(Digest, MatchesThePublishedVectorsAlsoInPieces) {
    EXPECT_EQ(Digest::Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Hex::Encode(Digest::Md5("abc")), "900150983cd24fb0d6963f7d28e17f72");

    Digest pieces(DigestKind::Sha1);
    pieces.Append("a");
    // Reading the result does not end the digest: "bc" appended afterwards must still give the
    // digest of "abc".
    EXPECT_EQ(pieces.Result(), Digest::Sha1("a"));
    pieces.Append("bc");
    EXPECT_EQ(Hex::Encode(pieces.Result()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Aes128, MatchesThePublishedVector) {
    // Takes exactly 32 hex digits, the 16 bytes of a block; text that is not hex would leave
    // nothing to dereference.
    const auto block = [](std::string_view hex) {
        Aes128::Block bytes{};
        std::ranges::copy(*Hex::Decode(hex), bytes.begin());
        return bytes;
    };
    Aes128 cipher(block("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(cipher.Encrypt(block("00112233445566778899aabbccddeeff")), block("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(Base64, RoundTripsEveryPaddingAndRefusesMalformedText) {
    // One, two and three bytes need two, one and no padding signs, which covers each remainder.
    const std::pair<std::string, std::string> cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        EXPECT_EQ(Base64::Decode(text), bytes);
    }
    // In turn: a length that is no multiple of four, padding in the middle, a foreign character,
    // padding alone, a trailing space and a line break.
    for (const std::string_view text : {"Zg=", "Z=g=", "Zm!v", "====", "Zm9 ", "Zm\n="}) {
        EXPECT_EQ(Base64::Decode(text), std::nullopt) << text;
    }
}

TEST(Gzip, RoundTripsAndRefusesTruncatedOrOversizedData) {
    const std::string content(100'000, 'k');
    const std::string packed = Gzip::Compress(content);
    EXPECT_TRUE(packed.starts_with("\x1f\x8b"));
    EXPECT_EQ(Gzip::Decompress(packed), content);
    // The last four bytes of a gzip stream hold the content's length, so all the compressed data
    // is still there and only the ending is missing.
    EXPECT_THROW((void)Gzip::Decompress(packed.substr(0, packed.size() - 4)), Exception);
    // The limit is one byte below the content's 100,000.
    EXPECT_THROW((void)Gzip::Decompress(packed, 99'999), Exception);
}

} // namespace kestrel
