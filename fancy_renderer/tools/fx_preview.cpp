// Renders the 3D view's bodies and effects off-screen at 1280 x 720 into PNG
// files, for looking at them while they are built: robots of both teams in
// several poses, the ball, nitro packs with their glows, flames, hit bursts,
// under-circles and the score board (play, countdown, goal).
//   fancy_renderer_fx_preview <static folder> <output folder>
#include "fancy_renderer/ball.hpp"
#include "fancy_renderer/colors.hpp"
#include "fancy_renderer/hits/hits.hpp"
#include "fancy_renderer/light_particle.hpp"
#include "fancy_renderer/nitro_pack.hpp"
#include "fancy_renderer/particles.hpp"
#include "fancy_renderer/robot/robots.hpp"
#include "fancy_renderer/shadow/shader_include.hpp"
#include "fancy_renderer/ui/ui.hpp"
#include "fancy_renderer/under_circle.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/asset/image_decoding.hpp"

#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace rovanta_fancy_renderer;
using rovanta_model::render_view::Game;
using rovanta_model::render_view::Robot;

const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

// main must set this before the Scene is built, because the Scene constructor loads every asset
// through texture() and text().
std::string root;

// A decoding failure is fatal, so every texture the Scene holds is real.
rastel::Texture2d texture(const std::string& path) {
  auto image = vistrel::asset::decode_image(root + "/assets" + path);
  if (!image) vistrel::fatal_error(image.error());
  return rastel::Texture2d::from_image(gl(), std::move(*image));
}
std::string text(const std::string& path) {
  std::ifstream in(root + "/assets" + path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

Robot robot(std::uint64_t id, std::uint64_t player, geom::Vec3<double> at, geom::Vec3<double> velocity,
            std::optional<geom::Vec3<double>> touch, std::optional<geom::Vec3<double>> nitro, double fuel) {
  Robot r;
  r.id = id;
  r.player_index = player;
  r.position = at;
  r.velocity = velocity;
  r.radius = 1.0;
  r.nitro = fuel;
  r.last_touch = touch;
  r.applied_nitro = nitro;
  return r;
}

// A view of the match at `tick`: robots moving with their velocities.
Game view_at(std::uint64_t tick) {
  // t is absolute match time and drives the ball's spin; dt counts from tick 100. At tick 130, dt
  // = 0.5, so robot 2 is at x = 3.0 and robot 3 at (5, 5.5, -1).
  const double t = double(tick) / 60.0;
  const double dt = double(tick - 100) / 60.0;  // the scene starts at tick 100
  const geom::Vec3<double> up{0.0, 1.0, 0.0};
  Game v;
  v.current_tick = tick;
  v.ticks_per_second = 60;
  v.scores = {2, 1};
  v.robots = {
      robot(1, 0, {-6.0, 1.0, 2.0}, {0.0, 0.0, 0.0}, up, std::nullopt, 40.0),                        // standing
      robot(2, 0, {-3.0 + 12.0 * dt, 1.0, -3.0}, {12.0, 0.0, 0.0}, up, std::nullopt, 80.0),  // running
      // flying on nitro, pushing up and forward
      robot(3, 1, {5.0, 4.0 + 3.0 * dt, -4.0 + 6.0 * dt}, {0.0, 3.0, 6.0}, std::nullopt,
            geom::Vec3<double>{0.0, 0.5, 1.0}, 55.0),
      robot(4, 1, {9.0, 7.5, 2.0}, {0.0, 0.0, 0.0}, std::nullopt, std::nullopt, 10.0),  // tumbling
  };
  v.ball.position = {1.5, 2.0, 3.0};
  v.ball.radius = 2.0;
  // The ball turns about z at 2 radians per second; at tick 130 that is about 4.33 radians.
  v.ball.rotation = geom::Quat<double>::from_axis_angle({0.0, 0.0, 1.0}, t * 2.0);
  rovanta_model::render_view::NitroPack a, b, c;
  a.position = {-10.0, 1.0, -4.0};
  a.radius = 0.5;
  b.position = {12.0, 1.0, -4.0};
  b.radius = 0.5;
  c.position = {0.0, 1.0, -10.0};
  c.radius = 0.5;
  c.respawn_ticks = 100;  // taken: not drawn
  v.nitro_packs = {a, b, c};
  rovanta_model::render_view::Hit h1, h2;
  h1.player_index = 0;
  h1.position = {0.0, 2.0, 1.5};
  h1.life = 0.12;
  // h2 keeps the default player_index.
  h2.position = {-4.0, 1.2, -1.0};
  h2.life = 0.25;
  v.hits = {h1, h2};
  return v;
}

// Members are built in declaration order. shaders must stay declared first, because gpu() hands
// the later members a pointer to it.
struct Scene {
  vistrel::shader_lib::ShaderLib shaders;
  robot::Robots green, orange;
  ball::Ball ball;
  nitro_pack::NitroPack pack;
  nitro_pack::NitroPack floor;
  particles::Particles flames;
  hits::Hits bursts;
  light_particle::LightParticle glow;
  under_circle::UnderCircle rings;
  ui::UI board;
  particles::FlameClock clock;
  std::optional<Game> last;

  // The shared include is registered before any member compiles a material that uses it.
  static vistrel::shader_lib::ShaderLib library() {
    vistrel::shader_lib::ShaderLib s(gl());
    register_shader_include(s);
    return s;
  }
  EngineServices gpu() const { return {.gl = gl(), .shaders = &shaders}; }

  Scene()
      : shaders(library()),
        green(gpu(), {texture("/robot/green/texture.png"), text("/robot/green/model.obj")}, 0),
        orange(gpu(), {texture("/robot/orange/texture.png"), text("/robot/orange/model.obj")}, 1),
        ball(gpu(), {text("/ball/model.obj"), texture("/ball/texture.png")}),
        pack(gpu(), {text("/nitropack/model.obj"), texture("/nitropack/texture.png")}),
        // A flat box as the floor: 120 across, its top at height 0.
        floor(gpu(), {"v -60 -0.5 -60\nv 60 -0.5 -60\nv 60 0 -60\nv -60 0 -60\nv -60 -0.5 60\nv 60 -0.5 60\nv 60 0 60\n"
                      "v -60 0 60\nvt 0 0\nvn 0 1 0\nf 8/1/1 7/1/1 3/1/1 4/1/1\n",
                      rastel::Texture2d::new_with(gl(), {2, 2}, [](auto) {
                        // A 2 x 2 texture filled with a single colour.
                        return color::Color<float>{0.23f, 0.33f, 0.4f, 1.0f};
                      })}),
        flames(gpu()),
        bursts(gpu()),
        glow(gpu()),
        rings(gpu()),
        board(gpu(),
              {texture("/ui/board_bg.png"), texture("/ui/nitro_shape.png"), texture("/ui/nitro_line_empty.png"),
               texture("/ui/nitro_line_full.png"), texture("/ui/goal_shape_green.png"),
               texture("/ui/goal_shape_orange.png"), texture("/ui/score_green.png"), texture("/ui/score_orange.png"),
               texture("/ui/one.png"), texture("/ui/two.png"), texture("/ui/three.png")},
              ui::embedded_fonts(gpu()), rovanta_abstract_renderer::ui::texts::english) {}

  // One frame as the renderer orders it, without arena, sky and environment.
  void frame(rastel::Framebuffer& fb, const Game& view, const rovanta_abstract_renderer::camera::Camera& camera,
             const rovanta_abstract_renderer::CameraMode& mode) {
    // Robot ids are looked up in the green set first, then in the orange set.
    particles::HandsLookup hands = [this](std::uint64_t id) {
      auto h = green.hands_pos(id);
      return h ? h : orange.hands_pos(id);
    };
    // The flames are given the previous view (nullptr on the first frame), so they can follow the
    // motion between frames. last is updated only after this call.
    particles::run_frame(flames, clock, view, last ? &*last : nullptr, hands);
    last = view;
    const auto u = rovanta_fancy_renderer::camera_uniforms(camera);
    rovanta_model::client_view::Rules rules;
    rules.arena = rovanta_model::client_view::default_arena();
    rules.max_tick_count = 18000;
    const auto f3 = [](const geom::Vec3<double>& v) { return geom::Vec3<float>{float(v.x), float(v.y), float(v.z)}; };
    // Half a radian per second of match time; at tick 130 this is about 1.08.
    const float angle = float(view.current_tick) / float(view.ticks_per_second) * 0.5f;

    rastel::draw::clear(fb, color::Color<float>{0.05f, 0.07f, 0.1f, 1.0f}, 1.0f);
    floor.draw(fb, {0.0f, 0.0f, 0.0f}, 60.0f, 0.0f, u);
    ball.draw(fb, f3(view.ball.position), float(view.ball.radius), view.ball.rotation.map([](double x) { return float(x); }), u);
    // Taken packs (those with respawn_ticks) are skipped here and again for their glows.
    for (const auto& p : view.nitro_packs) {
      if (!p.respawn_ticks) pack.draw(fb, f3(p.position), float(p.radius), angle, u);
    }
    green.draw(fb, rules, view, u, false);
    orange.draw(fb, rules, view, u, false);
    for (const auto& r : view.robots) {
      rings.draw(fb, f3(r.position), float(r.radius), r.player_index == 0 ? ui::team_green : ui::team_orange, u);
    }
    rings.draw(fb, f3(view.ball.position), float(view.ball.radius), {1.0f, 1.0f, 1.0f, 1.0f}, u);
    for (const auto& p : view.nitro_packs) {
      // Each glow is twice the pack's radius, in the neutral colour at alpha 0.3.
      if (!p.respawn_ticks) glow.draw(fb, f3(p.position), 2.0f * float(p.radius), {colors::neutral.r, colors::neutral.g, colors::neutral.b, 0.3f}, u);
    }
    // The bursts are given this frame's hits before they are drawn.
    bursts.update(view.hits);
    bursts.draw(fb, u);
    flames.draw(fb, u);
    // Drawn last, so nothing paints over the board. The second team name uses Cyrillic letters.
    board.draw(fb, rules, view, mode, {"Strategy One", "Стратегия Два"});
  }
};

void save(const rastel::Framebuffer& fb, const std::string& path) {
  const auto data = fb.read_color();
  // GL rows run upwards; PNG rows downwards.
  stbi_flip_vertically_on_write(1);
  stbi_write_png(path.c_str(), int(data.width), int(data.height), 4, data.bytes.data(), int(data.width * 4));
  std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <static folder> <output folder>\n", argv[0]);
    return 2;
  }
  root = argv[1];
  const std::string out = argv[2];
  // Built only after root is set, since the constructor reads assets from it.
  Scene scene;
  auto color = rastel::Texture2d::new_uninitialized(gl(), {1280, 720});
  auto depth = rastel::Renderbuffer::new_depth(gl(), {1280, 720});
  rastel::Framebuffer fb(gl(), &color, &depth);

  rovanta_abstract_renderer::camera::Camera camera;
  camera.aspect = 1280.0f / 720.0f;
  camera.position = {2.0f, 9.0f, 20.0f};
  camera.look_at({1.0f, 2.0f, 0.0f});

  // Play: enough frames for the flames to fill in.
  Game view;
  // 31 frames, ticks 100 to 130, leaving view at tick 130.
  for (std::uint64_t tick = 100; tick <= 130; ++tick) {
    view = view_at(tick);
    scene.frame(fb, view, camera, rovanta_abstract_renderer::camera_mode::Follow{3});
  }
  save(fb, out + "/fx_play.png");

  // A copy of the tick-130 view with a negative reset_ticks and no hits. last still holds tick
  // 130, so the flames carry on.
  Game countdown = view;
  countdown.reset_ticks = -70;
  countdown.hits.clear();
  scene.frame(fb, countdown, camera, rovanta_abstract_renderer::camera_mode::Free{});
  save(fb, out + "/fx_countdown.png");

  Game goal = view;
  // The goal frame keeps its hits and moves the ball to z = 38.
  goal.reset_ticks = 80;
  goal.ball.position.z = 38.0;
  scene.frame(fb, goal, camera, rovanta_abstract_renderer::camera_mode::Auto{});
  save(fb, out + "/fx_goal.png");

  // Close-ups of the robots on the floor and of the one flying on nitro.
  camera.position = {-2.0f, 3.0f, 7.0f};
  camera.look_at({-2.0f, 1.2f, 0.0f});
  scene.frame(fb, view, camera, rovanta_abstract_renderer::camera_mode::Free{});
  save(fb, out + "/fx_close.png");
  camera.position = {11.0f, 6.0f, 6.0f};
  // At tick 130, robot 3 (the one on nitro) is at (5, 5.5, -1).
  camera.look_at({5.0f, 5.5f, -1.0f});
  scene.frame(fb, view, camera, rovanta_abstract_renderer::camera_mode::Free{});
  save(fb, out + "/fx_nitro.png");
  return 0;
}
