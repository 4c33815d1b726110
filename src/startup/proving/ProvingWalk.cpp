/*
 * Drives a running game from its start to home, into a run and back, noting in the verdict how far
 * it came and in a list of faults what went wrong. Step lets the frames of a scripted gesture
 * pass, then Next does the work of the current stage: it reads the screens shown and the run's
 * state and answers with taps and keys. A plan can add building the screens, showing the shops,
 * and going round the last three stages again for parts of the tutorial.
 */
#include "startup/proving/ProvingWalk.h"

#include "core/container/DiContainer.h"
#include "engine/base/FrameLoop.h"
#include "engine/base/TypeName.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "profile/ProfileService.h"
#include "run/flow/GameSystems.h"
#include "run/flow/IGameModeService.h"
#include "run/triggers/TutorialComponents.h"
#include "startup/GameReferences.h"
#include "startup/ProvingStart.h"
#include "ui/library/UILayouts.h"
#include "ui/library/UIScreenTable.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"
#include "ui/screens/shopv2/ScreenShop.h"

namespace kestrel::startup {
namespace {

namespace Screens = DataTags::Screens;

// Measured against the game's own frame counter, not the walk's steps: frame 3600 still passes,
// 3601 is a fault.
constexpr std::int64_t HomeFrames = 3600;

/// A line for a fault that names its file first.
std::string Naming(std::string_view file, std::string_view why) {
    // Keeps the file from being named twice: "bad key" for a.json becomes "a.json: bad key", while
    // "a.json: bad key" stays as it is.
    return why.starts_with(file) ? std::string(why) : fmt::format("{}: {}", file, why);
}

/// Builds every screen of the table into its screen, by the UI's own loading, and takes it away again.
Task<> BuildEveryScreen(std::shared_ptr<ui::UIScreenTable> table, std::shared_ptr<std::vector<std::string>> faults,
                        std::shared_ptr<bool> done) {
    // The references are copied out before the first wait, so no loop over the table is open while
    // loads run. The table, faults and flag come as shared pointers by value: nobody holds this
    // task, and it may outlive the walk.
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
        // One screen at a time: the next load starts only after this one is done, and taken away
        // if it succeeded.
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

// Matches the name of the screen's class exactly. The names are plain strings, so a renamed class
// gives false here, not a compile error.
bool Shows(std::string_view screen) {
    return std::ranges::any_of(ui::UIViews::ShownScreens(), [&](const Ref<ui::UIScreen>& shown) {
        return TypeName(*shown->Type().Class) == screen;
    });
}

} // namespace

ProvingWalk::ProvingWalk(Game& game, ProvingVerdict& verdict, WalkPlan plan)
    : _game(game), _verdict(verdict), _plan(plan) {}

bool ProvingWalk::Step() {
    // A gesture of 3 frames makes the next 3 calls only count down; the fourth looks at the game
    // again.
    if (_pending > 0) {
        --_pending;
        return true;
    }
    return Next();
}

bool ProvingWalk::Next() {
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
        // A data folder where the player has not yet answered the questions of a first start has them asked here:
        // answered as a player would, in the scratch folder alone.
        if (Shows("ScreenConsentAge") || Shows("ScreenConsentData") || Shows("ScreenConsentPersonalizedAds")) {
            Press({"buttonConfirm", "okButton", "sliderAge"});
            break;
        }
        if (AtHome()) {
            _verdict.HomeReached = true;
            // The run is the default and a planned stage replaces it. Shops are considered only as
            // the Screens stage ends, so they are shown only in a plan that has both.
            _stage = Stage::ToRun;
            if (_plan.Screens) {
                _stage = Stage::Screens;
                // Left to run by itself; the stage asks the shared flag on each step, and faults
                // found meanwhile do not end the walk.
                BuildEveryScreen(entry.Container().Get<GameReferences>().UIScreens, _faults, _screensBuilt).Forget();
            }
        }
        break;
    case Stage::Screens:
        if (*_screensBuilt) {
            _stage = Stage::ToRun;
            if (_plan.Shops) {
                _stage = Stage::Shops;
                const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
                for (const int shop : {Screens::ScreenShop, Screens::ScreenShopV2}) {
                    if (menu.Contains(shop)) {
                        _shops.push_back(shop);
                    }
                }
            }
        }
        break;
    case Stage::Shops:
        if (!ShowShops()) {
            _stage = Stage::ToRun;
        }
        break;
    case Stage::ToRun:
        // Only TakeUpTutorial leaves a task here. Nothing is pressed until it is done, as its
        // track is still being laid.
        if (_takingUp.IsValid()) {
            if (!_takingUp.IsDone()) {
                break;
            }
            // The task is swapped for an empty one as its error is read, so the next step skips
            // this block.
            if (const std::exception_ptr error = std::exchange(_takingUp, {}).Error()) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& failure) {
                    _faults->push_back(fmt::format("the tutorial could not be taken up at its step {}: {}",
                                                   _runFrom.value_or(0), failure.what()));
                    return false;
                }
            }
        }
        if (State() == run::GameState::Run) {
            _stage = Stage::Running;
            // The first run of a new profile takes the tutorial up where the profile stands.
            if (const int from = TutorialStepReached(); _plan.Tutorial && !_runFrom && InTutorial(from)) {
                _runFrom = from;
                for (const TutorialPart& part : TutorialParts()) {
                    if (part.TutorialStep == from) {
                        _partsPlayed.push_back(&part);
                    }
                }
            }
        } else if (Shows("ScreenScoreLadder") || Shows("ScreenPlayerLadder")) {
            Press({"close"});
        } else if (AtHome()) {
            _pending += PerGame<Input>().ScriptKey("Space");
        }
        break;
    case Stage::Running:
        if (State() == run::GameState::RunOver) {
            _verdict.RunDone = true;
            _stage = Stage::ToHome;
            // A run that takes the tutorial up ends past it, or every run from there would take it up again.
            if (const std::optional<int> from = std::exchange(_runFrom, std::nullopt);
                from && InTutorial(TutorialStepReached())) {
                // With parts at steps 2 and 5, a run taken up at 2 that ends at 5 is a fault; one
                // that ends at 6 is not.
                _faults->push_back(fmt::format("a run that took the tutorial up at its step {} ended at its step {}, "
                                               "short of its end ({})",
                                               *from, TutorialStepReached(), Whereabouts()));
                return false;
            }
        } else if (const char* key = AskedGesture()) {
            // A run in the tutorial stops at each of its prompts until the gesture is made.
            _pending += PerGame<Input>().ScriptKey(key);
        } else if (_runFrom && !InTutorial(TutorialStepReached())) {
            // Past the tutorial's end the run is one like any other: it is ended there.
            Press({"finishGame", "pause"});
        } else if (Shows("ScreenRevive")) {
            // The revive declined.
            Press({"tapToContinue"});
        }
        break;
    case Stage::ToHome:
        if (AtHome()) {
            _verdict.BackHome = true;
            // BackHome stays true from the first return on. Each part still to be played leads
            // round again through a run; the walk is done when none is left.
            if (_plan.Tutorial && TakeUpTutorial()) {
                _stage = Stage::ToRun;
                break;
            }
            return false;
        }
        Press({"tapToContinue", "continueButton", "button", "close"});
        break;
    }
    return true;
}

