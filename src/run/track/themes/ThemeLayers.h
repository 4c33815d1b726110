#pragma once

#include "core/pools/TemplatePool.h"
#include "run/track/themes/ThemeSkylines.h"

#include <map>

namespace kestrel::run {

/// An object out of a pool. Disposing the ticket hands it back.
struct ThemedInstance {
    TemplatePool::Ticket Ticket;
    Ref<SceneObject> Object; ///< Empty when no layer has the tag.
};

/// The loaded theme layers of one generator, each with its object pools and its skyline.
class ThemeLayers {
public:
    struct Layer {
        Ref<SceneObject> Root;
        std::shared_ptr<ThemeConfig> Theme;
        std::map<int, TemplatePool> Pools; ///< By the template's instance id.
        PackedEntity Skyline;
    };

    /// Takes themed objects from the layers of one stack. A default-made one finds nothing.
    class Spawner {
    public:
        [[nodiscard]] const std::string& Name() const { return _name; }
        /// From the most specific layer that maps the tag. The object keeps its scale in the world, so it is not
        /// mirrored with its parent, unless `preserveScale` gives it the template's as its local scale.
        [[nodiscard]] ThemedInstance Get(DataTag tag, const Ref<SceneObject>& parent, bool preserveScale) const;

    private:
        friend class ThemeLayers;
        std::string _name;
        std::vector<std::shared_ptr<Layer>> _layers;
    };

    ThemeLayers(const std::string& label, ThemeSkylines skylines);

    /// Does nothing for a layer that is there.
    void IncludeLayer(const std::shared_ptr<ThemeConfig>& theme);
    [[nodiscard]] bool HasLayer(const ThemeConfig& theme) const { return _layers.contains(theme.LayerID()); }
    /// These throw for a layer that was not included.
    void ReleaseLayer(const ThemeConfig& theme);
    [[nodiscard]] Spawner SpawnerFor(const ThemeStack& stack) const;
    /// Lets go of what a crowded stretch left in the pools, so that a long run holds no more than a short one.
    void TrimPools();
    void Dispose();

private:
    void Dispose(Layer& layer) const;

    Ref<SceneObject> _root;
    std::map<int, std::shared_ptr<Layer>> _layers;
    ThemeSkylines _skylines;
};

} // namespace kestrel::run
