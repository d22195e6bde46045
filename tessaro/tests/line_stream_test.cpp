/*
 * Tests `LineStream` and `StreamPlayer` over a socket pair: the test writes raw bytes on the
 * client side, and the runner side is read. A reply is one actions line, optionally followed by
 * "|" and a debug text that ends at `<end>`. A handshake line "json" and one further line come
 * first, within a deadline. Failures come back as errors with messages, never as crashes or hangs.
 */
#include "fake_game.hpp"
#include "socket_pair.hpp"
#include "tessaro/player/line_stream.hpp"
#include "tessaro/player/stream_player.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using tessaro::player::stream::Deadline;
using tessaro::player::stream::LineStream;
using tessaro::player::stream::StreamOptions;
using tessaro::player::tcp::Socket;

using socket_pair::Pair;
using socket_pair::soon;

TEST(LineStream, ReplyFormsGiveActionsAndDebugText) {
  struct Case {
    std::string sent;
    std::string actions;
    std::optional<std::string> custom;
  };
  // Without "|", the whole line, line end included, is the actions. After "|", the debug text runs
  // across lines up to the first `<end>`. A text of blanks only counts as none.
  const Case cases[] = {
      {"{\"1\":{\"step\":1}}\r\n", "{\"1\":{\"step\":1}}\r\n", std::nullopt},
      {"{}\n", "{}\n", std::nullopt},
      {"{}|\n<end>\n", "{}", std::nullopt},
      {"{}|A<end>\n", "{}", "A"},
      {"{}|A\nB\nC\n<end>\n", "{}", "A\nB\nC\n"},
      {"{}|  x <end><end>\n", "{}", "  x "},
      {"{}|a|b\n c <end>\n", "{}", "a|b\n c "},
      {"{}|\t \n  \n<end>\n", "{}", std::nullopt},
  };
  for (const Case& c : cases) {
    Pair pair;
    LineStream stream(pair.runner, std::nullopt);
    pair.send(c.sent);
    auto reply = stream.read_reply();
    ASSERT_TRUE(reply.has_value()) << c.sent;
    EXPECT_EQ(reply->actions(), c.actions) << c.sent;
    EXPECT_EQ(reply->custom, c.custom) << c.sent;
  }
}

// The second reply comes from the following line, so reading stops at the line that holds `<end>`
// and leaves later lines for the next call.
TEST(LineStream, ReplyEndingWithEndMarkerOnItsFirstLineReadsNoFurtherLine) {
  Pair pair;
  LineStream stream(pair.runner, std::nullopt);
  pair.send("{}|first<end>\n{\"2\":{\"step\":0}}\n");
  EXPECT_EQ(stream.read_reply()->custom, "first");
  EXPECT_EQ(stream.read_reply()->actions(), "{\"2\":{\"step\":0}}\n");
}

TEST(LineStream, FailuresWhileReadingAReply) {
  struct Case {
    std::string sent;
    std::size_t limit;
    std::string message;
  };
  // `3 << 20` is 3 MiB against a limit of `2 << 20` = 2 MiB. In the last case the actions are
  // short and the debug text alone goes over, so the limit counts the whole reply.
  const Case cases[] = {
      {"{}|never ends\nstill not\n", 1 << 20, "Connection closed before <end>"},
      {"{}\xff\xfe\n", 1 << 20, "stream did not contain valid UTF-8"},
      {std::string(3 << 20, 'x') + "\n", 2 << 20, "Reply is larger than 2 MiB"},
      {"{}|" + std::string(3 << 20, 'x') + "\n<end>\n", 2 << 20, "Reply is larger than 2 MiB"},
  };
  for (const Case& c : cases) {
    Pair pair;
    std::optional<LineStream> stream(std::in_place, pair.runner, std::nullopt, StreamOptions{.reply_limit = c.limit});
    // Sending happens on its own thread because a 3 MiB send can block once the socket buffers
    // fill and the reader has stopped. The shutdown gives the first case its end of stream.
    std::thread sender([&] {
      (void)pair.client.send_all(c.sent);
      pair.client.shutdown();
    });
    auto reply = stream->read_reply();
    // Closing the runner's side ends a send that is still blocked.
    stream.reset();
    pair.runner.reset();
    sender.join();
    ASSERT_FALSE(reply.has_value()) << c.message;
    EXPECT_EQ(reply.error().message(), c.message);
  }
}

