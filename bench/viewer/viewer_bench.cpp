// The viewer with a whole match stored (18000 ticks of robots chasing the
// ball): the time of one frame (update and draw at 1280 x 720 on Mesa's
// software renderer, with the preview renderer and the UI), the time to store
// the match, and the memory the stored views take.
#include "bench_host.hpp"
#include "support/arena_preview_renderer.hpp"

#include "abstract_renderer/renderer_app.hpp"
#include "model/game.hpp"
#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/font/default_font.hpp"
#include "vistrel/shader_lib/shader_lib.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace rovanta_abstract_renderer;
using rovanta_model::Game;
namespace cv = rovanta_model::client_view;

// The match length in ticks; match() keeps one view more than this, the state before the first
// tick, so 18,001 views in all.
constexpr std::uint64_t match_ticks = 18000;

// Steers each robot straight at the ball in the x-z plane at speed 30 and asks for a jump of 15
// once the ball is less than 4 units away horizontally; nitro is always off. The 1e-9 keeps the
// division finite when a robot stands right under the ball. Player 1's z is negated for its
// mirrored frame: dz = 3 and length = 5 give vz = 18 for player 0 and -18 for player 1.
std::map<std::uint64_t, std::map<std::uint64_t, cv::Action>> chase_ball(const Game& game) {
  std::map<std::uint64_t, std::map<std::uint64_t, cv::Action>> actions;
  for (const rovanta_model::Robot& robot : game.robots) {
    const double dx = game.ball.position.x - robot.position.x;
    const double dz = game.ball.position.z - robot.position.z;
    const double length = std::sqrt(dx * dx + dz * dz) + 1e-9;
    const double vz = (robot.player_index == 1 ? -dz : dz) / length * 30.0;
    actions[robot.player_index][robot.id] = cv::Action{dx / length * 30.0, 0.0, vz, length < 4.0 ? 15.0 : 0.0, false};
  }
  return actions;
}

// The views of one whole match, the first one being the state before the first tick.
const std::vector<rovanta_model::render_view::Game>& match() {
  // Simulated once, on the first call, and shared by both benchmarks; both call it before their
  // timed loops. The reserve holds all 18,001 views without reallocating.
  static const std::vector<rovanta_model::render_view::Game> views = [] {
    rovanta_model::Options options;
    options.seed = 7;
    options.team_size = 2;
    options.max_tick_count = match_ticks;
    Game game = Game::init_with_arena(2, options, cv::default_arena());
    std::vector<rovanta_model::render_view::Game> out;
    out.reserve(match_ticks + 1);
    out.push_back(game.render_view());
    for (std::uint64_t t = 0; t < match_ticks; ++t) {
      game.process_turn(chase_ball(game));
      out.push_back(game.render_view());
    }
    return out;
  }();
  return views;
}

const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

std::unique_ptr<RendererApp> viewer(const std::string& save_dir) {
  // Static, so every viewer built across benchmarks and iterations shares it, and the pointer put
  // into options.engine stays valid after this function returns.
  static vistrel::shader_lib::ShaderLib shaders(gl());
  const auto data = vistrel::font::default_font_data();
  auto font = std::make_shared<vistrel::font::Font>(
      vistrel::font::Font::create_with(gl(), shaders, std::vector<std::uint8_t>(data.begin(), data.end())).value());
  cv::Rules rules;
  rules.arena = cv::default_arena();
  rules.max_tick_count = match_ticks;
  rules.TICKS_PER_SECOND = 60;
  std::vector<std::unique_ptr<Renderer>> renderers;
  // The preview renderer is the only renderer, and it shares the font with the engine.
  renderers.push_back(std::make_unique<ArenaPreviewRenderer>(gl(), shaders, font, rules));
  // Each call makes a separate 32x32 all-white texture; one goes into each of the five UI asset
  // slots.
  const auto image = [] {
    return rastel::Texture2d::new_with(gl(), {32, 32}, [](geom::Vec2<std::uint64_t>) {
      return color::Color<float>{1, 1, 1, 1};
    });
  };
  RendererApp::Options options;
  options.engine = {gl(), &shaders, font, std::make_shared<draw_2d::Context>(gl(), shaders),
                    std::make_shared<viewer_bench::BenchHost>(), nullptr};
  options.ui_assets = ui::Assets{image(), image(), image(), image(), image()};
  options.rules = rules;
  options.names = {"a", "b"};
  options.renderers = std::move(renderers);
  options.save_name = save_dir + "/save";
  return std::make_unique<RendererApp>(std::move(options), match().front());
}

// The second field of /proc/self/statm is the resident set in pages; multiplying by the page size
// gives bytes.
std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string scratch_dir() {
  // The process id in the name keeps benchmark processes that run at the same time from sharing a
  // save folder.
  const auto dir = std::filesystem::temp_directory_path() / ("rovanta_viewer_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir.string();
}

void store_match(benchmark::State& state) {
  const auto& views = match();
  const std::string dir = scratch_dir();
  std::size_t stored = 0;
  double bytes_per_view = 0;
  for (auto _ : state) {
    // Building the viewer and taking the memory baseline stay outside the timed region, so only
    // the add_view calls are timed.
    state.PauseTiming();
    auto app = viewer(dir);
    const std::size_t before = resident_bytes();
    state.ResumeTiming();
    for (const auto& view : views) app->add_view({view, {}});
    state.PauseTiming();
    stored = app->views().size();
    // Resident growth across the adds, shared out over the stored views; the values from the last
    // iteration are the ones reported.
    bytes_per_view = static_cast<double>(resident_bytes() - before) / static_cast<double>(stored);
    // The viewer is destroyed while timing is paused, and before the next iteration takes its
    // baseline.
    app.reset();
    state.ResumeTiming();
  }
  state.counters["stored_views"] = static_cast<double>(stored);
  state.counters["bytes_per_view"] = bytes_per_view;
  state.counters["stored_MiB"] = bytes_per_view * static_cast<double>(stored) / (1024.0 * 1024.0);
  std::filesystem::remove_all(dir);
}
BENCHMARK(store_match)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame: update (playback, UI, camera) then draw into a 1280 x 720 target,
// read back so the software renderer has finished.
void frame(benchmark::State& state) {
  // The whole match is stored before the loop, so every timed frame works on a viewer that holds
  // all of it.
  const std::string dir = scratch_dir();
  auto app = viewer(dir);
  for (const auto& view : match()) app->add_view({view, {}});
  auto color = rastel::Texture2d::new_uninitialized(gl(), {1280, 720});
  auto depth = rastel::Renderbuffer::new_depth(gl(), {1280, 720});
  rastel::Framebuffer target(gl(), &color, &depth);
  for (auto _ : state) {
    // Each iteration advances playback by one 60 Hz frame.
    app->update(1.0 / 60.0);
    app->draw(target);
    // The pixel goes to DoNotOptimize so the read-back is kept.
    benchmark::DoNotOptimize(target.read_color().get_pixel(640, 360));
  }
  // A rate counter divides iterations by elapsed time, which gives frames per second.
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["stored_views"] = static_cast<double>(app->views().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
