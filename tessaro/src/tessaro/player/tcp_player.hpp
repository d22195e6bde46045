#pragma once
// A strategy program that plays over TCP. The player listens from construction
// on and accepts its one client at the first call. Every exchange runs on the
// calling thread with each read and write bounded by the exchange's deadline,
// so a silent or stalled client costs at most the reply timeout.
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "prelude/interruption.hpp"
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/socket.hpp"
#include "tessaro/player/stream_player.hpp"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace tessaro::player::tcp {

// How long the first call waits for the client: as long as `attempts` pauses
// of `interval`. A client is accepted the moment it connects.
struct AcceptPolicy {
  int attempts = 60;
  std::chrono::milliseconds interval{1000};

  std::chrono::milliseconds total() const { return interval * attempts; }
};

template <Game G>
class TcpPlayer final : public Player<G> {
 public:
  using Duration = std::chrono::duration<double>;

  // Binds the port (on the loopback address) and starts listening; a failure
  // ends the thread ("Failed to listen port"). `dump_failure` starts the
  // message of a dump that cannot be written, naming it.
  TcpPlayer(std::uint16_t port, std::optional<prelude::File> dump, Duration reply_timeout,
            AcceptPolicy accept = {}, stream::StreamOptions stream_options = {},
            std::string dump_failure = "Failed to write dump file")
      : TcpPlayer(Listener::bind(port), std::move(dump), reply_timeout, accept, std::move(stream_options),
                  std::move(dump_failure)) {}

  // Over a port already bound (see `Listener::try_bind`).
  TcpPlayer(Listener listener, std::optional<prelude::File> dump, Duration reply_timeout, AcceptPolicy accept = {},
            stream::StreamOptions stream_options = {}, std::string dump_failure = "Failed to write dump file")
      : reply_timeout_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(reply_timeout)),
        accept_(accept),
        stream_options_(std::move(stream_options)),
        listener_(std::move(listener)),
        dump_(std::move(dump)),
        dump_failure_(std::move(dump_failure)),
        port_(listener_->port()) {
    stream_options_.peer = "the strategy on port " + std::to_string(port_);
    logging::info("Waiting for client on port {}", port_);
  }

  TcpPlayer(const TcpPlayer&) = delete;
  TcpPlayer& operator=(const TcpPlayer&) = delete;

  std::uint16_t port() const { return port_; }

  Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) override {
    if (stream_) return exchange(rules, view);
    if (!listener_) return std::unexpected(PlayerError("TCP error"));
    std::optional<Socket> accepted = listener_->accept_until(std::chrono::steady_clock::now() + accept_.total());
    if (!accepted) {
      return std::unexpected(
          PlayerError(prelude::interruption::requested() ? stream::interrupted_text : "Timeout waiting for client"));
    }
    logging::info("Client connected on port {}", port_);
    prepare_connection(*accepted);
    auto socket = std::make_shared<const Socket>(std::move(*accepted));
    auto connected = stream::StreamPlayer<G>::connect(
        stream::LineStream(socket, std::exchange(dump_, std::nullopt), stream_options_),
        std::chrono::steady_clock::now() + reply_timeout_);
    if (!connected) return std::unexpected(connected.error());
    stream_.emplace(std::move(*connected));
    listener_.reset();  // no second client can connect
    return exchange(rules, view);
  }

  // Writes out the dump and closes it; a failure ends the thread ("Failed to
  // write dump file", and which).
  void finish() override {
    if (stream_) check_dump(stream_->stream().close_dump());
  }

 private:
  Result<G> exchange(const typename G::Rules& rules, const typename G::PlayerView& view) {
    Result<G> result = stream_->exchange(rules, view, std::chrono::steady_clock::now() + reply_timeout_);
    check_dump(stream_->stream().dump_error());
    if (!result && result.error().message() == "Client timeout") {
      // The client had its time: the connection closes now and the dump,
      // whole up to the last line sent, with it.
      check_dump(stream_->stream().close_dump());
      stream_.reset();
    }
    return result;
  }

  void check_dump(const std::optional<std::string>& error) const {
    if (error) logging::fatal(dump_failure_, *error);
  }

  std::chrono::steady_clock::duration reply_timeout_;
  AcceptPolicy accept_;
  stream::StreamOptions stream_options_;
  std::optional<Listener> listener_;
  std::optional<prelude::File> dump_;
  std::string dump_failure_;
  std::optional<stream::StreamPlayer<G>> stream_;
  std::uint16_t port_;
};

}  // namespace tessaro::player::tcp
