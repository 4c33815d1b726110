#pragma once

#include <optional>
#include <string>

namespace kestrel::engine {

/// What the machine says about itself: `PerGame<DeviceInfo>()`. The graphics and screen fields are the host's to
/// fill in once it has a display; without one they keep these values.
struct DeviceInfo {
    DeviceInfo();

    std::string DeviceType = "Desktop";
    std::string Model;
    std::string OperatingSystem;
    /// Random, made once per data folder, so that it says nothing about the machine.
    std::string UniqueIdentifier;
    std::string CultureName; ///< "en-US"
    std::string InstallerName = "local";

    std::string ProcessorName;
    int ProcessorCount = 0;
    int ProcessorMegahertz = 0;
    int SystemMegabytes = 0;
    std::optional<std::string> Chipset;

    std::string GraphicsName = "Null Device";
    std::string GraphicsApi = "Null";
    int GraphicsMegabytes = 0;
    int ShaderLevel = 0;
    int MaxTextureSize = 0;
    float ScreenDpi = 0;
};

} // namespace kestrel::engine
