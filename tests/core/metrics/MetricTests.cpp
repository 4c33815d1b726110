/*
 * Tests the steps from measured frame times to reported metrics. Buffers reduce many values to
 * means and extremes, collectors turn them into keyed samples once an interval is full, and
 * samplers convert a counter to the unit asked for.
 */
#include "core/metrics/MetricCollectors.h"
#include "engine/base/Math.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

TEST(MetricBufferHistogram, EstimatesTheMeansOfTheTails) {
    MetricBufferHistogram histogram({100, 0}, 100);
    float all = 1, percent = 1, permille = 1;
    // An empty histogram returns false and still overwrites the outputs, which start at 1 to show
    // it.
    EXPECT_FALSE(histogram.EstimateMeansHigh(all, percent, permille));
    EXPECT_EQ(all + percent + permille, 0);

    for (int i = 0; i < 999; ++i) {
        histogram.Add(i < 990 ? 16.7f : 40);
    }
    histogram.Add(Infinity);
    // A value counts as the lower edge of its bucket, here one unit wide, and infinity lands in
    // the last one, 99. The mean is (990 * 16 + 9 * 40 + 99) / 1000 = 16.299, that of the top ten
    // values (9 * 40 + 99) / 10 = 45.9.
    ASSERT_TRUE(histogram.EstimateMeansHigh(all, percent, permille));
    EXPECT_THAT((std::vector{all, percent, permille}),
                testing::Pointwise(testing::FloatNear(1e-3f), {16.299f, 45.9f, 99.0f}));
    histogram.Add(-5);
    // The negative value lands in bucket 0, so the lowest ten values average (0 + 9 * 16) / 10 =
    // 14.4.
    histogram.EstimateMeansLow(all, percent, permille);
    EXPECT_FLOAT_EQ(percent, 14.4f);
    EXPECT_EQ(permille, 0);
}

TEST(MetricBufferWindow, KeepsTheLatestValues) {
    MetricBufferWindow window(4);
    for (const float value : {1, 2, 3, 4, 5, 6}) {
        window.Add(value);
    }
    float avg = 0, min = 0, max = 0;
    int count = 0;
    ASSERT_TRUE(window.Average(avg, min, max, count));
    EXPECT_EQ(std::tuple(avg, min, max, count), std::tuple(4.5f, 3.0f, 6.0f, 4));
}

TEST(MetricCollectors, ReportOncePerIntervalUnderTheirKeys) {
    TestRuntime game;
    MetricAverageCollector average("load", MetricSampler::FramerateAsMilliseconds(), TimeSpan::FromSeconds(1));
    MetricFramerateCollector rate("rate");
    std::vector<MetricSample> samples;
    // The first two frames fill one second, which gives the mean 500 ms and the rate 2. The third
    // opens a new interval and reports nothing.
    for (const float delta : {0.25f, 0.75f, 0.5f}) {
        game.Step(1, delta);
        average.CollectSamples(delta, samples);
        rate.CollectSamples(delta, samples);
    }
    std::vector<std::string> lines;
    for (const MetricSample& sample : samples) {
        lines.push_back(fmt::format("{} {}", MetricKey::AsJsonString(sample.Key), sample.Value));
    }
    EXPECT_THAT(lines, testing::ElementsAre(R"("load" 500)", R"("load.min" 250)", R"("load.max" 750)", R"("rate" 2)"));
    EXPECT_EQ(MetricKey::Make("load").ID, 1);
    EXPECT_EQ(MetricKey::AsName({99}), "invalid");
}

TEST(MetricSampler, ConvertsCountersToTheUnitAskedFor) {
    const ProfilerRecorder nanoseconds{CounterUnit::Nanoseconds, [] { return 2e7; }};
    // 2e7 ns are 20 ms, and 1000 / 20 gives 50 frames per second.
    EXPECT_FLOAT_EQ(MetricSampler::RecorderAs(nanoseconds, MetricUnit::Milliseconds).Sample(MetricUnit::FPS), 50);
    const float megabytes = MetricSampler::RecorderAs("Memory", "System Used Memory", MetricUnit::Megabytes).Sample();
    EXPECT_THAT(megabytes, testing::AllOf(testing::Gt(1), testing::Lt(10'000)));
}

} // namespace
} // namespace kestrel
