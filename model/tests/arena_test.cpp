// "arena.json": reading rules, the checks that keep the distance field defined,
// and the fatal stop on a bad file.
#include "json/json.hpp"
#include "model/arena.hpp"
#include "model/distance_and_normal.hpp"
#include "model/game.hpp"

#include <sys/stat.h>

#include <cmath>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace cv = rovanta_model::client_view;
namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class ArenaFile : public testing::Test {
 protected:
  // The directory name joins the process id and the test's name, so concurrent test processes and
  // the tests of one run each get their own directory. Removing it before creating it clears
  // whatever an earlier run left there.
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("rovanta_arena_" + std::to_string(::getpid()) + "_" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removing the whole tree also takes away the links, pipes and folders that the file-kind cases
  // place at arena.json.
  void TearDown() override { fs::remove_all(dir_); }

  // Every call writes to the same name, arena.json, replacing the previous text. Binary mode keeps
  // the bytes exactly as given, so the columns expected in the error messages count the characters
  // of `text` one for one.
  std::string write(const std::string& text) {
    const fs::path path = dir_ / "arena.json";
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  fs::path dir_;
};

// The built-in arena's eleven fields, 199 characters long. Several cases below edit it by exact
// substring, and the columns they expect follow from that length, so respelling it shifts those
// numbers.
const std::string builtin_object =
    R"({"width":60.0,"height":20.0,"depth":80.0,"bottom_radius":3.0,"top_radius":7.0,"corner_radius":13.0,)"
    R"("goal_top_radius":3.0,"goal_width":30.0,"goal_height":10.0,"goal_depth":10.0,"goal_side_radius":1.0})";

// An absent arena.json is not an error: load_arena falls back to the built-in arena.
TEST_F(ArenaFile, MissingFileGivesTheBuiltInArena) {
  auto arena = cv::load_arena((dir_ / "arena.json").string());
  ASSERT_TRUE(arena.has_value());
  EXPECT_EQ(*arena, cv::default_arena());
}

// The object in another field order, with CR LF, tabs and leading and trailing whitespace, is
// accepted. So is an unknown field whose nested content is skipped, exponent notation (6e1 is 60),
// and a bare array of the eleven values in field order.
TEST_F(ArenaFile, AcceptedFormsGiveTheBuiltInArena) {
  const std::string texts[] = {
      builtin_object,
      "[60,20,80,3,7,13,3,30,10,10,1]",
      "\n  {\"goal_side_radius\": 1, \"name\": {\"nested\": [1, [2, {}]]},\r\n\t\"goal_depth\": 10, "
      "\"goal_height\": 10, \"goal_width\": 30, \"goal_top_radius\": 3, \"corner_radius\": 13,\n"
      "\"top_radius\": 7, \"bottom_radius\": 3, \"depth\": 80, \"height\": 20, \"width\": 6e1}  \n",
  };
  for (const std::string& text : texts) {
    auto arena = cv::load_arena(write(text));
    ASSERT_TRUE(arena.has_value()) << text << ": " << arena.error();
    EXPECT_EQ(*arena, cv::default_arena()) << text;
  }
}

// Each message is compared whole, including its position. The column is that of the last character
// the reader consumed. An empty file reports column 0, and a UTF-8 byte-order mark is not skipped
// but stops the parse at column 1.
TEST_F(ArenaFile, BadFilesAreRefusedWithTheReadersDescription) {
  struct Case {
    std::string text;
    std::string error;
  };
  std::string without_side = builtin_object;
  // The removed `,"goal_side_radius":1.0` is 23 characters, leaving 176, so the error points at
  // the closing brace in column 176.
  without_side.replace(without_side.find(R"(,"goal_side_radius":1.0)"), 23, "");
  std::string width_twice = builtin_object;
  // Inserting 13 characters after the brace puts the second `width` key's closing quote at column
  // 21 (1 + 13 + 7).
  width_twice.insert(1, R"("width":60.0,)");
  // Worked columns: `{"goal_depth":1}` ends at 16, and `[null` ends at 5. A twelfth array element
  // is reported as trailing characters at its own column, 31, not as a length error. A second copy
  // of the 199-character object starts at column 200.
  const Case cases[] = {
      {without_side, "missing field `goal_side_radius` at line 1 column 176"},
      {R"({"goal_depth":1})", "missing field `width` at line 1 column 16"},
      {width_twice, "duplicate field `width` at line 1 column 21"},
      {"[60,20,80,3,7,13,3,30,10,10]", "invalid length 10, expected struct Arena with 11 elements at line 1 column 28"},
      {"[60,20,80,3,7,13,3,30,10,10,1,1]", "trailing characters at line 1 column 31"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"\xEF\xBB\xBF" + builtin_object, "expected value at line 1 column 1"},
      {builtin_object + builtin_object, "trailing characters at line 1 column 200"},
      {R"([null,20,80,3,7,13,3,30,10,10,1])", "invalid type: null, expected f64 at line 1 column 5"},
  };
  for (const Case& c : cases) {
    auto arena = cv::load_arena(write(c.text));
    ASSERT_FALSE(arena.has_value()) << c.text;
    EXPECT_EQ(arena.error(), c.error) << c.text;
  }
}

// check_arena judges an Arena in memory. Each case changes one field of the built-in arena, so the
// message names the one rule that change breaks. Non-finite values print as null; other numbers
// print with a decimal (0.0, -13.0) or in exponent form (1e200, 1e-9).
TEST(ArenaCheck, ArenasTheDistanceFieldCannotServeAreRefusedNamingTheField) {
  struct Case {
    const char* what;
    void (*change)(cv::Arena&);
    std::string error;
  };
  // Worked sums: goal_width 70 plus 2 × 1 gives 72, over width 60. goal_height 25 plus 1 gives 26,
  // over height 20. Corner 31 is over half of width 60. bottom 3 plus top 7 gives 10, over height
  // 9.
  const Case cases[] = {
      {"zero width", [](cv::Arena& a) { a.width = 0; }, "`width` must be between 0.001 and 1000000.0, got 0.0"},
      {"negative corner", [](cv::Arena& a) { a.corner_radius = -13; },
       "`corner_radius` must be between 0.001 and 1000000.0, got -13.0"},
      {"infinite depth", [](cv::Arena& a) { a.depth = 1e308 * 10; },
       "`depth` must be between 0.001 and 1000000.0, got null"},
      {"NaN height", [](cv::Arena& a) { a.height = std::nan(""); },
       "`height` must be between 0.001 and 1000000.0, got null"},
      // Squares of such a depth overflow: every position would be null from the first tick.
      {"huge depth", [](cv::Arena& a) { a.depth = 1e200; }, "`depth` must be between 0.001 and 1000000.0, got 1e200"},
      {"tiny goal side radius", [](cv::Arena& a) { a.goal_side_radius = 1e-9; },
       "`goal_side_radius` must be between 0.001 and 1000000.0, got 1e-9"},
      {"goal top radius differs", [](cv::Arena& a) { a.goal_top_radius = 4; },
       "`bottom_radius` (3.0) must equal `goal_top_radius` (4.0)"},
      {"goal wider than the arena", [](cv::Arena& a) { a.goal_width = 70; },
       "`goal_width` plus twice `goal_side_radius` (72.0) must not exceed `width` (60.0)"},
      {"goal higher than the arena", [](cv::Arena& a) { a.goal_height = 25; },
       "`goal_height` plus `goal_side_radius` (26.0) must not exceed `height` (20.0)"},
      {"corner smaller than the floor rounding", [](cv::Arena& a) { a.corner_radius = 2; },
       "`corner_radius` (2.0) must not be less than `bottom_radius` (3.0)"},
      {"corner smaller than the ceiling rounding", [](cv::Arena& a) { a.corner_radius = 5; },
       "`corner_radius` (5.0) must not be less than `top_radius` (7.0)"},
      {"corner wider than the box", [](cv::Arena& a) { a.corner_radius = 31; },
       "`corner_radius` (31.0) must be at most half of `width` and of `depth`"},
      {"roundings taller than the box", [](cv::Arena& a) { a.height = 9; },
       "`bottom_radius` plus `top_radius` (10.0) must not exceed `height` (9.0)"},
  };
  // The unchanged built-in arena passes, so each refusal below comes from its single change alone.
  EXPECT_TRUE(cv::check_arena(cv::default_arena()).has_value());
  for (const Case& c : cases) {
    cv::Arena arena = cv::default_arena();
    c.change(arena);
    auto checked = cv::check_arena(arena);
    ASSERT_FALSE(checked.has_value()) << c.what;
    EXPECT_EQ(checked.error(), c.error) << c.what;
  }
}

// The largest and the smallest arena within the bounds, the built-in one
// scaled: the distance field stays finite everywhere inside them.
TEST(ArenaCheck, ArenasAtTheBoundsKeepTheDistanceFieldFinite) {
  // The built-in arena's longest field is depth 80 and its shortest is goal_side_radius 1. These
  // scales therefore bring depth to max_arena_length in one pass, and the side radius to
  // min_arena_length in the other.
  for (const double scale : {cv::max_arena_length / 80.0, cv::min_arena_length / 1.0}) {
    cv::Arena a = cv::default_arena();
    // Scaling all eleven lengths by the same factor keeps every ratio rule satisfied: equal radii,
    // goal within the box, and corner at most half.
    for (double* v : {&a.width, &a.height, &a.depth, &a.bottom_radius, &a.top_radius, &a.corner_radius,
                      &a.goal_top_radius, &a.goal_width, &a.goal_height, &a.goal_depth, &a.goal_side_radius}) {
      *v *= scale;
    }
    ASSERT_TRUE(cv::check_arena(a).has_value()) << scale << ": " << cv::check_arena(a).error();
    // Fractions of width, height and depth. An fz of -0.6 or 0.55 lies past the end walls, inside
    // a goal or outside the arena depending on x and y.
    for (const double fx : {-0.49, 0.0, 0.3, 0.49}) {
      for (const double fy : {0.01, 0.5, 0.99}) {
        for (const double fz : {-0.6, -0.49, 0.0, 0.2, 0.55}) {
          const auto d = rovanta_model::DistanceAndNormal::to_arena(a, {fx * a.width, fy * a.height, fz * a.depth});
          EXPECT_TRUE(std::isfinite(d.distance) && std::isfinite(d.normal.x) && std::isfinite(d.normal.y) &&
                      std::isfinite(d.normal.z))
              << scale << " at " << fx << "," << fy << "," << fz;
        }
      }
    }
  }
}

// Only a regular file of a sane size is read: a device or a pipe would give
// endless text or none, a huge file would exhaust memory.
TEST_F(ArenaFile, OnlyRegularFilesOfBoundedSizeAreRead) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    std::string error;
  };
  const Case cases[] = {
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
      {"oversized file",
       [](const fs::path& p) {
         // The file is the object plus max_arena_file_bytes spaces, so it exceeds the limit by
         // exactly the object's length.
         std::ofstream(p, std::ios::binary) << builtin_object << std::string(cv::max_arena_file_bytes, ' ');
       },
       "the file is larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    const fs::path path = dir_ / "arena.json";
    // Creating a link, a pipe or a folder fails if the name already exists, so the previous case's
    // entry is removed first.
    fs::remove_all(path);
    c.make(path);
    auto arena = cv::load_arena(path.string());
    ASSERT_FALSE(arena.has_value()) << c.what;
    EXPECT_EQ(arena.error(), c.error) << c.what;
  }
  // Trailing white space up to the limit is still a good file.
  std::ofstream(dir_ / "arena.json", std::ios::binary | std::ios::trunc)
      << builtin_object << std::string(cv::max_arena_file_bytes - builtin_object.size(), '\n');
  // Object plus newlines make exactly max_arena_file_bytes bytes, so a file at the limit is still
  // read. The trunc flag replaces the oversized file left by the loop.
  EXPECT_TRUE(cv::load_arena((dir_ / "arena.json").string()).has_value());
}

TEST_F(ArenaFile, FileWithMismatchedRadiiIsRefused) {
  std::string text = builtin_object;
  // The 21-character `"goal_top_radius":3.0` becomes 2.5. The text parses, but load_arena then
  // applies check_arena's rules and refuses it with the same message.
  text.replace(text.find(R"("goal_top_radius":3.0)"), 21, R"("goal_top_radius":2.5)");
  auto arena = cv::load_arena(write(text));
  ASSERT_FALSE(arena.has_value());
  EXPECT_EQ(arena.error(), "`bottom_radius` (3.0) must equal `goal_top_radius` (2.5)");
}

using ArenaFileDeathTest = ArenaFile;

// Game::init reads arena.json from the working directory; the directory change happens only inside
// the child process. `{"width":60}` is 12 characters, so the first missing field, `height`, is
// reported at column 12. stderr must be exactly that one line, and the exit status 101.
TEST_F(ArenaFileDeathTest, MatchCreationStopsOnABadFileWithStatus101) {
  write(R"({"width":60})");
  const fs::path dir = dir_;
  EXPECT_EXIT(
      {
        fs::current_path(dir);
        rovanta_model::Options options;
        options.disable_random = true;
        rovanta_model::Game::init(2, options);
      },
      testing::ExitedWithCode(101), "^Failed to load arena.json: missing field `height` at line 1 column 12\n$");
}

TEST_F(ArenaFile, MatchCreationReadsArenaJsonFromTheWorkingDirectory) {
  write("[64,20,80,3,7,13,3,30,10,10,1]");
  const fs::path before = fs::current_path();
  fs::current_path(dir_);
  rovanta_model::Options options;
  options.disable_random = true;
  const rovanta_model::Game game = rovanta_model::Game::init(2, options);
  // Restoring the working directory before the checks means a failed expectation cannot leave
  // later tests running in the removed directory.
  fs::current_path(before);
  // The width 64 from the file reaches both the game's arena and the arena in its rules.
  EXPECT_EQ(game.arena.width, 64.0);
  EXPECT_EQ(game.rules().arena.width, 64.0);
}

}  // namespace
