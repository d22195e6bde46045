#pragma once
// A connected pair of sockets for the stream tests: the runner's side, which a
// LineStream reads, and the client's, which the test writes as a strategy
// would.
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/socket.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <string_view>

namespace socket_pair {

struct Pair {
  std::shared_ptr<const tessaro::player::tcp::Socket> runner;
  tessaro::player::tcp::Socket client;

  Pair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    runner = std::make_shared<const tessaro::player::tcp::Socket>(fds[0]);
    client = tessaro::player::tcp::Socket(fds[1]);
  }
  void send(std::string_view text) const { ASSERT_FALSE(client.send_all(text).has_value()); }
  void close_client() { client = tessaro::player::tcp::Socket(); }
};

// A deadline for an exchange that should succeed: only a guard against a hang.
inline tessaro::player::stream::Deadline soon() { return std::chrono::steady_clock::now() + std::chrono::seconds(30); }

}  // namespace socket_pair
