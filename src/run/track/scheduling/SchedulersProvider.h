#pragma once

#include "run/track/scheduling/SequentialScheduler.h"

#include <variant>

namespace kestrel::net {
class IRemoteContentService;
}
namespace kestrel::profile {
class IProfileService;
}

namespace kestrel::run {

struct SchedulerBuildContext {
    IRandomizer& Rand; ///< Only for drawing seeds.
    net::IRemoteContentService& RemoteContent;
    profile::IProfileService& Profile;
};

struct SchedulerSequentialParameters {
    std::shared_ptr<ThemeStackConfig> District;
    std::shared_ptr<SchedulerChunksetSequentialConfig> Chunkset;
    SequentialSchedulerBehaviour Behaviour{}; ///< Not consulted: a sequence always repeats from its second chunk.
};

struct SchedulerDebugParameters {
    std::string Seed; ///< A number, words to hash, or empty for a drawn seed.
    std::string SchedulerID;
    std::vector<DataTag> Districts; ///< Empty: all.

    [[nodiscard]] bool HasDistrict(DataTag tag) const {
        return Districts.empty() || std::ranges::count(Districts, tag) > 0;
    }
};

struct DebugSeed {
    /// An unsigned 32-bit number stands for itself and any other text for its hash; nothing for the empty text.
    [[nodiscard]] static std::optional<std::uint32_t> TryParse(std::string_view input);
};

struct SchedulerDebug {
    struct EntryInfinite {
        std::shared_ptr<InfiniteSchedulerConfig> Config;
    };
    struct EntryChunkset {
        std::shared_ptr<SchedulerChunksetSequentialConfig> Config;
        std::vector<std::shared_ptr<ThemeStackConfig>> Districts;

        [[nodiscard]] DataTag DefaultDistrictTag() const {
            return Districts.empty() ? DataTag::None : Districts[0]->Tag;
        }
    };

    /// The letters and digits of the name.
    [[nodiscard]] static std::string NameToID(std::string name);
};

/// A track that a developer can ask for by id.
struct SchedulerDebugEntry {
    std::string ID;
    std::string Label;
    std::variant<SchedulerDebug::EntryInfinite, SchedulerDebug::EntryChunkset> Source;
};

/// The two schedulers of a run. They draw from separate randomizers with the same seed.
struct RunSchedulers {
    std::shared_ptr<IScheduler> Scheduler;
    std::shared_ptr<IEnvironment> Environment;
};

/// Faulty rules are thrown as SchedulerException.
class ISchedulersProvider {
public:
    virtual ~ISchedulersProvider() = default;

    [[nodiscard]] virtual std::span<const SchedulerDebugEntry> GetDebugSchedulers() const = 0;
    /// Null when no entry has the id.
    [[nodiscard]] virtual const SchedulerDebugEntry* TryGetDebugSchedulerByID(std::string_view id) const = 0;

    /// Over the districts that are present and unlocked; nothing when there is none. It starts in a district just
    /// unlocked, or else in the one after that played last.
    [[nodiscard]] virtual std::optional<RunSchedulers>
    TryBuildInfiniteScheduler(const SchedulerBuildContext& ctx) const = 0;
    [[nodiscard]] virtual std::optional<RunSchedulers>
    TryBuildSequentialScheduler(const SchedulerBuildContext& ctx, const SchedulerSequentialParameters& desc) const = 0;
    /// Nothing for an unknown id or without a district.
    [[nodiscard]] virtual std::optional<RunSchedulers>
    TryBuildDebugScheduler(const SchedulerBuildContext& ctx, const SchedulerDebugParameters& desc) const = 0;
};

class SchedulersProvider final : public ISchedulersProvider {
public:
    explicit SchedulersProvider(const SchedulersConfig& config);

    [[nodiscard]] static std::shared_ptr<SchedulersProvider> FromConfig(const SchedulersConfig& config) {
        return std::make_shared<SchedulersProvider>(config);
    }

    [[nodiscard]] std::span<const SchedulerDebugEntry> GetDebugSchedulers() const override { return _debugSchedulers; }
    [[nodiscard]] const SchedulerDebugEntry* TryGetDebugSchedulerByID(std::string_view id) const override;
    [[nodiscard]] std::optional<RunSchedulers>
    TryBuildInfiniteScheduler(const SchedulerBuildContext& ctx) const override;
    [[nodiscard]] std::optional<RunSchedulers>
    TryBuildSequentialScheduler(const SchedulerBuildContext& ctx,
                                const SchedulerSequentialParameters& desc) const override;
    [[nodiscard]] std::optional<RunSchedulers>
    TryBuildDebugScheduler(const SchedulerBuildContext& ctx, const SchedulerDebugParameters& desc) const override;

private:
    [[nodiscard]] RunSchedulers BuildInfinite(const InfiniteSchedulerConfig& config,
                                              const InfiniteSchedulerRules::Restrictions& restrictions,
                                              int hashSeed) const;
    [[nodiscard]] RunSchedulers BuildSequential(const ThemeStackConfig* district,
                                                const SchedulerChunksetSequentialConfig* chunkset, int hashSeed) const;
    [[nodiscard]] std::shared_ptr<IEnvironment> BuildEnvironment(int hashSeed) const;

    std::shared_ptr<InfiniteSchedulerConfig> _defaultInfinite;
    std::shared_ptr<EnvironmentThemesConfig> _defaultEnvironment;
    std::vector<SchedulerDebugEntry> _debugSchedulers;
};

} // namespace kestrel::run
