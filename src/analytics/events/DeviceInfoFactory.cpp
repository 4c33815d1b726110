/*
 * Reads hardware values from the per-game DeviceInfo and Application and turns them into a new
 * record on each call; nothing is cached here.
 */
#include "analytics/events/DeviceInfoFactory.h"

#include "engine/base/Application.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/device/DeviceInfo.h"

namespace kestrel::analytics {

DeviceInfoParameters DeviceInfoFactory::NewDeviceInfoParameters() {
    const DeviceInfo& device = PerGame<DeviceInfo>();
    const auto screen = PerGame<Application>().ScreenSize;
    // ScreenDpi is cut to a whole number, not rounded: 326.7 becomes 326.
    return DeviceInfoParameters()
        .SetCPU(device.ProcessorName)
        .SetCpuThreads(device.ProcessorCount)
        .SetCpuFrequency(device.ProcessorMegahertz)
        .SetGpu(GetTrimmedGPUName())
        .SetGpuRam(device.GraphicsMegabytes)
        .SetGpuShaderLevel(device.ShaderLevel)
        .SetGpuAPI(device.GraphicsApi)
        .SetGpuMaxTextureSize(device.MaxTextureSize)
        .SetScreenHeight(screen.y)
        .SetScreenWidth(screen.x)
        .SetScreenPpi(static_cast<int>(device.ScreenDpi))
        .SetSystemMemory(device.SystemMegabytes)
        .SetChipset(device.Chipset);
}

std::string DeviceInfoFactory::GetTrimmedGPUName() {
    // Lower-casing comes first, so that "(TM)" matches and capitals pass the filter below. The
    // mark goes as a whole, or its letters would stay: "Foo(TM) 650" gives "foo650", not
    // "footm650".
    std::string name = Strings::Replace(Strings::ToLower(PerGame<DeviceInfo>().GraphicsName), "(tm)", "");
    std::erase_if(name, [](char c) { return (c < 'a' || c > 'z') && (c < '0' || c > '9'); });
    return name;
}

} // namespace kestrel::analytics
