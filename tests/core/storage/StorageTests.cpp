/*
 * Tests file storage by key in plain and encrypted form, the cipher stream below the latter, and
 * the reader for packaged files. Both storages of the fixture work on one temporary folder, so a
 * test can write through one and look at the result through the other or as raw bytes. An entry
 * that cannot be read is renamed with a `.corrupt` ending and reported differently from a missing
 * key, after which the key can be written anew. An encrypted file starts with a 16-byte counter
 * and a 16-byte key, followed by the AES-128-CTR data.
 */
#include "core/storage/AssetReader.h"
#include "core/storage/EncryptedCTRStream.h"
#include "core/storage/EncryptedFileStorage.h"
#include "core/storage/Paths.h"
#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/crypto/ByteText.h"
#include "support/ChildProcess.h"
#include "support/TestRuntime.h"

#include <sys/stat.h>

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct BrokenStream : std::istream {
    struct Buffer : std::streambuf {
        // Throws on the first request for data, before a single byte has been delivered.
        int_type underflow() override { throw IOException("unreadable"); }
    } Source;
    BrokenStream() : std::istream(&Source) {}
};

struct Storage : testing::Test {
    TestRuntime Game;
    // Declared before the storages, because members are initialised in this order and both take
    // its path.
    TempFolder Folder;
    FileStorage Plain{Folder.Path(), Log::Null, StoredFileBound::Cache};
    EncryptedFileStorage Encrypted{Folder.Path()};
};

TEST(Paths, JoinsWithSingleSlashes) {
    // Slashes at the joints are collapsed and backslashes turned round, but the leading slash
    // stays, since it makes the path absolute.
    EXPECT_EQ(Paths::Join({"/root/", "/a\\b/", "c"}), "/root/a/b/c");
    EXPECT_EQ(Paths::Join({"/", "a"}), "/a");
}

TEST_F(Storage, KeysNeverLeaveTheFolder) {
    const auto inner = FileStorageFactory(Log::Null, Folder.Path(), StoredFileBound::Cache).Create({"one", "two"});
    // Both kinds of separator become underscores. The dots may stay, because without separators
    // they are just part of a single file name.
    for (const std::string key : {"a/b", R"(x\..\..\y)"}) {
        inner->Write(key, Convert::ToStream("1"));
        EXPECT_TRUE(inner->Exists(key));
    }
    EXPECT_THAT(Folder.FileNames(), ElementsAre("one/two/a_b", "one/two/x_.._.._y"));
}

TEST_F(Storage, AMissingKeyIsToldApart) {
    EXPECT_THAT([&] { Plain.ReadStream("k"); },
                testing::ThrowsMessage<FileNotFoundException>("File not found: " + (Folder.Path() / "k").string()));
    EXPECT_THROW((void)Plain.ReadStream("k", {}), FileNotFoundException);
    // The plain storage throws from the asynchronous call itself, the encrypted one when the
    // task's result is asked for.
    const auto task = Encrypted.ReadStream("k", {});
    EXPECT_THROW(task.Result(), FileNotFoundException);
    EXPECT_THROW((void)Plain.Stat("k"), FileNotFoundException);
    EXPECT_THROW(Plain.Move("k", "l"), FileNotFoundException);
    // Deleting a missing key is no error, unlike reading, moving or querying it.
    EXPECT_NO_THROW(Plain.Delete("k"));
}

TEST_F(Storage, WhatCannotBeReadIsToldApartFromWhatIsMissingAndNeverBlocks) {
    // Both storages accept at most 8 bytes of content, so the 9 bytes of `large` are one too many.
    FileStorage bounded(Folder.Path().string(), Log::Null, 8);
    EncryptedFileStorage encrypted(Folder.Path().string(), Log::Null, 8);
    ASSERT_EQ(::mkfifo((Folder.Path() / "fifo").c_str(), 0600), 0);
    encrypted.WriteTransactional("secret", Convert::ToStream("8 bytes!"));
    WriteFile(Folder.Path() / "large", "9 bytes!!");
    // Opening a FIFO without a writer would block, so the read has to find out what the entry is
    // without waiting on it.
    EXPECT_THAT([&] { (void)bounded.ReadStream("fifo"); },
                testing::ThrowsMessage<UnreadableFileException>(testing::HasSubstr("it is kept as fifo.corrupt")));
    EXPECT_TRUE(std::filesystem::is_fifo(Folder.Path() / "fifo.corrupt"));
    EXPECT_THROW((void)bounded.ReadStream("fifo"), FileNotFoundException) << "it is gone, so the file can be made anew";
    EXPECT_THROW((void)bounded.ReadStream("large"), UnreadableFileException);
    // On disk this file has 8 + 32 = 40 bytes; the header is not counted against the bound.
    EXPECT_EQ(Convert::ToBytes(encrypted.ReadStream("secret")), "8 bytes!") << "the bound is the content's";

    // A write into a FIFO that nobody reads would wait for good: the write never opens it, and its file takes the name.
    ASSERT_EQ(::mkfifo((Folder.Path() / "fifo").c_str(), 0600), 0);
    Plain.Write("fifo", Convert::ToStream("{}"));
    EXPECT_TRUE(std::filesystem::is_regular_file(Folder.Path() / "fifo"));
    EXPECT_EQ(Convert::ToBytes(Plain.ReadStream("fifo")), "{}");
}

