#pragma once

#include "engine/base/Fields.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

// What a pickup on the track is. It is collected in the frame in which its entity gets a TriggeredComponent.

struct CoinPickupComponent {
    int CoinWorth = 0;
    KESTREL_FIELDS(CoinWorth)
};

/// On coins: 2 while a coin doubler runs, else 1.
struct MultiplierComponent {
    int Multiplier = 0;
    KESTREL_FIELDS(Multiplier)
};

struct KeyPickupComponent {
    int KeyWorth = 0;
    KESTREL_FIELDS(KeyWorth)
};

struct BoardChargePickupComponent {
    int ChargeWorth = 0;
    KESTREL_FIELDS(ChargeWorth)
};

struct SecretStarComponent {
    DataTag Tag;
    KESTREL_FIELDS(Tag)
};

/// Sets the run's count of bounces.
struct BouncedTimesComponent {
    int BouncedTimes = 0;
    KESTREL_FIELDS(BouncedTimes)
};

struct MagnetComponent {};
struct CoinSackPickupComponent {};
struct BouncyShieldPickup {};
struct CoinDoublerComponent {};
struct BatteryPickupComponent {};

} // namespace kestrel::run
