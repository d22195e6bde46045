/*
 * Computes the world matrix of each of a robot's six parts for one frame from PoseInput: the
 * robot, the ball, the arena, the tick and the robot's RobotState. timing() turns the tick and
 * speed into a gait phase and strength. up_direction() mixes the surface normal, world up, a
 * velocity lean and a tumble spin stored in RobotState. The body frame is built from that up and a
 * facing between the ball and the movement, and legs(), hands() and head() each build on it.
 * fresh_state() makes the tumble state that up_direction later reads.
 */
#include "fancy_renderer/robot/pose.hpp"

#include "model/constants.hpp"
#include "model/distance_and_normal.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rovanta_fancy_renderer::robot {
namespace {

using geom::Mat4;
using geom::Vec3;
using M = Mat4<float>;
using V3 = Vec3<float>;
using D3 = Vec3<double>;

// A robot at its top ground speed walks with the full gait and leans fully.
constexpr double full_gait_speed = rovanta_model::constants::robot_max_ground_speed;

V3 to_f32(const D3& v) { return {float(v.x), float(v.y), float(v.z)}; }
D3 to_f64(const V3& v) { return {double(v.x), double(v.y), double(v.z)}; }

M translate(const V3& v) { return M::translate(v); }
M translate(float x, float y, float z) { return M::translate({x, y, z}); }
M scale(float k) { return M::scale_uniform(k); }
M frame(const V3& x, const V3& y, const V3& z) { return M::from_orts(x, y, z); }

V3 origin_of(const M& m) {
  const auto p = m * geom::Vec4<float>{0.0f, 0.0f, 0.0f, 1.0f};
  return {p.x, p.y, p.z};
}

// Turns from the ball towards the movement as the ball gets farther: `weight`
// maps the ball distance (below 50) to the share of the movement.
template <typename Weight>
D3 facing(const D3& to_ball, const D3& movement, Weight weight) {
  const double distance = to_ball.len();
  // Beyond 50 units the raw movement vector is returned unnormalised; every caller normalises it.
  // For example, at distance 25 with weight r the result is half ball direction and half movement
  // direction.
  if (distance / 50.0 < 1.0) {
    const double w = weight(distance / 50.0);
    return to_ball / distance * (1.0 - w) + movement / movement.len() * w;
  }
  return movement;
}

struct Timing {
  float phase;
  bool walking;
  float gait;  // 0 airborne, up to 1 at full speed
  float bob_a;
  float bob_b;
};

Timing timing(const PoseInput& in) {
  Timing t{};
  // The phase is seconds times 12 radians; at 60 ticks per second, tick 30 gives 6.
  t.phase = float(in.current_tick) / float(in.ticks_per_second) * 12.0f;
  // A robot with no last touch, or one whose last touch has y below 0.1, gets no gait.
  t.walking = in.robot.last_touch.has_value() && !(in.robot.last_touch->y < 0.1);
  // The gait is speed over top ground speed, capped at 1.
  t.gait = t.walking ? float(std::min(in.robot.velocity.len() / full_gait_speed, 1.0)) : 0.0f;
  // The two bobs run at twice the step frequency and differ only in phase offset.
  t.bob_a = std::sin(2.0f * t.phase + 0.5f);
  t.bob_b = std::sin(2.0f * t.phase + 0.1f);
  return t;
}

// The robot's up: the surface normal blended with world up near a surface
// (leaning into the velocity while walking), the tumble far from all of them.
V3 up_direction(const PoseInput& in, const Timing& t, double rf, const rovanta_model::DistanceAndNormal& near) {
  const double d = near.distance;
  D3 up0{0.0, 1.0, 0.0};
  if (d / 5.0 < 1.0) {
    // Touching the surface (d = 0) gives equal parts surface normal and world up, rising to pure
    // world up at d = 5.
    const double k = (d / 5.0) * 0.5 + 0.5;
    up0 = near.normal * (1.0 - k) + D3{0.0, 1.0, 0.0} * k;
  }
  D3 lean = {in.robot.velocity.x / full_gait_speed, in.robot.velocity.y / full_gait_speed,
            in.robot.velocity.z / full_gait_speed};
  // The lean is capped at unit length so that faster-than-maximum motion tilts no further.
  if (lean.len() > 1.0) lean = lean / lean.len();
  // The tumble angle is six radians per second since state.start_tick, applied to the stored touch
  // normal about the stored spin axis.
  const double spin =
      (double(in.current_tick) - double(in.state.start_tick)) / double(in.ticks_per_second) * 6.0;
  const auto rotation = Mat4<double>::rotate(in.state.spin_axis, spin);
  const auto spun4 = rotation * in.state.touch_normal.extend(1.0);
  const D3 spun{spun4.x, spun4.y, spun4.z};
  // At contact (d = rf) blend is 0 and only the grounded up counts; at rf + 5 and beyond only the
  // tumble counts. For example, rf = 1 and d = 3.5 give an even mix.
  const double blend = (d - rf) / 5.0;
  D3 up = spun;
  if (blend < 1.0) {
    const D3 w = (up0 + (lean * double(t.gait)) * 0.5).normalize();
    up = spun * blend + w * (1.0 - blend);
  }
  return to_f32(up.normalize());
}

std::pair<M, M> legs(const PoseInput& in, const Timing& t, const V3& pf, const V3& up, const D3& to_ball,
                     const D3& movement, float rf) {
  const auto near = rovanta_model::DistanceAndNormal::to_arena(in.arena, in.robot.position);
  const double d = near.distance;
  // The legs take an up halfway between the body's up and world up, then blend it toward the
  // surface normal near contact, as up_direction does.
  const D3 w = to_f64((up + V3{0.0f, 1.0f, 0.0f}).normalize());
  const double blend = (d - double(rf)) / 5.0;
  D3 h = blend < 1.0 ? w * blend + near.normal * (1.0 - blend) : w;
  // Clamping h.y keeps the leg frame's up with a positive vertical part.
  h.y = std::max(0.1, h.y);
  const V3 leg_up = to_f32(h.normalize());
  // The weight 0.5 + 0.5r keeps at least half of the movement direction in the legs' facing even
  // right next to the ball.
  const V3 leg_facing = to_f32(facing(to_ball, movement, [](double r) { return 0.5 + 0.5 * r; }).normalize());
  const V3 x2 = geom::cross(leg_up, leg_facing).normalize();
  const V3 z2 = geom::cross(x2, leg_up);
  // The hips sit half a radius below the robot's centre along the body's up.
  const M base = translate(pf + up * (-0.5f * rf)) * frame(x2, leg_up, z2);

  const auto leg = [&](float side, float u, float v) {
    if (t.walking) {
      const float lift = std::max(u, 0.0f);
      return base * translate(side * rf, (0.7f * lift - 0.25f) * rf, v * rf) * scale(0.25f) *
             M::rotate_x(lift * (v * -3.0f / 0.4f));
    }
    // When not walking, both legs tilt up to 0.5 rad as the robot rises 5 units above contact.
    const float swing = 0.5f * std::min(1.0f, float(d - double(rf)) / 5.0f);
    return base * translate(side * rf, (0.5f / rf - 0.75f) * rf, 0.0f * rf) * M::rotate_x(swing) * scale(0.25f);
  };
  // The two legs run in antiphase, cos against 1 - cos and sin against -sin. At full gait and
  // phase 0, the left leg lifts to 0.31 rf and the right stays at -0.25 rf.
  const float c = std::cos(t.phase), s = std::sin(t.phase), a = t.gait;
  return {leg(-0.2f, 0.4f * ((c + 1.0f) * a), 0.4f * ((s + 0.0f) * a)),
          leg(0.2f, 0.4f * ((1.0f - c) * a), 0.4f * ((0.0f - s) * a))};
}

// The nitro push direction, or none when there is no push or it has no
// direction (a zero vector would put NaN into both hands).
std::optional<V3> push_direction(const PoseInput& in) {
  if (!in.robot.applied_nitro) return std::nullopt;
  const double length = in.robot.applied_nitro->len();
  // NaN or infinite lengths are also refused, because the comparison fails for NaN.
  if (!(length > 0.0) || !std::isfinite(length)) return std::nullopt;
  return to_f32(in.robot.applied_nitro->normalize());
}

std::pair<M, M> hands(const PoseInput& in, const Timing& t, const V3& pf, const M& body_frame, const V3& x,
                      const V3& up, float rf) {
  if (const auto push = push_direction(in)) {
    const V3 g = *push;
    // This picks x as reference when the push points mostly upward and y otherwise, so that the
    // cross product is usually nonzero.
    V3 reference = (0.0f * g.x + g.y + 0.0f * g.z) > 0.5f ? V3{1.0f, 0.0f, 0.0f} : V3{0.0f, 1.0f, 0.0f};
    V3 side = geom::cross(g, reference);
    // Straight down the signed test picks the push axis itself as reference.
    if (!(side.len() > 0.0f)) side = geom::cross(g, V3{1.0f, 0.0f, 0.0f});
    const V3 vn = side.normalize();
    const V3 wn = geom::cross(g, vn);
    // Both hands sit half a radius to either side, 0.3 up, and 0.45 back against the push.
    const V3 h1 = pf + x * (-0.5f * rf) + up * 0.3f - (g * 1.5f) * 0.3f;
    const V3 h2 = pf + x * (0.5f * rf) + up * 0.3f - (g * 1.5f) * 0.3f;
    // The two frames are mirrored, x as g or -g and z as -vn or vn, so both hands point along the
    // push.
    return {translate(h1) * scale(0.3f) * frame(g, wn, -vn), translate(h2) * scale(0.3f) * frame(-g, wn, vn)};
  }
  const float half_pi = std::numbers::pi_v<float> / 2.0f;
  const M base = translate(pf) * body_frame;
  if (!t.walking) {
    // Each hand is lowered by 1.5 before the z turns, so it rotates about its shoulder point. The
    // shoulder offsets are in body-frame units, not scaled by rf.
    return {base * translate(-0.5f, 0.3f, 0.0f) * scale(0.3f) * M::rotate_y(0.7f) * M::rotate_z(-1.0f) *
                translate(0.0f, -1.5f, 0.0f) * M::rotate_z(half_pi),
            base * translate(0.5f, 0.3f, 0.0f) * scale(0.3f) * M::rotate_y(0.7f) * M::rotate_z(1.0f) *
                translate(0.0f, -1.5f, 0.0f) * M::rotate_z(-half_pi)};
  }
  // While walking, the hands swing opposite each other about x by up to one radian at full gait.
  const float swing = std::sin(t.phase) * t.gait;
  return {base * translate(-0.5f, 0.3f, 0.0f) * scale(0.3f) * M::rotate_x(swing) * translate(0.0f, -1.5f, 0.0f) *
              M::rotate_z(half_pi),
          base * translate(0.5f, 0.3f, 0.0f) * scale(0.3f) * M::rotate_x(-swing) * translate(0.0f, -1.5f, 0.0f) *
              M::rotate_z(-half_pi)};
}

M head(const PoseInput& in, const Timing& t, const V3& pf, const V3& up, const D3& to_ball, const D3& movement,
       float rf) {
  const float a = t.gait;
  // The head rests half a radius up and bobs only while walking, scaled by the gait.
  const float height = rf * 0.5f + (t.bob_a * 0.05f * a + t.bob_b * 0.02f * a);
  const V3 pivot = pf + up * height;
  const V3 head_up = (up + V3{0.1f, 0.0f, 0.1f}).normalize();

  const D3 movement_dir = movement / movement.len();
  const double distance = to_ball.len();
  D3 look = movement_dir;
  if (distance / 50.0 < 1.0) {
    const double w = distance / 50.0;
    // This is the same blend as facing() with linear weight: pure ball direction at distance 0,
    // pure movement at 50.
    look = to_ball / distance * (1.0 - w) + movement_dir * w;
  }
  look = look.normalize();
  const D3 up64 = to_f64(head_up);
  // The head looks down at most slightly.
  if (geom::dot(look, up64) < -0.1) {
    // Removing the excess along up sets look·up to -0.1 before renormalising. For example, -0.5
    // loses an up component of -0.4.
    look = look - up64 * ((geom::dot(look, up64) + 0.1) / geom::dot(up64, up64));
    look = look.normalize();
  }
  const V3 d3 = to_f32(look);
  const V3 x3 = geom::cross(head_up, d3).normalize();
  const V3 y3 = geom::cross(d3, x3);

  const V3 ball = to_f32(in.ball.position);
  // gap is half the clearance between the head pivot and the ball's surface.
  const float gap = ((ball - pivot).len() - rf - float(in.ball.radius)) * 0.5f;
  // Within a gap of 1 the head nods down, capped at one radian. For example, gap 0.5 gives about
  // 0.785 rad.
  const float nod = gap < 1.0f ? std::min(1.0f, (1.0f - gap) * std::numbers::pi_v<float> * 0.5f) : 0.0f;
  // The model is raised 0.5 before scaling, so the nod turns about the neck pivot.
  return translate(pivot) * frame(x3, y3, d3) * M::rotate_x(nod) * scale(0.35f) * translate(0.0f, 0.5f, 0.0f);
}

}  // namespace

