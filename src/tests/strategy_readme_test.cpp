// The README's "Writing a strategy" shows every message of the protocol as it
// travels. Each example is checked here against the program's own writers and
// readers, so the README cannot drift from what the program sends and accepts.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/game.hpp"
#include "schematic_renderer/custom_rendering/custom.hpp"
#include "schematic_renderer/custom_rendering/debug_shapes.hpp"
#include "support/program.hpp"
#include "tessaro/player/stream_player.hpp"

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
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

// Every comparison with the README builds its game here, so the examples match only with these
// options. init gets 2, and the game is read for players 0 and 1.
rovanta_model::Game example_match() {
  rovanta_model::Options options;
  options.seed = example_seed;
  options.team_size = example_team_size;
  options.nitro = true;
  return rovanta_model::Game::init(2, options);
}

// Writes one record on a single line with no line feed. Callers append "\n" wherever a README
// block or a sent line ends with one.
template <typename Record>
std::string written(const Record& record) {
  std::string line;
  json::write(line, record);
  return line;
}

// The indented code blocks of a README section ("Writing a strategy" unless
// named), each as its text without the indent, every line ended by a line feed.
std::vector<std::string> section_blocks(const std::string& heading = "## Writing a strategy") {
  std::ifstream in(ROVANTA_README);
  EXPECT_TRUE(in) << ROVANTA_README;
  std::vector<std::string> blocks;
  bool in_section = false;
  bool in_block = false;
  for (std::string line; std::getline(in, line);) {
    // Only a heading of exactly "## " switches sections. A "###" heading does not start with "##
    // ", so it leaves in_section as it is.
    if (line.starts_with("## ")) in_section = line == heading;
    if (!in_section) continue;
    // A line indented by four spaces belongs to a block. Any other line ends the block, a blank
    // line too, so a blank line inside an indented example splits it in two.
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

// The specific prefixes are tested before the bare "{" so that the rules and the views are not
// taken for replies. A view is player 2's when robot 2 is marked as its own, and any other view
// counts as player 1's. A later view for the same player replaces an earlier one.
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

  // A Unix socket pair gives both ends without a listener. The runner end goes to LineStream
  // through a shared pointer, and the test writes and reads the client end.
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
    // Each complete line in a received chunk is kept with its line feed, so more than count lines
    // can come back. A partial line left when the stream ends is dropped.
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
  // Only presence is checked here; the tests below compare the contents.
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
  // Each block must equal the program's own output byte for byte, with the final line feed.
  EXPECT_EQ(examples.rules, written(game.rules()) + "\n");
  for (std::uint64_t player = 0; player < 2; ++player) {
    EXPECT_EQ(examples.views[player], written(game.player_view(player)) + "\n") << "player " << player + 1;
  }
  // The rules are also read back (by the replay): the example reads as the record it shows.
  auto rules = json::from_string<client_view::Rules>(examples.rules);
  ASSERT_TRUE(rules.has_value()) << rules.error().display();
  // Writing the parsed rules again must give the same text, so no field is lost or reformatted
  // when the rules are read back.
  EXPECT_EQ(written(*rules) + "\n", examples.rules);
}

TEST(StrategyReadme, HandshakeAndRepliesAreAcceptedAsShown) {
  const Examples examples = classify(section_blocks());
  const rovanta_model::Game game = example_match();
  ASSERT_FALSE(examples.replies.empty());
  std::set<std::size_t> kinds_shown;  // Sphere, Text, Line
  for (const std::string& reply : examples.replies) {
    // Each reply gets a fresh connection. The handshake and the reply are already in the socket
    // before the program side reads, so exchange finds the reply waiting after it sends the rules
    // and the view.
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
      // index() is the shape's variant alternative, so the set counts distinct kinds across all
      // replies, whichever reply shows which kind.
      for (const auto& shape : shapes->records) kinds_shown.insert(shape.index());
    }
    // What the strategy received first: the rules, then its view, as the README shows them.
    EXPECT_EQ(connection.received_lines(2), (std::vector<std::string>{examples.rules, examples.views[0]}));
  }
  // The three kinds are counted across all of the README's replies, not in each reply.
  EXPECT_EQ(kinds_shown.size(), 3u) << "a sphere, a line and a text";
  // A debug text shown on its own must also read as a shape list.
  for (const std::string& text : examples.debug_texts) {
    EXPECT_TRUE(read_customs(text).has_value()) << text;
  }
}

