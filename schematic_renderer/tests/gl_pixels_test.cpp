// Real pixels of the schematic view through Mesa's software renderer on a
// headless EGL context: the outlined sphere, the striped arena, a strategy's
// shapes and panels for each player, the heads-up display in both languages,
// the widths and radii that GL cannot take, debug shapes gathered into few
// draws giving the pixels of drawing them one by one, and indexed spheres
// giving the pixels of their plain triangle list.
#include "abstract_renderer/compile_or_stop.hpp"
#include "schematic_headless/headless.hpp"

#include "schematic_renderer/schematic_renderer.hpp"
#include "schematic_renderer/sphere/sphere_mesh.hpp"
#include "schematic_renderer/sphere/sphere_renderer.hpp"

#include "model/arena.hpp"
#include "rastel/draw/draw.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace rovanta_schematic_renderer;
using rovanta_abstract_renderer::camera::Camera;
namespace camera_mode = rovanta_abstract_renderer::camera_mode;
namespace render_view = rovanta_model::render_view;
using Colour = color::Color<float>;
using schematic_headless::Headless;
using schematic_headless::Target;

const rovanta_abstract_renderer::PlayerNames names{"Alpha", "Beta"};

// A view with nothing in it: the ball has no size and nobody plays.
render_view::Game empty_view() {
  render_view::Game view;
  view.ticks_per_second = 60;
  view.scores = {0, 0};
  return view;
}

Camera camera_at(geom::Vec3<float> position, float attack_angle, float aspect) {
  Camera camera;
  camera.position = position;
  camera.rotation = 0;
  camera.attack_angle = attack_angle;
  camera.aspect = aspect;
  return camera;
}

// Looking straight down from high above the middle of the arena.
Camera from_above(float aspect = 1.0f) { return camera_at({0, 60, 0}, std::numbers::pi_v<float> / 2, aspect); }

// The pixel a world point lands on.
struct Pixel {
  std::size_t x, y;
};
Pixel project(const Camera& camera, geom::Vec3<float> p, std::size_t w, std::size_t h) {
  const geom::Vec4<float> clip = camera.projection_matrix() * (camera.view_matrix() * geom::Vec4<float>{p.x, p.y, p.z, 1});
  return {static_cast<std::size_t>((clip.x / clip.w * 0.5f + 0.5f) * float(w)),
          static_cast<std::size_t>((clip.y / clip.w * 0.5f + 0.5f) * float(h))};
}

void expect_colour(const rastel::framebuffer::ColorData& data, Pixel p, Colour expected, const std::string& what,
                   float tolerance = 0.02f) {
  const Colour got = data.get_pixel(p.x, p.y);
  EXPECT_NEAR(got.r, expected.r, tolerance) << what;
  EXPECT_NEAR(got.g, expected.g, tolerance) << what;
  EXPECT_NEAR(got.b, expected.b, tolerance) << what;
}

class SchematicPixels : public testing::Test {
 protected:
  Headless headless;
  const rovanta_model::client_view::Arena arena = rovanta_model::client_view::default_arena();
};

TEST_F(SchematicPixels, OutlinedSphereHasABodyABlackRimAndLeavesTheBackground) {
  sphere::SphereRenderer sphere(headless.services());
  Target target(headless.services().gl, 200, 200);
  const Colour grey{0.5f, 0.5f, 0.5f, 1};
  target.clear(grey);
  // Radius 1 at distance 4: the body (0.9) spans 40 pixels, the rim reaches 44.7.
  const Camera camera = camera_at({0, 0, 4}, 0, 1);
  sphere.draw(target.fb(), {0, 0, 0}, 1, {0, 1, 0, 1}, camera.uniforms(), true);
  const auto data = target.fb().read_color();
  // The point facing the camera has the light factor of the normal (0, 0, 1).
  const float light = (-1.0f / std::sqrt(14.0f) * 0.5f + 0.5f) * 0.8f + 0.2f;
  expect_colour(data, {100, 100}, {0, light, 0, 1}, "body centre");
  for (const Pixel p : {Pixel{142, 100}, Pixel{58, 100}, Pixel{100, 142}, Pixel{100, 58}}) {
    expect_colour(data, p, {0, 0, 0, 1}, "rim");
  }
  for (const Pixel p : {Pixel{150, 100}, Pixel{100, 49}, Pixel{5, 5}}) expect_colour(data, p, grey, "background");
}

