// The viewer's memory in a live match against a strategy that sends 10 MB of
// debug text every tick: each tick's view goes to the viewer with that text,
// as the live game hands it over, and the viewer keeps what the schematic view
// draws of it. Counters: the resident memory the stored views took, per view
// and in all. No window: the viewer's logic runs without a painter.
#include "bench_host.hpp"

#include "abstract_renderer/renderer_app.hpp"
#include "model/game.hpp"
#include "schematic_renderer/custom_rendering/drawable_text.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace rovanta_abstract_renderer;
namespace cv = rovanta_model::client_view;

constexpr std::size_t ten_mb = 10u << 20;

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string repeated(const std::string& piece, std::size_t bytes) {
  std::string out;
  out.reserve(bytes + piece.size());
  while (out.size() + piece.size() <= bytes) out += piece;
  return out;
}

// The ten megabytes a strategy sends, by kind.
std::string debug_text(int kind) {
  switch (kind) {
    case 0: return std::string(ten_mb, 'j');                                        // one line of junk
    case 1: return repeated(std::string(1023, 'k') + "\n", ten_mb);                 // 10,240 lines of junk
    case 2: return "[{\"Text\":\"" + std::string(ten_mb, 't') + "\"}]";             // one huge text record
    default: return "[" + repeated(R"({"Sphere":[1.5,2,-3,0.5,1,0,0,1]},)", ten_mb) + R"({"Text":"end"}])";
  }
}

void live_match_with_debug_text(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const auto ticks = static_cast<std::uint64_t>(state.range(1));
  const std::string sent = debug_text(kind);
  const auto dir = std::filesystem::temp_directory_path() / ("rovanta_debug_text_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);

  double grown = 0;
  std::size_t kept = 0;
  for (auto _ : state) {
    rovanta_model::Options options;
    options.seed = 7;
    options.max_tick_count = ticks;
    rovanta_model::Game game = rovanta_model::Game::init_with_arena(2, options, cv::default_arena());
    cv::Rules rules;
    rules.arena = cv::default_arena();
    rules.max_tick_count = ticks;
    rules.TICKS_PER_SECOND = 60;
    std::vector<std::unique_ptr<Renderer>> renderers;
    const auto first = game.render_view();
    RendererApp::Options viewer;
    viewer.engine.host = std::make_shared<viewer_bench::BenchHost>();
    viewer.rules = rules;
    viewer.names = {"a", "b"};
    viewer.renderers = std::move(renderers);
    viewer.save_name = (dir / "save").string();
    RendererApp app(std::move(viewer), first);
    app.keep_custom_with(rovanta_schematic_renderer::custom_rendering::drawable_text);
    const std::size_t before = resident_bytes();
    app.add_view({first, {{0, sent}}});
    for (std::uint64_t t = 0; t < ticks; ++t) {
      game.process_turn({});
      app.add_view({game.render_view(), {{0, sent}}});
    }
    // Memory handed back during the run makes this negative, not huge.
    grown = static_cast<double>(resident_bytes()) - static_cast<double>(before);
    kept = app.views().back().custom.at(0).size();
  }
  state.counters["ticks"] = static_cast<double>(ticks);
  state.counters["text_MiB_per_tick"] = static_cast<double>(sent.size()) / (1 << 20);
  state.counters["kept_bytes_per_tick"] = static_cast<double>(kept);
  state.counters["resident_MiB"] = grown / (1 << 20);
  state.counters["resident_bytes_per_tick"] = grown / static_cast<double>(ticks + 1);
  std::filesystem::remove_all(dir);
}
// A whole 18,000-tick match where the text is one line of junk; 1,000 ticks
// where every tick's text is read as a shape list (about 0.1 s per 10 MB) or
// keeps as much as can be drawn (256 lines of 1 KB, or 4,096 spheres): the
// memory of a whole match follows from the bytes per tick.
BENCHMARK(live_match_with_debug_text)
    ->Args({0, 18000})
    ->Args({2, 1000})
    ->Args({1, 1000})
    ->Args({3, 1000})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