// The README's text, with every run of white space made one space, so that a
// phrase is found however its lines are wrapped.
std::string readme_text() {
  std::ifstream in(ROVANTA_README);
  std::stringstream text;
  text << in.rdbuf();
  // Tabs and line feeds count as white space, so a phrase split over README lines still matches.
  return std::regex_replace(text.str(), std::regex(R"(\s+)"), " ");
}

// One reply through the program's own reader, as the README's client sends it.
std::expected<tessaro::player::Reply<rovanta_model::Game>, tessaro::player::PlayerError> exchange_reply(
    const std::string& handshake, const std::string& reply) {
  // Each call plays a fresh example match. A failed connect returns its error, so callers can test
  // for refusal without the test stopping.
  const rovanta_model::Game game = example_match();
  Connection connection;
  connection.send(handshake);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  auto player = StreamPlayer<rovanta_model::Game>::connect(LineStream(connection.runner, std::nullopt), deadline);
  EXPECT_TRUE(player.has_value()) << player.error().message();
  if (!player) return std::unexpected(player.error());
  connection.send(reply);
  return player->exchange(game.rules(), game.player_view(0), deadline);
}

TEST(StrategyReadme, ReplyKeysAreRobotIdsInDecimalDigitsAndAnyOtherKeyIsAnError) {
  const Examples examples = classify(section_blocks());
  const std::string action =
      R"({"target_velocity_x":0.0,"target_velocity_y":0.0,"target_velocity_z":30.0,"jump_speed":0.0,"use_nitro":false})";
  struct Case {
    std::string key;
    std::optional<std::uint64_t> robot;  // none: the reply is refused
    bool named;                          // the README names the key as an example
  };
  // Keys are read as unsigned decimal numbers. A leading zero or a plus sign is accepted. A minus
  // sign, a point, a letter or a leading space refuses the whole reply. Key 7 is taken as robot 7
  // even though player 1 commands robot 1, so the reader does not check which ids exist.
  const Case cases[] = {{"1", 1, false},  {"01", 1, true},           {"+1", 1, true},
                        {"7", 7, false},  {"x", std::nullopt, true}, {"1.0", std::nullopt, true},
                        {"-1", std::nullopt, true}, {" 1", std::nullopt, true}};
  const std::string readme = readme_text();
  for (const Case& c : cases) {
    const auto answer = exchange_reply(examples.handshake, "{\"" + c.key + "\":" + action + "}\n");
    ASSERT_EQ(answer.has_value(), c.robot.has_value()) << "key \"" << c.key << "\"";
    if (c.named) {
      // A key marked as named must appear in the README, backquoted and in quotes, as in `"01"`.
      EXPECT_NE(readme.find("`\"" + c.key + "\"`"), std::string::npos) << "the README names the key " << c.key;
    }
    if (answer) {
      ASSERT_EQ(answer->actions.size(), 1u);
      EXPECT_EQ(answer->actions.begin()->first, *c.robot) << c.key;
    } else {
      // Only the message for the letter key must be quoted verbatim in the README.
      if (c.key == "x") {
        EXPECT_NE(readme.find("`" + answer.error().message() + "`"), std::string::npos)
            << "the README quotes the error: " << answer.error().message();
      }
    }
  }
}

