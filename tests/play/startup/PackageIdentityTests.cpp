// What the game trusts and proves goes by the bytes of its package and its programs.
#include "engine/base/Files.h"
#include "startup/PackageIdentity.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>

namespace kestrel {
namespace {

using startup::PackageIdentity;

/// A package of a few files and a program beside it, as a build lays them out.
struct SmallGame {
    TempFolder Folder;
    std::filesystem::path Package = Folder.Path() / "package";
    std::filesystem::path Program = Folder.Path() / "kestrel";
    std::filesystem::path Cache = Folder.Path() / "cache";

    SmallGame() {
        std::filesystem::create_directories(Package / "content/ui");
        WriteFile(Package / "catalog.json", R"({"id":"main","bundles":[]})");
        WriteFile(Package / "build/details.json", R"({"identifier":"local"})");
        WriteFile(Package / "content/ui/Layouts.json", "{}");
        WriteFile(Package / "content/ui/Strings.txt", "Tap to play");
        WriteFile(Program, "the program's bytes");
    }

    [[nodiscard]] std::string Identity() const { return PackageIdentity(Package, {Program}, Cache); }
};

/// Writes `bytes` over the file, of the same length, and gives it back its time of change, as a copy that keeps
/// times would.
void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    struct stat before{};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    ASSERT_EQ(ReadFile(file).size(), bytes.size());
    WriteFile(file, bytes);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST(PackageIdentity, AChangedByteOfAnyFileOfThePackageOrTheProgramChangesItAndMovingThemDoesNot) {
    const struct {
        std::string_view change;
        std::function<void(SmallGame&)> make;
    } cases[] = {
        {"a byte of a file that no earlier identity read",
         [](SmallGame& game) { Overwrite(game.Package / "content/ui/Strings.txt", "Tap to pray"); }},
        {"a byte of the catalogue",
         [](SmallGame& game) { Overwrite(game.Package / "catalog.json", R"({"id":"mAin","bundles":[]})"); }},
        {"a byte of the program", [](SmallGame& game) { Overwrite(game.Program, "the program's bytez"); }},
        {"a file added", [](SmallGame& game) { WriteFile(game.Package / "content/ui/More.txt", ""); }},
        {"a file renamed",
         [](SmallGame& game) {
             std::filesystem::rename(game.Package / "content/ui/Strings.txt", game.Package / "content/ui/Strings2.txt");
         }},
    };
    for (const auto& [change, make] : cases) {
        SmallGame game;
        const std::string before = game.Identity();
        EXPECT_THAT(before, testing::MatchesRegex("[0-9a-f]{40}"));
        EXPECT_EQ(game.Identity(), before) << "kept, it reads the same";
        make(game);
        EXPECT_NE(game.Identity(), before) << change;
    }

    // The same bytes elsewhere are the same game, kept or read afresh.
    SmallGame one;
    SmallGame other;
    EXPECT_EQ(one.Identity(), other.Identity());
    std::filesystem::remove_all(one.Cache);
    EXPECT_EQ(one.Identity(), other.Identity());
}

TEST(PackageIdentity, ItCostsAStartLittleOnceKept) {
    const std::filesystem::path package = BinFolder() / "package";
    const std::filesystem::path program = BinFolder() / "kestrel";
    const TempFolder cache;
    const auto time = [&] {
        const auto started = std::chrono::steady_clock::now();
        const std::string identity = PackageIdentity(package, {program}, cache.Path());
        return std::pair(identity, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    };
    const auto [first, read] = time();
    // The best of three keeps: a busy machine can hold up any one of them, never all of them alike.
    double kept = read;
    for (int keep = 0; keep < 3; ++keep) {
        const auto [again, took] = time();
        EXPECT_EQ(again, first);
        kept = std::min(kept, took);
    }
    std::cerr << "The identity of the package and program: read whole in " << read << " s, kept in " << kept << " s\n";
#if __has_feature(address_sanitizer)
    // Every look at a file's stamp goes through the sanitizer's checks, some four times as slow as the plain build.
    constexpr double Bound = 0.2;
#else
    constexpr double Bound = 0.05;
#endif
    EXPECT_LT(kept, Bound);
}

} // namespace
} // namespace kestrel
