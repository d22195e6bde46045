// Frame time of the schematic view at 1280x720 on Mesa's software renderer
// with debug shapes from both players (half spheres, half lines and one text
// record each), the frame finished on the GPU before the clock stops. The CPU
// time is the calling thread's: what the draw calls cost before the
// rasteriser's threads take over.
//   Paused/N/B: the same stored view every frame, as a paused viewer shows it,
//     with N shapes per player; B = 1 draws them gathered into few draws, B = 0
//     one or two draws each, as before (the pixels are the same).
//   Playing/N/B: a different stored view every frame, each text read once.
// Run the variants interleaved and repeated on a shared machine, e.g.
//   --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//   --benchmark_report_aggregates_only=true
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

// `count` shapes for one player: half of them spheres around the arena, the
// rest lines from the middle to them (widths 1 to 4) and, last, one text
// record of three lines; `seed` moves them so each view differs.
std::string debug_text(int seed, int count) {
  const int spheres = count / 2;
  const int lines = count - spheres - 1;
  std::string text = "[";
  for (int i = 0; i < spheres; ++i) {
    const double a = i * 0.1 + seed * 0.01;
    text += R"({"Sphere": [)" + std::to_string(25 * std::cos(a)) + ", " + std::to_string(1 + (i % 10)) + ", " +
            std::to_string(35 * std::sin(a)) + R"(, 0.5, 1, 0.5, 0, 0.7]},)";
  }
  for (int i = 0; i < lines; ++i) {
    const double a = i * 0.1 + seed * 0.01;
    text += R"({"Line": [0, 1, 0, )" + std::to_string(25 * std::cos(a)) + ", " + std::to_string(1 + (i % 10)) +
            ", " + std::to_string(35 * std::sin(a)) + ", " + std::to_string(1 + i % 4) + R"(, 0, 1, 1, 1]},)";
  }
  text += R"({"Text": "frame )" + std::to_string(seed) + "\\nshapes " + std::to_string(count) + R"(\nplayer"}])";
  return text;
}

struct Bench {
  schematic_headless::Headless headless;
  rovanta_schematic_renderer::SchematicRenderer renderer{
      headless.services(), rovanta_model::client_view::default_arena(), headless.texts()};
  schematic_headless::Target target{headless.services().gl, width, height};
  rovanta_abstract_renderer::camera::Camera camera;
  render_view::Game view = match_view();

  Bench() {
    camera.aspect = float(width) / float(height);
    camera.position = {-40, 40, 0};
    camera.look_at({0, 0, 0});
    // The first frames compile the driver's shader variants and fill the glyph cache.
    for (const bool batched : {false, true}) {
      renderer.set_shape_batching(batched);
      for (int i = 0; i < 5; ++i) frame({{0, debug_text(-1, 500)}, {1, debug_text(-2, 500)}});
    }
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

void BM_SchematicFrame_Paused(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  // No shapes: no debug texts at all, the view as a built-in strategy shows it.
  const tessaro::CustomTexts custom =
      count == 0 ? tessaro::CustomTexts{} : tessaro::CustomTexts{{0, debug_text(0, count)}, {1, debug_text(1, count)}};
  Bench& b = bench();
  b.renderer.set_shape_batching(state.range(1) != 0);
  for (auto _ : state) b.frame(custom);
  state.counters["shapes"] = 2.0 * count;
}
BENCHMARK(BM_SchematicFrame_Paused)
    ->ArgNames({"per_player", "batched"})
    ->ArgsProduct({{0, 100, 500, 1000, 4096}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_SchematicFrame_Playing(benchmark::State& state) {
  // Stored views live as long as the viewer: a fixed set, shown in turn, more
  // than the cache holds.
  const int count = static_cast<int>(state.range(0));
  std::deque<tessaro::CustomTexts> views;
  for (int i = 0; i < 32; ++i) views.push_back({{0, debug_text(2 * i, count)}, {1, debug_text(2 * i + 1, count)}});
  std::size_t next = 0;
  Bench& b = bench();
  b.renderer.set_shape_batching(state.range(1) != 0);
  for (auto _ : state) b.frame(views[next++ % views.size()]);
}
BENCHMARK(BM_SchematicFrame_Playing)
    ->ArgNames({"per_player", "batched"})
    ->ArgsProduct({{500}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// Reading one player's 500-shape text, what a cache miss costs.
void BM_ReadDebugText_500Shapes(benchmark::State& state) {
  const std::string text = debug_text(0, 500);
  for (auto _ : state) {
    benchmark::DoNotOptimize(rovanta_schematic_renderer::custom_rendering::player_shapes(1, text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadDebugText_500Shapes)->Unit(benchmark::kMicrosecond);

}  // namespace
