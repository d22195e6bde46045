// JSON forms of the strategy and render records: golden lines and the reading
// rules and messages of each record.
#include "json/json.hpp"
#include "model/client_view.hpp"
#include "model/game.hpp"
#include "model/render_view.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace cv = rovanta_model::client_view;
namespace rv = rovanta_model::render_view;

// The built-in arena's exact JSON: fixed key order, with every number written with a fractional
// part.
constexpr const char* builtin_arena_json =
    R"({"width":60.0,"height":20.0,"depth":80.0,"bottom_radius":3.0,"top_radius":7.0,"corner_radius":13.0,)"
    R"("goal_top_radius":3.0,"goal_width":30.0,"goal_height":10.0,"goal_depth":10.0,"goal_side_radius":1.0})";

// The full rules line for seed 0 with the built-in arena and team size 2. Integer fields are
// written without a fractional part, float fields with one.
constexpr const char* rules_seed_0 =
    R"({"seed":0,"max_tick_count":18000,"arena":{"width":60.0,"height":20.0,"depth":80.0,"bottom_radius":3.0,)"
    R"("top_radius":7.0,"corner_radius":13.0,"goal_top_radius":3.0,"goal_width":30.0,"goal_height":10.0,)"
    R"("goal_depth":10.0,"goal_side_radius":1.0},"team_size":2,"ROBOT_MIN_RADIUS":1.0,"ROBOT_MAX_RADIUS":1.05,)"
    R"("ROBOT_MAX_JUMP_SPEED":15.0,"ROBOT_ACCELERATION":100.0,"ROBOT_NITRO_ACCELERATION":30.0,)"
    R"("ROBOT_MAX_GROUND_SPEED":30.0,"ROBOT_ARENA_E":0.0,"ROBOT_RADIUS":1.0,"ROBOT_MASS":2.0,)"
    R"("TICKS_PER_SECOND":60,"MICROTICKS_PER_TICK":100,"RESET_TICKS":120,"BALL_ARENA_E":0.7,"BALL_RADIUS":2.0,)"
    R"("BALL_MASS":1.0,"MIN_HIT_E":0.4,"MAX_HIT_E":0.5,"MAX_ENTITY_SPEED":100.0,"MAX_NITRO_AMOUNT":100.0,)"
    R"("START_NITRO_AMOUNT":50.0,"NITRO_POINT_VELOCITY_CHANGE":0.6,"NITRO_PACK_X":20.0,"NITRO_PACK_Y":1.0,)"
    R"("NITRO_PACK_Z":30.0,"NITRO_PACK_RADIUS":0.5,"NITRO_PACK_AMOUNT":100.0,"NITRO_PACK_RESPAWN_TICKS":600,)"
    R"("GRAVITY":30.0})";

// Two players on the built-in arena; only the options vary between tests.
rovanta_model::Game new_game(rovanta_model::Options options) {
  return rovanta_model::Game::init_with_arena(2, std::move(options), cv::default_arena());
}

template <typename T>
std::string read_error(const std::string& text) {
  auto value = json::from_string<T>(text);
  if (value) return "(read without error)";
  return value.error().message;
}

TEST(StrategyRecords, BuiltInArenaIsWrittenAsTheGoldenObject) {
  EXPECT_EQ(json::to_string(cv::default_arena()), builtin_arena_json);
}

TEST(StrategyRecords, RulesForSeedZeroAreTheGoldenLineAndReadBack) {
  rovanta_model::Options options;
  options.seed = 0;
  const cv::Rules rules = new_game(options).rules();
  // Writing must match the golden line byte for byte, and reading it back must give an equal
  // Rules.
  EXPECT_EQ(json::to_string(rules), rules_seed_0);
  auto read = json::from_string<cv::Rules>(rules_seed_0);
  ASSERT_TRUE(read.has_value()) << read.error().display();
  EXPECT_EQ(*read, rules);
}

