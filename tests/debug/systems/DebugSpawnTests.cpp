/*
 * Drives the debug spawn, collider and effect systems frame by frame and checks what they request,
 * show or log. A test builds its system, starts it in an ECS group of its own, then steps frames
 * with keys or shared debug settings set beforehand. Spawn requests are read back from the shared
 * events, which the frame helper empties first, so a check sees one frame's requests plus those of
 * taps made after it. The effect tests reuse the same rider but read the shown copies, and the
 * config check needs no world at all.
 */
#include "core/features/DebugSettings.h"
#include "debug/systems/DebugColliderSystem.h"
#include "debug/systems/DebugSpawnSystems.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "run/character/CharacterComponents.h"
#include "ui/support/MenuFixture.h"

namespace kestrel::debug {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A rider in the menus' world, the shipped spawn screen and the collider templates.
class DebugSpawning : public ui::Menus {
protected:
    // The base class has built `_world` and the member initialisers have made `_rider` and
    // `_riderObject` before this body runs. The z of 250 is what the expected drops build on: 250
    // + 10 = 260 with the distance left alone, 250 + 4 = 254 with it set to 4.
    DebugSpawning() {
        _world->Add<run::Player>(_rider);
        _world->Add<run::PlayerReferencesComponent>(_rider).Transform = _riderObject;
        _riderObject->SetPosition({0, 1, 250});
        _config.Spawns = {{"MAGNET", "M", DataTag(11), nullptr}, {"KEY", "K", DataTag(12), nullptr}};
    }

    // Brings a system to the point where it can be run: injection and preparation first, then the
    // load, and Init only once the load is done.
    template <class System>
    void Start(const std::shared_ptr<System>& system) {
        _debug.Add(system);
        _debug.Inject().Prepare();
        const Task<> load = system->Load(_debug);
        // The load is given frames to progress in; the cap of 20 turns one that does not finish
        // into a failed assertion instead of a hang.
        for (int frame = 0; frame < 20 && !load.IsDone(); ++frame) {
            Frames();
        }
        ASSERT_TRUE(load.IsDone());
        load.Result();
        _debug.Init();
    }
    // Old events go first, so that `Requests` can't report an earlier frame. Keys are scripted
    // before the menus' world steps, and the debug systems run after it.
    void Frame(std::initializer_list<std::string_view> keys = {}) {
        _shared->Events.ResetAll();
        for (const std::string_view key : keys) {
            PerGame<Input>().ScriptKey(key);
        }
        Frames();
        _debug.Run();
    }
    // Keeps the order in which the events are stored, since the tests check order too, and reduces
    // each event to a pair that compares with a plain literal.
    [[nodiscard]] std::vector<std::pair<int, Vec3>> Requests() const {
        std::vector<std::pair<int, Vec3>> requests;
        for (const SpawnEvent& event : _shared->Events.All<SpawnEvent>()) {
            requests.emplace_back(event.Tag.Id(), event.Position);
        }
        return requests;
    }

