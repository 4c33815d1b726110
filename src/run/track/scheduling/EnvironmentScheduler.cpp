/*
 * Turns a query about one chunk into a row of scenery pieces and gaps. PickGroup draws one
 * suitable group by weight, then Fill walks the segments, putting the group's start and end pieces
 * at the outer ends and random pieces between them. Results gather in a buffer that the next query
 * clears, while the selector of each group is kept, so its cycle goes on from chunk to chunk. The
 * draws share one randomizer, so changing their number or order changes the scenery that follows.
 */
#include "run/track/scheduling/EnvironmentScheduler.h"

#include <climits>

namespace kestrel::run {

namespace {

constexpr int CandidateCapacity = 20;

// Segments and pieces are measured in whole units; the chunks handed out carry this converted
// length.
float Metres(int units) {
    return static_cast<float>(units) * Levels::ChunkUnitLength;
}

// A bound of 0 means no limit, and both bounds are exclusive: more than 2 and less than 5 lets
// through 3 and 4.
bool Suits(const EnvironmentThemeGroup& group, int units, ChunkEnvironmentFlags flags) {
    return (group.ChunkLengthMoreThan == 0 || group.ChunkLengthMoreThan < units) &&
           (group.ChunkLengthLessThan == 0 || units < group.ChunkLengthLessThan) &&
           !HasAnyFlag(group.ChunkEnvironmentFlagsToSkip, flags);
}

} // namespace

EnvironmentSchedulerChunkSelector
EnvironmentSchedulerChunkSelector::CreateFromWeightedChunkData(std::span<const EnvironmentThemeChunkWeighted> chunks,
                                                               std::shared_ptr<IRandomizer> randomizer) {
    int longest = 0;
    for (const auto& entry : chunks) {
        longest = std::max(longest, entry.Chunk.Length);
    }
    EnvironmentSchedulerChunkSelector selector;
    selector._randomizer = std::move(randomizer);
    // Pieces of length 1, 2 and 4 give the groupings {1}, {1, 2}, {1, 2} and {1, 2, 4}. An empty
    // input gives no groupings, and the selector then has nothing to draw.
    for (int length = 1; length <= longest; ++length) {
        std::vector<WeightedEntry<EnvironmentThemeChunk>> fitting;
        for (const auto& [weight, chunk] : chunks) {
            if (chunk.Length <= length) {
                fitting.push_back({weight, chunk});
            }
        }
        selector._groupings.emplace_back(fitting);
    }
    return selector;
}

EnvironmentThemeChunk EnvironmentSchedulerChunkSelector::NextWithMaximumLength(int maximumLength) {
    // A limit beyond the longest piece uses the last grouping, which holds every piece.
    const int length = std::min(static_cast<int>(_groupings.size()), maximumLength);
    if (length < 1) {
        return {};
    }
    EnvironmentThemeChunk chunk = _groupings[length - 1].RandomElement(*_randomizer);
    // Each grouping keeps a cycle of its own, so a piece drawn at one length is marked in all of
    // them; otherwise it could come straight back at another length.
    for (auto& cycle : _groupings) {
        cycle.MarkUsed(chunk);
    }
    return chunk;
}

// The candidates take _rand rather than the parameter, which has been moved from by then, so _rand
// must stay declared before them.
EnvironmentScheduler::EnvironmentScheduler(Log log, std::shared_ptr<IRandomizer> randomizer,
                                           std::vector<std::shared_ptr<EnvironmentThemeConfig>> themes)
    : _log(std::move(log)),
      _rand(std::move(randomizer)),
      _themes(std::move(themes)),
      _groupCandidates(_rand, CandidateCapacity) {}

std::shared_ptr<EnvironmentScheduler> EnvironmentScheduler::FromConfig(Log log, std::shared_ptr<IRandomizer> randomizer,
                                                                       const EnvironmentThemesConfig* config) {
    return std::make_shared<EnvironmentScheduler>(std::move(log), std::move(randomizer),
                                                  config ? config->Themes : decltype(_themes)());
}

std::span<const EnvironmentChunk> EnvironmentScheduler::Query(const EnvironmentQuery& query) {
    _buffer.clear();
    _named = {};
    if (const EnvironmentThemeGroup* group = PickGroup(query)) {
        for (const auto& theme : _themes) {
            // The theme that owns the group is found by whether the pointer lies within its
            // contiguous array. Empty lists are ruled out first, since front and back need an
            // element.
            if (theme && !theme->Groups.empty() && &theme->Groups.front() <= group && group <= &theme->Groups.back()) {
                _named.Note(*theme);
            }
        }
        const ChunkEnvironmentSegment fallback = ChunkEnvironmentSegment::MakeFallback(query.Length);
        // Absent segments become one fallback made from the query's length; an empty list passes
        // no segments and leaves the buffer empty.
        Fill(*group, query.Segments ? std::span(*query.Segments) : std::span(&fallback, 1));
    }
    return _buffer;
}

const EnvironmentThemeGroup* EnvironmentScheduler::PickGroup(const EnvironmentQuery& query) {
    if (query.Flags == ChunkEnvironmentFlags::NoEnvironment) {
        return nullptr;
    }
    _groupCandidates.Clear();
    // Groups of all matching themes compete in one draw. The candidates are pointers into the
    // themes, as are the keys of _groupSelectors, so the group lists must not be resized while the
    // scheduler lives.
    for (const auto& theme : _themes) {
        if (!theme || !query.ThemeRefs.Contains(theme->ThemeRef)) {
            continue;
        }
        for (const EnvironmentThemeGroup& group : theme->Groups) {
            // The length is rounded down first: 2.9 units count as 2.
            if (Suits(group, Levels::FlooredUnitLengthOf(query.Length), query.Flags)) {
                _groupCandidates.Add({group.Weight, &group});
            }
        }
    }
    return _groupCandidates.Next();
}

void EnvironmentScheduler::Fill(const EnvironmentThemeGroup& group, std::span<const ChunkEnvironmentSegment> segments) {
    for (std::size_t index = 0; index < segments.size(); ++index) {
        // A copy that shrinks: a sole segment [0..10] with a start piece of 2 and an end piece of
        // 3 leaves [2..7] for the body. The end piece is tested against what the start piece has
        // left over.
        ChunkEnvironmentSegment body = segments[index];
        if (index == 0 &&
            Fits(group.StartChunk, body, "Unable to insert environment start chunk into first segment:")) {
            body.Begin += group.StartChunk.Length;
            Append(group.StartChunk);
        }
        const bool closes = index + 1 == segments.size() &&
                            Fits(group.EndChunk, body, "Unable to insert environment end chunk into last segment:");
        if (closes) {
            body.End -= group.EndChunk.Length;
        }
        if (body.Length() >= 1) {
            FillBody(group, body);
        }
        if (closes) {
            Append(group.EndChunk);
        }
    }
}

void EnvironmentScheduler::FillBody(const EnvironmentThemeGroup& group, const ChunkEnvironmentSegment& segment) {
    if (segment.Flags == ChunkEnvironmentFlags::NoEnvironment) {
        AppendGap(segment.Length());
        return;
    }
    if (!_groupSelectors.contains(&group)) {
        _groupSelectors[&group] = EnvironmentSchedulerChunkSelector::CreateFromWeightedChunkData(group.Chunks, _rand);
    }
    for (int remaining = segment.Length(); remaining > 0;) {
        const EnvironmentThemeChunk piece = _groupSelectors[&group].NextWithMaximumLength(remaining);
        // Without this exit the loop would not end, as an empty piece leaves remaining unchanged.
        // With pieces of 4 and 2, drawing the 4 for a length of 5 leaves 1, which becomes a gap.
        if (piece.Length <= 0) {
            _log.WarningFormat("No environment chunk of group {0} fits the remaining length {1}", group.Name,
                               remaining);
            AppendGap(remaining);
            return;
        }
        Append(piece);
        remaining -= piece.Length;
    }
}

bool EnvironmentScheduler::Fits(const EnvironmentThemeChunk& piece, const ChunkEnvironmentSegment& segment,
                                std::string_view warning) const {
    // An invalid piece is passed over silently; the warning is for a valid one that is too long or
    // meets a segment without environment.
    if (!piece.IsValid()) {
        return false;
    }
    if (segment.Length() >= piece.Length && segment.Flags != ChunkEnvironmentFlags::NoEnvironment) {
        return true;
    }
    _log.WarningFormat("{0}\n * segment: [{1}..{2}] {3}\n * environment_chunk: {4} [{5}]", warning, segment.Begin,
                       segment.End, segment.Flags, piece.Name, piece.Length);
    return false;
}

void EnvironmentScheduler::Append(const EnvironmentThemeChunk& piece) {
    // Each piece gets a seed of its own from the shared randomizer; a gap draws none.
    _buffer.push_back({false, Metres(piece.Length), piece.Reference, _rand->Range(INT_MIN, INT_MAX), _named});
}

void EnvironmentScheduler::AppendGap(int length) {
    _buffer.push_back({.Length = Metres(length)});
}

} // namespace kestrel::run