TEST(StrategyRecords, LargestSeedIsWrittenAsPlainInteger) {
  rovanta_model::Options options;
  // 4294967295 is 2^32 - 1. It must appear as a plain integer, with no exponent and no fractional
  // part.
  options.seed = 4294967295u;
  const std::string line = json::to_string(new_game(options).rules());
  // rfind with position 0 returns 0 only when the line starts with the given text, which makes it
  // a prefix test.
  EXPECT_EQ(line.rfind(R"({"seed":4294967295,"max_tick_count":18000,)", 0), 0u) << line;
}

TEST(StrategyRecords, ActionReadsArrayAndObjectFormsAlike) {
  // The array form lists the five fields in declaration order.
  auto from_array = json::from_string<cv::Action>("[1,0,-2.5,15,true]");
  auto from_object = json::from_string<cv::Action>(
      R"({"target_velocity_x":1.0,"target_velocity_y":0.0,"target_velocity_z":-2.5,"jump_speed":15.0,)"
      R"("use_nitro":true,"comment":{"skipped":[1,[2]]}})");
  ASSERT_TRUE(from_array.has_value());
  ASSERT_TRUE(from_object.has_value());
  EXPECT_EQ(*from_array, *from_object);
  EXPECT_EQ(*from_array, (cv::Action{1.0, 0.0, -2.5, 15.0, true}));
  // Limiting is the model's business, not the reader's.
  auto huge = json::from_string<cv::Action>("[0,0,0,1e9,false]");
  ASSERT_TRUE(huge.has_value());
  EXPECT_EQ(huge->jump_speed, 1e9);
}

