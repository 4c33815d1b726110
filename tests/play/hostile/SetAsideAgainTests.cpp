/*
 * Plays one seeded save through two clean starts, lays one obstacle from a table into its data
 * folder, and then plays three more starts over it. Each row of the table brings the callback that
 * lays the obstacle and the name under which it must be kept. The first of the three starts fixes
 * the set of names set aside; the two after it are compared with that set, and their lines are
 * searched for any mention of it. The second clean start gives the baseline for memory, log lines
 * and profile, so it has to be played before anything is laid.
 */
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <fmt/ranges.h>

#include <functional>
#include <set>
#include <sys/stat.h>

// What a start sets aside stays aside: laid once where the game keeps a file or a folder, a thing is kept under a name
// of its own by the first start, and the starts after it neither move it again, nor enter, prune or read it, nor say
// anything of it. No name grows from start to start.

namespace kestrel::hostile {
namespace {

namespace fs = std::filesystem;

/// Something laid where the game keeps a file or a folder, and where the first start keeps it.
struct LaidThing {
    // Also the suffix of the gtest name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    std::string Name;
    bool Quick = false; ///< Played in the short form too.
    // Called after the clean starts, so it has to clear what the game already stored at that name;
    // `elsewhere` then already holds a file named "file".
    std::function<void(const fs::path& data, const fs::path& elsewhere)> Lay;
    // Looked up as an exact string among the names in the data folder, so it has to be a relative
    // path.
    std::string Kept;               ///< Below the data folder, where the first start keeps it.
    // Empty means that no such line is looked for.
    std::vector<std::string> Names; ///< A line of the first start names one of these.
};

void Fifo(const fs::path& path) {
    // mkfifo fails with EEXIST on whatever stands there, even a link; remove_all takes away a link
    // itself and not what it leads to.
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    // A plain open of a FIFO for reading blocks until a writer comes, so a start that merely tried
    // to read this name would hang.
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw Exception("Cannot make a FIFO at " + path.string());
    }
}

void LinkToFolder(const fs::path& path, const fs::path& elsewhere) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
    // The target comes first, then the link. The target should be absolute, as a relative one
    // would be resolved from the link's own folder.
    fs::create_directory_symlink(elsewhere, path);
}

void FileForFolder(const fs::path& path) {
    fs::remove_all(path);
    WriteFile(path, "a file where a folder was");
}

std::vector<LaidThing> Things() {
    std::vector<LaidThing> things{
        // The case.
        {"link_to_a_folder_at_the_bundle_cache",
         true,
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "cache/bundles", elsewhere); },
         "cache/bundles.corrupt",
         {"cache/bundles"}},
        {"file_at_the_bundle_cache",
         false,
         [](const fs::path& data, const fs::path&) { FileForFolder(data / "cache/bundles"); },
         "cache/bundles.corrupt",
         {"cache/bundles", "bundles"}},
        {"link_to_a_file_at_the_bundle_cache",
         false,
         [](const fs::path& data, const fs::path& elsewhere) {
             fs::remove_all(data / "cache/bundles");
             fs::create_directories(data / "cache");
             // The test writes "file" before it calls this, so the link leads to a real file and
             // does not dangle.
             fs::create_symlink(elsewhere / "file", data / "cache/bundles");
         },
         "cache/bundles.corrupt",
         {"cache/bundles", "bundles"}},
        {"link_to_a_folder_at_the_catalogues",
         false,
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "cache/catalog", elsewhere); },
         "cache/catalog.corrupt",
         {"cache/catalog"}},
        {"file_at_the_login_folder",
         true,
         [](const fs::path& data, const fs::path&) { FileForFolder(data / "auth"); },
         "auth.corrupt",
         {"auth"}},
        {"link_to_a_folder_at_the_login_folder",
         false,
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "auth/prod", elsewhere); },
         "auth/prod.corrupt",
         {"auth/prod"}},
        {"folder_at_the_player_settings",
         true,
         [](const fs::path& data, const fs::path&) {
             fs::remove_all(data / "playerSettings");
             // The inner folder keeps this one from being empty, so a plain remove of it would
             // fail.
             fs::create_directories(data / "playerSettings/inner");
         },
         "playerSettings.corrupt",
         {"playerSettings"}},
        {"fifo_at_the_content_versions",
         false,
         [](const fs::path& data, const fs::path&) { Fifo(data / "AddressablesContentVersions.json"); },
         "AddressablesContentVersions.json.corrupt",
         {"AddressablesContentVersions"}},
        {"fifo_at_the_game_data_pin",
         false,
         [](const fs::path& data, const fs::path&) { Fifo(data / "pylon/configuration/pinned"); },
         "pylon/configuration/pinned.corrupt",
         {"pinned"}},
        {"fifo_at_the_lock",
         false,
         [](const fs::path& data, const fs::path&) { Fifo(data / ".lock"); },
         ".lock.corrupt",
         {".lock"}},
        {"fifo_at_the_record_of_the_last_good_start",
         false,
         [](const fs::path& data, const fs::path&) { Fifo(data / "lastGoodStart"); },
         "lastGoodStart.corrupt",
         {"lastGoodStart"}},
        {"link_to_a_folder_at_the_analytics_chunks",
         false,
         [](const fs::path& data, const fs::path& elsewhere) { LinkToFolder(data / "vorn_analytics/raw", elsewhere); },
         "vorn_analytics/raw.corrupt",
         {"vorn_analytics/raw"}},
        // What an earlier start kept, holding what a start would set aside anywhere else: a link to a folder, a
        // FIFO with a name that the game writes, a buffer's name.
        {"what_an_earlier_start_kept_holding_links_and_fifos",
         false,
         [](const fs::path& data, const fs::path& elsewhere) {
             // The name already ends in .corrupt, so setting it aside once more would show as
             // cache/bundles.corrupt.corrupt.
             LinkToFolder(data / "cache/bundles.corrupt", elsewhere);
             LinkToFolder(data / "cache/old.corrupt/bundles", elsewhere);
             Fifo(data / "cache/old.corrupt/profile");
             // The same buffer name is expected to be gone when LeftoverWrites lays it in the
             // folders in use; here, within a kept folder, it must survive, and Kept names it for
             // that reason.
             WriteFile(data / "cache/old.corrupt/0123456789abcdef.tmp", "kept with it");
         },
         "cache/old.corrupt/0123456789abcdef.tmp",
         {}},
    };
    // The short form keeps three rows: the link at the bundle cache, the file at the login folder
    // and the folder at the player settings.
    if (!FullForm()) {
        std::erase_if(things, [](const LaidThing& thing) { return !thing.Quick; });
    }
    return things;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LaidThing;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const LaidThing& thing, std::ostream* out) {
    *out << thing.Name;
}