// The sphere as a plain list of its 2400 triangle corners, drawn as the
// sphere drawer's draws are, to hold the drawer's indexed draws against.
class PlainSpheres {
 public:
  explicit PlainSpheres(const rovanta_abstract_renderer::EngineServices& services)
      : list_(rastel::VertexBuffer<sphere::SphereVertex>::new_static(services.gl,
                                                                     sphere::unit_sphere_mesh().triangle_list())),
        program_(rovanta_abstract_renderer::compile_or_stop(*services.shaders, sphere::program_source, "plain sphere")),
        instanced_program_(rovanta_abstract_renderer::compile_or_stop(*services.shaders, sphere::instanced_program_source,
                                                                      "plain instanced sphere")) {}

  void draw(rastel::Framebuffer& fb, geom::Vec3<float> centre, float radius, Colour colour,
            const CameraUniforms& camera, bool outlined) const {
    using rastel::uniform::uniform;
    const float body = outlined ? sphere::outline_body_scale * radius : radius;
    rastel::draw::draw(fb, program_, rastel::draw::DrawMode::triangles(), list_,
                       std::make_tuple(std::cref(camera), uniform("u_color", colour), uniform("u_position", centre),
                                       uniform("u_radius", body)),
                       sphere::sphere_parameters(rastel::draw::CullFace::Front));
    if (!outlined) return;
    rastel::draw::draw(fb, program_, rastel::draw::DrawMode::triangles(), list_,
                       std::make_tuple(std::cref(camera), uniform("u_color", Colour{0, 0, 0, 1}),
                                       uniform("u_position", centre), uniform("u_radius", radius)),
                       sphere::sphere_parameters(rastel::draw::CullFace::Back));
  }

  void draw_instances(rastel::Framebuffer& fb, const rastel::VertexBuffer<sphere::SphereInstance>& instances,
                      Colour colour, const CameraUniforms& camera) const {
    rastel::draw::draw(fb, instanced_program_, rastel::draw::DrawMode::triangles(),
                       rastel::vertex::instanced(list_, instances),
                       std::make_tuple(std::cref(camera), rastel::uniform::uniform("u_color", colour)),
                       sphere::sphere_parameters(rastel::draw::CullFace::Front));
  }

 private:
  rastel::VertexBuffer<sphere::SphereVertex> list_;
  rastel::Program program_;
  rastel::Program instanced_program_;
};

