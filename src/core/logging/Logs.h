#pragma once

#include "core/logging/Log.h"

namespace kestrel::core {

/// The game's loggers, one per area: `Logs::Game().Error("...")`.
/// The table is built on first use and masked with `ReleaseLevel`, so information lines never appear.
class Logs {
public:
    static constexpr LogLevel DefaultLevel = LogLevel::Info | LogLevel::Warning | LogLevel::Error;
    static constexpr LogLevel ReleaseLevel = LogLevel::Warning | LogLevel::Error;
    static constexpr LogLevel Level = ReleaseLevel;

    static const Log& Default();
    static const Log& Addressables();
    static const Log& Profile();
    static const Log& Storage();
    static const Log& Bootstrap();
    static const Log& Ads();
    static const Log& Game();
    static const Log& UI();
    static const Log& Districts();
    static const Log& LevelGeneration();
    static const Log& Scheduling();
    static const Log& Localization();
    static const Log& Pylon();
    static const Log& HTTP();
    static const Log& Meta();
    static const Log& Mailbox();
    static const Log& Network();
    static const Log& UserAttribution();
    static const Log& Simulation();
    static const Log& Pooling();
    static const Log& SocialAuth();
    static const Log& Analytics();
};

} // namespace kestrel::core
