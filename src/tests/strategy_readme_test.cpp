// The README's "Writing a strategy" shows every message of the protocol as it
// travels. Each example is checked here against the program's own writers and
// readers, so the README cannot drift from what the program sends and accepts.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/game.hpp"
#include "schematic_renderer/custom_rendering/custom.hpp"
#include "tessaro/player/stream_player.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace client_view = rovanta_model::client_view;
using rovanta_schematic_renderer::custom_rendering::read_customs;
using tessaro::player::stream::LineStream;
using tessaro::player::stream::StreamPlayer;
using tessaro::player::tcp::Socket;

// The match every example comes from, as the README states it.
constexpr std::uint32_t example_seed = 42;
constexpr std::uint64_t example_team_size = 1;

rovanta_model::Game example_match() {
  rovanta_model::Options options;
  options.seed = example_seed;
  options.team_size = example_team_size;
  options.nitro = true;
  return rovanta_model::Game::init(2, options);
}

template <typename Record>
std::string written(const Record& record) {
  std::string line;
  json::write(line, record);
  return line;
}

// The indented code blocks of the README section "Writing a strategy", each as
// its text without the indent, every line ended by a line feed.
std::vector<std::string> section_blocks() {
  std::ifstream in(ROVANTA_README);
  EXPECT_TRUE(in) << ROVANTA_README;
  std::vector<std::string> blocks;
  bool in_section = false;
  bool in_block = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) in_section = line == "## Writing a strategy";
    if (!in_section) continue;
    if (line.starts_with("    ")) {
      if (!in_block) blocks.emplace_back();
      blocks.back() += line.substr(4) + "\n";
      in_block = true;
    } else {
      in_block = false;
    }
  }
  return blocks;
}

struct Examples {
  std::string handshake;
  std::string rules;
  std::vector<std::string> views;  // by player index; empty when not shown
  std::vector<std::string> replies;
  std::vector<std::string> debug_texts;  // shown on their own, outside a reply
};

Examples classify(const std::vector<std::string>& blocks) {
  Examples examples;
  examples.views.resize(2);
  for (const std::string& block : blocks) {
    if (block.starts_with("json\n")) {
      examples.handshake = block;
    } else if (block.starts_with("{\"seed\":")) {
      examples.rules = block;
    } else if (block.starts_with("{\"current_tick\":")) {
      const bool second = block.find("{\"id\":2,\"me\":true") != std::string::npos;
      examples.views[second ? 1 : 0] = block;
    } else if (block.starts_with("{")) {
      examples.replies.push_back(block);
    } else if (block.starts_with("[")) {
      examples.debug_texts.push_back(block);
    }
    // Anything else is a command line or a log line, not a message.
  }
  return examples;
}

// The program's end of a connection, with the README's client on the other.
struct Connection {
  std::shared_ptr<const Socket> runner;
  Socket client;

  Connection() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    runner = std::make_shared<const Socket>(fds[0]);
    client = Socket(fds[1]);
  }
  void send(const std::string& text) const { ASSERT_FALSE(client.send_all(text).has_value()); }
  // The next `count` lines the program sent.
  std::vector<std::string> received_lines(std::size_t count) const {
    std::string text;
    std::vector<std::string> lines;
    char buffer[4096];
    while (lines.size() < count) {
      const ssize_t got = ::recv(client.fd(), buffer, sizeof buffer, 0);
      if (got <= 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      for (std::size_t feed; (feed = text.find('\n')) != std::string::npos; text.erase(0, feed + 1)) {
        lines.push_back(text.substr(0, feed + 1));
      }
    }
    return lines;
  }
};

TEST(StrategyReadme, ShowsEveryMessageOfTheProtocol) {
  const Examples examples = classify(section_blocks());
  EXPECT_FALSE(examples.handshake.empty()) << "the handshake lines";
  EXPECT_FALSE(examples.rules.empty()) << "the rules";
  EXPECT_FALSE(examples.views[0].empty()) << "player 1's view";
  EXPECT_FALSE(examples.views[1].empty()) << "player 2's view";
  bool plain = false, with_debug = false;
  for (const std::string& reply : examples.replies) {
    (reply.find('|') == std::string::npos ? plain : with_debug) = true;
  }
  EXPECT_TRUE(plain) << "a reply without debug shapes";
  EXPECT_TRUE(with_debug) << "a reply with debug shapes";
}

TEST(StrategyReadme, RulesAndViewsAreWhatTheProgramWrites) {
  const Examples examples = classify(section_blocks());
  const rovanta_model::Game game = example_match();
  EXPECT_EQ(examples.rules, written(game.rules()) + "\n");
  for (std::uint64_t player = 0; player < 2; ++player) {
    EXPECT_EQ(examples.views[player], written(game.player_view(player)) + "\n") << "player " << player + 1;
  }
  // The rules are also read back (by the replay): the example reads as the record it shows.
  auto rules = json::from_string<client_view::Rules>(examples.rules);
  ASSERT_TRUE(rules.has_value()) << rules.error().display();
  EXPECT_EQ(written(*rules) + "\n", examples.rules);
}

TEST(StrategyReadme, HandshakeAndRepliesAreAcceptedAsShown) {
  const Examples examples = classify(section_blocks());
  const rovanta_model::Game game = example_match();
  ASSERT_FALSE(examples.replies.empty());
  std::set<std::size_t> kinds_shown;  // Sphere, Text, Line
  for (const std::string& reply : examples.replies) {
    Connection connection;
    connection.send(examples.handshake);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto player = StreamPlayer<rovanta_model::Game>::connect(LineStream(connection.runner, std::nullopt), deadline);
    ASSERT_TRUE(player.has_value()) << player.error().message();

    connection.send(reply);
    auto answer = player->exchange(game.rules(), game.player_view(0), deadline);
    ASSERT_TRUE(answer.has_value()) << answer.error().message() << "\n" << reply;
    // The example commands player 1's robot (id 1), and nothing else.
    ASSERT_EQ(answer->actions.size(), 1u) << reply;
    EXPECT_EQ(answer->actions.begin()->first, 1u) << reply;
    const bool has_debug = reply.find('|') != std::string::npos;
    EXPECT_EQ(answer->custom.has_value(), has_debug) << reply;
    if (answer->custom) {
      const auto shapes = read_customs(*answer->custom);
      ASSERT_TRUE(shapes.has_value()) << *answer->custom;
      for (const auto& shape : shapes->records) kinds_shown.insert(shape.index());
    }
    // What the strategy received first: the rules, then its view, as the README shows them.
    EXPECT_EQ(connection.received_lines(2), (std::vector<std::string>{examples.rules, examples.views[0]}));
  }
  EXPECT_EQ(kinds_shown.size(), 3u) << "a sphere, a line and a text";
  for (const std::string& text : examples.debug_texts) {
    EXPECT_TRUE(read_customs(text).has_value()) << text;
  }
}

}  // namespace
