/*
 * Checks how stored files and folders are read, written and cleaned up when something unexpected
 * has their name. Most tests lay a fixture in a temporary folder, run one operation, and then look
 * at both its outcome and the names left on disk. What is in the way is expected to move to a name
 * ending in ".corrupt", never to be followed or overwritten. Operations that a FIFO could block
 * run on another thread under a time limit. Checks on disk use the status of the link itself, as a
 * link to nothing would otherwise seem absent.
 */
#include "engine/base/Exception.h"
#include "engine/base/Files.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <set>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel::engine {
namespace {

namespace fs = std::filesystem;

// The cases lie exactly at this bound and one byte over it, and one expected reason spells out "64
// bytes", so a change here must be made there too.
constexpr std::size_t Bound = 64;

// Both tests that use this unpack it by position, so the order of the fields matters.
struct Case {
    const char* Name;
    std::function<void(const fs::path&)> Lay;
    StoredFile::Outcome Outcome;
    /// In the reason; for what is set aside, the kind of thing that had the name.
    std::string Why;
    /// Whether whatever had the name is moved aside.
    bool SetAside = false;
    /// What is read, in the folder where `Lay` laid its fixture as "profile".
    const char* ReadAt = "profile";
};

void Write(const fs::path& path, const std::string& bytes) {
    WriteFile(path, bytes);
}

/// Waits a few seconds for work that a FIFO could block. Work that blocked is let go, through the FIFO's other end, so
/// that the test fails rather than hangs.
template <class T>
bool EndsInTime(std::future<T>& work, const fs::path& fifo) {
    // Opening a FIFO for both reading and writing succeeds at once on Linux, whichever end the
    // stuck work waits for, and closing it again lets that work run on.
    if (work.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        return true;
    }
    ::close(::open(fifo.c_str(), O_RDWR | O_NONBLOCK));
    // The future of std::async also waits when it is destroyed, so the work must have been let go
    // before this returns.
    work.wait();
    return false;
}

} // namespace

// Shared by the test that reads whole and the one that opens a stream, which holds both to the
// same outcomes. A file over its bound is refused but keeps its name, while things that are no
// file are moved.
std::vector<Case> Cases() {
    using enum StoredFile::Outcome;
    return {
        {"a file", [](const fs::path& p) { Write(p, "{\"runs\":3}"); }, Read, ""},
        {"an empty file", [](const fs::path& p) { Write(p, ""); }, Read, ""},
        {"a file at its bound", [](const fs::path& p) { Write(p, std::string(Bound, 'x')); }, Read, ""},
        {"a link to a file",
         [](const fs::path& p) {
             // The link's target is a bare name, so it is resolved in the folder that holds the
             // link.
             Write(p.string() + ".real", "{}");
             fs::create_symlink(p.filename().string() + ".real", p);
         },
         Read, ""},
        {"nothing", [](const fs::path&) {}, Missing, ""},
        {"a file over its bound", [](const fs::path& p) { Write(p, std::string(Bound + 1, 'x')); }, Unreadable,
         "more than the 64 bytes"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, Unreadable, "a folder", true},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, Unreadable, "a FIFO", true},
        {"a loop of links", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, Unreadable,
         "a loop of links", true},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, Unreadable, "a device",
         true},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone", p); }, Unreadable, "a link to nothing",
         true},
        // What is in the way is the folder, which is set aside and made anew.
        {"a path through a file", [](const fs::path& p) { Write(p, ""); }, Unreadable,
         "was no folder; it is kept as profile.corrupt", false, "profile/settings"},
    };
}

