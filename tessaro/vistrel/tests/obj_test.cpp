/*
 * Tests the OBJ parser and the vertex transforms. parse splits text into named objects at "o" and
 * "g" lines and turns each face into a triangle fan of Vertex values holding position a_v, texture
 * coordinate a_vt and normal a_vn. united gives the vertices of all objects in one list. try_parse
 * returns malformed lines as errors naming the line, while parse exits the process. unitize
 * rescales positions into -1..1, recalculate_normals writes one flat normal per triangle, and
 * scale multiplies positions.
 */
#include "vistrel/obj.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace vistrel::obj;

const std::string triangle_data = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n";

// Object names in the order iteration over the model yields them.
std::vector<std::string> names(const Model& model) {
  std::vector<std::string> out;
  for (const auto& [name, list] : model) out.push_back(name);
  return out;
}

TEST(ObjParse, ObjectsAreSplitAtNameLinesAndFacesBecomeFans) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<std::string> objects;
    std::size_t vertices;  // over all objects
  };
  // Worked counts: a quad fans into 6 vertices; object B without faces is dropped, leaving A and C
  // with 3 each; the second "o A" replaces the first A's 6 vertices with 3, plus 3 for B; in
  // "ignored lines" an indented v, "v1", comments, usemtl, s, mtllib, a blank line and a bare "f"
  // add no face; after "o " the rest of the line, " Cube", is the name.
  const std::vector<Case> cases = {
      {"empty text", "", {}, 0},
      {"faces without a name line", triangle_data + "f 1/1/1 2/2/1 3/3/1\n", {"__unnamed__"}, 3},
      {"object without faces is not stored", triangle_data + "o A\nf 1/1/1 2/2/1 3/3/1\no B\no C\nf 1/1/1 3/3/1 4/4/1\n",
       {"A", "C"}, 6},
      {"quad becomes two triangles", triangle_data + "f 1/1/1 2/2/1 3/3/1 4/4/1", {"__unnamed__"}, 6},
      {"face of two vertices adds nothing", triangle_data + "f 1/1/1 2/2/1\n", {}, 0},
      {"group lines name objects too", triangle_data + "g G\nf 1/1/1 2/2/1 3/3/1\n", {"G"}, 3},
      {"name keeps its spaces", triangle_data + "o  Cube\nf 1/1/1 2/2/1 3/3/1\n", {" Cube"}, 3},
      {"later object of the same name replaces", triangle_data +
           "o A\nf 1/1/1 2/2/1 3/3/1 4/4/1\no B\nf 1/1/1 2/2/1 3/3/1\no A\nf 1/1/1 2/2/1 3/3/1\n",
       {"A", "B"}, 6},
      {"ignored lines", triangle_data + " v 1 2 3\nv1 2 3\n# comment\nusemtl x\ns off\nmtllib a.mtl\n\nf\r\n", {}, 0},
      {"windows line ends", "v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nvn 0 0 1\r\no W\r\nf 1/1/1 2/1/1 3/1/1\r\n",
       {"W"}, 3},
      {"extra numbers and index parts are ignored", "v 0 0 0 1\nv 1 0 0 1\nv 0 1 0 1\nvt 0 0 0\nvn 0 0 1\n"
                                                   "f 1/1/1/9 2/1/1 3/1/1\n",
       {"__unnamed__"}, 3},
  };
  // SCOPED_TRACE tags every failure with the case name.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Model model = parse(c.text);
    EXPECT_EQ(names(model), c.objects);
    EXPECT_EQ(united(model).size(), c.vertices);
  }
}

TEST(ObjParse, FaceVerticesTakePositionTextureAndNormalByIndex) {
  // Adds normal 2 = (1, 0, 0), used by the quad's last two corners; the fan (1,2,3), (1,3,4) gives
  // x values 0, 1, 1, 0, 1, 0.
  const Model model = parse(triangle_data + "vn 1 0 0\nf 1/1/1 2/2/1 3/3/2 4/4/2\n");
  const auto& tris = model.at("__unnamed__");
  ASSERT_EQ(tris.size(), 6u);
  const std::vector<float> expected_x = {0, 1, 1, 0, 1, 0};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(tris[i].a_v.x, expected_x[i]) << i;
  // The third vertex is corner 3, with texture (1, 1) and the second normal.
  EXPECT_EQ(tris[2].a_vt, (geom::Vec2<float>{1, 1}));
  EXPECT_EQ(tris[2].a_vn, (geom::Vec3<float>{1, 0, 0}));
  EXPECT_EQ(tris[1].a_vn, (geom::Vec3<float>{0, 0, 1}));
}

TEST(ObjParse, MalformedLinesAreErrorsNamingTheLine) {
  struct Case {
    std::string text;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {"v 1 2\n", "line 1: missing value"},
      {"vn 1\n", "line 1: missing value"},
      {"vt 1\n", "line 1: missing value"},
      {"v 1 x 3\n", "line 1: invalid float literal \"x\""},
      {"vt 1 \n", "line 1: missing value"},
      {triangle_data + "f 1/1 2/2 3/3\n", "line 10: missing value"},
      {triangle_data + "f 1//1 2//1 3//1\n", "line 10: invalid index \"\""},
      {triangle_data + "f -1/1/1 2/2/1 3/3/1\n", "line 10: invalid index \"-1\""},
      {triangle_data + "f 0/1/1 2/2/1 3/3/1\n", "line 10: position index out of range: the len is 4 but the index is 0"},
      {triangle_data + "f 1/1/1 2/2/1 5/3/1\n", "line 10: position index out of range: the len is 4 but the index is 5"},
      {triangle_data + "f 1/9/1 2/2/1 3/3/1\n",
       "line 10: texture coordinate index out of range: the len is 4 but the index is 9"},
      {triangle_data + "f 1/1/2 2/2/1 3/3/1\n", "line 10: normal index out of range: the len is 1 but the index is 2"},
      {"f 1/1/1 2/2/2 3/3/3\nv 0 0 0\n", "line 1: position index out of range: the len is 0 but the index is 1"},
      {triangle_data + "f 1/1/99999999999999999999999 2/2/1 3/3/1\n",
       "line 10: invalid index \"99999999999999999999999\""},
  };
  for (const auto& c : cases) {
    const auto r = try_parse(c.text);
    ASSERT_FALSE(r.has_value()) << c.text;
    // All cases share one message; the detail is in cause.
    EXPECT_EQ(r.error().message, "Malformed OBJ model");
    EXPECT_EQ(r.error().cause, c.cause);
  }
}

