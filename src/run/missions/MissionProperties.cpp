/*
 * Turns the state of a run into mission progress and into yes-or-no conditions. IsActive samples
 * the run data or the player entity, compares the sample with the one before where the property
 * counts something, and leaves the gain in the object; ProgressInRun then hands that gain over and
 * clears it. So IsActive has to come first in a frame, and ProgressInRun alone sees nothing new.
 * Properties that only test a state hold no gain and always hand over 0 during the run.
 * GetProperty chooses the class for a type from the game data.
 */
#include "run/missions/MissionProperties.h"

#include "core/logging/Logs.h"
#include "engine/base/Enum.h"
#include "run/boards/BoardComponents.h"
#include "run/player/MovementComponents.h"

#include <algorithm>

namespace kestrel::run {
namespace {

Entity FindPlayer(EcsSystems& systems) {
    return systems.World().FirstEntityWithComponent<Player>();
}

} // namespace

void PropertyIncrementalEvaluation::Initialize(EcsSystems&, RunData& run, float) {
    // Takes the counter as it stands as the baseline: if it is 3 here and 5 at the next IsActive,
    // the progress is 2, not 5.
    _prevValue = GetValue(run);
}

bool PropertyIncrementalEvaluation::IsActive(EcsSystems&, RunData& run, float) {
    const int value = GetValue(run);
    const int rise = SaturatingDifference(value, _prevValue);
    _prevValue = value;
    // Going 4, 7, 7 gives 3 and then 0, so the 3 has to be taken before the next IsActive.
    _progress = rise;
    return rise > 0;
}

int PropertyIncrementalEvaluation::ProgressInRun() {
    return std::exchange(_progress, 0);
}

bool PropertyPickup::IsActive(EcsSystems& systems, RunData& run, float amountToComplete) {
    // Runs before the test for dying so that the baseline moves in those frames too. Otherwise
    // items touched while dying would show up as one rise in the first frame after a revival.
    const bool rose = PropertyIncrementalEvaluation::IsActive(systems, run, amountToComplete);
    if (!systems.World().Filter<Player, Dying>().Empty()) {
        (void)ProgressInRun();
        return false;
    }
    return rose;
}

int PropertyPickup::GetValue(RunData& run) {
    // A kind not picked up yet gets its entry at 0, as the run's analytics list every kind that a mission follows.
    return run.AnalyticsPickedUpItems[_pickUpAnalyticsName];
}

bool PropertyRideHoverboard::IsActive(EcsSystems& systems, RunData&, float) {
    EcsWorld& world = systems.World();
    const Entity player = FindPlayer(systems);
    if (player == NoEntity) {
        return false;
    }
    const Position* position = world.Find<Position>(player);
    // Cut to whole units before the subtraction, so fractions are not lost between frames: 10.4,
    // 10.9, 11.2 become 10, 10, 11 and give 0 and then 1. Cutting each frame's distance instead
    // would give 0 both times.
    const int z = position == nullptr ? 0 : TruncateToInt(position->Z);
    const BoardRideComponent* ride = world.Find<BoardRideComponent>(player);
    if (ride == nullptr || !ride->IsRiding()) {
        _prevValue = z;
        return false;
    }
    const int distance = z - _prevValue;
    _prevValue = z;
    _progress = distance;
    return distance > 0;
}

int PropertyRideHoverboard::ProgressInRun() {
    return std::exchange(_progress, 0);
}

bool PropertyScore::IsActive(EcsSystems&, RunData& run, float) {
    const int rise = SaturatingDifference(run.Score, _prevScore);
    // A fall adds nothing, but the baseline still follows it: scores of 100, 90, 120 add 100, 0
    // and 30. The baseline starts at 0, so the first call counts all the score present by then.
    _progress = SaturatingSum(_progress, std::max(rise, 0));
    _prevScore = run.Score;
    return rise > 0;
}

int PropertyScore::ProgressInRun() {
    return std::exchange(_progress, 0);
}

bool PropertyMultiplierGoal::IsActive(EcsSystems&, RunData& run, float amountToComplete) {
    const float multiplier = GetValue(run);
    // Only a new peak counts. A multiplier going 1, 3, 2, 3 adds 3 in all, as the way back up to 3
    // was counted before.
    if (multiplier > _highestValue) {
        _progress += multiplier - _highestValue;
        _highestValue = multiplier;
    }
    // Compares the current multiplier, not the peak, so the property turns inactive again when the
    // multiplier falls below the amount.
    return amountToComplete <= multiplier;
}

int PropertyMultiplierGoal::ProgressInRun() {
    if (_progress < 1) {
        return 0;
    }
    const int whole = TruncateToInt(_progress);
    // The fraction stays for later: a climb to 1.5 hands over 1 and keeps 0.5, and a further climb
    // to 2 makes that 1 and hands over another 1.
    _progress -= static_cast<float>(whole);
    return whole;
}

bool PropertyGrounded::IsActive(EcsSystems& systems, RunData&, float) {
    const Entity player = FindPlayer(systems);
    if (player == NoEntity) {
        return false;
    }
    const Character* character = systems.World().Find<Character>(player);
    return character != nullptr && character->IsGrounded;
}

template <class T>
bool PropertyPresenceOfComponent<T>::IsActive(EcsSystems& systems, RunData&, float) {
    const Entity player = FindPlayer(systems);
    return player != NoEntity && systems.World().Has<T>(player);
}

// The template's IsActive is defined here and not in the header, so other files can only link to
// the instantiations listed here.
template class PropertyPresenceOfComponent<Rolling>;
template class PropertyPresenceOfComponent<Stomping>;
template class PropertyPresenceOfComponent<Jumping>;
template class PropertyPresenceOfComponent<Diving>;

std::unique_ptr<IMissionProperty>
MissionPropertyStrategyHelper::GetProperty(gamedata::GameplayMissionPropertyType propertyType) {
    using enum gamedata::GameplayMissionPropertyType;
    switch (propertyType) {
    case Pickup_Coin:
        // Coins come from the run's own total, while the pickups below are looked up by name in
        // the analytics counts.
        return std::make_unique<PropertyCreditedCoins>();
    case Pickup_Magnet:
        // The name is a key into those counts. A name that nothing counts under raises no error;
        // its progress just stays at 0.
        return std::make_unique<PropertyPickup>("magnet");
    case Pickup_Coin_Doubler:
        return std::make_unique<PropertyPickup>("coinDoubler");
    case Pickup_Coin_Sack:
        return std::make_unique<PropertyPickup>("coinSack");
    case Pickup_Bouncy_Shield:
        return std::make_unique<PropertyPickup>("bouncyShield");
    case Pickup_Board_Charge:
        return std::make_unique<PropertyPickup>("boardCharge");
    case Pickup_Battery:
        return std::make_unique<PropertyPickup>("battery");
    case Pickup_Secret_Star:
        return std::make_unique<PropertyPickup>("secretStar");
    case Activate_Board:
        return std::make_unique<PropertyActivateBoard>();
    case Action_Ride_Board_Distance:
        return std::make_unique<PropertyRideHoverboard>();
    case Action_Stomp_Caches:
        return std::make_unique<PropertyStompCache>();
    case Action_Revive:
        return std::make_unique<PropertyReviveTotal>();
    case Action_Rolling:
        return std::make_unique<PropertyPresenceOfComponent<Rolling>>();
    case Action_Stomping:
        return std::make_unique<PropertyPresenceOfComponent<Stomping>>();
    case Action_Jumping:
        return std::make_unique<PropertyPresenceOfComponent<Jumping>>();
    case Action_Diving:
        return std::make_unique<PropertyPresenceOfComponent<Diving>>();
    case Action_Grounded:
        return std::make_unique<PropertyGrounded>();
    case Action_SteamVent:
        return std::make_unique<PropertySteamVent>();
    case Score:
        return std::make_unique<PropertyScore>();
    case Condition_Multiplier_Level:
        return std::make_unique<PropertyMultiplierGoal>();
    default:
        break;
    }
    Logs::Game().Error(Format("Undefined property for type {0}", EnumName(propertyType)));
    return nullptr;
}

} // namespace kestrel::run