TEST(StoredFiles, OnlyARegularFileWithinItsBoundIsReadAndAnythingElseIsSetAsideUnopened) {
    using enum StoredFile::Outcome;
    for (const auto& [name, lay, outcome, why, setAside, readAt] : Cases()) {
        const TempFolder folder;
        lay(folder.Path() / "profile");
        // In the last case this is "profile/settings" while the fixture is the file "profile". The
        // checks below look for the moved thing beside this path, which is why that case does not
        // count as set aside.
        const fs::path path = folder.Path() / readAt;
        // Whatever has the name, or stands in its way, is there to be read, and the read says what it is.
        EXPECT_EQ(StoredNameTaken(path), outcome != Missing) << name;
        auto reading = std::async(std::launch::async, [&] { return ReadStoredFile(path, Bound); });
        ASSERT_TRUE(EndsInTime(reading, path)) << name << " blocked the read";
        StoredFile stored = reading.get();
        EXPECT_EQ(stored.State(), outcome) << name;
        EXPECT_THAT(stored.Why(), testing::HasSubstr(why)) << name;
        std::error_code ignored;
        // Moved means both that the name is free and that the ".corrupt" name is taken. Either
        // alone would also hold for a fixture that was missing or merely copied.
        const bool moved = !fs::exists(fs::symlink_status(path, ignored)) &&
                           fs::exists(fs::symlink_status(path.string() + ".corrupt", ignored));
        EXPECT_EQ(moved, setAside) << name;
        if (setAside) {
            EXPECT_THAT(stored.Why(), testing::HasSubstr("it is kept as profile.corrupt")) << name;
        }
        // The outcome decides what taking the bytes does. A missing file and an unreadable one
        // throw different exceptions, so a caller can start afresh on the first without mistaking
        // the second for it.
        switch (outcome) {
        case Read:
            EXPECT_EQ(std::move(stored).TakeBytes(), ReadFile(path)) << name;
            break;
        case Missing:
            EXPECT_THROW((void)std::move(stored).TakeBytes(), FileNotFoundException) << name;
            break;
        case Unreadable:
            EXPECT_THROW((void)std::move(stored).TakeBytes(), UnreadableFileException) << name;
            break;
        }
    }
}

TEST(StoredFiles, AFileToBeReadInPartsIsOpenedAsOneReadWholeIs) {
    for (const auto& [name, lay, outcome, why, setAside, readAt] : Cases()) {
        const TempFolder folder;
        lay(folder.Path() / "profile");
        const fs::path path = folder.Path() / readAt;
        auto opening = std::async(std::launch::async, [&] { return OpenStoredFile(path, Bound); });
        ASSERT_TRUE(EndsInTime(opening, path)) << name << " blocked the opening";
        StoredStream opened = opening.get();
        EXPECT_EQ(opened.State(), outcome) << name;
        EXPECT_THAT(opened.Why(), testing::HasSubstr(why)) << name;
        std::error_code ignored;
        EXPECT_EQ(!fs::exists(fs::symlink_status(path, ignored)) &&
                      fs::exists(fs::symlink_status(path.string() + ".corrupt", ignored)),
                  setAside)
            << name;
        if (outcome != StoredFile::Outcome::Read) {
            // Covers the missing and the unreadable alike: either kind of failure can be caught as
            // an IOException.
            EXPECT_THROW((void)std::move(opened).TakeStream(), IOException) << name;
            continue;
        }
        const std::string whole = ReadFile(path);
        EXPECT_EQ(opened.Size(), whole.size()) << name;
        const std::shared_ptr<std::istream> in = std::move(opened).TakeStream();
        // Read through to the end without formatting, so white space counts and the stream must
        // stop exactly where the file does.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), {}), whole) << name;
    }
}

