// The score board's plan: timer text, countdown digit, goal banner and the
// layout of everything on a 1280 x 720 framebuffer.
#include "fancy_renderer/ui/plan.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer::ui;
using rovanta_abstract_renderer::CameraMode;
using rovanta_abstract_renderer::PlayerNames;
namespace camera_mode = rovanta_abstract_renderer::camera_mode;
using rovanta_model::render_view::Game;

TEST(ScoreBoardTimer, CountsDownTheMatchInWholeSeconds) {
  struct Case {
    std::int32_t max_ticks;
    std::uint64_t tick;
    std::uint64_t ticks_per_second;
    std::string text;
  };
  // The cases fit floor((max_ticks - tick + 1) / ticks_per_second), held at 0. Tick 2 gives 17999
  // / 60 = 299.98, shown as 4:59, and 600 ticks at 1 per second start at 10:01. Zero ticks per
  // second shows -:--.
  const std::vector<Case> cases = {
      {18000, 0, 60, "5:00"},      {18000, 1, 60, "5:00"},      {18000, 2, 60, "4:59"},
      {18000, 17941, 60, "0:01"},  {18000, 17942, 60, "0:00"},  {18000, 99999, 60, "0:00"},
      {18000, 3000, 60, "4:10"},   {600, 0, 1, "10:01"},      {600, 1, 1, "10:00"},        {18000, 5, 0, "-:--"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(timer_text(c.max_ticks, c.tick, c.ticks_per_second), c.text) << c.tick << " at " << c.ticks_per_second;
  }
}

TEST(ScoreBoardCountdown, DigitTurnsOncePerSecondAndFades) {
  struct Case {
    std::int64_t t;
    int digit;
    float alpha;
  };
  // The digit is 3 through t = -48, 2 from -49 to -108, and 1 from -109. Alpha rises over the
  // first 18 ticks (-1 gives 1/18), holds at 1, and falls to 0 between -162 and -180, so -171
  // gives 0.5.
  const std::vector<Case> cases = {
      {-1, 3, 1.0f / 18.0f}, {-18, 3, 1.0f}, {-48, 3, 1.0f}, {-49, 2, 1.0f},  {-108, 2, 1.0f},
      {-109, 1, 1.0f},       {-162, 1, 1.0f}, {-171, 1, 0.5f}, {-180, 1, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const auto got = countdown(c.t, 60);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->digit, c.digit);
    EXPECT_NEAR(got->alpha, c.alpha, 1e-6);
  }
  // Mid-second (x = -1.5 at t = -78) the digit rests upright: a whole number of turns.
  EXPECT_NEAR(countdown(-78, 60)->rotation, -6.2831855f, 1e-5);
  // Where x crosses a whole number (t = -48) it is upside down, turning fastest
  // (10 pi radians a second, about half a radian a tick) but without a jump.
  const float a = countdown(-48, 60)->rotation, b = countdown(-49, 60)->rotation;
  // Modulo a full turn, the rotation at -48 must be within 0.05 of pi.
  EXPECT_NEAR(std::fmod(std::abs(a), 6.2831855f), 3.1415927f, 0.05f);
  // Neighbouring ticks differ by less than 0.6 radians, so the digit never jumps at the crossing.
  EXPECT_LT(std::abs(a - b), 0.6f);
  EXPECT_FALSE(countdown(-1, 0).has_value()) << "no clock, no digit";
  // The most negative tick must leave alpha at or below 0, not wrap around to a visible value.
  EXPECT_LE(countdown(INT64_MIN, 60)->alpha, 0.0f) << "a damaged log cannot overflow the fade";
}

TEST(ScoreBoardGoalBanner, SlidesUpAndFadesOverThePause) {
  struct Case {
    std::int64_t t;
    float slide;
    float alpha;
  };
  // t counts down the 120-tick pause. Slide and alpha both rise from 0 to 1 over the first 18
  // ticks (111 gives 0.5), and alpha alone fades to 0 over the last 18 (9 gives 0.5).
  const std::vector<Case> cases = {
      {120, 0.0f, 0.0f}, {111, 0.5f, 0.5f}, {102, 1.0f, 1.0f}, {60, 1.0f, 1.0f}, {9, 1.0f, 0.5f}, {0, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const auto got = goal_banner(c.t, 60);
    ASSERT_TRUE(got.has_value());
    EXPECT_NEAR(got->slide, c.slide, 1e-6);
    EXPECT_NEAR(got->alpha, c.alpha, 1e-6);
  }
  // Zero ticks per second gives no banner at all.
  EXPECT_FALSE(goal_banner(10, 0).has_value());
}

class ScoreBoardPlan : public ::testing::Test {
 protected:
  ScoreBoardPlan() {
    // Tick 2 at 60 a second shows the timer as 4:59. Robot 4 with nitro 25 is the only robot that
    // Follow can find.
    view.current_tick = 2;
    view.ticks_per_second = 60;
    view.scores = {3, 12};
    rovanta_model::render_view::Robot r;
    r.id = 4;
    r.nitro = 25.0;
    view.robots = {r};
  }
  std::vector<Step> steps(const CameraMode& mode, std::string_view locale = "en") const {
    // The plan always gets 18000 match ticks and a 1280 x 720 framebuffer. Only the camera mode
    // and the locale vary.
    return plan(
        {18000, view, mode, names, rovanta_abstract_renderer::ui::texts::for_locale(locale), 2.0f, {1280.0f, 720.0f}});
  }
  // Both helpers keep the steps of one kind in their original order, so indexes below follow the
  // plan's drawing order.
  static std::vector<ImageStep> images(const std::vector<Step>& s) {
    std::vector<ImageStep> out;
    for (const auto& step : s) {
      if (const auto* i = std::get_if<ImageStep>(&step)) out.push_back(*i);
    }
    return out;
  }
  static std::vector<TextStep> texts(const std::vector<Step>& s) {
    std::vector<TextStep> out;
    for (const auto& step : s) {
      if (const auto* t = std::get_if<TextStep>(&step)) out.push_back(*t);
    }
    return out;
  }

  Game view;
  PlayerNames names{"Left", "Right"};
};

TEST_F(ScoreBoardPlan, BoardLayoutDuringPlay) {
  const auto s = steps(camera_mode::Free{});
  // Eight steps during play: three images (board and two badges) and five texts.
  ASSERT_EQ(s.size(), 8u);
  const auto img = images(s);
  ASSERT_EQ(img.size(), 3u);
  EXPECT_EQ(img[0], (ImageStep{Image::BoardBackground, {0.5f, 1.0f}, {0.5f, 1.0f}}));
  EXPECT_EQ(img[1], (ImageStep{Image::GreenBadge, {0.5f, 1.0f}, {0.5f, 0.5f}, {-60.0f, -50.0f}, 1.0f}));
  EXPECT_EQ(img[2], (ImageStep{Image::OrangeBadge, {0.5f, 1.0f}, {0.5f, 0.5f}, {60.0f, -50.0f}, -1.0f}));
  const auto txt = texts(s);
  // The scores sit 60 pixels either side of x 640 and the names 175 pixels either side. The timer
  // reads 4:59 from the fixture's tick.
  const std::vector<TextStep> want = {
      {Face::Score, "3", {580.0f, 662.0f}, 32.0f, team_green},
      {Face::Score, "12", {700.0f, 662.0f}, 32.0f, team_orange},
      {Face::Names, "Left", {465.0f, 693.0f}, 16.0f, neutral_blue},
      {Face::Names, "Right", {815.0f, 693.0f}, 16.0f, neutral_blue},
      {Face::Timer, "4:59", {639.0f, 666.0f}, 16.0f, neutral_blue},
  };
  EXPECT_EQ(txt, want);
}

TEST_F(ScoreBoardPlan, NitroGaugeOnlyWhileFollowingARobotOfTheView) {
  struct Case {
    std::string name;
    CameraMode mode;
    std::string_view locale;
    bool gauge;
    std::string label;
  };
  // The gauge appears only in Follow mode on a robot present in the view. Locale matching is
  // exact, so "RU" falls back to English.
  const std::vector<Case> cases = {
      {"free", camera_mode::Free{}, "en", false, ""},
      {"auto", camera_mode::Auto{}, "en", false, ""},
      {"follows a robot not in the view", camera_mode::Follow{99}, "en", false, ""},
      {"follows robot 4", camera_mode::Follow{4}, "en", true, "Nitro"},
      {"in Russian", camera_mode::Follow{4}, "ru", true, "Нитро"},
      {"RU is not ru", camera_mode::Follow{4}, "RU", true, "Nitro"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = steps(c.mode, c.locale);
    const auto img = images(s);
    ASSERT_EQ(img.size(), c.gauge ? 6u : 3u);
    if (!c.gauge) continue;
    // The gauge adds three images after the board: the frame, then the full line over 0 to 0.25
    // (nitro 25), then the empty line over the rest.
    EXPECT_EQ(img[3], (ImageStep{Image::GaugeFrame, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 64.0f}}));
    EXPECT_EQ(img[4].image, Image::GaugeFullLine);
    EXPECT_EQ(img[4].segment, (geom::Vec2<float>{0.0f, 0.25f}));
    EXPECT_EQ(img[5].image, Image::GaugeEmptyLine);
    EXPECT_EQ(img[5].segment, (geom::Vec2<float>{0.25f, 1.0f}));
    EXPECT_EQ(img[5].offset, (geom::Vec2<float>{0.0f, 84.0f}));
    const auto label = texts(s).back();
    EXPECT_EQ(label, (TextStep{Face::Label, c.label, {640.0f, 118.0f}, 24.0f, neutral_blue}));
  }
}

TEST_F(ScoreBoardPlan, CountdownDigitOrGoalBannerByResetTicks) {
  struct Case {
    std::string name;
    std::optional<std::int64_t> reset_ticks;
    double ball_z;
    std::optional<Image> last_image;
    std::string scorer;
  };
  // With reset_ticks unset the last image is the orange badge. Negative values give the countdown
  // digit and positive ones the banner. A ball at z 0 counts as orange's goal and names the right
  // player.
  const std::vector<Case> cases = {
      {"play", std::nullopt, 5.0, Image::OrangeBadge, ""},
      {"countdown 3", -10, 0.0, Image::DigitThree, ""},
      {"countdown 1", -170, 0.0, Image::DigitOne, ""},
      {"green goal", 60, 5.0, Image::GreenGoalBanner, "Left"},
      {"ball at z 0 is orange's goal", 60, 0.0, Image::OrangeGoalBanner, "Right"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    view.reset_ticks = c.reset_ticks;
    view.ball.position.z = c.ball_z;
    const auto s = steps(camera_mode::Free{});
    EXPECT_EQ(images(s).back().image, c.last_image);
    if (c.scorer.empty()) continue;
    const auto txt = texts(s);
    ASSERT_GE(txt.size(), 2u);
    // During a goal the last two texts are the white "GOAL!" label and then, larger and below it,
    // the scorer's name.
    EXPECT_EQ(txt[txt.size() - 2], (TextStep{Face::Label, "GOAL!", {640.0f, 385.0f}, 32.0f, {1, 1, 1, 1}}));
    EXPECT_EQ(txt.back(), (TextStep{Face::Names, c.scorer, {640.0f, 320.0f}, 64.0f, {1, 1, 1, 1}}));
  }
}

TEST_F(ScoreBoardPlan, DamagedViewsDrawWithoutDividingByZero) {
  view.ticks_per_second = 0;
  view.scores = {4};
  // No reset, countdown and goal pause all produce only the board here, because none of them can
  // be timed.
  for (const std::optional<std::int64_t> reset : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{-5},
                                                  std::optional<std::int64_t>{50}}) {
    view.reset_ticks = reset;
    const auto s = steps(camera_mode::Free{});
    ASSERT_EQ(s.size(), 8u) << "the board only: nothing can be timed";
    const auto txt = texts(s);
    EXPECT_EQ(txt[0].text, "4");
    // The second entry of scores is absent, yet the board still prints 0 for it.
    EXPECT_EQ(txt[1].text, "0") << "a missing score shows 0";
    EXPECT_EQ(txt[4].text, "-:--");
  }
}

}  // namespace
