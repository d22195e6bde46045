// What the views do with the engine, on real pixels (Mesa on a headless EGL
// context): OBJ meshes in static vertex buffers, asset sets loaded from files,
// and several textured programs drawn into one frame from one uniform set.
#include "vistrel/asset/file_system_asset_manager.hpp"
#include "vistrel/obj.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include "rastel/draw/draw.hpp"
#include "prelude_testing/wait_until.hpp"
#include "rastel_egl_test_context/egl_context.hpp"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using color::Color;
using rastel::Texture2d;
using rastel::VertexBuffer;
using rastel::draw::DrawMode;
using rastel::draw::DrawParameters;
using rastel::uniform::uniform_ref;
using vistrel::obj::Vertex;

using rastel_egl_test_context::gl;

testing::AssertionResult near(const Color<float>& actual, const Color<float>& expected, float tolerance = 0.02f) {
  const float d = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                            std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
  if (d <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                     << actual.a << ") is not near (" << expected.r << ", " << expected.g << ", "
                                     << expected.b << ", " << expected.a << ")";
}

constexpr Color<float> black{0, 0, 0, 1};
constexpr Color<float> red{1, 0, 0, 1};
constexpr Color<float> green{0, 1, 0, 1};
constexpr Color<float> blue{0, 0, 1, 1};
constexpr Color<float> yellow{1, 1, 0, 1};

class ViewPixels : public testing::Test {
 protected:
  static constexpr std::size_t side = 64;

  Texture2d color = Texture2d::new_raw(gl(), {side, side});
  rastel::Framebuffer target{gl(), &color, nullptr};
  vistrel::shader_lib::ShaderLib shaders{gl()};

  void SetUp() override { rastel::draw::clear(target, black, std::nullopt); }

  rastel::Program compile(std::string_view source) {
    auto program = shaders.compile(source);
    EXPECT_TRUE(program.has_value()) << program.error().display();
    return std::move(*program);
  }
  Color<float> pixel(std::size_t x, std::size_t y) const { return target.read_color().get_pixel(x, y); }
};

// Positions as given, texture coordinate into red and green, the normal's z into blue.
constexpr std::string_view mesh_program = R"(
varying vec2 v_vt;
varying vec3 v_vn;
#ifdef VERTEX_SHADER
attribute vec3 a_v;
attribute vec2 a_vt;
attribute vec3 a_vn;
void main() {
    v_vt = a_vt;
    v_vn = a_vn;
    gl_Position = vec4(a_v, 1.0);
}
#endif
#ifdef FRAGMENT_SHADER
void main() { gl_FragColor = vec4(v_vt, v_vn.z, 1.0); }
#endif
)";

TEST_F(ViewPixels, ObjMeshInAStaticBufferDrawsWithEveryAttributeInPlace) {
  // A 4 x 2 quad written as one polygon, in a model file's own units.
  const auto model = vistrel::obj::parse(
      "o Pad\nv 0 0 0\nv 4 0 0\nv 4 2 0\nv 0 2 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n");
  std::vector<Vertex> vertices = vistrel::obj::united(model);
  ASSERT_TRUE(vistrel::obj::unitize(vertices).has_value());  // x in [-1, 1], y in [-0.5, 0.5]
  const auto mesh = VertexBuffer<Vertex>::new_static(gl(), std::move(vertices));
  const rastel::Program program = compile(mesh_program);
  rastel::draw::draw(target, program, DrawMode::triangles(), mesh, rastel::uniform::NoUniforms{}, DrawParameters{});

  struct Case {
    std::size_t x, y;
    Color<float> expected;
  };
  const auto inside = [](std::size_t x, std::size_t y) {
    // Pixel centres in normalised device coordinates, then across the quad.
    const float nx = (float(x) + 0.5f) / 32.0f - 1.0f;
    const float ny = (float(y) + 0.5f) / 32.0f - 1.0f;
    return Color<float>{(nx + 1.0f) / 2.0f, ny + 0.5f, 1.0f, 1.0f};
  };
  const std::vector<Case> cases = {
      {4, 20, inside(4, 20)}, {60, 44, inside(60, 44)}, {32, 32, inside(32, 32)},
      {32, 8, black},  // below the quad
      {32, 56, black},  // above it
  };
  for (const Case& c : cases) EXPECT_TRUE(near(pixel(c.x, c.y), c.expected)) << c.x << ", " << c.y;
}

// ---- an asset set whose description does not follow the record's order

struct PlayerButtons {
  Texture2d play;
  Texture2d pause;
  std::string label;
};
auto asset_record(vistrel::asset::Tag<PlayerButtons>) {
  using namespace vistrel::asset;
  return record<PlayerButtons>(file("/pause.png", &PlayerButtons::pause), file("/label.txt", &PlayerButtons::label),
                               file("/play.png", &PlayerButtons::play));
}

