/*
 * Tests TcpPlayer against a strategy played by a Client over loopback, usually in its own thread.
 * The client sends two opening lines; it then reads the rules line, reads one view line per
 * request, and answers with actions, optionally followed by a debug text that ends at <end>. Other
 * tests cover running out of accept attempts, a client that connects late, a timed-out or silent
 * peer, a peer that disconnects, and the dump file of every line sent. The last test runs in a
 * child process under an address-space limit that leaves no room for another thread's stack, where
 * the exchanges and an overlapped LogWriter must still work.
 */
#include "fake_game.hpp"
#include "tessaro/log_writer.hpp"
#include "tessaro/player/tcp_player.hpp"
#include "test_support.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

namespace {

using namespace std::chrono_literals;
using tessaro::player::tcp::AcceptPolicy;
using tessaro::player::tcp::Socket;
using TcpPlayer = tessaro::player::tcp::TcpPlayer<fake::Game>;

// A strategy's end of the connection.
class Client {
 public:
  // The socket is made in the initializer and owned by Socket, which closes it with the Client;
  // connect blocks, and connected_ records whether it succeeded.
  explicit Client(std::uint16_t port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  bool connected() const { return connected_; }
  // The send result is discarded: a failed send shows up as an error on the player's side.
  void send(std::string_view text) const { (void)socket_.send_all(text); }
  // One line without its line feed; empty at the end of the stream.
  std::string read_line() {
    std::string line;
    char c = 0;
    while (::recv(socket_.fd(), &c, 1, 0) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  Socket socket_;
  bool connected_ = false;
};

// These rules are sent as {"seed":42,"max_tick_count":3}, as the expected lines below show.
fake::Rules rules() { return fake::Rules{42, 3}; }
// Sent as {"current_tick":tick,"me":0}.
fake::PlayerView view(int tick) { return fake::PlayerView{tick, 0}; }

TEST(TcpPlayer, PlaysExchangesAndDumpsEveryLineSent) {
  test_support::ScratchDir dir;
  // Emptying the captured log first means only this test's lines are checked below.
  test_support::captured_log().take();
  std::vector<std::string> received;
  // Port 0 lets the system pick a free port, which port() then reports.
  std::optional<TcpPlayer> player(std::in_place, 0, dir.create("p1.dump"), 5s, AcceptPolicy{100, 10ms});
  const std::uint16_t port = player->port();
  std::thread strategy([&] {
    Client client(port);
    client.send("json\ntoken\n");
    received.push_back(client.read_line());
    for (int tick = 0; tick < 3; ++tick) {
      received.push_back(client.read_line());
      // At tick 1 the reply carries text after '|' spanning lines up to "<end>"; the player
      // returns it with its line feeds kept, as "line A\nline B\n".
      client.send(tick == 1 ? "{\"1\":{\"step\":1}}|line A\nline B\n<end>\n" : "{\"1\":{\"step\":1}}\n");
    }
    received.push_back(client.read_line());  // the end of the stream once the player is gone
  });
  for (int tick = 0; tick < 3; ++tick) {
    auto result = player->get_action(rules(), view(tick));
    ASSERT_TRUE(result.has_value()) << result.error().message();
    EXPECT_EQ(result->actions.at(1), fake::Action{1.0});
    EXPECT_EQ(result->custom, tick == 1 ? std::optional<std::string>("line A\nline B\n") : std::nullopt);
  }
  const auto log = test_support::captured_log().take();
  // Only the wait and the connection are logged, not the exchanges.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "INFO - Waiting for client on port " + std::to_string(port));
  EXPECT_EQ(log[1], "INFO - Client connected on port " + std::to_string(port));
  player->finish();
  // Destroying the player closes the connection, so the strategy's last read returns the empty end
  // of stream.
  player.reset();
  strategy.join();

  std::vector<std::string> expected = {R"({"seed":42,"max_tick_count":3})", R"({"current_tick":0,"me":0})",
                                             R"({"current_tick":1,"me":0})", R"({"current_tick":2,"me":0})"};
  // The dump holds exactly the lines sent, each ending in a line feed.
  EXPECT_EQ(test_support::read_lines(dir / "p1.dump"), expected);
  EXPECT_EQ(test_support::read_file(dir / "p1.dump").back(), '\n');
  expected.push_back("");
  EXPECT_EQ(received, expected);
}

TEST(TcpPlayer, NoClientWithinTheAcceptAttemptsFails) {
  // No client ever connects, so the first request fails once the accept policy is used up.
  TcpPlayer player(0, std::nullopt, 5s, AcceptPolicy{3, 10ms});
  auto result = player.get_action(rules(), view(0));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "Timeout waiting for client");
}

// The wait is one long wait on the listener, not attempts a second apart: a
// client that connects during it is served at once, not at the next attempt.
TEST(TcpPlayer, ClientThatConnectsDuringTheWaitIsAcceptedAtOnce) {
  // A policy of a single attempt lasting 30 seconds.
  std::optional<TcpPlayer> player(std::in_place, 0, std::nullopt, 5s, AcceptPolicy{1, 30s});
  std::thread strategy([port = player->port()] {
    std::this_thread::sleep_for(50ms);  // connects late, most likely while the player already waits
    Client client(port);
    client.send("json\ntoken\n");
    (void)client.read_line();
    (void)client.read_line();
    client.send("{}\n");
    (void)client.read_line();  // until the player closes the connection
  });
  const auto start = std::chrono::steady_clock::now();
  auto result = player->get_action(rules(), view(0));
  EXPECT_TRUE(result.has_value());
  // A bound well under the 30-second wait shows that the client was served when it connected.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s) << "served only at the end of the wait";
  player.reset();
  strategy.join();
}

TEST(TcpPlayer, LateClientTimesOutThenEveryCallIsATcpErrorAndTheDumpIsWhole) {
  test_support::ScratchDir dir;
  // The reply timeout is 200 ms, and the client below completes its opening lines but never
  // answers a view.
  std::optional<TcpPlayer> player(std::in_place, 0, dir.create("late.dump"), 200ms, AcceptPolicy{100, 10ms});
  Client client(player->port());
  client.send("json\ntoken\n");
  auto result = player->get_action(rules(), view(0));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "Client timeout");
  // The second request sends nothing: the strategy reads only two lines before its end, and the
  // dump holds only those.
  auto again = player->get_action(rules(), view(1));
  ASSERT_FALSE(again.has_value());
  EXPECT_EQ(again.error().message(), "TCP error");
  // The connection was shut down: the strategy sees its end after the two lines.
  EXPECT_EQ(client.read_line(), R"({"seed":42,"max_tick_count":3})");
  EXPECT_EQ(client.read_line(), R"({"current_tick":0,"me":0})");
  EXPECT_EQ(client.read_line(), "");
  player.reset();
  EXPECT_EQ(test_support::read_file(dir / "late.dump"),
            "{\"seed\":42,\"max_tick_count\":3}\n{\"current_tick\":0,\"me\":0}\n");
}

TEST(TcpPlayer, PeerThatConnectsAndStaysSilentCannotHangTheHandshake) {
  // The client connects but sends nothing, so the 200 ms timeout also bounds the opening exchange.
  TcpPlayer player(0, std::nullopt, 200ms, AcceptPolicy{100, 10ms});
  Client client(player.port());
  ASSERT_TRUE(client.connected());
  auto result = player.get_action(rules(), view(0));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "Client timeout");
}

TEST(TcpPlayer, ClientThatDisconnectsFailsTheCallWithAnError) {
  TcpPlayer player(0, std::nullopt, 5s, AcceptPolicy{100, 10ms});
  {
    Client client(player.port());
    // The client closes when the block ends, right after its opening lines; only a non-empty
    // message is required.
    client.send("json\ntoken\n");
  }
  auto result = player.get_action(rules(), view(0));
  ASSERT_FALSE(result.has_value());
  EXPECT_FALSE(result.error().message().empty());
}

// Under a memory limit that leaves no room for another thread's stack, the
// exchanges and the game log still work: neither needs a thread of its own, so
// the runner cannot turn its own shortage into a strategy's crash.
[[noreturn]] void play_without_room_for_a_thread(const std::string& log_path) {
  TcpPlayer player(0, std::nullopt, 5s, AcceptPolicy{100, 10ms});
  // The strategy thread is started before the limit is set, so its stack already exists.
  std::thread strategy([port = player.port()] {
    Client client(port);
    client.send("json\ntoken\n");
    (void)client.read_line();  // the rules
    for (int tick = 0; tick < 3; ++tick) {
      (void)client.read_line();
      client.send("{}\n");
    }
  });
  // The first field of /proc/self/statm is the process's total size in pages.
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  // The current size plus 4 MiB: room for the exchanges and the log, but too little for a new
  // thread's stack, which the check below confirms.
  const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{4} << 20);
  const rlimit tight{limit, limit};
  // The exit codes 2 to 5 tell which step failed; the parent expects 0.
  if (::setrlimit(RLIMIT_AS, &tight) != 0) std::exit(2);
  try {
    // std::thread throws system_error when no thread can be started, which shows that the limit
    // bites.
    std::thread([] {}).join();
    std::exit(3);  // the limit did not bite: the test proves nothing
  } catch (const std::system_error&) {
  }
  for (int tick = 0; tick < 3; ++tick) {
    if (!player.get_action(rules(), view(tick))) std::exit(4);
  }
  // An overlapped log writer with a 16-byte buffer must finish its work under the same limit.
  auto log = tessaro::LogWriter::overlapped(*prelude::File::create(log_path), 16);
  log.write_line("first\n");
  log.write_line("second\n");
  log.finish();
  strategy.join();
  std::exit(test_support::read_file(log_path) == "first\nsecond\n" ? 0 : 5);
}

TEST(TcpPlayerDeathTest, ExchangesAndTheLogNeedNoThreadOfTheirOwn) {
  test_support::ScratchDir dir;
  // setrlimit applies to the whole process, so the test runs in a child process.
  EXPECT_EXIT(play_without_room_for_a_thread((dir / "game.log").string()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