TEST(StrategyReadme, ADebugTextThatIsNotAShapeListIsShownRawAndDrawsNoShape) {
  namespace cr = rovanta_schematic_renderer::custom_rendering;
  const std::string sphere = R"({"Sphere":{"x":0.0,"y":7.8,"z":0.0,"radius":2.5,"r":1.0,"g":0.0,"b":0.0,"a":0.5}})";
  // The cases are plain text, an unknown shape kind, a sphere with missing fields, and a good list
  // followed by more text. None of them reads as a whole, so even the well-formed sphere is not
  // drawn.
  const std::string texts[] = {
      "going for the ball",
      "[" + sphere + R"(,{"Cube":{"x":1.0}}])",
      "[" + sphere + R"(,{"Sphere":{"x":0.0}}])",
      "[" + sphere + "] and more",
  };
  for (const std::string& text : texts) {
    const cr::PlayerShapes shown = cr::player_shapes(0, text);
    // A failed read gives read false and exactly one PanelText that carries the whole text as its
    // only line.
    EXPECT_FALSE(shown.read) << text;
    ASSERT_EQ(shown.shapes.size(), 1u) << "the raw text alone: " << text;
    const auto* panel = std::get_if<cr::PanelText>(&shown.shapes[0]);
    ASSERT_NE(panel, nullptr) << text;
    EXPECT_EQ(panel->lines, std::vector<std::string>{text});
  }
  EXPECT_NE(readme_text().find("is shown as it is, as lines of text in the panel, and none of its shapes is drawn"),
            std::string::npos);
  // The same sphere in a list that reads is drawn.
  const cr::PlayerShapes drawn = cr::player_shapes(0, "[" + sphere + "]");
  EXPECT_TRUE(drawn.read);
  ASSERT_EQ(drawn.shapes.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<cr::SphereShape>(drawn.shapes[0]));
}

// ---- what the README tells of a robot's moves, checked on the model itself

struct Bench {
  // Each Bench gets its own example match, so the tests share no state.
  rovanta_model::Game game = example_match();
  rovanta_model::Robot& robot() {
    for (auto& r : game.robots) {
      if (r.id == 1) return r;
    }
    // If id 1 is missing, the failure is recorded and the first robot is returned, so the caller
    // can go on without a dangling reference.
    ADD_FAILURE() << "no robot 1";
    return game.robots.front();
  }
  void tick(const client_view::Action& action) {
    rovanta_model::ActionsOf<client_view::Action> actions;
    // Only player 0's robot 1 gets an action; every other robot gets none this turn.
    actions[0][1] = action;
    game.process_turn(actions);
  }
};