TEST(LineStream, HandshakeAcceptsOnlyJsonWithBlanksAround) {
  struct Case {
    std::string sent;
    bool accepted;
  };
  // "json" must match in case, with blanks around it trimmed. The second line is read but its
  // content is not checked.
  const Case cases[] = {
      {"json\ntoken\n", true},        {"json\r\ntoken\r\n", true}, {"  json \t\nanything\n", true},
      {"json\n", true},  // closed before the second line: not an error
      {"\xC2\xA0\xE3\x80\x80json\xE2\x80\xA9\ntoken\n", true},  // Unicode blanks count as blanks
      {"\xE2\x80\x8Bjson\ntoken\n", false},  // a zero-width space is not white space
      {"JSON\ntoken\n", false},       {"xml\ntoken\n", false},     {"", false},
  };
  for (const Case& c : cases) {
    Pair pair;
    LineStream stream(pair.runner, std::nullopt);
    pair.send(c.sent);
    // Shutting down the client's sending side makes the handshake see end of stream instead of
    // waiting. That is why "json\n" alone still passes.
    pair.client.shutdown();
    auto done = stream.handshake(soon());
    EXPECT_EQ(done.has_value(), c.accepted) << c.sent;
    if (!c.accepted) {
      EXPECT_EQ(done.error().message(), "Only JSON protocol is supported");
    }
  }
}

TEST(LineStream, SilentPeerCannotHoldTheHandshakePastItsDeadline) {
  Pair pair;
  LineStream stream(pair.runner, std::nullopt);
  // Nothing is sent and the client stays open, so only the 50 ms deadline ends the wait.
  auto done = stream.handshake(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
  ASSERT_FALSE(done.has_value());
  EXPECT_EQ(done.error().message(), "Client timeout");
}

TEST(LineStream, WritingToAClosedPeerIsAnErrorNotASignal) {
  Pair pair;
  LineStream stream(pair.runner, std::nullopt);
  // On POSIX a write to a closed peer can raise SIGPIPE. The test passes only if the process
  // survives and the error carries the system's "os error" text.
  pair.close_client();
  auto sent = stream.send_line("{}\n");
  ASSERT_FALSE(sent.has_value());
  EXPECT_NE(sent.error().message().find("os error"), std::string::npos);
}

TEST(StreamPlayer, RepliesAreParsedAsActionsByRobotId) {
  struct Case {
    std::string reply;
    bool ok;
    std::size_t actions;
  };
  // Keys are robot ids read as integers, and an id with no such robot (99) is still accepted. A
  // repeated key gives one action. An empty line, a non-numeric key, trailing text or non-JSON
  // fails with a message that gives a position.
  const Case cases[] = {
      {"{}\n", true, 0},
      {"{\"3\":{\"step\":1.5},\"3\":{\"step\":2}}\n", true, 1},
      {"{\"99\":{\"step\":1}}\n", true, 1},
      {"\n", false, 0},
      {"{\"x\":{\"step\":1}}\n", false, 0},
      {"{} trailing\n", false, 0},
      {"not json\n", false, 0},
  };
  for (const Case& c : cases) {
    Pair pair;
    // `connect` runs the handshake first, so "json" and a token line must come before the reply.
    pair.send("json\ntoken\n");
    auto player = tessaro::player::stream::StreamPlayer<fake::Game>::connect(LineStream(pair.runner, std::nullopt), soon());
    ASSERT_TRUE(player.has_value());
    pair.send(c.reply);
    auto result = player->get_action(fake::Rules{}, fake::PlayerView{});
    ASSERT_EQ(result.has_value(), c.ok) << c.reply;
    if (c.ok) {
      EXPECT_EQ(result->actions.size(), c.actions);
    } else {
      EXPECT_NE(result.error().message().find(" at line "), std::string::npos) << result.error().message();
    }
  }
}

TEST(StreamPlayer, LaterDuplicateKeyWins) {
  Pair pair;
  pair.send("json\ntoken\n{\"3\":{\"step\":1.5},\"3\":{\"step\":2}}\n");
  auto player = tessaro::player::stream::StreamPlayer<fake::Game>::connect(LineStream(pair.runner, std::nullopt), soon());
  ASSERT_TRUE(player.has_value());
  auto result = player->get_action(fake::Rules{}, fake::PlayerView{});
  ASSERT_TRUE(result.has_value());
  // The later value, 2, replaced 1.5 for robot 3.
  EXPECT_EQ(result->actions.at(3), fake::Action{2.0});
}

}  // namespace
