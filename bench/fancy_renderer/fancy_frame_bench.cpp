// The 3D view's frame at 1280 x 720 on Mesa (llvmpipe), whole and by pass:
// both shadow maps at their full 4096 x 4096, sky, scenery, arena (both
// passes), bodies, effects and the score board. Each measurement ends with
// glFinish, so it is the GPU work, not only its submission. The frame, the
// arena and the scenery run with their savings (argument 1) and without (0),
// the code as it was before them: run both alternately to compare, e.g.
//   LIBGL_ALWAYS_SOFTWARE=1 fancy_renderer_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
// LP_NUM_THREADS=0 draws on the calling thread: its CPU time is then all the
// rasteriser's work, which a loaded machine disturbs less than the wall time.
#include "fancy_renderer/fancy_renderer.hpp"
#include "fancy_renderer/shadow/shader_include.hpp"

#include "rastel/draw/draw.hpp"
#include "rastel_egl_test_context/egl_context.hpp"
#include "vistrel/asset/file_system_asset_manager.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace rovanta_fancy_renderer;
using rovanta_model::render_view::Game;

const rastel::SharedContext& gl() { return rastel_egl_test_context::shared().rastel_context(); }

void finish() {
  using Finish = void (*)();
  static const auto gl_finish = reinterpret_cast<Finish>(rastel_egl_test_context::EglTestContext::loader("glFinish"));
  gl_finish();
}