// Each shop passes through three states, at most one a call, and leaves the list only when hidden,
// so the next is not shown over it. Two shops take at least six calls, and the one after gives
// false.
bool ProvingWalk::ShowShops() {
    if (_shops.empty()) {
        return false;
    }
    const ui::UILayoutCommands menu = ui::UILayouts::Get(DataTags::Layouts::MainMenu);
    const int shop = _shops.front();
    switch (_shopShowing) {
    case ShopShowing::Asked:
        menu.Show(shop);
        _shopShowing = ShopShowing::Shown;
        break;
    case ShopShowing::Shown:
        if (menu.IsShowing(shop) && ShopMade(shop)) {
            menu.Hide(shop);
            _shopShowing = ShopShowing::TakenDown;
        }
        break;
    case ShopShowing::TakenDown:
        if (menu.IsHidden(shop)) {
            _shops.erase(_shops.begin());
            _shopShowing = ShopShowing::Asked;
        }
        break;
    }
    return true;
}

bool ProvingWalk::ShopMade(int shop) const {
    // The first shop makes its products as it is shown; the second loads the template of each over frames.
    if (shop != Screens::ScreenShopV2) {
        return true;
    }
    const run::GameSystems* systems = Systems();
    if (!systems) {
        return false;
    }
    EcsWorld& world = systems->Worlds.ByName("ui");
    const Entity screen = world.Filter<ui::UIScreenInstance<ui::shopv2::ScreenShop>>().First();
    if (screen == NoEntity) {
        return false;
    }
    const Ref<ui::shopv2::ScreenShop>& shown = world.Get<ui::UIScreenInstance<ui::shopv2::ScreenShop>>(screen).Screen;
    return shown && shown->Active() && shown->IsDisplayed();
}

