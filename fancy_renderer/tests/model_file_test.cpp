// A model file of the installation that does not read stops the program with
// the file's name, whichever part of the 3D view reads it.
#include "fancy_renderer/model_file.hpp"

#include <gtest/gtest.h>

namespace {

using namespace rovanta_fancy_renderer;

TEST(ModelFileDeathTest, AMalformedFileIsNamed) {
  struct Case {
    std::string what;
    std::string file;
  };
  const Case cases[] = {
      {"scenery", "environment.obj"},
      {"scenery", "buildings/ArenaGroup.obj"},
      {"spotlights", "buildings/Spotlight.obj"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT((void)parse_model_file("v 1 2\nv 3 4 5\n", c.what, c.file), testing::ExitedWithCode(101),
                "^Failed to build the " + c.what + ": \"" + c.file + "\": Malformed OBJ model: line 1: missing value\n$");
  }
  EXPECT_EXIT(model_file_fatal("robots", "robot/orange/model.obj", vistrel::Error("Robot model is incomplete", "no object")),
              testing::ExitedWithCode(101),
              "^Failed to build the robots: \"robot/orange/model.obj\": Robot model is incomplete: no object\n$");
  EXPECT_EQ(parse_model_file("v 1 2 3\n", "scenery", "environment.obj").size(), 0u);
}

}  // namespace
