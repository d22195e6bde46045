// What a strategy writer is told when a strategy fails or stalls: which
// player, at which tick, what it sent, and what the runner waits for.
#include "fake_game.hpp"
#include "socket_pair.hpp"
#include "tessaro/player/down_report.hpp"
#include "tessaro/player/failable.hpp"
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/stream_player.hpp"
#include "tessaro/player/time_limit.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tessaro::player::BoxedPlayer;
using tessaro::player::DownContext;
using tessaro::player::PlayerError;
using tessaro::player::Result;
using tessaro::player::failable::FailablePlayer;
using tessaro::player::stream::LineStream;
using tessaro::player::stream::StreamOptions;
using tessaro::player::stream::StreamPlayer;
using tessaro::player::tcp::Socket;
using tessaro::player::time_limit::TimeLimitedPlayer;

// down_line starts with "Player down: " and the error message, then adds a parenthesised part
// holding only what is known. The player is shown one above its index ({1, 57} gives "player 2,
// tick 57"), a missing tick is left out, and an empty context or empty reply adds nothing.
TEST(DownLine, NamesThePlayerTheTickAndTheRefusedReply) {
  struct Case {
    PlayerError error;
    DownContext context;
    std::string line;
  };
  // 300 bytes of reply are shown as their first 200 only, as the expected line below spells out.
  const std::string long_reply(300, 'a');
  const Case cases[] = {
      {PlayerError("Time limit"), {}, "Player down: Time limit"},
      {PlayerError("Client timeout"), {1, 57}, "Player down: Client timeout (player 2, tick 57)"},
      {PlayerError("Timeout waiting for client"), {0, std::nullopt},
       "Player down: Timeout waiting for client (player 1)"},
      {PlayerError("expected value at line 1 column 1").with_reply("hello\n"), {0, 0},
       "Player down: expected value at line 1 column 1 (player 1, tick 0, reply \"hello\\n\")"},
      // Every byte shows: quotes, backslashes and control characters escaped,
      // valid UTF-8 as it is, and bytes that are not UTF-8 one by one.
      {PlayerError("x").with_reply("\"a\\b\"\t\r\x01\x7f\xc3\xa9\xff\xe2\x82"), {1, 3},
       "Player down: x (player 2, tick 3, reply \"\\\"a\\\\b\\\"\\t\\r\\u{1}\\u{7f}\xc3\xa9\\x{ff}\\x{e2}\\x{82}\")"},
      {PlayerError("x").with_reply(long_reply), {},
       "Player down: x (reply \"" + std::string(200, 'a') + "\")"},
      // A connection closed before any byte has nothing to show.
      {PlayerError("EOF while parsing a value at line 1 column 0").with_reply(""), {0, 12},
       "Player down: EOF while parsing a value at line 1 column 0 (player 1, tick 12)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tessaro::player::down_line(c.error, c.context), c.line);
  }
}

// Answers nothing, slowly enough for its time to be measured.
class SleepyPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  // The 2 ms sleep makes each call take measurable time, so a zero budget is surely spent after
  // one call.
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return tessaro::player::Reply<fake::Game>{};
  }
};

// Fails on every call.
class FailingPlayer final : public tessaro::player::Player<fake::Game> {
 public:
  // The reply is an unfinished JSON object, so its quotes must come out escaped in the report.
  Result<fake::Game> get_action(fake::Rules, fake::PlayerView) override {
    return std::unexpected(PlayerError("broken pipe").with_reply("{\"1\":"));
  }
};

