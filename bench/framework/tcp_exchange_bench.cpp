// The cost of one tick's exchange with a TCP strategy that answers at once:
// the view line out, the reply line in, on a short-lived exchange thread.
#include "model/game.hpp"
#include "tessaro/player/tcp_player.hpp"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Answers every line after the rules with an empty actions object.
void answering_client(std::uint16_t port) {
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
  (void)::send(fd, "json\ntoken\n", 11, MSG_NOSIGNAL);
  char buffer[8192];
  bool rules_seen = false;
  for (;;) {
    const ssize_t received = ::recv(fd, buffer, sizeof buffer, 0);
    if (received <= 0) break;
    for (ssize_t i = 0; i < received; ++i) {
      if (buffer[i] != '\n') continue;
      if (!rules_seen) {
        rules_seen = true;
      } else {
        (void)::send(fd, "{}\n", 3, MSG_NOSIGNAL);
      }
    }
  }
  ::close(fd);
}

void TcpExchangePerTick(benchmark::State& state) {
  rovanta_model::Options options;
  options.seed = 99;
  const auto game = rovanta_model::Game::init(2, options);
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

}  // namespace
