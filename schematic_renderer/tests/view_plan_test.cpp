// What the schematic view draws of a view, worked out without GL: the bodies
// and the heads-up display with its countdown, goal message and nitro gauge.
#include "schematic_renderer/bodies.hpp"
#include "schematic_renderer/hud.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer;
using namespace rovanta_schematic_renderer::hud;
using rovanta_abstract_renderer::CameraMode;
using rovanta_abstract_renderer::PlayerNames;
namespace camera_mode = rovanta_abstract_renderer::camera_mode;
namespace render_view = rovanta_model::render_view;
namespace texts = rovanta_abstract_renderer::ui::texts;
using Colour = color::Color<float>;

// Edge inputs for the plans: a NaN ball position and the extremes of tick counts and tick rates.
constexpr float nan_f = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t i64_min = std::numeric_limits<std::int64_t>::min();

// Player 0's score is green and player 1's is red in every plan below.
const Colour white{1, 1, 1, 1}, black{0, 0, 0, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1};

// The position follows from the id as (id, 1, -id), which the expected bodies below rely on.
render_view::Robot robot(std::uint64_t id, std::uint64_t player, double nitro, bool applying = false) {
  render_view::Robot r;
  r.id = id;
  r.player_index = player;
  r.position = {double(id), 1, -double(id)};
  r.radius = 1;
  r.nitro = nitro;
  if (applying) r.applied_nitro = geom::Vec3<double>{0, 0, 1};
  return r;
}

render_view::Game base_view() {
  render_view::Game view;
  view.ticks_per_second = 60;
  view.scores = {2, 5};
  // Robot 3 has player index 4, so the plans must handle an index that is neither 0 nor 1.
  view.robots = {robot(1, 0, 37.9), robot(2, 1, 100, true), robot(3, 4, 0)};
  view.ball.position = {0, 2, 1};
  view.ball.radius = 2;
  return view;
}

const PlayerNames names{"Alpha", "Beta"};
// Every text measures 100 pixels wide.
const TextWidth width = [](std::string_view, float) { return 100.0f; };
const geom::Vec2<float> screen{1280, 720};

// The title sits centred at x 640, y 688. Player 0's score is green at x 558 and player 1's is red
// at x 722, both 48 pixels high.
std::vector<HudElement> scores(std::string title = "SCORES") {
  return {HudText{title, {640, 688}, 0.5f, 32, white}, HudText{"2", {558, 672}, 1, 48, green},
          HudText{"5", {722, 672}, 0, 48, red}};
}

