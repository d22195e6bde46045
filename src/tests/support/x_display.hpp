#pragma once
// X displays of a test's own: a number no server answers on, and a display
// that passes every connection through to the one the test runs under and
// cuts a connection when a chosen request goes by, as a server that dies at
// that moment would.
#include "processes.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// The local socket of display `number`: the abstract one the X library tries
// first, or the one in /tmp/.X11-unix. An open descriptor, or -1.
inline int connect_to_display(int number) {
  const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
  for (const bool abstract : {true, false}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    path.copy(address.sun_path + offset, path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
    ::close(fd);
  }
  return -1;
}

// A display number no server answers on right now.
inline int unused_display_number() {
  for (int number = 200 + ::getpid() % 500;; ++number) {
    const int fd = connect_to_display(number);
    if (fd < 0) return number;
    ::close(fd);
  }
}

// The number of the local display `name` names (":99", ":99.0", "unix:99"),
// or none for a remote one.
inline std::optional<int> local_display_number(const std::string& name) {
  const auto colon = name.find(':');
  if (colon == std::string::npos || (colon != 0 && name.substr(0, colon) != "unix")) return std::nullopt;
  const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  return std::stoi(number);
}

// The display of `display_number` as seen through a proxy: a copy of the X
// authority file whose entries for `from` are entries for `to` too, so a
// client of the proxy shows the server's own cookie. Nothing when the
// server's file is not there (a server without authorisation).
inline std::optional<std::filesystem::path> authority_for(int from, int to, const std::filesystem::path& copy) {
  std::filesystem::path source;
  if (const char* file = std::getenv("XAUTHORITY")) {
    source = file;
  } else if (const char* home = std::getenv("HOME")) {
    source = std::filesystem::path(home) / ".Xauthority";
  }
  const std::string in = read_file(source);
  if (in.empty()) return std::nullopt;
  // Entries: a 16-bit family, then address, display number, name and data,
  // each a big-endian 16-bit length and its bytes.
  const auto field = [&](std::size_t& at) {
    if (at + 2 > in.size()) return std::optional<std::string>();
    const std::size_t length = (static_cast<unsigned char>(in[at]) << 8) | static_cast<unsigned char>(in[at + 1]);
    if (at + 2 + length > in.size()) return std::optional<std::string>();
    std::string bytes = in.substr(at + 2, length);
    at += 2 + length;
    return std::optional<std::string>(bytes);
  };
  const auto put = [](std::string& out, const std::string& bytes) {
    out += static_cast<char>(bytes.size() >> 8);
    out += static_cast<char>(bytes.size() & 0xff);
    out += bytes;
  };
  std::string out;
  for (std::size_t at = 0; at + 2 <= in.size();) {
    const std::string family = in.substr(at, 2);
    at += 2;
    const auto address = field(at), number = field(at), name = field(at), data = field(at);
    if (!data) break;
    out += family;
    put(out, *address);
    put(out, *number == std::to_string(from) ? std::to_string(to) : *number);
    put(out, *name);
    put(out, *data);
  }
  std::ofstream(copy, std::ios::binary) << out;
  return copy;
}

// A request a client sent: its major opcode and, for a QueryExtension, the
// name it asks for. A connection's set-up block counts as a request of opcode
// 0, which no request has.
struct XRequest {
  static constexpr std::uint8_t set_up = 0;
  static constexpr std::uint8_t query_extension = 98;
  std::uint8_t opcode = 0;
  std::string extension;
};

// A display of the test's own in front of the display `DISPLAY` names. Each
// connection is passed through both ways until a request a client sends
// makes `cut_at` true: every connection is then closed on both sides, as the
// server's end would close them, the request never reaching the server.
class CuttingDisplay {
 public:
  // Tells whether to cut at `request`, the one the client sends now, given
  // those it sent before on the same connection.
  using CutAt = std::function<bool(const XRequest& request, const std::vector<XRequest>& earlier)>;

  explicit CuttingDisplay(CutAt cut_at) : cut_at_(std::move(cut_at)) {
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr) server_ = local_display_number(display);
    if (!server_) return;
    // The abstract name is the X library's first try and leaves no file behind.
    for (number_ = 200 + ::getpid() % 500; number_ < 2000; ++number_) {
      listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string path = "/tmp/.X11-unix/X" + std::to_string(number_);
      path.copy(address.sun_path + 1, path.size());
      const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
      // A server on the file-system socket alone would still be reached here first.
      const int taken = connect_to_display(number_);
      if (taken >= 0) ::close(taken);
      if (taken < 0 &&
          ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(listener_, 8) == 0) {
        return;
      }
      ::close(listener_);
      listener_ = -1;
    }
  }
  CuttingDisplay(const CuttingDisplay&) = delete;
  CuttingDisplay& operator=(const CuttingDisplay&) = delete;
  ~CuttingDisplay() {
    for (const Connection& c : connections_) {
      ::close(c.client);
      ::close(c.server);
    }
    if (listener_ >= 0) ::close(listener_);
  }

  // Whether it listens, in front of a local display.
  bool ready() const { return listener_ >= 0; }
  int number() const { return number_; }
  std::string name() const { return ":" + std::to_string(number_); }
  int server_number() const { return server_.value_or(-1); }
  // Whether a connection was cut.
  bool cut() const { return cut_; }

  // Serves its connections until `done` holds or the deadline passes;
  // whether `done` held.
  bool serve_until(prelude_testing::Clock::duration limit, const std::function<bool()>& done) {
    const auto deadline = prelude_testing::Clock::now() + limit;
    while (!done()) {
      if (prelude_testing::Clock::now() > deadline) return false;
      std::vector<pollfd> fds{{listener_, POLLIN, 0}};
      for (const Connection& c : connections_) {
        fds.push_back({c.client, POLLIN, 0});
        fds.push_back({c.server, POLLIN, 0});
      }
      // A short wait: `done` is asked again between waits.
      if (::poll(fds.data(), fds.size(), 20) <= 0) continue;
      if (fds[0].revents != 0) accept_one();
      // Newest last: connections accepted just now have no entry in `fds`.
      for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) continue;
        Connection& c = connections_[(i - 1) / 2];
        if (c.closed) continue;
        pass(c, fds[i].fd == c.client);
      }
      std::erase_if(connections_, [](const Connection& c) { return c.closed; });
    }
    return true;
  }

 private:
  struct Connection {
    int client = -1;
    int server = -1;
    bool closed = false;
    bool set_up = false;  // the client's set-up block has gone by
    std::string pending;  // the client's bytes not yet split into requests
    std::vector<XRequest> sent;
  };

  void accept_one() {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = connect_to_display(*server_);
    if (server < 0) {
      ::close(client);
      return;
    }
    Connection connection;
    connection.client = client;
    connection.server = server;
    connections_.push_back(std::move(connection));
  }

  static void close(Connection& c) {
    ::close(c.client);
    ::close(c.server);
    c.closed = true;
  }

  static bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd, data, size);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  void pass(Connection& c, bool from_client) {
    char chunk[65536];
    const ssize_t n = ::read(from_client ? c.client : c.server, chunk, sizeof chunk);
    if (n <= 0) return close(c);
    if (from_client) {
      c.pending.append(chunk, static_cast<std::size_t>(n));
      if (cuts_in_pending(c)) {
        cut_ = true;
        // The others first: the one that met the end is the last to see it.
        for (Connection& other : connections_) {
          if (&other != &c && !other.closed) close(other);
        }
        return close(c);
      }
    }
    if (!write_all(from_client ? c.server : c.client, chunk, static_cast<std::size_t>(n))) close(c);
  }

  // Splits off the client's whole requests (little-endian clients only, as
  // every client on this machine is); whether one of them is the cut.
  bool cuts_in_pending(Connection& c) {
    const auto u16 = [&](std::size_t at) {
      return static_cast<std::size_t>(static_cast<unsigned char>(c.pending[at])) |
             static_cast<std::size_t>(static_cast<unsigned char>(c.pending[at + 1])) << 8;
    };
    const auto padded = [](std::size_t n) { return (n + 3) & ~std::size_t{3}; };
    while (true) {
      if (!c.set_up) {
        // Byte order, unused, version (2 × 16 bits), name and data lengths, unused; then name and data.
        if (c.pending.size() < 12) return false;
        const std::size_t size = 12 + padded(u16(6)) + padded(u16(8));
        if (c.pending.size() < size) return false;
        if (cut_at_(XRequest{XRequest::set_up, {}}, c.sent)) return true;
        c.pending.erase(0, size);
        c.set_up = true;
        continue;
      }
      // Opcode, one byte, length in 4-byte units; a length of 0 is followed by a 32-bit one.
      if (c.pending.size() < 4) return false;
      std::size_t units = u16(2);
      if (units == 0) {
        if (c.pending.size() < 8) return false;
        units = u16(4) | u16(6) << 16;
      }
      if (c.pending.size() < 4 * units) return false;
      XRequest request{static_cast<std::uint8_t>(c.pending[0]), {}};
      // Name length at 4, the name from 8.
      if (request.opcode == XRequest::query_extension && units >= 2) {
        request.extension = c.pending.substr(8, std::min(u16(4), 4 * units - 8));
      }
      if (cut_at_(request, c.sent)) return true;
      c.sent.push_back(std::move(request));
      c.pending.erase(0, 4 * units);
    }
  }

  CutAt cut_at_;
  std::optional<int> server_;
  int number_ = -1;
  int listener_ = -1;
  std::vector<Connection> connections_;
  bool cut_ = false;
};

}  // namespace test_support