bool ProvingWalk::TakeUpTutorial() {
    for (const TutorialPart& part : TutorialParts()) {
        if (std::ranges::count(_partsPlayed, &part) || Played(part)) {
            continue;
        }
        _partsPlayed.push_back(&part);
        _runFrom = part.TutorialStep;
        // As a player whose last run ended there, and who comes home to a track laid for that step.
        DiContainer& container = _game.Entry().Container();
        container.Get<profile::IProfileService>().PlayerProfile().ProgressionProfile().SetTutorialStep(
            part.TutorialStep);
        // Not waited for here: the ToRun stage polls the task and reads its error.
        _takingUp = container.Get<run::IGameModeService>().EnterInfiniteGameModeAsync();
        return true;
    }
    return false;
}

// Gives, for example, "it showed ScreenMain" at home. In a run or just after it, the metres follow
// with the fraction cut off (119.8 gives 119), then each prompt that waits.
std::string ProvingWalk::Whereabouts() const {
    std::vector<std::string> shown;
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        shown.push_back(TypeName(*screen->Type().Class));
    }
    std::string where = fmt::format("it showed {}", fmt::join(shown, ", "));
    if (const run::GameSystems* systems = Systems();
        systems && (State() == run::GameState::Run || State() == run::GameState::RunOver)) {
        where += fmt::format(", in a run at {} m", static_cast<std::int64_t>(systems->Shared->Run.DistanceRan));
        EcsWorld& world = systems->Worlds.Default();
        for (const Entity game : world.Filter<run::GameTimeScaleCurveComponent>()) {
            if (const run::GameTimeScaleCurveComponent& waiting = world.Get<run::GameTimeScaleCurveComponent>(game);
                waiting.ResetWithGesture) {
                where += fmt::format(" where a prompt of the tutorial waits for the gesture {}",
                                     waiting.TimeScaleResetGesture);
            }
        }
    }
    return where;
}

const run::GameSystems* ProvingWalk::Systems() const {
    return _game.Entry().Systems();
}

run::GameState ProvingWalk::State() const {
    const run::GameSystems* systems = Systems();
    // None stands for a game whose systems are not up. It equals no state that the stages look
    // for, so they simply wait on.
    return systems ? systems->States.Current() : run::GameState::None;
}

int ProvingWalk::TutorialStepReached() const {
    const run::GameSystems* systems = Systems();
    if (!systems || !systems->Shared->Profile) {
        return 0;
    }
    return std::max<int>(systems->Shared->Profile->ProgressionProfile().TutorialStep(),
                         systems->Shared->Run.TutorialStep);
}

std::span<const ProvingWalk::TutorialPart> ProvingWalk::TutorialParts() const {
    const std::shared_ptr<run::SchedulersConfig>& schedulers =
        _game.Entry().Container().Get<GameReferences>().SchedulersConfig;
    if (!schedulers || !schedulers->InfiniteScheduler) {
        return {};
    }
    // A view into the config's own list, and _partsPlayed keeps addresses in it: the list must not
    // change while the walk lasts.
    return schedulers->InfiniteScheduler->OnboardingSteps;
}

