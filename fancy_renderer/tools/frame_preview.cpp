// Renders whole frames of the 3D view off-screen at 1280 x 720 into PNG files,
// from the real asset files, for looking at them: the viewer's default
// camera, a low camera behind a robot, the goal pause with its shield, a
// countdown frame, and the arena from outside. Each paused frame is drawn
// without the frame's savings too ("_without_savings"), to compare the two.
//   fancy_renderer_frame_preview <static folder> <output folder>
#include "fancy_renderer/fancy_renderer.hpp"
#include "fancy_renderer/shadow/shader_include.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"

#include <stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using namespace rovanta_fancy_renderer;
using rovanta_model::render_view::Game;

// Every GPU object in this tool is made on this one shared EGL context.
const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

// Radius 1 and nitro 50 are fixed. A touching robot gets an upward last_touch; otherwise
// last_touch keeps its default.
rovanta_model::render_view::Robot robot(std::uint64_t id, std::uint64_t player, geom::Vec3<double> at,
                                        geom::Vec3<double> velocity, bool touching,
                                        std::optional<geom::Vec3<double>> nitro) {
  rovanta_model::render_view::Robot r;
  r.id = id;
  r.player_index = player;
  r.position = at;
  r.velocity = velocity;
  r.radius = 1.0;
  r.nitro = 50.0;
  if (touching) r.last_touch = geom::Vec3<double>{0.0, 1.0, 0.0};
  r.applied_nitro = nitro;
  return r;
}

Game view_at(std::uint64_t tick) {
  // Seconds since tick 300, at 60 ticks per second. main calls this only for ticks 300 to 306, so
  // dt runs from 0 to 0.1; at tick 306 robot 2 stands at x = 5.0.
  const double dt = double(tick - 300) / 60.0;
  Game v;
  v.current_tick = tick;
  v.ticks_per_second = 60;
  v.scores = {1, 2};
  v.robots = {
      robot(1, 0, {-8.0, 1.0, -20.0}, {0.0, 0.0, 5.0}, true, std::nullopt),
      robot(2, 0, {4.0 + 10.0 * dt, 1.0, -6.0}, {10.0, 0.0, 0.0}, true, std::nullopt),
      robot(3, 1, {6.0, 5.0 + 2.0 * dt, 12.0 - 8.0 * dt}, {0.0, 2.0, -8.0}, false, geom::Vec3<double>{0.0, 0.3, -1.0}),
      robot(4, 1, {-12.0, 1.0, 25.0}, {0.0, 0.0, -3.0}, true, std::nullopt),
  };
  v.ball.position = {0.0, 4.0 + 2.0 * dt, 2.0};
  v.ball.radius = 2.0;
  for (double x : {-20.0, 20.0}) {
    for (double z : {-30.0, 30.0}) {
      rovanta_model::render_view::NitroPack p;
      p.position = {x, 1.0, z};
      p.radius = 0.5;
      p.nitro_amount = 100.0;
      // Only the pack at (20, 30) has respawn_ticks set.
      if (x > 0 && z > 0) p.respawn_ticks = 200;
      v.nitro_packs.push_back(p);
    }
  }
  rovanta_model::render_view::Hit h;
  h.player_index = 0;
  h.position = {1.0, 3.0, 0.5};
  h.life = 0.15;
  v.hits = {h};
  return v;
}

