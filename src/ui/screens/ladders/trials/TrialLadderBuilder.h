#pragma once

#include "trials/Trial.h"
#include "ui/screens/ladders/trials/TrialLadderDescription.h"
#include "ui/screens/ladders/trials/TrialLadderWidgets.h"

namespace kestrel::economy {
class CharactersDataConfig;
class IBoardService;
class IRiderLadderRewardConfig;
} // namespace kestrel::economy
namespace kestrel::run {
class IDistrictDataProvider;
}

namespace kestrel::ui {

class IUISpritesProvider;

/// Which band a rung stands on.
enum class LadderType { Trials = 0, Experience = 1, Highscore = 2 };
/// A single reward of a plain kind has a narrow button; several rewards, or one unlock or box, a wide one.
enum class LayoutType { Single = 0, Wide = 1 };

KESTREL_EXCEPTION(UnhandledMysteryBoxException, Exception);
KESTREL_EXCEPTION(BackgroundNotSetupException, Exception);
KESTREL_EXCEPTION(UnhandledLadderButtonException, Exception);
KESTREL_EXCEPTION(UnhandledLadderButtonContentException, Exception);

/// One rung as built: its band, its button and a tile per reward.
struct LadderStepInstance {
    Ref<TrialLadderBackgroundWidget> Background;
    Ref<TrialLadderButtonWidget> Button;
    std::vector<Ref<TrialLadderButtonContentWidget>> Content;
    trials::TrialLadderStep Step;
    bool Activated = false;
};

/// Turns the steps of a trial's ladder into rungs: a band, a button as wide as its rewards need, and one tile per
/// reward in the colours and pictures of the ladder's description. The widgets are built through the container of
/// `contextObject`, the screen that shows them. What cannot be drawn is logged and left out; the rest is built.
class TrialLadderBuilder {
public:
    /// How one reward of a rung is drawn.
    enum class RewardType {
        Coin = 0,
        Key = 1,
        RiderToken = 100,
        RiderUnlock = 101,
        RiderTokenBox = 102,
        BoardToken = 200,
        BoardUnlock = 201,
        BoardTokenBox = 202,
        District = 300,
        GlobalRunBonus = 500,
    };

    struct Services {
        const TrialLadderDescription& Description;
        const economy::CharactersDataConfig& Characters;
        const run::IDistrictDataProvider& Districts;
        const economy::IBoardService& Boards;
        const IUISpritesProvider& Sprites;
        const economy::IRiderLadderRewardConfig& RiderLadderRewards;
    };
    TrialLadderBuilder(Services services, const SceneObject& contextObject)
        : _s(services), _contextObject(contextObject) {}

    /// One rung per step, in step order; each later band stands above the earlier ones.
    std::vector<LadderStepInstance> CreateLadder(std::span<const trials::TrialLadderStep> steps,
                                                 const Ref<SceneObject>& contentParent, LadderType type) const;
    LadderStepInstance CreateStep(const trials::TrialLadderStep& step, const Ref<SceneObject>& contentParent,
                                  LadderType ladderType) const;

    [[nodiscard]] static std::vector<RewardType> DetectRewardTypes(const trials::TrialLadderStep& step);
    [[nodiscard]] static LayoutType DetectLayout(const trials::TrialLadderStep& step);

    Ref<TrialLadderBackgroundWidget> CreateBackground(LadderType type, const Ref<SceneObject>& contentParent) const;
    Ref<TrialLadderButtonWidget> CreateButtonForLayout(LayoutType type, const std::string& ladderStepId,
                                                       std::span<const gamedata::Reward> rewards) const;
    std::vector<Ref<TrialLadderButtonContentWidget>> FillButtonWithContent(const trials::TrialLadderStep& step,
                                                                           std::span<const RewardType> rewardTypes,
                                                                           TrialLadderButtonWidget& buttonWidget) const;

private:
    [[nodiscard]] Ref<SceneObject> Make(const AssetRef& templateRef, const Ref<SceneObject>& parent) const;
    [[nodiscard]] Ref<TrialLadderButtonContentWidget> MakeTile(const gamedata::Reward& reward, RewardType kind,
                                                               const Ref<SceneObject>& parent) const;

    Services _s;
    const SceneObject& _contextObject;
};

} // namespace kestrel::ui