TEST(StoredFiles, AnOpenFileSeeksAndReadsWhatWasOpenedWhateverTakesItsNameLater) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "bundle";
    // Long enough that the jumps below go well beyond a small read buffer. The pattern repeats
    // every 26 bytes, and the four places fall on different letters (g, d, i and y), so a read
    // from a wrong one of them shows.
    std::string bytes(200'000, '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        bytes[at] = static_cast<char>('a' + at % 26);
    }
    Write(path, bytes);
    // The bound equals the size, which is still allowed.
    const std::shared_ptr<std::istream> in = OpenStoredFile(path, bytes.size()).TakeStream();
    Write(folder.Path() / "new", "replaced");
    // The rename gives the name to another file. The stream holds the file it opened, whose bytes
    // stay readable without a name.
    fs::rename(folder.Path() / "new", path);
    // Goes forwards and backwards. The last place is 10 bytes before the end, so a full read must
    // succeed right up to the final byte.
    for (const std::size_t at : {150'000u, 3u, 70'000u, 199'990u}) {
        std::string piece(10, ' ');
        in->clear();
        in->seekg(static_cast<std::streamoff>(at));
        ASSERT_TRUE(in->read(piece.data(), 10)) << at;
        EXPECT_EQ(piece, bytes.substr(at, 10)) << at;
        EXPECT_EQ(in->tellg(), static_cast<std::streamoff>(at + 10)) << at;
    }
    EXPECT_EQ(in->seekg(0, std::ios::end).tellg(), static_cast<std::streamoff>(bytes.size()));
}

// The folder asked for is always "analytics/raw", with the fixture at "analytics" or below. A link
// that leads to a folder serves as one here, and nothing is moved for it. Otherwise only the thing
// in the way is set aside, at whichever level it stands, and its new path is returned.
TEST(StoredFiles, AFolderIsMadeInThePlaceOfWhateverElseHasItsNameOrOneAboveIt) {
    const struct {
        const char* name;
        std::function<void(const fs::path&)> lay;
        const char* aside; ///< What is kept aside, in the folder where `lay` laid its fixture.
    } cases[] = {
        {"nothing", [](const fs::path&) {}, nullptr},
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "raw"); }, nullptr},
        {"a link to a folder",
         [](const fs::path& p) {
             fs::create_directories(p.string() + ".real/raw");
             fs::create_directory_symlink(p.filename().string() + ".real", p);
         },
         nullptr},
        {"a file as the folder", [](const fs::path& p) { Write(p / "raw", "x"); }, "analytics/raw.corrupt"},
        {"a file above it", [](const fs::path& p) { Write(p, "x"); }, "analytics.corrupt"},
        {"a link to nothing above it", [](const fs::path& p) { fs::create_symlink("gone", p); }, "analytics.corrupt"},
    };
    for (const auto& [name, lay, aside] : cases) {
        const TempFolder folder;
        lay(folder.Path() / "analytics");
        const std::optional<fs::path> kept = MakeStoredFolder(folder.Path() / "analytics/raw");
        EXPECT_TRUE(fs::is_directory(folder.Path() / "analytics/raw")) << name;
        EXPECT_EQ(kept, aside ? std::optional(folder.Path() / aside) : std::nullopt) << name;
    }
}

// With ".corrupt" and ".corrupt.1" taken, the first FIFO must go to ".corrupt.2" and the next to
// ".corrupt.3". A folder takes up a name just as a file does.
TEST(StoredFiles, WhatIsSetAsideNeverGoesOverWhatWasKeptBefore) {
    const TempFolder folder;
    const fs::path path = folder.Path() / "playerSettings";
    Write(path.string() + ".corrupt", "kept before");
    fs::create_directory(path.string() + ".corrupt.1");
    for (const char* next : {".corrupt.2", ".corrupt.3"}) {
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_THAT(ReadStoredFile(path, Bound).Why(), testing::EndsWith(std::string("kept as playerSettings") + next));
        EXPECT_TRUE(fs::is_fifo(path.string() + next));
    }
    EXPECT_EQ(ReadFile(path.string() + ".corrupt"), "kept before");
    // The last read moved the FIFO away, so there is nothing left to set aside.
    EXPECT_EQ(SetAsideStoredObject(path), std::nullopt) << "nothing has the name";
}

// A name counts when something stands before ".corrupt" and nothing follows it but, at most, a dot
// and digits. So ".corrupt" alone is an ordinary name, and so is one with a trailing dot or
// letter.
TEST(StoredFiles, TheNamesOfWhatWasSetAsideAreKnown) {
    const struct {
        std::string_view name;
        bool setAside;
    } cases[] = {
        {"bundles.corrupt", true},     {"profile.corrupt.12", true},
        {"a.corrupt.corrupt", true},   {"profile", false},
        {".corrupt", false},           {".corrupt.1", false},
        {"bundles.corrupt.", false},   {"bundles.corrupted", false},
        {"bundles.corrupt.1a", false}, {"0123456789abcdef.tmp", false},
    };
    for (const auto& [name, setAside] : cases) {
        EXPECT_EQ(IsSetAsideName(name), setAside) << name;
    }
}

