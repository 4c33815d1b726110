#pragma once

#include "core/util/SceneMarkers.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::core {

struct SceneObjectExtensions {
    static void SetLayerRecursively(SceneObject& root, int layer) { root.SetLayerRecursively(layer); }

    /// Only the objects of the tree that have a T and no IgnoreSetLayer.
    template <class T>
    static void SetLayerRecursivelyForType(SceneObject& root, int layer) {
        root.ForEachInTree([layer](SceneObject& object) {
            if (object.GetComponent<T>() && !object.GetComponent<IgnoreSetLayer>()) {
                object.SetLayer(layer);
            }
        });
    }
};

} // namespace kestrel::core
