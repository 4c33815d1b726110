#pragma once

#include <memory>

namespace kestrel::engine {

/// What the graphics device has made of a texture or a mesh. Defined by the device.
struct GpuObject;

/// Links a resource to its copy on the device. The copy is made at the first draw, so resources work without a
/// device, and is freed some time after the resource has gone.
struct GpuCache {
    GpuCache() = default;
    /// A copy of a resource gets a device object of its own.
    GpuCache(const GpuCache&) {}
    GpuCache& operator=(const GpuCache&) {
        Object.reset();
        return *this;
    }

    std::shared_ptr<GpuObject> Object;
};

} // namespace kestrel::engine