/// What a start does to the data folder before the game reads it, and then as the game reads and writes its files:
/// the folder `cache/bundles` made, the file `cache/catalog/stored` read and written anew.
void StartOn(const fs::path& data, std::vector<SetAsideLink>& links, std::vector<std::string>& why) {
    std::ignore = RemoveStoredBuffers(data);
    // Comes before the folder is made, because making it accepts a link to a folder as it is. With
    // the order reversed, a linked "cache/bundles" would already be in use when it is set aside.
    for (SetAsideLink& link : SetAsideFolderLinks(data)) {
        links.push_back(std::move(link));
    }
    if (const std::optional<fs::path> aside = MakeStoredFolder(data / "cache/bundles")) {
        why.push_back("folder kept as " + aside->filename().string());
    }
    const StoredFile read = ReadStoredFile(data / "cache/catalog/stored", Bound);
    // A missing file is normal on a first start and is not reported; only something that stood in
    // the way is.
    if (!read.IsRead() && !read.IsMissing()) {
        why.push_back(read.Why());
    }
    // Leaves a regular file behind, so that the next start has something to read and nothing to
    // report.
    WriteStoredFile(data / "cache/catalog/stored", "{}", false);
}

/// Every name in the folder and below it, without following links.
std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Works on the path's text alone, so a link is listed under its own name, not that of its
        // target.
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

// Each fixture goes through four starts. The first may move and report one thing; the later ones
// must report nothing and leave exactly the same names. Otherwise a folder of kept things would
// grow with every start.
TEST(StoredFiles, WhatWasSetAsideStaysAsideStartAfterStart) {
    const TempFolder elsewhere;
    // The target of the links lies outside the data folder, so anything followed through a link
    // would show up as a change here.
    fs::create_directories(elsewhere.Path() / "inside");
    WriteFile(elsewhere.Path() / "file", "not the game's");
    const struct {
        std::string_view thing;
        std::function<void(const fs::path&)> lay;
        std::string_view kept; ///< Where it is kept, below the data folder.
        std::size_t said = 1;  ///< The things set aside by the first start.
    } cases[] = {
        {"a link to a folder where a folder goes",
         [&](const fs::path& data) { fs::create_symlink(elsewhere.Path(), data / "cache/bundles"); },
         "cache/bundles.corrupt"},
        {"a link to a folder where a file goes",
         [&](const fs::path& data) { fs::create_symlink(elsewhere.Path(), data / "cache/catalog/stored"); },
         "cache/catalog/stored.corrupt"},
        {"a link to a file where a folder goes",
         [&](const fs::path& data) { fs::create_symlink(elsewhere.Path() / "file", data / "cache/bundles"); },
         "cache/bundles.corrupt"},
        {"a FIFO where a file goes",
         [](const fs::path& data) { ASSERT_EQ(::mkfifo((data / "cache/catalog/stored").c_str(), 0600), 0); },
         "cache/catalog/stored.corrupt"},
        {"a folder where a file goes",
         [&](const fs::path& data) { fs::create_directories(data / "cache/catalog/stored/inner"); },
         "cache/catalog/stored.corrupt"},
        {"a file where a folder goes", [](const fs::path& data) { WriteFile(data / "cache/bundles", "x"); },
         "cache/bundles.corrupt"},
        {"a file where a folder above goes",
         [](const fs::path& data) {
             // The folders are made before the fixture is laid, so "cache" must go first to free
             // its name for a file.
             fs::remove_all(data / "cache");
             WriteFile(data / "cache", "x");
         },
         "cache.corrupt"},
        {"what an earlier start set aside, holding a link to a folder and a buffer",
         [&](const fs::path& data) {
             // Neither the link nor the buffer inside may be touched, although both are of kinds
             // that a start deals with elsewhere. Nothing is moved, so nothing is said.
             fs::create_directories(data / "cache/old.corrupt");
             fs::create_symlink(elsewhere.Path(), data / "cache/old.corrupt/away");
             WriteFile(data / "cache/old.corrupt/0123456789abcdef.tmp", "kept with it");
         },
         "cache/old.corrupt/0123456789abcdef.tmp", 0},
    };
    for (const auto& [thing, lay, kept, said] : cases) {
        SCOPED_TRACE(thing);
        const TempFolder data;
        fs::create_directories(data.Path() / "cache/catalog");
        lay(data.Path());
        std::vector<SetAsideLink> links;
        std::vector<std::string> why;
        StartOn(data.Path(), links, why);
        // A thing is reported either as a link or as a reason, so the sum also catches one that is
        // reported both ways.
        EXPECT_EQ(links.size() + why.size(), said) << "set aside once, and said once";
        ASSERT_TRUE(fs::exists(fs::symlink_status(data.Path() / kept)));
        const std::set<std::string> afterFirst = NamesIn(data.Path());
        for (int start = 2; start <= 4; ++start) {
            links.clear();
            why.clear();
            StartOn(data.Path(), links, why);
            EXPECT_THAT(links, testing::IsEmpty()) << "start " << start;
            EXPECT_THAT(why, testing::IsEmpty()) << "start " << start;
            EXPECT_EQ(NamesIn(data.Path()), afterFirst) << "start " << start;
        }
        EXPECT_TRUE(fs::is_directory(data.Path() / "cache/bundles"));
        EXPECT_EQ(ReadFile(data.Path() / "cache/catalog/stored"), "{}");
        EXPECT_EQ(ReadFile(elsewhere.Path() / "file"), "not the game's");
        EXPECT_TRUE(fs::is_directory(elsewhere.Path() / "inside")) << "what a link led to is untouched";
    }
}

