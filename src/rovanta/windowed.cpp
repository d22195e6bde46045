#include "rovanta/windowed.hpp"

#include "rovanta/app_assets.hpp"
#include "rovanta/renderer_factory.hpp"
#include "rovanta/replay_screen.hpp"
#include "rovanta/window_loss.hpp"
#include "tessaro/app/game/game_app.hpp"
#include "tessaro/app/replay/replay_app.hpp"
#include "tessaro/run.hpp"

#include "vistrel/context.hpp"
#include "vistrel/loading_screen/loading_screen.hpp"

#include "logging/fatal.hpp"
#include "prelude/interruption.hpp"

#include <SDL.h>

#include <memory>
#include <utility>

namespace rovanta {
namespace startup {
namespace {

// Everything that travels from step to step of the start-up, moved, never copied.
struct State {
  std::optional<line_streamer::LineStreamer> replay;
  MatchParts match;
  ViewerSettings viewer;
};

std::unique_ptr<vistrel::app::App> build_app(State state, Assets assets) {
  std::shared_ptr<vistrel::context::Context> context = state.viewer.engine.engine;
  const rovanta_abstract_renderer::ui::texts::Texts& texts = *state.viewer.texts;
  RendererFactory factory(std::move(state.viewer), std::move(assets.ui), std::move(assets.fancy));
  if (state.replay) {
    release_for_replay(std::move(state.match));
    return std::make_unique<ReplayScreen>(std::move(context), texts,
                                          std::make_unique<Replay>(std::move(*state.replay), std::move(factory)));
  }
  MatchParts& match = state.match;
  auto app = std::make_unique<tessaro::app::game::GameApp<Game, Viewer>>(
      std::move(match.options), std::move(match.log_file), std::move(match.results_file), std::move(match.players),
      std::move(factory));
  set_match_to_end(app->ending(), std::move(match.log_path));
  return app;
}

vistrel::loading_screen::ScreenParts<ProgressScreen, Assets> build_loading_screen(State state,
                                                                                  LoadingScreenAssets images) {
  auto screen = build_progress_screen(state.viewer.engine, std::move(images), *state.viewer.texts);
  auto pending = Assets::load_from(state.viewer.engine.engine->default_asset_manager(), ".");
  return {std::move(pending),
          [state = std::move(state)](Assets assets) mutable { return build_app(std::move(state), std::move(assets)); },
          std::move(screen)};
}

// After the window closes the process ends here, at once, without running
// static destructors: a game thread may still be inside a strategy's call
// (up to its reply timeout), and exchange, texture and font threads may be
// running too; destroying the logger or thread-local state under them would
// race. What must be on disk is there already: the live game wrote out its
// log's whole lines when the window closed, and the results and time-used
// files exist only when the match ended, written by the game thread before it
// ended. A failure on the way (a log line that could not be written) makes
// the status 101; its reason is on standard error.
[[noreturn]] void end_process() { logging::exit_now(ending_status()); }

}  // namespace

std::array<std::string, 2> display_names(const std::optional<std::string>& player_1_name,
                                         const std::optional<std::string>& player_2_name,
                                         const rovanta_abstract_renderer::ui::texts::Texts& texts) {
  return {player_1_name.value_or(std::string(texts.player_1)), player_2_name.value_or(std::string(texts.player_2))};
}

void release_for_replay(MatchParts match) {
  tessaro::release_players(match.players);
  // The log and results files close unwritten with `match`.
}

}  // namespace startup

void run_windowed(const Opt& opt, WindowedStart start) {
  using namespace startup;
  // Asked to stop during start-up: the window would close at its first frame.
  if (prelude::interruption::requested()) end_process();
  // SIGINT, SIGTERM and SIGHUP are the program's own (see main): the window
  // system must not install handlers of its own for them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  vistrel::context::ContextOptions context_options;
  context_options.title = "Rovanta";
  context_options.vsync = opt.vsync;
  context_options.window_system_lost = display_lost;
  guard_window_making();
  std::shared_ptr<vistrel::context::Context> context = vistrel::context::Context::create(context_options);
  set_window_up();
  if (opt.locale) context->set_locale(*opt.locale);
  // The one place the language is chosen: every view gets its texts from here.
  const rovanta_abstract_renderer::ui::texts::Texts& texts =
      rovanta_abstract_renderer::ui::texts::for_locale(context->locale());

  State state{std::move(start.replay_log),
              MatchParts{std::move(start.options), std::move(start.log_file), std::move(start.results_file),
                         std::move(start.players), opt.log_file},
              ViewerSettings{rovanta_abstract_renderer::EngineServices::of(context), &texts, opt.export_arena,
                             std::move(start.keyboard), display_names(opt.player_1_name, opt.player_2_name, texts),
                             start.follow_robot, opt.fast_forward, opt.start_paused, opt.no_countdown}};

  using Screen = vistrel::loading_screen::LoadingScreen<LoadingScreenAssets, ProgressScreen, Assets>;
  auto loading = std::make_unique<Screen>(
      context, [state = std::move(state)](LoadingScreenAssets images) mutable {
        return build_loading_screen(std::move(state), std::move(images));
      });
  // Returns when the window is asked to close, with the application destroyed
  // (a live game has then stopped its game thread or let it go).
  vistrel::context::run(context, std::move(loading));
  end_process();
}

}  // namespace rovanta
