/*
 * Checks which analytics events survive restarts, damaged files, a full log and failed writes, by
 * running PersistentAnalyticsEventLog over a real temporary folder. Events enter through Append or
 * as files laid by hand before a new log is created; they leave through Drain, which fetches and
 * consumes chunk after chunk. The fixture's folder and storage outlive each log, so a restarted
 * log finds the files of the one before it.
 */
#include <gmock/gmock.h>

#include "analytics/storage/PersistentAnalyticsEventLog.h"
#include "core/storage/FileStorage.h"
#include "engine/base/Files.h"
#include "support/RecordingChannel.h"
#include "support/TestRuntime.h"

#include <sys/stat.h>

namespace kestrel::analytics {
namespace {

using namespace testing;

struct FailingStorage : FileStorage {
    using FileStorage::FileStorage;
    using FileStorage::WriteTransactional;

    void WriteTransactional(const std::string& key, const ByteStream& data) override {
        // Each attempt names a buffer of its own, as the disk's own failures do.
        if (!FailsFor.empty() && key.find(FailsFor) != std::string::npos) {
            // The counter makes the messages differ, .1.tmp and then .2.tmp, so a test that
            // expects a single warning also shows that repeats are not recognised by their whole
            // text.
            throw IOException(fmt::format("Could not write {}.{}.tmp: No space left on device", key, ++Attempts));
        }
        FileStorage::WriteTransactional(key, data);
    }

    // A part of the keys whose writes fail: "Buffer" hits the buffer alone, "Vorn" both kinds of
    // file. Empty lets all writes through.
    std::string FailsFor;
    int Attempts = 0;
};

/// Chunks of 1 KB, and room for three.
class EventLog : public Test {
protected:
    // The new log is built before the assignment releases the old one, so only what was already
    // written can survive.
    void Restart() { log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 3, storage, {}); }
    void Put(const std::string& name, const std::string& bytes) { WriteFile(folder.Path() / name, bytes); }
    static std::string ChunkFile(int index) { return "q_Vorn_Analytics_Chunk_" + std::to_string(index) + ".log"; }
    /// Fills a chunk by itself.
    static std::string Large(char letter) { return '"' + std::string(1022, letter) + '"'; }

    /// The events of each chunk, without the wrapping.
    std::vector<std::string> Drain() {
        std::vector<std::string> chunks;
        while (const auto chunk = log->GetDecoratedChunkForSending()) {
            // Cuts the 11 bytes of {"events":[ and the 2 of ]}. For example, {"events":[1]} has 14
            // bytes and leaves 1.
            chunks.push_back(chunk->Data.substr(11, chunk->Data.size() - 13));
            log->ConsumeChunk();
        }
        return chunks;
    }

    // Ends the complete part of a file; what follows it is torn and ignored, though an event may
    // hold the same character.
    const std::string End = "¬";
    // Declared in this order because the storage needs the folder and the log needs the storage.
    TempFolder folder;
    std::shared_ptr<FailingStorage> storage =
        std::make_shared<FailingStorage>(folder.Path(), Log::Null, StoredFileBound::Cache);
    std::shared_ptr<PersistentAnalyticsEventLog> log =
        PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 3, storage, {});
};

TEST_F(EventLog, EventsSurviveARestartInOrderWithTheirTextIntact) {
    log->Append(Large('a'));
    log->Append(R"("5 € ¬ ©")");
    EXPECT_THROW(log->Append(Large('x') + "x"), ArgumentException);
    Restart();
    log->Append("2");
    EXPECT_THAT(folder.FileNames(), ElementsAre("Vorn_Analytics_Buffer.log", ChunkFile(0)));
    EXPECT_THAT(Drain(), ElementsAre(Large('a'), R"("5 € ¬ ©",2)"));
    EXPECT_FALSE(log->HasData());
    EXPECT_THAT(folder.FileNames(), IsEmpty());
}

TEST_F(EventLog, WhatAKillLeavesBehindIsNeitherLostNorSentTwice) {
    Put(ChunkFile(0), "torn before its marker");
    Put(ChunkFile(1), "1" + End);
    Put(ChunkFile(2), "1" + End);
    Put(ChunkFile(3), "2,3" + End + "torn tail");
    Put("Vorn_Analytics_Buffer.log", "2,3" + End);
    Restart();
    // Chunk 0 has no marker, chunk 2 repeats chunk 1 and the buffer repeats chunk 3, so two
    // contents remain, renumbered from 0.
    EXPECT_THAT(folder.FileNames(), ElementsAre(ChunkFile(0), ChunkFile(1)));

    EXPECT_EQ(log->GetDecoratedChunkForSending()->Data, R"({"events":[1]})");
    log->ConsumeChunk();
    Restart();
    EXPECT_THAT(Drain(), ElementsAre("2,3"));
}

