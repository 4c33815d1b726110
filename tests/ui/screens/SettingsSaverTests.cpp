/*
 * Checks that changed settings are written late and together, on a flush at once, and even after
 * their saver is gone. SaverFixture puts a counting storage under a real settings service. Each
 * test changes the music flag with SetMusic, steps the runtime and then reads how many writes
 * arrived and what the last one held.
 */
#include "engine/base/Application.h"
#include "support/TestRuntime.h"
#include "ui/screens/settings/SettingsSaver.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using profile::GameSettings;
using ui::SettingsSaver;

class CountingStorage final : public profile::IGameSettingsStorage {
public:
    int Writes = 0;
    GameSettings Written;

    Task<> WriteAsync(GameSettings settings, CancellationToken) override {
        ++Writes;
        Written = settings;
        return CompletedTask();
    }
    Task<> DeleteAsync(CancellationToken) override { return CompletedTask(); }
    Task<GameSettings> ReadAsync(CancellationToken) override { return TaskFromResult(Written); }
};

struct SaverFixture {
    // Members are built before this body runs, so Runtime exists by the time PerGame is asked for
    // the Application.
    SaverFixture() { PerGame<Application>().Deterministic = true; }

    TestRuntime Runtime;
    std::shared_ptr<CountingStorage> Storage = std::make_shared<CountingStorage>();
    std::shared_ptr<profile::PlayerSettingsService> Service =
        std::make_shared<profile::PlayerSettingsService>(Storage, nullptr, Log::Null);

    void SetMusic(SettingsSaver& saver, bool on) const {
        Service->PlayerSettings().SetIsMusicEnabled(on);
        saver.Save();
    }
};

TEST(SettingsSaver, TwoQuickChangesWriteOnceWithTheLastValue) {
    SaverFixture fixture;
    SettingsSaver saver(fixture.Service);
    fixture.SetMusic(saver, false);
    // Three steps are too few for the write to land, so the second change joins the one waiting:
    // one write, holding true.
    fixture.Runtime.Step(3);
    fixture.SetMusic(saver, true);
    fixture.Runtime.Step(60);
    EXPECT_EQ(fixture.Storage->Writes, 1);
    EXPECT_TRUE(fixture.Storage->Written.IsMusicEnabled);
    EXPECT_FALSE(saver.IsWaiting());

    fixture.SetMusic(saver, false);
    fixture.Runtime.Step(60);
    EXPECT_EQ(fixture.Storage->Writes, 2) << "a change after the write lands writes again";
    EXPECT_FALSE(fixture.Storage->Written.IsMusicEnabled);
}

TEST(SettingsSaver, AFlushWritesWhatWaitsAtOnceAndOnlyOnce) {
    SaverFixture fixture;
    SettingsSaver saver(fixture.Service);
    saver.Flush();
    EXPECT_EQ(fixture.Storage->Writes, 0) << "nothing waits";
    fixture.SetMusic(saver, false);
    saver.Flush();
    EXPECT_EQ(fixture.Storage->Writes, 1);
    EXPECT_FALSE(fixture.Storage->Written.IsMusicEnabled);
    // Enough steps for a delayed write to land, so an unchanged count shows that the flush took
    // the waiting write with it.
    fixture.Runtime.Step(60);
    EXPECT_EQ(fixture.Storage->Writes, 1);
}

TEST(SettingsSaver, AWaitingWriteOutlivesItsSaver) {
    SaverFixture fixture;
    {
        SettingsSaver saver(fixture.Service);
        // The saver dies at the closing brace with its write still waiting.
        fixture.SetMusic(saver, false);
    }
    fixture.Runtime.Step(60);
    EXPECT_EQ(fixture.Storage->Writes, 1);
    EXPECT_TRUE(fixture.Runtime.Errors().empty());
}

} // namespace
} // namespace kestrel
