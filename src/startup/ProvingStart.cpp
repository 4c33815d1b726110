#include "startup/ProvingStart.h"

#include "core/container/DiContainer.h"
#include "engine/assets/ContentFaults.h"
#include "engine/base/EngineLog.h"
#include "engine/base/Files.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/ScopeExit.h"
#include "engine/base/TypeName.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/json/JsonCodec.h"
#include "engine/render/LoadedCode.h"
#include "net/content/BundleFormat.h"
#include "run/flow/GameSystems.h"
#include "run/triggers/TutorialComponents.h"
#include "startup/GameReferences.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace kestrel::startup {
namespace {

constexpr double FrameSeconds = 1.0 / 60;
constexpr std::int64_t HomeFrames = 3600;

/// A line for a fault that names its file first.
std::string Naming(std::string_view file, std::string_view why) {
    return why.starts_with(file) ? std::string(why) : fmt::format("{}: {}", file, why);
}

/// A fault that names no file of the bundles, named after those of their documents that the game had read.
std::string NamingRead(const std::vector<std::string>& read, const std::string& fault) {
    if (read.empty() ||
        std::ranges::any_of(read, [&](const std::string& file) { return fault.find(file) != std::string::npos; })) {
        return fault;
    }
    return fmt::format("{}: {}", fmt::join(read, ", "), fault);
}

/// Builds every screen of the table into its screen, by the UI's own loading, and takes it away again.
Task<> BuildEveryScreen(std::shared_ptr<ui::UIScreenTable> table, std::shared_ptr<std::vector<std::string>> faults,
                        std::shared_ptr<bool> done) {
    std::vector<ui::UIScreenReference> templates;
    for (const ui::UIScreenTable::Layout& layout : table->Layouts) {
        for (const ui::UIScreenTable::Layer& layer : layout.Layers) {
            for (const ui::UIScreenTable::Screen& screen : layer.Screens) {
                templates.push_back(screen.Template);
            }
        }
    }
    for (const ui::UIScreenTable::Screen& screen : table->Outside) {
        templates.push_back(screen.Template);
    }
    ui::UIView& view = ui::UIViews::Get(ui::Views::Default);
    for (const ui::UIScreenReference& reference : templates) {
        const Task<Ref<ui::UIScreen>> load = view.Load<ui::UIScreen>(reference);
        co_await load.Done();
        if (load.Succeeded()) {
            view.Unload(load.Result());
        } else {
            try {
                std::rethrow_exception(load.Error());
            } catch (const std::exception& error) {
                faults->push_back(Naming(reference.Address + ".template.json", error.what()));
            }
        }
    }
    *done = true;
}

/// Plays the way through the game, one frame at a time, as a player would: taps where the controls are.
class Walk {
public:
    Walk(Game& game, ProvingVerdict& verdict) : _game(game), _verdict(verdict) {}

    /// Gives false once there is nothing more to do.
    bool Next() {
        const Entrypoint& entry = _game.Entry();
        if (entry.State() == EntryPointState::Error) {
            _faults->push_back("the start failed: " + entry.Failure());
            return false;
        }
        switch (_stage) {
        case Stage::ComingUp:
            // As long as the game's own last good start gives a start to reach home.
            if (PerGame<FrameTime>().Frame > HomeFrames) {
                _faults->push_back(fmt::format("home did not come within {} frames", HomeFrames));
                return false;
            }
            // A data folder where the player has not yet answered the questions of a first start has them asked
            // here: answered as a player would, in the scratch folder alone.
            if (Shows("ScreenConsentAge") || Shows("ScreenConsentData") || Shows("ScreenConsentPersonalizedAds")) {
                Press({"buttonConfirm", "okButton", "sliderAge"});
                break;
            }
            if (AtHome()) {
                _verdict.HomeReached = true;
                _stage = Stage::Screens;
                BuildEveryScreen(entry.Container().Get<GameReferences>().UIScreens, _faults, _screensBuilt).Forget();
            }
            break;
        case Stage::Screens:
            if (*_screensBuilt) {
                _stage = Stage::ToRun;
            }
            break;
        case Stage::ToRun:
            if (State() == run::GameState::Run) {
                _stage = Stage::Running;
            } else if (Shows("ScreenScoreLadder") || Shows("ScreenPlayerLadder")) {
                Press({"close"});
            } else if (AtHome()) {
                _frames += PerGame<Input>().ScriptKey("Space");
            }
            break;
        case Stage::Running:
            if (State() == run::GameState::RunOver) {
                _verdict.RunDone = true;
                _stage = Stage::ToHome;
            } else if (const char* key = AskedGesture()) {
                // The first run of a new player stops at each prompt of the tutorial until its gesture is made.
                _frames += PerGame<Input>().ScriptKey(key);
            } else {
                // The revive declined.
                Press({"tapToContinue"});
            }
            break;
        case Stage::ToHome:
            if (AtHome()) {
                _verdict.BackHome = true;
                return false;
            }
            Press({"tapToContinue", "continueButton", "button", "close"});
            break;
        }
        return true;
    }