// The Euclidean length of a vector, used both for speeds and for distances between centres.
double speed(const geom::Vec3<double>& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

TEST(StrategyReadme, ARobotHitsTheBallByRunningOrJumpingIntoIt) {
  const std::string readme = readme_text();
  EXPECT_NE(readme.find("There is no kick action: a robot hits the ball by running or jumping into it."),
            std::string::npos);
  EXPECT_NE(readme.find("sends it off at about 28 units/s, forwards and up; with `jump_speed` 15 at the moment of "
                        "contact, at about 46."),
            std::string::npos);
  struct Case {
    double jump_speed_at_contact;
    double ball_speed;  // "about" in the README: within 1 unit/s
  };
  for (const Case& c : {Case{0.0, 28.0}, Case{15.0, 46.0}}) {
    Bench bench;
    for (auto& r : bench.game.robots) {
      // The other robots are moved to (25, 1, 35), away from the run along x = 0, so only robot 1
      // can touch the ball.
      if (r.id != 1) r.position = {25.0, 1.0, 35.0};
    }
    bench.robot().position = {0.0, 1.0, -10.0};
    bench.game.ball.position = {0.0, 2.0, 0.0};
    bench.game.ball.velocity = {0.0, 0.0, 0.0};
    client_view::Action run{};
    run.target_velocity_z = 30.0;
    bool hit = false;
    for (int tick = 0; tick < 60 && !hit; ++tick) {
      // The gap is the distance between centres less 3.0. The jump speed is sent only once the gap
      // is under 0.6, so the jump starts at contact and not during the run-up.
      const double gap = speed(bench.game.ball.position - bench.robot().position) - 3.0;
      run.jump_speed = gap < 0.6 ? c.jump_speed_at_contact : 0.0;
      bench.tick(run);
      // A ball that was at rest counts as hit once its speed passes 1. The loop stops on that
      // tick, so the speed checked is the one just after contact.
      hit = speed(bench.game.ball.velocity) > 1.0;
    }
    ASSERT_TRUE(hit) << "jump speed " << c.jump_speed_at_contact;
    EXPECT_NEAR(speed(bench.game.ball.velocity), c.ball_speed, 1.0) << "jump speed " << c.jump_speed_at_contact;
    EXPECT_GT(bench.game.ball.velocity.y, 0.0) << "forwards and up";
    EXPECT_GT(bench.game.ball.velocity.z, 0.0) << "forwards and up";
  }
}

TEST(StrategyReadme, AJumpLandsAboutASecondLaterAndNitroActsAsTold) {
  const std::string readme = readme_text();
  for (const char* said : {"off the floor at 15, it lands again about a second later",
                           "keeps rising at about 14.5 units/s until its nitro is spent",
                           "50 points a second while it pushes", "never beyond 30 along the ground"}) {
    EXPECT_NE(readme.find(said), std::string::npos) << said;
  }
  // Off the floor at 15: back on it about a second later.
  Bench jump;
  client_view::Action up{};
  up.jump_speed = 15.0;
  // One tick with jump 15 lifts the robot off the floor: touch_normal is empty and the radius is
  // 1.05.
  jump.tick(up);
  EXPECT_FALSE(jump.robot().touch_normal.has_value());
  EXPECT_DOUBLE_EQ(jump.robot().radius, 1.05);
  int airborne = 1;
  // The count includes the first tick, and the cap of 200 stops the loop if the robot never lands.
  // About 60 ticks is the README's second, the same 60 ticks a second that the nitro arithmetic
  // below uses.
  while (!jump.robot().touch_normal && airborne < 200) {
    jump.tick(client_view::Action{});
    ++airborne;
  }
  EXPECT_NEAR(airborne, 60, 4) << "ticks in the air";

  // In the air, nitro towards (0, 100, 0) cancels gravity until the tank is empty.
  Bench air;
  air.tick(up);
  client_view::Action rise{};
  rise.target_velocity_y = 100.0;
  rise.use_nitro = true;
  // The second tick already holds 14.5 upward. For 30 more ticks the speed must stay within 1e-6,
  // with gravity cancelled.
  air.tick(rise);
  const double rising = air.robot().velocity.y;
  EXPECT_NEAR(rising, 14.5, 0.05);
  for (int tick = 0; tick < 30; ++tick) air.tick(rise);
  EXPECT_NEAR(air.robot().velocity.y, rising, 1e-6) << "half a second on";
  // After 31 nitro ticks, burning 50 a second over 60 ticks a second, a tank that started at 50
  // holds 50 - 50 × 31 / 60 ≈ 24.2.
  EXPECT_NEAR(air.robot().nitro, 50.0 - 50.0 * 31.0 / 60.0, 0.5) << "50 points a second";
  // Forty more ticks make 71, past the 60 that empty the tank, so the robot must be falling by
  // then.
  for (int tick = 0; tick < 40; ++tick) air.tick(rise);
  EXPECT_NEAR(air.robot().nitro, 0.0, 1e-9);
  EXPECT_LT(air.robot().velocity.y, rising - 1.0) << "falling back once the tank is empty";

  // On the ground nitro gets to 30 sooner, never beyond, and keeps burning.
  Bench plain, boosted;
  client_view::Action fast{};
  fast.target_velocity_x = 100.0;
  client_view::Action fast_nitro = fast;
  fast_nitro.use_nitro = true;
  // Both robots start from rest with the same target along x; only one uses nitro.
  for (int tick = 0; tick < 10; ++tick) {
    plain.tick(fast);
    boosted.tick(fast_nitro);
  }
  EXPECT_GT(boosted.robot().velocity.x, plain.robot().velocity.x + 3.0);
  for (int tick = 0; tick < 50; ++tick) {
    plain.tick(fast);
    boosted.tick(fast_nitro);
    // The speed cap is checked on every tick, with a small allowance above 30.
    EXPECT_LT(speed(boosted.robot().velocity), 30.01);
  }
  EXPECT_NEAR(plain.robot().velocity.x, 30.0, 1e-6);
  EXPECT_NEAR(boosted.robot().velocity.x, 30.0, 0.01);
  // Sixty ticks of nitro on the ground empty the 50-point tank at 50 a second.
  EXPECT_NEAR(boosted.robot().nitro, 0.0, 1e-9) << "one second of pushing against the ground speed";
}

TEST(StrategyReadme, NumbersInAReplyMustBeFiniteAndHugeOnesBecomeZero) {
  const Examples examples = classify(section_blocks());
  const std::string readme = readme_text();
  struct Case {
    std::string number;
    std::optional<std::string> error;  // none: read, as a number or 0
  };
  // Literals that JSON has no place for (null, NaN, Infinity) and doubles out of range are
  // refused, and the error message starts with the prefix shown. Large finite values, a small
  // negative value and -0.0 still read.
  const Case cases[] = {{"null", "invalid type: null, expected f64"},
                        {"NaN", "expected value"},
                        {"Infinity", "expected value"},
                        {"1e400", "number out of range"},
                        {"-1e400", "number out of range"},
                        {"1e5", std::nullopt},
                        {"-1e308", std::nullopt},
                        {"-9e-6", std::nullopt},
                        {"-0.0", std::nullopt}};
  for (const Case& c : cases) {
    const auto answer = exchange_reply(examples.handshake, R"({"1":{"target_velocity_x":)" + c.number +
                                                               R"(,"target_velocity_y":0,"target_velocity_z":30,)"
                                                               R"("jump_speed":0,"use_nitro":false}})"
                                                               "\n");
    ASSERT_EQ(answer.has_value(), !c.error.has_value()) << c.number;
    if (c.error) {
      EXPECT_TRUE(answer.error().message().starts_with(*c.error)) << c.number << ": " << answer.error().message();
      EXPECT_NE(readme.find("`" + c.number + "`"), std::string::npos) << "the README names " << c.number;
    }
  }
  EXPECT_NE(readme.find("`number out of range`"), std::string::npos);

  // A number of 100000 or more in size is read, then taken as 0.
  Bench bench;
  client_view::Action huge{};
  // Both values reach the 100000 limit: 1e5 is exactly on it and -1e308 is far past it. Both
  // targets become 0, so the robot stays put along x and z for ten ticks.
  huge.target_velocity_x = -1e308;
  huge.target_velocity_z = 1e5;
  for (int tick = 0; tick < 10; ++tick) bench.tick(huge);
  EXPECT_EQ(bench.robot().velocity.x, 0.0);
  EXPECT_EQ(bench.robot().velocity.z, 0.0);
  EXPECT_NE(readme.find("a value of 100000 or more in size (up to 1.7e308) becomes 0"), std::string::npos);
}

// The README gives the longest line a strategy can receive, as a function of
// the team size, so that a reader can size its buffer. Every number here is
// written as long as a number can be, every id as long as an id can be.
TEST(StrategyReadme, TheLongestLineSentIsWithinWhatTheReadmeGives) {
  // The README's bounds: for example, team size 2 allows 1300 + 960 × 2 = 3220 bytes for a view
  // line.
  constexpr std::size_t view_base = 1300, view_per_robot = 960, rules_most = 2000;
  const std::string readme = readme_text();
  EXPECT_NE(readme.find("at most 1,300 + 960 × team_size bytes"), std::string::npos);
  EXPECT_NE(readme.find("the rules line at most 2,000"), std::string::npos);

  // This value writes as 24 characters, as checked below. widest is the int32 minimum, which
  // writes as 11 characters.
  constexpr double longest = -1.2345678901234567e-300;
  constexpr std::int32_t widest = std::numeric_limits<std::int32_t>::min();
  std::string text;
  json::write(text, longest);
  ASSERT_EQ(text.size(), 24u) << text;

  for (const std::int32_t team_size : {0, 1, 2, 100}) {
    client_view::Game view;
    view.current_tick = widest;
    // Every field gets the widest value: the two players, two robots per unit of team size, four
    // nitro packs and the ball.
    view.players.assign(2, client_view::Player{widest, false, false, widest});
    client_view::Robot robot{widest, widest, false, longest, longest, longest, longest, longest, longest,
                             longest, longest, false, longest, longest, longest};
    view.robots.assign(2 * static_cast<std::size_t>(team_size), robot);
    view.nitro_packs.assign(4, client_view::NitroPack{widest, longest, longest, longest, longest, longest, widest});
    view.ball = client_view::Ball{longest, longest, longest, longest, longest, longest, longest};
    // The +1 counts the line feed that ends the line on the wire.
    const std::size_t line = written(view).size() + 1;
    EXPECT_LE(line, view_base + view_per_robot * static_cast<std::size_t>(team_size)) << "team size " << team_size;
    // The bound may exceed the worst case by less than 10 + 5 × team_size bytes, for example less
    // than 15 for team size 1, so the bound is tight as well as large enough.
    EXPECT_GT(line + 10 + 5 * static_cast<std::size_t>(team_size),
              view_base + view_per_robot * static_cast<std::size_t>(team_size))
        << "a bound this loose says little";
  }
  client_view::Rules rules;
  rules.seed = std::numeric_limits<std::int64_t>::min();
  rules.max_tick_count = widest;
  rules.team_size = widest;
  std::string rules_text = written(rules);
  // Every number in the rules becomes 24 nines, the longest a number writes, so the measured size
  // does not depend on the default values.
  rules_text = std::regex_replace(rules_text, std::regex(R"(-?[0-9][0-9.e+-]*)"), std::string(24, '9'));
  EXPECT_LE(rules_text.size() + 1, rules_most);

  // A real match: the lines seen are well inside the bound.
  for (const std::uint64_t team_size : {2u, 100u}) {
    rovanta_model::Options options;
    options.seed = example_seed;
    options.team_size = team_size;
    options.nitro = true;
    rovanta_model::Game game = rovanta_model::Game::init(2, options);
    // Ten ticks of play with no actions, after which each player's real view must still fit the
    // bound.
    for (int tick = 0; tick < 10; ++tick) game.process_turn({});
    for (std::uint64_t player = 0; player < 2; ++player) {
      EXPECT_LE(written(game.player_view(player)).size() + 1, view_base + view_per_robot * team_size);
    }
  }
}

// The program resolves relative paths from its own folder, not from the shell's:
// a command the README shows names its output files so that they land where a
// reader looks for them.
TEST(StrategyReadme, CommandsShownNameTheirOutputsWhereTheReaderLooks) {
  // Group 2 keeps a leading quote with the path, so "$PWD/ can be matched as written. FILE is
  // accepted as written.
  const std::regex output(R"re(--(log-file|results-file|p[12]-dump|p[12]-tl) +("?[^ \n]+))re");
  int seen = 0;
  for (const char* heading : {"## Two commands", "## Running a match"}) {
    for (const std::string& block : section_blocks(heading)) {
      for (auto it = std::sregex_iterator(block.begin(), block.end(), output); it != std::sregex_iterator(); ++it) {
        const std::string path = (*it)[2];
        ++seen;
        EXPECT_TRUE(path.starts_with("/") || path.starts_with("\"$PWD/") || path == "FILE")
            << heading << ": --" << (*it)[1] << " " << path;
      }
    }
  }
  // At least two matches show that the regex still finds the options in the README.
  EXPECT_GE(seen, 2) << "the examples with a game log and results";
}

