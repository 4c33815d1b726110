#include "core/storage/FileStorage.h"
#include "engine/base/Files.h"
#include "support/TestFolders.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

/// Strikes at the given system call, counted from 1; 0 never does.
struct {
    int CallsLeft = 0;
    bool Kill = false;
} fault;

bool Strikes() {
    if (fault.CallsLeft == 0 || --fault.CallsLeft > 0) {
        return false;
    }
    if (fault.Kill) {
        std::raise(SIGKILL);
    }
    errno = ENOSPC;
    return true;
}

} // namespace

#define WRAP(Result, name, parameters, arguments)                                                                      \
    extern "C" Result __real_##name parameters;                                                                        \
    extern "C" Result __wrap_##name parameters {                                                                       \
        return Strikes() ? -1 : __real_##name arguments;                                                               \
    }

WRAP(int, open, (const char* path, int flags, int mode), (path, flags, mode))
WRAP(ssize_t, write, (int file, const void* bytes, size_t count), (file, bytes, count))
WRAP(int, fsync, (int file), (file))
WRAP(int, close, (int file), (file))
WRAP(int, rename, (const char* from, const char* to), (from, to))
WRAP(int, unlink, (const char* path), (path))

namespace kestrel {

const std::string OldBytes(100'000, 'o');
const std::string NewBytes(200'000, 'n');

TEST(TransactionalWrite, AFailureOfAnyCallIsReportedAndKeepsTheOldBytes) {
    int failures = 0;
    for (int call = 1, struck = 1; struck != 0; ++call) {
        const TempFolder folder;
        WriteFile(folder.Path() / "profile", OldBytes);
        fault = {call, false};
        bool failed = false;
        try {
            FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache)
                .WriteTransactional("profile", Convert::ToStream(NewBytes));
        } catch (const IOException&) {
            failed = true;
            ++failures;
        }
        // The reading below opens the file too.
        struck = fault.CallsLeft == 0 ? 1 : 0;
        fault = {};
        EXPECT_TRUE(ReadFile(folder.Path() / "profile") == (failed ? OldBytes : NewBytes)) << call;
        EXPECT_THAT(folder.FileNames(), testing::ElementsAre("profile")) << call;
    }
    EXPECT_EQ(failures, 7) << "open, three writes, flush, close, rename";
}

TEST(TransactionalWrite, AKillAtAnyCallLeavesTheOldBytesOrTheNewAndTheNextStartOnlyThem) {
    std::set<std::string> outcomes;
    int buffersLeft = 0;
    for (int call = 1, status = 1; status != 0; ++call) {
        const TempFolder folder;
        WriteFile(folder.Path() / "profile", OldBytes);
        if (fork() == 0) {
            fault = {call, true};
            FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache)
                .WriteTransactional("profile", Convert::ToStream(NewBytes));
            _exit(0);
        }
        wait(&status);
        ASSERT_TRUE(status == 0 || WTERMSIG(status) == SIGKILL);
        const std::string kept = ReadFile(folder.Path() / "profile");
        outcomes.insert(kept);
        buffersLeft += FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache).RemoveStaleBuffers();
        EXPECT_THAT(folder.FileNames(), testing::ElementsAre("profile")) << call;
        EXPECT_TRUE(ReadFile(folder.Path() / "profile") == kept) << call;
    }
    EXPECT_TRUE((outcomes == std::set{OldBytes, NewBytes}));
    EXPECT_GT(buffersLeft, 0) << "no kill caught a write with its buffer aside";
}

} // namespace kestrel
