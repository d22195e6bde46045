#pragma once
// The headless runner: plays a whole match on the calling thread, writing the
// game log and the results. Every failure inside ends the calling thread.
#include "prelude/file.hpp"
#include "prelude/interruption.hpp"
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"
#include "tessaro/log_writer.hpp"
#include "tessaro/player/player.hpp"
#include "tessaro/results_file.hpp"

#include "logging/debug_text.hpp"
#include "logging/fatal.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaro {

// Asks every player for its actions, one after the other in index order, each
// with fresh rules and its own view. A failed player gets no entry. When
// `customs` is given, the players' debug texts are kept there.
template <Game G>
TickActions<typename G::Action> collect_actions(std::vector<player::BoxedPlayer<G>>& players, const G& game,
                                                CustomTexts* customs = nullptr) {
  TickActions<typename G::Action> actions;
  for (std::uint64_t index = 0; index < players.size(); ++index) {
    // Nobody else is asked once the program is to stop: the tick is abandoned.
    if (prelude::interruption::requested()) break;
    player::Result<G> result = players[index]->get_action(game.rules(), game.player_view(index));
    if (!result) continue;  // a failable player has logged it already
    if (customs != nullptr && result->custom) customs->emplace(index, std::move(*result->custom));
    actions.emplace(index, std::move(result->actions));
  }
  return actions;
}

// Ends the match's players in index order: each finishes (a time-limited player
// writes its time-used file) and is then destroyed.
template <Game G>
void release_players(std::vector<player::BoxedPlayer<G>>& players) {
  for (auto& player : players) {
    player->finish();
    player.reset();
  }
  players.clear();
}

// Writes the results of the ended match and puts them under their name; a
// failure ends the thread ("Failed to write results", and which). The game writes them
// into memory first, so that a failure of the file itself is met here, where
// the file beside the target is removed before the end: ending the process
// runs no destructor that would.
template <Game G>
void write_results(const G& game, ResultsFile results) {
  std::string failure = "Failed to write results";
  if (!results.name().empty()) failure += ": " + logging::debug_path(results.name());
  auto text = prelude::written_to_memory([&](prelude::File file) { game.write_results(std::move(file)); });
  if (!text) logging::fatal(failure, text.error());
  if (auto failed = results.write(*text)) logging::fatal(failure, *failed);
}

// How a headless match ended.
struct RunEnd {
  // The signal that stopped the match before its end (see
  // prelude::interruption); 0 when the match was played to its end.
  int interrupted_by = 0;
  // The tick whose actions were being collected when it stopped.
  std::uint64_t tick = 0;
  // Game log lines dropped at the stop because the log's reader (a pipe, a
  // socket) had stopped taking them (see LogWriter::abandoned_lines).
  std::uint64_t unwritten_log_lines = 0;
};

// Plays the match to its end, or until the program is asked to stop. A stopped
// match keeps every log line written so far and its players finish as at an
// end (dumps and time-used files written), but it has no results: the results
// file is left as it was. A log whose reader no longer reads keeps only what
// that reader took within the stop's drain time; the rest is counted.
template <Game G>
RunEnd run(typename G::Options options, std::optional<prelude::File> log_file,
           std::optional<ResultsFile> results_file, std::vector<player::BoxedPlayer<G>> players) {
  std::optional<LogWriter> log;
  if (log_file) log.emplace(LogWriter::overlapped(std::move(*log_file)));
  // Whatever ends the process from here on (a results, dump or time-used file
  // that cannot be written, deep inside a player) ends it without unwinding:
  // the log's pending lines are written out first, so the log holds every line
  // played until then, whole. Off the main thread a fatal unwinds, and the
  // writer's destructor does the same.
  std::optional<logging::BeforeFatalExit> keep_log;
  if (log && logging::on_main_thread()) keep_log.emplace([&log] { (void)log->close(); });

  RunEnd end;
  std::optional<G> game(G::init(players.size(), std::move(options)));
  write_log(game->rules(), log);
  while (!game->is_finished()) {
    write_log(game->render_view(), log);
    auto actions = collect_actions(players, *game);
    if (prelude::interruption::requested()) {
      // A tick with the answers cut short would not be the match played.
      end.interrupted_by = prelude::interruption::signal();
      break;
    }
    game->process_turn(std::move(actions));
    ++end.tick;
  }
  if (end.interrupted_by == 0) {
    write_log(game->render_view(), log);
    if (results_file) write_results(*game, std::move(*results_file));
  }

  game.reset();
  results_file.reset();
  release_players(players);
  if (log) {
    log->finish();
    end.unwritten_log_lines = log->abandoned_lines();
  }
  return end;
}

}  // namespace tessaro
