// Renders one 1280x720 frame of the schematic view headlessly and writes it as
// a PNG: a match in progress seen from the default viewer camera, with both
// players' debug spheres, lines and text panels and the followed robot's nitro.
// With "many", each player sends about 500 shapes instead: runs of spheres in
// changing colours, opaque and translucent, fans of lines of several widths,
// sphere-and-line pairs and panels between them.
//   schematic_snapshot OUTPUT.png [above|side|outside] [en|ru] [many]
#include "schematic_headless/headless.hpp"

#include "schematic_renderer/schematic_renderer.hpp"

#include "model/arena.hpp"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace {

namespace render_view = rovanta_model::render_view;

render_view::Game match_view() {
  render_view::Game view;
  view.ticks_per_second = 60;
  view.current_tick = 1234;
  view.scores = {2, 1};
  view.ball.position = {3, 4, 6};
  view.ball.radius = 2;
  for (std::uint64_t id = 1; id <= 4; ++id) {
    render_view::Robot robot;
    robot.id = id;
    robot.player_index = id <= 2 ? 0 : 1;
    const double side = id <= 2 ? -1 : 1;
    robot.position = {(id % 2 ? -8.0 : 8.0), 1, side * 15.0};
    robot.radius = 1;
    robot.nitro = 37.9 + double(id);
    if (id == 2 || id == 3) robot.applied_nitro = geom::Vec3<double>{0, 0, 1};
    view.robots.push_back(robot);
  }
  for (int i = 0; i < 4; ++i) {
    render_view::NitroPack pack;
    pack.position = {i % 2 ? 20.0 : -20.0, 1, i < 2 ? 20.0 : -20.0};
    pack.radius = 0.5;
    if (i == 3) pack.respawn_ticks = 100;
    view.nitro_packs.push_back(pack);
  }
  return view;
}

// Player 0 marks the ball and its path; player 1 (in its mirrored frame) a
// target near its goal, a fan of lines of several widths, and two panels.
tessaro::CustomTexts debug_texts() {
  std::string zero = "[";
  zero += R"({"Sphere": {"x": 3, "y": 4, "z": 6, "radius": 2.6, "r": 1, "g": 1, "b": 0, "a": 0.35}},)";
  zero += R"({"Line": [3, 4, 6, 15, 4, 30, 4, 1, 1, 0, 1]},)";
  zero += R"({"Text": "player 0: ball at (3, 4, 6)\nheading for the goal"},)";
  zero += R"({"Sphere": [15, 4, 30, 1, 1, 1, 0, 1]}])";
  std::string one = "[";
  for (int i = 0; i < 6; ++i) {
    const double angle = i * std::numbers::pi / 5;
    one += R"({"Line": [0, 1, 30, )" + std::to_string(10 * std::cos(angle)) + ", 1, " +
           std::to_string(30 - 10 * std::sin(angle)) + ", " + std::to_string(1 + i) + R"(, 1, 0, 1, 1]},)";
  }
  one += R"({"Sphere": [0, 1, 30, 1.5, 1, 0, 1, 0.8]},)";
  one += R"({"Text": "игрок 1: цель у своих ворот"}])";
  return {{0, zero}, {1, one}};
}

std::string number(double value) { return std::to_string(value); }

std::string many_shapes(int player) {
  const char* colours[] = {"1, 0.5, 0, 0.7", "0.2, 0.6, 1, 1", "1, 1, 0.3, 0.45"};
  std::string text = "[";
  for (int i = 0; i < 200; ++i) {
    const double a = i * 0.11 + player;
    text += R"({"Sphere": [)" + number(22 * std::cos(a)) + ", " + number(1 + (i % 12) * 0.9) + ", " +
            number(30 * std::sin(a)) + ", " + number(i % 37 == 5 ? 0.0 : 0.4 + (i % 5) * 0.15) + ", " +
            colours[(i / 10) % 3] + "]},";
  }
  text += R"({"Text": "player )" + std::to_string(player) + R"(: 200 spheres\nthen 200 lines"},)";
  for (int i = 0; i < 200; ++i) {
    const double a = i * 0.07 - player;
    const std::string colour = i % 7 == 3 ? "1, 0, 1, 0.5" : (i % 50 < 40 ? "0, 1, 1, 1" : "1, 1, 1, 1");
    text += R"({"Line": [-8, 1, )" + number(player ? 15.0 : -15.0) + ", " + number(25 * std::cos(a)) + ", " +
            number(1 + (i % 9)) + ", " + number(33 * std::sin(a)) + ", " + number(i % 23 == 7 ? 0.0 : 1 + i % 4) +
            ", " + colour + "]},";
  }
  for (int i = 0; i < 50; ++i) {
    const double x = -30 + i * 1.2, z = 12 * std::sin(i * 0.4);
    text += R"({"Sphere": [)" + number(x) + ", 3, " + number(z) + R"(, 0.6, 0, 1, 0.4, 1]},)";
    text += R"({"Line": [)" + number(x) + ", 3, " + number(z) + ", " + number(x + 1.2) + ", 3, " +
            number(12 * std::sin((i + 1) * 0.4)) + ", " + number(1 + i % 3) + R"(, 1, 0.3, 0.3, 1]},)";
  }
  text += R"({"Text": "pairs done"}])";
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: schematic_snapshot OUTPUT.png [above|side|outside] [en|ru] [many]\n");
    return 2;
  }
  const std::string where = argc > 2 ? argv[2] : "side";
  schematic_headless::Headless headless;
  if (argc > 3) headless.locale = argv[3];
  const bool many = argc > 4 && std::string(argv[4]) == "many";
  const rovanta_model::client_view::Arena arena = rovanta_model::client_view::default_arena();
  rovanta_schematic_renderer::SchematicRenderer renderer(headless.services(), arena, headless.texts());
  schematic_headless::Target target(headless.services().gl, 1280, 720);

  rovanta_abstract_renderer::camera::Camera camera;
  camera.aspect = 1280.0f / 720.0f;
  if (where == "above") {
    camera.position = {0, 60, 0};
    camera.rotation = 0;
    camera.attack_angle = std::numbers::pi_v<float> / 2;
  } else if (where == "outside") {
    camera.position = {-70, 35, -30};
    camera.look_at({0, 0, 0});
  } else {
    // The viewer's default pose for the built-in arena.
    camera.position = {-40, 40, 0};
    camera.look_at({0, 0, 0});
  }
  const tessaro::CustomTexts custom =
      many ? tessaro::CustomTexts{{0, many_shapes(0)}, {1, many_shapes(1)}} : debug_texts();
  renderer.draw(target.fb(), {match_view(), custom, rovanta_abstract_renderer::camera_mode::Follow{2},
                               {"Alpha", "Beta"}, camera, 0.5});
  if (!schematic_headless::write_png(target.fb(), argv[1])) {
    std::fprintf(stderr, "could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
