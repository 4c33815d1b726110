/*
 * Cuts and restores the connection of a running game by the driver's network command, and compares
 * the command's answer with the network service that the game itself holds. One game has servers
 * to come back to, the other has none.
 */
#include "core/container/DiContainer.h"
#include "drive/Commands.h"
#include "net/connection/INetworkService.h"
#include "play/support/Play.h"
#include "startup/Entrypoint.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

// An error answer is thrown, because read as a mere false it would pass for a game that is
// offline.
bool Online(drive::Commands& commands, std::string_view command) {
    const Json answer = commands.Execute(command);
    if (answer.AsObject().contains("error")) {
        throw InvalidOperationException(answer["error"].AsString());
    }
    return answer["online"].AsBool();
}

TEST(NetworkSwitch, TheConnectionGoesAndComesBackDuringADrive) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(Play::Online(saves));
    game.ReachHome();
    const net::INetworkService& network = game.Game().Entry().Container().Get<net::INetworkService>();
    ASSERT_TRUE(network.IsOnline());
    drive::Commands commands(game);

    EXPECT_FALSE(Online(commands, "network off"));
    EXPECT_FALSE(network.IsOnline());
    EXPECT_FALSE(Online(commands, "network off"));
    // The pings that follow find no connection either.
    game.Step(900);
    EXPECT_FALSE(network.IsOnline());

    EXPECT_TRUE(Online(commands, "network on"));
    EXPECT_TRUE(network.IsOnline());
    EXPECT_TRUE(commands.Execute("network sideways").AsObject().contains("error"));
}

TEST(NetworkSwitch, WithoutServersTheConnectionComesBackOffline) {
    SaveFolder saves;
    saves.WriteVeteran();
    Play game(saves);
    game.ReachHome();
    drive::Commands commands(game);
    EXPECT_FALSE(Online(commands, "network off"));
    // The command is accepted without an error, yet the answer stays false, since this game was
    // started without servers to reach.
    EXPECT_FALSE(Online(commands, "network on"));
    EXPECT_THAT(game.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace kestrel