    /// Frames that a gesture still takes before the next step.
    int& Pending() { return _frames; }
    [[nodiscard]] const std::vector<std::string>& Faults() const { return *_faults; }

private:
    enum class Stage { ComingUp, Screens, ToRun, Running, ToHome };

    [[nodiscard]] run::GameState State() const {
        const run::GameSystems* systems = _game.Entry().Systems();
        return systems ? systems->States.Current() : run::GameState::None;
    }

    /// The key for the gesture that a prompt of the tutorial waits for, if one does.
    [[nodiscard]] const char* AskedGesture() const {
        const run::GameSystems* systems = _game.Entry().Systems();
        if (!systems) {
            return nullptr;
        }
        EcsWorld& world = systems->Worlds.Default();
        for (const Entity game : world.Filter<run::GameTimeScaleCurveComponent>()) {
            const run::GameTimeScaleCurveComponent& waiting = world.Get<run::GameTimeScaleCurveComponent>(game);
            if (!waiting.ResetWithGesture) {
                continue;
            }
            switch (waiting.TimeScaleResetGesture) {
            case ui::Gesture::Up:
                return "Up";
            case ui::Gesture::Down:
                return "Down";
            case ui::Gesture::Left:
                return "Left";
            case ui::Gesture::Right:
                return "Right";
            case ui::Gesture::SingleTap:
            case ui::Gesture::DoubleTap:
                return "Space";
            case ui::Gesture::None:
                break;
            }
        }
        return nullptr;
    }

    [[nodiscard]] bool AtHome() const {
        return State() == run::GameState::Home && Shows("ScreenMain") &&
               _game.Entry().Container().Get<ui::UITransition>().State() == ui::UITransition::TransitionState::Hidden;
    }

    [[nodiscard]] static bool Shows(std::string_view screen) {
        return std::ranges::any_of(ui::UIViews::ShownScreens(), [&](const Ref<ui::UIScreen>& shown) {
            return TypeName(*shown->Type().Class) == screen;
        });
    }

    /// Taps the first of the controls that is offered once it has come to rest, as one still sliding in would be
    /// missed.
    void Press(std::initializer_list<std::string_view> controls) {
        const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
        for (const std::string_view control : controls) {
            const auto front = std::ranges::find(elements.rbegin(), elements.rend(), control, &VisibleElement::Name);
            if (front == elements.rend() || !front->Enabled) {
                continue;
            }
            const Vec2 place = (front->Bounds.Min + front->Bounds.Max) / 2.0f;
            const bool settled = _resting && _resting->first == control && glm::distance(_resting->second, place) < 1;
            _resting = std::pair(std::string(control), place);
            if (settled) {
                _resting.reset();
                const float height = static_cast<float>(PerGame<Application>().ScreenSize.y);
                _frames += PerGame<Input>().ScriptTap({place.x, height - place.y});
            }
            return;
        }
    }

    Game& _game;
    ProvingVerdict& _verdict;
    Stage _stage = Stage::ComingUp;
    std::shared_ptr<std::vector<std::string>> _faults = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<bool> _screensBuilt = std::make_shared<bool>(false);
    std::optional<std::pair<std::string, Vec2>> _resting;
    int _frames = 0;
};

/// Test-only: "hang" keeps the proving start from ever ending, as a start caught in a loop would.
void ActOnFaultSwitch() {
    if (const char* fault = std::getenv("KESTREL_PROVING_FAULT"); fault && std::string_view(fault) == "hang") {
        for (;;) {
            ::pause();
        }
    }
}

} // namespace

void ProvingStart::Declare(CLI::App& command) {
    CLI::Option* prove = command
                             .add_option("--prove-content", Stack,
                                         "Proves the unpacked bundles that this file lists, one a line, laid over the "
                                         "package in that order, by a start without a window through home and a run, "
                                         "and quits")
                             ->type_name("STACK")
                             ->check(CLI::ExistingFile);
    command.add_option("--verdict", Verdict, "Where --prove-content writes what it found")
        ->type_name("FILE")
        ->needs(prove)
        ->check([](const std::string& text) { return PathChecks::FileToWrite(text, "verdict"); });
    command.add_option("--prove-deadline", DeadlineSeconds, "Seconds of wall time that --prove-content may take")
        ->type_name("SECONDS")
        ->needs(prove)
        ->check(CLI::PositiveNumber);
}

