// The template reader, given any bytes as a template of the package: with every class that content may name and the
// package's other files beside it, it gives a checked template or the game's own error. Each input is read in a game
// of its own, so that nothing that one input loads is there for the next.
// The package is that of KESTREL_FUZZ_PACKAGE, else this build's own, else the sources in content/.
#include "FuzzFaults.h"
#include "engine/assets/Assets.h"
#include "engine/base/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "startup/ContentTypes.h"

using namespace kestrel;
using fuzz::ReadOrRefuse;

namespace {

constexpr const char* InputName = "fuzz/Input.template.json";

ContentFiles MountPackage() {
    namespace fs = std::filesystem;
    const char* chosen = std::getenv("KESTREL_FUZZ_PACKAGE");
    fs::path folder = fs::path(chosen ? chosen : KESTREL_PACKAGE_DIR) / "content";
    if (!chosen && !fs::is_directory(folder)) {
        folder = KESTREL_CONTENT_DIR;
    }
    ContentFiles files;
    files.Mount(folder);
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ContentFiles package = MountPackage();
    const Runtime runtime;
    startup::RegisterContentTypes();
    PerGame<Scene>();
    Assets& assets = PerGame<Assets>();
    assets.Files = package;
    assets.Files.Add(InputName, std::string(reinterpret_cast<const char*>(data), size));
    if (const auto loaded = ReadOrRefuse([&] { return assets.Load<Template>(ContentFiles::AddressOf(InputName)); })) {
        (void)ReadOrRefuse([&] {
            (*loaded)->Check();
            return true;
        });
    }
    return 0;
}