TEST(StrategyReadme, TheGameLogIsDescribedAsTheProgramWritesIt) {
  std::string shown;
  for (const std::string& block : section_blocks("## Running a match")) {
    // The last block that starts like the first view is the one taken.
    if (block.starts_with("{\"current_tick\":0,")) shown = block;
  }
  // The README's log example must be the example match's first render view, byte for byte.
  EXPECT_EQ(shown, written(example_match().render_view()) + "\n") << "line 2 of the example match";

  // Every key a log line can hold, each optional field present, is named.
  namespace render_view = rovanta_model::render_view;
  render_view::Game view;
  // Every optional part is filled so that its keys appear in the written line.
  view.names = std::vector<std::string>{"a", "b"};
  view.robots.push_back(render_view::Robot{1, 0, {}, {}, 1.0, 0.0, geom::Vec3<double>{}, geom::Vec3<double>{}});
  view.nitro_packs.push_back(render_view::NitroPack{{}, 0.5, 100.0, 600});
  view.hits.push_back(render_view::Hit{0, {}, {}, 0.2});
  view.reset_ticks = 10;
  const std::string line = written(view);
  const std::string readme = readme_text();
  // A key is a run of letters and underscores in quotes followed by a colon. Values such as "a"
  // are followed by a comma, so they are not taken as keys.
  const std::regex key(R"re("([A-Za-z_]+)":)re");
  std::set<std::string> keys;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), key); it != std::sregex_iterator(); ++it) {
    keys.insert((*it)[1]);
  }
  // Requiring at least 20 keys catches a regex or a view that yields too few keys for the check to
  // mean anything.
  EXPECT_GE(keys.size(), 20u) << line;
  for (const std::string& name : keys) {
    EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << "the README names the log's key " << name;
  }
}

