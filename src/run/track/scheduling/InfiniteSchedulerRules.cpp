/*
 * Builds the rules of an endless run from its configuration and answers the lookups made while the
 * track is laid. MakeRules is the entry: it takes the first matching onboarding step or else
 * filters the rulesets by district, and hands each one down to the makers of ranges and chunk
 * sets. Those drop chunks without a reference and throw when nothing is left. The weighted cycles
 * change as chunks are drawn, whereas the ranges stay as built.
 */
#include "run/track/scheduling/InfiniteSchedulerRules.h"

#include <climits>

namespace kestrel::run {

namespace {

using Maker = InfiniteSchedulerRules;

// Each threshold runs to the next one and the last to INT_MAX, so {0, 2000} gives 0 to 2000 and
// 2000 to INT_MAX. Thresholds must ascend: a start above the following threshold makes a range
// that matches nothing.
template <class Threshold>
Maker::DistanceRange RangeOf(std::span<const Threshold> thresholds, std::size_t index) {
    const bool last = index + 1 == thresholds.size();
    return {thresholds[index].ActiveFromDistance, last ? INT_MAX : thresholds[index + 1].ActiveFromDistance};
}

const Asset& RequireChunkset(const Asset* input) {
    if (!input) {
        throw SchedulerException("Cannot make chunkset from empty config");
    }
    return *input;
}

// Callers pass the count left after chunks without a reference are dropped, so a set of nothing
// but such chunks fails as well.
void RequireChunks(const std::string& label, std::size_t count) {
    if (count == 0) {
        throw SchedulerException("Chunkset " + label + " was empty");
    }
}

WeightedCycle<int> EvenCycle(std::size_t count) {
    std::vector<WeightedEntry<int>> indices;
    while (indices.size() < count) {
        indices.push_back({1, static_cast<int>(indices.size())});
    }
    return WeightedCycle<int>(indices);
}

} // namespace

bool Maker::Restrictions::IsDistrictAvailable(const ThemeStackConfig& district) const {
    return !AvailableDistricts || std::ranges::count(*AvailableDistricts, district.Tag) > 0;
}

bool Maker::Restrictions::MustStartWithDistrict(const ThemeStackConfig& district) const {
    return StartWithDistrict && *StartWithDistrict == district.Tag;
}

// Marking the drawn chunk used keeps it out until the others have had their turn.
SchedulerChunkDescription Maker::ChunksetWeighted::Random(IRandomizer& rand) {
    SchedulerChunkDescription chunk = Chunks.RandomElement(rand);
    Chunks.MarkUsed(chunk);
    return chunk;
}

Maker::ChunksetInDistanceRange& Maker::ChunksetsInDistanceRanges::ForDistance(float distance) {
    for (ChunksetInDistanceRange& range : Chunksets) {
        if (range.IsInRange(distance)) {
            return range;
        }
    }
    throw SchedulerException(fmt::format("ChunksetsInDistanceRanges had no chunkset at distance: {}", distance));
}

int Maker::FrequencyRandom::PickRandom(IRandomizer& rand) const {
    // The upper bound of Range is exclusive, so 8 to 12 is asked for as Range(8, 13). Adding in
    // unsigned arithmetic keeps a Max of INT_MAX from overflowing a signed int.
    return rand.Range(Min, static_cast<int>(static_cast<unsigned>(Max) + 1));
}

int Maker::FrequencyInDistanceRanges::PickFrequencyForDistance(float distance, int fallback) const {
    for (const FrequencyInDistanceRange& range : Ranges) {
        if (range.IsInRange(distance)) {
            return range.Frequency;
        }
    }
    return fallback;
}

Maker::Rules Maker::MakeRules(const InfiniteSchedulerConfig& input, const Restrictions& restrictions) {
    Rules rules;
    rules.ChunksPerDistrict = {input.ChunksPerDistrict.Min, input.ChunksPerDistrict.Max};
    rules.ChunksPerBreather = MakeFrequencyInDistanceRanges(input.BreatherChunkFrequency);
    rules.ChunksPerSecret = {input.SecretChunkFrequency.Min, input.SecretChunkFrequency.Max};
    rules.ChunksSecretLimit = std::max(input.SecretChunkLimit, 0);

    // A matching onboarding step replaces everything below: the district restrictions aren't
    // consulted, and the cycler holds just index 0.
    for (const auto& step : input.OnboardingSteps) {
        if (step.TutorialStep == restrictions.TutorialStep) {
            rules.ChunksPrelude = MakeSequentialChunkset(step.OnboardingChunkset.get());
            rules.Rulesets.push_back(MakeDistrictRuleset(step.OnboardingRuleset.get()));
            rules.RulesetsCycler = EvenCycle(1);
            return rules;
        }
    }

    std::optional<std::size_t> start;
    for (const auto& config : input.Rulesets) {
        // A null config or one without a district isn't skipped here but goes on to
        // MakeDistrictRuleset, which throws. That keeps the dereference of District below valid.
        if (config && config->District && !restrictions.IsDistrictAvailable(*config->District)) {
            continue;
        }
        rules.Rulesets.push_back(MakeDistrictRuleset(config.get()));
        if (restrictions.MustStartWithDistrict(*config->District)) {
            // An index into the filtered list, not into input.Rulesets. If several rulesets share
            // the start district, the last one counts.
            start = rules.Rulesets.size() - 1;
        }
    }
    if (rules.Rulesets.empty()) {
        throw SchedulerException("No rulesets available");
    }
    rules.RulesetsCycler = EvenCycle(rules.Rulesets.size());
    // With the others marked used, the first draw can only give the start ruleset: for three
    // rulesets and start 1, indices 0 and 2 are marked. Without a start, nothing is marked.
    for (std::size_t index = 0; start && index < rules.Rulesets.size(); ++index) {
        if (index != *start) {
            rules.RulesetsCycler.MarkUsed(static_cast<int>(index));
        }
    }
    rules.ChunksPrelude = MakeSequentialChunkset(input.StartChunkset.get());
    return rules;
}

Maker::DistrictRuleset Maker::MakeDistrictRuleset(const InfiniteRulesetConfig* input) {
    if (!input) {
        throw SchedulerException("Cannot make ruleset in empty config");
    }
    // One count may be zero or negative if the other is positive: 3 and -1 become 3 and 0. All six
    // chunk sets are still required, even the one whose count is zero.
    if (input->AgnosticCycleCount <= 0 && input->SpecificCycleCount <= 0) {
        throw SchedulerException("Ruleset " + input->AssetName() +
                                 " is invalid because it zero value for both agnostic and specific cycles");
    }
    if (!input->District) {
        throw SchedulerException("Ruleset " + input->AssetName() + " has no district");
    }
    return {
        .Label = input->AssetName(),
        .Theme = input->District->AsReferences(),
        .AgnosticCycleCount = std::max(input->AgnosticCycleCount, 0),
        .SpecificCycleCount = std::max(input->SpecificCycleCount, 0),
        .Agnostic = MakeChunksetsInDistanceRanges(input->AgnosticChunksets),
        .Specific = MakeChunksetsInDistanceRanges(input->SpecificChunksets),
        .Breather = MakeChunksetsInDistanceRanges(input->BreatherChunksets),
        .Secret = MakeChunksetsInDistanceRanges(input->SecretChunksets),
        .Leadin = MakeChunksetsInDistanceRanges(input->LeadinChunksets),
        .Leadout = MakeChunksetsInDistanceRanges(input->LeadoutChunksets),
    };
}

Maker::ChunksetsInDistanceRanges
Maker::MakeChunksetsInDistanceRanges(std::span<const InfiniteRulesetConfig::ChunksetWithDistance> inputs) {
    if (inputs.empty()) {
        throw SchedulerException("Empty chunkset with distance range");
    }
    ChunksetsInDistanceRanges ranges;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        ranges.Chunksets.push_back({RangeOf(inputs, index), MakeChunksetWeighted(inputs[index].Chunkset.get())});
    }
    // Stretches the first range back to zero, so with a first threshold of 500 ForDistance still
    // finds a set at the start of the run.
    ranges.Chunksets.front().Start = 0;
    return ranges;
}