TEST_F(Storage, WhateverHasAKeysNameExistsUntilItsReadOrDeletionSetsItAside) {
    ASSERT_EQ(::mkfifo((Folder.Path() / "fifo").c_str(), 0600), 0);
    // The link points to itself, so following it fails. The existence check has to look at the
    // entry and not at its target.
    std::filesystem::create_symlink("loop", Folder.Path() / "loop");
    std::filesystem::create_directory(Folder.Path() / "folder");
    for (const char* key : {"fifo", "loop", "folder"}) {
        EXPECT_TRUE(Plain.Exists(key)) << key << " is not taken for missing";
        EXPECT_TRUE(Encrypted.Exists(key)) << key;
    }
    EXPECT_THROW((void)Plain.ReadStream("fifo"), UnreadableFileException);
    EXPECT_THROW((void)Plain.ReadStream("loop"), UnreadableFileException);
    // Deletion renames a folder too and does not remove what is in it.
    Plain.Delete("folder");
    for (const char* key : {"fifo", "loop", "folder"}) {
        EXPECT_FALSE(Plain.Exists(key)) << key << " is set aside, so that the key can be written anew";
        // The renamed link still points to `loop`, which is gone by now. A check that follows
        // links would call it missing, so the link itself is examined.
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::symlink_status(Folder.Path() / (key + std::string(".corrupt")))))
            << key;
    }
    EXPECT_FALSE(Plain.Exists("nothing"));
}

TEST_F(Storage, AWriteWhoseFolderIsAFileSetsTheFileAsideAndMakesTheFolder) {
    WriteFile(Folder.Path() / "services", "not a folder");
    FileStorage services((Folder.Path() / "services").string(), Log::Null, StoredFileBound::Cache);
    // The file in the way is no absence of the key: its read sets the file aside, and makes the folder.
    EXPECT_TRUE(services.Exists("accounts.json"));
    EXPECT_THROW((void)services.ReadStream("accounts.json"), UnreadableFileException);
    EXPECT_TRUE(std::filesystem::is_directory(Folder.Path() / "services"));
    EXPECT_FALSE(services.Exists("accounts.json"));
    // The failed read has already put a folder in place of the file, so this write finds somewhere
    // to go.
    services.WriteTransactional("accounts.json", Convert::ToStream("[]"));
    EXPECT_EQ(Convert::ToBytes(services.ReadStream("accounts.json")), "[]");
    // The file was renamed and not deleted, so its content is still there.
    EXPECT_EQ(ReadFile(Folder.Path() / "services.corrupt"), "not a folder");
}

TEST_F(Storage, PruningSparesListedKeysSubFoldersAndWhatWasSetAside) {
    for (const auto* name : {"a_b", "stray", "sub/file", "profile.corrupt", "stray.corrupt.2"}) {
        WriteFile(Folder.Path() / name, "1");
    }
    // The key `a/b` is stored as `a_b`, so the listed keys must go through the same mapping as
    // written ones, or the file to keep would be removed.
    const Task<> pruning = Plain.Prune({"a/b"}, {});
    // Pruning runs as a task, so the runtime is stepped until it has succeeded.
    ASSERT_TRUE(Game.StepUntil([&] { return pruning.Succeeded(); }));
    EXPECT_THAT(Folder.FileNames(), ElementsAre("a_b", "profile.corrupt", "stray.corrupt.2", "sub/file"));
    // Clearing spares the same things as pruning, but with no keys listed `a_b` goes as well. A
    // folder that does not exist is accepted.
    Plain.Clear();
    FileStorage(Folder.Path() / "absent", Log::Null, StoredFileBound::Cache).Clear();
    EXPECT_THAT(Folder.FileNames(), ElementsAre("profile.corrupt", "stray.corrupt.2", "sub/file"));
}

