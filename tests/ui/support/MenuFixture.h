#pragma once

#include "core/ecs/EcsWorlds.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/ecs/Ecs.h"
#include "gamedata/DataTags.h"
#include "net/connection/INetworkService.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"
#include "run/flow/SharedData.h"
#include "support/TestRuntime.h"
#include "ui/library/UIView.h"
#include "ui/widgets/topbar/CurrencyBarWidget.h"

#include <gmock/gmock.h>

namespace kestrel::ui {

class SpriteAtlasScopesProvider;

/// The connection as a test sets it: offline, and without the servers' time, until told otherwise.
class SwitchableNetwork final : public net::INetworkService {
public:
    bool Online = false;
    std::optional<DateTime> Now;

    bool IsOnline() const override { return Online; }
    net::NetworkStatus NetworkStatus() const override { return net::NetworkStatus::Invalid; }
    bool HasServerTime() const override { return Now.has_value(); }
    DateTime ServerTime() const override { return Now.value_or(DateTime::MinValue()); }
    Task<bool> CheckConnection(TimeSpan, CancellationToken) override { return TaskFromResult(Online); }
    Task<bool> CheckConnection(CancellationToken) override { return TaskFromResult(Online); }
};

/// The shipped screens and texts over a profile in memory, with the home layout but without a run.
/// The levels ask for 100, 200, 300 and 400 experience. No test may log an error.
class Menus : public testing::Test {
protected:
    Menus() : Menus(nullptr) {}
    /// `extend` runs once the package is mounted and the types are registered, before the texts and the layout load.
    explicit Menus(const std::function<void()>& extend);
    ~Menus() override { EXPECT_THAT(_runtime.Errors(), testing::IsEmpty()); }

    void Frames(int count = 1, double seconds = 1.0 / 60);
    /// Every text that the player can see.
    [[nodiscard]] static std::vector<std::string> Texts();
    [[nodiscard]] static std::optional<VisibleElement> Control(std::string_view name);
    void Tap(std::string_view controlName);

    template <class T>
    Ref<T> Open(std::string address, const UIViewHandle& view = Views::Popup) {
        const Task<Ref<T>> load = UIViews::Get(view).Load<T>(UIScreenReference{std::move(address)});
        Frames();
        return load.Result();
    }

    [[nodiscard]] profile::PlayerProfile& Profile() const { return *_shared->Profile; }
    /// The wallet of the loaded top bar, and the loaded home screen, on which widgets are tried.
    [[nodiscard]] Ref<CurrencyBarWidget> TopCurrencyBar() const;
    [[nodiscard]] SceneObject& HomeScreen() const;
    /// The atlases that the sprites are found in; none is loaded until a test loads it.
    [[nodiscard]] SpriteAtlasScopesProvider& Atlases() const;
    [[nodiscard]] profile::IPlayerLevelService& Levels() const {
        return _context.Container().Get<profile::IPlayerLevelService>();
    }

    TestRuntime _runtime;
    Context _context;
    std::shared_ptr<SwitchableNetwork> _network = std::make_shared<SwitchableNetwork>();
    std::shared_ptr<run::SharedData> _shared = std::make_shared<run::SharedData>();
    std::shared_ptr<EcsWorld> _world = std::make_shared<EcsWorld>();
    std::shared_ptr<EcsWorld> _ui = std::make_shared<EcsWorld>();
    EcsSystems _systems{*_world, _shared};
    UILayoutCommands _menu;
};

} // namespace kestrel::ui
