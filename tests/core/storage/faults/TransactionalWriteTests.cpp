/*
 * Makes chosen system calls fail, kill the process or run out of room, and checks that a
 * transactional write leaves either the old file or the new one whole. The linker's --wrap option
 * routes the calls to the __wrap_ functions, which hand on to __real_ where nothing is to go
 * wrong. Three globals steer them: fault, disk and guessed. A test sets one just before the step
 * it studies; a countdown or a modelled disk left set would reach the test's own calls too.
 */
#include "core/storage/FileStorage.h"
#include "core/storage/ReservedRoom.h"
#include "engine/base/Files.h"
#include "support/TestFolders.h"

#include <csignal>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

/// Strikes at the given system call, counted from 1; 0 never does.
struct {
    int CallsLeft = 0;
    bool Kill = false;
} fault;

// With CallsLeft at 3, two calls bring it to 1 and pass, and the third brings it to 0 and strikes.
// At 0 the counter rests, so one setting strikes once and the calls that clean up after the
// failure go through.
bool Strikes() {
    if (fault.CallsLeft == 0 || --fault.CallsLeft > 0) {
        return false;
    }
    // SIGKILL cannot be caught, so the process ends here, before the real call is made and with no
    // destructor run.
    if (fault.Kill) {
        std::raise(SIGKILL);
    }
    errno = ENOSPC;
    return true;
}

} // namespace

// Defines the wrapper for a call that needs no more than the strike. A struck call returns -1 with
// errno set, and the real one is not made.
#define WRAP(Result, name, parameters, arguments)                                                                      \
    extern "C" Result __real_##name parameters;                                                                        \
    extern "C" Result __wrap_##name parameters {                                                                       \
        return Strikes() ? -1 : __real_##name arguments;                                                               \
    }

namespace {

/// A disk that holds only `Free` bytes more while it is `Modelled`: a write takes room, and a file removed or replaced
/// by a rename gives its room back. The test's own output always has room.
struct {
    bool Modelled = false;
    std::size_t Free = 0;
} disk;

/// The room that a file takes, where the disk is modelled and it is a file.
std::size_t RoomOf(const char* path) {
    struct stat status{};
    return disk.Modelled && ::lstat(path, &status) == 0 && S_ISREG(status.st_mode)
               ? static_cast<std::size_t>(status.st_size)
               : 0;
}

} // namespace

extern "C" ssize_t __real_write(int file, const void* bytes, size_t count);
extern "C" ssize_t __wrap_write(int file, const void* bytes, size_t count) {
    if (Strikes()) {
        return -1;
    }
    if (!disk.Modelled || file <= STDERR_FILENO) {
        return __real_write(file, bytes, count);
    }
    if (disk.Free == 0) {
        errno = ENOSPC;
        return -1;
    }
    // A write larger than the room is cut short: with 10 bytes free, 25 asked for store 10, and
    // only the next write fails with ENOSPC.
    const ssize_t written = __real_write(file, bytes, std::min(count, disk.Free));
    disk.Free -= written > 0 ? static_cast<std::size_t>(written) : 0;
    return written;
}

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __wrap_rename(const char* from, const char* to) {
    if (Strikes()) {
        return -1;
    }
    // Measured before the call, since afterwards the replaced file can no longer be asked for its
    // size.
    const std::size_t replaced = RoomOf(to);
    const int result = __real_rename(from, to);
    disk.Free += result == 0 ? replaced : 0;
    return result;
}

extern "C" int __real_unlink(const char* path);
extern "C" int __wrap_unlink(const char* path) {
    if (Strikes()) {
        return -1;
    }
    const std::size_t removed = RoomOf(path);
    const int result = __real_unlink(path);
    disk.Free += result == 0 ? removed : 0;
    return result;
}

namespace {

/// Makes the next buffer's name one that the test knows, as if another had guessed it.
bool guessed = false;
constexpr unsigned char GuessedByte = 0xab;

} // namespace

extern "C" ssize_t __real_getrandom(void* bytes, size_t count, unsigned flags);
extern "C" ssize_t __wrap_getrandom(void* bytes, size_t count, unsigned flags) {
    // The first draw spends the flag, so later draws are random again and a second try can find a
    // free name. The cleared flag also tells the test that a name was drawn.
    if (std::exchange(guessed, false)) {
        std::memset(bytes, GuessedByte, count);
        return static_cast<ssize_t>(count);
    }
    return __real_getrandom(bytes, count, flags);
}

WRAP(int, open, (const char* path, int flags, int mode), (path, flags, mode))
WRAP(int, fsync, (int file), (file))
WRAP(int, close, (int file), (file))

