#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/FileDamage.h"
#include "play/hostile/Hostile.h"
#include "standins/server/StandInServices.h"

#include <csignal>
#include <random>
#include <sys/resource.h>

// The files that the game writes on its way, not only those that it keeps: a bundle and a catalogue while they are
// staged, the cache's own names, the temporary files of a save. Whatever stands at such a name is no reason to hang,
// to write through it or to lose a bundle; what a killed write leaves is gone by the next start; and a disk that fills
// while a bundle is replaced keeps the old one.

namespace kestrel::hostile {
namespace {

/// What may stand at a name where the game writes: one of the damages of a stored file, or a link to a file outside
/// the data folder, which a write must not go through.
struct Standing {
    std::string Name;
    std::optional<Damage> Kind; ///< None for the link outside.
};

const std::vector<Standing>& Standings() {
    static const std::vector<Standing> standings{
        {"fifo", Damage::Fifo},     {"folder", Damage::Folder},           {"link_outside", std::nullopt},
        {"loop", Damage::Loop},     {"link_to_zero", Damage::LinkToZero}, {"dangling", Damage::Dangling},
        {"socket", Damage::Socket}, {"link_to_fifo", Damage::LinkToFifo}, {"unreadable", Damage::Unreadable},
    };
    return standings;
}

/// A name where the game writes as it takes a new bundle `hash` from a server; `packagedCatalog` names the stored
/// catalogue.
struct WriteName {
    std::string Name;
    std::function<std::vector<std::string>(const std::string& hash, const std::string& packagedCatalog)> Paths;
    /// A folder, which a link outside leads to a folder outside.
    bool Folder = false;
};

const std::vector<WriteName>& WriteNames() {
    static const std::vector<WriteName> names{
        // The names under which earlier builds staged a bundle until it was proven: the first few of a start.
        {"bundle_staging",
         [](const std::string& hash, const std::string&) {
             return std::vector<std::string>{"cache/bundles/" + hash + ".1.unproven",
                                             "cache/bundles/" + hash + ".2.unproven"};
         }},
        // Beyond the list: the name that a proven bundle takes in the cache, and that of the stored catalogue, which
        // a new catalogue replaces.
        {"bundle_cached",
         [](const std::string& hash, const std::string&) { return std::vector<std::string>{"cache/bundles/" + hash}; }},
        {"catalogue_stored",
         [](const std::string&, const std::string& packaged) {
             return std::vector<std::string>{"cache/catalog/" + packaged};
         }},
        // Beyond the list: the folders in which bundles and catalogues are staged, which a staging name that no one
        // can foresee does not protect.
        {"bundle_folder",
         [](const std::string&, const std::string&) { return std::vector<std::string>{"cache/bundles"}; }, true},
        {"catalogue_folder",
         [](const std::string&, const std::string&) { return std::vector<std::string>{"cache/catalog"}; }, true},
        // Beyond the list: the folder of the whole cache, above the folders where a write stages.
        {"cache_folder", [](const std::string&, const std::string&) { return std::vector<std::string>{"cache"}; },
         true},
    };
    return names;
}

struct StagedCase {
    const WriteName* Where;
    const Standing* What;

    [[nodiscard]] std::string Name() const { return Where->Name + "_" + What->Name; }
};

std::vector<StagedCase> StagedCases() {
    std::vector<StagedCase> cases;
    for (const WriteName& where : WriteNames()) {
        for (const Standing& what : Standings()) {
            // The short form: each file's name with a FIFO, the staging name with a link and a folder too, and the
            // bundles' folder as a link outside.
            const bool quick =
                (what.Name == "fifo" && !where.Folder) ||
                (where.Name == "bundle_staging" && (what.Name == "link_outside" || what.Name == "folder")) ||
                ((where.Name == "bundle_folder" || where.Name == "cache_folder") && what.Name == "link_outside");
            if (FullForm() || quick) {
                cases.push_back({&where, &what});
            }
        }
    }
    return cases;
}

void PrintTo(const StagedCase& staged, std::ostream* out) {
    *out << staged.Name();
}

std::string PackagedCatalogName() {
    return Digest::Sha1Hex(ReadFile(BinFolder() / "package/catalog.json"));
}

class StagedNames : public testing::TestWithParam<StagedCase> {};

TEST_P(StagedNames, WhatStandsWhereTheGameWritesIsNeitherFollowedNorWaitedOn) {
    const StagedCase& staged = GetParam();
    Verdict verdict(staged.Name());
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    const Start clean = PlayCleanVeteran(address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    net::BundleLocation bundle;
    services.Server.Synchronized([&] {
        bundle = services.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "downloaded"}});
    });
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    const TempFolder elsewhere;
    const std::filesystem::path outside = elsewhere.Path() / "outside";
    const std::string outsideBytes = "not the game's to write";
    WriteFile(outside, outsideBytes);
    for (const std::string& name : staged.Where->Paths(bundle.Hash, PackagedCatalogName())) {
        const std::filesystem::path path = saves.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        if (staged.What->Kind) {
            Lay(path, false, *staged.What->Kind);
        } else {
            std::filesystem::create_symlink(staged.Where->Folder ? elsewhere.Path() : outside, path);
        }
    }

    const std::vector<PlannedStart> starts{{"the first start", address}, {"the next start online", address}};
    PlayStarts(verdict, saves, starts, clean, {"city", "cache", "catalog"});
    verdict.Expect(std::filesystem::is_regular_file(saves.Path() / "cache/bundles" / bundle.Hash),
                   "the bundle is not in the cache after two starts");
    verdict.Expect(ReadFile(outside) == outsideBytes, "a file outside the data folder was written through a link");
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.Path())) {
        verdict.Expect(entry.path() == outside,
                       "written outside the data folder through a link: " + entry.path().filename().string());
    }
    const PlannedStart offline[] = {{"a start offline", "none"}};
    PlayStarts(verdict, saves, offline, clean, {"city"});
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

