#include "startup/ContentProof.h"

#include "engine/assets/ContentCheck.h"
#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/scene/Scene.h"
#include "startup/ContentTypes.h"

namespace kestrel::startup {

void ProveBundle(const std::filesystem::path& package, const net::BundleArchive::Files& files) {
    const Runtime proving(Runtime::ThisThreadOnly{});
    RegisterContentTypes();
    PerGame<Application>().PackageFolder = package;
    PerGame<Scene>();
    Assets& assets = PerGame<Assets>();
    assets.Files.Mount(package / "content");
    for (const auto& [name, bytes] : files) {
        assets.Files.Add(name, bytes);
    }
    assets.Checking = true;
    for (const auto& [name, bytes] : files) {
        ContentCheck::Prove(assets, name);
    }
}

void RequireProof(net::ContentBundles& bundles) {
    bundles.Proof = [package = PerGame<Application>().PackageFolder](const net::BundleArchive::Files& files) {
        ProveBundle(package, files);
    };
}

} // namespace kestrel::startup