TEST(ObjParseDeathTest, MalformedModelStopsTheProgram) {
  // parse exits with status 101, printing message and cause joined by ": ".
  EXPECT_EXIT((void)parse("v 1 2\n"), testing::ExitedWithCode(101), "Malformed OBJ model: line 1: missing value");
}

TEST(ObjTransforms, UnitizeFitsTheLargerExtentIntoMinusOneToOne) {
  // x spans 0..4 and y 1..3; both are centred on 2 and divided by 2, half the larger span, while
  // the expected z values are the inputs divided by 2 without a shift.
  std::vector<vistrel::obj::Vertex> v = {{{0, 1, 0}, {}, {}}, {{4, 3, 2}, {}, {}}, {{2, 2, 1}, {}, {}}};
  ASSERT_TRUE(unitize(v).has_value());
  EXPECT_EQ(v[0].a_v, (geom::Vec3<float>{-1, -0.5f, 0}));
  EXPECT_EQ(v[1].a_v, (geom::Vec3<float>{1, 0.5f, 1}));
  EXPECT_EQ(v[2].a_v, (geom::Vec3<float>{0, 0, 0.5f}));
}

TEST(ObjTransforms, UnitizeOfSeveralListsUsesTheirCommonBounds) {
  std::vector<vistrel::obj::Vertex> a = {{{0, 0, 0}, {}, {}}};
  // The NaN vertex does not widen the bounds; together x spans 0..2 and y 0..1, so a's origin maps
  // to (-1, -0.5) and b[0] to (1, 0.5).
  std::vector<vistrel::obj::Vertex> b = {{{2, 1, 0}, {}, {}}, {{std::nanf(""), 0, 0}, {}, {}}};
  const std::span<vistrel::obj::Vertex> lists[] = {a, b};
  ASSERT_TRUE(unitize(std::span<const std::span<vistrel::obj::Vertex>>(lists)).has_value());
  EXPECT_EQ(a[0].a_v, (geom::Vec3<float>{-1, -0.5f, 0}));
  EXPECT_EQ(b[0].a_v, (geom::Vec3<float>{1, 0.5f, 0}));
}

TEST(ObjTransforms, UnitizeWithoutExtentIsAnErrorAndChangesNothing) {
  std::vector<vistrel::obj::Vertex> empty;
  // An empty list succeeds and there is nothing to change.
  EXPECT_TRUE(unitize(empty).has_value());

  struct Case {
    std::string name;
    std::vector<vistrel::obj::Vertex> vertices;
  };
  // The second case differs only in z and still fails.
  const std::vector<Case> cases = {
      {"one point", {{{3, 4, 5}, {}, {}}}},
      {"all on one spot", {{{1, 1, 0}, {}, {}}, {{1, 1, 9}, {}, {}}}},
      {"only NaN", {{{std::nanf(""), std::nanf(""), 0}, {}, {}}}},
  };
  for (auto c : cases) {
    const auto before = c.vertices;
    const auto r = unitize(c.vertices);
    ASSERT_FALSE(r.has_value()) << c.name;
    EXPECT_EQ(r.error().message, "Cannot unitize model");
    for (std::size_t i = 0; i < before.size(); ++i) {
      // memcmp compares bytes, so the NaN case can be checked unchanged although NaN never equals
      // itself under ==.
      EXPECT_EQ(std::memcmp(&before[i], &c.vertices[i], sizeof(vistrel::obj::Vertex)), 0) << c.name;
    }
  }
}

TEST(ObjTransforms, RecalculatedNormalsAreFlatAndCounterClockwise) {
  // The first triangle is counter-clockwise seen from +z; the second holds the same corners in
  // reverse order.
  std::vector<vistrel::obj::Vertex> v = {{{0, 0, 0}, {}, {}}, {{2, 0, 0}, {}, {}}, {{0, 2, 0}, {}, {}},
                           {{0, 0, 0}, {}, {}}, {{0, 2, 0}, {}, {}}, {{2, 0, 0}, {}, {}}};
  recalculate_normals(v);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[i].a_vn, (geom::Vec3<float>{0, 0, 1}));
  for (int i = 3; i < 6; ++i) EXPECT_EQ(v[i].a_vn, (geom::Vec3<float>{0, 0, -1}));
  // Scaling by 2 moves positions and leaves the normals as they are.
  scale(v, 2.0f);
  EXPECT_EQ(v[1].a_v, (geom::Vec3<float>{4, 0, 0}));
  EXPECT_EQ(v[1].a_vn, (geom::Vec3<float>{0, 0, 1}));
}

TEST(ObjTransformsDeathTest, NormalsOfAPartialTriangleStopTheProgram) {
  std::vector<vistrel::obj::Vertex> v(4);
  // Four vertices are one triangle and one leftover, and the leftover makes the call exit.
  EXPECT_EXIT(recalculate_normals(v), testing::ExitedWithCode(101), "index out of range");
}

}  // namespace
