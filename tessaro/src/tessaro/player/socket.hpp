#pragma once
// Owned POSIX socket handles for the TCP strategy player.
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tessaro::player::tcp {

class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  Socket(Socket&& other) noexcept;
  Socket& operator=(Socket&& other) noexcept;
  ~Socket();

  int fd() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  // Ends both directions at once: a thread blocked reading or writing this
  // socket returns. The handle itself stays valid until destroyed.
  void shutdown() const noexcept;

  // Sends all bytes. Never raises SIGPIPE: a closed peer is an error value.
  // The error is the operating system's text.
  std::optional<std::string> send_all(std::string_view bytes) const;

 private:
  int fd_ = -1;
};

// The listening socket: bound to the loopback address only, since strategies
// run on the same machine, and non-blocking so accepting can be polled.
class Listener {
 public:
  // Binds and listens; any failure ends the thread ("Failed to listen port", ...).
  static Listener bind(std::uint16_t port);
  // The same with the failure as a value: the message, ": " and the system's text.
  static std::expected<Listener, std::string> try_bind(std::uint16_t port);

  // The port actually bound (the one asked for, or the one the system chose for 0).
  std::uint16_t port() const { return port_; }

  // One accept attempt: the client's connection, or nothing when none is waiting.
  // Transient failures (a client that gave up, an interrupted call) are retried;
  // any other failure ends the thread with the error's text.
  std::optional<Socket> try_accept() const;
  // Waits for a client until the deadline and accepts it as soon as it connects;
  // nothing when the deadline passes or the program is asked to stop.
  std::optional<Socket> accept_until(std::chrono::steady_clock::time_point deadline) const;

 private:
  Listener(Socket socket, std::uint16_t port) : socket_(std::move(socket)), port_(port) {}
  Socket socket_;
  std::uint16_t port_;
};

// Switches an accepted connection to blocking mode with no-delay; failures end the thread.
void prepare_connection(const Socket& socket);

}  // namespace tessaro::player::tcp
