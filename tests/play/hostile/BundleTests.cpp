#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/crypto/Digest.h"
#include "net/content/BundleFormat.h"
#include "play/hostile/FileDamage.h"
#include "play/hostile/Hostile.h"
#include "play/hostile/HostileServer.h"
#include "standins/server/StandInServices.h"

#include <regex>

namespace kestrel::hostile {
namespace {

/// A kind of file that a content bundle can carry: one of the package's, and one of another kind to put in its place.
struct CarriedFile {
    std::string Kind;
    std::string File;
    std::string OtherKind; ///< A valid file of the package, of another kind.
};

const std::vector<CarriedFile>& CarriedFiles() {
    static const std::vector<CarriedFile> files{
        {"screen_template", "ui/screens/Main.template.json", "ui/screens/Spinner.template.json"},
        {"strings", "localization_strings_en.txt", "ui/sprites/Spinner.png"},
        {"font", "ui/fonts/Default.json", "ui/screens/Main.template.json"},
        {"sprite", "ui/sprites/Spinner.json", "ui/fonts/Default.json"},
        {"picture", "ui/sprites/Spinner.png", "track/models/Barge.glb"},
        {"model", "track/models/Barge.glb", "ui/sprites/Spinner.png"},
        {"clip", "characters/clips/rider/Sink.json", "audio/Button.json"},
        {"sound_event", "audio/Button.json", "characters/clips/rider/Sink.json"},
        {"document", "characters/RiderController.json", "localization_strings_en.txt"},
        {"chunk", "track/chunks/shared/Funnel.template.json", "ui/screens/Main.template.json"},
        {"localization_manifest", "localization_strings_manifest.txt", "localization_strings_en.txt"},
        {"sprite_atlas", "looks/Atlas.json", "looks/Brooklyn.json"},
        {"look", "looks/Brooklyn.json", "looks/Atlas.json"},
        {"timeline", "timelines/StartRun.json", "cameras/Shakes.json"},
        {"camera", "cameras/Shakes.json", "timelines/StartRun.json"},
        {"config", "config/PlayerMovementConfig.json", "config/AudioConfig.json"},
        {"district", "track/districts/Brooklyn.json", "characters/riders/Ilko.json"},
        {"rider", "characters/riders/Ilko.json", "track/districts/Brooklyn.json"},
        // The first rider's model, and a template of the menus in its place: both are templates.
        {"rider_model", "characters/riders/Ilko.template.json", "ui/kit/Button.template.json"},
        {"widget", "ui/kit/Button.template.json", "ui/kit/Label.template.json"},
        {"effect", "effects/visuals/Jump.template.json", "effects/visuals/Puff.glb"},
    };
    return files;
}

std::string PackageFile(const std::string& name) {
    return ReadFile(BinFolder() / "package/content" / name);
}

enum class BundleDamage { Truncated, ZeroByte, OtherKind, Oversized, SizeSmaller, ManyFiles };

struct BundleCase {
    std::string Name;
    const CarriedFile* Carried = nullptr; ///< None for a fault of the bundle as a whole.
    BundleDamage Kind;
    std::string_view KnownFault;
};

/// The cases that the game still fails; each flag goes as its mend lands.
const std::vector<KnownCase> Known{};

std::vector<BundleCase> BundleCases() {
    std::vector<BundleCase> cases;
    const auto add = [&](const CarriedFile* carried, BundleDamage damage, std::string_view name) {
        BundleCase added{(carried ? carried->Kind + "_" : std::string()) + std::string(name), carried, damage, {}};
        added.KnownFault = KnownFaultOf(Known, added.Name);
        cases.push_back(added);
    };
    constexpr std::pair<BundleDamage, std::string_view> perFile[] = {{BundleDamage::Truncated, "truncated"},
                                                                     {BundleDamage::ZeroByte, "zero_byte"},
                                                                     {BundleDamage::OtherKind, "other_kind"}};
    for (std::size_t index = 0; index < CarriedFiles().size(); ++index) {
        for (std::size_t damage = 0; damage < std::size(perFile); ++damage) {
            // The short form: the home screen's template in every way, and each other kind in one, in turn.
            if (FullForm() || index == 0 || index % std::size(perFile) == damage) {
                add(&CarriedFiles()[index], perFile[damage].first, perFile[damage].second);
            }
        }
    }
    add(nullptr, BundleDamage::Oversized, "oversized");
    add(nullptr, BundleDamage::SizeSmaller, "size_smaller_than_listed");
    add(nullptr, BundleDamage::ManyFiles, "many_files");
    return cases;
}

/// Where a zero byte damages the file. In a binary model the middle byte lies in the buffer of vertices, where zeroing
/// it only moves a vertex and leaves a valid model that no reader could call damaged; so there it goes into the middle
/// of the model's JSON chunk, which a zero byte breaks.
std::size_t ZeroedAt(const std::string& name, const std::string& bytes) {
    // A binary model: a 12-byte header, then the JSON chunk's length, its kind and its bytes.
    constexpr std::size_t jsonStart = 20;
    if (name.ends_with(".glb") && bytes.size() > jsonStart) {
        std::uint32_t jsonLength = 0;
        for (int at = 3; at >= 0; --at) {
            jsonLength = jsonLength << 8 | static_cast<unsigned char>(bytes[12 + static_cast<std::size_t>(at)]);
        }
        if (jsonLength > 0 && jsonStart + jsonLength <= bytes.size()) {
            return jsonStart + jsonLength / 2;
        }
    }
    return bytes.size() / 2;
}

net::BundleArchive::Files Damaged(const BundleCase& bundle) {
    net::BundleArchive::Files files{{"track/Greeting.txt", "downloaded"}};
    if (!bundle.Carried) {
        if (bundle.Kind == BundleDamage::Oversized) {
            // A few hundred KiB that unpack to a quarter of a GiB.
            files["track/Greeting.txt"] = std::string(256u << 20, 'a');
        }
        if (bundle.Kind == BundleDamage::ManyFiles) {
            // A few hundred KiB of files that each hold next to nothing, but cost what any file costs.
            for (int file = 0; file < 200'000; ++file) {
                files[fmt::format("track/extra/{}.json", file)] = "{}";
            }
        }
        return files;
    }
    const std::string bytes = PackageFile(bundle.Carried->File);
    switch (bundle.Kind) {
    case BundleDamage::Truncated:
        files[bundle.Carried->File] = bytes.substr(0, bytes.size() / 2);
        break;
    case BundleDamage::ZeroByte: {
        std::string zeroed = bytes;
        zeroed[ZeroedAt(bundle.Carried->File, bytes)] = '\0';
        files[bundle.Carried->File] = zeroed;
        break;
    }
    case BundleDamage::OtherKind:
        files[bundle.Carried->File] = PackageFile(bundle.Carried->OtherKind);
        break;
    default:
        break;
    }
    return files;
}

void PrintTo(const BundleCase& bundle, std::ostream* out) {
    *out << bundle.Name;
}

class Bundles : public testing::TestWithParam<BundleCase> {};

TEST_P(Bundles, ADamagedBundleIsRefusedAndThePlayGoesOnOnlineAndOffline) {
    const BundleCase& bundle = GetParam();
    Verdict verdict(bundle.Name);
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();

    const Start clean = PlayCleanVeteran(address);
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;

    services.Server.Synchronized([&] { services.Content.OfferBundle("city", "district_brooklyn", Damaged(bundle)); });
    if (bundle.Kind == BundleDamage::SizeSmaller) {
        // The catalogue lists the bundle as smaller than it is, and its digest agrees.
        const int port = services.Server.Address().Port().value();
        const std::string listed = HostileServer::Forward(
            port, {"GET", "", "GET /v1.0/p/b/catalog/v/catalog.json HTTP/1.1\r\nHost: x\r\n\r\n", ""});
        const std::string catalog = listed.substr(listed.find("\r\n\r\n") + 4);
        // Each bundle listed at half of its size, at least 1.
        std::string lying;
        const std::regex size(R"("size":\s*([0-9]+))");
        std::size_t copied = 0;
        for (auto found = std::sregex_iterator(catalog.begin(), catalog.end(), size); found != std::sregex_iterator();
             ++found) {
            const std::int64_t half = std::max<std::int64_t>(std::stoll((*found)[1].str()) / 2, 1);
            lying += catalog.substr(copied, static_cast<std::size_t>(found->position()) - copied) +
                     fmt::format(R"("size":{})", half);
            copied = static_cast<std::size_t>(found->position() + found->length());
        }
        lying += catalog.substr(copied);
        services.Server.Intercept(
            [lying](const standins::ServiceRequest& request, standins::ServiceResponse& response) {
                if (request.Path.ends_with("catalog.json")) {
                    response.Body = lying;
                } else if (request.Path.ends_with("catalog.hash")) {
                    response.Body = Digest::Sha1Hex(lying);
                }
            });
    }
    const SaveFolder saves;
    SeedVeteran(saves);
    const profile::Profile before = saves.ReadProfile();
    PlayStarts(verdict, saves, ServedStarts(address), clean, {bundle.Carried ? bundle.Carried->File : "city"});
    verdict.Expect(!std::filesystem::exists(saves.Path() / "cache/bundles") ||
                       std::filesystem::is_empty(saves.Path() / "cache/bundles"),
                   "the refused bundle is cached");
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude(bundle.KnownFault);
}

/// The cached copies of bundles that the game took, damaged on disk as any stored file may be.
struct CachedCase {
    Damage Kind;
    std::string_view KnownFault;
};

const std::vector<KnownCase> KnownCached{};

std::vector<CachedCase> CachedCases() {
    std::vector<CachedCase> cases;
    for (const Damage damage : Damages) {
        if (FullForm() || damage == Damage::Garbage) {
            cases.push_back({damage, KnownFaultOf(KnownCached, "cached_" + std::string(NameOf(damage)))});
        }
    }
    return cases;
}

void PrintTo(const CachedCase& cached, std::ostream* out) {
    *out << "cached_" << NameOf(cached.Kind);
}

class CachedBundles : public testing::TestWithParam<CachedCase> {};

TEST_P(CachedBundles, ADamagedCopyIsDroppedAndThePlayGoesOnOnlineAndOffline) {
    const CachedCase& cached = GetParam();
    Verdict verdict("cached_" + std::string(NameOf(cached.Kind)));
    const TempFolder serverState;
    standins::StandInServices services(serverState.Path(), BinFolder() / "package", WallClock);
    const std::string address = services.Server.Address().ToString();
    services.Server.Synchronized(
        [&] { services.Content.OfferBundle("city", "district_brooklyn", {{"track/Greeting.txt", "downloaded"}}); });
    const SaveFolder saves;
    SeedVeteran(saves);
    const Start clean = PlayStart(DriveArguments(saves, address));
    ASSERT_TRUE(clean.Played()) << "a clean start did not play: " << clean.Trouble;
    const profile::Profile before = saves.ReadProfile();
    const auto cache = saves.Path() / "cache/bundles";
    std::vector<std::filesystem::path> copies;
    if (std::filesystem::is_directory(cache)) {
        for (const auto& entry : std::filesystem::directory_iterator(cache)) {
            copies.push_back(entry.path());
        }
    }
    ASSERT_FALSE(copies.empty()) << "the bundle was not cached";
    for (const auto& copy : copies) {
        Lay(copy, false, cached.Kind);
    }
    const PlannedStart starts[] = {{"a start online", address, true}, {"a start offline", "none"}};
    // A line names the bundle, or the file of its copy, which is named by the bundle's hash.
    std::vector<std::string> names{"city"};
    for (const auto& copy : copies) {
        names.push_back(copy.filename().string());
    }
    PlayStarts(verdict, saves, starts, clean, names);
    for (const std::string& lost : LostCounts(before, saves.ReadProfile())) {
        verdict.Expect(false, "lost " + lost);
    }
    verdict.Conclude(cached.KnownFault);
}

INSTANTIATE_TEST_SUITE_P(Hostile, CachedBundles, testing::ValuesIn(CachedCases()),
                         [](const testing::TestParamInfo<CachedCase>& info) {
                             return "cached_" + std::string(NameOf(info.param.Kind));
                         });

INSTANTIATE_TEST_SUITE_P(Hostile, Bundles, testing::ValuesIn(BundleCases()),
                         [](const testing::TestParamInfo<BundleCase>& info) { return info.param.Name; });

} // namespace
} // namespace kestrel::hostile
