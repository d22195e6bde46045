#pragma once
// The strategy protocol for one game type over a connected stream: the rules
// once, then one view per call, each answered by a reply with the actions by
// robot id and an optional debug text.
#include "logging/fatal.hpp"
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/player.hpp"

#include <exception>
#include <string>
#include <utility>

namespace tessaro::player::stream {

template <Game G>
class StreamPlayer final : public Player<G> {
 public:
  // Performs the client's half of the handshake before the deadline.
  static std::expected<StreamPlayer, PlayerError> connect(LineStream stream, Deadline deadline) {
    if (auto done = stream.handshake(deadline); !done) return std::unexpected(done.error());
    return StreamPlayer(std::move(stream));
  }

  Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) override {
    return exchange(rules, view, std::nullopt);
  }

  // One exchange that fails with "Client timeout" once the deadline has
  // passed, whether it is sending or waiting for the reply.
  Result<G> exchange(const typename G::Rules& rules, const typename G::PlayerView& view,
                     std::optional<Deadline> deadline) {
    if (!rules_sent_) {
      if (auto sent = stream_.send_line(serialize(rules, "Failed to serialize rules"), deadline); !sent) {
        return std::unexpected(sent.error());
      }
      rules_sent_ = true;
    }
    if (auto sent = stream_.send_line(serialize(view, "Failed to serialize view"), deadline); !sent) {
      return std::unexpected(sent.error());
    }
    auto raw = stream_.read_reply(deadline);
    if (!raw) return std::unexpected(raw.error());
    auto actions = json::from_string<ActionMap<typename G::Action>>(raw->actions());
    if (!actions) return std::unexpected(PlayerError(actions.error()).with_reply(raw->text));
    return Reply<G>{std::move(*actions), std::move(raw->custom)};
  }

  LineStream& stream() { return stream_; }

 private:
  explicit StreamPlayer(LineStream stream) : stream_(std::move(stream)) {}

  // The record's line, built in a buffer kept from call to call.
  template <typename Record>
  std::string_view serialize(const Record& record, std::string_view failure) {
    line_.clear();
    try {
      json::write(line_, record);
    } catch (const std::exception& e) {
      logging::fatal(failure, e.what());
    }
    line_ += '\n';
    return line_;
  }

  LineStream stream_;
  std::string line_;
  bool rules_sent_ = false;
};

}  // namespace tessaro::player::stream
