/*
 * Creates layouts as entities and offers the commands and queries that work on them. Configure
 * makes one entity for the layout and one per screen, then registers the layout under its id; Get
 * wraps the registered handle in UILayoutCommands. Load, Show, Hide and Unload do not change a
 * screen themselves: they add command components for UILayoutSystem, and Load also starts the
 * loading task. Queries read what that system last wrote, so a command shows in them only after
 * its next run.
 */
#include "ui/library/UILayouts.h"

#include "core/logging/Logs.h"
#include "engine/base/Runtime.h"
#include "ui/library/UILayoutComponents.h"
#include "ui/library/UIView.h"

#include <algorithm>
#include <map>

namespace kestrel::ui {
namespace {

// Maps a layout's id to its entity, together with the world that holds it, so Get needs only the
// id.
struct LayoutRegistry {
    std::map<int, PackedEntityWithWorld> Layouts;
};

bool Lists(std::span<const int> ids, int id) {
    return std::ranges::find(ids, id) != ids.end();
}

} // namespace

void UILayouts::Configure(EcsWorld& world, const Configuration& config) {
    auto& layouts = PerGame<LayoutRegistry>().Layouts;
    // Checked before any entity is created, so a repeated call leaves the first layout as it was.
    if (layouts.contains(config.ID)) {
        throw InvalidOperationException(Format("Layout with id={0} is already configured", config.ID));
    }

    const Entity layoutEntity = world.NewEntity();
    auto& screens = world.Add(layoutEntity, UILayout{config.ID, config.Name, {}}).Screens;
    // Goes up by one per layer: "main" at weight 100 gives the views main_background at 100,
    // main_navigation at 101, and so on.
    for (int weight = config.Weight; const Configuration::Layer& layer : config.Layers) {
        const UIViewHandle view = UIViewHandle::Make(config.Name + "_" + layer.Name, weight++);
        // Starts again at zero in each layer, as it only ranks screens that share a view.
        for (int index = 0; const Configuration::Screen& screen : layer.Screens) {
            // Ids must be unique across the whole layout and not just the layer, because Find
            // stops at the first match.
            if (std::ranges::any_of(screens, [&](const auto& known) { return known.first == screen.ID; })) {
                throw ArgumentException(
                    Format("Layout {0} lists the screen with id={1} twice", config.Name, screen.ID));
            }
            const Entity entity = world.NewEntity();
            world.Add(entity, UILayoutScreen{.Layout = world.Pack(layoutEntity),
                                             .ID = screen.ID,
                                             .LayoutID = config.ID,
                                             .LayoutWeight = index++,
                                             .View = view,
                                             .Reference = screen.Reference,
                                             .Blockable = layer.Blockable});
            screens.emplace_back(screen.ID, world.Pack(entity));
        }
    }
    // Registered last, so Get can find the layout only once all its screens are in place.
    layouts[config.ID] = world.PackWithWorld(layoutEntity);
}

UILayoutCommands UILayouts::Get(int layoutID) {
    const auto& layouts = PerGame<LayoutRegistry>().Layouts;
    if (const auto found = layouts.find(layoutID); found != layouts.end()) {
        return UILayoutCommands(found->second);
    }
    Logs::UI().WarningFormat("No layout configured for id={0}", layoutID);
    // Commands without a layout: Find and Screens come back empty, so callers need no check of
    // their own.
    return {};
}

std::optional<Entity> UILayoutCommands::Find(int screenID) const {
    if (const std::optional<Entity> layout = _layout.Unpack()) {
        for (const auto& [id, screen] : _layout.World()->Get<UILayout>(*layout).Screens) {
            if (id == screenID) {
                // Empty if the screen's entity no longer exists, which callers treat like an
                // unknown id.
                return screen.Unpack(*_layout.World());
            }
        }
    }
    return std::nullopt;
}

std::span<const std::pair<int, PackedEntity>> UILayoutCommands::Screens() const {
    const std::optional<Entity> layout = _layout.Unpack();
    return layout ? _layout.World()->Get<UILayout>(*layout).Screens : std::span<const std::pair<int, PackedEntity>>();
}

bool UILayoutCommands::Contains(int screenID) const {
    return Find(screenID).has_value();
}

// Can be called repeatedly: a screen that is loaded or loading is left alone and its handle
// returned. The caller can follow the load by watching for UIScreenLoadCommand to leave that
// entity.
std::optional<PackedEntityWithWorld> UILayoutCommands::Load(int screenID) const {
    const std::optional<Entity> entity = Find(screenID);
    if (!entity) {
        return std::nullopt;
    }
    EcsWorld& world = *_layout.World();
    if (world.Has<UIScreenLoadFailed>(*entity)) {
        return std::nullopt;
    }
    if (!world.Has<UIScreenInstance<>>(*entity) && !world.Has<UIScreenLoadCommand>(*entity)) {
        const UILayoutScreen& screen = world.Get<UILayoutScreen>(*entity);
        world.Add(*entity, UIScreenLoadCommand{UIViews::Get(screen.View).Load<UIScreen>(screen.Reference)});
    }
    return world.PackWithWorld(*entity);
}

void UILayoutCommands::Show(int screenID, std::shared_ptr<const UIActivationContext> context) const {
    if (const std::optional<Entity> entity = Find(screenID)) {
        Load(screenID);
        // Added even when Load refuses a screen that failed before, so that Refuse can tell the
        // context that it cannot be shown. A second Show before the system runs replaces the first
        // one's context.
        _layout.World()->GetOrAdd<UIScreenActivationCommand>(*entity).Context = std::move(context);
    }
}

void UILayoutCommands::Hide(int screenID) const {
    // A screen that still waits to be activated is not showing, so Hide has no effect on it.
    if (IsShowing(screenID)) {
        _layout.World()->GetOrAdd<UIScreenDeactivationCommand>(*Find(screenID));
    }
}

void UILayoutCommands::Unload(int screenID) const {
    // Acts only on a loaded screen; a load under way goes on.
    if (const auto entity = Find(screenID); entity && _layout.World()->Has<UIScreenInstance<>>(*entity)) {
        _layout.World()->GetOrAdd<UIScreenUnloadCommand>(*entity);
    }
}

void UILayoutCommands::UnloadAll() const {
    for (const auto& [id, screen] : Screens()) {
        Unload(id);
    }
}

void UILayoutCommands::HideAllBut(std::span<const int> shownScreenIDs) const {
    for (const auto& [id, screen] : Screens()) {
        if (!Lists(shownScreenIDs, id)) {
            Hide(id);
        }
    }
}

bool UILayoutCommands::IsShowing(int screenID) const {
    const std::optional<Entity> entity = Find(screenID);
    // True from Activate until Deactivate or Unload has run, not from the call to Show.
    return entity && _layout.World()->Has<UIScreenActive>(*entity);
}

bool UILayoutCommands::IsOnlyShowing(std::span<const int> screenIDs) const {
    // Each screen of the layout must match: listed ones are active, the rest are not. With 1 and 2
    // listed and only 1 active the result is false. Listed ids that the layout does not hold are
    // ignored.
    return _layout.Unpack() && std::ranges::all_of(Screens(), [&](const auto& screen) {
               return IsShowing(screen.first) == Lists(screenIDs, screen.first);
           });
}

bool UILayoutCommands::IsShowingRightBeneath(int screenID, int upperScreenID) const {
    const std::optional<Entity> lower = Find(screenID);
    const std::optional<Entity> upper = Find(upperScreenID);
    if (!lower || !upper || !IsShowing(screenID)) {
        return false;
    }
    EcsWorld& world = *_layout.World();
    const int from = world.Get<UILayoutScreen>(*lower).Weight;
    const int to = world.Get<UILayoutScreen>(*upper).Weight;
    // Only active, blockable screens strictly between the two weights count. With Main below
    // Settings in the main menu, an active MainNavigation changes nothing, while an active LevelUp
    // makes the result false.
    return std::ranges::none_of(Screens(), [&](const auto& screen) {
        const std::optional<Entity> entity = screen.second.Unpack(world);
        if (!entity || *entity == *lower || !world.Has<UIScreenActive>(*entity)) {
            return false;
        }
        const UILayoutScreen& between = world.Get<UILayoutScreen>(*entity);
        return between.Blockable && between.Weight > from && between.Weight < to;
    });
}

bool UILayoutCommands::IsShownAndVisible(int screenID) const {
    // Any load still under way in this world, even for another layout, gives false, as the screen
    // it brings might cover this one.
    if (!_layout.Unpack() || !_layout.World()->Filter<UIScreenLoadCommand>().Empty()) {
        return false;
    }
    EcsWorld& world = *_layout.World();
    std::optional<int> candidateWeight;
    // The lowest int, so with no blocking screen active any candidate counts as visible.
    int blockingWeight = std::numeric_limits<int>::min();
    // Goes through the screens of every layout in the world, so a heavier blocking screen of
    // another layout covers this one too.
    for (const Entity entity : world.Filter<UILayoutScreen>()) {
        const auto* instance = world.Find<UIScreenInstance<>>(entity);
        if (!instance || !instance->Screen || instance->Screen->Layout.State != UIScreenLayoutState::Active) {
            continue;
        }
        const UILayoutScreen& screen = world.Get<UILayoutScreen>(entity);
        if (screen.ID == screenID) {
            candidateWeight = screen.Weight;
        } else if (screen.Blockable) {
            blockingWeight = std::max(blockingWeight, screen.Weight);
        }
    }
    // An empty optional compares as less than any number, so a screen that is not active gives
    // false. Equal weights give false as well.
    return candidateWeight > blockingWeight;
}

} // namespace kestrel::ui