// Appends b to a copy of a, so a case can write scores() plus its own elements.
std::vector<HudElement> operator+(std::vector<HudElement> a, const std::vector<HudElement>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// n is the bar's half-width, centred on x 640 from y 64 to 90. Nitro 37.9 gives a bar 75.8 wide,
// labelled above and carrying the whole percent, here 37%.
std::vector<HudElement> gauge(float n, const std::string& value, Colour bar) {
  return {HudText{"Nitro", {640, 96}, 0.5f, 32, black},
          HudQuad{{{{640 - n, 64}, {640 + n, 64}, {640 + n, 90}, {640 - n, 90}}}, bar},
          HudText{value, {640, 64}, 0.5f, 32, black}};
}

// These cases show that only a followed robot in the view gets a gauge, cyan for player 0 and
// yellow for player 1. A reset_ticks of -1 shows the countdown; 0 or more shows a goal message. A
// ball at z 1 credits Alpha, while z 0 or NaN credits Beta, and "rus" falls back to English.
TEST(Hud, PlansTheElementsOfEachSituation) {
  struct Case {
    std::string name;
    CameraMode mode;
    std::string locale;
    std::optional<std::int64_t> reset_ticks;
    double ball_z;
    std::vector<HudElement> expected;
  };
  const std::vector<Case> cases = {
      {"play, free camera", camera_mode::Free{}, "en", std::nullopt, 1, scores()},
      {"auto camera shows no gauge", camera_mode::Auto{}, "en", std::nullopt, 1, scores()},
      {"follow a robot not in the view", camera_mode::Follow{9}, "en", std::nullopt, 1, scores()},
      {"follow player 0's robot", camera_mode::Follow{1}, "en", std::nullopt, 1,
       scores() + gauge(37.9f, "37%", {0, 1, 1, 1})},
      {"follow player 1's robot", camera_mode::Follow{2}, "en", std::nullopt, 1,
       scores() + gauge(100, "100%", {1, 1, 0, 1})},
      {"russian", camera_mode::Follow{1}, "ru", std::nullopt, 1,
       scores("СЧЁТ") + std::vector<HudElement>{HudText{"Нитро", {640, 96}, 0.5f, 32, black},
                                                 HudQuad{{{{640 - 37.9f, 64}, {640 + 37.9f, 64}, {640 + 37.9f, 90},
                                                           {640 - 37.9f, 90}}},
                                                         {0, 1, 1, 1}},
                                                 HudText{"37%", {640, 64}, 0.5f, 32, black}}},
      {"a longer code beginning with ru is english", camera_mode::Free{}, "rus", std::nullopt, 1, scores()},
      {"countdown", camera_mode::Free{}, "en", -1, 1,
       scores() + std::vector<HudElement>{HudText{"3", {640, 360}, 0.5f, 96, black}}},
      {"goal pause, ball on the +z side", camera_mode::Free{}, "en", 0, 1,
       scores() + std::vector<HudElement>{HudText{"Alpha", {640, 360}, 0.5f, 64, green},
                                          HudText{"scored", {640, 328}, 0.5f, 32, green}}},
      {"goal pause, ball exactly at z = 0", camera_mode::Free{}, "ru", 120, 0,
       scores("СЧЁТ") + std::vector<HudElement>{HudText{"Beta", {640, 360}, 0.5f, 64, red},
                                                 HudText{"забил гол", {640, 328}, 0.5f, 32, red}}},
      {"goal pause, ball z not a number", camera_mode::Free{}, "en", 5, nan_f,
       scores() + std::vector<HudElement>{HudText{"Beta", {640, 360}, 0.5f, 64, red},
                                          HudText{"scored", {640, 328}, 0.5f, 32, red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    render_view::Game view = base_view();
    view.reset_ticks = c.reset_ticks;
    view.ball.position.z = c.ball_z;
    EXPECT_EQ(hud_plan(view, c.mode, names, texts::for_locale(c.locale), screen, width), c.expected);
  }
}

// With a single score, only one digit is planned, and a tick rate of 0 yields no countdown digit
// at all.
TEST(Hud, RecordsTheModelNeverMakesStillDrawSafely) {
  render_view::Game view = base_view();
  view.scores = {7};
  view.reset_ticks = -1;
  view.ticks_per_second = 0;  // nothing to count in: no digit
  EXPECT_EQ(hud_plan(view, camera_mode::Free{}, names, texts::english, screen, width),
            (std::vector<HudElement>{HudText{"SCORES", {640, 688}, 0.5f, 32, white},
                                     HudText{"7", {558, 672}, 1, 48, green}}));
  view.robots[0].nitro = std::numeric_limits<double>::infinity();
  const auto plan = hud_plan(view, camera_mode::Follow{1}, names, texts::english, screen, width);
  // Index 3 is the quad: title, the one score, then the gauge's label and bar.
  const auto& bar = std::get<HudQuad>(plan[3]);
  // Infinite nitro is held to a half-width of 1280, the screen width, so the corner sits at 640 -
  // 1280.
  EXPECT_EQ(bar.corners[0].x, 640.0f - 1280.0f);  // as wide as the screen, not infinite
}

// At 60 ticks per second, -1 to -60 give 3, -61 to -120 give 2, and anything earlier gives 1, down
// to i64_min. A rate of 0 gives no digit, and at u64_max even i64_min is still within the first
// second.
TEST(Hud, CountdownDigitIsExactForEveryInput) {
  struct Case {
    std::int64_t t;
    std::uint64_t tps;
    std::optional<std::int64_t> digit;
  };
  const Case cases[] = {
      {-1, 60, 3},   {-60, 60, 3},  {-61, 60, 2},         {-120, 60, 2}, {-121, 60, 1},
      {-180, 60, 1}, {-181, 60, 1}, {i64_min, 60, 1},     {-1, 1, 3},    {-3, 1, 1},
      {-1, 0, std::nullopt},        {-1, u64_max, 3},     {i64_min, u64_max, 3},
      {i64_min, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(countdown_digit(c.t, c.tps), c.digit) << c.t << " at " << c.tps;
  }
}

// Negative, NaN and negative-infinite amounts read as 0. 1e19 fits in the integer percent, 1e20
// saturates it at u64_max, and 1e300 leaves the float width infinite.
TEST(Hud, NitroGaugeNeverNarrowsAnAmountItCannotHold) {
  struct Case {
    double nitro;
    NitroGauge expected;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {37.9, {37.9f, 37}},
      {0, {0, 0}},
      {-5, {0, 0}},
      {std::nan(""), {0, 0}},
      {-std::numeric_limits<double>::infinity(), {0, 0}},
      {1e19, {1e19f, static_cast<std::uint64_t>(1e19f)}},
      {1e20, {1e20f, u64_max}},
      {1e300, {inf, u64_max}},
  };
  for (const Case& c : cases) EXPECT_EQ(nitro_gauge(c.nitro), c.expected) << c.nitro;
}

// The order is the ball in grey 0.8, then only packs not respawning in blue, then robots. A
// robot's colour is at half strength unless it is applying nitro.
TEST(Bodies, BallAvailablePacksAndRobotsInTheirColours) {
  render_view::Game view = base_view();
  render_view::NitroPack ready, respawning;
  ready.position = {5, 1, 5};
  ready.radius = 0.5;
  respawning = ready;
  respawning.respawn_ticks = 10;
  view.nitro_packs = {respawning, ready};
  const std::vector<BodySphere> expected = {
      {{0, 2, 1}, 2, {0.8f, 0.8f, 0.8f, 1}},
      {{5, 1, 5}, 0.5f, {0, 0, 1, 1}},
      {{1, 1, -1}, 1, {0, 0.5f, 0, 1}},  // player 0, no nitro: half colour
      {{2, 1, -2}, 1, {1, 0, 0, 1}},     // player 1 using nitro: full colour
      {{3, 1, -3}, 1, {0.5f, 0, 0, 1}},  // any other player index is red
  };
  EXPECT_EQ(body_spheres(view), expected);
}

// Doubles beyond float range become infinities of the same sign, and NaN stays NaN.
TEST(Bodies, NarrowingSaturatesToInfinity) {
  EXPECT_EQ(narrow(1e300), std::numeric_limits<float>::infinity());
  EXPECT_EQ(narrow(-1e300), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(narrow(0.1), 0.1f);
  EXPECT_TRUE(std::isnan(narrow(std::nan(""))));
}

}  // namespace
