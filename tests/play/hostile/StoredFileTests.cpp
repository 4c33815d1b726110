#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "play/hostile/FileDamage.h"
#include "play/hostile/Hostile.h"

#include <iostream>

namespace kestrel::hostile {
namespace {

/// A file that the game keeps in its data folder.
struct StoredFile {
    std::string Path;
    bool IsJson = true;
    /// Its content means nothing to the game, so that no damage to it needs a line.
    bool Opaque = false;
    /// An empty file is one that the game may write itself.
    bool MayBeEmpty = false;
    /// Frames of play after the run starts, for a file that is read only after a while.
    int Linger = 0;
    /// Read only by a start that cannot fetch it anew (an online start replaces it unread): the damaged start is
    /// played offline, and the next online.
    bool ReadOffline = false;
    /// What the game's lines call the file, where that is not its name.
    std::string LoggedAs;
    /// A record that may be absent, which the game writes as null when it is: a file of null is no damage.
    bool NullIsNone = false;
};

/// Every file that a start, a run and a minute of play leave in the data folder, with the stand-in services, and those
/// that the game reads when they are there: the game-data pin, experiment and override, and a stored chunk of
/// analytics.
const std::vector<StoredFile>& KeptFiles() {
    static const std::vector<StoredFile> files{
        {"profile"},
        {"playerSettings"},
        {"preferences.json"},
        {"Vorn.Consent.ConsentDataKey"},
        {"auth/prod/identity"},
        {"pylon/configuration/pinned", true, false, false, 0, false, {}, true},
        {"pylon/configuration/experiment", true, false, false, 0, false, {}, true},
        {"pylon/configuration/override", true, false, false, 0, false, {}, true},
        {"pylon/client/manifest/kestrel.1.0.0.android", true, false, false, 0, true},
        {"audience/cache"},
        {"AddressablesContentVersions.json"},
        {"services/accounts.json"},
        // The stand-in's record of what it received, which it only appends to.
        {"services/analytics.log", false, true, true},
        // Read when the events are sent, a minute in.
        {"vorn_analytics/raw/Vorn_Analytics_Buffer.log", false, false, true, 3900},
        // The chunker's keys hold its folder, which the store flattens into the file's name.
        {"vorn_analytics/raw/vorn_analytics_raw_Vorn_Analytics_Chunk_0.log", false, false, true, 3900, false,
         "vorn_analytics/raw/Vorn_Analytics_Chunk_0.log"},
        {".lock", false, true, true},
        {"lastGoodStart"},
        {"settings/vorn.content.delivery.json"},
        {"cache/catalog/" + Digest::Sha1Hex(ReadFile(BinFolder() / "package/catalog.json"))},
        // What the package and program came to, so that a start need not read them whole: a damaged one is read afresh.
        {"cache/identity", true, true},
        // The room kept for the next save: filler whose bytes mean nothing.
        {".reserve", false, true, true},
    };
    return files;
}

struct Prepared {
    SaveFolder Template; ///< A veteran after one online start with a run and a minute of play.
    profile::Profile Progress;
    Start Clean;        ///< A start on a copy of it.
    Start CleanOffline; ///< An offline start on another copy.
};

const Prepared& Prepare() {
    static const std::unique_ptr<Prepared> prepared = [] {
        auto owned = std::make_unique<Prepared>();
        Prepared& made = *owned;
        SeedVeteran(made.Template);
        const Start first = PlayStart(DriveArguments(made.Template, "builtin"), 3900);
        if (!first.Played()) {
            throw Exception("A clean start did not play: " + first.Trouble);
        }
        made.Progress = made.Template.ReadProfile();
        const SaveFolder copy;
        std::filesystem::copy(made.Template.Path(), copy.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        made.Clean = PlayStart(DriveArguments(copy, "builtin"));
        if (!made.Clean.Played()) {
            throw Exception("A second clean start did not play: " + made.Clean.Trouble);
        }
        const SaveFolder offline;
        std::filesystem::copy(made.Template.Path(), offline.Path(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
        made.CleanOffline = PlayStart(DriveArguments(offline, "none"));
        if (!made.CleanOffline.Played()) {
            throw Exception("A clean offline start did not play: " + made.CleanOffline.Trouble);
        }
        return owned;
    }();
    return *prepared;
}

struct StoredCase {
    StoredFile File;
    Damage Kind;
    std::string_view KnownFault;

    [[nodiscard]] std::string Name() const {
        std::string name = File.Path + "_" + std::string(NameOf(Kind));
        std::ranges::replace_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    }
};

/// The cases that the game still fails; each flag goes as its mend lands.
const std::vector<KnownCase> Known{};

std::vector<StoredCase> StoredCases() {
    std::vector<StoredCase> cases;
    const auto add = [&](const StoredFile& file, Damage damage) {
        if (damage == Damage::FolderIsFile && file.Path.find('/') == std::string::npos) {
            return; // Its folder is the data folder, which the command line names.
        }
        StoredCase added{file, damage, {}};
        added.KnownFault = KnownFaultOf(Known, added.Name());
        cases.push_back(added);
    };
    if (FullForm()) {
        for (const StoredFile& file : KeptFiles()) {
            for (const Damage damage : Damages) {
                add(file, damage);
            }
        }
        return cases;
    }
    // Every damage to the profile, and every other file with one damage, in turn.
    for (const Damage damage : Damages) {
        add(KeptFiles().front(), damage);
    }
    for (std::size_t index = 1; index < KeptFiles().size(); ++index) {
        add(KeptFiles()[index], Damages[index % std::size(Damages)]);
    }
    return cases;
}

void PrintTo(const StoredCase& damaged, std::ostream* out) {
    *out << damaged.Name();
}

class StoredFiles : public testing::TestWithParam<StoredCase> {};

TEST_P(StoredFiles, ADamagedFileCostsNoProgressAndThePlayGoesOn) {
    const StoredCase& damaged = GetParam();
    const Prepared& prepared = Prepare();
    Verdict verdict(damaged.Name());
    const SaveFolder saves;
    std::filesystem::copy(prepared.Template.Path(), saves.Path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    const std::filesystem::path path = saves.Path() / damaged.File.Path;
    const std::optional<std::string> laid = Lay(path, damaged.File.IsJson, damaged.Kind);

    const Start first =
        PlayStart(DriveArguments(saves, damaged.File.ReadOffline ? "none" : "builtin"), damaged.File.Linger);
    verdict.ExpectSound(first, "the first start", prepared.Clean.End.PeakKiB);
    const bool quiet = damaged.File.Opaque || (damaged.Kind == Damage::Empty && damaged.File.MayBeEmpty) ||
                       (damaged.Kind == Damage::JsonNull && damaged.File.NullIsNone);
    std::vector<std::string> names{path.filename().string()};
    if (!damaged.File.LoggedAs.empty()) {
        names.push_back(damaged.File.LoggedAs);
    }
    if (damaged.Kind == Damage::FolderIsFile) {
        // What is damaged is the folder, which a line may name in the file's place.
        names.push_back(std::filesystem::path(damaged.File.Path).parent_path().string());
    }
    verdict.ExpectLogged(first, names, damaged.File.ReadOffline ? prepared.CleanOffline : prepared.Clean, !quiet);
    const Start second = PlayStart(DriveArguments(saves, "builtin"), damaged.File.Linger);
    verdict.ExpectSound(second, "the next start", prepared.Clean.End.PeakKiB);
    // What the first start set aside, the next leaves where it is.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(saves.Path())) {
        const std::string name = entry.path().lexically_relative(saves.Path()).string();
        verdict.Expect(name.find(".corrupt.corrupt") == std::string::npos, "set aside again: " + name);
    }
    verdict.Expect(first.Played() || second.Played(),
                   fmt::format("played in neither start: {}; then {}; first line: {}", first.Trouble, second.Trouble,
                               FirstLine(first.Lines)));

    if (damaged.File.Path == "profile") {
        // The damaged profile is what is kept: aside, or where it was when it cannot be moved.
        bool kept = false;
        for (const auto& entry : std::filesystem::directory_iterator(saves.Path())) {
            const std::string name = entry.path().filename();
            if (name.starts_with("profile.corrupt") || name == "profile") {
                kept = kept || (laid ? std::filesystem::is_regular_file(entry.path()) &&
                                           std::filesystem::file_size(entry.path()) == laid->size() &&
                                           (laid->size() > (1u << 20) || ReadFile(entry.path()) == *laid)
                                     : IsLaid(entry.path(), path, damaged.Kind));
            }
        }
        verdict.Expect(kept, "the damaged profile was not kept");
    } else {
        try {
            for (const std::string& lost : LostCounts(prepared.Progress, saves.ReadProfile())) {
                verdict.Expect(false, "lost " + lost);
            }
        } catch (const std::exception& error) {
            verdict.Expect(false, std::string("the profile cannot be read after: ") + error.what());
        }
    }
    verdict.Conclude(damaged.KnownFault);
}

INSTANTIATE_TEST_SUITE_P(Hostile, StoredFiles, testing::ValuesIn(StoredCases()),
                         [](const testing::TestParamInfo<StoredCase>& info) { return info.param.Name(); });

/// The table above must name every file that the game keeps: a new one joins it.
TEST(StoredFilesTable, NamesEveryFileThatTheGameKeeps) {
    const Prepared& prepared = Prepare();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(prepared.Template.Path())) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = entry.path().lexically_relative(prepared.Template.Path());
        std::cout << "kept: " << name << "\n";
        EXPECT_TRUE(std::ranges::any_of(KeptFiles(), [&](const StoredFile& file) { return file.Path == name; }))
            << name << " is kept and is not in the table";
    }
}

} // namespace
} // namespace kestrel::hostile
