/*
 * Events with fields carry what was collected, such as an amount or a star's tag. The empty ones
 * say only that something happened, as when a cache opens or a magnet starts.
 */
#pragma once

#include "gamedata/DataTag.h"

namespace kestrel::run {

// Frame events: what was collected in this frame.

struct CoinPickedUp {
    int Amount = 0;
};

struct KeyPickedUp {
    int Amount = 0;
};

struct BoardChargePickupedUp {
    int Amount = 0;
};

struct SecretStarPickedUp {
    int Multiplier = 0;
    bool HasSecretStarDoublerPerk = false;
    DataTag Tag;
};

struct BurriedItemPickedUp {};
struct CoinSackPickedUp {};
struct MagnetPickedUp {};
struct CoinDoublerPickedUp {};
struct BouncyShieldPickedUp {};
struct BatteryPickedUp {};
struct SuperChargeActivationEvent {};
struct StompEvent {};

} // namespace kestrel::run
