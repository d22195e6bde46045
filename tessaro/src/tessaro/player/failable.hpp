#pragma once
// Turns the first failure of a player into a permanent one: the failure is
// logged once, the inner player is destroyed (a TCP player closes its socket
// and dump), and every later call fails at once with the same error.
#include "logging/log.hpp"
#include "prelude/interruption.hpp"
#include "tessaro/player/down_report.hpp"
#include "tessaro/player/player.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

namespace tessaro::player::failable {

template <Game G, typename P>
class FailablePlayer final : public Player<G> {
 public:
  // `player_index`, when given, names the player in the log line of its failure.
  explicit FailablePlayer(P inner, std::optional<std::uint64_t> player_index = std::nullopt)
      : state_(std::in_place_index<0>, std::move(inner)), player_index_(player_index) {}

  Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) override {
    if (const PlayerError* error = std::get_if<PlayerError>(&state_)) return std::unexpected(*error);
    const DownContext context{player_index_, view_tick(view)};
    Result<G> result = call<G>(std::get<0>(state_), std::move(rules), std::move(view));
    // A call cut short because the program is asked to stop is not the
    // player's failure: the player stays up and finishes with the match.
    if (!result && !prelude::interruption::requested()) {
      logging::error("{}", down_line(result.error(), context));
      // Its closing work (a TCP player's dump) is done, and its failures
      // reported, before it goes.
      tessaro::player::finish(std::get<0>(state_));
      state_.template emplace<PlayerError>(result.error());
    }
    return result;
  }

  void finish() override {
    if (P* inner = std::get_if<0>(&state_)) tessaro::player::finish(*inner);
  }

  bool is_failed() const { return std::holds_alternative<PlayerError>(state_); }

 private:
  std::variant<P, PlayerError> state_;
  std::optional<std::uint64_t> player_index_;
};

}  // namespace tessaro::player::failable
