#pragma once

#include "core/events/EventBus.h"
#include "gamedata/DataTag.h"

#include <cstdint>
#include <string>

/// What the services outside a run announce to whoever listens.
namespace kestrel::core {

struct IMetaEvent {};

struct CurrencySpentEvent : IMetaEvent {
    DataTag CurrencyTag;
    int Amount = 0;
};

struct DailyMissionCompletedEvent : IMetaEvent {};
struct FetchedUnreadMailsEvent : IMetaEvent {};
struct ReadAllMailEvent : IMetaEvent {};

struct LevelReachedEvent : IMetaEvent {
    std::uint32_t LevelReached = 0;
};

struct ProductBoughtEvent : IMetaEvent {
    DataTag ProductDataTag;
};

/// A rider or a board was unlocked.
struct UnlockEvent : IMetaEvent {
    DataTag Datatag;
    std::string Name;
};

/// A rider or a board reached `Level`.
struct UpgradeEvent : IMetaEvent {
    DataTag Datatag;
    std::string Name;
    int Level = 0;
};

class IMetaEventBus : public EventBus<IMetaEvent> {};

class MetaEventBus final : public IMetaEventBus {
public:
    /// Another bus, with the same listeners as every other.
    [[nodiscard]] static std::shared_ptr<MetaEventBus> Empty() { return std::make_shared<MetaEventBus>(); }
};

} // namespace kestrel::core
