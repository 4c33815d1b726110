#pragma once

#include "engine/assets/Asset.h"
#include "engine/base/Namespaces.h"
#include "engine/ecs/Entity.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

// A layout is a named group of screens in layers; each layer is a view. Nobody touches its screens: they ask,
//
//     UILayouts::Get(DataTags::Layouts::MainMenu).Show(DataTags::Screens::LevelUp);
//
// and `UILayoutSystem` carries the commands out at the start of the next frame.

namespace kestrel::ui {

/// The address of a screen's template.
using UIScreenReference = AssetRef;

/// The argument of a screen that is being shown. Screens derive their own.
struct UIActivationContext {
    virtual ~UIActivationContext() = default;
    /// In place of showing, when the screen cannot be loaded: whoever waits on the screen goes on without it.
    virtual void CannotShow() const {}
};

/// A handle on a layout. With an empty handle or an unknown screen, commands do nothing and questions answer false.
class UILayoutCommands {
public:
    UILayoutCommands() = default;
    explicit UILayoutCommands(PackedEntityWithWorld layout) : _layout(std::move(layout)) {}

    /// Whether the layout has this screen at all.
    [[nodiscard]] bool Contains(int screenID) const;

    /// Makes sure that the screen is loaded or loading, and gives its entity; nothing for one that failed to load.
    std::optional<PackedEntityWithWorld> Load(int screenID) const;
    /// A screen that cannot be loaded hands its context's `CannotShow` to the layout system's next run.
    void Show(int screenID, std::shared_ptr<const UIActivationContext> context = nullptr) const;
    /// These two do nothing for a screen that is still loading.
    void Hide(int screenID) const;
    void Unload(int screenID) const;
    void UnloadAll() const;
    void HideAllBut(std::span<const int> shownScreenIDs) const;

    [[nodiscard]] bool IsShowing(int screenID) const;
    [[nodiscard]] bool IsHidden(int screenID) const { return !IsShowing(screenID); }
    /// Whether exactly those of the layout's screens are showing that are listed.
    [[nodiscard]] bool IsOnlyShowing(std::span<const int> screenIDs) const;
    /// Whether the screen is showing and no showing screen of a blocking layer of this layout stands between it and
    /// `upperScreenID`: whether it is what the other one lies on, however the screens above it came and went.
    [[nodiscard]] bool IsShowingRightBeneath(int screenID, int upperScreenID) const;
    /// Showing above every blocking screen of every layout, while no screen is loading. Too slow for every frame.
    [[nodiscard]] bool IsShownAndVisible(int screenID) const;

private:
    [[nodiscard]] std::optional<Entity> Find(int screenID) const;
    [[nodiscard]] std::span<const std::pair<int, PackedEntity>> Screens() const;

    PackedEntityWithWorld _layout;
};

class UILayouts {
public:
    struct Configuration {
        struct Screen {
            int ID = 0;
            UIScreenReference Reference;
        };
        struct Layer {
            std::string Name;
            /// Its active screens count as covering those beneath.
            bool Blockable = false;
            std::vector<Screen> Screens;
        };

        int ID = 0;
        std::string Name;
        /// Of the first layer's view; each further layer weighs one more.
        int Weight = 0;
        std::vector<Layer> Layers;
    };

    /// Throws when the layout exists or lists a screen twice.
    static void Configure(EcsWorld& world, const Configuration& config);
    /// An empty handle, and a warning, for an unknown id.
    [[nodiscard]] static UILayoutCommands Get(int layoutID);
};

} // namespace kestrel::ui
