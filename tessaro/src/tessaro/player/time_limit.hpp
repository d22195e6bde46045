#pragma once
// A budget of thinking time: only the time spent inside the inner player's
// calls counts. Once the budget is spent every call fails with "Time limit"
// without reaching the inner player. The time used is written to the
// time-used file by `finish`, at the end of the match. The first refusal is
// logged as "Player down: Time limit".
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "prelude/file.hpp"
#include "prelude/timer.hpp"
#include "tessaro/player/down_report.hpp"
#include "tessaro/player/player.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tessaro::player::time_limit {

template <Game G, typename T>
class TimeLimitedPlayer final : public Player<G> {
 public:
  // `player_index`, when given, names the player in the log line of its
  // refusal; `tl_failure` starts the message of a time-used file that cannot
  // be written, naming it.
  TimeLimitedPlayer(T inner, double time_limit, std::optional<prelude::File> tl_file,
                    std::optional<std::uint64_t> player_index = std::nullopt,
                    std::string tl_failure = "Failed to write time used")
      : time_limit_(time_limit),
        inner_(std::move(inner)),
        tl_file_(std::move(tl_file)),
        tl_failure_(std::move(tl_failure)),
        player_index_(player_index) {}

  Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) override {
    // Strictly greater: a player exactly at its budget still gets its call.
    if (time_used_ > time_limit_) {
      // Reported once, like every other way a player goes down.
      PlayerError refusal("Time limit");
      if (!limit_reported_) logging::error("{}", down_line(refusal, {player_index_, view_tick(view)}));
      limit_reported_ = true;
      return std::unexpected(std::move(refusal));
    }
    call_timer_.tick();
    Result<G> result = call<G>(inner_, std::move(rules), std::move(view));
    time_used_ += call_timer_.tick();
    return result;
  }

  // Writes the whole milliseconds used and a line feed; a failure ends the thread.
  void finish() override {
    if (tl_file_) {
      prelude::File file = std::move(*tl_file_);
      tl_file_.reset();
      const auto milliseconds = static_cast<std::int64_t>(time_used_ * 1000.0);
      auto written = file.write_all(std::to_string(milliseconds) + "\n");
      if (written) written = file.close();
      if (!written) logging::fatal(tl_failure_, written.error());
    }
    tessaro::player::finish(inner_);
  }

  double time_used() const { return time_used_; }
  double time_limit() const { return time_limit_; }

 private:
  double time_used_ = 0.0;
  bool limit_reported_ = false;
  double time_limit_;
  timer::Timer call_timer_;
  T inner_;
  std::optional<prelude::File> tl_file_;
  std::string tl_failure_;
  std::optional<std::uint64_t> player_index_;
};

}  // namespace tessaro::player::time_limit