TEST_F(SchematicPixels, IndexedSpheresGiveThePixelsOfTheirPlainTriangleList) {
  sphere::SphereRenderer indexed(headless.services());
  const PlainSpheres plain(headless.services());
  Target target(headless.services().gl, 320, 240);
  // Outlined and plain spheres from large to a few pixels, overlapping and
  // translucent, one by one and as instances of one draw.
  auto instances = rastel::VertexBuffer<sphere::SphereInstance>::new_dynamic(headless.services().gl, {});
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 0.7f;
    instances.data_mut().push_back({{7 * std::cos(a), 0.5f * static_cast<float>(i % 7), 9 * std::sin(a)},
                                    0.2f + 0.05f * static_cast<float>(i % 9)});
  }
  Camera camera = camera_at({-14, 9, 5}, 0, 320.0f / 240.0f);
  camera.look_at({0, 1, 0});
  const CameraUniforms uniforms = camera.uniforms();
  const Colour background{0.3f, 0.3f, 0.3f, 1};
  target.clear(background);
  const auto blank = target.fb().read_color();
  std::vector<rastel::framebuffer::ColorData> frames;
  for (const bool use_indices : {true, false}) {
    target.clear(background);
    const auto one = [&](geom::Vec3<float> centre, float radius, Colour colour, bool outlined) {
      if (use_indices) {
        indexed.draw(target.fb(), centre, radius, colour, uniforms, outlined);
      } else {
        plain.draw(target.fb(), centre, radius, colour, uniforms, outlined);
      }
    };
    one({0, 1, 0}, 3, {0.8f, 0.8f, 0.8f, 1}, true);
    one({2, 2, 2}, 1.5f, {0, 0, 1, 0.5f}, false);
    one({-3, 0.5f, -2}, 0.6f, {1, 0.5f, 0, 1}, true);
    if (use_indices) {
      indexed.draw_instances(target.fb(), instances.slice(), {1, 0.5f, 0, 0.7f}, uniforms);
    } else {
      plain.draw_instances(target.fb(), instances, {1, 0.5f, 0, 0.7f}, uniforms);
    }
    frames.push_back(target.fb().read_color());
  }
  std::size_t differing = 0;
  std::size_t drawn = 0;
  for (std::size_t i = 0; i < frames[0].bytes.size(); i += 4) {
    if (!std::equal(&frames[0].bytes[i], &frames[0].bytes[i] + 4, &frames[1].bytes[i])) ++differing;
    if (!std::equal(&blank.bytes[i], &blank.bytes[i] + 4, &frames[1].bytes[i])) ++drawn;
  }
  EXPECT_EQ(differing, 0u) << "of " << frames[0].bytes.size() / 4 << " pixels";
  EXPECT_GT(drawn, 8000u) << "the spheres cover a good part of the frame";
}

TEST_F(SchematicPixels, ArenaFromAboveIsAStripedFloorRedOnThePlusZHalf) {
  SchematicRenderer renderer(headless.services(), arena, headless.texts());
  Target target(headless.services().gl, 400, 400);
  const Camera camera = from_above();
  for (const double opacity : {0.0, 1.0}) {
    target.clear();
    renderer.draw(target.fb(), {empty_view(), {}, camera_mode::Free{}, names, camera, opacity});
    const auto data = target.fb().read_color();
    if (opacity == 0.0) {
      // A square is dark when exactly one of x and z lies in a band around a multiple of 20.
      struct Square {
        float x, z;
        Colour colour;
      };
      const Square squares[] = {
          {0, 20, {1, 0.5f, 0.5f, 1}},           {0, 10, {0.7f, 0.35f, 0.35f, 1}},
          {10, 20, {0.7f, 0.35f, 0.35f, 1}},     {10, 10, {1, 0.5f, 0.5f, 1}},
          {0, -20, {0.5f, 1, 0.5f, 1}},          {0, -10, {0.35f, 0.7f, 0.35f, 1}},
          {-10, -10, {0.5f, 1, 0.5f, 1}},        {20, -20, {0.5f, 1, 0.5f, 1}},
      };
      for (const Square& s : squares) {
        expect_colour(data, project(camera, {s.x, 0, s.z}, 400, 400), s.colour,
                      "floor at x " + std::to_string(s.x) + ", z " + std::to_string(s.z));
      }
    } else {
      // Opaque from outside: the ceiling hides the floor, striped in its own colours.
      expect_colour(data, project(camera, {10, 20, 10}, 400, 400), {0.7f, 0.5f, 0.5f, 1}, "ceiling above +z");
      expect_colour(data, project(camera, {10, 20, -10}, 400, 400), {0.5f, 0.7f, 0.5f, 1}, "ceiling above -z");
      expect_colour(data, project(camera, {0, 20, -10}, 400, 400), {0.35f, 0.49f, 0.35f, 1}, "dark ceiling square");
    }
  }
}

