/*
 * Decides which schedulers a run gets and with which seed. The infinite and debug paths first
 * settle what may be played and give nothing when no configuration, entry or district fits. Each
 * path ends in BuildInfinite or BuildSequential, which pair the track's scheduler with an
 * environment scheduler on the same seed. The list of debug entries is filled in the constructor
 * and only read afterwards.
 */
#include "run/track/scheduling/SchedulersProvider.h"

#include "core/logging/Logs.h"
#include "core/random/Djb2.h"
#include "engine/base/Strings.h"
#include "net/content/RemoteContentService.h"
#include "profile/ProfileService.h"
#include "run/track/scheduling/EnvironmentScheduler.h"
#include "run/track/scheduling/InfiniteScheduler.h"

#include <climits>

namespace kestrel::run {

namespace {

int DrawSeed(const SchedulerBuildContext& ctx) {
    return ctx.Rand.Range(INT_MIN, INT_MAX);
}

int TutorialStep(const SchedulerBuildContext& ctx) {
    return ctx.Profile.PlayerProfile().ProgressionProfile().TutorialStep();
}

/// The district of each ruleset whose content is present and that is `wanted`.
std::vector<DataTag> PlayableDistricts(const SchedulerBuildContext& ctx, const InfiniteSchedulerConfig& config,
                                       const std::function<bool(DataTag)>& wanted) {
    // Keeps the order of the configuration, which StartDistrict relies on to find the next
    // district.
    std::vector<DataTag> tags;
    for (const auto& ruleset : config.Rulesets) {
        if (!ruleset || !ruleset->District) {
            throw SchedulerException("Cannot make ruleset in empty config");
        }
        // IsContentAvailable takes a list, hence the vector of one tag. The filter is asked only
        // if the content is present.
        if (const std::vector tag{ruleset->District->Tag};
            ctx.RemoteContent.IsContentAvailable(tag) && wanted(tag[0])) {
            tags.push_back(tag[0]);
        }
    }
    return tags;
}

// A recent unlock decides alone: if it isn't playable, no start is preferred and the last played
// district isn't tried. Otherwise the district after the last played one is taken, wrapping at the
// end: with playable A, B, C, a last district of B gives C, and C gives A.
std::optional<DataTag> StartDistrict(const profile::PlayerDistrictProfile& districts,
                                     const std::vector<DataTag>& playable) {
    if (const DataTag unlocked = districts.GetDistrictRecentUnlock(); unlocked != DataTag::None) {
        return std::ranges::count(playable, unlocked) > 0 ? std::optional(unlocked) : std::nullopt;
    }
    const auto last = std::ranges::find(playable, districts.District());
    if (districts.District() == DataTag::None || last == playable.end()) {
        return std::nullopt;
    }
    return last + 1 == playable.end() ? playable.front() : last[1];
}

} // namespace

std::optional<std::uint32_t> DebugSeed::TryParse(std::string_view input) {
    if (input.empty()) {
        return std::nullopt;
    }
    const auto number = Strings::TryParseInt64(input);
    // "42" gives 42, whereas "-1" and "4294967296" don't fit 32 unsigned bits and are hashed as
    // text.
    return number && std::in_range<std::uint32_t>(*number) ? static_cast<std::uint32_t>(*number) : Djb2::Hash(input);
}

std::string SchedulerDebug::NameToID(std::string name) {
    // Taking the letter as unsigned char keeps isalnum defined. Bytes from 0x80 up stay, so UTF-8
    // letters outside ASCII survive. "Night Run_2" becomes "NightRun2".
    std::erase_if(name, [](unsigned char letter) { return letter < 0x80 && !std::isalnum(letter); });
    return name;
}

SchedulersProvider::SchedulersProvider(const SchedulersConfig& config)
    : _defaultInfinite(config.InfiniteScheduler), _defaultEnvironment(config.EnvironmentScheduler) {
    // Null configs are left out, so the Config of an entry can be dereferenced without a check.
    const auto add = [this](const auto& source) {
        if (source.Config) {
            const std::string name = source.Config->AssetName();
            _debugSchedulers.push_back({SchedulerDebug::NameToID(name), name, source});
        }
    };
    for (const auto& infinite : config.DebugSchedulers) {
        add(SchedulerDebug::EntryInfinite{infinite});
    }
    for (const auto& chunkset : config.DebugChunksets) {
        add(SchedulerDebug::EntryChunkset{chunkset, config.DebugDistricts});
    }
}

// When names reduce to the same ID, the first entry wins. The pointer leads into _debugSchedulers
// and holds while the provider lives.
const SchedulerDebugEntry* SchedulersProvider::TryGetDebugSchedulerByID(std::string_view id) const {
    const auto found = std::ranges::find(_debugSchedulers, id, &SchedulerDebugEntry::ID);
    return found == _debugSchedulers.end() ? nullptr : &*found;
}

std::optional<RunSchedulers> SchedulersProvider::TryBuildInfiniteScheduler(const SchedulerBuildContext& ctx) const {
    if (!_defaultInfinite) {
        return std::nullopt;
    }
    const auto& districts = ctx.Profile.PlayerProfile().DistrictProfile();
    const std::vector<DataTag> playable =
        PlayableDistricts(ctx, *_defaultInfinite, [&](DataTag tag) { return districts.IsDistrictUnlocked(tag); });
    if (playable.empty()) {
        return std::nullopt;
    }
    // The seed is drawn only now, so the early returns above use up no draw.
    return BuildInfinite(*_defaultInfinite, {TutorialStep(ctx), StartDistrict(districts, playable), playable},
                         DrawSeed(ctx));
}

std::optional<RunSchedulers>
SchedulersProvider::TryBuildSequentialScheduler(const SchedulerBuildContext& ctx,
                                                const SchedulerSequentialParameters& desc) const {
    return BuildSequential(desc.District.get(), desc.Chunkset.get(), DrawSeed(ctx));
}

std::optional<RunSchedulers> SchedulersProvider::TryBuildDebugScheduler(const SchedulerBuildContext& ctx,
                                                                        const SchedulerDebugParameters& desc) const {
    const SchedulerDebugEntry* entry = TryGetDebugSchedulerByID(desc.SchedulerID);
    const auto typedSeed = DebugSeed::TryParse(desc.Seed);
    // The conversion keeps the 32 bits, so 4294967295 becomes seed -1. Without a typed seed one is
    // drawn even if the id turns out to be unknown.
    const int hashSeed = typedSeed ? static_cast<int>(*typedSeed) : DrawSeed(ctx);
    if (!entry) {
        return std::nullopt;
    }
    if (const auto* infinite = std::get_if<SchedulerDebug::EntryInfinite>(&entry->Source)) {
        // Unlocks don't count here: the requested districts take their place, and no start is
        // preferred. The tutorial step still applies, so an onboarding step can replace the
        // rulesets.
        const std::vector<DataTag> playable =
            PlayableDistricts(ctx, *infinite->Config, [&](DataTag tag) { return desc.HasDistrict(tag); });
        if (playable.empty()) {
            return std::nullopt;
        }
        return BuildInfinite(*infinite->Config, {TutorialStep(ctx), std::nullopt, playable}, hashSeed);
    }
    const auto& [chunkset, districts] = std::get<SchedulerDebug::EntryChunkset>(entry->Source);
    if (districts.empty()) {
        return std::nullopt;
    }
    // If none of the requested districts is listed, the first one is used instead of giving
    // nothing.
    const auto chosen = std::ranges::find_if(
        districts, [&](const auto& district) { return district && desc.HasDistrict(district->Tag); });
    return BuildSequential((chosen == districts.end() ? districts.front() : *chosen).get(), chunkset.get(), hashSeed);
}

RunSchedulers SchedulersProvider::BuildInfinite(const InfiniteSchedulerConfig& config,
                                                const InfiniteSchedulerRules::Restrictions& restrictions,
                                                int hashSeed) const {
    // Each scheduler gets its own randomizer, so the draws of one never shift the sequence of the
    // other.
    return {std::make_shared<InfiniteScheduler>(std::make_shared<DeterministicRandomizer>(hashSeed),
                                                InfiniteSchedulerRules::MakeRules(config, restrictions)),
            BuildEnvironment(hashSeed)};
}

RunSchedulers SchedulersProvider::BuildSequential(const ThemeStackConfig* district,
                                                  const SchedulerChunksetSequentialConfig* chunkset,
                                                  int hashSeed) const {
    auto rules =
        SequentialSchedulerRules::MakeRules(district, chunkset, SequentialSchedulerBehaviour::RepeatFromSecondChunk);
    return {
        std::make_shared<SequentialScheduler>(std::make_shared<DeterministicRandomizer>(hashSeed), std::move(rules)),
        BuildEnvironment(hashSeed)};
}

// Debug tracks use the default environment too; only the seed differs between builds.
std::shared_ptr<IEnvironment> SchedulersProvider::BuildEnvironment(int hashSeed) const {
    return EnvironmentScheduler::FromConfig(Logs::Scheduling(), std::make_shared<DeterministicRandomizer>(hashSeed),
                                            _defaultEnvironment.get());
}

} // namespace kestrel::run
