#pragma once

#include "engine/base/Signal.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {
class Animator;
} // namespace kestrel::engine

namespace kestrel::run {

class AnimationEventsReceiver;
class VfxHandler;

// On the player, from the collection of a power-up until the system that applies it runs, in the same frame.
struct MagnetActivateComponent {};
struct CoinSackActivateComponent {};
struct BouncyShieldActivateComponent {};
struct CoinDoublerActivateComponent {};
struct BatteryActivateComponent {};

/// On the player while a coin doubler runs.
struct PlayerCoinDoublerComponent {
    float DurationLeft = 0;
    float Duration = 0;
};

/// A coin that shows a twin while a coin doubler runs.
struct CoinDoublableComponent {
    Vec3 CoinResetPosition;
    Vec3 CoinResetRotation;
    Vec3 CoinResetScale;
    Ref<engine::Animator> Animator;
    Ref<SceneObject> Coin;
    Ref<SceneObject> Glow;
    Ref<SceneObject> AdditionalCoin;
    Ref<AnimationEventsReceiver> Receiver; ///< Told by the hide animation when it has ended.
    std::string ShowUpTrigger;
    std::string ShowInstantTrigger;
    std::string HideTrigger;
    bool Doubled = false;
    std::shared_ptr<Subscription> HideEnded;
    KESTREL_FIELDS(CoinResetPosition, CoinResetRotation, CoinResetScale, Animator, Coin, Glow, AdditionalCoin, Receiver,
                   ShowUpTrigger, ShowInstantTrigger, HideTrigger, Doubled)
    KESTREL_OPTIONAL(Glow)

    /// Only for the value that lies on an entity: the receiver keeps its address.
    void Show(bool instantly);
    void Hide(bool instantly);
    /// Does nothing when the coin was shown again meanwhile.
    void HideInstant();
    void AutoReset();
};

/// A coin out of a sack, which flies out, comes back to the rider and is then collected.
struct ExplosionCoinComponent {
    Vec3 StartPosition;
    Vec3 EndPosition;
    int CoinWorth = 0;
    float YOffset = 0;
    float YMin = 0;
    float Duration = 0;
    float CurveDuration = 0;
    float T = 0;
    Curve ExplosionCurve; ///< The share of the way from the rider to the end position.
};

/// On the player while the shield is up.
struct PlayerBouncyShield {
    float BounceHeight = 0;
    float SuperBounceHeight = 0;
    float Duration = 0;
    float Timer = 0;
    bool ShouldBreak = false; ///< It has absorbed a crash.
};

/// The shield's model, on the player for the whole run.
struct BouncyShield {
    Ref<engine::Animator> Animator;
    Ref<run::VfxHandler> VfxHandler;
};

enum class FireState { None, Fired, Retired };

/// `Fired` for exactly one frame, in which a level object's reactions play.
struct FireStateComponent {
    FireState State = FireState::None;
};

} // namespace kestrel::run