// Each wrapper is told its player's index (1 here, shown as player 2) and takes the tick from the
// view of the call that failed.
TEST(DownLine, WrappersBuiltForAPlayerNameItAndTheTickOfTheFailedCall) {
  // Emptying the captured log first keeps lines from earlier tests out of the comparison.
  test_support::captured_log().take();
  FailablePlayer<fake::Game, BoxedPlayer<fake::Game>> failable(std::make_unique<FailingPlayer>(), 1);
  EXPECT_FALSE(failable.get_action(fake::Rules{}, fake::PlayerView{9, 1}).has_value());
  EXPECT_FALSE(failable.get_action(fake::Rules{}, fake::PlayerView{10, 1}).has_value());
  // Only one line: the call at tick 10 returns the same failure without logging it again, so the
  // tick shown is 9.
  EXPECT_EQ(test_support::captured_log().take(),
            std::vector<std::string>{"ERROR - Player down: broken pipe (player 2, tick 9, reply \"{\\\"1\\\":\")"});

  // A budget spent by the first call: the second is refused and reported.
  TimeLimitedPlayer<fake::Game, BoxedPlayer<fake::Game>> limited(
      std::make_unique<SleepyPlayer>(), 0.0, std::nullopt, 0);
  // The first call is let through and its 2 ms spend the budget, so the call at tick 4 is refused
  // and reported for index 0, that is player 1.
  ASSERT_TRUE(limited.get_action(fake::Rules{}, fake::PlayerView{3, 0}).has_value());
  EXPECT_FALSE(limited.get_action(fake::Rules{}, fake::PlayerView{4, 0}).has_value());
  EXPECT_EQ(test_support::captured_log().take(),
            std::vector<std::string>{"ERROR - Player down: Time limit (player 1, tick 4)"});
}

using socket_pair::Pair;
using socket_pair::soon;

// Each case has a client send its text and end the connection; read_reply either refuses it,
// naming the cap and keeping the first 200 bytes, or accepts it. In the second case the lines are
// 904, 901 and 901 bytes, each under 1000, but together 2706, over 2500. Its excerpt is "{}|" plus
// 197 bytes, making 200. In the third case 999 bytes come before the newline.
TEST(LineCap, LinesAndRepliesOverTheirCapFailNamingItAndKeepTheReplyStart) {
  struct Case {
    std::string sent;
    std::string message;
    std::optional<std::string> excerpt;
  };
  const std::string long_line(1500, 'x');
  const std::string line_900(900, 'y');
  const Case cases[] = {
      {long_line + "\n", "Line is longer than 1000 bytes", std::string(200, 'x')},
      // Each line under the line cap, the reply together over its own.
      {"{}|" + line_900 + "\n" + line_900 + "\n" + line_900 + "\n<end>\n", "Reply is larger than 2500 bytes",
       "{}|" + line_900.substr(0, 197)},
      // A line just within the cap is a reply like any other.
      {std::string(997, ' ') + "{}\n", "", std::nullopt},
  };
  for (const Case& c : cases) {
    Pair pair;
    // Held in an optional so the stream can be destroyed before pair.runner is reset, at a fixed
    // point in each case.
    std::optional<LineStream> stream(std::in_place, pair.runner, std::nullopt,
                                     StreamOptions{.line_limit = 1000, .reply_limit = 2500});
    // Sending runs on its own thread while this one reads; the shutdown after it marks the end of
    // the client's input.
    std::thread sender([&] {
      pair.send(c.sent);
      pair.client.shutdown();
    });
    auto reply = stream->read_reply(soon());
    stream.reset();
    pair.runner.reset();
    sender.join();
    if (c.message.empty()) {
      // The streamed text is only evaluated when the expectation fails, that is when reply holds
      // an error.
      EXPECT_TRUE(reply.has_value()) << reply.error().message();
      continue;
    }
    ASSERT_FALSE(reply.has_value()) << c.message;
    EXPECT_EQ(reply.error().message(), c.message);
    EXPECT_EQ(reply.error().reply(), c.excerpt);
  }

  // The handshake keeps the line cap too: "json" passes, then the 1500-byte second line is
  // refused.
  Pair pair;
  LineStream stream(pair.runner, std::nullopt, StreamOptions{.line_limit = 1000});
  pair.send("json\n" + long_line + "\n");
  auto done = stream.handshake(soon());
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error().message(), "Line is longer than 1000 bytes");
}

