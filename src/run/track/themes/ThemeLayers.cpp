/*
 * Keeps loaded themes as layers under one root object and serves themed objects from their pools.
 * IncludeLayer has to come before SpawnerFor, which collects a stack's layers in the order of the
 * stack. A spawner then asks those layers in turn and draws from the first that has a template.
 * Spawners share the layers, and so the pools, with this class and with each other.
 */
#include "run/track/themes/ThemeLayers.h"

namespace kestrel::run {

ThemedInstance ThemeLayers::Spawner::Get(DataTag tag, const Ref<SceneObject>& parent, bool preserveScale) const {
    for (const auto& layer : _layers) {
        const Ref<SceneObject> original = layer->Theme->GetReferencedTemplate(tag);
        if (!original) {
            continue;
        }
        // The pool is made on the first request for its template; later requests find it by the
        // id.
        TemplatePool& pool = layer->Pools.try_emplace(original->InstanceId(), layer->Root, original).first->second;
        ThemedInstance instance;
        instance.Ticket = pool.Get(instance.Object);
        instance.Object->SetParent(parent);
        if (preserveScale && parent) {
            instance.Object->SetLocalScale(glm::abs(instance.Object->LocalScale()) * original->LocalScale());
        }
        return instance;
    }
    return {};
}

ThemeLayers::ThemeLayers(const std::string& label, ThemeSkylines skylines)
    : _root(SceneObject::Create("Layers(" + label + ")")), _skylines(skylines) {}

void ThemeLayers::IncludeLayer(const std::shared_ptr<ThemeConfig>& theme) {
    if (HasLayer(*theme)) {
        return;
    }
    const auto layer = std::make_shared<Layer>(SceneObject::Create(theme->AssetName(), _root), theme);
    // Registered by layer id, the same key that HasLayer checks, so a second include makes no
    // second root or skyline.
    _layers[theme->LayerID()] = layer;
    if (theme->SkylineSettings().Skyline) {
        layer->Skyline = _skylines.Create(theme->LayerID(), theme->SkylineSettings(), layer->Root);
    }
}

void ThemeLayers::ReleaseLayer(const ThemeConfig& theme) {
    const auto entry = _layers.extract(theme.LayerID());
    // Taken out of the map before it is torn down, so HasLayer is already false by then.
    if (!entry) {
        throw Exception(
            fmt::format("Attempting to release non existent layer: {}, {}", theme.LayerID(), theme.AssetName()));
    }
    Dispose(*entry.mapped());
}

ThemeLayers::Spawner ThemeLayers::SpawnerFor(const ThemeStack& stack) const {
    Spawner spawner;
    spawner._name = stack.Name;
    for (const auto& theme : stack.Configs) {
        if (!HasLayer(*theme)) {
            throw Exception(fmt::format("No layer registered for: {}, {}", theme->LayerID(), theme->AssetName()));
        }
        spawner._layers.push_back(_layers.at(theme->LayerID()));
    }
    return spawner;
}

void ThemeLayers::TrimPools() {
    // About what one chunk takes of the commonest object, the coin.
    constexpr std::size_t MaxIdle = 24;
    for (const auto& [id, layer] : _layers) {
        for (auto& [templateId, pool] : layer->Pools) {
            pool.Trim(MaxIdle);
        }
    }
}

void ThemeLayers::Dispose() {
    // The map is emptied first, so no layer stays registered while the layers are taken down.
    for (const auto& [id, layer] : std::exchange(_layers, {})) {
        Dispose(*layer);
    }
    Destroy(_root);
}

// The skyline and the pools were made with the layer's root, so both go before the root does.
void ThemeLayers::Dispose(Layer& layer) const {
    _skylines.Destroy(layer.Skyline);
    layer.Pools.clear();
    Destroy(layer.Root);
}

} // namespace kestrel::run
