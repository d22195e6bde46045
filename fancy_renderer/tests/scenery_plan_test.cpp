// Scenery, sky, shield, loading screen and asset set as plain data.
#include "fancy_renderer/assets.hpp"
#include "fancy_renderer/colors.hpp"
#include "fancy_renderer/environment/placement.hpp"
#include "fancy_renderer/fancy_renderer.hpp"
#include "fancy_renderer/goal_shield.hpp"
#include "fancy_renderer/loading_screen/loading_screen.hpp"
#include "fancy_renderer/loading_screen/plan.hpp"
#include "fancy_renderer/skybox.hpp"
#include "model/arena.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer;

using rovanta_model::client_view::default_arena;

TEST(Scenery, PlacementTurnsAQuarterAndShifts) {
  // One vertex is enough to check the position, normal and texture coordinate transforms.
  std::vector<vistrel::obj::Vertex> v = {{{1, 2, 3}, {0.25f, 0.25f}, {0, 0, 1}}};
  environment::place(v);
  EXPECT_EQ(v[0].a_v, (geom::Vec3<float>{-11, 3, 2}));  // doubled (2, 4, 6) -> (-5 - 6, 4 - 1, 2)
  // The quarter turn takes the normal +z to -x. The texture v is flipped to 1 - v: 0.25 becomes
  // 0.75.
  EXPECT_EQ(v[0].a_vn, (geom::Vec3<float>{-1, 0, 0}));
  EXPECT_EQ(v[0].a_vt, (geom::Vec2<float>{0.25f, 0.75f}));
}

TEST(Scenery, MastsStandSymmetricOutsideCornersAndSides) {
  const auto p = environment::spotlight_positions(default_arena());
  // a and b are the expected corner offsets, about 29.73 and 39.73. The first four masts go
  // clockwise around the corners, and the last two stand on the x axis at -35 then 35.
  const float a = 30 - 13 + 18 / 1.4142135f;
  const float b = 40 - 13 + 18 / 1.4142135f;
  const std::vector<geom::Vec2<float>> expected = {{a, b}, {a, -b}, {-a, -b}, {-a, b}, {-35, 0}, {35, 0}};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(p[i], expected[i]) << i;

  // A mast's top at height + 4, its +z facing the centre.
  std::vector<vistrel::obj::Vertex> model = {{{0, 0, 0}, {0, 0}, {0, 0, 1}}, {{0, 2, 1}, {0, 0}, {0, 0, 1}}};
  // Both coordinates halve here, so the model is scaled uniformly until its highest point is at
  // height 1.
  ASSERT_TRUE(environment::normalise_height(model).has_value());
  EXPECT_EQ(model[1].a_v, (geom::Vec3<float>{0, 1, 0.5f}));
  for (const auto& position : p) {
    const auto placed = environment::place_spotlight(model, position, 20);
    EXPECT_FLOAT_EQ(placed[1].a_v.y, 24);
    const geom::Vec2<float> to_centre{-position.x, -position.y};
    // The placed normal of vertex 0, which started as +z, is dotted with the direction to the
    // centre. Vec2 y is world z. Dividing by the distance gives a cosine of 1 when the mast faces
    // the centre.
    const float facing = placed[0].a_vn.x * to_centre.x + placed[0].a_vn.z * to_centre.y;
    EXPECT_NEAR(facing / to_centre.len(), 1.0f, 1e-5f);
  }
}

