/*
 * Builds screens from templates, keeps them in the view that made them, and takes them down again.
 * A per-game registry holds the views by weight, the application's container and the failures met
 * so far. `SetContext` has to come before the first view is made. A screen enters its view's list
 * only when it is complete, and every unload goes through `UnloadFirst`, which releases what the
 * screen held.
 */
#include "ui/library/UIView.h"

#include "core/container/SceneObjectContext.h"
#include "core/logging/Logs.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/Runtime.h"
#include "engine/base/WorkScope.h"
#include "net/assets/AssetGroups.h"
#include "ui/library/UIRoot.h"

#include <algorithm>
#include <set>

namespace kestrel::ui {
namespace {

struct ViewRegistry {
    int NextID = Views::FirstFreeID;
    /// The addresses of the screens that `TryLoad` could not load.
    std::set<std::string, std::less<>> Failed;
    /// The loaded templates in which `TryLoad` found no screen. Templates stay loaded for the whole game.
    std::set<const SceneObject*> Screenless;
    // Parent of each screen's own container; set by `SetContext` and passed to views as they are
    // made.
    std::shared_ptr<DiContainer> AppContainer;
    /// By rising weight.
    std::vector<std::unique_ptr<UIView>> Views;
};

/// Lets every part of a screen ask for its view and, once its root's component is made, for its screen.
class ScreenServices final : public ContainerServices {
public:
    ScreenServices(DiContainer& container, UIView& view) : ContainerServices(container) {
        container.RegisterFromInstance<UIView>(&view);
    }