class SetAsideAgain : public testing::TestWithParam<LaidThing> {};

TEST_P(SetAsideAgain, WhatTheFirstStartSetAsideStaysAsideAndUnsaid) {
    const LaidThing& thing = GetParam();
    Verdict verdict(thing.Name);
    // A server that offers a bundle for the player's district, so that the bundle cache is in use.
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    services.Server.Synchronized(
        [&] { services.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "downloaded"}}); });
    const SaveFolder saves;
    SeedVeteran(saves);
    const Start first = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(first.Played()) << "a clean start did not play: " << first.Trouble;
    ASSERT_FALSE(fs::is_empty(saves.Path() / "cache/bundles")) << "the clean start cached no bundle";
    // Played with the bundle already cached, as the later starts are compared with a start that
    // had nothing new to fetch.
    const Start clean = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    // Read after both clean starts, so that what they changed themselves does not count as a loss.
    const profile::Profile before = saves.ReadProfile();

    const TempFolder elsewhere;
    WriteFile(elsewhere.Path() / "file", "not the game's");
    thing.Lay(saves.Path(), elsewhere.Path());
    // Taken after the laying, so that only what the starts add or remove there makes a difference.
    const std::set<std::string> laid = NamesIn(elsewhere.Path());

    std::set<std::string> keptAfterFirst;
    for (int start = 1; start <= 3; ++start) {
        const std::string which = fmt::format("start {}", start);
        const Start played = PlayStart(DriveArguments(saves, address));
        verdict.Expect(played.Played(), which + " did not play: " + played.Trouble);
        verdict.ExpectSound(played, which, clean.End.PeakKiB);
        const std::set<std::string> names = NamesIn(saves.Path());
        // Checked in the first start too, since the last row lays names that already end in
        // .corrupt.
        for (const std::string& name : names) {
            verdict.Expect(name.find(".corrupt.corrupt") == std::string::npos, which + " set aside again: " + name);
        }
        if (start == 1) {
            verdict.Expect(names.contains(thing.Kept), "the first start did not keep it as " + thing.Kept);
            keptAfterFirst = SetAside(names);
            if (!thing.Names.empty()) {
                verdict.ExpectLogged(played, thing.Names, clean, true);
            }
            // The first start may speak of what it set aside and may end with an empty bundle
            // cache; the checks below hold from the second on.
            continue;
        }
        // Equality of the sets catches a kept thing that vanished as well as a further one that
        // appeared.
        verdict.Expect(SetAside(names) == keptAfterFirst,
                       fmt::format("{} changed what was set aside: [{}], after the first [{}]", which,
                                   fmt::join(SetAside(names), ", "), fmt::join(keptAfterFirst, ", ")));
        verdict.Expect(!fs::is_empty(saves.Path() / "cache/bundles"), which + " has no bundle in its cache");
        for (const std::string& line : played.Lines) {
            // The search is case-sensitive, hence both spellings.
            verdict.Expect(line.find(".corrupt") == std::string::npos && line.find("set aside") == std::string::npos &&
                               line.find("Set aside") == std::string::npos,
                           which + " said it again: " + line);
        }
    }
    // The names alone would not show a file overwritten in place, so its content is compared as
    // well.
    verdict.Expect(NamesIn(elsewhere.Path()) == laid && ReadFile(elsewhere.Path() / "file") == "not the game's",
                   "what a link led to was changed");
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, SetAsideAgain, testing::ValuesIn(Things()),
                         [](const testing::TestParamInfo<LaidThing>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
