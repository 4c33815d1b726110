#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

/// Each measurement plays the real game on fixed seeds and prints its figures beside their goals. Each wants a process
/// of its own, as some read the process's peak memory. `data` is an empty folder for the player's files.
namespace kestrel::bench {

/// The cost of the game without drawing, early and late in a run of half an hour: the least of three plays of it,
/// minute by minute.
void MeasureLogic(const std::filesystem::path& data);
/// Frame times, triangles and draws in each district, drawn off screen as fast as possible, until each of the four
/// districts has had `framesEach` frames (or the run has had 16 times that).
/// Without `qualityLevel`, at the level that the game picks for this machine. With `frameLog`, each frame of the run
/// is a line there, as `FrameLog` writes it.
void MeasureDrawing(const std::filesystem::path& data, std::optional<int> qualityLevel, int framesEach,
                    const std::filesystem::path& frameLog = {});
/// The frame rate of every screen that home leads to, each drawn as fast as possible for `framesEach` frames once it
/// has come in, with its turning model where it has one. Without `qualityLevel`, at the level that the game picks.
void MeasureMenus(const std::filesystem::path& data, std::optional<int> qualityLevel, int framesEach);
/// The start, the pace and the memory of the game in a window. `launched` is when the process was started.
void MeasureWindow(const std::filesystem::path& data, std::chrono::system_clock::time_point launched);
/// Memory after 5 and after 50 runs.
void MeasureManyRuns(const std::filesystem::path& data);
/// The main thread's cost of posting analytics events in a run, with the stand-in services taking the uploads.
void MeasureServices(const std::filesystem::path& data);

} // namespace kestrel::bench