void save(const rastel::Framebuffer& framebuffer, const std::string& path) {
  const auto data = framebuffer.read_color();
  // GL rows run from the bottom; PNG rows from the top.
  stbi_flip_vertically_on_write(1);
  // Four channels per pixel, so each row spans width * 4 bytes.
  stbi_write_png(path.c_str(), int(data.width), int(data.height), 4, data.bytes.data(), int(data.width * 4));
  std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <static folder> <output folder>\n", argv[0]);
    return 1;
  }
  const std::string root = argv[1];
  const std::string out = argv[2];

  vistrel::shader_lib::ShaderLib shaders(gl());
  register_shader_include(shaders);
  vistrel::asset::FileSystemAssetManager manager(gl());
  auto future = Assets::load_from(manager, root + "/.");
  // Polls every 5 ms: an error from is_loaded is fatal, and true ends the wait.
  while (true) {
    auto loaded = future->is_loaded();
    if (!loaded) vistrel::fatal_error(loaded.error());
    if (*loaded) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto assets = future->unwrap();
  if (!assets) vistrel::fatal_error(assets.error());

  rovanta_model::client_view::Rules rules;
  rules.arena = {60, 20, 80, 3, 7, 13, 3, 30, 10, 10, 1};
  rules.max_tick_count = 18000;
  // The renderer takes the loaded assets by move, along with the default texture scales and the
  // English texts.
  auto renderer = std::make_unique<FancyRenderer>(EngineServices{.gl = gl(), .shaders = &shaders}, rules, std::move(*assets),
                                                  arena::ArenaTexturesProperties::defaults(),
                                                  rovanta_abstract_renderer::ui::texts::english);

  // The colour texture and depth renderbuffer have the same 1280 x 720 size as the camera aspect
  // set below.
  rastel::Texture2d colour = rastel::Texture2d::new_uninitialized(gl(), {1280, 720});
  rastel::Renderbuffer depth = rastel::Renderbuffer::new_depth(gl(), {1280, 720});
  rastel::Framebuffer target(gl(), &colour, &depth);

  struct Shot {
    std::string name;
    geom::Vec3<float> eye;
    geom::Vec3<float> look_at;
    std::optional<std::int64_t> reset_ticks;
    double opacity;
    rovanta_abstract_renderer::CameraMode mode;
  };
  const std::vector<Shot> shots = {
      {"default", {-40, 40, 0}, {0, 0, 0}, std::nullopt, 0.5, rovanta_abstract_renderer::camera_mode::Auto{}},
      {"low", {-6, 4, -34}, {2, 3, 0}, std::nullopt, 0.5, rovanta_abstract_renderer::camera_mode::Follow{1}},
      {"goal", {-20, 12, 15}, {0, 5, 40}, 60, 0.5, rovanta_abstract_renderer::camera_mode::Auto{}},
      {"countdown", {-40, 40, 0}, {0, 0, 0}, -100, 0.5, rovanta_abstract_renderer::camera_mode::Auto{}},
      {"outside", {-90, 35, -60}, {0, 0, 0}, std::nullopt, 0.5, rovanta_abstract_renderer::camera_mode::Free{}},
  };
  for (const Shot& shot : shots) {
    rovanta_abstract_renderer::camera::Camera camera;
    camera.aspect = 1280.0f / 720.0f;
    camera.position = shot.eye;
    camera.look_at(shot.look_at);
    // The view is rebuilt for each tick, then the target's colour is cleared to opaque black and
    // its depth to 1.
    auto draw = [&](std::uint64_t tick) {
      Game view = view_at(tick);
      view.reset_ticks = shot.reset_ticks;
      // Only a non-negative reset_ticks moves the ball to (3, 3, 43). The goal shot (60) takes
      // this path; the countdown (-100) keeps the ball where view_at put it.
      if (shot.reset_ticks && *shot.reset_ticks >= 0) view.ball.position = {3, 3, 43};
      rastel::draw::clear(target, color::Color<float>{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f);
      renderer->draw(target, {view, {}, shot.mode, {"Green team", "Orange team"}, camera, shot.opacity});
    };
    // A few frames, so the flames have been emitted.
    for (std::uint64_t tick = 300; tick <= 306; ++tick) draw(tick);
    // Saved after seven frames, ticks 300 to 306.
    save(target, out + "/frame_" + shot.name + ".png");
    // Paused there: the same frame without the frame's savings.
    renderer->set_frame_savings(false);
    // Tick 306 is drawn a second time, so the view matches the frame just saved.
    draw(306);
    save(target, out + "/frame_" + shot.name + "_without_savings.png");
    // Savings are turned back on so the next shot begins with them, like the first shot.
    renderer->set_frame_savings(true);
  }
  return 0;
}
