/*
 * Runs the test lab systems for a known number of frames and checks what they leave behind: metric
 * samples in a JSON document, requests to change the game state, or entities that mark the phase
 * of a UI step. The metrics system writes through a writer into a string, which can be parsed only
 * after the writer is disposed and the brackets are closed. Delta time is fixed by the fixture or
 * the test, so frame counts convert straight into seconds. The step tests pair a sequencer, which
 * issues steps, with a system that carries each one through its phases.
 */
#include "debug/testlab/ScenarioDriverSystems.h"
#include "debug/testlab/TestingMetricsSystem.h"
#include "engine/json/Json.h"
#include "run/SystemsFixture.h"
#include "run/flow/RunEvents.h"

namespace kestrel::debug {
namespace {

using run::GameState;
using testing::ElementsAre;
using testing::ElementsAreArray;

class StringStream final : public IResultsStream {
public:
    void Write(std::span<const std::byte> bytes) override {
        Text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::string Text;
};

// Leaves out the measured value, which for memory depends on the machine. The defaulted comparison
// lets a test match whole samples at once.
struct Sample {
    int Timestamp;
    std::string Key;
    bool operator==(const Sample&) const = default;
};

class TestingSystems : public run::SystemsFixture {
protected:
    // Both deltas get the same 1/60 of a second, so scaled and unscaled time agree: 60 frames make
    // about one second.
    TestingSystems() { _shared.Time.Delta = _shared.Time.DeltaUnscaled = 1.0f / 60; }

    /// The samples of a closed document, less the per-frame ones.
    [[nodiscard]] std::vector<Sample> Samples(bool perFrame = false) const {
        // Needs a disposed writer and at least one sample, since it parses the full text and reads
        // its `data` array.
        std::vector<Sample> samples;
        const Json document = Json::Parse(_stream->Text);
        for (const Json& sample : document["data"].AsArray()) {
            if (perFrame || sample["key"].AsString() != "frame_rate_ms") {
                samples.push_back({static_cast<int>(sample["timestamp"].AsInt64()), sample["key"].AsString()});
            }
        }
        return samples;
    }

