#include "engine/render/GraphicsPreload.h"

#include "engine/render/LoadedCode.h"

#include <dlfcn.h>
#include <filesystem>
#include <link.h>

namespace kestrel::engine {
namespace {

/// The folder that a loaded library was loaded from; empty when the loader does not say.
std::filesystem::path FolderOf(void* library) {
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_name == nullptr) {
        return {};
    }
    return std::filesystem::path(map->l_name).parent_path();
}

/// Where the vendor's library looks for its drivers: the first folder that the environment names, or else the folder
/// beside it.
std::filesystem::path DriverFolder(void* vendor) {
    if (const char* named = std::getenv("LIBGL_DRIVERS_PATH"); named && *named) {
        const std::string_view folders(named);
        return std::filesystem::path(folders.substr(0, folders.find(':')));
    }
    const std::filesystem::path beside = FolderOf(vendor);
    return beside.empty() ? beside : beside / "dri";
}

/// Draws in software when told to, or when there is no graphics device to draw with.
bool DrawsInSoftware() {
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && std::string_view(forced) != "0") {
        return true;
    }
    std::error_code unknown;
    return !std::filesystem::exists("/dev/dri", unknown) && !unknown;
}

void LoadDriverLibraries() {
    // With the same flags as those that open them later, so that the later opening finds them as it would have left
    // them: SDL opens the dispatching library, which opens the vendor's, which opens the driver. The window's context
    // comes through EGL on X11 as on Wayland.
    void* front = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    void* vendor = front ? dlopen("libEGL_mesa.so.0", RTLD_LAZY | RTLD_LOCAL) : nullptr;
    if (vendor == nullptr || !DrawsInSoftware()) {
        return;
    }
    if (const std::filesystem::path folder = DriverFolder(vendor); !folder.empty()) {
        // Never closed: the window's context holds the driver for as long as the game runs.
        dlopen((folder / "swrast_dri.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
        LoadedCode::LetGoOfCompiler();
    }
}

} // namespace

GraphicsPreload::GraphicsPreload() {
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) {
        _loading = std::thread(LoadDriverLibraries);
    }
}

GraphicsPreload::~GraphicsPreload() {
    if (_loading.joinable()) {
        _loading.join();
    }
}

} // namespace kestrel::engine
