#pragma once

#include "engine/scene/Component.h"

namespace kestrel::engine {
class TypeRegistry;
} // namespace kestrel::engine

namespace kestrel::core {

/// Its object keeps its layer in SceneObjectExtensions::SetLayerRecursivelyForType.
class IgnoreSetLayer final : public Component {};

/// Tells a level editor how to snap its object. The game does not read it.
class Snappable final : public Component {
public:
    KESTREL_FIELDS(_snapX, _snapY, _snapZ, _halfSnapX, _snapHeight, _snapDepth)

private:
    bool _snapX = true;
    bool _snapY = true;
    bool _snapZ = true;
    bool _halfSnapX = false;
    float _snapHeight = 2;
    float _snapDepth = 3;
};

void RegisterSceneMarkerTypes(TypeRegistry& types);

} // namespace kestrel::core
