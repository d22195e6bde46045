#pragma once
// A strategy program that plays over TCP. The player listens from construction
// on, accepts its one client at the first call, and runs every exchange on a
// short-lived thread of its own so that a silent client costs at most the
// reply timeout.
#include "logging/fatal.hpp"
#include "logging/log.hpp"
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/socket.hpp"
#include "tessaro/player/stream_player.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace tessaro::player::tcp {

// How long the first call waits for the client: `attempts` accept attempts,
// each unsuccessful one followed by a pause of `interval`.
struct AcceptPolicy {
  int attempts = 60;
  std::chrono::milliseconds interval{1000};
};

template <Game G>
class TcpPlayer final : public Player<G> {
 public:
  using Duration = std::chrono::duration<double>;

  // Binds the port (on the loopback address) and starts listening; a failure
  // ends the thread ("Failed to listen port").
  TcpPlayer(std::uint16_t port, std::optional<prelude::File> dump, Duration reply_timeout,
            AcceptPolicy accept = {}, std::size_t reply_limit = stream::default_reply_limit)
      : TcpPlayer(Listener::bind(port), std::move(dump), reply_timeout, accept, reply_limit) {}

  // Over a port already bound (see `Listener::try_bind`).
  TcpPlayer(Listener listener, std::optional<prelude::File> dump, Duration reply_timeout, AcceptPolicy accept = {},
            std::size_t reply_limit = stream::default_reply_limit)
      : reply_timeout_(reply_timeout),
        accept_(accept),
        reply_limit_(reply_limit),
        listener_(std::move(listener)),
        dump_(std::move(dump)),
        port_(listener_->port()) {
    logging::info("Waiting for client on port {}", port_);
  }

  TcpPlayer(const TcpPlayer&) = delete;
  TcpPlayer& operator=(const TcpPlayer&) = delete;

  // An exchange that timed out still owns the connection: shutting the socket
  // down ends its thread at once, which then closes the connection and writes
  // the dump out whole.
  ~TcpPlayer() override {
    if (abandoned_.joinable()) {
      if (socket_) socket_->shutdown();
      abandoned_.join();
    }
  }

  std::uint16_t port() const { return port_; }

  Result<G> get_action(typename G::Rules rules, typename G::PlayerView view) override {
    if (stream_) return exchange(std::move(rules), std::move(view));
    if (!listener_) return std::unexpected(PlayerError("TCP error"));
    std::optional<Socket> accepted = wait_for_client();
    if (!accepted) return std::unexpected(PlayerError("Timeout waiting for client"));
    logging::info("Client connected on port {}", port_);
    prepare_connection(*accepted);
    auto socket = std::make_shared<const Socket>(std::move(*accepted));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(reply_timeout_);
    auto connected = stream::StreamPlayer<G>::connect(
        stream::LineStream(socket, std::exchange(dump_, std::nullopt), reply_limit_), deadline);
    if (!connected) return std::unexpected(connected.error());
    stream_.emplace(std::move(*connected));
    socket_ = std::move(socket);
    listener_.reset();  // no second client can connect
    return exchange(std::move(rules), std::move(view));
  }

 private:
  // The one-shot channel from an exchange thread back to the caller.
  struct Exchange {
    std::mutex mutex;
    std::condition_variable done_signal;
    bool done = false;
    std::optional<std::pair<stream::StreamPlayer<G>, Result<G>>> answer;
  };

  std::optional<Socket> wait_for_client() {
    for (int attempt = 0; attempt < accept_.attempts; ++attempt) {
      if (auto socket = listener_->try_accept()) return socket;
      std::this_thread::sleep_for(accept_.interval);
    }
    return std::nullopt;
  }

  Result<G> exchange(typename G::Rules rules, typename G::PlayerView view) {
    auto shared = std::make_shared<Exchange>();
    std::thread thread;
    try {
      thread = std::thread([shared, player = std::move(*stream_), rules = std::move(rules),
                            view = std::move(view)]() mutable {
        logging::guard_thread([&] {
          Result<G> result = player.get_action(std::move(rules), std::move(view));
          std::lock_guard lock(shared->mutex);
          shared->answer.emplace(std::move(player), std::move(result));
        });
        std::lock_guard lock(shared->mutex);
        shared->done = true;
        shared->done_signal.notify_all();
      });
    } catch (const std::system_error& error) {
      // No thread could be made: the connection went down with the lambda.
      stream_.reset();
      socket_.reset();
      return std::unexpected(PlayerError(std::string("Failed to start the exchange thread: ") + error.what()));
    }
    stream_.reset();

    std::unique_lock lock(shared->mutex);
    const bool in_time = shared->done_signal.wait_for(lock, reply_timeout_, [&] { return shared->done; });
    if (in_time && shared->answer) {
      stream_.emplace(std::move(shared->answer->first));
      Result<G> result = std::move(shared->answer->second);
      shared->answer.reset();
      lock.unlock();
      thread.join();  // it has nothing left to do but end
      return result;
    }
    lock.unlock();
    if (in_time) {
      thread.join();
    } else {
      // The thread keeps the connection; shut it down so its read ends now.
      socket_->shutdown();
      abandoned_ = std::move(thread);
    }
    return std::unexpected(PlayerError("Client timeout"));
  }

  Duration reply_timeout_;
  AcceptPolicy accept_;
  std::size_t reply_limit_;
  std::optional<Listener> listener_;
  std::optional<prelude::File> dump_;
  std::optional<stream::StreamPlayer<G>> stream_;
  std::shared_ptr<const Socket> socket_;
  std::thread abandoned_;
  std::uint16_t port_;
};

}  // namespace tessaro::player::tcp
