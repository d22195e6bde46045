#pragma once
// The headless runner: plays a whole match on the calling thread, writing the
// game log and the results. Every failure inside ends the calling thread.
#include "prelude/file.hpp"
#include "tessaro/game.hpp"
#include "tessaro/game_renderer.hpp"
#include "tessaro/log_writer.hpp"
#include "tessaro/player/player.hpp"
#include "tessaro/results_file.hpp"

#include "logging/fatal.hpp"

#include <cstdint>
#include <optional>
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
// failure ends the thread ("Failed to write results").
template <Game G>
void write_results(const G& game, ResultsFile results) {
  auto file = results.open();
  if (!file) logging::fatal("Failed to write results", file.error());
  game.write_results(std::move(*file));
  if (auto failed = results.commit()) logging::fatal("Failed to write results", *failed);
}

template <Game G>
void run(typename G::Options options, std::optional<prelude::File> log_file,
         std::optional<ResultsFile> results_file, std::vector<player::BoxedPlayer<G>> players) {
  std::optional<LogWriter> log;
  if (log_file) log.emplace(LogWriter::overlapped(std::move(*log_file)));

  std::optional<G> game(G::init(players.size(), std::move(options)));
  write_log(game->rules(), log);
  while (!game->is_finished()) {
    write_log(game->render_view(), log);
    game->process_turn(collect_actions(players, *game));
  }
  write_log(game->render_view(), log);
  if (results_file) write_results(*game, std::move(*results_file));

  game.reset();
  release_players(players);
  if (log) log->finish();
}

}  // namespace tessaro
