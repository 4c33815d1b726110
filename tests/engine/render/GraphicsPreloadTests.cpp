#include "engine/render/GraphicsPreload.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <link.h>
#include <optional>
#include <string>

namespace kestrel::engine {
namespace {

/// Whether a library whose file name ends so is loaded in this process.
bool IsLoaded(std::string_view ending) {
    struct Search {
        std::string_view Ending;
        bool Found = false;
    } search{ending};
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& search = *static_cast<Search*>(data);
            search.Found |= info->dlpi_name != nullptr && std::string_view(info->dlpi_name).ends_with(search.Ending);
            return 0;
        },
        &search);
    return search.Found;
}

/// Sets an environment variable, or removes it, for as long as it lives.
class Environment {
public:
    Environment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) {
            _old = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~Environment() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// Nothing can be unloaded again, so the cases follow each other in one test: first without a display, then with one.
TEST(GraphicsPreload, LoadsWhatTheWindowWouldOnlyWhenThereIsADisplay) {
    ASSERT_FALSE(IsLoaded("/libEGL.so.1")) << "the test program itself loads the graphics libraries";
    {
        const Environment x11("DISPLAY", nullptr);
        const Environment wayland("WAYLAND_DISPLAY", nullptr);
        const GraphicsPreload preload;
    }
    EXPECT_FALSE(IsLoaded("/libEGL.so.1"));

    {
        // Named, not reached: loading the libraries needs no display to answer.
        const Environment x11("DISPLAY", ":65534");
        const GraphicsPreload preload;
    }
    // The game cannot open a window without the graphics library, so a machine that builds it has one.
    ASSERT_TRUE(IsLoaded("/libEGL.so.1")) << "with a display named, the graphics library is loaded";
    EXPECT_TRUE(IsLoaded("/libEGL_mesa.so.0"));
    const bool software = !std::filesystem::exists("/dev/dri") && std::getenv("LIBGL_DRIVERS_PATH") == nullptr;
    if (software) {
        EXPECT_TRUE(IsLoaded("/swrast_dri.so")) << "without a graphics device the software driver is drawn with";
    }
}

} // namespace
} // namespace kestrel::engine