TEST_F(EventLog, ADamagedChunkOrBufferIsDroppedWithOneWarningAndTheOthersAreSent) {
    const auto logged = std::make_shared<RecordingChannel>();
    Put(ChunkFile(0), R"({"a":1})" + End);
    Put(ChunkFile(1), R"({"b":2},{"c")" + End);
    Put(ChunkFile(2), "cut short");
    Put(ChunkFile(3), "\x01\xff" + End);
    Put(ChunkFile(4), R"({"d":4})" + End);
    Put("Vorn_Analytics_Buffer.log", R"({"e":)" + End);
    // Room for five chunks, so that a chunk goes missing for its damage and not for want of space.
    log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 5, storage, Log(logged));
    EXPECT_THAT(logged->Lines, ElementsAre(HasSubstr("Chunk_1.log, which cannot be sent: the events are no JSON"),
                                           HasSubstr("Chunk_2.log, which cannot be sent: the file was cut short"),
                                           HasSubstr("Chunk_3.log"), HasSubstr("Vorn_Analytics_Buffer.log")));
    EXPECT_THAT(folder.FileNames(), ElementsAre(ChunkFile(0), ChunkFile(1)));
    log->Append(R"({"f":6})");
    EXPECT_THAT(Drain(), ElementsAre(R"({"a":1})", R"({"d":4})", R"({"f":6})"));
}

TEST_F(EventLog, SomethingOtherThanAFileAsAChunkOrTheBufferIsSetAsideWithOneWarningAndNothingBlocks) {
    const auto logged = std::make_shared<RecordingChannel>();
    Put(ChunkFile(1), R"({"b":2})" + End);
    // The link names itself, so opening it fails; a plain open of the FIFO below for reading would
    // wait for a writer.
    std::filesystem::create_symlink(ChunkFile(0), folder.Path() / ChunkFile(0));
    ASSERT_EQ(::mkfifo((folder.Path() / "Vorn_Analytics_Buffer.log").c_str(), 0600), 0);
    log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 5, storage, Log(logged));
    EXPECT_THAT(logged->Lines, ElementsAre(HasSubstr("Chunk_0.log, which cannot be sent: Cannot read"),
                                           HasSubstr("Vorn_Analytics_Buffer.log, which cannot be sent: Cannot read")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / (ChunkFile(0) + ".corrupt")));
    log->Append(R"({"c":3})");
    EXPECT_THAT(Drain(), ElementsAre(R"({"b":2})", R"({"c":3})"));
}

TEST_F(EventLog, AFullLogDropsItsOldestChunkAndALateAcceptanceTakesNoOther) {
    for (const char letter : {'a', 'b', 'c'}) {
        log->Append(Large(letter));
    }
    // Chunk a is out for sending when the next append pushes it off the full log, so consuming it
    // afterwards must not remove b.
    ASSERT_TRUE(log->GetDecoratedChunkForSending());
    log->Append("1");
    log->ConsumeChunk();
    Restart();
    EXPECT_THAT(Drain(), ElementsAre(Large('b'), Large('c'), "1"));
}

TEST_F(EventLog, FailedWritesLoseAndRepeatNothing) {
    int failures = 0;
    log->OnChunkStorageFailed = [&](auto) { ++failures; };
    log->Append("1");
    storage->FailsFor = "Buffer";
    log->Append("2");
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(ReadFile(folder.Path() / "Vorn_Analytics_Buffer.log"), "1" + End);

    storage->FailsFor = "Chunk";
    log->Append(Large('a'));
    storage->FailsFor.clear();
    log->Append("3");
    // After the failed chunk write all four events stay together, 1030 bytes in one chunk, past
    // the usual 1 KB.
    EXPECT_THAT(Drain(), ElementsAre("1,2," + Large('a') + ",3"));
}

TEST_F(EventLog, AWriteThatKeepsFailingIsLoggedOnceForEachCause) {
    const auto logged = std::make_shared<RecordingChannel>();
    log = PersistentAnalyticsEventLog::CreateAnalyticsEventLog("q", 1, 3, storage, Log(logged));
    storage->FailsFor = "Vorn";
    // Eight events of 100 bytes and 7 commas take 807, so no chunk is due yet and only the buffer
    // fails.
    for (int event = 0; event < 8; ++event) {
        log->Append(std::string(100, 'a'));
    }
    log->Append(Large('b'));
    log->Append(Large('c'));
    EXPECT_THAT(logged->Lines, ElementsAre(HasSubstr("Error appending data"), HasSubstr("Error writing a chunk")));

    storage->FailsFor.clear();
    EXPECT_EQ(Drain().size(), 1) << "what waited in memory is sent";
    log->Append("1");
    storage->FailsFor = "Buffer";
    log->Append("2");
    EXPECT_EQ(logged->Lines.size(), 3) << "a failure after a write that worked is told again";
}

} // namespace
} // namespace kestrel::analytics