TEST(StrategyRecords, ReadingErrorsNameTheRecordAndField) {
  struct Case {
    std::string what;
    std::string actual;
    std::string expected;
  };
  const std::string action_base =
      R"("target_velocity_x":1,"target_velocity_y":0,"target_velocity_z":0,"jump_speed":0)";
  std::string rules_with_float_tick = rules_seed_0;
  // An integral value written as a float is still refused for an integer field; the message prints
  // it as 18000.
  rules_with_float_tick.replace(rules_with_float_tick.find("18000"), 5, "18000.0");
  std::string rules_with_negative_tps = rules_seed_0;
  // 21 is the length of "TICKS_PER_SECOND":60 including the quotes, so exactly that pair is
  // replaced.
  rules_with_negative_tps.replace(rules_with_negative_tps.find("\"TICKS_PER_SECOND\":60"), 21,
                                  "\"TICKS_PER_SECOND\":-1");
  // Each case pins the exact message text. Arrays must have exactly the struct's element count (5
  // for Action, 32 for Rules, 11 for Arena). A wrong type in the first field read is reported even
  // when other fields are missing.
  const Case cases[] = {
      {"action without use_nitro", read_error<cv::Action>("{" + action_base + "}"), "missing field `use_nitro`"},
      {"use_nitro as integer", read_error<cv::Action>("{" + action_base + R"(,"use_nitro":1})"),
       "invalid type: integer `1`, expected a boolean"},
      {"jump speed as string",
       read_error<cv::Action>(
           R"({"target_velocity_x":1,"target_velocity_y":0,"target_velocity_z":0,"jump_speed":"5","use_nitro":true})"),
       "invalid type: string \"5\", expected f64"},
      {"action of four values", read_error<cv::Action>("[1,0,0,0]"),
       "invalid length 4, expected struct Action with 5 elements"},
      {"action with trailing comma", read_error<cv::Action>("{" + action_base + R"(,"use_nitro":true,})"),
       "trailing comma"},
      {"action as a number", read_error<cv::Action>("7"), "invalid type: integer `7`, expected struct Action"},
      {"rules with a float tick limit", read_error<cv::Rules>(rules_with_float_tick),
       "invalid type: floating point `18000`, expected i32"},
      {"rules with negative ticks per second", read_error<cv::Rules>(rules_with_negative_tps),
       "invalid value: integer `-1`, expected usize"},
      {"rules of one element", read_error<cv::Rules>("[0]"),
       "invalid length 1, expected struct Rules with 32 elements"},
      {"rules with an arena of ten numbers", read_error<cv::Rules>(R"({"arena":[1,2,3,4,5,6,7,8,9,10]})"),
       "invalid length 10, expected struct Arena with 11 elements"},
      {"rules with a null seed", read_error<cv::Rules>(R"({"seed":null})"), "invalid type: null, expected i64"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(StrategyRecords, ViewWritesAbsentValuesAsNullAndMirroredZeroAsNegativeZero) {
  rovanta_model::Options options;
  options.disable_random = true;
  options.team_size = 1;
  rovanta_model::Game game = new_game(options);
  // Without a touch normal, each of its three components must be written as null, next to touch
  // false.
  game.robots[0].touch_normal.reset();
  game.robots[0].position = {0.0, 5.0, 0.0};
  const std::string mine = json::to_string(game.player_view(0));
  EXPECT_NE(mine.find(R"("touch":false,"touch_normal_x":null,"touch_normal_y":null,"touch_normal_z":null)"),
            std::string::npos)
      << mine;
  // With nitro off in these options, the pack list is empty.
  EXPECT_NE(mine.find(R"("nitro_packs":[])"), std::string::npos) << mine;
  const std::string theirs = json::to_string(game.player_view(1));
  // The opponent's view is mirrored, so a robot at z = 0 appears at z = -0.0, and the sign is kept
  // in the output.
  EXPECT_NE(theirs.find(R"("x":0.0,"y":5.0,"z":-0.0)"), std::string::npos) << theirs;

  options.nitro = true;
  rovanta_model::Game with_nitro = new_game(options);
  const std::string packs = json::to_string(with_nitro.player_view(0).nitro_packs.at(0));
  // A pack that is available has no respawn counter, written as null.
  EXPECT_EQ(packs, R"({"id":1,"x":-20.0,"y":1.0,"z":-30.0,"radius":0.5,"nitro_amount":100.0,"respawn_ticks":null})");
}

TEST(RenderRecords, FirstViewCarriesNamesLaterViewsNull) {
  rovanta_model::Options options;
  options.disable_random = true;
  options.team_size = 1;
  options.player_1_name = "Алиса";
  rovanta_model::Game game = new_game(options);
  const std::string first = json::to_string(game.render_view());
  // Only the first render view carries the names. A name given as non-ASCII text is written as is;
  // the unnamed second player gets "player 2".
  EXPECT_EQ(first.rfind(R"({"current_tick":0,"ticks_per_second":60,"names":["Алиса","player 2"],"scores":[0,0],)", 0),
            0u)
      << first;
  EXPECT_NE(first.find(R"("reset_ticks":null})"), std::string::npos);
  EXPECT_NE(first.find(R"("radius":2.0,"rotation":{"i":0.0,"j":0.0,"k":0.0,"w":1.0})"), std::string::npos);
  game.process_turn({});
  const std::string second = json::to_string(game.render_view());
  // From tick 1 on, names is null.
  EXPECT_EQ(second.rfind(R"({"current_tick":1,"ticks_per_second":60,"names":null,)", 0), 0u) << second;
  auto read = json::from_string<rv::Game>(second);
  ASSERT_TRUE(read.has_value()) << read.error().display();
  // The later view must read back equal to what was written.
  EXPECT_EQ(*read, game.render_view());
}

TEST(RenderRecords, OptionalFieldsMayBeLeftOutAndFormsMixed) {
  // Vectors and records may be arrays or objects in the same document. names, last_touch,
  // respawn_ticks and player_index may be null or left out, and reset_ticks is signed, so -3 is
  // accepted.
  const std::string text =
      R"({"current_tick":5,"ticks_per_second":60,"scores":[1,0],)"
      R"("robots":[[1,0,[1,2,3],{"x":0,"y":0,"z":0},1.0,0,null,[0,30,0]]],)"
      R"("nitro_packs":[{"position":[20,1,30],"radius":0.5,"nitro_amount":100}],)"
      R"("hits":[[null,[0,0,0],[1,1,1],0.2],{"position":[1,2,3],"velocity":[0,0,0],"life":0.15}],)"
      R"("ball":{"position":[0,2,0],"velocity":[0,0,0],"radius":2,"rotation":[0,0,0,1]},"reset_ticks":-3})";
  auto game = json::from_string<rv::Game>(text);
  ASSERT_TRUE(game.has_value()) << game.error().display();
  EXPECT_FALSE(game->names.has_value());
  ASSERT_EQ(game->robots.size(), 1u);
  EXPECT_EQ(game->robots[0].position, (geom::Vec3<double>{1, 2, 3}));
  EXPECT_FALSE(game->robots[0].last_touch.has_value());
  EXPECT_EQ(game->robots[0].applied_nitro, (geom::Vec3<double>{0, 30, 0}));
  EXPECT_FALSE(game->nitro_packs[0].respawn_ticks.has_value());
  EXPECT_FALSE(game->hits[0].player_index.has_value());
  EXPECT_FALSE(game->hits[1].player_index.has_value());
  EXPECT_EQ(game->reset_ticks, -3);
}

TEST(RenderRecords, ReadingErrorsNameTheRecordAndField) {
  const std::string ball = R"("ball":{"position":[0,2,0],"velocity":[0,0,0],"radius":2,"rotation":[0,0,0,1]})";
  const std::string rest = R"("scores":[],"robots":[],"nitro_packs":[],"hits":[],)" + ball;
  struct Case {
    std::string what;
    std::string actual;
    std::string expected;
  };
  // Messages for missing fields, wrong types and wrong array lengths. An array that is one element
  // too long fails with "trailing characters" instead of a length message, and a ball given as an
  // array must start with a Vec3.
  const Case cases[] = {
      {"no current_tick", read_error<rv::Game>(R"({"ticks_per_second":60,)" + rest + "}"),
       "missing field `current_tick`"},
      {"no ticks_per_second and no ball",
       read_error<rv::Game>(R"({"current_tick":0,"scores":[],"robots":[],"nitro_packs":[],"hits":[]})"),
       "missing field `ticks_per_second`"},
      {"fractional tick", read_error<rv::Game>(R"({"current_tick":1.0})"),
       "invalid type: floating point `1`, expected usize"},
      {"negative tick", read_error<rv::Game>(R"({"current_tick":-1})"), "invalid value: integer `-1`, expected usize"},
      {"hit of three elements", read_error<rv::Hit>("[null,[0,0,0],[0,0,0]]"),
       "invalid length 3, expected struct Hit with 4 elements"},
      {"hit of five elements", read_error<rv::Hit>("[null,[0,0,0],[0,0,0],0.2,1]"), "trailing characters"},
      {"robot of seven elements", read_error<rv::Robot>("[1,0,[0,0,0],[0,0,0],1,0,null]"),
       "invalid length 7, expected struct Robot with 8 elements"},
      {"null coordinate", read_error<rv::Ball>(R"({"position":[null,0,0]})"), "invalid type: null, expected f64"},
      {"ball as a list of numbers", read_error<rv::Ball>("[1,2]"), "invalid type: integer `1`, expected struct Vec3"},
      {"pack as a string", read_error<rv::NitroPack>(R"("x")"), "invalid type: string \"x\", expected struct NitroPack"},
      {"name as a number", read_error<rv::Game>(R"({"current_tick":0,"ticks_per_second":60,"names":[1]})"),
       "invalid type: integer `1`, expected a string"},
      {"game as an array of two", read_error<rv::Game>("[0,60]"),
       "invalid length 2, expected struct Game with 9 elements"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
}

// A NaN coordinate is written as null, but null is refused when read back as a double, so
// non-finite values do not round-trip.
TEST(RenderRecords, NonFiniteCoordinateIsWrittenNullAndRefusedOnRead) {
  rv::Ball ball;
  ball.position.x = std::numeric_limits<double>::quiet_NaN();
  const std::string text = json::to_string(ball);
  EXPECT_EQ(text.rfind(R"({"position":{"x":null,)", 0), 0u) << text;
  EXPECT_EQ(read_error<rv::Ball>(text), "invalid type: null, expected f64");
}

}  // namespace