TEST_F(SchematicPixels, AStrategysSphereIsMirroredForTheSecondPlayer) {
  SchematicRenderer renderer(headless.services(), arena, headless.texts());
  Target target(headless.services().gl, 400, 400);
  const Camera camera = from_above();
  const std::string text = R"([{"Sphere": [5, 2, 10, 3, 1, 1, 0, 1]}])";
  struct Case {
    std::uint64_t player;
    float drawn_z;
  };
  for (const Case c : {Case{0, 10}, Case{1, -10}}) {
    SCOPED_TRACE(c.player);
    target.clear();
    renderer.draw(target.fb(), {empty_view(), {{c.player, text}}, camera_mode::Free{}, names, camera, 0.0});
    const auto data = target.fb().read_color();
    // Lit from straight above: light factor 0.2 + 0.8 (3/sqrt(14) / 2 + 1/2), no outline.
    const float light = (3.0f / std::sqrt(14.0f) * 0.5f + 0.5f) * 0.8f + 0.2f;
    expect_colour(data, project(camera, {5, 5, c.drawn_z}, 400, 400), {light, light, 0, 1}, "sphere top");
    const Colour away = data.get_pixel(project(camera, {5, 0, -c.drawn_z}, 400, 400).x,
                                       project(camera, {5, 0, -c.drawn_z}, 400, 400).y);
    EXPECT_LT(away.b, 0.1f + std::max(away.r, away.g)) << "no sphere on the other side";
    EXPECT_FALSE(away.r > 0.8f && away.g > 0.8f) << "no sphere on the other side";
  }
}

// Pixels of the colour within the row band [y0, y1) of the left panel column.
int panel_pixels(const rastel::framebuffer::ColorData& data, std::size_t y0, std::size_t y1, Colour colour) {
  int count = 0;
  for (std::size_t y = y0; y < y1; ++y) {
    for (std::size_t x = 100; x < 400; ++x) {
      const Colour p = data.get_pixel(x, y);
      if (std::abs(p.r - colour.r) < 0.05f && std::abs(p.g - colour.g) < 0.05f && std::abs(p.b - colour.b) < 0.05f) {
        ++count;
      }
    }
  }
  return count;
}

TEST_F(SchematicPixels, PanelsStackPlayerZeroGreenAboveUnreadableTextRawInRed) {
  SchematicRenderer renderer(headless.services(), arena, headless.texts());
  Target target(headless.services().gl, 640, 480);
  const tessaro::CustomTexts custom = {
      {0, R"([{"Text": "first line\nsecond line"}])"},
      {1, R"({"Text": "not in an array"})"},  // shown raw, one line
  };
  // A camera underground, looking away: only the panels and the HUD show.
  const Camera camera = camera_at({0, -500, 0}, -std::numbers::pi_v<float> / 2, 640.0f / 480.0f);
  renderer.draw(target.fb(), {empty_view(), custom, camera_mode::Free{}, names, camera, 0.5});
  const auto data = target.fb().read_color();
  const Colour half_green{0, 0.5f, 0, 1}, half_red{0.5f, 0, 0, 1};
  // The cursor starts 100 pixels below the top and moves 16 per line.
  EXPECT_GT(panel_pixels(data, 380, 396, half_green), 300) << "player 0, line 1";
  EXPECT_GT(panel_pixels(data, 364, 380, half_green), 300) << "player 0, line 2";
  EXPECT_GT(panel_pixels(data, 348, 364, half_red), 300) << "player 1, raw line";
  EXPECT_EQ(panel_pixels(data, 332, 348, half_red) + panel_pixels(data, 332, 348, half_green), 0) << "nothing below";
  EXPECT_EQ(panel_pixels(data, 380, 396, half_red), 0);
  // Lines start at x = 100: nothing of a panel left of it.
  for (std::size_t y = 350; y < 396; ++y) EXPECT_EQ(data.get_pixel(98, y), (Colour{0, 0, 0, 1}));

  // A paused viewer shows the same stored view frame after frame: each text is read once.
  for (int frame = 0; frame < 50; ++frame) {
    renderer.draw(target.fb(), {empty_view(), custom, camera_mode::Free{}, names, camera, 0.5});
  }
  EXPECT_EQ(renderer.shape_cache().reads(), 2u);
}