// A second move would give "stored.corrupt.corrupt" and so on. Instead, setting aside something
// that already has such a name returns its own path and leaves it there.
TEST(StoredFiles, WhatWasSetAsideIsNeverMovedAgain) {
    const TempFolder folder;
    const fs::path fifo = folder.Path() / "stored.corrupt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const StoredFile read = ReadStoredFile(fifo, Bound);
    EXPECT_EQ(read.State(), StoredFile::Outcome::Unreadable);
    EXPECT_THAT(read.Why(), testing::HasSubstr("set aside before"));
    EXPECT_EQ(SetAsideStoredObject(fifo), fifo);
    fs::create_directory(folder.Path() / "bundles.corrupt.3");
    EXPECT_EQ(SetAsideStoredObject(folder.Path() / "bundles.corrupt.3"), folder.Path() / "bundles.corrupt.3");
    // The FIFO stands where a folder would have to be and may not be moved out of the way, so the
    // call can only fail.
    EXPECT_THROW(std::ignore = MakeStoredFolder(fifo / "inside"), IOException) << "what was set aside is no folder";
    EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{"bundles.corrupt.3", "stored.corrupt"}));
}

// Writing straight to a name refuses what is no regular file, whether it has the name itself or is
// reached by a link. The stored writer differs: it replaces the thing.
TEST(StoredFiles, AWriteNeverBlocksOnOrGoesThroughSomethingOtherThanAFile) {
    const TempFolder folder;
    const fs::path fifo = folder.Path() / "preferences.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder.Path() / "device");
    for (const fs::path& path : {fifo, folder.Path() / "device"}) {
        auto writing = std::async(std::launch::async, [&] { WriteFile(path, "{}"); });
        ASSERT_TRUE(EndsInTime(writing, path)) << path << " blocked the write";
        EXPECT_THROW(writing.get(), IOException) << path;
    }
}