    // Only the first screen component made is registered. A further `UIScreen` deeper in the same
    // template does not replace it for the parts that ask.
    void Made(Component& component) override {
        if (auto* screen = dynamic_cast<UIScreen*>(&component); screen && !_screen) {
            _screen = screen;
            Container().RegisterFromInstance<UIScreen>(screen);
        }
    }

private:
    UIScreen* _screen = nullptr;
};

} // namespace

// A screen loaded by address has `Operation` and `Reference`; one built from a template in memory
// has only `TemplateID`, and its reference stays empty. Entries are copied, so `Undo` is shared
// between the copies.
struct UIView::Instance {
    Ref<UIScreen> Screen;
    AssetHandle Operation;
    UIScreenReference Reference;
    int TemplateID = 0;
    net::AssetDependencyGroup Dependencies;
    /// Unloads the screen when the work that loaded it is given up.
    std::shared_ptr<WorkScope::Undo> Undo;
};

UIViewHandle UIViewHandle::Make(std::string name, int weight) {
    return {PerGame<ViewRegistry>().NextID++, std::move(name), weight};
}

void UIScreen::NotifyLayoutChanged() {
    if (auto* self = dynamic_cast<IWithRefreshOnLayoutChange*>(this)) {
        self->OnLayoutRefresh();
    }
    // A copy, as components may come and go while they are told.
    for (const auto& component : std::vector(ComponentsRefreshOnLayouts)) {
        if (component) {
            component->OnLayoutRefresh();
        }
    }
}

UIView::UIView(const UIViewHandle& handle, Ref<SceneObject> root, std::shared_ptr<DiContainer> container)
    : _id(handle.ID), _weight(handle.Weight), _root(std::move(root)), _container(std::move(container)) {}

UIView::~UIView() = default;

// Waits for the template, builds the screen inactive, then waits for the assets it asks for
// itself. Only after that does it join `_instances`, so `IsLoaded` answers false until the end.
// Each failure is blamed on content, undone and thrown on to the caller.
Task<Ref<UIScreen>> UIView::LoadScreen(UIScreenReference reference, bool (*isWanted)(UIScreen&)) {
    Instance instance{.Operation = PerGame<Assets>().LoadAsync<Template>(reference.Address), .Reference = reference};
    co_await instance.Operation.Done();
    // The screen's template and everything that building it reads: what a failure to build it is blamed on.
    ContentTrail built;
    const Assets& assets = PerGame<Assets>();
    for (const std::string& file : assets.Files.Names(reference.Address + ".")) {
        built.Note(assets.Files.OriginOf(file), file);
    }
    const auto blame = [&](const std::exception_ptr& error) {
        // Else what the screen holds through its services: all that the game holds.
        PerGame<ContentFaults>().Blame(
            {&built, &assets.Given()},
            fmt::format("the screen {} cannot be built: {}", reference.Address, ExceptionMessage(error)));
    };
    try {
        const ContentUse use(built);
        if (!instance.Operation.Succeeded()) {
            std::rethrow_exception(instance.Operation.Error());
        }
        const std::shared_ptr<Template> loaded = instance.Operation.Result<Template>();
        PerGame<ContentFaults>().Using(*loaded);
        instance.Screen = BuildDisabledScreen(ScreenOf(*loaded, reference.Address, isWanted));
    } catch (...) {
        instance.Operation.Release();
        blame(std::current_exception());
        throw;
    }
    if (const auto requester = instance.Screen.As<net::IRequiresAssetLoad>()) {
        std::exception_ptr failure;
        try {
            {
                // Its block ends before the wait below, so the use covers just the request itself.
                const ContentUse use(built);
                requester->RequestAssets(instance.Dependencies);
            }
            co_await net::LoadDependencyGroupAsync(instance.Dependencies);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // The same order as in `UnloadFirst`: the template's operation is released last, after
            // the object built from it is destroyed.
            blame(failure);
            // The screen is not the view's yet, so nothing else would take it away.
            instance.Dependencies.Dispose();
            Destroy(instance.Screen->Object());
            instance.Operation.Release();
            std::rethrow_exception(failure);
        }
    }
    instance.Undo = UnloadWhenGivenUp(instance.Screen);
    _instances.push_back(instance);
    co_return instance.Screen;
}

UIScreen& UIView::ScreenOf(const Template& loaded, const std::string& address,
                           const std::function<bool(UIScreen&)>& isWanted) {
    // The check runs on the pattern in the template, so a screen of the wrong type is refused
    // before anything is built. The result belongs to `loaded`, which must outlive its use.
    const auto screenTemplate = loaded.Root->GetComponent<UIScreen>();
    if (!screenTemplate || !isWanted(*screenTemplate)) {
        throw ContentException("The loaded template has no screen of the requested type: " + address);
    }
    // Shown, the screen would fail at the reference on every update.
    loaded.RequireBound();
    return *screenTemplate;
}

// The failures are kept per game and not per view: an address that failed in one view counts as
// failed in all of them.
bool UIView::HasFailedBefore(const UIScreenReference& reference) {
    return PerGame<ViewRegistry>().Failed.contains(reference.Address);
}

namespace {

// The address is stored once, but a line is logged at each call. An empty `error` is reported as a
// cancelled load.
void ReportFailedLoadInto(std::string_view view, const UIScreenReference& reference, const std::exception_ptr& error) {
    PerGame<ViewRegistry>().Failed.insert(reference.Address);
    Logs::UI().ErrorFormat("failed load: {0} -> View({1}): {2}", reference.Address, view,
                           error ? ExceptionText(error) : std::string("cancelled"));
}

} // namespace

void UIView::ReportFailedLoad(const UIScreenReference& reference, const std::exception_ptr& error) const {
    ReportFailedLoadInto(_root->Name(), reference, error);
}

// Takes the name from the handle, so reporting does not make the view.
void UIView::ReportFailedLoad(const UIViewHandle& view, const UIScreenReference& reference,
                              const std::exception_ptr& error) {
    ReportFailedLoadInto(view.Name, reference, error);
}

void UIView::ReportMissingScreen(const SceneObject* screenTemplate, std::string_view kind) const {
    // A template is reported once per game, whichever view or kind asked. The null pointer is an
    // entry too, so a missing template is also logged just once.
    if (!PerGame<ViewRegistry>().Screenless.insert(screenTemplate).second) {
        return;
    }
    if (screenTemplate) {
        Logs::UI().ErrorFormat("failed load: {0} -> View({1}): it holds no {2}", screenTemplate->Name(), _root->Name(),
                               kind);
    } else {
        Logs::UI().ErrorFormat("failed load: no template -> View({0})", _root->Name());
    }
}

Ref<UIScreen> UIView::BuildFromTemplate(UIScreen& screenTemplate) {
    const Ref<UIScreen> screen = BuildDisabledScreen(screenTemplate);
    _instances.push_back(
        {.Screen = screen, .TemplateID = screenTemplate.InstanceId(), .Undo = UnloadWhenGivenUp(screen)});
    return screen;
}

// If the screen is already gone when this runs, `Unload` finds no entry and does nothing.
std::shared_ptr<WorkScope::Undo> UIView::UnloadWhenGivenUp(const Ref<UIScreen>& screen) {
    // A view lasts as long as the game.
    return std::make_shared<WorkScope::Undo>(
        WorkScope::OnGivenUp(WorkScope::Kind::Screen, [this, screen] { Unload(screen); }));
}

Ref<UIScreen> UIView::BuildDisabledScreen(UIScreen& screenTemplate) {
    // One container for each screen: the view and screen registered in it are seen by that
    // screen's parts alone, and two open screens do not mix.
    const std::shared_ptr<DiContainer> container = _container->CreateSubContainer();
    ScreenServices services(*container, *this);
    const Ref<SceneObject> object = InstantiateInactive(screenTemplate.Object(), _root, &services);
    object->AddComponent<SceneObjectContext>([&](SceneObjectContext& fresh) { fresh.SetContainer(container); });
    object->SetLocalPosition(Vec3(0));
    return object->GetComponent<UIScreen>();
}

void UIView::Unload(const Ref<UIScreen>& screen) {
    UnloadFirst([&](const Instance& instance) { return instance.Screen == screen; });
}

void UIView::Unload(const UIScreenReference& reference) {
    // Screens built from a template in memory have an empty reference, so an empty one must match
    // nothing, or it would unload one of those.
    UnloadFirst([&](const Instance& instance) { return reference && instance.Reference == reference; });
}

void UIView::UnloadAll() {
    // Starts from the list afresh each time instead of iterating over it, so it holds even if
    // taking one screen down removes others.
    while (!_instances.empty()) {
        UnloadFirst([](const Instance&) { return true; });
    }
}

void UIView::UnloadFirst(const std::function<bool(const Instance&)>& matches) {
    const auto found = std::ranges::find_if(_instances, matches);
    if (found == _instances.end()) {
        return;
    }
    // The entry is copied and leaves the list before anything is destroyed, so code that runs
    // during the destruction no longer finds this screen loaded.
    const Instance instance = *found;
    _instances.erase(found);
    instance.Dependencies.Dispose();
    if (instance.Screen) {
        Destroy(instance.Screen->Object());
    }
    instance.Operation.Release();
}

bool UIView::IsLoaded(const UIScreenReference& reference) const {
    return reference && std::ranges::count(_instances, reference, &Instance::Reference) > 0;
}

bool UIView::IsLoaded(const Ref<UIScreen>& screenTemplate) const {
    // Compares the id of the pattern that the screen was built from, not that of the built screen.
    return screenTemplate && std::ranges::count(_instances, screenTemplate->InstanceId(), &Instance::TemplateID) > 0;
}

void UIView::SendToFront(const Ref<UIScreen>& screen) {
    MoveInstance(screen, true);
}

void UIView::SendToBack(const Ref<UIScreen>& screen) {
    MoveInstance(screen, false);
}

void UIView::MoveInstance(const Ref<UIScreen>& screen, bool toFront) {
    const auto found = std::ranges::find(_instances, screen, &Instance::Screen);
    if (found == _instances.end()) {
        return;
    }
    // The front is the end of the list, and the other screens keep their order. With A, B, C, D,
    // sending B to the front gives A, C, D, B; sending C to the back gives C, A, B, D.
    std::rotate(toFront ? found : _instances.begin(), toFront ? found + 1 : found,
                toFront ? _instances.end() : found + 1);
    // Entries whose screen is gone use up no index, so the sibling indices run without gaps.
    for (int index = 0; const Instance& instance : _instances) {
        if (instance.Screen) {
            instance.Screen->Object().SetSiblingIndex(index++);
        }
    }
}

void UIViews::SetContext(const IContext& baseContext) {
    // Views that exist already keep the container they were made with.
    PerGame<ViewRegistry>().AppContainer = baseContext.Container().shared_from_this();
}

// Views are matched by id alone, so a handle's name and weight count only when its view is first
// made. The reference stays good as further views are added, since the registry holds them by
// pointer.
UIView& UIViews::Get(const UIViewHandle& handle) {
    ViewRegistry& registry = PerGame<ViewRegistry>();
    if (const auto found = std::ranges::find(registry.Views, handle.ID, &UIView::ID); found != registry.Views.end()) {
        return **found;
    }
    if (!registry.AppContainer) {
        throw InvalidOperationException(handle.ToString() + " was asked for before the application's context was set");
    }

    const Ref<SceneObject> root = SceneObject::Create(handle.Name, UIRoot::Canvas());
    // Equal weights keep the order in which they were made: among 0, 10, 10, 20 a new 10 goes to
    // index 3. The root takes the same place on the canvas, so drawing order follows the registry.
    const auto place = std::ranges::upper_bound(registry.Views, handle.Weight, {}, &UIView::Weight);
    root->SetSiblingIndex(static_cast<int>(place - registry.Views.begin()));
    return **registry.Views.insert(place, std::make_unique<UIView>(handle, root, registry.AppContainer));
}

void UIViews::Unload(const Ref<UIScreen>& screen) {
    for (const auto& view : PerGame<ViewRegistry>().Views) {
        view->Unload(screen);
    }
}

// Goes from the lightest view to the heaviest, and within a view by the order of its children.
// Only direct children of a view's root are looked at, not screens nested deeper.
std::vector<Ref<UIScreen>> UIViews::ShownScreens() {
    std::vector<Ref<UIScreen>> shown;
    for (const auto& view : PerGame<ViewRegistry>().Views) {
        for (const Ref<SceneObject>& child : view->Root().Children()) {
            if (const Ref<UIScreen> screen = child->GetComponent<UIScreen>(); screen && screen->IsShown()) {
                shown.push_back(screen);
            }
        }
    }
    return shown;
}

} // namespace kestrel::ui
