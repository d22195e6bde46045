/*
 * Implements owned socket handles. A Socket closes its descriptor when destroyed or move-assigned
 * over, and a moved-from one holds -1. try_bind makes a Listener on the loopback address in
 * non-blocking mode, so try_accept returns nothing instead of blocking. accept_until alternates
 * between accept attempts and a poll that also wakes on the interruption descriptor. An accepted
 * Socket goes through prepare_connection, which puts it in blocking mode without send delay,
 * before it is read or written.
 */
#include "tessaro/player/socket.hpp"

#include "logging/fatal.hpp"
#include "prelude/file.hpp"
#include "prelude/interruption.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

namespace tessaro::player::tcp {

// The moved-from handle keeps -1, so its destructor closes nothing.
Socket::Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Socket& Socket::operator=(Socket&& other) noexcept {
  if (this != &other) {
    // The held descriptor is closed first so it does not leak when the other one replaces it.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

Socket::~Socket() {
  if (fd_ >= 0) ::close(fd_);
}

void Socket::shutdown() const noexcept {
  if (fd_ >= 0) ::shutdown(fd_, SHUT_RDWR);
}

std::optional<std::string> Socket::send_all(std::string_view bytes) const {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of SIGPIPE. A partial send
    // drops only the bytes sent, and the loop sends the rest.
    const ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0) {
      // A send cut short by a signal is simply retried.
      if (errno == EINTR) continue;
      return prelude::os_error_text(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return std::nullopt;
}

std::expected<Listener, std::string> Listener::try_bind(std::uint16_t port) {
  const auto failed = [](std::string_view message) {
    return std::unexpected(std::string(message) + ": " + prelude::os_error_text(errno));
  };
  // With two strategies the port tells which of them cannot listen.
  const std::string cannot_listen = "Failed to listen port " + std::to_string(port);
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.is_open()) return failed(cannot_listen);
  // A runner restarted right after a match can bind the same port at once.
  const int yes = 1;
  if (::setsockopt(socket.fd(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) != 0) return failed(cannot_listen);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.fd(), SOMAXCONN) != 0) {
    return failed(cannot_listen);
  }
  // For port 0 the system picks a free port, for example 41000, and getsockname reads it back so
  // that port() reports it.
  socklen_t length = sizeof address;
  if (::getsockname(socket.fd(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return failed(cannot_listen);
  }
  const int flags = ::fcntl(socket.fd(), F_GETFL);
  // Non-blocking, so that accept4 fails with EAGAIN when no client waits.
  if (flags < 0 || ::fcntl(socket.fd(), F_SETFL, flags | O_NONBLOCK) != 0) {
    return failed("Failed to set non-blocking mode");
  }
  return Listener(std::move(socket), ntohs(address.sin_port));
}

Listener Listener::bind(std::uint16_t port) {
  auto listener = try_bind(port);
  if (!listener) logging::fatal(listener.error());
  return std::move(*listener);
}

std::optional<Socket> Listener::try_accept() const {
  // Bounded, so a flood of aborted connections cannot keep the caller here.
  for (int retry = 0; retry < 64; ++retry) {
    const int fd = ::accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return Socket(fd);
    switch (errno) {
      case EAGAIN:
#if EWOULDBLOCK != EAGAIN
      case EWOULDBLOCK:
#endif
        // No connection is pending, and the caller decides whether to wait.
        return std::nullopt;
      // These failures belong to one connection or to an interrupted call, so the next attempt may
      // succeed.
      case EINTR:
      case ECONNABORTED:
      case EPROTO:
      case ENETDOWN:
      case ENOPROTOOPT:
      case EHOSTDOWN:
      case ENONET:
      case EHOSTUNREACH:
      case EOPNOTSUPP:
      case ENETUNREACH:
        continue;
      default:
        logging::fatal(prelude::os_error_text(errno));
    }
  }
  return std::nullopt;
}

std::optional<Socket> Listener::accept_until(std::chrono::steady_clock::time_point deadline) const {
  for (;;) {
    if (auto socket = try_accept()) return socket;
    // Rounded up, so 0.4 ms left still becomes a 1 ms poll. Only a deadline already reached
    // returns nothing.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0) return std::nullopt;
    // Checked before each wait. The wake descriptor in the poll also ends a wait begun before the
    // request.
    if (prelude::interruption::requested()) return std::nullopt;
    pollfd poll_fds[2] = {{socket_.fd(), POLLIN, 0}, {prelude::interruption::wake_fd(), POLLIN, 0}};
    // The timeout is clamped because poll takes an int. Readiness of either descriptor, or the
    // timeout, loops back to another accept attempt.
    const int ready = ::poll(poll_fds, 2, static_cast<int>(std::min<long long>(remaining.count(), INT_MAX)));
    // EINTR is an ordinary wakeup, and any other poll failure ends the thread.
    if (ready < 0 && errno != EINTR) logging::fatal(prelude::os_error_text(errno));
  }
}

void prepare_connection(const Socket& socket) {
  const int flags = ::fcntl(socket.fd(), F_GETFL);
  if (flags < 0 || ::fcntl(socket.fd(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    logging::fatal("Failed to unset non-blocking mode", prelude::os_error_text(errno));
  }
  const int yes = 1;
  if (::setsockopt(socket.fd(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) != 0) {
    logging::fatal("Failed to set nodelay mode", prelude::os_error_text(errno));
  }
}

}  // namespace tessaro::player::tcp
