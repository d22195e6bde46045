// A strategy that misbehaves, against the real program: the log line says
// which player failed, at which tick and what it sent, and a strategy that
// stalls in the handshake or before "<end>" is told what the program awaits.
#include "support/processes.hpp"
#include "support/processes.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::Child;

// The strategy's side of the connection, scripted by the test.
class Client {
 public:
  // Connects, retrying while the program starts.
  explicit Client(std::uint16_t port) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(port);
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return;
      ::close(fd_);
      fd_ = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  ~Client() { close(); }

  bool connected() const { return fd_ >= 0; }
  void send(const std::string& text) const { (void)::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
  // Reads until `count` line feeds have come (the rules and a view); false at
  // the end of the stream.
  bool read_lines(int count) const {
    char c = 0;
    while (count > 0) {
      if (::recv(fd_, &c, 1, 0) != 1) return false;
      if (c == '\n') --count;
    }
    return true;
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

class StrategyFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("rovanta-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }

  // The program's standard output once it holds `text`, or as it is at the deadline.
  std::string output_with(const std::string& text) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::string out;
    while (std::chrono::steady_clock::now() < deadline) {
      out = read_file(dir_ / "rovanta.out");
      if (out.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(StrategyFailure, LogLinesNameThePlayerTheTickTheReplyAndWhatIsAwaited) {
  struct Case {
    int player;  // 1 or 2: the side of the scripted strategy
    // Sent in turn; "<rules and view>" waits for those, "<warning>" for the
    // Warn line, "<play>" answers every view with no actions to the end.
    std::vector<std::string> script;
    std::string warning;  // expected on standard output before the strategy goes on, or ""
    std::string down;     // the log line of its failure, or "" for none
  };
  const Case cases[] = {
      {2, {"json\ntoken\n", "<rules and view>", "hello, \"program\"\n"}, "",
       "ERROR - Player down: expected value at line 1 column 1 (player 2, tick 0, reply "
       "\"hello, \\\"program\\\"\\n\")\n"},
      // Warned, then on time after all: it plays the match.
      {1, {"json\n", "<warning>", "token\n", "<play>"},
       "WARN - Still waiting after 5 s for the second handshake line (any text after \"json\") from the strategy on "
       "port PORT\n",
       ""},
      {1, {"json\ntoken\n", "<rules and view>", "{}|[{\"Text\":\"hi\"}]\n", "<warning>"},
       "WARN - Still waiting after 5 s for \"<end>\" (the reply holds \"|\", so its debug text must end with "
       "\"<end>\") from the strategy on port PORT\n",
       "ERROR - Player down: Connection closed before <end> (player 1, tick 0, reply "
       "\"{}|[{\\\"Text\\\":\\\"hi\\\"}]\\n\")\n"},
  };
  for (const Case& c : cases) {
    const std::uint16_t port = test_support::PortHolder().port();
    const std::string tcp = "tcp-" + std::to_string(port);
    const auto with_port = [&](std::string text) {
      if (const auto at = text.find("PORT"); at != std::string::npos) text.replace(at, 4, std::to_string(port));
      return text;
    };
    Child program({ROVANTA_BINARY, "--noshow", "--p1", c.player == 1 ? tcp : "helper", "--p2",
                         c.player == 2 ? tcp : "helper", "--duration", "30"},
              test_support::program_environment(), dir_ / "rovanta.out", dir_ / "rovanta.err");
    Client client(port);
    ASSERT_TRUE(client.connected()) << c.down;
    for (const std::string& step : c.script) {
      if (step == "<rules and view>") {
        client.read_lines(2);
      } else if (step == "<play>") {
        for (int lines = 2; client.read_lines(lines); lines = 1) client.send("{}\n");
      } else if (step == "<warning>") {
        const std::string out = output_with(with_port(c.warning));
        EXPECT_NE(out.find(with_port(c.warning)), std::string::npos) << out;
      } else {
        client.send(step);
      }
    }
    client.close();
    ASSERT_EQ(program.wait(std::chrono::seconds(120)), 0) << read_file(dir_ / "rovanta.err");
    const std::string out = read_file(dir_ / "rovanta.out");
    if (c.down.empty()) {
      EXPECT_EQ(out.find("Player down"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find("\n" + c.down), std::string::npos) << out;
    }
    // Each is said once.
    EXPECT_EQ(out.find("Player down"), out.rfind("Player down")) << out;
    EXPECT_EQ(out.find("WARN"), out.rfind("WARN")) << out;
    EXPECT_EQ(out.find("WARN") == std::string::npos, c.warning.empty()) << out;
  }
}

}  // namespace
