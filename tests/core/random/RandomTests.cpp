/*
 * Tests a seeded random generator against fixed sequences, a string hash against known values, and
 * weighted pickers that draw from the generator. Fixed seeds make the picks repeatable, so a
 * change in the generator's arithmetic or in the number of draws a picker takes shows up as a
 * different sequence.
 */
#include "core/random/Djb2.h"
#include "core/random/WeightedRandom.h"
#include "engine/base/Namespaces.h"

namespace kestrel {
namespace {

using Entries = std::vector<WeightedEntry<int>>;

template <class Number>
std::vector<Number> ThreeDraws(int seed, Number min, Number max) {
    DeterministicRandomizer randomizer(seed);
    // A braced list is evaluated from left to right, which keeps the draws in order.
    return {randomizer.Range(min, max), randomizer.Range(min, max), randomizer.Range(min, max)};
}

TEST(DeterministicRandomizer, GivesTheKnownSequences) {
    EXPECT_THAT(ThreeDraws(0, 0, 3), testing::ElementsAre(2, 2, 1));
    // Integers are the lower bound plus the raw draw modulo the width: 2382506810 % 10 = 0 gives
    // -5, and 3306557492 % 10 = 2 gives -3.
    EXPECT_THAT(ThreeDraws(0, -5, 5), testing::ElementsAre(-5, -3, -1));
    EXPECT_THAT(ThreeDraws(0, 0.0f, 1.0f), testing::ElementsAre(0.55472058f, 0.76986790f, 0.70198607f));

    const struct {
        int HashSeed;
        std::uint32_t Draws[3];
    } raw[] = {{0, {2382506810u, 3306557492u, 3015007204u}}, {1337, {2571404119u, 3941102646u, 2249750007u}}};
    for (const auto& [hashSeed, draws] : raw) {
        DeterministicRandomizer randomizer(hashSeed);
        for (const std::uint32_t draw : draws) {
            // An empty range returns its bound without dividing by the zero width, yet still
            // advances the state, as the next check shows.
            EXPECT_EQ(randomizer.Range(7, 7), 7);
            EXPECT_EQ(static_cast<std::uint32_t>(randomizer.Seed()[0]), draw) << hashSeed;
            EXPECT_THAT(std::vector(randomizer.Seed().begin() + 1, randomizer.Seed().end()),
                        testing::ElementsAre(0, 0, 0));
        }
    }
    // The width of this range is 4294967295, which does not fit a signed int, so it has to be
    // computed unsigned.
    EXPECT_EQ(DeterministicRandomizer::AsIntInRange(4294967294u, INT_MIN, INT_MAX), INT_MAX - 1);
    EXPECT_EQ(DeterministicRandomizer(-1).ToString(), "4294967295");
}

TEST(Djb2, HashesUtf16Units) {
    EXPECT_EQ(Djb2::Hash(""), 5381u);
    EXPECT_EQ(Djb2::Hash("a"), 177670u);
    EXPECT_EQ(Djb2::Hash("abc"), 193485963u);
    // This letter is two bytes in UTF-8 but one UTF-16 unit, so the hash takes a single step: 5381
    // * 33 + 0xE9.
    EXPECT_EQ(Djb2::Hash("é"), 5381u * 33 + 0xE9);
}

TEST(WeightedCycle, EveryCycleHoldsEachElementOnceAndNeverRepeatsAcrossItsEnd) {
    // The weight comes first in an entry. Elements with zero or negative weight still get their
    // turn in each cycle.
    WeightedRandomNonRepeatingList<int> list(Entries{{0, 1}, {-2, 2}, {5, 3}},
                                             std::make_shared<DeterministicRandomizer>(4));
    for (int cycle = 0, last = 0; cycle < 50; ++cycle) {
        const std::vector picks{list.Next(), list.Next(), list.Next()};
        EXPECT_THAT(picks, testing::UnorderedElementsAre(1, 2, 3));
        // The exchange returns the last pick of the previous cycle while storing this one's; the
        // initial 0 matches no element.
        EXPECT_NE(picks.front(), std::exchange(last, picks.back()));
    }
}

TEST(WeightedCycle, AnElementListedTwiceDoesNotStallTheCycle) {
    WeightedRandomNonRepeatingList<int> list(Entries{{1, 1}, {1, 1}, {1, 2}},
                                             std::make_shared<DeterministicRandomizer>(4));
    for (int cycle = 0; cycle < 20; ++cycle) {
        EXPECT_THAT((std::vector{list.Next(), list.Next(), list.Next()}), testing::UnorderedElementsAre(1, 1, 2));
    }
}

TEST(WeightedCycle, RoundingNeverYieldsTheDefaultValue) {
    // Taking out the huge weight leaves 8 available, where the others add up to 6.
    WeightedCycle<int> cycle(Entries{{3, 1}, {3, 2}, {1e8f, 3}});
    // Floats near 1e8 lie 8 apart, so 3 + 3 + 1e8 is rounded to 100000008.
    cycle.MarkUsed(3);
    // A value past the end falls back to the last element still available, and a negative one to
    // the first.
    EXPECT_EQ(cycle.RandomElement(100.0f), 2);
    EXPECT_EQ(cycle.RandomElement(-3.0f), 1);
    EXPECT_EQ(WeightedCycle<int>().RandomElement(0.0f), 0);
}

TEST(WeightedLoopedList, DrawsOnlyWhenThereIsAChoice) {
    const auto randomizer = std::make_shared<DeterministicRandomizer>(0);
    WeightedLoopedList<int> list(randomizer, 4);
    EXPECT_EQ(list.Next(), 0);
    list.Add({3, 7});
    EXPECT_EQ(list.Next(), 7);
    // Of the total weight 4, the first 3 belong to element 7: 0.55 * 4 = 2.2 picks 7, 0.77 * 4 =
    // 3.08 picks 8. Had the earlier calls used up a draw, this sequence would be shifted.
    list.Add({1, 8});
    // The draws are 0.55, 0.77 and 0.70 of the total weight.
    EXPECT_THAT((std::vector{list.Next(), list.Next(), list.Next()}), testing::ElementsAre(7, 8, 7));
}

} // namespace
} // namespace kestrel