RobotState fresh_state(const std::optional<geom::Vec3<double>>& last_touch, std::uint64_t tick, double angle) {
  const D3 n = last_touch.value_or(D3{0.0, 1.0, 0.0});
  // Unlike the hands' signed test, this uses |n.y|, so e is never nearly parallel to n and u is
  // nonzero.
  const D3 e = std::abs(0.0 * n.x + n.y + 0.0 * n.z) > 0.5 ? D3{1.0, 0.0, 0.0} : D3{0.0, 1.0, 0.0};
  const D3 u = geom::cross(n, e);
  const D3 v = geom::cross(u, n);
  RobotState state;
  state.start_tick = tick;
  // The spin axis lies in the plane perpendicular to the touch normal; angle picks its direction
  // within that plane.
  state.spin_axis = v * std::cos(angle) + u * std::sin(angle);
  state.touch_normal = n;
  return state;
}

Pose pose(const PoseInput& in) {
  const Timing t = timing(in);
  const float rf = float(in.robot.radius);
  const auto near = rovanta_model::DistanceAndNormal::to_arena(in.arena, in.robot.position);
  const V3 up = up_direction(in, t, double(rf), near);

  const D3 to_ball = in.ball.position - in.robot.position;
  // A robot standing still faces the ball, which also keeps movement from being a zero vector.
  const D3 movement = in.robot.velocity.len() < 1e-5 ? to_ball : in.robot.velocity;
  const V3 body_facing = to_f32(facing(to_ball, movement, [](double r) { return r; }).normalize());
  // x and z are built from up and the facing, so the frame has up as its y axis even when the
  // facing is not horizontal.
  const V3 x = geom::cross(up, body_facing).normalize();
  const V3 z = geom::cross(x, up);
  const M body_frame = frame(x, up, z);
  const V3 pf = to_f32(in.robot.position);

  Pose out{};
  // The body rises 0.1 rf plus a gait-scaled bob in its own frame.
  out.body = translate(pf) * body_frame * translate(0.0f * rf, (t.bob_a * 0.05f * t.gait + 0.1f) * rf, 0.0f * rf) *
             scale(0.35f);
  std::tie(out.left_leg, out.right_leg) = legs(in, t, pf, up, to_ball, movement, rf);
  std::tie(out.first_hand, out.second_hand) = hands(in, t, pf, body_frame, x, up, rf);
  out.head = head(in, t, pf, up, to_ball, movement, rf);
  // origin_of maps each hand's model origin to world space, which gives where each hand sits.
  out.hands = {origin_of(out.first_hand), origin_of(out.second_hand)};
  return out;
}

}  // namespace rovanta_fancy_renderer::robot