// The columns holding ink of the colour in the row band [y0, y1).
std::pair<int, int> ink_columns(const rastel::framebuffer::ColorData& data, std::size_t y0, std::size_t y1,
                                Colour colour) {
  int first = -1, last = -1;
  for (std::size_t x = 0; x < data.width; ++x) {
    for (std::size_t y = y0; y < y1; ++y) {
      const Colour p = data.get_pixel(x, y);
      if (std::abs(p.r - colour.r) < 0.3f && std::abs(p.g - colour.g) < 0.3f && std::abs(p.b - colour.b) < 0.3f) {
        if (first < 0) first = int(x);
        last = int(x);
        break;
      }
    }
  }
  return {first, last};
}

TEST_F(SchematicPixels, HudTextsInBothLanguages) {
  Target target(headless.services().gl, 1280, 720);
  const Camera camera = camera_at({0, -500, 0}, -std::numbers::pi_v<float> / 2, 1280.0f / 720.0f);
  render_view::Game view = empty_view();
  view.reset_ticks = 10;  // goal pause, ball at z = 0: player 1 scored
  struct Case {
    std::string locale, title, goal, name;
  };
  for (const Case& c : {Case{"en", "SCORES", "scored", "schematic"}, Case{"ru", "СЧЁТ", "забил гол", "схематичная"}}) {
    SCOPED_TRACE(c.locale);
    headless.locale = c.locale;
    SchematicRenderer renderer(headless.services(), arena, headless.texts());
    EXPECT_EQ(renderer.name(), c.name);
    target.clear({0.5f, 0.5f, 0.5f, 1});
    renderer.draw(target.fb(), {view, {}, camera_mode::Free{}, names, camera, 0.5});
    const auto data = target.fb().read_color();
    auto& font = *renderer.default_font();
    // The title, white, centred on the top edge, as wide as the font measures it.
    const auto title = ink_columns(data, 688 - 2, 688 + 30, {1, 1, 1, 1});
    const auto title_box = font.measure(c.title, 32);
    EXPECT_NEAR(title.second - title.first + 1, title_box.top_right.x - title_box.bottom_left.x, 3);
    EXPECT_NEAR((title.first + title.second) / 2.0, 640, 3);
    // The goal text, red, centred below the middle.
    const auto goal = ink_columns(data, 328 - 6, 328 + 26, {1, 0, 0, 1});
    const auto goal_box = font.measure(c.goal, 32);
    EXPECT_NEAR(goal.second - goal.first + 1, goal_box.top_right.x - goal_box.bottom_left.x, 3);
    EXPECT_NEAR((goal.first + goal.second) / 2.0, 640, 3);
  }
}

TEST_F(SchematicPixels, WidthsAndRadiiGLCannotTakeDrawNothingAndRaiseNoError) {
  SchematicRenderer renderer(headless.services(), arena, headless.texts());
  Target target(headless.services().gl, 200, 200);
  const Camera camera = from_above();
  const auto& raw = headless.services().gl->raw();
  while (raw.get_error() != GL_NO_ERROR) {
  }
  struct Case {
    std::string text;
    bool draws;
  };
  const Case cases[] = {
      {R"([{"Line": [-20, 1, 0, 20, 1, 0, 100000, 1, 1, 0, 1]}])", true},  // as wide as the driver allows
      {R"([{"Line": [-20, 1, 0, 20, 1, 0, 0, 1, 1, 0, 1]}])", false},
      {R"([{"Line": [-20, 1, 0, 20, 1, 0, -3, 1, 1, 0, 1]}])", false},
      {R"([{"Sphere": [0, 1, 0, 0, 1, 1, 0, 1]}])", false},
      {R"([{"Sphere": [0, 1, 0, -2, 1, 1, 0, 1]}])", false},
      {R"([{"Sphere": [0, 1, 0, 1e39, 1, 1, 0, 1]}])", false},  // infinite
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    target.clear();
    renderer.draw(target.fb(), {empty_view(), {{0, c.text}}, camera_mode::Free{}, names, camera, 0.0});
    EXPECT_EQ(raw.get_error(), static_cast<GLenum>(GL_NO_ERROR));
    const auto p = target.fb().read_color().get_pixel(100, 100);
    EXPECT_EQ(p.r > 0.9f && p.g > 0.9f && p.b < 0.1f, c.draws);
  }
}