bool ProvingWalk::InTutorial(int step) const {
    // An exact match, not a range: with parts at 2 and 5, step 6 is outside and so is 3.
    return std::ranges::any_of(TutorialParts(), [&](const TutorialPart& part) { return part.TutorialStep == step; });
}

bool ProvingWalk::Played(const TutorialPart& part) const {
    if (!part.OnboardingChunkset) {
        return false;
    }
    const std::vector<run::SchedulerChunkDescription>& chunks = part.OnboardingChunkset->Chunks;
    return std::ranges::any_of(_partsPlayed, [&](const TutorialPart* played) {
        if (played->OnboardingRuleset != part.OnboardingRuleset || !played->OnboardingChunkset) {
            return false;
        }
        // Its chunks, in their order, among those of a part played, and the same chunk last, that brought the tutorial
        // to its end there.
        const std::vector<run::SchedulerChunkDescription>& through = played->OnboardingChunkset->Chunks;
        // For a played part with chunks a b c d, b d is covered. c b is not, as the search never
        // goes back, nor is b c, which stops short of d.
        auto next = through.begin();
        for (const run::SchedulerChunkDescription& chunk : chunks) {
            next = std::find(next, through.end(), chunk);
            if (next == through.end()) {
                return false;
            }
            ++next;
        }
        // The test for empty matters when both lists are empty: next would then equal the end
        // without a match.
        return !chunks.empty() && next == through.end();
    });
}

const char* ProvingWalk::AskedGesture() const {
    const run::GameSystems* systems = Systems();
    if (!systems) {
        return nullptr;
    }
    EcsWorld& world = systems->Worlds.Default();
    for (const Entity game : world.Filter<run::GameTimeScaleCurveComponent>()) {
        const run::GameTimeScaleCurveComponent& waiting = world.Get<run::GameTimeScaleCurveComponent>(game);
        if (!waiting.ResetWithGesture) {
            continue;
        }
        // The first waiting prompt that has a key decides.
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
            // No player can make it: the run stands still there, and the frames run out.
            break;
        }
    }
    return nullptr;
}

// The state is tested first, so the transition is fetched from the container only once the game's
// state is Home.
bool ProvingWalk::AtHome() const {
    return State() == run::GameState::Home && Shows("ScreenMain") &&
           _game.Entry().Container().Get<ui::UITransition>().State() == ui::UITransition::TransitionState::Hidden;
}

/// Taps the first of the controls that is offered once it has come to rest, as one still sliding in would be missed.
void ProvingWalk::Press(std::initializer_list<std::string_view> controls) {
    const std::vector<VisibleElement> elements = PerGame<CanvasSystem>().ListVisible();
    for (const std::string_view control : controls) {
        // Searched from the back: of several elements with one name the last listed is taken. If
        // that one is disabled, the next name is tried, not an element behind it.
        const auto front = std::ranges::find(elements.rbegin(), elements.rend(), control, &VisibleElement::Name);
        if (front == elements.rend() || !front->Enabled) {
            continue;
        }
        const Vec2 place = (front->Bounds.Min + front->Bounds.Max) / 2.0f;
        // It takes two calls to tap: centres at 300, 340 and 340.4 on successive calls are noted,
        // noted, then tapped, as the last moved less than 1.
        const bool settled = _resting && _resting->first == control && glm::distance(_resting->second, place) < 1;
        _resting = std::pair(std::string(control), place);
        if (settled) {
            _resting.reset();
            const float height = static_cast<float>(PerGame<Application>().ScreenSize.y);
            // Turned upside down for the tap: in a screen 1000 high, a centre at 200 is tapped at
            // 800. The frames it takes go to _pending.
            _pending += PerGame<Input>().ScriptTap({place.x, height - place.y});
        }
        // Ends with the first control on offer even when it was not tapped, so a later name is not
        // pressed while an earlier one slides.
        return;
    }
}

} // namespace kestrel::startup
