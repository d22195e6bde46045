// The OBJ text of one part: number format, texture coordinates as sampled,
// face indices continued over the file.
#include "fancy_renderer/arena/obj_export.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace rovanta_fancy_renderer::arena;

TEST(ObjExport, NumbersArePlainShortestDecimals) {
  struct Case {
    float value;
    std::string text;
  };
  // Each value prints as the shortest decimal that reads back as the same float, never with an
  // exponent, so 1e20f prints its exact integer. A -0 prints as 0.
  const std::vector<Case> cases = {
      {1.0f, "1"},
      {-30.0f, "-30"},
      {0.1f, "0.1"},
      {-0.0f, "0"},
      {0.0f, "0"},
      {39.95f, "39.95"},
      {20.1f, "20.1"},
      {0.23186f, "0.23186"},
      {1e-7f, "0.0000001"},
      {1e20f, "100000002004087734272"},
      {3.0f / 7.0f, "0.42857143"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {-std::numeric_limits<float>::infinity(), "-inf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(obj_number(c.value), c.text);
    if (std::isfinite(c.value)) {
      // Only finite values are read back; NaN and the infinities are checked by their text alone.
      EXPECT_EQ(std::stof(obj_number(c.value)), c.value) << c.text;  // reads back
    }
  }
}

TEST(ObjExport, OnePartWithItsScaleAndContinuedIndices) {
  // make takes a position and a texel u, v. With a 16 by 16 texture, vt is (u / 16, 1 - v / 16):
  // (8, 4) gives 0.5 and 0.75, and (16, 0) gives 1 and 1.
  std::vector<Vertex> vertices = {
      Vertex::make({1, 0, -0.0}, 8, 4), Vertex::make({2.5, 0, 3}, 16, 0), Vertex::make({-1, 20, 0.1}, 0, 16),
      Vertex::make({0, 0, 0}, 0, 0),    Vertex::make({1, 1, 1}, 0, 0),    Vertex::make({2, 2, 2}, 0, 0),
  };
  std::string out;
  // Writing continues after 156 vertices already in the file. Each vertex writes one v, vn and vt,
  // so all three indices of a face are equal, starting at 157.
  append_obj_part(out, "hexagon", vertices, {16, 16}, 156);
  const std::string expected =
      "v 1 0 0\nvn 0 1 0\nvt 0.5 0.75\n"
      "v 2.5 0 3\nvn 0 1 0\nvt 1 1\n"
      "v -1 20 0.1\nvn 0 1 0\nvt 0 0\n"
      "v 0 0 0\nvn 0 1 0\nvt 0 1\n"
      "v 1 1 1\nvn 0 1 0\nvt 0 1\n"
      "v 2 2 2\nvn 0 1 0\nvt 0 1\n"
      "usemtl hexagon\n"
      "f 157/157/157 158/158/158 159/159/159\n"
      "f 160/160/160 161/161/161 162/162/162\n";
  EXPECT_EQ(out, expected);
}

}  // namespace
