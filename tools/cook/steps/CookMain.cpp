/*
 * Reads the command line, mounts the content and its overlays, and has the package made and then
 * checked. Faults gathered along the way are printed one per line at the end and do not stop the
 * work, while an exception that gets as far as CookMain's handler does. A finished cook gives 0
 * only when neither the cook nor the engine's log has anything to report, and 1 otherwise.
 */
#include "cook/steps/CookMain.h"

#include "cook/steps/CookSteps.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Runtime.h"
#include "engine/crypto/Digest.h"
#include "startup/ContentTypes.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace kestrel::cook {
namespace {

std::string DigestOfFolder(const std::filesystem::path& folder) {
    ContentFiles files;
    files.Mount(folder);
    std::string all;
    for (const std::string& name : files.Names()) {
        all += files.Bytes(name);
    }
    return Digest::Sha1Hex(all);
}

} // namespace

int CookMain(int argc, char** argv, const std::function<void(TypeRegistry&)>& registerMore) try {
    std::string sources, package, code;
    std::vector<std::string> overlays;
    CLI::App options("Turns Kestrel's content into the package that the game loads, and checks it.");
    options.add_option("content", sources, "The folder of sources")->required();
    options.add_option("package", package, "The folder to fill; other files in it are removed")->required();
    options.add_option("--over", overlays, "A folder of sources laid over the content, such as a test's own screens")
        ->allow_extra_args(false);
    options.add_option("--code", code, "The cook's own sources: cached results are made again when they change");
    // This macro returns from CookMain by itself for --help and for faulty arguments, before any
    // folder is touched.
    CLI11_PARSE(options, argc, argv);

    // A `content` folder is the mark of an earlier package. A missing or empty folder passes too;
    // anything else is refused, since filling the folder removes other files.
    if (std::filesystem::exists(package) && !std::filesystem::is_empty(package) &&
        !std::filesystem::exists(std::filesystem::path(package) / "content")) {
        throw IOException(package + " holds something other than a package");
    }

    const Runtime runtime;
    startup::RegisterContentTypes();
    if (registerMore) {
        registerMore(PerGame<TypeRegistry>());
    }
    cook::Cook cook(sources, package, code.empty() ? std::string() : DigestOfFolder(code));
    for (const std::string& folder : overlays) {
        cook.Sources.Mount(folder);
    }
    MakePackage(cook);
    CheckPackage(cook);
    for (const std::string& fault : cook.Faults()) {
        fmt::print(stderr, "content/{}\n", fault);
    }
    return cook.Faults().empty() && PerGame<EngineLog>().ErrorCount() == 0 ? 0 : 1;
} catch (const std::exception& error) {
    fmt::print(stderr, "kestrel-cook: {}\n", error.what());
    return 1;
}

} // namespace kestrel::cook