INSTANTIATE_TEST_SUITE_P(Hostile, StagedNames, testing::ValuesIn(StagedCases()),
                         [](const testing::TestParamInfo<StagedCase>& info) { return info.param.Name(); });

/// A veteran whose start, against built-in services that offer one bundle for its district, played and cached it.
struct ServedVeteran {
    TempFolder ServerState;
    standins::StandInServices Services{ServerState.Path(), BinFolder() / "package", WallClock};
    std::string Address = Services.Server.Address().ToString();
    net::BundleLocation Bundle;
    SaveFolder Saves;
    Start Clean;
    profile::Profile Before;

    ServedVeteran() {
        Services.Server.Synchronized([&] {
            Bundle = Services.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "downloaded"}});
        });
        SeedVeteran(Saves);
        Clean = PlayStart(DriveArguments(Saves, Address));
        Before = Saves.ReadProfile();
    }
};

TEST(LeftoverWrites, WhatAKilledWriteLeftIsGoneByTheNextStart) {
    Verdict verdict("leftover_writes");
    const ServedVeteran served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    const std::string& address = served.Address;
    const net::BundleLocation& bundle = served.Bundle;
    const SaveFolder& saves = served.Saves;
    const Start& clean = served.Clean;
    const profile::Profile& before = served.Before;

    // What a save, a catalogue's write or a bundle's staging leaves when the game is killed in the middle: a buffer of
    // the stores' kind in each of their folders, a staged bundle, and one of them a FIFO.
    std::vector<std::filesystem::path> left;
    for (const std::string folder :
         {"", "auth/prod/", "pylon/configuration/", "pylon/client/manifest/", "cache/catalog/", "cache/bundles/",
          "audience/", "services/", "settings/", "vorn_analytics/raw/"}) {
        left.push_back(saves.Path() / (folder + "0123456789abcdef.tmp"));
    }
    left.push_back(saves.Path() / ("cache/bundles/" + bundle.Hash + ".7.unproven"));
    for (const auto& path : left) {
        std::filesystem::create_directories(path.parent_path());
        WriteFile(path, "half of a write");
    }
    const std::filesystem::path fifo = saves.Path() / "fedcba9876543210.tmp";
    Lay(fifo, false, Damage::Fifo);
    left.push_back(fifo);

    const PlannedStart starts[] = {{"the start after the kill", address}, {"a start offline", "none"}};
    PlayStarts(verdict, saves, std::span(starts).first(1), clean, {".tmp", ".unproven"});
    for (const auto& path : left) {
        verdict.Expect(!std::filesystem::exists(std::filesystem::symlink_status(path)),
                       "left by a killed write and still there: " + path.lexically_relative(saves.Path()).string());
    }
    PlayStarts(verdict, saves, std::span(starts).last(1), clean, {".tmp"});
    verdict.Expect(std::filesystem::is_regular_file(saves.Path() / "cache/bundles" / bundle.Hash),
                   "the cached bundle went with the leftovers");
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

/// While it lives, no file that a process started from this one writes may grow past `bytes`: a write past it fails as
/// on a full disk, where the signal that it would raise is ignored.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_before);
        _signal = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{.rlim_cur = bytes, .rlim_max = _before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_before);
        std::signal(SIGXFSZ, _signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _before{};
    void (*_signal)(int) = nullptr;
};

TEST(FullDisk, ABundleThatCannotBeWrittenWhileItReplacesAnotherKeepsTheOld) {
    Verdict verdict("full_disk_keeps_the_old_bundle");
    ServedVeteran served;
    ASSERT_TRUE(served.Clean.Played()) << "a clean start did not play: " << served.Clean.Trouble;
    standins::StandInServices& services = served.Services;
    const std::string& address = served.Address;
    const SaveFolder& saves = served.Saves;
    const Start& clean = served.Clean;
    const profile::Profile& before = served.Before;
    const auto cachedOld = saves.Path() / "cache/bundles" / served.Bundle.Hash;
    ASSERT_TRUE(std::filesystem::is_regular_file(cachedOld)) << "the old bundle was not cached";

    // Its replacement unpacks to 2 MiB that do not compress, where the disk holds 1 MiB more of any file.
    std::mt19937 random(3);
    std::string noise(2u << 20, ' ');
    std::ranges::generate(noise, [&] { return static_cast<char>(random()); });
    services.Server.Synchronized([&] {
        services.Content.OfferBundle("city", "district_brooklyn",
                                     {{"track/Greeting.txt", "downloaded again"}, {"track/Noise.txt", noise}});
    });
    Start full;
    {
        const FileSizeLimit limit(1u << 20);
        full = PlayStart(DriveArguments(saves, address));
    }
    verdict.Expect(full.Played(),
                   "the start on a full disk did not play: " + full.Trouble + "; first line: " + FirstLine(full.Lines));
    verdict.ExpectSound(full, "the start on a full disk", clean.End.PeakKiB);
    verdict.ExpectLogged(full, {"city"}, clean, true);
    verdict.Expect(std::filesystem::is_regular_file(cachedOld), "the old bundle left the cache for one not written");
    const PlannedStart offline[] = {{"a start offline", "none"}};
    PlayStarts(verdict, saves, offline, clean, {"city"});
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude({});
}

} // namespace
} // namespace kestrel::hostile