// After a handshake of "json" and "token", the bad reply is kept whole in the error, with its
// "\r\n", while the message is the parser's own text.
TEST(LineCap, RefusedReplyKeepsItsStartButTheErrorTextStaysTheReaders) {
  Pair pair;
  pair.send("json\ntoken\n@@ not json @@\r\n");
  auto player = StreamPlayer<fake::Game>::connect(LineStream(pair.runner, std::nullopt), soon());
  ASSERT_TRUE(player.has_value());
  auto result = player->exchange(fake::Rules{}, fake::PlayerView{}, soon());
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().message(), "expected value at line 1 column 1");
  EXPECT_EQ(result.error().reply(), "@@ not json @@\r\n");
}

// Collects log lines until one starts with `prefix` or the deadline passes.
class LogWatch {
 public:
  // Polls the captured log every 5 ms for up to 30 s, keeping each line it takes up to and
  // including the first match.
  bool wait_for(const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      for (std::string& line : test_support::captured_log().take()) {
        const bool found = line.starts_with(prefix);
        lines_.push_back(std::move(line));
        if (found) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  // Adds whatever was logged since the last take, so the caller checks every line logged during
  // the case.
  std::vector<std::string> lines() {
    for (std::string& line : test_support::captured_log().take()) lines_.push_back(std::move(line));
    return lines_;
  }

 private:
  std::vector<std::string> lines_;
};

// With a 50 ms stall threshold, the client thread holds back the rest of the input until a WARN
// line appears. The stream must log exactly that one warning and then still accept the late text.
// In the second case the reply holds "|", so the stream waits for "<end>", and the custom text is
// what follows "|": "[]\n" then the blank line.
TEST(StallWarning, ASlowSecondHandshakeLineOrEndMarkerIsWarnedAboutOnceAndStillAccepted) {
  struct Case {
    std::string first;  // sent at once
    std::string rest;   // sent once the warning is out
    std::string warning;
  };
  const Case cases[] = {
      {"json\n", "token\n",
       "WARN - Still waiting after 0.05 s for the second handshake line (any text after \"json\") from the strategy "
       "on port 9"},
      {"json\ntoken\n{}|[]\n", "\n<end>\n",
       "WARN - Still waiting after 0.05 s for \"<end>\" (the reply holds \"|\", so its debug text must end with "
       "\"<end>\") from the strategy on port 9"},
  };
  for (const Case& c : cases) {
    test_support::captured_log().take();
    Pair pair;
    LineStream stream(pair.runner, std::nullopt,
                      StreamOptions{.stall_warning = std::chrono::milliseconds(50), .peer = "the strategy on port 9"});
    pair.send(c.first);
    LogWatch watch;
    bool warned = false;
    std::thread client([&] {
      warned = watch.wait_for("WARN");
      pair.send(c.rest);
    });
    auto done = stream.handshake(soon());
    std::optional<std::string> custom;
    bool replied = true;
    // Only the second case sends a reply after the handshake; the first is a handshake alone.
    if (done && c.first != "json\n") {
      auto reply = stream.read_reply(soon());
      replied = reply.has_value();
      if (reply) custom = reply->custom;
    }
    client.join();
    EXPECT_TRUE(done.has_value()) << c.warning;
    EXPECT_TRUE(replied) << c.warning;
    EXPECT_TRUE(warned) << c.warning;
    EXPECT_EQ(watch.lines(), std::vector<std::string>{c.warning});
    if (c.first != "json\n") {
      EXPECT_EQ(custom, "[]\n\n");
    }
  }
}

// Everything arrives at once and the threshold is 30 s, so the captured log must stay empty.
TEST(StallWarning, AReplyInTimeIsNotWarnedAbout) {
  test_support::captured_log().take();
  Pair pair;
  LineStream stream(pair.runner, std::nullopt, StreamOptions{.stall_warning = std::chrono::seconds(30)});
  pair.send("json\ntoken\n{}|[]\n\n<end>\n");
  ASSERT_TRUE(stream.handshake(soon()).has_value());
  ASSERT_TRUE(stream.read_reply(soon()).has_value());
  EXPECT_TRUE(test_support::captured_log().take().empty());
}

}  // namespace