Assets load_assets() {
  vistrel::asset::FileSystemAssetManager manager(gl());
  auto future = Assets::load_from(manager, std::string(ROVANTA_STATIC_DIR) + "/.");
  while (!*future->is_loaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return std::move(*future->unwrap());
}

rovanta_model::client_view::Rules rules() {
  rovanta_model::client_view::Rules r;
  r.arena = {60, 20, 80, 3, 7, 13, 3, 30, 10, 10, 1};
  r.max_tick_count = 18000;
  return r;
}

// A match in play: four robots (one on nitro), the ball in the air, four packs.
Game view_at(std::uint64_t tick) {
  Game v;
  v.current_tick = tick;
  v.ticks_per_second = 60;
  v.scores = {1, 2};
  auto robot = [](std::uint64_t id, std::uint64_t player, geom::Vec3<double> at, bool nitro) {
    rovanta_model::render_view::Robot r;
    r.id = id;
    r.player_index = player;
    r.position = at;
    r.velocity = {0, 0, 5};
    r.radius = 1;
    r.nitro = 50;
    if (nitro) {
      r.applied_nitro = geom::Vec3<double>{0, 0.3, -1};
    } else {
      r.last_touch = geom::Vec3<double>{0, 1, 0};
    }
    return r;
  };
  v.robots = {robot(1, 0, {-8, 1, -20}, false), robot(2, 0, {4, 1, -6}, false), robot(3, 1, {6, 5, 12}, true),
              robot(4, 1, {-12, 1, 25}, false)};
  v.ball.position = {0, 4, 2};
  v.ball.radius = 2;
  for (double x : {-20.0, 20.0}) {
    for (double z : {-30.0, 30.0}) {
      rovanta_model::render_view::NitroPack p;
      p.position = {x, 1, z};
      p.radius = 0.5;
      v.nitro_packs.push_back(p);
    }
  }
  return v;
}

rovanta_abstract_renderer::camera::Camera default_camera() {
  rovanta_abstract_renderer::camera::Camera camera;
  camera.aspect = 1280.0f / 720.0f;
  camera.position = {-40, 40, 0};
  camera.look_at({0, 0, 0});
  return camera;
}

// Everything the benchmarks share, built once.
struct Bench {
  vistrel::shader_lib::ShaderLib shaders{gl()};
  rastel::Texture2d colour = rastel::Texture2d::new_uninitialized(gl(), {1280, 720});
  rastel::Renderbuffer depth = rastel::Renderbuffer::new_depth(gl(), {1280, 720});
  rastel::Framebuffer target{gl(), &colour, &depth};
  std::unique_ptr<FancyRenderer> renderer;
  // The same drawers again, to time one pass at a time.
  std::optional<arena::Arena> arena;
  std::vector<robot::Robots> robots;
  std::optional<ball::Ball> ball;
  std::optional<nitro_pack::NitroPack> pack;
  std::optional<environment::Environment> environment;
  std::optional<skybox::Skybox> sky;
  std::optional<particles::Particles> flames;
  std::optional<ui::UI> board;
  std::optional<ShadowMap> dynamic_map;
  std::optional<ShadowMap> static_map;
  rovanta_abstract_renderer::camera::Camera camera = default_camera();
  Game view = view_at(300);

  Bench() {
    register_shader_include(shaders);
    const EngineServices gpu{.gl = gl(), .shaders = &shaders};
    const auto& texts = rovanta_abstract_renderer::ui::texts::english;
    renderer = std::make_unique<FancyRenderer>(gpu, rules(), load_assets(), arena::ArenaTexturesProperties::defaults(),
                                               texts);
    Assets a = load_assets();
    arena.emplace(arena::Arena::create_with(gpu, rules().arena, std::move(a.arena), arena::ArenaTexturesProperties::defaults()));
    robots.emplace_back(gpu, std::move(a.green_robots), 0u);
    robots.emplace_back(gpu, std::move(a.orange_robots), 1u);
    ball.emplace(gpu, std::move(a.ball));
    pack.emplace(gpu, std::move(a.nitro_pack));
    environment.emplace(gpu, std::move(a.environment), rules().arena);
    sky.emplace(gpu, std::move(a.sky));
    flames.emplace(gpu);
    board.emplace(gpu, std::move(a.score_board), ui::embedded_fonts(gpu), texts);
    dynamic_map.emplace(gl());
    static_map.emplace(gl(), ShadowMap::side, 300.0f, false);
    static_map->clear();
    environment->draw_shadow(*static_map);
    // A few frames of flames; the robots' hands are known once they are drawn.
    for (auto& team : robots) team.draw(target, rules(), view_at(290), rovanta_fancy_renderer::camera_uniforms(camera), false);
    particles::FlameClock clock;
    Game last = view_at(290);
    for (std::uint64_t t = 291; t <= 300; ++t) {
      const Game v = view_at(t);
      particles::run_frame(*flames, clock, v, &last, [this](std::uint64_t id) {
        auto h = robots[0].hands_pos(id);
        return h ? h : robots[1].hands_pos(id);
      });
      last = v;
    }
  }
  void clear() { rastel::draw::clear(target, color::Color<float>{0, 0, 0, 1}, 1.0f); }
};

Bench& bench() {
  static Bench b;
  return b;
}

template <typename F>
void run(benchmark::State& state, F&& pass) {
  Bench& b = bench();
  b.clear();
  pass(b);
  finish();
  for (auto _ : state) {
    pass(b);
    finish();
  }
}

// Argument 1: the frame as drawn now; 0: as before its savings.
void BM_WholeFrame(benchmark::State& state) {
  std::uint64_t tick = 300;
  bench().renderer->set_frame_savings(state.range(0) != 0);
  run(state, [&](Bench& b) {
    b.clear();
    b.renderer->draw(b.target, {view_at(tick++), {}, rovanta_abstract_renderer::camera_mode::Auto{}, {"a", "b"}, b.camera,
                     0.5});
  });
}

void BM_DynamicShadowClear(benchmark::State& state) {
  run(state, [](Bench& b) { b.dynamic_map->clear(); });
}

void BM_DynamicShadowPass(benchmark::State& state) {
  run(state, [](Bench& b) {
    const auto u = rovanta_fancy_renderer::camera_uniforms(b.camera);
    b.dynamic_map->clear();
    rastel::Framebuffer& target = b.dynamic_map->framebuffer();
    const auto s = b.dynamic_map->material_uniforms();
    for (auto& team : b.robots) team.draw(target, rules(), b.view, u, true, s);
    b.ball->draw_shadow(target, {0, 4, 2}, 2, u, s);
    for (const auto& p : b.view.nitro_packs) b.pack->draw_shadow(target, {float(p.position.x), 1, float(p.position.z)}, 0.5f, 0, u, s);
  });
}

void BM_StaticShadowPass(benchmark::State& state) {
  run(state, [](Bench& b) {
    b.static_map->clear();
    b.environment->draw_shadow(*b.static_map);
  });
}

void BM_Sky(benchmark::State& state) {
  run(state, [](Bench& b) { b.sky->draw(b.target, rovanta_fancy_renderer::camera_uniforms(b.camera)); });
}

// Argument 1: the programs for the unwarped static map; 0: the general ones.
void BM_Environment(benchmark::State& state) {
  bench().environment->set_specialised(state.range(0) != 0);
  run(state, [](Bench& b) {
    b.clear();
    b.environment->draw(b.target, rovanta_fancy_renderer::camera_uniforms(b.camera), *b.static_map);
  });
}

// Argument 1: each part with its specialised program; 0: the general one.
void BM_ArenaBothPasses(benchmark::State& state) {
  bench().arena->set_specialised(state.range(0) != 0);
  run(state, [](Bench& b) {
    b.clear();
    const auto u = rovanta_fancy_renderer::camera_uniforms(b.camera);
    b.arena->draw(b.target, u, *b.dynamic_map, std::nullopt, true, 0.5);
    b.arena->draw(b.target, u, *b.dynamic_map, std::nullopt, false, 0.5);
  });
}

void BM_Robots(benchmark::State& state) {
  run(state, [](Bench& b) {
    b.clear();
    for (auto& team : b.robots) team.draw(b.target, rules(), b.view, rovanta_fancy_renderer::camera_uniforms(b.camera), false);
  });
}

void BM_Particles(benchmark::State& state) {
  run(state, [](Bench& b) { b.flames->draw(b.target, rovanta_fancy_renderer::camera_uniforms(b.camera)); });
}

void BM_ScoreBoard(benchmark::State& state) {
  run(state, [](Bench& b) {
    b.board->draw(b.target, rules(), b.view, rovanta_abstract_renderer::camera_mode::Auto{}, {"Green", "Orange"});
  });
}

BENCHMARK(BM_WholeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DynamicShadowClear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DynamicShadowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StaticShadowPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sky)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Environment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArenaBothPasses)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Robots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Particles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScoreBoard)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