    DebugConfig _config;
    Entity _rider = _world->NewEntity();
    Ref<SceneObject> _riderObject = SceneObject::Create("Rider");
    EcsSystems _debug{*_world, _shared};
};

TEST_F(DebugSpawning, KeysAskForTheirObjectsAheadOfTheRiderInTheOrderOfTheList) {
    const auto spawns = std::make_shared<DebugSpawnSystem>(_config);
    Start(spawns);
    // K is scripted before M, yet tag 11 is expected first: the order of `_config.Spawns` decides,
    // not that of the key presses.
    Frame({"K", "M"});
    EXPECT_THAT(Requests(), ElementsAre(std::pair(11, Vec3(0, 1, 260)), std::pair(12, Vec3(0, 1, 260))));
    EXPECT_FALSE(spawns->Screen()->Active()) << "keys work while no spawn is chosen";
    EXPECT_THAT(_runtime.Lines(), testing::Contains(HasSubstr("could not get a spawner for the active chunk")));
}

TEST_F(DebugSpawning, ATouchDropsTheChosenSpawnAndNothingWhileNoneIsChosen) {
    const auto spawns = std::make_shared<DebugSpawnSystem>(_config);
    Start(spawns);
    // Indices count from zero, so 1 is the KEY entry with tag 12.
    _shared->Debug->SpawnIndex = 1;
    _shared->Debug->SpawnDistance = 4;
    Frame();
    ASSERT_TRUE(spawns->Screen()->Active());
    // The request is checked right after the tap, because another `Frame` would reset the events
    // and lose it.
    Tap("touchable");
    EXPECT_THAT(Requests(), ElementsAre(std::pair(12, Vec3(0, 1, 254))));
    _shared->Debug->SpawnIndex = -1;
    Frame();
    EXPECT_FALSE(spawns->Screen()->Active());
}

TEST_F(DebugSpawning, WithoutSpawnsAChosenIndexShowsNoIconAndDropsNothing) {
    const auto spawns = std::make_shared<DebugSpawnSystem>(DebugConfig());
    Start(spawns);
    // Index 0 lies past the end of an empty list but still counts as a choice: the screen turns
    // active, while neither the key nor the tap raises a request.
    _shared->Debug->SpawnIndex = 0;
    Frame({"M"});
    EXPECT_TRUE(spawns->Screen()->Active());
    EXPECT_TRUE(Requests().empty());
    Tap("touchable");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(DebugSpawning, TheColliderCapsuleIsScaledToTheRidersController) {
    DebugConfig config;
    config.Character.CharacterControllerReference = AssetRef{"debug/ColliderCapsule"};
    // Both mappings use the same template and still have to give two entries, so the count follows
    // the layers and not the assets.
    config.Level.ColliderMappings = {{"", AssetRef{"debug/ColliderBox"}}, {"Obstacle", AssetRef{"debug/ColliderBox"}}};
    const Ref<CharacterController> controller = _riderObject->AddComponent<CharacterController>([](auto& c) {
        c.Radius = 0.4f;
        c.Height = 1.8f;
        c.Center = {0, 0.9f, 0};
    });
    _world->Add<run::Character>(_rider).Controller = controller;
    _shared->Debug->ShowColliders = true;
    const auto colliders = std::make_shared<DebugColliderSystem>(config);
    Start(colliders);
    EXPECT_EQ(colliders->CollidersByLayer().size(), 2U);
    Frame();
    const Ref<SceneObject>& capsule = colliders->Capsule();
    ASSERT_TRUE(capsule);
    // Width is twice the radius, 2 * 0.4 = 0.8, and the vertical scale is half the height, 1.8 / 2
    // = 0.9, which fits a template one unit wide and two units high.
    EXPECT_EQ(capsule->LocalScale(), Vec3(0.8f, 0.9f, 0.8f));
    EXPECT_EQ(capsule->LocalPosition(), Vec3(0, 0.9f, 0));
    EXPECT_EQ(capsule->Parent(), _riderObject.Get());
}

TEST(DebugConfigCheck, RefusesSpawnsThatShareANameOrTakeTheGamesKeys) {
    // The first row proves that M and a non-digit keypad key are accepted, so the NONE row can
    // only fail by its name. The two digit rows clash with the keys that set the time scale.
    const struct {
        std::vector<DebugConfig::SpawnSetting> spawns;
        bool valid;
    } cases[] = {
        {{{"MAGNET", "M"}, {"KEY", "Keypad +"}}, true},
        {{{"MAGNET", "M"}, {"MAGNET", "K"}}, false},
        {{{"NONE", "M"}}, false},
        {{{"LEFT", "Left"}}, false},
        {{{"JUMP", "W"}}, false},
        {{{"TAP", "Space"}}, false},
        {{{"SLOW", "3"}}, false},
        {{{"SLOWER", "Keypad 2"}}, false},
    };
    for (const auto& [spawns, valid] : cases) {
        DebugConfig config;
        config.Spawns = spawns;
        if (valid) {
            // `back()` needs at least one spawn in each row; its key code tells the rows apart in
            // a failure message.
            EXPECT_NO_THROW(config.Check()) << spawns.back().KeyCode;
        } else {
            EXPECT_THROW(config.Check(), ContentException) << spawns.back().KeyCode;
        }
    }
}

/// Two effects and a rider that stands still.
class DebugEffects : public DebugSpawning {
protected:
    // A delta of one second makes each frame count as a second. The templates are listed B before
    // A, so that order by name differs from order of listing.
    DebugEffects() {
        _world->Add<run::Velocity>(_rider);
        _world->Add<run::Position>(_rider) = {1, 0, 100};
        _world->Add<run::Character>(_rider);
        _theme.References = {{.Template = SceneObject::Create("B")}, {.Template = SceneObject::Create("A")}};
        _shared->Time.Delta = 1;
    }

    /// The names of the copies shown after each second.
    std::vector<std::string> Seconds(DebugVFXSpawnSystem& system, int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            Frame();
            // The name is copied in each frame, as a later frame may show another effect in the
            // same slot.
            shown.push_back(system.Shown()[0] ? system.Shown()[0]->Name() : "-");
        }
        return shown;
    }

    run::VfxThemeConfig _theme;
};

TEST_F(DebugEffects, EachEffectShowsForItsSpawnsThenTheNextByName) {
    const auto effects =
        std::make_shared<DebugVFXSpawnSystem>(&_theme, std::vector<std::shared_ptr<run::BoardReferencesConfig>>{}, 3);
    _debug.Add(effects).Inject().Prepare().Init();
    // Three showings of A, three of B, and the seventh frame wraps round to A.
    EXPECT_THAT(Seconds(*effects, 7), ElementsAre("A", "A", "A", "B", "B", "B", "A"));
    const auto shown = effects->Shown();
    // The rider is at (1, 0, 100), so the side copies stand 3 to either side, at 1 + 3 = 4 and 1 -
    // 3 = -2, and 5 ahead.
    EXPECT_EQ(shown[1]->Position(), Vec3(4, 0, 105));
    EXPECT_EQ(shown[2]->Position(), Vec3(-2, 0, 105));
}

TEST_F(DebugEffects, WithoutEffectsNothingIsShown) {
    const auto effects =
        std::make_shared<DebugVFXSpawnSystem>(nullptr, std::vector<std::shared_ptr<run::BoardReferencesConfig>>{}, 3);
    _debug.Add(effects).Inject().Prepare().Init();
    EXPECT_THAT(Seconds(*effects, 2), ElementsAre("-", "-"));
}

} // namespace
} // namespace kestrel::debug