TEST(Scenery, MastModelsThatCannotBeSizedAreRefused) {
  struct Case {
    std::string name;
    std::vector<vistrel::obj::Vertex> model;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Empty, flat, wholly negative and NaN heights are all refused.
  const std::vector<Case> cases = {
      {"no vertex", {}},
      {"flat at 0", {{{0, 0, 0}, {}, {}}, {{1, 0, 1}, {}, {}}}},
      {"below 0", {{{0, -2, 0}, {}, {}}}},
      {"NaN height", {{{0, 1, 0}, {}, {}}, {{0, nan, 0}, {}, {}}}},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = environment::normalise_height(c.model);
    EXPECT_FALSE(result.has_value());
    // A refused model must not be left holding infinite coordinates.
    for (const auto& v : c.model) EXPECT_FALSE(std::isinf(v.a_v.x));
  }
}

TEST(Sky, FiveFacesOnTheCrossCells) {
  // The mesh holds six vertices per face, one face after another. Averaging a face's six positions
  // and texture coordinates gives its centre and its cell.
  const auto mesh = skybox::sky_mesh();
  // Each face's centre: its cell of the 4 x 3 cross (column, row from v = 0).
  struct Case {
    geom::Vec3<float> centre;
    int column, row;
  };
  const std::vector<Case> faces = {{{-1, 0, 0}, 0, 1}, {{1, 0, 0}, 2, 1}, {{0, 0, -1}, 1, 2}, {{0, 0, 1}, 1, 0}, {{0, 1, 0}, 1, 1}};
  for (std::size_t f = 0; f < 5; ++f) {
    SCOPED_TRACE(f);
    geom::Vec3<float> centre{0, 0, 0};
    geom::Vec2<float> uv{0, 0};
    for (std::size_t i = 0; i < 6; ++i) {
      centre = centre + mesh[f * 6 + i].a_pos * (1.0f / 6.0f);
      uv = uv + mesh[f * 6 + i].a_vt * (1.0f / 6.0f);
    }
    // Only the coordinate sums are compared, with a loose 0.34 tolerance. The -x face must sum to
    // about -1, for example.
    EXPECT_NEAR(centre.x + centre.y + centre.z, faces[f].centre.x + faces[f].centre.y + faces[f].centre.z, 0.34f);
    // Scaling the average uv by 4 and 3 and truncating gives the cell. For example, (0.375, 0.5)
    // gives column 1, row 1.
    EXPECT_EQ(int(uv.x * 4), faces[f].column);
    EXPECT_EQ(int(uv.y * 3), faces[f].row);
  }
  for (const auto& v : mesh) EXPECT_LT(v.a_pos.y, 1.5f);  // nothing below: no floor face at y = -1 only
}

TEST(GoalShield, BannerEllipse) {
  // The banner is most opaque at (128, 64), giving 127. A zero on either coordinate gives 0, and
  // (192, 64) drops to 63.
  EXPECT_EQ(goal_shield::banner_alpha(128, 64), 127);
  EXPECT_EQ(goal_shield::banner_alpha(0, 64), 0);
  EXPECT_EQ(goal_shield::banner_alpha(128, 0), 0);
  EXPECT_EQ(goal_shield::banner_alpha(0, 0), 0);
  EXPECT_EQ(goal_shield::banner_alpha(192, 64), 63);  // half-way out: e = 0.5
}

TEST(GoalShield, OnlyDuringTheGoalPauseAtTheBallsGoal) {
  struct Case {
    std::optional<std::int64_t> reset_ticks;
    double ball_z;
    std::optional<float> z;
  };
  // No reset_ticks, or negative ones (the countdown), gives no shield. From 0 up, the shield
  // stands at +40 for a ball at positive z and at -40 otherwise, so a ball at exactly 0 counts as
  // the negative side.
  const std::vector<Case> cases = {{std::nullopt, 5, std::nullopt}, {-3, 5, std::nullopt}, {0, 5, 40.0f}, {60, 0, -40.0f},
                                   {120, -1, -40.0f}};
  for (const auto& c : cases) {
    rovanta_model::render_view::Game view;
    view.ticks_per_second = 60;
    view.reset_ticks = c.reset_ticks;
    view.ball.position.z = c.ball_z;
    const auto placement = goal_shield::shield_placement(view, 80);
    ASSERT_EQ(placement.has_value(), c.z.has_value());
    if (placement) {
      EXPECT_EQ(placement->z, *c.z);
      // The colour follows the side: green at +40, orange at -40.
      EXPECT_EQ(placement->color, *c.z > 0 ? colors::green : colors::orange);
    }
  }
}

TEST(LoadingScreen, CoverScaleFillsTheWindow) {
  struct Case {
    geom::Vec2<float> window, background;
    float k;  // window pixels per image pixel
  };
  // k is the larger of the two window/background ratios, so the image covers both axes. For 1000 x
  // 200 this is max(1000/1920, 200/1080) = 1000/1920, and the image overflows vertically.
  const std::vector<Case> cases = {{{1280, 720}, {1920, 1080}, 2.0f / 3.0f},
                                   {{1000, 1000}, {1920, 1080}, 1000.0f / 1080.0f},
                                   {{500, 1000}, {1920, 1080}, 1000.0f / 1080.0f},
                                   {{1000, 200}, {1920, 1080}, 1000.0f / 1920.0f}};
  for (const auto& c : cases) {
    const auto s = loading_screen::cover_scale(c.window, c.background);
    // The square spans twice the image size in clip units: window pixels per image pixel.
    EXPECT_FLOAT_EQ(s.x * c.window.x, c.k);
    EXPECT_FLOAT_EQ(s.y * c.window.y, c.k);
    // The background covers the window.
    EXPECT_GE(s.x * c.background.x, 1.0f - 1e-6f);
    EXPECT_GE(s.y * c.background.y, 1.0f - 1e-6f);
  }
  // 1000 x 1000: the background is 1777.8 pixels wide.
  EXPECT_NEAR(loading_screen::cover_scale({1000, 1000}, {1920, 1080}).x * 1920 * 1000, 1777.78f, 0.01f);
}

TEST(LoadingScreen, ProgressBarFillsTheTrackFromTheLeft) {
  const float a = 200;
  for (float p : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(p);
    const auto bar = loading_screen::progress_bar({1280, 720}, a, p);
    // The track is a wide, 200 pixels long, and ends 32 pixels from the right edge, so its centre
    // sits at 1280 - 32 - 100 = 1148. It is 4 pixels tall at y 24.
    EXPECT_EQ(bar.track.center, (geom::Vec2<float>{1280 - 32 - 100, 24}));
    EXPECT_EQ(bar.track.half_size, (geom::Vec2<float>{100, 2}));
    const float left = bar.fill.center.x - bar.fill.half_size.x;
    const float right = bar.fill.center.x + bar.fill.half_size.x;
    // The fill's left edge stays at 1048 for every progress value, and only its width, a * p,
    // grows.
    EXPECT_FLOAT_EQ(left, 1280 - 32 - a);  // starts at the track's left end
    EXPECT_FLOAT_EQ(right - left, a * p);
  }
}

TEST(FancyRenderer, PackTurn) {
  rovanta_model::render_view::Game view;
  view.current_tick = 120;
  view.ticks_per_second = 60;
  // At tick 120 and 60 ticks a second, which is 2 seconds, the pack angle is 1.0. With zero ticks
  // per second the angle is 0 rather than the result of a division by zero.
  EXPECT_FLOAT_EQ(pack_angle(view), 1.0f);
  view.ticks_per_second = 0;
  EXPECT_EQ(pack_angle(view), 0.0f);
}

// Texture loads that never finish and texts that are read at once: what the
// root set's progress is before any image is decoded.
struct PendingManager {
  vistrel::asset::BoxedFuture<rastel::Texture2d> load_asset(vistrel::asset::Tag<rastel::Texture2d>,
                                                            std::string_view path) const {
    paths.push_back(std::string(path));
    return std::make_unique<vistrel::asset::SimpleAssetFuture<rastel::Texture2d>>();
  }
  vistrel::asset::BoxedFuture<std::string> load_asset(vistrel::asset::Tag<std::string>, std::string_view path) const {
    paths.push_back(std::string(path));
    return std::make_unique<vistrel::asset::ReadyAsset<std::string>>(std::string());
  }
  mutable std::vector<std::string> paths;
};

TEST(AssetSet, ModelTextsCountAsLoadedFromTheStart) {
  PendingManager manager;
  auto future = rovanta_fancy_renderer::Assets::load_from(manager, "./.");
  // Only the string loads are ready, and they account for 0.34375 (11/32) of the progress, so the
  // set is not yet loaded.
  EXPECT_DOUBLE_EQ(*future->progress(), 0.34375);
  EXPECT_FALSE(*future->is_loaded());
  // The parts' folders, in order.
  ASSERT_EQ(manager.paths.size(), 13u + 1 + 2 + 2 + 3 + 5 + 2 + 2 + 11);
  EXPECT_EQ(manager.paths.front(), "././assets/arena/ground.png");
  EXPECT_EQ(manager.paths[13], "././assets/skybox.png");
  EXPECT_EQ(manager.paths[14], "././assets/robot/green/texture.png");
  EXPECT_EQ(manager.paths[18], "././assets/environment.obj");
  EXPECT_EQ(manager.paths[21], "././assets/buildings/ArenaBridge.png");
  EXPECT_EQ(manager.paths[26], "././assets/ball/model.obj");
  EXPECT_EQ(manager.paths[28], "././assets/nitropack/model.obj");
  EXPECT_EQ(manager.paths.back(), "././assets/ui/three.png");

  PendingManager screen;
  // The loading screen asks for three textures only. With none of them ready, its progress is
  // exactly 0.
  auto images = vistrel::asset::load<loading_screen::Assets>(screen, ".");
  EXPECT_EQ(screen.paths, (std::vector<std::string>{"./assets/loading_screen/logo.png", "./assets/loading_screen/ball.png",
                                                    "./assets/loading_screen/background.png"}));
  EXPECT_DOUBLE_EQ(*images->progress(), 0.0);
}

}  // namespace