TEST_F(Storage, DeletingAKeyThatWasSetAsideNeverMovesItAgain) {
    // A folder that stood at the profile, set aside by an earlier start, where the profile's kept copies go.
    std::filesystem::create_directories(Folder.Path() / "profile.corrupt/inner");
    Plain.Delete("profile.corrupt");
    // The second call shows that the first left the folder as it was: a name that already ends in
    // `.corrupt` gets no second ending.
    Plain.Delete("profile.corrupt");
    EXPECT_TRUE(std::filesystem::is_directory(Folder.Path() / "profile.corrupt/inner"));
    EXPECT_FALSE(std::filesystem::exists(Folder.Path() / "profile.corrupt.corrupt"));
}

TEST_F(Storage, OnlyTheBuffersOfTransactionalWritesAreStale) {
    // A buffer's name is exactly 16 lower-case hex digits and `.tmp`, directly in the storage's
    // folder. The near misses have capitals, 15 digits, a further ending or other letters, or lie
    // in a subfolder; they may belong to somebody else and must stay.
    for (const auto* name : {"profile", "profile.corrupt", "05c1885d492c9d52.tmp", "ffffffffffffffff.tmp",
                             "05C1885D492C9D52.tmp", "05c1885d492c9d5.tmp", "05c1885d492c9d52.tmp.old", "notes.tmp",
                             "0123456789abcdef.tmp/inside", "enc/05c1885d492c9d52.tmp"}) {
        WriteFile(Folder.Path() / name, "1");
    }
    EXPECT_EQ(Plain.RemoveStaleBuffers(), 2);
    EXPECT_THAT(Folder.FileNames(), ElementsAre("0123456789abcdef.tmp/inside", "05C1885D492C9D52.tmp",
                                                "05c1885d492c9d5.tmp", "05c1885d492c9d52.tmp.old",
                                                "enc/05c1885d492c9d52.tmp", "notes.tmp", "profile", "profile.corrupt"));
    EXPECT_EQ(FileStorage(Folder.Path() / "absent", Log::Null, StoredFileBound::Cache).RemoveStaleBuffers(), 0);
}

TEST_F(Storage, UnreadableDataLeavesNoPartialFile) {
    EXPECT_THROW(Plain.Write("k", std::make_shared<BrokenStream>(), {}).Result(), IOException);
    EXPECT_THAT(Folder.FileNames(), IsEmpty());

    Plain.Write("k", Convert::ToStream("old"));
    // The new content goes to a buffer that takes the key's name only when complete, so a failure
    // halfway leaves the old value and no buffer behind.
    EXPECT_THROW(Plain.WriteTransactional("k", std::make_shared<BrokenStream>()), IOException);
    EXPECT_THAT(Folder.FileNames(), ElementsAre("k"));
    EXPECT_EQ(Convert::ToString(Plain.ReadStream("k")), "old");
}