// Two samplers: red from the play button, green from the pause button.
constexpr std::string_view buttons_program = R"(
varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec3 a_v;
attribute vec2 a_vt;
void main() { v_vt = a_vt; gl_Position = vec4(a_v, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_play;
uniform sampler2D u_pause;
void main() { gl_FragColor = vec4(texture2D(u_play, v_vt).r, texture2D(u_pause, v_vt).g, 0.0, 1.0); }
#endif
)";
constexpr std::string_view sky_program = R"(
varying vec2 v_vt;
#ifdef VERTEX_SHADER
attribute vec3 a_v;
attribute vec2 a_vt;
void main() { v_vt = a_vt; gl_Position = vec4(a_v, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
uniform sampler2D u_sky;
void main() { gl_FragColor = texture2D(u_sky, v_vt); }
#endif
)";

std::vector<Vertex> rectangle(float x0, float y0, float x1, float y1) {
  const geom::Vec3<float> n{0, 0, 1};
  return {{{x0, y0, 0}, {0, 0}, n}, {{x1, y0, 0}, {1, 0}, n}, {{x1, y1, 0}, {1, 1}, n},
          {{x0, y0, 0}, {0, 0}, n}, {{x1, y1, 0}, {1, 1}, n}, {{x0, y1, 0}, {0, 1}, n}};
}

class AssetSetPixels : public ViewPixels {
 protected:
  void SetUp() override {
    ViewPixels::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("vistrel_view_usage_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    write_png("play.png", red);
    write_png("pause.png", green);
    std::ofstream(dir_ / "label.txt") << "Play";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write_png(const std::string& name, Color<float> c) const {
    const unsigned char p[] = {static_cast<unsigned char>(c.r * 255), static_cast<unsigned char>(c.g * 255),
                               static_cast<unsigned char>(c.b * 255), 255};
    const unsigned char pixels[] = {p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3],
                                    p[0], p[1], p[2], p[3], p[0], p[1], p[2], p[3]};
    ASSERT_NE(stbi_write_png((dir_ / name).c_str(), 2, 2, 4, pixels, 8), 0);
  }

  // Polls like a loading screen, a frame at a time.
  PlayerButtons load() const {
    vistrel::asset::FileSystemAssetManager manager(gl());
    auto future = manager.load<PlayerButtons>(dir_.string());
    EXPECT_TRUE(prelude_testing::wait_until(
        prelude_testing::generous, [&] { return future->is_loaded().value(); }, "the buttons to load", {},
        std::chrono::milliseconds(2)));
    return future->unwrap().value();
  }

  std::filesystem::path dir_;
};

TEST_F(AssetSetPixels, TwoTexturedProgramsInOneFrameShareOneUniformSet) {
  const PlayerButtons buttons = load();
  EXPECT_EQ(buttons.label, "Play");
  const auto sky = Texture2d::new_with(gl(), {2, 2}, [](auto) { return blue; });
  const rastel::Program with_buttons = compile(buttons_program);
  const rastel::Program with_sky = compile(sky_program);
  const auto left = VertexBuffer<Vertex>::new_static(gl(), rectangle(-1, -1, 0, 1));
  const auto right = VertexBuffer<Vertex>::new_static(gl(), rectangle(0, -1, 1, 1));

  // One set for both programs: each takes units only for the names it has,
  // starting again at unit 0 in every draw.
  const auto textures =
      rastel::uniform::set(uniform_ref("u_sky", sky), uniform_ref("u_pause", buttons.pause),
                           uniform_ref("u_play", buttons.play));
  rastel::draw::draw(target, with_buttons, DrawMode::triangles(), left, std::cref(textures), DrawParameters{});
  rastel::draw::draw(target, with_sky, DrawMode::triangles(), right, std::cref(textures), DrawParameters{});

  // Yellow only when play (red) and pause (green) landed in their own members
  // and each sampler reads its own unit.
  EXPECT_TRUE(near(pixel(16, 32), yellow));
  EXPECT_TRUE(near(pixel(48, 32), blue));

  // Drawn again in the other order within the same frame, with the samplers
  // fed the other way round: the sky program now takes unit 0 first.
  rastel::draw::clear(target, black, std::nullopt);
  rastel::draw::draw(target, with_sky, DrawMode::triangles(), right, uniform_ref("u_sky", buttons.play),
                     DrawParameters{});
  rastel::draw::draw(target, with_buttons, DrawMode::triangles(), left,
                     rastel::uniform::set(uniform_ref("u_play", buttons.pause), uniform_ref("u_pause", buttons.play)),
                     DrawParameters{});
  EXPECT_TRUE(near(pixel(16, 32), black));  // green has no red, red has no green
  EXPECT_TRUE(near(pixel(48, 32), red));
}

}  // namespace