    // Has to stay above `_writer`, whose initialiser uses it: members are initialised in the order
    // of their declaration.
    std::shared_ptr<StringStream> _stream = std::make_shared<StringStream>();
    std::shared_ptr<MetricTestlabWriter> _writer = std::make_shared<MetricTestlabWriter>(_stream);
};

TEST_F(TestingSystems, DefaultMetricsSampleTheFrameRateEverySecondAndTheMemoryEveryTwo) {
    Start(std::make_shared<TestingMetricsSystem>("Timed run", _writer, TestingMetrics::Default));
    // A little over five seconds: sixty frames of a float's 1/60 fall just short of one second.
    Frames(5 * 60 + 2);
    _writer->Dispose();
    EXPECT_EQ(Json::Parse(_stream->Text)["name"].AsString(), "Timed run");
    const std::vector<Sample> samples = Samples(true);
    // Five frame rates, at seconds 1 to 5, plus two memory values at each of seconds 2 and 4: 5 +
    // 2 * 2 = 9.
    ASSERT_EQ(samples.size(), 9U) << _stream->Text;
    // The tolerance of 20 ms is a little more than one frame of 16.7 ms, so a sample may come one
    // frame late but not two.
    const auto near = [](int ms) { return testing::AllOf(testing::Ge(ms - 20), testing::Le(ms + 20)); };
    using testing::Field;
    EXPECT_THAT(samples, ElementsAre(Field(&Sample::Key, "frame_rate_fps"), Field(&Sample::Key, "frame_rate_fps"),
                                     Field(&Sample::Key, "memory_system_mb"), Field(&Sample::Key, "memory_gc_mb"),
                                     Field(&Sample::Key, "frame_rate_fps"), Field(&Sample::Key, "frame_rate_fps"),
                                     Field(&Sample::Key, "memory_system_mb"), Field(&Sample::Key, "memory_gc_mb"),
                                     Field(&Sample::Key, "frame_rate_fps")));
    EXPECT_THAT(samples, ElementsAre(Field(&Sample::Timestamp, near(1000)), Field(&Sample::Timestamp, near(2000)),
                                     Field(&Sample::Timestamp, near(2000)), Field(&Sample::Timestamp, near(2000)),
                                     Field(&Sample::Timestamp, near(3000)), Field(&Sample::Timestamp, near(4000)),
                                     Field(&Sample::Timestamp, near(4000)), Field(&Sample::Timestamp, near(4000)),
                                     Field(&Sample::Timestamp, near(5000))));
    const Json first = Json::Parse(_stream->Text)["data"].AsArray().front();
    EXPECT_NEAR(first["value"].AsFloat(), 60, 1);
}

TEST_F(TestingSystems, DetailedMetricsLeadEveryFrameWithItsDuration) {
    Start(std::make_shared<TestingMetricsSystem>("Timed run", _writer, TestingMetrics::Detailed));
    Frames(3);
    _writer->Dispose();
    // Timestamps are cut to whole milliseconds, not rounded: one frame is 16.67 ms and gives 16.
    // Three frames stay far below a second, so no periodic sample joins them.
    EXPECT_THAT(Samples(true),
                ElementsAre(Sample{16, "frame_rate_ms"}, Sample{33, "frame_rate_ms"}, Sample{50, "frame_rate_ms"}));
}

TEST_F(TestingSystems, WithoutMetricsTheDocumentHoldsOnlyTheName) {
    Start(std::make_shared<TestingMetricsSystem>(std::nullopt, _writer, TestingMetrics::None));
    // 200 frames are over three seconds, enough for several periodic samples if they were on. The
    // absent name is still written, as null.
    Frames(200);
    _writer->Dispose();
    EXPECT_EQ(_stream->Text, "{\n  \"name\": null\n}\n");
}

TEST_F(TestingSystems, ASecondRunGoesOnInTheSameDocument) {
    const auto metrics = std::make_shared<TestingMetricsSystem>("Deaths", _writer, TestingMetrics::Default);
    Start(metrics);
    Frames(90);
    // A second Init stands for the next run. The name must not be written again, since the writer
    // refuses fields once there are samples.
    _systems.Init();
    Frames(92);
    _writer->Dispose();
    EXPECT_EQ(Json::Parse(_stream->Text)["name"].AsString(), "Deaths");
    const std::vector<Sample> samples = Samples();
    // 90 + 92 frames are just over three seconds: three frame rates and, at second 2, two memory
    // values. Had the clock begun again at the second Init, the last sample could not lie near
    // 3000.
    ASSERT_EQ(samples.size(), 5U) << _stream->Text;
    EXPECT_NEAR(samples[4].Timestamp, 3000, 20);
    EXPECT_THAT(_game.Errors(), testing::IsEmpty());
}

TEST_F(TestingSystems, TheScenarioClockRunsOverEveryStateFromTheFirstRun) {
    Start(std::make_shared<ChangeStateAfterScenarioTimeSystem>(1.0f, GameState::Terminate, GameState::Run));
    // Sets the state anew before each frame and adds up the requests seen after it, so one call
    // covers a stretch of time in one state.
    const auto requestsAfter = [&](GameState state, int frames) {
        int requests = 0;
        for (; frames > 0; --frames) {
            _shared.State.Current = state;
            Frame();
            requests += _shared.Events.Count<run::StateChangeEvent>();
        }
        return requests;
    };
    // Two seconds at Home exceed the limit of one, yet nothing is asked for, because the clock
    // waits for the first Run.
    EXPECT_EQ(requestsAfter(GameState::Home, 120), 0);
    EXPECT_EQ(requestsAfter(GameState::Run, 30), 0);
    EXPECT_EQ(requestsAfter(GameState::RunOver, 20), 0);
    // Between two states there is none, and nothing can be asked for.
    EXPECT_EQ(requestsAfter(GameState::None, 20), 0);
    // The clock has 30 + 20 + 20 = 70 frames by now, about 1.17 s. The limit passed during None,
    // so the request was held back until this first frame with a state. It is made once: the two
    // seconds of Run that follow add none.
    EXPECT_EQ(requestsAfter(GameState::Home, 1), 1);
    EXPECT_EQ(requestsAfter(GameState::Run, 120), 0);
}

TEST(UIInteractionScenarioConfig, DurationCountsEveryWait) {
    UIInteractionScenarioConfig config;
    EXPECT_EQ(config.Duration(), 0);
    config.Steps = {{ui::StepType::ShowShop, 2}, {ui::StepType::ShowNavBar, 2}, {ui::StepType::ShowMainMenu, 2}};
    // The steps' own waits make up 2 + 2 + 2 = 6 of the 18 seconds; the rest comes from the waits
    // the config adds around them. Without steps those don't count either, hence the zero above.
    EXPECT_EQ(config.Duration(), 18);
}

TEST_F(TestingSystems, StepsAreSetUpActedOnEndedAndPausedOneAtATime) {
    _shared.Time.Delta = 0.25f;
    const auto config = std::make_shared<UIInteractionScenarioConfig>();
    config->Steps = {{ui::StepType::None, 2}, {ui::StepType::None, 2}};
    Start(
        std::make_shared<TestingUITaskSequencerSystem>(config),
        std::make_shared<TestingUIInteractionsSystem>(config->StepInitializationToTriggerDelay, config->StepsInterval));
    // What each frame, of a quarter second, leaves of the steps.
    std::vector<std::string> log;
    std::map<Entity, std::string> phases;
    for (int frame = 1; frame <= 60; ++frame) {
        Frame();
        std::map<Entity, std::string> now;
        for (const Entity step : _world.Filter<UITestInteractionComponent>()) {
            // The interval is looked at first, so a step that also still carries the trigger
            // counts as ending.
            now[step] = _world.Has<IntervalComponent>(step)    ? "end"
                        : _world.Has<TriggeredComponent>(step) ? "execute"
                                                               : "init";
        }
        // Compares with the frame before, so the log holds changes only. A reused entity shows up
        // as a change of phase from end to init, not as gone.
        for (const auto& [step, phase] : phases) {
            if (!now.contains(step)) {
                log.push_back(fmt::format("gone {}", frame));
            }
        }
        for (const auto& [step, phase] : now) {
            if (!phases.contains(step) || phases[step] != phase) {
                log.push_back(fmt::format("{} {}", phase, frame));
            }
        }
        phases = now;
    }
    // The load wait ends at 5 s; a wait of the sequencer ends at 0, one of a step's strictly below it. The second
    // step is issued in the frame in which the first is deleted, and takes its entity.
    EXPECT_THAT(log,
                ElementsAreArray({"init 21", "execute 25", "end 33", "init 37", "execute 41", "end 49", "gone 53"}));
    EXPECT_EQ(_world.Filter<UITestInteractionComponent>().Count(), 0);
}

TEST_F(TestingSystems, AWalkWithoutStepsOnlyWaits) {
    _shared.Time.Delta = 0.25f;
    Start(std::make_shared<TestingUITaskSequencerSystem>(std::make_shared<UIInteractionScenarioConfig>()),
          std::make_shared<TestingUIInteractionsSystem>(1.0f, 1.0f));
    // 19 frames are 4.75 s, one frame short of the end of the 5 s load wait, so its delay entity
    // is still there. The 40 frames after that reach 14.75 s, by when it has gone and no step has
    // taken its place.
    Frames(19);
    EXPECT_EQ(_world.Filter<DelayComponent>().Count(), 1);
    Frames(40);
    EXPECT_EQ(_world.Filter<DelayComponent>().Count(), 0);
    EXPECT_EQ(_world.Filter<UITestInteractionComponent>().Count(), 0);
}

} // namespace
} // namespace kestrel::debug