namespace kestrel {

const std::string OldBytes(100'000, 'o');
const std::string NewBytes(200'000, 'n');

// Each pass strikes one call later than the last, on a fresh folder. The loop ends with the first
// pass whose countdown is not used up: the write made fewer calls than that, so each of them has
// had its turn.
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
        // The fault is set in the child alone, so the parent's own calls are never struck.
        if (fork() == 0) {
            fault = {call, true};
            FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache)
                .WriteTransactional("profile", Convert::ToStream(NewBytes));
            // _exit runs no destructors, so the child's copy of folder is not torn down while the
            // parent still needs it.
            _exit(0);
        }
        wait(&status);
        ASSERT_TRUE(status == 0 || WTERMSIG(status) == SIGKILL);
        // Read before the stale buffers are removed and compared again afterwards, so a cleanup
        // that touched the profile would show.
        const std::string kept = ReadFile(folder.Path() / "profile");
        outcomes.insert(kept);
        buffersLeft += FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache).RemoveStaleBuffers();
        EXPECT_THAT(folder.FileNames(), testing::ElementsAre("profile")) << call;
        EXPECT_TRUE(ReadFile(folder.Path() / "profile") == kept) << call;
    }
    EXPECT_TRUE((outcomes == std::set{OldBytes, NewBytes}));
    EXPECT_GT(buffersLeft, 0) << "no kill caught a write with its buffer aside";
}

TEST(TransactionalWrite, WhatWasLaidAtTheBuffersNameIsNeitherOpenedNorWritten) {
    const TempFolder outside;
    const std::filesystem::path theirs = outside.Path() / "notes";
    // A symbolic link and a hard link to a file outside the folder, and a plain file. Writing
    // through either of the first two would change that outside file.
    const std::function<void(const std::filesystem::path&)> lays[] = {
        [&](const std::filesystem::path& at) { std::filesystem::create_symlink(theirs, at); },
        [&](const std::filesystem::path& at) { std::filesystem::create_hard_link(theirs, at); },
        [](const std::filesystem::path& at) { WriteFile(at, "laid"); },
    };
    for (const auto& lay : lays) {
        const TempFolder folder;
        WriteFile(theirs, "not the game's");
        lay(folder.Path() / "abababababababab.tmp");
        guessed = true;
        FileStorage(folder.Path(), Log::Null, StoredFileBound::Cache)
            .WriteTransactional("profile", Convert::ToStream(NewBytes));
        EXPECT_FALSE(guessed) << "the buffer's name was not drawn";
        EXPECT_EQ(ReadFile(theirs), "not the game's") << "what the guessed name led to was written";
        // symlink_status looks at the entry itself; a link renamed into place would otherwise pass
        // as the file it leads to.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder.Path() / "profile")));
        EXPECT_EQ(ReadFile(folder.Path() / "profile"), NewBytes);
        std::filesystem::remove(theirs);
    }
}

TEST(ReservedRoom, AtNoBytesFreeASaveTakesTheReserveAndTheReserveReturnsWithRoom) {
    const TempFolder folder;
    auto room = std::make_shared<ReservedRoom>(folder.Path(), Log::Null);
    RoomKeepingStorage storage(std::make_shared<FileStorage>(folder.Path(), Log::Null, StoredFileBound::Profile), room,
                               Log::Null);
    const auto stored = [&] { return ReadFile(folder.Path() / "profile"); };
    // Saves of the size of a profile.
    const std::string oldSave(ReservedRoom::Bytes / 3, 'o');
    const std::string newSave(ReservedRoom::Bytes / 2, 'n');
    storage.WriteTransactional("profile", Convert::ToStream(oldSave));
    ASSERT_TRUE(room->IsHeld()) << "made by the first save that had room";

    // In units of ReservedRoom::Bytes: giving up the reserve frees 1, the new save takes 1/2, and
    // replacing the old one returns 1/3. The 5/6 then free hold neither the larger save of 3/2 nor
    // a new reserve of 1.
    disk = {true, 0};
    storage.WriteTransactional("profile", Convert::ToStream(newSave));
    EXPECT_TRUE(stored() == newSave) << "saved at 0 bytes free";
    EXPECT_FALSE(room->IsHeld());
    EXPECT_THAT(folder.FileNames(), testing::ElementsAre("profile")) << "no buffer left of the save that found no room";

    // What the reserve and the old save left is too little for another save as large: it fails, and says why.
    const std::string larger(newSave.size() + ReservedRoom::Bytes, 'l');
    EXPECT_THROW(storage.WriteTransactional("profile", Convert::ToStream(larger)), NoRoomException);
    EXPECT_TRUE(stored() == newSave);
    EXPECT_FALSE(room->Make()) << "no room for it yet";
    EXPECT_THAT(folder.FileNames(), testing::ElementsAre("profile"));

    disk = {};
    storage.WriteTransactional("profile", Convert::ToStream(oldSave));
    EXPECT_TRUE(stored() == oldSave);
    EXPECT_TRUE(room->IsHeld()) << "made again once room returned";
    EXPECT_THAT(folder.FileNames(), testing::UnorderedElementsAre("profile", ReservedRoom::FileName));
}

TEST(ReservedRoom, AFullDiskAtStartMakesNoReserveAndLeavesNothingBehind) {
    const TempFolder folder;
    ReservedRoom room(folder.Path(), Log::Null);
    // Room for half the reserve: its first bytes can be written before the disk is full, so Make
    // has a partial file to take away.
    disk = {true, ReservedRoom::Bytes / 2};
    EXPECT_FALSE(room.Make());
    disk = {};
    EXPECT_THAT(folder.FileNames(), testing::IsEmpty());
    EXPECT_TRUE(room.Make());
    EXPECT_THAT(folder.FileNames(), testing::ElementsAre(ReservedRoom::FileName));
}

} // namespace kestrel
