#pragma once

#include "core/container/DiContainer.h"
#include "engine/ecs/Ecs.h"
#include "profile/ProfileService.h"

namespace kestrel::profile {

/// At home, brings any change to the file within the frame.
class PersistProfileSystem final : public IEcsRunSystem {
public:
    using Dependencies = Needs<ProfileService&>;
    explicit PersistProfileSystem(ProfileService& service) : _service(service) {}

    void Run(EcsSystems&) override { _service.WriteIfDirty(); }

private:
    ProfileService& _service;
};

} // namespace kestrel::profile
