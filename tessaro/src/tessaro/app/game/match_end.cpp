#include "tessaro/app/game/match_end.hpp"

#include <cstdio>
#include <string>

namespace tessaro::app::game {

bool MatchEnd::close() {
  if (failed_) return *failed_;
  go_->stop();
  (void)go_->wait_ended(shutdown_wait);
  const std::optional<std::string> log_failure = log_->close();
  // A failed game thread has said why already; a failing log would only say
  // it again.
  bool failed = go_->failed();
  if (!failed && log_failure) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", log_failure->c_str());
    std::fflush(stderr);
    failed = true;
  }
  failed_ = failed;
  return failed;
}

}  // namespace tessaro::app::game
