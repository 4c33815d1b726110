/*
 * Level data that decide while spawning which children appear, in which lane or which way round.
 * Chance comes from the chunk's randomizer. Draws and tag counts are kept in the generator's
 * database, so a choice can depend on earlier ones made elsewhere on the track.
 */
#include "run/track/leveldata/ChoosingLevelData.h"

#include "run/player/JumpUtils.h"
#include "run/player/Lanes.h"
#include "run/player/MovementUtils.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/track/generator/GeneratorDatabase.h"

namespace kestrel::run {

namespace {

/// How many times running a tag may be chosen at `z`.
int TurnsOf(DataTag tag, const SpawnContext& ctx, float z) {
    const auto& repeated = ctx.Databases->RepeatedTags;
    const auto element = std::ranges::find(repeated, tag, &GeneratorDatabase::RepeatedTagsElement::Tag);
    if (element == repeated.end()) {
        return 1;
    }
    // The share is of the speed still to gain, so it is full from the middle speed on.
    const float speed = MovementUtils::GetVelocityAt(z, *ctx.Movement);
    const float toGain = ctx.Movement->SpeedEnd - speed;
    const float share = toGain == 0 ? 1 : (speed - ctx.Movement->SpeedStart) / toGain;
    // With speeds from 10 to 30 and counts from 1 to 5, a speed of 14 gives a share of 4 / 16 =
    // 0.25 and so 2 turns. The minimum of 1 gives every tag a turn.
    return std::max(1, TruncateToInt(Lerp(element->StartCount, element->EndCount, share)));
}

} // namespace

void MirrorData::Spawn(const SpawnContext& ctx, SpawnState state) {
    // The scale is set on either outcome, so a pooled object that was mirrored last time is turned
    // back.
    Object().SetLocalScale({ctx.Randomizer->Range(0.0f, 1.0f) < _probability ? -1 : 1, 1, 1});
    BaseLevelData::Spawn(ctx, state);
}

void ProbabilityData::Spawn(const SpawnContext& ctx, SpawnState state) {
    if (ctx.Randomizer->Range(0.0f, 1.0f) < _probablity) {
        BaseLevelData::Spawn(ctx, state);
    }
}

void EnvironmentChunkFlagsToggleData::Spawn(const SpawnContext& ctx, SpawnState state) {
    const bool wanted = Evaluate(ctx);
    Object().SetActive(wanted);
    if (!wanted) {
        return;
    }
    for (const Ref<BaseLevelData>& child : Children()) {
        if (child) {
            child->Spawn(ctx, state);
        } else {
            WarnOfMissingChild();
        }
    }
}

void SharedDrawLevelData::OnFieldsRead() {
    BaseLevelData::OnFieldsRead();
    // Objects with the same id draw from one list. Zero stands for no sharing, and the instance's
    // own number takes its place.
    if (_id == 0) {
        _id = -InstanceId();
    }
}

// The list is built from the entries of whoever draws first, and later callers' entries are
// ignored. Objects that share an id therefore need the same entries in the same order.
template <class Lists, class Entries>
int SharedDrawLevelData::Draw(Lists& lists, const SpawnContext& ctx, const Entries& entries) const {
    std::unique_ptr<IRandomList<int>>& list = lists[_id];
    if (!list && _noRepeat) {
        list = std::make_unique<WeightedRandomNonRepeatingList<int>>(entries, ctx.Randomizer.Get());
    } else if (!list) {
        list = std::make_unique<WeightedLoopedList<int>>(entries, ctx.Randomizer.Get());
    }
    return list->Next();
}

void RandomLaneData::Spawn(const SpawnContext& ctx, SpawnState state) {
    // The lane offset is added to the original position. Added to the current one, an offset of 3
    // would move a reused object to 3, then to 6.
    if (!_cachedLocalPosition) {
        _cachedLocalPosition = Object().LocalPosition();
    }
    std::vector<WeightedEntry<int>> entries;
    for (const int lane : _lanes) {
        entries.push_back({1, lane});
    }
    const int lane = Draw(ctx.Databases->RandomLaneDB, ctx, entries);
    Object().SetLocalPosition(*_cachedLocalPosition + axis::Right * Lanes::Center(lane));
    BaseLevelData::Spawn(ctx, state);
}

void SelectorData::Spawn(const SpawnContext& ctx, SpawnState state) {
    if (_weightedChildren.empty()) {
        return;
    }
    Object().SetActive(true);
    for (const Ref<BaseLevelData>& child : Children()) {
        if (child && std::ranges::count(_weightedChildren, child, &SelectorChildren::Data) == 0) {
            SpawnChild(child, ctx, state);
        }
    }
    std::vector<WeightedEntry<int>> entries;
    // All weighted children are switched off first, and the chosen one is switched on by its own
    // Spawn. The entries hold indexes, so weights 3 and 1 become {3, 0} and {1, 1}.
    for (const auto& [data, weight] : _weightedChildren) {
        data->Object().SetActive(false);
        entries.push_back({weight, static_cast<int>(entries.size())});
    }
    SpawnChild(_weightedChildren.at(Draw(ctx.Databases->SelectorDB, ctx, entries)).Data, ctx, state);
}

void SelectorData::SpawnChild(const Ref<BaseLevelData>& child, const SpawnContext& ctx, SpawnState state) {
    // Recorded before spawning and only once, so Despawn reaches each child that was used a single
    // time, however often it was spawned.
    if (std::ranges::count(_spawned, child) == 0) {
        _spawned.push_back(child);
    }
    child->Spawn(ctx, state);
}

void SelectorData::Despawn(const DespawnContext& ctx) {
    for (const Ref<BaseLevelData>& child : std::exchange(_spawned, {})) {
        child->Despawn(ctx);
    }
}

void DataTagCountedSelectorData::Spawn(const SpawnContext& ctx, SpawnState state) {
    Check();
    Object().SetActive(true);
    // The choice holds until Despawn, so repeated spawns reuse the same child and use up one turn.
    if (!_spawnIndex) {
        _spawnIndex = Choose(ctx, TrackZ(state));
    }
    Children()[*_spawnIndex]->Spawn(ctx, state);
}

// Takes the first tag with turns left. If A has 2 turns and B has 1, the order is A, A, B, and
// then the counts start over with A. They are kept by tag, so selectors with a tag in common share
// its turns.
std::size_t DataTagCountedSelectorData::Choose(const SpawnContext& ctx, float z) const {
    auto& counts = ctx.Databases->SpawnedCounts;
    for (std::size_t index = 0; index < _childrenTags.size(); ++index) {
        if (int& count = counts[_childrenTags[index]]; count < TurnsOf(_childrenTags[index], ctx, z)) {
            ++count;
            return index;
        }
    }
    for (const DataTag tag : _childrenTags) {
        counts[tag] = 0;
    }
    counts[_childrenTags.front()] = 1;
    return 0;
}

void DataTagCountedSelectorData::Despawn(const DespawnContext& ctx) {
    BaseLevelData::Despawn(ctx);
    _spawnIndex.reset();
}

// Tags and children are paired by index. Children beyond the last tag are allowed but are not
// chosen.
void DataTagCountedSelectorData::Check() const {
    if (_childrenTags.empty() || _childrenTags.size() > Children().size()) {
        throw ContentException("a counted selector needs a child for each tag, and at least one");
    }
}

void TrainSelectorData::Spawn(const SpawnContext& ctx, SpawnState state) {
    if (_variants.empty()) {
        return;
    }
    Object().SetActive(true);
    // Cars with the same repeater id get the same variant: with 3 variants, id 5 takes the one at
    // index 2.
    const Variant& variant = _variants[static_cast<std::size_t>(state.RepeaterID) % _variants.size()];
    if (const Ref<BaseLevelData>& car = state.RepeaterIndex == 0 ? variant.Head : variant.Tail) {
        car->Spawn(ctx, state);
    }
}

} // namespace kestrel::run
