#pragma once
// The match on a thread of its own, one tick per go signal: write the state
// before the tick to the log, ask the players, process the tick, send the new
// view with the players' debug texts to the window thread.
#include "tessaro/app/game/go_signal.hpp"
#include "tessaro/app/game/shared_log.hpp"
#include "tessaro/channel.hpp"
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"
#include "tessaro/run.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"
#include "prelude/interruption.hpp"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessaro::app::game {

// One tick as the window thread receives it.
template <Game G>
using ViewUpdate = std::pair<typename G::RenderView, CustomTexts>;

// Everything the game thread owns for the whole match.
template <Game G>
struct Match {
  G game;
  std::shared_ptr<GoSignal> go;
  std::shared_ptr<SharedLog> log;
  std::vector<player::BoxedPlayer<G>> players;
  channel::Sender<ViewUpdate<G>> sender;
  std::optional<ResultsFile> results_file;
};

// Runs until the match is over, the window closes, or a fatal error ends the
// thread. A failure here never ends the process: the match just stops.
template <Game G>
void play_match(Match<G> match) {
  std::optional<G> game(std::move(match.game));
  for (;;) {
    if (game->is_finished()) {
      match.log->write(game->render_view());
      // The log is complete on disk before the results exist, so whoever waits
      // for the results file finds the whole log.
      match.log->finish();
      if (match.results_file) write_results(*game, std::move(*match.results_file));
      game.reset();
      release_players(match.players);  // a time-limited player writes its time-used file now
      return;
    }
    // Window closed: the players go without finishing, so no time-used file
    // claims a match that was not played to its end.
    if (!match.go->wait()) return;
    match.log->write(game->render_view());
    CustomTexts customs;
    auto actions = collect_actions(match.players, *game, &customs);
    // A stop request cut the answers short: the window closes next, and this
    // tick is not played with answers missing.
    if (prelude::interruption::requested()) return;
    game->process_turn(std::move(actions));
    if (!match.sender.send(ViewUpdate<G>(game->render_view(), std::move(customs)))) {
      if (match.go->stopped()) return;  // the window is closing: nobody to tell
      logging::fatal("Failed to send new data to renderer");
    }
  }
}

}  // namespace tessaro::app::game
