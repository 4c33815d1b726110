#pragma once

#include "drive/Driver.h"
#include "engine/base/FrameLoop.h"

#include <fstream>

namespace kestrel::bench {

/// One line a frame of a run, to find the frames that are slow and what they have in common: what the frame cost, in
/// all and phase by phase in processor time of the main thread, and what happened in it (the district and chunk that
/// the rider is in, the power-ups held, the programs made, meshes and textures uploaded and pictures decoded on the
/// spot, sounds started, files of the player's written). The first line names the columns.
class FrameLog {
public:
    /// `data` is the player's folder, whose files are watched for writes.
    FrameLog(const std::filesystem::path& file, std::filesystem::path data);

    /// Just before the frame, once its input is given.
    void Begin();
    /// Just after it, with its time as the measurement took it.
    void End(const drive::Driver& driver, double wallMilliseconds);

private:
    static constexpr std::size_t Phases = static_cast<std::size_t>(FramePhase::Destroy) + 1;

    [[nodiscard]] std::filesystem::file_time_type LastWrite() const;

    std::ofstream _out;
    std::filesystem::path _data;
    std::vector<Subscription> _phaseEnds;
    std::array<double, Phases> _endedAt{};
    double _startedAt = 0;
    double _processStartedAt = 0;
    int _decoded = 0;
    int _sounds = 0;
    std::filesystem::file_time_type _written;
    std::int64_t _frame = 0;
};

} // namespace kestrel::bench
