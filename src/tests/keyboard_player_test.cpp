/*
 * Checks that a keyboard player replies with exactly the actions the shared action cell holds:
 * nothing while the cell is empty, and no custom data.
 */
#include "rovanta/keyboard_player.hpp"

#include <gtest/gtest.h>

namespace {

TEST(KeyboardPlayer, HandsOverWhatTheMapHoldsEveryTick) {
  rovanta::ActionCell cell(std::map<std::uint64_t, rovanta_model::Action>{});
  rovanta::KeyboardPlayer player(cell);
  EXPECT_TRUE(player.get_action({}, {})->actions.empty());

  (*cell.borrow_mut())[2] = rovanta_model::Action{{1.5, -2.0, 3.0}, 15.0, true};
  // Three ticks in a row must each hand over robot 2's entry, so reading the cell does not use it
  // up.
  for (int tick = 0; tick < 3; ++tick) {
    auto reply = player.get_action({}, {});
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->actions.size(), 1u);
    const auto& action = reply->actions.at(2);
    EXPECT_EQ(action.target_velocity_x, 1.5);
    EXPECT_EQ(action.target_velocity_y, -2.0);
    EXPECT_EQ(action.target_velocity_z, 3.0);
    EXPECT_EQ(action.jump_speed, 15.0);
    EXPECT_TRUE(action.use_nitro);
    EXPECT_FALSE(reply->custom.has_value());
  }
}

}  // namespace