Maker::ChunksetWeighted Maker::MakeChunksetWeighted(const SchedulerChunksetWeightedConfig* input) {
    const std::string label = RequireChunkset(input).AssetName();
    std::vector<WeightedEntry<SchedulerChunkDescription>> usable;
    for (const auto& [weight, chunk] : input->Chunks) {
        if (chunk.Reference) {
            usable.push_back({weight, chunk});
        }
    }
    RequireChunks(label, usable.size());
    ChunksetWeighted chunkset{label, static_cast<int>(usable.size()), WeightedCycle<SchedulerChunkDescription>(usable)};
    chunkset.Source.Note(*input);
    return chunkset;
}

Maker::ChunksetSequential Maker::MakeSequentialChunkset(const SchedulerChunksetSequentialConfig* input) {
    ChunksetSequential sequence{RequireChunkset(input).AssetName(), input->Chunks};
    sequence.Source.Note(*input);
    // Erasing keeps the order but closes the gaps, so positions refer to the filtered list.
    std::erase_if(sequence.Chunks, [](const SchedulerChunkDescription& chunk) { return !chunk.Reference; });
    RequireChunks(sequence.Label, sequence.Chunks.size());
    return sequence;
}

// Unlike chunk sets, frequencies may be empty, and the first start isn't moved to zero. Distances
// that no range covers get the caller's fallback.
Maker::FrequencyInDistanceRanges
Maker::MakeFrequencyInDistanceRanges(std::span<const InfiniteSchedulerConfig::FrequencyByDistance> inputs) {
    FrequencyInDistanceRanges ranges;
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        ranges.Ranges.push_back({RangeOf(inputs, index), inputs[index].Frequency});
    }
    return ranges;
}

} // namespace kestrel::run
