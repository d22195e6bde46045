// The cost of one tick's exchange with a TCP strategy that answers at once: the
// view line out, the reply line in. Beside it, the floor: a bare loopback
// ping-pong of the same bytes between two plain threads.
#include "json/json.hpp"
#include "model/game.hpp"
#include "tessaro/player/tcp_player.hpp"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr std::string_view reply_line = "{}\n";

int connect_to(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  while (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    std::this_thread::sleep_for(1ms);
  }
  const int yes = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  return fd;
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Answers every line after the first `skip` lines with an empty actions object,
// until the connection closes.
void answer_lines(int fd, int skip) {
  char buffer[8192];
  for (;;) {
    const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
    if (received <= 0) break;
    for (ssize_t i = 0; i < received; ++i) {
      if (buffer[i] != '\n') continue;
      if (skip > 0) {
        --skip;
      } else {
        send_all(fd, reply_line);
      }
    }
  }
  ::close(fd);
}

void answering_client(std::uint16_t port) {
  const int fd = connect_to(port);
  send_all(fd, "json\ntoken\n");
  answer_lines(fd, 1);  // the rules line needs no answer
}

rovanta_model::Game bench_game() {
  rovanta_model::Options options;
  options.seed = 99;
  return rovanta_model::Game::init_with_arena(2, options, rovanta_model::client_view::default_arena());
}

void TcpExchangePerTick(benchmark::State& state) {
  const auto game = bench_game();
  std::optional<tessaro::player::tcp::TcpPlayer<rovanta_model::Game>> player(
      std::in_place, 0, std::nullopt, 20s, tessaro::player::tcp::AcceptPolicy{5000, 1ms});
  std::thread client(answering_client, player->port());
  if (!player->get_action(game.rules(), game.player_view(0))) state.SkipWithError("no client");
  for (auto _ : state) {
    auto reply = player->get_action(game.rules(), game.player_view(0));
    if (!reply) {
      state.SkipWithError(reply.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(reply);
  }
  // Ends the client: a destroyed player closes the connection.
  player.reset();
  client.join();
}
BENCHMARK(TcpExchangePerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same bytes (the view line out, "{}" and a line feed back) over a plain
// loopback connection with no-delay, each side a plain blocking thread.
void LoopbackPingPongPerTick(benchmark::State& state) {
  const auto game = bench_game();
  std::string line = json::to_string(game.player_view(0));
  line += '\n';

  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::listen(listener, 1);
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  std::thread client([port = ntohs(address.sin_port)] { answer_lines(connect_to(port), 0); });
  const int fd = ::accept(listener, nullptr, nullptr);
  ::close(listener);
  const int yes = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);

  char buffer[64];
  for (auto _ : state) {
    send_all(fd, line);
    std::size_t got = 0;
    while (got < reply_line.size()) {
      const ssize_t received = ::recv(fd, buffer + got, sizeof buffer - got, 0);
      if (received <= 0) {
        state.SkipWithError("connection lost");
        break;
      }
      got += static_cast<std::size_t>(received);
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
  client.join();
}
BENCHMARK(LoopbackPingPongPerTick)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
