#pragma once

#include "engine/assets/Assets.h"
#include "engine/base/TypeName.h"
#include "engine/base/WorkScope.h"
#include "engine/tasks/Task.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"

namespace kestrel::ui {

/// One layer of screens under the root canvas. The screen loaded last is drawn on top. A screen loaded by work that is
/// given up goes with it (see WorkScope).
///
///     const Ref<ScreenPause> pause = co_await UIViews::Get(Views::Pause).Load<ScreenPause>(references.PauseScreen);
///     pause->SetActive(true);
class UIView {
public:
    UIView(const UIViewHandle& handle, Ref<SceneObject> root, std::shared_ptr<DiContainer> container);
    ~UIView();

    [[nodiscard]] int ID() const { return _id; }
    [[nodiscard]] int Weight() const { return _weight; }
    [[nodiscard]] SceneObject& Root() const { return *_root; }

    /// The screen is inactive. A failure leaves nothing in the view; a template that leaves a reference empty which a
    /// component binds is a failure.
    template <class T = UIScreen>
    Task<Ref<T>> Load(UIScreenReference reference, std::function<void(T&)> withScreen = {}) {
        const auto isWanted = [](UIScreen& screen) { return dynamic_cast<T*>(&screen) != nullptr; };
        const Ref<T> screen = (co_await LoadScreen(std::move(reference), isWanted)).template As<T>();
        if (withScreen) {
            withScreen(*screen);
        }
        co_return screen;
    }
    /// As `Load`, for a caller that goes on without the screen: a screen that cannot be loaded, for whatever reason, is
    /// one error naming the template, the view and the fault, and an empty result.
    template <class T = UIScreen>
    Task<Ref<T>> TryLoad(UIScreenReference reference, std::function<void(T&)> withScreen = {}) {
        if (HasFailedBefore(reference)) {
            co_return Ref<T>();
        }
        const Task<Ref<T>> load = Load<T>(reference, std::move(withScreen));
        co_await load.Done();
        if (!load.Succeeded()) {
            ReportFailedLoad(reference, load.Error());
            co_return Ref<T>();
        }
        co_return load.Result();
    }
    /// The screen on the root of a loaded template, when `isWanted` takes it: what a load of the template gives. Throws
    /// a ContentException naming `address` for a template whose root holds no such screen, and one for a template that
    /// leaves a reference empty which a component binds.
    static UIScreen& ScreenOf(const Template& loaded, const std::string& address,
                              const std::function<bool(UIScreen&)>& isWanted);
    /// The one line of a screen that could not be loaded into this view. A template does not change while the game
    /// runs, so a later `TryLoad` of it fails at once and says nothing more.
    void ReportFailedLoad(const UIScreenReference& reference, const std::exception_ptr& error) const;
    /// The same for a view that does not exist yet.
    static void ReportFailedLoad(const UIViewHandle& view, const UIScreenReference& reference,
                                 const std::exception_ptr& error);
    [[nodiscard]] static bool HasFailedBefore(const UIScreenReference& reference);
    /// At once, from a template that is already loaded.
    template <std::derived_from<UIScreen> T>
    Ref<T> Load(const Ref<T>& screenTemplate) {
        return BuildFromTemplate(*screenTemplate).template As<T>();
    }
    /// As the above, from a template's root, for a caller that goes on without the screen: a template that is absent or
    /// holds no screen of the kind is one error naming it and the view (once for each template), and an empty result.
    template <std::derived_from<UIScreen> T = UIScreen>
    Ref<T> TryLoad(const Ref<SceneObject>& screenTemplate) {
        if (const Ref<T> pattern = screenTemplate ? screenTemplate->GetComponent<T>() : Ref<T>()) {
            return Load(pattern);
        }
        ReportMissingScreen(screenTemplate.Get(), TypeName<T>());
        return {};
    }

    /// What the view does not hold is ignored. The screen is destroyed at the end of the frame.
    void Unload(const Ref<UIScreen>& screen);
    void Unload(const UIScreenReference& reference);
    void UnloadAll();
    [[nodiscard]] bool IsLoaded(const UIScreenReference& reference) const;
    [[nodiscard]] bool IsLoaded(const Ref<UIScreen>& screenTemplate) const;

    void SendToFront(const Ref<UIScreen>& screen);
    void SendToBack(const Ref<UIScreen>& screen);

private:
    struct Instance;

    Task<Ref<UIScreen>> LoadScreen(UIScreenReference reference, bool (*isWanted)(UIScreen&));
    Ref<UIScreen> BuildFromTemplate(UIScreen& screenTemplate);
    /// Whatever work loads a screen, it goes when that work is given up.
    [[nodiscard]] std::shared_ptr<WorkScope::Undo> UnloadWhenGivenUp(const Ref<UIScreen>& screen);
    void ReportMissingScreen(const SceneObject* screenTemplate, std::string_view kind) const;
    Ref<UIScreen> BuildDisabledScreen(UIScreen& screenTemplate);
    void UnloadFirst(const std::function<bool(const Instance&)>& matches);
    void MoveInstance(const Ref<UIScreen>& screen, bool toFront);

    int _id;
    int _weight;
    Ref<SceneObject> _root;
    std::shared_ptr<DiContainer> _container;
    std::vector<Instance> _instances;
};

/// All views. They are made on first use and last as long as the game.
class UIViews {
public:
    /// Its container becomes the parent of every screen's. Start-up sets it before any view is made.
    static void SetContext(const IContext& baseContext);
    /// Throws when there is no context yet.
    [[nodiscard]] static UIView& Get(const UIViewHandle& handle);
    /// From whichever view holds it.
    static void Unload(const Ref<UIScreen>& screen);
    /// The active screens of all views, from back to front.
    [[nodiscard]] static std::vector<Ref<UIScreen>> ShownScreens();
};

} // namespace kestrel::ui
