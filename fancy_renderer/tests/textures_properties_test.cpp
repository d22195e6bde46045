// "textures.json": the forms it may take, and what is refused before any
// scale reaches a division.
#include "fancy_renderer/arena/textures_properties.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using rovanta_fancy_renderer::arena::ArenaTexturesProperties;
using rovanta_fancy_renderer::arena::load_textures_properties;
using rovanta_fancy_renderer::arena::read_textures_properties;

// All eight members; `wall` is the wall scale's JSON text.
std::string file_text(const std::string& wall = R"({"x": 5, "y": 3})", const std::string& extra = "") {
  // The wall scale sits sixth of the eight members, which is also its slot in the top-level array
  // case below. `extra` is spliced in just before the closing brace, so it must bring its own
  // leading comma. Every other member matches the defaults, so a reading that fell back to the
  // defaults would show only in the wall scale.
  return R"({"ground_texture_scale": {"x": 16, "y": 16}, "bottom_corner_texture_scale": [8, 1],
    "top_corner_texture_scale": {"x": 20.1, "y": 1}, "goal_outline_texture_scale": {"x": 8, "y": 1},
    "ceiling_texture_scale": {"x": 43, "y": 43}, "wall_texture_scale": )" +
         wall + R"(, "goal_ceiling_texture_scale": {"x": 6, "y": 4},
    "goal_wall_texture_scale": {"x": 6, "y": 4})" + extra + "}";
}

// file_text() differs from these defaults only in the wall scale, which is {5, 3} there against
// {6, 4} here.
TEST(TexturesProperties, DefaultsAreTheBuiltInRepeatSizes) {
  const auto d = ArenaTexturesProperties::defaults();
  EXPECT_EQ(d.ground_texture_scale, (geom::Vec2<float>{16, 16}));
  EXPECT_EQ(d.bottom_corner_texture_scale, (geom::Vec2<float>{8, 1}));
  EXPECT_EQ(d.top_corner_texture_scale, (geom::Vec2<float>{20.1f, 1}));
  EXPECT_EQ(d.goal_outline_texture_scale, (geom::Vec2<float>{8, 1}));
  EXPECT_EQ(d.ceiling_texture_scale, (geom::Vec2<float>{43, 43}));
  EXPECT_EQ(d.wall_texture_scale, (geom::Vec2<float>{6, 4}));
  EXPECT_EQ(d.goal_ceiling_texture_scale, (geom::Vec2<float>{6, 4}));
  EXPECT_EQ(d.goal_wall_texture_scale, (geom::Vec2<float>{6, 4}));
}

// Each case also checks the top corner scale, to show that members other than the wall are read
// from the same text.
TEST(TexturesProperties, AcceptedForms) {
  struct Case {
    std::string name;
    std::string text;
    geom::Vec2<float> wall;
  };
  const std::vector<Case> cases = {
      {"object members", file_text(), {5, 3}},
      {"array member", file_text("[8, 2]"), {8, 2}},
      {"unknown keys skipped", file_text(R"({"x": 5, "y": 3, "z": 1})", R"(, "comment": [1, {"a": 2}])"), {5, 3}},
      {"trailing white space", file_text() + " \n\t", {5, 3}},
      {"top-level array", "[[16,16],[8,1],[20.1,1],[8,1],[43,43],[7,2],[6,4],[6,4]]", {7, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_textures_properties(c.text);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(read->wall_texture_scale, c.wall);
    EXPECT_EQ(read->top_corner_texture_scale, (geom::Vec2<float>{20.1f, 1}));
  }
}

TEST(TexturesProperties, RefusedFilesNameWhatIsWrong) {
  struct Case {
    std::string name;
    std::string text;
    std::string error_part;
  };
  // Only a fragment of each message is matched. "at line" marks errors that carry a text position:
  // syntax errors, wrong types and trailing text. The 1e39 case checks only the prefix, because
  // 1e39 exceeds the largest float (about 3.4e38) and so has no finite float form to echo.
  const std::vector<Case> cases = {
      {"only the ground", R"({"ground_texture_scale": {"x": 1, "y": 1}})", "missing field `bottom_corner_texture_scale`"},
      {"member twice", file_text(R"({"x": 5, "y": 3})", R"(, "wall_texture_scale": [1, 1])"),
       "duplicate field `wall_texture_scale`"},
      {"wrong type", file_text(R"("big")"), "at line"},
      {"trailing text", file_text() + " x", "at line"},
      {"not JSON", "ground = 16", "at line"},
      {"zero", file_text(R"({"x": 0, "y": 3})"), "wall_texture_scale.x must be a finite number above 0, not 0"},
      {"negative", file_text(R"({"x": 5, "y": -2})"), "wall_texture_scale.y must be a finite number above 0, not -2"},
      {"beyond f32", file_text(R"({"x": 1e39, "y": 3})"), "wall_texture_scale.x must be a finite number above 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_textures_properties(c.text);
    ASSERT_FALSE(read.has_value());
    // On a mismatch the whole message is printed, which shows what was produced instead.
    EXPECT_NE(read.error().find(c.error_part), std::string::npos) << read.error();
  }
}

TEST(TexturesProperties, FileAbsentGivesDefaultsPresentIsReadWhole) {
  const std::string dir = ::testing::TempDir();
  // A missing file is not an error: the result compares equal to the defaults.
  EXPECT_EQ(load_textures_properties(dir + "/no such textures.json"), ArenaTexturesProperties::defaults());

  const std::string path = dir + "/fancy_textures_test.json";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before it is loaded.
  std::ofstream(path) << file_text("[9, 9]");
  const auto read = load_textures_properties(path);
  ASSERT_TRUE(read.has_value()) << read.error();
  EXPECT_EQ(read->wall_texture_scale, (geom::Vec2<float>{9, 9}));

  // Reopening the same path truncates it. With only one of eight members present, the file must be
  // refused.
  std::ofstream(path) << R"({"ground_texture_scale": [1, 1]})";
  const auto refused = load_textures_properties(path);
  ASSERT_FALSE(refused.has_value());
  // A refusal from a file is prefixed with the quoted path and ": ".
  EXPECT_TRUE(refused.error().starts_with("\"" + path + "\": ")) << refused.error();
  // Cleanup, so a later run starts without the file.
  std::remove(path.c_str());
}

TEST(TexturesProperties, OnlyARegularFileIsRead) {
  const std::string dir = ::testing::TempDir();
  struct Case {
    std::string name;
    std::string path;
    std::string error;
  };
  const std::string pipe = dir + "/fancy_textures_pipe.json";
  // mkfifo fails when the path already exists, so any pipe left by an earlier run is removed
  // first.
  std::remove(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = dir + "/fancy_textures_folder.json";
  std::filesystem::create_directories(folder);
  const Case cases[] = {
      {"a pipe without a writer", pipe, "\"" + pipe + "\": not a regular file"},
      {"a device", "/dev/zero", "\"/dev/zero\": not a regular file"},
      {"a folder", folder, "\"" + folder + "\": Is a directory (os error 21)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = load_textures_properties(c.path);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), c.error);
  }
  std::remove(pipe.c_str());
  // Removes the directory made above; it is still empty at this point.
  std::filesystem::remove(folder);
}

}  // namespace