// ---- the end of a match, the results and repeating a match, on the program

class StrategyReadmeProgram : public testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps parallel test runs apart.
    dir = std::filesystem::temp_directory_path() / ("rovanta-readme-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // The folder is kept after a failure so that its logs can be inspected.
    if (!HasFailure()) std::filesystem::remove_all(dir);
  }
  // A headless match between the built-in strategies; its exit status.
  int play(std::vector<std::string> args, const std::string& name) {
    const std::filesystem::path run = dir / name;
    std::filesystem::create_directories(run);
    // Every run is the same pairing, helper as player 1 and go_to_ball as player 2, each run in
    // its own subfolder.
    args.insert(args.begin(), {"--noshow", "--p1", "helper", "--p2", "go_to_ball"});
    test_support::Program program(std::move(args), run);
    const int status = program.wait();
    EXPECT_EQ(status, 0) << program.state();
    return status;
  }
  std::filesystem::path dir;
};

TEST_F(StrategyReadmeProgram, AGoalPauseRunningAtTheEndIsPlayedOutToTheTickBeforeTheRestart) {
  const std::string log = (dir / "game.log").string();
  ASSERT_EQ(play({"--seed", "42", "--duration", "400", "--log-file", log}, "pause"), 0);
  std::ifstream in(log);
  std::string line;
  // The first line of the log holds the rules, not a view.
  std::getline(in, line);  // the rules
  std::optional<std::uint64_t> goal;
  rovanta_model::render_view::Game last;
  while (std::getline(in, line)) {
    auto view = json::from_string<rovanta_model::render_view::Game>(line);
    ASSERT_TRUE(view.has_value()) << line;
    // A pause begins where reset_ticks appears after a view without it. A later pause overwrites
    // goal, so goal ends up as the pause still running at the end.
    if (view->reset_ticks && !last.reset_ticks) goal = view->current_tick;
    last = std::move(*view);
  }
  ASSERT_TRUE(goal.has_value()) << "a goal in the example match";
  // The match runs past the 400-tick duration. The pause ends at reset_ticks 1, 118 ticks after
  // the goal.
  EXPECT_GT(last.current_tick, 400u);
  EXPECT_EQ(last.reset_ticks, std::optional<std::int64_t>{1}) << "the tick before the restart";
  EXPECT_EQ(last.current_tick - *goal, 118u);
  // The README sentence is rebuilt from the measured ticks, so any change in this match must also
  // be made in the README.
  const std::string said = "With `--seed 42 --duration 400` (`--p1 helper --p2 go_to_ball`) the pause of the goal at tick " + std::to_string(*goal) + " runs until tick " +
                           std::to_string(last.current_tick) + ", the game log's last view; the strategies' last view is tick " +
                           std::to_string(last.current_tick - 1) + ".";
  EXPECT_NE(readme_text().find(said), std::string::npos) << said;
}

