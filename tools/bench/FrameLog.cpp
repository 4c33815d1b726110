/*
 * Writes a tab-separated table of a run by reading clocks and counters around each frame and
 * logging the differences. The constructor takes the first counts and hooks a clock reading onto
 * each frame phase. After that, Begin, the frame and End must follow in that order on one thread,
 * as the phase times come from the calling thread's own clock.
 */
#include "bench/FrameLog.h"

#include "bench/Clocks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

#include <fmt/ranges.h>

namespace kestrel::bench {
namespace {

// In the order of FramePhase's values; a name left out would still compile and leave the last
// heading empty.
constexpr std::array<std::string_view, static_cast<std::size_t>(FramePhase::Destroy) + 1> PhaseNames{
    "input",   "loads",     "tasks",  "pointer", "update", "animation",  "timeline", "late",
    "cameras", "particles", "layout", "audio",   "draw",   "endOfFrame", "destroy"};

} // namespace

FrameLog::FrameLog(const std::filesystem::path& file, std::filesystem::path data)
    : _out(file),
      _data(std::move(data)),
      _decoded(Texture::DecodedOnTheSpot()),
      _sounds(PerGame<AudioEngine>().InstanceCount()),
      _written(LastWrite()) {
    if (!_out) {
        throw IOException(fmt::format("{} cannot be written", file.string()));
    }
    // Subscribed now, each comes after what the game has hooked into its phase.
    for (std::size_t phase = 0; phase < Phases; ++phase) {
        // The callback keeps this object's address, so the log must stay where it was built.
        _phaseEnds.push_back(PerGame<FrameLoop>().On(static_cast<FramePhase>(phase),
                                                     [this, phase] { _endedAt[phase] = ThreadMilliseconds(); }));
    }
    _out << fmt::format("frame\tdistrict\tchunk\tpowerups\twall\tprocess\tmain\t{}\tprograms\tmeshes\ttextures\t"
                        "decoded\tsounds\twritten\ttriangles\tdraws\n",
                        fmt::join(PhaseNames, "\t"));
}

void FrameLog::Begin() {
    _processStartedAt = ProcessMilliseconds();
    _startedAt = ThreadMilliseconds();
}

void FrameLog::End(const drive::Driver& driver, double wallMilliseconds) {
    // Both clocks are read before the folder is walked and the row formatted, which keeps that
    // work out of the frame's cost.
    const double process = ProcessMilliseconds() - _processStartedAt;
    const double main = ThreadMilliseconds() - _startedAt;
    std::array<double, Phases> phases{};
    double from = _startedAt;
    for (std::size_t phase = 0; phase < Phases; ++phase) {
        // Stamps are points in time: a start at 100 with stamps 102 and 105 gives phases of 2 and
        // 3.
        phases[phase] = _endedAt[phase] - from;
        from = _endedAt[phase];
    }
    const int decoded = Texture::DecodedOnTheSpot();
    const int sounds = PerGame<AudioEngine>().InstanceCount();
    const std::filesystem::file_time_type written = LastWrite();
    const FrameStatistics& drawn = PerGame<RenderWorld>().Statistics;
    const std::optional<drive::RiderStatus> rider = driver.Rider();
    // Cells follow the heading's order, and without a rider three stay empty to hold their
    // columns. Each exchange stores the new count for the next row; sounds falling from 5 to 3 log
    // 0.
    _out << fmt::format("{}\t{}\t{}\t{}\t{:.3f}\t{:.3f}\t{:.3f}\t{:.3f}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\n", ++_frame,
                        rider ? rider->District : "", rider ? rider->Chunk : "",
                        rider ? fmt::format("{}", fmt::join(rider->Powerups, ",")) : "", wallMilliseconds, process,
                        main, fmt::join(phases, "\t"), drawn.ProgramsMade, drawn.MeshesUploaded, drawn.TexturesUploaded,
                        decoded - std::exchange(_decoded, decoded),
                        std::max(0, sounds - std::exchange(_sounds, sounds)), written != _written ? 1 : 0,
                        drawn.Triangles, drawn.Draws);
    _written = written;
}

std::filesystem::file_time_type FrameLog::LastWrite() const {
    std::filesystem::file_time_type last{};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_data)) {
        last = std::max(last, entry.last_write_time());
    }
    return last;
}

} // namespace kestrel::bench