int ProvingStart::Play(GameOptions options) const {
    ActOnFaultSwitch();
    options.Driven = true;
    options.Services = "none";
    options.Seed = options.Seed.value_or(1);
    const auto deadline =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(DeadlineSeconds));
    ProvingVerdict verdict;
    std::vector<std::string> bundleFaults;
    std::vector<std::string> exceptions;
    std::mutex exceptionsMutex;
    // The bundles' documents that the game has read, in order: a failure that names none of them is theirs.
    std::vector<std::string> read;
    try {
        Game game(options, [&](Game&) {
            std::istringstream listed(ReadStoredFile(Stack, StoredFileBound::Profile).TakeBytes());
            for (std::string bundle; std::getline(listed, bundle);) {
                if (!bundle.empty()) {
                    net::UnpackedBundle::Open(bundle, net::BundleLocation::MaxUnpackedBytes)
                        .MountInto(PerGame<Assets>().Files, std::filesystem::path(bundle).filename().string());
                }
            }
            PerGame<Assets>().Files.Reading = [&read](std::string_view document) {
                if (!PerGame<Assets>().Files.OriginOf(document).empty() && std::ranges::count(read, document) == 0) {
                    read.emplace_back(document);
                }
            };
        });
        const ScopeExit unhook(
            [hook = PerGame<EngineLog>().AddHook([&](LogType type, std::string_view tag, std::string_view text) {
                // A screen that cannot be loaded is an error of the UI's, which plays on without it.
                if (type == LogType::Exception || (type == LogType::Error && tag == "ui")) {
                    const std::lock_guard lock(exceptionsMutex);
                    // A fault met on every frame is told once, so that the verdict stays one line's worth.
                    if (std::ranges::count(exceptions, text) == 0) {
                        exceptions.emplace_back(text);
                    }
                }
            })] { PerGame<EngineLog>().RemoveHook(hook); });
        // As a display would on opening and again at home, the code that loading ran is let go of.
        LoadedCode::LetGoOfAll();
        Walk walk(game, verdict);
        const auto failed = [&] {
            const std::lock_guard lock(exceptionsMutex);
            return !exceptions.empty() ||
                   std::ranges::any_of(PerGame<engine::ContentFaults>().Reported(),
                                       [](const engine::ContentFault& fault) { return !fault.Origin.empty(); });
        };
        bool homeSeen = false;
        for (;;) {
            if (walk.Pending() > 0) {
                --walk.Pending();
            } else if (!walk.Next()) {
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                std::vector<std::string> shown;
                for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
                    shown.push_back(TypeName(*screen->Type().Class));
                }
                verdict.Faults.push_back(fmt::format("the start did not come through home and a run within {} s (it "
                                                     "showed {})",
                                                     DeadlineSeconds, fmt::join(shown, ", ")));
                break;
            }
            PerGame<FrameLoop>().RunFrame(FrameSeconds);
            // The first fault decides the verdict: the start goes no further than it.
            if (!walk.Faults().empty() || failed()) {
                break;
            }
            if (!homeSeen && verdict.HomeReached) {
                homeSeen = true;
                LoadedCode::LetGoOfAll();
            }
        }
        for (const engine::ContentFault& fault : PerGame<engine::ContentFaults>().Reported()) {
            if (!fault.Origin.empty()) {
                bundleFaults.push_back(Naming(fault.File, fault.Why));
            }
        }
        PerGame<Assets>().Files.Reading = nullptr;
        verdict.Frames = PerGame<FrameTime>().Frame;
        for (const std::string& fault : walk.Faults()) {
            verdict.Faults.push_back(NamingRead(read, fault));
        }
    } catch (const std::exception& error) {
        verdict.Faults.push_back(fmt::format("the start failed: {}", error.what()));
    }
    // A reader's fault names the file of the bundle; the rest come after it.
    verdict.Faults.insert(verdict.Faults.begin(), bundleFaults.begin(), bundleFaults.end());
    {
        const std::lock_guard lock(exceptionsMutex);
        for (const std::string& exception : exceptions) {
            verdict.Faults.push_back(NamingRead(read, "an error in the game: " + exception));
        }
    }
    if (!Verdict.empty()) {
        WriteFile(Verdict, ToJson(verdict).Text());
    }
    return verdict.Passed() ? 0 : 1;
}

} // namespace kestrel::startup
