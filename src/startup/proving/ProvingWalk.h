#pragma once

#include "engine/base/Math.h"
#include "run/flow/GameState.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "startup/Game.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kestrel::run {
class GameSystems;
}

namespace kestrel::startup {

struct ProvingVerdict;

/// What a walk plays beyond home, a run and home again.
struct WalkPlan {
    /// Builds every screen of the screen table by the UI's own loading, once home is up.
    bool Screens = false;
    /// Then shows each shop of home's layout in turn over home, as its tab would, until the shop's own code has made
    /// every product that it shows, and takes it down again: a shop makes its products only when it is shown.
    bool Shops = false;
    /// Plays the tutorial: each part of it that a profile can take up, in a run of its own, to the tutorial's end, and
    /// ends that run there as a player may, by its pause screen. A part whose chunks a part played already went
    /// through, in their order and to the same last chunk, by the same rules, is played by that part.
    bool Tutorial = false;
};

/// Plays one way through the game, one frame at a time, as a player would: answers the questions of a first start,
/// taps where the controls are, makes the gesture that a prompt of the tutorial waits for, and declines a revive.
/// It never gives up on its own: whoever steps the frames holds it to a number of them.
class ProvingWalk {
public:
    ProvingWalk(Game& game, ProvingVerdict& verdict, WalkPlan plan);

    /// Takes the next step of the way, or lets a gesture under way take its frames; false once the way is done or a
    /// fault has ended it.
    bool Step();
    [[nodiscard]] const std::vector<std::string>& Faults() const { return *_faults; }
    /// Where the walk stands, for a line that says it did not come through: what the screen shows and, in a run, how
    /// far it came and what it waits for.
    [[nodiscard]] std::string Whereabouts() const;

private:
    enum class Stage { ComingUp, Screens, Shops, ToRun, Running, ToHome };
    enum class ShopShowing { Asked, Shown, TakenDown };
    using TutorialPart = run::InfiniteSchedulerConfig::OnboardingStep;

    bool Next();
    /// Shows the next shop still to be shown once the last one has made its products; false once none is left.
    bool ShowShops();
    /// Whether the shop has made every product that its showing makes.
    [[nodiscard]] bool ShopMade(int shop) const;
    /// Sets the profile to the next part of the tutorial that is still to be played; false when none is left.
    bool TakeUpTutorial();
    [[nodiscard]] const run::GameSystems* Systems() const;
    [[nodiscard]] run::GameState State() const;
    /// The tutorial's step that the profile and the run have reached.
    [[nodiscard]] int TutorialStepReached() const;
    /// What the infinite scheduler's config lists: the step from which a run takes each part up, with its track.
    [[nodiscard]] std::span<const TutorialPart> TutorialParts() const;
    [[nodiscard]] bool InTutorial(int step) const;
    /// Whether a part played went through every chunk of this one as this one does.
    [[nodiscard]] bool Played(const TutorialPart& part) const;
    /// The key for the gesture that a prompt of the tutorial waits for, if one does and a player can make it.
    [[nodiscard]] const char* AskedGesture() const;
    [[nodiscard]] bool AtHome() const;
    void Press(std::initializer_list<std::string_view> controls);

    Game& _game;
    ProvingVerdict& _verdict;
    WalkPlan _plan;
    Stage _stage = Stage::ComingUp;
    std::shared_ptr<std::vector<std::string>> _faults = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<bool> _screensBuilt = std::make_shared<bool>(false);
    std::optional<std::pair<std::string, Vec2>> _resting;
    int _pending = 0; ///< Frames that a gesture still takes before the next step.
    std::vector<const TutorialPart*> _partsPlayed;
    Task<> _takingUp; ///< The track laid anew for the part of the tutorial taken up.
    /// The tutorial's step at which the current run took the tutorial up, where it did.
    std::optional<int> _runFrom;
    std::vector<int> _shops; ///< Those still to be shown, the one showing first.
    ShopShowing _shopShowing = ShopShowing::Asked;
};

} // namespace kestrel::startup