// A time limit would miss an opening that does not block, so the kernel is asked to report any
// opening at all.
TEST(StoredFiles, AFifoIsRefusedWithoutEverBeingOpened) {
    const TempFolder folder;
    const fs::path fifo = folder.Path() / "cache";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Any opening of the FIFO, even one that could not block, shows as an event on the watch, which follows the FIFO
    // wherever it is set aside.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    EXPECT_EQ(ReadStoredFile(fifo, 1024).State(), StoredFile::Outcome::Unreadable);
    // The first read moved the FIFO aside, so the name is free for a second one, which needs a
    // watch of its own.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_GE(::inotify_add_watch(watch, fifo.c_str(), IN_OPEN), 0);
    EXPECT_EQ(OpenStoredFile(fifo, 1024).State(), StoredFile::Outcome::Unreadable);
    alignas(inotify_event) char events[4096];
    // With no event waiting, a watch that does not block gives an error, not 0. This has to be
    // read while the folder still exists, as deleting the FIFOs would queue events too.
    EXPECT_LT(::read(watch, events, sizeof(events)), 0) << "the FIFO was opened";
    ::close(watch);
}

// The writer fills a buffer beside the target and then renames it into place. A rename replaces
// the name itself, so a FIFO there is never opened and a link never followed.
TEST(StoredFiles, TheWriterOpensOnlyAFreshBufferAndTakesTheNameByARename) {
    const TempFolder folder;
    const TempFolder elsewhere;
    const fs::path outside = elsewhere.Path() / "notes.txt";
    WriteFile(outside, "kept");
    const std::function<void(const fs::path&)> lays[] = {
        [](const fs::path&) {},
        [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
        [&](const fs::path& p) { fs::create_symlink(outside, p); },
        [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
    };
    for (const auto& lay : lays) {
        const fs::path path = folder.Path() / "bundles" / "stored";
        fs::create_directories(path.parent_path());
        lay(path);
        auto writing = std::async(std::launch::async, [&] {
            StoredFileWriter file(path);
            // The buffer's name must be one that the cleanup recognises, or a write cut off midway
            // would leave a file that no later start removes.
            EXPECT_TRUE(IsStoredBuffer(file.Buffer().filename().string())) << file.Buffer();
            file.Write("new");
            file.Commit(true);
        });
        ASSERT_TRUE(EndsInTime(writing, path)) << "the write blocked";
        writing.get();
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_EQ(ReadFile(path), "new");
        EXPECT_EQ(ReadFile(outside), "kept") << "a link was followed";
        // Exactly one entry also means that the thing replaced was not kept under a ".corrupt"
        // name.
        EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1)
            << "a buffer stayed";
        // Clears the folder for the next fixture; a link in it would be removed without its
        // target.
        fs::remove_all(path.parent_path());
    }
    {
        // One that is not committed leaves nothing; one that is kept stays for its caller.
        const fs::path path = folder.Path() / "once";
        {
            // The temporary writer is destroyed at the end of this statement without a commit, and
            // takes its buffer with it.
            StoredFileWriter(path).Write("cut short");
        }
        EXPECT_TRUE(fs::is_empty(folder.Path()));
        StoredFileWriter kept(path);
        kept.Write("staged");
        // From here on the buffer belongs to the caller. It has the full content, but the target's
        // name is still free.
        const fs::path staged = kept.Keep();
        EXPECT_EQ(ReadFile(staged), "staged");
        EXPECT_FALSE(fs::exists(path));
        fs::create_directories(folder.Path() / "deep");
        fs::create_symlink(elsewhere.Path(), folder.Path() / "deep/away");
        // This has a buffer's name and can be reached through the link, so a cleanup that followed
        // links would delete it and count 2 below.
        WriteFile(elsewhere.Path() / "0123456789abcdef.tmp", "not the game's");
        const RemovedBuffers removed = RemoveStoredBuffers(folder.Path());
        EXPECT_EQ(removed.Removed, 1);
        EXPECT_FALSE(fs::exists(staged));
        EXPECT_TRUE(fs::exists(elsewhere.Path() / "0123456789abcdef.tmp")) << "a link to a folder was followed";
    }
}

} // namespace kestrel::engine