TEST_F(StrategyReadmeProgram, ResultsArePlayer1FirstAndTheSameSeedGivesTheSameBytes) {
  std::string shown;
  for (const std::string& block : section_blocks()) {
    // The results example is the block holding a line such as "2:0:crash". If several blocks
    // match, the last one is kept.
    if (std::regex_search(block, std::regex(R"(^[12]:\d+:(ok|crash)\n)"))) shown = block;
  }
  ASSERT_FALSE(shown.empty()) << "the README's results example";
  EXPECT_NE(readme_text().find("`--seed 42 --duration 1400 --p1 helper --p2 go_to_ball --results-file results.txt`"),
            std::string::npos)
      << "the match the example comes from";
  std::string logs[2], results[2];
  for (int run = 0; run < 2; ++run) {
    const std::string name = "run" + std::to_string(run);
    const auto log = dir / (name + ".log");
    const auto out = dir / (name + ".txt");
    ASSERT_EQ(play({"--seed", "42", "--duration", "1400", "--log-file", log.string(), "--results-file", out.string()},
                   name),
              0);
    logs[run] = test_support::read_file(log);
    results[run] = test_support::read_file(out);
  }
  EXPECT_EQ(results[0], shown);
  // EXPECT_TRUE on == prints only the expression when it fails, not two whole logs.
  EXPECT_TRUE(logs[0] == logs[1]) << "two runs with the same seed and options differ";
  // A log this size shows that the match was actually played, not just opened.
  EXPECT_GT(logs[0].size(), 1000u);
  EXPECT_TRUE(results[0] == results[1]);
}

}  // namespace