TEST_F(Storage, EncryptedFilesDifferEveryTimeAndSurviveAMove) {
    // The sizes cover no content, one byte more than a cipher block, and many blocks.
    for (const std::size_t size : {0, 17, 200'000}) {
        const std::string content(size, 'x');
        Encrypted.Write("a", Convert::ToStream(content));
        Encrypted.WriteTransactional("b", Convert::ToStream(content), {}).Result();
        // The content is equal, even empty in the first round, so the difference comes from a
        // header made afresh for each write.
        EXPECT_NE(ReadFile(Folder.Path() / "a"), ReadFile(Folder.Path() / "b"));
        Encrypted.Move("a", "b");
        // Moving a key onto itself must keep the file; removing the target first would lose it.
        Encrypted.Move("b", "b");
        // The length is that of the stored file, with the 32 bytes of the header.
        EXPECT_EQ(Encrypted.Stat("b").Length, size + 32);
        // Counter and key travel inside the file, so the content does not depend on the name it
        // was written under.
        EXPECT_EQ(Convert::ToBytes(Encrypted.ReadStream("b")), content);
    }
    Plain.Write("short", Convert::ToStream("0123456789"));
    // Ten bytes are too few for a header, and such a file reads as empty instead of throwing.
    EXPECT_EQ(Convert::ToBytes(Encrypted.ReadStream("short")), "");
}

TEST(EncryptedCTRStream, MatchesStandardCounterMode) {
    const std::string key = "2b7e151628aed2a6abf7158809cf4f3c";
    const struct {
        std::string Counter, Cipher, Plain;
    } cases[] = {
        // NIST SP 800-38A, F.5.1.
        {"f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
         "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
         "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee",
         "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
         "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710"},
        // The counter wraps round; from `openssl enc -aes-128-ctr`.
        {std::string(32, 'f'), "8af2860142f786f409307c1a3f7eaaac7df76b0c", std::string(40, '0')},
    };
    // In the second case the first 16 bytes use the highest counter and the last 4 use counter
    // zero, so the carry has to run through all 16 bytes of the counter.
    for (const auto& [counter, cipher, plain] : cases) {
        const auto reader = EncryptedCTRStream::ReadStream(Convert::ToStream(*Hex::Decode(counter + key + cipher)));
        // Two hex digits make one byte. Unlike the stored file's length, the reader's leaves out
        // the header.
        EXPECT_EQ(reader->Length(), plain.size() / 2);
        EXPECT_EQ(Hex::Encode(Convert::ToBytes(*reader)), plain);
    }
}

TEST_F(Storage, EncryptedFilesAreThoseOfTheOpensslCommand) {
    // Runs the command with the counter and key from the first 32 bytes of `head`, which may
    // therefore be a whole encrypted file. The input and output files are overwritten by each
    // call.
    const auto openssl = [&](const std::string& direction, const std::string& head, const std::string& bytes) {
        WriteFile(Folder.Path() / "in", bytes);
        ChildProcess command({"openssl", "enc", direction, "-aes-128-ctr", "-iv", Hex::Encode(head.substr(0, 16)), "-K",
                              Hex::Encode(head.substr(16, 16)), "-in", (Folder.Path() / "in").string(), "-out",
                              (Folder.Path() / "out").string()});
        EXPECT_EQ(command.Wait(), 0) << command.ErrorOutput();
        return ReadFile(Folder.Path() / "out");
    };
    std::string content;
    for (int i = 0; i < 1000; ++i) {
        // The pattern repeats after 251 bytes, which is no multiple of the 16-byte block, so
        // blocks that were swapped or repeated would not go unnoticed.
        content.push_back(static_cast<char>(i * 37 % 251));
    }
    Encrypted.Write("ours", Convert::ToStream(content));
    const std::string ours = ReadFile(Folder.Path() / "ours");
    // The header is cut off, because the command expects nothing but cipher data in its input.
    EXPECT_EQ(openssl("-d", ours, ours.substr(32)), content);

    // A counter that wraps round within the content.
    const std::string head = *Hex::Decode(std::string(30, 'f') + "fa" + "000102030405060708090a0b0c0d0e0f");
    // The counter ends in fa, so it has six values left up to ff and wraps to zero after 96 of the
    // 1000 bytes.
    WriteFile(Folder.Path() / "theirs", head + openssl("-e", head, content));
    EXPECT_EQ(Convert::ToBytes(Encrypted.ReadStream("theirs")), content);
}

TEST(EncryptedCTRStream, AppendsToAnExistingImage) {
    // The second writer must reuse the header it finds and continue at byte 17, one byte into the
    // second block. A new header or a restart at the block's beginning would garble what follows.
    // Both writers are temporaries, gone before the image is read.
    const auto image = std::make_shared<std::stringstream>();
    *EncryptedCTRStream::WriteStream(image) << "seventeen bytes..";
    *EncryptedCTRStream::WriteStream(image) << "and more";
    EXPECT_EQ(Convert::ToBytes(EncryptedCTRStream::ReadStream(Convert::ToStream(image->str()))),
              "seventeen bytes..and more");
}

TEST_F(Storage, PackagedFilesAreReadOnlyFromInsideThePackage) {
    PerGame<Application>().PackageFolder = Folder.Path() / "package";
    // This is `hi` in UTF-16 with a byte order mark. The length is given because the text contains
    // zero bytes, at which a plain literal would end.
    WriteFile(Folder.Path() / "package/settings/generated/a", std::string("\xff\xfeh\0i\0", 6));
    WriteFile(Folder.Path() / "outside", "1");
    const auto reader = AssetReader::MakeScoped("settings")->ScopeTo("generated");
    EXPECT_EQ(reader->ReadString("a"), "hi");
    // Three steps up from `package/settings/generated` lead to a file that does exist, so the
    // answer comes from the reader's bounds and not from a missing file.
    EXPECT_FALSE(reader->FileExists("../../../outside"));
    EXPECT_THROW((void)reader->ReadStream("b"), FileNotFoundException);
    // Here the folder `c` itself is missing, which is told apart from a missing file in an
    // existing folder.
    EXPECT_THROW((void)reader->ReadStream("c/b"), DirectoryNotFoundException);
}

} // namespace
} // namespace kestrel
