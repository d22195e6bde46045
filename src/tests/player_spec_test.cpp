/*
 * Checks how a player spec becomes a player at start-up. parse_tcp_spec reads the tcp form.
 * bind_player_port puts a TCP player's listener into the shared StartupState. build_player makes
 * the player and moves out of that state what it uses: the listener, the keyboard slot and camera,
 * and its dump and time-used files. One state serves every call of a start, so call order decides
 * ownership: ports are bound before players are built, and a later keyboard player takes the slot
 * over.
 */
#include "rovanta/player_spec.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

using rovanta::StartupState;

TEST(PlayerSpec, TcpFormGivesPortAndStrictness) {
  struct Case {
    std::string spec;
    bool ok;
    std::uint16_t port;
    bool strict;
  };
  // Per the table, "tcp-tcp-5-strict-strict" still gives port 5, strict; "-Strict" is refused, so
  // case matters; 70000 is past 65535. The strict column of refused rows is never checked.
  const Case cases[] = {
      {"tcp-31001", true, 31001, false},   {"tcp-31001-strict", true, 31001, true},
      {"tcp-tcp-5-strict-strict", true, 5, true}, {"tcp-65535", true, 65535, false},
      {"tcp-", false, 0, false},           {"tcp-70000", false, 0, false},
      {"tcp-31001-Strict", false, 0, false}, {"tcp--strict", false, 0, true},
  };
  for (const Case& c : cases) {
    auto spec = rovanta::parse_tcp_spec(c.spec);
    ASSERT_EQ(spec.has_value(), c.ok) << c.spec;
    if (c.ok) {
      EXPECT_EQ(spec->port, c.port) << c.spec;
      EXPECT_EQ(spec->strict, c.strict) << c.spec;
    }
  }
  // The expected strict limits: 22 s for 100 ticks and 380 s for 18000.
  EXPECT_EQ(rovanta::strict_time_limit_seconds(100), 22.0);
  EXPECT_EQ(rovanta::strict_time_limit_seconds(18000), 380.0);
}

TEST(PlayerSpec, LastKeyboardPlayerOwnsTheSlotAndTheCamera) {
  rovanta_model::Options options;
  options.team_size = 3;
  StartupState state(options);
  auto first = rovanta::build_player(0, "keyboard", state);
  ASSERT_TRUE(state.keyboard.has_value());
  EXPECT_EQ(state.keyboard->player_index, 0u);
  // With three robots a team, the expected camera robots are 1 for player 0 and 4 for player 1, so
  // index times team size plus one fits both.
  EXPECT_EQ(state.camera_follow_robot, 1u);
  auto second = rovanta::build_player(1, "keyboard", state);
  EXPECT_EQ(state.keyboard->player_index, 1u);
  EXPECT_EQ(state.camera_follow_robot, 4u);

  // Only the slot's map is written by the viewer: the first player stays idle.
  (*state.keyboard->actions.borrow_mut())[4] = rovanta_model::Action{{1.0, 0.0, 2.0}, 15.0, true};
  // Key 4 is written into the one shared map, yet only the player built last reads it.
  EXPECT_TRUE(first->get_action({}, {})->actions.empty());
  EXPECT_EQ(second->get_action({}, {})->actions.size(), 1u);
}

TEST(PlayerSpec, OnlyTcpPlayersTakeTheirFiles) {
  const auto folder = std::filesystem::temp_directory_path() / ("player-spec-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto file = [&](const char* name) { return *prelude::File::create((folder / name).string()); };
  rovanta_model::Options options;
  StartupState state(options);
  state.dump_files = {file("0.dump"), file("1.dump")};
  state.tl_files = {file("0.tl"), file("1.tl")};

  for (const char* spec : {"empty", "helper", "go_to_ball"}) {
    auto player = rovanta::build_player(0, spec, state);
    ASSERT_NE(player, nullptr);
    // Built-in kinds take neither file, so both stay in the state for the same slot.
    EXPECT_TRUE(state.dump_files[0].has_value()) << spec;
    EXPECT_TRUE(state.tl_files[0].has_value()) << spec;
  }
  // Port 0: the system picks a free one.
  auto relaxed = rovanta::build_player(0, "tcp-0", state);
  // A relaxed TCP player takes only its dump; the strict one below takes the time-used file too.
  EXPECT_FALSE(state.dump_files[0].has_value());
  EXPECT_TRUE(state.tl_files[0].has_value());
  auto strict = rovanta::build_player(1, "tcp-0-strict", state);
  EXPECT_FALSE(state.dump_files[1].has_value());
  EXPECT_FALSE(state.tl_files[1].has_value());

  strict->finish();
  strict.reset();
  relaxed.reset();
  std::filesystem::remove_all(folder);
}

// The ports are bound before the output files are made; the TCP player then
// listens on the port bound for it, and other kinds bind nothing.
TEST(PlayerSpec, TcpPlayerListensOnThePortBoundBeforeIt) {
  rovanta_model::Options options;
  StartupState state(options);
  rovanta::bind_player_port(0, "helper", state);
  rovanta::bind_player_port(1, "tcp-0-strict", state);  // the system picks a free port
  EXPECT_FALSE(state.listeners[0].has_value());
  ASSERT_TRUE(state.listeners[1].has_value());
  const std::uint16_t port = state.listeners[1]->port();
  EXPECT_NE(port, 0);
  auto player = rovanta::build_player(1, "tcp-0-strict", state);
  // build_player moves the bound listener out of the state, so a second build finds none.
  EXPECT_FALSE(state.listeners[1].has_value()) << "the player took it";
  EXPECT_FALSE(tessaro::player::tcp::Listener::try_bind(port).has_value()) << "the player listens on it";
  player->finish();
  player.reset();
  EXPECT_TRUE(tessaro::player::tcp::Listener::try_bind(port).has_value()) << "released with the player";
}

}  // namespace
