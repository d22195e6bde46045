// Frame time of the schematic view at 1280x720 on Mesa's software renderer,
// with 1,000 debug shapes per view (both players: spheres, lines and a text
// panel each), the frame finished on the GPU before the clock stops.
//   Paused: the same stored view every frame, as a paused viewer shows it.
//   Playing: a different stored view every frame, each text read once.
//   NoDebug: the match alone, for comparison.
#include "schematic_headless/headless.hpp"

#include "model/arena.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <deque>
#include <string>

namespace {

namespace render_view = rovanta_model::render_view;
constexpr std::uint64_t width = 1280;
constexpr std::uint64_t height = 720;

render_view::Game match_view() {
  render_view::Game view;
  view.ticks_per_second = 60;
  view.scores = {1, 2};
  view.ball.position = {0, 2, 0};
  view.ball.radius = 2;
  for (std::uint64_t id = 1; id <= 4; ++id) {
    render_view::Robot robot;
    robot.id = id;
    robot.player_index = id <= 2 ? 0 : 1;
    robot.position = {double(id) * 5 - 12, 1, id <= 2 ? -10.0 : 10.0};
    robot.radius = 1;
    robot.nitro = 50;
    view.robots.push_back(robot);
  }
  for (int i = 0; i < 4; ++i) {
    render_view::NitroPack pack;
    pack.position = {i % 2 ? 20.0 : -20.0, 1, i < 2 ? 20.0 : -20.0};
    pack.radius = 0.5;
    view.nitro_packs.push_back(pack);
  }
  return view;
}

// 500 shapes for one player: 250 spheres and 249 lines around the arena and
// one text record of three lines; `seed` moves them so each view differs.
std::string debug_text(int seed) {
  std::string text = "[";
  for (int i = 0; i < 250; ++i) {
    const double a = i * 0.1 + seed * 0.01;
    text += R"({"Sphere": [)" + std::to_string(25 * std::cos(a)) + ", " + std::to_string(1 + (i % 10)) + ", " +
            std::to_string(35 * std::sin(a)) + R"(, 0.5, 1, 0.5, 0, 0.7]},)";
  }
  for (int i = 0; i < 249; ++i) {
    const double a = i * 0.1 + seed * 0.01;
    text += R"({"Line": [0, 1, 0, )" + std::to_string(25 * std::cos(a)) + ", " + std::to_string(1 + (i % 10)) +
            ", " + std::to_string(35 * std::sin(a)) + ", " + std::to_string(1 + i % 4) + R"(, 0, 1, 1, 1]},)";
  }
  text += R"({"Text": "frame )" + std::to_string(seed) + R"(\nshapes 500\nplayer"}])";
  return text;
}

struct Bench {
  schematic_headless::Headless headless;
  rovanta_schematic_renderer::SchematicRenderer renderer{headless.services(),
                                                        rovanta_model::client_view::default_arena()};
  schematic_headless::Target target{headless.services().gl, width, height};
  rovanta_abstract_renderer::camera::Camera camera;
  render_view::Game view = match_view();

  Bench() {
    camera.aspect = float(width) / float(height);
    camera.position = {-40, 40, 0};
    camera.look_at({0, 0, 0});
    // The first frames compile the driver's shader variants and fill the glyph cache.
    for (int i = 0; i < 10; ++i) frame({{0, debug_text(-1)}, {1, debug_text(-2)}});
  }

  void frame(const tessaro::CustomTexts& custom) {
    target.clear();
    renderer.draw(target.fb(), {view, custom, rovanta_abstract_renderer::camera_mode::Follow{1}, {"Alpha", "Beta"},
                                 camera, 0.5});
    // Reading one pixel waits until the frame is drawn.
    std::array<std::uint8_t, 4> pixel{};
    target.fb().fbo().bind();
    headless.services().gl->raw().read_pixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

void BM_SchematicFrame_Paused_1000Shapes(benchmark::State& state) {
  const tessaro::CustomTexts custom{{0, debug_text(0)}, {1, debug_text(1)}};
  Bench& b = bench();
  for (auto _ : state) b.frame(custom);
}
BENCHMARK(BM_SchematicFrame_Paused_1000Shapes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SchematicFrame_Playing_1000Shapes(benchmark::State& state) {
  // Stored views live as long as the viewer: a fixed set, shown in turn, more
  // than the cache holds.
  std::deque<tessaro::CustomTexts> views;
  for (int i = 0; i < 32; ++i) views.push_back({{0, debug_text(2 * i)}, {1, debug_text(2 * i + 1)}});
  std::size_t next = 0;
  Bench& b = bench();
  for (auto _ : state) b.frame(views[next++ % views.size()]);
}
BENCHMARK(BM_SchematicFrame_Playing_1000Shapes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SchematicFrame_NoDebug(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) b.frame({});
}
BENCHMARK(BM_SchematicFrame_NoDebug)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading one player's 500-shape text, what a cache miss costs.
void BM_ReadDebugText_500Shapes(benchmark::State& state) {
  const std::string text = debug_text(0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rovanta_schematic_renderer::custom_rendering::player_shapes(1, text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDebugText_500Shapes)->Unit(benchmark::kMicrosecond);

}  // namespace
