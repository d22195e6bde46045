#pragma once
// The fixed physics of every match. The rules record publishes the same values
// to the strategies; the tick uses these constants, never the record.
#include <cstdint>

namespace rovanta_model::constants {

inline constexpr std::uint64_t ticks_per_second = 60;
inline constexpr std::uint64_t microticks_per_tick = 100;
// 1 / 60 / 100, evaluated in this order.
inline constexpr double microtick_dt = 1.0 / static_cast<double>(ticks_per_second) /
                                       static_cast<double>(microticks_per_tick);

inline constexpr double robot_min_radius = 1.0;
inline constexpr double robot_max_radius = 1.05;
inline constexpr double robot_max_jump_speed = 15.0;
inline constexpr double robot_acceleration = 100.0;
inline constexpr double robot_nitro_acceleration = 30.0;
inline constexpr double robot_max_ground_speed = 30.0;
inline constexpr double robot_arena_e = 0.0;
inline constexpr double robot_radius = 1.0;
inline constexpr double robot_mass = 2.0;
inline constexpr std::uint64_t reset_ticks = 120;
inline constexpr double ball_arena_e = 0.7;
inline constexpr double ball_radius = 2.0;
inline constexpr double ball_mass = 1.0;
inline constexpr double min_hit_e = 0.4;
inline constexpr double max_hit_e = 0.5;
inline constexpr double max_entity_speed = 100.0;
inline constexpr double max_nitro_amount = 100.0;
inline constexpr double start_nitro_amount = 50.0;
inline constexpr double nitro_point_velocity_change = 0.6;
inline constexpr double nitro_pack_x = 20.0;
inline constexpr double nitro_pack_y = 1.0;
inline constexpr double nitro_pack_z = 30.0;
inline constexpr double nitro_pack_radius = 0.5;
inline constexpr double nitro_pack_amount = 100.0;
inline constexpr std::uint64_t nitro_pack_respawn_ticks = 600;
inline constexpr double gravity = 30.0;

// Threshold below which lengths count as zero.
inline constexpr double eps = 1e-5;

// Per micro-tick gravity: position y falls by gravity * dt * dt / 2, velocity
// y by gravity * dt (4.1666666666666667e-07 and 0.005).
inline constexpr double gravity_fall_per_microtick = gravity * microtick_dt * microtick_dt / 2.0;
inline constexpr double gravity_speed_per_microtick = gravity * microtick_dt;

// Hit flashes: life = min(|dv| * 0.01 * e, 0.3), shown when above 0.1.
inline constexpr double hit_life_factor = 0.01;
inline constexpr double hit_max_life = 0.3;
inline constexpr double hit_min_life = 0.1;

// Ball spin on a bounce: blend towards 0.1 * cross(n * r, v) with weight 0.7.
inline constexpr double ball_spin_factor = 0.1;
inline constexpr double ball_spin_blend = 0.7;
inline constexpr double ball_spin_kept = 1.0 - ball_spin_blend;

static_assert(microtick_dt == 0.00016666666666666666);
static_assert(gravity_fall_per_microtick == 4.1666666666666667e-07);
static_assert(gravity_speed_per_microtick == 0.005);
static_assert(robot_max_radius - robot_min_radius == 0.050000000000000044);
static_assert(ball_spin_kept == 0.30000000000000004);
static_assert(1.0 + ball_arena_e == 1.7);

}  // namespace rovanta_model::constants