// About 300 shapes for one player: runs of spheres in changing colours, opaque
// and see-through, overlapping fans of lines of four widths, sphere-and-line
// pairs, and panels between them.
std::string crowded_text(int player) {
  const char* colours[] = {"1, 0.5, 0, 0.7", "0.2, 0.6, 1, 1", "1, 1, 0.3, 0.45"};
  auto n = [](double v) { return std::to_string(v); };
  std::string text = "[";
  for (int i = 0; i < 120; ++i) {
    const double a = i * 0.13 + player;
    text += R"({"Sphere": [)" + n(15 * std::cos(a)) + ", " + n(1 + (i % 6)) + ", " + n(20 * std::sin(a)) + ", " +
            n(1 + (i % 4) * 0.7) + ", " + colours[(i / 8) % 3] + "]},";
  }
  text += R"({"Text": "half way"},)";
  for (int i = 0; i < 120; ++i) {
    const double a = i * 0.09 - player;
    const std::string colour = i % 5 == 2 ? "1, 0, 1, 0.5" : (i % 40 < 30 ? "0, 1, 1, 1" : "1, 1, 1, 1");
    text += R"({"Line": [0, 2, 0, )" + n(18 * std::cos(a)) + ", " + n(1 + (i % 7)) + ", " + n(24 * std::sin(a)) +
            ", " + n(1 + i % 4) + ", " + colour + "]},";
  }
  for (int i = 0; i < 30; ++i) {
    const double x = -20 + i * 1.4;
    text += R"({"Sphere": [)" + n(x) + R"(, 3, 5, 0.9, 0, 1, 0.4, 1]},)";
    text += R"({"Line": [)" + n(x) + ", 3, 5, " + n(x + 1.4) + R"(, 3, 5, 3, 1, 0.3, 0.3, 1]},)";
  }
  text += R"({"Text": "done"}])";
  return text;
}

TEST_F(SchematicPixels, ShapesGatheredIntoFewDrawsGiveThePixelsOfDrawingThemOneByOne) {
  SchematicRenderer renderer(headless.services(), arena, headless.texts());
  Target target(headless.services().gl, 480, 320);
  const tessaro::CustomTexts custom = {{0, crowded_text(0)}, {1, crowded_text(1)}};
  const float aspect = 480.0f / 320.0f;
  Camera side = camera_at({-30, 25, 0}, 0, aspect);
  side.look_at({0, 0, 0});
  for (const Camera& camera : {from_above(aspect), side}) {
    // Without shapes, then one by one, then gathered.
    std::vector<rastel::framebuffer::ColorData> frames;
    for (const int way : {0, 1, 2}) {
      renderer.set_shape_batching(way == 2);
      target.clear();
      renderer.draw(target.fb(),
                    {empty_view(), way == 0 ? tessaro::CustomTexts{} : custom, camera_mode::Free{}, names, camera, 0.5});
      frames.push_back(target.fb().read_color());
    }
    const auto differing = [&](const rastel::framebuffer::ColorData& a, const rastel::framebuffer::ColorData& b) {
      std::size_t count = 0;
      for (std::size_t i = 0; i < a.bytes.size(); i += 4) {
        if (!std::equal(&a.bytes[i], &a.bytes[i] + 4, &b.bytes[i])) ++count;
      }
      return count;
    };
    EXPECT_EQ(differing(frames[1], frames[2]), 0u) << "of " << frames[1].bytes.size() / 4 << " pixels";
    EXPECT_GT(differing(frames[0], frames[1]), 20000u) << "the shapes cover a good part of the frame";
  }
}

}  // namespace
